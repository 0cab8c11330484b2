#include "diag/PdxArchive.h"

#include <zip.h>

#include <new>

namespace {

// The MS-DOS directory bit of an entry's external attributes.
constexpr zip_uint32_t kDosDirectory = 0x10;

// Closes a file of the archive on every path.
class OpenEntry {
public:
    explicit OpenEntry(zip_file_t* file) : file_(file) {}
    ~OpenEntry()
    {
        if (file_ != nullptr) {
            zip_fclose(file_);
        }
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;

    zip_file_t* Get() const { return file_; }

private:
    zip_file_t* file_;
};

} // namespace

PdxArchive::~PdxArchive()
{
    Close();
}

bool PdxArchive::OpenFile(const char* path)
{
    Close();
    if (path == nullptr) {
        return false;
    }
    int error = 0;
    archive_ = zip_open(path, ZIP_RDONLY, &error);
    return archive_ != nullptr;
}

bool PdxArchive::OpenMemory(const void* data, size_t size)
{
    Close();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source != nullptr) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (archive_ == nullptr) {
            zip_source_free(source);
        }
    }
    zip_error_fini(&error);
    return archive_ != nullptr;
}

void PdxArchive::Close()
{
    if (archive_ != nullptr) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
}

uint64_t PdxArchive::GetEntryCount() const
{
    if (archive_ == nullptr) {
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    return count > 0 ? static_cast<uint64_t>(count) : 0;
}

bool PdxArchive::Stat(uint64_t index, Entry& entry) const
{
    if (archive_ == nullptr) {
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, ZIP_FL_ENC_RAW, &stat) != 0) {
        return false;
    }
    constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    if ((stat.valid & kNeeded) != kNeeded || stat.name == nullptr) {
        return false;
    }
    entry.name = stat.name;
    entry.size = stat.size;
    entry.compressedSize = stat.comp_size;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) != 0) {
        attributes = 0;
    }
    entry.directory = (!entry.name.empty() && entry.name.back() == '/') || (attributes & kDosDirectory) != 0;
    entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE;
    entry.compressionReadable =
        (stat.valid & ZIP_STAT_COMP_METHOD) != 0 && zip_compression_method_supported(stat.comp_method, 0) != 0;
    return true;
}

PdxArchive::ReadStatus PdxArchive::Read(uint64_t index, const Entry& entry, std::string& content) const
{
    content.clear();
    if (archive_ == nullptr) {
        return ReadStatus::Failed;
    }
    if (entry.encrypted || !entry.compressionReadable) {
        return ReadStatus::Refused;
    }
    if (entry.size == 0) {
        return ReadStatus::Ok;
    }
    OpenEntry file(zip_fopen_index(archive_, index, 0));
    if (file.Get() == nullptr) {
        return ReadStatus::Failed;
    }
    try {
        content.resize(static_cast<size_t>(entry.size));
    } catch (const std::bad_alloc&) {
        content.clear();
        return ReadStatus::Failed;
    }
    uint64_t total = 0;
    while (total < entry.size) {
        const zip_int64_t got = zip_fread(file.Get(), &content[static_cast<size_t>(total)], entry.size - total);
        if (got < 0) {
            content.clear();
            return ReadStatus::Failed;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<uint64_t>(got);
    }
    // One byte more shows data beyond the stated size; reading to the end
    // also checks the entry's checksum.
    char beyond = 0;
    const zip_int64_t extra = total == entry.size ? zip_fread(file.Get(), &beyond, 1) : 0;
    if (extra < 0) {
        content.clear();
        return ReadStatus::Failed;
    }
    if (total != entry.size || extra > 0) {
        content.clear();
        return ReadStatus::SizeMismatch;
    }
    return ReadStatus::Ok;
}
