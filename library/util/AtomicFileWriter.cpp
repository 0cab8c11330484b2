/*
 * Replaces a file as a whole: the data goes to a temporary file beside the target, and only a
 * successful Commit renames it over the target. The calls run Open, Write as often as needed, then
 * Commit; Discard, which the destructor and each new Open also call, drops an unfinished file. A
 * failure while writing is remembered in failed_, so Commit removes the temporary file instead of
 * renaming it, and the first error text is the one kept.
 */
#include "util/AtomicFileWriter.h"

#include "util/Platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A suffix that differs between processes and between calls, so writers of
// the same target never share a temporary file; the exclusive open still
// refuses a name that exists.
std::string TempSuffix()
{
    static std::atomic<uint32_t> counter{0};
    // Seeded once per process; the counter then makes the input of the mixing steps differ from
    // call to call.
    static const uint64_t seed = [] {
        std::random_device device;
        const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return (static_cast<uint64_t>(device()) << 32) ^ device() ^ now;
    }();
    uint64_t value = seed + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
    value ^= value >> 31;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 29;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += digits[value % 36];
        value /= 36;
    }
    return suffix;
}

std::string ErrorText(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

} // namespace

bool IsReadOnlyFile(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // The probe below opens for appending, which would create a missing file, so only an existing
    // regular file gets that far.
    if (error || !fs::is_regular_file(status)) {
        return false;
    }
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Checked before the probe because a privileged user can open a file that has no write
    // permission at all.
    if ((status.permissions() & anyWrite) == fs::perms::none) {
        return true;
    }
    // Appending nothing changes neither the content nor the time stamps.
    errno = 0;
    std::FILE* probe = platform::OpenFile(path.c_str(), "ab");
    if (probe) {
        std::fclose(probe);
        return false;
    }
    // Other failures, such as too many open files, say nothing about the file and do not count as
    // read-only.
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

void AtomicFileWriter::SetError(const std::string& what, int errorNumber, const std::string& reason)
{
    errorNumber_ = errorNumber;
    // Without a reason of its own, the whole text is the reason.
    reason_ = reason.empty() ? what : reason;
    error_ = reason.empty() ? what : what + ": " + reason;
}

void AtomicFileWriter::Fail(const std::string& what, int errorNumber)
{
    failed_ = true;
    // Later failures are often consequences of the first, so they set failed_ but leave its text
    // in place.
    if (error_.empty()) {
        SetError(what, errorNumber, errorNumber != 0 ? ErrorText(errorNumber) : std::string());
    }
}

bool AtomicFileWriter::Open(const std::wstring& targetPath)
{
    std::string narrow;
    if (!platform::NarrowPath(targetPath, narrow)) {
        Discard();
        SetError("cannot write", 0, "the path holds characters that are not bytes");
        return false;
    }
    return Open(narrow);
}

// Sets the error text itself when it returns true, so callers only have to stop.
bool AtomicFileWriter::RefusesReplacing()
{
    std::error_code ec;
    const fs::file_status status = fs::status(targetPath_, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) {
        // A missing target is made; one that cannot be looked at fails on its own.
        if (!IsReadOnlyFile(targetPath_)) {
            return false;
        }
        // A rename would replace it although the file itself refuses writing.
        SetError("cannot replace " + targetPath_, EACCES, "the file is read-only");
        return true;
    }
    // A rename would put a file in the place of a FIFO or a device; a folder refuses it anyway.
    if (fs::is_directory(status)) {
        SetError("cannot replace " + targetPath_, EISDIR, ErrorText(EISDIR));
    } else {
        SetError("cannot replace " + targetPath_, EINVAL, "not a regular file");
    }
    return true;
}

bool AtomicFileWriter::Open(const std::string& targetPath)
{
    Discard();
    error_.clear();
    reason_.clear();
    errorNumber_ = 0;
    failed_ = false;
    if (targetPath.empty()) {
        SetError("cannot write", 0, "empty path");
        return false;
    }
    targetPath_ = targetPath;
    std::error_code ec;
    // Renaming over a symbolic link would replace the link and leave the file it points to
    // unchanged, so the link is resolved first. If that fails, the path stays as given.
    if (fs::is_symlink(targetPath_, ec)) {
        const fs::path resolved = fs::weakly_canonical(targetPath_, ec);
        if (!ec) {
            targetPath_ = resolved.string();
        }
    }
    if (RefusesReplacing()) {
        return false;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The same folder keeps the temporary file on the target's file system, which rename
        // needs.
        const std::string candidate = targetPath_ + "." + TempSuffix() + ".tmp";
        errno = 0;
        // "x": fails when the name exists, so no other file is ever truncated.
        file_ = platform::OpenFile(candidate.c_str(), "wbx");
        if (file_ != nullptr) {
            tempPath_ = candidate;
            return true;
        }
        // Only a name already taken is worth another try; any other error would come back. The
        // number is saved before the strings are built, since that may change errno.
        if (errno != EEXIST) {
            const int error = errno;
            SetError("cannot write " + targetPath_, error, ErrorText(error));
            return false;
        }
    }
    SetError("cannot write " + targetPath_, EEXIST, "no free name for a temporary file beside it");
    return false;
}

bool AtomicFileWriter::Write(const void* data, size_t size)
{
    if (file_ == nullptr) {
        return false;
    }
    // Returns before data is used, so a null pointer is fine with size 0.
    if (size == 0) {
        return !failed_;
    }
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) {
        Fail("cannot write " + targetPath_, errno);
        return false;
    }
    return !failed_;
}

bool AtomicFileWriter::Commit()
{
    if (file_ == nullptr) {
        // After a failed Open the error from there is kept.
        if (error_.empty()) {
            error_ = "no file open";
        }
        return false;
    }
    errno = 0;
    // Buffered data may reach the disk only here, so a full disk can show up now although each
    // Write returned true.
    if (std::fflush(file_) != 0) {
        Fail("cannot write " + targetPath_, errno);
    }
    if (std::ferror(file_) != 0) {
        Fail("cannot write " + targetPath_, errno);
    }
    errno = 0;
    const int closed = std::fclose(file_);
    // The stream is gone even when fclose fails, so the pointer is cleared at once and Discard
    // cannot close it again.
    file_ = nullptr;
    if (closed != 0) {
        Fail("cannot write " + targetPath_, errno);
    }
    if (!failed_) {
        std::error_code ec;
        const fs::file_status target = fs::status(targetPath_, ec);
        // The rename brings the temporary file's permissions along, so those of an existing target
        // are copied first. If copying fails, the commit still goes on.
        if (!ec && fs::exists(target)) {
            fs::permissions(tempPath_, target.permissions(), fs::perm_options::replace, ec);
        }
        errno = 0;
        // Asked again because the target may have changed since Open.
        if (RefusesReplacing()) {
            failed_ = true;
        } else if (std::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
            Fail("cannot replace " + targetPath_, errno);
        }
    }
    if (failed_) {
        std::remove(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    tempPath_.clear();
    error_.clear();
    reason_.clear();
    errorNumber_ = 0;
    return true;
}

// Closes before removing, because Windows does not delete a file that is open this way. The error
// text is left alone, and a second call does nothing.
void AtomicFileWriter::Discard()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        std::remove(tempPath_.c_str());
        tempPath_.clear();
    }
}
