// The workspace files whose load failed, shared by a root object with every
// object of it that writes files: the root holds at most a part of such a
// file, so no write of it or of its objects may replace the file, until a
// load of it succeeds or the root is cleared.
#pragma once

#include "util/FileIdentity.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FailedWorkspaces {
public:
    // Forgets the file after a load of it that succeeded; keeps it after one
    // that failed, when it exists (a file that is not there was not read).
    void NoteLoad(const std::string& path, bool loaded);
    void Clear();
    // True when path names a file that exists and is one whose load failed
    // (the same file by any spelling of its path, FileIdentity).
    bool Holds(const std::string& path) const;
    // The line (without line end) that refuses a write to path; empty when
    // path may be written.
    std::string Refusal(const std::string& path) const;
    // The line itself; the path with its control bytes shown.
    static std::string RefusalLine(const std::string& path);

private:
    // Each taken when its load failed.
    std::vector<FileIdentity> files_;
    FileIdentityIndex index_;
};

// FailedWorkspaces::Refusal of failed, or empty without failed workspaces
// (an object made on its own, not by a root).
inline std::string WriteRefusal(const std::shared_ptr<const FailedWorkspaces>& failed, const std::string& path)
{
    return failed != nullptr ? failed->Refusal(path) : std::string();
}

// What a file-writing object of a root consults before it writes: the root's
// failed workspaces, none for an object made on its own.
class WorkspaceWriteGuard {
public:
    void SetFailedWorkspaces(std::shared_ptr<const FailedWorkspaces> failed) { failed_ = std::move(failed); }
    const std::shared_ptr<const FailedWorkspaces>& GetFailedWorkspaces() const { return failed_; }
    std::string WriteRefusal(const std::string& path) const { return ::WriteRefusal(failed_, path); }

private:
    std::shared_ptr<const FailedWorkspaces> failed_;
};

// Hands the failed workspaces to an object that writes files, when it is one
// that consults them (a WorkspaceWriteGuard).
template <typename Object>
void GuardWrites(Object& object, const std::shared_ptr<const FailedWorkspaces>& failed)
{
    if (auto* guard = dynamic_cast<WorkspaceWriteGuard*>(&object)) {
        guard->SetFailedWorkspaces(failed);
    }
}
