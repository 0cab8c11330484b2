#include "diag/DiagSparseText.h"

#include <array>

namespace {

using Known = DiagSparseText::Known;

constexpr Known Entry(std::string_view text)
{
    return Known{text.data(), static_cast<uint32_t>(text.size())};
}

// The names a model holds many times over, in the order of their length: the
// data types of ODX (BASE-DATA-TYPE and the xsi:type of a DIAG-CODED-TYPE)
// and of the model, and the usual semantics of a parameter.
constexpr Known kKnownTexts[] = {
    Entry("ID"),
    Entry("INT"),
    Entry("DATA"),
    Entry("INT8"),
    Entry("UINT"),
    Entry("INT16"),
    Entry("INT32"),
    Entry("INT64"),
    Entry("PROXY"),
    Entry("UINT8"),
    Entry("STRUCT"),
    Entry("UINT16"),
    Entry("UINT32"),
    Entry("UINT64"),
    Entry("A_INT32"),
    Entry("A_UINT32"),
    Entry("LOCAL-ID"),
    Entry("A_FLOAT32"),
    Entry("A_FLOAT64"),
    Entry("COMMON-ID"),
    Entry("SERVICE-ID"),
    Entry("A_BYTEFIELD"),
    Entry("SERVICEIDRQ"),
    Entry("SUBFUNCTION"),
    Entry("A_UTF8STRING"),
    Entry("A_ASCIISTRING"),
    Entry("A_UNICODE2STRING"),
    Entry("MIN-MAX-LENGTH-TYPE"),
    Entry("STANDARD-LENGTH-TYPE"),
    Entry("PARAM-LENGTH-INFO-TYPE"),
    Entry("LEADING-LENGTH-INFO-TYPE"),
};
constexpr size_t kKnownCount = sizeof(kKnownTexts) / sizeof(kKnownTexts[0]);
constexpr uint32_t kLongestKnown = kKnownTexts[kKnownCount - 1].size;

constexpr bool IsOrderedByLength()
{
    for (size_t i = 1; i < kKnownCount; ++i) {
        if (kKnownTexts[i - 1].size > kKnownTexts[i].size) {
            return false;
        }
    }
    return true;
}
static_assert(IsOrderedByLength(), "the lookup takes the texts of one length as one run");

// kFirstOfLength[n] to kFirstOfLength[n + 1]: the entries of length n.
constexpr std::array<uint8_t, kLongestKnown + 2> FirstOfLength()
{
    std::array<uint8_t, kLongestKnown + 2> first{};
    size_t at = 0;
    for (uint32_t length = 0; length <= kLongestKnown + 1; ++length) {
        while (at < kKnownCount && kKnownTexts[at].size < length) {
            ++at;
        }
        first[length] = static_cast<uint8_t>(at);
    }
    return first;
}
constexpr auto kFirstOfLength = FirstOfLength();

} // namespace

const DiagSparseText::Known* DiagSparseText::FindKnown(std::string_view text) noexcept
{
    if (text.size() > kLongestKnown) {
        return nullptr;
    }
    for (size_t at = kFirstOfLength[text.size()]; at < kFirstOfLength[text.size() + 1]; ++at) {
        const Known& known = kKnownTexts[at];
        if (known.text[0] == text[0] && std::memcmp(known.text, text.data(), text.size()) == 0) {
            return &known;
        }
    }
    return nullptr;
}
