#include "arxml/ArxmlElementSearch.h"

#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

namespace arxml {

namespace {

const std::string& NoText()
{
    static const std::string empty;
    return empty;
}

} // namespace

NanoXML* FirstChild(const NanoXML* element, std::string_view tag)
{
    return element != nullptr ? element->FindChild(tag) : nullptr;
}

NanoXML* FindLevelByLevel(const NanoXML* element, const std::string& tag)
{
    return element != nullptr ? element->FindChildByAttribute(tag, NoText(), NoText(), 1) : nullptr;
}

NanoXML* FindReachable(const NanoXML* element, const std::string& tag, uint64_t depth)
{
    return element != nullptr ? element->FindDescendantByAttribute(tag, NoText(), NoText(), depth) : nullptr;
}

NanoXML* FindPackage(const ArxmlRefs* index, const NanoXML* element, const std::string& name)
{
    static const std::string package = "AR-PACKAGE";
    static const std::string shortName = "SHORT-NAME";
    if (element == nullptr) {
        return nullptr;
    }
    if (index != nullptr && name.find('&') == std::string::npos) {
        return index->FindFirstHolder(name, package, element);
    }
    return element->FindElementWithChild(package, shortName, name);
}

const NanoXML* EcuInstanceOf(const NanoXML* element)
{
    for (const NanoXML* current = element; current != nullptr; current = current->parent) {
        if (current->name == "ECU-INSTANCE") {
            return current;
        }
    }
    return nullptr;
}

NanoXML* LinkTarget(const NanoXML* element)
{
    return element != nullptr && element->link != nullptr ? element->GetLinkEnd() : nullptr;
}

bool IsText(const NanoXML* element)
{
    return element != nullptr && element->name.empty();
}

std::string TextOf(const NanoXML* element)
{
    return element != nullptr ? element->GetText() : std::string();
}

std::string ShortNameOf(const NanoXML* element)
{
    return TextOf(FirstChild(element, "SHORT-NAME"));
}

std::string JoinedChildTexts(const NanoXML* element)
{
    std::string joined;
    if (element != nullptr) {
        for (const NanoXML* child : element->children) {
            joined += child->GetText();
        }
    }
    return joined;
}

} // namespace arxml
