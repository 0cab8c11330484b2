// A PDX archive (a ZIP archive) opened for reading: its entries' statistics
// and their bytes, taken into memory only. Nothing is ever written, and no
// path is ever made from an entry name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
    // (emptied first). A stated size of 0 reads nothing and is Ok.
    ReadStatus Read(uint64_t index, const Entry& entry, std::string& content) const;

private:
    zip* archive_ = nullptr; // owned
};
