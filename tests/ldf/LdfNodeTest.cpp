// The LDF node model: master and slave nodes, their attributes, composite
// configurations, and the frames and signals as far as the nodes use them.
#include "ldf/LdfConfiguration.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises the node model directly, without LDF text: objects are built in the test, filled
// through setters, read back and cleared. Frames, signals and nodes are locals passed by address,
// so the model only refers to them, while product ids, configurable frames and composite groups
// are handed over as unique_ptr. Optional attributes have a flag and a value that are set
// separately. This helper runs on a new slave and again after Clear, which holds both states to
// the same values; the when text tells which run failed.
void ExpectSlaveDefaults(const LdfSlaveNode& slave, const char* when)
{
    EXPECT_STREQ(slave.GetLinProtocol(), "") << when;
    EXPECT_EQ(slave.GetConfiguredNad(), 0) << when;
    EXPECT_FALSE(slave.HasInitialNad()) << when;
    EXPECT_EQ(slave.GetInitialNad(), 0) << when;
    EXPECT_EQ(slave.GetProductId(), nullptr) << when;
    EXPECT_EQ(slave.GetResponseErrorSignal(), nullptr) << when;
    EXPECT_FALSE(slave.HasFaultStateSignals()) << when;
    EXPECT_EQ(slave.GetFaultStateSignalsCount(), 0u) << when;
    EXPECT_FALSE(slave.IsP2MinGiven()) << when;
    // The getter answers 50 although the flag above is false, so a caller that must tell a default
    // from a given value has to ask the flag. The two timeouts below behave alike with 1000.
    EXPECT_EQ(slave.GetP2Min(), 50.0) << when;
    EXPECT_FALSE(slave.HasStMin()) << when;
    EXPECT_EQ(slave.GetStMin(), 0.0) << when;
    EXPECT_FALSE(slave.HasNAsTimeout()) << when;
    EXPECT_EQ(slave.GetNAsTimeout(), 1000.0) << when;
    EXPECT_FALSE(slave.HasNCrTimeout()) << when;
    EXPECT_EQ(slave.GetNCrTimeout(), 1000.0) << when;
    EXPECT_FALSE(slave.HasResponseTolerance()) << when;
    EXPECT_EQ(slave.GetResponseTolerance(), 0) << when;
    EXPECT_EQ(slave.GetConfigurableFramesCount(), 0u) << when;
    // An index past the end gives null, here index 0 of an empty list.
    EXPECT_EQ(slave.GetConfigurableFrame(0), nullptr) << when;
    EXPECT_FALSE(slave.HasAttributes()) << when;
    EXPECT_EQ(slave.GetDiagnosticAddress(), 0xFFFFFFFFu) << when;
}

// A master's unset values are not uniform: bit length and diagnostic address read as 32 one bits,
// tolerance as 255 and the two times as 0. The setters in the middle move these five away from
// their defaults, so the final checks can only pass if Clear puts them back.
TEST(LdfNode, MasterConstructionAndClear)
{
    LdfMasterNode master("CEM");
    EXPECT_STREQ(master.GetName(), "CEM");
    EXPECT_TRUE(master.IsMaster());
    EXPECT_FALSE(master.IsSlave());
    EXPECT_EQ(master.GetBitLength(), 0xFFFFFFFFu);
    EXPECT_EQ(master.GetTolerant(), 255);
    EXPECT_EQ(master.GetTimeBase(), 0.0);
    EXPECT_EQ(master.GetJitter(), 0.0);
    EXPECT_EQ(master.GetDiagnosticAddress(), 0xFFFFFFFFu);
    master.SetTimeBase(5);
    master.SetJitter(0.1);
    master.SetBitLength(48);
    master.SetTolerant(40);
    master.SetDiagnosticAddress(3);
    // Called through the base interface, Clear has to reach the master's own override; resetting
    // only the shared node part would leave the bit length at 48 and the tolerance at 40.
    static_cast<ILdfNode*>(master.AsInterface())->Clear();
    EXPECT_STREQ(master.GetName(), "");
    EXPECT_EQ(master.GetBitLength(), 0xFFFFFFFFu) << "the interface's Clear is the master's";
    EXPECT_EQ(master.GetTolerant(), 255);
    EXPECT_EQ(master.GetTimeBase(), 0.0);
    EXPECT_EQ(master.GetJitter(), 0.0);
    EXPECT_EQ(master.GetDiagnosticAddress(), 0xFFFFFFFFu);
    // Clearing a master leaves its kind as it was, unlike a slave, whose kind changes.
    EXPECT_TRUE(master.IsMaster());
}

// Moves the values that ExpectSlaveDefaults checks away from their defaults, so that the helper's
// second run proves Clear resets them. A new slave field needs a setter here as well as a line in
// the helper, or its reset goes untested.
TEST(LdfNode, SlaveConstructionAndClear)
{
    LdfSlaveNode slave("Door");
    EXPECT_FALSE(slave.IsMaster());
    EXPECT_TRUE(slave.IsSlave());
    ExpectSlaveDefaults(slave, "new");

    LdfStandardSignal signal("Fault");
    slave.SetHasAttributes();
    slave.SetLinProtocol("2.1");
    slave.SetConfiguredNad(0x10);
    slave.SetHasInitialNad();
    slave.SetInitialNad(0x11);
    slave.SetProductId(std::make_unique<ProductId>(0x1E, 1));
    slave.SetResponseErrorSignal(&signal);
    slave.SetHasFaultStateSignals();
    slave.AddFaultStateSignal(&signal);
    // The null is dropped rather than stored: the two adds leave a count of 1, checked below.
    slave.AddFaultStateSignal(nullptr);
    slave.SetP2MinGiven();
    slave.SetP2Min(10);
    slave.SetHasStMin();
    slave.SetStMin(1);
    slave.SetHasNAsTimeout();
    slave.SetNAsTimeout(900);
    slave.SetHasNCrTimeout();
    slave.SetNCrTimeout(800);
    slave.SetHasResponseTolerance();
    slave.SetResponseTolerance(40);
    slave.AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    EXPECT_EQ(slave.AddConfigurableFrame(nullptr), nullptr);
    slave.SetDiagnosticAddress(2);
    EXPECT_EQ(slave.GetFaultStateSignalsCount(), 1u);
    EXPECT_EQ(slave.GetProductId()->GetSupplierId(), 0x1E);
    EXPECT_EQ(slave.GetResponseErrorSignal(), static_cast<ILdfStandardSignal*>(&signal));

    slave.Clear();
    ExpectSlaveDefaults(slave, "after Clear");
    EXPECT_STREQ(slave.GetName(), "");
    // The kind is state that Clear resets, not a fixed property of the C++ class. Both questions
    // now give the opposite answer, so code that picks a cast by IsSlave must ask before clearing.
    EXPECT_TRUE(slave.IsMaster()) << "a cleared node has the kind of the base";
    EXPECT_FALSE(slave.IsSlave());
}

// Starts from plain ILdfNode pointers and finds the real kind by dynamic_cast: the matching
// interface gives the same object, the other kind gives null. The cast to LdfNode goes from the
// interface back to the implementing class.
TEST(LdfNode, KindsThroughTheirInterfaces)
{
    LdfMasterNode master("M");
    LdfSlaveNode slave("S");
    ILdfNode* masterNode = master.AsInterface();
    ILdfNode* slaveNode = slave.AsInterface();
    EXPECT_EQ(dynamic_cast<ILdfMasterNode*>(masterNode), static_cast<ILdfMasterNode*>(&master));
    EXPECT_EQ(dynamic_cast<ILdfSlaveNode*>(masterNode), nullptr);
    EXPECT_EQ(dynamic_cast<ILdfSlaveNode*>(slaveNode), static_cast<ILdfSlaveNode*>(&slave));
    EXPECT_EQ(dynamic_cast<LdfNode*>(slaveNode), static_cast<LdfNode*>(&slave));
    EXPECT_STREQ(slaveNode->GetName(), "S");
    EXPECT_TRUE(slaveNode->IsSlave());
}

// The entries end up as index 0 with a frame and the number 7 but no id flag, index 1 with id 8
// but no frame, and index 2 with a frame and id 0x10. An entry counts only if its flag is set and
// its frame matches, so F1 yields 0x10 and not 7. 0xFFFF means that nothing matched.
TEST(LdfNode, MessageIdsOfConfigurableFrames)
{
    LdfUnconditionalFrame frame("F1");
    LdfEventTriggeredFrame other("F2");
    LdfSlaveNode slave("S");
    // The slave owns the entry from here on; the returned pointer serves to fill it and stays
    // usable while further entries are added.
    ConfigurableFrame* withoutId = slave.AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    withoutId->SetFrame(&frame);
    withoutId->SetMessageId(7);
    ConfigurableFrame* unresolved = slave.AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    unresolved->SetHasMessageId();
    unresolved->SetMessageId(8);
    ConfigurableFrame* withId = slave.AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    withId->SetFrame(&frame);
    withId->SetHasMessageId();
    withId->SetMessageId(0x10);

    EXPECT_EQ(slave.GetMessageIdOfFrameName("F1"), 0x10) << "the entry without an id is skipped";
    EXPECT_EQ(slave.GetMessageIdOfFrameName("F2"), 0xFFFF);
    // The two lookups treat null differently: as a name it finds nothing, but as a frame it equals
    // the empty frame of the unresolved entry and yields 8 below.
    EXPECT_EQ(slave.GetMessageIdOfFrameName(nullptr), 0xFFFF);
    EXPECT_EQ(slave.GetMessageIdOfFrame(frame.AsInterface()), 0x10);
    EXPECT_EQ(slave.GetMessageIdOfFrame(static_cast<LdfFrame*>(&frame)), 0x10) << "either frame part names it";
    EXPECT_EQ(slave.GetMessageIdOfFrame(other.AsInterface()), 0xFFFF);
    EXPECT_EQ(slave.GetMessageIdOfFrame(nullptr), 8) << "an unresolved entry with an id matches no frame";
    EXPECT_EQ(slave.GetConfigurableFrame(2)->GetFrame(), frame.AsInterface());
    EXPECT_EQ(slave.GetConfigurableFrame(1)->GetFrame(), nullptr);

    withId->Clear();
    EXPECT_EQ(withId->GetFrame(), nullptr);
    EXPECT_FALSE(withId->HasMessageId());
    EXPECT_EQ(withId->GetMessageId(), 0);
}

// Access by index ignores the flag, search by name does not: the same stored signal is found by
// name only after SetHasFaultStateSignals. Adding a signal does not set the flag, so code that
// fills the list has to do both. Names are compared with case.
TEST(LdfNode, FaultStateSignalsNeedTheFlag)
{
    LdfStandardSignal signal("Fault");
    LdfSlaveNode slave("S");
    slave.AddFaultStateSignal(&signal);
    EXPECT_EQ(slave.GetFaultStateSignal(0), static_cast<ILdfStandardSignal*>(&signal));
    EXPECT_EQ(slave.FindFaultStateSignalByName("Fault"), nullptr);
    slave.SetHasFaultStateSignals();
    EXPECT_EQ(slave.FindFaultStateSignalByName("Fault"), static_cast<ILdfStandardSignal*>(&signal));
    EXPECT_EQ(slave.FindFaultStateSignalByName("fault"), nullptr);
}

// Four adds leave two subscribed frames: the second F1 is refused for its name, although it is a
// different object, and null is dropped. F2 therefore sits at index 1, and index 2 is already past
// the end. The published list is separate, so F2 can be in both.
TEST(LdfNode, FramesAndSignalsOfANode)
{
    LdfUnconditionalFrame first("F1");
    LdfUnconditionalFrame sameName("F1");
    LdfUnconditionalFrame second("F2");
    LdfStandardSignal signal("S1");
    LdfSlaveNode node("N");
    node.AddSubscribedFrame(&first);
    node.AddSubscribedFrame(&sameName);
    node.AddSubscribedFrame(nullptr);
    node.AddSubscribedFrame(&second);
    node.AddPublishedFrame(&second);
    node.AddPublishedFrame(nullptr);
    node.AddSubscribedSignal(&signal);
    ASSERT_EQ(node.GetSubscribedFramesCount(), 2u);
    EXPECT_EQ(node.GetSubscribedFrame(0), static_cast<ILdfUnconditionalFrame*>(&first));
    EXPECT_EQ(node.FindSubscribedFrameByName("F1"), static_cast<ILdfUnconditionalFrame*>(&first));
    EXPECT_EQ(node.GetSubscribedFrame(2), nullptr);
    EXPECT_EQ(node.GetPublishedFramesCount(), 1u);
    EXPECT_EQ(node.FindPublishedFrameByName("F2"), static_cast<ILdfUnconditionalFrame*>(&second));
    EXPECT_EQ(node.FindPublishedFrameByName("F1"), nullptr);
    EXPECT_EQ(node.GetSubscribedSignalsCount(), 1u);
    EXPECT_EQ(node.FindSubscribedSignalByName("S1"), static_cast<ILdfStandardSignal*>(&signal));
    EXPECT_EQ(node.GetSubscribedSignal(1), nullptr);
    node.Clear();
    EXPECT_EQ(node.GetSubscribedFramesCount(), 0u);
    EXPECT_EQ(node.GetPublishedFramesCount(), 0u);
    EXPECT_EQ(node.GetSubscribedSignalsCount(), 0u);
}

TEST(LdfNode, ProductId)
{
    ProductId id(0x1E, 0x01);
    EXPECT_FALSE(id.HasVariant());
    id.SetHasVariant();
    id.SetVariant(3);
    EXPECT_TRUE(id.HasVariant());
    EXPECT_EQ(id.GetVariant(), 3);
    id.Clear();
    EXPECT_EQ(id.GetSupplierId(), 0);
    EXPECT_EQ(id.GetFunctionId(), 0);
    EXPECT_FALSE(id.HasVariant());
    EXPECT_EQ(id.GetVariant(), 0);
}

TEST(LdfNode, CompositeConfigurations)
{
    LdfSlaveNode composite("CN");
    LdfSlaveNode a("A");
    LdfSlaveNode b("B");
    LdfConfiguration configuration("Config");
    // This group has no composite node and stands first, so the search for CN has to get past a
    // null node before it reaches the right group.
    configuration.AddCompositeNodeGroup(std::make_unique<CompositeNodeGroup>());
    CompositeNodeGroup* group = configuration.AddCompositeNodeGroup(std::make_unique<CompositeNodeGroup>(&composite));
    EXPECT_EQ(configuration.AddCompositeNodeGroup(nullptr), nullptr);
    group->AddLogicalNode(&a);
    group->AddLogicalNode(nullptr);
    group->AddLogicalNode(&b);
    EXPECT_EQ(configuration.GetCompositeNodeGroupsCount(), 2u);
    EXPECT_EQ(configuration.FindCompositeNodeGroupByName("CN"), group) << "the group without a node is skipped";
    // The search compares the composite node's name only; A is a logical node inside the group and
    // is not found this way.
    EXPECT_EQ(configuration.FindCompositeNodeGroupByName("A"), nullptr);
    EXPECT_EQ(configuration.GetCompositeNodeGroup(0)->GetCompositeNode(), nullptr);
    EXPECT_EQ(group->GetCompositeNode(), composite.AsInterface());
    ASSERT_EQ(group->GetLogicalNodesCount(), 2u);
    EXPECT_EQ(group->GetLogicalNode(1), b.AsInterface());
    EXPECT_EQ(group->GetLogicalNode(2), nullptr);
    EXPECT_EQ(group->FindLogicalNodeByName("A"), a.AsInterface());
    // Clearing the group drops its references but leaves the group in the configuration. The
    // configuration owns it, so the group pointer is not used once configuration.Clear has run.
    group->Clear();
    EXPECT_EQ(group->GetCompositeNode(), nullptr);
    EXPECT_EQ(group->GetLogicalNodesCount(), 0u);
    configuration.Clear();
    EXPECT_STREQ(configuration.GetName(), "");
    EXPECT_EQ(configuration.GetCompositeNodeGroupsCount(), 0u);
    EXPECT_STREQ(a.GetName(), "A") << "the nodes are not the configuration's";
}

// Clear turns the type into None while the C++ class stays what it was, so a cast chosen by
// GetType has to be chosen before clearing. Frame and signal are cleared through their interfaces,
// event and diagnostic directly, with the same effect.
TEST(LdfNode, FramesAndSignalsClearToNoKind)
{
    LdfUnconditionalFrame frame("F1");
    frame.SetId(5);
    frame.SetDynamic();
    LdfEventTriggeredFrame event("E");
    LdfStandardSignal signal("S");
    LdfDiagnosticSignal diagnostic("D");
    signal.SetFrame(&frame);
    EXPECT_EQ(frame.GetType(), LdfFrameType::Unconditional);
    EXPECT_EQ(event.GetType(), LdfFrameType::EventTriggered);
    EXPECT_EQ(signal.GetType(), LdfSignalType::Standard);
    EXPECT_EQ(diagnostic.GetType(), LdfSignalType::Diagnostic);
    frame.AsInterface()->Clear();
    event.Clear();
    signal.AsInterface()->Clear();
    diagnostic.Clear();
    EXPECT_EQ(frame.GetType(), LdfFrameType::None);
    EXPECT_EQ(frame.GetId(), 0);
    EXPECT_FALSE(frame.IsDynamic());
    EXPECT_STREQ(frame.GetName(), "");
    EXPECT_EQ(event.GetType(), LdfFrameType::None);
    EXPECT_EQ(signal.GetType(), LdfSignalType::None);
    EXPECT_EQ(signal.GetFrame(), nullptr);
    EXPECT_EQ(diagnostic.GetType(), LdfSignalType::None);
}

} // namespace
