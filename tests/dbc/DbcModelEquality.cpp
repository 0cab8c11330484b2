/*
 * Reduces two DBC databases to short texts and numbers and compares them place by place until the
 * first mismatch. One Comparer is handed by reference through the per-object functions and keeps
 * the first difference it meets; later checks leave that text as it is. List sizes are compared
 * before the elements are visited side by side, and the element loops stop once a difference is
 * recorded, so the second model's lists are not indexed past their end. Links between objects are
 * turned into names or message identifiers, because the two models hold different objects at
 * different addresses. Where a round trip may change the order, the texts are sorted first.
 */
#include "DbcModelEquality.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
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

namespace dbcwrite {

namespace {

// Turns a null pointer into "(null)", so a missing text and an empty one count as different. It
// also keeps std::string from being built from null, which is undefined behaviour.
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string("(null)");
}

std::string NumberText(double value)
{
    std::ostringstream out;
    // Seventeen significant digits give distinct finite doubles distinct texts. SameNumber relies
    // on this because it reports through the text comparison: with the stream's default of six
    // digits, 0.1 and the next double above it would both print as 0.1 and the difference would be
    // lost. Here they print as 0.10000000000000001 and 0.10000000000000002.
    out << std::setprecision(17) << value;
    return out.str();
}

// Lists linked objects by name, in list order. Pointers can't be compared across two models, so
// the name stands for the object.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& items)
{
    std::vector<std::string> names;
    for (const T* item : items) {
        // A null entry still takes its place in the list, so the entries after it stay aligned
        // with the other model's.
        names.push_back(item ? Text(item->GetName()) : "(null)");
    }
    return names;
}

// Flattens a list into one text so that it can go through the same text comparison as a single
// field: {"A", "B"} becomes "[A, B]" and an empty list "[]".
std::string Join(const std::vector<std::string>& texts)
{
    std::string joined = "[";
    for (size_t i = 0; i < texts.size(); ++i) {
        joined += (i ? ", " : "") + texts[i];
    }
    return joined + "]";
}

// Value descriptions as "value=text" entries in index order.
template <class Described>
std::vector<std::string> Descriptions(const Described& object)
{
    std::vector<std::string> entries;
    // Values are read as 64 bits, so -1 is listed as "-1=..." and not as 4294967295, which is what
    // the 32-bit getter gives for it.
    int64_t value = 0;
    // The getter's false return ends the loop at the first index past the last entry, so no count
    // is needed.
    for (size_t i = 0; object.TryGetValueDescriptionValue(i, &value); ++i) {
        entries.push_back(std::to_string(value) + "=" + Text(object.GetValueDescription(i)));
    }
    return entries;
}

// Writes one attribute as a text that can be compared and sorted. An attribute without definition
// whose name is Own and value is 1 becomes "Own=1 (definition none)"; a relation value is followed
// by its node and the target it is linked to.
std::string DescribeAttribute(const DbcAttribute& attribute)
{
    std::string text = Text(attribute.GetName()) + "=" + Text(attribute.GetValue());
    const DbcAttributeDefinition* definition = attribute.GetDefinitionObject();
    text += " (definition " + (definition ? Text(definition->GetName()) : std::string("none")) + ")";
    // The casts look at the object's real type, so a plain attribute matches none of them and gets
    // no suffix. The target is read through the link and not from the stored identifier, so a
    // relation value that lost its link shows "none".
    if (const auto* tx = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&attribute)) {
        text += " tx " + Text(tx->GetNodeName()) + " message " +
                (tx->GetTargetMessage() ? std::to_string(tx->GetTargetMessage()->GetId()) : "none");
    } else if (const auto* rx = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&attribute)) {
        // A signal name may occur in several messages, so the identifier of the signal's message
        // is added: "S of 100". Both links, to the signal and from it to its message, may be null.
        const DbcSignal* signal = rx->GetTargetSignal();
        text += " rx " + Text(rx->GetNodeName()) + " signal " +
                (signal ? Text(signal->GetName()) + " of " +
                              (signal->GetMessageObject() ? std::to_string(signal->GetMessageObject()->GetId())
                                                          : std::string("none"))
                        : std::string("none"));
    } else if (const auto* ev = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&attribute)) {
        text += " ev " + Text(ev->GetNodeName()) + " variable " +
                (ev->GetTargetEnvironmentVariable() ? Text(ev->GetTargetEnvironmentVariable()->GetName())
                                                    : std::string("none"));
    }
    return text;
}

// Own attributes in order; relation values (listed links) separately.
std::pair<std::vector<std::string>, std::vector<std::string>> Attributes(const std::vector<DbcAttribute*>& list)
{
    // First takes the object's own attributes, second the relation values; each half keeps its
    // relative order. A list R1, A, R2, B gives {A, B} and {R1, R2}, so how the two kinds are
    // interleaved is not part of the comparison.
    std::pair<std::vector<std::string>, std::vector<std::string>> result;
    for (const DbcAttribute* attribute : list) {
        if (!attribute) {
            continue;
        }
        (attribute->IsRelationValue() ? result.second : result.first).push_back(DescribeAttribute(*attribute));
    }
    return result;
}

// Collects the result of a whole comparison. An empty text means that no difference has been found
// so far, which works as a flag because a recorded difference always contains at least its fixed
// words.
class Comparer {
public:
    const std::string& Difference() const { return difference_; }
    bool Ok() const { return difference_.empty(); }

    void Same(const std::string& what, const std::string& expected, const std::string& actual)
    {
        // The other overloads end here, so this is the one place that writes the result. Checking
        // Ok() first keeps the earliest difference, which is usually the cause of those after it.
        if (Ok() && expected != actual) {
            difference_ = what + ": expected \"" + expected + "\", got \"" + actual + "\"";
        }
    }
    // Without this overload a character pointer would convert straight to std::string, and a null
    // one would be undefined behaviour; Text() catches it first.
    void Same(const std::string& what, const char* expected, const char* actual)
    {
        Same(what, Text(expected), Text(actual));
    }
    // Also takes flags, characters and counts through integral conversion. A flag is therefore
    // reported as 0 or 1, and a character by its code: '1' appears as 49.
    void Same(const std::string& what, int64_t expected, int64_t actual)
    {
        Same(what, std::to_string(expected), std::to_string(actual));
    }
    void SameNumber(const std::string& what, double expected, double actual)
    {
        // NaN is unequal to itself, so two NaNs are accepted explicitly. Zero and minus zero are
        // equal under ==, so the sign bit is compared too; that pair is then reported as "0" and
        // "-0".
        const bool same = (std::isnan(expected) && std::isnan(actual)) ||
                          (expected == actual && std::signbit(expected) == std::signbit(actual));
        if (!same) {
            Same(what, NumberText(expected), NumberText(actual));
        }
    }
    void Same(const std::string& what, const std::vector<std::string>& expected,
              const std::vector<std::string>& actual)
    {
        Same(what, Join(expected), Join(actual));
    }
    // Compares own attributes in order, and relation values in order only when the caller asks for
    // it. Nodes and the network ask for it; messages, signals and environment variables, which
    // list values owned by nodes, do not.
    void SameAttributes(const std::string& what, const std::vector<DbcAttribute*>& expected,
                        const std::vector<DbcAttribute*>& actual, bool relationsInOrder)
    {
        auto a = Attributes(expected);
        auto b = Attributes(actual);
        Same(what + " attributes", a.first, b.first);
        // Sorting the descriptions makes the order irrelevant but keeps duplicates: a value listed
        // twice on one side and once on the other is still a difference.
        if (!relationsInOrder) {
            std::sort(a.second.begin(), a.second.end());
            std::sort(b.second.begin(), b.second.end());
        }
        Same(what + " relation values", a.second, b.second);
    }

private:
    std::string difference_;
};

// Checks codes, their words and the raw characters separately, since a signal stores an unknown
// character or word beside an undefined code, and comparing the code alone would miss a change
// there.
void CompareSignal(Comparer& c, const std::string& where, const DbcSignal& a, const DbcSignal& b)
{
    c.Same(where + " name", a.GetName(), b.GetName());
    c.Same(where + " multiplex type", static_cast<int64_t>(a.GetMultiplexType()),
           static_cast<int64_t>(b.GetMultiplexType()));
    c.Same(where + " multiplex type name", a.GetMultiplexTypeName(), b.GetMultiplexTypeName());
    c.Same(where + " multiplex value", a.GetMultiplexValue(), b.GetMultiplexValue());
    c.Same(where + " multiplex indicator", a.GetMultiplexIndicator(), b.GetMultiplexIndicator());
    c.Same(where + " start bit", a.GetStartBit(), b.GetStartBit());
    c.Same(where + " bit size", a.GetBitSize(), b.GetBitSize());
    c.Same(where + " byte order char", a.GetByteOrderChar(), b.GetByteOrderChar());
    c.Same(where + " byte order", static_cast<int64_t>(a.GetByteOrder()), static_cast<int64_t>(b.GetByteOrder()));
    c.Same(where + " byte order name", a.GetByteOrderName(), b.GetByteOrderName());
    c.Same(where + " value type char", a.GetValueTypeChar(), b.GetValueTypeChar());
    c.Same(where + " value type", static_cast<int64_t>(a.GetValueType()), static_cast<int64_t>(b.GetValueType()));
    c.Same(where + " value type name", a.GetValueTypeName(), b.GetValueTypeName());
    c.SameNumber(where + " factor", a.GetFactor(), b.GetFactor());
    // The text is checked beside the number because different texts can mean the same value: "0.1"
    // and "0.10" give equal factors but are not the same in the file. The same holds for offset,
    // minimum and maximum.
    c.Same(where + " factor text", a.GetFactorText(), b.GetFactorText());
    c.Same(where + " factor precision", a.GetFactorPrecision(), b.GetFactorPrecision());
    c.Same(where + " factor exponent form", a.IsFactorExponential(), b.IsFactorExponential());
    c.SameNumber(where + " offset", a.GetOffset(), b.GetOffset());
    c.Same(where + " offset text", a.GetOffsetText(), b.GetOffsetText());
    c.Same(where + " offset precision", a.GetOffsetPrecision(), b.GetOffsetPrecision());
    c.Same(where + " offset exponent form", a.IsOffsetExponential(), b.IsOffsetExponential());
    c.SameNumber(where + " minimum", a.GetMinimum(), b.GetMinimum());
    c.Same(where + " minimum text", a.GetMinimumText(), b.GetMinimumText());
    c.Same(where + " minimum precision", a.GetMinimumPrecision(), b.GetMinimumPrecision());
    c.Same(where + " minimum exponent form", a.IsMinimumExponential(), b.IsMinimumExponential());
    c.SameNumber(where + " maximum", a.GetMaximum(), b.GetMaximum());
    c.Same(where + " maximum text", a.GetMaximumText(), b.GetMaximumText());
    c.Same(where + " maximum precision", a.GetMaximumPrecision(), b.GetMaximumPrecision());
    c.Same(where + " maximum exponent form", a.IsMaximumExponential(), b.IsMaximumExponential());
    c.Same(where + " unit", a.GetUnit(), b.GetUnit());
    c.Same(where + " encoding flag", a.HasEncoding(), b.HasEncoding());
    c.Same(where + " receivers", Names(a.GetReceiverList()), Names(b.GetReceiverList()));
    c.Same(where + " comment", a.GetComment(), b.GetComment());
    c.Same(where + " value descriptions", Descriptions(a), Descriptions(b));
    c.SameAttributes(where, a.GetAttributeList(), b.GetAttributeList(), false);
    c.Same(where + " extended value type flag", a.HasExtendedValueType(), b.HasExtendedValueType());
    c.Same(where + " extended value type", static_cast<int64_t>(a.GetExtendedValueType()),
           static_cast<int64_t>(b.GetExtendedValueType()));
    c.Same(where + " extended value type name", a.GetExtendedValueTypeName(), b.GetExtendedValueTypeName());
    // The back link is checked by message name. A signal without a message gives "(none)" on its
    // side instead of a null access.
    c.Same(where + " message", a.GetMessageObject() ? a.GetMessageObject()->GetName() : "(none)",
           b.GetMessageObject() ? b.GetMessageObject()->GetName() : "(none)");
}

// Compares a message with its signals and signal groups. Both lists are matched by position, so
// the same signals in another order count as a difference.
void CompareMessage(Comparer& c, const std::string& where, const DbcMessage& a, const DbcMessage& b)
{
    // The full identifier and the CAN identifier are separate checks: the first carries the
    // extended flag in bit 31, the second does not. As a 64-bit number 0x80000123 is reported as
    // 2147483939, not as a negative value.
    c.Same(where + " id", a.GetId(), b.GetId());
    c.Same(where + " CAN id", a.GetCanId(), b.GetCanId());
    c.Same(where + " name", a.GetName(), b.GetName());
    c.Same(where + " size", a.GetSize(), b.GetSize());
    c.Same(where + " sender", a.GetSenderNode() ? a.GetSenderNode()->GetName() : "(none)",
           b.GetSenderNode() ? b.GetSenderNode()->GetName() : "(none)");
    c.Same(where + " comment", a.GetComment(), b.GetComment());
    c.Same(where + " transmitters", Names(a.GetTransmitterList()), Names(b.GetTransmitterList()));
    c.SameAttributes(where, a.GetAttributeList(), b.GetAttributeList(), false);
    c.Same(where + " signal count", a.GetSignalsCount(), b.GetSignalsCount());
    // Ok() must be tested before the index is used. With three signals here and two in the other
    // message, the count check above has recorded a difference, and the loop ends before it reads
    // a third signal that is not there.
    for (size_t i = 0; c.Ok() && i < a.GetSignalList().size(); ++i) {
        CompareSignal(c, where + " signal " + a.GetSignalList()[i]->GetName(), *a.GetSignalList()[i],
                      *b.GetSignalList()[i]);
    }
    c.Same(where + " signal group count", a.GetSignalGroupsCount(), b.GetSignalGroupsCount());
    for (size_t i = 0; c.Ok() && i < a.GetSignalGroupList().size(); ++i) {
        const DbcSignalGroup& ga = *a.GetSignalGroupList()[i];
        const DbcSignalGroup& gb = *b.GetSignalGroupList()[i];
        const std::string group = where + " signal group " + ga.GetName();
        c.Same(group + " name", ga.GetName(), gb.GetName());
        c.Same(group + " repetitions", ga.GetRepetitions(), gb.GetRepetitions());
        c.Same(group + " members", Names(ga.GetSignalList()), Names(gb.GetSignalList()));
        // Addresses differ between the models, so each group is checked against its own message,
        // and the two yes or no answers are compared.
        c.Same(group + " message", ga.GetMessageObject() == &a, gb.GetMessageObject() == &b);
    }
}

// Compares an environment variable field by field. Its relation values belong to nodes, so they
// are compared without regard to order.
void CompareVariable(Comparer& c, const std::string& where, const DbcEnvironmentVariable& a,
                     const DbcEnvironmentVariable& b)
{
    c.Same(where + " name", a.GetName(), b.GetName());
    c.Same(where + " type", static_cast<int64_t>(a.GetType()), static_cast<int64_t>(b.GetType()));
    c.Same(where + " type name", a.GetTypeName(), b.GetTypeName());
    c.SameNumber(where + " minimum", a.GetMinimum(), b.GetMinimum());
    c.SameNumber(where + " maximum", a.GetMaximum(), b.GetMaximum());
    c.Same(where + " unit", a.GetUnit(), b.GetUnit());
    c.SameNumber(where + " initial value", a.GetInitialValue(), b.GetInitialValue());
    c.Same(where + " id", a.GetId(), b.GetId());
    c.Same(where + " access type", static_cast<int64_t>(a.GetAccessType()), static_cast<int64_t>(b.GetAccessType()));
    c.Same(where + " access type name", a.GetAccessTypeName(), b.GetAccessTypeName());
    c.Same(where + " access keyword", a.GetAccessTypeKeyword(), b.GetAccessTypeKeyword());
    c.Same(where + " access nodes", a.GetAccessNodeList(), b.GetAccessNodeList());
    c.Same(where + " data variable", a.IsDataVariable(), b.IsDataVariable());
    c.Same(where + " data size", a.GetDataSize(), b.GetDataSize());
    c.Same(where + " value descriptions", Descriptions(a), Descriptions(b));
    c.Same(where + " comment", a.GetComment(), b.GetComment());
    c.SameAttributes(where, a.GetAttributeList(), b.GetAttributeList(), false);
}

// Compares a node and what it sends and receives. The node owns its relation values, so their
// order counts here, unlike in the messages, signals and variables they point to.
void CompareNode(Comparer& c, const std::string& where, const DbcNode& a, const DbcNode& b)
{
    c.Same(where + " name", a.GetName(), b.GetName());
    c.Same(where + " comment", a.GetComment(), b.GetComment());
    c.SameAttributes(where, a.GetAttributeList(), b.GetAttributeList(), true);
    c.Same(where + " sent messages", Names(a.GetTxMessageList()), Names(b.GetTxMessageList()));
    c.Same(where + " received messages", Names(a.GetRxMessageList()), Names(b.GetRxMessageList()));
    c.Same(where + " received signals", Names(a.GetRxSignalList()), Names(b.GetRxSignalList()));
}

void CompareDefinition(Comparer& c, const std::string& where, const DbcAttributeDefinition& a,
                       const DbcAttributeDefinition& b)
{
    c.Same(where + " name", a.GetName(), b.GetName());
    c.Same(where + " object type", a.GetObjectType(), b.GetObjectType());
    c.Same(where + " object type name", a.GetObjectTypeName(), b.GetObjectTypeName());
    c.Same(where + " value type", a.GetValueType(), b.GetValueType());
    c.Same(where + " value type name", a.GetValueTypeName(), b.GetValueTypeName());
    c.Same(where + " value type keyword", a.GetValueTypeKeyword(), b.GetValueTypeKeyword());
    c.Same(where + " values", a.GetDefinitionValueList(), b.GetDefinitionValueList());
    // Whether a default exists is checked apart from its text, because an empty default is a
    // default too and must not pass for a missing one.
    c.Same(where + " has default", a.HasDefaultValue(), b.HasDefaultValue());
    c.Same(where + " default", a.GetDefaultValue(), b.GetDefaultValue());
}

// Gives each kept statement as "keyword|text" and sorts the result, so neither the position of a
// statement nor its other fields take part. Repeated statements stay repeated and must occur
// equally often in both files.
std::vector<std::string> KeptStatements(const NetConfigDbcFile& file)
{
    std::vector<std::string> kept;
    for (const DbcKeptStatement& statement : file.GetKeptStatements()) {
        kept.push_back(statement.keyword + "|" + statement.text);
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace

// Goes through the file's sections in a fixed order, which decides which of several differences is
// returned. After the first one the remaining calls still run but change nothing, and the loops
// are skipped.
std::string DbcModelDifference(const NetConfigDbcFile& a, const NetConfigDbcFile& b)
{
    Comparer c;
    c.Same("version", a.GetDbcVersion(), b.GetDbcVersion());
    c.Same("new symbols", a.GetNewSymbolList(), b.GetNewSymbolList());
    // Bit timing is optional. Its three numbers are joined into one text, so a file without bit
    // timing, shown as "none", differs from one whose numbers are all zero, shown as "0 0 0".
    const DbcBitTiming* ta = a.GetBitTimingObject();
    const DbcBitTiming* tb = b.GetBitTimingObject();
    c.Same("bit timing", ta ? std::to_string(ta->GetBaudrate()) + " " + std::to_string(ta->GetBtr1()) + " " +
                                  std::to_string(ta->GetBtr2())
                            : "none",
           tb ? std::to_string(tb->GetBaudrate()) + " " + std::to_string(tb->GetBtr1()) + " " +
                    std::to_string(tb->GetBtr2())
              : "none");
    c.Same("network comment", a.GetComment(), b.GetComment());
    c.SameAttributes("network", a.GetNetworkAttributeList(), b.GetNetworkAttributeList(), true);

    c.Same("node count", a.GetNodesCount(), b.GetNodesCount());
    for (size_t i = 0; c.Ok() && i < a.GetNodesCount(); ++i) {
        // Labels are taken from the expected model, so a renamed node is reported under its
        // expected name.
        CompareNode(c, "node " + Text(a.GetNode(i)->GetName()), *a.GetNodeList()[i], *b.GetNodeList()[i]);
    }
    c.Same("value table count", a.GetValueTablesCount(), b.GetValueTablesCount());
    for (size_t i = 0; c.Ok() && i < a.GetValueTablesCount(); ++i) {
        const DbcValueTable& va = *a.GetValueTableList()[i];
        const DbcValueTable& vb = *b.GetValueTableList()[i];
        // The name is checked before the entries, so a renamed table is reported as such and not
        // as a change in its descriptions.
        c.Same("value table name", va.GetName(), vb.GetName());
        c.Same("value table " + Text(va.GetName()), Descriptions(va), Descriptions(vb));
    }
    c.Same("message count", a.GetMessagesCount(), b.GetMessagesCount());
    for (size_t i = 0; c.Ok() && i < a.GetMessagesCount(); ++i) {
        CompareMessage(c, "message " + Text(a.GetMessage(i)->GetName()), *a.GetMessageList()[i],
                       *b.GetMessageList()[i]);
    }
    c.Same("environment variable count", a.GetEnvironmentVariablesCount(), b.GetEnvironmentVariablesCount());
    for (size_t i = 0; c.Ok() && i < a.GetEnvironmentVariablesCount(); ++i) {
        CompareVariable(c, "environment variable " + Text(a.GetEnvironmentVariable(i)->GetName()),
                        *a.GetEnvironmentVariableList()[i], *b.GetEnvironmentVariableList()[i]);
    }
    c.Same("attribute definition count", a.GetAttributeDefinitionsCount(), b.GetAttributeDefinitionsCount());
    for (size_t i = 0; c.Ok() && i < a.GetAttributeDefinitionsCount(); ++i) {
        CompareDefinition(c, "attribute definition " + Text(a.GetAttributeDefinition(i)->GetName()),
                          *a.GetAttributeDefinitionList()[i], *b.GetAttributeDefinitionList()[i]);
    }
    // The file keeps its own signal list beside those of the messages. Its order is checked here,
    // by signal name alone.
    c.Same("file signal list", Names(a.GetSignalList()), Names(b.GetSignalList()));
    c.Same("kept statements", KeptStatements(a), KeptStatements(b));
    return c.Difference();
}

} // namespace dbcwrite
