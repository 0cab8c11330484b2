// What the ODX readers of one document share: the container's ID, the data
// object properties by container, the notes they write and the guards of
// nested expansions.
#pragma once

#include "diag/odx/OdxModelBudget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CParam;
class NanoXML;
struct OdxDopMemo; // the parameter reader's record of the data objects (OdxParamReader.cpp)
struct OdxServiceMemo; // the variant reader's record of services read for inheriting (OdxVariantReader.cpp)

// Layers that variants inherit from.
using OdxLayerSet = std::unordered_set<const NanoXML*>;

// The "DATA-OBJECT-PROP" elements of each "DIAG-LAYER-CONTAINER", by the
// container's "ID"; the first container of an ID keeps its list.
using OdxDopMap = std::map<std::string, std::vector<NanoXML*>>;

// DTCS lists nest at most this far below their variant.
inline constexpr uint32_t OdxMaxDtcsDepth = 255;

// The "DTCS" elements below each "BASE-VARIANT" and "ECU-VARIANT", in
// document order.
using OdxDtcListMap = std::unordered_map<const NanoXML*, std::vector<const NanoXML*>>;

// The notes of the ODX readers of one build ("Services collection time: "
// lines and the warnings of the parameter reader); the library's log takes
// them at the end of the build.
class OdxLogText {
public:
    // A line that tells a time, at from..to of the text: key is its words
    // without the time (a literal), by which a later build's line counts.
    struct TimeLine {
        size_t from = 0;
        size_t to = 0;
        std::string_view key;
    };
    void Append(std::string_view line) { text_.append(line); }
    void AppendTime(std::string_view line, std::string_view key)
    {
        times_.push_back({text_.size(), text_.size() + line.size(), key});
        text_.append(line);
    }
    const std::string& GetText() const { return text_; }
    const std::vector<TimeLine>& GetTimes() const { return times_; }
    void Clear()
    {
        text_.clear();
        times_.clear();
    }

private:
    std::string text_;
    std::vector<TimeLine> times_;
};

// Bounds of the ODX readers.
struct OdxReadLimits {
    // Structures, table rows, tables, multiplexers and end-of-PDU fields
    // expanded inside one another below one parameter.
    uint32_t maxNesting = 32;
    // Bytes of model memory (services, requests and responses, parameters
    // and value-table entries with their texts; diag_model_bytes) that
    // reading the documents of one build makes at most: readingBytes, and
    // readingBytesPerElement for every element of the documents read.
    // References let a small document describe far more parameters than it
    // holds; a valid description makes a few dozen bytes per element.
    uint64_t readingBytes = uint64_t(48) << 20;
    uint64_t readingBytesPerElement = 2048;
    // Bytes of model memory one build makes at most, with the copies of the
    // services that variants inherit: each variant holds its own, so 60
    // variants that inherit 2,000 services, each with a request and a
    // response of 10 parameters, make some 480 MB, and a chain of n layers
    // copies n * n / 2 layers of services.
    uint64_t modelBytes = uint64_t(1) << 30;
};

struct OdxReadContext {
    std::string containerId;        // "ID" of the document's DIAG-LAYER-CONTAINER
    const OdxDopMap* dops = nullptr; // not owned; null reads as an empty map
    OdxLogText* notes = nullptr;     // not owned; null drops the notes
    OdxReadLimits limits;
    OdxModelBudget* budget = nullptr; // not owned; null: no bound
    // The "DTCS" elements below each variant in document order, at most
    // OdxMaxDtcsDepth levels below it (not owned); null: the DTC reader
    // looks for them below each variant itself.
    const OdxDtcListMap* dtcLists = nullptr;
    std::vector<const NanoXML*> expanding; // elements whose content is being read
    // What the parameter reader worked out once for each data object that a
    // parameter referred to; made on first use (shared by copies of the context).
    std::shared_ptr<OdxDopMemo> dopMemo;
    // The layers that the variants being read inherit from (not owned; see
    // CollectOdxParentLayers). The variant reader keeps each service of such
    // a layer as it read it, and a variant that inherits the service takes a
    // copy instead of reading it again. Null: only services read for
    // inheriting are kept.
    const OdxLayerSet* parentLayers = nullptr;
    std::shared_ptr<OdxServiceMemo> serviceMemo; // made on first use; one document's

    void Note(std::string_view line)
    {
        if (notes != nullptr) {
            notes->Append(line);
        }
    }
    void NoteTime(std::string_view line, std::string_view key)
    {
        if (notes != nullptr) {
            notes->AppendTime(line, key);
        }
    }
    // Counts one parameter, value-table entry or service being read against
    // the budget, as a parameter's bytes (what it makes is counted exactly
    // once its service is read); false once the budget is stopped.
    bool TakeObject();
    // True once the budget is stopped.
    bool IsExhausted() const { return budget != nullptr && budget->IsStopped(); }
    // The DTCS elements of a BASE-VARIANT or ECU-VARIANT from dtcLists; null
    // without dtcLists or for another element.
    const std::vector<const NanoXML*>* DtcListsOf(const NanoXML* variant) const;
};

// The layers that the variants inherit from: the targets of their
// PARENT-REFs, and those of the targets' own, to any depth.
OdxLayerSet CollectOdxParentLayers(const std::vector<NanoXML*>& variants);

// The DTCS elements below each variant of the elements' documents, from
// every DTCS element of them.
OdxDtcListMap MakeOdxDtcListMap(const std::vector<const NanoXML*>& allLists);

// Nested parameters are read without container ID and DOP map; the scope
// restores both.
class OdxNestedRead {
public:
    explicit OdxNestedRead(OdxReadContext& context);
    ~OdxNestedRead();
    OdxNestedRead(const OdxNestedRead&) = delete;
    OdxNestedRead& operator=(const OdxNestedRead&) = delete;

private:
    OdxReadContext& context_;
    std::string containerId_;
    const OdxDopMap* dops_;
};

// Marks an element as being expanded while its content is read. An element
// already being expanded further up, or one below maxNesting others, is
// not entered; the stop writes one note naming its tag and ID.
class OdxExpansion {
public:
    OdxExpansion(OdxReadContext& context, const NanoXML* element);
    ~OdxExpansion();
    OdxExpansion(const OdxExpansion&) = delete;
    OdxExpansion& operator=(const OdxExpansion&) = delete;

    bool IsEntered() const { return entered_; }

private:
    OdxReadContext& context_;
    bool entered_ = false;
};

// Places a parameter of a PARAMS list whose element has no "BYTE-POSITION":
// it follows previous (the parameter before it in the list, null for the
// first) at the byte after previous ends, at its own bit position (0 unless
// a "BIT-POSITION" gave one). A parameter with a BYTE-POSITION, and the first
// one, keep theirs.
void PlaceOdxParamAfter(CParam& param, const NanoXML* element, const CParam* previous);

// True for an optional "-", decimal digits and an optional integer suffix
// ("U", "UL", "ULL", "L", "LL" in any case).
bool IsOdxIntegerLiteral(std::string_view text);

// The first element of the list whose first "SHORT-NAME" child has the
// text; null when none has.
const NanoXML* FindOdxElementByShortName(const std::vector<NanoXML*>& elements, std::string_view shortName);

// The element's text as NanoXML::GetText gives it, as a view into the
// element where that is its stored text, else into scratch. Empty for null.
std::string_view OdxTextView(const NanoXML* element, std::string& scratch);

// The text of the element's first "SHORT-NAME" child; empty without one.
std::string GetOdxShortName(const NanoXML* element);
// True when both elements have the same GetOdxShortName.
bool HasSameOdxShortName(const NanoXML* a, const NanoXML* b);
// The element's first child of that name; null for null or without one.
const NanoXML* FindOdxChild(const NanoXML* element, std::string_view name);
// The text of FindOdxChild; empty without the child.
std::string GetOdxChildText(const NanoXML* element, std::string_view name);
