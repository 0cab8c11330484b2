// The LDF file object: its lists, views, look-ups, adders and Clear.
#include "ldf/LdfConfiguration.h"
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalGroup.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSignalGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Creates a named object on the heap and hands it over as a unique_ptr, the form in which the
// file's typed adders take ownership. They return a raw pointer to the same object, which the
// tests use only while the file still holds it. T needs a constructor that accepts a std::string.
template <class T>
std::unique_ptr<T> Named(const char* name)
{
    return std::make_unique<T>(std::string(name));
}

// One row of the table of counters. The name goes into the failure message, because the same
// EXPECT_EQ runs for every row and the line number alone would not tell which counter failed.
struct CountCase {
    const char* name;
    // Converts each getter's result to size_t, so a single comparison with 0u serves all rows.
    std::function<size_t(const NetConfigLdfFile&)> count;
};

// ExpectEmpty walks this table for a new file and for a cleared one, so a counter added here is
// checked in both states. Totals and their mapped and unmapped parts have separate rows, since
// each comes from its own getter.
const CountCase kCounts[] = {
    {"comments", [](const NetConfigLdfFile& f) { return f.GetCommentsCount(); }},
    {"signals", [](const NetConfigLdfFile& f) { return f.GetSignalsCount(); }},
    {"mapped signals", [](const NetConfigLdfFile& f) { return f.GetMappedSignalsCount(); }},
    {"unmapped signals", [](const NetConfigLdfFile& f) { return f.GetUnmappedSignalsCount(); }},
    {"mapped standard", [](const NetConfigLdfFile& f) { return f.GetMappedStandardSignalsCount(); }},
    {"unmapped standard", [](const NetConfigLdfFile& f) { return f.GetUnmappedStandardSignalsCount(); }},
    {"standard signals", [](const NetConfigLdfFile& f) { return f.GetStandardSignalsCount(); }},
    {"frames", [](const NetConfigLdfFile& f) { return f.GetFramesCount(); }},
    {"unconditional", [](const NetConfigLdfFile& f) { return f.GetUnconditionalFramesCount(); }},
    {"sporadic", [](const NetConfigLdfFile& f) { return f.GetSporadicFramesCount(); }},
    {"event-triggered", [](const NetConfigLdfFile& f) { return f.GetEventTriggeredFramesCount(); }},
    {"diagnostic frames", [](const NetConfigLdfFile& f) { return f.GetDiagnosticFramesCount(); }},
    {"mapped diagnostic", [](const NetConfigLdfFile& f) { return f.GetMappedDiagnosticSignalsCount(); }},
    {"unmapped diagnostic", [](const NetConfigLdfFile& f) { return f.GetUnmappedDiagnosticSignalsCount(); }},
    {"diagnostic signals", [](const NetConfigLdfFile& f) { return f.GetDiagnosticSignalsCount(); }},
    {"nodes", [](const NetConfigLdfFile& f) { return f.GetNodesCount(); }},
    {"slaves", [](const NetConfigLdfFile& f) { return f.GetSlaveNodesCount(); }},
    {"configurations", [](const NetConfigLdfFile& f) { return f.GetConfigurationsCount(); }},
    {"schedule tables", [](const NetConfigLdfFile& f) { return f.GetScheduleTablesCount(); }},
    {"tasks", [](const NetConfigLdfFile& f) { return f.GetScheduleTableTasksCount(); }},
    {"signal groups", [](const NetConfigLdfFile& f) { return f.GetSignalGroupsCount(); }},
    {"encoding types", [](const NetConfigLdfFile& f) { return f.GetSignalEncodingTypesCount(); }},
    {"representations", [](const NetConfigLdfFile& f) { return f.GetSignalRepresentationsCount(); }},
};

// Checks the state that a new file and a cleared file share; when tells the two apart in the
// messages. EXPECT rather than ASSERT lets one run report all deviations. The log is left out
// because it survives Clear, and the pending lists are checked by the Clear test itself.
void ExpectEmpty(const NetConfigLdfFile& file, const char* when)
{
    for (const CountCase& c : kCounts) {
        EXPECT_EQ(c.count(file), 0u) << c.name << " " << when;
    }
    EXPECT_EQ(file.GetMasterNode(), nullptr) << when;
    EXPECT_EQ(file.GetFirstNode(), nullptr) << when;
    EXPECT_EQ(file.GetLastNode(), nullptr) << when;
    // The answer without a master has to be -1, since 0 is a valid position in the node list.
    EXPECT_EQ(file.GetMasterNodeIndex(), -1) << when;
    // The empty state reports 255 here, not 0, both at the start and after Clear.
    EXPECT_EQ(file.GetErrorCode(), 255) << when;
    // EXPECT_STREQ treats a null pointer and an empty string as different, so these getters must
    // return a real empty string when nothing is set. The path is the one wide string among them.
    EXPECT_STREQ(file.GetPath(), L"") << when;
    EXPECT_STREQ(file.GetNetworkName(), "") << when;
    EXPECT_STREQ(file.GetProtocolVersion(), "") << when;
    EXPECT_STREQ(file.GetLanguageVersion(), "") << when;
    EXPECT_STREQ(file.GetFileRevision(), "") << when;
    EXPECT_STREQ(file.GetChannelName(), "") << when;
    EXPECT_EQ(file.GetSpeed(), 0.0) << when;
    // An empty file counts as loaded. A failed Load turns this false, as the Clear test shows, so
    // Clear has to set it back to true.
    EXPECT_TRUE(file.IsLoaded()) << when;
    EXPECT_FALSE(file.HasBigEndianSignals()) << when;
    EXPECT_FALSE(file.HasDiagnosticAddresses()) << when;
    EXPECT_FALSE(file.HasDiagnosticSignals()) << when;
    EXPECT_FALSE(file.GetSignalsWorkingFlag()) << when;
    EXPECT_FALSE(file.GetFramesWorkingFlag()) << when;
    EXPECT_EQ(file.GetSection(), LdfSection::None) << when;
}

TEST(NetConfigLdfFile, NewObject)
{
    NetConfigLdfFile file;
    EXPECT_STREQ(file.GetVersion(), "1.44");
    EXPECT_EQ(file.GetType(), NetFileType::Ldf);
    EXPECT_STREQ(file.GetLog(), "");
    EXPECT_STREQ(file.Dump(), "");
    ExpectEmpty(file, "new");
    // On an empty list index 0 is already past the end; the accessors answer null for it, and the
    // look-ups do the same for a null name or an id without a frame.
    EXPECT_EQ(file.GetNode(0), nullptr);
    EXPECT_EQ(file.GetComment(0), nullptr);
    EXPECT_EQ(file.FindNodeByName(nullptr), nullptr);
    EXPECT_EQ(file.FindUnconditionalFrameById(0), nullptr);
}

// The signal and the frame exist, so the refusals below cannot come from an unknown name: what is
// absent is a path. Each edit must return false and leave the object in memory as it was.
TEST(NetConfigLdfFile, EditsWithoutPathChangeNothing)
{
    NetConfigLdfFile file;
    file.AddStandardSignal(Named<LdfStandardSignal>("S1"));
    file.AddUnconditionalFrame(Named<LdfUnconditionalFrame>("F1"));
    const uint16_t values[] = {1, 2};
    EXPECT_FALSE(file.RenameSignal("S1", "S2"));
    EXPECT_FALSE(file.SetSignalSize("S1", 8));
    EXPECT_FALSE(file.SetSignalInitialValues("S1", values, 2));
    EXPECT_FALSE(file.SetSignalInitialValue("S1", 1, 0));
    EXPECT_FALSE(file.SetSignalOffset("S1", 3));
    EXPECT_FALSE(file.RenameFrame("F1", "F2"));
    EXPECT_FALSE(file.SetFrameSize("F1", 2));
    EXPECT_FALSE(file.SetFrameId("F1", 5));
    // The old names still lead to the objects, so a refused rename has not been carried out
    // halfway.
    EXPECT_NE(file.FindStandardSignalByName("S1"), nullptr);
    EXPECT_NE(file.FindUnconditionalFrameByName("F1"), nullptr);

    // Size and id keep their initial 0 although 8 and 5 were asked for above.
    EXPECT_EQ(file.FindStandardSignalByName("S1")->GetSize(), 0);
    EXPECT_EQ(file.FindUnconditionalFrameByName("F1")->GetId(), 0);

    // The folder does not exist, so the file cannot be written; SaveAs has to report this by its
    // result and in the log instead of throwing.
    EXPECT_FALSE(file.SaveAs("/nonexistent-folder/never-written.ldf"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the message may vary.
    EXPECT_EQ(std::string(file.GetLog()).rfind("ERROR: LDF file not saved: ", 0), 0u) << file.GetLog();
    // The path is kept as given even though its folder does not exist. Save now has a target, and
    // fails because that target cannot be written.
    file.SetPath(L"/nonexistent-folder/x.ldf");
    EXPECT_STREQ(file.GetPath(), L"/nonexistent-folder/x.ldf");
    EXPECT_FALSE(file.Save());
}

// The nodes stand in the order S1, M1, M2. The master pointer follows the master added last (M2,
// position 2), while the master index gives the first node that answers as a master (M1, position
// 1). The two can therefore name different nodes, and code must not use one to derive the other.
TEST(NetConfigLdfFile, LaterMasterReplacesTheMasterPointer)
{
    NetConfigLdfFile file;
    LdfNode* slave = file.AddNode(Named<LdfSlaveNode>("S1"));
    LdfNode* first = file.AddNode(Named<LdfMasterNode>("M1"));
    LdfNode* second = file.AddNode(Named<LdfMasterNode>("M2"));
    // A null node is refused and takes no position, which is why the count below is 3 and not 4.
    EXPECT_EQ(file.AddNode(nullptr), nullptr);
    ASSERT_EQ(file.GetNodesCount(), 3u);
    // AddNode returns the internal node type, so the pointer is cast to the master type before it
    // is compared. Where a getter returns the public interface, AsInterface gives the matching
    // pointer.
    EXPECT_EQ(file.GetMasterNode(), dynamic_cast<LdfMasterNode*>(second));
    EXPECT_EQ(file.GetMasterNodeIndex(), 1);
    EXPECT_EQ(file.GetNodeIndex(first->AsInterface()), 1);
    EXPECT_EQ(file.GetFirstNode(), slave->AsInterface());
    EXPECT_EQ(file.GetLastNode(), second->AsInterface());
    // This has to be an ASSERT, because the next line dereferences the first slave.
    ASSERT_EQ(file.GetSlaveNodesCount(), 1u);
    EXPECT_STREQ(file.GetSlaveNode(0)->GetName(), "S1");
    EXPECT_EQ(file.GetSlaveNode(1), nullptr);

    // One node, one pointer: through the node list and through its kind.
    ILdfNode* listed = file.GetNode(2);
    EXPECT_EQ(listed, static_cast<ILdfNode*>(file.GetMasterNode()));
    EXPECT_EQ(dynamic_cast<ILdfMasterNode*>(listed), file.GetMasterNode());
    // A cast to the wrong kind gives null, so a caller that holds only a listed node can find out
    // its kind this way.
    EXPECT_EQ(dynamic_cast<ILdfSlaveNode*>(listed), nullptr);
    EXPECT_EQ(dynamic_cast<ILdfSlaveNode*>(file.GetNode(0)), file.GetSlaveNode(0));
    EXPECT_EQ(file.GetSlaveNodeIndex(file.GetSlaveNode(0)), 0);
}

// After Clear a slave object answers IsMaster with true. The master index and the slave view go by
// that answer, whereas the master pointer goes by the type of the object. This one node therefore
// has master index 0, no master pointer and no place among the slaves.
TEST(NetConfigLdfFile, ClearedSlaveIsNoMasterNode)
{
    NetConfigLdfFile file;
    auto cleared = Named<LdfSlaveNode>("S1");
    cleared->Clear();
    // Clear also drops the name, so it is given again before the node is added.
    cleared->SetName("S1");
    file.AddNode(std::move(cleared));
    EXPECT_EQ(file.GetMasterNodeIndex(), 0) << "the node answers IsMaster";
    EXPECT_EQ(file.GetMasterNode(), nullptr) << "but only a master node object becomes the master";
    EXPECT_EQ(file.GetSlaveNodesCount(), 0u);
}

// AB and "ab " are decoys: a comparison that ignored case would take the first, one that trimmed
// blanks the second. Both must be passed over, and before the exact name is added the answer is
// null.
TEST(NetConfigLdfFile, FindByNameIsExactAndTheFirstWins)
{
    NetConfigLdfFile file;
    file.AddNode(Named<LdfSlaveNode>("AB"));
    file.AddNode(Named<LdfSlaveNode>("ab "));
    EXPECT_EQ(file.FindNodeByName("ab"), nullptr);
    EXPECT_EQ(file.FindSlaveNodeByName("ab"), nullptr);
    LdfNode* first = file.AddNode(Named<LdfMasterNode>("ab"));
    file.AddNode(Named<LdfSlaveNode>("ab"));
    EXPECT_EQ(file.FindNodeByName("ab"), first->AsInterface());
    EXPECT_EQ(file.LookupNode("ab"), first);
    // Positions in the slave view skip the master. The nodes are AB, "ab ", the master ab and the
    // slave ab, so the last one is node 3 but slave 2.
    EXPECT_EQ(file.FindSlaveNodeByName("ab"), file.GetSlaveNode(2)) << "the first slave of the name";
    EXPECT_EQ(file.FindNodeByName(nullptr), nullptr);
}

// The nodes are cleared through the pointers the file gave out, without a call on the file itself.
// Look-ups must therefore compare the names as they are now; a name index filled when the nodes
// were added would still find the cleared one.
TEST(NetConfigLdfFile, LookUpsFollowAnObjectClearedThroughItsInterface)
{
    NetConfigLdfFile file;
    file.AddNode(Named<LdfSlaveNode>("Door"));
    LdfNode* later = file.AddNode(Named<LdfSlaveNode>("Door"));
    file.GetNode(0)->Clear();
    EXPECT_EQ(file.FindNodeByName("Door"), later->AsInterface());
    // An empty name is looked up like any other and finds the node whose name Clear removed.
    EXPECT_EQ(file.FindNodeByName(""), file.GetNode(0));
    file.GetNode(1)->Clear();
    EXPECT_EQ(file.FindNodeByName("Door"), nullptr);
}

// A signal is registered twice: the typed adder takes ownership and fills the list of its kind,
// then AddSignal enters the same object in the common list. Whether it counts as mapped depends on
// the frame it has at the time of the question, so SetFrame changes the counts without a further
// call on the file.
TEST(NetConfigLdfFile, SignalViewsAndMappedCounts)
{
    NetConfigLdfFile file;
    LdfUnconditionalFrame* frame = file.AddUnconditionalFrame(Named<LdfUnconditionalFrame>("F1"));
    LdfDiagnosticFrame* request = file.AddDiagnosticFrame(Named<LdfDiagnosticFrame>("MasterReq"));
    LdfStandardSignal* mapped = file.AddStandardSignal(Named<LdfStandardSignal>("AB"));
    LdfStandardSignal* unmapped = file.AddStandardSignal(Named<LdfStandardSignal>("ab "));
    LdfDiagnosticSignal* diagnostic = file.AddDiagnosticSignal(Named<LdfDiagnosticSignal>("MasterReqB0"));
    EXPECT_EQ(file.AddStandardSignal(nullptr), nullptr);
    // The casts give the braced list one element type; it could not be deduced from pointers to
    // two different signal classes.
    for (LdfSignal* signal : {static_cast<LdfSignal*>(mapped), static_cast<LdfSignal*>(unmapped),
             static_cast<LdfSignal*>(diagnostic)}) {
        file.AddSignal(signal);
    }
    file.AddSignal(nullptr);
    // Only AB gets a frame here. Of the three signals one is then mapped and two are not, namely
    // one standard and one diagnostic. Giving the diagnostic signal a frame below shifts the
    // totals to 2 and 1.
    mapped->SetFrame(frame);
    EXPECT_EQ(file.GetSignalsCount(), 3u);
    EXPECT_EQ(file.GetMappedStandardSignalsCount(), 1u);
    EXPECT_EQ(file.GetUnmappedStandardSignalsCount(), 1u);
    EXPECT_EQ(file.GetMappedDiagnosticSignalsCount(), 0u);
    EXPECT_EQ(file.GetUnmappedDiagnosticSignalsCount(), 1u);
    EXPECT_EQ(file.GetMappedSignalsCount(), 1u);
    EXPECT_EQ(file.GetUnmappedSignalsCount(), 2u);
    diagnostic->SetFrame(request);
    EXPECT_EQ(file.GetMappedSignalsCount(), 2u);
    EXPECT_EQ(file.GetUnmappedSignalsCount(), 1u);

    EXPECT_EQ(file.FindSignalByName("ab"), nullptr) << "neither AB nor ab followed by a blank";
    EXPECT_EQ(file.FindStandardSignalByName("ab"), nullptr);
    EXPECT_EQ(file.FindSignalByName("MasterReqB0"), file.GetSignal(2));
    EXPECT_EQ(file.GetSignal(2), static_cast<ILdfSignal*>(file.GetDiagnosticSignal(0)));
    EXPECT_EQ(file.GetSignal(0), static_cast<ILdfSignal*>(file.GetStandardSignal(0)));
    // An index belongs to the list it was asked from: this signal is number 2 among all signals
    // but number 0 among the diagnostic ones.
    EXPECT_EQ(file.GetSignalIndex(file.GetDiagnosticSignal(0)), 2);
    EXPECT_EQ(file.GetStandardSignalIndex(file.GetStandardSignal(1)), 1);
    EXPECT_EQ(file.GetDiagnosticSignalIndex(file.FindDiagnosticSignalByName("MasterReqB0")), 0);
    EXPECT_EQ(file.GetSignal(3), nullptr);
    EXPECT_EQ(file.GetSignal(0)->GetType(), LdfSignalType::Standard);
    EXPECT_EQ(file.GetSignal(2)->GetType(), LdfSignalType::Diagnostic);
    EXPECT_EQ(file.LookupStandardSignal("AB"), mapped);
    EXPECT_EQ(file.LookupDiagnosticSignal("MasterReqB0"), diagnostic);
}

// F1 and F2 share the id 0x10 on purpose, to show that a look-up by id returns the earlier one. As
// with signals, each frame goes first to the adder of its kind and then through AddFrame into the
// common list.
TEST(NetConfigLdfFile, FrameKindsAndTheirViews)
{
    NetConfigLdfFile file;
    auto first = Named<LdfUnconditionalFrame>("F1");
    first->SetId(0x10);
    auto second = Named<LdfUnconditionalFrame>("F2");
    second->SetId(0x10);
    auto event = Named<LdfEventTriggeredFrame>("ETF");
    event->SetId(0x3A);
    auto request = Named<LdfDiagnosticFrame>("MasterReq");
    request->SetId(0x3C);
    // The elements of a braced list are evaluated from left to right, so the frames are added in
    // the order written, and the positions tested below rely on that. Naming the element type
    // converts the four frame classes to their common base.
    for (LdfFrame* frame : std::initializer_list<LdfFrame*>{
             file.AddUnconditionalFrame(std::move(first)), file.AddUnconditionalFrame(std::move(second)),
             file.AddSporadicFrame(Named<LdfSporadicFrame>("SF")), file.AddEventTriggeredFrame(std::move(event)),
             file.AddDiagnosticFrame(std::move(request))}) {
        file.AddFrame(frame);
    }
    file.AddFrame(nullptr);
    // The loop below dereferences five frames, so the test must stop here if the count differs. It
    // also shows that the null frame was not entered.
    ASSERT_EQ(file.GetFramesCount(), 5u);
    const LdfFrameType types[] = {LdfFrameType::Unconditional, LdfFrameType::Unconditional, LdfFrameType::Sporadic,
        LdfFrameType::EventTriggered, LdfFrameType::Diagnostic};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(file.GetFrame(i)->GetType(), types[i]) << i;
        EXPECT_EQ(file.GetFrameIndex(file.GetFrame(i)), static_cast<int32_t>(i)) << i;
    }
    EXPECT_EQ(file.GetFrame(0), static_cast<ILdfFrame*>(file.GetUnconditionalFrame(0)));
    EXPECT_EQ(file.GetFrame(2), static_cast<ILdfFrame*>(file.GetSporadicFrame(0)));
    EXPECT_EQ(file.FindFrameByName("ETF"), static_cast<ILdfFrame*>(file.GetEventTriggeredFrame(0)));
    EXPECT_EQ(file.FindUnconditionalFrameById(0x10), file.GetUnconditionalFrame(0)) << "the first of the id";
    EXPECT_EQ(file.FindUnconditionalFrameById(0x11), nullptr);
    EXPECT_EQ(file.FindEventTriggeredFrameById(0x3A), file.GetEventTriggeredFrame(0));
    EXPECT_EQ(file.FindDiagnosticFrameById(0x3C), file.GetDiagnosticFrame(0));
    EXPECT_EQ(file.FindDiagnosticFrameById(0x3D), nullptr);
    EXPECT_EQ(file.FindSporadicFrameByName("SF"), file.GetSporadicFrame(0));
    EXPECT_EQ(file.GetUnconditionalFrameIndex(file.GetUnconditionalFrame(1)), 1);
    EXPECT_EQ(file.GetSporadicFrameIndex(file.GetSporadicFrame(0)), 0);
    EXPECT_EQ(file.GetEventTriggeredFrameIndex(file.GetEventTriggeredFrame(0)), 0);
    EXPECT_EQ(file.GetDiagnosticFrameIndex(file.GetDiagnosticFrame(0)), 0);
    // SF exists, but as a sporadic frame; a look-up of one kind does not see the others.
    EXPECT_EQ(file.FindUnconditionalFrameByName("SF"), nullptr);

    // A frame whose id changed behind the file is not found by its old id.
    file.LookupUnconditionalFrame("F1")->SetId(0x20);
    // F2 was hidden behind F1 as long as both had the id 0x10. With F1 moved to 0x20, F2 is the
    // first match.
    EXPECT_EQ(file.FindUnconditionalFrameById(0x10), file.GetUnconditionalFrame(1));
    EXPECT_EQ(file.FindUnconditionalFrameById(0x20), file.GetUnconditionalFrame(0));
}

// The stranger has the same name as the file's own node, so an index found by comparing names
// would be 0. Objects are compared by identity, and both a foreign object and null give -1.
TEST(NetConfigLdfFile, IndexOfStrangersAndNull)
{
    NetConfigLdfFile file;
    NetConfigLdfFile other;
    file.AddNode(Named<LdfSlaveNode>("S1"));
    LdfNode* stranger = other.AddNode(Named<LdfSlaveNode>("S1"));
    file.AddUnconditionalFrame(Named<LdfUnconditionalFrame>("F1"));
    EXPECT_EQ(file.GetNodeIndex(stranger->AsInterface()), -1);
    EXPECT_EQ(file.GetNodeIndex(nullptr), -1);
    EXPECT_EQ(file.GetSlaveNodeIndex(other.GetSlaveNode(0)), -1);
    EXPECT_EQ(file.GetFrameIndex(nullptr), -1);
    EXPECT_EQ(file.GetUnconditionalFrameIndex(nullptr), -1);
    EXPECT_EQ(file.GetSignalIndex(nullptr), -1);
    EXPECT_EQ(file.GetConfigurationIndex(nullptr), -1);
}

TEST(NetConfigLdfFile, OtherListsAndTheirLookUps)
{
    NetConfigLdfFile file;
    file.AddConfiguration(Named<LdfConfiguration>("C1"));
    LdfScheduleTable* normal = file.AddScheduleTable(Named<LdfScheduleTable>("Normal"));
    LdfScheduleTable* diagnostic = file.AddScheduleTable(Named<LdfScheduleTable>("Diag"));
    normal->AddTask(std::make_unique<Task>());
    normal->AddTask(std::make_unique<Task>());
    diagnostic->AddTask(std::make_unique<Task>());
    EXPECT_EQ(normal->AddTask(nullptr), nullptr);
    file.AddSignalGroup(Named<LdfSignalGroup>("G1"));
    file.AddSignalEncodingType(Named<LdfSignalEncodingType>("E1"));
    file.AddSignalRepresentation(std::make_unique<LdfSignalRepresentation>());
    EXPECT_EQ(file.AddSignalRepresentation(nullptr), nullptr);

    // The count is the sum over all tables, 2 tasks in Normal plus 1 in Diag. The null task
    // refused above does not add to it.
    EXPECT_EQ(file.GetScheduleTableTasksCount(), 3u);
    EXPECT_EQ(file.FindScheduleTableByName("Diag"), file.GetScheduleTable(1));
    EXPECT_EQ(file.GetScheduleTableIndex(file.GetScheduleTable(1)), 1);
    EXPECT_EQ(file.FindConfigurationByName("C1"), file.GetConfiguration(0));
    EXPECT_EQ(file.GetConfigurationIndex(file.GetConfiguration(0)), 0);
    EXPECT_EQ(file.FindSignalGroupByName("G1"), file.GetSignalGroup(0));
    EXPECT_EQ(file.GetSignalGroupIndex(file.GetSignalGroup(0)), 0);
    EXPECT_EQ(file.FindSignalEncodingTypeByName("E1"), file.GetSignalEncodingType(0));
    EXPECT_EQ(file.GetSignalEncodingTypeIndex(file.GetSignalEncodingType(0)), 0);
    EXPECT_EQ(file.LookupSignalEncodingType("E1"), file.GetSignalEncodingType(0));
    EXPECT_NE(file.GetSignalRepresentation(0), nullptr);
    EXPECT_EQ(file.GetSignalRepresentation(1), nullptr);
}

TEST(NetConfigLdfFile, FindSlaveNodeByNad)
{
    NetConfigLdfFile file;
    // The downcast is valid because the node was created as an LdfSlaveNode one step earlier. The
    // NAD is set only after adding, so the look-up must read it from the node, and of two equal
    // NADs the first slave wins.
    auto* first = static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>("S1")));
    auto* second = static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>("S2")));
    first->SetConfiguredNad(0x10);
    second->SetConfiguredNad(0x10);
    EXPECT_EQ(file.FindSlaveNodeByNad(0x10), file.GetSlaveNode(0));
    EXPECT_EQ(file.FindSlaveNodeByNad(0x11), nullptr);
}

// A pending reference pairs a name with a raw pointer to the object that waits for it. The targets
// here are local variables, so the file may only point to them and must never delete them.
TEST(NetConfigLdfFile, PendingReferencesMoveIn)
{
    NetConfigLdfFile file;
    LdfSlaveNode slave("S1");
    ConfigurableFrame entry;
    LdfPendingFrame frame(std::string("F1"), &entry);
    LdfPendingSignal error("RespErr", &slave);
    LdfPendingSignal fault(std::string("Fault"), &slave);
    file.AddPendingConfigurableFrame(std::move(frame));
    file.AddPendingResponseErrorSignal(std::move(error));
    file.AddPendingFaultStateSignal(std::move(fault));
    // A move has to leave the source with an empty name and a null target. A memberwise move would
    // not ensure this, since it merely copies a raw pointer and leaves a moved-from string
    // unspecified.
    for (const auto* reference : {&error, &fault}) {
        EXPECT_EQ(reference->name, "");
        EXPECT_EQ(reference->target, nullptr);
    }
    EXPECT_EQ(frame.name, "");
    EXPECT_EQ(frame.target, nullptr);
    ASSERT_EQ(file.GetPendingConfigurableFrames().size(), 1u);
    EXPECT_EQ(file.GetPendingConfigurableFrames()[0].name, "F1");
    EXPECT_EQ(file.GetPendingConfigurableFrames()[0].target, &entry);
    ASSERT_EQ(file.GetPendingResponseErrorSignals().size(), 1u);
    EXPECT_EQ(file.GetPendingResponseErrorSignals()[0].name, "RespErr");
    ASSERT_EQ(file.GetPendingFaultStateSignals().size(), 1u);
    EXPECT_EQ(file.GetPendingFaultStateSignals()[0].target, &slave);
    // A null name is accepted and becomes an empty one; passing it straight to std::string would
    // be undefined behaviour.
    EXPECT_EQ(LdfPendingSignal(nullptr, &slave).name, "");
}

TEST(NetConfigLdfFile, ClearEmptiesAllButTheLogsAndTheDynamicIds)
{
    NetConfigLdfFile file;
    // The failed Load comes first because it supplies two things the test needs: a log that is not
    // empty and a loaded flag that is false.
    EXPECT_FALSE(file.Load("/nonexistent/quarvel/bus.ldf"));
    const std::string log = file.GetLog();
    // With an empty log the comparison after Clear would prove nothing.
    ASSERT_NE(log, "");
    EXPECT_FALSE(file.IsLoaded());
    // The calls from here to Clear move fields, flags and lists away from their empty values, so
    // ExpectEmpty can detect one that Clear leaves behind. A member added to the file should get a
    // value here too.
    file.AddComment("/* c */");
    file.SetNetworkName("Net");
    file.SetProtocolVersion("2.1");
    file.SetLanguageVersion("2.1");
    file.SetFileRevision("1");
    file.SetSpeed(19.2);
    file.SetChannelName("C");
    file.SetBigEndianSignals();
    file.SetDiagnosticAddressesSeen();
    file.SetDiagnosticSignalsSeen();
    file.SetSignalsWorkingFlag(true);
    file.SetFramesWorkingFlag(true);
    file.SetSection(LdfSection::Frames);
    auto* slave = static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>("S1")));
    ConfigurableFrame* entry = slave->AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    file.AddNode(Named<LdfMasterNode>("M1"));
    LdfStandardSignal* signal = file.AddStandardSignal(Named<LdfStandardSignal>("S"));
    file.AddSignal(signal);
    file.AddDiagnosticSignal(Named<LdfDiagnosticSignal>("D"));
    file.AddFrame(file.AddUnconditionalFrame(Named<LdfUnconditionalFrame>("F")));
    file.AddFrame(file.AddSporadicFrame(Named<LdfSporadicFrame>("SF")));
    file.AddFrame(file.AddEventTriggeredFrame(Named<LdfEventTriggeredFrame>("ETF")));
    file.AddFrame(file.AddDiagnosticFrame(Named<LdfDiagnosticFrame>("MasterReq")));
    file.AddConfiguration(Named<LdfConfiguration>("C"));
    file.AddScheduleTable(Named<LdfScheduleTable>("T"))->AddTask(std::make_unique<Task>());
    file.AddSignalGroup(Named<LdfSignalGroup>("G"));
    file.AddSignalEncodingType(Named<LdfSignalEncodingType>("E"));
    file.AddSignalRepresentation(std::make_unique<LdfSignalRepresentation>());
    // These references point into the slave and its entry, both of which Clear destroys. They must
    // be dropped together with the nodes, or a later pass would write through dangling pointers.
    file.AddPendingConfigurableFrame(LdfPendingFrame("F", entry));
    file.AddPendingResponseErrorSignal(LdfPendingSignal("S", slave));
    file.AddPendingFaultStateSignal(LdfPendingSignal("S", slave));
    file.AddPendingDynamicFrame(58);

    file.Clear();
    ExpectEmpty(file, "after Clear");
    EXPECT_EQ(file.GetLog(), log);
    EXPECT_TRUE(file.GetPendingConfigurableFrames().empty()) << "its target is gone";
    EXPECT_TRUE(file.GetPendingResponseErrorSignals().empty());
    EXPECT_TRUE(file.GetPendingFaultStateSignals().empty());
    // The dynamic ids are plain numbers that point to nothing, so they can outlive the objects,
    // and Clear keeps them.
    EXPECT_EQ(file.GetPendingDynamicFrames(), std::vector<uint8_t>{58});
    EXPECT_EQ(file.FindNodeByName("S1"), nullptr);
    EXPECT_EQ(file.LookupFrame("F"), nullptr);
    // Passes after a Clear touch nothing that is gone.
    file.ResolveConfigurableFrames();
    file.MarkDynamicFrames();
    // No frame is left that 58 could mark, yet the pass uses up the id all the same.
    EXPECT_TRUE(file.GetPendingDynamicFrames().empty());
}

// References are stored before the frames they name exist, and the two passes connect them
// afterwards: one finds entries' frames by name, the other finds unconditional frames by id. Both
// must run after the frames have been added.
TEST(NetConfigLdfFile, ResolutionPasses)
{
    NetConfigLdfFile file;
    auto* slave = static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>("S1")));
    ConfigurableFrame* known = slave->AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    ConfigurableFrame* unknown = slave->AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    file.AddPendingConfigurableFrame(LdfPendingFrame("ETF", known));
    file.AddPendingConfigurableFrame(LdfPendingFrame("Nothing", unknown));
    // This frame is also entered in the common list, where the test expects the resolved entry to
    // point. The unconditional frames below are only in the list of their kind, which is enough
    // for marking by id.
    file.AddFrame(file.AddEventTriggeredFrame(Named<LdfEventTriggeredFrame>("ETF")));
    auto id58 = Named<LdfUnconditionalFrame>("F58");
    id58->SetId(58);
    auto again58 = Named<LdfUnconditionalFrame>("G58");
    again58->SetId(58);
    auto id60 = Named<LdfUnconditionalFrame>("F60");
    id60->SetId(60);
    LdfUnconditionalFrame* frame58 = file.AddUnconditionalFrame(std::move(id58));
    LdfUnconditionalFrame* other58 = file.AddUnconditionalFrame(std::move(again58));
    LdfUnconditionalFrame* frame60 = file.AddUnconditionalFrame(std::move(id60));
    file.AddPendingDynamicFrame(58);
    file.AddPendingDynamicFrame(59);

    file.ResolveConfigurableFrames();
    file.MarkDynamicFrames();
    EXPECT_EQ(known->GetFrame(), file.GetFrame(0));
    // A name without a frame leaves the entry's frame null, and the reference is still removed
    // from the pending list.
    EXPECT_EQ(unknown->GetFrame(), nullptr);
    EXPECT_TRUE(file.GetPendingConfigurableFrames().empty());
    EXPECT_TRUE(frame58->IsDynamic());
    // Two frames have the id 58 but only the first is marked. The id 59 matches no frame and is
    // passed over, and the frame with id 60 was never requested.
    EXPECT_FALSE(other58->IsDynamic());
    EXPECT_FALSE(frame60->IsDynamic());

    // The name is what follows the last slash, without the .ldf ending. A backslash does not
    // separate folders here, so the second path loses only its ending, and a path without an
    // ending is taken whole.
    const struct {
        const wchar_t* path;
        const char* name;
    } paths[] = {
        {L"/data/lin/BodyNet.ldf", "BodyNet"},
        {L"C:\\lin\\Body.ldf", "C:\\lin\\Body"},
        {L"abc", "abc"},
        {L"", ""},
    };
    // All rows use the same file, so each call must replace the name left by the row before. The
    // last row would still show abc if an empty path were ignored.
    for (const auto& c : paths) {
        file.SetPath(c.path);
        file.SetNetworkNameFromPath();
        EXPECT_STREQ(file.GetNetworkName(), c.name) << c.name;
    }
}

} // namespace
