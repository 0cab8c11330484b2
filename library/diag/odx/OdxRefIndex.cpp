/*
 * Indexes ODX elements by ID and by short name, each entry filed under the short name of its
 * enclosing layer, and queues the references it meets for later work. Adding appends to ids_ and
 * shortNames_ and clears prepared_; the next public look-up runs Prepare, which ranks the layer
 * names and rebuilds the hash tables of both maps. Look-ups try the exact name and layer first and
 * then looser matches. Among entries of one key the last indexed wins, unless the caller prefers a
 * source that has its own.
 */
#include "diag/odx/OdxRefIndex.h"

#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// A tag that ends in "-SNREF" ends in "NREF" and not in "-REF", so no tag matches both suffixes
// and the order of the tests does not matter.
constexpr std::string_view kIdRefSuffix = "-REF";
constexpr std::string_view kSnRefSuffix = "-SNREF";

// An attribute that is present but empty counts as missing.
bool HasValue(const NanoXML* element, std::string_view attribute)
{
    const NanoXmlString* value = element->FindAttribute(attribute);
    return value != nullptr && !value->empty();
}

std::string FirstShortNameText(const NanoXML* element)
{
    const NanoXML* shortName = element->FindChild(std::string_view("SHORT-NAME"));
    return shortName != nullptr ? shortName->GetText() : std::string();
}

} // namespace

// Each length listed is above 0, so reading tag[0] is valid even though an empty tag may be passed
// in. A new kind must go under the case of its exact length, and that length must also be listed
// in KindOfTag.
bool IsOdxLayerKind(std::string_view tag)
{
    // Asked for every element: by length first, and the first letter before
    // the comparison.
    const auto is = [tag](std::string_view kind) { return tag[0] == kind[0] && tag == kind; };
    switch (tag.size()) {
    case 8:
        return is("PROTOCOL");
    case 10:
        return is("PROT-STACK");
    case 11:
        return is("ECU-VARIANT");
    case 12:
        return is("BASE-VARIANT");
    case 13:
        return is("COMPARAM-SPEC");
    case 15:
        return is("ECU-SHARED-DATA") || is("COMPARAM-SUBSET");
    case 16:
        return is("FUNCTIONAL-GROUP");
    default:
        return false;
    }
}

// The search starts at the element itself, so a layer element is its own enclosing layer.
const NanoXML* EnclosingOdxLayer(const NanoXML* element)
{
    for (; element != nullptr; element = element->GetParent()) {
        if (IsOdxLayerKind(element->GetName())) {
            return element;
        }
    }
    return nullptr;
}

OdxRefIndex::TagKind OdxRefIndex::KindOfTag(std::string_view tag)
{
    // Asked for every element: by length first, and the first letter before
    // the comparison.
    const auto is = [tag](std::string_view name) { return tag[0] == name[0] && tag == name; };
    switch (tag.size()) {
    case 4:
        return is("DTCS") ? TagKind::DtcList : TagKind::Other;
    case 10:
        return is("SHORT-NAME") ? TagKind::ShortName : is("PROT-STACK") ? TagKind::Layer : TagKind::Other;
    case 20:
        return is("DIAG-LAYER-CONTAINER") ? TagKind::Container : TagKind::Other;
    // These are the remaining lengths that IsOdxLayerKind knows. Length 10 is handled above
    // because it is shared with SHORT-NAME, so PROT-STACK has to be tested there.
    case 8:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
        return IsOdxLayerKind(tag) ? TagKind::Layer : TagKind::Other;
    default:
        return TagKind::Other;
    }
}

// Gives the child of the ODX element that the element lies in, not the ODX element itself. Without
// an ODX above it, the topmost ancestor stands for the document.
const NanoXML* GetOdxDocumentOf(const NanoXML* element)
{
    if (element == nullptr) {
        return nullptr;
    }
    while (element->GetParent() != nullptr && element->GetParent()->GetName() != "ODX") {
        element = element->GetParent();
    }
    return element;
}

// Compares the name first, so that in an ordered container the keys of one name lie together, in
// order of their layers.
bool OdxRefKey::operator<(const OdxRefKey& other) const
{
    const int byName = name.compare(other.name);
    return byName != 0 ? byName < 0 : layer < other.layer;
}

OdxRefIndex::OdxRefIndex()
{
    // The empty name takes index 0, which AddElement and AddSubtree use for elements outside any
    // layer. It must be interned before any other name.
    InternLayer("");
}

OdxRefIndex::~OdxRefIndex() = default;

// ---- Indexing ---------------------------------------------------------------------------------

OdxRefKind OdxRefIndex::ClassifyReference(const NanoXML* element)
{
    // AddElementIn applies the same rules to attributes it has already gathered, so a change here
    // has to be made there too.
    if (element == nullptr) {
        return OdxRefKind::NotReference;
    }
    const NanoXmlString& tag = element->GetName();
    if (EndsWith(tag, kSnRefSuffix)) {
        return HasValue(element, "SHORT-NAME") ? OdxRefKind::SnRef : OdxRefKind::NotReference;
    }
    if (EndsWith(tag, kIdRefSuffix)) {
        return HasValue(element, "ID-REF") ? OdxRefKind::IdRef : OdxRefKind::NotReference;
    }
    return OdxRefKind::NotReference;
}

std::string OdxRefIndex::GetLayerShortName(const NanoXML* element)
{
    const NanoXML* layer = EnclosingOdxLayer(element);
    return layer != nullptr ? FirstShortNameText(layer) : std::string();
}

OdxRefKey OdxRefIndex::MakeKey(std::string name, const NanoXML* element)
{
    return OdxRefKey{std::move(name), GetLayerShortName(element)};
}

// Gives each distinct layer name one index, counted up from 0. An index keeps its value, while the
// rank derived from it can change with each Prepare.
uint32_t OdxRefIndex::InternLayer(std::string_view name)
{
    const auto found = layerByName_.find(name);
    if (found != layerByName_.end()) {
        return found->second;
    }
    const auto index = static_cast<uint32_t>(layerNames_.size());
    layerNames_.emplace_back(name);
    layerByName_.emplace(layerNames_.back(), index);
    // A new name can shift the ranks of the others, and rankOfLayer_ has no place for the new
    // index until Prepare has run.
    prepared_ = false;
    return index;
}

// The result points either into the element or into ownedTexts_, which keeps decoded texts alive
// for the index. An element's text must therefore stay unchanged while the view is in use.
std::string_view OdxRefIndex::StoredText(const NanoXML* element)
{
    // GetText's result without a copy where it equals the stored text.
    const NanoXmlString& raw = element->text;
    if (!raw.empty() && (element->IsCData() || raw.find('&') == std::string::npos)) {
        return raw;
    }
    std::string decoded = element->GetText();
    if (decoded.empty()) {
        return {};
    }
    ownedTexts_.push_back(std::move(decoded));
    return ownedTexts_.back();
}

// Remembers the index by element, so that a layer's SHORT-NAME is searched for once however many
// elements lie in it. Layers of the same name share an index, and a layer without a SHORT-NAME
// gets that of the empty name.
uint32_t OdxRefIndex::LayerOfLayerElement(const NanoXML* layer)
{
    const auto found = layerOfElement_.find(layer);
    if (found != layerOfElement_.end()) {
        return found->second;
    }
    const NanoXML* shortName = layer->FindChild(std::string_view("SHORT-NAME"));
    const uint32_t index = InternLayer(shortName != nullptr ? StoredText(shortName) : std::string_view());
    layerOfElement_.emplace(layer, index);
    return index;
}

void OdxRefIndex::AddElementIn(NanoXML* element, uint32_t layer, TagKind tagKind)
{
    // Most elements have no attribute at all, and so neither an ID nor a
    // reference. The others have their ID and the names a reference is
    // classified by found in one walk over the attributes (the first of each
    // name, as FindAttribute gives it).
    const NanoXmlString* id = nullptr;
    const NanoXmlString* idRef = nullptr;
    const NanoXmlString* shortName = nullptr;
    for (const NanoXmlAttribute* attribute : element->attributes) {
        const NanoXmlString& name = attribute->name;
        switch (name.size()) {
        case 2:
            if (id == nullptr && name == "ID") {
                id = &attribute->value;
            }
            break;
        case 6:
            if (idRef == nullptr && name == "ID-REF") {
                idRef = &attribute->value;
            }
            break;
        case 10:
            if (shortName == nullptr && name == "SHORT-NAME") {
                shortName = &attribute->value;
            }
            break;
        default:
            break;
        }
    }
    // Duplicate IDs are all kept; which one counts is decided at look-up.
    if (id != nullptr && !id->empty()) {
        AddEntry(ids_, *id, layer, element);
    }
    ++indexed_;
    const NanoXmlString& tag = element->GetName();
    if (tagKind == TagKind::ShortName) {
        AddEntry(shortNames_, StoredText(element), layer, element);
    } else if (tagKind == TagKind::Container) {
        // Kept for the container fallback of FindIdIn, which compares container names.
        containerNames_.emplace(element, FirstShortNameText(element));
    } else if (tagKind == TagKind::DtcList) {
        dtcLists_.push_back(element);
    }
    if (idRef == nullptr && shortName == nullptr) {
        return;
    }
    // As ClassifyReference.
    OdxRefKind kind = OdxRefKind::NotReference;
    if (EndsWith(tag, kSnRefSuffix)) {
        kind = shortName != nullptr && !shortName->empty() ? OdxRefKind::SnRef : OdxRefKind::NotReference;
    } else if (EndsWith(tag, kIdRefSuffix)) {
        kind = idRef != nullptr && !idRef->empty() ? OdxRefKind::IdRef : OdxRefKind::NotReference;
    }
    if (kind != OdxRefKind::NotReference) {
        element->SetFlags(NanoXmlFlags::Reference);
        // References are queued in the order they are indexed, each with its source and layer
        // name, so that it can be resolved without climbing to its layer again.
        work_.push_back({element, kind, source_, layerNames_[layer]});
    }
}

// Indexes this one element without its children.
void OdxRefIndex::AddElement(NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    const NanoXML* layer = EnclosingOdxLayer(element);
    AddElementIn(element, layer != nullptr ? LayerOfLayerElement(layer) : 0, KindOfTag(element->GetName()));
}

// Indexes the descendants but not the element itself. The element still counts when their layer is
// determined, as the search for the enclosing layer starts at it.
void OdxRefIndex::AddSubtree(NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    const NanoXML* enclosing = EnclosingOdxLayer(element);
    const uint32_t outer = enclosing != nullptr ? LayerOfLayerElement(enclosing) : 0;
    // Pre-order: each frame walks the children of one element, the frame of
    // a child's children goes on top. (The walk changes no child list, so
    // their iterators stay valid.)
    struct Frame {
        NanoXML* const* next;
        NanoXML* const* end;
        uint32_t layer;
    };
    std::vector<Frame> frames;
    const NanoXmlPtrList<NanoXML>& top = element->GetChildren();
    frames.push_back({top.begin(), top.end(), outer});
    while (!frames.empty()) {
        // The push_back below may move the frames and leave this reference dangling, so the step
        // to the next child and the use of frame.layer have to come before it.
        Frame& frame = frames.back();
        if (frame.next == frame.end) {
            frames.pop_back();
            continue;
        }
        NanoXML* next = *frame.next++;
        const TagKind tagKind = KindOfTag(next->GetName());
        // A layer element is filed under its own name, so its ID is found with the layer's own
        // short name and not with that of an outer layer.
        const uint32_t layer = tagKind == TagKind::Layer ? LayerOfLayerElement(next) : frame.layer;
        if (tagKind != TagKind::Other || !next->attributes.empty()) {
            AddElementIn(next, layer, tagKind);
        } else {
            // Neither an ID nor a reference, and no tag of interest.
            ++indexed_;
        }
        const NanoXmlPtrList<NanoXML>& children = next->GetChildren();
        if (!children.empty()) {
            frames.push_back({children.begin(), children.end(), layer});
        }
    }
}

void OdxRefIndex::AddUnresolved(NanoXML* element)
{
    if (element != nullptr) {
        unresolved_.push_back(element);
    }
}

std::string OdxRefIndex::TakeLog()
{
    return NanoXmlLog::Take();
}

// ---- Look-ups ---------------------------------------------------------------------------------

namespace {

// A hash of the text for the open addressing of the maps: eight bytes at a
// time (the last eight overlap the ones before), each mixed in by a multiply.
uint64_t HashText(std::string_view text)
{
    constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    const char* bytes = text.data();
    const size_t size = text.size();
    // The length is part of the start value, so texts that feed the same words but differ in
    // length start from different hashes.
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ size;
    const auto mix = [&hash](uint64_t word) {
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    };
    if (size >= 8) {
        size_t at = 0;
        // Leaves the last eight bytes to the read below: 8 bytes take one word, 17 bytes take
        // words at 0, 8 and 9.
        for (; at + 8 < size; at += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + at, 8);
            mix(word);
        }
        uint64_t last;
        std::memcpy(&last, bytes + size - 8, 8);
        mix(last);
    } else if (size >= 4) {
        uint32_t first;
        uint32_t last;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + size - 4, 4);
        mix(uint64_t(first) | uint64_t(last) << 32);
    } else if (size > 0) {
        const auto byte = [bytes](size_t at) { return uint64_t(static_cast<unsigned char>(bytes[at])); };
        // Three picks cover every byte of a text of one to three: positions 0, 0, 0 for one byte,
        // 0, 1, 1 for two and 0, 1, 2 for three.
        mix(byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16);
    }
    // A multiply carries a change only upwards: the high bits go into the
    // low ones, which pick the slot.
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return hash;
}

// Mixes the layer's rank in, with 1 added so that rank 0 changes the hash as well. Slots filled
// with this hash are valid only for the ranks they were made with.
uint64_t HashKey(std::string_view name, uint32_t rank)
{
    uint64_t hash = HashText(name) ^ (uint64_t(rank) + 1) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

uint64_t HashName(std::string_view name)
{
    const uint64_t hash = HashText(name) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

} // namespace

void OdxRefIndex::AddEntry(Map& map, std::string_view name, uint32_t layer, NanoXML* element)
{
    map.entries.push_back({name, layer, source_, element});
    // The slots refer to positions in entries, so they have to be rebuilt before the next look-up.
    prepared_ = false;
}

void OdxRefIndex::SortMap(Map& map)
{
    // The look-ups need the entries of one name together, ordered by layer
    // rank, and those of one key in indexing order (the last one wins); no
    // order among names. So the entries are grouped by name (the groups in
    // the order their names were first met) instead of sorted, and each
    // group of more than one entry is sorted by rank, stably.
    const size_t count = map.entries.size();
    size_t size = 16;
    // The size stays a power of two, so that mask can replace a division, and at least twice the
    // count, so that a free slot always ends a probe. For 20 entries it goes 16, 32, 64, and mask
    // is 63.
    while (size < count * 2) {
        size *= 2;
    }
    const size_t mask = size - 1;
    map.nameSlots.assign(size, 0); // group + 1, then the group's first entry + 1
    std::vector<uint32_t> groupOf(count);
    std::vector<uint32_t> groupFirst; // an entry of each group (before the move)
    std::vector<uint32_t> groupStart; // count, then start of each group
    for (size_t i = 0; i < count; ++i) {
        const std::string_view name = map.entries[i].name;
        // Probes until the name's group or a free slot turns up. Different names can share a slot,
        // hence the comparison with an entry of the group that holds it.
        for (size_t slot = HashName(name) & mask;; slot = (slot + 1) & mask) {
            const uint32_t held = map.nameSlots[slot];
            if (held == 0) {
                map.nameSlots[slot] = static_cast<uint32_t>(groupFirst.size() + 1);
                groupOf[i] = static_cast<uint32_t>(groupFirst.size());
                groupFirst.push_back(static_cast<uint32_t>(i));
                groupStart.push_back(1);
                break;
            }
            if (map.entries[groupFirst[held - 1]].name == name) {
                groupOf[i] = held - 1;
                ++groupStart[held - 1];
                break;
            }
        }
    }
    uint32_t start = 0;
    // Turns the counts into start positions: groups of 3, 1 and 2 entries start at 0, 3 and 4.
    for (uint32_t& at : groupStart) {
        const uint32_t groupSize = at;
        at = start;
        start += groupSize;
    }
    {
        // Each entry's place, in indexing order within its group; then the
        // entries move there in place (each swap puts one where it belongs),
        // so that no second array of entries is made.
        std::vector<uint32_t> next = groupStart;
        std::vector<uint32_t>& place = groupOf;
        for (size_t i = 0; i < count; ++i) {
            // groupOf is reused as place; the group number is read before the entry's position
            // overwrites it.
            place[i] = next[groupOf[i]]++;
        }
        for (size_t i = 0; i < count; ++i) {
            // Each swap brings the entry at i to its final position, so an entry that has arrived
            // is not moved again and the whole pass takes fewer swaps than there are entries.
            while (place[i] != i) {
                const uint32_t to = place[i];
                std::swap(map.entries[i], map.entries[to]);
                std::swap(place[i], place[to]);
            }
        }
    }
    const auto byRank = [this](const Entry& a, const Entry& b) {
        return rankOfLayer_[a.layer] < rankOfLayer_[b.layer];
    };
    for (size_t g = 0; g < groupStart.size(); ++g) {
        const auto first = map.entries.begin() + groupStart[g];
        const auto last = g + 1 < groupStart.size() ? map.entries.begin() + groupStart[g + 1] : map.entries.end();
        // Groups already in order skip the sort. It has to be stable, because the look-ups take
        // the last entry of a key as the last indexed.
        if (last - first > 1 && !std::is_sorted(first, last, byRank)) {
            std::stable_sort(first, last, byRank);
        }
    }
    for (uint32_t& held : map.nameSlots) {
        if (held != 0) {
            // Changes the slot's content from a group number to the position of the group's first
            // entry, both with 1 added so that 0 still means free. Sorting within the groups has
            // not moved their starts.
            held = groupStart[held - 1] + 1;
        }
    }
    // Open addressing over the first entry of each key, at most half full.
    map.slots.assign(size, 0);
    for (size_t i = 0; i < map.entries.size(); ++i) {
        const Entry& entry = map.entries[i];
        // Entries of one key are adjacent by now, so only the first of a run takes a slot, and
        // FindKey walks the rest. Comparing layer indexes is enough, as equal names share one.
        if (i > 0 && map.entries[i - 1].layer == entry.layer && map.entries[i - 1].name == entry.name) {
            continue;
        }
        size_t slot = HashKey(entry.name, rankOfLayer_[entry.layer]) & mask;
        while (map.slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        map.slots[slot] = static_cast<uint32_t>(i + 1);
    }
}

// Does nothing until something was added since the last run. The ranks must be complete before
// SortMap, which both orders and hashes by them.
void OdxRefIndex::Prepare()
{
    if (prepared_) {
        return;
    }
    std::vector<uint32_t> order(layerNames_.size());
    for (uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [this](uint32_t a, uint32_t b) { return layerNames_[a] < layerNames_[b]; });
    ranks_.assign(order.size(), {});
    rankOfLayer_.assign(order.size(), 0);
    // A rank is the position of a layer's name in sorted order, so comparing ranks is comparing
    // names. For the names "", "B", "A" at indexes 0, 1, 2, the ranks are 0, 2, 1.
    for (uint32_t rank = 0; rank < order.size(); ++rank) {
        ranks_[rank] = layerNames_[order[rank]];
        rankOfLayer_[order[rank]] = rank;
    }
    SortMap(ids_);
    SortMap(shortNames_);
    prepared_ = true;
}

// An unknown layer gets a rank one past the last, which FindKey answers with an empty range. The
// ranks must be up to date, so Prepare has to come first.
uint32_t OdxRefIndex::RankOf(std::string_view layer) const
{
    const auto found = layerByName_.find(layer);
    return found != layerByName_.end() ? rankOfLayer_[found->second] : static_cast<uint32_t>(ranks_.size());
}

// Remembers the ranks of the last few layers asked for, which spares the map look-up when the same
// layer recurs. A memo must not outlive the ranks: after a Prepare that reassigns them its content
// is stale.
uint32_t OdxRefIndex::RankOf(std::string_view layer, RankMemo* memo) const
{
    if (memo == nullptr) {
        return RankOf(layer);
    }
    for (size_t i = 0; i < memo->used; ++i) {
        const std::string_view known = memo->layers[i];
        // Equal sizes at the same address need no comparison of the text.
        if (known.size() == layer.size() && (known.data() == layer.data() || known == layer)) {
            return memo->ranks[i];
        }
    }
    const uint32_t rank = RankOf(layer);
    memo->layers[memo->next] = layer;
    memo->ranks[memo->next] = rank;
    memo->used = std::max(memo->used, memo->next + 1);
    // Once all places are taken, next wraps around and the oldest entry is overwritten, while used
    // stays at kSize.
    memo->next = (memo->next + 1) % RankMemo::kSize;
    return rank;
}

// Returns the entries of one name and layer as a half-open range in indexing order, or two null
// pointers. The pointers lead into map.entries and are invalid once entries are added or sorted
// again.
std::pair<const OdxRefIndex::Entry*, const OdxRefIndex::Entry*> OdxRefIndex::FindKey(const Map& map,
                                                                                     std::string_view name,
                                                                                     uint32_t rank) const
{
    if (map.slots.empty() || rank >= ranks_.size()) {
        return {nullptr, nullptr};
    }
    const size_t mask = map.slots.size() - 1;
    for (size_t slot = HashKey(name, rank) & mask; map.slots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry* first = &map.entries[map.slots[slot] - 1];
        // Another key can sit in the same chain of slots, so both the rank and the name are
        // checked before the run is taken.
        if (rankOfLayer_[first->layer] != rank || first->name != name) {
            continue;
        }
        const Entry* end = map.entries.data() + map.entries.size();
        const Entry* last = first + 1;
        while (last != end && last->layer == first->layer && last->name == name) {
            ++last;
        }
        return {first, last};
    }
    return {nullptr, nullptr};
}

// Returns the entries of a name across all layers, ordered by layer rank and, within a layer, by
// indexing order. The fallbacks rely on this to walk one layer's run after the other.
std::pair<const OdxRefIndex::Entry*, const OdxRefIndex::Entry*> OdxRefIndex::FindName(const Map& map,
                                                                                      std::string_view name) const
{
    if (map.nameSlots.empty()) {
        return {nullptr, nullptr};
    }
    const size_t mask = map.nameSlots.size() - 1;
    const Entry* last = map.entries.data() + map.entries.size();
    for (size_t slot = HashName(name) & mask; map.nameSlots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry* begin = &map.entries[map.nameSlots[slot] - 1];
        if (begin->name != name) {
            continue;
        }
        const Entry* end = begin;
        while (end != last && end->name == name) {
            ++end;
        }
        return {begin, end};
    }
    return {nullptr, nullptr};
}

// Goes through the layers in rank order and through each layer's run from the back, so the first
// layer with a definition in the reference's document wins, and within it the last indexed.
NanoXML* OdxRefIndex::FindIdInDocument(std::string_view name, const NanoXML* reference) const
{
    const NanoXML* document = GetOdxDocumentOf(reference);
    const auto [begin, end] = FindName(ids_, name);
    for (const Entry* first = begin; first != end;) {
        const Entry* last = first;
        while (last != end && last->layer == first->layer) {
            ++last;
        }
        for (const Entry* e = last; e != first; --e) {
            if (GetOdxDocumentOf((e - 1)->element) == document) {
                return (e - 1)->element;
            }
        }
        first = last;
    }
    return nullptr;
}

// Tries three steps: the exact name and layer, then the name within the reference's document, then
// the name inside a container called key.layer. An exact match ends the search even when it comes
// from another source, since the source only chooses among entries of the same key. The ranks and
// slots must have been prepared.
NanoXML* OdxRefIndex::FindIdIn(const KeyView& key, uint32_t source, bool preferSource,
                               const NanoXML* reference, RankMemo* memo) const
{
    // The exact key: the last indexed of the source, else the last indexed.
    const auto [group, groupEnd] = FindKey(ids_, key.name, RankOf(key.layer, memo));
    if (group != groupEnd) {
        const Entry* chosen = groupEnd - 1;
        if (preferSource) {
            for (const Entry* e = groupEnd; e != group; --e) {
                if ((e - 1)->source == source) {
                    chosen = e - 1;
                    break;
                }
            }
        }
        return chosen->element;
    }
    // Without a reference element there is no document to search, and the container step follows
    // directly.
    if (reference != nullptr) {
        if (NanoXML* inDocument = FindIdInDocument(key.name, reference)) {
            return inDocument;
        }
    }
    // The container fallback, one key after the other in key order: first
    // the definitions of the source, then the last indexed of each key.
    const auto [begin, end] = FindName(ids_, key.name);
    for (const bool ownSource : {true, false}) {
        // Without a preferred source the first pass has nothing to look for, and only the second
        // runs.
        if (ownSource && !preferSource) {
            continue;
        }
        for (const Entry* first = begin; first != end;) {
            const Entry* last = first;
            while (last != end && last->layer == first->layer) {
                ++last;
            }
            const Entry* chosen = nullptr;
            for (const Entry* e = first; e != last; ++e) {
                if (!ownSource || e->source == source) {
                    // Overwritten with every match, so the run's last fitting entry remains.
                    chosen = e;
                }
            }
            // key.layer is compared with a container's short name here, not with a layer's.
            if (chosen != nullptr && IsInContainerNamed(chosen->element, key.layer)) {
                return chosen->element;
            }
            first = last;
        }
    }
    return nullptr;
}

// Falls back to the name in any layer, with no test of document or container as for IDs. Say layer
// A holds the name from sources 1 and 2 and layer B from source 3. A key with an unknown layer
// then gives B's entry for source 3, but A's last indexed entry for source 4 or when no source is
// preferred.
NanoXML* OdxRefIndex::FindShortNameIn(const KeyView& key, uint32_t source, bool preferSource,
                                      RankMemo* memo) const
{
    auto [group, groupEnd] = FindKey(shortNames_, key.name, RankOf(key.layer, memo));
    if (group == groupEnd) {
        // The name in any layer: the first key in key order.
        const auto [begin, end] = FindName(shortNames_, key.name);
        if (begin == end) {
            return nullptr;
        }
        if (preferSource) {
            // The preferred source is searched through all layers before the first layer is taken,
            // so its definition wins even from a layer that sorts later.
            for (const Entry* first = begin; first != end;) {
                const Entry* last = first;
                while (last != end && last->layer == first->layer) {
                    ++last;
                }
                for (const Entry* e = last; e != first; --e) {
                    if ((e - 1)->source == source) {
                        return (e - 1)->element;
                    }
                }
                first = last;
            }
        }
        group = begin;
        groupEnd = begin;
        while (groupEnd != end && groupEnd->layer == begin->layer) {
            ++groupEnd;
        }
        return (groupEnd - 1)->element;
    }
    if (preferSource) {
        // Searched from the back, so that the last definition of the source is found first; if it
        // has none, the last of any source is returned below.
        for (const Entry* e = groupEnd; e != group; --e) {
            if ((e - 1)->source == source) {
                return (e - 1)->element;
            }
        }
    }
    return (groupEnd - 1)->element;
}

// The nearest container decides, and one further out is not looked at. A container that was never
// indexed, such as the element passed to AddSubtree, has no entry in containerNames_, so its name
// is read from the element.
bool OdxRefIndex::IsInContainerNamed(const NanoXML* element, std::string_view name) const
{
    for (; element != nullptr; element = element->GetParent()) {
        if (element->GetName() == "DIAG-LAYER-CONTAINER") {
            const auto found = containerNames_.find(element);
            return found != containerNames_.end() ? found->second == name : FirstShortNameText(element) == name;
        }
    }
    return false;
}

// Not const, because Prepare may first have to sort entries added since the last look-up. The
// source 0 passed on has no effect while preferSource is false.
NanoXML* OdxRefIndex::FindById(const OdxRefKey& key)
{
    Prepare();
    return FindIdIn({key.name, key.layer}, 0, false);
}

// The source is a preference and not a filter: a definition from another source is still returned
// when this one has none.
NanoXML* OdxRefIndex::FindById(const OdxRefKey& key, uint32_t source)
{
    Prepare();
    return FindIdIn({key.name, key.layer}, source, true);
}

NanoXML* OdxRefIndex::FindByShortName(const OdxRefKey& key)
{
    Prepare();
    return FindShortNameIn({key.name, key.layer}, 0, false);
}

// As with IDs, a source without the short name still gets another source's element; null means
// that no indexed element has the name in any layer.
NanoXML* OdxRefIndex::FindByShortName(const OdxRefKey& key, uint32_t source)
{
    Prepare();
    return FindShortNameIn({key.name, key.layer}, source, true);
}
