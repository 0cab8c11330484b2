/*
 * Adds desktop-only helpers for paths, wide strings, hex dumps, number checks and file output;
 * without KVO_DESKTOP_BUILD the file compiles to nothing. The functions share no state and need no
 * call order. Byte-string work is handed to SplitByString, ToUpper and ByteToHex, while the wide
 * versions carry their own loops. The two file functions report failure through their bool result.
 */
#ifdef KVO_DESKTOP_BUILD

#include "util/TextUtilDesktop.h"

#include "util/AtomicFileWriter.h"

#include <cwctype>
#include <filesystem>
#include <system_error>

std::string GetFileName(std::string_view path)
{
    // One '/' anywhere makes '/' the only separator, so "a/b\c" gives "b\c"; a backslash cuts only
    // in a path without '/'.
    const char separator = path.find('/') != std::string_view::npos ? '/' : '\\';
    const size_t last = path.rfind(separator);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::wstring GetFileExtensionWide(std::wstring_view path)
{
    // Folders are not split off first: "a.b/c" gives "b/c".
    const size_t last = path.rfind(L'.');
    return std::wstring(last == std::wstring_view::npos ? path : path.substr(last + 1));
}

std::unique_ptr<StringList> SplitToNewList(std::string_view text, std::string_view delimiter, unsigned char keepEmpty)
{
    return std::make_unique<StringList>(SplitByString(text, delimiter, keepEmpty));
}

std::vector<std::wstring> SplitByStringW(std::wstring_view text, std::wstring_view delimiter, unsigned char keepEmpty)
{
    std::vector<std::wstring> pieces;
    auto add = [&](std::wstring_view piece) {
        if (keepEmpty == 1 || !piece.empty()) {
            pieces.emplace_back(piece);
        }
    };
    if (delimiter.empty()) {
        add(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found = text.find(delimiter); found != std::wstring_view::npos;
         found = text.find(delimiter, start)) {
        add(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    // The rest after the last delimiter is a piece too: "a;;b" cut at ";" gives "a", "", "b" when
    // keepEmpty is 1, otherwise "a", "b".
    add(text.substr(start));
    return pieces;
}

namespace {

// A copy with every unit passed through one of the C library's wide case mappings.
std::wstring MapUnits(std::wstring_view text, wint_t (*map)(wint_t))
{
    std::wstring result(text);
    for (wchar_t& unit : result) {
        // One unit maps to one unit, so the length never changes; the mapping follows the current
        // C locale.
        unit = static_cast<wchar_t>(map(static_cast<wint_t>(unit)));
    }
    return result;
}

} // namespace

std::wstring ToLowerWide(std::wstring_view text)
{
    return MapUnits(text, std::towlower);
}

std::wstring ToUpperWide(std::wstring_view text)
{
    return MapUnits(text, std::towupper);
}

std::string BytesToHexSpaced(const uint8_t* bytes, size_t count)
{
    std::string text;
    if (bytes == nullptr) {
        return text;
    }
    // Each byte takes two digits and a blank, the last one included: 0x01, 0xAB give "01 AB ".
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        text += ByteToHex(bytes[i]);
    }
    return text;
}

bool IsDecimalNumber(std::string_view text, bool* hasSuffix)
{
    if (hasSuffix != nullptr) {
        *hasSuffix = false;
    }
    // A lone minus sign is accepted here, before the check below that demands a digit.
    if (text == "-") {
        return true;
    }
    size_t i = text.empty() || text.front() != '-' ? 0 : 1;
    const size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    if (i == digitsStart) {
        return false;
    }
    // Upper-casing lets one comparison cover either case: "-12ul" leaves "UL", which is known,
    // while "12x" leaves "X" and is refused.
    const std::string suffix = ToUpper(text.substr(i));
    if (suffix.empty()) {
        return true;
    }
    const bool known = suffix == "U" || suffix == "UL" || suffix == "ULL" || suffix == "L" || suffix == "LL";
    if (known && hasSuffix != nullptr) {
        *hasSuffix = true;
    }
    return known;
}

bool EnsureDirectory(const std::string& path, bool create)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status)) {
        return true;
    }
    // A missing path may also set error, so only other failures, where the state of the path is
    // unknown, end here.
    if (error && status.type() != fs::file_type::not_found) {
        return false;
    }
    if (!create) {
        return false;
    }
    error.clear();
    return fs::create_directories(path, error) && !error;
}

bool WriteStringToFile(const std::string& path, std::string_view content, std::string* error)
{
    AtomicFileWriter writer;
    // The && chain stops at the first failing step, so Commit runs only after the whole content
    // was written.
    const bool written = writer.Open(path) && writer.Write(content) && writer.Commit();
    if (!written) {
        writer.Discard();
        if (error != nullptr) {
            *error = writer.GetError();
        }
    }
    return written;
}

#endif // KVO_DESKTOP_BUILD
