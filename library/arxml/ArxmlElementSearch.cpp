#include "arxml/ArxmlElementSearch.h"

#include "util/NumberParsing.h"
#include "util/TextUtil.h"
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

namespace {

template <class Accept>
std::vector<const NanoXML*> FindHolders(const ArxmlRefs* index, const NanoXML* autosar, const Accept& accept)
{
    std::vector<const NanoXML*> found;
    if (autosar == nullptr) {
        return found;
    }
    if (index != nullptr) {
        for (const NanoXML* element : index->FindHolders(accept, autosar)) {
            found.push_back(element);
        }
        return found;
    }
    std::vector<const NanoXML*> pending{autosar};
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        if (accept(*element) && FirstChild(element, "SHORT-NAME") != nullptr) {
            found.push_back(element);
        }
        for (size_t i = element->children.size(); i > 0; --i) {
            pending.push_back(element->children[i - 1]);
        }
    }
    return found;
}

} // namespace

std::vector<const NanoXML*> FindNamedElementsWhere(const ArxmlRefs* index, const NanoXML* autosar,
                                                   const std::function<bool(const NanoXML& element)>& accept)
{
    return FindHolders(index, autosar, accept);
}

std::vector<const NanoXML*> FindNamedElements(const ArxmlRefs* index, const NanoXML* autosar,
                                              bool (*isKind)(std::string_view tag))
{
    return FindHolders(index, autosar, [isKind](const NanoXML& element) { return isKind(element.name); });
}

std::vector<const NanoXML*> FindPackagedElements(const ArxmlRefs* index, const NanoXML* autosar,
                                                 bool (*isKind)(std::string_view tag))
{
    static const std::string elementsTag = "ELEMENTS";
    return FindHolders(index, autosar, [isKind](const NanoXML& element) {
        return element.parent != nullptr && element.parent->name == elementsTag && isKind(element.name);
    });
}

std::string LastPathSegment(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const NanoXML* ReferencedElement(const ArxmlRefs* index, const NanoXML* reference,
                                 std::initializer_list<std::string_view> tags)
{
    if (reference == nullptr) {
        return nullptr;
    }
    if (reference->link != nullptr) {
        return reference->GetLinkEnd();
    }
    if (index == nullptr) {
        return nullptr;
    }
    const std::string text = reference->GetText();
    for (std::string_view tag : tags) {
        if (NanoXML* target = index->FindTarget(text, tag)) {
            return target;
        }
    }
    return nullptr;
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

std::string FirstEntryText(const NanoXML* element)
{
    if (element == nullptr) {
        return std::string();
    }
    for (const NanoXML* child : element->children) {
        if (!IsText(child)) {
            return child->GetText();
        }
    }
    return element->GetText();
}

uint32_t ParseUnsigned32(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'b' || text[i + 1] == 'B') &&
        (text[i + 2] == '0' || text[i + 2] == '1')) {
        const uint32_t magnitude = ParseCUnsigned32InBase(text.substr(i + 2), 2);
        return negative ? 0u - magnitude : magnitude;
    }
    return ParseCUnsigned32(text);
}

} // namespace arxml
