/*
 * Library bytes become Qt text by one decision for the whole string: TextFromBytes asks
 * IsValidUtf8 and decodes everything as UTF-8 or everything as Windows-1252. BytesFromText goes
 * the other way and writes UTF-8 only. A text read as Windows-1252 therefore does not return to
 * its old bytes: 0xE9 comes back as 0xC3 0xA9.
 */
#include "LibraryText.h"

#include "util/TextUtil.h"

#include <QByteArray>

#include <cstdint>

namespace {

// Windows-1252 in the range 0x80-0x9F; the five unassigned bytes keep their
// C1 control code points.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        if (!IsHighBitSet(bytes[i])) {
            ++i;
            continue;
        }
        size_t length = Utf8CharacterLength(bytes, i);
        // U+FFFE and U+FFFF are no XML characters, but valid UTF-8.
        if (length == 0 && bytes.substr(i, 2) == "\xEF\xBF" && i + 2 < bytes.size() &&
            (bytes[i + 2] == '\xBE' || bytes[i + 2] == '\xBF')) {
            length = 3;
        }
        // A length of 0 marks an ill-formed sequence; one such place rejects the whole string.
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

QString TextFromBytes(std::string_view bytes)
{
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
    }
    QString text;
    text.reserve(static_cast<int>(bytes.size()));
    for (const char c : bytes) {
        // Where plain char is signed, 0x80 would be negative and miss the range test below.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F) {
            // Byte 0x96 reads entry 22, which is 0x2013.
            text.append(QChar(Windows1252High[byte - 0x80]));
        } else {
            // Outside 0x80-0x9F, Windows-1252 bytes equal their Unicode code points.
            text.append(QChar(static_cast<char16_t>(byte)));
        }
    }
    return text;
}

std::string BytesFromText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}
