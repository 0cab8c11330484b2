// The line reader of one LDF read: each physical line as its raw text, its
// code part and its comment part, split by a lexer whose state runs on from
// line to line, and the number of the line read last. A last line without a
// line end is read but not counted: its number is that of the line before.
#pragma once

#include "util/LineReader.h"

#include <cstdint>
#include <string>
#include <string_view>

class LdfLineReader {
public:
    LdfLineReader() = default;
    LdfLineReader(const LdfLineReader&) = delete;
    LdfLineReader& operator=(const LdfLineReader&) = delete;

    // Opens the file for reading; false when it cannot be opened or is no
    // regular file, with the reason in GetOpenError.
    bool Open(const std::wstring& path);
    // Why the last Open failed ("" after success).
    const std::string& GetOpenError() const { return openError_; }
    // Reads the lines of a copy of the text instead of a file's.
    void OpenText(std::string_view text);

    // Reads the next line into raw (without CR and LF; trimmed of white space
    // when trim) and its code part into code (without CR and LF; when trim,
    // also trimmed of bytes 0x80-0xFF). False at the end of the file, with
    // raw unchanged and code empty.
    bool ReadLine(std::string& raw, std::string& code, bool trim = true);

    // The comment part of the line read last, markers included; a line
    // comment, and a block comment that runs on, keeps its CR LF.
    const std::string& GetCommentPart() const { return parts_.second; }

    // Number of the line read last: 1 for the first line, 0 before any.
    uint64_t GetLineNumber() const { return lineNumber_; }

    // True once a read met the end of the file (not a line too long).
    bool IsAtEnd() const { return atEnd_; }
    // The line longer than the limit at which reading stopped; null when none.
    const TextFile::LongLine* GetLongLine() const;
    size_t GetLineLimit() const;
    // Ends reading at a statement joined over lines that grew longer than
    // the line limit: no line is read after it.
    void StopAtLongStatement(std::string_view statement);
    // That statement (number of the line that made it too long, its length
    // so far, its start); null when reading did not stop at one.
    const TextFile::LongLine* GetLongStatement() const
    {
        return longStatement_.number != 0 ? &longStatement_ : nullptr;
    }
    // True when the lines read so far end inside a block comment; it opened
    // in the line GetOpenCommentLine.
    bool IsInsideBlockComment() const;
    uint64_t GetOpenCommentLine() const { return openCommentLine_; }

private:
    // True when no line follows the one read last.
    bool AtEnd();

    LineReader reader_;
    LineReader::Parts parts_;
    std::string openError_;
    bool endsWithLineFeed_ = true;
    uint64_t lineNumber_ = 0;
    bool atEnd_ = false;
    uint64_t openCommentLine_ = 0;
    TextFile::LongLine longStatement_;
};
