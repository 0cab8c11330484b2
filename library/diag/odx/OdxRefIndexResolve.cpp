// The resolver of the reference index: a fixed stride of the work list per
// worker, each worker writing only the link and flags of its own items and
// its own list of misses, so the hot path takes no lock and the misses come
// out in work-list order whatever the timing.
#include "diag/odx/OdxRefIndex.h"

#include "xml/NanoXML.h"

#include <algorithm>
#include <utility>

namespace {

// Joins every thread it holds, in the order they were added, on every path.
class ThreadJoiner {
public:
    ThreadJoiner() = default;
    ThreadJoiner(const ThreadJoiner&) = delete;
    ThreadJoiner& operator=(const ThreadJoiner&) = delete;
    ~ThreadJoiner() { JoinAll(); }

    void Reserve(size_t count) { threads_.reserve(count); }
    // Room for the thread is reserved, so the add never throws.
    void Add(std::thread thread) { threads_.push_back(std::move(thread)); }
    void JoinAll() noexcept
    {
        for (std::thread& thread : threads_) {
            if (thread.joinable()) {
                thread.join();
            }
        }
        threads_.clear();
    }

private:
    std::vector<std::thread> threads_;
};

std::string_view AttributeOf(const NanoXML* element, std::string_view name)
{
    const NanoXmlString* value = element->FindAttribute(name);
    return value != nullptr ? value->view() : std::string_view();
}

void Link(NanoXML* element, NanoXML* target)
{
    element->link = target;
    element->SetFlags(NanoXmlFlags::Reference);
    element->ClearFlags(NanoXmlFlags::Unresolved);
}

void MarkUnresolved(NanoXML* element)
{
    element->link = nullptr;
    element->SetFlags(NanoXmlFlags::Reference | NanoXmlFlags::Unresolved);
}

} // namespace

uint32_t OdxRefIndex::WorkerCountFor(uint32_t hardwareConcurrency)
{
    return hardwareConcurrency > 1 ? hardwareConcurrency - 1 : 1;
}

uint32_t OdxRefIndex::GetWorkerCount() const
{
    return workerCount_ != 0 ? workerCount_ : WorkerCountFor(std::thread::hardware_concurrency());
}

bool OdxRefIndex::ResolveIdItem(const OdxRefItem& item, RankMemo* memo)
{
    NanoXML* element = item.element;
    // "ID-REF" and "DOCREF" (the first of each name) in one walk.
    const NanoXmlString* idRefValue = nullptr;
    const NanoXmlString* docRefValue = nullptr;
    for (const NanoXmlAttribute* attribute : element->attributes) {
        const NanoXmlString& name = attribute->name;
        if (name.size() != 6) {
            continue;
        }
        if (idRefValue == nullptr && name == "ID-REF") {
            idRefValue = &attribute->value;
        } else if (docRefValue == nullptr && name == "DOCREF") {
            docRefValue = &attribute->value;
        }
    }
    const std::string_view idRef = idRefValue != nullptr ? idRefValue->view() : std::string_view();
    if (idRef.empty()) {
        return true;
    }
    // Without DOCREF the ID is one of the reference's own document: its
    // layer first, then the rest of the document.
    const std::string_view docRef = docRefValue != nullptr ? docRefValue->view() : std::string_view();
    const std::string_view layer = docRef.empty() ? item.layer : docRef;
    if (NanoXML* target = FindIdIn({idRef, layer}, item.source, true, docRef.empty() ? element : nullptr, memo)) {
        Link(element, target);
        return true;
    }
    MarkUnresolved(element);
    return false;
}

bool OdxRefIndex::ResolveSnItem(const OdxRefItem& item, RankMemo* memo)
{
    NanoXML* element = item.element;
    std::string_view shortName = AttributeOf(element, "SHORT-NAME");
    if (shortName.empty()) {
        return true;
    }
    const NanoXmlString& tag = element->GetName();
    std::string_view layer = item.layer;
    if (tag == "DIAG-COMM-SNREF") {
        const NanoXML* parentRef = element->FindAncestor("PARENT-REF");
        layer = parentRef != nullptr ? AttributeOf(parentRef, "DOCREF") : std::string_view();
    }
    // A reference to a layer: layers are indexed under their own short name.
    if (tag.size() > 6 && IsOdxLayerKind(std::string_view(tag).substr(0, tag.size() - 6))) {
        layer = shortName;
    }
    NanoXML* found = FindShortNameIn({shortName, layer}, item.source, true, memo);
    if (found != nullptr && found->GetParent() != nullptr) {
        Link(element, found->GetParent());
        return true;
    }
    MarkUnresolved(element);
    return false;
}

bool OdxRefIndex::ResolveItem(size_t index, RankMemo* memo)
{
    const OdxRefItem& item = work_[index];
    switch (item.kind) {
    case OdxRefKind::IdRef:
        return ResolveIdItem(item, memo);
    case OdxRefKind::SnRef:
        return ResolveSnItem(item, memo);
    case OdxRefKind::NotReference:
        break;
    }
    return true;
}

void OdxRefIndex::ResolveIdRef(NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    Prepare();
    OdxRefItem item{element, OdxRefKind::IdRef, source_, {}};
    const std::string layer = GetLayerShortName(element);
    item.layer = layer;
    if (!ResolveIdItem(item)) {
        CollectMiss(item);
    }
}

void OdxRefIndex::ResolveSnRef(NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    Prepare();
    OdxRefItem item{element, OdxRefKind::SnRef, source_, {}};
    const std::string layer = GetLayerShortName(element);
    item.layer = layer;
    if (!ResolveSnItem(item)) {
        CollectMiss(item);
    }
}

void OdxRefIndex::ResolveRange(size_t first, size_t step)
{
    WorkerResult result;
    RunWorker(first, step, result);
    std::vector<WorkerResult> results;
    results.push_back(std::move(result));
    CollectMisses(results);
}

void OdxRefIndex::RunWorker(size_t first, size_t step, WorkerResult& result) noexcept
{
    try {
        RankMemo memo;
        for (size_t i = first; i < work_.size(); i += step) {
            if (!ResolveItem(i, &memo)) {
                result.missed.push_back(i);
            }
        }
        result.failed = false;
    } catch (...) {
        result.missed.clear();
        result.failed = true;
    }
}

void OdxRefIndex::CollectMiss(const OdxRefItem& item)
{
    unresolved_.push_back(item.element);
    const bool byId = item.kind == OdxRefKind::IdRef;
    NanoXmlLog::Append(std::string(byId ? "Unresolved REF: \"" : "Unresolved SNREF: \"") + item.element->GetName() +
                       "\" ID=\"" + std::string(AttributeOf(item.element, byId ? "ID-REF" : "SHORT-NAME")) + "\"\r\n");
}

void OdxRefIndex::CollectMisses(std::vector<WorkerResult>& results)
{
    std::vector<size_t> missed;
    for (const WorkerResult& result : results) {
        missed.insert(missed.end(), result.missed.begin(), result.missed.end());
    }
    std::sort(missed.begin(), missed.end());
    std::string lines;
    for (const size_t index : missed) {
        const OdxRefItem& item = work_[index];
        unresolved_.push_back(item.element);
        const bool byId = item.kind == OdxRefKind::IdRef;
        lines += byId ? "Unresolved REF: \"" : "Unresolved SNREF: \"";
        lines += item.element->GetName();
        lines += "\" ID=\"";
        lines += AttributeOf(item.element, byId ? "ID-REF" : "SHORT-NAME");
        lines += "\"\r\n";
    }
    if (!lines.empty()) {
        NanoXmlLog::Append(lines);
    }
}

void OdxRefIndex::Resolve()
{
    Prepare();
    unresolved_.clear();
    const uint32_t workers = GetWorkerCount();
    std::vector<WorkerResult> results(workers);
    std::vector<uint32_t> notStarted;
    notStarted.reserve(workers);
    {
        ThreadJoiner joiner;
        joiner.Reserve(workers);
        // A stride that begins past the last item has nothing to do and
        // gets no thread.
        const uint32_t busy = static_cast<uint32_t>(std::min<size_t>(workers, work_.size()));
        for (uint32_t k = 0; k < busy; ++k) {
            std::function<void()> body = [this, k, workers, &results] { RunWorker(k, workers, results[k]); };
            try {
                std::thread thread = threadStarter_ ? threadStarter_(std::move(body)) : std::thread(std::move(body));
                if (thread.joinable()) {
                    joiner.Add(std::move(thread));
                    continue;
                }
            } catch (...) {
            }
            notStarted.push_back(k);
        }
        // The strides that got no thread run here while the others work.
        for (const uint32_t k : notStarted) {
            RunWorker(k, workers, results[k]);
        }
        joiner.JoinAll();
    }
    // A stride that failed inside its worker runs again here.
    for (uint32_t k = 0; k < workers; ++k) {
        if (results[k].failed) {
            RunWorker(k, workers, results[k]);
        }
    }
    CollectMisses(results);
}
