// Reads a text file line by line and splits every line into its code part and
// its comment part (block and line comments, markers included). The lexer's
// state runs on from line to line, so a block comment may span lines. Used by
// the LDF reader.
#pragma once

#include "util/SourceLexer.h"
#include "util/TextFile.h"

#include <cstdint>
#include <string>
#include <utility>

class LineReader {
public:
    // {code part, comment part} of one line.
    using Parts = std::pair<std::string, std::string>;

    LineReader() = default;

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens the file for reading as TextFile::Open does; false when it cannot
    // be opened. The line number starts at 0.
    bool Open(const std::wstring& path);
    bool Open(const std::string& path);

    // Reads the next line (trimmed of ASCII whitespace when trim) into line,
    // without any CR or LF (the text file ends a line at either; a line
    // pushed back on it must hold neither), and splits it: characters inside
    // comments go to parts.second (a line comment's part ends with CR LF), all
    // others to parts.first, from which CR and LF are removed and which is
    // trimmed when trim (of ASCII whitespace, or also of bytes 0x80-0xFF when
    // trimBoth).
    // False at the end of the file: line is unchanged and both parts empty.
    bool ReadLine(std::string& line, Parts& parts, bool trim, bool trimBoth);

    // The text file's line counter after the last read (1 for the first line).
    uint64_t GetLineNumber() const { return lineNumber_; }

    TextFile& GetTextFile() { return file_; }
    const TextFile& GetTextFile() const { return file_; }
    SourceLexer& GetLexer() { return lexer_; }
    const SourceLexer& GetLexer() const { return lexer_; }

private:
    uint64_t lineNumber_ = 0;
    TextFile file_;
    SourceLexer lexer_;
};
