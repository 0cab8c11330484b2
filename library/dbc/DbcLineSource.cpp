/*
 * Cuts a file or an in-memory text into lines and hands them out as views. Both public reads go
 * through NextLine, which serves a waiting pushed-back line first and otherwise searches buffer_
 * for an LF, calling Fill for more bytes when none is found. Fill may move or reallocate the
 * buffer, so a view must not be kept across reads. Open and OpenText start with Close, so a used
 * source can be opened again.
 */
#include "dbc/DbcLineSource.h"

#include <cstring>

#include "util/Platform.h"
#include "util/TextUtil.h"

namespace {

constexpr size_t kChunkSize = 1 << 20;

} // namespace

DbcLineSource::~DbcLineSource()
{
    Close();
}

bool DbcLineSource::Open(const wchar_t* path)
{
    Close();
    file_ = path ? platform::OpenFile(path, "rb") : nullptr;
    if (!file_) {
        return false;
    }
    buffer_.resize(kChunkSize);
    return true;
}

void DbcLineSource::OpenText(std::string_view text)
{
    Close();
    buffer_.assign(text.begin(), text.end());
    end_ = buffer_.size();
    endOfFile_ = true;
}

void DbcLineSource::Close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    buffer_.clear();
    buffer_.shrink_to_fit();
    begin_ = end_ = 0;
    endOfFile_ = false;
    indented_ = false;
    lineNumber_ = 0;
    pushedBack_.clear();
    pushedBackLine_.clear();
    hasPushedBack_ = false;
    pushedBackCounts_ = false;
}

bool DbcLineSource::Fill()
{
    if (endOfFile_ || !file_) {
        endOfFile_ = true;
        return false;
    }
    // Keep the unfinished line at the front; grow when it fills the buffer.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        // A line longer than the buffer doubles it, from 1 MiB to 2 MiB the first time. Without
        // free room fread would be asked for 0 bytes, and its 0 would pass for the end of the
        // file.
        buffer_.resize(buffer_.size() * 2);
    }
    const size_t count = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (count == 0) {
        endOfFile_ = true;
        return false;
    }
    end_ += count;
    return true;
}

bool DbcLineSource::ReadLine(std::string_view& line)
{
    std::string_view raw;
    if (!NextLine(raw)) {
        return false;
    }
    indented_ = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
    line = TrimmedView(raw);
    return true;
}

bool DbcLineSource::ReadRawLine(std::string_view& line)
{
    std::string_view raw;
    if (!NextLine(raw)) {
        return false;
    }
    if (!raw.empty() && raw.back() == '\r') {
        raw.remove_suffix(1);
    }
    indented_ = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
    line = raw;
    return true;
}

bool DbcLineSource::NextLine(std::string_view& raw)
{
    if (hasPushedBack_) {
        hasPushedBack_ = false;
        lastLineCounted_ = pushedBackCounts_;
        if (pushedBackCounts_) {
            ++lineNumber_;
        }
        // The caller's last view may lie in pushedBackLine_, and PushBack copies from it into
        // pushedBack_; with two strings that copy cannot overwrite its own source.
        pushedBackLine_.swap(pushedBack_);
        pushedBack_.clear();
        raw = pushedBackLine_;
        return true;
    }
    const char* newline = nullptr;
    size_t searchFrom = begin_;
    for (;;) {
        if (searchFrom < end_) {
            newline = static_cast<const char*>(std::memchr(buffer_.data() + searchFrom, '\n', end_ - searchFrom));
            if (newline) {
                break;
            }
        }
        const size_t scanned = end_ - begin_;
        if (!Fill()) {
            break;
        }
        // Fill may have moved the line to the front, so the search resumes relative to begin_:
        // with begin_ 10 and end_ 30, 20 bytes were scanned, and it goes on at 20 once begin_ is
        // 0.
        searchFrom = begin_ + scanned;
    }
    size_t lineEnd = 0;
    size_t next = 0;
    if (newline) {
        lineEnd = static_cast<size_t>(newline - buffer_.data());
        next = lineEnd + 1;
    } else if (begin_ < end_) {
        lineEnd = end_;
        next = end_;
    } else {
        return false;
    }
    ++lineNumber_;
    lastLineCounted_ = true;
    raw = std::string_view(buffer_.data() + begin_, lineEnd - begin_);
    begin_ = next;
    return true;
}

// There is one slot: a second PushBack or Unread before the next read replaces the first text.
void DbcLineSource::PushBack(std::string_view line)
{
    pushedBack_.assign(line.data(), line.size());
    hasPushedBack_ = true;
    pushedBackCounts_ = false;
}

void DbcLineSource::Unread(std::string_view line)
{
    pushedBack_.assign(line.data(), line.size());
    hasPushedBack_ = true;
    pushedBackCounts_ = lastLineCounted_;
    if (lastLineCounted_) {
        --lineNumber_;
    }
}
