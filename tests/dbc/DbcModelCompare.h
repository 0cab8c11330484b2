// Field-by-field comparison of two DBC databases, for round-trip tests: every
// field of every object, links compared by position (the sender as a node
// index, a member signal as its index in the message), and numbers bit for
// bit. The result lists each difference with where it is; empty when equal.
#pragma once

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
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/DbcValueTable.h"
#include "dbc/NetConfigDbcFile.h"

namespace dbctest {

class DbcModelComparison {
public:
    DbcModelComparison(const NetConfigDbcFile& a, const NetConfigDbcFile& b) : a_(a), b_(b) {}

    std::vector<std::string> Run()
    {
        Same("network name", std::string(a_.GetNetworkName()), std::string(b_.GetNetworkName()));
        Same("version", a_.GetDbcVersionText(), b_.GetDbcVersionText());
        Same("new symbols", Join(a_.GetNewSymbolList()), Join(b_.GetNewSymbolList()));
        CompareBitTiming();
        Same("comment", a_.GetCommentText(), b_.GetCommentText());
        CompareList("node", a_.GetNodeList(), b_.GetNodeList(), &DbcModelComparison::CompareNode);
        CompareList("value table", a_.GetValueTableList(), b_.GetValueTableList(),
                    &DbcModelComparison::CompareValueTable);
        CompareList("message", a_.GetMessageList(), b_.GetMessageList(), &DbcModelComparison::CompareMessage);
        CompareList("environment variable", a_.GetEnvironmentVariableList(), b_.GetEnvironmentVariableList(),
                    &DbcModelComparison::CompareVariable);
        CompareList("attribute definition", a_.GetAttributeDefinitionList(), b_.GetAttributeDefinitionList(),
                    &DbcModelComparison::CompareDefinition);
        CompareAttributes("network", a_.GetNetworkAttributeList(), b_.GetNetworkAttributeList());
        Same("signal list", SignalPositions(a_), SignalPositions(b_));
        const auto& keptA = a_.GetKeptStatements();
        const auto& keptB = b_.GetKeptStatements();
        Same("kept statement count", keptA.size(), keptB.size());
        for (size_t i = 0; i < keptA.size() && i < keptB.size(); ++i) {
            const std::string where = "kept statement " + std::to_string(i);
            Same(where + " keyword", keptA[i].keyword, keptB[i].keyword);
            Same(where + " text", keptA[i].text, keptB[i].text);
            Same(where + " line", keptA[i].line, keptB[i].line);
            Same(where + " previous keyword", keptA[i].previousKeyword, keptB[i].previousKeyword);
        }
        return differences_;
    }

private:
    template <typename T>
    static std::string Show(const T& value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    template <typename T>
    void Same(const std::string& where, const T& a, const T& b)
    {
        if (!(a == b) && differences_.size() < 50) {
            differences_.push_back(where + ": \"" + Show(a) + "\" / \"" + Show(b) + "\"");
        }
    }

    void SameText(const std::string& where, std::string_view a, std::string_view b)
    {
        Same(where, std::string(a), std::string(b));
    }

    void SameReal(const std::string& where, double a, double b)
    {
        uint64_t bitsA = 0;
        uint64_t bitsB = 0;
        std::memcpy(&bitsA, &a, sizeof a);
        std::memcpy(&bitsB, &b, sizeof b);
        if (std::isnan(a) && std::isnan(b)) {
            return;
        }
        if (bitsA != bitsB && differences_.size() < 50) {
            std::ostringstream out;
            out.precision(17);
            out << where << ": " << a << " / " << b;
            differences_.push_back(out.str());
        }
    }

    static std::string Join(const std::vector<std::string>& list)
    {
        std::string joined;
        for (const std::string& item : list) {
            joined += item;
            joined += '|';
        }
        return joined;
    }

    template <class List, class Compare>
    void CompareList(const std::string& kind, const List& a, const List& b, Compare compare)
    {
        Same(kind + " count", a.size(), b.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            (this->*compare)(kind + " " + std::to_string(i), *a[i], *b[i]);
        }
    }

    template <class T>
    static long IndexIn(const std::vector<T*>& list, const T* item)
    {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == item) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }

    long NodeIndex(const NetConfigDbcFile& file, const DbcNode* node) const
    {
        return IndexIn(file.GetNodeList(), node);
    }

    static std::string NodeIndexes(const NetConfigDbcFile& file, const std::vector<DbcNode*>& nodes)
    {
        std::string text;
        for (const DbcNode* node : nodes) {
            text += std::to_string(IndexIn(file.GetNodeList(), node)) + ",";
        }
        return text;
    }

    static std::string MessageIndexes(const NetConfigDbcFile& file, const std::vector<DbcMessage*>& messages)
    {
        std::string text;
        for (const DbcMessage* message : messages) {
            text += std::to_string(IndexIn(file.GetMessageList(), message)) + ",";
        }
        return text;
    }

    static std::string SignalPosition(const NetConfigDbcFile& file, const DbcSignal* signal)
    {
        const DbcMessage* message = signal->GetMessageObject();
        return std::to_string(IndexIn(file.GetMessageList(), message)) + "." +
               std::to_string(message != nullptr ? IndexIn(message->GetSignalList(), signal) : -1);
    }

    static std::string SignalPositions(const NetConfigDbcFile& file, const std::vector<DbcSignal*>& signals)
    {
        std::string text;
        for (const DbcSignal* signal : signals) {
            text += SignalPosition(file, signal) + ",";
        }
        return text;
    }

    static std::string SignalPositions(const NetConfigDbcFile& file)
    {
        return SignalPositions(file, file.GetSignalList());
    }

    void CompareBitTiming()
    {
        const DbcBitTiming* a = a_.GetBitTimingObject();
        const DbcBitTiming* b = b_.GetBitTimingObject();
        Same("bit timing present", a != nullptr, b != nullptr);
        if (a != nullptr && b != nullptr) {
            Same("baud rate", a->GetBaudrate(), b->GetBaudrate());
            Same("BTR1", a->GetBtr1(), b->GetBtr1());
            Same("BTR2", a->GetBtr2(), b->GetBtr2());
        }
    }

    void CompareValues(const std::string& where, const DbcValueDescriptions& a, const DbcValueDescriptions& b)
    {
        Same(where + " value description count", a.GetCount(), b.GetCount());
        for (size_t i = 0; i < a.GetCount() && i < b.GetCount(); ++i) {
            Same(where + " value " + std::to_string(i), a.GetValue(i), b.GetValue(i));
            SameText(where + " value text " + std::to_string(i), a.GetTextView(i), b.GetTextView(i));
        }
    }

    void CompareAttribute(const std::string& where, const DbcAttribute& a, const DbcAttribute& b)
    {
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        SameText(where + " value", a.GetValueText(), b.GetValueText());
        Same(where + " definition", IndexIn(a_.GetAttributeDefinitionList(), a.GetDefinitionObject()),
             IndexIn(b_.GetAttributeDefinitionList(), b.GetDefinitionObject()));
        Same(where + " relation class", a.IsRelationValue(), b.IsRelationValue());
        const auto* txA = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&a);
        const auto* txB = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(&b);
        Same(where + " tx class", txA != nullptr, txB != nullptr);
        if (txA != nullptr && txB != nullptr) {
            SameText(where + " node name", txA->GetNodeName(), txB->GetNodeName());
            Same(where + " message id", txA->GetMessageId(), txB->GetMessageId());
            Same(where + " target", IndexIn(a_.GetMessageList(), txA->GetTargetMessage()),
                 IndexIn(b_.GetMessageList(), txB->GetTargetMessage()));
        }
        const auto* rxA = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&a);
        const auto* rxB = dynamic_cast<const DbcNodeRxSigRelAttribute*>(&b);
        Same(where + " rx class", rxA != nullptr, rxB != nullptr);
        if (rxA != nullptr && rxB != nullptr) {
            SameText(where + " node name", rxA->GetNodeName(), rxB->GetNodeName());
            Same(where + " message id", rxA->GetMessageId(), rxB->GetMessageId());
            SameText(where + " signal name", rxA->GetSignalName(), rxB->GetSignalName());
            const DbcSignal* targetA = rxA->GetTargetSignal();
            const DbcSignal* targetB = rxB->GetTargetSignal();
            Same(where + " target", targetA ? SignalPosition(a_, targetA) : std::string("none"),
                 targetB ? SignalPosition(b_, targetB) : std::string("none"));
        }
        const auto* evA = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&a);
        const auto* evB = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(&b);
        Same(where + " ev class", evA != nullptr, evB != nullptr);
        if (evA != nullptr && evB != nullptr) {
            SameText(where + " node name", evA->GetNodeName(), evB->GetNodeName());
            SameText(where + " variable name", evA->GetEnvironmentVariableName(), evB->GetEnvironmentVariableName());
            Same(where + " target", IndexIn(a_.GetEnvironmentVariableList(), evA->GetTargetEnvironmentVariable()),
                 IndexIn(b_.GetEnvironmentVariableList(), evB->GetTargetEnvironmentVariable()));
        }
    }

    // A target's list holds its own values and the relation values its nodes
    // list there: each kind is compared in its order.
    void CompareAttributes(const std::string& where, const std::vector<DbcAttribute*>& a,
                           const std::vector<DbcAttribute*>& b)
    {
        for (const bool relations : {false, true}) {
            std::vector<const DbcAttribute*> partA;
            std::vector<const DbcAttribute*> partB;
            for (const DbcAttribute* attribute : a) {
                if (attribute->IsRelationValue() == relations) {
                    partA.push_back(attribute);
                }
            }
            for (const DbcAttribute* attribute : b) {
                if (attribute->IsRelationValue() == relations) {
                    partB.push_back(attribute);
                }
            }
            const std::string kind = where + (relations ? " relation value" : " attribute");
            Same(kind + " count", partA.size(), partB.size());
            for (size_t i = 0; i < partA.size() && i < partB.size(); ++i) {
                CompareAttribute(kind + " " + std::to_string(i), *partA[i], *partB[i]);
            }
        }
    }

    void CompareNode(const std::string& where, const DbcNode& a, const DbcNode& b)
    {
        Same(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " comment", a.GetCommentText(), b.GetCommentText());
        // A node owns its relation values, so its list is compared as one.
        Same(where + " attribute count", a.GetAttributeList().size(), b.GetAttributeList().size());
        for (size_t i = 0; i < a.GetAttributeList().size() && i < b.GetAttributeList().size(); ++i) {
            CompareAttribute(where + " attribute " + std::to_string(i), *a.GetAttributeList()[i],
                             *b.GetAttributeList()[i]);
        }
        Same(where + " tx messages", MessageIndexes(a_, a.GetTxMessageList()),
             MessageIndexes(b_, b.GetTxMessageList()));
        Same(where + " rx messages", MessageIndexes(a_, a.GetRxMessageList()),
             MessageIndexes(b_, b.GetRxMessageList()));
        Same(where + " rx signals", SignalPositions(a_, a.GetRxSignalList()),
             SignalPositions(b_, b.GetRxSignalList()));
    }

    void CompareValueTable(const std::string& where, const DbcValueTable& a, const DbcValueTable& b)
    {
        Same(where + " name", a.GetNameText(), b.GetNameText());
        CompareValues(where, a.GetValueDescriptions(), b.GetValueDescriptions());
    }

    void CompareSignal(const std::string& where, const DbcSignal& a, const DbcSignal& b)
    {
        SameText(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " multiplex type", static_cast<int>(a.GetMultiplexType()), static_cast<int>(b.GetMultiplexType()));
        Same(where + " multiplex word", std::string(a.GetMultiplexTypeName()), std::string(b.GetMultiplexTypeName()));
        Same(where + " multiplex value", a.GetMultiplexValue(), b.GetMultiplexValue());
        SameText(where + " multiplex indicator", a.GetMultiplexIndicatorText(), b.GetMultiplexIndicatorText());
        Same(where + " start bit", a.GetStartBit(), b.GetStartBit());
        Same(where + " bit size", a.GetBitSize(), b.GetBitSize());
        Same(where + " byte order character", static_cast<int>(a.GetByteOrderChar()),
             static_cast<int>(b.GetByteOrderChar()));
        Same(where + " byte order", static_cast<int>(a.GetByteOrder()), static_cast<int>(b.GetByteOrder()));
        Same(where + " byte order word", std::string(a.GetByteOrderName()), std::string(b.GetByteOrderName()));
        Same(where + " value type character", static_cast<int>(a.GetValueTypeChar()),
             static_cast<int>(b.GetValueTypeChar()));
        Same(where + " value type", static_cast<int>(a.GetValueType()), static_cast<int>(b.GetValueType()));
        Same(where + " value type word", std::string(a.GetValueTypeName()), std::string(b.GetValueTypeName()));
        SameReal(where + " factor", a.GetFactor(), b.GetFactor());
        SameReal(where + " offset", a.GetOffset(), b.GetOffset());
        SameReal(where + " minimum", a.GetMinimum(), b.GetMinimum());
        SameReal(where + " maximum", a.GetMaximum(), b.GetMaximum());
        const char* names[] = {"factor", "offset", "minimum", "maximum"};
        const DbcSignal::Number numbers[] = {DbcSignal::Factor, DbcSignal::Offset, DbcSignal::Minimum,
                                             DbcSignal::Maximum};
        for (int i = 0; i < 4; ++i) {
            Same(where + " " + names[i] + " text", std::string(a.GetNumberText(numbers[i])),
                 std::string(b.GetNumberText(numbers[i])));
        }
        Same(where + " precisions",
             Show(int(a.GetFactorPrecision())) + "," + Show(int(a.GetOffsetPrecision())) + "," +
                 Show(int(a.GetMinimumPrecision())) + "," + Show(int(a.GetMaximumPrecision())),
             Show(int(b.GetFactorPrecision())) + "," + Show(int(b.GetOffsetPrecision())) + "," +
                 Show(int(b.GetMinimumPrecision())) + "," + Show(int(b.GetMaximumPrecision())));
        Same(where + " exponent forms",
             Show(a.IsFactorExponential()) + Show(a.IsOffsetExponential()) + Show(a.IsMinimumExponential()) +
                 Show(a.IsMaximumExponential()),
             Show(b.IsFactorExponential()) + Show(b.IsOffsetExponential()) + Show(b.IsMinimumExponential()) +
                 Show(b.IsMaximumExponential()));
        SameText(where + " unit", a.GetUnitText(), b.GetUnitText());
        Same(where + " receivers", NodeIndexes(a_, a.GetReceiverList()), NodeIndexes(b_, b.GetReceiverList()));
        Same(where + " comment", a.GetCommentText(), b.GetCommentText());
        CompareValues(where, a.GetValueDescriptions(), b.GetValueDescriptions());
        CompareAttributes(where, a.GetAttributeList(), b.GetAttributeList());
        Same(where + " extended value type", static_cast<int>(a.GetExtendedValueType()),
             static_cast<int>(b.GetExtendedValueType()));
        Same(where + " extended value type word", std::string(a.GetExtendedValueTypeName()),
             std::string(b.GetExtendedValueTypeName()));
        Same(where + " extended value type given", a.HasExtendedValueType(), b.HasExtendedValueType());
        Same(where + " encoding", a.HasEncoding(), b.HasEncoding());
    }

    void CompareMessage(const std::string& where, const DbcMessage& a, const DbcMessage& b)
    {
        Same(where + " id", a.GetId(), b.GetId());
        Same(where + " CAN id", a.GetCanId(), b.GetCanId());
        Same(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " size", int(a.GetSize()), int(b.GetSize()));
        Same(where + " sender", NodeIndex(a_, a.GetSenderNode()), NodeIndex(b_, b.GetSenderNode()));
        Same(where + " comment", a.GetCommentText(), b.GetCommentText());
        Same(where + " transmitters", NodeIndexes(a_, a.GetTransmitterList()), NodeIndexes(b_, b.GetTransmitterList()));
        CompareAttributes(where, a.GetAttributeList(), b.GetAttributeList());
        Same(where + " signal count", a.GetSignalList().size(), b.GetSignalList().size());
        for (size_t i = 0; i < a.GetSignalList().size() && i < b.GetSignalList().size(); ++i) {
            const DbcSignal& signalA = *a.GetSignalList()[i];
            const DbcSignal& signalB = *b.GetSignalList()[i];
            const std::string place = where + " signal " + std::to_string(i);
            Same(place + " belongs to its message", signalA.GetMessageObject() == &a,
                 signalB.GetMessageObject() == &b);
            CompareSignal(place, signalA, signalB);
        }
        Same(where + " group count", a.GetSignalGroupList().size(), b.GetSignalGroupList().size());
        for (size_t i = 0; i < a.GetSignalGroupList().size() && i < b.GetSignalGroupList().size(); ++i) {
            const DbcSignalGroup& groupA = *a.GetSignalGroupList()[i];
            const DbcSignalGroup& groupB = *b.GetSignalGroupList()[i];
            const std::string place = where + " group " + std::to_string(i);
            Same(place + " name", groupA.GetNameText(), groupB.GetNameText());
            Same(place + " repetitions", groupA.GetRepetitions(), groupB.GetRepetitions());
            Same(place + " message", groupA.GetMessageObject() == &a, groupB.GetMessageObject() == &b);
            Same(place + " members", SignalPositions(a_, groupA.GetSignalList()),
                 SignalPositions(b_, groupB.GetSignalList()));
        }
    }

    void CompareVariable(const std::string& where, const DbcEnvironmentVariable& a, const DbcEnvironmentVariable& b)
    {
        Same(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " type", static_cast<int>(a.GetType()), static_cast<int>(b.GetType()));
        Same(where + " type word", std::string(a.GetTypeName()), std::string(b.GetTypeName()));
        SameReal(where + " minimum", a.GetMinimum(), b.GetMinimum());
        SameReal(where + " maximum", a.GetMaximum(), b.GetMaximum());
        Same(where + " unit", std::string(a.GetUnit()), std::string(b.GetUnit()));
        SameReal(where + " initial value", a.GetInitialValue(), b.GetInitialValue());
        Same(where + " id", a.GetId(), b.GetId());
        Same(where + " access type", static_cast<int>(a.GetAccessType()), static_cast<int>(b.GetAccessType()));
        Same(where + " access word", std::string(a.GetAccessTypeName()), std::string(b.GetAccessTypeName()));
        Same(where + " access keyword", std::string(a.GetAccessTypeKeyword()), std::string(b.GetAccessTypeKeyword()));
        Same(where + " access nodes", Join(a.GetAccessNodeList()), Join(b.GetAccessNodeList()));
        Same(where + " data variable", a.IsDataVariable(), b.IsDataVariable());
        Same(where + " data size", a.GetDataSize(), b.GetDataSize());
        CompareValues(where, a.GetValueDescriptions(), b.GetValueDescriptions());
        Same(where + " comment", a.GetCommentText(), b.GetCommentText());
        CompareAttributes(where, a.GetAttributeList(), b.GetAttributeList());
    }

    void CompareDefinition(const std::string& where, const DbcAttributeDefinition& a, const DbcAttributeDefinition& b)
    {
        Same(where + " name", a.GetNameText(), b.GetNameText());
        Same(where + " object type", a.GetObjectType(), b.GetObjectType());
        Same(where + " object word", std::string(a.GetObjectTypeName()), std::string(b.GetObjectTypeName()));
        Same(where + " value type", a.GetValueType(), b.GetValueType());
        Same(where + " value word", std::string(a.GetValueTypeName()), std::string(b.GetValueTypeName()));
        Same(where + " value keyword", a.GetValueTypeKeyword(), b.GetValueTypeKeyword());
        Same(where + " values", Join(a.GetDefinitionValueList()), Join(b.GetDefinitionValueList()));
        Same(where + " default", std::string(a.GetDefaultValue()), std::string(b.GetDefaultValue()));
        Same(where + " default given", a.HasDefaultValue(), b.HasDefaultValue());
    }

    const NetConfigDbcFile& a_;
    const NetConfigDbcFile& b_;
    std::vector<std::string> differences_;
};

// The differences between two databases, each with where it is; empty when equal.
inline std::vector<std::string> CompareDbcModels(const NetConfigDbcFile& a, const NetConfigDbcFile& b)
{
    return DbcModelComparison(a, b).Run();
}

} // namespace dbctest
