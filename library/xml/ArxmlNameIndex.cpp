/*
 * Maps a key, made of a SHORT-NAME text and the tag of the element holding it, to the elements
 * that carry it. Add only appends a record with the key's hash; BuildShard later reads all the
 * records and puts those whose hash falls to its shard into an open-addressing table, and Find
 * goes by the same hash to one shard and probes it. Concurrent BuildShard calls share the records
 * read-only and write one shard each, so adding must be over before they start and they must be
 * over before Find runs.
 */
#include "xml/ArxmlNameIndex.h"

#include "xml/NanoXML.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

constexpr std::string_view kShortName = "SHORT-NAME";
// Bytes of one block of a shard's key-text storage.
constexpr size_t kTextBlockSize = size_t(1) << 16;

// The SHORT-NAME child of each element asked for (null when none), each
// element's children searched once: many holders of a shared name below one
// element with a great many children cost one search of them.
class ShortNameCache {
public:
    const NanoXML* Of(const NanoXML* element)
    {
        const auto found = cache_.find(element);
        if (found != cache_.end()) {
            return found->second;
        }
        const NanoXML* shortName = element->FindChild(kShortName);
        // A null is stored too, so an element without a SHORT-NAME is not searched again.
        cache_.emplace(element, shortName);
        return shortName;
    }

private:
    std::unordered_map<const NanoXML*, const NanoXML*> cache_;
};

// "/" and the short name of each ancestor of the holder that has one,
// outermost first, then of the holder itself (whose SHORT-NAME is given).
std::string FullPath(const NanoXML* shortName, ShortNameCache& cache)
{
    // Gathered from the holder outwards and joined in reverse: "Sig" held below package "B" in
    // package "A" gives "/A/B/Sig". An ancestor without a SHORT-NAME adds no segment.
    std::vector<std::string> segments;
    segments.push_back(shortName->GetText());
    const NanoXML* holder = shortName->parent;
    for (const NanoXML* ancestor = holder != nullptr ? holder->parent : nullptr; ancestor != nullptr;
         ancestor = ancestor->parent) {
        if (const NanoXML* name = cache.Of(ancestor)) {
            segments.push_back(name->GetText());
        }
    }
    std::string path;
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        path += '/';
        path += *segment;
    }
    return path;
}

// Gives 16 for 5 and 64 for 33. The table length must be a power of two because Probe and Grow
// wrap with a mask instead of a division.
size_t PowerOfTwoAtLeast(size_t value)
{
    size_t power = 16;
    while (power < value) {
        power *= 2;
    }
    return power;
}

} // namespace

ArxmlNameIndex::ArxmlNameIndex() = default;

ArxmlNameIndex::~ArxmlNameIndex() = default;

size_t ArxmlNameIndex::Hash(std::string_view name, std::string_view ownerTag)
{
    const size_t first = std::hash<std::string_view>()(name);
    const size_t second = std::hash<std::string_view>()(ownerTag);
    return first ^ (second + 0x9E3779B97F4A7C15ull + (first << 6) + (first >> 2));
}

// The view points into the element or into scratch, so it holds only until that text changes or
// scratch is used again. Text without '&', and CDATA, is returned in place.
std::string_view ArxmlNameIndex::TextOf(const NanoXML* element, std::string& scratch)
{
    const NanoXmlString& text = element->text;
    if (!text.empty() && (element->IsCData() || text.find('&') == std::string::npos)) {
        return text;
    }
    scratch = element->GetText();
    return scratch;
}

void ArxmlNameIndex::Add(NanoXML* shortName)
{
    std::string scratch;
    const std::string_view name = TextOf(shortName, scratch);
    // Set elements keep their address when the set rehashes, so views of tags interned earlier
    // stay valid as more are added. A SHORT-NAME without a parent goes under the empty tag.
    const std::string_view ownerTag =
        *tags_.insert(shortName->parent != nullptr ? shortName->parent->name.str() : std::string()).first;
    records_.push_back(Record{shortName, ownerTag, Hash(name, ownerTag)});
}

// Scales the upper 32 bits to the range below the shard count: with 4 shards, an upper half of
// 0x80000000 gives shard 2.
size_t ArxmlNameIndex::ShardOf(size_t hash) const
{
    // The high half picks the shard, the low bits the slot within it.
    return static_cast<size_t>(((hash >> 32) * shards_.size()) >> 32);
}

void ArxmlNameIndex::PrepareShards(size_t shardCount)
{
    shards_.clear();
    shards_.resize(std::max<size_t>(shardCount, 1));
}

// A full block is left as it is and a new one begun, never reallocated, so the views held by
// entries stay valid. A text longer than kTextBlockSize gets a block of exactly its own size.
std::string_view ArxmlNameIndex::Shard::StoreText(std::string_view text)
{
    if (text.size() > textLeft) {
        const size_t size = std::max(kTextBlockSize, text.size());
        textBlocks.push_back(std::make_unique<char[]>(size));
        textNext = textBlocks.back().get();
        textLeft = size;
    }
    char* stored = textNext;
    // Before the first block exists textNext is null, which memcpy may not be given even for zero
    // bytes.
    if (!text.empty()) {
        std::memcpy(stored, text.data(), text.size());
    }
    textNext += text.size();
    textLeft -= text.size();
    return std::string_view(stored, text.size());
}

// Linear probing that ends only at the key or at an empty slot, so the table must have at least
// one empty slot; BuildShard keeps half of them free.
size_t ArxmlNameIndex::Shard::Probe(std::string_view name, std::string_view ownerTag, size_t hash) const
{
    const size_t mask = slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t taken = slots[slot];
        if (taken == 0) {
            return slot;
        }
        const Entry& entry = entries[taken - 1];
        if (entry.hash == hash && entry.name == name && entry.ownerTag == ownerTag) {
            return slot;
        }
    }
}

void ArxmlNameIndex::Shard::Grow()
{
    std::vector<uint32_t> grown(slots.size() * 2, 0);
    const size_t mask = grown.size() - 1;
    // The entries are distinct keys already, so each needs just a free slot and no text
    // comparison. Entry numbers do not change.
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t slot = entries[i].hash & mask;
        while (grown[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        grown[slot] = static_cast<uint32_t>(i + 1);
    }
    slots.swap(grown);
}

void ArxmlNameIndex::BuildShard(size_t shardIndex)
{
    if (shardIndex >= shards_.size()) {
        return;
    }
    Shard& shard = shards_[shardIndex];
    // An even share of the records: 1000 records in 4 shards give 251, thus 512 slots. A shard
    // that draws more distinct keys than that grows.
    const size_t expected = records_.size() / shards_.size() + 1;
    shard.slots.assign(PowerOfTwoAtLeast(2 * expected), 0);
    shard.entries.reserve(expected);
    std::string scratch;
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& record = records_[i];
        if (ShardOf(record.hash) != shardIndex) {
            continue;
        }
        const std::string_view name = TextOf(record.shortName, scratch);
        size_t slot = shard.Probe(name, record.ownerTag, record.hash);
        if (shard.slots[slot] == 0) {
            // At most half full, so that probes stay short.
            if (2 * (shard.entries.size() + 1) > shard.slots.size()) {
                shard.Grow();
                // Growing changes the mask, so the slot found before no longer applies.
                slot = shard.Probe(name, record.ownerTag, record.hash);
            }
            // The name is copied because the view may point into scratch, which the next record
            // overwrites.
            shard.entries.push_back(
                Entry{shard.StoreText(name), record.ownerTag, record.hash, record.shortName, kNotShared});
            shard.slots[slot] = static_cast<uint32_t>(shard.entries.size());
            continue;
        }
        Entry& entry = shard.entries[shard.slots[slot] - 1];
        // On the key's second holder, last still names the first one, so it is stored ahead of the
        // newcomer and the list stays in parse order.
        if (entry.shared == kNotShared) {
            entry.shared = static_cast<uint32_t>(shard.shared.size());
            shard.shared.emplace_back();
            shard.shared.back().shortNames.push_back(entry.last);
        }
        shard.shared[entry.shared].shortNames.push_back(record.shortName);
        entry.last = record.shortName;
    }
    // Paths are built only for shared keys, once all holders are known. The cache is local to this
    // call, so workers need no lock for it.
    ShortNameCache shortNames;
    for (SharedKey& key : shard.shared) {
        key.paths.reserve(key.shortNames.size());
        for (const NanoXML* shortName : key.shortNames) {
            key.paths.push_back(FullPath(shortName, shortNames));
        }
        key.byPath.resize(key.paths.size());
        for (size_t i = 0; i < key.byPath.size(); ++i) {
            key.byPath[i] = static_cast<uint32_t>(i);
        }
        const std::vector<std::string>& paths = key.paths;
        std::stable_sort(key.byPath.begin(), key.byPath.end(),
                         [&paths](uint32_t a, uint32_t b) { return paths[a] < paths[b]; });
    }
}

bool ArxmlNameIndex::Find(std::string_view name, std::string_view ownerTag, size_t hash, Holders& holders) const
{
    if (shards_.empty()) {
        return false;
    }
    const Shard& shard = shards_[ShardOf(hash)];
    // A shard prepared but not yet built has no slots, and Probe cannot run on an empty table.
    if (shard.slots.empty()) {
        return false;
    }
    const uint32_t taken = shard.slots[shard.Probe(name, ownerTag, hash)];
    if (taken == 0) {
        return false;
    }
    const Entry& entry = shard.entries[taken - 1];
    // The pointers lead into the shard's own arrays and hold until PrepareShards drops them.
    holders = Holders{};
    holders.last = entry.last;
    if (entry.shared != kNotShared) {
        const SharedKey& key = shard.shared[entry.shared];
        holders.shared = key.shortNames.data();
        holders.paths = key.paths.data();
        holders.byPath = key.byPath.data();
        holders.count = key.shortNames.size();
    }
    return true;
}
