/*
 * Builds the structures of the services of the first ECU from the STRUCTURE types in the
 * "datatypes" packages below tzo/services. Control runs from packages to services, then to each
 * structure and its members, where ReadMember picks a reader by CATEGORY and nested structures
 * lead back into ReadMembers. A MemberPath travels down with the recursion to stop cycles, limit
 * the depth and name the place in messages. One budget is shared by the whole run, so once it is
 * spent the loops end one after another and what was read so far is kept.
 */
#include "someip/ServiceStructureReader.h"

#include "someip/ArxmlReaderContext.h"
#include "someip/CArxmlDatabase.h"
#include "someip/CEcu.h"
#include "someip/CSomeIpServiceCfg.h"
#include "someip/CStructDatatype.h"
#include "someip/SomeIpReaderSupport.h"
#include "xml/NanoXML.h"

#include <limits>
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
// member being read, the names that say where in the log, and the budget
// the members and values count against (null: no bound).
struct MemberPath {
    // Entries are compared by address, so a type may occur again beside an earlier use of it, but
    // not inside itself.
    std::vector<const NanoXML*> openTypes;
    size_t nestedDepth = 0;
    StructureObjectBudget* budget = nullptr;
    std::string serviceName;
    std::string structureName;
    std::vector<std::string> memberNames;
};

bool Spent(const MemberPath& path)
{
    // Spent means that an object was refused, not that none are left: with a bound of 3, three
    // objects leave this false and the fourth attempt makes it true.
    return path.budget != nullptr && path.budget->IsSpent();
}

// Counts one member or value of the member named last on the path (or the
// structure itself when none is); false once the budget is spent, the first
// refusal noted in result.
bool TakeObject(MemberPath& path, std::string& result)
{
    if (path.budget == nullptr) {
        return true;
    }
    // Read before Take, which sets the flag when it refuses; read afterwards, the flag would
    // already be set and the message would never be written.
    const bool first = !path.budget->IsSpent();
    if (path.budget->Take()) {
        return true;
    }
    if (first) {
        result += "Service structures make more than " + std::to_string(path.budget->GetBound()) +
                  " members and values; reading stopped in structure " + path.structureName + " of service " +
                  path.serviceName;
        for (size_t i = 0; i < path.memberNames.size(); ++i) {
            result += (i == 0 ? " at member " : ".") + path.memberNames[i];
        }
        result += "\r\n";
    }
    return false;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // An empty pattern would match at every position, and the loop below would not end.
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
    // The depth limit keeps very deep nesting from using up the stack; packages below it are left
    // out without a message.
    if (subPackages == nullptr || depth >= kMaxPackageDepth) {
        return;
    }
    for (const NanoXML* child : subPackages->children) {
        if (IsTextChild(child)) {
            continue;
        }
        // Children without ELEMENTS are searched in turn until the first that has them. That child
        // ends the loop, whether it is added or, being named "datatypes", left out. If A has no
        // ELEMENTS but B and C do, A is searched, B is added and C is not visited.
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

// What the computation method of a type gave a member.
struct TypeReference {
    bool baseType = false; // an IMPLEMENTATION-DATA-TYPE-REF named the base type
    bool scales = false;   // a COMPU-SCALES element was found
};

TypeReference ReadTypeReference(CVariable& member, const NanoXML& type, MemberPath& path, std::string& result)
{
    TypeReference found;
    const NanoXML* conditional = FindBelow(type, "SW-DATA-DEF-PROPS-CONDITIONAL");
    if (conditional == nullptr) {
        return found;
    }
    if (const NanoXML* reference = FirstChild(conditional, "IMPLEMENTATION-DATA-TYPE-REF")) {
        member.SetBaseType(GetTextAfterLastSlash(reference->GetText()));
        found.baseType = true;
    }
    const NanoXML* method = conditional->FindLinkedChild("COMPU-METHOD");
    const NanoXML* scales = FirstChild(FirstChild(method, "COMPU-INTERNAL-TO-PHYS"), "COMPU-SCALES");
    if (scales == nullptr) {
        return found;
    }
    found.scales = true;
    // Works only if the array flag was set beforehand. The size is the number of scales, counted
    // before the budget can cut the values short. The enum name is the member name up to
    // "Configuration": "ColorConfiguration" gives "Color", and a name without that word is used
    // whole, since find then returns npos.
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
        // A refusal ends the list; the values added so far stay with the member, and the callers'
        // loops see the spent budget for themselves.
        if (!TakeObject(path, result)) {
            break;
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
    return found;
}

bool IsStringType(const NanoXML& type)
{
    std::string category;
    return someip::ChildText(type, "CATEGORY", category) && category == "STRING";
}

// The generator's type name of strings; the data-type table knows them as "String".
void SetStringType(CVariable& member)
{
    member.SetBaseType("String");
}

std::string ReadVector(CVariable& member, const NanoXML& type, MemberPath& path)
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
            const TypeReference found = ReadTypeReference(member, *elementType, path, result);
            // The scales have already given the member its size and enum name, so the steps below,
            // which would reset the size to 0, are skipped.
            if (found.scales) {
                continue;
            }
            // Without symbolic values the vector is written as the element
            // type's array of open size, as when the reference names a type
            // outside the document.
            if (IsStringType(*elementType)) {
                SetStringType(member);
            } else if (!found.baseType) {
                // For types other than strings, a base type named by the reference takes
                // precedence, and the element's own short name only fills the gap.
                member.SetBaseType(GetShortNameText(*elementType));
            }
            member.SetArraySize(0);
        } else if (const NanoXML* reference = FirstChild(conditional, "IMPLEMENTATION-DATA-TYPE-REF")) {
            member.SetBaseType(GetTextAfterLastSlash(reference->GetText()));
            member.SetArraySize(0);
        }
    }
    return result;
}

// Declared ahead because the calls form a circle: ReadMember, ReadNestedStruct, ReadMembers and
// back to ReadMember.
std::string ReadNestedStruct(CVariable& member, const NanoXML& type, MemberPath& path);

// One member m of a structure; structure is the top-level structure being
// read, null inside a nested structure.
std::string ReadMember(CVariable& member, const NanoXML& m, const CStructDatatype* structure, MemberPath& path)
{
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
        // Set before ReadVector, because ReadTypeReference derives a size and enum name only for a
        // member already flagged as an array.
        member.SetArray(1);
        return ReadVector(member, *type, path);
    }
    if (category == "TYPE_REFERENCE") {
        std::string result;
        ReadTypeReference(member, *type, path, result);
        return result;
    }
    if (category == "STRUCTURE") {
        return ReadNestedStruct(member, *type, path);
    }
    if (category == "ARRAY") {
        // An array is linked to another member by name, and that search needs the top-level
        // structure. Inside a nested one there is none to pass, so the member keeps just its name.
        return structure != nullptr ? ReadArrayMember(member, *structure, *type) : std::string();
    }
    if (category == "VALUE") {
        std::string name;
        if (someip::ChildText(*type, "SHORT-NAME", name)) {
            member.SetBaseType(name);
        }
        return std::string();
    }
    if (category == "STRING") {
        SetStringType(member);
        return std::string();
    }
    // Only nested members report an unknown category; at the top level the member is kept with its
    // name and no message is given.
    if (structure == nullptr) {
        return "Unsupported implementation data type category: " + category + "\r\n";
    }
    return std::string();
}

// The members below SUB-ELEMENTS of type, each made within the budget and
// read as a member, appended to target; structure as for ReadMember.
std::string ReadMembers(CStructDatatype& target, const NanoXML& type, const CStructDatatype* structure,
                        MemberPath& path)
{
    std::string result;
    const NanoXML* subElements = FirstChild(&type, "SUB-ELEMENTS");
    if (subElements == nullptr) {
        return result;
    }
    for (const NanoXML* m : subElements->children) {
        if (IsTextChild(m)) {
            continue;
        }
        if (Spent(path)) {
            break;
        }
        // The name goes on the path before the budget is asked, so that a refusal can point at
        // this member. The pop below must run for a refused member too, or later messages would
        // name the wrong place.
        path.memberNames.push_back(GetShortNameText(*m));
        if (TakeObject(path, result)) {
            auto member = std::make_unique<CVariable>();
            member->SetName(path.memberNames.back());
            result += ReadMember(*member, *m, structure, path);
            target.AddMember(member.release());
        }
        path.memberNames.pop_back();
    }
    return result;
}

std::string ReadNestedStruct(CVariable& member, const NanoXML& type, MemberPath& path)
{
    // If A holds B and B holds A, the path is A, B when A comes up again; the match stops what
    // would be endless recursion.
    for (const NanoXML* open : path.openTypes) {
        if (open == &type) {
            return "Nested structure not read, too deep or recursive: " + std::string(member.GetName()) + "\r\n";
        }
    }
    // With 32 levels open, the next one is refused. After either refusal the member itself stays,
    // but gets no structure and no struct type.
    if (path.nestedDepth >= kMaxNestedStructures) {
        return "Nested structure not read, too deep or recursive: " + std::string(member.GetName()) + "\r\n";
    }
    path.openTypes.push_back(&type);
    ++path.nestedDepth;
    auto nested = std::make_unique<CStructDatatype>();
    nested->SetName(member.GetName());
    const std::string result = ReadMembers(*nested, type, nullptr, path);
    // Both are undone before returning, so a later sibling of the same type is read in full.
    --path.nestedDepth;
    path.openTypes.pop_back();
    member.SetStruct(nested.release());
    member.SetStructType();
    return result;
}

} // namespace

StructureObjectBudget::StructureObjectBudget(const StructureObjectLimits& limits, uint64_t elements)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const uint64_t perElement = limits.objectsPerElement;
    // A product or sum that does not fit is held at the largest value instead of wrapping round to
    // a small bound, and the zero test guards the division. With 100 base objects, 2 per element
    // and 50 elements, the bound is 100 + 100 = 200.
    const uint64_t forElements = perElement != 0 && elements > kMax / perElement ? kMax : elements * perElement;
    bound_ = forElements > kMax - limits.baseObjects ? kMax : limits.baseObjects + forElements;
    left_ = bound_;
}

bool StructureObjectBudget::Take()
{
    if (left_ == 0) {
        spent_ = true;
        return false;
    }
    --left_;
    return true;
}

std::string ReadServiceStructures(ArxmlReaderContext& context)
{
    CArxmlDatabase& database = context.GetDatabase();
    const NanoXML* document = context.GetDocument();
    // The structures go to services of the first ECU, so the ECUs must be in the database before
    // this runs.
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
    // The bound grows with the input; the 1 stands for the packages element itself. A type is
    // expanded again for each member that refers to it, so three levels with two members each, all
    // of the next level's type, already make 2 + 4 + 8 = 14 members out of few elements.
    StructureObjectBudget budget(database.GetStructureObjectLimits(), 1 + packages->CountDescendants());
    std::string result;
    for (const NanoXML* package : packages->children) {
        if (budget.IsSpent()) {
            break;
        }
        if (!IsTextChild(package)) {
            result += ReadServicePackageStructures(ecu, package, &budget);
        }
    }
    return result;
}

void CollectElementPackages(const NanoXML* element, std::vector<const NanoXML*>& packages)
{
    CollectPackages(element, packages, 0);
}

std::string ReadServicePackageStructures(CEcu* ecu, const NanoXML* element, StructureObjectBudget* budget)
{
    if (ecu == nullptr || element == nullptr) {
        return std::string();
    }
    std::vector<const NanoXML*> packages;
    CollectElementPackages(element, packages);
    std::string result;
    for (const NanoXML* package : packages) {
        // Tested before GetOrCreateService, so no further service is made once nothing more can be
        // read into it.
        if (budget != nullptr && budget->IsSpent()) {
            break;
        }
        std::string name;
        if (!someip::ChildText(*package, "SHORT-NAME", name)) {
            continue;
        }
        result += ReadDatatypesPackageStructures(GetOrCreateService(name, ecu), package, budget);
    }
    return result;
}

std::string ReadDatatypesPackageStructures(CSomeIpServiceCfg* service, const NanoXML* package,
                                           StructureObjectBudget* budget)
{
    if (package == nullptr) {
        return std::string();
    }
    const NanoXML* datatypes = package->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", "datatypes");
    return datatypes != nullptr ? ReadStructDatatypes(service, datatypes, budget) : std::string();
}

std::string ReadStructDatatypes(CSomeIpServiceCfg* service, const NanoXML* datatypes, StructureObjectBudget* budget)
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
        if (budget != nullptr && budget->IsSpent()) {
            break;
        }
        auto structure = std::make_unique<CStructDatatype>();
        structure->AddService(service);
        // Both markers are cut out wherever they stand: "DT_Speed_struct" becomes "Speed".
        structure->SetName(ReplaceAll(ReplaceAll(GetShortNameText(*type), "DT_", ""), "_struct", ""));
        MemberPath path;
        // The top-level structure counts as open too, so a member that leads back to it is
        // refused.
        path.openTypes.push_back(type);
        path.budget = budget;
        path.serviceName = service->GetName();
        path.structureName = structure->GetName();
        // The structure goes in twice: as the target for the members and as the place where array
        // members look for the one they refer to.
        result += ReadMembers(*structure, *type, structure.get(), path);
        service->AddItem(structure.release());
    }
    return result;
}

std::string ReadNestedStructMember(CVariable& member, const NanoXML& type, StructureObjectBudget* budget)
{
    MemberPath path;
    path.budget = budget;
    path.memberNames.emplace_back(member.GetName());
    return ReadNestedStruct(member, type, path);
}

std::string ReadVectorMember(CVariable& member, const NanoXML& type, StructureObjectBudget* budget)
{
    // The caller has to flag the member as an array first if it wants the size and enum name taken
    // from the scales; ReadVector does not set the flag.
    MemberPath path;
    path.budget = budget;
    path.memberNames.emplace_back(member.GetName());
    return ReadVector(member, type, path);
}

std::string ReadTypeReferenceMember(CVariable& member, const NanoXML& type, StructureObjectBudget* budget)
{
    MemberPath path;
    path.budget = budget;
    path.memberNames.emplace_back(member.GetName());
    std::string result;
    ReadTypeReference(member, type, path, result);
    return result;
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
    // The name to look for starts at the second upper-case letter, turned to lower case: in
    // "ArraySpeed" that is the S at index 5, so the search is for "speed". Only A to Z count.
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
    // In ASCII a lower-case letter lies 32 above its upper-case form: S is 83 and s is 115.
    name[second] = static_cast<char>(name[second] + 32);
    // ReadMembers adds a member only after reading it, so the search sees just those listed before
    // the array; with no match the link stays as it was.
    if (IVariable* linked = structure.FindMemberByName(name.c_str() + second)) {
        member.SetLinkedMember(linked);
    }
    return std::string();
}
