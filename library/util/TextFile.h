// A text file read line by line from 4096-byte chunks (or a text held in
// memory), or written line by line with CR LF line ends. Used by the DBC and
// LDF readers and writers. Lines may end in LF, CR LF or CR alone, also mixed
// in one file.
#pragma once

#include "util/AtomicFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

class TextFile {
public:
    static constexpr size_t kChunkSize = 4096;
    // The longest line the readers hold (without its line end): far above
    // any line of a real DBC or LDF file, far below what would exhaust memory.
    static constexpr size_t kDefaultLineLimit = size_t(1) << 20;
    // How much of a longer line is kept for the message about it.
    static constexpr size_t kLongLineStartSize = 200;

    // A line longer than the limit, at which reading stopped.
    struct LongLine {
        uint64_t number = 0;  // 1 for the first line
        uint64_t length = 0;  // bytes up to its line end (the CR of a CR LF counted), or to the end of the file
        std::string start;    // its first kLongLineStartSize bytes at most
    };

    TextFile() = default;
    // Closes a file still open. A replacing write that was not closed is
    // discarded: the target keeps its old content.
    ~TextFile();

    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Closes a file still open, then opens path with "rb" (read) or "wb+"
    // (write, truncating in place). Read mode takes the file size and opens
    // only a regular file (OpenFileForReading). All counters, the carry-over
    // and the pushed-back line are reset. False when the file cannot be
    // opened, with the reason in GetError.
    bool Open(const std::wstring& path, bool write);
    bool Open(const std::string& path, bool write);

    // Write mode through a temporary file next to path; Close renames it over
    // path only when every write succeeded. Writers of user files use this.
    bool OpenReplacing(const std::wstring& path);
    bool OpenReplacing(const std::string& path);

    // Reads the lines of a copy of text instead of a file's (texts held in
    // memory); closes a file still open and resets everything as Open does.
    // Close ends the text (and returns false: no file was open).
    void OpenText(std::string_view text);

    // Closes the file. False when none was open, or when a write, the flush,
    // the close or (replacing) the rename failed; GetError tells why.
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }

    // File offset at which the last chunk read began; 0 when the size is not
    // positive or nothing was read.
    int64_t GetPosition() const;

    // Size taken at Open in read mode; -1 when unknown.
    int64_t GetFileSize() const { return fileSize_; }

    // Lines taken from the file since Open (pushed-back lines do not count).
    uint64_t GetLineCount() const { return lineCount_; }

    // The next line without its line end (LF, CR LF or CR); lines up to the
    // line limit come whole, NUL bytes included. The pushed-back line comes first,
    // untrimmed and uncounted. trim removes ASCII whitespace at both ends.
    // False at the end of the file, with line unchanged, and also at a line
    // longer than the limit: reading stops there (GetLongLine), its bytes are
    // counted up to its line end but never held.
    bool ReadLine(std::string& line, bool trim);

    // As ReadLine, without copying: line stays valid until the next call on
    // this file.
    bool ReadLineView(std::string_view& line, bool trim);

    // The longest line ReadLine returns; kept over Open and Close.
    void SetLineLimit(size_t limit) { lineLimit_ = limit; }
    size_t GetLineLimit() const { return lineLimit_; }
    // The line longer than the limit at which reading stopped; null while
    // reading has not met one.
    const LongLine* GetLongLine() const { return longLine_.number != 0 ? &longLine_ : nullptr; }

    // The line that the next ReadLine returns before reading on.
    void PushBackLine(std::string line) { pushedBack_ = std::move(line); }
    const std::string& GetPushedBackLine() const { return pushedBack_; }

    // Gives back the line just read (a reader that read one line too many):
    // the next read returns it again and counts it again, unless it was a
    // pushed-back line, which comes back as such. Once per line read.
    void UnreadLine();

    // Writes text and CR LF when a file is open. A failure is kept: later
    // writes are skipped and Close returns false.
    void WriteLine(std::string_view text);

    // Writes text without a line end (texts that carry their own breaks).
    void Write(std::string_view text);

    // Writes the single byte 0x1A when a file is open.
    void WriteEndOfFile();

    // True once a write failed since Open.
    bool HasWriteError() const { return writeError_; }

    // Why Open, a write or Close failed ("" when nothing failed).
    const std::string& GetError() const { return error_; }

    // Reads the next chunk onto the carry-over text; false when no file is
    // open, the file size is reached or nothing was read.
    bool FillBuffer();

private:
    bool NextLine(const char*& begin, size_t& length);
    // Ends reading at the line that begins at carryBegin_ and is longer than
    // the limit: keeps its start, counts its bytes up to its line end (length
    // of it known so far; lineEndFound when that is all) and drops them.
    void StopAtLongLine(uint64_t length, bool lineEndFound);
    // The pushed-back line, kept in viewHolder_ so that it can be given back.
    std::string_view TakePushedBack();
    void ResetCounters();
    void RecordWriteError();

    FILE* file_ = nullptr;        // owned, except in replacing mode (owned by replacer_)
    uint64_t consumed_ = 0;       // bytes delivered by the reads so far
    int64_t fileSize_ = -1;
    std::string carry_;           // bytes read and not yet returned, from carryBegin_ on
    size_t carryBegin_ = 0;
    size_t scanned_ = 0;          // carry_ holds no CR or LF between carryBegin_ and here
    uint64_t bytesInBuffer_ = 0;  // count of the last read
    std::string pushedBack_;
    std::string viewHolder_;      // the pushed-back line last returned
    uint64_t lineCount_ = 0;
    size_t lineLimit_ = kDefaultLineLimit;
    LongLine longLine_;
    // The line last returned, for UnreadLine: none, from carry_ (starting at
    // lastLineBegin_) or the pushed-back line in viewHolder_.
    enum class LastLine { None, FromFile, PushedBack };
    LastLine lastLine_ = LastLine::None;
    size_t lastLineBegin_ = 0;
    bool writing_ = false;
    bool replacing_ = false;
    bool writeError_ = false;
    std::string error_;
    AtomicFileWriter replacer_;
};
