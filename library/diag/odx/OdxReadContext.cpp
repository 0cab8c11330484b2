// The guards and lookups that the ODX parameter and DTC readers share.
#include "diag/odx/OdxReadContext.h"

#include "diag/CParam.h"
#include "diag/DiagModelBytes.h"
#include "xml/NanoXML.h"

#include <cstring>
#include <utility>

// At least one digit is required, so an empty text and a lone "-" fail, as do a leading "+" and
// blanks. Whatever follows the digits is upper-cased and must be one of the listed suffixes as a
// whole: "-12ul" leaves "UL" and passes, "12LU" fails. The size of the number is not checked.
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
        // Null entries are skipped. The view may point into scratch, which the next round can
        // overwrite, so it is compared at once and not kept.
        if (element != nullptr && OdxTextView(FindOdxChild(element, "SHORT-NAME"), scratch) == shortName) {
            return element;
        }
    }
    return nullptr;
}

namespace {

// Whether the text holds an '&'. Most texts are a few bytes: looked
// through eight at a time here (the last eight overlapping the ones
// before; four and four below eight), rather than with memchr.
bool HasAmpersand(std::string_view text)
{
    const size_t size = text.size();
    if (size > 64) {
        return text.find('&') != std::string_view::npos;
    }
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    constexpr uint64_t kAmpersands = kOnes * uint64_t('&');
    // A zero byte of word ^ kAmpersands is an '&' of word.
    const auto holds = [](uint64_t word) {
        const uint64_t x = word ^ kAmpersands;
        // Subtracting 1 from a zero byte gives 0xFF and so sets its high bit, while ~x drops bytes
        // whose high bit was set before. A borrow can mark a wrong byte only above a real zero
        // byte, so the yes or no answer is exact.
        return ((x - kOnes) & ~x & kHighs) != 0;
    };
    const char* bytes = text.data();
    if (size >= 8) {
        uint64_t word;
        // Stops short of the last eight bytes, which are read separately. For 20 bytes the words
        // start at 0, 8 and 12; for exactly 8 the loop does not run.
        for (size_t at = 0; at + 8 < size; at += 8) {
            std::memcpy(&word, bytes + at, 8);
            if (holds(word)) {
                return true;
            }
        }
        std::memcpy(&word, bytes + size - 8, 8);
        return holds(word);
    }
    if (size >= 4) {
        // The first four bytes and the last four, which overlap them.
        uint32_t first;
        uint32_t last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + size - 4, 4);
        return holds(uint64_t(first) | uint64_t(last) << 32);
    }
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '&') {
            return true;
        }
    }
    return false;
}

} // namespace

std::string_view OdxTextView(const NanoXML* element, std::string& scratch)
{
    if (element == nullptr) {
        return {};
    }
    // Without a reference to decode the stored text is the text.
    const std::string_view raw = element->text.view();
    if (!raw.empty()) {
        if (element->IsCData()) {
            return raw;
        }
        if (!HasAmpersand(raw)) {
            return raw;
        }
    }
    // From here the result points into scratch, so it holds only while the caller keeps scratch
    // alive and unchanged.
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
        // Climbing goes on past the first variant, so a list is entered under every variant above
        // it within the depth limit. Appending in the order of allLists keeps document order in
        // each variant's list.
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
    // An empty list tells the caller that the variant has no DTCS, which differs from null, where
    // nothing is known.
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
    return budget == nullptr || budget->TakeReading(diag_model_bytes::InBlocks(sizeof(CParam)));
}

OdxNestedRead::OdxNestedRead(OdxReadContext& context)
    : context_(context), containerId_(std::move(context.containerId)), dops_(context.dops)
{
    // A moved-from string may still hold text, so it is emptied explicitly.
    context_.containerId.clear();
    context_.dops = nullptr;
}

OdxNestedRead::~OdxNestedRead()
{
    // Restores whatever was saved, so nested scopes must end in the reverse order of their start.
    context_.containerId = std::move(containerId_);
    context_.dops = dops_;
}

OdxExpansion::OdxExpansion(OdxReadContext& context, const NanoXML* element) : context_(context)
{
    if (element == nullptr) {
        return;
    }
    const std::string where = element->GetName() + " ID=\"" + element->GetAttribute("ID") + "\"";
    // A linear search is enough, as the list never grows past maxNesting entries through this
    // class.
    for (const NanoXML* open : context_.expanding) {
        if (open == element) {
            context_.Note("ODX Warning: " + where + " leads back to itself; not expanded again\r\n");
            return;
        }
    }
    // Counts the elements already open: with a limit of 32 the 32nd is entered and the 33rd is
    // refused.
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
    // A refused element was never pushed; popping for it would close an outer element that is
    // still being read. As the last entry is the one removed, expansions must end in reverse
    // order.
    if (entered_) {
        context_.expanding.pop_back();
    }
}
