/*
 * Handles the outer shape of an LDF section for the section readers: keyword line, first entry
 * line and the member lines of a block. OpenLdfSection lets BeginLdfSection test the keyword on
 * the line already in the buffer and only then reads on. ReadLdfBlockLine is meant to be called
 * until it reports Closed. The line buffer and the line reader belong to the caller, and each
 * further read replaces the buffer's text.
 */
#include "ldf/text/LdfSectionFrame.h"

#include "ldf/NetConfigLdfFile.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cstring>

namespace {

// True when the code part holds more than blanks, braces and the commas and
// semicolons between entries.
bool HoldsEntry(std::string_view code)
{
    // "} ;" holds no entry, "} Sig;" does.
    return std::any_of(code.begin(), code.end(), [](char c) {
        return c != '{' && c != '}' && c != ';' && c != ',' && !IsAsciiSpace(c);
    });
}

// Position of the first "}" outside double quotes (a quote after a
// backslash does not count); npos when there is none.
size_t FindClosingBrace(std::string_view code)
{
    // Most member lines hold no brace at all.
    if (std::memchr(code.data(), '}', code.size()) == nullptr) {
        return std::string_view::npos;
    }
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // Inside quotes a backslash hides the next character, so an escaped quote does not end the
        // text and a brace after it is still skipped.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '}') {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

bool BeginLdfSection(NetConfigLdfFile& file, const std::string& line, const LdfLineReader& lines,
    const LdfSectionRules& rules, bool& done)
{
    done = false;
    if (line.compare(0, rules.keyword.size(), rules.keyword) != 0) {
        return RefuseLdfSection(file, rules.code, rules.check, lines, line);
    }
    WarnLdfKeywordLineEntries(file, rules.keyword, lines, line);
    // A line such as "Signals {}" is the whole section, so no further line may be read for it.
    done = !line.empty() && line.back() == '}';
    return true;
}

LdfSectionStart OpenLdfSection(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines,
    const LdfSectionRules& rules, std::string& code)
{
    bool done = false;
    if (!BeginLdfSection(file, line, lines, rules, done)) {
        return LdfSectionStart::Failed;
    }
    if (done) {
        return LdfSectionStart::Closed;
    }
    if (!lines.ReadLine(line, code)) {
        return LdfSectionStart::Failed;
    }
    return !code.empty() && code[0] == '}' ? LdfSectionStart::Closed : LdfSectionStart::Entry;
}

LdfBlockLine ReadLdfBlockLine(NetConfigLdfFile& file, std::string& line, std::string& code, LdfLineReader& lines)
{
    if (!lines.ReadLine(line, code)) {
        // The end of the file also counts as Closed, which keeps a caller's member loop from
        // running on.
        return LdfBlockLine::Closed;
    }
    if (FindClosingBrace(code) == std::string_view::npos) {
        return LdfBlockLine::Member;
    }
    if (HoldsEntry(code)) {
        LogLdfLine(file, "WARNING. Entry on the line of a closing brace is not read. Line(", lines, line);
    }
    return LdfBlockLine::Closed;
}

bool IsLdfVersion20Or22(const NetConfigLdfFile& file)
{
    const std::string& version = file.GetProtocolVersionText();
    return version == "2.0" || version == "2.2";
}
