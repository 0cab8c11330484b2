// What the ODX readers of one document share: the container's ID, the data
// object properties by container, the notes they write and the XML
// locations already worked out.
#pragma once

#include "diag/odx/OdxXmlLocations.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class NanoXML;

// The "DATA-OBJECT-PROP" elements of each "DIAG-LAYER-CONTAINER", by the
// container's "ID"; the first container of an ID keeps its list.
using OdxDopMap = std::map<std::string, std::vector<NanoXML*>>;

// The notes of the ODX readers of one build ("Services collection time: "
// lines and the warnings of the parameter reader); the library's log takes
// them at the end of the build.
class OdxLogText {
public:
    void Append(std::string_view line) { text_.append(line); }
    const std::string& GetText() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

struct OdxReadContext {
    std::string containerId;        // "ID" of the document's DIAG-LAYER-CONTAINER
    const OdxDopMap* dops = nullptr; // not owned; null reads as an empty map
    OdxLogText* notes = nullptr;     // not owned; null drops the notes
    OdxXmlLocations locations;

    void Note(std::string_view line)
    {
        if (notes != nullptr) {
            notes->Append(line);
        }
    }
};

// The text of the element's first "SHORT-NAME" child; empty without one.
std::string GetOdxShortName(const NanoXML* element);
// True when both elements have the same GetOdxShortName.
bool HasSameOdxShortName(const NanoXML* a, const NanoXML* b);
// The element's first child of that name; null for null or without one.
const NanoXML* FindOdxChild(const NanoXML* element, std::string_view name);
// The text of FindOdxChild; empty without the child.
std::string GetOdxChildText(const NanoXML* element, std::string_view name);
