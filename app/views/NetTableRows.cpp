/*
 * Builds the text tables that describe one item of the network tree. Details rejects references
 * without an object, then picks a builder by the item's kind. A single object becomes name/value
 * rows, while a list of objects is gathered into a vector of pointers that GroupTable turns into
 * one row per object. Each builder that makes rows sets the columns before calling Resize, because
 * Resize takes the row width from them and Set drops cells outside the table. Names and values are
 * copied into the table's strings, and the objects themselves are only read.
 */
#include "views/NetTableRows.h"

#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfNode.h"
#include "quarvel/INetAttribute.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetFrameDiagnostic.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "quarvel/INetVTabValue.h"

#include "views/NetTreeRows.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace {

constexpr const char* SizeTitle = "Size(byte)";

std::string Text(const char* text)
{
    // Constructing a std::string from a null pointer is undefined, so a null text becomes an empty
    // one here and callers can pass the interfaces' results straight in.
    return text != nullptr ? std::string(text) : std::string();
}

// An object's properties or attributes, through its two list operations.
template <typename Object>
struct AttributeList {
    // Both operations are held as member pointers, so one loop can walk either list. Indexes run
    // from 0 to count - 1, and the loop has to expect null entries from get.
    size_t (Object::*count)() const;
    INetAttribute* (Object::*get)(size_t) const;
};

template <typename Object>
constexpr AttributeList<Object> PropertiesOf()
{
    return {&Object::GetPropertyCount, &Object::GetProperty};
}

template <typename Object>
constexpr AttributeList<Object> AttributesOf()
{
    return {&Object::GetAttributeCount, &Object::GetAttribute};
}

// ---- Name/value tables ---------------------------------------------------------------------

enum class ValueRule { Plain, Formatted };

// Rows "Name" / "Value" for one list; the value of "Size" gets "(byte)".
template <typename Object>
void AddNameValueRows(NetTable& table, size_t& row, const Object& object, AttributeList<Object> list,
                      ValueRule rule, bool sizeInBytes, bool hexId)
{
    const size_t count = (object.*list.count)();
    // The row counter belongs to the caller and runs on across calls, so a second list continues
    // below the first. A null entry still uses up its row, which stays empty; this keeps the rows
    // in step with the number that NameValueTable reserved.
    for (size_t i = 0; i < count; ++i, ++row) {
        const INetAttribute* attribute = (object.*list.get)(i);
        if (attribute == nullptr) {
            continue;
        }
        const std::string name = Text(attribute->GetName());
        std::string value = Text(attribute->GetValue());
        NetCellSort sort = NetCellSort::Text;
        if (rule == ValueRule::Formatted) {
            value = NetTableRows::FormatPropertyValue(name, value);
        }
        // Only the "ID" cell changes its sort mark: "26" becomes "0x1A" and is marked Numeric,
        // while other values keep the Text mark.
        if (hexId && name == "ID") {
            value = NetTableRows::FormatHexId(value);
            sort = NetCellSort::Numeric;
        }
        // The unit goes into the value here, "8" becoming "8(byte)", whereas group tables can
        // carry it in the column title instead.
        if (sizeInBytes && name == "Size") {
            value += "(byte)";
        }
        table.Set(row, 0, name, NetCellSort::ReadOnlyText);
        table.Set(row, 1, std::move(value), sort);
    }
}

template <typename Object>
NetTable NameValueTable(const Object& object, ValueRule propertyRule, bool hexId, size_t extraRows)
{
    NetTable table;
    table.columns = {"Name", "Value"};
    // Properties come first, then attributes, then the extra rows, left empty for the caller. With
    // 3 properties, 2 attributes and 1 extra row the table has 6 rows, and row 5 is the free one.
    table.Resize(object.GetPropertyCount() + object.GetAttributeCount() + extraRows);
    size_t row = 0;
    AddNameValueRows(table, row, object, PropertiesOf<Object>(), propertyRule, true, hexId);
    // The formatting rule, the size unit and the hex ID apply to properties alone. An attribute
    // that happens to be called "Size" or "ID" keeps its value as it is.
    AddNameValueRows(table, row, object, AttributesOf<Object>(), ValueRule::Plain, false, false);
    return table;
}

NetTable EcuTable(const INetEcu& ecu)
{
    // An ECU that is neither master nor slave gets no "Type" row. When it is one of them, the
    // extra row requested here is the last one, which also guarantees that the table has a row and
    // that size() - 1 cannot wrap.
    const bool typed = ecu.IsMaster() || ecu.IsSlave();
    NetTable table = NameValueTable(ecu, ValueRule::Plain, false, typed ? 1 : 0);
    if (typed) {
        const size_t row = table.rows.size() - 1;
        table.Set(row, 0, "Type", NetCellSort::ReadOnlyText);
        table.Set(row, 1, ecu.IsMaster() ? "Master" : "Slave", NetCellSort::Text);
    }
    return table;
}

NetTable ValueTable(const INetSignal& signal)
{
    NetTable table;
    table.columns = {"Min value", "Max value", "Description"};
    const size_t count = signal.GetVTabValueCount();
    table.Resize(count);
    for (size_t i = 0; i < count; ++i) {
        const INetVTabValue* entry = signal.GetVTabValue(i);
        // Rows follow the entry index, so a null entry leaves an empty row instead of moving up
        // those after it.
        if (entry == nullptr) {
            continue;
        }
        table.Set(i, 0, std::to_string(entry->GetRangeStart()), NetCellSort::Numeric);
        table.Set(i, 1, std::to_string(entry->GetRangeEnd()), NetCellSort::Numeric);
        table.Set(i, 2, Text(entry->GetText()), NetCellSort::Numeric);
    }
    return table;
}

NetTable DiagnosticFrameTable(ILdfFrame* frame)
{
    NetTable table;
    // The cast gives null both for a null frame and for a frame that is not a diagnostic one. In
    // either case the result is a table without columns or rows.
    const auto* diagnostic = dynamic_cast<const ILdfDiagnosticFrame*>(frame);
    if (diagnostic == nullptr) {
        return table;
    }
    table.columns = {"name", "size(byte)", "startBit"};
    const size_t count = diagnostic->GetSignalsCount();
    table.Resize(count);
    for (size_t i = 0; i < count; ++i) {
        const ILdfDiagnosticSignal* signal = diagnostic->GetSignal(i);
        if (signal == nullptr) {
            continue;
        }
        table.Set(i, 0, Text(signal->GetName()), NetCellSort::ReadOnlyText);
        table.Set(i, 1, std::to_string(signal->GetSize()), NetCellSort::Numeric);
        table.Set(i, 2, std::to_string(signal->GetOffset()), NetCellSort::Numeric);
    }
    return table;
}

// ---- Group tables ----------------------------------------------------------------------------

// How the cells of one group table are made.
struct GroupRules {
    // Shows the property "Size" under SizeTitle; the column is still looked up as "Size".
    bool sizeRetitled = false;
    // Passes property values through FormatPropertyValue, which trims trailing zeros of a few
    // named properties.
    bool formatProperties = false;
    // Shows the property "ID" through FormatHexId and marks it Numeric, whatever numericProperties
    // says.
    bool hexId = false;
    // Property cells other than "Name" (and a hex "ID"): numeric, else read-only text.
    bool numericProperties = true;
    // Attribute cells other than "Name": numeric, else read-only text.
    bool numericAttributes = false;
};

// The columns of a group table and the column of each name.
class GroupColumns {
public:
    // Property columns follow the order of the model, which need not be a member of the group;
    // without a model there are none. Attribute columns come after them and cover the whole group.
    // The group must hold no null pointers, since each entry is dereferenced.
    template <typename Object>
    GroupColumns(const Object* model, const std::vector<const Object*>& group, bool sizeRetitled)
    {
        if (model != nullptr) {
            const size_t count = model->GetPropertyCount();
            for (size_t i = 0; i < count; ++i) {
                const INetAttribute* property = model->GetProperty(i);
                if (property == nullptr) {
                    continue;
                }
                const std::string name = Text(property->GetName());
                Add(name, sizeRetitled && name == "Size" ? std::string(SizeTitle) : name);
            }
        }
        // The set removes duplicates and sorts: objects with attributes B, A and B, C together add
        // the columns A, B, C.
        std::set<std::string> attributeNames;
        for (const Object* object : group) {
            const size_t count = object->GetAttributeCount();
            for (size_t i = 0; i < count; ++i) {
                if (const INetAttribute* attribute = object->GetAttribute(i)) {
                    attributeNames.insert(Text(attribute->GetName()));
                }
            }
        }
        for (const std::string& name : attributeNames) {
            Add(name, name);
        }
    }

    const std::vector<std::string>& Titles() const { return titles_; }

    // The first column of that name; none when no column has it.
    std::optional<size_t> ColumnOf(const std::string& name) const
    {
        const auto found = columns_.find(name);
        return found != columns_.end() ? std::optional<size_t>(found->second) : std::nullopt;
    }

private:
    void Add(const std::string& name, std::string title)
    {
        // The index is taken before the title is appended, so it is the position that title is
        // about to get. try_emplace leaves an earlier entry alone, which is why a repeated name
        // keeps pointing to its first column.
        columns_.try_emplace(name, titles_.size());
        titles_.push_back(std::move(title));
    }

    // Titles as shown, in column order; a column's index is its position here.
    std::vector<std::string> titles_;
    // Maps an object's own property or attribute name, not the title, to its column.
    std::map<std::string, size_t> columns_;
};

// Cells are placed by name rather than by position, so the objects of a group may list their
// properties in different orders or lack some of them. Cells without a value stay as Resize left
// them.
template <typename Object>
void FillGroupRow(NetTable& table, size_t row, const Object& object, const GroupColumns& columns,
                  const GroupRules& rules)
{
    const size_t propertyCount = object.GetPropertyCount();
    for (size_t i = 0; i < propertyCount; ++i) {
        const INetAttribute* property = object.GetProperty(i);
        if (property == nullptr) {
            continue;
        }
        const std::string name = Text(property->GetName());
        const std::optional<size_t> column = columns.ColumnOf(name);
        // The columns come from the model's properties and the group's attributes, so a property
        // known to neither has nowhere to go and is left out.
        if (!column) {
            continue;
        }
        std::string value = Text(property->GetValue());
        // The hex form is complete in itself, so this cell skips both the formatting and the
        // choice of sort mark below.
        if (rules.hexId && name == "ID") {
            table.Set(row, *column, NetTableRows::FormatHexId(value), NetCellSort::Numeric);
            continue;
        }
        if (rules.formatProperties) {
            value = NetTableRows::FormatPropertyValue(name, value);
        }
        const bool numeric = rules.numericProperties && name != "Name";
        table.Set(row, *column, std::move(value), numeric ? NetCellSort::Numeric : NetCellSort::ReadOnlyText);
    }
    const size_t attributeCount = object.GetAttributeCount();
    for (size_t i = 0; i < attributeCount; ++i) {
        const INetAttribute* attribute = object.GetAttribute(i);
        if (attribute == nullptr) {
            continue;
        }
        const std::string name = Text(attribute->GetName());
        const std::optional<size_t> column = columns.ColumnOf(name);
        if (!column) {
            continue;
        }
        const bool numeric = rules.numericAttributes && name != "Name";
        table.Set(row, *column, Text(attribute->GetValue()),
            numeric ? NetCellSort::Numeric : NetCellSort::ReadOnlyText);
    }
}

// One row per group entry (a null entry leaves its row empty); the property
// columns come from model.
template <typename Object>
NetTable GroupTable(const Object* model, const std::vector<const Object*>& entries, const GroupRules& rules)
{
    // GroupColumns dereferences each object it is given, so nulls are filtered out for it. The
    // rows are still sized from the unfiltered list, which keeps row numbers equal to entry
    // indexes: of three entries with a null in the middle, row 1 is the empty one.
    std::vector<const Object*> present;
    for (const Object* object : entries) {
        if (object != nullptr) {
            present.push_back(object);
        }
    }
    const GroupColumns columns(model, present, rules.sizeRetitled);
    NetTable table;
    table.columns = columns.Titles();
    table.Resize(entries.size());
    for (size_t row = 0; row < entries.size(); ++row) {
        if (entries[row] != nullptr) {
            FillGroupRow(table, row, *entries[row], columns, rules);
        }
    }
    return table;
}

std::vector<const INetMessage*> MessagesOf(const INetDataBase& dataBase)
{
    // The vector gets its full size first and is then filled by index. Null results are kept,
    // because GroupTable gives every entry a row. The three gatherers below work the same way.
    std::vector<const INetMessage*> messages(dataBase.GetMessageCount());
    for (size_t j = 0; j < messages.size(); ++j) {
        messages[j] = dataBase.GetMessage(j);
    }
    return messages;
}

std::vector<const INetMessage*> TxMessagesOf(const INetEcu& ecu)
{
    std::vector<const INetMessage*> messages(ecu.GetTxMessageCount());
    for (size_t j = 0; j < messages.size(); ++j) {
        messages[j] = ecu.GetTxMessage(j);
    }
    return messages;
}

std::vector<const INetMessage*> RxMessagesOf(const INetEcu& ecu)
{
    std::vector<const INetMessage*> messages(ecu.GetRxMessageCount());
    for (size_t j = 0; j < messages.size(); ++j) {
        messages[j] = ecu.GetRxMessage(j);
    }
    return messages;
}

std::vector<const INetSignal*> SignalsOf(const INetMessage& message)
{
    std::vector<const INetSignal*> signalList(message.GetSignalCount());
    for (size_t k = 0; k < signalList.size(); ++k) {
        signalList[k] = message.GetSignal(k);
    }
    return signalList;
}

template <typename Object>
const Object* FirstOf(const std::vector<const Object*>& entries)
{
    // Calling front() on an empty vector is undefined. A null result, from an empty list or a null
    // first entry, means that GroupColumns adds no property columns.
    return entries.empty() ? nullptr : entries.front();
}

NetTable AllMessagesTable(const INetDataBase& dataBase, bool valuesInHex)
{
    // Unlike in EcuMessagesTable, property values stay unformatted here and attribute cells are
    // read-only text.
    GroupRules rules;
    rules.sizeRetitled = true;
    rules.hexId = valuesInHex;
    rules.numericAttributes = false;
    const std::vector<const INetMessage*> messages = MessagesOf(dataBase);
    return GroupTable(FirstOf(messages), messages, rules);
}

// Serves both the sent and the received messages of an ECU; Details decides which list it passes
// in.
NetTable EcuMessagesTable(const std::vector<const INetMessage*>& messages, bool valuesInHex)
{
    GroupRules rules;
    rules.sizeRetitled = true;
    rules.formatProperties = true;
    rules.hexId = valuesInHex;
    rules.numericAttributes = true;
    return GroupTable(FirstOf(messages), messages, rules);
}

NetTable MessageSignalsTable(const INetMessage& message)
{
    GroupRules rules;
    rules.formatProperties = true;
    rules.numericAttributes = true;
    const std::vector<const INetSignal*> signalList = SignalsOf(message);
    NetTable table = GroupTable(FirstOf(signalList), signalList, rules);
    table.sortColumn = 1;
    return table;
}

NetTable RxSignalsTable(const INetEcu& ecu, const INetMessage* message)
{
    GroupRules rules;
    rules.formatProperties = true;
    rules.numericProperties = false;
    rules.numericAttributes = false;
    // Two sources are possible. If the ECU has received signals of its own, those carried by the
    // message are picked from them; if it has none, all signals of the message are listed.
    if (ecu.GetRxSignalCount() > 0) {
        std::vector<const INetSignal*> matching;
        if (message != nullptr) {
            // A string_view must not be built from a null pointer, hence the empty replacement.
            // Messages are matched by the text of their names, not by address, and a carrier
            // without a name does not match.
            const std::string_view messageName = message->GetName() != nullptr ? message->GetName() : "";
            const size_t count = ecu.GetRxSignalCount();
            for (size_t i = 0; i < count; ++i) {
                const INetSignal* signal = ecu.GetRxSignal(i);
                const INetMessage* carrier = signal != nullptr ? signal->GetMessage() : nullptr;
                if (carrier != nullptr && carrier->GetName() != nullptr && messageName == carrier->GetName()) {
                    matching.push_back(signal);
                }
            }
        }
        rules.sizeRetitled = true;
        // The model is the ECU's first received signal even if it belongs to another message. The
        // property columns therefore appear even when nothing matched or no message was given.
        NetTable table = GroupTable(ecu.GetRxSignal(0), matching, rules);
        table.sortColumn = 1;
        return table;
    }
    if (message == nullptr) {
        return NetTable();
    }
    const std::vector<const INetSignal*> signalList = SignalsOf(*message);
    return GroupTable(FirstOf(signalList), signalList, rules);
}

// The names of the collection's nodes that pass test, each followed by ", ".
std::string NodeNames(const INetFrameDiagnostic& frames, bool (ILdfNode::*test)() const)
{
    std::string names;
    const size_t count = frames.GetNodeCount();
    for (size_t i = 0; i < count; ++i) {
        const ILdfNode* node = frames.GetNode(i);
        // The test is a member pointer, so the same loop collects masters or slaves. With nodes A
        // and B passing, the result is "A, B, ".
        if (node != nullptr && (node->*test)()) {
            names.append(Text(node->GetName())).append(", ");
        }
    }
    return names;
}

NetTable DiagnosticFramesTable(const INetFrameDiagnostic& frames)
{
    NetTable table;
    table.columns = {"Type", "Publishing Node", "Frame ID"};
    const size_t count = frames.GetFrameCount();
    table.Resize(count);
    for (size_t i = 0; i < count; ++i) {
        ILdfFrame* frame = frames.GetFrame(i);
        if (frame == nullptr) {
            continue;
        }
        const std::string name = Text(frame->GetName());
        // The role is read from the frame's name, with case mattering: "MasterReq" gives Master
        // and "SlaveResp" gives Slave. Master wins if both words occur, and a frame with neither
        // leaves its row empty.
        const bool master = name.find("Master") != std::string::npos;
        if (!master && name.find("Slave") == std::string::npos) {
            continue;
        }
        table.Set(i, 0, master ? "Master" : "Slave", NetCellSort::Numeric);
        table.Set(i, 1, NodeNames(frames, master ? &ILdfNode::IsMaster : &ILdfNode::IsSlave), NetCellSort::Numeric);
        // Only diagnostic frames offer an ID; for others the cell stays empty. The mask keeps the
        // low byte, so 0x13C would show as 60, in decimal.
        if (const auto* diagnostic = dynamic_cast<const ILdfDiagnosticFrame*>(frame)) {
            table.Set(i, 2, std::to_string(static_cast<unsigned>(diagnostic->GetId() & 0xFF)), NetCellSort::Numeric);
        }
    }
    table.sortColumn = 2;
    return table;
}

// The table of one object, by the reference's kind.
NetDetails ObjectDetails(const NetObjectRef& reference, bool valuesInHex)
{
    NetDetails details;
    // The pointers are dereferenced without a check, so callers must have tested the reference
    // with HasObject first, as Details does. Each case asks for exactly the interface of its kind,
    // for which Get returns the stored pointer.
    switch (reference.GetKind()) {
    case NetObjectKind::DataBase:
        details.table = NameValueTable(*reference.Get<INetDataBase>(), ValueRule::Plain, false, 0);
        break;
    case NetObjectKind::Ecu:
        details.table = EcuTable(*reference.Get<INetEcu>());
        break;
    case NetObjectKind::Message:
        details.table = NameValueTable(*reference.Get<INetMessage>(), ValueRule::Plain, valuesInHex, 0);
        break;
    case NetObjectKind::Signal: {
        const INetSignal& signal = *reference.Get<INetSignal>();
        details.table = NameValueTable(signal, ValueRule::Formatted, false, 0);
        // The second table is filled in only for signals that have value descriptions.
        if (signal.GetVTabValueCount() > 0) {
            details.valueTable = ValueTable(signal);
        }
        break;
    }
    case NetObjectKind::LdfFrame:
        details.table = DiagnosticFrameTable(reference.Get<ILdfFrame>());
        break;
    default:
        break;
    }
    return details;
}

// The kind alone is not enough, because a NetObjectRef can be made from a null pointer and still
// report that pointer's kind. A reference of kind None has no object either.
bool HasObject(const NetObjectRef& reference)
{
    switch (reference.GetKind()) {
    case NetObjectKind::DataBase: return reference.Get<INetDataBase>() != nullptr;
    case NetObjectKind::Ecu: return reference.Get<INetEcu>() != nullptr;
    case NetObjectKind::Message: return reference.Get<INetMessage>() != nullptr;
    case NetObjectKind::Signal: return reference.Get<INetSignal>() != nullptr;
    case NetObjectKind::LdfFrame: return reference.Get<ILdfFrame>() != nullptr;
    case NetObjectKind::FrameDiagnostic: return reference.Get<INetFrameDiagnostic>() != nullptr;
    default: return false;
    }
}

} // namespace

void NetTable::Resize(size_t rowCount)
{
    // With three columns set, Resize(2) gives two rows of three cells. Columns added later do not
    // widen the rows until Resize runs again.
    rows.resize(rowCount);
    for (auto& row : rows) {
        row.resize(columns.size());
    }
}

void NetTable::Set(size_t row, size_t column, std::string text, NetCellSort sort)
{
    // A position outside the table is ignored without notice, so a cell that fails to appear may
    // mean that Resize ran before the columns were set.
    if (row < rows.size() && column < rows[row].size()) {
        rows[row][column] = NetCell{std::move(text), sort};
    }
}

namespace NetTableRows {

std::string FormatPropertyValue(const std::string& name, const std::string& value)
{
    if (name != "Minimum" && name != "Maximum" && name != "Factor" && name != "Offset") {
        return value;
    }
    const size_t dot = value.find('.');
    // Without a decimal point the zeros are significant: trimming "100" would turn it into "1".
    if (dot == std::string::npos) {
        return value;
    }
    std::string text = value;
    // The loop stops at the decimal point at the latest, so the integer part is not touched:
    // "1.500" becomes "1.5" and "2.000" becomes "2.".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    // A length of dot + 1 means that the point is now the last character; dropping it turns "2."
    // into "2".
    if (text.size() == dot + 1) {
        text.pop_back();
    }
    return text;
}

std::string FormatHexId(const std::string& value)
{
    std::string_view digits(value);
    int base = 10;
    // The prefix needs at least one character behind it. "0x" alone takes the octal branch, where
    // "x" is no digit, and comes back unchanged. A lone "0" stays decimal and gives "0x00".
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (digits.size() > 1 && digits[0] == '0') {
        base = 8;
        digits.remove_prefix(1);
    }
    // Only an empty input ends here, as removing a prefix always leaves a character.
    if (digits.empty()) {
        return value;
    }
    uint64_t number = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        // The limit is tested before multiplying, because unsigned arithmetic would wrap silently.
        // Unlike KvoTwItem::ReadInteger, which stops at the first other character, this needs
        // every character to be a digit of the base, so "12a" and "08" are returned unchanged.
        if (digit < 0 || digit >= base || number > (UINT64_MAX - static_cast<uint64_t>(digit)) / base) {
            return value;
        }
        number = number * base + static_cast<uint64_t>(digit);
    }
    // The longest result is "0x", 16 digits and the terminator, 19 characters in all. At least two
    // digits are written: 10 gives "0x0A" and 300 gives "0x12C".
    char text[24];
    std::snprintf(text, sizeof text, "0x%02" PRIX64, number);
    return text;
}

NetDetails Details(uint32_t kind, const NetObjectRef& reference, const NetObjectRef& second, bool valuesInHex)
{
    NetDetails details;
    // This check comes before any builder because ObjectDetails dereferences the object directly.
    if (!HasObject(reference)) {
        return details;
    }
    // The item's kind and the reference's kind are independent inputs. Where they disagree, Get
    // returns null and the table stays empty. Root and unknown numbers reach the default case with
    // the same result.
    switch (static_cast<NetTreeItemKind>(kind)) {
    case NetTreeItemKind::AllMessages:
        if (const INetDataBase* dataBase = reference.Get<INetDataBase>()) {
            details.table = AllMessagesTable(*dataBase, valuesInHex);
        }
        break;
    case NetTreeItemKind::MessageSignals:
    case NetTreeItemKind::TxMessageSignals:
        if (const INetMessage* message = reference.Get<INetMessage>()) {
            details.table = MessageSignalsTable(*message);
        }
        break;
    case NetTreeItemKind::TxMessages:
        if (const INetEcu* ecu = reference.Get<INetEcu>()) {
            details.table = EcuMessagesTable(TxMessagesOf(*ecu), valuesInHex);
        }
        break;
    case NetTreeItemKind::RxMessages:
        if (const INetEcu* ecu = reference.Get<INetEcu>()) {
            details.table = EcuMessagesTable(RxMessagesOf(*ecu), valuesInHex);
        }
        break;
    case NetTreeItemKind::RxMessageSignals:
        // This is the one case that uses the second reference: the ECU supplies the received
        // signals and the message narrows them down.
        if (const INetEcu* ecu = reference.Get<INetEcu>()) {
            details.table = RxSignalsTable(*ecu, second.Get<INetMessage>());
        }
        break;
    case NetTreeItemKind::DiagnosticFrames:
        if (const INetFrameDiagnostic* frames = reference.Get<INetFrameDiagnostic>()) {
            details.table = DiagnosticFramesTable(*frames);
        }
        break;
    case NetTreeItemKind::Network:
    case NetTreeItemKind::Ecu:
    case NetTreeItemKind::Message:
    case NetTreeItemKind::Signal:
    case NetTreeItemKind::TxMessage:
    case NetTreeItemKind::TxSignal:
    case NetTreeItemKind::RxMessage:
    case NetTreeItemKind::RxSignal:
    case NetTreeItemKind::DiagnosticFrame:
        // For single objects the reference's kind picks the table, so a signal gets the same one
        // whether it is reached as Signal, TxSignal or RxSignal.
        details = ObjectDetails(reference, valuesInHex);
        break;
    default:
        break;
    }
    return details;
}

} // namespace NetTableRows
