/*
 * Writes C++ struct declarations as text from the structure model of a service.
 * AppendStructDeclaration walks the members in order, calls itself for nested structures and hands
 * arrays and enumerations to their own helpers. All of them append to one shared string, and the
 * depth passed along is that of the enclosing structure, so members are indented one level deeper.
 * The compatibility defines are a separate fixed block that does not depend on the model.
 */
#include "someip/StructDeclarationGenerator.h"

#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/IStructDatatype.h"
#include "quarvel/IValue.h"
#include "quarvel/IVariable.h"

#include "someip/CStructDatatype.h"
#include "someip/CVariable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace {

void AppendIndent(std::string& text, size_t n)
{
    text.append(4 * n, ' ');
}

// With enumeration name "Color", member "c", size 2 and values A and B this gives "e_Color c[2] ="
// and a braced list of "e_Color::A" and "e_Color::B". Without an enumeration name the member's
// type text is used and the symbols stand unqualified.
void AppendArrayMember(std::string& text, const CVariable& member, size_t depth)
{
    const std::string enumName = member.GetEnumName();
    AppendIndent(text, depth + 1);
    if (enumName.empty()) {
        text += member.GetTypeText();
    } else {
        text += "e_";
        text += enumName;
    }
    text += " ";
    text += member.GetName();
    // Size 0 means the size is not known: the member gets empty brackets and its values, if there
    // are some, are not written.
    if (member.GetArraySize() == 0) {
        text += "[];\n";
        return;
    }
    text += "[" + std::to_string(member.GetArraySize()) + "] =\n";
    AppendIndent(text, depth + 1);
    text += "{\n";
    // The list is as long as the number of values, which is not compared with the array size
    // written above.
    const size_t count = member.GetValueCount();
    for (size_t i = 0; i < count; ++i) {
        const IValue* value = member.GetValue(i);
        AppendIndent(text, depth + 2);
        if (!enumName.empty()) {
            text += "e_";
            text += enumName;
            text += "::";
        }
        text += value != nullptr ? value->GetSymbol() : "";
        text += i + 1 < count ? ",\n" : "\n";
    }
    AppendIndent(text, depth + 1);
    text += "};\n";
}

void AppendEnumerationMember(std::string& text, const CVariable& member, size_t depth)
{
    AppendIndent(text, depth + 1);
    text += "enum class e_";
    text += member.GetName();
    text += " : ";
    text += GeneratorTypeName(member.GetTypeCode(), member);
    text += "\n";
    AppendIndent(text, depth + 1);
    text += "{\n";
    const size_t count = member.GetValueCount();
    // A first pass finds the longest symbol so that the "=" signs line up: with "On" and "Standby"
    // the width is 7 and "On" gets five blanks.
    size_t width = 0;
    for (size_t i = 0; i < count; ++i) {
        if (const IValue* value = member.GetValue(i)) {
            width = std::max(width, std::strlen(value->GetSymbol()));
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const IValue* value = member.GetValue(i);
        // A null value still takes its line, with an empty symbol and an empty number, so the
        // comma logic can rely on the index alone.
        std::string symbol = value != nullptr ? value->GetSymbol() : "";
        symbol.resize(std::max(width, symbol.size()), ' ');
        text += "        ";
        text += symbol;
        text += " = ";
        text += value != nullptr ? value->GetUpperLimit() : "";
        text += i + 1 < count ? ",\n" : "\n";
    }
    AppendIndent(text, depth + 1);
    text += "} ";
    text += member.GetName();
    text += ";\n";
}

} // namespace

std::string MakeIndent(size_t n)
{
    return std::string(4 * n, ' ');
}

std::string GenerateStructDeclaration(const ISomeIpServiceCfg& service, const IStructDatatype& structure,
                                      size_t depth)
{
    std::string text;
    AppendStructDeclaration(text, service, structure, depth);
    return text;
}

void AppendStructDeclaration(std::string& text, const ISomeIpServiceCfg& service, const IStructDatatype& structure,
                             size_t depth)
{
    const char* name = structure.GetName();
    if (depth == 0) {
        std::string typeName = name;
        // Only an ASCII lower-case first letter is raised, so "door" becomes "Door" while "_door"
        // stays. Nested structures keep their name as it is.
        if (!typeName.empty() && typeName[0] >= 'a' && typeName[0] <= 'z') {
            typeName[0] = static_cast<char>(typeName[0] - 'a' + 'A');
        }
        text += "struct Service_";
        text += service.GetName();
        text += "_";
        text += typeName;
        text += "\n{\n";
    } else {
        AppendIndent(text, depth);
        text += "struct ";
        text += name;
        text += "_s\n";
        AppendIndent(text, depth);
        text += "{\n";
    }
    for (size_t i = 0; i < structure.GetMemberCount(); ++i) {
        // A null member, or one that is not a CVariable, is left out of the declaration without a
        // message.
        const auto* member = dynamic_cast<const CVariable*>(structure.GetMember(i));
        if (member == nullptr) {
            continue;
        }
        // The order of the cases matters: a nested structure wins over everything else, and arrays
        // come before enumerations because an array can carry symbolic values too and would
        // otherwise be declared as an enumeration.
        if (member->HasStruct()) {
            AppendStructDeclaration(text, service, *member->GetStruct(), depth + 1);
        } else if (member->IsArray() == 1) {
            AppendArrayMember(text, *member, depth);
        } else if (member->GetValueCount() > 0) {
            AppendEnumerationMember(text, *member, depth);
        } else {
            AppendIndent(text, depth + 1);
            text += GeneratorTypeName(member->GetTypeCode(), *member);
            text += " ";
            text += member->GetName();
            text += ";\n";
        }
    }
    AppendIndent(text, depth);
    text += "}";
    // A nested type is declared and used in one go: structure "door" ends as "} door;" after
    // opening as "struct door_s".
    if (depth > 0) {
        text += " ";
        text += name;
        text += ";\n\n";
    } else {
        text += ";\n\n";
    }
}

std::string MakeCompatibilityDefines()
{
    static constexpr std::array<std::pair<const char*, const char*>, 12> kDefines = {{
        {"uint8", "uint8_t"},
        {"uint16", "uint16_t"},
        {"uint32", "uint32_t"},
        {"uint64", "uint64_t"},
        {"sint8", "int8_t"},
        {"sint16", "int16_t"},
        {"sint32", "int32_t"},
        {"sint64", "int64_t"},
        {"float32", "float"},
        {"float64", "double"},
        {"boolean", "bool"},
        {"String", "std::string"},
    }};
    std::string text = "\r\n//----------------------- compatibility defines -----------------------\r\n";
    // Each name is guarded, so a macro of that name defined earlier by the including code stays in
    // force.
    for (const auto& [name, definition] : kDefines) {
        text += std::string("#ifndef ") + name + "\r\n#define " + name + " " + definition + "\r\n#endif\r\n";
    }
    // An alias rather than a macro, because an array type cannot be put in front of a member name
    // by text replacement: "char[17] id" is not valid C++.
    text += "#ifndef uuid\r\nusing uuid = char[17];\r\n#endif\r\n\r\n";
    return text;
}
