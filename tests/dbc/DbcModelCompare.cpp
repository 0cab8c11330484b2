/*
 * Compares two loaded DBC models field by field and returns the differences as text, one line
 * each, empty when none is found. The two models share no objects, so a link between objects is
 * first turned into its position in its own file's lists, and those positions are compared as
 * text. DbcModelDifferences makes one Comparison and runs it; Run walks the file-wide data and
 * hands pairs of nodes, messages, signals and so on to a method for each kind. All of them report
 * through SameText, Same and SameReal to Record, which gathers the result. The trip decides how
 * strict the order checks are: after a trip through DBC text some lists count as collections and
 * some fields are left out.
 */
#include "DbcModelCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcKeptStatement.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/DbcValueTable.h"
#include "dbc/NetConfigDbcFile.h"

namespace dbctest {

namespace {

// Caps the length of the report, not the comparison: once 50 differences are recorded, Run still
// goes through the rest of both models, but Record drops what it finds.
constexpr size_t kMostDifferences = 50;

// The position of the object in a list of the model (owning or a view); -1 when absent.
template <class List, class T>
long IndexIn(const List& list, const T* item)
{
    long index = 0;
    for (const T* listed : list) {
        // Objects are matched by address, not by name or content, so an object of one file looked
        // up in the other file's list gives -1. That is why callers always pair a list with an
        // object from the same file.
        if (listed == item) {
            return index;
        }
        ++index;
    }
    return -1;
}

// Each item is followed by a bar, the last one too, so that an empty list and a list of one empty
// text differ: the first gives "" and the second "|". The items "a" and "b" give "a|b|".
std::string Join(const std::vector<std::string>& items)
{
    std::string joined;
    for (const std::string& item : items) {
        joined += item;
        joined += '|';
    }
    return joined;
}

// "message.signal" positions of a signal in its file; "none" for null.
std::string SignalPosition(const NetConfigDbcFile& file, const DbcSignal* signal)
{
    // The second signal of the first message gives "0.1". A signal without a message gives
    // "-1.-1", which stays distinct from the "none" of a missing signal.
    if (signal == nullptr) {
        return "none";
    }
    const DbcMessage* message = signal->GetMessageObject();
    return std::to_string(IndexIn(file.GetMessageList(), message)) + "." +
           std::to_string(message != nullptr ? IndexIn(message->GetSignalList(), signal) : -1);
}

// Keeps the order of the list, so the same signals in another order give another text: "0.0,0.1,"
// against "0.1,0.0,".
std::string SignalPositions(const NetConfigDbcFile& file, const std::vector<DbcSignal*>& signals)
{
    std::string text;
    for (const DbcSignal* signal : signals) {
        text += SignalPosition(file, signal) + ",";
    }
    return text;
}

// Turns links into positions within the given full list, which must belong to the same file as the
// links. Links to the third and first entries give "2,0,"; one that is not in the full list gives
// "-1".
template <class List, class T>
std::string Positions(const List& all, const std::vector<T*>& listed)
{
    std::string text;
    for (const T* item : listed) {
        text += std::to_string(IndexIn(all, item)) + ",";
    }
    return text;
}

// The receiver names in written order, undeclared ones marked with "?".
std::string ReceiverNames(const DbcSignal& signal)
{
    std::string text;
    // The callback appends to the local text, so this relies on the names being visited before
    // ForEachReceiverName returns. A declared A followed by an undeclared X gives "A,?X,".
    signal.ForEachReceiverName([&text](std::string_view name, bool declared) {
        text += declared ? "" : "?";
        text.append(name.data(), name.size());
        text += ',';
    });
    return text;
}

// The undeclared transmitters with the declared one they stand before
// ("?X@1"); the declared ones are compared by position.
std::string UndeclaredTransmitters(const DbcMessage& message)
{
    std::string text;
    for (const DbcMessage::UndeclaredTransmitter& transmitter : message.GetUndeclaredTransmitterList()) {
        text += "?" + transmitter.name + "@" + std::to_string(transmitter.before) + ",";
    }
    return text;
}

// Everything an attribute value holds, its links as positions in its file.
std::string Describe(const NetConfigDbcFile& file, const DbcAttribute& attribute)
{
    // Starts with name, value text and the position of the linked definition, for example "X=1
    // definition #0"; "#-1" stands for a definition that is not in the file's list.
    std::string text = std::string(attribute.GetNameText()) + "=" + std::string(attribute.GetValueText()) +
                       " definition #" +
                       std::to_string(IndexIn(file.GetAttributeDefinitionList(), attribute.GetDefinitionObject()));
    // A relation value also carries the names and ids it was given, next to the position of the
    // object they resolve to. Thus two values that both lack a target still differ when they name
    // different nodes, messages, signals or variables.
    if (const auto* tx = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&attribute)) {
        text += std::string(" tx node ") + tx->GetNodeName() + " message " + std::to_string(tx->GetMessageId()) +
                " target #" + std::to_string(IndexIn(file.GetMessageList(), tx->GetTargetMessage()));
    } else if (const auto* rx = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&attribute)) {
        text += std::string(" rx node ") + rx->GetNodeName() + " message " + std::to_string(rx->GetMessageId()) +
                " signal " + rx->GetSignalName() + " target " + SignalPosition(file, rx->GetTargetSignal());
    } else if (const auto* ev = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&attribute)) {
        text += std::string(" ev node ") + ev->GetNodeName() + " variable " + ev->GetEnvironmentVariableName() +
                " target #" +
                std::to_string(IndexIn(file.GetEnvironmentVariableList(), ev->GetTargetEnvironmentVariable()));
    } else if (attribute.IsRelationValue()) {
        // A relation value of none of the three classes above is still marked, so that it cannot
        // pass for a plain value with the same name and text.
        text += " relation";
    }
    return text;
}

// The descriptions of a list's own values or of the relation values it lists.
template <class List>
std::vector<std::string> Describe(const NetConfigDbcFile& file, const List& attributes, bool relations)
{
    std::vector<std::string> texts;
    for (const DbcAttribute* attribute : attributes) {
        // Picks one of the two kinds and keeps the order within it. How own values and relation
        // values are interleaved is lost here; DescribeAll keeps it.
        if (attribute->IsRelationValue() == relations) {
            texts.push_back(Describe(file, *attribute));
        }
    }
    return texts;
}

// Takes own values and relation values together in list order, so a change in how the two kinds
// are mixed shows up as a difference.
template <class List>
std::vector<std::string> DescribeAll(const NetConfigDbcFile& file, const List& attributes)
{
    std::vector<std::string> texts;
    for (const DbcAttribute* attribute : attributes) {
        texts.push_back(Describe(file, *attribute));
    }
    return texts;
}

// Serves one comparison: the report and its counter start empty and are not reset, so a second Run
// on the same object would append to the first result. It keeps references to both files, which
// must outlive it.
class Comparison {
public:
    Comparison(const NetConfigDbcFile& a, const NetConfigDbcFile& b, DbcTrip trip) : a_(a), b_(b), trip_(trip) {}

    std::string Run()
    {
        // The network name counts only in an exact comparison; after a trip through DBC text it
        // may differ without being reported.
        if (trip_ == DbcTrip::Exact) {
            SameText("network name", a_.GetNetworkName(), b_.GetNetworkName());
        }
        SameText("version", a_.GetDbcVersionText(), b_.GetDbcVersionText());
        SameText("new symbols", Join(a_.GetNewSymbolList()), Join(b_.GetNewSymbolList()));
        CompareBitTiming();
        SameText("network comment", a_.GetCommentText(), b_.GetCommentText());
        // A value without its node stays among the network's values, in order.
        SameText("network attributes", Join(Describe(a_, a_.GetNetworkAttributeList(), false)),
                 Join(Describe(b_, b_.GetNetworkAttributeList(), false)));
        // These relation values are compared in order for either kind of trip, unlike those listed
        // at a signal, message or variable, which CompareTargetAttributes sorts after a trip
        // through DBC text.
        SameText("network relation values", Join(Describe(a_, a_.GetNetworkAttributeList(), true)),
                 Join(Describe(b_, b_.GetNetworkAttributeList(), true)));
        // Nodes, messages and the other lists are paired by index. The member function passed as
        // the last argument compares one pair and receives a text such as "node A" that its
        // reports begin with.
        CompareList("node", a_.GetNodeList(), b_.GetNodeList(), &Comparison::CompareNode);
        CompareList("value table", a_.GetValueTableList(), b_.GetValueTableList(), &Comparison::CompareValueTable);
        CompareList("message", a_.GetMessageList(), b_.GetMessageList(), &Comparison::CompareMessage);
        CompareList("environment variable", a_.GetEnvironmentVariableList(), b_.GetEnvironmentVariableList(),
                    &Comparison::CompareVariable);
        CompareList("attribute definition", a_.GetAttributeDefinitionList(), b_.GetAttributeDefinitionList(),
                    &Comparison::CompareDefinition);
        // The signals were already compared inside their messages; this checks the order and
        // membership of the file-wide signal list, which could differ even when each message
        // agrees.
        SameText("file signal list", SignalPositions(a_, a_.GetSignalList()), SignalPositions(b_, b_.GetSignalList()));
        CompareKeptStatements();
        return differences_;
    }

private:
    void Record(const std::string& where, const std::string& a, const std::string& b)
    {
        // Each entry has the form: place: "expected" / "actual", with a line feed at its end.
        // Entries past the limit are dropped without a note, so a full report may not be complete.
        if (count_ < kMostDifferences) {
            differences_ += where + ": \"" + a + "\" / \"" + b + "\"\n";
            ++count_;
        }
    }

    // Takes views so that equal texts cost no copy; strings are built only for a difference. The
    // views may point into temporaries of the caller, which live until the call ends, so they must
    // not be stored.
    void SameText(const std::string& where, std::string_view a, std::string_view b)
    {
        if (a != b) {
            Record(where, std::string(a), std::string(b));
        }
    }

    // One type is deduced from both arguments, so they must have the same type, and std::to_string
    // must accept it. Scoped enums do not convert by themselves and have to be cast by the caller;
    // bool values are reported as 0 or 1.
    template <class T>
    void Same(const std::string& where, T a, T b)
    {
        if (a != b) {
            Record(where, std::to_string(a), std::to_string(b));
        }
    }

    // Bit for bit: 0 and -0 differ; any two NaNs are the same.
    void SameReal(const std::string& where, double a, double b)
    {
        // NaN compares unequal even to itself, and two NaNs may hold different bits, so this case
        // has to be settled before the byte comparison below.
        if (std::isnan(a) && std::isnan(b)) {
            return;
        }
        // The == operator would treat 0 and -0 as equal; comparing the bytes tells them apart by
        // the sign bit.
        if (std::memcmp(&a, &b, sizeof a) != 0) {
            std::ostringstream textA;
            std::ostringstream textB;
            // Seventeen significant digits are enough to tell any two different doubles apart.
            // With the default of six, 0.1 and the next larger double would both print as 0.1 and
            // the report would show two equal numbers.
            textA.precision(17);
            textB.precision(17);
            textA << a;
            textB << b;
            Record(where, textA.str(), textB.str());
        }
    }

    template <class List, class Compare>
    void CompareList(const std::string& kind, const List& a, const List& b, Compare compare)
    {
        // A difference in length is reported once, then only the pairs that exist on both sides
        // are compared. With 3 and 2 entries the counts are reported and pairs 0 and 1 are
        // checked. Because pairing is by index, an entry missing at the front shifts all later
        // pairs and can fill the report with follow-on differences; the count line is the one to
        // read first.
        Same(kind + " count", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            (this->*compare)(kind + " " + a[i]->GetNameText(), *a[i], *b[i]);
        }
    }

    // A target's own values in order, then the relation values its nodes list
    // there: in their order, or as a collection after a trip through DBC text.
    void CompareTargetAttributes(const std::string& where, const DbcAttributeList& a, const DbcAttributeList& b)
    {
        // Own values must keep their order for either kind of trip; only the relation values below
        // may be reordered.
        SameText(where + " attributes", Join(Describe(a_, a, false)), Join(Describe(b_, b, false)));
        std::vector<std::string> relationsA = Describe(a_, a, true);
        std::vector<std::string> relationsB = Describe(b_, b, true);
        // Sorting the descriptions makes the order irrelevant but keeps duplicates: a value listed
        // twice on one side and once on the other is still a difference.
        if (trip_ == DbcTrip::DbcText) {
            std::sort(relationsA.begin(), relationsA.end());
            std::sort(relationsB.begin(), relationsB.end());
        }
        SameText(where + " relation values", Join(relationsA), Join(relationsB));
    }

    // Pairs the descriptions by index, so their order counts: 1 "on", 0 "off" differs from 0
    // "off", 1 "on". The where text names the owner, which may be a value table, a signal or an
    // environment variable.
    void CompareValues(const std::string& where, const DbcValueDescriptions& a, const DbcValueDescriptions& b)
    {
        Same(where + " value description count", a.GetCount(), b.GetCount());
        for (size_t i = 0; i < a.GetCount() && i < b.GetCount(); ++i) {
            Same(where + " value " + std::to_string(i), a.GetValue(i), b.GetValue(i));
            SameText(where + " value text " + std::to_string(i), a.GetTextView(i), b.GetTextView(i));
        }
    }

    void CompareBitTiming()
    {
        const DbcBitTiming* a = a_.GetBitTimingObject();
        const DbcBitTiming* b = b_.GetBitTimingObject();
        // Either file may have no bit timing object. If only one has it, that alone is reported;
        // the fields are read only when both pointers are set.
        Same("bit timing present", a != nullptr, b != nullptr);
        if (a != nullptr && b != nullptr) {
            Same("baud rate", a->GetBaudrate(), b->GetBaudrate());
            Same("BTR1", a->GetBtr1(), b->GetBtr1());
            Same("BTR2", a->GetBtr2(), b->GetBtr2());
        }
    }

    void CompareNode(const std::string& where, const DbcNode& a, const DbcNode& b)
    {
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        SameText(where + " comment", a.GetCommentText(), b.GetCommentText());
        // An exact comparison demands the same mix of own and relation values, while the other
        // branch compares the two kinds apart, each in its own order. The relation values are not
        // sorted here, since this is the node's own list.
        if (trip_ == DbcTrip::Exact) {
            // A node owns its relation values: its list is one, in order.
            SameText(where + " attributes", Join(DescribeAll(a_, a.GetAttributeList())),
                     Join(DescribeAll(b_, b.GetAttributeList())));
        } else {
            // DBC text holds its own values (BA_) before its relation values (BA_REL_).
            SameText(where + " attributes", Join(Describe(a_, a.GetAttributeList(), false)),
                     Join(Describe(b_, b.GetAttributeList(), false)));
            SameText(where + " relation values", Join(Describe(a_, a.GetAttributeList(), true)),
                     Join(Describe(b_, b.GetAttributeList(), true)));
        }
        // The message and signal lists of a node are links to objects held by the file, so each
        // side is resolved against its own file before the texts are compared.
        SameText(where + " sent messages", Positions(a_.GetMessageList(), a.GetTxMessageList()),
                 Positions(b_.GetMessageList(), b.GetTxMessageList()));
        SameText(where + " received messages", Positions(a_.GetMessageList(), a.GetRxMessageList()),
                 Positions(b_.GetMessageList(), b.GetRxMessageList()));
        SameText(where + " received signals", SignalPositions(a_, a.GetRxSignalList()),
                 SignalPositions(b_, b.GetRxSignalList()));
    }

    void CompareValueTable(const std::string& where, const DbcValueTable& a, const DbcValueTable& b)
    {
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        CompareValues(where, a.GetValueDescriptions(), b.GetValueDescriptions());
    }

    // Compares the stored fields as well as the words and characters reported for them, so a wrong
    // word for a right enum value is found too. The place passed in already names the message and
    // the signal.
    void CompareSignal(const std::string& where, const DbcSignal& a, const DbcSignal& b)
    {
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " multiplex type", static_cast<int>(a.GetMultiplexType()), static_cast<int>(b.GetMultiplexType()));
        SameText(where + " multiplex word", a.GetMultiplexTypeName(), b.GetMultiplexTypeName());
        Same(where + " multiplex value", a.GetMultiplexValue(), b.GetMultiplexValue());
        SameText(where + " multiplex indicator", a.GetMultiplexIndicatorText(), b.GetMultiplexIndicatorText());
        Same(where + " start bit", a.GetStartBit(), b.GetStartBit());
        Same(where + " bit size", a.GetBitSize(), b.GetBitSize());
        // Characters go in as int and are therefore reported by their codes: a '1' against a '0'
        // shows as "49" / "48".
        Same(where + " byte order character", static_cast<int>(a.GetByteOrderChar()),
             static_cast<int>(b.GetByteOrderChar()));
        Same(where + " byte order", static_cast<int>(a.GetByteOrder()), static_cast<int>(b.GetByteOrder()));
        SameText(where + " byte order word", a.GetByteOrderName(), b.GetByteOrderName());
        Same(where + " value type character", static_cast<int>(a.GetValueTypeChar()),
             static_cast<int>(b.GetValueTypeChar()));
        Same(where + " value type", static_cast<int>(a.GetValueType()), static_cast<int>(b.GetValueType()));
        SameText(where + " value type word", a.GetValueTypeName(), b.GetValueTypeName());
        // Each of the four numbers is checked by value and by its form. Two numbers that are equal
        // as doubles still differ here if their text, precision or exponent form is not the same.
        const struct {
            const char* name;
            DbcSignal::Number number;
        } numbers[] = {{"factor", DbcSignal::Factor},
                       {"offset", DbcSignal::Offset},
                       {"minimum", DbcSignal::Minimum},
                       {"maximum", DbcSignal::Maximum}};
        for (const auto& number : numbers) {
            const std::string name = where + " " + number.name;
            SameReal(name, a.GetNumberValue(number.number), b.GetNumberValue(number.number));
            SameText(name + " text", a.GetNumberText(number.number), b.GetNumberText(number.number));
            Same(name + " precision", static_cast<int>(a.GetNumberPrecision(number.number)),
                 static_cast<int>(b.GetNumberPrecision(number.number)));
            Same(name + " exponent form", a.IsNumberExponential(number.number), b.IsNumberExponential(number.number));
        }
        SameText(where + " unit", a.GetUnitText(), b.GetUnitText());
        Same(where + " encoding", a.HasEncoding(), b.HasEncoding());
        // The receivers are checked twice: first the linked nodes by position, then the names in
        // written order, which also cover receivers that no node declares.
        SameText(where + " receivers", Positions(a_.GetNodeList(), a.GetReceiverList()),
                 Positions(b_.GetNodeList(), b.GetReceiverList()));
        SameText(where + " receiver names", ReceiverNames(a), ReceiverNames(b));
        SameText(where + " comment", a.GetCommentText(), b.GetCommentText());
        CompareValues(where, a.GetValueDescriptions(), b.GetValueDescriptions());
        CompareTargetAttributes(where, a.GetAttributeList(), b.GetAttributeList());
        Same(where + " extended value type", static_cast<int>(a.GetExtendedValueType()),
             static_cast<int>(b.GetExtendedValueType()));
        SameText(where + " extended value type word", a.GetExtendedValueTypeName(), b.GetExtendedValueTypeName());
        // Whether the type was given is compared apart from the type itself, so a signal that
        // states a type differs from one that merely reports the same type.
        Same(where + " extended value type given", a.HasExtendedValueType(), b.HasExtendedValueType());
    }

    void CompareMessage(const std::string& where, const DbcMessage& a, const DbcMessage& b)
    {
        Same(where + " id", a.GetId(), b.GetId());
        Same(where + " CAN id", a.GetCanId(), b.GetCanId());
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " size", static_cast<int>(a.GetSize()), static_cast<int>(b.GetSize()));
        // A sender that is not in the node list gives -1 on its side, which does not say who was
        // meant; the undeclared sender's name is therefore compared as text as well.
        Same(where + " sender", IndexIn(a_.GetNodeList(), a.GetSenderNode()),
             IndexIn(b_.GetNodeList(), b.GetSenderNode()));
        SameText(where + " undeclared sender", a.GetUndeclaredSender(), b.GetUndeclaredSender());
        SameText(where + " comment", a.GetCommentText(), b.GetCommentText());
        SameText(where + " transmitters", Positions(a_.GetNodeList(), a.GetTransmitterList()),
                 Positions(b_.GetNodeList(), b.GetTransmitterList()));
        // Position lists cannot show transmitters that have no node, so these are compared by name
        // and by the place they hold among the declared ones.
        SameText(where + " undeclared transmitters", UndeclaredTransmitters(a), UndeclaredTransmitters(b));
        CompareTargetAttributes(where, a.GetAttributeList(), b.GetAttributeList());
        Same(where + " signal count", a.GetSignalList().size(), b.GetSignalList().size());
        // As in CompareList, only pairs present on both sides are visited, and the count above
        // reports the rest. The place is built up from the message, for example "message M signal
        // S".
        for (size_t i = 0; i < a.GetSignalList().size() && i < b.GetSignalList().size(); ++i) {
            const DbcSignal& signalA = *a.GetSignalList()[i];
            const DbcSignal& signalB = *b.GetSignalList()[i];
            const std::string place = where + " signal " + signalA.GetNameText();
            // Checks the link back from the signal to the message that lists it. Each side is
            // tested against its own message, and the two answers must agree.
            Same(place + " belongs to its message", signalA.GetMessageObject() == &a, signalB.GetMessageObject() == &b);
            CompareSignal(place, signalA, signalB);
        }
        Same(where + " signal group count", a.GetSignalGroupList().size(), b.GetSignalGroupList().size());
        for (size_t i = 0; i < a.GetSignalGroupList().size() && i < b.GetSignalGroupList().size(); ++i) {
            const DbcSignalGroup& groupA = *a.GetSignalGroupList()[i];
            const DbcSignalGroup& groupB = *b.GetSignalGroupList()[i];
            const std::string place = where + " signal group " + groupA.GetNameText();
            SameText(place + " name", groupA.GetNameText(), groupB.GetNameText());
            Same(place + " repetitions", groupA.GetRepetitions(), groupB.GetRepetitions());
            Same(place + " belongs to its message", groupA.GetMessageObject() == &a, groupB.GetMessageObject() == &b);
            // Group members are given as message and signal positions, so a member that belongs to
            // another message would show in the first number.
            SameText(place + " members", SignalPositions(a_, groupA.GetSignalList()),
                     SignalPositions(b_, groupB.GetSignalList()));
        }
    }

    // Minimum, maximum and initial value go through SameReal, so even a changed sign of zero
    // counts. The access nodes are compared as names in order, not as positions in the node list.
    void CompareVariable(const std::string& where, const DbcEnvironmentVariable& a, const DbcEnvironmentVariable& b)
    {
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " type", static_cast<int>(a.GetType()), static_cast<int>(b.GetType()));
        SameText(where + " type word", a.GetTypeName(), b.GetTypeName());
        SameReal(where + " minimum", a.GetMinimum(), b.GetMinimum());
        SameReal(where + " maximum", a.GetMaximum(), b.GetMaximum());
        SameText(where + " unit", a.GetUnit(), b.GetUnit());
        SameReal(where + " initial value", a.GetInitialValue(), b.GetInitialValue());
        Same(where + " id", a.GetId(), b.GetId());
        Same(where + " access type", static_cast<int>(a.GetAccessType()), static_cast<int>(b.GetAccessType()));
        SameText(where + " access word", a.GetAccessTypeName(), b.GetAccessTypeName());
        SameText(where + " access keyword", a.GetAccessTypeKeyword(), b.GetAccessTypeKeyword());
        SameText(where + " access nodes", Join(a.GetAccessNodeList()), Join(b.GetAccessNodeList()));
        Same(where + " data variable", a.IsDataVariable(), b.IsDataVariable());
        Same(where + " data size", a.GetDataSize(), b.GetDataSize());
        CompareValues(where, a.GetValueDescriptions(), b.GetValueDescriptions());
        SameText(where + " comment", a.GetCommentText(), b.GetCommentText());
        CompareTargetAttributes(where, a.GetAttributeList(), b.GetAttributeList());
    }

    void CompareDefinition(const std::string& where, const DbcAttributeDefinition& a, const DbcAttributeDefinition& b)
    {
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " object type", a.GetObjectType(), b.GetObjectType());
        SameText(where + " object word", a.GetObjectTypeName(), b.GetObjectTypeName());
        Same(where + " value type", a.GetValueType(), b.GetValueType());
        SameText(where + " value word", a.GetValueTypeName(), b.GetValueTypeName());
        SameText(where + " value keyword", a.GetValueTypeKeyword(), b.GetValueTypeKeyword());
        // The order of the definition's values counts, and through Join so does an empty value: it
        // adds a bar of its own.
        SameText(where + " values", Join(a.GetDefinitionValueList()), Join(b.GetDefinitionValueList()));
        SameText(where + " default", a.GetDefaultValue(), b.GetDefaultValue());
        // Compared apart from the default's text, so that a definition with a default differs from
        // one without, even if both report the same text.
        Same(where + " default given", a.HasDefaultValue(), b.HasDefaultValue());
    }

    void CompareKeptStatements()
    {
        const std::vector<DbcKeptStatement>& a = a_.GetKeptStatements();
        const std::vector<DbcKeptStatement>& b = b_.GetKeptStatements();
        // After a trip through DBC text, neither the line number nor the previous keyword is
        // compared, since both depend on where a statement stands in the file.
        if (trip_ == DbcTrip::DbcText) {
            // The writer places them by section: compared as a collection.
            auto collection = [](const std::vector<DbcKeptStatement>& kept) {
                std::vector<std::string> texts;
                for (const DbcKeptStatement& statement : kept) {
                    // Keyword, unresolved mark and text form one string, so that they stay
                    // together when sorted. A statement that is unresolved on one side only gives
                    // a different string.
                    texts.push_back(statement.keyword + (statement.unresolved ? " unresolved " : " ") + statement.text);
                }
                std::sort(texts.begin(), texts.end());
                return Join(texts);
            };
            // The whole collection is one text, so however many statements differ, this adds a
            // single entry to the report, with both full lists in it.
            SameText("kept statements", collection(a), collection(b));
            return;
        }
        Same("kept statement count", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const std::string where = "kept statement " + std::to_string(i);
            SameText(where + " keyword", a[i].keyword, b[i].keyword);
            SameText(where + " text", a[i].text, b[i].text);
            // An exact comparison includes the line number, so two files must place a kept
            // statement on the same line to count as equal.
            Same(where + " line", a[i].line, b[i].line);
            SameText(where + " previous keyword", a[i].previousKeyword, b[i].previousKeyword);
            Same(where + " unresolved", a[i].unresolved, b[i].unresolved);
        }
    }

    // The order of the two files matters for the report only: a_ is the expected file and its
    // values are printed first.
    const NetConfigDbcFile& a_;
    const NetConfigDbcFile& b_;
    const DbcTrip trip_;
    std::string differences_;
    // Counts the entries in the report, which Record checks against the limit; only Record changes
    // it and the text.
    size_t count_ = 0;
};

} // namespace

// An empty result means that no difference was found, so a test can compare it with "" and have
// the differences printed on failure. Both files are only read and need to live just for the call,
// as the result is a string of its own.
std::string DbcModelDifferences(const NetConfigDbcFile& expected, const NetConfigDbcFile& actual, DbcTrip trip)
{
    return Comparison(expected, actual, trip).Run();
}

} // namespace dbctest
