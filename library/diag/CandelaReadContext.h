// The reading state of the CANdela reader: references into the parsed
// document of the variant being read, which the readers of variants,
// services, components and data types share, and the bounds and warnings of
// one build. Also the reader's text and number helpers.
#pragma once

#include "diag/DiagObjectBudget.h"
#include "util/StaticTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CParam;
class NanoXML;

// Bounds of one CANdela build, counted over all its variants.
struct CandelaReadLimits {
    // Model objects (classes, services, requests and responses, parameters,
    // value-table entries) one build makes at most: baseObjects, and
    // objectsPerElement for every element of the documents read. References
    // let a small document describe far more objects than it holds; real
    // descriptions make fewer objects than they have elements. The bound
    // grows with the documents, so a small one that expands without end
    // stops early and cheaply, while a large one keeps its room.
    uint64_t baseObjects = 4096;
    uint64_t objectsPerElement = 4;
    // Deepest nesting of components below a top-level parameter.
    uint32_t maxNesting = 32;
};

// What one build shares across its variants: the warning lines (each written
// once) and the object count against the limits.
class CandelaBuildState {
public:
    // elements: the number of elements of the documents the build reads.
    explicit CandelaBuildState(CandelaReadLimits limits = CandelaReadLimits(), uint64_t elements = 0);

    // Appends the line to the log unless the same line was written before
    // for the same document.
    void Warn(const std::string& line);
    // One line for the first element of each kind that is not read in a
    // document, naming its kind and where it stands.
    void NoteNotRead(const NanoXML& element);
    // Starts the lines of the next document: each file's own lines show,
    // also where an earlier file had the same.
    void StartDocument();
    // Counts one object; false, with one error line, once the limit is reached.
    bool TakeObject();
    bool IsExhausted() const { return exhausted_; }
    const CandelaReadLimits& Limits() const { return limits_; }
    // The lines written so far, each ending in CR LF.
    const std::string& Log() const { return log_; }

private:
    CandelaReadLimits limits_;
    DiagObjectBudget objects_;
    std::string log_;
    std::unordered_set<std::string> written_;
    std::unordered_set<std::string> kindsNotRead_;
    bool exhausted_ = false;
};

// The element references of the variant being read; every reference is null
// when its element is absent and while no variant is read.
struct CandelaReadContext {
    const NanoXML* Ecu = nullptr;                 // "ECU" of the root's first "ECUDOC"
    const NanoXML* Templates = nullptr;           // "DCLTMPLS" of that "ECUDOC"
    const NanoXML* FaultMemoryTemplate = nullptr; // first "DCLTMPL" of Templates with "cls" "ftm"
    const NanoXML* DataTypes = nullptr;           // "DATATYPES" of that "ECUDOC"
    const NanoXML* DtcStatusMask = nullptr;       // "DTCSTATUSMASK" of that "ECUDOC"
    const NanoXML* ProtocolServices = nullptr;    // "PROTOCOLSERVICES" of that "ECUDOC"
    const NanoXML* Dids = nullptr;                // "DIDS" of that "ECUDOC"
    const NanoXML* DiagInst = nullptr;            // the "DIAGINST" of the service being read

    CandelaBuildState* build = nullptr;           // not owned; never null while open
    uint32_t nesting = 0;                         // components being read, outermost included
    std::vector<const NanoXML*> expanding;        // elements whose children are being read
    // The contents of the instance being read ("shproxyref" children of
    // DiagInst) that filled a component; the others are reported as not read.
    std::unordered_set<const NanoXML*> usedContents;

    // The context of the innermost scope open on the calling thread: one
    // build reads on one thread. Outside every scope, a closed context that
    // holds no reference and writes no line.
    static CandelaReadContext& Current();

    // Sets the document references from the "CANDELA" root (none for null).
    void Open(const NanoXML* root, CandelaBuildState& state);
    // Every reference null, the index and the guards emptied.
    void Clear();
    // Placement follows the previous parameter while a data-type section is open.
    bool IsDataTypeMode() const { return DataTypes != nullptr; }
    // The first child of DataTypes whose "id" is id; null for an empty id.
    const NanoXML* FindDataType(const std::string& id) const;
    // The first "DID" of Dids whose "id" is id; null for an empty id.
    const NanoXML* FindDid(const std::string& id) const;
    // The element of Templates' subtree with that "id" that a search of the
    // children first, then of each descendant's children in document order,
    // meets first; only "SHPROXY" elements with shProxy. Null for an empty id.
    const NanoXML* FindTemplate(std::string_view id, bool shProxy = false) const;
    // The first child of ProtocolServices whose "id" is id; null for an empty id.
    const NanoXML* FindProtocolService(std::string_view id) const;
    bool IsExpanding(const NanoXML* element) const;

    void Warn(const std::string& line) const;
    void NoteNotRead(const NanoXML& element) const;
    // Marks the child of DiagInst that holds element as used.
    void NoteContentUsed(const NanoXML* element);
    // Counts one model object against the build's limit.
    bool TakeObject() const;
    bool IsExhausted() const { return build != nullptr && build->IsExhausted(); }

private:
    std::unordered_map<std::string_view, const NanoXML*> dataTypeIndex_;
    std::unordered_map<std::string_view, const NanoXML*> didIndex_;
    // Made once per variant instead of a walk of the templates per lookup.
    std::unordered_map<std::string_view, const NanoXML*> templateIndex_;
    std::unordered_map<std::string_view, const NanoXML*> shProxyIndex_;
    std::unordered_map<std::string_view, const NanoXML*> protocolServiceIndex_;
};

// Holds the context of one variant and makes it the calling thread's current
// one until the scope ends, on every way out; the context that was current
// before comes back. Without a state the scope keeps one of its own.
class CandelaContextScope {
public:
    CandelaContextScope(const NanoXML* root, CandelaBuildState* state);
    ~CandelaContextScope();
    CandelaContextScope(const CandelaContextScope&) = delete;
    CandelaContextScope& operator=(const CandelaContextScope&) = delete;

    CandelaReadContext& Context() { return context_; }

private:
    std::unique_ptr<CandelaBuildState> ownState_;
    CandelaReadContext context_;
    CandelaReadContext* previous_; // not owned
};

// Marks an element as expanding while its children are read.
class CandelaExpansion {
public:
    CandelaExpansion(CandelaReadContext& context, const NanoXML* element) : context_(context)
    {
        context_.expanding.push_back(element);
    }
    ~CandelaExpansion() { context_.expanding.pop_back(); }
    CandelaExpansion(const CandelaExpansion&) = delete;
    CandelaExpansion& operator=(const CandelaExpansion&) = delete;

private:
    CandelaReadContext& context_;
};

// What a warning names: a kind ("component", "data type") and the element
// with its "id", or the kind alone without an element; the text is made
// only when a warning is written.
struct CandelaLabel {
    const char* kind;
    const NanoXML* element; // not owned; may be null

    std::string Text() const;
};

// The value of the element's attribute, empty when it is absent; the view
// lives as long as the document.
std::string_view CandelaAttribute(const NanoXML& element, const char* name);

// True for the elements that describe a component or data type ("NAME",
// "QUAL", the value types and so on) and so are no components themselves.
bool IsCandelaDescription(std::string_view name);

// ---- Texts -----------------------------------------------------------------------------

// The text of a multilingual element ("NAME", "DESC", "TEXT"): its last "TUV"
// whose "xml:lang" contains language, else its first "TUV", else empty.
std::string GetCandelaText(const NanoXML* element, std::string_view language = DiagnosticLanguage);

// The text of one "TUV": its own text without children; otherwise the texts
// of its children, of a child with children those of each grandchild, joined
// by CR LF.
std::string CollectCandelaText(const NanoXML* tuv);

// The text of the first child of that name; empty when there is none.
std::string GetCandelaChildText(const NanoXML* element, const char* childName);

// ---- Numbers in attributes ---------------------------------------------------------------

// A decimal or exponent number after blanks; 0 without one.
double ReadCandelaReal(std::string_view text);

// Only decimal digits, within 32 bits: true with the number in value.
bool ReadCandelaStrictUnsigned(std::string_view text, uint32_t& value);

// The decimal size in attribute of element, clamped to 0..cap; a warning
// names what and the attribute when it was clamped. False, value unchanged,
// when the attribute is absent or empty.
bool ReadCandelaSize(const NanoXML& element, const char* attribute, uint32_t cap, const CandelaLabel& what,
                     uint32_t& value);

// ---- Lookups shared by the readers ---------------------------------------------------------

// The "DIAGINST" with that "id" among the variants of the context's Ecu (in
// their "DIAGCLASS" elements too); null when none has it or Ecu is null.
const NanoXML* FindCandelaDiagInst(const std::string& id);

// The request's or response's "SIMPLEPROXYCOMP" params with "dest" "data",
// with their component elements, in the order they were appended.
using CandelaDataProxyList = std::vector<std::pair<const NanoXML*, CParam*>>;

// The param that a "SIMPLECOMPCONT" fills, through the "SHPROXY" of the
// templates its "shproxyref" names; null when it names none of the list.
CParam* ResolveCandelaShProxy(const NanoXML* simpleCompCont, const CandelaDataProxyList& dataProxies);

// The components of one list of parameters (a message's, a structure's),
// with their elements, as they are appended: a list ("NUMITERCOMP") whose
// "selref" names another of them has that component as its count.
class CandelaSiblings {
public:
    void Add(const NanoXML& element, CParam* param) { read_.emplace_back(&element, param); }
    // Gives each list that names its count, and that count, the count's
    // "id" as their countId, and the count the list's number of items. A
    // list whose "selref" names no whole-number component beside it gets a
    // warning and is sent without a count.
    void LinkCounts() const;

private:
    std::vector<std::pair<const NanoXML*, CParam*>> read_; // not owned
};

// The parameters of a message, placed one after the other, as one stream of
// bits. A structure stands for its members at the same bits: the positions
// of its members, counted from its first bit while they are read, are
// counted from its first byte, as the encoder places them. A high-low field
// that starts on a byte, does not fill whole bytes and shares its last byte
// with no later field of the message, at whatever depth, is written as one
// unbroken run of bits, most significant first and right-aligned in its
// bytes (a lone 12-bit 0xABC is 0A BC), as ODX lays a high-low field; the
// other fields keep the bits of their low-high twins. Runs once per message,
// after its parameters are placed.
void KeepCandelaHighLowRuns(const std::vector<std::unique_ptr<CParam>>& params);
