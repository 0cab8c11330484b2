// One record of an .sdf session-configuration file under construction.
//
// A record is the start byte 0x80, its name, a list of items (field names,
// named values, bare values) and the end byte 0x8F. The encoder lives at the
// start of a working area that the caller supplies and writes the record's
// bytes behind its bookkeeping, so a record never holds more than the area
// less SdfRecordEncoder::BookkeepingSize bytes; the size of the area is part
// of the format the reading tool expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Item codes of Encode. A value kind is one of the letters Q to '\'; the code
// 0xKK50 writes a field name and a value of kind KK, 0xKK00 the value alone.
namespace SdfItemCode {
constexpr uint16_t RecordName = 0x0030;
constexpr uint16_t FieldName = 0x0050;
constexpr uint16_t Continue = 0x5099;  // closes the list, the record stays open
constexpr uint16_t EndRecord = 0x0999; // writes the end byte and closes the list
} // namespace SdfItemCode

namespace SdfKind {
constexpr uint8_t U8 = 'Q';      // 0x81 + 1 byte
constexpr uint8_t Low16 = 'R';   // 0x82 + the low 16 bits
constexpr uint8_t U16 = 'S';     // 0x83 + 2 bytes
constexpr uint8_t Int = 'T';     // signed 32-bit in 2 or 4 bytes
constexpr uint8_t UInt = 'U';    // unsigned 32-bit in 2 or 4 bytes
constexpr uint8_t Int32 = 'V';   // signed 32-bit, always 4 bytes
constexpr uint8_t Text = 'W';    // zero-terminated text
constexpr uint8_t Block = 'X';   // bytes and their length
constexpr uint8_t Double = 'Z';  // IEEE 754 double
constexpr uint8_t Int64 = '[';   // signed 64-bit in 1, 2, 4 or 8 bytes
constexpr uint8_t UInt64 = '\\'; // unsigned 64-bit in 1, 2, 4 or 8 bytes
} // namespace SdfKind

// One item code of an Encode list with its arguments.
struct SdfItem {
    uint16_t code = 0;
    const char* name = nullptr;
    int64_t integer = 0;   // Q to V, '[' and '\' (as its bits)
    double real = 0.0;     // Z
    const char* text = nullptr;   // W; null is the empty text
    const void* bytes = nullptr;  // X
    int64_t length = 0;           // X

    static SdfItem RecordName(const char* recordName);
    static SdfItem Flag(const char* fieldName);
    // A named field of an integer kind.
    static SdfItem Field(uint8_t kind, const char* fieldName, int64_t value);
    // An integer value of the kind without a field name.
    static SdfItem Bare(uint8_t kind, int64_t value);
    static SdfItem TextField(const char* fieldName, const char* value);
    static SdfItem BareText(const char* value);
    static SdfItem DoubleField(const char* fieldName, double value);
    static SdfItem BlockField(const char* fieldName, const void* data, int64_t size);
    static SdfItem Continue();
    static SdfItem EndRecord();
};

class SdfRecordEncoder {
public:
    // Bytes of every area that the bookkeeping takes.
    static constexpr size_t BookkeepingSize = 48;
    static constexpr size_t MinimumAreaSize = 50;
    static constexpr size_t MaxItemsPerCall = 256;
    static constexpr size_t MaxTextLength = 16384;
    static constexpr int64_t MaxBlockLength = 0x80000;
    static constexpr size_t MaxNameLength = 32;

    // Prepares an encoder in the area, advanced to a multiple of 8 bytes and
    // shortened by as much; the new record holds the start byte. Null when
    // what is left of the area is shorter than MinimumAreaSize.
    static SdfRecordEncoder* Initialise(void* area, size_t size);

    // Appends the items, which must end with Continue or EndRecord. 0 on
    // success; -1 without an encoder, without room at the start or after an
    // item, with more than MaxItemsPerCall items (a named value counts two) or
    // without a closing code; otherwise the 1-based position of the item that
    // failed. On failure nothing of the call counts.
    static int Encode(SdfRecordEncoder* encoder, const SdfItem* items, size_t count);
    static int Encode(SdfRecordEncoder* encoder, std::initializer_list<SdfItem> items)
    {
        return Encode(encoder, items.begin(), items.size());
    }

    // The bytes of the record so far.
    const uint8_t* GetData() const { return record_; }
    size_t GetLength() const { return length_; }
    // True once EndRecord was encoded.
    bool IsComplete() const { return complete_; }

private:
    SdfRecordEncoder() = default;

    uint8_t* area_ = nullptr;   // not owned
    uint8_t* record_ = nullptr; // not owned
    size_t length_ = 0;
    size_t capacity_ = 0;
    bool complete_ = false;
};
