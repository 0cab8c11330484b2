// The element searches of the ARXML readers, named as the readers use them.
// All of them accept null and give null (or an empty text) for it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ArxmlRefs;
class NanoXML;

namespace arxml {

// The first direct child with that tag.
NanoXML* FirstChild(const NanoXML* element, std::string_view tag);

// The first element with that tag found level by level below the element:
// its direct children first, then each child's subtree in order; links are
// not followed.
NanoXML* FindLevelByLevel(const NanoXML* element, const std::string& tag);

// The first element with that tag reachable from the element within depth
// levels: the element itself, its direct children, then the same search one
// level less deep from the end of each child's link chain.
NanoXML* FindReachable(const NanoXML* element, const std::string& tag, uint64_t depth);

// FindReachable of each of count tags in one walk: found[i] is the result
// for tags[i].
void FindEachReachable(const NanoXML* element, const std::string_view* tags, const NanoXML** found, size_t count,
                       uint64_t depth);

// The elements with a SHORT-NAME below the AUTOSAR element (itself
// included) whose tag passes isKind, in document order; with the document's
// reference index found there instead of by a walk.
std::vector<const NanoXML*> FindNamedElements(const ArxmlRefs* index, const NanoXML* autosar,
                                              bool (*isKind)(std::string_view tag));

// The elements with a SHORT-NAME below the AUTOSAR element (itself
// included) that pass accept, in document order, in one walk; with the
// document's reference index found there instead of by a walk.
std::vector<const NanoXML*> FindNamedElementsWhere(const ArxmlRefs* index, const NanoXML* autosar,
                                                   const std::function<bool(const NanoXML& element)>& accept);

// The named elements of the packages below the AUTOSAR element (elements
// with a SHORT-NAME that stand in an ELEMENTS list, in any package) whose tag
// passes isKind, in document order: how elements are found whatever the
// author named their packages. With the document's reference index they are
// found there instead of by a walk.
std::vector<const NanoXML*> FindPackagedElements(const ArxmlRefs* index, const NanoXML* autosar,
                                                 bool (*isKind)(std::string_view tag));

// The part of a reference's path after its last "/" (the whole text when it
// holds none): the short name of the element it names.
std::string LastPathSegment(const std::string& path);

// The element a reference names: the end of its link chain; when it has
// none (a DEST that names another tag than the target's, or no DEST, as
// some tools write), the element of the path's last segment and one of the
// tags with the document's index; null when none.
const NanoXML* ReferencedElement(const ArxmlRefs* index, const NanoXML* reference,
                                 std::initializer_list<std::string_view> tags);

// The paths of elements as references name them: "/" and the short name of
// each ancestor that has one, outermost first, then of the element itself.
// Each ancestor's path is found once, so that many elements of one package
// cost one search of the package's list.
class ElementPaths {
public:
    const std::string& Of(const NanoXML* element);

private:
    std::unordered_map<const NanoXML*, std::string> paths_;
};

// The nearest ECU-INSTANCE at or above the element (the element itself, its
// parent and so on); null when none.
const NanoXML* EcuInstanceOf(const NanoXML* element);

// The end of the element's link chain when it has a link; null otherwise.
NanoXML* LinkTarget(const NanoXML* element);

// The PDU-REF that names the first PDU of a frame: that of its first
// PDU-TO-FRAME-MAPPING, else the first one below it.
const NanoXML* FirstPduRef(const NanoXML* frame);

// True for an unnamed text child (text between the elements of mixed
// content), which the readers pass over where they take elements.
bool IsText(const NanoXML* element);

// NanoXML::GetText of the element.
std::string TextOf(const NanoXML* element);

// The text of the element's first child SHORT-NAME; empty when none.
std::string ShortNameOf(const NanoXML* element);

// The texts of all children of the element joined in order (the language
// entries of a DESC).
std::string JoinedChildTexts(const NanoXML* element);

// The text of the first language entry of a DESC (its first child element);
// the element's own text when it has no child element.
std::string FirstEntryText(const NanoXML* element);

// A whole number in one of AUTOSAR's forms: as the C library's strtoul reads
// it with base 0 (decimal, "0x" hex, "0" octal), and "0b" or "0B" before
// binary digits; the 32-bit result as ParseCUnsigned32 gives it.
uint32_t ParseUnsigned32(std::string_view text);

} // namespace arxml
