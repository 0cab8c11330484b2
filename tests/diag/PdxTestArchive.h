// ZIP archives written in the tests with libzip's writer, and changes of
// their bytes afterwards that no honest writer makes (a stated size that
// lies, an entry marked encrypted).
#pragma once

#include <zip.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace diagtest {

struct ArchiveEntry {
    enum class Kind { Stored, Deflated, Directory, Encrypted };
    std::string name;
    std::string data;
    Kind kind = Kind::Deflated;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline uint32_t Read32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

inline uint16_t Read16(const std::string& bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

inline void Write32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    }
}

// Calls change(bytes, headerOffset, isCentral) for the local and the central
// header of the named entry; false when the archive has no such entry.
template <typename Change>
bool ChangeHeaders(const std::string& path, const std::string& name, Change change)
{
    std::string bytes = ReadBytes(path);
    bool found = false;
    for (size_t at = 0; at + 46 <= bytes.size(); ++at) {
        const uint32_t signature = Read32(bytes, at);
        if (signature == 0x04034b50) { // local file header
            const uint16_t length = Read16(bytes, at + 26);
            if (at + 30 + length <= bytes.size() && bytes.compare(at + 30, length, name) == 0 &&
                length == name.size()) {
                change(bytes, at, false);
                found = true;
            }
        } else if (signature == 0x02014b50) { // central directory header
            const uint16_t length = Read16(bytes, at + 28);
            if (at + 46 + length <= bytes.size() && bytes.compare(at + 46, length, name) == 0 &&
                length == name.size()) {
                change(bytes, at, true);
                found = true;
            }
        }
    }
    WriteBytes(path, bytes);
    return found;
}

// Makes the headers state another uncompressed size for the entry.
inline bool SetStatedSize(const std::string& path, const std::string& name, uint32_t size)
{
    return ChangeHeaders(path, name, [size](std::string& bytes, size_t at, bool central) {
        Write32(bytes, at + (central ? 24 : 22), size);
    });
}

// Sets the "encrypted" bit of the entry's general purpose flags.
inline bool MarkEncrypted(const std::string& path, const std::string& name)
{
    return ChangeHeaders(path, name, [](std::string& bytes, size_t at, bool central) {
        bytes[at + (central ? 8 : 6)] = char(uint8_t(bytes[at + (central ? 8 : 6)]) | 1);
    });
}

// Writes the entries, in order, into a new archive at path; false on any
// libzip failure. An encrypted entry uses traditional PKWARE encryption when
// libzip can write it, else it is written stored and marked encrypted in its
// headers afterwards.
inline bool WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    std::vector<std::string> marked;
    for (const ArchiveEntry& entry : entries) {
        if (entry.kind == ArchiveEntry::Kind::Directory) {
            ok = ok && zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW) >= 0;
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index =
            source != nullptr ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW) : -1;
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            continue;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        const bool deflate = entry.kind == ArchiveEntry::Kind::Deflated;
        ok = ok && zip_set_file_compression(archive, at, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
        if (entry.kind == ArchiveEntry::Kind::Encrypted) {
            if (zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) != 0) {
                ok = ok && zip_file_set_encryption(archive, at, ZIP_EM_TRAD_PKWARE, "secret") == 0;
            } else {
                marked.push_back(entry.name);
            }
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    for (const std::string& name : marked) {
        ok = MarkEncrypted(path, name) && ok;
    }
    return ok;
}

} // namespace diagtest
