#include "xml/ArxmlContainerMerge.h"

#include "xml/ArxmlVersion.h"
#include "xml/NanoXML.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Container {
    ArPackages,
    TopLevelPackages,
    ArPackage,
    Autosar,
    AdminData,
    Sdgs,
    Elements,
    SwDataDefPropsConditional,
    None,
};
constexpr size_t kContainerCount = static_cast<size_t>(Container::None);

constexpr std::string_view kContainerTags[kContainerCount] = {
    "AR-PACKAGES", "TOP-LEVEL-PACKAGES", "AR-PACKAGE", "AUTOSAR",
    "ADMIN-DATA",  "SDGS",               "ELEMENTS",   "SW-DATA-DEF-PROPS-CONDITIONAL",
};
constexpr std::string_view kShortName = "SHORT-NAME";
constexpr const char* kSchemaAttributes[] = {"xmlns", "xmlns:xsi", "xsi:schemaLocation"};

Container ContainerOf(const NanoXML* element)
{
    if (element == nullptr) {
        return Container::None;
    }
    for (size_t i = 0; i < kContainerCount; ++i) {
        if (element->name == kContainerTags[i]) {
            return static_cast<Container>(i);
        }
    }
    return Container::None;
}

// Notes a SHORT-NAME deleted with its subtree: the SHORT-NAME stands for the
// kept one, the elements below it (none in a well-formed file) for nothing.
void NoteDeletedShortName(NanoXML* shortName, NanoXML* keptShortName, ArxmlMergeRecord* record)
{
    if (record == nullptr) {
        return;
    }
    record->NoteReplaced(shortName, keptShortName);
    std::vector<const NanoXML*> pending(shortName->children.begin(), shortName->children.end());
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        if (element == nullptr) {
            continue;
        }
        record->NoteReplaced(element, nullptr);
        pending.insert(pending.end(), element->children.begin(), element->children.end());
    }
}

// Moves the sibling's children to the end of keeper's (a package's further
// SHORT-NAME deleted), takes the newer schema for AUTOSAR, and deletes the
// emptied sibling, which the caller has taken out of the parent's list.
void Absorb(NanoXML* keeper, NanoXML* sibling, Container kind, ArxmlMergeRecord* record)
{
    NanoXML* keptShortName = kind == Container::ArPackage ? keeper->FindChild(kShortName) : nullptr;
    for (NanoXML* child : sibling->children) {
        if (child == nullptr) {
            continue;
        }
        if (kind == Container::ArPackage && child->name == kShortName) {
            NoteDeletedShortName(child, keptShortName, record);
            child->parent = nullptr;
            DeleteNanoXML(child);
            continue;
        }
        keeper->AddChild(child);
    }
    sibling->children.clear();
    if (kind == Container::Autosar) {
        KeepNewerSchema(keeper, sibling);
    }
    sibling->parent = nullptr;
    if (record != nullptr) {
        record->NoteReplaced(sibling, keeper);
    }
    DeleteNanoXML(sibling);
}

void TruncateChildren(NanoXML* parent, size_t size)
{
    while (parent->children.size() > size) {
        parent->children.pop_back();
    }
}

// The text of the element's first SHORT-NAME child; false when it has none.
bool ShortNameOf(const NanoXML* element, std::string& name)
{
    const NanoXML* shortName = element->FindChild(kShortName);
    if (shortName == nullptr) {
        return false;
    }
    name = shortName->GetText();
    return true;
}

// One family member: every other sibling of the element's kind (for packages
// with the same short name) is absorbed into it, in sibling order.
void MergeSiblingsInto(NanoXML* element, Container kind, ArxmlMergeRecord* record)
{
    if (element == nullptr || ContainerOf(element) != kind) {
        return;
    }
    NanoXML* parent = element->parent;
    if (parent == nullptr || parent->children.size() < 2) {
        return;
    }
    std::string name;
    if (kind == Container::ArPackage && !ShortNameOf(element, name)) {
        return;
    }
    std::string siblingName;
    size_t kept = 0;
    for (size_t i = 0; i < parent->children.size(); ++i) {
        NanoXML* sibling = parent->children[i];
        bool absorb = sibling != nullptr && sibling != element && ContainerOf(sibling) == kind;
        if (absorb && kind == Container::ArPackage) {
            absorb = ShortNameOf(sibling, siblingName) && siblingName == name;
        }
        if (absorb) {
            Absorb(element, sibling, kind, record);
        } else {
            parent->children[kept++] = sibling;
        }
    }
    TruncateChildren(parent, kept);
}

// Folds every repeated container among the parent's children into the first
// of its kind (packages by short name), in one pass. The result equals
// visiting the children in order and letting each absorb its later equals.
void FoldChildren(NanoXML* parent, ArxmlMergeRecord* record)
{
    if (parent->children.size() < 2) {
        return;
    }
    NanoXML* firstOfKind[kContainerCount] = {};
    std::unordered_map<std::string, NanoXML*> packages;
    std::string name;
    size_t kept = 0;
    for (size_t i = 0; i < parent->children.size(); ++i) {
        NanoXML* child = parent->children[i];
        const Container kind = ContainerOf(child);
        NanoXML* keeper = nullptr;
        if (kind == Container::ArPackage) {
            if (ShortNameOf(child, name)) {
                const auto inserted = packages.emplace(name, child);
                if (!inserted.second) {
                    keeper = inserted.first->second;
                }
            }
        } else if (kind != Container::None) {
            NanoXML*& first = firstOfKind[static_cast<size_t>(kind)];
            if (first == nullptr) {
                first = child;
            } else {
                keeper = first;
            }
        }
        if (keeper != nullptr) {
            Absorb(keeper, child, kind, record);
        } else {
            parent->children[kept++] = child;
        }
    }
    TruncateChildren(parent, kept);
}

} // namespace

NanoXML* ArxmlMergeRecord::Follow(NanoXML* element) const
{
    // A kept element is deleted by a later merge at most once per merge, so
    // the chain is no longer than the record; the bound guards a misuse.
    for (size_t steps = 0; element != nullptr && steps <= replaced_.size(); ++steps) {
        const auto it = replaced_.find(element);
        if (it == replaced_.end()) {
            return element;
        }
        element = it->second;
    }
    return nullptr;
}

void MergeArxmlTree(NanoXML* element, ArxmlMergeRecord* record)
{
    if (element == nullptr) {
        return;
    }
    const Container kind = ContainerOf(element);
    if (kind != Container::None) {
        MergeSiblingsInto(element, kind, record);
    }
    // Folding one sibling list touches only that list and the lists of its
    // keepers, none of which has been walked yet, so the walk order is free.
    std::vector<NanoXML*> pending{element};
    while (!pending.empty()) {
        NanoXML* parent = pending.back();
        pending.pop_back();
        FoldChildren(parent, record);
        for (NanoXML* child : parent->children) {
            if (child != nullptr && !child->children.empty()) {
                pending.push_back(child);
            }
        }
    }
}

void MergeArPackages(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::ArPackages, record);
}

void MergeTopLevelPackages(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::TopLevelPackages, record);
}

void MergeArPackage(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::ArPackage, record);
}

void MergeAutosarRoot(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::Autosar, record);
}

void MergeAdminData(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::AdminData, record);
}

void MergeSdgs(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::Sdgs, record);
}

void MergeElements(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::Elements, record);
}

void MergeSwDataDefPropsConditional(NanoXML* element, ArxmlMergeRecord* record)
{
    MergeSiblingsInto(element, Container::SwDataDefPropsConditional, record);
}

void KeepNewerSchema(NanoXML* kept, const NanoXML* other)
{
    if (kept == nullptr || other == nullptr) {
        return;
    }
    if (!(ReadAutosarVersion(kept) < ReadAutosarVersion(other))) {
        return;
    }
    for (const char* attribute : kSchemaAttributes) {
        const NanoXmlString* value = other->FindAttribute(attribute);
        kept->SetAttribute(attribute, value != nullptr ? value->c_str() : "");
    }
}
