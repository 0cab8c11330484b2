// The merge of repeated ARXML containers. When several files are parsed into
// one document, or one file repeats a container, the same container occurs
// more than once among its siblings; the merge folds every later one into
// the first, so that readers see one package tree. Children move in order
// (the first container's own, then each absorbed one's); the emptied
// containers are deleted.
//
// The eight container tags, compared byte for byte: "AR-PACKAGES",
// "TOP-LEVEL-PACKAGES", "AR-PACKAGE" (only siblings whose first SHORT-NAME
// has the same text, the absorbed SHORT-NAMEs being deleted), "AUTOSAR" (the
// newer schema's namespace attributes survive), "ADMIN-DATA", "SDGS",
// "ELEMENTS" and "SW-DATA-DEF-PROPS-CONDITIONAL".
//
// Each sibling list is folded in one pass, and the tree is walked without
// recursion, so the cost is linear in the document and any nesting depth is
// safe. Deleted elements can be link targets or stand in a reference index:
// an ArxmlMergeRecord notes what took their place, so that the index and the
// links can follow (ArxmlRefs::ApplyMerge).
#pragma once

#include <cstddef>
#include <unordered_map>

class NanoXML;

// The elements one or more merges deleted, each with the element that took
// its place: the container that absorbed it, or for the SHORT-NAME of an
// absorbed package the kept package's SHORT-NAME; null for an element that
// went with such a SHORT-NAME's subtree. The keys are addresses of deleted
// elements and must be used before new elements are made.
class ArxmlMergeRecord {
public:
    // Notes that deleted is gone and kept (possibly null) took its place.
    void NoteReplaced(const NanoXML* deleted, NanoXML* kept) { replaced_[deleted] = kept; }
    // The element now standing for element: the element itself when it was
    // not deleted, else its replacement (followed through later deletions),
    // null when it has none.
    NanoXML* Follow(NanoXML* element) const;
    bool IsDeleted(const NanoXML* element) const { return replaced_.count(element) != 0; }
    bool Empty() const { return replaced_.empty(); }
    size_t DeletedCount() const { return replaced_.size(); }

private:
    std::unordered_map<const NanoXML*, NanoXML*> replaced_;
};

// Merges repeated containers in the element's subtree: first the element's
// own siblings into it when it is a container, then, level by level, every
// sibling list below it. Null is ignored. When record is given, every
// deleted element is noted in it.
void MergeArxmlTree(NanoXML* element, ArxmlMergeRecord* record = nullptr);

// The members of the family: each merges every other sibling of the element
// that bears its tag (and, for packages, the same short name) into the
// element, and does nothing unless the element bears that tag, has a parent
// and the parent has at least two children.
void MergeArPackages(NanoXML* element, ArxmlMergeRecord* record = nullptr);
void MergeTopLevelPackages(NanoXML* element, ArxmlMergeRecord* record = nullptr);
void MergeArPackage(NanoXML* element, ArxmlMergeRecord* record = nullptr);
void MergeAutosarRoot(NanoXML* element, ArxmlMergeRecord* record = nullptr);
void MergeAdminData(NanoXML* element, ArxmlMergeRecord* record = nullptr);
void MergeSdgs(NanoXML* element, ArxmlMergeRecord* record = nullptr);
void MergeElements(NanoXML* element, ArxmlMergeRecord* record = nullptr);
void MergeSwDataDefPropsConditional(NanoXML* element, ArxmlMergeRecord* record = nullptr);

// When other declares a newer schema than kept (ReadAutosarVersion: major,
// then minor, then revision), kept takes other's "xmlns", "xmlns:xsi" and
// "xsi:schemaLocation" (the empty text for one other lacks).
void KeepNewerSchema(NanoXML* kept, const NanoXML* other);
