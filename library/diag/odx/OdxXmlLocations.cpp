/*
 * Builds path strings that locate an element in its XML tree, walking from the element up to the
 * root. Sibling positions are counted for a whole parent on its first lookup and kept in the
 * object, so later lookups under that parent don't count again. The kept positions hold only while
 * the tree stays unchanged.
 */
#include "diag/odx/OdxXmlLocations.h"

#include "xml/NanoXML.h"

#include <string_view>
#include <vector>

// Positions count from 0 among siblings of the same name: children A, B, A give 0, -1, 1. The
// element must not be null.
int32_t OdxXmlLocations::SiblingIndex(const NanoXML* element)
{
    const NanoXML* parent = element->GetParent();
    if (parent == nullptr || parent->GetChildCount() < 2) {
        return -1;
    }
    if (countedParents_.insert(parent).second) {
        const auto& children = parent->GetChildren();
        std::unordered_map<std::string_view, int32_t> counts;
        for (const NanoXML* child : children) {
            ++counts[child->GetName()];
        }
        std::unordered_map<std::string_view, int32_t> next;
        for (const NanoXML* child : children) {
            // Names that occur once are not stored, so a failed lookup below means -1.
            if (counts[child->GetName()] >= 2) {
                positions_.emplace(child, next[child->GetName()]++);
            }
        }
    }
    const auto found = positions_.find(element);
    return found != positions_.end() ? found->second : -1;
}

std::string OdxXmlLocations::GetXPath(const NanoXML* element, const std::string& attributeName)
{
    if (element == nullptr) {
        return {};
    }
    std::vector<std::string> segments;
    std::string own = element->GetName().str();
    if (const int32_t index = SiblingIndex(element); index != -1) {
        own += "[" + std::to_string(index) + "]";
    }
    segments.push_back(std::move(own));
    for (const NanoXML* ancestor = element->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        std::string segment = ancestor->GetName().str();
        // With an attribute name, an ancestor lacking a value for it stays a bare name without
        // position, as in /A[ID='x']/B/C[1].
        if (!attributeName.empty()) {
            const NanoXmlString* value = ancestor->FindAttribute(attributeName);
            if (value != nullptr && !value->empty()) {
                segment += "[" + attributeName + "='" + *value + "']";
            }
        } else if (const int32_t index = SiblingIndex(ancestor); index != -1) {
            segment += "[" + std::to_string(index) + "]";
        }
        segments.push_back(std::move(segment));
    }
    std::string path;
    // Segments were gathered from the element upwards, so they are joined in reverse.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        path.push_back('/');
        path.append(*it);
    }
    return path;
}
