// Conversions between the library's byte strings and Qt texts. The library
// keeps text exactly as the bytes of its files; the program shows bytes that
// form valid UTF-8 as UTF-8 and any other text as Windows-1252 (the usual
// encoding of DBC files), and hands texts typed by the user over as UTF-8.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The bytes as UTF-8 when valid, else as Windows-1252.
QString TextFromBytes(std::string_view bytes);

// The UTF-8 bytes of a text.
std::string BytesFromText(const QString& text);
