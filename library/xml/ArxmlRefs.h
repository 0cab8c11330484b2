// The reference index and parallel resolver of ARXML documents. While a
// document is parsed, OnElement (installed as the element callback) indexes
// every SHORT-NAME by its text and the tag of the element that holds it and
// collects every reference element (a tag ending in "-REF", "-TREF" or
// "-IREF" with a non-empty "DEST"). Resolve then builds the index on a pool of
// worker threads and links each reference to the element that holds the
// matching SHORT-NAME, on the same workers (one worker is the calling thread
// itself).
//
// A reference matches by the last segment of its path and its "DEST" tag.
// When several elements of that tag carry that short name, the one whose
// full path (the short names of its ancestors and its own, each after a "/")
// equals the reference text is taken; when none or several do, the one
// parsed last.
//
// The index points into the document and owns nothing in it: the document
// must outlive every use of the index, and the texts of the collected
// elements must not change before Resolve. Compiled into the library and
// into the desktop program, each with its own build of NanoXML.
#pragma once

#include "util/ChunkedList.h"
#include "xml/ArxmlNameIndex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class ArxmlMergeRecord;
class NanoXML;

class ArxmlRefs {
public:
    ArxmlRefs();
    ~ArxmlRefs();
    ArxmlRefs(const ArxmlRefs&) = delete;
    ArxmlRefs& operator=(const ArxmlRefs&) = delete;

    // The collector, called once per completed element on the parsing
    // thread; null is ignored.
    void OnElement(NanoXML* element);

    // Links every collected reference to its target, or marks it unresolved
    // (flag bit 1, a place in the unresolved list, one log line). Starts from
    // a clean state: the list, the log and bit 1 of every collected reference
    // are reset first. Returns when every worker has finished.
    void Resolve(NanoXML* root);

    // Brings the index and the links up to date after a container merge
    // deleted elements of the document: a SHORT-NAME record of a deleted
    // element holds the element that took its place (or is dropped), a
    // reference that went with a deleted subtree is forgotten, and a link
    // into a deleted element leads to its replacement; a link left without
    // one is cleared and the reference counted unresolved (with its log
    // line). The index is built again when Resolve had built it. Must run
    // before new elements are made after the merge.
    void ApplyMerge(const ArxmlMergeRecord& record);

    // How much has been collected, and forgetting what was collected after
    // such a point (a parse that took its elements back).
    size_t GetCollectedNameCount() const { return names_.RecordCount(); }
    void ForgetCollectedFrom(size_t nameCount, size_t referenceCount);

    // The document given to the last Resolve; null before.
    NanoXML* GetRoot() const { return root_; }
    // The collected reference elements, in the order they were completed.
    size_t GetReferenceCount() const { return references_.size(); }
    // The reference at index, which must be below GetReferenceCount().
    NanoXML* GetReference(size_t index) const { return references_[index].element; }
    // The references without target after the last Resolve, sorted by text
    // (byte order; equal texts in collection order).
    const std::vector<NanoXML*>& GetUnresolved() const { return unresolved_; }
    // "Unresolved reference of: \"<text>\"\r\n" per unresolved reference, in
    // the order the workers met them.
    const std::string& GetLog() const { return log_; }

    // The element that holds the SHORT-NAME a reference with this text and
    // DEST would be linked to; null when none. This and FindFirstHolder use
    // the index as the last Resolve built it (nothing before the first).
    NanoXML* FindTarget(std::string_view text, std::string_view dest) const;

    // The first element in document order, within's subtree searched (within
    // included), that is tagged ownerTag and has a SHORT-NAME child whose own
    // text is exactly name: what within->FindElementWithChild(ownerTag,
    // "SHORT-NAME", name) finds in the indexed document, without walking it.
    // The name must hold no '&' (its stored and decoded texts then agree).
    NanoXML* FindFirstHolder(std::string_view name, std::string_view ownerTag, const NanoXML* within) const;

    // Every element within's subtree (within included) that holds a
    // SHORT-NAME and for which accept is true, each once, in the order the
    // parser completed their first SHORT-NAME children: document order where
    // the SHORT-NAME stands before nested named elements, as AUTOSAR writes
    // it. Found among the collected names, without walking the document.
    std::vector<NanoXML*> FindHolders(const std::function<bool(const NanoXML& holder)>& accept,
                                      const NanoXML* within) const;

    // ---- Internal controls (tests and benchmarks) ----------------------------
    // Workers of the next Resolve calls; 0 (the default) takes the count from
    // the hardware concurrency.
    void SetWorkerCount(unsigned count) { workerCount_ = count; }
    // Workers with an index at or above this one fail to start, as a thread
    // the system refuses would.
    void SetFailedStartsFrom(unsigned index) { failedStartsFrom_ = index; }
    // Workers the last Resolve started, and how many of them ran on the
    // calling thread because they could not be started.
    unsigned GetLastWorkerCount() const { return lastWorkerCount_; }
    unsigned GetLastInlineWorkerCount() const { return lastInlineWorkerCount_; }
    // Processor seconds of the last Resolve's workers: the slowest worker of
    // each of its two steps added up (the time with a processor per worker),
    // and all workers together.
    double GetLastSlowestWorkerSeconds() const { return lastSlowestSeconds_; }
    double GetLastAllWorkerSeconds() const { return lastAllSeconds_; }

    // The worker count for a reported hardware concurrency: one less than it
    // when above one; 1 for 0, 1 and 2.
    static unsigned WorkersForHardware(unsigned hardwareConcurrency);

#ifdef KVO_DESKTOP_BUILD
    // ---- The desktop program's exports (ArxmlRefsDesktop.cpp) -----------------
    // Saves the first "AUTOSAR" element below the root of the last Resolve
    // (its subtree) with the merged file's header; false without a root, without
    // such an element or when the save fails.
    bool SaveMergedAutosar(const char* path) const;
    // Saves a skeleton AUTOSAR document declaring the target of every
    // unresolved reference, each once, with the "DESC" "ToDo: missing content";
    // the save's result. The unresolved list itself stays as it is.
    bool SaveUnresolvedReferences(const char* path) const;
    // The merged file's header: the declaration line and the comment naming
    // the program, each ended by CR LF.
    static const char* MergedFileHeader();
#endif

private:
    // Runs work(k) for k = 0 .. workers-1, each on a thread of its own (on
    // the calling thread for a single worker, or for a thread that cannot be
    // started); returns when all have finished.
    void RunWorkers(size_t workers, const std::function<void(size_t)>& work);
    // The SHORT-NAME a reference text resolves to among the holders of a key.
    NanoXML* ChooseShortName(const ArxmlNameIndex::Holders& holders, std::string_view text) const;
    void ResolveShare(size_t first, size_t step, size_t end);
    void ResolveReference(size_t position, std::string& scratch);
    void SortUnresolved();

    NanoXML* root_ = nullptr;              // not owned
    struct Reference {
        NanoXML* element = nullptr; // not owned
        size_t hash = 0;            // of the index key it looks up
    };
    ChunkedList<Reference> references_;
    std::string log_;
    std::mutex lock_; // guards missed_, log_ and flag bit 1 while workers run
    std::vector<size_t> missed_;           // positions in references_ without target
    std::vector<NanoXML*> unresolved_;     // not owned
    ArxmlNameIndex names_;

    unsigned workerCount_ = 0;
    unsigned failedStartsFrom_ = UINT32_MAX;
    unsigned lastWorkerCount_ = 0;
    unsigned lastInlineWorkerCount_ = 0;
    double lastSlowestSeconds_ = 0;
    double lastAllSeconds_ = 0;
};
