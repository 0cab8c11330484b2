// The guards and lookups that the ODX parameter and DTC readers share.
#include "diag/odx/OdxReadContext.h"

#include "xml/NanoXML.h"

#include <utility>

bool IsOdxIntegerLiteral(std::string_view text)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    if (i == digits) {
        return false;
    }
    std::string suffix;
    for (; i < text.size(); ++i) {
        suffix += static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i]);
    }
    return suffix.empty() || suffix == "U" || suffix == "UL" || suffix == "ULL" || suffix == "L" || suffix == "LL";
}

const NanoXML* FindOdxElementByShortName(const std::vector<NanoXML*>& elements, std::string_view shortName)
{
    std::string scratch;
    for (const NanoXML* element : elements) {
        if (element != nullptr && OdxTextView(FindOdxChild(element, "SHORT-NAME"), scratch) == shortName) {
            return element;
        }
    }
    return nullptr;
}

std::string_view OdxTextView(const NanoXML* element, std::string& scratch)
{
    if (element == nullptr) {
        return {};
    }
    // Without a reference to decode the stored text is the text. Most texts
    // are a few bytes: looked through here rather than with memchr.
    const std::string_view raw = element->text.view();
    if (!raw.empty()) {
        if (element->IsCData()) {
            return raw;
        }
        bool plain = true;
        if (raw.size() <= 32) {
            for (const char c : raw) {
                plain = plain && c != '&';
            }
        } else {
            plain = raw.find('&') == std::string_view::npos;
        }
        if (plain) {
            return raw;
        }
    }
    scratch = element->GetText();
    return scratch;
}

namespace {

bool IsVariant(const NanoXML* element)
{
    return element->GetName() == "BASE-VARIANT" || element->GetName() == "ECU-VARIANT";
}

} // namespace

OdxDtcListMap MakeOdxDtcListMap(const std::vector<const NanoXML*>& allLists)
{
    OdxDtcListMap map;
    for (const NanoXML* list : allLists) {
        uint32_t depth = 0;
        for (const NanoXML* parent = list->GetParent(); parent != nullptr && depth < OdxMaxDtcsDepth;
             parent = parent->GetParent()) {
            ++depth;
            if (IsVariant(parent)) {
                map[parent].push_back(list);
            }
        }
    }
    return map;
}

const std::vector<const NanoXML*>* OdxReadContext::DtcListsOf(const NanoXML* variant) const
{
    static const std::vector<const NanoXML*> kNone;
    if (dtcLists == nullptr || variant == nullptr || !IsVariant(variant)) {
        return nullptr;
    }
    const auto found = dtcLists->find(variant);
    return found != dtcLists->end() ? &found->second : &kNone;
}

// ---- Guards --------------------------------------------------------------------

bool OdxReadContext::TakeObject()
{
    if (budget == nullptr) {
        return true;
    }
    if (!budget->Take()) {
        return false;
    }
    if (budget->IsSpent()) {
        Note("ODX Warning: the descriptions make more than " + std::to_string(budget->GetBound()) +
             " parameters, value-table entries and services; reading stopped in layer \"" + layer + "\"\r\n");
    }
    return true;
}

bool OdxReadContext::TakeObjectsBelowBound(uint64_t count)
{
    return budget == nullptr || budget->TakeBelowBound(count);
}

uint64_t OdxReadContext::ObjectsLeft() const
{
    return budget != nullptr ? budget->GetLeft() : UINT64_MAX;
}

OdxNestedRead::OdxNestedRead(OdxReadContext& context)
    : context_(context), containerId_(std::move(context.containerId)), dops_(context.dops)
{
    context_.containerId.clear();
    context_.dops = nullptr;
}

OdxNestedRead::~OdxNestedRead()
{
    context_.containerId = std::move(containerId_);
    context_.dops = dops_;
}

OdxExpansion::OdxExpansion(OdxReadContext& context, const NanoXML* element) : context_(context)
{
    if (element == nullptr) {
        return;
    }
    const std::string where = element->GetName() + " ID=\"" + element->GetAttribute("ID") + "\"";
    for (const NanoXML* open : context_.expanding) {
        if (open == element) {
            context_.Note("ODX Warning: " + where + " leads back to itself; not expanded again\r\n");
            return;
        }
    }
    if (context_.expanding.size() >= context_.limits.maxNesting) {
        context_.Note("ODX Warning: " + where + " nested deeper than " + std::to_string(context_.limits.maxNesting) +
                      " levels; not expanded\r\n");
        return;
    }
    context_.expanding.push_back(element);
    entered_ = true;
}

OdxExpansion::~OdxExpansion()
{
    if (entered_) {
        context_.expanding.pop_back();
    }
}
