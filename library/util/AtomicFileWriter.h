// Replaces a file as a whole or not at all.
//
// The content goes to a temporary file in the target's folder; Commit checks
// every write, the flush and the close and only then renames the temporary
// file over the target. Any failure leaves the old target untouched and no
// temporary file behind. Used by every writer that writes over a user's file
// (DBC, LDF, workspace, configuration, exports).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// True for a file that exists and may not be written to: one without any
// write permission bit (a read-only file, whoever saves, root included), or
// one that this process is refused. AtomicFileWriter refuses to replace such
// a file (Open and Commit fail and the file is kept).
bool IsReadOnlyFile(const std::string& path);

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    // Discards a temporary file that was not committed.
    ~AtomicFileWriter();

    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file next to targetPath (a symbolic link is
    // followed, so the file it points to is replaced). Discards an earlier
    // uncommitted file first. False, with GetError, when it cannot be created,
    // or the target exists and is no regular file (a folder, FIFO, device or
    // socket is never replaced) or is a read-only file.
    bool Open(const std::string& targetPath);
    // The wide path converts byte for byte; a unit that is no byte fails.
    bool Open(const std::wstring& targetPath);

    bool IsOpen() const { return file_ != nullptr; }

    // The temporary file for stdio writers; not owned, null when not open.
    // Errors of writes made through it are caught by Commit.
    FILE* GetFile() const { return file_; }

    // Appends bytes; false when not open or the write failed. A failure is
    // kept and makes Commit fail.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // True when a write failed since Open.
    bool HasFailed() const { return failed_; }

    // Flushes and closes the temporary file, gives it the target's permissions
    // and renames it over the target. False, with GetError, when anything
    // failed since Open or the target has become read-only or no regular
    // file; the target is then unchanged.
    bool Commit();

    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

    // Why the last Open or Commit failed, naming the target ("cannot write
    // /x/a.dbc: Permission denied"); "" after success.
    const std::string& GetError() const { return error_; }
    // The reason alone ("Permission denied", "not a regular file"); "" after success.
    const std::string& GetReason() const { return reason_; }
    // The error number of that failure (0 after success or when it had none).
    int GetErrorNumber() const { return errorNumber_; }

    // The file that Commit replaces, and the temporary file while open.
    const std::string& GetTargetPath() const { return targetPath_; }
    const std::string& GetTempPath() const { return tempPath_; }

private:
    void Fail(const std::string& what, int errorNumber);
    // Sets the error of a failed Open or Commit: what, then the reason.
    void SetError(const std::string& what, int errorNumber, const std::string& reason);
    // True, with the error set, when the target exists and may not be
    // replaced: no regular file, or a read-only one.
    bool RefusesReplacing();

    FILE* file_ = nullptr;  // owned
    std::string targetPath_;
    std::string tempPath_;
    std::string error_;
    std::string reason_;
    int errorNumber_ = 0;
    bool failed_ = false;
};
