// The SHORT-NAME elements of an ARXML document by their text and the tag of
// the element that holds them. Recorded one by one while the document is
// parsed, then built into hash-partitioned shards that several threads fill
// at once (each its own shard), and then read by any number of threads.
// Every holder of a key is kept in parse order; the full path of each holder
// of a shared key is prepared with the shard, in an order that a path is
// found in by binary search, so that a name shared by many elements costs no
// scan of all their paths per look-up.
//
// The index points into the document and owns nothing in it: the recorded
// elements and their texts must stay as they are until the index is built.
#pragma once

#include "util/ChunkedList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class NanoXML;

class ArxmlNameIndex {
public:
    // What one key leads to.
    struct Holders {
        NanoXML* last = nullptr;              // the SHORT-NAME parsed last
        NanoXML* const* shared = nullptr;     // every SHORT-NAME of the key in parse order; null when only one
        const std::string* paths = nullptr;   // the full path of the holder of each, when shared
        const uint32_t* byPath = nullptr;     // positions in shared and paths, ordered by path (byte order)
        size_t count = 0;                     // entries of shared, paths and byPath
    };

    ArxmlNameIndex();
    ~ArxmlNameIndex();
    ArxmlNameIndex(const ArxmlNameIndex&) = delete;
    ArxmlNameIndex& operator=(const ArxmlNameIndex&) = delete;

    static size_t Hash(std::string_view name, std::string_view ownerTag);
    // NanoXML::GetText of the element, without a copy when the stored text
    // needs no decoding (scratch holds the copy otherwise).
    static std::string_view TextOf(const NanoXML* element, std::string& scratch);

    // Records a SHORT-NAME element (parsing thread only).
    void Add(NanoXML* shortName);
    size_t RecordCount() const { return records_.size(); }
    // Forgets the records from index count on (elements a failed parse took back).
    void TruncateRecords(size_t count) { records_.truncate(count); }
    // Puts replace(element) in place of each recorded SHORT-NAME and drops
    // the records for which it gives null. A replacement must have the same
    // text and holder tag as the element it replaces (its key stays). The
    // shards must be prepared and built again before the next Find.
    template <typename Visit>
    void ForEachRecord(Visit&& visit) const
    {
        for (size_t i = 0; i < records_.size(); ++i) {
            visit(records_[i].shortName);
        }
    }
    template <typename Replace>
    void ReplaceRecords(Replace&& replace)
    {
        ChunkedList<Record> kept;
        for (size_t i = 0; i < records_.size(); ++i) {
            Record record = records_[i];
            record.shortName = replace(record.shortName);
            if (record.shortName != nullptr) {
                kept.push_back(record);
            }
        }
        records_ = std::move(kept);
    }

    // Drops the shards built before and makes shardCount empty ones; then
    // BuildShard is called once for every shard, on any threads.
    void PrepareShards(size_t shardCount);
    size_t ShardCount() const { return shards_.size(); }
    // Fills one shard from the records whose key hash belongs to it.
    void BuildShard(size_t shard);

    // The holders of a key; false when no SHORT-NAME has it (or nothing is built).
    bool Find(std::string_view name, std::string_view ownerTag, size_t hash, Holders& holders) const;
    bool Find(std::string_view name, std::string_view ownerTag, Holders& holders) const
    {
        return Find(name, ownerTag, Hash(name, ownerTag), holders);
    }

private:
    struct Record {
        NanoXML* shortName = nullptr;
        std::string_view ownerTag; // interned
        size_t hash = 0;
    };
    struct Entry {
        std::string_view name;     // stored in the shard
        std::string_view ownerTag; // interned
        size_t hash;
        NanoXML* last;
        uint32_t shared;           // index into the shard's shared keys, or kNotShared
    };
    struct SharedKey {
        std::vector<NanoXML*> shortNames;
        std::vector<std::string> paths;
        std::vector<uint32_t> byPath;
    };
    // Each on cache lines of its own: the workers fill their shards at once.
    struct alignas(64) Shard {
        std::vector<uint32_t> slots;  // entry index + 1; 0 for an empty slot; a power of two long
        std::vector<Entry> entries;
        std::vector<SharedKey> shared;
        std::vector<std::unique_ptr<char[]>> textBlocks;
        char* textNext = nullptr;
        size_t textLeft = 0;

        std::string_view StoreText(std::string_view text);
        // The slot of the key, or of the empty slot where it belongs.
        size_t Probe(std::string_view name, std::string_view ownerTag, size_t hash) const;
        void Grow();
    };
    static constexpr uint32_t kNotShared = UINT32_MAX;

    size_t ShardOf(size_t hash) const;

    ChunkedList<Record> records_;
    std::unordered_set<std::string> tags_;
    std::vector<Shard> shards_;
};
