// Writer of the "DBC" workspace element: one function per model class, the
// mirror of DbcWorkspaceReader.cpp. Every text goes through
// workspace::EncodeText and every number is written so that it reads back
// exactly; fields that the older form lacked are written only when they
// differ from the value a new object has. The same functions write the
// element into a tree or, field by field, straight into a workspace file.
#include "dbc/DbcWorkspace.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumberFormat.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/DbcTokens.h"
#include "dbc/DbcValueTable.h"
#include "dbc/DbcWords.h"
#include "dbc/DbcWorkspaceDefaults.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/WorkspaceXml.h"
#include "xml/NanoXML.h"
#include "xml/NanoXmlStreamWriter.h"

namespace {

// Up to three attributes of a field, their values as stored (encoded where
// the text needs it).
class FieldAttributes {
public:
    void Add(const char* name, std::string_view value)
    {
        if (count_ < items_.size()) {
            items_[count_++] = {name, value};
        }
    }
    const std::pair<const char*, std::string_view>* begin() const { return items_.data(); }
    const std::pair<const char*, std::string_view>* end() const { return items_.data() + count_; }
    bool empty() const { return count_ == 0; }

private:
    std::array<std::pair<const char*, std::string_view>, 3> items_{};
    size_t count_ = 0;
};

const FieldAttributes kNoAttributes;

// The element written into a tree: each field a new child of the open element.
class TreeOutput {
public:
    explicit TreeOutput(NanoXML& element) : current_(&element) {}

    void Open(const char* name) { current_ = current_->NewChild(name, "", 0); }
    void Close() { current_ = current_->GetParent(); }
    void Text(const char* name, std::string_view text, const FieldAttributes& attributes = kNoAttributes)
    {
        Set(*workspace::AddText(*current_, name, text), attributes);
    }
    void Unsigned(const char* name, uint64_t value) { workspace::AddUnsigned(*current_, name, value); }
    void Signed(const char* name, int64_t value, const FieldAttributes& attributes = kNoAttributes)
    {
        Set(*workspace::AddSigned(*current_, name, value), attributes);
    }
    void Real(const char* name, double value, const FieldAttributes& attributes = kNoAttributes)
    {
        Set(*workspace::AddReal(*current_, name, value), attributes);
    }
    void Flag(const char* name, bool value) { current_->NewChild(name, value ? "true" : "false", 0); }

private:
    static void Set(NanoXML& element, const FieldAttributes& attributes)
    {
        for (const auto& [name, value] : attributes) {
            element.SetAttribute(name, std::string(value).c_str());
        }
    }

    NanoXML* current_; // not owned
};

// The element written straight into a workspace file, in the bytes the tree
// would give: no element is built, and texts are copied as they stand unless
// they need encoding.
class StreamOutput {
public:
    explicit StreamOutput(NanoXmlStreamWriter& out) : out_(out) {}

    void Open(const char* name) { out_.Start(std::string_view(name)); }
    void Close() { out_.End(); }
    void Text(const char* name, std::string_view text, const FieldAttributes& attributes = kNoAttributes)
    {
        Field(name, workspace::StoredText(text, scratch_), attributes);
    }
    void Unsigned(const char* name, uint64_t value)
    {
        workspace::NumberText buffer;
        out_.TextElement(name, workspace::FormatUnsigned(value, buffer));
    }
    void Signed(const char* name, int64_t value, const FieldAttributes& attributes = kNoAttributes)
    {
        workspace::NumberText buffer;
        Field(name, workspace::FormatSigned(value, buffer), attributes);
    }
    void Real(const char* name, double value, const FieldAttributes& attributes = kNoAttributes)
    {
        workspace::NumberText buffer;
        Field(name, workspace::FormatReal(value, buffer), attributes);
    }
    void Flag(const char* name, bool value) { out_.TextElement(name, value ? "true" : "false"); }

private:
    void Field(const char* name, std::string_view stored, const FieldAttributes& attributes)
    {
        if (attributes.empty()) {
            out_.TextElement(name, stored);
            return;
        }
        out_.Start(std::string_view(name));
        for (const auto& [attribute, value] : attributes) {
            out_.Attribute(attribute, value);
        }
        out_.Text(stored);
        out_.End();
    }

    NanoXmlStreamWriter& out_;
    std::string scratch_; // the encoded form of the last text that needed one
};

std::string_view TextOf(const std::string& text)
{
    return text;
}

template <class Named>
std::string_view TextOf(const Named* object)
{
    return object->GetNameText();
}

// A list element holding one text element per item; the mirror of the reader's ForEachEntry.
template <class Output, class Items>
void WriteTextList(Output& out, const char* list, const char* entry, const Items& items)
{
    out.Open(list);
    for (const auto& item : items) {
        out.Text(entry, TextOf(item));
    }
    out.Close();
}

// A number of an SG_ statement: the text as written when it reads back as
// the value, else the value and the written text beside it; the decimals and
// the exponent form that the DBC writer uses go into attributes.
template <class Output>
void WriteNumber(Output& out, const char* name, const DbcSignal& signal, DbcSignal::Number which)
{
    const double value = signal.GetNumberValue(which);
    const std::string_view written = signal.GetNumberText(which);
    const uint8_t precision = signal.GetNumberPrecision(which);
    double parsed = 0.0;
    const bool asWritten =
        !written.empty() && workspace::ParseReal(written, parsed) && dbc::IsSameNumber(parsed, value);
    FieldAttributes attributes;
    std::string writtenText;
    if (!asWritten) {
        writtenText = workspace::EncodeText(written);
        attributes.Add("Text", writtenText);
    }
    workspace::NumberText decimals;
    if (precision != 0) {
        attributes.Add("Precision", workspace::FormatUnsigned(precision, decimals));
    }
    if (signal.IsNumberExponential(which)) {
        attributes.Add("Exponential", "true");
    }
    if (asWritten) {
        out.Text(name, written, attributes);
    } else {
        out.Real(name, value, attributes);
    }
}

// "Values": one "Value" element per entry, its "Number" attribute the raw
// value, its text the description.
template <class Output>
void WriteValues(Output& out, const DbcValueDescriptions& values)
{
    out.Open("Values");
    for (size_t i = 0; i < values.GetCount(); ++i) {
        workspace::NumberText number;
        FieldAttributes attributes;
        attributes.Add("Number", workspace::FormatSigned(values.GetValue(i), number));
        out.Text("Value", values.GetTextView(i), attributes);
    }
    out.Close();
}

template <class Output>
void WriteAttribute(Output& out, const DbcAttribute& attribute)
{
    // Only the objects of the relation classes are relation values: a plain
    // value, nearly every one, needs no cast.
    if (!attribute.IsRelationValue()) {
        out.Open("Attribute");
        out.Text("Name", attribute.GetNameText());
    } else if (const auto* tx = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&attribute)) {
        out.Open("NodeTxMsgRelAttribute");
        out.Text("Name", attribute.GetNameText());
        out.Text("Node_name", tx->GetNodeName());
        out.Unsigned("Tx_msg_id", tx->GetMessageId());
    } else if (const auto* rx = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&attribute)) {
        out.Open("NodeRxSigRelAttribute");
        out.Text("Name", attribute.GetNameText());
        out.Text("Node_name", rx->GetNodeName());
        out.Unsigned("Rx_msg_id", rx->GetMessageId());
        out.Text("Rx_sig_name", rx->GetSignalName());
    } else if (const auto* ev = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&attribute)) {
        out.Open("NodeEnvVarRelAttribute");
        out.Text("Name", attribute.GetNameText());
        out.Text("Node_name", ev->GetNodeName());
        out.Text("Env_var_name", ev->GetEnvironmentVariableName());
    } else {
        out.Open("Attribute");
        out.Text("Name", attribute.GetNameText());
    }
    out.Text("Value", attribute.GetValueText());
    out.Close();
}

// The attributes an object owns, in list order. Relation values that a
// message, signal or variable only lists are written by their node.
template <class Output, class List>
void WriteOwnedAttributes(Output& out, const List& attributes, bool ownsRelationValues)
{
    bool open = false;
    for (const DbcAttribute* attribute : attributes) {
        if (attribute == nullptr || (attribute->IsRelationValue() && !ownsRelationValues)) {
            continue;
        }
        if (!open) {
            out.Open("Attributes");
            open = true;
        }
        WriteAttribute(out, *attribute);
    }
    if (open) {
        out.Close();
    }
}

template <class Output>
void WriteNode(Output& out, const DbcNode& node)
{
    out.Open("Node");
    out.Text("Name", node.GetNameText());
    out.Text("Description_text", node.GetCommentText());
    WriteOwnedAttributes(out, node.GetAttributeList(), true);
    out.Close();
}

template <class Output>
void WriteValueTable(Output& out, const DbcValueTable& table)
{
    out.Open("Value_table");
    out.Text("Name", table.GetNameText());
    WriteValues(out, table.GetValueDescriptions());
    out.Close();
}

template <class Output>
void WriteSignal(Output& out, const DbcSignal& signal)
{
    out.Open("Signal");
    out.Text("Name", signal.GetNameText());
    out.Unsigned("Start_bit", signal.GetStartBit());
    out.Unsigned("Size", signal.GetBitSize());

    // The words name the usual characters; any other character is kept beside them.
    std::string character;
    FieldAttributes byteOrder;
    const auto byteOrderCode = static_cast<uint32_t>(signal.GetByteOrder());
    const char expectedOrder = byteOrderCode == 1 ? '0' : '1';
    if (byteOrderCode == 0 || signal.GetByteOrderChar() != expectedOrder) {
        const char c = signal.GetByteOrderChar();
        character = workspace::EncodeText(std::string_view(&c, 1));
        byteOrder.Add("Character", character);
    }
    out.Text("Byte_order", signal.GetByteOrderName(), byteOrder);
    FieldAttributes valueType;
    const auto valueTypeCode = static_cast<uint32_t>(signal.GetValueType());
    const char expectedSign = valueTypeCode == 2 ? '-' : '+';
    if (signal.GetValueTypeChar() != expectedSign || valueTypeCode == 0) {
        const char c = signal.GetValueTypeChar();
        character = workspace::EncodeText(std::string_view(&c, 1));
        valueType.Add("Character", character);
    }
    out.Text("Value_type", signal.GetValueTypeName(), valueType);

    WriteNumber(out, "Factor", signal, DbcSignal::Factor);
    WriteNumber(out, "Offset", signal, DbcSignal::Offset);
    WriteNumber(out, "Minimum", signal, DbcSignal::Minimum);
    WriteNumber(out, "Maximum", signal, DbcSignal::Maximum);
    out.Text("Unit", signal.GetUnitText());

    // A name that BU_ does not declare stands at its place, marked.
    out.Open("Receivers");
    signal.ForEachReceiverName([&](std::string_view name, bool declared) {
        FieldAttributes mark;
        if (!declared) {
            mark.Add("Declared", "false");
        }
        out.Text("Receiver", name, mark);
    });
    out.Close();
    out.Text("Description_text", signal.GetCommentText());
    WriteValues(out, signal.GetValueDescriptions());

    // The multiplexing and encoding of most signals are what reading
    // supplies when their elements are missing (see dbc::kWorkspaceForm).
    const std::string_view indicator = signal.GetMultiplexIndicatorText();
    if (indicator != dbc::kDefaultMultiplexIndicator) {
        out.Text("Multiplex_indicator", indicator);
    }
    const auto multiplexType = static_cast<uint32_t>(signal.GetMultiplexType());
    const bool typeNamed = signal.GetMultiplexTypeName()[0] != '\0';
    if (multiplexType != 0) {
        out.Unsigned("Multiplex_type", multiplexType);
    } else if (!typeNamed) {
        // Code 0 without its word: a signal whose multiplexing was never set.
        out.Text("Multiplex_type", "");
    }
    if (signal.GetMultiplexValue() != -1) {
        out.Signed("Multiplex_value", signal.GetMultiplexValue());
    }
    const auto extendedType = static_cast<int32_t>(signal.GetExtendedValueType());
    if (signal.HasExtendedValueType() || extendedType != -1) {
        FieldAttributes mark;
        if (!signal.HasExtendedValueType()) {
            mark.Add("Declared", "false");
        }
        out.Signed("Extended_value_type", extendedType, mark);
    }
    if (signal.HasEncoding() != dbc::DefaultHasEncoding(signal)) {
        out.Flag("Has_encoding", signal.HasEncoding());
    }
    WriteOwnedAttributes(out, signal.GetAttributeList(), false);
    out.Close();
}

template <class Output>
void WriteSignalGroup(Output& out, const DbcSignalGroup& group)
{
    out.Open("Signal_group");
    out.Text("Name", group.GetNameText());
    out.Unsigned("Repetitions", group.GetRepetitions());
    WriteTextList(out, "Signals", "Signal", group.GetSignalList());
    out.Close();
}

// The place (from 1) of a message among the messages of its identifier;
// 0 where no other message has the identifier.
class MessagePlaces {
public:
    explicit MessagePlaces(const NetConfigDbcFile& file) : messages_(file.GetMessageList()) {}

    size_t Of(size_t index, uint32_t id)
    {
        // Counted once, and only for a file with notes about messages or signals.
        if (counts_.empty()) {
            for (const DbcMessage* message : messages_) {
                ++counts_[message->GetId()];
            }
        }
        const auto found = counts_.find(id);
        if (found == counts_.end() || found->second < 2) {
            return 0;
        }
        size_t place = 1;
        for (size_t i = 0; i < index && i < messages_.size(); ++i) {
            place += messages_[i]->GetId() == id ? 1 : 0;
        }
        return place;
    }

private:
    dbc::PointerList<DbcMessage> messages_;
    std::unordered_map<uint32_t, size_t> counts_;
};

// A note's object: a message by its identifier (as the edit operations
// take it) and the name made up, a signal by its message's identifier and
// its name, a node by its name. Where messages share the identifier, the
// message's place among them tells which; only there, so that every other
// element keeps its bytes.
template <class Output>
void WriteSaveNote(Output& out, const NetConfigDbcFile::SaveNote& note, MessagePlaces& places)
{
    using NoteSubject = NetConfigDbcFile::NoteSubject;
    std::string id;
    std::string place;
    std::string written;
    FieldAttributes attributes;
    if (note.subject == NoteSubject::Message || note.subject == NoteSubject::Signal) {
        id = std::to_string(note.messageId);
        attributes.Add("Message_id", id);
        if (const size_t shared = places.Of(note.messageIndex, note.messageId)) {
            place = std::to_string(shared);
            attributes.Add("Message_place", place);
        }
    }
    if (note.subject != NoteSubject::None) {
        written = workspace::EncodeText(note.written);
        attributes.Add(note.subject == NoteSubject::Signal    ? "Signal"
                       : note.subject == NoteSubject::Message ? "Message"
                                                              : "Node",
                       written);
    }
    out.Text("Note", note.text, attributes);
}

template <class Output>
void WriteMessage(Output& out, const DbcMessage& message)
{
    out.Open("Message");
    out.Unsigned("Can_ID", message.GetCanId());
    if (message.IsExtendedId()) {
        out.Flag("Extended", true);
    }
    out.Text("Name", message.GetNameText());
    out.Unsigned("Size", message.GetSize());
    const DbcNode* sender = message.GetSenderNode();
    if (sender == nullptr && !message.GetUndeclaredSender().empty()) {
        FieldAttributes mark;
        mark.Add("Declared", "false");
        out.Text("Transmitter", message.GetUndeclaredSender(), mark);
    } else {
        out.Text("Transmitter", sender != nullptr ? std::string_view(sender->GetNameText()) : "");
    }
    out.Text("Description_text", message.GetCommentText());

    out.Open("Signals");
    for (const DbcSignal* signal : message.GetSignalList()) {
        WriteSignal(out, *signal);
    }
    out.Close();
    out.Open("Signal_groups");
    for (const DbcSignalGroup* group : message.GetSignalGroupList()) {
        WriteSignalGroup(out, *group);
    }
    out.Close();

    // The transmitters of BO_TX_BU_, when they are more than the sender
    // alone; a name that BU_ does not declare stands at its place, marked.
    const std::vector<DbcNode*>& transmitters = message.GetTransmitterList();
    const bool onlySender = message.GetUndeclaredTransmitterList().empty() &&
                            (sender != nullptr ? transmitters.size() == 1 && transmitters.front() == sender
                                               : transmitters.empty());
    if (!onlySender) {
        out.Open("Transmitters");
        message.ForEachTransmitterName([&](std::string_view name, bool declared) {
            FieldAttributes mark;
            if (!declared) {
                mark.Add("Declared", "false");
            }
            out.Text("Transmitter", name, mark);
        });
        out.Close();
    }
    WriteOwnedAttributes(out, message.GetAttributeList(), false);
    out.Close();
}

template <class Output>
void WriteEnvironmentVariable(Output& out, const DbcEnvironmentVariable& variable)
{
    out.Open("Environment_variable");
    out.Text("Name", variable.GetNameText());
    out.Text("Type", variable.GetTypeName());
    out.Real("Minimum", variable.GetMinimum());
    out.Real("Maximum", variable.GetMaximum());
    out.Real("Initial_value", variable.GetInitialValue());
    out.Unsigned("ID", variable.GetId());
    out.Text("Access_type", variable.GetAccessTypeName());
    WriteTextList(out, "Access_nodes", "Access_node", variable.GetAccessNodeList());
    out.Text("Description_text", variable.GetCommentText());
    WriteValues(out, variable.GetValueDescriptions());

    if (variable.GetUnit()[0] != '\0') {
        out.Text("Unit", variable.GetUnit());
    }
    const std::string_view keyword = variable.GetAccessTypeKeyword();
    if (keyword != dbc::EnvVarAccessKeyword(static_cast<int32_t>(variable.GetAccessType()))) {
        out.Text("Access_keyword", keyword);
    }
    if (variable.IsDataVariable()) {
        out.Unsigned("Data_size", variable.GetDataSize());
    }
    WriteOwnedAttributes(out, variable.GetAttributeList(), false);
    out.Close();
}

template <class Output>
void WriteAttributeDefinition(Output& out, const DbcAttributeDefinition& definition)
{
    out.Open("Attribute_definition");
    out.Text("Name", definition.GetNameText());
    out.Text("Object_type", definition.GetObjectTypeName());
    out.Text("Value_type", definition.GetValueTypeName());
    out.Flag("Relation", definition.IsRelation());

    const std::vector<std::string>& values = definition.GetDefinitionValueList();
    const int32_t valueType = definition.GetValueType();
    size_t written = 0;
    if (valueType >= 0 && valueType <= 2) {
        if (!values.empty()) {
            out.Text("Minimum", values[0]);
        }
        if (values.size() > 1) {
            out.Text("Maximum", values[1]);
        }
        written = values.size() < 2 ? values.size() : 2;
    } else if (valueType == 4) {
        WriteTextList(out, "Enumerators", "Enumerator", values);
        written = values.size();
    }
    if (definition.HasDefaultValue()) {
        out.Text("Default_value", definition.GetDefaultValue());
    }

    if (written < values.size()) {
        out.Open("Definition_values");
        for (size_t i = written; i < values.size(); ++i) {
            out.Text("Value", values[i]);
        }
        out.Close();
    }
    if (definition.GetValueTypeKeyword() != DbcAttributeDefinition::ValueTypeToKeyword(valueType)) {
        out.Text("Value_type_keyword", definition.GetValueTypeKeyword());
    }
    out.Close();
}

template <class Output>
void WriteKeptStatement(Output& out, const DbcKeptStatement& statement)
{
    out.Open("Statement");
    out.Text("Keyword", statement.keyword);
    out.Text("Text", statement.text);
    out.Unsigned("Line", statement.line);
    out.Text("Previous_keyword", statement.previousKeyword);
    if (statement.unresolved) {
        out.Flag("Unresolved", true);
    }
    out.Close();
}

// The children of the "DBC" element, one entry after the other: into a file
// nothing of a large database stands in memory but the database itself.
template <class Output>
void WriteContent(const NetConfigDbcFile& file, Output& out)
{
    out.Text("Network_name", file.GetNetworkName());

    out.Open("Nodes");
    for (const DbcNode* node : file.GetNodeList()) {
        WriteNode(out, *node);
    }
    out.Close();
    out.Open("Value_tables");
    for (const DbcValueTable* table : file.GetValueTableList()) {
        WriteValueTable(out, *table);
    }
    out.Close();
    out.Open("Messages");
    for (const DbcMessage* message : file.GetMessageList()) {
        WriteMessage(out, *message);
    }
    out.Close();
    out.Open("Environment_variables");
    for (const DbcEnvironmentVariable* variable : file.GetEnvironmentVariableList()) {
        WriteEnvironmentVariable(out, *variable);
    }
    out.Close();
    out.Text("Description_text", file.GetCommentText());
    out.Open("Attribute_definitions");
    for (const DbcAttributeDefinition* definition : file.GetAttributeDefinitionList()) {
        WriteAttributeDefinition(out, *definition);
    }
    out.Close();
    // The network attributes; the values of nodes, messages, signals and
    // variables stand under their owners.
    out.Open("Attributes");
    for (const DbcAttribute* attribute : file.GetNetworkAttributeList()) {
        WriteAttribute(out, *attribute);
    }
    out.Close();

    if (!file.GetDbcVersionText().empty()) {
        out.Text("Version", file.GetDbcVersionText());
    }
    if (!file.GetNewSymbolList().empty()) {
        WriteTextList(out, "New_symbols", "Symbol", file.GetNewSymbolList());
    }
    if (const DbcBitTiming* timing = file.GetBitTimingObject()) {
        out.Open("Bit_timing");
        out.Unsigned("Baudrate", timing->GetBaudrate());
        out.Unsigned("BTR1", timing->GetBtr1());
        out.Unsigned("BTR2", timing->GetBtr2());
        out.Close();
    }
    if (!file.GetKeptStatements().empty()) {
        out.Open("Kept_statements");
        for (const DbcKeptStatement& statement : file.GetKeptStatements()) {
            WriteKeptStatement(out, statement);
        }
        out.Close();
    }
    // What a conversion from a network made up stays with the file, so that
    // every save of it, also one from a reopened workspace, tells it.
    // A note about a made-up name names its object, and goes once the
    // object no longer holds the name.
    bool opened = false;
    MessagePlaces places(file);
    for (const NetConfigDbcFile::SaveNote& note : file.GetSaveNotes()) {
        if (!file.IsCurrent(note)) {
            continue;
        }
        if (!opened) {
            out.Open("Save_notes");
            opened = true;
        }
        WriteSaveNote(out, note, places);
    }
    if (opened) {
        out.Close();
    }
}

} // namespace

std::unique_ptr<NanoXML> DbcWorkspace::WriteXml(const NetConfigDbcFile& file)
{
    std::unique_ptr<NanoXML> element = workspace::NewElement("DBC");
    element->SetAttribute("Format", dbc::kWorkspaceForm);
    TreeOutput out(*element);
    WriteContent(file, out);
    return element;
}

void DbcWorkspace::WriteXml(const NetConfigDbcFile& file, NanoXmlStreamWriter& writer)
{
    writer.Start(std::string_view("DBC"));
    writer.Attribute("Format", dbc::kWorkspaceForm);
    StreamOutput out(writer);
    WriteContent(file, out);
    writer.End();
}

std::string DbcWorkspace::ReadBackProblem(const NetConfigDbcFile& file)
{
    // Names that BU_ does not declare are written as they stand and read
    // back only when they are one name (the reader's test, said as it says it).
    for (const DbcMessage* message : file.GetMessageList()) {
        const std::string& sender = message->GetUndeclaredSender();
        if (message->GetSenderNode() == nullptr && !sender.empty() && !dbc::IsNodeNameToken(sender)) {
            return "message \"" + message->GetNameText() + "\": the undeclared transmitter \"" + sender +
                   "\" is no name";
        }
        for (const DbcMessage::UndeclaredTransmitter& transmitter : message->GetUndeclaredTransmitterList()) {
            if (!dbc::IsNodeNameToken(transmitter.name)) {
                return "message \"" + message->GetNameText() + "\": the undeclared transmitter \"" +
                       transmitter.name + "\" is no name";
            }
        }
        for (const DbcSignal* signal : message->GetSignalList()) {
            for (const DbcSignal::UndeclaredReceiver& receiver : signal->GetUndeclaredReceiverList()) {
                if (!dbc::IsNodeNameToken(receiver.name)) {
                    return "signal \"" + signal->GetNameText() + "\" of message \"" + message->GetNameText() +
                           "\": the undeclared receiver \"" + receiver.name + "\" is no name";
                }
            }
        }
    }
    return std::string();
}
