// The ARXML network model: constructed values, Clear rules, adders and
// look-ups, the signal's value table.
#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduGroup.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/ArxmlSignalGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixes the values a PDU has before any setter runs.
TEST(ArxmlModel, NewPdu)
{
    ArxmlPdu pdu;
    EXPECT_STREQ(pdu.GetName(), "");
    // The id starts at the largest 32-bit value instead of 0, so a PDU without an id can be told
    // from one whose id is 0.
    EXPECT_EQ(pdu.GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(pdu.GetLength(), 0u);
    // Each timing value has a flag beside it. The repeating time reads 0.0 even when unset, so a
    // caller has to ask the flag to tell "not given" from a real zero.
    EXPECT_FALSE(pdu.HasRepeatingTime());
    EXPECT_FALSE(pdu.HasStartingTime());
    EXPECT_FALSE(pdu.HasNumberOfRepetitions());
    EXPECT_FALSE(pdu.HasMinimumDelay());
    EXPECT_EQ(pdu.GetRepeatingTime(), 0.0);
    EXPECT_FALSE(pdu.IsStandardAddressing());
    EXPECT_FALSE(pdu.IsExtendedAddressing());
    EXPECT_EQ(pdu.GetUnusedBitPattern(), 0u);
    // An index past the end gives null; on a new PDU that already holds for index 0.
    EXPECT_EQ(pdu.GetSignal(0), nullptr);
    EXPECT_EQ(pdu.GetSignalGroup(0), nullptr);
}

// Clear is not a full reset. Fields are set to something other than their start value first, so
// that afterwards it shows which ones were reset and which were kept.
TEST(ArxmlModel, PduClearKeepsAddressingAndBehaviours)
{
    ArxmlPdu pdu;
    pdu.SetName("P");
    pdu.SetId(0x123);
    pdu.SetLength(8);
    // The two addressing flags are independent: setting the second does not take back the first,
    // and both are still true after Clear.
    pdu.SetStandardAddressing();
    pdu.SetExtendedAddressing();
    pdu.SetCanFrameRxBehavior("CAN-FD");
    pdu.SetCanFrameTxBehavior("CAN-20");
    pdu.SetRepeatingTime(0.1);
    pdu.SetNumberOfRepetitions(3);
    pdu.SetUnusedBitPattern(0xFF);
    auto signal = std::make_unique<ArxmlSignal>();
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // PDU owns the signal, while the signal group merely refers to it.
    ArxmlSignal* kept = signal.get();
    pdu.AddSignal(std::move(signal));
    auto group = std::make_unique<ArxmlSignalGroup>();
    group->AddSignal(kept);
    pdu.AddSignalGroup(std::move(group));
    // Null is ignored by both owning adders, so the counts below stay at 1.
    pdu.AddSignal(nullptr);
    pdu.AddSignalGroup(nullptr);
    EXPECT_EQ(pdu.GetSignalCount(), 1u);
    EXPECT_EQ(pdu.GetSignalGroupCount(), 1u);
    // The PDU gives up its signals here, so kept must not be used from this point on.
    pdu.Clear();
    EXPECT_STREQ(pdu.GetName(), "");
    EXPECT_EQ(pdu.GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(pdu.GetLength(), 0u);
    EXPECT_EQ(pdu.GetSignalCount(), 0u);
    EXPECT_EQ(pdu.GetSignalGroupCount(), 0u);
    EXPECT_FALSE(pdu.HasRepeatingTime());
    EXPECT_EQ(pdu.GetRepeatingTime(), 0.0);
    EXPECT_FALSE(pdu.HasNumberOfRepetitions());
    EXPECT_EQ(pdu.GetUnusedBitPattern(), 0u);
    // Addressing and frame behaviours outlive Clear. Code that reuses a PDU object for another one
    // has to reckon with the old values.
    EXPECT_TRUE(pdu.IsStandardAddressing());
    EXPECT_TRUE(pdu.IsExtendedAddressing());
    EXPECT_STREQ(pdu.GetCanFrameRxBehavior(), "CAN-FD");
    EXPECT_STREQ(pdu.GetCanFrameTxBehavior(), "CAN-20");
}

TEST(ArxmlModel, SignalValueTable)
{
    ArxmlSignal signal;
    EXPECT_EQ(signal.GetValueCount(), 0u);
    // GetValue takes a position, not a value, and answers a position past the end with UINT64_MAX.
    EXPECT_EQ(signal.GetValue(0), UINT64_MAX);
    // Setting a text for 5 a second time replaces the first, so three calls leave two entries.
    // Double quotes are removed from the text on the way in.
    signal.SetValueText(5, "Five");
    signal.SetValueText(2, "\"Two\"");
    signal.SetValueText(5, "Fünf");
    ASSERT_EQ(signal.GetValueCount(), 2u);
    // With two entries the valid positions are 0 and 1. The 2 is out of range here although 2 is
    // also a stored value, which GetValueText finds below.
    EXPECT_EQ(signal.GetValue(2), UINT64_MAX);
    EXPECT_EQ(signal.GetValueText(7), nullptr);
    EXPECT_STREQ(signal.GetValueText(5), "Fünf");
    EXPECT_STREQ(signal.GetValueText(2), "Two");
    // Every entry exactly once through GetValue.
    const uint64_t first = signal.GetValue(0);
    const uint64_t second = signal.GetValue(1);
    // The stored values are 5 and 2, so the sum is 7 in either order; the test leaves the order of
    // the entries open.
    EXPECT_EQ(first + second, 7u);
    EXPECT_NE(first, second);
    // Descriptions lose their double quotes in the same way as value texts.
    signal.SetDescription("say \"hello\"");
    EXPECT_STREQ(signal.GetDescription(), "say hello");
    signal.Clear();
    EXPECT_EQ(signal.GetValueCount(), 0u);
    EXPECT_EQ(signal.GetValueText(5), nullptr);
    EXPECT_STREQ(signal.GetDescription(), "");
    EXPECT_EQ(signal.GetPdu(), nullptr);
    EXPECT_EQ(signal.GetByteOrder(), 0);
}

// Clear resets most of what is set here, but the description and the LIN master flag stay.
TEST(ArxmlModel, NewEcuAndItsClearRule)
{
    ArxmlEcu ecu;
    EXPECT_EQ(ecu.GetClusterType(), ArxmlClusterType::Undefined);
    EXPECT_FALSE(ecu.IsLinMaster());
    EXPECT_FALSE(ecu.IsCanFdSupported());
    EXPECT_EQ(ecu.GetCanFdMaxSamplePoint(), 0.0f);
    EXPECT_EQ(ecu.GetPduGroup(0), nullptr);
    ecu.SetName("E");
    ecu.SetDescription("kept");
    ecu.SetLongName("Long");
    ecu.SetClusterType(ArxmlClusterType::Lin);
    ecu.SetLinMaster();
    ecu.SetLinTimeBase(5.0f);
    ecu.SetLinProtocolVersion("2.1");
    ecu.SetSleepModeSupported();
    ecu.SetCanFdSupported();
    ecu.SetCanMaxSamplePoint(0.875f);
    ecu.SetDiagnosticAddress(7);
    // The ECU takes ownership of the group; the null that follows is dropped and not counted.
    ecu.AddPduGroup(std::make_unique<ArxmlPduGroup>());
    ecu.AddPduGroup(nullptr);
    EXPECT_EQ(ecu.GetPduGroupCount(), 1u);
    ecu.Clear();
    EXPECT_STREQ(ecu.GetName(), "");
    EXPECT_STREQ(ecu.GetLongName(), "");
    EXPECT_EQ(ecu.GetClusterType(), ArxmlClusterType::Undefined);
    EXPECT_EQ(ecu.GetLinTimeBase(), 0.0f);
    EXPECT_STREQ(ecu.GetLinProtocolVersion(), "");
    EXPECT_FALSE(ecu.IsSleepModeSupported());
    EXPECT_FALSE(ecu.IsCanFdSupported());
    EXPECT_EQ(ecu.GetCanMaxSamplePoint(), 0.0f);
    EXPECT_EQ(ecu.GetDiagnosticAddress(), 0u);
    EXPECT_EQ(ecu.GetPduGroupCount(), 0u);
    // The two survivors of Clear. A reused ECU object keeps them until they are set anew.
    EXPECT_STREQ(ecu.GetDescription(), "kept");
    EXPECT_TRUE(ecu.IsLinMaster());
}

// These lists hold plain pointers to objects on the stack, so an adder that took ownership would
// free memory it does not own.
TEST(ArxmlModel, NonOwningAddersIgnoreNullAndAcceptAPointerTwice)
{
    ArxmlPdu pdu;
    ArxmlEcu ecu;
    ecu.AddTxPdu(&pdu);
    ecu.AddTxPdu(&pdu);
    ecu.AddTxPdu(nullptr);
    ecu.AddRxPdu(&pdu);
    ecu.AddRxPdu(nullptr);
    // Three calls, one of them null, give 2 entries: duplicates are kept, and the receive list
    // counts separately.
    EXPECT_EQ(ecu.GetTxPduCount(), 2u);
    EXPECT_EQ(ecu.GetRxPduCount(), 1u);
    EXPECT_EQ(ecu.GetTxPdu(1), &pdu);
    EXPECT_EQ(ecu.GetTxPdu(2), nullptr);

    ArxmlCluster cluster;
    cluster.AddPdu(&pdu);
    cluster.AddPdu(&pdu);
    cluster.AddPdu(nullptr);
    cluster.AddEcu(nullptr);
    EXPECT_EQ(cluster.GetPduCount(), 2u);
    EXPECT_EQ(cluster.GetEcuCount(), 0u);

    ArxmlSignal signal;
    ArxmlSignalGroup group;
    group.AddSignal(&signal);
    group.AddSignal(&signal);
    group.AddSignal(nullptr);
    EXPECT_EQ(group.GetSignalCount(), 2u);
}

// Names need not be unique in a group. The search returns the PDU that was added first, compares
// by case, and takes a null name as not found.
TEST(ArxmlModel, GroupFindsTheFirstOfTwoSameNamedPdus)
{
    ArxmlPdu first;
    ArxmlPdu second;
    first.SetName("P");
    second.SetName("P");
    ArxmlPduGroup group;
    group.AddPdu(&first);
    group.AddPdu(&second);
    EXPECT_EQ(group.FindPduByName("P"), &first);
    EXPECT_EQ(group.FindPduByName("p"), nullptr);
    EXPECT_EQ(group.FindPduByName(nullptr), nullptr);
    EXPECT_EQ(group.GetPdu(2), nullptr);
}

// The text follows the code at each change, and Clear brings both back to Undefined and the empty
// string.
TEST(ArxmlModel, PduGroupCodesAndTexts)
{
    ArxmlPduGroup group;
    EXPECT_EQ(group.GetCommunicationDirection(), ArxmlCommunicationDirection::Undefined);
    EXPECT_STREQ(group.GetCommunicationDirectionText(), "");
    EXPECT_EQ(group.GetCommunicationMode(), ArxmlCommunicationMode::Undefined);
    group.SetCommunicationDirection(ArxmlCommunicationDirection::Out);
    EXPECT_STREQ(group.GetCommunicationDirectionText(), "out");
    group.SetCommunicationDirection(ArxmlCommunicationDirection::In);
    EXPECT_STREQ(group.GetCommunicationDirectionText(), "in");
    group.SetCommunicationMode(ArxmlCommunicationMode::Normal);
    EXPECT_STREQ(group.GetCommunicationModeText(), "normal");
    group.SetCommunicationMode(ArxmlCommunicationMode::Measurement);
    EXPECT_STREQ(group.GetCommunicationModeText(), "measurement");
    group.Clear();
    EXPECT_EQ(group.GetCommunicationDirection(), ArxmlCommunicationDirection::Undefined);
    EXPECT_STREQ(group.GetCommunicationModeText(), "");
}

TEST(ArxmlModel, ClusterOwnsItsEcus)
{
    ArxmlCluster cluster;
    EXPECT_EQ(cluster.GetClusterType(), ArxmlClusterType::Undefined);
    auto ecu = std::make_unique<ArxmlEcu>();
    ecu->SetName("E1");
    // Taken before the move for the later comparison, and not to be used once the cluster has been
    // cleared.
    IArxmlEcu* listed = ecu.get();
    cluster.AddEcu(std::move(ecu));
    cluster.SetName("Body");
    cluster.SetBaudrate(500000);
    cluster.SetProtocolName("CAN");
    EXPECT_EQ(cluster.FindEcuByName("E1"), listed);
    // The whole name has to match: "E" is just the beginning of "E1" and finds nothing.
    EXPECT_EQ(cluster.FindEcuByName("E"), nullptr);
    EXPECT_EQ(cluster.GetEcu(1), nullptr);
    // Clear drops the owned ECUs and resets name, baud rate and protocol name as well.
    cluster.Clear();
    EXPECT_EQ(cluster.GetEcuCount(), 0u);
    EXPECT_EQ(cluster.GetBaudrate(), 0u);
    EXPECT_STREQ(cluster.GetProtocolName(), "");
    EXPECT_STREQ(cluster.GetName(), "");
}

} // namespace
