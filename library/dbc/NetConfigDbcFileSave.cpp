// Saving of the DBC file object: the DBC writer behind a temporary file that
// replaces the target only when every byte was written.
#include "dbc/NetConfigDbcFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "dbc/DbcWriter.h"
#include "util/Platform.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

namespace {

namespace fs = std::filesystem;

// A file that exists and may not be written to: without any write
// permission (as a read-only file, whoever saves), or refused to this process.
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

} // namespace

bool NetConfigDbcFile::Save()
{
    return SaveAs(path_.c_str());
}

bool NetConfigDbcFile::SaveAs(const wchar_t* path)
{
    const std::wstring target = path ? path : L"";
    const std::string shownPath = ToNarrowString(target);
    if (static_cast<uint32_t>(status_) >= static_cast<uint32_t>(DbcLoadStatus::UnsupportedKeyword)) {
        // What was read is only the first part of the file.
        log_ += "ERROR: DBC file not saved, its load stopped early with status " +
                std::to_string(static_cast<uint32_t>(status_)) + ": " + shownPath + "\n";
        return false;
    }
    std::string narrowPath;
    if (platform::NarrowPath(target, narrowPath) && IsReadOnlyFile(narrowPath)) {
        log_ += "ERROR: DBC file not saved, the file is read-only: " + shownPath + "\n";
        return false;
    }
    TextFile textFile;
    if (!textFile.OpenReplacing(target)) {
        log_ += "ERROR: DBC file not saved: " + textFile.GetError() + "\n";
        return false;
    }
    WriteDbcFile(*this, textFile);
    if (!textFile.Close()) {
        log_ += "ERROR: DBC file not saved: " + textFile.GetError() + "\n";
        return false;
    }
    return true;
}

bool NetConfigDbcFile::SaveAs(const char* path)
{
    const std::wstring widePath = ToWideString(path ? path : "");
    return SaveAs(widePath.c_str());
}
