#include "ldf/text/LdfLineReader.h"

#include "util/Platform.h"

#include <cstdio>

namespace {

// True when the file's last byte is a line feed, or when it has none.
bool EndsWithLineFeed(const std::wstring& path)
{
    FILE* file = platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) {
        return true;
    }
    bool lineFeed = true;
    if (std::fseek(file, -1, SEEK_END) == 0) {
        lineFeed = std::fgetc(file) == '\n';
    }
    std::fclose(file);
    return lineFeed;
}

} // namespace

bool LdfLineReader::Open(const std::wstring& path)
{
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
    longStatement_ = TextFile::LongLine();
    lineNumber_ = 0;
    atEnd_ = false;
    openCommentLine_ = 0;
    reader_.GetLexer().Reset();
    reader_.GetTextFile().OpenText(text);
    endsWithLineFeed_ = text.empty() || text.back() == '\n';
}

bool LdfLineReader::ReadLine(std::string& raw, std::string& code, bool trim)
{
    const bool wasInside = IsInsideBlockComment();
    if (longStatement_.number != 0 || !reader_.ReadLine(raw, parts_, trim, true)) {
        code.clear();
        atEnd_ = GetLongLine() == nullptr && longStatement_.number == 0;
        return false;
    }
    code.swap(parts_.first);
    lineNumber_ = reader_.GetLineNumber();
    if (!endsWithLineFeed_ && lineNumber_ > 0 && AtEnd()) {
        --lineNumber_;
    }
    if (!wasInside && IsInsideBlockComment()) {
        openCommentLine_ = lineNumber_;
    }
    return true;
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
