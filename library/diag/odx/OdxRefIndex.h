// The reference index of one ODX build: every element with an "ID" and every
// "SHORT-NAME" of the parked documents, keyed by name and enclosing layer,
// and the reference elements that the resolver links to their targets on
// worker threads (OdxRefIndexResolve.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class NanoXML;

// What a queued element refers by.
enum class OdxRefKind : uint32_t {
    NotReference = 0,
    IdRef = 1, // tag ending "-REF" with a non-empty "ID-REF"
    SnRef = 2, // tag ending "-SNREF" with a non-empty "SHORT-NAME"
};

// The tags of the diagnostic layers, in the order the index knows them.
inline constexpr std::string_view OdxLayerKinds[] = {
    "ECU-SHARED-DATA", "FUNCTIONAL-GROUP", "BASE-VARIANT", "PROTOCOL",
    "ECU-VARIANT", "COMPARAM-SUBSET", "COMPARAM-SPEC", "PROT-STACK",
};

// True when the tag is one of OdxLayerKinds.
bool IsOdxLayerKind(std::string_view tag);
// The element itself or its nearest ancestor whose tag is a layer kind; null when none is.
const NanoXML* EnclosingOdxLayer(const NanoXML* element);

// The document an element stands in: the element or its ancestor that is a
// child of an "ODX" root (a DIAG-LAYER-CONTAINER, COMPARAM-SPEC and the
// like), else its topmost ancestor. An ID-REF without DOCREF names an
// element of the same document.
const NanoXML* GetOdxDocumentOf(const NanoXML* element);

// An ID value or a short name with the short name of its layer. Keys order
// by name, then layer, byte by byte (a prefix sorts first).
struct OdxRefKey {
    std::string name;
    std::string layer;

    bool operator<(const OdxRefKey& other) const;
    bool operator==(const OdxRefKey& other) const { return name == other.name && layer == other.layer; }
};

// One queued reference element.
struct OdxRefItem {
    NanoXML* element = nullptr; // not owned
    OdxRefKind kind = OdxRefKind::NotReference;
    uint32_t source = 0;        // the load that parked the element's document
    std::string_view layer;     // the element's layer short name (index storage)
};

class OdxRefIndex {
public:
    // Starts one worker thread running body; throws what std::thread throws
    // when the platform cannot start it.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    OdxRefIndex();
    ~OdxRefIndex();
    OdxRefIndex(const OdxRefIndex&) = delete;
    OdxRefIndex& operator=(const OdxRefIndex&) = delete;

    // ---- Indexing (caller's thread) ---------------------------------------------------
    // The source that later AddElement and AddSubtree calls index into: a
    // reference prefers a target of its own source over equal keys of others.
    void SetSource(uint32_t source) { source_ = source; }
    // Indexes one element: its "ID", a "SHORT-NAME", and queues it when it
    // is a reference (flag bit0 set). Null is ignored.
    void AddElement(NanoXML* element);
    // AddElement for every descendant in document order, not the element.
    void AddSubtree(NanoXML* element);
    static OdxRefKind ClassifyReference(const NanoXML* element);
    // {name, short name of the element's layer}.
    static OdxRefKey MakeKey(std::string name, const NanoXML* element);
    // The short name of the element's layer (the element or its nearest
    // ancestor whose tag is a layer kind); empty without one.
    static std::string GetLayerShortName(const NanoXML* element);

    // ---- Look-ups (caller's thread; the workers use the same rules) ---------------------
    // The element with the ID, else the first in key order with that ID in a
    // container whose short name is key.layer; null when none. With a source,
    // its own definitions come before those of other sources. (The resolver
    // looks an ID-REF without DOCREF up in its own document before the
    // container fallback.)
    NanoXML* FindById(const OdxRefKey& key);
    NanoXML* FindById(const OdxRefKey& key, uint32_t source);
    // The SHORT-NAME element of the key, else the first in key order with
    // that name in any layer; null when none.
    NanoXML* FindByShortName(const OdxRefKey& key);
    NanoXML* FindByShortName(const OdxRefKey& key, uint32_t source);

    // Sorts the maps for the look-ups once indexing is done (Resolve and the
    // look-ups call it; a no-op when nothing was added since).
    void Prepare();

    // ---- Resolution (OdxRefIndexResolve.cpp) ------------------------------------------
    // Links every queued reference or marks it unresolved, on worker threads;
    // the unresolved list then holds the misses of this call, listed and
    // logged to NanoXmlLog in work-list order.
    void Resolve();
    // One worker's share: items first, first + step, ...
    void ResolveRange(size_t first, size_t step);
    void ResolveIdRef(NanoXML* element);
    void ResolveSnRef(NanoXML* element);
    // The number of workers for a hardware concurrency: h - 1, at least 1.
    static uint32_t WorkerCountFor(uint32_t hardwareConcurrency);
    // The workers of Resolve; 0 (the default) takes the hardware concurrency.
    void SetWorkerCount(uint32_t workers) { workerCount_ = workers; }
    uint32_t GetWorkerCount() const;
    // Replaces the way workers are started (tests); empty restores std::thread.
    void SetThreadStarter(ThreadStarter starter) { threadStarter_ = std::move(starter); }

    // ---- Results ------------------------------------------------------------------------
    size_t GetResolvedCount() const { return work_.size() - unresolved_.size(); }
    size_t GetUnresolvedCount() const { return unresolved_.size(); }
    const std::vector<NanoXML*>& GetUnresolved() const { return unresolved_; }
    const std::vector<OdxRefItem>& GetWork() const { return work_; }
    size_t GetIdCount() const { return ids_.entries.size(); }
    size_t GetShortNameCount() const { return shortNames_.entries.size(); }
    // The elements AddElement and AddSubtree have indexed so far.
    uint64_t GetIndexedCount() const { return indexed_; }
    // The elements named "DTCS" met while indexing, in indexing order; the
    // list is handed over and empty afterwards.
    std::vector<const NanoXML*> TakeDtcLists() { return std::move(dtcLists_); }
    // Appends a non-null element to the unresolved list, without locking.
    void AddUnresolved(NanoXML* element);
    // NanoXmlLog's text, which is emptied.
    static std::string TakeLog();

private:
    // One map entry. Entries of one key keep their indexing order.
    struct Entry {
        std::string_view name;
        uint32_t layer;    // index into layerNames_
        uint32_t source;
        NanoXML* element;
    };
    // One of the two maps: entries grouped by name, a name's entries by
    // layer rank (those of one key in indexing order), and hash tables of
    // the first entry of each key and of each name.
    struct Map {
        std::vector<Entry> entries;
        std::vector<uint32_t> slots;     // entry index + 1; 0 free
        std::vector<uint32_t> nameSlots; // entry index + 1; 0 free
    };
    // A key made of views, for look-ups without copies.
    struct KeyView {
        std::string_view name;
        std::string_view layer;
    };
    // A worker's outcome: the work indices it missed.
    struct WorkerResult {
        std::vector<size_t> missed;
        bool failed = false;
    };

    // The tags the indexing treats in a way of their own.
    enum class TagKind : uint8_t { Other, Layer, ShortName, Container, DtcList };
    static TagKind KindOfTag(std::string_view tag);
    void AddElementIn(NanoXML* element, uint32_t layer, TagKind tagKind);
    // The layer index of an element that is a layer kind itself.
    uint32_t LayerOfLayerElement(const NanoXML* layer);
    uint32_t InternLayer(std::string_view name);
    // A view of the element's text that lives as long as the index.
    std::string_view StoredText(const NanoXML* element);
    // The rank of a layer text among the known layers; ranks_.size() when unknown.
    uint32_t RankOf(std::string_view layer) const;
    // The last layer texts a worker ranked: its items name a few layers
    // over and over (their own, and those of their DOCREFs).
    struct RankMemo {
        static constexpr size_t kSize = 4;
        std::string_view layers[kSize];
        uint32_t ranks[kSize] = {};
        size_t used = 0; // entries filled
        size_t next = 0; // the entry replaced next
    };
    // RankOf through the memo (null: none).
    uint32_t RankOf(std::string_view layer, RankMemo* memo) const;
    void SortMap(Map& map);
    // The entries of the exact key in map (name and layer rank); empty when none.
    std::pair<const Entry*, const Entry*> FindKey(const Map& map, std::string_view name, uint32_t rank) const;
    // The entries with that name, by layer rank.
    std::pair<const Entry*, const Entry*> FindName(const Map& map, std::string_view name) const;
    void AddEntry(Map& map, std::string_view name, uint32_t layer, NanoXML* element);
    // With a reference element, an ID missing in the exact key is looked for
    // next in the reference's own document (FindIdInDocument).
    NanoXML* FindIdIn(const KeyView& key, uint32_t source, bool preferSource,
                      const NanoXML* reference = nullptr, RankMemo* memo = nullptr) const;
    // The element with the ID in the document of reference, in key order
    // (the last indexed of a key); null when the document has none.
    NanoXML* FindIdInDocument(std::string_view name, const NanoXML* reference) const;
    NanoXML* FindShortNameIn(const KeyView& key, uint32_t source, bool preferSource,
                             RankMemo* memo = nullptr) const;
    // True when the element is, or lies in, a DIAG-LAYER-CONTAINER whose
    // first SHORT-NAME has that text.
    bool IsInContainerNamed(const NanoXML* element, std::string_view name) const;
    // ResolveIdRef and ResolveSnRef for work item index; false on a miss.
    bool ResolveItem(size_t index, RankMemo* memo = nullptr);
    bool ResolveIdItem(const OdxRefItem& item, RankMemo* memo = nullptr);
    bool ResolveSnItem(const OdxRefItem& item, RankMemo* memo = nullptr);
    // Runs a stride and records its misses; nothing thrown leaves it.
    void RunWorker(size_t first, size_t step, WorkerResult& result) noexcept;
    // Appends the misses of all workers in work-list order, with their lines.
    void CollectMisses(std::vector<WorkerResult>& results);
    // Appends one miss and its line.
    void CollectMiss(const OdxRefItem& item);

    std::vector<NanoXML*> unresolved_;
    std::vector<OdxRefItem> work_;
    Map ids_;
    Map shortNames_;

    uint32_t source_ = 0;
    bool prepared_ = true;
    uint64_t indexed_ = 0;
    std::vector<const NanoXML*> dtcLists_;
    // Layer short names by layer element, and their texts by index.
    std::unordered_map<const NanoXML*, uint32_t> layerOfElement_;
    std::unordered_map<std::string_view, uint32_t> layerByName_;
    std::deque<std::string> layerNames_;
    std::vector<uint32_t> rankOfLayer_;       // layer index -> rank
    std::vector<std::string_view> ranks_;     // rank -> text, sorted
    std::unordered_map<const NanoXML*, std::string> containerNames_;
    std::deque<std::string> ownedTexts_;       // decoded texts the maps view
    uint32_t workerCount_ = 0;
    ThreadStarter threadStarter_;
};
