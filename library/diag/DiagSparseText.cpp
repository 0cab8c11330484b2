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
// and of the model, the usual semantics of a parameter and the kind the ODX
// reader gives a constant.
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
    Entry("CONSTCOMP"),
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

// The decimal texts of 0 to 255 (the coded values of service ids, sub-
// functions and most constants), each with its closing zero.
struct ByteTexts {
    char text[256][4];
};

constexpr ByteTexts MakeByteTexts()
{
    ByteTexts texts{};
    for (int value = 0; value < 256; ++value) {
        char* out = texts.text[value];
        if (value >= 100) {
            *out++ = static_cast<char>('0' + value / 100);
        }
        if (value >= 10) {
            *out++ = static_cast<char>('0' + value / 10 % 10);
        }
        *out = static_cast<char>('0' + value % 10);
    }
    return texts;
}
constexpr ByteTexts kByteTexts = MakeByteTexts();

constexpr std::array<Known, 256> MakeByteEntries()
{
    std::array<Known, 256> entries{};
    for (size_t value = 0; value < entries.size(); ++value) {
        entries[value] = Known{kByteTexts.text[value], value >= 100 ? 3u : value >= 10 ? 2u : 1u};
    }
    return entries;
}
constexpr auto kByteEntries = MakeByteEntries();

// The value of a decimal text of 0 to 255 without sign or leading zero; -1
// for any other text of one to three bytes.
int DecimalByte(std::string_view text)
{
    if (text.size() > 1 && text[0] == '0') {
        return -1;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value <= 255 ? value : -1;
}

} // namespace

const DiagSparseText::Known* DiagSparseText::FindKnown(std::string_view text) noexcept
{
    if (text.size() <= 3) {
        const int value = DecimalByte(text);
        if (value >= 0) {
            return &kByteEntries[static_cast<size_t>(value)];
        }
    }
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
