#include "arxml/ArxmlElementSearch.h"

#include "util/NumberParsing.h"
#include "util/TextUtil.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <unordered_map>

namespace arxml {

NanoXML* FirstChild(const NanoXML* element, std::string_view tag)
{
    return element != nullptr ? element->FindChild(tag) : nullptr;
}

namespace {

// The frames of a walk: kept in place for the usual shallow search, on the
// heap only for a deeper one.
template <class Frame>
class FrameStack {
public:
    FrameStack() = default;
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;

    bool Empty() const { return size_ == 0; }
    Frame& Top() { return data_[size_ - 1]; }
    void Pop() { --size_; }
    void Push(const Frame& frame)
    {
        if (size_ == capacity_) {
            Grow();
        }
        data_[size_++] = frame;
    }

private:
    // The rare deep walk's path, kept out of Push.
    [[gnu::noinline]] void Grow()
    {
        std::vector<Frame> bigger(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.begin());
        heap_.swap(bigger);
        data_ = heap_.data();
        capacity_ = heap_.size();
    }

    static constexpr size_t kInPlace = 24;
    Frame inPlace_[kInPlace];
    std::vector<Frame> heap_;
    Frame* data_ = inPlace_;
    size_t size_ = 0;
    size_t capacity_ = kInPlace;
};

struct ReachableFrame {
    const NanoXML* element;
    size_t next;
    uint64_t depth;
};

// The walk of FindReachable: offers each element it tests to done, in the
// search's order, until done returns true. An element is entered with a
// depth: it and its direct children are tested, then, with depth left, the
// end of each child's link chain is entered with one level less.
template <class Done>
void WalkReachable(const NanoXML* start, uint64_t depth, Done&& done)
{
    FrameStack<ReachableFrame> frames;
    // The greatest depth with which the walk of an element ended without the
    // walk being done: a later visit with no more depth cannot find anything
    // new and is skipped, so that many links to the same elements cost no
    // exponential time. Kept once the walk has entered more than a few
    // elements, so that the usual short search allocates nothing for it.
    constexpr size_t kRememberAfter = 64;
    size_t entered = 0;
    std::unordered_map<const NanoXML*, uint64_t> failed;
    const NanoXML* element = start;
    uint64_t level = depth;
    for (;;) {
        ++entered;
        const auto known = failed.empty() ? failed.end() : failed.find(element);
        if (known == failed.end() || known->second < level) {
            if (done(element)) {
                return;
            }
            for (const NanoXML* child : element->children) {
                if (done(child)) {
                    return;
                }
            }
            if (level > 0) {
                frames.Push({element, 0, level});
            }
        }
        // The next element to enter: the end of the link chain of the next
        // child of the innermost frame that has one left.
        for (;;) {
            if (frames.Empty()) {
                return;
            }
            ReachableFrame& frame = frames.Top();
            if (frame.next < frame.element->children.size()) {
                const NanoXML* child = frame.element->children[frame.next++];
                element = child->link != nullptr ? child->GetLinkEnd() : child;
                level = frame.depth - 1;
                break;
            }
            if (entered > kRememberAfter) {
                uint64_t& deepest = failed[frame.element];
                deepest = std::max(deepest, frame.depth);
            }
            frames.Pop();
        }
    }
}

} // namespace

NanoXML* FindLevelByLevel(const NanoXML* element, const std::string& tag)
{
    if (element == nullptr) {
        return nullptr;
    }
    const std::string_view wanted = tag;
    auto scan = [&](const NanoXML* parent) -> const NanoXML* {
        for (const NanoXML* child : parent->children) {
            if (wanted.empty() || child->name.view() == wanted) {
                return child;
            }
        }
        return nullptr;
    };
    if (const NanoXML* found = scan(element)) {
        return const_cast<NanoXML*>(found);
    }
    // Each child in order: its own children first, then below them.
    struct Frame {
        const NanoXML* element;
        size_t next;
    };
    FrameStack<Frame> frames;
    frames.Push({element, 0});
    while (!frames.Empty()) {
        Frame& frame = frames.Top();
        if (frame.next >= frame.element->children.size()) {
            frames.Pop();
            continue;
        }
        const NanoXML* child = frame.element->children[frame.next++];
        if (const NanoXML* found = scan(child)) {
            return const_cast<NanoXML*>(found);
        }
        frames.Push({child, 0});
    }
    return nullptr;
}

NanoXML* FindReachable(const NanoXML* element, const std::string& tag, uint64_t depth)
{
    if (element == nullptr) {
        return nullptr;
    }
    const std::string_view wanted = tag;
    const NanoXML* found = nullptr;
    WalkReachable(element, depth, [&](const NanoXML* candidate) {
        if (!wanted.empty() && candidate->name.view() != wanted) {
            return false;
        }
        found = candidate;
        return true;
    });
    return const_cast<NanoXML*>(found);
}

void FindEachReachable(const NanoXML* element, const std::string_view* tags, const NanoXML** found, size_t count,
                       uint64_t depth)
{
    std::fill(found, found + count, nullptr);
    if (element == nullptr || count == 0) {
        return;
    }
    // One walk in the order of FindReachable: each tag takes the first
    // element of its name that the walk tests. What a skipped visit could not
    // find is none of the tags still wanted, so that the walk finds what each
    // tag's own search finds.
    size_t missing = count;
    WalkReachable(element, depth, [&](const NanoXML* candidate) {
        const std::string_view name = candidate->name.view();
        for (size_t i = 0; i < count; ++i) {
            if (found[i] == nullptr && (tags[i].empty() || tags[i] == name)) {
                found[i] = candidate;
                --missing;
            }
        }
        return missing == 0;
    });
}

namespace {

template <class Accept>
std::vector<const NanoXML*> FindHolders(const ArxmlRefs* index, const NanoXML* autosar, const Accept& accept)
{
    std::vector<const NanoXML*> found;
    if (autosar == nullptr) {
        return found;
    }
    if (index != nullptr) {
        for (const NanoXML* element : index->FindHolders(accept, autosar)) {
            found.push_back(element);
        }
        return found;
    }
    std::vector<const NanoXML*> pending{autosar};
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        if (accept(*element) && FirstChild(element, "SHORT-NAME") != nullptr) {
            found.push_back(element);
        }
        for (size_t i = element->children.size(); i > 0; --i) {
            pending.push_back(element->children[i - 1]);
        }
    }
    return found;
}

} // namespace

std::vector<const NanoXML*> FindNamedElementsWhere(const ArxmlRefs* index, const NanoXML* autosar,
                                                   const std::function<bool(const NanoXML& element)>& accept)
{
    return FindHolders(index, autosar, accept);
}

std::vector<const NanoXML*> FindNamedElements(const ArxmlRefs* index, const NanoXML* autosar,
                                              bool (*isKind)(std::string_view tag))
{
    return FindHolders(index, autosar, [isKind](const NanoXML& element) { return isKind(element.name); });
}

std::vector<const NanoXML*> FindPackagedElements(const ArxmlRefs* index, const NanoXML* autosar,
                                                 bool (*isKind)(std::string_view tag))
{
    static const std::string elementsTag = "ELEMENTS";
    return FindHolders(index, autosar, [isKind](const NanoXML& element) {
        return element.parent != nullptr && element.parent->name == elementsTag && isKind(element.name);
    });
}

std::string LastPathSegment(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const NanoXML* ReferencedElement(const ArxmlRefs* index, const NanoXML* reference,
                                 std::initializer_list<std::string_view> tags)
{
    if (reference == nullptr) {
        return nullptr;
    }
    if (reference->link != nullptr) {
        return reference->GetLinkEnd();
    }
    if (index == nullptr) {
        return nullptr;
    }
    const std::string text = reference->GetText();
    for (std::string_view tag : tags) {
        if (NanoXML* target = index->FindTarget(text, tag)) {
            return target;
        }
    }
    return nullptr;
}

const std::string& ElementPaths::Of(const NanoXML* element)
{
    static const std::string none;
    if (element == nullptr) {
        return none;
    }
    const auto known = paths_.find(element);
    if (known != paths_.end()) {
        return known->second;
    }
    // The ancestors without a known path, innermost first; then their paths
    // from the outermost down, so that deep nesting takes no recursion.
    std::vector<const NanoXML*> open;
    for (const NanoXML* current = element; current != nullptr && paths_.count(current) == 0;
         current = current->parent) {
        open.push_back(current);
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const NanoXML* current = *it;
        std::string path = current->parent != nullptr ? paths_[current->parent] : std::string();
        if (const NanoXML* shortName = FirstChild(current, "SHORT-NAME")) {
            path += '/';
            path += shortName->GetText();
        }
        paths_.emplace(current, std::move(path));
    }
    return paths_[element];
}

const NanoXML* EcuInstanceOf(const NanoXML* element)
{
    for (const NanoXML* current = element; current != nullptr; current = current->parent) {
        if (current->name == "ECU-INSTANCE") {
            return current;
        }
    }
    return nullptr;
}

NanoXML* LinkTarget(const NanoXML* element)
{
    return element != nullptr && element->link != nullptr ? element->GetLinkEnd() : nullptr;
}

const NanoXML* FirstPduRef(const NanoXML* frame)
{
    static const std::string pduRefTag = "PDU-REF";
    if (const NanoXML* mappings = FirstChild(frame, "PDU-TO-FRAME-MAPPINGS")) {
        for (const NanoXML* mapping : mappings->children) {
            if (const NanoXML* reference = IsText(mapping) ? nullptr : FirstChild(mapping, "PDU-REF")) {
                return reference;
            }
        }
        return nullptr;
    }
    return FindLevelByLevel(frame, pduRefTag);
}

bool IsText(const NanoXML* element)
{
    return element != nullptr && element->name.empty();
}

std::string TextOf(const NanoXML* element)
{
    return element != nullptr ? element->GetText() : std::string();
}

std::string ShortNameOf(const NanoXML* element)
{
    return TextOf(FirstChild(element, "SHORT-NAME"));
}

std::string JoinedChildTexts(const NanoXML* element)
{
    std::string joined;
    if (element != nullptr) {
        for (const NanoXML* child : element->children) {
            joined += child->GetText();
        }
    }
    return joined;
}

std::string FirstEntryText(const NanoXML* element)
{
    if (element == nullptr) {
        return std::string();
    }
    for (const NanoXML* child : element->children) {
        if (!IsText(child)) {
            return child->GetText();
        }
    }
    return element->GetText();
}

uint32_t ParseUnsigned32(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'b' || text[i + 1] == 'B') &&
        (text[i + 2] == '0' || text[i + 2] == '1')) {
        const uint32_t magnitude = ParseCUnsigned32InBase(text.substr(i + 2), 2);
        return negative ? 0u - magnitude : magnitude;
    }
    return ParseCUnsigned32(text);
}

} // namespace arxml
