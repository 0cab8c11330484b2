#include "someip/ServiceStructureReader.h"

#include "someip/ArxmlReaderContext.h"
#include "someip/CArxmlDatabase.h"
#include "someip/CEcu.h"
#include "someip/CSomeIpServiceCfg.h"
#include "someip/CStructDatatype.h"
#include "someip/SomeIpReaderSupport.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using someip::GetShortNameText;
using someip::GetTextAfterLastSlash;
using someip::IsTextChild;

namespace {

// Nested structures read below one top-level structure at most; deeper ones
// are refused like a structure that contains itself.
constexpr size_t kMaxNestedStructures = 32;
// Package levels searched for packages with ELEMENTS at most.
constexpr size_t kMaxPackageDepth = 256;

// The STRUCTURE types open on the path from the top-level structure to the
// member being read.
struct MemberPath {
    std::vector<const NanoXML*> openTypes;
    size_t nestedDepth = 0;
};

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    if (from.empty()) {
        return text;
    }
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

const NanoXML* FirstChild(const NanoXML* element, const char* name)
{
    return element != nullptr ? element->FindChild(std::string_view(name)) : nullptr;
}

bool HasChild(const NanoXML& element, const char* name)
{
    return element.FindChild(std::string_view(name)) != nullptr;
}

// The first element named so at or below element, as FindChildByAttribute
// with no attribute searching descendants.
const NanoXML* FindBelow(const NanoXML& element, const char* name)
{
    return element.FindChildByAttribute(name, std::string(), std::string(), 1);
}

void CollectPackages(const NanoXML* element, std::vector<const NanoXML*>& packages, size_t depth)
{
    if (element == nullptr) {
        return;
    }
    if (HasChild(*element, "ELEMENTS")) {
        packages.push_back(element);
        return;
    }
    const NanoXML* subPackages = FirstChild(element, "AR-PACKAGES");
    if (subPackages == nullptr || depth >= kMaxPackageDepth) {
        return;
    }
    for (const NanoXML* child : subPackages->children) {
        if (IsTextChild(child)) {
            continue;
        }
        if (!HasChild(*child, "ELEMENTS")) {
            CollectPackages(child, packages, depth + 1);
            continue;
        }
        if (GetShortNameText(*child) != "datatypes") {
            packages.push_back(child);
        }
        return;
    }
}

std::string ReadNestedStruct(CVariable& member, const NanoXML& type, MemberPath& path);

// One member m of a structure; structure is the top-level structure being
// read, null inside a nested structure.
std::string ReadMember(CVariable& member, const NanoXML& m, const CStructDatatype* structure, MemberPath& path)
{
    member.SetName(GetShortNameText(m));
    const NanoXML* type = m.FindDescendantByAttribute("IMPLEMENTATION-DATA-TYPE", std::string(), std::string(), 20);
    if (type == nullptr) {
        if (const NanoXML* reference = FindBelow(m, "IMPLEMENTATION-DATA-TYPE-REF")) {
            member.SetBaseType(GetTextAfterLastSlash(reference->GetText()));
        }
        return std::string();
    }
    std::string category;
    if (!someip::ChildText(*type, "CATEGORY", category)) {
        return std::string();
    }
    if (category == "VECTOR") {
        member.SetArray(1);
        return ReadVectorMember(member, *type);
    }
    if (category == "TYPE_REFERENCE") {
        return ReadTypeReferenceMember(member, *type);
    }
    if (category == "STRUCTURE") {
        return ReadNestedStruct(member, *type, path);
    }
    if (category == "ARRAY") {
        return structure != nullptr ? ReadArrayMember(member, *structure, *type) : std::string();
    }
    if (category == "VALUE") {
        std::string name;
        if (someip::ChildText(*type, "SHORT-NAME", name)) {
            member.SetBaseType(name);
        }
        return std::string();
    }
    if (structure == nullptr) {
        return "Unsupported implementation data type category: " + category + "\r\n";
    }
    return std::string();
}

std::string ReadNestedStruct(CVariable& member, const NanoXML& type, MemberPath& path)
{
    for (const NanoXML* open : path.openTypes) {
        if (open == &type) {
            return "Nested structure not read, too deep or recursive: " + std::string(member.GetName()) + "\r\n";
        }
    }
    if (path.nestedDepth >= kMaxNestedStructures) {
        return "Nested structure not read, too deep or recursive: " + std::string(member.GetName()) + "\r\n";
    }
    path.openTypes.push_back(&type);
    ++path.nestedDepth;
    std::string result;
    auto nested = std::make_unique<CStructDatatype>();
    nested->SetName(member.GetName());
    if (const NanoXML* subElements = FirstChild(&type, "SUB-ELEMENTS")) {
        for (const NanoXML* m : subElements->children) {
            if (IsTextChild(m)) {
                continue;
            }
            auto inner = std::make_unique<CVariable>();
            result += ReadMember(*inner, *m, nullptr, path);
            nested->AddMember(inner.release());
        }
    }
    --path.nestedDepth;
    path.openTypes.pop_back();
    member.SetStruct(nested.release());
    member.SetStructType();
    return result;
}

} // namespace

std::string ReadServiceStructures(ArxmlReaderContext& context)
{
    CArxmlDatabase& database = context.GetDatabase();
    const NanoXML* document = context.GetDocument();
    if (database.GetEcuCount() == 0 || document == nullptr) {
        return std::string();
    }
    auto* ecu = dynamic_cast<CEcu*>(database.GetEcu(0));
    const NanoXML* tzo = document->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", "tzo");
    const NanoXML* services =
        tzo != nullptr ? tzo->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", "services") : nullptr;
    const NanoXML* packages = FirstChild(services, "AR-PACKAGES");
    if (ecu == nullptr || packages == nullptr) {
        return std::string();
    }
    std::string result;
    for (const NanoXML* package : packages->children) {
        if (!IsTextChild(package)) {
            result += ReadServicePackageStructures(ecu, package);
        }
    }
    return result;
}

void CollectElementPackages(const NanoXML* element, std::vector<const NanoXML*>& packages)
{
    CollectPackages(element, packages, 0);
}

std::string ReadServicePackageStructures(CEcu* ecu, const NanoXML* element)
{
    if (ecu == nullptr || element == nullptr) {
        return std::string();
    }
    std::vector<const NanoXML*> packages;
    CollectElementPackages(element, packages);
    std::string result;
    for (const NanoXML* package : packages) {
        std::string name;
        if (!someip::ChildText(*package, "SHORT-NAME", name)) {
            continue;
        }
        result += ReadDatatypesPackageStructures(GetOrCreateService(name, ecu), package);
    }
    return result;
}

std::string ReadDatatypesPackageStructures(CSomeIpServiceCfg* service, const NanoXML* package)
{
    if (package == nullptr) {
        return std::string();
    }
    const NanoXML* datatypes = package->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", "datatypes");
    return datatypes != nullptr ? ReadStructDatatypes(service, datatypes) : std::string();
}

std::string ReadStructDatatypes(CSomeIpServiceCfg* service, const NanoXML* datatypes)
{
    const NanoXML* elements = FirstChild(datatypes, "ELEMENTS");
    if (service == nullptr || elements == nullptr) {
        return std::string();
    }
    std::string result;
    for (const NanoXML* type : elements->children) {
        std::string category;
        if (type->name != "IMPLEMENTATION-DATA-TYPE" || !someip::ChildText(*type, "CATEGORY", category) ||
            category != "STRUCTURE") {
            continue;
        }
        auto structure = std::make_unique<CStructDatatype>();
        structure->AddService(service);
        structure->SetName(ReplaceAll(ReplaceAll(GetShortNameText(*type), "DT_", ""), "_struct", ""));
        MemberPath path;
        path.openTypes.push_back(type);
        if (const NanoXML* subElements = FirstChild(type, "SUB-ELEMENTS")) {
            for (const NanoXML* m : subElements->children) {
                if (IsTextChild(m)) {
                    continue;
                }
                auto member = std::make_unique<CVariable>();
                result += ReadMember(*member, *m, structure.get(), path);
                structure->AddMember(member.release());
            }
        }
        service->AddItem(structure.release());
    }
    return result;
}

std::string ReadNestedStructMember(CVariable& member, const NanoXML& type)
{
    MemberPath path;
    return ReadNestedStruct(member, type, path);
}

std::string ReadVectorMember(CVariable& member, const NanoXML& type)
{
    const NanoXML* element = FirstChild(FirstChild(&type, "SUB-ELEMENTS"), "IMPLEMENTATION-DATA-TYPE-ELEMENT");
    const NanoXML* variants = element != nullptr ? FindBelow(*element, "SW-DATA-DEF-PROPS-VARIANTS") : nullptr;
    if (variants == nullptr) {
        return std::string();
    }
    std::string result;
    for (const NanoXML* conditional : variants->children) {
        if (IsTextChild(conditional)) {
            continue;
        }
        if (const NanoXML* elementType = conditional->FindLinkedChild("IMPLEMENTATION-DATA-TYPE")) {
            result += ReadTypeReferenceMember(member, *elementType);
        } else if (const NanoXML* reference = FirstChild(conditional, "IMPLEMENTATION-DATA-TYPE-REF")) {
            member.SetBaseType(GetTextAfterLastSlash(reference->GetText()));
            member.SetArraySize(0);
        }
    }
    return result;
}

std::string ReadTypeReferenceMember(CVariable& member, const NanoXML& type)
{
    const NanoXML* conditional = FindBelow(type, "SW-DATA-DEF-PROPS-CONDITIONAL");
    if (conditional == nullptr) {
        return std::string();
    }
    if (const NanoXML* reference = FirstChild(conditional, "IMPLEMENTATION-DATA-TYPE-REF")) {
        member.SetBaseType(GetTextAfterLastSlash(reference->GetText()));
    }
    const NanoXML* method = conditional->FindLinkedChild("COMPU-METHOD");
    const NanoXML* scales = FirstChild(FirstChild(method, "COMPU-INTERNAL-TO-PHYS"), "COMPU-SCALES");
    if (scales == nullptr) {
        return std::string();
    }
    if (member.IsArray() == 1) {
        uint64_t count = 0;
        for (const NanoXML* scale : scales->children) {
            count += IsTextChild(scale) ? 0 : 1;
        }
        member.SetArraySize(count);
        const std::string name = member.GetName();
        member.SetEnumName(name.substr(0, name.find("Configuration")));
    }
    for (const NanoXML* scale : scales->children) {
        if (IsTextChild(scale)) {
            continue;
        }
        auto* value = new CValue();
        std::string text;
        if (someip::ChildText(*scale, "LOWER-LIMIT", text)) {
            value->SetLowerLimit(text);
        }
        if (someip::ChildText(*scale, "UPPER-LIMIT", text)) {
            value->SetUpperLimit(text);
        }
        if (const NanoXML* symbol = FirstChild(FirstChild(scale, "COMPU-CONST"), "VT")) {
            value->SetSymbol(symbol->GetText());
        }
        member.AddItem(value);
    }
    return std::string();
}

std::string ReadArrayMember(CVariable& member, const CStructDatatype& structure, const NanoXML& type)
{
    if (const NanoXML* size = FindBelow(type, "ARRAY-SIZE")) {
        uint32_t count = 0;
        // A text that is no number leaves the size as it was.
        if (someip::ParseDecimal32(size->GetText(), &count)) {
            member.SetArraySize(count);
        }
    }
    std::string name;
    if (!someip::ChildText(type, "SHORT-NAME", name)) {
        return std::string();
    }
    size_t upperCase = 0;
    size_t second = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z' && ++upperCase == 2) {
            second = i;
            break;
        }
    }
    // Fewer than two upper-case letters name no member.
    if (second == std::string::npos) {
        return std::string();
    }
    name[second] = static_cast<char>(name[second] + 32);
    if (IVariable* linked = structure.FindMemberByName(name.c_str() + second)) {
        member.SetLinkedMember(linked);
    }
    return std::string();
}
