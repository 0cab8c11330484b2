// The rules of a value typed into a parameter tree's value editor, without
// any widget: the text the editor starts from, and whether what was typed is
// a number of the parameter's type. A typed text is taken as it is or refused
// with a reason that quotes it; it is never changed into another number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ParamValueEdit {
public:
    // The kinds of number a parameter takes, by its data type.
    enum class Kind {
        Unsigned, // every type that is neither signed nor floating
        Signed,   // 8- to 64-bit signed integers
        Float,    // 32- and 64-bit floating-point numbers
    };

    // The kind of a data type code (IParam::GetDataTypeCode).
    static Kind KindOf(uint32_t dataTypeCode);

    // "unsigned", "signed" or "floating-point".
    static const char* KindName(Kind kind);

    // The shown value, or "0x0" (values in hex) / "0" when nothing is shown.
    static std::string EditorStartText(std::string_view shown, bool valuesInHex);

    // What a typed text gives.
    struct Result {
        // The text for the model: the typed number without the blanks around
        // it; hex digits always get a lower-case "0x" in front ("1f" typed
        // with values in hex gives "0x1f", "0X1F" gives "0x1F"); a negative
        // number typed in hex is written in decimal ("-1f" gives "-31").
        // Empty when the text is refused.
        std::string value;
        // Why the text is refused, quoting it as typed; empty when taken.
        std::string reason;
        // The whole number taken (not for a floating-point parameter).
        int64_t integer = 0;
        // The text is a whole number of the right sign, beyond the range.
        bool beyondRange = false;

        bool Accepted() const { return reason.empty(); }
    };

    // Reads typed as a value of a parameter of the kind and bit length.
    // Whole numbers: an optional "-" (signed only), then decimal digits, or
    // hex digits after "0x"/"0X" or with values in hex. An unsigned value
    // fits the parameter's ValueBits; a signed one lies between the smallest
    // and the largest signed number of those bits, or is given as their raw
    // pattern in hex ("0xFF" in 8 bits). Floating-point numbers: decimal
    // with a point and an optional exponent, finite, and within the range of
    // a 32-bit float for a parameter of at most 32 bits. Anything else is
    // refused: no character is dropped, no sign ignored, nothing cut; a
    // number beyond 64 bits is refused whatever the parameter's length, with
    // the parameter's range as for any other number past it. With values in
    // hex that range is quoted in hex ("(0x00 to 0xFF)"; a signed one also
    // as the bits it may be typed as) and followed by "; the digits are
    // read as hex".
    static Result Check(std::string_view typed, Kind kind, uint32_t bitLength, bool valuesInHex);

    // The bits a value of a parameter of bitLength bits may take: the length,
    // at most 64 (the library encodes a field of up to 64 bits from the whole
    // number, a longer one from a number of up to 64 bits); 32 for a length
    // of 0, which says nothing about the value.
    static uint32_t ValueBits(uint32_t bitLength);

    // Reads typed as the number of items of a field whose value is that
    // number (IParam::GetMaxItemCount): a whole number as Check reads an
    // unsigned one, decimal or hex, of at most maximum items; a larger one is
    // refused with that maximum, whatever the bits of one item. With values
    // in hex the maximum is quoted in hex ("at most 0xFFFF items"), followed
    // by "; the digits are read as hex".
    static Result CheckCount(std::string_view typed, uint32_t maximum, bool valuesInHex);
};
