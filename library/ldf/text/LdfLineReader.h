// The line reader of one LDF read: each line as its raw text, its code part
// and its comment part, split by a lexer whose state runs on from line to
// line, and the number of the line read last. A last line without a line end
// is read but not counted: its number is that of the line before.
//
// The LDF grammar does not tie statements to lines: a line that holds several
// statements ("F1: 0x10, M, 2 { A, 0; B, 8; }") is given as one line per
// statement, each with the number of the line it stands in, so that the
// section readers see the layout of one statement, block opening or block
// end per line. A line of one statement comes as it is.
#pragma once

#include "util/LineReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The statements of the code part of one line, each trimmed: the text up to
// and including a ";", the text up to and including a "{" that opens a block,
// and each "}" that ends one. Braces that hold values inside a statement (an
// initial value "{1, 2}" after a comma, the arguments of a schedule command
// "AssignNAD { S1 }") stay in their statement; so do quoted texts. Empty
// statements (a ";" alone) are dropped. False, with pieces empty, when the
// line holds no more than one statement.
bool SplitLdfStatements(std::string_view code, std::vector<std::string>& pieces);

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
    // raw unchanged and code empty. A statement of a line of several is
    // given trimmed, its text both as raw and as code.
    bool ReadLine(std::string& raw, std::string& code, bool trim = true);

    // The comment part of the line read last, markers included, and the
    // indentation of a line that begins inside a block comment; a line
    // comment, and a block comment that runs on, keeps its CR LF. Empty for
    // the second and later statements of a line.
    const std::string& GetCommentPart() const;
    // True when the line read last began inside a block comment opened on an
    // earlier line.
    bool BeganInsideBlockComment() const { return beganInside_; }

    // Called with the raw line (before the mark is taken out) for each line
    // whose code holds "*/" outside a comment and outside quotes. The mark is
    // taken out of the code part, and out of the raw line where it begins it.
    void SetStrayCommentEndHandler(std::function<void(std::string_view raw)> handler)
    {
        strayCommentEnd_ = std::move(handler);
    }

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
    // Takes the UTF-8 byte-order mark (Windows editors begin a file with
    // one) off the first line.
    void TakeOutByteOrderMark(std::string& raw, std::string& code, bool trim);
    // Takes the "*/" marks out of the code part of the line just read.
    void TakeOutStrayCommentEnds(std::string& raw, std::string& code, bool trim);

    LineReader reader_;
    LineReader::Parts parts_;
    // The statements of the line read last (views into statementLine_); those
    // from nextPiece_ on are still to be given.
    std::string statementLine_;
    std::vector<std::string_view> pieces_;
    size_t nextPiece_ = 0;
    bool beganInside_ = false;
    std::function<void(std::string_view raw)> strayCommentEnd_;
    std::string openError_;
    bool endsWithLineFeed_ = true;
    uint64_t lineNumber_ = 0;
    bool atEnd_ = false;
    uint64_t openCommentLine_ = 0;
    TextFile::LongLine longStatement_;
};
