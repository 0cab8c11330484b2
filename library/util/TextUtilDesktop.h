// Text, path and file functions that only the desktop program's build of the
// utilities carries.
#pragma once

#ifdef KVO_DESKTOP_BUILD

#include "util/TextUtil.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The last piece of a path cut at '/' when it holds one, else at '\' (empty
// pieces kept): empty for a path that ends with the separator.
std::string GetFileName(std::string_view path);

// The text after the last "."; the whole path when it has none.
std::wstring GetFileExtensionWide(std::wstring_view path);

// As SplitByString, into a new list owned by the caller.
std::unique_ptr<StringList> SplitToNewList(std::string_view text, std::string_view delimiter, unsigned char keepEmpty);

// SplitByString for wide texts.
std::vector<std::wstring> SplitByStringW(std::wstring_view text, std::wstring_view delimiter, unsigned char keepEmpty);

// Copies with every unit passed through the C library's wide case mapping.
std::wstring ToLowerWide(std::wstring_view text);
std::wstring ToUpperWide(std::wstring_view text);

// Each byte as "%02X " (two upper-case hex digits and a blank); empty for count 0.
std::string BytesToHexSpaced(const uint8_t* bytes, size_t count);

// True for an optional "-" followed by decimal digits and optionally one of
// the suffixes U, UL, ULL, L, LL in either letter case; a lone "-" counts too.
// False for an empty text and any other. hasSuffix, when given, tells
// whether a suffix was found.
bool IsDecimalNumber(std::string_view text, bool* hasSuffix = nullptr);

// True when something exists at path. When nothing does and create is set,
// creates the folder and its missing parents: true when this created it.
// Never throws: a failed lookup or creation gives false.
bool EnsureDirectory(const std::string& path, bool create);

// Writes content to path through a temporary file in the same folder that
// is renamed over path once every byte is written, flushed and closed; false
// (the old file untouched, the reason in error when given) on any failure.
bool WriteStringToFile(const std::string& path, std::string_view content, std::string* error = nullptr);

#endif // KVO_DESKTOP_BUILD
