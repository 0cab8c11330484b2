/*
 * Identifies a file by device and inode, when it exists, and by its resolved path. Of gathers
 * both, IsSameFile accepts a match of either, and FileIdentityIndex does the same by lookup, with
 * one map for each. An empty path gives an identity that matches nothing, not even another empty
 * one.
 */
#include "util/FileIdentity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

FileIdentity FileIdentity::Of(const std::string& path)
{
    FileIdentity identity;
    if (path.empty()) {
        return identity;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        identity.exists_ = true;
        identity.device_ = static_cast<uint64_t>(status.st_dev);
        identity.inode_ = static_cast<uint64_t>(status.st_ino);
    }
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) {
        // Falls back step by step: first an absolute path tidied as text without following links,
        // then the given path tidied the same way.
        resolved = std::filesystem::absolute(path, error).lexically_normal();
        if (error) {
            resolved = std::filesystem::path(path).lexically_normal();
        }
    }
    identity.resolved_ = resolved.string();
    return identity;
}

bool FileIdentity::IsSameFile(const FileIdentity& other) const
{
    if (resolved_.empty() || other.resolved_.empty()) {
        return false;
    }
    // Catches hard links, whose paths differ. The path comparison below still matches when the
    // file was replaced and has a new inode.
    if (exists_ && other.exists_ && device_ == other.device_ && inode_ == other.inode_) {
        return true;
    }
    return resolved_ == other.resolved_;
}

void FileIdentityIndex::Clear()
{
    byPath_.clear();
    byInode_.clear();
}

void FileIdentityIndex::Add(const FileIdentity& file, size_t number)
{
    if (file.resolved_.empty()) {
        return;
    }
    // Keeps the highest number for a key whatever the order of the calls: 2, 5, then 3 leaves 5.
    auto keep = [number](size_t& held) {
        if (held == None || number > held) {
            held = number;
        }
    };
    keep(byPath_.try_emplace(file.resolved_, None).first->second);
    if (file.exists_) {
        keep(byInode_.try_emplace(DeviceInode{file.device_, file.inode_}, None).first->second);
    }
}

size_t FileIdentityIndex::Find(const FileIdentity& file) const
{
    if (file.resolved_.empty()) {
        return None;
    }
    size_t found = None;
    if (const auto byPath = byPath_.find(file.resolved_); byPath != byPath_.end()) {
        found = byPath->second;
    }
    if (file.exists_) {
        if (const auto byInode = byInode_.find(DeviceInode{file.device_, file.inode_}); byInode != byInode_.end()) {
            // Path and inode can lead to different entries; the higher number wins, as in Add.
            if (found == None || byInode->second > found) {
                found = byInode->second;
            }
        }
    }
    return found;
}
