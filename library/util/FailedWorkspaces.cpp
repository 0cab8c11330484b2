/*
 * Remembers files by identity, in a list and in an index that holds each file's position in that
 * list. NoteLoad changes both together; Holds asks the index, and Refusal turns its answer into a
 * log line.
 */
#include "util/FailedWorkspaces.h"

#include "util/LogExcerpt.h"

#include <algorithm>

void FailedWorkspaces::NoteLoad(const std::string& path, bool loaded)
{
    // Taking a file's identity reads the file system: not for a good load
    // with no failed one to forget.
    if (loaded && files_.empty()) {
        return;
    }
    const FileIdentity file = FileIdentity::Of(path);
    // An earlier entry goes in either case: a good load ends the refusal, and a repeated failure
    // is added again below with its current identity.
    if (index_.Holds(file)) {
        // Rare: the list is made anew without the file.
        files_.erase(std::remove_if(files_.begin(), files_.end(),
                                    [&file](const FileIdentity& failed) { return failed.IsSameFile(file); }),
                     files_.end());
        // Erasing shifts the positions of later files, so the old index numbers no longer fit.
        index_.Clear();
        for (size_t i = 0; i < files_.size(); ++i) {
            index_.Add(files_[i], i);
        }
    }
    if (!loaded && file.Exists()) {
        index_.Add(file, files_.size());
        files_.push_back(file);
    }
}

void FailedWorkspaces::Clear()
{
    files_.clear();
    index_.Clear();
}

bool FailedWorkspaces::Holds(const std::string& path) const
{
    if (files_.empty() || path.empty()) {
        return false;
    }
    const FileIdentity target = FileIdentity::Of(path);
    // Where no file exists there is nothing to lose, so the write is not refused.
    return target.Exists() && index_.Holds(target);
}

std::string FailedWorkspaces::Refusal(const std::string& path) const
{
    return Holds(path) ? RefusalLine(path) : std::string();
}

std::string FailedWorkspaces::RefusalLine(const std::string& path)
{
    return "ERROR: Workspace file \"" + LogShownBytes(path) +
           "\" was not saved: its load failed, and saving over it would put the part that was read in the place "
           "of the whole file.";
}
