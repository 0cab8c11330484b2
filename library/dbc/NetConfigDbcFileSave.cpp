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
#include "util/LogExcerpt.h"

// Takes the same route as SaveAs with a path, so saving in place passes every check that saving
// elsewhere does.
bool NetConfigDbcFile::Save()
{
    return SaveAs(path_.c_str());
}

// An exception thrown in WriteFile ends here as the result false, with the failure line for the
// log.
bool NetConfigDbcFile::SaveAs(const wchar_t* path)
{
    return CallWithoutThrow(false, [&] { return WriteFile(path); }, FailureLine(log_, "saving", path, "\n"));
}

// All refusals are decided before OpenReplacing, so a refused save never opens the target. Keep
// new checks above that call.
bool NetConfigDbcFile::WriteFile(const wchar_t* path)
{
    if (RefusesWriting(path)) {
        return false;
    }
    // A null path becomes an empty one, since a std::wstring must not be built from null.
    const std::wstring target = path ? path : L"";
    const std::string shownPath = ToNarrowString(target);
    const std::string refusal = WriteRefusal(shownPath);
    if (!refusal.empty()) {
        AppendLogLine(log_, refusal + "\n");
        return false;
    }
    std::string narrowPath;
    // When NarrowPath returns false, the read-only test is skipped and the save goes on.
    if (platform::NarrowPath(target, narrowPath) && IsReadOnlyFile(narrowPath)) {
        AppendLogLine(log_, "ERROR: DBC file not saved, the file is read-only: " + shownPath + "\n");
        return false;
    }
    const DbcWriteCheck check = CheckDbcWrite(*this);
    if (!check.refusal.empty()) {
        AppendLogLine(log_, "ERROR: DBC file not saved, " + check.refusal + ": " + shownPath + "\n");
        return false;
    }
    TextFile textFile;
    if (!textFile.OpenReplacing(target)) {
        AppendLogLine(log_, "ERROR: DBC file not saved: " + textFile.GetError() + "\n");
        return false;
    }
    WriteDbcFile(*this, textFile);
    // WriteDbcFile hands back no result here, so success may be reported only after Close has
    // returned true.
    if (!textFile.Close()) {
        AppendLogLine(log_, "ERROR: DBC file not saved: " + textFile.GetError() + "\n");
        return false;
    }
    // The warnings wait until after Close, so they are logged only for a file that was saved.
    if (check.emptied > 0) {
        AppendLogLine(log_, "Warning: " + shownPath + ": " + std::to_string(check.emptied) +
                                (check.emptied == 1 ? " object emptied by Clear was not written.\n"
                                                    : " objects emptied by Clear were not written.\n"));
    }
    for (const std::string& note : CurrentSaveNotes()) {
        AppendLogLine(log_, "Warning: " + shownPath + ": " + note + "\n");
    }
    return true;
}

bool NetConfigDbcFile::RefusesWriting(const wchar_t* target)
{
    if (!LoadStoppedEarly()) {
        return false;
    }
    // A load that did not stop on a statement (a workspace element that was
    // not read whole) has no status to name.
    std::string line = "ERROR: DBC file not saved, its load stopped early";
    // This relies on the numeric order of DbcLoadStatus: a value below UnsupportedKeyword adds no
    // number to the line.
    if (static_cast<uint32_t>(status_) >= static_cast<uint32_t>(DbcLoadStatus::UnsupportedKeyword)) {
        line += " with status " + std::to_string(static_cast<uint32_t>(status_));
    }
    line += ": " + ToNarrowString(target ? target : L"") + "\n";
    AppendLogLine(log_, line);
    return true;
}

// An empty line logs nothing, but the load still counts as failed.
void NetConfigDbcFile::FailLoad(std::string_view line)
{
    if (!line.empty()) {
        AppendLogLine(log_, std::string(line) + "\n");
    }
    lastLoadResult_ = false;
}

bool NetConfigDbcFile::SaveAs(const char* path)
{
    // The conversion to wide text can throw too, so it runs inside this guard. Exceptions from
    // WriteFile are already turned into false by the inner SaveAs.
    return CallWithoutThrow(
        false,
        [&] {
            const std::wstring widePath = ToWideString(path ? path : "");
            return SaveAs(widePath.c_str());
        },
        FailureLine(log_, "saving", path, "\n"));
}
