// Writing one parameter into a message: the value of a fixed field, the
// elements of an array, a structure member by member with the cases its keys
// select, strings and byte fields whose length their value decides, and
// fields of counted items.
#include "diag/CParam.h"

#include "diag/CUDSFunction.h"
#include "diag/DiagLimits.h"
#include "diag/DiagNotes.h"
#include "diag/MessageWriter.h"
#include "diag/ParamValueBytes.h"
#include "quarvel/DiagTypes.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

bool IsLowHigh(const CParam& param)
{
    return param.byteOrder == static_cast<uint32_t>(ParamByteOrder::LowHigh);
}

// The value of a field as a source of bits: a number of up to 64 bits, or
// the bytes of a longer hex literal (most significant first).
class FieldBits {
public:
    explicit FieldBits(uint64_t word) : word_(word) {}
    explicit FieldBits(std::string bytes) : bytes_(std::move(bytes)), wide_(true) {}

    // Bits from .. from + count - 1 of the value (count at most 8), bit 0
    // being its least significant.
    uint32_t Get(uint64_t from, uint32_t count) const
    {
        if (!wide_) {
            return static_cast<uint32_t>(ShiftRight(word_, from) & LowBitsMask(count));
        }
        uint32_t bits = 0;
        for (uint32_t i = count; i > 0; --i) {
            const uint64_t bit = from + i - 1;
            const uint64_t fromEnd = bit / 8;
            const bool set = fromEnd < bytes_.size() &&
                             ((static_cast<unsigned char>(bytes_[bytes_.size() - 1 - fromEnd]) >> (bit % 8)) & 1u) != 0;
            bits = (bits << 1) | (set ? 1u : 0u);
        }
        return bits;
    }

private:
    uint64_t word_ = 0;
    std::string bytes_;
    bool wide_ = false;
};

// How a field given byte by byte lays its value over its bytes.
enum class Segments {
    LowFirst,      // low-high: its least significant bits first, from the shift on
    HighFirst,     // high-low of a bit stream: the bits of its low-high twin, most significant first
    HighRightAligned, // high-low: the value shifted by the shift, most significant byte first
};

// Writes a field part by part, one part for each byte it touches, each part
// as a field of its own within its byte.
void WriteSegments(MessageWriter& writer, const FieldBits& bits, uint64_t bitLength, uint32_t shift, Segments order)
{
    shift %= 8;
    const uint64_t bytes = (uint64_t(shift) + bitLength + 7) / 8;
    const size_t first = writer.GetIndex();
    uint64_t done = 0; // bits of the value written so far
    for (uint64_t k = 0; k < bytes; ++k) {
        // A part that ends below bit 7 leaves the index on its byte.
        writer.MoveTo(uint64_t(first) + k);
        uint32_t low = 0;
        uint64_t width = 8;
        if (order == Segments::HighRightAligned) {
            // The spare bits lie at the top of the first byte.
            if (k == 0) {
                width = uint64_t(shift) + bitLength - 8 * (bytes - 1);
            }
            if (k + 1 == bytes) {
                low = shift;
                width = std::min<uint64_t>(width, 8 - shift);
            }
        } else if (k == 0) {
            low = shift;
            width = 8 - shift;
        }
        width = std::min<uint64_t>(width, bitLength - done);
        const uint64_t from = order == Segments::LowFirst ? done : bitLength - done - width;
        writer.WriteField(bits.Get(from, static_cast<uint32_t>(width)), width, low, true);
        done += width;
        if (done < bitLength && !writer.TakeStep()) {
            return;
        }
    }
}

// Puts the writer where a member of a structure starting at start belongs,
// as at the top level; a negative offset names no byte.
void MoveToMember(MessageWriter& writer, size_t start, int64_t offset, const CParam& member)
{
    if (offset >= 0) {
        member.MoveWriterTo(writer, uint64_t(start) + uint64_t(offset));
    }
}

// Walks CollectLengthKeys' parameters, depth levels below the message.
void CollectLengthKeysAt(const CParam::ParamList& params, uint32_t depth, std::vector<CParam*>& fields,
                         std::vector<CParam*>& keys)
{
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    for (const auto& param : params) {
        if (param->fieldKind == ParamFieldKind::KeyedLength && !param->dtrefId.empty()) {
            fields.push_back(param.get());
        } else if (param->IsLengthKey()) {
            keys.push_back(param.get());
        }
        if (param->HasLists()) {
            CollectLengthKeysAt(param->GetChildren(), depth + 1, fields, keys);
            CollectLengthKeysAt(param->GetCases(), depth + 1, fields, keys);
        }
    }
}

// Writes bytes one a step; false once the writer's budget is spent.
bool WriteBytes(MessageWriter& writer, std::string_view bytes)
{
    for (const char byte : bytes) {
        if (!writer.TakeStep()) {
            return false;
        }
        writer.WriteField(static_cast<unsigned char>(byte), 8, 0, false);
    }
    return true;
}

} // namespace

bool CParam::IsMuxHolder() const
{
    const auto& children = GetChildren();
    if (children.size() != 2) {
        return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        const CParam& key = *children[i];
        const CParam& cases = *children[1 - i];
        if (key.isKey && key.name == "MuxSwitchKey" && cases.isConditional && !cases.isKey) {
            return true;
        }
    }
    return false;
}

size_t CParam::ChooseCaseIndex(const ParamList& params, size_t caseCount)
{
    size_t caseIndex = 0;
    bool chosen = false;
    const CParam* firstKey = nullptr;
    for (const auto& param : params) {
        const auto& entries = param->GetVTab();
        if (!param->isKey || entries.empty()) {
            continue;
        }
        firstKey = firstKey != nullptr ? firstKey : param.get();
        const uint32_t value = param->GetValue(0);
        const uint32_t signedBits = param->SignedValueBits();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->Holds(value, signedBits)) {
                caseIndex = i;
                chosen = true;
                break;
            }
        }
    }
    if (!chosen && firstKey != nullptr && caseCount > firstKey->GetVTab().size()) {
        return firstKey->GetVTab().size();
    }
    return caseIndex;
}

size_t CParam::SelectedCaseIndex() const
{
    if (!isConditional || isKey) {
        return 0;
    }
    const CParam* parent = GetParentParam();
    if (parent != nullptr) {
        return ChooseCaseIndex(parent->GetChildren(), GetCases().size());
    }
    const CUDSFunction* owner = GetOwner();
    return owner != nullptr ? ChooseCaseIndex(owner->GetParams(), GetCases().size()) : 0;
}

uint64_t CParam::MinimumBits() const
{
    switch (fieldKind) {
    case ParamFieldKind::ZeroTerminated:
    case ParamFieldKind::HexFFTerminated:
    case ParamFieldKind::EndOfPdu:
        return uint64_t(8) * std::min(arraySizeMin, diag_limits::MaxArraySize);
    case ParamFieldKind::LeadingLength:
    case ParamFieldKind::ItemCount:
        return bitLength;
    case ParamFieldKind::KeyedLength:
    case ParamFieldKind::EndMarked:
        return 0;
    case ParamFieldKind::Items:
        return uint64_t(bitLength) * std::min(arraySizeMin, diag_limits::MaxArraySize);
    case ParamFieldKind::SetCountItems:
        return uint64_t(bitLength) * ItemsToSend().items;
    case ParamFieldKind::Fixed:
        break;
    }
    return uint64_t(bitLength) * diag_limits::ArrayFactor(arraySizeMin);
}

std::string CParam::SentKeyedLengthBytes(const CParam* key)
{
    RefreshValueText();
    std::string bytes = KeyedValueBytes();
    const uint64_t capacity = key != nullptr ? key->LengthKeyCapacity() : bytes.size();
    if (bytes.size() > capacity) {
        // A text or byte value keeps its first bytes, a number its low ones.
        if (IsParamByteRun(*this)) {
            bytes.resize(static_cast<size_t>(capacity));
        } else {
            bytes.erase(0, static_cast<size_t>(bytes.size() - capacity));
        }
    }
    if (IsLowHigh(*this)) {
        bytes.assign(bytes.rbegin(), bytes.rend());
    }
    return bytes;
}

uint64_t CParam::LengthKeyCapacity() const
{
    if (bitLength >= 64) {
        return diag_limits::MaxEncodedMessageBytes;
    }
    // The key's value grows with the field's length: the largest count of
    // bytes whose value still fits is found by halving.
    const uint64_t largest = LowBitsMask(bitLength);
    uint64_t fits = 0;
    uint64_t beyond = diag_limits::MaxEncodedMessageBytes + 1;
    while (beyond - fits > 1) {
        const uint64_t middle = fits + (beyond - fits) / 2;
        if (LengthKeyValue(8 * middle) <= largest) {
            fits = middle;
        } else {
            beyond = middle;
        }
    }
    return fits;
}

std::string CParam::KeyedValueBytes() const
{
    const std::string_view text = valueStr.view();
    std::string bytes;
    if (IsParamByteRun(*this)) {
        bytes = ParamValueBytes(text);
        if (bytes.size() > diag_limits::MaxEncodedMessageBytes) {
            bytes.resize(diag_limits::MaxEncodedMessageBytes);
        }
    } else {
        const auto code = static_cast<ParamDataType>(dataTypeCode);
        const bool isFloat = code == ParamDataType::Float32 || code == ParamDataType::Float64;
        const uint64_t number = ParamCodedNumber(text, dataTypeCode);
        uint64_t count = 0;
        if (isFloat) {
            count = code == ParamDataType::Float64 ? 8 : 4;
        } else {
            // A signed number keeps a sign bit above its magnitude.
            const bool hasSign = isSigned || code == ParamDataType::Int8 || code == ParamDataType::Int16 ||
                                 code == ParamDataType::Int32 || code == ParamDataType::Int64;
            const bool negative = hasSign && static_cast<int64_t>(number) < 0;
            const uint64_t magnitude = negative ? uint64_t(0) - number : number;
            uint64_t width = 0;
            while (ShiftRight(magnitude, width) != 0) {
                ++width;
            }
            count = (width + (hasSign ? 1 : 0) + 7) / 8;
            count = std::min<uint64_t>(count, 8);
        }
        for (uint64_t k = count; k > 0; --k) {
            bytes += static_cast<char>(ShiftRight(number, 8 * (k - 1)) & 0xFF);
        }
    }
    return bytes;
}

uint64_t CParam::LengthKeyValue(uint64_t bits) const
{
    const ParamCoding& coding = GetCoding();
    if (coding.linearConversion == 0 || coding.factor == 0) {
        return bits;
    }
    // physical = coded * factor / divisor + offset
    const double coded = std::nearbyint((double(bits) - coding.offset) * coding.divisor / coding.factor);
    return coded > 0 && coded < 18446744073709551616.0 ? static_cast<uint64_t>(coded) : 0;
}

void CParam::CollectLengthKeys(const ParamList& params, std::vector<CParam*>& fields, std::vector<CParam*>& keys)
{
    CollectLengthKeysAt(params, 0, fields, keys);
}

void CParam::SetLengthKeys(const ParamList& params)
{
    std::vector<CParam*> fields;
    std::vector<CParam*> keys;
    CollectLengthKeys(params, fields, keys);
    for (CParam* key : keys) {
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const CParam* candidate) { return candidate->dtrefId == key->dtrefId; });
        if (field == fields.end()) {
            continue;
        }
        const uint64_t bits = uint64_t(8) * (*field)->SentKeyedLengthBytes(key).size();
        key->valueStr = std::to_string(key->LengthKeyValue(bits));
    }
}

void CParam::MoveWriterTo(MessageWriter& writer, uint64_t at) const
{
    if (GetChildren().empty() && fieldKind == ParamFieldKind::Fixed && !isBitStream) {
        writer.Seek(at, bitLength, static_cast<uint32_t>(bitPosition), IsLowHigh(*this), UsedBits());
    } else {
        writer.MoveTo(at);
    }
}

uint64_t CParam::UsedBits() const
{
    if (bitMask == 0 || bitLength == 0 || bitLength > 32 || bitMask == LowBitsMask(bitLength)) {
        return MessageWriter::AllBits;
    }
    return bitMask;
}

uint64_t CParam::CodedBits(uint64_t number) const
{
    const uint64_t bits = std::min<uint64_t>(bitLength, 64);
    if (numberCoding == ParamNumberCoding::Binary || bits == 0) {
        return number;
    }
    if (numberCoding == ParamNumberCoding::PackedBcd || numberCoding == ParamNumberCoding::UnpackedBcd) {
        // All digits are coded: the field keeps the low ones of a number
        // that has more, as it keeps the low bits of any number.
        const uint64_t digitBits = numberCoding == ParamNumberCoding::PackedBcd ? 4 : 8;
        uint64_t coded = 0;
        for (uint64_t shift = 0; number != 0 && shift < 64; shift += digitBits) {
            coded |= (number % 10) << shift;
            number /= 10;
        }
        return coded;
    }
    number &= LowBitsMask(bits);
    const uint64_t sign = uint64_t(1) << (bits - 1);
    if ((number & sign) == 0) {
        return number;
    }
    const uint64_t magnitude = (uint64_t(0) - number) & LowBitsMask(bits);
    return numberCoding == ParamNumberCoding::OnesComplement ? LowBitsMask(bits) - magnitude
                                                             : (sign | magnitude) & LowBitsMask(bits);
}

std::string CParam::FirstValueBytes() const
{
    if (bitLength % 8 != 0 || !IsParamByteRun(*this)) {
        return std::string();
    }
    const std::string bytes = ParamValueBytes(valueStr.view());
    const std::string_view significant = ParamSignificantBytes(bytes);
    return significant.size() > bitLength / 8 ? std::string(significant.substr(0, bitLength / 8)) : std::string();
}

void CParam::WriteValue(MessageWriter& writer, uint32_t value, uint32_t position, const std::string& first) const
{
    const bool lowHigh = IsLowHigh(*this);
    const std::string_view text = valueStr.view();
    const bool cut = !first.empty();
    // A field beyond 32 bits takes its whole value text (a 32-bit mask has no
    // say): up to 64 bits as a number, beyond that a hex literal.
    const bool wideHex = bitLength > 64 && (cut || (IsHexLiteral(text) && text.size() > 18));
    const bool bcd =
        numberCoding == ParamNumberCoding::PackedBcd || numberCoding == ParamNumberCoding::UnpackedBcd;
    uint64_t number = 0;
    if (cut && !wideHex) {
        for (const char byte : first) {
            number = (number << 8) | static_cast<unsigned char>(byte);
        }
        number &= bitLength <= 32 ? GetBitMask() : ~uint64_t(0);
    } else if (bcd) {
        number = ParseParamValueText(text);
    } else if (bitLength <= 32) {
        number = GetBitMask() & value;
    } else {
        number = ParamCodedNumber(text, dataTypeCode) & LowBitsMask(bitLength);
    }
    if (!wideHex) {
        WriteNumber(writer, number, position);
        return;
    }
    const bool streamHighLow = isBitStream && !lowHigh && position % 8 + uint64_t(bitLength) > 8;
    if (streamHighLow || position % 8 != 0) {
        const Segments order = lowHigh          ? Segments::LowFirst
                               : isBitStream    ? Segments::HighFirst
                                                : Segments::HighRightAligned;
        WriteSegments(writer, FieldBits(cut ? first : ParamHexLiteralBytes(text)), bitLength, position, order);
        return;
    }
    // A hex literal byte by byte, its last byte in the field's last byte; a
    // number longer than the field keeps its low bytes.
    const uint64_t fieldBytes = (uint64_t(bitLength) + 7) / 8;
    std::string bytes = cut ? first : ParamHexLiteralBytes(text);
    if (bytes.size() > fieldBytes) {
        bytes.erase(0, static_cast<size_t>(bytes.size() - fieldBytes));
    }
    bytes.insert(0, static_cast<size_t>(fieldBytes - bytes.size()), '\0');
    if (lowHigh) {
        bytes.assign(bytes.rbegin(), bytes.rend());
    }
    for (const char byte : bytes) {
        writer.WriteField(static_cast<unsigned char>(byte), 8, 0, lowHigh);
    }
}

void CParam::WriteNumber(MessageWriter& writer, uint64_t number, uint32_t position) const
{
    const bool lowHigh = IsLowHigh(*this);
    if (isBitStream && !lowHigh && position % 8 + uint64_t(bitLength) > 8) {
        WriteSegments(writer, FieldBits(CodedBits(number)), bitLength, position, Segments::HighFirst);
        return;
    }
    writer.WriteField(CodedBits(number), bitLength, position, lowHigh, UsedBits());
}

void CParam::NoteValue(MessageWriter& writer) const
{
    // Most encodings take no lines: they pay for this test alone.
    DiagNotes* notes = writer.GetNotes();
    if (notes != nullptr && notes->TakesMore()) {
        NoteValueIn(*notes);
    }
}

void CParam::WriteCount(MessageWriter& writer, uint64_t repeats) const
{
    const CParam* field = CountedField();
    const SentItems sent = field != nullptr ? field->ItemsToSend() : SentItems();
    if (sent.noNumber) {
        writer.NoteCountOfNoNumber(*this);
    }
    const uint64_t coded = sent.coded;
    NoteValue(writer);
    ForEachElement(writer, repeats, [&](uint32_t at) { WriteNumber(writer, coded, at); });
}

void CParam::WriteElements(MessageWriter& writer, uint32_t value, uint64_t repeats) const
{
    PutElements(writer, value, repeats, true);
}

template <typename PutOne>
void CParam::ForEachElement(MessageWriter& writer, uint64_t repeats, PutOne&& putOne) const
{
    const auto position = static_cast<uint32_t>(bitPosition);
    const size_t base = writer.GetIndex();
    for (uint64_t i = 0; i < repeats && writer.TakeStep(); ++i) {
        uint32_t at = position;
        if (isBitStream && i > 0) {
            // Elements of a stream follow each other bit by bit.
            const uint64_t bit = position % 8 + i * uint64_t(bitLength);
            writer.MoveTo(uint64_t(base) + bit / 8);
            at = static_cast<uint32_t>(bit % 8);
        }
        putOne(at);
    }
}

void CParam::PutElements(MessageWriter& writer, uint32_t value, uint64_t repeats, bool write) const
{
    if (!write) {
        // The room of a field of the stream is that of its low-high twin.
        const bool roomLowHigh = IsLowHigh(*this) || isBitStream;
        ForEachElement(writer, repeats,
                       [&](uint32_t at) { writer.SkipField(bitLength, at, roomLowHigh, UsedBits()); });
        return;
    }
    const std::string first = FirstValueBytes();
    NoteValue(writer);
    ForEachElement(writer, repeats, [&](uint32_t at) { WriteValue(writer, value, at, first); });
}

void CParam::EncodeRepeated(MessageWriter& writer, uint64_t repeats, uint32_t depth, bool endsMessage)
{
    if (depth >= diag_limits::MaxParamNesting) {
        return;
    }
    switch (fieldKind) {
    case ParamFieldKind::ZeroTerminated:
    case ParamFieldKind::HexFFTerminated:
    case ParamFieldKind::EndOfPdu:
        WriteBoundedBytes(writer, endsMessage);
        return;
    case ParamFieldKind::LeadingLength:
        WriteCountedBytes(writer);
        return;
    case ParamFieldKind::ItemCount:
        if (WriteItems(writer, depth, endsMessage)) {
            return;
        }
        break;
    case ParamFieldKind::KeyedLength:
        NoteValue(writer);
        WriteBytes(writer, SentKeyedLengthBytes(FindLengthKey()));
        return;
    case ParamFieldKind::EndMarked:
        if (WriteEndMarkedItems(writer, depth, endsMessage)) {
            return;
        }
        break;
    case ParamFieldKind::Items:
        repeats = std::min(arraySizeMin, diag_limits::MaxArraySize);
        break;
    case ParamFieldKind::SetCountItems:
        NoteValue(writer);
        repeats = ItemsToSend().items;
        if (GetChildren().empty()) {
            // Its value is the count: an item of no members only keeps its room.
            PutElements(writer, 0, repeats, false);
            return;
        }
        break;
    case ParamFieldKind::Fixed:
        break;
    }
    if (!GetChildren().empty()) {
        WriteStructures(writer, repeats, depth, endsMessage);
        return;
    }
    if (IsItemCounter()) {
        WriteCount(writer, repeats);
        return;
    }
    RefreshValueText();
    const bool noValue = valueStr.empty();
    PutElements(writer, noValue ? 0 : GetValue(0), repeats, !noValue);
}

bool CParam::WriteMembers(MessageWriter& writer, size_t start, uint32_t depth, bool endsMessage)
{
    const auto& children = GetChildren();
    const bool holder = IsMuxHolder();
    // A multiplexer's key and its case each stand at their own position:
    // the key may lie before, inside or after the bytes of the case, and
    // the multiplexer ends where the later of the two ends.
    size_t keyEnd = 0;
    bool keyAfterCases = false;
    if (holder) {
        for (const auto& child : children) {
            keyAfterCases = keyAfterCases || (child->isKey && child->bytePosition > bytePosition);
        }
    }
    for (size_t k = 0; k < children.size(); ++k) {
        if (!writer.TakeStep()) {
            return false;
        }
        CParam* child = children[k].get();
        CParam* written = child;
        int64_t offset = child->bytePosition;
        if (holder && child->isKey) {
            const uint64_t at = uint64_t(start) + uint64_t(std::max<int64_t>(offset, 0));
            const MessageWriter::Detour detour = writer.StepAside(at);
            child->EncodeRepeated(writer, diag_limits::ArrayFactor(child->arraySizeMin), depth + 1);
            keyEnd = writer.StepBack(detour);
            continue;
        }
        if (child->isConditional && !child->isKey && !child->GetCases().empty()) {
            written = child->SelectOwnCase(child->SelectedCaseIndex());
            if (holder) {
                offset = bytePosition; // where the multiplexer's cases start
            }
        }
        if (child->IsMuxHolder()) {
            offset = 0;
        }
        MoveToMember(writer, start, offset, *written);
        written->EncodeRepeated(writer, diag_limits::ArrayFactor(written->arraySizeMin), depth + 1,
                                endsMessage && k + 1 == children.size() && !keyAfterCases);
    }
    if (holder) {
        writer.MoveTo(keyEnd);
    }
    return true;
}

void CParam::WriteBoundedBytes(MessageWriter& writer, bool endsMessage)
{
    RefreshValueText();
    std::string bytes = ParamSentValueBytes(*this);
    const uint64_t maximum = ParamBoundedMaximum(*this);
    if (maximum != 0 && bytes.size() > maximum) {
        NoteValue(writer);
        bytes.resize(static_cast<size_t>(maximum));
    }
    const uint32_t minimum = std::min(arraySizeMin, diag_limits::MaxArraySize);
    if (bytes.size() < minimum) {
        bytes.append(minimum - bytes.size(), '\0');
    }
    if (!WriteBytes(writer, bytes)) {
        return;
    }
    const bool full = maximum != 0 && bytes.size() >= maximum;
    if (fieldKind == ParamFieldKind::EndOfPdu || endsMessage || full) {
        return;
    }
    const bool wide = baseDataType.view().find("UNICODE2") != std::string_view::npos ||
                      dataTypeCode == static_cast<uint32_t>(ParamDataType::Utf16String);
    const uint8_t mark = fieldKind == ParamFieldKind::ZeroTerminated ? 0x00 : 0xFF;
    for (int i = 0; i < (wide ? 2 : 1) && writer.TakeStep(); ++i) {
        writer.WriteField(mark, 8, 0, false);
    }
}

void CParam::WriteCountedBytes(MessageWriter& writer)
{
    RefreshValueText();
    std::string bytes = ParamSentValueBytes(*this);
    const uint64_t countable = ParamCountableBytes(*this);
    if (bytes.size() > countable) {
        NoteValue(writer);
        bytes.resize(static_cast<size_t>(countable));
    }
    if (!writer.TakeStep()) {
        return;
    }
    writer.WriteField(bytes.size(), bitLength, static_cast<uint32_t>(bitPosition), IsLowHigh(*this));
    WriteBytes(writer, bytes);
}

bool CParam::WriteItems(MessageWriter& writer, uint32_t depth, bool endsMessage)
{
    const auto& children = GetChildren();
    if (children.size() != 2) {
        return false;
    }
    CParam& count = *children[0];
    CParam& item = *children[1];
    const size_t start = writer.GetIndex();
    NoteValue(writer);
    MoveToMember(writer, start, count.bytePosition, count);
    count.EncodeRepeated(writer, 1, depth + 1);
    MoveToMember(writer, start, item.bytePosition, item);
    WriteEachItem(writer, item, ItemsToSend().items, depth, endsMessage);
    return true;
}

bool CParam::WriteEndMarkedItems(MessageWriter& writer, uint32_t depth, bool endsMessage)
{
    const auto& children = GetChildren();
    if (children.empty()) {
        return false;
    }
    CParam& item = *children[0];
    CParam* mark = children.size() > 1 ? children[1].get() : nullptr;
    // Unlike an array, a field of end-marked items may hold none.
    NoteValue(writer);
    WriteEachItem(writer, item, ItemsToSend().items, depth, endsMessage);
    // At the end of the message the end of the message ends the field.
    if (mark == nullptr || endsMessage || !writer.TakeStep()) {
        return true;
    }
    const MessageWriter::Position end = writer.Hold();
    mark->EncodeRepeated(writer, 1, depth + 1);
    writer.Rewind(end);
    return true;
}

uint64_t CParam::LeastSteps(uint64_t repeats, uint32_t depth) const
{
    if (depth >= diag_limits::MaxParamNesting) {
        return 0;
    }
    if (fieldKind == ParamFieldKind::Items) {
        repeats = std::min<uint64_t>(arraySizeMin, diag_limits::MaxArraySize);
    } else if (fieldKind != ParamFieldKind::Fixed) {
        return 0;
    }
    if (GetChildren().empty()) {
        return repeats; // one step for each element
    }
    const uint64_t members = MemberSteps(depth);
    return members != 0 && repeats > diag_limits::MaxEncodeSteps / members ? diag_limits::MaxEncodeSteps + 1
                                                                             : repeats * members;
}

uint64_t CParam::MemberSteps(uint32_t depth) const
{
    // One step for each member, and the least its field takes: a case or a
    // key, which the structure writes otherwise, counts with its step alone.
    uint64_t steps = 0;
    for (const auto& child : GetChildren()) {
        steps += 1;
        if (child.get() != this && !child->isConditional && !child->isKey) {
            steps += child->LeastSteps(diag_limits::ArrayFactor(child->arraySizeMin), depth + 1);
        }
        if (steps > diag_limits::MaxEncodeSteps) {
            return diag_limits::MaxEncodeSteps + 1;
        }
    }
    return steps;
}

void CParam::WriteStructures(MessageWriter& writer, uint64_t repeats, uint32_t depth, bool endsMessage)
{
    // Structures that would take more steps than are left are not begun:
    // the encoding would run out of steps in them all the same.
    if (repeats > 1) {
        const uint64_t least = MemberSteps(depth);
        if (least != 0 && repeats > writer.StepsLeft() / least) {
            writer.UseUpSteps();
            return;
        }
    }
    for (uint64_t i = 0; i < repeats; ++i) {
        const size_t start = writer.GetIndex();
        if (!WriteMembers(writer, start, depth, endsMessage && i + 1 == repeats)) {
            return;
        }
        // A structure of whole bytes keeps its size when its members are shorter.
        if (bitLength % 8 == 0) {
            writer.MoveTo(uint64_t(start) + bitLength / 8);
        }
    }
}

void CParam::WriteEachItem(MessageWriter& writer, CParam& item, uint64_t items, uint32_t depth, bool endsMessage)
{
    if (items > 1) {
        const uint64_t least = 1 + item.LeastSteps(1, depth + 1);
        if (items > writer.StepsLeft() / least) {
            writer.UseUpSteps();
            return;
        }
    }
    for (uint64_t i = 0; i < items && writer.TakeStep(); ++i) {
        item.EncodeRepeated(writer, 1, depth + 1, endsMessage && i + 1 == items);
    }
}

void CParam::Encode(unsigned char* buffer, size_t* byteIndex, size_t size)
{
    if (buffer == nullptr || byteIndex == nullptr || size == 0) {
        return;
    }
    if (IsLengthKey() && GetOwner() != nullptr) {
        SetLengthKeys(GetOwner()->GetParams());
    }
    MessageWriter writer(buffer, size, size, *byteIndex);
    EncodeRepeated(writer, 1, 0);
    *byteIndex = writer.GetIndex();
}
