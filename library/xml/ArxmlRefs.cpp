/*
 * Turns the textual references of a parsed ARXML document into direct element links. OnElement
 * collects SHORT-NAMEs and reference elements during the parse; Resolve then has worker threads
 * build the name index and, once it is complete, look up every reference in it, gathering the
 * misses under a lock. After containers have been merged, ApplyMerge moves records, links and the
 * unresolved list over to the surviving elements and rebuilds the index. FindTarget and
 * FindFirstHolder need a built index, whereas FindHolders walks the collected records and does
 * not.
 */
#include "xml/ArxmlRefs.h"

#include "util/Platform.h"
#include "util/TextUtil.h"
#include "xml/ArxmlContainerMerge.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <thread>
#include <unordered_set>
#include <utility>

namespace {

constexpr std::string_view kShortName = "SHORT-NAME";
// Collected elements per worker below which the hardware-sized pool is not
// used in full: a thread costs more than a few hundred look-ups.
constexpr size_t kMinimumShare = 256;

// The endings exclude one another: "X-TREF" does not end in "-REF", as a "T" stands before the
// "REF", so each needs its own test.
bool IsReferenceTag(std::string_view tag)
{
    return EndsWith(tag, "-REF") || EndsWith(tag, "-TREF") || EndsWith(tag, "-IREF");
}

// "/A/B/Sig" gives "Sig", a text without a slash gives itself, and one that ends in a slash gives
// the empty text.
std::string_view LastSegment(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// True when element lies in the subtree of ancestor (ancestor included).
bool IsWithin(const NanoXML* element, const NanoXML* ancestor)
{
    for (; element != nullptr; element = element->parent) {
        if (element == ancestor) {
            return true;
        }
    }
    return false;
}

// True when a comes before b in document order (pre-order: an ancestor
// before its descendants, siblings in child order).
bool Precedes(const NanoXML* a, const NanoXML* b)
{
    // Each list runs from the element up to its root and is read backwards below. Neither element
    // may be null, since the first step reads both roots.
    std::vector<const NanoXML*> pathA;
    std::vector<const NanoXML*> pathB;
    for (const NanoXML* element = a; element != nullptr; element = element->parent) {
        pathA.push_back(element);
    }
    for (const NanoXML* element = b; element != nullptr; element = element->parent) {
        pathB.push_back(element);
    }
    // From the root down to the last common ancestor.
    auto itA = pathA.rbegin();
    auto itB = pathB.rbegin();
    if (*itA != *itB) {
        return false; // different documents: no order
    }
    while (std::next(itA) != pathA.rend() && std::next(itB) != pathB.rend() && *std::next(itA) == *std::next(itB)) {
        ++itA;
        ++itB;
    }
    if (std::next(itA) == pathA.rend()) {
        return std::next(itB) != pathB.rend(); // a is b's ancestor (or b itself)
    }
    if (std::next(itB) == pathB.rend()) {
        return false; // b is a's ancestor
    }
    // Here both paths go on below the same parent through different children, so whichever child
    // the parent lists first decides.
    const NanoXML* parent = *itA;
    const NanoXML* childA = *std::next(itA);
    const NanoXML* childB = *std::next(itB);
    for (const NanoXML* child : parent->children) {
        if (child == childA) {
            return true;
        }
        if (child == childB) {
            return false;
        }
    }
    return false;
}

} // namespace

ArxmlRefs::ArxmlRefs() = default;

ArxmlRefs::~ArxmlRefs() = default;

// 8 gives 7; 1 gives 1, and so does 0, which the standard library reports when the number is
// unknown.
unsigned ArxmlRefs::WorkersForHardware(unsigned hardwareConcurrency)
{
    return hardwareConcurrency > 1 ? hardwareConcurrency - 1 : 1;
}

// Called when the element's name, attributes, text and parent are in place, since the key's hash
// is taken from them here.
void ArxmlRefs::OnElement(NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    const NanoXmlString& tag = element->name;
    if (tag == kShortName) {
        names_.Add(element);
    }
    if (IsReferenceTag(tag)) {
        const NanoXmlString* dest = element->FindAttribute("DEST");
        // DEST is half of the look-up key, so a reference without it is not collected and gets
        // neither a link nor the Unresolved flag.
        if (dest != nullptr && !dest->empty()) {
            element->SetFlags(NanoXmlFlags::Reference);
            // The key's hash while the element's texts are at hand.
            std::string scratch;
            const std::string_view text = ArxmlNameIndex::TextOf(element, scratch);
            references_.push_back(Reference{element, ArxmlNameIndex::Hash(LastSegment(text), *dest)});
        }
    }
}

// A full path decides only when exactly one holder has it. With "/A/Sig" parsed before "/B/Sig",
// the text "/A/Sig" picks the first, while "/C/Sig" or plain "Sig" picks the last parsed. A key
// with a single holder is taken without comparing paths.
NanoXML* ArxmlRefs::ChooseShortName(const ArxmlNameIndex::Holders& holders, std::string_view text) const
{
    if (holders.shared == nullptr) {
        return holders.last;
    }
    const uint32_t* end = holders.byPath + holders.count;
    const uint32_t* match =
        std::lower_bound(holders.byPath, end, text, [&holders](uint32_t position, std::string_view path) {
            return std::string_view(holders.paths[position]) < path;
        });
    if (match == end || holders.paths[*match] != text) {
        return holders.last; // none: the last parsed
    }
    // Equal paths are neighbours in byPath, so looking at the next position is enough to detect a
    // repeat.
    if (match + 1 != end && holders.paths[match[1]] == text) {
        return holders.last; // several: the last parsed
    }
    return holders.shared[*match];
}

// Null only when no recorded name matches the last segment under the tag dest; a differing path
// alone still yields a holder.
NanoXML* ArxmlRefs::FindTarget(std::string_view text, std::string_view dest) const
{
    ArxmlNameIndex::Holders holders;
    if (!names_.Find(LastSegment(text), dest, holders)) {
        return nullptr;
    }
    const NanoXML* shortName = ChooseShortName(holders, text);
    return shortName != nullptr ? shortName->parent : nullptr;
}

NanoXML* ArxmlRefs::FindFirstHolder(std::string_view name, std::string_view ownerTag, const NanoXML* within) const
{
    ArxmlNameIndex::Holders holders;
    if (within == nullptr || !names_.Find(name, ownerTag, holders)) {
        return nullptr;
    }
    // A key with one holder has no array, so the address of last serves as an array of length one.
    NanoXML* const* first = holders.shared != nullptr ? holders.shared : &holders.last;
    const size_t count = holders.shared != nullptr ? holders.count : 1;
    NanoXML* best = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const NanoXML* shortName = first[i];
        NanoXML* holder = shortName->parent;
        // The index keeps keys as they were when it was built, so the tag and text are compared
        // again with the element as it is now.
        if (holder == nullptr || holder->name != ownerTag || shortName->text != name || !IsWithin(holder, within)) {
            continue;
        }
        // Parse order need not be document order once a merge has moved children, so the positions
        // are compared. All candidates lie below within and so share a root.
        if (best == nullptr || Precedes(holder, best)) {
            best = holder;
        }
    }
    return best;
}

std::vector<NanoXML*> ArxmlRefs::FindHolders(const std::function<bool(const NanoXML& holder)>& accept,
                                             const NanoXML* within) const
{
    std::vector<NanoXML*> holders;
    if (within == nullptr) {
        return holders;
    }
    names_.ForEachRecord([&](NanoXML* shortName) {
        NanoXML* holder = shortName->parent;
        // Only the holder's first SHORT-NAME passes, so a holder with several is listed once. The
        // result follows record order.
        if (holder == nullptr || !accept(*holder) || holder->FindChild(std::string_view("SHORT-NAME")) != shortName ||
            !IsWithin(holder, within)) {
            return;
        }
        holders.push_back(holder);
    });
    return holders;
}

void ArxmlRefs::ResolveReference(size_t position, std::string& scratch)
{
    NanoXML* element = references_[position].element;
    const std::string_view text = ArxmlNameIndex::TextOf(element, scratch);
    const NanoXmlString* dest = element->FindAttribute("DEST");
    NanoXML* target = nullptr;
    ArxmlNameIndex::Holders holders;
    // Uses the hash taken in OnElement, so the reference's text and DEST must not have changed
    // since then.
    if (dest != nullptr && names_.Find(LastSegment(text), *dest, references_[position].hash, holders)) {
        const NanoXML* shortName = ChooseShortName(holders, text);
        target = shortName != nullptr ? shortName->parent : nullptr;
    }
    // Each reference belongs to one worker, which alone writes its link.
    element->link = target;
    if (target != nullptr) {
        return;
    }
    // The lock covers the list and the log, which all workers append to. Log lines therefore come
    // in the order the workers reach their misses, while the list is sorted afterwards.
    std::lock_guard<std::mutex> guard(lock_);
    missed_.push_back(position);
    log_ += "Unresolved reference of: \"";
    log_ += text;
    log_ += "\"\r\n";
    element->SetFlags(NanoXmlFlags::Unresolved);
}

// With step 3 and end 8, worker 1 takes 1, 4 and 7. A worker whose first position is past the end
// does nothing, which happens when names outnumber references.
void ArxmlRefs::ResolveShare(size_t first, size_t step, size_t end)
{
    std::string scratch;
    for (size_t position = first; position < end; position += step) {
        ResolveReference(position, scratch);
    }
}

// Runs the task once for each k below workers, on a thread or on the caller's own, and returns
// only when all have finished. A second call can thus rely on everything the first one wrote.
void ArxmlRefs::RunWorkers(size_t workers, const std::function<void(size_t)>& task)
{
    // Each worker notes its processor seconds in a slot of its own, and what
    // it threw (an allocation that failed): that goes to the caller once all
    // workers are joined, as an exception may not leave a thread.
    std::vector<double> seconds(workers, 0.0);
    std::vector<std::exception_ptr> failures(workers);
    const std::function<void(size_t)> work = [&task, &seconds, &failures](size_t k) {
        try {
            const double start = platform::ThreadCpuSeconds();
            task(k);
            seconds[k] = platform::ThreadCpuSeconds() - start;
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    auto rethrowFailure = [&failures] {
        // When several workers failed, the one with the lowest number is reported.
        for (const std::exception_ptr& failure : failures) {
            if (failure) {
                std::rethrow_exception(failure);
            }
        }
    };
    // Adds to the totals instead of setting them, so after Resolve the slowest time is the sum of
    // the slowest index worker and the slowest reference worker.
    auto account = [this, &seconds] {
        double slowest = 0;
        for (double used : seconds) {
            slowest = std::max(slowest, used);
            lastAllSeconds_ += used;
        }
        lastSlowestSeconds_ += slowest;
    };
    // A single worker runs on the calling thread. The callers pass at least 1, so slot 0 exists.
    if (workers <= 1) {
        work(0);
        rethrowFailure();
        account();
        return;
    }
    std::vector<std::thread> threads;
    std::vector<size_t> notStarted;
    // Room first: nothing may throw while threads run unjoined.
    threads.reserve(workers);
    notStarted.reserve(workers);
    for (size_t k = 0; k < workers; ++k) {
        bool started = false;
        // Workers numbered from failedStartsFrom_ on get no thread and take the same path as those
        // the system refuses.
        if (k < failedStartsFrom_) {
            try {
                threads.emplace_back(work, k);
                started = true;
            } catch (...) {
                // A thread the system refuses: its share runs below.
            }
        }
        if (!started) {
            notStarted.push_back(k);
        }
    }
    // These shares run while the started threads are still busy, so a task must be as independent
    // here as on a thread.
    for (size_t k : notStarted) {
        work(k);
    }
    // The larger count of the phases, not their sum.
    lastInlineWorkerCount_ = std::max(lastInlineWorkerCount_, static_cast<unsigned>(notStarted.size()));
    for (std::thread& thread : threads) {
        thread.join();
    }
    rethrowFailure();
    account();
}

void ArxmlRefs::Resolve(NanoXML* root)
{
    root_ = root;
    // Resolve can run again, so flags, lists and log from an earlier run are cleared first.
    for (size_t i = 0; i < references_.size(); ++i) {
        references_[i].element->ClearFlags(NanoXmlFlags::Unresolved);
    }
    missed_.clear();
    unresolved_.clear();
    log_.clear();

    const size_t count = references_.size();
    const size_t work = count + names_.RecordCount();
    size_t workers = workerCount_;
    // One worker per started 256 items, up to the hardware limit: 1000 names and references
    // together allow 4.
    if (workers == 0) {
        workers = std::min<size_t>(WorkersForHardware(std::thread::hardware_concurrency()),
                                   (work + kMinimumShare - 1) / kMinimumShare);
    }
    // A configured count is capped by the number of items too, and an empty document still gets
    // one worker.
    workers = std::max<size_t>(1, std::min(workers, std::max<size_t>(work, 1)));
    lastWorkerCount_ = static_cast<unsigned>(workers);
    lastInlineWorkerCount_ = 0;
    lastSlowestSeconds_ = 0;
    lastAllSeconds_ = 0;

    // First the index, one shard per worker; then the references, worker k
    // taking k, k + n, k + 2n ... (the index is only read from then on).
    names_.PrepareShards(workers);
    RunWorkers(workers, [this](size_t k) { names_.BuildShard(k); });
    RunWorkers(workers, [this, workers, count](size_t k) { ResolveShare(k, workers, count); });
    SortUnresolved();
}

// The record's keys are addresses of elements already deleted, so each pointer is tested with
// IsDeleted before anything is read through it.
void ArxmlRefs::ApplyMerge(const ArxmlMergeRecord& record)
{
    if (record.Empty()) {
        return;
    }
    // A deleted SHORT-NAME's record holds the kept one, unless the kept one
    // has a record already: a second record of one element would count as a
    // second holder with the same path.
    std::unordered_set<const NanoXML*> recorded;
    std::unordered_set<const NanoXML*> replacements;
    // Survivors that have a record of their own must be known before any record is replaced. In a
    // single pass, a deleted name standing ahead of its survivor would take the survivor's place,
    // and the survivor's own record would then make it count twice.
    names_.ForEachRecord([&record, &replacements](NanoXML* shortName) {
        if (record.IsDeleted(shortName)) {
            replacements.insert(record.Follow(shortName));
        }
    });
    names_.ForEachRecord([&record, &replacements, &recorded](NanoXML* shortName) {
        if (!record.IsDeleted(shortName) && replacements.count(shortName) != 0) {
            recorded.insert(shortName);
        }
    });
    names_.ReplaceRecords([&record, &recorded](NanoXML* shortName) -> NanoXML* {
        if (!record.IsDeleted(shortName)) {
            return shortName;
        }
        // insert succeeds once per survivor, so several deleted names that lead to the same one
        // leave a single record.
        NanoXML* kept = record.Follow(shortName);
        return kept != nullptr && recorded.insert(kept).second ? kept : nullptr;
    });

    ChunkedList<Reference> kept;
    for (size_t i = 0; i < references_.size(); ++i) {
        if (!record.IsDeleted(references_[i].element)) {
            kept.push_back(references_[i]);
        }
    }
    references_ = std::move(kept);
    // The positions refer to the list before it was compacted and would now point at other
    // references.
    missed_.clear();

    std::vector<NanoXML*> unresolved;
    unresolved.reserve(unresolved_.size());
    for (NanoXML* element : unresolved_) {
        if (!record.IsDeleted(element)) {
            unresolved.push_back(element);
        }
    }
    const size_t stillUnresolved = unresolved.size();
    for (size_t i = 0; i < references_.size(); ++i) {
        NanoXML* element = references_[i].element;
        if (element->link == nullptr || !record.IsDeleted(element->link)) {
            continue;
        }
        // A link to an absorbed container moves to the container that took its children. With no
        // replacement the link becomes null and the reference is reported as in ResolveReference.
        element->link = record.Follow(element->link);
        if (element->link == nullptr) {
            element->SetFlags(NanoXmlFlags::Unresolved);
            unresolved.push_back(element);
            log_ += "Unresolved reference of: \"";
            log_ += element->GetText();
            log_ += "\"\r\n";
        }
    }
    // The list is in text order already unless something was appended.
    if (unresolved.size() > stillUnresolved) {
        std::stable_sort(unresolved.begin(), unresolved.end(),
                         [](const NanoXML* a, const NanoXML* b) { return a->GetText() < b->GetText(); });
    }
    unresolved_ = std::move(unresolved);

    // Built shards still hold deleted elements and the paths from before, so they are made anew;
    // if nothing was built yet, Resolve will do it.
    if (names_.ShardCount() > 0) {
        const size_t workers = std::max<size_t>(1, std::min<size_t>(lastWorkerCount_, names_.ShardCount()));
        names_.PrepareShards(workers);
        RunWorkers(workers, [this](size_t k) { names_.BuildShard(k); });
    }
}

// Takes the list lengths noted before the elements to forget were collected. Both lists only grow
// at the end during a parse, so cutting the tail removes exactly those.
void ArxmlRefs::ForgetCollectedFrom(size_t nameCount, size_t referenceCount)
{
    names_.TruncateRecords(nameCount);
    references_.truncate(referenceCount);
}

void ArxmlRefs::SortUnresolved()
{
    // Pairs compare by text, then by position, so references with equal texts come in parse order
    // and the result does not depend on how the workers were scheduled.
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(missed_.size());
    for (size_t position : missed_) {
        keyed.emplace_back(references_[position].element->GetText(), position);
    }
    // Byte order of the texts (std::string compares as unsigned char).
    std::sort(keyed.begin(), keyed.end());
    unresolved_.reserve(keyed.size());
    for (const auto& item : keyed) {
        unresolved_.push_back(references_[item.second].element);
    }
}
