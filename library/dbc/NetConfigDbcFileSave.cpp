// Saving of the DBC file object: the DBC writer behind a temporary file that
// replaces the target only when every byte was written.
#include "dbc/NetConfigDbcFile.h"

#include <string>

#include "dbc/DbcWriter.h"
#include "util/AtomicFileWriter.h"
#include "util/CallWithoutThrow.h"
#include "util/Platform.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

bool NetConfigDbcFile::Save()
{
    return SaveAs(path_.c_str());
}

bool NetConfigDbcFile::SaveAs(const wchar_t* path)
{
    return CallWithoutThrow(false, [&] { return WriteFile(path); }, FailureLine(log_, "saving", path, "\n"));
}

bool NetConfigDbcFile::WriteFile(const wchar_t* path)
{
    if (RefusesWriting(path)) {
        return false;
    }
    const std::wstring target = path ? path : L"";
    const std::string shownPath = ToNarrowString(target);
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
    for (const std::string& note : saveNotes_) {
        log_ += "Warning: " + shownPath + ": " + note + "\n";
    }
    return true;
}

bool NetConfigDbcFile::RefusesWriting(const wchar_t* target)
{
    if (!LoadStoppedEarly()) {
        return false;
    }
    log_ += "ERROR: DBC file not saved, its load stopped early with status " +
            std::to_string(static_cast<uint32_t>(status_)) + ": " + ToNarrowString(target ? target : L"") + "\n";
    return true;
}

bool NetConfigDbcFile::SaveAs(const char* path)
{
    return CallWithoutThrow(
        false,
        [&] {
            const std::wstring widePath = ToWideString(path ? path : "");
            return SaveAs(widePath.c_str());
        },
        FailureLine(log_, "saving", path, "\n"));
}
