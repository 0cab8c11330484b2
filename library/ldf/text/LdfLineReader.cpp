#include "ldf/text/LdfLineReader.h"

#include "util/LineEnds.h"
#include "util/Platform.h"
#include "util/TextUtil.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The schedule commands whose arguments stand in braces inside their entry.
constexpr std::array<std::string_view, 8> kBracedCommands = {{
    "AssignNAD",
    "ConditionalChangeNAD",
    "DataDump",
    "SaveConfiguration",
    "AssignFrameIdRange",
    "FreeFormat",
    "AssignFrameId",
    "UnassignFrameId",
}};

// True when a "{" after this text of its statement opens values, not a
// block: an initial value after a comma, or a schedule command's arguments.
bool OpensValues(std::string_view before)
{
    const std::string_view text = TrimmedView(before);
    if (text.empty()) {
        return false;
    }
    if (text.back() == ',') {
        return true;
    }
    for (const std::string_view command : kBracedCommands) {
        if (text == command) {
            return true;
        }
    }
    return false;
}

// Appends the statement, trimmed, unless it holds nothing but blanks and ";".
void AddStatement(std::string_view text, std::vector<std::string_view>& pieces)
{
    const std::string_view statement = TrimmedView(text);
    for (const char c : statement) {
        if (c != ';' && !IsAsciiSpace(c)) {
            pieces.push_back(statement);
            return;
        }
    }
}

// False for a line that holds one statement at most: most lines end with
// their only ";", "{" or "}" (a "}" alone), or hold none. Called for every
// line, so the text before the last byte is searched with memchr.
bool MayHoldSeveralStatements(std::string_view code)
{
    if (code.empty()) {
        return false;
    }
    const size_t last = code.size() - 1;
    for (const char mark : {';', '{', '}'}) {
        if (std::memchr(code.data(), mark, last) != nullptr) {
            return true;
        }
    }
    return code[last] == '}' && !TrimmedView(code.substr(0, last)).empty();
}

// The statements of the code part as views into it; false when it holds
// no more than one.
bool SplitStatements(std::string_view code, std::vector<std::string_view>& pieces)
{
    pieces.clear();
    size_t start = 0;
    // The "{" that opened the values being read; npos outside values.
    size_t values = std::string_view::npos;
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            continue;
        }
        if (values != std::string_view::npos) {
            if (c == '}') {
                values = std::string_view::npos;
            } else if (c == ';' || c == '{') {
                // A statement inside the braces: they opened a block after
                // all (a schedule table named like a command). Read on after it.
                AddStatement(code.substr(start, values + 1 - start), pieces);
                start = values + 1;
                i = values;
                values = std::string_view::npos;
            }
            continue;
        }
        if (c == ';') {
            AddStatement(code.substr(start, i + 1 - start), pieces);
            start = i + 1;
        } else if (c == '{') {
            if (OpensValues(code.substr(start, i - start))) {
                values = i;
            } else {
                AddStatement(code.substr(start, i + 1 - start), pieces);
                start = i + 1;
            }
        } else if (c == '}') {
            AddStatement(code.substr(start, i - start), pieces);
            pieces.push_back(code.substr(i, 1));
            start = i + 1;
        }
    }
    AddStatement(code.substr(start), pieces);
    if (pieces.size() <= 1) {
        pieces.clear();
        return false;
    }
    return true;
}

// Position of the first "*/" outside double quotes (a quote after a
// backslash does not count) from position from on; npos when there is none.
size_t FindCommentEnd(std::string_view code, size_t from)
{
    bool quoted = false;
    for (size_t i = from; i + 1 < code.size(); ++i) {
        const char c = code[i];
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '*' && code[i + 1] == '/') {
            return i;
        }
    }
    return std::string_view::npos;
}

// True when the file's last byte ends a line (LF, or CR alone), or when it has none.
bool EndsWithLineFeed(const std::wstring& path)
{
    FILE* file = platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) {
        return true;
    }
    bool lineFeed = true;
    if (std::fseek(file, -1, SEEK_END) == 0) {
        const int last = std::fgetc(file);
        lineFeed = last != EOF && line_ends::IsLineEnd(static_cast<char>(last));
    }
    std::fclose(file);
    return lineFeed;
}

} // namespace

bool SplitLdfStatements(std::string_view code, std::vector<std::string>& pieces)
{
    std::vector<std::string_view> views;
    const bool split = SplitStatements(code, views);
    pieces.assign(views.begin(), views.end());
    return split;
}

bool LdfLineReader::Open(const std::wstring& path)
{
    pieces_.clear();
    nextPiece_ = 0;
    beganInside_ = false;
    longStatement_ = TextFile::LongLine();
    lineNumber_ = 0;
    atEnd_ = false;
    openCommentLine_ = 0;
    openError_.clear();
    if (!reader_.Open(path)) {
        openError_ = reader_.GetTextFile().GetError();
        return false;
    }
    endsWithLineFeed_ = EndsWithLineFeed(path);
    return true;
}

void LdfLineReader::OpenText(std::string_view text)
{
    pieces_.clear();
    nextPiece_ = 0;
    beganInside_ = false;
    longStatement_ = TextFile::LongLine();
    lineNumber_ = 0;
    atEnd_ = false;
    openCommentLine_ = 0;
    reader_.GetLexer().Reset();
    reader_.GetTextFile().OpenText(text);
    endsWithLineFeed_ = text.empty() || line_ends::IsLineEnd(text.back());
}

bool LdfLineReader::ReadLine(std::string& raw, std::string& code, bool trim)
{
    if (longStatement_.number == 0 && nextPiece_ < pieces_.size()) {
        raw.assign(pieces_[nextPiece_++]);
        code = raw;
        beganInside_ = false;
        return true;
    }
    pieces_.clear();
    nextPiece_ = 0;
    const bool wasInside = IsInsideBlockComment();
    // A line that begins inside a block comment is read whole, so that the
    // comment keeps its indentation; the raw line and the code part are
    // trimmed below.
    if (longStatement_.number != 0 || !reader_.ReadLine(raw, parts_, trim && !wasInside, true)) {
        code.clear();
        atEnd_ = GetLongLine() == nullptr && longStatement_.number == 0;
        return false;
    }
    beganInside_ = wasInside;
    code.swap(parts_.first);
    if (reader_.GetLineNumber() == 1) {
        TakeOutByteOrderMark(raw, code, trim);
    }
    if (trim && wasInside) {
        Trim(raw);
        TrimBoth(code);
        // As on the other lines, the blanks at the end of the line go.
        std::string& comment = parts_.second;
        if (EndsWith(comment, "\r\n")) {
            comment.resize(comment.size() - 2);
            TrimRight(comment);
            comment += "\r\n";
        }
    }
    lineNumber_ = reader_.GetLineNumber();
    if (!endsWithLineFeed_ && lineNumber_ > 0 && AtEnd()) {
        --lineNumber_;
    }
    if (!wasInside && IsInsideBlockComment()) {
        openCommentLine_ = lineNumber_;
    }
    if (code.find("*/") != std::string::npos) {
        TakeOutStrayCommentEnds(raw, code, trim);
    }
    if (MayHoldSeveralStatements(code)) {
        // The statements are views into a line of their own: code is the
        // caller's and changes.
        statementLine_.assign(code);
        if (SplitStatements(statementLine_, pieces_)) {
            raw.assign(pieces_[0]);
            code = raw;
            nextPiece_ = 1;
        }
    }
    return true;
}

const std::string& LdfLineReader::GetCommentPart() const
{
    static const std::string none;
    return nextPiece_ <= 1 ? parts_.second : none;
}

void LdfLineReader::TakeOutByteOrderMark(std::string& raw, std::string& code, bool trim)
{
    std::string_view rawView = raw;
    if (!SkipUtf8ByteOrderMark(rawView)) {
        return;
    }
    raw.erase(0, raw.size() - rawView.size());
    std::string_view codeView = code;
    if (SkipUtf8ByteOrderMark(codeView)) {
        code.erase(0, code.size() - codeView.size());
    }
    if (trim) {
        Trim(raw);
        TrimBoth(code);
    }
}

void LdfLineReader::TakeOutStrayCommentEnds(std::string& raw, std::string& code, bool trim)
{
    size_t found = FindCommentEnd(code, 0);
    if (found == std::string::npos) {
        return;
    }
    if (strayCommentEnd_) {
        strayCommentEnd_(raw);
    }
    do {
        code.erase(found, 2);
        found = FindCommentEnd(code, found);
    } while (found != std::string::npos);
    // A line that began in code and begins with the mark: what follows it
    // is the line.
    const std::string_view leading = TrimmedView(raw);
    if (!beganInside_ && StartsWith(leading, "*/")) {
        raw.erase(0, static_cast<size_t>(leading.data() - raw.data()) + 2);
    }
    if (trim) {
        Trim(raw);
        TrimBoth(code);
    }
}

const TextFile::LongLine* LdfLineReader::GetLongLine() const
{
    return reader_.GetTextFile().GetLongLine();
}

void LdfLineReader::StopAtLongStatement(std::string_view statement)
{
    longStatement_.number = lineNumber_;
    longStatement_.length = statement.size();
    longStatement_.start = std::string(statement.substr(0, TextFile::kLongLineStartSize));
}

size_t LdfLineReader::GetLineLimit() const
{
    return reader_.GetTextFile().GetLineLimit();
}

bool LdfLineReader::IsInsideBlockComment() const
{
    return reader_.GetLexer().GetState() == SourceLexer::BlockCommentState;
}

bool LdfLineReader::AtEnd()
{
    TextFile& file = reader_.GetTextFile();
    std::string_view next;
    if (!file.ReadLineView(next, false)) {
        return true;
    }
    file.UnreadLine();
    return false;
}
