#include "util/FailedWorkspaces.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

void FailedWorkspaces::NoteLoad(const std::string& path, bool loaded)
{
    const std::filesystem::path loadedPath(path);
    auto same = [&loadedPath](const std::string& failed) {
        std::error_code error;
        return failed == loadedPath.native() || std::filesystem::equivalent(failed, loadedPath, error);
    };
    paths_.erase(std::remove_if(paths_.begin(), paths_.end(), same), paths_.end());
    if (!loaded) {
        paths_.push_back(path);
    }
}

bool FailedWorkspaces::Holds(const std::string& path) const
{
    if (paths_.empty() || path.empty()) {
        return false;
    }
    const std::filesystem::path target(path);
    for (const std::string& failed : paths_) {
        std::error_code error;
        if (std::filesystem::equivalent(failed, target, error)) {
            return true;
        }
    }
    return false;
}

std::string FailedWorkspaces::Refusal(const std::string& path) const
{
    return Holds(path) ? RefusalLine(path) : std::string();
}

std::string FailedWorkspaces::RefusalLine(const std::string& path)
{
    return "ERROR: Workspace file \"" + path +
           "\" was not saved: its load failed, and saving over it would put the part that was read in the place "
           "of the whole file.";
}
