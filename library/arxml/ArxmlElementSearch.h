// The element searches of the ARXML readers, named as the readers use them.
// All of them accept null and give null (or an empty text) for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The first AR-PACKAGE, searched depth first from the element (itself
// first), that has a child SHORT-NAME whose own text is exactly name. With
// the document's reference index it is found there instead of by a walk.
NanoXML* FindPackage(const ArxmlRefs* index, const NanoXML* element, const std::string& name);

// The nearest ECU-INSTANCE at or above the element (the element itself, its
// parent and so on); null when none.
const NanoXML* EcuInstanceOf(const NanoXML* element);

// The end of the element's link chain when it has a link; null otherwise.
NanoXML* LinkTarget(const NanoXML* element);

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

} // namespace arxml
