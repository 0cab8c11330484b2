// The rules of a value typed into a parameter tree's value editor, without
// any widget: the text the editor starts from, the normalisation of what was
// typed (hex or decimal digits only) and the number a value-table entry takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ParamValueEdit {
public:
    // The shown value, or "0x0" (values in hex) / "0" when nothing is shown.
    static std::string EditorStartText(std::string_view shown, bool valuesInHex);

    // Without a leading "0x" or "0X": decimal digits only, in their order;
    // with values in hex "0x" and the hex digits only ("0X1F" gives "0x1F",
    // "zz" gives "0x"). Empty for an empty text. Bytes outside ASCII are
    // never digits, so UTF-8 text is handled byte by byte.
    static std::string Normalised(std::string_view text, bool valuesInHex);

    // True when the text holds a digit after an optional "0x" or "0X".
    static bool HasDigits(std::string_view text);

    // The number of a normalised value: hex after "0x" or "0X", else decimal.
    // None without digits, with a character that is not a digit of its base,
    // or beyond 32 bits.
    static std::optional<uint32_t> EntryValue(std::string_view text);

    // The bits a value of a parameter of bitLength bits may take: the length,
    // at most 32 (the library keeps a parameter's value in 32 bits); 32 for
    // a length of 0, which says nothing about the value.
    static uint32_t ValueBits(uint32_t bitLength);

    // The number of a normalised value (as EntryValue) when it fits the
    // ValueBits of the parameter's length; none otherwise, so that nothing
    // is cut from what the user typed.
    static std::optional<uint32_t> ParamValue(std::string_view text, uint32_t bitLength);
};
