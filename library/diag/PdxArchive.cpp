#include "diag/PdxArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace {

// The MS-DOS directory bit of an entry's external attributes.
constexpr zip_uint32_t kDosDirectory = 0x10;

// The bytes of an entry are read in blocks of this size.
constexpr uint64_t kReadBlockBytes = uint64_t(64) << 10;

// Deflate gives at most about 1032 bytes per compressed byte.
constexpr uint64_t kMaxDeflateRatio = 1100;

// The room an entry's content takes before its bytes arrive: its stated size
// as far as its compressed bytes can hold that much. Other methods can expand
// without such a bound; their content grows as the bytes arrive.
uint64_t RoomFor(const PdxArchive::Entry& entry)
{
    uint64_t plausible = 0;
    if (entry.compressionMethod == ZIP_CM_STORE) {
        plausible = entry.compressedSize;
    } else if (entry.compressionMethod == ZIP_CM_DEFLATE) {
        plausible = entry.compressedSize > (UINT64_MAX - kReadBlockBytes) / kMaxDeflateRatio
                        ? UINT64_MAX
                        : entry.compressedSize * kMaxDeflateRatio + kReadBlockBytes;
    }
    return std::min(entry.size, plausible);
}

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
    entry.compressionMethod = (stat.valid & ZIP_STAT_COMP_METHOD) != 0 ? int32_t(stat.comp_method) : -1;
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
    // The stated size is only a claim: the content takes room for it only as
    // far as the compressed bytes can hold it, and beyond grows as the data
    // arrives (its storage doubling), so that a small archive that states a
    // huge entry costs no more memory than the bytes it really holds, while a
    // large honest entry is read without copies.
    uint64_t total = 0;
    try {
        content.reserve(static_cast<size_t>(RoomFor(entry)));
        std::unique_ptr<char[]> block(new char[kReadBlockBytes]);
        while (total < entry.size) {
            const zip_int64_t got =
                zip_fread(file.Get(), block.get(), std::min<uint64_t>(kReadBlockBytes, entry.size - total));
            if (got < 0) {
                content.clear();
                return ReadStatus::Failed;
            }
            if (got == 0) {
                break;
            }
            content.append(block.get(), static_cast<size_t>(got));
            total += static_cast<uint64_t>(got);
        }
    } catch (const std::bad_alloc&) {
        content.clear();
        content.shrink_to_fit();
        return ReadStatus::Failed;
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
        content.shrink_to_fit();
        return ReadStatus::SizeMismatch;
    }
    return ReadStatus::Ok;
}

bool PdxEntryList::IdentityOf(const std::string& path, Identity& identity)
{
    std::error_code error;
    identity.size = std::filesystem::file_size(path, error);
    if (error) {
        return false;
    }
    identity.modified = std::filesystem::last_write_time(path, error);
    return !error;
}

bool PdxEntryList::Load(const char* path)
{
    const std::string wanted = path != nullptr ? path : "";
    Identity identity;
    const bool known = IdentityOf(wanted, identity);
    if (loaded_ && known && wanted == path_ && identity.size == identity_.size &&
        identity.modified == identity_.modified) {
        return true;
    }
    loaded_ = false;
    items_.clear();
    PdxArchive archive;
    if (path == nullptr || !archive.OpenFile(path)) {
        return false;
    }
    const uint64_t count = archive.GetEntryCount();
    items_.resize(static_cast<size_t>(count));
    for (uint64_t index = 0; index < count; ++index) {
        PdxArchive::Entry entry;
        Item& item = items_[static_cast<size_t>(index)];
        item.stated = archive.Stat(index, entry);
        if (item.stated) {
            item.name = std::move(entry.name);
        }
    }
    // A file whose identity cannot be told is read again on every call.
    loaded_ = known;
    path_ = wanted;
    identity_ = identity;
    return true;
}
