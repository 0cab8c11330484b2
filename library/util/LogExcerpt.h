// The texts of log lines: a line that quotes input quotes it whole up to a
// bound, with the bytes that would break the log shown by their codes, and a
// line appended to a log starts on a line of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kLogExcerptSize = 200;

// The text itself up to kLogExcerptSize bytes; a longer one as its first
// kLogExcerptSize bytes, "... (", its length and " bytes)".
inline std::string LogExcerpt(std::string_view text)
{
    if (text.size() <= kLogExcerptSize) {
        return std::string(text);
    }
    return std::string(text.substr(0, kLogExcerptSize)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The text with every control byte but the tab (below 0x20, and 0x7F) shown
// as "\x" and two upper-case hex digits; other bytes stay as read. A zero
// byte in a log would end the text its readers get there, and a line end
// would make the rest of a quote look like a line of its own.
inline std::string LogShownBytes(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7F) || c == '\t') {
            shown.push_back(c);
            continue;
        }
        shown += "\\x";
        shown.push_back(kHex[byte >> 4]);
        shown.push_back(kHex[byte & 0x0F]);
    }
    return shown;
}

// A quote of input for a log line: LogExcerpt of the text, its bytes shown by
// LogShownBytes.
inline std::string LogQuote(std::string_view text)
{
    return LogShownBytes(LogExcerpt(text));
}

// Appends a whole line (with its line end) to a log. A log that does not end
// with a line end (the LDF reader's ends with its timing) first gets one, the
// same as the line's own, so that the line is never glued to the one before;
// a text that starts with a line end of its own gets none.
inline void AppendLogLine(std::string& log, std::string_view line)
{
    const bool startsOwnLine = !line.empty() && (line.front() == '\n' || line.front() == '\r');
    if (!log.empty() && log.back() != '\n' && !startsOwnLine) {
        const bool crlf = line.size() >= 2 && line.substr(line.size() - 2) == "\r\n";
        log += crlf ? "\r\n" : "\n";
    }
    log.append(line);
}
