// The LDF reader driver: the top-level keywords, the statement loop that
// dispatches each keyword line to the reader of its section, the joining of
// statements over lines and the message conventions shared by every section
// reader.
//
// A section reader gets the file object, the line buffer (holding the code
// part of its keyword line) and the line reader. It reads the lines of its
// section, up to and including the one that closes it, into the line buffer,
// so that its messages quote the raw text of the line read last. True: the
// section was read and reading goes on. False: the read stops (the reader
// set its code, or logged a message-only failure, or met the end of the file
// inside its section).
#pragma once

#include "ldf/LdfReadStatus.h"

#include <array>
#include <string>
#include <string_view>

class LdfLineReader;
class NetConfigLdfFile;

using LdfSectionReader = bool (*)(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// One top-level keyword and what the driver does when a line begins with it.
struct LdfKeyword {
    std::string_view text;
    // The section state set when the keyword is met; None leaves it as it is.
    LdfSection section;
    // Null for the statements that the driver handles itself.
    LdfSectionReader reader;
    // Run before the reader (the flag that a section was met, a warning).
    void (*before)(NetConfigLdfFile& file);
    // Run after the reader (the consistency checks that need a whole section).
    void (*after)(NetConfigLdfFile& file, const LdfLineReader& lines, std::string_view raw);
};

// The 23 top-level keywords in the order in which they are tested.
extern const std::array<LdfKeyword, 23> LdfKeywordTable;

// The first keyword that the text begins with (a plain prefix test: no word
// boundary is needed, so "Signals_x" begins with "Signals"); null when none.
const LdfKeyword* FindLdfKeyword(std::string_view text);
// True when the text begins with any keyword of the table.
bool StartsWithLdfKeyword(std::string_view text);

// Completes a statement that spans lines: while the statement is neither
// empty nor ends with ";", "{" or "}", reads the next line into line and
// appends its code part directly, with no separator (two names separated
// only by a line break become one). False at the end of the file.
bool ReadLdfStatement(std::string& line, std::string& statement, LdfLineReader& lines);

// The statement loop over all lines; true when no statement stopped the read.
bool ReadLdfStatements(NetConfigLdfFile& file, LdfLineReader& lines);

// ---- Messages ----
// A message is prefix (ending with "Line(" or the like), the number of the
// line read last, ") ", the text quoted (the line buffer) and ending.
void LogLdfLine(NetConfigLdfFile& file, std::string_view prefix, const LdfLineReader& lines, std::string_view text,
    std::string_view ending = ".\r\n");
// Logs as LogLdfLine, sets the code of the refusing section and gives false.
bool RefuseLdfSection(NetConfigLdfFile& file, LdfReadError code, std::string_view prefix,
    const LdfLineReader& lines, std::string_view text);
// "WARNING. Entries on the keyword line of a section are not read. Line(" ...
// when the code part of a section's keyword line holds more than the keyword
// and braces: a section reader begins with the line after it.
void WarnLdfKeywordLineEntries(NetConfigLdfFile& file, std::string_view keyword, const LdfLineReader& lines,
    std::string_view line);
