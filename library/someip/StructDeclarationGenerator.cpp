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

void AppendArrayMember(std::string& text, const CVariable& member, size_t depth)
{
    const std::string enumName = member.GetEnumName();
    text += MakeIndent(depth + 1);
    text += enumName.empty() ? std::string(member.GetTypeText()) : "e_" + enumName;
    text += " ";
    text += member.GetName();
    if (member.GetArraySize() == 0) {
        text += "[];\n";
        return;
    }
    text += "[" + std::to_string(member.GetArraySize()) + "] =\n";
    text += MakeIndent(depth + 1) + "{\n";
    const size_t count = member.GetValueCount();
    for (size_t i = 0; i < count; ++i) {
        const IValue* value = member.GetValue(i);
        text += MakeIndent(depth + 2);
        if (!enumName.empty()) {
            text += "e_" + enumName + "::";
        }
        text += value != nullptr ? value->GetSymbol() : "";
        text += i + 1 < count ? ",\n" : "\n";
    }
    text += MakeIndent(depth + 1) + "};\n";
}

void AppendEnumerationMember(std::string& text, const CVariable& member, size_t depth)
{
    text += MakeIndent(depth + 1) + "enum class e_" + member.GetName() + " : " +
            GeneratorTypeName(member.GetTypeCode(), member) + "\n";
    text += MakeIndent(depth + 1) + "{\n";
    const size_t count = member.GetValueCount();
    size_t width = 0;
    for (size_t i = 0; i < count; ++i) {
        if (const IValue* value = member.GetValue(i)) {
            width = std::max(width, std::strlen(value->GetSymbol()));
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const IValue* value = member.GetValue(i);
        std::string symbol = value != nullptr ? value->GetSymbol() : "";
        symbol.resize(std::max(width, symbol.size()), ' ');
        text += "        " + symbol + " = " + (value != nullptr ? value->GetUpperLimit() : "");
        text += i + 1 < count ? ",\n" : "\n";
    }
    text += MakeIndent(depth + 1) + "} " + member.GetName() + ";\n";
}

} // namespace

std::string MakeIndent(size_t n)
{
    std::string indent;
    for (size_t i = 0; i < n; ++i) {
        indent += "    ";
    }
    return indent;
}

std::string GenerateStructDeclaration(const ISomeIpServiceCfg& service, const IStructDatatype& structure,
                                      size_t depth)
{
    std::string text;
    const std::string name = structure.GetName();
    if (depth == 0) {
        std::string typeName = name;
        if (!typeName.empty() && typeName[0] >= 'a' && typeName[0] <= 'z') {
            typeName[0] = static_cast<char>(typeName[0] - 'a' + 'A');
        }
        text += "struct Service_" + std::string(service.GetName()) + "_" + typeName + "\n{\n";
    } else {
        text += MakeIndent(depth) + "struct " + name + "_s\n" + MakeIndent(depth) + "{\n";
    }
    for (size_t i = 0; i < structure.GetMemberCount(); ++i) {
        const auto* member = dynamic_cast<const CVariable*>(structure.GetMember(i));
        if (member == nullptr) {
            continue;
        }
        if (member->HasStruct()) {
            text += GenerateStructDeclaration(service, *member->GetStruct(), depth + 1);
        } else if (member->IsArray() == 1) {
            AppendArrayMember(text, *member, depth);
        } else if (member->GetValueCount() > 0) {
            AppendEnumerationMember(text, *member, depth);
        } else {
            text += MakeIndent(depth + 1) + GeneratorTypeName(member->GetTypeCode(), *member) + " " +
                    member->GetName() + ";\n";
        }
    }
    text += MakeIndent(depth) + "}";
    text += depth > 0 ? " " + name + ";\n\n" : std::string(";\n\n");
    return text;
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
    for (const auto& [name, definition] : kDefines) {
        text += std::string("#ifndef ") + name + "\r\n#define " + name + " " + definition + "\r\n#endif\r\n";
    }
    text += "#ifndef uuid\r\nusing uuid = char[17];\r\n#endif\r\n\r\n";
    return text;
}
