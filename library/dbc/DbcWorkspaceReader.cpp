// Reader of the "DBC" workspace element: one function per model class, the
// mirror of DbcWorkspaceWriter.cpp. Objects are built first (nodes, value
// tables, messages with signals and groups, variables, definitions), then the
// attribute values, whose definitions and targets are found by name, and last
// the relation values are listed by their targets, after the targets' own
// values as the DBC reader lists them. Each object's values are taken out of
// its element when the object is read and linked to their definitions later,
// so that no element has to stay once its object is read: while a workspace
// file is parsed, the network's name, nodes, value tables and messages are
// read as they complete (in the order the writer puts them) and their
// elements deleted; anything else waits for the whole element.
#include "dbc/DbcWorkspace.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcNameIndex.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/DbcTokens.h"
#include "dbc/DbcValueTable.h"
#include "dbc/DbcWords.h"
#include "dbc/DbcWorkspaceFields.h"
#include "dbc/DbcWorkspaceDefaults.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetFileXmlStream.h"
#include "netmodel/WorkspaceXml.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

namespace {

using Field = DbcWorkspaceField;
using Fields = DbcWorkspaceFields;
using dbc::fields::kMessageFields;
using dbc::fields::kSignalFields;
using workspace::DecodeText;
using workspace::FindChild;

// Where an element stands, for the log lines: a chain of kinds and names,
// turned into text only when something has to be reported.
struct Place {
    const char* kind;
    std::string_view name;
    const Place* outer;

    std::string Describe() const
    {
        std::string text = std::string(kind) + " \"" + LogQuote(name) + "\"";
        for (const Place* place = outer; place != nullptr; place = place->outer) {
            text += std::string(" of ") + place->kind + " \"" + LogQuote(place->name) + "\"";
        }
        return text;
    }
};

// A code stored as its word: setCode gets the code whose word (by wordOf) the
// child holds, else -1, and then setWord gets a word that names no code.
template <typename WordOf, typename SetCode, typename SetWord>
void ReadCode(const NanoXML& parent, const char* name, WordOf wordOf, int32_t last, SetCode setCode, SetWord setWord)
{
    const NanoXML* child = FindChild(parent, name);
    if (child == nullptr) {
        return;
    }
    std::string word = DecodeText(*child);
    int32_t code = -1;
    for (int32_t candidate = 0; candidate <= last && code < 0; ++candidate) {
        if (word == wordOf(candidate)) {
            code = candidate;
        }
    }
    setCode(code);
    if (code < 0) {
        setWord(std::move(word));
    }
}

// A sender or receiver name that BU_ does not declare, marked so.
bool IsUndeclared(const NanoXML& element)
{
    const NanoXmlString* declared = element.FindAttribute("Declared");
    return declared != nullptr && std::string_view(*declared) == "false";
}

// Room for the own values that a signal or message (the owners of nearly all
// values) is about to take; other owners take few.
void ReserveValues(DbcSignal& signal, size_t count)
{
    signal.ReserveAttributes(count);
}

void ReserveValues(DbcMessage& message, size_t count)
{
    message.ReserveAttributes(count);
}

template <class Owner>
void ReserveValues(Owner&, size_t)
{
}

// An attribute value read from its element before the definitions are
// known, with what was left out of it (told later with its owner's place).
struct PendingAttribute {
    dbc::Owned<DbcAttribute> attribute; // null: the element held no value
    std::string problem;                     // empty: nothing was left out
};

// The values of one object's "Attributes" element: [begin, end) of the pending values.
struct PendingRange {
    size_t begin = 0;
    size_t end = 0;
};

// The children of the "DBC" element that can be read before the element is
// complete, in the order they must be read in.
enum class EarlyPart : uint8_t { NetworkName, Nodes, ValueTables, Messages, None };

EarlyPart EarlyPartNamed(std::string_view name)
{
    if (name == "Messages") {
        return EarlyPart::Messages;
    }
    if (name == "Network_name") {
        return EarlyPart::NetworkName;
    }
    if (name == "Nodes") {
        return EarlyPart::Nodes;
    }
    if (name == "Value_tables") {
        return EarlyPart::ValueTables;
    }
    return EarlyPart::None;
}

class DbcWorkspaceReader {
public:
    explicit DbcWorkspaceReader(NetConfigDbcFile& file) : file_(file) {}

    // The whole element at once.
    bool Read(const NanoXML& element) { return Finish(element); }
    // While the element is parsed: a child of it (depth 1) or of one of its
    // children (depth 2) that the parser has just completed. A part read in
    // its turn is read and deleted; anything else stays for Finish.
    void Take(NanoXML& element, unsigned depth);
    // Reads what Take left in the element.
    bool Finish(const NanoXML& element);

private:
    // The Format attribute, once per element.
    void Start(const NanoXML& element);
    // A child of the element that completed while it was parsed.
    void TakeChild(NanoXML& child);
    bool IsRead(EarlyPart part) const { return part < nextPart_; }

    // ---- One function per element kind ----
    void ReadNode(const NanoXML& element);
    void ReadValueTable(const NanoXML& element);
    void ReadMessage(const NanoXML& element);
    void ReadSignal(DbcMessage& message, const NanoXML& element, const Place& outer);
    // The multiplexing and encoding fields of a signal, after its texts.
    void ReadSignalForm(DbcSignal& signal, const Fields& fields, const Place& place);
    void ReadSignalGroup(DbcMessage& message, const NanoXML& element, const Place& outer);
    void ReadEnvironmentVariable(const NanoXML& element);
    void ReadAttributeDefinition(const NanoXML& element);
    void ReadNetworkAttributes(const NanoXML& list);
    // Takes the values of an "Attributes" element (none for null) into the pending values.
    PendingRange TakeAttributes(const NanoXML* list);
    PendingRange TakeAttributes(const NanoXML& element) { return TakeAttributes(FindChild(element, "Attributes")); }
    template <class Owner>
    void ReadOwnedAttributes(Owner& owner, PendingRange range, const Place& place, bool relationsAllowed);
    // A value of any of the four kinds, without its definition; no value for
    // an element of another name.
    PendingAttribute ReadAttribute(const NanoXML& element);
    // Reports what was left out of a pending value and links its definition.
    dbc::Owned<DbcAttribute> Resolve(PendingAttribute& pending, const Place& place);
    void LinkRelationValues();
    // The entries of a "Values" element (none for null).
    template <class Set>
    void ReadValues(const NanoXML* list, const Place& place, Set set);
    template <class Set>
    void ReadValues(const NanoXML& owner, const Place& place, Set set)
    {
        ReadValues(FindChild(owner, "Values"), place, set);
    }
    // A number of an SG_ statement from its element (nothing for null);
    // written gets the text as written, a view of the element or of store.
    void ReadNumber(DbcSignal& signal, DbcSignal::Number which, const NanoXML* child, const char* name,
                    const Place& place, std::string_view& written, std::string& store);
    void ReadHeader(const NanoXML& element);
    // A note of the save: one that names its object is kept only while the
    // object holds the name it names.
    void ReadSaveNote(const NanoXML& element);
    // The place in the file's messages of the nth (from 1) message of the
    // identifier; false when there are fewer.
    bool FindMessagePlace(uint32_t id, uint64_t nth, size_t& index);

    // ---- Fields ----
    // The decoded text of a child; empty when it is missing.
    static std::string Text(const NanoXML* child)
    {
        if (child == nullptr || (child->text.empty() && child->GetChildCount() == 0)) {
            return std::string();
        }
        std::string scratch;
        return std::string(Fields::Text(*child, scratch));
    }
    static std::string Text(const NanoXML& parent, const char* name) { return Text(FindChild(parent, name)); }
    // The number of a child of that name; false when the child is missing
    // (null) or holds no number up to max (then logged).
    bool Unsigned(const NanoXML* child, const char* name, uint64_t max, uint64_t& value, const Place& place)
    {
        return child != nullptr && (Fields::PlainUnsigned(*child, max, value) || AnyUnsigned(*child, name, max, value, place));
    }
    // Unsigned for a text that is no plain number.
    bool AnyUnsigned(const NanoXML& child, const char* name, uint64_t max, uint64_t& value, const Place& place);
    bool Unsigned(const NanoXML& parent, const char* name, uint64_t max, uint64_t& value, const Place& place)
    {
        return Unsigned(FindChild(parent, name), name, max, value, place);
    }
    // As Unsigned, with the problem given back instead of logged.
    static bool Unsigned(const NanoXML* child, const char* name, uint64_t max, uint64_t& value,
                         std::string& problem);
    static bool Unsigned(const NanoXML& parent, const char* name, uint64_t max, uint64_t& value,
                         std::string& problem)
    {
        return Unsigned(FindChild(parent, name), name, max, value, problem);
    }
    bool Signed(const NanoXML* child, const char* name, int64_t min, int64_t max, int64_t& value,
                const Place& place);
    bool Real(const NanoXML& parent, const char* name, double& value, const Place& place);
    // Every child of a list must carry the given name; others are reported and skipped.
    bool IsListEntry(const NanoXML& child, std::string_view name, const Place& place)
    {
        const std::string_view childName = child.GetName();
        return (childName.size() == name.size() && childName == name) || ReportStrayEntry(child, name, place);
    }
    // An entry of another name in a list: reported unless it is text; false.
    bool ReportStrayEntry(const NanoXML& child, std::string_view name, const Place& place);
    // Calls visit with each entry of the child list; false when there is no such list.
    template <class Visit>
    bool ForEachEntry(const NanoXML& parent, const char* list, std::string_view entry, const Place& place, Visit visit);
    template <class Visit>
    bool ForEachEntry(const NanoXML* list, std::string_view entry, const Place& place, Visit visit);
    template <class Visit>
    void ForEachListEntry(const NanoXML& list, std::string_view entry, const Place& place, Visit visit);
    // The network's place in log lines.
    Place NetworkPlace() const { return Place{"network", file_.GetNetworkName(), nullptr}; }

    // Appends the line of a piece that was left out; the result becomes false.
    void Drop(const Place& place, const std::string& problem);
    void Drop(const std::string& problem);

    DbcNode* FindNode(std::string_view name) const;
    DbcAttributeDefinition* FindDefinition(std::string_view name) const;

    NetConfigDbcFile& file_;
    bool result_ = true;
    bool started_ = false;
    bool currentForm_ = false;
    // The element leaves out the multiplexing and encoding fields that hold
    // their defaults (dbc::kWorkspaceForm and later).
    bool defaultsLeftOut_ = false;
    DbcNameIndex<DbcNode> nodesByName_;
    std::unordered_map<uint32_t, DbcMessage*> messagesById_;
    // Identifier and place in the file's messages, sorted (filled for notes alone).
    std::vector<std::pair<uint32_t, size_t>> messagePlaces_;
    std::unordered_map<std::string, DbcEnvironmentVariable*> variablesByName_;
    DbcNameIndex<DbcAttributeDefinition> definitionsByName_;
    std::vector<PendingAttribute> pending_;
    std::vector<std::pair<PendingRange, DbcNode*>> nodes_;
    std::vector<std::pair<PendingRange, DbcMessage*>> messages_;
    std::vector<std::pair<PendingRange, DbcSignal*>> signals_;
    std::vector<std::pair<PendingRange, DbcEnvironmentVariable*>> variables_;
    std::vector<DbcAttribute*> relationValues_; // to be listed by their targets
    // Room for texts that needed decoding, kept between signals: a signal's
    // texts are views of its elements or of these until they are set.
    std::string scratch_;
    std::string numberTexts_[4];
    std::string unitText_;

    // Reading while the element is parsed: the parts read so far are those
    // before nextPart_; a part out of its turn stops it.
    EarlyPart nextPart_ = EarlyPart::NetworkName;
    bool stopped_ = false;
    std::array<bool, 4> partSeen_{}; // a child of the part's name completed
    NanoXML* messageList_ = nullptr; // not owned; the "Messages" element whose entries are read as they complete
};

// ---- Reporting and fields ---------------------------------------------------------

void DbcWorkspaceReader::Drop(const std::string& problem)
{
    file_.AppendLog("ERROR: Workspace element \"DBC\": " + problem + "; it was left out.\n");
    result_ = false;
}

void DbcWorkspaceReader::Drop(const Place& place, const std::string& problem)
{
    Drop(place.Describe() + ": " + problem);
}

bool DbcWorkspaceReader::AnyUnsigned(const NanoXML& child, const char* name, uint64_t max, uint64_t& value,
                                     const Place& place)
{
    std::string problem;
    if (Unsigned(&child, name, max, value, problem)) {
        return true;
    }
    if (!problem.empty()) {
        Drop(place, problem);
    }
    return false;
}

bool DbcWorkspaceReader::Unsigned(const NanoXML* child, const char* name, uint64_t max, uint64_t& value,
                                  std::string& problem)
{
    if (child == nullptr) {
        return false;
    }
    if (Fields::PlainUnsigned(*child, max, value)) {
        return true;
    }
    std::string decoded;
    const std::string_view text = Fields::Text(*child, decoded);
    uint64_t parsed = 0;
    if (!workspace::ParseUnsigned(text, parsed) || parsed > max) {
        problem = std::string("\"") + name + "\" holds \"" + LogQuote(text) + "\", which is no number from 0 to " +
                  std::to_string(max);
        return false;
    }
    value = parsed;
    return true;
}

bool DbcWorkspaceReader::Signed(const NanoXML* child, const char* name, int64_t min, int64_t max, int64_t& value,
                                const Place& place)
{
    if (child == nullptr) {
        return false;
    }
    std::string decoded;
    const std::string_view text = Fields::Text(*child, decoded);
    int64_t parsed = 0;
    if (!workspace::ParseSigned(text, parsed) || parsed < min || parsed > max) {
        Drop(place, std::string("\"") + name + "\" holds \"" + LogQuote(text) + "\", which is no number from " +
                        std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    value = parsed;
    return true;
}

bool DbcWorkspaceReader::Real(const NanoXML& parent, const char* name, double& value, const Place& place)
{
    const NanoXML* child = FindChild(parent, name);
    if (child == nullptr) {
        return false;
    }
    const std::string text = DecodeText(*child);
    if (!workspace::ParseReal(text, value)) {
        Drop(place, std::string("\"") + name + "\" holds \"" + LogQuote(text) + "\", which is no number");
        return false;
    }
    return true;
}

bool DbcWorkspaceReader::ReportStrayEntry(const NanoXML& child, std::string_view name, const Place& place)
{
    if (!child.GetName().empty()) {
        Drop(place, "an element \"" + LogQuote(child.GetName()) + "\" stands where \"" + std::string(name) +
                        "\" elements belong");
    }
    return false;
}

DbcNode* DbcWorkspaceReader::FindNode(std::string_view name) const
{
    return nodesByName_.Find(name);
}

DbcAttributeDefinition* DbcWorkspaceReader::FindDefinition(std::string_view name) const
{
    return definitionsByName_.Find(name);
}

template <class Visit>
bool DbcWorkspaceReader::ForEachEntry(const NanoXML& parent, const char* list, std::string_view entry,
                                      const Place& place, Visit visit)
{
    return ForEachEntry(FindChild(parent, list), entry, place, visit);
}

template <class Visit>
bool DbcWorkspaceReader::ForEachEntry(const NanoXML* list, std::string_view entry, const Place& place, Visit visit)
{
    if (list == nullptr) {
        return false;
    }
    ForEachListEntry(*list, entry, place, visit);
    return true;
}

template <class Visit>
void DbcWorkspaceReader::ForEachListEntry(const NanoXML& list, std::string_view entry, const Place& place,
                                          Visit visit)
{
    for (const NanoXML* child : list.GetChildren()) {
        if (IsListEntry(*child, entry, place)) {
            visit(*child);
        }
    }
}

template <class Set>
void DbcWorkspaceReader::ReadValues(const NanoXML* list, const Place& place, Set set)
{
    if (list == nullptr) {
        return;
    }
    std::string scratch;
    for (const NanoXML* entry : list->GetChildren()) {
        const NanoXmlString& name = entry->GetName();
        if (name.empty()) {
            continue;
        }
        const NanoXmlString* number = name == "Value" ? entry->FindAttribute("Number") : nullptr;
        if (number != nullptr) {
            int64_t value = 0;
            if (Fields::PlainSigned(*number, value) || workspace::ParseSigned(Fields::AttributeText(*number, scratch), value)) {
                set(value, Fields::Text(*entry, scratch));
                continue;
            }
        } else if (name.find_first_not_of("0123456789") == std::string::npos) {
            // The older form names the entry by its value in decimal.
            int64_t value = 0;
            if (workspace::ParseSigned(name, value)) {
                set(value, Fields::Text(*entry, scratch));
                continue;
            }
        }
        Drop(place, "the value description \"" + LogQuote(name) + "\" \"" + LogQuote(DecodeText(*entry)) +
                        "\" has no valid value");
    }
}

// ---- Objects -----------------------------------------------------------------------

void DbcWorkspaceReader::ReadNode(const NanoXML& element)
{
    auto node = std::make_unique<DbcNode>(file_.MakeRelationAttributeHandler());
    node->SetName(Text(element, "Name"));
    node->SetComment(Text(element, "Description_text"));
    DbcNode* added = node.get();
    file_.AddNode(std::move(node));
    nodesByName_.Add(added->GetNameText(), added);
    nodes_.emplace_back(TakeAttributes(element), added);
}

void DbcWorkspaceReader::ReadValueTable(const NanoXML& element)
{
    auto table = std::make_unique<DbcValueTable>();
    table->SetName(Text(element, "Name"));
    const std::string name = table->GetNameText();
    const Place place{"value table", name, nullptr};
    DbcValueTable& filled = *table;
    ReadValues(element, place, [&filled](int64_t value, std::string_view text) {
        filled.SetValueDescription(value, text);
    });
    file_.AddValueTable(std::move(table));
}

void DbcWorkspaceReader::ReadNumber(DbcSignal& signal, DbcSignal::Number which, const NanoXML* child,
                                    const char* name, const Place& place, std::string_view& written,
                                    std::string& store)
{
    if (child == nullptr) {
        return;
    }
    // The text is needed until the value is read; store may then take the
    // written text of the attribute.
    const std::string_view text = Fields::Text(*child, store);
    double value = 0.0;
    if (!workspace::ParseReal(text, value)) {
        Drop(place, std::string("\"") + name + "\" holds \"" + LogQuote(text) + "\", which is no number");
        return;
    }
    uint8_t precision = 0;
    bool exponential = false;
    // The first attribute of each name, in one pass.
    const NanoXmlString* writtenAttribute = nullptr;
    const NanoXmlString* precisionAttribute = nullptr;
    const NanoXmlString* exponentialAttribute = nullptr;
    for (const NanoXmlAttribute* attribute : child->attributes) {
        const std::string_view attributeName = attribute->name;
        if (writtenAttribute == nullptr && attributeName == "Text") {
            writtenAttribute = &attribute->value;
        } else if (precisionAttribute == nullptr && attributeName == "Precision") {
            precisionAttribute = &attribute->value;
        } else if (exponentialAttribute == nullptr && attributeName == "Exponential") {
            exponentialAttribute = &attribute->value;
        }
    }
    written = writtenAttribute != nullptr ? Fields::AttributeText(*writtenAttribute, store) : text;
    if (precisionAttribute != nullptr) {
        const std::string_view attribute = Fields::AttributeText(*precisionAttribute, scratch_);
        uint64_t decimals = 0;
        if (attribute.size() == 1 && attribute[0] >= '0' && attribute[0] <= '9') {
            precision = static_cast<uint8_t>(attribute[0] - '0');
        } else if (workspace::ParseUnsigned(attribute, decimals) && decimals <= 0xFF) {
            precision = static_cast<uint8_t>(decimals);
        } else {
            Drop(place, std::string("the precision \"") + LogQuote(attribute) + "\" of \"" + name +
                            "\" is no number");
        }
    }
    if (exponentialAttribute != nullptr) {
        exponential = Fields::AttributeText(*exponentialAttribute, scratch_) == "true";
    }
    if (!currentForm_) {
        // The older form kept neither the written text nor the decimals: the
        // shortest form of the value stands in for both.
        const std::string shortest = workspace::FormatReal(value);
        precision = dbc::GetNumberPrecision(shortest, value);
        exponential = dbc::HasExponent(shortest);
        written = std::string_view();
    }
    signal.SetNumber(which, value, precision, exponential);
}

void DbcWorkspaceReader::ReadSignal(DbcMessage& message, const NanoXML& element, const Place& outer)
{
    const Fields fields(element, kSignalFields);
    dbc::Owned<DbcSignal> owned = file_.NewSignal();
    DbcSignal& signal = *owned;
    signal.SetName(Text(fields[Field::Name]));
    const Place place{"signal", signal.GetNameText(), &outer};

    uint64_t number = 0;
    if (Unsigned(fields[Field::StartBit], "Start_bit", 0xFFFF, number, place)) {
        signal.SetStartBit(static_cast<uint16_t>(number));
    }
    if (Unsigned(fields[Field::Size], "Size", 0xFFFF, number, place)) {
        signal.SetBitSize(static_cast<uint16_t>(number));
    }
    // A character beside the word is set first: the word then sets the code
    // it names, or keeps that character.
    std::string& scratch = scratch_;
    std::string_view character;
    if (const NanoXML* byteOrder = fields[Field::ByteOrder]) {
        if (workspace::GetAttributeText(*byteOrder, "Character", character, scratch)) {
            signal.SetByteOrderChar(character.empty() ? '\0' : character[0]);
        }
        signal.SetByteOrderName(Fields::Text(*byteOrder, scratch));
    }
    if (const NanoXML* valueType = fields[Field::ValueType]) {
        if (workspace::GetAttributeText(*valueType, "Character", character, scratch)) {
            signal.SetValueTypeChar(character.empty() ? '\0' : character[0]);
        }
        signal.SetValueTypeName(Fields::Text(*valueType, scratch));
    }

    // The texts of the statement are set together once all are read.
    std::string_view written[4];
    ReadNumber(signal, DbcSignal::Factor, fields[Field::Factor], "Factor", place, written[0], numberTexts_[0]);
    ReadNumber(signal, DbcSignal::Offset, fields[Field::Offset], "Offset", place, written[1], numberTexts_[1]);
    ReadNumber(signal, DbcSignal::Minimum, fields[Field::Minimum], "Minimum", place, written[2], numberTexts_[2]);
    ReadNumber(signal, DbcSignal::Maximum, fields[Field::Maximum], "Maximum", place, written[3], numberTexts_[3]);
    const std::string_view unit =
        fields[Field::Unit] != nullptr ? Fields::Text(*fields[Field::Unit], unitText_) : std::string_view();

    if (const NanoXML* receivers = fields[Field::Receivers]) {
        signal.ReserveReceivers(receivers->GetChildCount());
    }
    ForEachEntry(fields[Field::Receivers], "Receiver", place, [&](const NanoXML& receiver) {
        const std::string_view nodeName = Fields::Text(receiver, scratch);
        if (IsUndeclared(receiver)) {
            if (dbc::IsNodeNameToken(nodeName)) {
                signal.AddUndeclaredReceiver(std::string(nodeName));
            } else {
                Drop(place, "the undeclared receiver \"" + LogQuote(nodeName) + "\" is no name");
            }
        } else if (DbcNode* node = FindNode(nodeName)) {
            signal.AddReceiver(node);
            node->AddRxSignal(&signal);
            // The message is new: a node that lists it already has it last.
            node->AddRxMessageOfCurrent(&message);
        } else {
            Drop(place, "the receiver \"" + LogQuote(nodeName) + "\" names no node");
        }
    });
    signal.SetComment(Text(fields[Field::DescriptionText]));
    ReadValues(fields[Field::Values], place, [&signal](int64_t value, std::string_view text) {
        signal.SetValueDescription(value, text);
    });

    std::string_view indicator;
    if (const NanoXML* child = fields[Field::MultiplexIndicator]) {
        indicator = Fields::Text(*child, scratch);
    } else if (defaultsLeftOut_) {
        indicator = dbc::kDefaultMultiplexIndicator;
    } else {
        indicator = signal.GetMultiplexIndicatorText();
    }
    signal.SetStatementTexts(indicator, written[0], written[1], written[2], written[3], unit);
    ReadSignalForm(signal, fields, place);

    signal.SetMessage(&message);
    message.AddSignal(std::move(owned));
    file_.AddSignal(&signal);
    signals_.emplace_back(TakeAttributes(fields[Field::Attributes]), &signal);
}

void DbcWorkspaceReader::ReadSignalForm(DbcSignal& signal, const Fields& fields, const Place& place)
{
    uint64_t number = 0;
    const NanoXML* multiplexType = fields[Field::MultiplexType];
    if (multiplexType == nullptr) {
        if (defaultsLeftOut_) {
            signal.SetMultiplexType(0);
        }
    } else if (defaultsLeftOut_ && DecodeText(*multiplexType).empty()) {
        // Code 0 without its word: the multiplexing was never set.
    } else if (Unsigned(multiplexType, "Multiplex_type", 0xFF, number, place)) {
        signal.SetMultiplexType(static_cast<uint32_t>(number));
    }
    int64_t value = 0;
    if (Signed(fields[Field::MultiplexValue], "Multiplex_value", INT32_MIN, INT32_MAX, value, place)) {
        signal.SetMultiplexValue(static_cast<int32_t>(value));
    }
    const NanoXML* extended = fields[Field::ExtendedValueType];
    if (Signed(extended, "Extended_value_type", -128, 127, value, place)) {
        signal.SetExtendedValueType(static_cast<int32_t>(value));
        if (!IsUndeclared(*extended)) {
            signal.SetHasExtendedValueType();
        }
    }
    if (const NanoXML* hasEncoding = fields[Field::HasEncoding]) {
        signal.SetHasEncoding(DecodeText(*hasEncoding) == "true");
    } else if (defaultsLeftOut_) {
        signal.SetHasEncoding(dbc::DefaultHasEncoding(signal));
    }
}

void DbcWorkspaceReader::ReadSignalGroup(DbcMessage& message, const NanoXML& element, const Place& outer)
{
    auto group = std::make_unique<DbcSignalGroup>();
    group->SetMessage(&message);
    group->SetName(Text(element, "Name"));
    const std::string name = group->GetNameText();
    const Place place{"signal group", name, &outer};
    uint64_t repetitions = 0;
    if (Unsigned(element, "Repetitions", 0xFFFFFFFF, repetitions, place)) {
        group->SetRepetitions(static_cast<uint32_t>(repetitions));
    }
    ForEachEntry(element, "Signals", "Signal", place, [&](const NanoXML& member) {
        const std::string signalName = DecodeText(member);
        if (DbcSignal* signal = dbc::FindByName(message.GetSignalList(), signalName)) {
            group->AddSignal(signal);
        } else {
            Drop(place, "the member \"" + LogQuote(signalName) + "\" names no signal of the message");
        }
    });
    message.AddSignalGroup(std::move(group));
}

void DbcWorkspaceReader::ReadMessage(const NanoXML& element)
{
    const Fields fields(element, kMessageFields);
    dbc::Owned<DbcMessage> owned = file_.NewMessage();
    DbcMessage& message = *owned;
    message.SetName(Text(fields[Field::Name]));
    const Place place{"message", message.GetNameText(), nullptr};

    uint64_t number = 0;
    if (Unsigned(fields[Field::CanId], "Can_ID", 0xFFFFFFFF, number, place)) {
        const bool extended = Text(fields[Field::Extended]) == "true";
        message.SetId(static_cast<uint32_t>(number) | (extended ? 0x80000000u : 0u));
    }
    if (Unsigned(fields[Field::Size], "Size", 0xFF, number, place)) {
        message.SetSize(static_cast<uint8_t>(number));
    }
    std::string scratch;
    const NanoXML* transmitterElement = fields[Field::Transmitter];
    const std::string_view senderName =
        transmitterElement != nullptr ? Fields::Text(*transmitterElement, scratch) : std::string_view();
    DbcNode* sender = nullptr;
    if (transmitterElement != nullptr && IsUndeclared(*transmitterElement)) {
        if (dbc::IsNodeNameToken(senderName)) {
            message.SetUndeclaredSender(std::string(senderName));
        } else {
            Drop(place, "the undeclared transmitter \"" + LogQuote(senderName) + "\" is no name");
        }
    } else if (!senderName.empty()) {
        sender = FindNode(senderName);
        if (sender != nullptr) {
            message.SetSender(sender);
            sender->AddTxMessage(&message);
        } else {
            Drop(place, "the transmitter \"" + LogQuote(senderName) + "\" names no node");
        }
    }
    message.SetComment(Text(fields[Field::DescriptionText]));

    if (const NanoXML* signals = fields[Field::Signals]) {
        message.ReserveSignals(signals->GetChildCount());
    }
    ForEachEntry(fields[Field::Signals], "Signal", place,
                 [&](const NanoXML& signal) { ReadSignal(message, signal, place); });
    ForEachEntry(fields[Field::SignalGroups], "Signal_group", place,
                 [&](const NanoXML& group) { ReadSignalGroup(message, group, place); });
    const bool transmittersListed =
        ForEachEntry(fields[Field::Transmitters], "Transmitter", place, [&](const NanoXML& transmitter) {
            const std::string_view nodeName = Fields::Text(transmitter, scratch);
            if (IsUndeclared(transmitter)) {
                if (dbc::IsNodeNameToken(nodeName)) {
                    message.AddUndeclaredTransmitter(std::string(nodeName));
                } else {
                    Drop(place, "the undeclared transmitter \"" + LogQuote(nodeName) + "\" is no name");
                }
            } else if (DbcNode* node = FindNode(nodeName)) {
                message.AddTransmitter(node);
            } else {
                Drop(place, "the transmitter \"" + LogQuote(nodeName) + "\" names no node");
            }
        });
    if (!transmittersListed && sender != nullptr) {
        message.AddTransmitter(sender);
    }

    file_.AddMessage(std::move(owned));
    messagesById_.emplace(message.GetId(), &message);
    messages_.emplace_back(TakeAttributes(fields[Field::Attributes]), &message);
}

void DbcWorkspaceReader::ReadEnvironmentVariable(const NanoXML& element)
{
    auto owned = std::make_unique<DbcEnvironmentVariable>();
    DbcEnvironmentVariable& variable = *owned;
    variable.SetName(Text(element, "Name"));
    const std::string name = variable.GetNameText();
    const Place place{"environment variable", name, nullptr};

    ReadCode(element, "Type", dbc::EnvVarTypeWord, 2, [&](int32_t code) { variable.SetType(code); },
             [&](std::string word) { variable.SetTypeName(std::move(word)); });
    double real = 0.0;
    if (Real(element, "Minimum", real, place)) {
        variable.SetMinimum(real);
    }
    if (Real(element, "Maximum", real, place)) {
        variable.SetMaximum(real);
    }
    if (Real(element, "Initial_value", real, place)) {
        variable.SetInitialValue(real);
    }
    uint64_t number = 0;
    if (Unsigned(element, "ID", 0xFFFFFFFF, number, place)) {
        variable.SetId(static_cast<uint32_t>(number));
    }
    ReadCode(element, "Access_type", dbc::EnvVarAccessTypeWord, 3, [&](int32_t code) { variable.SetAccessType(code); },
             [&](std::string word) { variable.SetAccessTypeName(std::move(word)); });
    ForEachEntry(element, "Access_nodes", "Access_node", place,
                 [&](const NanoXML& node) { variable.AddAccessNode(DecodeText(node)); });
    variable.SetComment(Text(element, "Description_text"));
    ReadValues(element, place, [&variable](int64_t value, std::string_view text) {
        variable.SetValueDescription(value, text);
    });
    variable.SetUnit(Text(element, "Unit"));
    if (const NanoXML* keyword = FindChild(element, "Access_keyword")) {
        variable.SetAccessTypeKeyword(DecodeText(*keyword));
    }
    if (Unsigned(element, "Data_size", 0xFFFFFFFF, number, place)) {
        variable.SetIsDataVariable();
        variable.SetDataSize(static_cast<uint32_t>(number));
    }

    file_.AddEnvironmentVariable(std::move(owned));
    variablesByName_.emplace(name, &variable);
    variables_.emplace_back(TakeAttributes(element), &variable);
}

void DbcWorkspaceReader::ReadAttributeDefinition(const NanoXML& element)
{
    auto owned = std::make_unique<DbcAttributeDefinition>();
    DbcAttributeDefinition& definition = *owned;
    definition.SetName(Text(element, "Name"));
    const std::string name = definition.GetNameText();
    const Place place{"attribute definition", name, nullptr};

    ReadCode(element, "Object_type", dbc::ObjectTypeWord, 7, [&](int32_t code) { definition.SetObjectType(code); },
             [&](std::string word) { definition.SetObjectTypeName(std::move(word)); });
    ReadCode(
        element, "Value_type", dbc::AttributeValueTypeWord, 4, [&](int32_t code) { definition.SetValueType(code); },
        [&](std::string word) { definition.SetValueTypeName(std::move(word)); });
    if (const NanoXML* keyword = FindChild(element, "Value_type_keyword")) {
        definition.SetValueTypeKeyword(DecodeText(*keyword));
    }
    const int32_t valueType = definition.GetValueType();
    if (valueType >= 0 && valueType <= 2) {
        for (const char* bound : {"Minimum", "Maximum"}) {
            if (const NanoXML* child = FindChild(element, bound)) {
                definition.AddDefinitionValue(DecodeText(*child));
            }
        }
    } else if (valueType == 4) {
        ForEachEntry(element, "Enumerators", "Enumerator", place,
                     [&](const NanoXML& enumerator) { definition.AddDefinitionValue(DecodeText(enumerator)); });
    }
    ForEachEntry(element, "Definition_values", "Value", place,
                 [&](const NanoXML& value) { definition.AddDefinitionValue(DecodeText(value)); });
    if (const NanoXML* defaultValue = FindChild(element, "Default_value")) {
        definition.SetDefaultValue(DecodeText(*defaultValue));
    }
    file_.AddAttributeDefinition(std::move(owned));
    definitionsByName_.Add(definition.GetNameText(), &definition);
}

// ---- Attribute values -------------------------------------------------------------

PendingAttribute DbcWorkspaceReader::ReadAttribute(const NanoXML& element)
{
    const NanoXmlString& kind = element.GetName();
    PendingAttribute pending;
    uint64_t id = 0;
    if (std::string_view(kind) == "Attribute") {
        pending.attribute = file_.NewAttribute();
    } else if (kind == "NodeTxMsgRelAttribute") {
        auto value = std::make_unique<DbcNodeTxMsgRelAttribute>();
        value->SetNodeName(Text(element, "Node_name"));
        if (Unsigned(element, "Tx_msg_id", 0xFFFFFFFF, id, pending.problem)) {
            value->SetMessageId(static_cast<uint32_t>(id));
        }
        pending.attribute = std::move(value);
    } else if (kind == "NodeRxSigRelAttribute") {
        auto value = std::make_unique<DbcNodeRxSigRelAttribute>();
        value->SetNodeName(Text(element, "Node_name"));
        if (Unsigned(element, "Rx_msg_id", 0xFFFFFFFF, id, pending.problem)) {
            value->SetMessageId(static_cast<uint32_t>(id));
        }
        value->SetSignalName(Text(element, "Rx_sig_name"));
        pending.attribute = std::move(value);
    } else if (kind == "NodeEnvVarRelAttribute") {
        auto value = std::make_unique<DbcNodeEnvVarRelAttribute>();
        value->SetNodeName(Text(element, "Node_name"));
        value->SetEnvironmentVariableName(Text(element, "Env_var_name"));
        pending.attribute = std::move(value);
    } else {
        if (!kind.empty()) {
            pending.problem = "the attribute element \"" + LogQuote(kind) + "\" is not known";
        }
        return pending;
    }
    // The name and value, the first of each name, in one pass.
    const NanoXML* name = nullptr;
    const NanoXML* value = nullptr;
    for (const NanoXML* child : element.GetChildren()) {
        const std::string_view field = child->name;
        if (name == nullptr && field == "Name") {
            name = child;
        } else if (value == nullptr && field == "Value") {
            value = child;
        }
    }
    std::string scratch;
    pending.attribute->SetName(name != nullptr ? Fields::Text(*name, scratch) : std::string_view());
    pending.attribute->SetValue(value != nullptr ? Fields::Text(*value, scratch) : std::string_view());
    return pending;
}

dbc::Owned<DbcAttribute> DbcWorkspaceReader::Resolve(PendingAttribute& pending, const Place& place)
{
    if (!pending.problem.empty()) {
        Drop(place, pending.problem);
    }
    if (pending.attribute != nullptr) {
        pending.attribute->SetDefinition(FindDefinition(pending.attribute->GetNameText()));
    }
    return std::move(pending.attribute);
}

PendingRange DbcWorkspaceReader::TakeAttributes(const NanoXML* list)
{
    PendingRange range;
    range.begin = pending_.size();
    if (list != nullptr) {
        for (const NanoXML* child : list->GetChildren()) {
            pending_.push_back(ReadAttribute(*child));
        }
    }
    range.end = pending_.size();
    return range;
}

// The node and the target of a relation value, for telling apart the two
// copies that the older form wrote of each.
std::string RelationKey(const DbcAttribute& attribute)
{
    std::string key(attribute.GetNameText());
    key += '\0';
    key += attribute.GetValueText();
    key += '\0';
    if (const auto* tx = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&attribute)) {
        key += "tx";
        key += '\0';
        key += tx->GetNodeName();
        key += '\0';
        key += std::to_string(tx->GetMessageId());
    } else if (const auto* rx = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&attribute)) {
        key += "rx";
        key += '\0';
        key += rx->GetNodeName();
        key += '\0';
        key += std::to_string(rx->GetMessageId());
        key += '\0';
        key += rx->GetSignalName();
    } else if (const auto* ev = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&attribute)) {
        key += "ev";
        key += '\0';
        key += ev->GetNodeName();
        key += '\0';
        key += ev->GetEnvironmentVariableName();
    }
    return key;
}

std::string_view RelationNodeName(const DbcAttribute& attribute)
{
    if (const auto* tx = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&attribute)) {
        return tx->GetNodeName();
    }
    if (const auto* rx = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&attribute)) {
        return rx->GetNodeName();
    }
    if (const auto* ev = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&attribute)) {
        return ev->GetNodeName();
    }
    return {};
}

void DbcWorkspaceReader::ReadNetworkAttributes(const NanoXML& list)
{
    const Place place{"network", file_.GetNetworkName(), nullptr};
    // The older form wrote every relation value twice, once among its node's
    // values and once among its target's: the second copy is skipped.
    std::unordered_map<std::string, size_t> unpaired;
    for (const NanoXML* child : list.GetChildren()) {
        PendingAttribute pending = ReadAttribute(*child);
        dbc::Owned<DbcAttribute> attribute = Resolve(pending, place);
        if (attribute == nullptr) {
            continue;
        }
        if (!attribute->IsRelationValue()) {
            file_.AddAttribute(std::move(attribute));
            continue;
        }
        DbcNode* node = nullptr;
        if (!currentForm_) {
            size_t& open = unpaired[RelationKey(*attribute)];
            if (open > 0) {
                --open;
                continue;
            }
            ++open;
            node = FindNode(RelationNodeName(*attribute));
        }
        relationValues_.push_back(attribute.get());
        if (node != nullptr) {
            node->AddAttribute(std::move(attribute));
        } else {
            // A relation value without its node stays with the file.
            file_.AddAttribute(std::move(attribute));
        }
    }
}

template <class Owner>
void DbcWorkspaceReader::ReadOwnedAttributes(Owner& owner, PendingRange range, const Place& place,
                                             bool relationsAllowed)
{
    ReserveValues(owner, range.end - range.begin);
    for (size_t index = range.begin; index < range.end; ++index) {
        dbc::Owned<DbcAttribute> attribute = Resolve(pending_[index], place);
        if (attribute == nullptr) {
            continue;
        }
        if (attribute->IsRelationValue()) {
            if (!relationsAllowed) {
                Drop(place, "the relation value \"" + LogQuote(attribute->GetNameText()) +
                                "\" stands outside its node");
                continue;
            }
            relationValues_.push_back(attribute.get());
        }
        owner.AddAttribute(std::move(attribute));
    }
}

void DbcWorkspaceReader::LinkRelationValues()
{
    for (DbcAttribute* attribute : relationValues_) {
        if (auto* tx = dynamic_cast<DbcNodeTxMsgRelAttribute*>(attribute)) {
            const auto found = messagesById_.find(tx->GetMessageId());
            if (found != messagesById_.end()) {
                tx->LinkTarget(found->second);
            }
        } else if (auto* rx = dynamic_cast<DbcNodeRxSigRelAttribute*>(attribute)) {
            const auto found = messagesById_.find(rx->GetMessageId());
            if (found != messagesById_.end()) {
                rx->LinkTarget(dbc::FindByName(found->second->GetSignalList(), rx->GetSignalName()));
            }
        } else if (auto* ev = dynamic_cast<DbcNodeEnvVarRelAttribute*>(attribute)) {
            const auto found = variablesByName_.find(ev->GetEnvironmentVariableName());
            if (found != variablesByName_.end()) {
                ev->LinkTarget(found->second);
            }
        }
    }
}

// ---- The file ---------------------------------------------------------------------

void DbcWorkspaceReader::ReadHeader(const NanoXML& element)
{
    if (const NanoXML* version = FindChild(element, "Version")) {
        file_.SetDbcVersion(DecodeText(*version));
    }
    const Place place{"network", file_.GetNetworkName(), nullptr};
    ForEachEntry(element, "New_symbols", "Symbol", place,
                 [&](const NanoXML& symbol) { file_.AddNewSymbol(DecodeText(symbol)); });
    if (const NanoXML* timing = FindChild(element, "Bit_timing")) {
        auto bitTiming = std::make_unique<DbcBitTiming>();
        uint64_t number = 0;
        if (Unsigned(*timing, "Baudrate", 0xFFFFFFFF, number, place)) {
            bitTiming->SetBaudrate(static_cast<uint32_t>(number));
        }
        if (Unsigned(*timing, "BTR1", 0xFFFFFFFF, number, place)) {
            bitTiming->SetBtr1(static_cast<uint32_t>(number));
        }
        if (Unsigned(*timing, "BTR2", 0xFFFFFFFF, number, place)) {
            bitTiming->SetBtr2(static_cast<uint32_t>(number));
        }
        file_.SetBitTiming(std::move(bitTiming));
    }
    ForEachEntry(element, "Kept_statements", "Statement", place, [&](const NanoXML& child) {
        DbcKeptStatement statement;
        statement.keyword = Text(child, "Keyword");
        statement.text = Text(child, "Text");
        uint64_t line = 0;
        if (Unsigned(child, "Line", UINT64_MAX, line, place)) {
            statement.line = line;
        }
        statement.previousKeyword = Text(child, "Previous_keyword");
        statement.unresolved = Text(child, "Unresolved") == "true";
        file_.AddKeptStatement(std::move(statement));
    });
    ForEachEntry(element, "Save_notes", "Note", place, [&](const NanoXML& note) { ReadSaveNote(note); });
}

void DbcWorkspaceReader::ReadSaveNote(const NanoXML& element)
{
    using NoteSubject = NetConfigDbcFile::NoteSubject;
    std::string scratch;
    auto attribute = [&](const char* name, std::string& value) {
        const NanoXmlString* stored = element.FindAttribute(name);
        if (stored != nullptr) {
            value = std::string(Fields::AttributeText(*stored, scratch));
        }
        return stored != nullptr;
    };
    std::string id;
    std::string place;
    const bool hasId = attribute("Message_id", id);
    NetConfigDbcFile::SaveNote note{DecodeText(element), NoteSubject::None, 0, 0, {}};
    if (attribute("Signal", note.written)) {
        note.subject = NoteSubject::Signal;
    } else if (attribute("Message", note.written)) {
        note.subject = NoteSubject::Message;
    } else if (attribute("Node", note.written)) {
        note.subject = NoteSubject::Node;
    } else if (!hasId) {
        file_.AddSaveNote(std::move(note.text));
        return;
    }
    // A message stands at its place among the messages of its identifier,
    // given only where the identifier is shared (the first otherwise).
    if (note.subject == NoteSubject::Message || note.subject == NoteSubject::Signal) {
        uint64_t number = 0;
        uint64_t nth = 1;
        if (!hasId || !workspace::ParseUnsigned(id, number) || number > UINT32_MAX ||
            (attribute("Message_place", place) && (!workspace::ParseUnsigned(place, nth) || nth == 0))) {
            return;
        }
        note.messageId = static_cast<uint32_t>(number);
        if (!FindMessagePlace(note.messageId, nth, note.messageIndex)) {
            return;
        }
    }
    // A note whose object is gone or renamed is no longer true.
    if (note.subject != NoteSubject::None && file_.IsCurrent(note)) {
        file_.AddSaveNote(std::move(note));
    }
}

bool DbcWorkspaceReader::FindMessagePlace(uint32_t id, uint64_t nth, size_t& index)
{
    // Sorted once, and only for a file with notes about messages or signals.
    if (messagePlaces_.empty()) {
        const dbc::PointerList<DbcMessage> messages = file_.GetMessageList();
        messagePlaces_.reserve(messages.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            messagePlaces_.emplace_back(messages[i]->GetId(), i);
        }
        std::sort(messagePlaces_.begin(), messagePlaces_.end());
    }
    const auto first = std::lower_bound(messagePlaces_.begin(), messagePlaces_.end(), std::make_pair(id, size_t{0}));
    if (static_cast<uint64_t>(messagePlaces_.end() - first) < nth || first[nth - 1].first != id) {
        return false;
    }
    index = first[nth - 1].second;
    return true;
}

void DbcWorkspaceReader::Start(const NanoXML& element)
{
    if (started_) {
        return;
    }
    started_ = true;
    const NanoXmlString* form = element.FindAttribute("Format");
    currentForm_ = form != nullptr;
    defaultsLeftOut_ = form != nullptr && dbc::LeavesDefaultsOut(*form);
}

void DbcWorkspaceReader::Take(NanoXML& element, unsigned depth)
{
    NanoXML* parent = element.GetParent();
    if (parent == nullptr || (depth == 2 && parent->GetParent() == nullptr)) {
        return;
    }
    Start(depth == 1 ? *parent : *parent->GetParent());
    if (depth == 1) {
        TakeChild(element);
        return;
    }
    if (depth != 2) {
        return;
    }
    // A message is read as it completes once everything before the messages
    // has been read, the list being the first of its name.
    if (parent != messageList_) {
        if (messageList_ != nullptr || stopped_ || nextPart_ != EarlyPart::Messages ||
            partSeen_[static_cast<size_t>(EarlyPart::Messages)] || parent->GetName() != "Messages") {
            return;
        }
        messageList_ = parent;
    }
    if (IsListEntry(element, "Message", NetworkPlace())) {
        ReadMessage(element);
    }
    parent->DeleteChild(&element);
}

void DbcWorkspaceReader::TakeChild(NanoXML& child)
{
    const EarlyPart part = EarlyPartNamed(child.GetName());
    if (part == EarlyPart::None) {
        return;
    }
    bool& seen = partSeen_[static_cast<size_t>(part)];
    if (seen) {
        // Only the first element of a name is read; a later one stays unread.
        return;
    }
    seen = true;
    if (stopped_ || part != nextPart_) {
        // Out of its turn (an element before it is missing or comes later):
        // this and everything after it are read from the whole element.
        stopped_ = true;
        messageList_ = nullptr;
        return;
    }
    const Place network = NetworkPlace();
    switch (part) {
    case EarlyPart::NetworkName:
        file_.SetNetworkName(DecodeText(child));
        break;
    case EarlyPart::Nodes:
        ForEachListEntry(child, "Node", network, [this](const NanoXML& entry) { ReadNode(entry); });
        break;
    case EarlyPart::ValueTables:
        ForEachListEntry(child, "Value_table", network, [this](const NanoXML& entry) { ReadValueTable(entry); });
        break;
    case EarlyPart::Messages:
        // The entries that completed were read then; what is left is text.
        ForEachListEntry(child, "Message", network, [this](const NanoXML& entry) { ReadMessage(entry); });
        messageList_ = nullptr;
        break;
    case EarlyPart::None:
        break;
    }
    nextPart_ = static_cast<EarlyPart>(static_cast<uint8_t>(part) + 1);
    child.GetParent()->DeleteChild(&child);
}

bool DbcWorkspaceReader::Finish(const NanoXML& element)
{
    if (element.GetName() != "DBC") {
        Drop("an element \"" + LogQuote(element.GetName()) + "\" was given in place of a \"DBC\" element");
        return false;
    }
    Start(element);
    if (!IsRead(EarlyPart::NetworkName)) {
        file_.SetNetworkName(Text(element, "Network_name"));
    }
    const Place network = NetworkPlace();

    if (!IsRead(EarlyPart::Nodes)) {
        ForEachEntry(element, "Nodes", "Node", network, [this](const NanoXML& child) { ReadNode(child); });
    }
    if (!IsRead(EarlyPart::ValueTables)) {
        ForEachEntry(element, "Value_tables", "Value_table", network,
                     [this](const NanoXML& child) { ReadValueTable(child); });
    }
    if (!IsRead(EarlyPart::Messages) && messageList_ == nullptr) {
        ForEachEntry(element, "Messages", "Message", network, [this](const NanoXML& child) { ReadMessage(child); });
    }
    ForEachEntry(element, "Environment_variables", "Environment_variable", network,
                 [this](const NanoXML& child) { ReadEnvironmentVariable(child); });
    file_.SetComment(Text(element, "Description_text"));
    ForEachEntry(element, "Attribute_definitions", "Attribute_definition", network,
                 [this](const NanoXML& child) { ReadAttributeDefinition(child); });

    if (const NanoXML* attributes = FindChild(element, "Attributes")) {
        ReadNetworkAttributes(*attributes);
    }
    for (const auto& [range, node] : nodes_) {
        ReadOwnedAttributes(*node, range, Place{"node", node->GetNameText(), nullptr}, true);
    }
    for (const auto& [range, message] : messages_) {
        ReadOwnedAttributes(*message, range, Place{"message", message->GetNameText(), nullptr}, false);
    }
    for (const auto& [range, signal] : signals_) {
        const Place message{"message", signal->GetMessageObject()->GetNameText(), nullptr};
        ReadOwnedAttributes(*signal, range, Place{"signal", signal->GetNameText(), &message}, false);
    }
    for (const auto& [range, variable] : variables_) {
        ReadOwnedAttributes(*variable, range, Place{"environment variable", variable->GetNameText(), nullptr},
                            false);
    }
    pending_.clear();
    LinkRelationValues();

    ReadHeader(element);
    return result_;
}

} // namespace

bool DbcWorkspace::ReadXml(NetConfigDbcFile& file, const NanoXML& element)
{
    DbcWorkspaceReader reader(file);
    return reader.Read(element);
}

namespace {

class DbcWorkspaceStream final : public NetFileXmlStream {
public:
    explicit DbcWorkspaceStream(NetConfigDbcFile& file) : reader_(file) {}

    void Take(NanoXML& element, unsigned depth) override { reader_.Take(element, depth); }
    bool Finish(const NanoXML& element) override { return reader_.Finish(element); }

private:
    DbcWorkspaceReader reader_;
};

} // namespace

std::unique_ptr<NetFileXmlStream> DbcWorkspace::ReadXmlStream(NetConfigDbcFile& file)
{
    return std::make_unique<DbcWorkspaceStream>(file);
}
