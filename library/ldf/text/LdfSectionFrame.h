// The frame that the readers of the signal, frame, node-attribute and
// encoding sections share: the keyword test, a section that stands on its
// keyword line, the loop over its entries up to the line that begins with
// "}", and the member lines of block entries (a header line followed by one
// member per line up to a line holding "}").
#pragma once

#include "ldf/LdfReadStatus.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfReader.h"

#include <string>
#include <string_view>

class NetConfigLdfFile;

// What a section reader names for the shared frame.
struct LdfSectionRules {
    std::string_view keyword;
    // The refusal at the keyword, ending with "Line(".
    std::string_view check;
    LdfReadError code;
    // True when an entry may span lines (completed with ReadLdfStatement).
    bool joined;
};

// Tests the keyword of the line buffer and warns about entries on the
// keyword line; false (code set) when the keyword is not there. Sets done
// when the section closes on its keyword line.
bool BeginLdfSection(NetConfigLdfFile& file, const std::string& line, const LdfLineReader& lines,
    const LdfSectionRules& rules, bool& done);

// What OpenLdfSection found.
enum class LdfSectionStart {
    Failed, // the keyword is missing (code set) or the file ended
    Closed, // the section closed before its first entry
    Entry,  // code holds the code part of the first entry line
};

// Begins the section and reads its first line after the keyword, for the
// readers that walk their entries themselves.
LdfSectionStart OpenLdfSection(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines,
    const LdfSectionRules& rules, std::string& code);

// Reads a section in the shared frame. entry(statement) gets each entry's
// code part (completed over lines when the section joins them; the line
// buffer then holds the raw text of its last line) and gives false to stop
// the read; an entry that is a block reads its member lines itself. True
// once the section is closed; false when an entry stopped the read or the
// file ended inside the section.
template <class Entry>
bool ReadLdfSection(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines, const LdfSectionRules& rules,
    Entry&& entry)
{
    bool done = false;
    if (!BeginLdfSection(file, line, lines, rules, done)) {
        return false;
    }
    if (done) {
        return true;
    }
    std::string statement;
    for (;;) {
        if (!lines.ReadLine(line, statement)) {
            return false;
        }
        if (!statement.empty() && statement[0] == '}') {
            return true;
        }
        if (rules.joined && !ReadLdfStatement(line, statement, lines)) {
            return false;
        }
        if (!entry(statement)) {
            return false;
        }
    }
}

// What ReadLdfBlockLine found.
enum class LdfBlockLine {
    Member, // a member line to be read
    Closed, // the block's closing line, or the end of the file
};

// Reads the next member line of a block entry into line (raw) and code (its
// code part). A line whose code part holds "}" anywhere outside a quoted text
// (a unit or value text may hold braces) closes the block and is not read
// further; when it also holds an entry, "WARNING. Entry on the
// line of a closing brace is not read. Line(" n ") " text ".\r\n" is logged.
LdfBlockLine ReadLdfBlockLine(NetConfigLdfFile& file, std::string& line, std::string& code, LdfLineReader& lines);

// True when the protocol version text of the file is exactly one of the
// strict versions "2.0" and "2.2".
bool IsLdfVersion20Or22(const NetConfigLdfFile& file);
