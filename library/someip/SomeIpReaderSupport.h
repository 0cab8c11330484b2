// Element and number helpers shared by the service, topology and structure
// readers of the SOME/IP service database. None of them throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class NanoXML;

namespace someip {

// Text children of mixed content are no objects of the model.
bool IsTextChild(const NanoXML* element);

// The text of the element's first child of that name; false, text
// unchanged, when there is none.
bool ChildText(const NanoXML& element, const char* name, std::string& text);

// The text of the first SHORT-NAME child; empty when there is none.
std::string GetShortNameText(const NanoXML& element);

// The part after the last "/"; the whole text when there is none.
std::string GetTextAfterLastSlash(std::string_view text);

// Number, base 0 (decimal, "0x" hex, leading-zero octal) of the first child
// of that name, with the 32-bit results of strtoul; false without the child.
bool ChildNumber(const NanoXML& element, const char* name, uint32_t& value);

// A decimal whole number at the start of the text (whitespace, an optional
// sign, digits) with the 32-bit rules: false, value unchanged, without
// digits or with a magnitude beyond 32 bits; a minus negates modulo 2^32.
bool ParseDecimal32(std::string_view text, uint32_t* value);

// The same for a signed 32-bit number: false, value unchanged, without
// digits or outside the range of int32_t.
bool ParseSignedDecimal32(std::string_view text, int32_t* value);

} // namespace someip
