// Writer of the "DBC" workspace element: one function per model class, the
// mirror of DbcWorkspaceReader.cpp. Every text goes through
// workspace::EncodeText and every number is written so that it reads back
// exactly; fields that the older form lacked are written only when they
// differ from the value a new object has. The element goes into a tree or,
// piece by piece, straight into a workspace file.
#include "dbc/DbcWorkspace.h"

#include <string>
#include <string_view>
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
#include "dbc/DbcValueTable.h"
#include "dbc/DbcWords.h"
#include "dbc/DbcWorkspaceDefaults.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/WorkspaceXml.h"
#include "xml/NanoXML.h"
#include "xml/NanoXmlStreamWriter.h"

using workspace::AddReal;
using workspace::AddSigned;
using workspace::AddText;
using workspace::AddUnsigned;

namespace {

NanoXML* AddList(NanoXML& parent, const char* name)
{
    return parent.NewChild(name, "", 0);
}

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
template <class Items>
void AddTextList(NanoXML& parent, const char* list, const char* entry, const Items& items)
{
    NanoXML* element = AddList(parent, list);
    for (const auto& item : items) {
        AddText(*element, entry, TextOf(item));
    }
}

NanoXML* AddFlag(NanoXML& parent, const char* name, bool value)
{
    return parent.NewChild(name, value ? "true" : "false", 0);
}

// A number of an SG_ statement: the text as written when it reads back as
// the value, else the value and the written text beside it; the decimals and
// the exponent form that the DBC writer uses go into attributes.
void WriteNumber(NanoXML& parent, const char* name, const DbcSignal& signal, DbcSignal::Number which)
{
    const double value = signal.GetNumberValue(which);
    const std::string_view written = signal.GetNumberText(which);
    const uint8_t precision = signal.GetNumberPrecision(which);
    double parsed = 0.0;
    NanoXML* element = nullptr;
    if (!written.empty() && workspace::ParseReal(written, parsed) && dbc::IsSameNumber(parsed, value)) {
        element = AddText(parent, name, written);
    } else {
        element = AddReal(parent, name, value);
        workspace::SetAttributeText(*element, "Text", written);
    }
    if (precision != 0) {
        element->SetAttribute("Precision", std::to_string(precision).c_str());
    }
    if (signal.IsNumberExponential(which)) {
        element->SetAttribute("Exponential", "true");
    }
}

// "Values": one "Value" element per entry, its "Number" attribute the raw
// value, its text the description.
void WriteValues(NanoXML& parent, const DbcValueDescriptions& values)
{
    NanoXML* list = AddList(parent, "Values");
    for (size_t i = 0; i < values.GetCount(); ++i) {
        NanoXML* entry = AddText(*list, "Value", values.GetTextView(i));
        entry->SetAttribute("Number", std::to_string(values.GetValue(i)).c_str());
    }
}

void WriteAttribute(NanoXML& parent, const DbcAttribute& attribute)
{
    NanoXML* element = nullptr;
    if (const auto* tx = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&attribute)) {
        element = AddList(parent, "NodeTxMsgRelAttribute");
        AddText(*element, "Name", attribute.GetNameText());
        AddText(*element, "Node_name", tx->GetNodeName());
        AddUnsigned(*element, "Tx_msg_id", tx->GetMessageId());
    } else if (const auto* rx = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&attribute)) {
        element = AddList(parent, "NodeRxSigRelAttribute");
        AddText(*element, "Name", attribute.GetNameText());
        AddText(*element, "Node_name", rx->GetNodeName());
        AddUnsigned(*element, "Rx_msg_id", rx->GetMessageId());
        AddText(*element, "Rx_sig_name", rx->GetSignalName());
    } else if (const auto* ev = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&attribute)) {
        element = AddList(parent, "NodeEnvVarRelAttribute");
        AddText(*element, "Name", attribute.GetNameText());
        AddText(*element, "Node_name", ev->GetNodeName());
        AddText(*element, "Env_var_name", ev->GetEnvironmentVariableName());
    } else {
        element = AddList(parent, "Attribute");
        AddText(*element, "Name", attribute.GetNameText());
    }
    AddText(*element, "Value", attribute.GetValueText());
}

// The attributes an object owns, in list order. Relation values that a
// message, signal or variable only lists are written by their node.
template <class List>
void WriteOwnedAttributes(NanoXML& parent, const List& attributes, bool ownsRelationValues)
{
    NanoXML* list = nullptr;
    for (const DbcAttribute* attribute : attributes) {
        if (attribute == nullptr || (attribute->IsRelationValue() && !ownsRelationValues)) {
            continue;
        }
        if (list == nullptr) {
            list = AddList(parent, "Attributes");
        }
        WriteAttribute(*list, *attribute);
    }
}

void WriteNode(NanoXML& parent, const DbcNode& node)
{
    NanoXML* element = AddList(parent, "Node");
    AddText(*element, "Name", node.GetNameText());
    AddText(*element, "Description_text", node.GetCommentText());
    WriteOwnedAttributes(*element, node.GetAttributeList(), true);
}

void WriteValueTable(NanoXML& parent, const DbcValueTable& table)
{
    NanoXML* element = AddList(parent, "Value_table");
    AddText(*element, "Name", table.GetNameText());
    WriteValues(*element, table.GetValueDescriptions());
}

void WriteSignal(NanoXML& parent, const DbcSignal& signal)
{
    NanoXML* element = AddList(parent, "Signal");
    AddText(*element, "Name", signal.GetNameText());
    AddUnsigned(*element, "Start_bit", signal.GetStartBit());
    AddUnsigned(*element, "Size", signal.GetBitSize());

    // The words name the usual characters; any other character is kept beside them.
    NanoXML* byteOrder = AddText(*element, "Byte_order", signal.GetByteOrderName());
    const auto byteOrderCode = static_cast<uint32_t>(signal.GetByteOrder());
    const char expectedOrder = byteOrderCode == 1 ? '0' : '1';
    if (byteOrderCode == 0 || signal.GetByteOrderChar() != expectedOrder) {
        workspace::SetAttributeText(*byteOrder, "Character", std::string(1, signal.GetByteOrderChar()));
    }
    NanoXML* valueType = AddText(*element, "Value_type", signal.GetValueTypeName());
    const auto valueTypeCode = static_cast<uint32_t>(signal.GetValueType());
    const char expectedSign = valueTypeCode == 2 ? '-' : '+';
    if (signal.GetValueTypeChar() != expectedSign || valueTypeCode == 0) {
        workspace::SetAttributeText(*valueType, "Character", std::string(1, signal.GetValueTypeChar()));
    }

    WriteNumber(*element, "Factor", signal, DbcSignal::Factor);
    WriteNumber(*element, "Offset", signal, DbcSignal::Offset);
    WriteNumber(*element, "Minimum", signal, DbcSignal::Minimum);
    WriteNumber(*element, "Maximum", signal, DbcSignal::Maximum);
    AddText(*element, "Unit", signal.GetUnitText());

    // A name that BU_ does not declare stands at its place, marked.
    NanoXML* receivers = AddList(*element, "Receivers");
    signal.ForEachReceiverName([&](std::string_view name, bool declared) {
        NanoXML* receiver = AddText(*receivers, "Receiver", name);
        if (!declared) {
            receiver->SetAttribute("Declared", "false");
        }
    });
    AddText(*element, "Description_text", signal.GetCommentText());
    WriteValues(*element, signal.GetValueDescriptions());

    // The multiplexing and encoding of most signals are what reading
    // supplies when their elements are missing (see dbc::kWorkspaceForm).
    const std::string_view indicator = signal.GetMultiplexIndicatorText();
    if (indicator != dbc::kDefaultMultiplexIndicator) {
        AddText(*element, "Multiplex_indicator", indicator);
    }
    const auto multiplexType = static_cast<uint32_t>(signal.GetMultiplexType());
    const bool typeNamed = signal.GetMultiplexTypeName()[0] != '\0';
    if (multiplexType != 0) {
        AddUnsigned(*element, "Multiplex_type", multiplexType);
    } else if (!typeNamed) {
        // Code 0 without its word: a signal whose multiplexing was never set.
        AddText(*element, "Multiplex_type", "");
    }
    if (signal.GetMultiplexValue() != -1) {
        AddSigned(*element, "Multiplex_value", signal.GetMultiplexValue());
    }
    const auto extendedType = static_cast<int32_t>(signal.GetExtendedValueType());
    if (signal.HasExtendedValueType() || extendedType != -1) {
        NanoXML* extended = AddSigned(*element, "Extended_value_type", extendedType);
        if (!signal.HasExtendedValueType()) {
            extended->SetAttribute("Declared", "false");
        }
    }
    if (signal.HasEncoding() != dbc::DefaultHasEncoding(signal)) {
        AddFlag(*element, "Has_encoding", signal.HasEncoding());
    }
    WriteOwnedAttributes(*element, signal.GetAttributeList(), false);
}

void WriteSignalGroup(NanoXML& parent, const DbcSignalGroup& group)
{
    NanoXML* element = AddList(parent, "Signal_group");
    AddText(*element, "Name", group.GetNameText());
    AddUnsigned(*element, "Repetitions", group.GetRepetitions());
    AddTextList(*element, "Signals", "Signal", group.GetSignalList());
}

void WriteMessage(NanoXML& parent, const DbcMessage& message)
{
    NanoXML* element = AddList(parent, "Message");
    AddUnsigned(*element, "Can_ID", message.GetCanId());
    if (message.IsExtendedId()) {
        AddFlag(*element, "Extended", true);
    }
    AddText(*element, "Name", message.GetNameText());
    AddUnsigned(*element, "Size", message.GetSize());
    const DbcNode* sender = message.GetSenderNode();
    if (sender == nullptr && !message.GetUndeclaredSender().empty()) {
        AddText(*element, "Transmitter", message.GetUndeclaredSender())->SetAttribute("Declared", "false");
    } else {
        AddText(*element, "Transmitter", sender != nullptr ? std::string_view(sender->GetNameText()) : "");
    }
    AddText(*element, "Description_text", message.GetCommentText());

    NanoXML* signals = AddList(*element, "Signals");
    for (const DbcSignal* signal : message.GetSignalList()) {
        WriteSignal(*signals, *signal);
    }
    NanoXML* groups = AddList(*element, "Signal_groups");
    for (const DbcSignalGroup* group : message.GetSignalGroupList()) {
        WriteSignalGroup(*groups, *group);
    }

    // The transmitters of BO_TX_BU_, when they are more than the sender alone.
    const std::vector<DbcNode*>& transmitters = message.GetTransmitterList();
    const bool onlySender = sender != nullptr ? transmitters.size() == 1 && transmitters.front() == sender
                                              : transmitters.empty();
    if (!onlySender) {
        AddTextList(*element, "Transmitters", "Transmitter", transmitters);
    }
    WriteOwnedAttributes(*element, message.GetAttributeList(), false);
}

void WriteEnvironmentVariable(NanoXML& parent, const DbcEnvironmentVariable& variable)
{
    NanoXML* element = AddList(parent, "Environment_variable");
    AddText(*element, "Name", variable.GetNameText());
    AddText(*element, "Type", variable.GetTypeName());
    AddReal(*element, "Minimum", variable.GetMinimum());
    AddReal(*element, "Maximum", variable.GetMaximum());
    AddReal(*element, "Initial_value", variable.GetInitialValue());
    AddUnsigned(*element, "ID", variable.GetId());
    AddText(*element, "Access_type", variable.GetAccessTypeName());
    AddTextList(*element, "Access_nodes", "Access_node", variable.GetAccessNodeList());
    AddText(*element, "Description_text", variable.GetCommentText());
    WriteValues(*element, variable.GetValueDescriptions());

    if (variable.GetUnit()[0] != '\0') {
        AddText(*element, "Unit", variable.GetUnit());
    }
    const std::string_view keyword = variable.GetAccessTypeKeyword();
    if (keyword != dbc::EnvVarAccessKeyword(static_cast<int32_t>(variable.GetAccessType()))) {
        AddText(*element, "Access_keyword", keyword);
    }
    if (variable.IsDataVariable()) {
        AddUnsigned(*element, "Data_size", variable.GetDataSize());
    }
    WriteOwnedAttributes(*element, variable.GetAttributeList(), false);
}

void WriteAttributeDefinition(NanoXML& parent, const DbcAttributeDefinition& definition)
{
    NanoXML* element = AddList(parent, "Attribute_definition");
    AddText(*element, "Name", definition.GetNameText());
    AddText(*element, "Object_type", definition.GetObjectTypeName());
    AddText(*element, "Value_type", definition.GetValueTypeName());
    AddFlag(*element, "Relation", definition.IsRelation());

    const std::vector<std::string>& values = definition.GetDefinitionValueList();
    const int32_t valueType = definition.GetValueType();
    size_t written = 0;
    if (valueType >= 0 && valueType <= 2) {
        if (!values.empty()) {
            AddText(*element, "Minimum", values[0]);
        }
        if (values.size() > 1) {
            AddText(*element, "Maximum", values[1]);
        }
        written = values.size() < 2 ? values.size() : 2;
    } else if (valueType == 4) {
        AddTextList(*element, "Enumerators", "Enumerator", values);
        written = values.size();
    }
    if (definition.HasDefaultValue()) {
        AddText(*element, "Default_value", definition.GetDefaultValue());
    }

    if (written < values.size()) {
        NanoXML* rest = AddList(*element, "Definition_values");
        for (size_t i = written; i < values.size(); ++i) {
            AddText(*rest, "Value", values[i]);
        }
    }
    if (definition.GetValueTypeKeyword() != DbcAttributeDefinition::ValueTypeToKeyword(valueType)) {
        AddText(*element, "Value_type_keyword", definition.GetValueTypeKeyword());
    }
}

void WriteKeptStatement(NanoXML& parent, const DbcKeptStatement& statement)
{
    NanoXML* element = AddList(parent, "Statement");
    AddText(*element, "Keyword", statement.keyword);
    AddText(*element, "Text", statement.text);
    AddUnsigned(*element, "Line", statement.line);
    AddText(*element, "Previous_keyword", statement.previousKeyword);
    if (statement.unresolved) {
        AddFlag(*element, "Unresolved", true);
    }
}

// The children of the "DBC" element go to an output in pieces: a list opened
// and closed around its entries, each entry (or single field) built in a
// holder and handed over whole. Into a tree, the pieces are moved under the
// element; into a file, each is written and freed, so that a large database
// never stands in memory as one tree.
class TreeOutput {
public:
    explicit TreeOutput(NanoXML& element) : current_(&element) {}

    void Open(const char* name) { current_ = AddList(*current_, name); }
    void Close() { current_ = current_->GetParent(); }
    void Take(NanoXML& holder)
    {
        const std::vector<NanoXML*> pieces(holder.GetChildren().begin(), holder.GetChildren().end());
        for (NanoXML* piece : pieces) {
            holder.RemoveChild(piece);
            current_->AddChild(piece);
        }
    }

private:
    NanoXML* current_; // not owned
};

class StreamOutput {
public:
    explicit StreamOutput(NanoXmlStreamWriter& out) : out_(out) {}

    void Open(const char* name)
    {
        NanoXML shell;
        shell.name = name;
        out_.Start(shell);
    }
    void Close() { out_.End(); }
    void Take(NanoXML& holder)
    {
        for (const NanoXML* piece : holder.GetChildren()) {
            out_.Element(*piece);
        }
        holder.DeleteChildren();
    }

private:
    NanoXmlStreamWriter& out_;
};

template <class Output>
void WriteContent(const NetConfigDbcFile& file, Output& out)
{
    NanoXML holder;
    AddText(holder, "Network_name", file.GetNetworkName());
    out.Take(holder);

    out.Open("Nodes");
    for (const DbcNode* node : file.GetNodeList()) {
        WriteNode(holder, *node);
        out.Take(holder);
    }
    out.Close();
    out.Open("Value_tables");
    for (const DbcValueTable* table : file.GetValueTableList()) {
        WriteValueTable(holder, *table);
        out.Take(holder);
    }
    out.Close();
    out.Open("Messages");
    for (const DbcMessage* message : file.GetMessageList()) {
        WriteMessage(holder, *message);
        out.Take(holder);
    }
    out.Close();
    out.Open("Environment_variables");
    for (const DbcEnvironmentVariable* variable : file.GetEnvironmentVariableList()) {
        WriteEnvironmentVariable(holder, *variable);
        out.Take(holder);
    }
    out.Close();
    AddText(holder, "Description_text", file.GetCommentText());
    out.Take(holder);
    out.Open("Attribute_definitions");
    for (const DbcAttributeDefinition* definition : file.GetAttributeDefinitionList()) {
        WriteAttributeDefinition(holder, *definition);
        out.Take(holder);
    }
    out.Close();
    // The network attributes; the values of nodes, messages, signals and
    // variables stand under their owners.
    out.Open("Attributes");
    for (const DbcAttribute* attribute : file.GetNetworkAttributeList()) {
        WriteAttribute(holder, *attribute);
        out.Take(holder);
    }
    out.Close();

    if (!file.GetDbcVersionText().empty()) {
        AddText(holder, "Version", file.GetDbcVersionText());
    }
    if (!file.GetNewSymbolList().empty()) {
        AddTextList(holder, "New_symbols", "Symbol", file.GetNewSymbolList());
    }
    if (const DbcBitTiming* timing = file.GetBitTimingObject()) {
        NanoXML* bitTiming = AddList(holder, "Bit_timing");
        AddUnsigned(*bitTiming, "Baudrate", timing->GetBaudrate());
        AddUnsigned(*bitTiming, "BTR1", timing->GetBtr1());
        AddUnsigned(*bitTiming, "BTR2", timing->GetBtr2());
    }
    if (!file.GetKeptStatements().empty()) {
        NanoXML* kept = AddList(holder, "Kept_statements");
        for (const DbcKeptStatement& statement : file.GetKeptStatements()) {
            WriteKeptStatement(*kept, statement);
        }
    }
    out.Take(holder);
}

// The "DBC" element without its children.
std::unique_ptr<NanoXML> NewDbcElement()
{
    std::unique_ptr<NanoXML> element = workspace::NewElement("DBC");
    element->SetAttribute("Format", dbc::kWorkspaceForm);
    return element;
}

} // namespace

std::unique_ptr<NanoXML> DbcWorkspace::WriteXml(const NetConfigDbcFile& file)
{
    std::unique_ptr<NanoXML> element = NewDbcElement();
    TreeOutput out(*element);
    WriteContent(file, out);
    return element;
}

void DbcWorkspace::WriteXml(const NetConfigDbcFile& file, NanoXmlStreamWriter& writer)
{
    writer.Start(*NewDbcElement());
    StreamOutput out(writer);
    WriteContent(file, out);
    writer.End();
}
