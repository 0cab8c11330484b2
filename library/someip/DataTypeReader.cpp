/*
 * Turns ARXML implementation data types into type objects held in a tree of scopes: a root for the
 * shared types and, below it, one scope for each service with data types. The entry readers first
 * make sure that the configuration and its root exist, then pick a package and hand its elements
 * to the reader for their CATEGORY. References between types are resolved by short name, starting
 * from the type that refers, so the shared types have to be read before the service types that use
 * them. Problems do not stop the reading; they come back as lines of the returned text.
 */
#include "someip/DataTypeReader.h"

#include "someip/ArxmlReaderContext.h"
#include "someip/CArrayDataType.h"
#include "someip/CArxmlDatabase.h"
#include "someip/CEnumDataType.h"
#include "someip/CGlobalConfigDataType.h"
#include "someip/CStringDataType.h"
#include "someip/CStructureDataType.h"
#include "someip/CTrivialDataType.h"
#include "someip/CTzoConfig.h"
#include "someip/CTzoService.h"
#include "someip/CVectorDataType.h"
#include "someip/ServiceStructureReader.h"
#include "someip/SomeIpReaderSupport.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using someip::GetShortNameText;
using someip::IsTextChild;

namespace {

const NanoXML* FirstChild(const NanoXML* element, const char* name)
{
    return element != nullptr ? element->FindChild(std::string_view(name)) : nullptr;
}

const NanoXML* FindBelow(const NanoXML& element, const char* name)
{
    return element.FindChildByAttribute(name, std::string(), std::string(), 1);
}

const NanoXML* FindLinkedBelow(const NanoXML& element, const char* name)
{
    return element.FindDescendantByAttribute(name, std::string(), std::string(), 20);
}

const NanoXML* FindPackage(const NanoXML* within, const char* name)
{
    return within != nullptr ? within->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", name) : nullptr;
}

// Numbers the input writes badly or out of range count as 0.
uint32_t UnsignedOrZero(const std::string& text)
{
    uint32_t value = 0;
    return someip::ParseDecimal32(text, &value) ? value : 0;
}

uint32_t SignedOrZero(const std::string& text)
{
    // The sign is kept in the bit pattern, so "-1" becomes 4294967295 and "5" stays 5; text that
    // does not parse gives 0.
    int32_t value = 0;
    return someip::ParseSignedDecimal32(text, &value) ? static_cast<uint32_t>(value) : 0;
}

CTrivialDataType* AsTrivial(IDataType* type)
{
    return type != nullptr && type->GetCategory() == DataTypeCategory::Trivial
               ? dynamic_cast<CTrivialDataType*>(type)
               : nullptr;
}

// The document of the context, once the configuration exists.
const NanoXML* PrepareRead(ArxmlReaderContext& context)
{
    // This comes before any search of the document, so the configuration and its root exist even
    // when the package wanted is absent.
    EnsureTzoConfig(context.GetDatabase());
    return context.GetDocument();
}

} // namespace

CTzoConfig& EnsureTzoConfig(CArxmlDatabase& database)
{
    // The cast gives null both when the database has no configuration and when it holds one of
    // another class; either way a new one is attached. Later calls reuse it, so the readers add to
    // the same root.
    auto* configuration = dynamic_cast<CTzoConfig*>(database.GetTzoConfig());
    if (configuration == nullptr) {
        configuration = new CTzoConfig();
        database.SetTzoConfig(configuration);
    }
    if (configuration->GetRootScope() == nullptr) {
        configuration->SetGlobalDataType(new CGlobalConfigDataType(nullptr));
    }
    return *configuration;
}

std::string ReadAraDataTypes(ArxmlReaderContext& context)
{
    const NanoXML* document = PrepareRead(context);
    CGlobalConfigDataType& root = *EnsureTzoConfig(context.GetDatabase()).GetRootScope();
    const NanoXML* elements = FirstChild(FindPackage(document, "ara"), "ELEMENTS");
    if (elements == nullptr) {
        return std::string();
    }
    std::string result;
    for (const NanoXML* t : elements->children) {
        std::string category;
        // Elements without a CATEGORY are passed over with no message; only a category that is
        // present but not handled below is reported.
        if (IsTextChild(t) || t->name != "IMPLEMENTATION-DATA-TYPE" || !someip::ChildText(*t, "CATEGORY", category)) {
            continue;
        }
        // Each type joins the scope once read: a vector sees only the types before it.
        if (category == "VALUE") {
            // The type gets root as its parent although it is not in root's list yet, so that
            // lookups made while it is read can start from it and reach the types added before.
            auto type = std::make_unique<CTrivialDataType>(&root);
            result += ReadValueDataType(*type, *t);
            root.AddDataType(type.release());
        } else if (category == "STRING") {
            auto type = std::make_unique<CStringDataType>(&root);
            result += ReadStringDataType(*type, *t);
            root.AddDataType(type.release());
        } else if (category == "VECTOR") {
            auto type = std::make_unique<CVectorDataType>(&root);
            result += ReadVectorDataType(*type, *t);
            root.AddDataType(type.release());
        } else {
            result += "Unsupported ara implementation data type category: " + category + ".\r\n";
        }
    }
    return result;
}

std::string ReadTzoStdTypes(ArxmlReaderContext& context)
{
    const NanoXML* document = PrepareRead(context);
    CGlobalConfigDataType& root = *EnsureTzoConfig(context.GetDatabase()).GetRootScope();
    const NanoXML* elements = FirstChild(FindPackage(FindPackage(document, "tzo"), "stdtypes"), "ELEMENTS");
    if (elements == nullptr) {
        return std::string();
    }
    std::string result;
    for (const NanoXML* t : elements->children) {
        std::string category;
        // Unlike in the ara package, the element name is not tested, so an element of another kind
        // is reported too if it has a CATEGORY other than ARRAY.
        if (IsTextChild(t) || !someip::ChildText(*t, "CATEGORY", category)) {
            continue;
        }
        if (category == "ARRAY") {
            auto type = std::make_unique<CArrayDataType>(&root);
            result += ReadArrayDataType(*type, *t);
            root.AddDataType(type.release());
        } else {
            result += "Unsupported tzo implementation data type category: " + category + ".\r\n";
        }
    }
    return result;
}

std::string ReadTzoServiceDataTypes(ArxmlReaderContext& context)
{
    const NanoXML* document = PrepareRead(context);
    CTzoConfig& configuration = EnsureTzoConfig(context.GetDatabase());
    const NanoXML* packages = FirstChild(FindPackage(FindPackage(document, "tzo"), "services"), "AR-PACKAGES");
    if (packages == nullptr) {
        return std::string();
    }
    std::string result;
    for (const NanoXML* c : packages->children) {
        if (!IsTextChild(c)) {
            result += ReadTzoServicePackage(configuration, *c);
        }
    }
    return result;
}

std::string ReadTzoServicePackage(CTzoConfig& configuration, const NanoXML& element)
{
    std::vector<const NanoXML*> packages;
    // The collection also descends through packages that only group others, so one element can
    // yield several services or none.
    CollectElementPackages(&element, packages);
    std::string result;
    for (const NanoXML* q : packages) {
        std::string name;
        if (!someip::ChildText(*q, "SHORT-NAME", name)) {
            continue;
        }
        CGlobalConfigDataType* root = configuration.GetRootScope();
        if (root == nullptr) {
            break;
        }
        root->SetName("Global data type configuration");
        auto* service = new CTzoService();
        service->SetName(name);
        // The service is added before its types are looked for, so a package without "datatypes"
        // still gives a service, just with no scope set here.
        configuration.AddService(service);
        if (const NanoXML* datatypes = FindPackage(q, "datatypes")) {
            result += ReadServiceScopeDataTypes(*service, *root, *datatypes);
        }
    }
    return result;
}

std::string ReadServiceScopeDataTypes(CTzoService& service, CGlobalConfigDataType& root, const NanoXML& datatypes)
{
    const NanoXML* elements = FirstChild(&datatypes, "ELEMENTS");
    if (elements == nullptr) {
        return std::string();
    }
    // With root as its parent, the scope lets its types refer to the shared ones as well as to
    // each other. It is attached to root and to the service before any type is made.
    auto* scope = new CGlobalConfigDataType(&root);
    scope->SetName("Global data type configuration for " + std::string(service.GetName()) + " service");
    root.AddDataType(scope);
    service.SetGlobalDataType(scope);

    std::string result;
    // Pairs each new type with its element for the second pass. These pointers own nothing; the
    // types are handed to the scope through release().
    std::vector<std::pair<CDataType*, const NanoXML*>> made;
    for (const NanoXML* t : elements->children) {
        std::string category;
        if (IsTextChild(t) || t->name != "IMPLEMENTATION-DATA-TYPE" || !someip::ChildText(*t, "CATEGORY", category)) {
            continue;
        }
        std::unique_ptr<CDataType> type;
        if (category == "STRUCTURE") {
            auto structure = std::make_unique<CStructureDataType>(scope);
            // Structures are listed with the service as well as with the scope. The raw pointer
            // stays good because moving the unique_ptr does not move the object.
            service.AddDataType(structure.get());
            type = std::move(structure);
        } else if (category == "VECTOR") {
            type = std::make_unique<CVectorDataType>(scope);
        } else if (category == "TYPE_REFERENCE") {
            type = std::make_unique<CEnumDataType>(scope);
        } else if (category == "ARRAY") {
            type = std::make_unique<CArrayDataType>(scope);
        } else {
            result += "Unsupported implementation data type category: " + category + "\r\n";
            continue;
        }
        // Names are set in this pass because the second one looks types up by name: a structure
        // listed first can then find a vector listed last.
        type->SetName(GetShortNameText(*t));
        made.emplace_back(type.get(), t);
        scope->AddDataType(type.release());
    }
    // Types are filled in document order, so a reference may reach one that has its name but is
    // not filled yet. Storing such a pointer is fine, but a reader must not rely on more than its
    // name in this pass.
    for (const auto& [type, t] : made) {
        if (auto* structure = dynamic_cast<CStructureDataType*>(type)) {
            result += ReadStructureDataType(*structure, *t);
        } else if (auto* vector = dynamic_cast<CVectorDataType*>(type)) {
            result += ReadVectorDataType(*vector, *t);
        } else if (auto* array = dynamic_cast<CArrayDataType*>(type)) {
            result += ReadArrayDataType(*array, *t);
        } else if (auto* enumeration = dynamic_cast<CEnumDataType*>(type)) {
            result += ReadEnumDataType(*enumeration, *t);
        }
    }
    return result;
}

std::string ReadValueDataType(CTrivialDataType& type, const NanoXML& element)
{
    type.SetName(GetShortNameText(element));
    const NanoXML* base = FindLinkedBelow(element, "SW-BASE-TYPE");
    if (base == nullptr) {
        return std::string();
    }
    type.SetBaseTypeName(GetShortNameText(*base));
    std::string text;
    if (someip::ChildText(*base, "BASE-TYPE-SIZE", text)) {
        type.SetBitSize(static_cast<uint8_t>(UnsignedOrZero(text)));
    }
    if (someip::ChildText(*base, "BYTE-ORDER", text)) {
        // Only the start of the text is compared, so MOST-SIGNIFICANT-BYTE-FIRST gives 0 and
        // LEAST-SIGNIFICANT-BYTE-FIRST gives 1; other text leaves the order as it was.
        if (text.compare(0, 4, "MOST") == 0) {
            type.SetByteOrder(0);
        } else if (text.compare(0, 5, "LEAST") == 0) {
            type.SetByteOrder(1);
        }
    }
    if (someip::ChildText(*base, "NATIVE-DECLARATION", text)) {
        type.SetNativeDeclaration(text.c_str());
        // The test has to follow the setter, since an unknown code at this point is put down to
        // the declaration just stored. The callers add the type to its scope even when this is
        // reported.
        if (type.GetCppTypeCode() == kCppTypeCodeUnknown) {
            return "Unsupported native declaration " + text + ".\r\n";
        }
    }
    return std::string();
}

std::string ReadStringDataType(CStringDataType& type, const NanoXML& element)
{
    type.SetName(GetShortNameText(element));
    const NanoXML* base = FindLinkedBelow(element, "SW-BASE-TYPE");
    if (base == nullptr) {
        return std::string();
    }
    const std::string name = GetShortNameText(*base);
    // The short name of the base type doubles as the name of the character type, so a type of that
    // name must already be within reach.
    IDataType* found = FindDataTypeInScope(type.AsDataType(), name);
    if (found == nullptr) {
        return "Character type of string was not found " + name + ".\r\n";
    }
    // A found type that is not Trivial becomes null here; the message above covers only a name
    // that was not found.
    type.SetCharacterType(AsTrivial(found));
    return std::string();
}

std::string ReadVectorDataType(CVectorDataType& type, const NanoXML& element)
{
    type.SetName(GetShortNameText(element));
    const NanoXML* x = FirstChild(FirstChild(&element, "SUB-ELEMENTS"), "IMPLEMENTATION-DATA-TYPE-ELEMENT");
    if (x == nullptr) {
        return std::string();
    }
    const NanoXML* r = FindLinkedBelow(*x, "IMPLEMENTATION-DATA-TYPE");
    if (r == nullptr) {
        return "Doesn't exist sub element for vector " + std::string(type.GetName()) + ".\r\n";
    }
    const std::string name = GetShortNameText(*r);
    std::string category;
    if (!someip::ChildText(*r, "CATEGORY", category)) {
        return std::string();
    }
    // The category of the referred type decides whether a lookup is made at all. For others, such
    // as VECTOR, the element type stays unset and no message is given.
    if (category != "TYPE_REFERENCE" && category != "STRUCTURE" && category != "VALUE") {
        return std::string();
    }
    IDataType* found = FindDataTypeInScope(type.AsDataType(), name);
    if (found == nullptr) {
        return "Sub element of vector was not found " + name + ".\r\n";
    }
    // SetElementType copies text out of the found type at once, so a Trivial or String element
    // must have been read in full by now, while a type of another kind needs only its name.
    type.SetElementType(found);
    return std::string();
}

std::string ReadArrayDataType(CArrayDataType& type, const NanoXML& element)
{
    type.SetName(GetShortNameText(element));
    const NanoXML* x = element.FindChildByAttribute("IMPLEMENTATION-DATA-TYPE-ELEMENT", std::string(), std::string(), 1);
    if (x == nullptr) {
        return std::string();
    }
    // The size is stored before the element type is resolved, so it stays even when one of the
    // messages below is returned. A text that is no number gives 0.
    if (const NanoXML* size = FindBelow(*x, "ARRAY-SIZE")) {
        type.SetSize(UnsignedOrZero(size->GetText()));
    }
    const NanoXML* r = FindLinkedBelow(*x, "IMPLEMENTATION-DATA-TYPE");
    if (r == nullptr) {
        return "Doesn't exist sub element for array " + std::string(type.GetName()) + ".\r\n";
    }
    std::string name;
    if (!someip::ChildText(*r, "SHORT-NAME", name)) {
        return std::string();
    }
    IDataType* found = FindDataTypeInScope(type.AsDataType(), name);
    if (found == nullptr) {
        return "Sub element of array was not found " + name + ".\r\n";
    }
    type.SetElementType(found);
    return std::string();
}

std::string ReadStructureDataType(CStructureDataType& type, const NanoXML& element)
{
    const NanoXML* members = FirstChild(&element, "SUB-ELEMENTS");
    if (members == nullptr) {
        return std::string();
    }
    std::string result;
    for (const NanoXML* m : members->children) {
        if (IsTextChild(m)) {
            continue;
        }
        const std::string memberName = GetShortNameText(*m);
        const NanoXML* r = FindLinkedBelow(*m, "IMPLEMENTATION-DATA-TYPE");
        if (r == nullptr) {
            result += "Implementation data type inside struct: " + std::string(type.GetName()) + " not found.\r\n";
            continue;
        }
        std::string category;
        someip::ChildText(*r, "CATEGORY", category);
        std::string name;
        if (!someip::ChildText(*r, "SHORT-NAME", name)) {
            continue;
        }
        IDataType* found = FindDataTypeInScope(type.AsDataType(), name);
        if (found == nullptr) {
            result += "Data type: " + name + ", category: " + category + " belong to structure: " +
                      std::string(type.GetName()) + " not found\r\n";
            continue;
        }
        // Both lists are filled together and only for members whose type was found, so a member
        // that fails is missing from both and the others keep their order.
        type.AddMember(memberName, found);
        type.AddMemberType(found);
    }
    return result;
}

std::string ReadEnumDataType(CEnumDataType& type, const NanoXML& element)
{
    const NanoXML* p = element.FindChildByAttribute("SW-DATA-DEF-PROPS-CONDITIONAL", std::string(), std::string(), 1);
    if (p == nullptr) {
        return std::string();
    }
    std::string result;
    const NanoXML* scales = FindLinkedBelow(*p, "COMPU-SCALES");
    if (scales == nullptr) {
        // Missing scales are reported but do not end the read; the base type below is still
        // resolved.
        result += "Enumarators of enum: " + std::string(type.GetName()) + " not extracted.\r\n";
    } else {
        for (const NanoXML* k : scales->children) {
            if (IsTextChild(k)) {
                continue;
            }
            // UPPER-LIMIT is read last and wins: limits 3 and 4 store 4, while a LOWER-LIMIT of 3
            // alone stores 3. The value starts at 0 for each scale, so nothing carries over from
            // the one before.
            uint32_t value = 0;
            std::string text;
            if (someip::ChildText(*k, "LOWER-LIMIT", text)) {
                value = SignedOrZero(text);
            }
            if (someip::ChildText(*k, "UPPER-LIMIT", text)) {
                value = SignedOrZero(text);
            }
            if (const NanoXML* v = FindBelow(*k, "VT")) {
                type.SetEnumerator(v->GetText(), value);
            }
        }
    }
    const NanoXML* base = p->FindLinkedChild("IMPLEMENTATION-DATA-TYPE");
    if (base == nullptr) {
        return result;
    }
    // AsTrivial folds two failures into one null: no type of that name, and a type that is not
    // Trivial. The message covers both, and the enumerators already read are kept.
    CTrivialDataType* trivial = AsTrivial(FindDataTypeInScope(type.AsDataType(), GetShortNameText(*base)));
    if (trivial == nullptr) {
        return result + "Base of enum: " + std::string(type.GetName()) + " was not found.\r\n";
    }
    type.SetBaseType(trivial);
    return result;
}
