// The "LDF" element of the workspace file: the exact elements and texts of
// each object kind, what reading them gives, loose ends that save without
// following a null, and the round trip of every corpus file.
#include "LdfCorpus.h"
#include "LdfModelText.h"

#include "ldf/LdfFileFormat.h"
#include "LdfTestUtil.h"
#include "ldf/LdfWorkspace.h"
#include "ldf/text/LdfWriter.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "support/TemporaryFolder.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using ldftest::DescribeLdf;

// The tool is tried once per test program and the answer kept, as each try starts a shell. Its
// output is thrown away; the exit status 0 alone means that xmllint is there.
bool HaveXmllint()
{
    static const bool present = std::system("xmllint --version >/dev/null 2>&1") == 0;
    return present;
}

// True when xmllint reads the file without complaint (or is not installed).
bool WellFormed(const std::string& path)
{
    // Without xmllint the first half is already true, so the checks of wellFormed pass without
    // telling anything about the file. The quotes keep a path with blanks in one argument.
    return !HaveXmllint() || std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

// The texts of the children of an element, "name=text" joined by blanks.
std::string ChildTexts(const NanoXML* element)
{
    std::string out;
    if (element == nullptr) {
        return "<none>";
    }
    for (const NanoXML* child : element->GetChildren()) {
        if (!out.empty()) {
            out += ' ';
        }
        // Only the direct children are read. A child that is a mere container has no text of its
        // own, so it shows up as "Signals=" and its contents need a second call.
        out += child->GetName() + "=" + child->GetText();
    }
    return out;
}

// The names in document order, joined by blanks; used where order and presence count and the texts
// do not. The element has to exist, unlike in ChildTexts, because null is not tested here.
std::string ChildNames(const NanoXML* element)
{
    std::string out;
    for (const NanoXML* child : element->GetChildren()) {
        out += (out.empty() ? "" : " ") + child->GetName();
    }
    return out;
}

// Passes null on, so nested calls can walk several levels down without a test in between; when a
// level is missing the result is null, which ChildTexts can report. Of several children with the
// same name the tests get the first, as with the two Slave elements.
const NanoXML* Child(const NanoXML* parent, const char* name)
{
    return parent != nullptr ? parent->FindChild(name) : nullptr;
}

// The element parsed from a text.
std::unique_ptr<NanoXML> Parsed(const std::string& text)
{
    // The caller owns the element. Tests that pass Parsed(...).get() directly keep it only until
    // the end of that statement, so the file object must not point into the XML afterwards.
    auto element = std::make_unique<NanoXML>();
    element->Parse(text.c_str(), false, text.size(), 0, 0);
    return element;
}

// The file written, saved, checked by xmllint, parsed and read into a new object.
struct Trip {
    std::unique_ptr<NanoXML> written;
    // Filled from the saved text, not from the written element, so escaping, number formats and
    // the lookup of names take part in the comparison.
    NetConfigLdfFile restored;
    bool wellFormed = false;

    // Only EXPECT is used, since the ASSERT macros cannot stand in a constructor; a failed step is
    // reported and the test goes on. Reading must return true here, so a test for input that makes
    // the read fail calls ReadXml itself. The file name is fixed: a second Trip in the same folder
    // would overwrite the first file.
    Trip(const NetConfigLdfFile& original, testsupport::TemporaryFolder& folder)
    {
        written = original.WriteXml();
        const std::string path = folder.File("ldf.xml");
        EXPECT_TRUE(written->SaveFile(path.c_str()));
        wellFormed = WellFormed(path);
        NanoXML parsed;
        EXPECT_TRUE(parsed.LoadFile(path.c_str()));
        EXPECT_TRUE(NetConfigLdfFile::ReadXml(&restored, &parsed));
    }
};

// A small file object built in code: master M, slaves S1 and S2, signals A
// (published by S1, read by M and S2) and B, frame F1 (id 26) with both.
struct Network {
    // Owns the nodes, signals and frame below; the pointers are borrowed from it and end with it,
    // so the struct has to stay alive as long as they are used.
    NetConfigLdfFile file;
    LdfMasterNode* master = nullptr;
    LdfSlaveNode* s1 = nullptr;
    LdfSlaveNode* s2 = nullptr;
    LdfStandardSignal* a = nullptr;
    LdfStandardSignal* b = nullptr;
    LdfUnconditionalFrame* f1 = nullptr;

    Network()
    {
        file.SetProtocolVersion("2.1");
        file.SetLanguageVersion("2.1");
        file.SetSpeed(19.2);
        file.SetNetworkName("Net");
        master = static_cast<LdfMasterNode*>(file.AddNode(std::make_unique<LdfMasterNode>("M")));
        master->SetTimeBase(5);
        master->SetJitter(0.1);
        s1 = static_cast<LdfSlaveNode*>(file.AddNode(std::make_unique<LdfSlaveNode>("S1")));
        s2 = static_cast<LdfSlaveNode*>(file.AddNode(std::make_unique<LdfSlaveNode>("S2")));
        a = file.AddStandardSignal(std::make_unique<LdfStandardSignal>("A"));
        // Signals and frames take two steps: the first call hands the object over to the file in
        // the list of its kind, the second enters the plain pointer in the common list of all
        // kinds, which GetSignalsCount and GetFramesCount count.
        file.AddSignal(a);
        a->SetSize(10);
        a->AddInitialValue(0);
        a->AddInitialValue(500);
        a->SetPublisher(s1);
        a->AddSubscriber(master);
        a->AddSubscriber(s2);
        b = file.AddStandardSignal(std::make_unique<LdfStandardSignal>("B"));
        file.AddSignal(b);
        b->SetSize(4);
        b->SetPublisher(s1);
        f1 = file.AddUnconditionalFrame(std::make_unique<LdfUnconditionalFrame>("F1"));
        file.AddFrame(f1);
        f1->SetId(26);
        f1->SetSize(2);
        f1->SetPublisher(s1);
        s1->AddPublishedFrame(f1);
        for (LdfStandardSignal* signal : {a, b}) {
            f1->AddSignal(signal);
            signal->SetFrame(f1);
        }
        // A takes bits 0 to 9, so B starts at 10 and ends at 13, within the 16 bits of the frame.
        b->SetOffset(10);
        // Only A has subscribers, the master and S2. Both therefore list A and the frame that
        // carries it, the same frame links that reading the XML builds from the Subscriber
        // entries.
        master->AddSubscribedFrame(f1);
        s2->AddSubscribedFrame(f1);
        master->AddSubscribedSignal(a);
        s2->AddSubscribedSignal(a);
    }

    LdfScheduleTable* AddTable(const char* name)
    {
        return file.AddScheduleTable(std::make_unique<LdfScheduleTable>(name));
    }
};

// The delay is stored twice, as an 8-bit number and as milliseconds with a fraction. The XML text
// is made from the second: a delay of 1.25 is written as "1.25ms". The table owns the task; the
// result is borrowed.
Task* AddTask(LdfScheduleTable& table, std::unique_ptr<ScheduleTableCommand> command, double delay)
{
    auto task = std::make_unique<Task>();
    task->SetCommand(std::move(command));
    task->SetDelay(static_cast<uint8_t>(delay));
    task->SetDelayMilliseconds(delay);
    return table.AddTask(std::move(task));
}

// ---- The element ----

TEST(LdfWorkspaceElement, ContainersInOrderAndConditionalOnesLeftOutWhenEmpty)
{
    Network net;
    std::unique_ptr<NanoXML> element = net.file.WriteXml();
    EXPECT_EQ(element->GetName(), "LDF");
    // Some containers are written even when they are empty, here those of the diagnostic signals
    // and frames, the schedule tables, the encodings and the representations. Channel name,
    // revision, comments, byte-order flag, composite configurations, sporadic and event-triggered
    // frames and signal groups appear only when there is something in them.
    EXPECT_EQ(ChildNames(element.get()),
              "Lin_description_file Lin_protocol_version Lin_language_version Lin_speed Network_name Nodes Signals "
              "Diagnostic-signals Frames Diagnostic-frames Schedule-tables Signal-encoding-types "
              "Signal-representation");
    EXPECT_EQ(Child(element.get(), "Lin_speed")->GetText(), "19.200000");
    EXPECT_EQ(ChildNames(Child(element.get(), "Nodes")), "Master Slaves");
    EXPECT_EQ(ChildNames(Child(Child(element.get(), "Nodes"), "Slaves")), "Slave Slave");
}

TEST(LdfWorkspaceElement, EveryContainerAndTheAddedHeaderChildrenWhenFilled)
{
    Network net;
    net.file.SetChannelName("Ch");
    net.file.SetFileRevision("r7");
    net.file.AddComment("// one");
    net.file.AddComment("/* two */");
    net.file.SetBigEndianSignals();
    net.file.AddConfiguration(std::make_unique<LdfConfiguration>("C"));
    net.file.AddFrame(net.file.AddSporadicFrame(std::make_unique<LdfSporadicFrame>("SP")));
    net.file.AddFrame(net.file.AddEventTriggeredFrame(std::make_unique<LdfEventTriggeredFrame>("ET")));
    net.file.AddSignalGroup(std::make_unique<LdfSignalGroup>("G"));
    std::unique_ptr<NanoXML> element = net.file.WriteXml();
    // The order is fixed and not that of the calls: the nodes were added first, in the constructor
    // of Network, yet the channel name set afterwards stands before them.
    EXPECT_EQ(ChildNames(element.get()),
              "Lin_description_file Lin_protocol_version Lin_language_version Lin_speed Network_name Channel_name "
              "LDF_file_revision Comments LIN_sig_byte_order_big_endian Nodes Composite Signals Diagnostic-signals "
              "Frames Sporadic-frames Event-triggered-frames Diagnostic-frames Schedule-tables Signal-groups "
              "Signal-encoding-types Signal-representation");
    EXPECT_EQ(ChildTexts(Child(element.get(), "Comments")), "Comment=// one Comment=/* two */");
    EXPECT_EQ(Child(element.get(), "LIN_sig_byte_order_big_endian")->GetText(), "true");
}

TEST(LdfWorkspaceElement, HeaderAndEveryListReadBack)
{
    testsupport::TemporaryFolder folder;
    Network net;
    net.file.SetChannelName("Ch");
    net.file.SetFileRevision("r7");
    net.file.AddComment("// one");
    net.file.SetBigEndianSignals();
    Trip trip(net.file, folder);
    EXPECT_TRUE(trip.wellFormed);
    EXPECT_EQ(trip.restored.GetSpeed(), 19.2);
    EXPECT_STREQ(trip.restored.GetChannelName(), "Ch");
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(net.file));
    EXPECT_STREQ(trip.restored.GetLog(), "");
}

TEST(LdfWorkspaceElement, ElementOfTheFirstFormReadsWithTheSpecifiedResults)
{
    // No added children: no revision, comments or byte-order flag; a group
    // entry without offset attribute.
    const std::string text =
        "<LDF><Lin_description_file/><Lin_protocol_version>2.1</Lin_protocol_version>"
        "<Lin_language_version>2.1</Lin_language_version><Lin_speed>19.2</Lin_speed>"
        "<Network_name>N</Network_name><Nodes><Master><Name>M</Name><Time-base>5.000000</Time-base>"
        "<Jitter>0.100000</Jitter></Master><Master><Name>Second</Name></Master><Slaves><Slave><Name>S</Name>"
        "</Slave></Slaves></Nodes>"
        "<Signals><Signal><Name>A</Name><Size>8</Size><Initial-values><Initial-value>0x1F4</Initial-value>"
        "</Initial-values><Publisher>S</Publisher><Subscribers><Subscriber>M</Subscriber></Subscribers></Signal>"
        "<Other/></Signals>"
        "<Frames><Frame><Name>F</Name><ID>0x1A</ID><Publisher>S</Publisher><Size>1</Size><Signals><A>0</A>"
        "<Missing>3</Missing></Signals><Dynamic>yes</Dynamic></Frame></Frames>"
        "<Sporadic-frames><Sporadic-frame><Name>SP</Name><Frames><Frame>F</Frame></Frames></Sporadic-frame>"
        "</Sporadic-frames>"
        "<Signal-groups><Signal-Group><Name>G</Name><Size>16</Size><Signals><A>0</A></Signals></Signal-Group>"
        "</Signal-groups></LDF>";
    NetConfigLdfFile file;
    // The parsed element is a temporary that is gone after this statement. The checks below run on
    // the model alone, so names must have been resolved to objects by then.
    EXPECT_TRUE(NetConfigLdfFile::ReadXml(&file, Parsed(text).get()));
    EXPECT_STREQ(file.GetFileRevision(), "");
    EXPECT_EQ(file.GetCommentsCount(), 0u);
    EXPECT_FALSE(file.HasBigEndianSignals());
    // Two "Master" children: one master, from the first.
    ASSERT_NE(file.GetMasterNode(), nullptr);
    EXPECT_STREQ(file.GetMasterNode()->GetName(), "M");
    EXPECT_EQ(file.GetNodesCount(), 2u);
    // "Other" in "Signals": a signal with an empty name and default contents.
    ASSERT_EQ(file.GetStandardSignalsCount(), 2u);
    EXPECT_STREQ(file.GetStandardSignal(1)->GetName(), "");
    EXPECT_EQ(file.GetStandardSignal(1)->GetSize(), 0u);
    EXPECT_EQ(file.GetSignalsCount(), 2u);
    // The id 0x1A is read as hexadecimal, 26. The entry "Missing" names no signal and is dropped,
    // which leaves A. The text "yes" does not count as true for Dynamic.
    const ILdfUnconditionalFrame* frame = file.GetUnconditionalFrame(0);
    EXPECT_EQ(frame->GetId(), 26u);
    EXPECT_EQ(frame->GetSignalsCount(), 1u);
    EXPECT_FALSE(frame->IsDynamic());
    EXPECT_EQ(file.GetStandardSignal(0)->GetInitialValue(0), 500u);
    EXPECT_EQ(file.GetStandardSignal(0)->GetGroupOffset(), 0u);
    ASSERT_EQ(file.GetSporadicFramesCount(), 1u);
    EXPECT_EQ(file.GetSporadicFrame(0)->GetFrame(0), frame);
    // The sporadic frame and F share the common list; the entry F inside the sporadic frame refers
    // to the same object and adds none.
    EXPECT_EQ(file.GetFramesCount(), 2u);
    EXPECT_EQ(file.GetStandardSignal(0)->GetSignalGroup(), file.GetSignalGroup(0));
}

TEST(LdfWorkspaceElement, EmptyChannelNameAndElementsOfAnotherNameOrNull)
{
    Network net;
    std::unique_ptr<NanoXML> element = net.file.WriteXml();
    EXPECT_EQ(Child(element.get(), "Channel_name"), nullptr);
    NetConfigLdfFile file;
    EXPECT_TRUE(NetConfigLdfFile::ReadXml(&file, element.get()));
    EXPECT_STREQ(file.GetChannelName(), "");
    NetConfigLdfFile other;
    NanoXML wrong("DBC", "", 0);
    // An element with another name and a null element are treated alike: the read succeeds and
    // leaves the file without contents. A null file, in contrast, makes it return false.
    EXPECT_TRUE(NetConfigLdfFile::ReadXml(&other, &wrong));
    EXPECT_TRUE(NetConfigLdfFile::ReadXml(&other, nullptr));
    EXPECT_EQ(other.GetNodesCount(), 0u);
    EXPECT_FALSE(NetConfigLdfFile::ReadXml(nullptr, element.get()));
}

TEST(LdfWorkspaceElement, SpeedThatIsNoNumberKeepsTheSpeed)
{
    NetConfigLdfFile file;
    NetConfigLdfFile::ReadXml(&file, Parsed("<LDF><Lin_speed>fast</Lin_speed></LDF>").get());
    EXPECT_EQ(file.GetSpeed(), 0.0);
}

TEST(LdfWorkspaceElement, FixedTexts)
{
    struct Case {
        double value;
        const char* text;
    };
    // Six decimals are the least, not the limit. Cut to six, 1e-7 would become 0.000000 and
    // 0.1234567 would become 0.123457, so these two get the seven digits they need, and no
    // exponent is used.
    const Case cases[] = {{19.2, "19.200000"}, {0.5, "0.500000"}, {10, "10.000000"}, {1e-7, "0.0000001"},
                          {0.1234567, "0.1234567"}, {-2.5, "-2.500000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LdfWorkspace::FixedText(c.value), c.text) << c.value;
    }
}

// ---- Signals, frames and groups ----

TEST(LdfWorkspaceSignals, SignalAndFrameElements)
{
    Network net;
    std::unique_ptr<NanoXML> element = net.file.WriteXml();
    const NanoXML* signal = Child(Child(element.get(), "Signals"), "Signal");
    EXPECT_EQ(ChildTexts(signal), "Name=A Size=10 Initial-values= Publisher=S1 Subscribers=");
    // Initial values are written in hexadecimal with at least two digits: 0 gives 0x00 and 500
    // gives 0x1F4.
    EXPECT_EQ(ChildTexts(Child(signal, "Initial-values")), "Initial-value=0x00 Initial-value=0x1F4");
    EXPECT_EQ(ChildTexts(Child(signal, "Subscribers")), "Subscriber=M Subscriber=S2");
    const NanoXML* frame = Child(Child(element.get(), "Frames"), "Frame");
    EXPECT_EQ(ChildTexts(frame), "Name=F1 ID=0x1A Publisher=S1 Size=2 Signals= Dynamic=false");
    // In a frame the signal name is the name of the element and its text the offset in the frame,
    // unlike the Subscriber entries, where the name is the text.
    EXPECT_EQ(ChildTexts(Child(frame, "Signals")), "A=0 B=10");
}

TEST(LdfWorkspaceSignals, DiagnosticSignalAndFrame)
{
    testsupport::TemporaryFolder folder;
    Network net;
    LdfDiagnosticSignal* signal = net.file.AddDiagnosticSignal(std::make_unique<LdfDiagnosticSignal>("MasterReqB0"));
    net.file.AddSignal(signal);
    signal->SetSize(8);
    LdfDiagnosticFrame* frame = net.file.AddDiagnosticFrame(std::make_unique<LdfDiagnosticFrame>("MasterReq"));
    net.file.AddFrame(frame);
    frame->SetId(60);
    frame->AddSignal(signal);
    signal->SetFrame(frame);
    Trip trip(net.file, folder);
    // The signal was given no initial value, yet one of 0 is written, and it comes back as a real
    // entry, which the count of 1 below shows. The id of a diagnostic frame is written in decimal,
    // 60, where the id of an unconditional frame is hexadecimal.
    EXPECT_EQ(ChildTexts(Child(Child(trip.written.get(), "Diagnostic-signals"), "Diagnostic-signal")),
              "Name=MasterReqB0 Size=8 Initial-value=0");
    EXPECT_EQ(ChildTexts(Child(Child(trip.written.get(), "Diagnostic-frames"), "Diagnostic-frame")),
              "Name=MasterReq ID=60 Diagnostic-signals=");
    const ILdfDiagnosticSignal* restored = trip.restored.GetDiagnosticSignal(0);
    ASSERT_EQ(restored->GetInitialValuesCount(), 1u);
    EXPECT_EQ(restored->GetInitialValue(0), 0u);
    EXPECT_EQ(restored->GetFrame(), trip.restored.GetDiagnosticFrame(0));
}

TEST(LdfWorkspaceSignals, FrameReadsItsSignalsIntoTheSubscribersOnce)
{
    testsupport::TemporaryFolder folder;
    Network net;
    Trip trip(net.file, folder);
    const ILdfUnconditionalFrame* frame = trip.restored.GetUnconditionalFrame(0);
    // The XML of a node does not list the frames it reads. These links are rebuilt from the
    // signals of the frame and their subscribers, here from A alone, as B has none. A frame must
    // not be entered twice for one node, hence the counts of 1.
    EXPECT_EQ(trip.restored.GetMasterNode()->GetSubscribedFramesCount(), 1u);
    EXPECT_EQ(trip.restored.FindNodeByName("S2")->GetSubscribedFrame(0), frame);
    EXPECT_EQ(trip.restored.FindNodeByName("S2")->GetSubscribedFramesCount(), 1u);
    EXPECT_EQ(trip.restored.GetStandardSignal(1)->GetOffset(), 10u);
    EXPECT_EQ(trip.restored.GetStandardSignal(1)->GetFrame(), frame);
}

TEST(LdfWorkspaceSignals, EventTriggeredFrameKeepsItsTableNameInATableOfItsOwn)
{
    testsupport::TemporaryFolder folder;
    Network net;
    LdfScheduleTable* table = net.AddTable("Collide");
    auto* event = net.file.AddEventTriggeredFrame(std::make_unique<LdfEventTriggeredFrame>("ET"));
    net.file.AddFrame(event);
    event->SetId(0x3A);
    event->SetCollisionResolvingScheduleTable(table);
    event->AddFrame(net.f1);
    Trip trip(net.file, folder);
    EXPECT_EQ(ChildTexts(Child(Child(trip.written.get(), "Event-triggered-frames"), "Event-triggered-frame")),
              "Name=ET Collision_resolving_schedule_table=Collide ID=0x3A Frames=");
    const auto* restored = static_cast<LdfEventTriggeredFrame*>(trip.restored.GetEventTriggeredFrame(0));
    ASSERT_NE(restored->GetCollisionResolvingScheduleTable(), nullptr);
    EXPECT_STREQ(restored->GetCollisionResolvingScheduleTable()->GetName(), "Collide");
    // The event-triggered frame is not linked to the file's table of the same name. The reader
    // gives the frame a table of its own that carries the name, and the frame owns it, so the two
    // must not be taken for one object.
    EXPECT_NE(restored->GetCollisionResolvingScheduleTable(), trip.restored.GetScheduleTable(0));
    EXPECT_TRUE(restored->OwnsCollisionResolvingScheduleTable());
    EXPECT_EQ(restored->GetFrame(0), trip.restored.GetUnconditionalFrame(0));
    // Written again, the same text.
    std::unique_ptr<NanoXML> again = trip.restored.WriteXml();
    EXPECT_EQ(Child(Child(Child(again.get(), "Event-triggered-frames"), "Event-triggered-frame"),
                    "Collision_resolving_schedule_table")->GetText(),
              "Collide");
}

TEST(LdfWorkspaceSignals, GroupEntriesCarryTheFrameOffsetAndTheGroupOffset)
{
    testsupport::TemporaryFolder folder;
    Network net;
    LdfSignalGroup* group = net.file.AddSignalGroup(std::make_unique<LdfSignalGroup>("G"));
    group->SetSize(16);
    for (LdfStandardSignal* signal : {net.a, net.b}) {
        group->AddSignal(signal);
        signal->SetSignalGroup(group);
    }
    net.b->SetGroupOffset(8);
    Trip trip(net.file, folder);
    const NanoXML* entries = Child(Child(Child(trip.written.get(), "Signal-groups"), "Signal-Group"), "Signals");
    // The text of a group entry is the offset in the frame, 0 and 10. The offset in the group goes
    // into an attribute that is left out when it is 0, as for A, so an entry without it reads as
    // 0.
    EXPECT_EQ(ChildTexts(entries), "A=0 B=10");
    EXPECT_EQ(Child(entries, "A")->FindAttribute("Group-offset"), nullptr);
    EXPECT_EQ(*Child(entries, "B")->FindAttribute("Group-offset"), "8");
    EXPECT_EQ(trip.restored.GetStandardSignal(1)->GetGroupOffset(), 8u);
    EXPECT_EQ(trip.restored.GetStandardSignal(1)->GetSignalGroup(), trip.restored.GetSignalGroup(0));
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(net.file));
}

TEST(LdfWorkspaceSignals, NamesThatAreNoXmlNamesStandInAnEntryWithTheirName)
{
    testsupport::TemporaryFolder folder;
    Network net;
    // A digit at the start, a blank and angle brackets cannot stand in an element name, and frame
    // entries use the signal name as the element name. Such a signal needs another kind of entry
    // to survive the trip.
    net.b->SetName("1 <b>");
    // The rename was made on the signal and not through the file, so the lookups by name must be
    // built anew before anything searches for it.
    net.file.RebuildIndexes();
    Trip trip(net.file, folder);
    EXPECT_TRUE(trip.wellFormed);
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(net.file));
}

// ---- Loose ends ----

TEST(LdfWorkspaceLooseEnds, MissingReferencesSaveAsEmptyTextsOrAreLeftOut)
{
    testsupport::TemporaryFolder folder;
    Network net;
    net.a->SetPublisher(nullptr);
    net.f1->SetPublisher(nullptr);
    // The plain LIN 2.0 form: no collision-resolving table.
    auto* event = net.file.AddEventTriggeredFrame(std::make_unique<LdfEventTriggeredFrame>("ET"));
    net.file.AddFrame(event);
    // Without this flag the Attributes element would not be written, and the configurable frame
    // added next would not show.
    net.s1->SetHasAttributes();
    net.s1->AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    auto* configuration = net.file.AddConfiguration(std::make_unique<LdfConfiguration>("C"));
    configuration->AddCompositeNodeGroup(std::make_unique<CompositeNodeGroup>());
    LdfScheduleTable* table = net.AddTable("T");
    table->AddTask(std::make_unique<Task>());
    AddTask(*table, std::make_unique<AssignFrameIdCommand>(), 5);
    // A representation without an encoding type. It is left out when writing: an empty
    // Signal-representation element would make the read fail with "Missing signal encoding type
    // element", and Trip expects a read without problems.
    net.file.AddSignalRepresentation(std::make_unique<LdfSignalRepresentation>());
    Trip trip(net.file, folder);
    EXPECT_TRUE(trip.wellFormed);
    const NanoXML* element = trip.written.get();
    EXPECT_EQ(Child(Child(Child(element, "Signals"), "Signal"), "Publisher")->GetText(), "");
    EXPECT_EQ(Child(Child(Child(element, "Frames"), "Frame"), "Publisher")->GetText(), "");
    // A missing collision table leaves out its element, while a missing publisher keeps an element
    // with empty text. Both read back as null.
    EXPECT_EQ(ChildNames(Child(Child(element, "Event-triggered-frames"), "Event-triggered-frame")), "Name ID Frames");
    EXPECT_EQ(ChildNames(Child(Child(Child(Child(Child(element, "Nodes"), "Slaves"), "Slave"), "Attributes"),
                               "Configurable_frames")),
              "Configurable_frame");
    // The configurable frame that points to no frame is still written, as an element without
    // children; the composite group without a node is dropped.
    EXPECT_EQ(ChildNames(Child(Child(Child(Child(Child(Child(element, "Nodes"), "Slaves"), "Slave"), "Attributes"),
                                     "Configurable_frames"),
                               "Configurable_frame")),
              "");
    EXPECT_EQ(ChildNames(Child(Child(Child(element, "Composite"), "Configuration"), "Composite-nodes")), "");
    const NanoXML* tasks = Child(Child(Child(element, "Schedule-tables"), "Schedule-table"), "Tasks");
    // A task without a command keeps an empty Command element and so its place in the table, and
    // it reads back with a null command.
    EXPECT_EQ(ChildTexts(tasks->GetChildren()[0]), "Command= Delay=0ms");
    EXPECT_EQ(ChildTexts(Child(Child(tasks->GetChildren()[1], "Command"), "AssignFrameId")), "Node= Frame=");
    EXPECT_EQ(ChildNames(Child(element, "Signal-representation")), "");
    // What was written reads back with the same loose ends.
    EXPECT_EQ(trip.restored.GetStandardSignal(0)->GetPublisher(), nullptr);
    EXPECT_EQ(trip.restored.GetUnconditionalFrame(0)->GetPublisher(), nullptr);
    EXPECT_EQ(trip.restored.GetEventTriggeredFrame(0)->GetCollisionResolvingScheduleTable(), nullptr);
    EXPECT_EQ(trip.restored.GetScheduleTable(0)->GetTask(0)->GetCommand(), nullptr);
}

TEST(LdfWorkspaceLooseEnds, NamelessSignalIsNotSavedAsLdf)
{
    // A signal element without a name reads as a signal without one, which
    // no LDF entry can hold: the save is refused and the old file stays.
    NetConfigLdfFile file;
    // Names are optional to the XML reader, which keeps the second signal although its name is
    // empty.
    NetConfigLdfFile::ReadXml(&file, Parsed("<LDF><Signals><Signal><Name>A</Name></Signal><Signal><Size>8</Size>"
                                            "</Signal></Signals></LDF>").get());
    ASSERT_EQ(file.GetStandardSignalsCount(), 2u);
    testsupport::TemporaryFolder folder;
    const std::string path = folder.Write("old.ldf", "old");
    EXPECT_FALSE(file.SaveAs(path.c_str()));
    EXPECT_EQ(std::string(file.GetLog()),
              "ERROR: LDF file not saved, signal 2 of the Signals section has no name: \"" + path + "\".\r\n");
    size_t size = 0;
    const auto bytes = ReadFileContents(path, size);
    EXPECT_EQ(std::string(bytes.get(), size), "old");
}

// ---- Nodes and composite configurations ----

TEST(LdfWorkspaceNodes, MasterWithoutBitLengthAndTolerant)
{
    testsupport::TemporaryFolder folder;
    Network net;
    Trip trip(net.file, folder);
    EXPECT_EQ(ChildTexts(Child(Child(trip.written.get(), "Nodes"), "Master")),
              "Name=M Time-base=5.000000 Jitter=0.100000");
    // These two values mean not set: the element has neither Bit-length nor Tolerant while they
    // stand. Once 20 and 5 are set, both are written.
    EXPECT_EQ(trip.restored.GetMasterNode()->GetBitLength(), 0xFFFFFFFFu);
    EXPECT_EQ(trip.restored.GetMasterNode()->GetTolerant(), 255u);
    net.master->SetBitLength(20);
    net.master->SetTolerant(5);
    net.master->SetDiagnosticAddress(1);
    EXPECT_EQ(ChildTexts(Child(Child(net.file.WriteXml().get(), "Nodes"), "Master")),
              "Name=M Time-base=5.000000 Jitter=0.100000 Bit-length=20 Tolerant=5 Diagnostic-address=1");
}

TEST(LdfWorkspaceNodes, SlaveWithoutAttributesWritesItsNameAndAddressOnly)
{
    testsupport::TemporaryFolder folder;
    Network net;
    net.s2->SetDiagnosticAddress(7);
    Trip trip(net.file, folder);
    const NanoXML* slaves = Child(Child(trip.written.get(), "Nodes"), "Slaves");
    // Without the attributes flag a slave is written without an Attributes element, so nothing in
    // the XML tells its timing. The restored slave then has the values a new slave starts with, 50
    // and 1000.
    EXPECT_EQ(ChildTexts(slaves->GetChildren()[0]), "Name=S1");
    EXPECT_EQ(ChildTexts(slaves->GetChildren()[1]), "Name=S2 Diagnostic-address=7");
    const auto* restored = static_cast<LdfSlaveNode*>(trip.restored.GetSlaveNode(0));
    EXPECT_FALSE(restored->HasAttributes());
    EXPECT_EQ(restored->GetP2Min(), 50.0);
    EXPECT_EQ(restored->GetNAsTimeout(), 1000.0);
}

TEST(LdfWorkspaceNodes, SlaveAttributesWithReferencesResolvedAfterReading)
{
    testsupport::TemporaryFolder folder;
    Network net;
    LdfSlaveNode& slave = *net.s1;
    slave.SetHasAttributes();
    slave.SetLinProtocol("2.1");
    slave.SetConfiguredNad(2);
    slave.SetHasInitialNad();
    slave.SetInitialNad(3);
    slave.SetProductId(std::make_unique<ProductId>(0x1E, 5));
    slave.SetResponseErrorSignal(net.b);
    slave.SetHasFaultStateSignals();
    slave.AddFaultStateSignal(net.a);
    // The flag is needed next to the value: 50 is also what a slave without attributes holds, so
    // the number alone cannot tell that the time was given.
    slave.SetP2MinGiven();
    slave.SetP2Min(50);
    slave.SetHasStMin();
    slave.SetStMin(0.1234567);
    slave.SetHasResponseTolerance();
    slave.SetResponseTolerance(40);
    slave.SetHasWakeupTime();
    slave.SetWakeupTime(100);
    slave.SetHasPowerOnTime();
    slave.SetPowerOnTime(200.5);
    ConfigurableFrame* configurable = slave.AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    configurable->SetFrame(net.f1);
    configurable->SetHasMessageId();
    configurable->SetMessageId(0x10);
    // Slaves stand before Signals and Frames in the XML, so when a slave is read in document order
    // the signals and frames it names do not exist yet. The names are resolved afterwards; the
    // pointers checked below have to be the restored objects, and the list of pending configurable
    // frames has to be empty.
    Trip trip(net.file, folder);
    const NanoXML* attributes = Child(Child(Child(Child(trip.written.get(), "Nodes"), "Slaves"), "Slave"),
                                      "Attributes");
    // Times have at least six decimals and the unit in the text; the tolerance is a whole number
    // with a percent sign. No variant was set for the product, so its element has two children.
    EXPECT_EQ(ChildTexts(attributes),
              "Lin_protocol=2.1 Configured_NAD=2 Initial_NAD=3 Product-ID= Response_error=B Fault_state_signals= "
              "P2_min=50.000000 ms ST_min=0.1234567 ms Response_tolerance=40% Wakeup_time=100.000000 ms "
              "Poweron_time=200.500000 ms Configurable_frames=");
    EXPECT_EQ(ChildTexts(Child(attributes, "Product-ID")), "Supplier-ID=30 Function-ID=5");
    EXPECT_EQ(ChildTexts(Child(Child(attributes, "Configurable_frames"), "Configurable_frame")),
              "Name=F1 Message-ID=16");
    const auto* restored = static_cast<LdfSlaveNode*>(trip.restored.GetSlaveNode(0));
    EXPECT_EQ(restored->GetResponseErrorSignal(), trip.restored.GetStandardSignal(1));
    EXPECT_TRUE(restored->HasFaultStateSignals());
    EXPECT_EQ(restored->GetResponseTolerance(), 40u);
    EXPECT_TRUE(restored->HasWakeupTime());
    EXPECT_EQ(restored->GetWakeupTime(), 100.0);
    EXPECT_TRUE(restored->HasPowerOnTime());
    EXPECT_EQ(restored->GetPowerOnTime(), 200.5);
    EXPECT_FALSE(restored->GetProductId()->HasVariant());
    EXPECT_EQ(restored->GetConfigurableFrame(0)->GetFrame(), trip.restored.GetFrame(0));
    EXPECT_TRUE(trip.restored.GetPendingConfigurableFrames().empty());
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(net.file));
}

TEST(LdfWorkspaceNodes, CompositeGroupWithTwoLogicalNodes)
{
    testsupport::TemporaryFolder folder;
    Network net;
    auto* configuration = net.file.AddConfiguration(std::make_unique<LdfConfiguration>("C"));
    auto* group = configuration->AddCompositeNodeGroup(std::make_unique<CompositeNodeGroup>(net.s1));
    group->AddLogicalNode(net.s2);
    group->AddLogicalNode(net.master);
    Trip trip(net.file, folder);
    const NanoXML* entry =
        Child(Child(Child(Child(trip.written.get(), "Composite"), "Configuration"), "Composite-nodes"),
              "Composite_node");
    EXPECT_EQ(ChildTexts(entry), "Name=S1 Logical-nodes=");
    EXPECT_EQ(ChildTexts(Child(entry, "Logical-nodes")), "Logical-node=S2 Logical-node=M");
    EXPECT_EQ(trip.restored.GetConfiguration(0)->GetCompositeNodeGroup(0)->GetLogicalNodesCount(), 2u);
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(net.file));
}

// ---- Schedule tables ----

TEST(LdfWorkspaceSchedules, FrameEntryAndEveryCommandKindReadBack)
{
    testsupport::TemporaryFolder folder;
    Network net;
    LdfScheduleTable* table = net.AddTable("T");
    AddTask(*table, std::make_unique<FrameCommand>(net.f1), 10);
    auto change = std::make_unique<ConditionalChangeNadCommand>();
    change->SetNad(0x7F);
    change->SetId(1);
    change->SetByte(2);
    change->SetMask(0xFF);
    change->SetInv(0);
    change->SetNewNad(0x10);
    AddTask(*table, std::move(change), 1.25);
    auto assign = std::make_unique<AssignNadCommand>();
    assign->SetNode(net.s1);
    assign->SetInitialNad(1);
    assign->SetNad(2);
    assign->SetSupplierId(0x1E);
    assign->SetFunctionId(0);
    AddTask(*table, std::move(assign), 300);
    auto range = std::make_unique<AssignFrameIdRangeCommand>();
    range->SetNode(net.s2);
    range->SetFrameIndex(1);
    // The arguments are the value and then the index: 0xC1 is entry 0. In the same way the
    // free-format byte 0x3C below goes to index 7 and is written as "D8=60".
    range->SetFramePid(0xC1, 0);
    // Tells that identifiers were given at all. It travels as its own element, Frame_PIDS_given,
    // because the entries alone do not set it when they are read, as TaskReadingRules shows.
    range->SetHasFramePids();
    AddTask(*table, std::move(range), 20);
    auto dump = std::make_unique<DataDumpCommand>();
    dump->SetNode(net.s1);
    dump->SetData(5, 4);
    AddTask(*table, std::move(dump), 20);
    auto free = std::make_unique<FreeFormatCommand>();
    free->SetData(0x3C, 7);
    AddTask(*table, std::move(free), 20);
    auto save = std::make_unique<SaveConfigurationCommand>();
    save->SetNode(net.s2);
    AddTask(*table, std::move(save), 20);
    auto unassign = std::make_unique<UnassignFrameIdCommand>();
    unassign->SetNode(net.s1);
    unassign->SetFrame(net.f1);
    AddTask(*table, std::move(unassign), 20);
    Trip trip(net.file, folder);
    const NanoXML* tasks = Child(Child(Child(trip.written.get(), "Schedule-tables"), "Schedule-table"), "Tasks");
    EXPECT_EQ(ChildTexts(tasks->GetChildren()[0]), "Command= Delay=10ms");
    EXPECT_EQ(ChildTexts(Child(tasks->GetChildren()[0], "Command")), "F1=");
    EXPECT_EQ(ChildTexts(Child(Child(tasks->GetChildren()[1], "Command"), "ConditionalChangeNAD")),
              "NAD=127 Id=1 Byte=2 Mask=255 Inv=0 New_NAD=16");
    EXPECT_EQ(Child(tasks->GetChildren()[1], "Delay")->GetText(), "1.25ms");
    // The function id was set to 0 and is left out, whereas the Inv of 0 in the command above is
    // written, so a zero is not treated alike in both commands.
    EXPECT_EQ(ChildTexts(Child(Child(tasks->GetChildren()[2], "Command"), "AssignNAD")),
              "Node=S1 Initial_NAD=1 NAD=2 Supplier_ID=30");
    EXPECT_EQ(Child(tasks->GetChildren()[2], "Delay")->GetText(), "300ms");
    EXPECT_EQ(ChildTexts(Child(Child(tasks->GetChildren()[3], "Command"), "AssignFrameIdRange")),
              "Node=S2 Frame_index=1 Frame_PIDS= Frame_PIDS_given=true");
    EXPECT_EQ(ChildTexts(Child(Child(tasks->GetChildren()[5], "Command"), "FreeFormat")),
              "D1=0 D2=0 D3=0 D4=0 D5=0 D6=0 D7=0 D8=60");
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(net.file));
    // The 8-bit delay cannot hold 300 and keeps 300 - 256 = 44. The text "300ms" comes from the
    // milliseconds and is complete.
    EXPECT_EQ(trip.restored.GetScheduleTable(0)->GetTask(2)->GetDelay(), 44u);
}

TEST(LdfWorkspaceSchedules, TaskReadingRules)
{
    Network net;
    // A frame with the name of a command. The element AssignNAD in the first task is then read as
    // a frame entry, so frame names are looked up before command keywords.
    auto* keywordFrame = net.file.AddUnconditionalFrame(std::make_unique<LdfUnconditionalFrame>("AssignNAD"));
    net.file.AddFrame(keywordFrame);
    std::unique_ptr<NanoXML> element = Parsed(
        "<Schedule-tables><Schedule-table><Name>T</Name><Tasks>"
        "<Task><Command><AssignNAD><Node>S1</Node></AssignNAD></Command><Delay>010</Delay></Task>"
        "<Task><Command><AssignFrameIdRange><Node>S1</Node><Frame_PIDS><a>1</a><b>2</b><c>3</c><d>4</d><e>5</e>"
        "<f>6</f></Frame_PIDS></AssignFrameIdRange></Command><Delay>10ms</Delay></Task>"
        "<Task><Command><Unknown/></Command><Delay>5ms</Delay></Task>"
        "</Tasks></Schedule-table></Schedule-tables>");
    // ReadXml expects the LDF element as the parent of the containers. The call of release below
    // hands the tables over to it, so that they have a single owner.
    NanoXML ldf("LDF", "", 0);
    ldf.AddChild(element.release());
    // Only the tables are read into a file that has the nodes and frames.
    LdfWorkspace::ReadXml(net.file, ldf);
    const ILdfScheduleTable* table = net.file.GetScheduleTable(0);
    ASSERT_EQ(table->GetTasksCount(), 3u);
    EXPECT_EQ(table->GetTask(0)->GetCommand()->GetType(), ScheduleTableCommandType::Frame);
    // The leading zero makes 010 an octal number, 8. The text also has no unit, which the reader
    // accepts.
    EXPECT_EQ(table->GetTask(0)->GetDelay(), 8u);
    const auto* range = dynamic_cast<const IAssignFrameIdRangeCommand*>(table->GetTask(1)->GetCommand());
    ASSERT_NE(range, nullptr);
    // The text lists six identifiers and the fourth is found at index 3. The values are taken
    // over, but the given flag stays false because its element is missing.
    EXPECT_EQ(range->GetFramePid(3), 4u);
    EXPECT_FALSE(range->HasFramePids());
    // Unknown is neither a frame of the file nor a command keyword; the task stays in the table
    // with a null command.
    EXPECT_EQ(table->GetTask(2)->GetCommand(), nullptr);
}

// ---- Encodings and representations ----

TEST(LdfWorkspaceEncodings, LogicalAndPhysicalValuesWithTheirTexts)
{
    testsupport::TemporaryFolder folder;
    Network net;
    LdfSignalEncodingType* type = net.file.AddSignalEncodingType(std::make_unique<LdfSignalEncodingType>("E"));
    auto logical = std::make_unique<LdfLogicalValue>();
    logical->SetSignalValue(3);
    logical->SetTextInfo("On");
    type->AddValue(std::move(logical));
    auto physical = std::make_unique<LdfPhysicalValue>();
    physical->SetMaxValue(100);
    physical->SetScale(0.5);
    physical->SetOffset(10);
    physical->SetTextInfo("V");
    type->AddValue(std::move(physical));
    type->AddValue(std::make_unique<LdfValue>(LdfValueType::Bcd));
    type->AddValue(std::make_unique<LdfValue>(LdfValueType::Ascii));
    auto representation = std::make_unique<LdfSignalRepresentation>();
    representation->SetEncodingType(type);
    // Only the representation names the signal here. The links between signal A and the encoding
    // type are not set by this test, but reading builds both directions, as the last checks show.
    representation->AddSignal(net.a);
    net.file.AddSignalRepresentation(std::move(representation));
    Trip trip(net.file, folder);
    const NanoXML* values = Child(Child(Child(trip.written.get(), "Signal-encoding-types"), "Signal-encoding-type"),
                                  "Values");
    EXPECT_EQ(ChildNames(values), "Logical_value Physical_value bcd_value ascii_value");
    // Signal value and limits are written in hexadecimal with at least two digits, 3 as 0x03 and
    // 100 as 0x64; scale and offset are decimal.
    EXPECT_EQ(ChildTexts(Child(values, "Logical_value")), "Signal-value=0x03 Text-info=On");
    EXPECT_EQ(ChildTexts(Child(values, "Physical_value")),
              "Min-value=0x00 Max-value=0x64 Scale=0.500000 Offset=10.000000 Text-info=V");
    EXPECT_EQ(ChildTexts(Child(Child(trip.written.get(), "Signal-representation"), "Signal-representation")),
              "Signal-encoding-type=E Signals=");
    const auto* restoredType = static_cast<LdfSignalEncodingType*>(trip.restored.GetSignalEncodingType(0));
    ASSERT_EQ(restoredType->GetValuesCount(), 4u);
    const auto* restored = static_cast<const LdfPhysicalValue*>(restoredType->GetValueList()[1].get());
    EXPECT_EQ(restored->GetScale(), 0.5);
    EXPECT_STREQ(restored->GetScaleText(), "0.500000");
    EXPECT_STREQ(restored->GetOffsetText(), "10.000000");
    EXPECT_EQ(restoredType->GetValue(2)->GetType(), LdfValueType::Bcd);
    EXPECT_EQ(restoredType->GetValue(3)->GetType(), LdfValueType::Ascii);
    // The links between signal and encoding come back.
    EXPECT_EQ(trip.restored.GetStandardSignal(0)->GetEncodingType(), restoredType);
    EXPECT_EQ(restoredType->GetSignalsCount(), 1u);
    EXPECT_STREQ(trip.restored.GetLog(), "");
}

TEST(LdfWorkspaceEncodings, ScaleAndOffsetTextsOfTheDescriptionComeBack)
{
    testsupport::TemporaryFolder folder;
    Network net;
    LdfSignalEncodingType* type = net.file.AddSignalEncodingType(std::make_unique<LdfSignalEncodingType>("E"));
    auto physical = std::make_unique<LdfPhysicalValue>();
    physical->SetScale(0.5);
    // This text differs from the fixed form 0.500000 and goes into the Text attribute, or the
    // spelling would be lost. The offset text 10.000000 is the fixed form itself and needs no
    // attribute.
    physical->SetScaleText("0.5");
    physical->SetOffset(10);
    physical->SetOffsetText("10.000000");
    type->AddValue(std::move(physical));
    Trip trip(net.file, folder);
    const NanoXML* value = Child(Child(Child(Child(trip.written.get(), "Signal-encoding-types"),
                                             "Signal-encoding-type"),
                                       "Values"),
                                 "Physical_value");
    EXPECT_EQ(*Child(value, "Scale")->FindAttribute("Text"), "0.5");
    EXPECT_EQ(Child(value, "Offset")->FindAttribute("Text"), nullptr);
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(net.file));
}

TEST(LdfWorkspaceEncodings, ReadingRulesAndLogLines)
{
    NetConfigLdfFile file;
    const bool read = NetConfigLdfFile::ReadXml(
        &file,
        Parsed("<LDF><Signals><Signal><Name>A</Name></Signal></Signals><Signal-encoding-types>"
               "<Signal-encoding-type><Name>E</Name><Values><Other/><Physical_value><Scale>big</Scale>"
               "<Offset>x</Offset></Physical_value></Values></Signal-encoding-type></Signal-encoding-types>"
               "<Signal-representation><Signal-representation><Signal-encoding-type>U</Signal-encoding-type>"
               "<Signals><Name>A</Name><Name>Z</Name></Signals></Signal-representation>"
               "<Wrong/><Signal-representation/></Signal-representation></LDF>")
            .get());
    const auto* type = static_cast<LdfSignalEncodingType*>(file.GetSignalEncodingType(0));
    // Other is no known kind of value and is skipped, which leaves the physical value. Its scale
    // text is no number, so the scale is 1.0.
    ASSERT_EQ(type->GetValuesCount(), 1u);
    EXPECT_EQ(static_cast<const ILdfPhysicalValue*>(dynamic_cast<const LdfPhysicalValue*>(type->GetValueList()[0].get()))
                  ->GetScale(),
              1.0);
    // The encoding type U is not defined, so an empty one is created after E. The representation
    // can then still link to it.
    ASSERT_EQ(file.GetSignalEncodingTypesCount(), 2u);
    EXPECT_STREQ(file.GetSignalEncodingType(1)->GetName(), "U");
    EXPECT_EQ(file.GetSignalEncodingType(1)->GetValuesCount(), 0u);
    // Each child gives a representation, also the one with the wrong name and the empty one. In
    // the first, Z is unknown and left out, which leaves one signal.
    EXPECT_EQ(file.GetSignalRepresentationsCount(), 3u);
    EXPECT_EQ(file.GetSignalRepresentation(0)->GetSignalsCount(), 1u);
    EXPECT_EQ(file.GetSignalRepresentation(0)->GetEncodingType(), file.GetSignalEncodingType(1));
    EXPECT_FALSE(read) << "the problems of the representations make the read fail";
    EXPECT_STREQ(file.GetLog(),
                 "Missing signal encoding type definition: U.\r\n"
                 "Missing signal definition: Z.\r\n"
                 "Signal representation element is different that Signal-representation.\r\n"
                 "Missing signal encoding type element\r\n");
}

// ---- Through a network configuration ----

TEST(LdfWorkspaceConfig, WorkspaceOfAnLdfLoadGivesTheSameLinNetworkBack)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.Write("net.ldf", ldftest::Lines({
        "LIN_description_file;", "LIN_protocol_version = \"2.1\";", "LIN_language_version = \"2.1\";",
        "LIN_speed = 19.2 kbps;", "Nodes { Master: M, 5 ms, 0.1 ms; Slaves: S; }",
        "Signals { A: 8, 0, S, M; }", "Frames { F: 0x10, S, 1 { A, 0; } }",
        "Signal_encoding_types { E { logical_value, 0, \"Off\"; physical_value, 1, 254, 0.5, 1, \"V\"; } }",
        "Signal_representation { E: A; }"}));
    // Declared before both configurations, which get its address, so it is destroyed after them.
    const NetFileFormats formats{LdfFileFormat()};
    NetConfig loaded(&formats);
    ASSERT_EQ(loaded.LoadLdf(path.c_str()), NetLoadResult::Ok) << loaded.GetLog();
    std::unique_ptr<NanoXML> stored = loaded.WriteXml();
    const std::string once = folder.File("once.xml");
    ASSERT_TRUE(stored->SaveFile(once.c_str()));
    EXPECT_TRUE(WellFormed(once));
    NanoXML parsed;
    ASSERT_TRUE(parsed.LoadFile(once.c_str()));
    NetConfig restored(&formats);
    EXPECT_TRUE(restored.ReadXml(&parsed)) << restored.GetLog();
    ASSERT_EQ(restored.GetDataBaseCount(), 1u);
    const auto* before = dynamic_cast<NetConfigLdfFile*>(loaded.GetDataBase(0)->GetLdfFile());
    const auto* after = dynamic_cast<NetConfigLdfFile*>(restored.GetDataBase(0)->GetLdfFile());
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(DescribeLdf(*after), DescribeLdf(*before));
    EXPECT_EQ(restored.GetDataBase(0)->GetMessageCount(), loaded.GetDataBase(0)->GetMessageCount());
    EXPECT_EQ(restored.GetDataBase(0)->GetSignalCount(), loaded.GetDataBase(0)->GetSignalCount());
}

TEST(LdfWorkspaceConfig, RepresentationProblemsReachTheLogAndFailTheRead)
{
    const std::unique_ptr<NanoXML> parsed =
        Parsed("<NetConfig><LDF><Signals><Signal><Name>A</Name></Signal></Signals>"
               "<Signal-representation><Signal-representation>"
               "<Signal-encoding-type>U</Signal-encoding-type><Signals><Name>A</Name></Signals>"
               "</Signal-representation></Signal-representation></LDF></NetConfig>");
    const NetFileFormats formats{LdfFileFormat()};
    NetConfig restored(&formats);
    // A problem in a nested LDF element fails the read of the whole configuration and its log line
    // is passed up, but the file, its representation and the converted signal are kept.
    EXPECT_FALSE(restored.ReadXml(parsed.get()));
    EXPECT_EQ(std::string(restored.GetLog()),
              "Missing signal encoding type definition: U.\r\n");
    // What was read is still there and converted.
    ASSERT_EQ(restored.GetDataBaseCount(), 1u);
    const auto* file = dynamic_cast<NetConfigLdfFile*>(restored.GetDataBase(0)->GetLdfFile());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSignalRepresentationsCount(), 1u);
    EXPECT_EQ(file->GetSignalRepresentation(0)->GetSignalsCount(), 1u);
    EXPECT_EQ(restored.GetDataBase(0)->GetSignalCount(), 1u);
}

// ---- Corpus ----

class LdfWorkspaceCorpusTest : public ldftest::LdfCorpusFileTest {};

// Compares three results for a corpus file: the described model, the XML written again and the LDF
// text. The last two catch a difference in the writers' output that the description might not
// show. The file has to load first, or there is nothing to compare.
TEST_P(LdfWorkspaceCorpusTest, WorkspaceReadsBackTheSameModel)
{
    NetConfigLdfFile original;
    ASSERT_TRUE(original.Load(GetParam().c_str())) << original.GetLog();
    testsupport::TemporaryFolder folder;
    Trip trip(original, folder);
    EXPECT_TRUE(trip.wellFormed);
    EXPECT_EQ(DescribeLdf(trip.restored), DescribeLdf(original));
    // Written again, the same element.
    EXPECT_EQ(trip.restored.WriteXml()->Serialize(0, 0, 0), trip.written->Serialize(0, 0, 0));
    // Written as LDF, the restored model gives the bytes of the original.
    EXPECT_EQ(WriteLdfText(trip.restored), WriteLdfText(original));
}

// Makes one test for each path that CorpusLdfFiles gives. The last argument turns a path into the
// suffix of the test name, since googletest allows no slashes or dots there and needs the names to
// be unique.
INSTANTIATE_TEST_SUITE_P(Corpus, LdfWorkspaceCorpusTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
                         ldftest::CorpusCaseName);

} // namespace
