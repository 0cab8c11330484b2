// The names of one start tag's attributes, for the parser's duplicate test
// (see NanoXmlParser.cpp). Not part of the public interface.
#pragma once

#include "xml/NanoXML.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nanoxml {

// The first attribute record of each name of an element. A tag with few
// attributes is searched in its list; from kIndexedAttributes on, the names
// go into a hash index, so that a tag with millions of attributes does not
// cost time quadratic in their number. Records are only ever appended while
// a tag is read; Reset starts over for the next tag.
class AttributeIndex {
public:
    static constexpr std::size_t kIndexedAttributes = 16;

    // The value of the first record named name of element; null when there is none.
    const NanoXmlString* Find(const NanoXML& element, std::string_view name);
    void Reset() { element_ = nullptr; }

private:
    // The slot of name, or the free slot where it would go.
    std::size_t SlotOf(const NanoXmlPtrList<NanoXmlAttribute>& attributes, std::string_view name) const;
    // Indexes the record at position unless its name is indexed already.
    void Add(const NanoXmlPtrList<NanoXmlAttribute>& attributes, std::size_t position);

    const NanoXML* element_ = nullptr;  // not owned; null while nothing is indexed
    std::size_t indexed_ = 0;           // records of element_ looked at
    std::size_t names_ = 0;             // distinct names in the index
    // A position in the element's list plus one; 0 when free.
    std::vector<uint32_t> slots_;
};

}  // namespace nanoxml
