// The rows of the request and response trees, made from the model's
// interfaces without any widget: the nine column texts of a parameter, the
// value text of a value-table entry, the icon keys and the records, in the
// order in which the window creates the items.
#pragma once

#include "views/TwData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IParam;
class IVTabValue;

// The columns of a parameter item.
enum ParamColumn : size_t {
    ParamName,
    ParamValue,
    ParamStartBit,
    ParamBitLength,
    ParamBitPosition,
    ParamBytePosition,
    ParamType,
    ParamByteOrder,
    ParamArray,
    ParamColumnCount
};

// One item of a parameter tree.
struct ParamTreeRow {
    enum class Kind { Param, Entry };

    // 0 for the parameter the rows were made for, 1 for the items directly
    // below it, and so on; each row goes under the last row one level up.
    uint32_t depth = 0;
    Kind kind = Kind::Param;
    // Library bytes; an entry fills only its text (column 0) and value (column 1).
    std::array<std::string, ParamColumnCount> columns;
    std::string iconKey; // empty: no icon
    TwData record;       // param set; an entry also vtabValue
};

class ParamTreeRows {
public:
    // Parameter nesting below which nothing is shown: deeper levels come only
    // from broken input, and the walk must end.
    static constexpr uint32_t MaxDepth = 128;

    // A parameter of more bytes than this shows no hex value text.
    static constexpr size_t MaxHexBytes = 65536;
    // Room beyond a parameter's length in which a value that decides its own
    // length is encoded first.
    static constexpr size_t SpareHexBytes = 16;

    // The display settings the texts and icons follow.
    ParamTreeRows(bool valuesInHex, bool showIcons);

    // The nine column texts of a parameter: name, value text, start bit,
    // length, bit and byte position (signed), base data type, byte order
    // text, array text. All empty for null.
    std::array<std::string, ParamColumnCount> ParamColumns(IParam* param) const;

    // The value column: without values in hex the value text, "0" when
    // empty. With values in hex a floating-point parameter shows its encoded
    // bytes; a whole number, decimal (optional "-", digits, C suffix; a lone
    // "-" is 0) or a hex literal ("0x" and digits), shows as "0x" and all its
    // upper-case hex digits, at least two, whichever way it was written (a
    // negative number as the bits the parameter holds, IntegerHexText); a
    // parameter of an integer type, 1 to 64 bits and no value, whose bytes are
    // all 0, as "0x00"; any other text, and a number beyond 64 bits, as the
    // encoded bytes.
    std::string ValueText(IParam* param) const;

    // A whole number as the value column shows it in hex for a parameter of
    // bitLength bits: "0x" and its upper-case hex digits, at least two. A
    // negative number shows as the two's complement in the parameter's bits
    // ("0xFFF" for -1 in 12 bits); a length of 0 counts as 32 bits, one past
    // 64 as 64; a number below the signed range of those bits shows its
    // 64-bit pattern.
    static std::string IntegerHexText(uint64_t number, bool negative, uint32_t bitLength);

    // The entry's range start in decimal, " - " and the end when they differ;
    // with values in hex a single value as ToHexByteText. The limits are
    // numbers as VTabLimitNumber takes them for param, the entry's parameter
    // (EntrySignedBits; unsigned without one): a signed parameter's shows
    // "-2 - 3", and its single value in hex the bits it holds, as its value
    // column does. Empty for null, and for an entry that holds no value (a
    // case that no key value selects, stored as an end below its start).
    std::string EntryValueText(const IVTabValue* entry, const IParam* param = nullptr) const;

    // The bits in which the value-table limits of a parameter of a signed
    // type are signed numbers: its bit length, at most 32; 0 for any other
    // parameter, a length of 0 and null.
    static uint32_t EntrySignedBits(const IParam* param);

    // The value text that choosing the entry (a double click) sets for its
    // parameter: the entry's first value in decimal as it is typed (a signed
    // parameter's -1 as "-1"). Empty for null and for an entry that holds
    // no value: choosing it sets nothing.
    static std::string EntryChoiceText(const IParam* param, const IVTabValue* entry);

    // "key", "cond" or "param" when icons are shown, else empty; a key that is
    // conditional as well is a key.
    std::string IconKey(const IParam* param) const;

    // The parameter's item and every item below it, depth first: child
    // parameters, then value-table entries (icon "vtab-val" always), then
    // the cases of a conditional parameter. A case that is the parameter
    // itself, and a key's cases (its entries, already listed), get no row.
    // Walking the cases selects each one; the conditional parameter gets its
    // bit length back afterwards, so that building and refreshing show the
    // same.
    std::vector<ParamTreeRow> Rows(IParam* param) const;

    // Array column: empty for min and max 1; min when above 1; min ":" max
    // when they differ ("4", "0:8", "2:8").
    static std::string ArrayText(uint32_t arraySizeMin, uint32_t arraySizeMax);

    // 1 "Motorola", 2 "Intel", any other code "Default".
    static const char* ByteOrderText(uint32_t byteOrder);

    // The parameter's encoded bytes as upper-case hex without separators:
    // its bit length (times the array minimum above 1) rounded up to bytes,
    // zero-filled, then encoded; more when the encoding reaches further (a
    // string or byte field as long as its value, a field of items), fewer
    // for a field of whole bytes whose value takes fewer (a number whose
    // length another parameter holds). A conditional parameter encodes the
    // case that the first key among its parent's children selects (case 0
    // when that key has no value) and keeps its own bit length. Empty for
    // null, length 0 or encodings of more than MaxHexBytes.
    static std::string GetParamValueHex(IParam* param);

    // True for the columns shown right-aligned: value, start bit, length,
    // bit and byte position.
    static bool IsRightAligned(size_t column);

private:
    void AppendRows(IParam* param, uint32_t depth, std::vector<ParamTreeRow>& rows) const;

    bool valuesInHex_;
    bool showIcons_;
};
