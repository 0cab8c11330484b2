// A PDX archive (a ZIP archive) opened for reading: its entries' statistics
// and their bytes, taken into memory only. Nothing is ever written, and no
// path is ever made from an entry name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct zip;

class PdxArchive {
public:
    // What the central directory says of one entry.
    struct Entry {
        std::string name;            // the stored name bytes, unconverted
        uint64_t size = 0;           // uncompressed size as stated
        uint64_t compressedSize = 0;
        bool directory = false;      // name ends with "/" or external attribute bit 0x10
        bool encrypted = false;
        bool compressionReadable = true; // libzip can decompress the entry's method
        int32_t compressionMethod = -1;  // the ZIP method code; -1 when not stated
    };

    // Why Read took nothing.
    enum class ReadStatus {
        Ok,
        Refused,      // encrypted, or compressed in a way that cannot be read
        Failed,       // the data could not be read (damaged, checksum)
        SizeMismatch, // the bytes read differ from the stated size
    };

    PdxArchive() = default;
    ~PdxArchive();
    PdxArchive(const PdxArchive&) = delete;
    PdxArchive& operator=(const PdxArchive&) = delete;

    // Opens the archive at path (read only); false when it is no readable archive.
    bool OpenFile(const char* path);
    // Opens an archive held in memory; the bytes must outlive the archive.
    bool OpenMemory(const void* data, size_t size);
    void Close();
    bool IsOpen() const { return archive_ != nullptr; }

    // Number of entries, directories included; 0 when not open.
    uint64_t GetEntryCount() const;
    // The statistics of entry index; false when they cannot be read.
    bool Stat(uint64_t index, Entry& entry) const;
    // Reads the entry's bytes, exactly entry.size of them, into content
    // (emptied first). A stated size of 0 reads nothing and is Ok. The caller
    // bounds entry.size: the content takes room for it at once as far as the
    // compressed bytes can hold that much (stored, or deflated at most 1:1100).
    ReadStatus Read(uint64_t index, const Entry& entry, std::string& content) const;

private:
    zip* archive_ = nullptr; // owned
};

// The entry names of one archive file, read once and kept while the file
// stays the same (same size and modification time), so that listing the
// entries one by one opens the archive once instead of once per entry.
class PdxEntryList {
public:
    struct Item {
        std::string name;    // the stored name bytes; empty when not stated
        bool stated = false; // the entry's statistics could be read
    };

    // Makes the list that of the archive at path, reading it unless it is
    // held already; false (and an empty list) when it cannot be opened.
    bool Load(const char* path);
    uint64_t GetCount() const { return items_.size(); }
    // The entry at index; null when index is not below the count.
    const Item* Get(uint64_t index) const { return index < items_.size() ? &items_[index] : nullptr; }

private:
    // What tells that the file at path_ is still the one listed.
    struct Identity {
        uintmax_t size = 0;
        std::filesystem::file_time_type modified;
    };
    static bool IdentityOf(const std::string& path, Identity& identity);

    bool loaded_ = false;
    std::string path_;
    Identity identity_;
    std::vector<Item> items_;
};
