// The lines about values that go out other than as set. The encoders and the
// read of a DiagnoseLib document take them from here, so that both name the
// same values in the same words: a text or byte value keeps its first bytes,
// a number its low bits, a text that is no number goes out as 0, and a field
// of items sends the items its count allows. Here too: how many items a field
// of items sends, and what its count says.
#include "diag/CParam.h"

#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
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
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The most bytes of a value text a line shows.
constexpr size_t kShownValueBytes = 64;

// What a line function gives in place of its line when asked only whether
// there is one (withText false): no text is built.
std::string StandIn()
{
    return std::string(1, '!');
}

// The parameter by its path from the message down: "\"Record.s\"".
std::string QuotedPath(const CParam& param)
{
    std::string path = param.name.str();
    for (const CParam* up = param.GetParentParam(); up != nullptr; up = up->GetParentParam()) {
        path = up->name.str() + "." + path;
    }
    return "\"" + EscapeControlBytes(path) + "\"";
}

// The message, as a line about one of its values names it: " in message
// \"rq\"" (nothing for a nameless one), unless its service holds another
// message that would read the same. A response whose name another message
// of its service has, or that has none (a file may give the request and its
// responses one name, or none), is named by its kind as well (" in the
// positive response \"Lesen\""), and messages of one kind and one name by
// their place among them (" in the request \"rq\" (2 of 2)").
std::string InMessage(const CUDSFunction& message)
{
    const std::string quoted =
        message.name.empty() ? std::string() : " \"" + EscapeControlBytes(message.name.view()) + "\"";
    const CUDSService* service = message.GetOwner();
    const auto place = service != nullptr ? service->PlaceOf(message) : std::nullopt;
    size_t ordinal = 0;
    size_t ofKind = 0;
    bool sharedByAnotherKind = false;
    for (size_t k = 0; place && k < CUDSService::kKinds; ++k) {
        const auto kind = static_cast<CUDSService::Kind>(k);
        const CUDSService::FunctionRange range = service->GetFunctions(kind);
        for (size_t i = 0; i < range.size(); ++i) {
            if (range[i] == nullptr || range[i]->name != message.name) {
                continue;
            }
            if (kind != place->kind) {
                sharedByAnotherKind = true;
            } else {
                ordinal += i < place->index ? 1 : 0;
                ++ofKind;
            }
        }
    }
    const bool byKind =
        place && (ofKind > 1 || (place->kind != CUDSService::Kind::Request &&
                                 (message.name.empty() || sharedByAnotherKind)));
    if (!byKind) {
        return message.name.empty() ? std::string() : " in message" + quoted;
    }
    std::string text = " in the " + std::string(CUDSService::KindWord(place->kind)) + quoted;
    if (ofKind > 1) {
        text += " (" + std::to_string(ordinal + 1) + " of " + std::to_string(ofKind) + ")";
    }
    return text;
}

// The parameter by its path, and its message: "\"Record.s\" in message \"rq\"".
std::string Where(const CParam& param)
{
    const CUDSFunction* message = param.GetOwner();
    return QuotedPath(param) + (message != nullptr ? InMessage(*message) : std::string());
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
std::string NumberLine(const CParam& param, std::string_view text, uint64_t bits, bool withText)
{
    const bool bcd = param.numberCoding == ParamNumberCoding::PackedBcd ||
                     param.numberCoding == ParamNumberCoding::UnpackedBcd;
    if (IsHexLiteral(text) && !bcd) {
        if (HexLiteralBits(text) <= bits) {
            return std::string();
        }
        if (!withText) {
            return StandIn();
        }
        const std::string bitsText = std::to_string(bits);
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
        if (!withText) {
            return StandIn();
        }
        return ValueOf(param, text) + " does not fit its " + std::to_string(bits) + " bits of decimal digits (0 to " +
               std::to_string(largest) + "); only its low " + std::to_string(digits) + " digits are sent\r\n";
    }
    bool fits = !value.beyond64;
    const bool isSigned = param.IsSignedNumber();
    const uint64_t half = uint64_t(1) << (bits - 1);
    // Only two's complement has a negative number more than positive ones.
    const uint64_t lowest = param.numberCoding == ParamNumberCoding::Binary ? half : half - 1;
    if (isSigned) {
        fits = fits && value.magnitude <= (value.negative ? lowest : half - 1);
    } else {
        fits = fits && !value.negative && value.magnitude <= LowBitsMask(bits);
    }
    if (fits) {
        return std::string();
    }
    if (!withText) {
        return StandIn();
    }
    const std::string bitsText = std::to_string(bits);
    const std::string range = isSigned ? "-" + std::to_string(lowest) + " to " + std::to_string(half - 1)
                                       : "0 to " + std::to_string(LowBitsMask(bits));
    return ValueOf(param, text) + " does not fit its " + bitsText + " bits (" + range + "); only its low " +
           bitsText + " bits are sent\r\n";
}

// The line of a floating-point value: its bits as a hex literal, or a
// decimal number that a 32-bit field holds as infinity.
std::string FloatLine(const CParam& param, std::string_view text, bool withText)
{
    if (IsHexLiteral(text)) {
        return NumberLine(param, text, std::min<uint64_t>(param.bitLength, 64), withText);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        if (IsIntegerLiteral(text)) {
            return std::string();
        }
        return withText ? ValueOf(param, text) + " is no number; 0 is sent\r\n" : StandIn();
    }
    if (param.dataTypeCode == static_cast<uint32_t>(ParamDataType::Float32) &&
        std::fabs(value) > double(std::numeric_limits<float>::max())) {
        if (!withText) {
            return StandIn();
        }
        return ValueOf(param, text) + " is beyond the range of a 32-bit floating-point number; " +
               (value > 0 ? "infinity" : "-infinity") + " is sent\r\n";
    }
    return std::string();
}

// The line of a field of fixed bits: text and byte values by their bytes
// where the field has whole bytes, every other value as a number.
std::string FixedValueLine(const CParam& param, std::string_view text, bool withText)
{
    if (IsFloatType(param)) {
        return FloatLine(param, text, withText);
    }
    if (!IsHexLiteral(text) && !IsIntegerLiteral(text)) {
        return withText ? ValueOf(param, text) + " is no number; 0 is sent\r\n" : StandIn();
    }
    if (param.bitLength % 8 == 0 && IsParamByteRun(param)) {
        const std::string bytes = ParamValueBytes(text);
        const uint64_t size = ParamSignificantBytes(bytes).size();
        const uint64_t fieldBytes = param.bitLength / 8;
        if (size <= fieldBytes) {
            return std::string();
        }
        if (!withText) {
            return StandIn();
        }
        return FirstBytesLine(param, size, "more than its fixed length of " + std::to_string(fieldBytes),
                              fieldBytes);
    }
    if (param.bitLength > 64) {
        // Only a hex literal can be longer than 64 bits.
        if (!IsHexLiteral(text) || HexLiteralBits(text) <= param.bitLength) {
            return std::string();
        }
        if (!withText) {
            return StandIn();
        }
        const std::string bitsText = std::to_string(param.bitLength);
        return ValueOf(param, text) + " does not fit its " + bitsText + " bits; only its low " + bitsText +
               " bits are sent\r\n";
    }
    return NumberLine(param, text, param.bitLength, withText);
}

// The line of a text or byte field between the array sizes or after its byte
// count whose value is longer than the field sends.
std::string BoundedBytesLine(const CParam& param, bool withText)
{
    const uint64_t size = ParamValueBytes(param.valueStr.view()).size();
    if (param.fieldKind == ParamFieldKind::LeadingLength) {
        const uint64_t sent = ParamCountableBytes(param);
        if (size <= sent) {
            return std::string();
        }
        if (!withText) {
            return StandIn();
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
    if (!withText) {
        return StandIn();
    }
    return FirstBytesLine(param, size, "more than its maximum of " + std::to_string(sent), sent);
}

// The line of a field of keyed length whose value is longer than its key
// can count.
std::string KeyedLengthLine(const CParam& param, bool withText)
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
    if (!withText) {
        return StandIn();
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

// "Warning: the number of items \"text\" of \"path\" in message \"m\"".
std::string NumberOfItemsOf(const CParam& param, std::string_view text)
{
    const bool shown = text.size() <= kShownValueBytes;
    return "Warning: the number of items \"" + EscapeControlBytes(text.substr(0, kShownValueBytes)) +
           (shown ? "" : "...") + "\" of " + Where(param);
}

// "1 item", "2 items".
std::string Items(uint64_t number)
{
    return std::to_string(number) + (number == 1 ? " item" : " items");
}

// "1 is sent", "2 are sent".
std::string AreSent(uint64_t number)
{
    return std::to_string(number) + (number == 1 ? " is sent" : " are sent");
}

// The line of a field whose number of items goes out other than as set: a
// text that is no count, more items than the field sends or its count
// codes, or fewer than its count codes. A field that takes its number as
// the file gives it says so where its count cannot code it.
std::string CountLine(const CParam& param, bool withText)
{
    const std::string_view text = param.ItemCountText();
    const CParam::SentItems sent = param.ItemsToSend();
    // Most counts go out as set: their line is not built.
    if ((text.empty() || sent.isNumber) && !sent.cut && !sent.raised) {
        return std::string();
    }
    if (!withText) {
        return StandIn();
    }
    const std::string start = text.empty()
                                  ? "Warning: the default number of items \"" + std::to_string(sent.set) + "\" of " +
                                        Where(param)
                                  : NumberOfItemsOf(param, text);
    if (!sent.isNumber) {
        return start + (sent.items == 0 ? " is no number; no item is sent\r\n"
                                        : " is no number and taken as 0; its count sends " + Items(sent.items) +
                                              "\r\n");
    }
    if (sent.cut) {
        return start + " is more than " + std::to_string(param.MostItems()) + "; only " + AreSent(sent.items) +
               "\r\n";
    }
    if (sent.raised) {
        const CParam* count = param.ItemCountParam();
        const uint64_t least = count != nullptr ? count->CountableItems().least : sent.items;
        return start + " is less than " + std::to_string(least) + "; " + AreSent(sent.items) + "\r\n";
    }
    return std::string();
}

// The line of a count coded through a scaling whose bits code no number of
// items that equals the number set: the number it sends instead. A number
// its bits code none near, text that is no number, and a number beyond the
// field's maximum, are its field's lines.
std::string CounterLine(const CParam& count, const CParam& field, bool withText)
{
    const std::string_view text = field.ItemCountText();
    const CParam::SentItems sent = field.ItemsToSend();
    if (text.empty() || !sent.isNumber || sent.cut || sent.raised || sent.noNumber || sent.items == sent.set) {
        return std::string();
    }
    if (!withText) {
        return StandIn();
    }
    return ValueOf(count, text) + " is no number of items its " + std::to_string(count.bitLength) +
           " bits count through its scaling; it sends " + std::to_string(sent.coded) + ", which counts " +
           Items(sent.items) + "\r\n";
}

} // namespace

std::string CParam::ValueNote(bool withText) const
{
    switch (fieldKind) {
    case ParamFieldKind::ZeroTerminated:
    case ParamFieldKind::HexFFTerminated:
    case ParamFieldKind::EndOfPdu:
    case ParamFieldKind::LeadingLength:
        return BoundedBytesLine(*this, withText);
    case ParamFieldKind::KeyedLength:
        return KeyedLengthLine(*this, withText);
    case ParamFieldKind::EndMarked:
    case ParamFieldKind::SetCountItems:
    case ParamFieldKind::ItemCount:
        return CountLine(*this, withText);
    case ParamFieldKind::Fixed:
    case ParamFieldKind::Items:
        break;
    }
    if (const CParam* field = CountedField(); field != nullptr && GetChildren().empty()) {
        return CounterLine(*this, *field, withText);
    }
    // A structure's members, and the case of a conditional parameter, have
    // lines of their own.
    if (!GetChildren().empty() || (isConditional && !isKey && !GetCases().empty()) || bitLength == 0 ||
        valueStr.empty()) {
        return std::string();
    }
    return FixedValueLine(*this, valueStr.view(), withText);
}

void CParam::NoteValueIn(DiagNotes& notes) const
{
    // A structure of one member that is written as a value of its own
    // writes its member's value, under the member's name.
    const auto& children = GetChildren();
    const CParam& noted = children.size() == 1 && !CountsItems() ? *children.front() : *this;
    // Most values go out as set; of the others, most were said before: for
    // neither is a text built.
    if (noted.ValueNote(false).empty()) {
        return;
    }
    const uint64_t digest = noted.NoteDigest();
    if (notes.Wants(noted, digest)) {
        notes.Add(noted.ValueNote(), digest, noted);
    }
}

uint64_t CParam::NoteDigest() const
{
    // What decides the line: the text it quotes, and the field's form.
    std::string_view quoted = valueStr.view();
    if (CountsItems()) {
        quoted = ItemCountText();
    } else if (const CParam* field = CountedField(); field != nullptr && GetChildren().empty()) {
        quoted = field->ItemCountText();
    }
    uint64_t digest = DiagNotes::TextDigest(quoted);
    for (const uint64_t form : {uint64_t(bitLength), uint64_t(fieldKind), uint64_t(dataTypeCode),
                                uint64_t(numberCoding), uint64_t(arraySizeMin), uint64_t(arraySizeMax),
                                uint64_t(hasItemMaximum)}) {
        digest = DiagNotes::Mix(digest, form);
    }
    return digest;
}

uint64_t CParam::PathDigest() const
{
    // Each level by its name and its place among its siblings of that name,
    // children and cases apart: a message read again, or copied by the
    // grouping (which keeps some cases only), gives its parameters the same
    // digests.
    uint64_t digest = 0x84222325CBF29CE4u;
    uint32_t depth = 0;
    for (const CParam* level = this; level != nullptr && depth < diag_limits::MaxParamNesting;
         level = level->GetParentParam(), ++depth) {
        const ParamList* siblings = level->Siblings();
        uint64_t ordinal = 0;
        if (siblings != nullptr) {
            for (const auto& sibling : *siblings) {
                if (sibling.get() == level) {
                    break;
                }
                ordinal += sibling->name == level->name ? 1 : 0;
            }
        }
        const CParam* parent = level->GetParentParam();
        const bool isCase = parent != nullptr && siblings == &parent->GetCases();
        digest = DiagNotes::Mix(DiagNotes::Mix(digest, DiagNotes::TextDigest(level->name.view())),
                                ordinal * 2 + (isCase ? 1 : 0));
    }
    return digest;
}

std::string CParam::NotePlace() const
{
    return Where(*this);
}

std::string CParam::NotePath() const
{
    return QuotedPath(*this);
}

uint32_t CParam::GetMaxItemCount() const
{
    if (CountsItems()) {
        return static_cast<uint32_t>(MostItems());
    }
    const CParam* field = CountedField();
    return field != nullptr ? static_cast<uint32_t>(field->MostItems()) : 0;
}

// ---- Numbers of items and their counts -----------------------------------------------------

const CParam::ParamList* CParam::Siblings() const
{
    if (const CParam* parent = GetParentParam()) {
        for (const ParamList* list : {&parent->GetChildren(), &parent->GetCases()}) {
            for (const auto& member : *list) {
                if (member.get() == this) {
                    return list;
                }
            }
        }
        return nullptr;
    }
    const CUDSFunction* message = GetOwner();
    return message != nullptr ? &message->GetParams() : nullptr;
}

CParam* CParam::FindCountedField() const
{
    if (fieldKind != ParamFieldKind::Fixed) {
        return nullptr;
    }
    CParam* parent = GetParentParam();
    if (parent != nullptr && parent->fieldKind == ParamFieldKind::ItemCount) {
        const auto& children = parent->GetChildren();
        return children.size() == 2 && children.front().get() == this ? parent : nullptr;
    }
    const std::string_view id = GetCoding().countId.view();
    const ParamList* siblings = id.empty() ? nullptr : Siblings();
    if (siblings == nullptr) {
        return nullptr;
    }
    for (const auto& sibling : *siblings) {
        if (sibling->fieldKind == ParamFieldKind::SetCountItems && sibling->GetCoding().countId.view() == id) {
            return sibling.get();
        }
    }
    return nullptr;
}

CParam* CParam::FindItemCountParam() const
{
    if (fieldKind == ParamFieldKind::ItemCount) {
        const auto& children = GetChildren();
        const bool counted = children.size() == 2 && children.front()->fieldKind == ParamFieldKind::Fixed;
        return counted ? children.front().get() : nullptr;
    }
    const std::string_view id = GetCoding().countId.view();
    const ParamList* siblings = fieldKind == ParamFieldKind::SetCountItems && !id.empty() ? Siblings() : nullptr;
    if (siblings == nullptr) {
        return nullptr;
    }
    for (const auto& sibling : *siblings) {
        if (sibling->fieldKind == ParamFieldKind::Fixed && sibling->GetCoding().countId.view() == id) {
            // Of lists that name one count, it counts the first.
            return sibling->FindCountedField() == this ? sibling.get() : nullptr;
        }
    }
    return nullptr;
}

void CParam::LinkItemCounts(const ParamList& params)
{
    LinkItemCountsAt(params, nullptr, 0);
}

void CParam::LinkItemCountsAt(const ParamList& params, const CParam* parent, uint32_t depth)
{
    // Deeper parameters stay unlinked, and search.
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    const bool inCountedItems = parent != nullptr && parent->fieldKind == ParamFieldKind::ItemCount;
    for (size_t i = 0; i < params.size(); ++i) {
        CParam& param = *params[i];
        const ParamCoding* coding = param.CodingOrNull();
        const bool named = coding != nullptr && !coding->countId.empty();
        // Only a field of counted items, the first member of one, and a
        // parameter with a count ID can have a partner: the others are not
        // searched.
        if (!named && param.fieldKind != ParamFieldKind::ItemCount && !(inCountedItems && i == 0)) {
            param.countLinks_ = kCountsLinked;
        } else {
            const CParam* counted = param.FindCountedField();
            const CParam* count = param.FindItemCountParam();
            param.countLinks_ = kCountsLinked | (counted != nullptr ? kCountsItemsOf : 0) |
                                (count != nullptr ? kHasItemCount : 0);
            if (named) {
                const CParam* partner = counted != nullptr ? counted : count;
                const auto at = std::find_if(params.begin(), params.end(),
                                             [partner](const auto& sibling) { return sibling.get() == partner; });
                param.Coding().countPartner =
                    partner != nullptr && at != params.end() ? static_cast<uint32_t>(at - params.begin() + 1) : 0;
            }
            if (counted != nullptr) {
                param.LinkCountCoding();
            }
        }
        if (param.HasLists()) {
            LinkItemCountsAt(param.GetChildren(), &param, depth + 1);
            LinkItemCountsAt(param.GetCases(), &param, depth + 1);
        }
    }
}

CParam* CParam::LinkedPartner() const
{
    if (fieldKind == ParamFieldKind::ItemCount) {
        const auto& children = GetChildren();
        if (children.size() == 2 && children.front()->fieldKind == ParamFieldKind::Fixed) {
            return children.front().get();
        }
        return FindItemCountParam();
    }
    CParam* parent = GetParentParam();
    if (fieldKind == ParamFieldKind::Fixed && parent != nullptr && parent->fieldKind == ParamFieldKind::ItemCount) {
        return FindCountedField();
    }
    // The sibling at the linked place, while it is still a partner of the
    // same count ID.
    const ParamCoding* coding = CodingOrNull();
    const ParamList* siblings = coding != nullptr && coding->countPartner != 0 ? Siblings() : nullptr;
    if (siblings != nullptr && coding->countPartner <= siblings->size()) {
        CParam* partner = (*siblings)[coding->countPartner - 1].get();
        const bool other = fieldKind == ParamFieldKind::Fixed ? partner->fieldKind == ParamFieldKind::SetCountItems
                                                              : partner->fieldKind == ParamFieldKind::Fixed;
        if (other && partner != this && partner->GetCoding().countId.view() == coding->countId.view()) {
            return partner;
        }
    }
    return fieldKind == ParamFieldKind::Fixed ? FindCountedField() : FindItemCountParam();
}

void CParam::LinkCountCoding()
{
    countLinks_ &= static_cast<uint8_t>(~(kPlainCount | kSignedCount));
    const ParamCoding& coding = GetCoding();
    if (coding.linearConversion == 0 || coding.factor == 0 || coding.divisor == 0) {
        countLinks_ |= IsSignedNumber() && bitLength > 0 ? kSignedCount : kPlainCount;
        return;
    }
    const CountableRange range = WorkOutCountableItems(diag_limits::MaxArraySize);
    ParamCoding& own = Coding();
    own.countLeast = static_cast<uint32_t>(range.least);
    own.countMost = static_cast<uint32_t>(range.most);
}

uint64_t CParam::ItemBound() const
{
    const uint64_t most = diag_limits::MaxArraySize;
    return hasItemMaximum ? std::min<uint64_t>(most, arraySizeMax) : most;
}

uint64_t CParam::MostItems() const
{
    const CParam* count = ItemCountParam();
    return count != nullptr ? MostThrough(*count, count->CountableItems(), ItemBound()) : ItemBound();
}

uint64_t CParam::MostThrough(const CParam& count, const CountableRange& range, uint64_t bound)
{
    if (bound >= range.most) {
        return range.most;
    }
    // A scaled count may code no number at the field's own bound.
    const bool scaled = (count.countLinks_ & (kPlainCount | kSignedCount)) == 0;
    return scaled ? count.WorkOutCountableItems(bound).most : bound;
}

CParam::CountableRange CParam::CountableItems() const
{
    if ((countLinks_ & (kCountsLinked | kCountsItemsOf)) != (kCountsLinked | kCountsItemsOf)) {
        return WorkOutCountableItems(diag_limits::MaxArraySize);
    }
    const uint64_t bits = std::min<uint64_t>(bitLength, 64);
    if ((countLinks_ & kPlainCount) != 0) {
        return {0, std::min<uint64_t>(LowBitsMask(bits), diag_limits::MaxArraySize)};
    }
    if ((countLinks_ & kSignedCount) != 0) {
        return {0, std::min<uint64_t>(LowBitsMask(bits) >> 1, diag_limits::MaxArraySize)};
    }
    const ParamCoding& coding = GetCoding();
    return {coding.countLeast, coding.countMost};
}

CParam::CountableRange CParam::WorkOutCountableItems(uint64_t cap) const
{
    const uint64_t bits = std::min<uint64_t>(bitLength, 64);
    const uint64_t mask = LowBitsMask(bits);
    const bool isSignedCount = IsSignedNumber() && bits > 0;
    uint64_t lowest = 0;
    uint64_t highest = mask;
    if (isSignedCount) {
        lowest = uint64_t(1) << (bits - 1);
        highest >>= 1;
    }
    // The scaling is linear: the ends of the coded values give the ends of
    // the numbers of items.
    const uint64_t atLowest = CountOfCoded(lowest);
    const uint64_t atHighest = CountOfCoded(highest);
    const auto fits = [this](uint64_t coded) { return FitsCountBits(coded); };
    // The most: the largest number, up to cap, whose coded value fits the
    // bits and counts that number again. Steps of the scaling wider than one
    // item leave numbers between that no coded value counts.
    uint64_t number = std::min({std::max(atLowest, atHighest), cap, uint64_t(diag_limits::MaxArraySize)});
    uint64_t most = 0;
    for (int step = 0; step < 64; ++step) {
        const uint64_t coded = CodedCount(number);
        uint64_t below = number;
        if (fits(coded)) {
            const uint64_t counted = CountOfCoded(coded & mask);
            if (counted == number) {
                most = number;
                break;
            }
            below = counted < number ? counted : CountOfCoded((coded - 1) & mask);
        }
        if (below < number) {
            number = below;
        } else if (number > 0) {
            --number;
        } else {
            break;
        }
    }
    return {std::min({atLowest, atHighest, most}), most};
}

bool CParam::FitsCountBits(uint64_t coded) const
{
    const uint64_t bits = std::min<uint64_t>(bitLength, 64);
    const uint64_t mask = LowBitsMask(bits);
    if (!IsSignedNumber() || bits == 0) {
        return (coded & mask) == coded;
    }
    // Two's complement when below 0: the bits a sign extension sets.
    const uint64_t high = ~(mask >> 1);
    return (coded & high) == 0 || (coded & high) == high;
}

bool CParam::CodesItems(uint64_t items) const
{
    const uint64_t coded = CodedCount(items);
    return FitsCountBits(coded) && CountOfCoded(coded) == items;
}

std::string_view CParam::ItemCountText() const
{
    if (fieldKind == ParamFieldKind::ItemCount && valueStr.empty()) {
        if (const CParam* count = ItemCountParam()) {
            return count->valueStr.view();
        }
    }
    return valueStr.view();
}

uint64_t CParam::CodedCount(uint64_t items) const
{
    const ParamCoding& coding = GetCoding();
    if (coding.linearConversion == 0 || coding.factor == 0 || coding.divisor == 0) {
        return items;
    }
    // physical = coded * factor / divisor + offset
    const double coded = std::nearbyint((double(items) - coding.offset) * coding.divisor / coding.factor);
    if (!(coded > -9223372036854775808.0)) {
        return coded < 0 ? uint64_t(1) << 63 : 0; // far below, or not a number
    }
    if (coded < 0) {
        return uint64_t(0) - static_cast<uint64_t>(-coded);
    }
    return coded < 18446744073709551616.0 ? static_cast<uint64_t>(coded) : ~uint64_t(0);
}

uint64_t CParam::CountOfCoded(uint64_t coded) const
{
    const uint64_t bits = std::min<uint64_t>(bitLength, 64);
    coded &= LowBitsMask(bits);
    const bool negative = IsSignedNumber() && bits > 0 && ShiftRight(coded, bits - 1) != 0;
    const ParamCoding& coding = GetCoding();
    const bool identical = coding.linearConversion == 0 || coding.factor == 0 || coding.divisor == 0;
    if (identical && !negative) {
        return coded;
    }
    // The value its bits hold, a negative one as its two's complement says.
    const double value = negative ? -double(LowBitsMask(bits) - coded) - 1.0 : double(coded);
    const double physical =
        std::nearbyint(identical ? value : value * coding.factor / coding.divisor + coding.offset);
    if (!(physical > 0)) {
        return 0;
    }
    return physical < 18446744073709551616.0 ? static_cast<uint64_t>(physical) : ~uint64_t(0);
}

CParam::SentItems CParam::ItemsToSend() const
{
    SentItems sent;
    const std::string_view text = ItemCountText();
    const CParam* count = ItemCountParam();
    if (text.empty()) {
        sent.set = fieldKind == ParamFieldKind::ItemCount ? 0 : std::min(arraySizeMin, diag_limits::MaxArraySize);
    } else {
        const Count read = ReadCount(text);
        sent.isNumber = read.valid;
        if (read.valid) {
            sent.set = read.beyond64 ? ~uint64_t(0) : read.number;
        }
    }
    const uint64_t bound = ItemBound();
    if (count == nullptr) {
        sent.cut = sent.set > bound;
        sent.items = std::min(sent.set, bound);
        return sent;
    }
    // The nearest number the count codes, within the field's bound.
    const CountableRange range = count->CountableItems();
    const uint64_t most = MostThrough(*count, range, bound);
    // A scaled count whose bits code no number up to the bound (an offset
    // past it) cannot say any number of items the field sends.
    if (most == 0 && (count->countLinks_ & kPlainCount) == 0 && !count->CodesItems(0)) {
        sent.noNumber = true;
        return sent;
    }
    uint64_t number = sent.set;
    if (number > most) {
        sent.cut = sent.isNumber;
        number = most;
    }
    if (number < range.least) {
        sent.raised = sent.isNumber;
        number = range.least;
    }
    if ((count->countLinks_ & kPlainCount) != 0) {
        // Without a scaling, the count's bits hold the number itself.
        sent.coded = number;
        sent.items = number;
        return sent;
    }
    const uint64_t mask = LowBitsMask(std::min<uint64_t>(count->bitLength, 64));
    sent.coded = count->CodedCount(number) & mask;
    sent.items = count->CountOfCoded(sent.coded);
    // A scaling whose steps are wider than one item may round past the
    // bound: the coded value next to it, on the side of fewer items.
    if (sent.items > most) {
        for (const uint64_t next : {sent.coded - 1, sent.coded + 1}) {
            if ((next & mask) == next && count->CountOfCoded(next) <= most &&
                count->CountOfCoded(next) >= range.least) {
                sent.coded = next;
                sent.items = count->CountOfCoded(next);
                break;
            }
        }
        // Neither neighbour counts a number within the bound: the items
        // stay within it.
        if (sent.items > most) {
            sent.items = number;
        }
    }
    return sent;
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

// ---- Numbers of items that a DiagnoseLib document holds twice ----------------------------

namespace {

// The number of items a text stands for (whenEmpty for an empty one); none
// for a text that is no count.
std::optional<uint64_t> CountNumber(std::string_view text, uint64_t whenEmpty)
{
    if (text.empty()) {
        return whenEmpty;
    }
    const Count read = ReadCount(text);
    if (!read.valid) {
        return std::nullopt;
    }
    return read.beyond64 ? ParseParamValueText(text) : read.number;
}

// A component that a list of an older document may take as its count.
bool MayCount(const CParam& param)
{
    return param.fieldKind == ParamFieldKind::Fixed && !param.HasLists() && !param.isKey && !param.isConditional &&
           param.bitLength > 0 && param.bitLength <= 64 && param.GetCoding().countId.empty();
}

// Adds a line of the read about param, which names no place of its message.
void AddReadLine(DiagNotes& notes, const CParam& param, std::string line)
{
    const uint64_t digest = DiagNotes::TextDigest(line);
    if (notes.Wants(param, digest)) {
        notes.Add(std::move(line), digest, param, false);
    }
}

std::string Shown(std::string_view text)
{
    const bool longer = text.size() > kShownValueBytes;
    return EscapeControlBytes(text.substr(0, kShownValueBytes)) + (longer ? "..." : "");
}

// Makes field and its count hold one number, the one that differs from its
// default where only one does, else the field's.
void AgreeNumbers(CParam& field, CParam& count, DiagNotes& notes)
{
    const uint64_t fieldStart =
        field.fieldKind == ParamFieldKind::ItemCount ? 0 : std::min(field.arraySizeMin, diag_limits::MaxArraySize);
    const std::string_view fieldText = field.ItemCountText();
    const std::string_view countText = count.valueStr.view();
    const std::optional<uint64_t> fieldNumber = CountNumber(fieldText, fieldStart);
    const std::optional<uint64_t> countNumber = CountNumber(countText, 0);
    if (fieldNumber.has_value() ? fieldNumber == countNumber : fieldText == countText) {
        // A field that took its number from its count shows it as its own.
        if (field.valueStr.empty() && !countText.empty()) {
            field.valueStr = countText;
        }
        return;
    }
    const bool fieldDiffers = fieldNumber != CountNumber(field.defaultValueStr.view(), fieldStart);
    const bool countDiffers = countNumber != CountNumber(count.defaultValueStr.view(), 0);
    const std::string number = countDiffers && !fieldDiffers ? std::string(countText)
                               : fieldText.empty()            ? std::to_string(fieldStart)
                                                              : std::string(fieldText);
    AddReadLine(notes, field,
                "Warning: the number of items \"" + Shown(fieldText) + "\" of " + Where(field) + " and its count \"" +
                    Shown(countText) + "\" of " + QuotedPath(count) + " disagree; both are now \"" + Shown(number) +
                    "\"\r\n");
    field.valueStr = number;
    count.valueStr = number;
}

void AgreeItemCountsAt(const CParam::ParamList& params, uint32_t depth, DiagNotes& notes)
{
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        CParam& field = *params[i];
        // A list whose reader linked no count wrote no countId: it takes the
        // component its file puts right before it.
        if (field.fieldKind == ParamFieldKind::SetCountItems && field.type.view() == "NUMITERCOMP" &&
            field.GetCoding().countId.empty() && i > 0 && MayCount(*params[i - 1])) {
            CParam& count = *params[i - 1];
            const std::string id = "#" + std::to_string(i - 1);
            field.Coding().countId = id;
            count.Coding().countId = id;
            AddReadLine(notes, field,
                        "Warning: " + Where(field) + " names no count; " + QuotedPath(count) +
                            ", the component before it, is taken as its count\r\n");
        }
        if (field.CountsItems()) {
            if (CParam* count = field.ItemCountParam()) {
                AgreeNumbers(field, *count, notes);
            }
        }
        AgreeItemCountsAt(field.GetChildren(), depth + 1, notes);
        AgreeItemCountsAt(field.GetCases(), depth + 1, notes);
    }
}

} // namespace

void CParam::AgreeItemCounts(const ParamList& params, DiagNotes& notes)
{
    AgreeItemCountsAt(params, 0, notes);
}
