// Which file a path names, taken once when the path is loaded, so that "the
// same file" is judged alike wherever it is asked and without touching the
// file system again: two paths name the same file when both name files that
// exist and are one file of one device (as std::filesystem::equivalent
// judges it, hard links and symbolic links included), or when they resolve to
// one path (symbolic links followed, "." and ".." taken out), which also holds
// for a file that was replaced, or is gone, since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class FileIdentity {
public:
    FileIdentity() = default;
    // The identity of the file at path now; an empty path names no file.
    static FileIdentity Of(const std::string& path);

    bool IsSameFile(const FileIdentity& other) const;
    // A file that existed when the identity was taken.
    bool Exists() const { return exists_; }
    // The path resolved: absolute, links followed as far as it exists, and
    // lexically normal beyond; empty for an empty path.
    const std::string& GetResolvedPath() const { return resolved_; }

private:
    friend class FileIdentityIndex;
    std::string resolved_;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    bool exists_ = false;
};

// Files by identity, each with a number (a place in a list): finds the
// greatest number of the entries that are the same file as a given one in
// constant time, so that a list of N files is matched in N steps.
class FileIdentityIndex {
public:
    static constexpr size_t None = static_cast<size_t>(-1);

    void Clear();
    // Adds the file with its number; a greater number of the same file wins.
    void Add(const FileIdentity& file, size_t number);
    // The greatest number of the files added that are the same file; None when none is.
    size_t Find(const FileIdentity& file) const;
    bool Holds(const FileIdentity& file) const { return Find(file) != None; }

private:
    struct DeviceInode {
        uint64_t device;
        uint64_t inode;
        bool operator==(const DeviceInode& other) const { return device == other.device && inode == other.inode; }
    };
    struct DeviceInodeHash {
        size_t operator()(const DeviceInode& key) const
        {
            return std::hash<uint64_t>()(key.inode) * 31 + std::hash<uint64_t>()(key.device);
        }
    };
    std::unordered_map<std::string, size_t> byPath_;
    std::unordered_map<DeviceInode, size_t, DeviceInodeHash> byInode_;
};
