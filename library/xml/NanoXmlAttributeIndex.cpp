/*
 * Finds the first attribute of a name, by a scan of the element's list while that is short and
 * through an open-addressing hash table once it is long. Find brings the table up to date with the
 * records appended since its last call, then probes it. A new element address or a shrunken list
 * starts a new table, so another tag at a reused address needs Reset first.
 */
#include "xml/NanoXmlAttributeIndex.h"

#include <functional>

namespace nanoxml {

std::size_t AttributeIndex::SlotOf(const NanoXmlPtrList<NanoXmlAttribute>& attributes, std::string_view name) const
{
    // The slot count is a power of two, so the mask wraps the probe; at least half the slots stay
    // free, which ends it.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>()(name) & mask;
    while (slots_[slot] != 0 && std::string_view(attributes[slots_[slot] - 1]->name) != name)
        slot = (slot + 1) & mask;
    return slot;
}

void AttributeIndex::Add(const NanoXmlPtrList<NanoXmlAttribute>& attributes, std::size_t position)
{
    std::size_t slot = SlotOf(attributes, attributes[position]->name);
    if (slots_[slot] == 0) {
        slots_[slot] = static_cast<uint32_t>(position + 1);
        ++names_;
    }
}

const NanoXmlString* AttributeIndex::Find(const NanoXML& element, std::string_view name)
{
    const NanoXmlPtrList<NanoXmlAttribute>& attributes = element.attributes;
    if (attributes.size() < kIndexedAttributes)
        return element.FindAttribute(name);
    if (element_ != &element || indexed_ > attributes.size()) {
        element_ = &element;
        indexed_ = 0;
        names_ = 0;
        slots_.assign(4 * kIndexedAttributes, 0);
    }
    for (; indexed_ < attributes.size(); ++indexed_) {
        // With 32 names in 64 slots, 2 * 33 > 64 doubles the table before the next record, even if
        // that repeats a name.
        if (2 * (names_ + 1) > slots_.size()) {
            // Twice the slots; the records looked at so far go in again in their order.
            slots_.assign(2 * slots_.size(), 0);
            names_ = 0;
            for (std::size_t i = 0; i < indexed_; ++i)
                Add(attributes, i);
        }
        Add(attributes, indexed_);
    }
    std::size_t slot = SlotOf(attributes, name);
    return slots_[slot] != 0 ? &attributes[slots_[slot] - 1]->value : nullptr;
}

}  // namespace nanoxml
