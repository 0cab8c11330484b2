/*
 * Reads lines from a file or a given text, and writes text either straight to a file or through a
 * replacer that Close commits. FillBuffer appends chunks to carry_, NextLine cuts lines out of it
 * by offset, and ReadLine and ReadLineView hand them out after any pushed-back line. carryBegin_
 * marks the first byte not yet returned and scanned_ the first not yet searched, so carryBegin_
 * never passes scanned_. Opening closes what was open before, and the first write error sticks
 * until the next opening and makes Close return false.
 */
#include "util/TextFile.h"

#include "util/LineEnds.h"
#include "util/Platform.h"
#include "util/TextUtil.h"

#include <cerrno>
#include <cstring>
#include <system_error>

TextFile::~TextFile()
{
    // A replacement that was never closed is dropped, not committed. The stream came from
    // replacer_, so file_ is only forgotten here and not passed to fclose.
    if (replacing_) {
        replacer_.Discard();
        file_ = nullptr;
        replacing_ = false;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void TextFile::ResetCounters()
{
    consumed_ = 0;
    fileSize_ = -1;
    // A reopened file must not return lines of the file read before.
    carry_.clear();
    carryBegin_ = 0;
    scanned_ = 0;
    bytesInBuffer_ = 0;
    pushedBack_.clear();
    lineCount_ = 0;
    longLine_ = LongLine();
    lastLine_ = LastLine::None;
    writeError_ = false;
    error_.clear();
}

bool TextFile::Open(const std::wstring& path, bool write)
{
    std::string narrow;
    if (!platform::NarrowPath(path, narrow)) {
        // The earlier file is closed even though this path is unusable, so a failed Open never
        // leaves the old file readable.
        Close();
        ResetCounters();
        error_ = "the path holds characters that are not bytes";
        return false;
    }
    return Open(narrow, write);
}

bool TextFile::Open(const std::string& path, bool write)
{
    Close();
    // Must follow Close, which may leave an error text of the earlier file. A caller who needs
    // that result has to call Close before reopening.
    ResetCounters();
    if (write) {
        errno = 0;
        file_ = platform::OpenFile(path.c_str(), "wb+");
        if (file_ == nullptr) {
            error_ = path.empty() ? std::string("empty path") : std::generic_category().message(errno);
        }
    } else {
        file_ = platform::OpenFileForReading(path.c_str(), &error_);
    }
    if (file_ == nullptr) {
        return false;
    }
    writing_ = write;
    // When the stream cannot seek, fileSize_ stays -1 and reading simply goes on until fread
    // returns nothing.
    if (!write && std::fseek(file_, 0, SEEK_END) == 0) {
        fileSize_ = std::ftell(file_);
        std::rewind(file_);
    }
    return true;
}

bool TextFile::OpenReplacing(const std::wstring& path)
{
    std::string narrow;
    if (!platform::NarrowPath(path, narrow)) {
        Close();
        ResetCounters();
        error_ = "path holds characters that are not bytes";
        return false;
    }
    return OpenReplacing(narrow);
}

bool TextFile::OpenReplacing(const std::string& path)
{
    Close();
    ResetCounters();
    if (!replacer_.Open(path)) {
        error_ = replacer_.GetError();
        return false;
    }
    file_ = replacer_.GetFile();
    writing_ = true;
    replacing_ = true;
    return true;
}

void TextFile::OpenText(std::string_view text)
{
    Close();
    ResetCounters();
    // The whole text becomes the carry-over and file_ stays null, so FillBuffer refuses at once
    // and NextLine works from memory alone.
    carry_.assign(text.data(), text.size());
    fileSize_ = static_cast<int64_t>(text.size());
}

bool TextFile::Close()
{
    if (file_ == nullptr) {
        // The lines of a text given to OpenText end here too.
        carry_.clear();
        carryBegin_ = 0;
        scanned_ = 0;
        lastLine_ = LastLine::None;
        return false;
    }
    bool ok = !writeError_;
    if (replacing_) {
        // After a failed write the replacement is incomplete, so it is discarded instead of
        // committed.
        if (writeError_) {
            replacer_.Discard();
        } else if (!replacer_.Commit()) {
            ok = false;
            error_ = replacer_.GetError();
        }
        replacing_ = false;
    } else if (writing_) {
        errno = 0;
        // Buffered data may fail only now, although each Write succeeded. An error text already
        // recorded is kept, since the first failure is the cause.
        if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
            ok = false;
            if (error_.empty()) {
                error_ = "write failed: " + std::generic_category().message(errno);
            }
        }
        errno = 0;
        if (std::fclose(file_) != 0) {
            ok = false;
            if (error_.empty()) {
                error_ = "close failed: " + std::generic_category().message(errno);
            }
        }
    } else {
        std::fclose(file_);
    }
    file_ = nullptr;
    writing_ = false;
    carry_.clear();
    carryBegin_ = 0;
    scanned_ = 0;
    lastLine_ = LastLine::None;
    return ok;
}

int64_t TextFile::GetPosition() const
{
    if (fileSize_ <= 0 || consumed_ == 0) {
        return 0;
    }
    // Gives the offset where the last chunk read began, not that of the current line: after chunks
    // of 4096 and 100 bytes, 4196 - 100 = 4096. A text from OpenText consumes nothing and reports
    // 0.
    return static_cast<int64_t>(consumed_ - bytesInBuffer_);
}

bool TextFile::FillBuffer()
{
    // A known size is the limit taken at opening, so bytes appended to the file later are not
    // read.
    if (file_ == nullptr || (fileSize_ >= 0 && consumed_ >= static_cast<uint64_t>(fileSize_))) {
        return false;
    }
    // Drop the bytes already returned, so the carry-over stays about one chunk long.
    if (carryBegin_ > 0) {
        carry_.erase(0, carryBegin_);
        scanned_ -= carryBegin_;
        carryBegin_ = 0;
    }
    const size_t old = carry_.size();
    // Growing carry_ can move its bytes, which ends the validity of pointers and views given out
    // for earlier lines.
    carry_.resize(old + kChunkSize);
    const size_t count = std::fread(&carry_[old], 1, kChunkSize, file_);
    carry_.resize(old + count);
    if (count == 0) {
        return false;
    }
    consumed_ += count;
    bytesInBuffer_ = count;
    // Every byte of the chunk is kept, NUL bytes too, so lines stay whole.
    return true;
}

bool TextFile::NextLine(const char*& begin, size_t& length)
{
    // A line over the limit ends reading for good; only ResetCounters, through a new opening,
    // clears this.
    if (longLine_.number != 0) {
        lastLine_ = LastLine::None;
        return false;
    }
    bool moreToRead = true;
    for (;;) {
        const char* data = carry_.data();
        const size_t size = carry_.size();
        // Starting at scanned_ keeps a line that spans many chunks from being searched again from
        // its beginning after each read.
        const char* found = line_ends::Find(data + scanned_, data + size);
        if (found != data + size) {
            const size_t end = static_cast<size_t>(found - data);
            if (*found == '\r' && end + 1 == size && moreToRead) {
                // A CR at the end of what is read may be the first half of a CR LF.
                scanned_ = end;
                moreToRead = FillBuffer();
                continue;
            }
            const size_t next = end + line_ends::Length(found, data + size);
            const size_t lineLength = end - carryBegin_;
            if (lineLength > lineLimit_) {
                // Counted up to the line feed, as before: the CR of a CR LF is in.
                StopAtLongLine(next - 1 - carryBegin_, true);
                return false;
            }
            lastLine_ = LastLine::FromFile;
            lastLineBegin_ = carryBegin_;
            begin = data + carryBegin_;
            length = lineLength;
            carryBegin_ = next;
            scanned_ = next;
            ++lineCount_;
            return true;
        }
        scanned_ = size;
        // Checked before more is read, so a file without line ends cannot grow carry_ much beyond
        // the limit.
        if (size - carryBegin_ > lineLimit_) {
            StopAtLongLine(size - carryBegin_, false);
            return false;
        }
        // moreToRead is true here: once a read after a final CR fails, the
        // next pass finds that CR and ends the line there.
        if (!FillBuffer()) {
            break;
        }
    }
    // Nothing follows the last line end, so "a\n" yields one line and no empty second one.
    if (carryBegin_ >= carry_.size()) {
        lastLine_ = LastLine::None;
        return false;
    }
    if (carry_.size() - carryBegin_ > lineLimit_) {
        StopAtLongLine(carry_.size() - carryBegin_, true);
        return false;
    }
    // The last line has no line end.
    lastLine_ = LastLine::FromFile;
    lastLineBegin_ = carryBegin_;
    begin = carry_.data() + carryBegin_;
    length = carry_.size() - carryBegin_;
    carryBegin_ = carry_.size();
    scanned_ = carryBegin_;
    ++lineCount_;
    return true;
}

// Records number, start and full length of the line that broke the limit. The length passed in
// covers what carry_ holds; when no line end was found yet, the loop adds the rest.
void TextFile::StopAtLongLine(uint64_t length, bool lineEndFound)
{
    // One-based, hence never 0 here, which lets NextLine use the number as its stop flag.
    longLine_.number = lineCount_ + 1;
    // Copied before carry_ is cleared, and cut to kLongLineStartSize bytes.
    longLine_.start.assign(carry_, carryBegin_, kLongLineStartSize);
    carry_.clear();
    carry_.shrink_to_fit();
    carryBegin_ = 0;
    scanned_ = 0;
    lastLine_ = LastLine::None;
    // The rest of the line is read in chunks and only counted.
    if (!lineEndFound && file_ != nullptr) {
        char chunk[kChunkSize * 16];
        for (;;) {
            if (fileSize_ >= 0 && consumed_ >= static_cast<uint64_t>(fileSize_)) {
                break;
            }
            const size_t count = std::fread(chunk, 1, sizeof chunk, file_);
            if (count == 0) {
                break;
            }
            consumed_ += count;
            bytesInBuffer_ = count;
            const char* found = line_ends::Find(chunk, chunk + count);
            if (found == chunk + count) {
                length += count;
                continue;
            }
            length += static_cast<uint64_t>(found - chunk);
            // The CR of a CR LF counts, as the line is counted up to its line feed.
            if (*found == '\r' && found + 1 == chunk + count) {
                // The chunk ends at the CR: the byte after it is still unread.
                const int after = std::fgetc(file_);
                consumed_ += after != EOF ? 1 : 0;
                length += after == '\n' ? 1 : 0;
            } else {
                // Adds 1 for CR LF and 0 for a lone line feed: a chunk starting "ab\r\n" adds 2
                // and then 1.
                length += line_ends::Length(found, chunk + count) - 1;
            }
            break;
        }
    }
    longLine_.length = length;
}

std::string_view TextFile::TakePushedBack()
{
    // The swap moves the line into viewHolder_, where the returned view stays valid until the next
    // pushed-back line is taken, and leaves pushedBack_ empty so that the next read goes on to the
    // file.
    viewHolder_.swap(pushedBack_);
    pushedBack_.clear();
    lastLine_ = LastLine::PushedBack;
    return viewHolder_;
}

// Takes back one line only: lastLine_ becomes None, so a second call without a read between does
// nothing.
void TextFile::UnreadLine()
{
    if (lastLine_ == LastLine::PushedBack) {
        pushedBack_ = viewHolder_;
    } else if (lastLine_ == LastLine::FromFile) {
        // Rewinding the offsets suffices because the returned bytes stay in carry_ until the next
        // FillBuffer. The line comes back untrimmed and under the same number.
        carryBegin_ = lastLineBegin_;
        scanned_ = lastLineBegin_;
        --lineCount_;
    }
    lastLine_ = LastLine::None;
}

bool TextFile::ReadLine(std::string& line, bool trim)
{
    // A pushed-back line is returned as it was stored; trim does not apply to it.
    if (!pushedBack_.empty()) {
        const std::string_view pushed = TakePushedBack();
        line.assign(pushed.data(), pushed.size());
        return true;
    }
    const char* begin = nullptr;
    size_t length = 0;
    if (!NextLine(begin, length)) {
        return false;
    }
    std::string_view text(begin, length);
    if (trim) {
        text = TrimmedView(text);
    }
    line.assign(text.data(), text.size());
    return true;
}

// Copies nothing from carry_: the view is good only until the next read, Close or opening. Callers
// that keep the text need ReadLine.
bool TextFile::ReadLineView(std::string_view& line, bool trim)
{
    if (!pushedBack_.empty()) {
        line = TakePushedBack();
        return true;
    }
    const char* begin = nullptr;
    size_t length = 0;
    if (!NextLine(begin, length)) {
        return false;
    }
    line = std::string_view(begin, length);
    if (trim) {
        line = TrimmedView(line);
    }
    return true;
}

void TextFile::RecordWriteError()
{
    // Only the first failure is recorded. It reads errno, so it must run directly after the failed
    // call.
    if (!writeError_) {
        writeError_ = true;
        error_ = "write failed: " + std::generic_category().message(errno);
    }
}

void TextFile::Write(std::string_view text)
{
    if (file_ == nullptr || writeError_ || text.empty()) {
        return;
    }
    // Cleared so that a short write which sets no errno does not report an older, unrelated error.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        RecordWriteError();
    }
}

void TextFile::WriteLine(std::string_view text)
{
    if (file_ == nullptr || writeError_) {
        return;
    }
    Write(text);
    // If writing the text failed, this call returns at once because writeError_ is set.
    Write("\r\n");
}

void TextFile::WriteEndOfFile()
{
    if (file_ == nullptr || writeError_) {
        return;
    }
    errno = 0;
    // Appends the single byte 0x1A with no line end, under the same sticky error rule as Write.
    if (std::fputc(0x1A, file_) == EOF) {
        RecordWriteError();
    }
}
