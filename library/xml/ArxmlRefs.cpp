#include "xml/ArxmlRefs.h"

#include "xml/NanoXML.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>

namespace {

constexpr std::string_view kShortName = "SHORT-NAME";
// Bytes of one block of the key-text storage.
constexpr size_t kTextBlockSize = size_t(1) << 16;
// References per worker below which the hardware-sized pool is not used in
// full: a thread costs more than resolving a few dozen references.
constexpr size_t kMinimumShare = 256;

bool EndsWith(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size() && std::memcmp(text.data() + text.size() - suffix.size(), suffix.data(),
                                                       suffix.size()) == 0;
}

bool IsReferenceTag(const std::string& tag)
{
    return EndsWith(tag, "-REF") || EndsWith(tag, "-TREF") || EndsWith(tag, "-IREF");
}

// NanoXML::GetText without a copy when the stored text needs no decoding.
std::string_view TextOf(const NanoXML* element, std::string& scratch)
{
    const std::string& text = element->text;
    if (!text.empty() && (element->IsCData() || text.find('&') == std::string::npos)) {
        return text;
    }
    scratch = element->GetText();
    return scratch;
}

std::string_view LastSegment(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "/" and the short name of each ancestor of holder that has one, outermost
// first, then of holder itself (whose SHORT-NAME is given).
std::string FullPath(const NanoXML* shortName)
{
    std::vector<std::string> segments;
    segments.push_back(shortName->GetText());
    const NanoXML* holder = shortName->parent;
    for (const NanoXML* ancestor = holder != nullptr ? holder->parent : nullptr; ancestor != nullptr;
         ancestor = ancestor->parent) {
        if (const NanoXML* name = ancestor->FindChild(kShortName)) {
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

size_t ArxmlRefs::KeyHash::operator()(const Key& key) const
{
    const size_t name = std::hash<std::string_view>()(key.name);
    const size_t tag = std::hash<std::string_view>()(key.ownerTag);
    return name ^ (tag + 0x9E3779B97F4A7C15ull + (name << 6) + (name >> 2));
}

ArxmlRefs::ArxmlRefs() = default;

ArxmlRefs::~ArxmlRefs() = default;

unsigned ArxmlRefs::WorkersForHardware(unsigned hardwareConcurrency)
{
    return hardwareConcurrency > 1 ? hardwareConcurrency - 1 : 1;
}

std::string_view ArxmlRefs::StoreText(std::string_view text)
{
    if (text.size() > textLeft_) {
        const size_t size = std::max(kTextBlockSize, text.size());
        textBlocks_.push_back(std::make_unique<char[]>(size));
        textNext_ = textBlocks_.back().get();
        textLeft_ = size;
    }
    char* stored = textNext_;
    if (!text.empty()) {
        std::memcpy(stored, text.data(), text.size());
    }
    textNext_ += text.size();
    textLeft_ -= text.size();
    return std::string_view(stored, text.size());
}

std::string_view ArxmlRefs::InternTag(const std::string& tag)
{
    return *tags_.insert(tag).first;
}

void ArxmlRefs::OnElement(NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    const std::string& tag = element->name;
    if (tag == kShortName) {
        AddShortName(element);
    }
    if (IsReferenceTag(tag)) {
        const std::string* dest = element->FindAttribute("DEST");
        if (dest != nullptr && !dest->empty()) {
            element->SetFlags(NanoXmlFlags::Reference);
            references_.push_back(element);
        }
    }
}

void ArxmlRefs::AddShortName(NanoXML* shortName)
{
    std::string scratch;
    const std::string_view name = TextOf(shortName, scratch);
    static const std::string noOwner;
    const std::string& ownerTag = shortName->parent != nullptr ? shortName->parent->name : noOwner;
    const auto found = index_.find(Key{name, ownerTag});
    if (found == index_.end()) {
        index_.emplace(Key{StoreText(name), InternTag(ownerTag)}, Entry{shortName, kNotShared});
        return;
    }
    Entry& entry = found->second;
    if (entry.shared == kNotShared) {
        entry.shared = static_cast<uint32_t>(shared_.size());
        shared_.emplace_back();
        shared_.back().shortNames.push_back(entry.shortName);
    }
    shared_[entry.shared].shortNames.push_back(shortName);
    entry.shortName = shortName;
}

void ArxmlRefs::BuildSharedPaths()
{
    for (SharedKey& key : shared_) {
        key.paths.clear();
        key.paths.reserve(key.shortNames.size());
        for (const NanoXML* shortName : key.shortNames) {
            key.paths.push_back(FullPath(shortName));
        }
    }
}

NanoXML* ArxmlRefs::ChooseShortName(const Entry& entry, std::string_view text) const
{
    if (entry.shared == kNotShared) {
        return entry.shortName;
    }
    const SharedKey& key = shared_[entry.shared];
    NanoXML* match = nullptr;
    for (size_t i = 0; i < key.shortNames.size() && i < key.paths.size(); ++i) {
        if (key.paths[i] == text) {
            if (match != nullptr) {
                return entry.shortName; // several: the last parsed
            }
            match = key.shortNames[i];
        }
    }
    return match != nullptr ? match : entry.shortName;
}

NanoXML* ArxmlRefs::FindTarget(std::string_view text, std::string_view dest) const
{
    const auto found = index_.find(Key{LastSegment(text), dest});
    if (found == index_.end()) {
        return nullptr;
    }
    const NanoXML* shortName = ChooseShortName(found->second, text);
    return shortName != nullptr ? shortName->parent : nullptr;
}

NanoXML* ArxmlRefs::FindFirstHolder(std::string_view name, std::string_view ownerTag, const NanoXML* within) const
{
    const auto found = index_.find(Key{name, ownerTag});
    if (found == index_.end() || within == nullptr) {
        return nullptr;
    }
    const Entry& entry = found->second;
    NanoXML* const* first = &entry.shortName;
    size_t count = 1;
    if (entry.shared != kNotShared) {
        first = shared_[entry.shared].shortNames.data();
        count = shared_[entry.shared].shortNames.size();
    }
    NanoXML* best = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const NanoXML* shortName = first[i];
        NanoXML* holder = shortName->parent;
        if (holder == nullptr || holder->name != ownerTag || shortName->text != name || !IsWithin(holder, within)) {
            continue;
        }
        if (best == nullptr || Precedes(holder, best)) {
            best = holder;
        }
    }
    return best;
}

void ArxmlRefs::ResolveReference(size_t position, std::string& scratch)
{
    NanoXML* element = references_[position];
    const std::string_view text = TextOf(element, scratch);
    const std::string* dest = element->FindAttribute("DEST");
    NanoXML* target = FindTarget(text, dest != nullptr ? std::string_view(*dest) : std::string_view());
    // Each reference belongs to one worker, which alone writes its link.
    element->link = target;
    if (target != nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    missed_.push_back(position);
    log_ += "Unresolved reference of: \"";
    log_ += text;
    log_ += "\"\r\n";
    element->SetFlags(NanoXmlFlags::Unresolved);
}

void ArxmlRefs::ResolveShare(size_t first, size_t step, size_t end)
{
    std::string scratch;
    for (size_t position = first; position < end; position += step) {
        ResolveReference(position, scratch);
    }
}

void ArxmlRefs::Resolve(NanoXML* root)
{
    root_ = root;
    for (NanoXML* reference : references_) {
        reference->ClearFlags(NanoXmlFlags::Unresolved);
    }
    missed_.clear();
    unresolved_.clear();
    log_.clear();
    BuildSharedPaths();

    const size_t count = references_.size();
    size_t workers = workerCount_;
    if (workers == 0) {
        workers = WorkersForHardware(std::thread::hardware_concurrency());
        workers = std::min(workers, (count + kMinimumShare - 1) / kMinimumShare);
    }
    workers = std::min(workers, count);
    lastWorkerCount_ = static_cast<unsigned>(workers);
    lastInlineWorkerCount_ = 0;

    if (workers == 1) {
        // One worker: the calling thread is that worker.
        ResolveShare(0, 1, count);
        SortUnresolved();
        return;
    }
    std::vector<std::thread> threads;
    std::vector<size_t> notStarted;
    threads.reserve(workers);
    for (size_t k = 0; k < workers; ++k) {
        bool started = false;
        if (k < failedStartsFrom_) {
            try {
                threads.emplace_back(&ArxmlRefs::ResolveShare, this, k, workers, count);
                started = true;
            } catch (...) {
                // A thread the system refuses: its share runs below.
            }
        }
        if (!started) {
            notStarted.push_back(k);
        }
    }
    for (size_t k : notStarted) {
        ResolveShare(k, workers, count);
    }
    lastInlineWorkerCount_ = static_cast<unsigned>(notStarted.size());
    for (std::thread& thread : threads) {
        thread.join();
    }
    SortUnresolved();
}

void ArxmlRefs::SortUnresolved()
{
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(missed_.size());
    for (size_t position : missed_) {
        keyed.emplace_back(references_[position]->GetText(), position);
    }
    // Byte order of the texts (std::string compares as unsigned char).
    std::sort(keyed.begin(), keyed.end());
    unresolved_.reserve(keyed.size());
    for (const auto& item : keyed) {
        unresolved_.push_back(references_[item.second]);
    }
}
