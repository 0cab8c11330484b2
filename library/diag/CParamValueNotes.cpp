// The lines about values that go out other than as set. The encoders and the
// read of a DiagnoseLib document take them from here, so that both name the
// same values in the same words: a text or byte value keeps its first bytes,
// a number its low bits, a text that is no number goes out as 0, and a field
// of items sends the items its count allows.
#include "diag/CParam.h"

#include "diag/CUDSFunction.h"
#include "diag/DiagLimits.h"
#include "diag/DiagNotes.h"
#include "diag/MessageWriter.h"
#include "diag/ParamValueBytes.h"
#include "quarvel/DiagTypes.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The most bytes of a value text a line shows.
constexpr size_t kShownValueBytes = 64;

// The parameter by its path from the message down, and its message:
// "\"Record.s\" in message \"rq\"".
std::string Where(const CParam& param)
{
    std::string path = param.name.str();
    for (const CParam* up = param.GetParentParam(); up != nullptr; up = up->GetParentParam()) {
        path = up->name.str() + "." + path;
    }
    const CUDSFunction* message = param.GetOwner();
    const std::string inMessage = message != nullptr && !message->name.empty()
                                      ? " in message \"" + EscapeControlBytes(message->name.view()) + "\""
                                      : std::string();
    return "\"" + EscapeControlBytes(path) + "\"" + inMessage;
}

// "Warning: the value \"text\" of \"path\" in message \"m\"", the text shown
// with its control bytes escaped and cut after kShownValueBytes bytes.
std::string ValueOf(const CParam& param, std::string_view text)
{
    const bool longer = text.size() > kShownValueBytes;
    const std::string shown = EscapeControlBytes(text.substr(0, kShownValueBytes)) + (longer ? "..." : "");
    return "Warning: the value \"" + shown + "\" of " + Where(param);
}

// The line that a value of size bytes goes out as its first sent bytes only,
// limit saying why ("more than its maximum of 8").
std::string FirstBytesLine(const CParam& param, uint64_t size, const std::string& limit, uint64_t sent)
{
    return "Warning: the value of " + Where(param) + " takes " + std::to_string(size) + " bytes, " + limit +
           "; only its first " + std::to_string(sent) + " are sent\r\n";
}

// A decimal literal (IsIntegerLiteral) read whole: its sign and magnitude,
// and whether the magnitude needs more than 64 bits.
struct Decimal {
    bool negative = false;
    uint64_t magnitude = 0;
    bool beyond64 = false;
};

Decimal ReadDecimal(std::string_view text)
{
    Decimal decimal;
    if (!text.empty() && text.front() == '-') {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        const auto digit = static_cast<uint64_t>(c - '0');
        if (decimal.magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            decimal.beyond64 = true;
            break;
        }
        decimal.magnitude = decimal.magnitude * 10 + digit;
    }
    decimal.negative = decimal.negative && (decimal.magnitude != 0 || decimal.beyond64);
    return decimal;
}

// The bits a hex literal needs, its leading zeros left out.
uint64_t HexLiteralBits(std::string_view text)
{
    text.remove_prefix(2);
    const size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return 0;
    }
    text.remove_prefix(first);
    uint64_t bits = 4 * uint64_t(text.size() - 1);
    for (int digit = std::max(0, HexDigitValue(text.front())); digit != 0; digit >>= 1) {
        ++bits;
    }
    return bits;
}

bool IsFloatType(const CParam& param)
{
    return param.dataTypeCode == static_cast<uint32_t>(ParamDataType::Float32) ||
           param.dataTypeCode == static_cast<uint32_t>(ParamDataType::Float64);
}

// The line of a number in a field of bits bits (1 to 64) that it does not
// fit, or "" when it fits: decimal digits by the field's coding, a hex
// literal by the bits of its pattern.
std::string NumberLine(const CParam& param, std::string_view text, uint64_t bits)
{
    const bool bcd = param.numberCoding == ParamNumberCoding::PackedBcd ||
                     param.numberCoding == ParamNumberCoding::UnpackedBcd;
    const std::string bitsText = std::to_string(bits);
    if (IsHexLiteral(text) && !bcd) {
        if (HexLiteralBits(text) <= bits) {
            return std::string();
        }
        return ValueOf(param, text) + " does not fit its " + bitsText + " bits (0x00 to " +
               ToHexByteText64(LowBitsMask(bits)) + "); only its low " + bitsText + " bits are sent\r\n";
    }
    Decimal value;
    if (IsHexLiteral(text)) {
        value.beyond64 = HexLiteralBits(text) > 64;
        value.magnitude = ParseParamValueText(text);
    } else {
        value = ReadDecimal(text);
    }
    if (bcd) {
        const uint64_t digits = bits / (param.numberCoding == ParamNumberCoding::PackedBcd ? 4 : 8);
        uint64_t largest = 0;
        for (uint64_t i = 0; i < digits && largest < std::numeric_limits<uint64_t>::max() / 10; ++i) {
            largest = largest * 10 + 9;
        }
        if (!value.negative && !value.beyond64 && value.magnitude <= largest) {
            return std::string();
        }
        return ValueOf(param, text) + " does not fit its " + bitsText + " bits of decimal digits (0 to " +
               std::to_string(largest) + "); only its low " + std::to_string(digits) + " digits are sent\r\n";
    }
    std::string range;
    bool fits = !value.beyond64;
    if (param.IsSignedNumber()) {
        const uint64_t half = uint64_t(1) << (bits - 1);
        // Only two's complement has a negative number more than positive ones.
        const uint64_t lowest = param.numberCoding == ParamNumberCoding::Binary ? half : half - 1;
        fits = fits && value.magnitude <= (value.negative ? lowest : half - 1);
        range = "-" + std::to_string(lowest) + " to " + std::to_string(half - 1);
    } else {
        fits = fits && !value.negative && value.magnitude <= LowBitsMask(bits);
        range = "0 to " + std::to_string(LowBitsMask(bits));
    }
    if (fits) {
        return std::string();
    }
    return ValueOf(param, text) + " does not fit its " + bitsText + " bits (" + range + "); only its low " +
           bitsText + " bits are sent\r\n";
}

// The line of a floating-point value: its bits as a hex literal, or a
// decimal number that a 32-bit field holds as infinity.
std::string FloatLine(const CParam& param, std::string_view text)
{
    if (IsHexLiteral(text)) {
        return NumberLine(param, text, std::min<uint64_t>(param.bitLength, 64));
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return IsIntegerLiteral(text) ? std::string() : ValueOf(param, text) + " is no number; 0 is sent\r\n";
    }
    if (param.dataTypeCode == static_cast<uint32_t>(ParamDataType::Float32) &&
        std::fabs(value) > double(std::numeric_limits<float>::max())) {
        return ValueOf(param, text) + " is beyond the range of a 32-bit floating-point number; " +
               (value > 0 ? "infinity" : "-infinity") + " is sent\r\n";
    }
    return std::string();
}

// The line of a field of fixed bits: text and byte values by their bytes
// where the field has whole bytes, every other value as a number.
std::string FixedValueLine(const CParam& param, std::string_view text)
{
    if (IsFloatType(param)) {
        return FloatLine(param, text);
    }
    if (!IsHexLiteral(text) && !IsIntegerLiteral(text)) {
        return ValueOf(param, text) + " is no number; 0 is sent\r\n";
    }
    if (param.bitLength % 8 == 0 && IsParamByteRun(param)) {
        const std::string bytes = ParamValueBytes(text);
        const uint64_t size = ParamSignificantBytes(bytes).size();
        const uint64_t fieldBytes = param.bitLength / 8;
        if (size <= fieldBytes) {
            return std::string();
        }
        return FirstBytesLine(param, size, "more than its fixed length of " + std::to_string(fieldBytes),
                              fieldBytes);
    }
    if (param.bitLength > 64) {
        // Only a hex literal can be longer than 64 bits.
        if (!IsHexLiteral(text) || HexLiteralBits(text) <= param.bitLength) {
            return std::string();
        }
        const std::string bitsText = std::to_string(param.bitLength);
        return ValueOf(param, text) + " does not fit its " + bitsText + " bits; only its low " + bitsText +
               " bits are sent\r\n";
    }
    return NumberLine(param, text, param.bitLength);
}

// The line of a text or byte field between the array sizes or after its byte
// count whose value is longer than the field sends.
std::string BoundedBytesLine(const CParam& param)
{
    const uint64_t size = ParamValueBytes(param.valueStr.view()).size();
    if (param.fieldKind == ParamFieldKind::LeadingLength) {
        const uint64_t sent = ParamCountableBytes(param);
        if (size <= sent) {
            return std::string();
        }
        const std::string limit =
            LowBitsMask(param.bitLength) <= diag_limits::MaxEncodedMessageBytes
                ? "more than its " + std::to_string(param.bitLength) + "-bit byte count can count"
                : std::string("more than a message holds");
        return FirstBytesLine(param, size, limit, sent);
    }
    const uint64_t sent = ParamBoundedMaximum(param);
    if (sent == 0 || size <= sent) {
        return std::string();
    }
    return FirstBytesLine(param, size, "more than its maximum of " + std::to_string(sent), sent);
}

// The line of a field of keyed length whose value is longer than its key
// can count.
std::string KeyedLengthLine(const CParam& param)
{
    const CParam* key = param.FindLengthKey();
    if (key == nullptr) {
        return std::string();
    }
    const uint64_t size = param.KeyedValueBytes().size();
    const uint64_t sent = key->LengthKeyCapacity();
    if (size <= sent) {
        return std::string();
    }
    const std::string limit = "more than its " + std::to_string(key->bitLength) + "-bit LENGTH-KEY \"" +
                              EscapeControlBytes(key->name.view()) + "\" can count";
    if (IsParamByteRun(param)) {
        return FirstBytesLine(param, size, limit, sent);
    }
    return "Warning: the value of " + Where(param) + " takes " + std::to_string(size) + " bytes, " + limit +
           "; only its low " + std::to_string(sent) + " are sent\r\n";
}

// What a count of items reads as: none for an empty text, else the number
// and whether it is one (decimal digits or a hex literal, not negative) and
// needs more than 64 bits.
struct Count {
    bool valid = true;
    bool beyond64 = false;
    uint64_t number = 0;
};

Count ReadCount(std::string_view text)
{
    Count count;
    if (IsHexLiteral(text)) {
        count.beyond64 = HexLiteralBits(text) > 64;
        count.number = ParseParamValueText(text);
    } else if (IsIntegerLiteral(text)) {
        const Decimal decimal = ReadDecimal(text);
        count.valid = !decimal.negative;
        count.beyond64 = decimal.beyond64;
        count.number = decimal.magnitude;
    } else {
        count.valid = false;
    }
    return count;
}

std::string CountLine(const CParam& param)
{
    const std::string_view text = param.valueStr.view();
    if (text.empty()) {
        return std::string();
    }
    const Count count = ReadCount(text);
    const bool shown = text.size() <= kShownValueBytes;
    const std::string number = "Warning: the number of items \"" +
                               EscapeControlBytes(text.substr(0, kShownValueBytes)) + (shown ? "" : "...") +
                               "\" of " + Where(param);
    if (!count.valid) {
        return number + " is no number; no item is sent\r\n";
    }
    if (count.beyond64 || count.number > diag_limits::MaxArraySize) {
        const std::string most = std::to_string(diag_limits::MaxArraySize);
        return number + " is more than " + most + "; only " + most + " are sent\r\n";
    }
    return std::string();
}

} // namespace

std::string CParam::ValueNote() const
{
    switch (fieldKind) {
    case ParamFieldKind::ZeroTerminated:
    case ParamFieldKind::HexFFTerminated:
    case ParamFieldKind::EndOfPdu:
    case ParamFieldKind::LeadingLength:
        return BoundedBytesLine(*this);
    case ParamFieldKind::KeyedLength:
        return KeyedLengthLine(*this);
    case ParamFieldKind::EndMarked:
    case ParamFieldKind::SetCountItems:
        return CountLine(*this);
    case ParamFieldKind::ItemCount:
        return std::string();
    case ParamFieldKind::Fixed:
    case ParamFieldKind::Items:
        break;
    }
    // A structure's members, and the case of a conditional parameter, have
    // lines of their own.
    if (!GetChildren().empty() || (isConditional && !isKey && !GetCases().empty()) || bitLength == 0 ||
        valueStr.empty()) {
        return std::string();
    }
    return FixedValueLine(*this, valueStr.view());
}

void CParam::NoteValue(MessageWriter& writer) const
{
    DiagNotes* notes = writer.GetNotes();
    if (notes == nullptr || !notes->TakesMore()) {
        return;
    }
    // A structure of one member that is written as a value of its own
    // writes its member's value, under the member's name.
    const auto& children = GetChildren();
    const CParam& noted = children.size() == 1 && !CountsItems() ? *children.front() : *this;
    const std::string line = noted.ValueNote();
    if (!line.empty()) {
        notes->Add(line, noted.valueStr.view(), Where(noted));
    }
}

uint32_t CParam::GetMaxItemCount() const
{
    return CountsItems() ? diag_limits::MaxArraySize : 0;
}

uint64_t CParam::ItemsToSend() const
{
    const std::string_view text = valueStr.view();
    if (text.empty()) {
        return std::min(arraySizeMin, diag_limits::MaxArraySize);
    }
    const Count count = ReadCount(text);
    if (!count.valid) {
        return 0;
    }
    return count.beyond64 ? diag_limits::MaxArraySize : std::min<uint64_t>(count.number, diag_limits::MaxArraySize);
}

const CParam* CParam::FindLengthKey() const
{
    const CUDSFunction* message = GetOwner();
    if (fieldKind != ParamFieldKind::KeyedLength || dtrefId.empty() || message == nullptr) {
        return nullptr;
    }
    std::vector<CParam*> fields;
    std::vector<CParam*> keys;
    CollectLengthKeys(message->GetParams(), fields, keys);
    const auto key = std::find_if(keys.begin(), keys.end(),
                                  [&](const CParam* candidate) { return candidate->dtrefId == dtrefId; });
    return key != keys.end() ? *key : nullptr;
}
