#include "util/LineReader.h"

#include "util/TextUtil.h"

bool LineReader::Open(const std::wstring& path)
{
    lineNumber_ = 0;
    lexer_.Reset();
    return file_.Open(path, false);
}

bool LineReader::Open(const std::string& path)
{
    lineNumber_ = 0;
    lexer_.Reset();
    return file_.Open(path, false);
}

bool LineReader::ReadLine(std::string& line, Parts& parts, bool trim, bool trimBoth)
{
    const bool result = file_.ReadLine(line, trim);
    lineNumber_ = file_.GetLineCount();
    parts.first.clear();
    parts.second.clear();
    if (!result) {
        // Nothing new was read: the previous line is not lexed a second time.
        return false;
    }
    // The line is lexed as if it ended with CR LF, so that a line comment
    // closes and keeps them in its part.
    const size_t size = line.size();
    line += "\r\n";
    // Runs of characters that go to the same part are appended at once.
    size_t runBegin = 0;
    bool runIsComment = false;
    const char* text = line.data();
    const size_t lexed = line.size();
    for (size_t i = 0; i < lexed; ++i) {
        const char c = text[i];
        const char next = i + 1 < lexed ? text[i + 1] : '\0';
        const uint32_t state = lexer_.Advance(c, next);
        const bool isComment = state == SourceLexer::BlockCommentState || state == SourceLexer::LineCommentState;
        if (isComment != runIsComment) {
            (runIsComment ? parts.second : parts.first).append(line, runBegin, i - runBegin);
            runBegin = i;
            runIsComment = isComment;
        }
    }
    (runIsComment ? parts.second : parts.first).append(line, runBegin, std::string::npos);
    line.resize(size);
    // The text file ends a line at any CR or LF, so only the appended CR LF
    // can be there, at the end.
    while (!parts.first.empty() && (parts.first.back() == '\r' || parts.first.back() == '\n')) {
        parts.first.pop_back();
    }
    if (trim) {
        if (trimBoth) {
            TrimBoth(parts.first);
        } else {
            Trim(parts.first);
        }
    }
    return true;
}
