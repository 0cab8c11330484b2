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

// Appends the text to out with every control byte but the tab (below 0x20,
// and 0x7F) shown as "\x" and two upper-case hex digits; other bytes stay as
// read. A zero byte in a log would end the text its readers get there, and a
// line end would make the rest of a quote look like a line of its own. Runs
// without such bytes are appended whole.
inline void AppendLogShownBytes(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte >= 0x20 && byte != 0x7F) || byte == '\t') {
            continue;
        }
        out.append(text.data() + run, i - run);
        const char shown[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0F]};
        out.append(shown, sizeof shown);
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
}

// The text as AppendLogShownBytes shows it.
inline std::string LogShownBytes(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    AppendLogShownBytes(shown, text);
    return shown;
}

// Appends a quote of input for a log line to out: the text up to
// kLogExcerptSize bytes, a longer one as its first kLogExcerptSize bytes,
// "... (", its length and " bytes)"; its bytes shown as by
// AppendLogShownBytes. Each byte is looked at once.
inline void AppendLogQuote(std::string& out, std::string_view text)
{
    if (text.size() <= kLogExcerptSize) {
        AppendLogShownBytes(out, text);
        return;
    }
    AppendLogShownBytes(out, text.substr(0, kLogExcerptSize));
    out += "... (";
    out += std::to_string(text.size());
    out += " bytes)";
}

// A quote of input for a log line: LogExcerpt of the text, its bytes shown by
// LogShownBytes.
inline std::string LogQuote(std::string_view text)
{
    std::string quoted;
    AppendLogQuote(quoted, text);
    return quoted;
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
