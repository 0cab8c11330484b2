#include "util/LineReader.h"

#include "util/TextUtil.h"

#include <algorithm>

namespace {

void RemoveLineBreaks(std::string& text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        text.end());
}

} // namespace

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
    // True when the line itself holds a CR or LF.
    bool inlineBreaks = false;
    const char* text = line.data();
    const size_t lexed = line.size();
    for (size_t i = 0; i < lexed; ++i) {
        const char c = text[i];
        inlineBreaks |= (c == '\r' || c == '\n') && i < size;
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
    if (inlineBreaks) {
        RemoveLineBreaks(line);
        RemoveLineBreaks(parts.first);
    } else {
        // Only the appended CR LF can be there, at the end.
        while (!parts.first.empty() && (parts.first.back() == '\r' || parts.first.back() == '\n')) {
            parts.first.pop_back();
        }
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
