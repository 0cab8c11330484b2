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
    if (error || !fs::is_regular_file(status)) {
        return false;
    }
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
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
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

void AtomicFileWriter::Fail(const std::string& what, int errorNumber)
{
    failed_ = true;
    if (error_.empty()) {
        errorNumber_ = errorNumber;
        error_ = errorNumber != 0 ? what + ": " + ErrorText(errorNumber) : what;
    }
}

bool AtomicFileWriter::Open(const std::wstring& targetPath)
{
    std::string narrow;
    if (!platform::NarrowPath(targetPath, narrow)) {
        Discard();
        error_ = "path holds characters that are not bytes";
        return false;
    }
    return Open(narrow);
}

bool AtomicFileWriter::Open(const std::string& targetPath)
{
    Discard();
    error_.clear();
    errorNumber_ = 0;
    failed_ = false;
    if (targetPath.empty()) {
        error_ = "empty path";
        return false;
    }
    targetPath_ = targetPath;
    std::error_code ec;
    if (fs::is_symlink(targetPath_, ec)) {
        const fs::path resolved = fs::weakly_canonical(targetPath_, ec);
        if (!ec) {
            targetPath_ = resolved.string();
        }
    }
    if (fs::is_directory(targetPath_, ec)) {
        errorNumber_ = EISDIR;
        error_ = "cannot replace " + targetPath_ + ": " + ErrorText(EISDIR);
        return false;
    }
    // A rename would replace it although the file itself refuses writing.
    if (IsReadOnlyFile(targetPath_)) {
        errorNumber_ = EACCES;
        error_ = "cannot replace " + targetPath_ + ": the file is read-only";
        return false;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string candidate = targetPath_ + "." + TempSuffix() + ".tmp";
        errno = 0;
        // "x": fails when the name exists, so no other file is ever truncated.
        file_ = platform::OpenFile(candidate.c_str(), "wbx");
        if (file_ != nullptr) {
            tempPath_ = candidate;
            return true;
        }
        if (errno != EEXIST) {
            errorNumber_ = errno;
            error_ = "cannot create " + candidate + ": " + ErrorText(errorNumber_);
            return false;
        }
    }
    error_ = "cannot create a temporary file next to " + targetPath_;
    return false;
}

bool AtomicFileWriter::Write(const void* data, size_t size)
{
    if (file_ == nullptr) {
        return false;
    }
    if (size == 0) {
        return !failed_;
    }
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size) {
        Fail("cannot write " + tempPath_, errno);
        return false;
    }
    return !failed_;
}

bool AtomicFileWriter::Commit()
{
    if (file_ == nullptr) {
        if (error_.empty()) {
            error_ = "no file open";
        }
        return false;
    }
    errno = 0;
    if (std::fflush(file_) != 0) {
        Fail("cannot write " + tempPath_, errno);
    }
    if (std::ferror(file_) != 0) {
        Fail("cannot write " + tempPath_, errno);
    }
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        Fail("cannot close " + tempPath_, errno);
    }
    if (!failed_) {
        std::error_code ec;
        const fs::file_status target = fs::status(targetPath_, ec);
        if (!ec && fs::exists(target)) {
            fs::permissions(tempPath_, target.permissions(), fs::perm_options::replace, ec);
        }
        errno = 0;
        if (IsReadOnlyFile(targetPath_)) {
            Fail("cannot replace " + targetPath_ + ": the file is read-only", 0);
            errorNumber_ = EACCES;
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
    errorNumber_ = 0;
    return true;
}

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
