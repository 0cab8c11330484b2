/*
 * Builds one tagged binary record inside memory supplied by the caller. Initialise places the
 * encoder at the front of that area and the start byte behind it; the SdfItem factories describe
 * names and values, and Encode turns a list of them into bytes. Each list must end with Continue
 * or EndRecord, and only these commit the bytes written, so a failed call leaves the record at its
 * former length. EndRecord also closes the record to further calls.
 */
#include "SdfRecordEncoder.h"

#include <cstring>
#include <new>

namespace {

constexpr uint8_t TypeU8 = 0x81;
constexpr uint8_t TypeI16 = 0x82;
constexpr uint8_t TypeU16 = 0x83;
constexpr uint8_t TypeI32 = 0x84;
constexpr uint8_t TypeU32 = 0x85;
constexpr uint8_t TypeDouble = 0x86;
constexpr uint8_t TypeShortText = 0x88;
constexpr uint8_t TypeText = 0x89;
constexpr uint8_t TypeShortBlock = 0x8A;
constexpr uint8_t TypeBlock = 0x8B;
constexpr uint8_t TypeLongBlock = 0x8C;
constexpr uint8_t TypeI64 = 0x8D;
constexpr uint8_t TypeU64 = 0x8E;
constexpr uint8_t StartByte = 0x80;
constexpr uint8_t EndByte = 0x8F;
constexpr uint8_t RecordNameBase = 0x90;
constexpr uint8_t FieldNameBase = 0xC0;

// The bytes of one Encode call, written behind the record's committed length.
class ItemWriter {
public:
    ItemWriter(uint8_t* at, size_t room) : at_(at), room_(room) {}

    size_t GetWritten() const { return written_; }
    size_t GetRoom() const { return room_ - written_; }

    // Big-endian bytes of the low `size` bytes of value after the type byte.
    bool PutNumber(uint8_t type, uint64_t value, size_t size)
    {
        // The room for the type byte and the value is checked together, so a number is never half
        // written.
        if (GetRoom() < 1 + size) {
            return false;
        }
        at_[written_++] = type;
        // Goes from the highest byte to the lowest, independent of the host's byte order: 0x1234
        // in two bytes gives 12 34.
        for (size_t i = size; i-- > 0;) {
            at_[written_++] = static_cast<uint8_t>(value >> (8 * i));
        }
        return true;
    }

    bool PutName(uint8_t base, const char* name)
    {
        if (name == nullptr) {
            return false;
        }
        size_t size = std::strlen(name);
        if (size == 0) {
            return false;
        }
        // A longer name is cut, not refused, and only the part that is kept is checked for
        // characters.
        if (size > SdfRecordEncoder::MaxNameLength) {
            size = SdfRecordEncoder::MaxNameLength;
        }
        for (size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(name[i]);
            // Only printable ASCII without the double quote is accepted.
            if (c < 0x20 || c > 0x7E || c == '"') {
                return false;
            }
        }
        if (GetRoom() < 1 + size) {
            return false;
        }
        // Kind and length share one byte: a record name "Msg" starts with 0x93, a field name "Id"
        // with 0xC2. A record name's length must keep this byte below 0xC0, where the field names
        // begin.
        at_[written_++] = static_cast<uint8_t>(base + size);
        std::memcpy(at_ + written_, name, size);
        written_ += size;
        return true;
    }

    // A length-prefixed byte run: the type byte, lengthBytes of length, the bytes.
    bool PutBytes(uint8_t type, size_t lengthBytes, const void* data, size_t size)
    {
        if (GetRoom() < 1 + lengthBytes + size) {
            return false;
        }
        // The result can be ignored because the room for the whole run was checked above.
        PutNumber(type, size, lengthBytes);
        // An empty text may come with a null pointer, which memcpy must not be given.
        if (size > 0) {
            std::memcpy(at_ + written_, data, size);
        }
        written_ += size;
        return true;
    }

    bool PutByte(uint8_t value)
    {
        if (GetRoom() < 1) {
            return false;
        }
        at_[written_++] = value;
        return true;
    }

private:
    uint8_t* at_;
    size_t room_;
    size_t written_ = 0;
};

// Works on the low 32 bits and picks the two-byte or four-byte form by value: 5 takes two bytes,
// 40000 takes four. There is no one-byte form here, unlike in PutSigned64.
bool PutSigned32(ItemWriter& out, int64_t value)
{
    const auto v = static_cast<int32_t>(value);
    if (v >= -32768 && v <= 32767) {
        return out.PutNumber(TypeI16, static_cast<uint64_t>(v), 2);
    }
    return out.PutNumber(TypeI32, static_cast<uint64_t>(v), 4);
}

bool PutUnsigned32(ItemWriter& out, int64_t value)
{
    // A negative input turns into its 32-bit pattern, so -1 is written as 0xFFFFFFFF in the
    // four-byte form.
    const auto v = static_cast<uint32_t>(value);
    if (v <= 0xFFFF) {
        return out.PutNumber(TypeU16, v, 2);
    }
    return out.PutNumber(TypeU32, v, 4);
}

bool PutSigned64(ItemWriter& out, int64_t v)
{
    const auto bits = static_cast<uint64_t>(v);
    // The one-byte form is unsigned and used here only up to 127; 200 goes out as 82 00 C8, while
    // PutUnsigned64 writes it as 81 C8.
    if (v >= 0 && v <= 127) {
        return out.PutNumber(TypeU8, bits, 1);
    }
    if (v >= -32768 && v <= 32767) {
        return out.PutNumber(TypeI16, bits, 2);
    }
    if (v >= INT32_MIN && v <= INT32_MAX) {
        return out.PutNumber(TypeI32, bits, 4);
    }
    return out.PutNumber(TypeI64, bits, 8);
}

bool PutUnsigned64(ItemWriter& out, uint64_t v)
{
    if (v <= 0xFF) {
        return out.PutNumber(TypeU8, v, 1);
    }
    if (v <= 0xFFFF) {
        return out.PutNumber(TypeU16, v, 2);
    }
    if (v <= 0xFFFFFFFFu) {
        return out.PutNumber(TypeU32, v, 4);
    }
    return out.PutNumber(TypeU64, v, 8);
}

bool PutText(ItemWriter& out, const char* text)
{
    // A null text is written like an empty one, as 88 00.
    const size_t size = text == nullptr ? 0 : std::strlen(text);
    if (size > SdfRecordEncoder::MaxTextLength) {
        return false;
    }
    if (size < 256) {
        return out.PutBytes(TypeShortText, 1, text, size);
    }
    // Two length bytes hold at most 65535, so MaxTextLength must not exceed that.
    return out.PutBytes(TypeText, 2, text, size);
}

bool PutBlock(ItemWriter& out, const void* data, int64_t length)
{
    // Null data is refused even with length 0, unlike a null text.
    if (data == nullptr || length < 0 || length > SdfRecordEncoder::MaxBlockLength) {
        return false;
    }
    const auto size = static_cast<size_t>(length);
    if (size < 256) {
        return out.PutBytes(TypeShortBlock, 1, data, size);
    }
    if (size <= SdfRecordEncoder::MaxTextLength) {
        return out.PutBytes(TypeBlock, 2, data, size);
    }
    return out.PutBytes(TypeLongBlock, 4, data, size);
}

// The value of the item in the form of its kind; false when the kind does
// not exist or the value does not fit.
bool PutValue(ItemWriter& out, uint8_t kind, const SdfItem& item)
{
    switch (kind) {
    // The fixed-width kinds keep the low bytes of the integer: 300 as U8 is written as 44.
    case SdfKind::U8:
        return out.PutNumber(TypeU8, static_cast<uint64_t>(item.integer), 1);
    case SdfKind::Low16:
        return out.PutNumber(TypeI16, static_cast<uint64_t>(item.integer), 2);
    case SdfKind::U16:
        return out.PutNumber(TypeU16, static_cast<uint64_t>(item.integer), 2);
    case SdfKind::Int:
        return PutSigned32(out, item.integer);
    case SdfKind::UInt:
        return PutUnsigned32(out, item.integer);
    case SdfKind::Int32:
        // Takes four bytes even for small values, where SdfKind::Int would choose the shorter
        // form.
        return out.PutNumber(TypeI32, static_cast<uint64_t>(static_cast<int32_t>(item.integer)), 4);
    case SdfKind::Text:
        return PutText(out, item.text);
    case SdfKind::Block:
        return PutBlock(out, item.bytes, item.length);
    case SdfKind::Double: {
        uint64_t bits = 0;
        static_assert(sizeof(bits) == sizeof(item.real), "an IEEE 754 double");
        // Copies the bit pattern so that PutNumber can write it high byte first: 1.0 gives 86 3F
        // F0 and six zero bytes.
        std::memcpy(&bits, &item.real, sizeof(bits));
        return out.PutNumber(TypeDouble, bits, 8);
    }
    case SdfKind::Int64:
        return PutSigned64(out, item.integer);
    case SdfKind::UInt64:
        return PutUnsigned64(out, static_cast<uint64_t>(item.integer));
    default:
        return false;
    }
}

} // namespace

// The factories store the pointers they are given without copying the characters, so names, texts
// and blocks must stay valid until Encode has run.
SdfItem SdfItem::RecordName(const char* recordName)
{
    SdfItem item;
    item.code = SdfItemCode::RecordName;
    item.name = recordName;
    return item;
}

SdfItem SdfItem::Flag(const char* fieldName)
{
    SdfItem item;
    item.code = SdfItemCode::FieldName;
    item.name = fieldName;
    return item;
}

SdfItem SdfItem::Field(uint8_t kind, const char* fieldName, int64_t value)
{
    SdfItem item;
    // The high byte carries the value's kind and the low byte 0x50 says that a name comes before
    // it; Bare leaves the low byte 0 for a value alone. Encode splits the code the same way.
    item.code = static_cast<uint16_t>(kind << 8 | 0x50);
    item.name = fieldName;
    item.integer = value;
    return item;
}

SdfItem SdfItem::Bare(uint8_t kind, int64_t value)
{
    SdfItem item;
    item.code = static_cast<uint16_t>(kind << 8);
    item.integer = value;
    return item;
}

SdfItem SdfItem::TextField(const char* fieldName, const char* value)
{
    SdfItem item;
    item.code = static_cast<uint16_t>(SdfKind::Text << 8 | 0x50);
    item.name = fieldName;
    item.text = value;
    return item;
}

SdfItem SdfItem::BareText(const char* value)
{
    SdfItem item;
    item.code = static_cast<uint16_t>(SdfKind::Text << 8);
    item.text = value;
    return item;
}

SdfItem SdfItem::DoubleField(const char* fieldName, double value)
{
    SdfItem item;
    item.code = static_cast<uint16_t>(SdfKind::Double << 8 | 0x50);
    item.name = fieldName;
    item.real = value;
    return item;
}

SdfItem SdfItem::BlockField(const char* fieldName, const void* data, int64_t size)
{
    SdfItem item;
    item.code = static_cast<uint16_t>(SdfKind::Block << 8 | 0x50);
    item.name = fieldName;
    item.bytes = data;
    item.length = size;
    return item;
}

SdfItem SdfItem::Continue()
{
    SdfItem item;
    item.code = SdfItemCode::Continue;
    return item;
}

SdfItem SdfItem::EndRecord()
{
    SdfItem item;
    item.code = SdfItemCode::EndRecord;
    return item;
}

// Creates the encoder within the area without allocating. The caller keeps ownership of the
// memory, must keep it alive while the encoder is in use and must not delete the returned pointer.
// Null is returned when there is no area or too little of it.
SdfRecordEncoder* SdfRecordEncoder::Initialise(void* area, size_t size)
{
    static_assert(sizeof(SdfRecordEncoder) <= BookkeepingSize, "the bookkeeping fits its part of the area");
    if (area == nullptr) {
        return nullptr;
    }
    const auto address = reinterpret_cast<uintptr_t>(area);
    // Moves up to the next multiple of 8: an address with remainder 3 skips 5 bytes, an aligned
    // one skips none.
    const size_t skip = (8 - address % 8) % 8;
    // The first test keeps the unsigned subtraction in the second from wrapping round.
    if (size < skip || size - skip < MinimumAreaSize) {
        return nullptr;
    }
    auto* start = static_cast<uint8_t*>(area) + skip;
    auto* encoder = new (start) SdfRecordEncoder();
    encoder->area_ = start;
    encoder->record_ = start + BookkeepingSize;
    encoder->capacity_ = size - skip - BookkeepingSize;
    encoder->record_[0] = StartByte;
    encoder->length_ = 1;
    return encoder;
}

// Returns 0 once the items are committed, the position of an item that could not be written, or -1
// when the call as a whole fails, as with a full or completed record. Positions start at 1 and a
// named field counts as two: after a record name at 1, its name is 2 and its value 3. For example,
// record name "Msg", U8 field "Id" with value 5 and EndRecord give 80 93 4D 73 67 C2 49 64 81 05
// 8F.
int SdfRecordEncoder::Encode(SdfRecordEncoder* encoder, const SdfItem* items, size_t count)
{
    if (encoder == nullptr || encoder->complete_ || encoder->length_ >= encoder->capacity_) {
        return -1;
    }
    // Writes behind the committed length, so bytes left by a failed call are overwritten by the
    // next one.
    ItemWriter out(encoder->record_ + encoder->length_, encoder->capacity_ - encoder->length_);
    size_t position = 0;
    for (size_t i = 0; i < count; ++i) {
        const SdfItem& item = items[i];
        const uint16_t code = item.code;
        if (code == SdfItemCode::Continue || code == SdfItemCode::EndRecord) {
            if (++position > MaxItemsPerCall) {
                return -1;
            }
            if (code == SdfItemCode::EndRecord) {
                if (!out.PutByte(EndByte)) {
                    return -1;
                }
                encoder->complete_ = true;
            }
            // The only place where the length grows; items after the terminator are not looked at.
            encoder->length_ += out.GetWritten();
            return 0;
        }
        if (++position > MaxItemsPerCall) {
            return -1;
        }
        const auto failedAt = static_cast<int>(position);
        bool written = false;
        if (code == SdfItemCode::RecordName) {
            written = out.PutName(RecordNameBase, item.name);
        } else if (code == SdfItemCode::FieldName) {
            written = out.PutName(FieldNameBase, item.name);
        } else if ((code & 0xFF) == 0x50) {
            if (!out.PutName(FieldNameBase, item.name)) {
                return failedAt;
            }
            // With the name filling the area, the lack of room is reported as -1 and not blamed on
            // the value.
            if (out.GetRoom() == 0) {
                return -1;
            }
            if (++position > MaxItemsPerCall) {
                return -1;
            }
            written = PutValue(out, static_cast<uint8_t>(code >> 8), item);
            if (!written) {
                return static_cast<int>(position);
            }
        } else if ((code & 0xFF) == 0x00) {
            written = PutValue(out, static_cast<uint8_t>(code >> 8), item);
        }
        // A code that matches none of the forms above also ends here, since written is still
        // false.
        if (!written) {
            return failedAt;
        }
        // At least one byte must stay free after each item, because the end byte still has to fit.
        if (out.GetRoom() == 0) {
            return -1;
        }
    }
    // The list ran out without Continue or EndRecord, so nothing is committed; an empty list ends
    // here too.
    return -1;
}
