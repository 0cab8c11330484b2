// NanoXML queries: sibling index and path, finders, counters and sorting.
// Every walk over a subtree keeps its own stack instead of recursing, so a
// tree of any depth is searched with a bounded machine stack; searches that
// follow links are bounded by their depth argument.
#include "xml/NanoXML.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

bool NameIs(const NanoXML* element, const char* name)
{
    return element->name == (name ? name : "");
}

// True when parentName is empty or names the element's parent.
bool ParentNamed(const NanoXML* element, const std::string& parentName)
{
    return parentName.empty() || (element->parent && element->parent->name == parentName);
}

// Pre-order walk of the subtree of start (start included); visit returns true
// to stop. Children of an element for which descend returns false are skipped.
template <typename Visit, typename Descend>
const NanoXML* PreOrder(const NanoXML* start, Visit visit, Descend descend)
{
    std::vector<const NanoXML*> pending{start};
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        if (visit(element))
            return element;
        if (!descend(element))
            continue;
        const auto& children = element->children;
        for (std::size_t i = children.size(); i > 0; --i)
            pending.push_back(children[i - 1]);
    }
    return nullptr;
}

// Pre-order walk of the subtree of start to the given depth (start has it,
// each level below one less; the children of an element are walked while its
// depth is at least 1). visit(element) handles an element and returns the one
// whose children come next.
template <typename Depth, typename Visit>
void PreOrderToDepth(const NanoXML* start, Depth depth, Visit visit)
{
    struct Item {
        const NanoXML* element;
        Depth depth;
    };
    std::vector<Item> pending{{start, depth}};
    while (!pending.empty()) {
        Item item = pending.back();
        pending.pop_back();
        const NanoXML* next = visit(item.element);
        if (item.depth < 1)
            continue;
        const auto& children = next->children;
        for (std::size_t i = children.size(); i > 0; --i)
            pending.push_back({children[i - 1], static_cast<Depth>(item.depth - 1)});
    }
}

// PreOrder over the whole subtree.
template <typename Visit>
const NanoXML* PreOrder(const NanoXML* start, Visit visit)
{
    return PreOrder(start, visit, [](const NanoXML*) { return true; });
}

// The sum of count(element) over the subtree of start (start included).
template <typename Count>
std::size_t SumOverSubtree(const NanoXML* start, Count count)
{
    std::size_t sum = 0;
    PreOrder(start, [&](const NanoXML* element) {
        sum += count(element);
        return false;
    });
    return sum;
}

// The first element of the subtree of start named name that has a child for
// which childMatches is true.
template <typename ChildMatches>
NanoXML* FindWithChild(const NanoXML* start, const std::string& name, ChildMatches childMatches)
{
    auto hasChild = [&](const NanoXML* element) {
        if (element->name != name)
            return false;
        for (const NanoXML* child : element->children)
            if (childMatches(child))
                return true;
        return false;
    };
    return const_cast<NanoXML*>(PreOrder(start, hasChild));
}

// The test of the attribute finders: the name matches (an empty name matches
// any), and unless either attribute argument is empty, the attribute has
// exactly that value (a missing attribute counts as empty).
class NameAndAttributeTest {
public:
    NameAndAttributeTest(const std::string& name, const std::string& attributeName,
                         const std::string& attributeValue)
        : name_(name), attributeName_(attributeName), attributeValue_(attributeValue),
          anyValue_(attributeName.empty() || attributeValue.empty())
    {
    }

    bool operator()(const NanoXML* element) const
    {
        if (!name_.empty() && element->name != name_)
            return false;
        if (anyValue_)
            return true;
        const NanoXmlString* value = element->FindAttribute(attributeName_);
        return (value ? std::string_view(*value) : std::string_view()) == attributeValue_;
    }

private:
    const std::string& name_;
    const std::string& attributeName_;
    const std::string& attributeValue_;
    bool anyValue_;
};

}  // namespace

// ---- Path and position ---------------------------------------------------------------

int32_t NanoXML::GetSiblingIndex(XPathFilter filter) const
{
    if (!parent || parent->children.size() < 2 || filter.kind != 0)
        return -1;
    int32_t count = 0;
    int32_t position = -1;
    for (const NanoXML* sibling : parent->children) {
        if (sibling->name != name)
            continue;
        if (sibling == this)
            position = count;
        ++count;
    }
    return count >= 2 ? position : -1;
}

std::string NanoXML::GetXPath(const std::string& attributeName) const
{
    XPathFilter plain;
    // Segments from this element up to the root, joined in reverse at the end.
    std::vector<std::string> segments;
    std::string own = name.str();
    int32_t index = GetSiblingIndex(plain);
    if (index != -1)
        own += "[" + std::to_string(index) + "]";
    segments.push_back(std::move(own));
    for (const NanoXML* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        std::string segment = ancestor->name.str();
        if (!attributeName.empty()) {
            const NanoXmlString* value = ancestor->FindAttribute(attributeName);
            if (value && !value->empty())
                segment += "[" + attributeName + "='" + *value + "']";
        } else {
            int32_t ancestorIndex = ancestor->GetSiblingIndex(plain);
            if (ancestorIndex != -1)
                segment += "[" + std::to_string(ancestorIndex) + "]";
        }
        segments.push_back(std::move(segment));
    }
    std::string path;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        path.push_back('/');
        path.append(*it);
    }
    return path;
}

// ---- Finders on one level ---------------------------------------------------------------

NanoXML* NanoXML::FindLinkedChild(const char* childName) const
{
    for (const NanoXML* child : children) {
        NanoXML* end = child->GetLinkEnd();
        if (NameIs(end, childName))
            return end;
    }
    return nullptr;
}

NanoXML* NanoXML::FindChildByPath(const std::vector<std::string>& names) const
{
    const NanoXML* element = this;
    for (const std::string& step : names) {
        element = element->FindChild(step);
        if (!element)
            return nullptr;
    }
    return const_cast<NanoXML*>(element);
}

NanoXML* NanoXML::FindLinkedChildByPath(const std::vector<std::string>& names) const
{
    const NanoXML* element = this;
    for (const std::string& step : names) {
        element = element->FindLinkedChild(step.c_str());
        if (!element)
            return nullptr;
    }
    return const_cast<NanoXML*>(element);
}

NanoXML* NanoXML::FindChildByAttribute(const std::string& childName, const std::string& attributeName,
                                       const std::string& attributeValue, uint8_t recursive) const
{
    NameAndAttributeTest test(childName, attributeName, attributeValue);
    auto scan = [&](const NanoXML* element) -> NanoXML* {
        for (NanoXML* child : element->children)
            if (test(child))
                return child;
        return nullptr;
    };
    if (NanoXML* found = scan(this))
        return found;
    if (recursive != 1)
        return nullptr;
    // Each child in order: its own children first, then below them.
    struct Frame {
        const NanoXML* element;
        std::size_t next;
    };
    std::vector<Frame> frames{{this, 0}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next >= frame.element->children.size()) {
            frames.pop_back();
            continue;
        }
        const NanoXML* child = frame.element->children[frame.next++];
        if (NanoXML* found = scan(child))
            return found;
        frames.push_back({child, 0});
    }
    return nullptr;
}

NanoXML* NanoXML::FindAncestor(const char* ancestorName) const
{
    // The name's length once; most names on the way up differ in it.
    const std::string_view wanted = ancestorName ? ancestorName : "";
    for (const NanoXML* element = this; element; element = element->parent)
        if (element->name.size() == wanted.size() && element->name == wanted)
            return const_cast<NanoXML*>(element);
    return nullptr;
}

NanoXML* NanoXML::FindAncestorMatching(std::string_view range) const
{
    for (const NanoXML* element = this; element; element = element->parent)
        if (range.find(element->name) != std::string_view::npos)
            return const_cast<NanoXML*>(element);
    return nullptr;
}

std::vector<NanoXML*>& NanoXML::FindChildrenByChildText(std::vector<NanoXML*>& out, const std::string& childName,
                                                        const std::string& grandChildName,
                                                        const std::vector<std::string>& texts) const
{
    for (NanoXML* child : children) {
        if (child->name != childName)
            continue;
        for (const NanoXML* grandChild : child->children) {
            if (grandChild->name != grandChildName)
                continue;
            std::string value = grandChild->GetText();
            if (std::find(texts.begin(), texts.end(), value) == texts.end())
                continue;
            out.push_back(child);
            if (out.size() == texts.size())
                return out;
        }
    }
    return out;
}

// ---- Searches over subtrees ---------------------------------------------------------------

NanoXML* NanoXML::MatchNameOrText(const std::string& namePattern, const std::string& textPattern, int mode) const
{
    NanoXML* end = GetLinkEnd();
    if (mode == 1) {
        if (end->name == namePattern || end->text == textPattern)
            return end;
    } else if (mode == 0) {
        if (end->name.find(namePattern) != std::string::npos || end->text.find(textPattern) != std::string::npos)
            return end;
    }
    return nullptr;
}

NanoXML* NanoXML::MatchNameOrText(const std::string& pattern, int mode) const
{
    return MatchNameOrText(pattern, pattern, mode);
}

void NanoXML::FindAllMatching(std::vector<NanoXML*>& out, const std::string& pattern, int32_t depth, int mode) const
{
    NanoXML* match = MatchNameOrText(pattern, pattern, mode);
    if (match) {
        if (match != this)
            out.push_back(match);
        return;
    }
    if (depth < 1)
        return;
    // Each element on the stack did not match and still has depth >= 1 for
    // its children; a child that matches is collected and not searched.
    struct Frame {
        const NanoXML* element;
        std::size_t next;
        int32_t depth;
    };
    std::vector<Frame> frames{{this, 0, depth}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next >= frame.element->children.size()) {
            frames.pop_back();
            continue;
        }
        const NanoXML* child = frame.element->children[frame.next++];
        if (NanoXML* childMatch = child->MatchNameOrText(pattern, pattern, mode)) {
            out.push_back(childMatch);
            continue;
        }
        if (frame.depth - 1 >= 1)
            frames.push_back({child, 0, frame.depth - 1});
    }
}

void NanoXML::FindAllLinked(std::vector<NanoXML*>& out, const std::string& wantedName, const std::string& wantedText,
                            const std::string& parentName, int32_t depth) const
{
    std::unordered_set<const NanoXML*> collected;
    bool indexed = false;
    auto alreadyIn = [&](const NanoXML* element) {
        if (!indexed) {
            collected.insert(out.begin(), out.end());
            indexed = true;
        }
        return collected.count(element) != 0;
    };
    // The walk goes on below the end of each element's link chain.
    PreOrderToDepth(this, depth, [&](const NanoXML* element) {
        NanoXML* end = element->GetLinkEnd();
        if (end->name == wantedName && (wantedText.empty() || wantedText == end->text) &&
            ParentNamed(element, parentName) && !alreadyIn(end)) {
            out.push_back(end);
            collected.insert(end);
        }
        return end;
    });
}

void NanoXML::FindAll(std::vector<NanoXML*>& out, const std::string& wantedName, const std::string& wantedText,
                      const std::string& parentName) const
{
    auto matches = [&](const NanoXML* element) {
        return element->name == wantedName && element->text == wantedText &&
               ParentNamed(element, parentName);
    };
    PreOrder(
        this,
        [&](const NanoXML* element) {
            if (matches(element))
                out.push_back(const_cast<NanoXML*>(element));
            return false;
        },
        [&](const NanoXML* element) { return !matches(element); });
}

std::size_t NanoXML::FindAllWildcard(std::vector<NanoXML*>& out, const std::string& wantedName,
                                     const std::string& wantedText, const std::string& attributeName,
                                     const std::string& attributeValue, const std::string& parentName,
                                     uint8_t depth) const
{
    PreOrderToDepth(this, depth, [&](const NanoXML* element) {
        if ((wantedName == "*" || element->name == wantedName) && (wantedText.empty() || wantedText == element->text))
            out.push_back(const_cast<NanoXML*>(element));
        return element;
    });
    return out.size();
}

NanoXML* NanoXML::FindDescendantByAttribute(const std::string& wantedName, const std::string& attributeName,
                                            const std::string& attributeValue, uint64_t depth) const
{
    NameAndAttributeTest test(wantedName, attributeName, attributeValue);
    // Each frame is one call: the element and its children were tested when
    // it was entered; then the end of each child's link chain is searched with
    // one level less.
    struct Frame {
        const NanoXML* element;
        std::size_t next;
        uint64_t depth;
    };
    std::vector<Frame> frames;
    // The greatest depth with which the search of an element ended without a
    // match: a visit with no more depth cannot find anything and is skipped,
    // so that many links to the same elements cost no exponential time. Kept
    // once a search has entered more than a few elements, so that the usual
    // short search allocates nothing for it.
    constexpr std::size_t kRememberAfter = 64;
    std::size_t entered = 0;
    std::unordered_map<const NanoXML*, uint64_t> failed;
    auto enter = [&](const NanoXML* element, uint64_t level) -> const NanoXML* {
        ++entered;
        if (!failed.empty()) {
            auto known = failed.find(element);
            if (known != failed.end() && known->second >= level)
                return nullptr;
        }
        if (test(element))
            return element;
        for (const NanoXML* child : element->children)
            if (test(child))
                return child;
        if (level > 0)
            frames.push_back({element, 0, level});
        return nullptr;
    };
    if (const NanoXML* found = enter(this, depth))
        return const_cast<NanoXML*>(found);
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next >= frame.element->children.size()) {
            if (entered > kRememberAfter) {
                uint64_t& known = failed[frame.element];
                known = std::max(known, frame.depth);
            }
            frames.pop_back();
            continue;
        }
        const NanoXML* child = frame.element->children[frame.next++];
        uint64_t level = frame.depth - 1;
        if (const NanoXML* found = enter(child->GetLinkEnd(), level))
            return const_cast<NanoXML*>(found);
    }
    return nullptr;
}

NanoXML* NanoXML::FindElementWithChild(const std::string& wantedName, const std::string& childName,
                                       const std::string& childText) const
{
    return FindWithChild(this, wantedName, [&](const NanoXML* child) {
        return child->name == childName && child->text == childText;
    });
}

NanoXML* NanoXML::FindElementWithAnyChild(const std::string& wantedName, const std::vector<std::string>& childNames,
                                          const std::string& childText) const
{
    return FindWithChild(this, wantedName, [&](const NanoXML* child) {
        return child->text == childText &&
               std::find(childNames.begin(), childNames.end(), child->name) != childNames.end();
    });
}

NanoXML* NanoXML::FindFirst(const std::string& wantedName, const std::string& wantedText,
                            const std::string& parentName, const NanoXML* from) const
{
    auto qualifies = [&](const NanoXML* element) {
        return (wantedName.empty() || wantedName == element->name) &&
               (wantedText.empty() || wantedText == element->text) &&
               ParentNamed(element, parentName);
    };
    // The element, its subtree, then each ancestor with its other subtrees.
    const NanoXML* current = this;
    while (current) {
        if (qualifies(current))
            return const_cast<NanoXML*>(current);
        for (const NanoXML* child : current->children) {
            if (child == from)
                continue;
            if (const NanoXML* found = PreOrder(child, qualifies))
                return const_cast<NanoXML*>(found);
        }
        if (!current->parent || current->parent == from)
            break;
        from = current;
        current = current->parent;
    }
    return nullptr;
}

// ---- Counting and sorting ----------------------------------------------------------------------

std::size_t NanoXML::CountAttributesRecursive() const
{
    return SumOverSubtree(this, [](const NanoXML* element) { return element->attributes.size(); });
}

std::size_t NanoXML::CountDescendants() const
{
    return SumOverSubtree(this, [](const NanoXML* element) { return element->children.size(); });
}

bool NanoXML::LessByNameAttribute(const NanoXML* a, const NanoXML* b)
{
    int byName = a->name.compare(b->name);
    if (byName != 0)
        return byName < 0;
    auto nameAttribute = [](const NanoXML* element) {
        const NanoXmlString* value = element->FindAttribute("name");
        return value ? std::string_view(*value) : std::string_view();
    };
    return nameAttribute(a) < nameAttribute(b);
}

void NanoXML::SortChildren(int32_t levels)
{
    struct Item {
        NanoXML* element;
        int32_t levels;
    };
    std::vector<Item> pending{{this, levels}};
    while (!pending.empty()) {
        Item item = pending.back();
        pending.pop_back();
        auto& list = item.element->children;
        std::sort(list.begin(), list.end(), &NanoXML::LessByNameAttribute);
        int32_t next = item.levels > 0 ? item.levels - 1 : item.levels;
        if (next == 0)
            continue;
        for (NanoXML* child : list)
            pending.push_back({child, next});
    }
}
