// The XML locations (NanoXML::GetXPath) of many elements of one document,
// with the positions among same-name siblings counted once per parent, so
// that the locations of n siblings cost n and not n squared.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

class NanoXML;

class OdxXmlLocations {
public:
    // The same text as element->GetXPath(attributeName); empty for null.
    std::string GetXPath(const NanoXML* element, const std::string& attributeName);

private:
    // Position among the parent's children of the same name, or -1 when
    // fewer than two share it (NanoXML::GetSiblingIndex).
    int32_t SiblingIndex(const NanoXML* element);

    std::unordered_map<const NanoXML*, int32_t> positions_;  // elements of counted parents
    std::unordered_set<const NanoXML*> countedParents_;
};
