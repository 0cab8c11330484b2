// The "DBC" element read while a workspace file is parsed: whatever the order
// and content of the element (the writer's order, older files, missing or
// repeated parts, broken pieces, a file cut anywhere), the database, the log
// and the result are those of reading the whole element, and the parts read
// early are gone from the element the configuration keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "core/Quarvel.h"
#include "dbc/DbcWorkspace.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "xml/NanoXML.h"

namespace {

using dbctest::TempFolder;

// Nodes with values and relation values, value tables, messages whose
// signals and groups carry values, variables, definitions of every level.
const char* const kNetwork =
    "VERSION \"7\"\n"
    "\n"
    "NS_ :\n"
    "\tCM_\n"
    "\n"
    "BS_:\n"
    "\n"
    "BU_: Gateway Brake Dash\n"
    "\n"
    "VAL_TABLE_ OnOff 1 \"On\" 0 \"Off\" ;\n"
    "VAL_TABLE_ Level 2 \"High\" 1 \"Mid\" 0 \"Low\" ;\n"
    "\n"
    "BO_ 16 Wheel: 8 Brake\n"
    " SG_ Speed : 0|16@1+ (0.01,0) [0|655.35] \"km/h\" Gateway,Dash\n"
    " SG_ Slip : 16|8@1- (0.5,-10) [-10|50] \"%\" Gateway\n"
    "\n"
    "BO_ 2147483905 Status: 4 Gateway\n"
    " SG_ Mode M : 0|4@1+ (1,0) [0|15] \"\" Dash\n"
    " SG_ Lamp m1 : 8|1@1+ (1,0) [0|1] \"\" Dash\n"
    " SG_ Heat m2 : 8|8@0+ (1,0) [0|255] \"\" Brake\n"
    "\n"
    "BO_ 300 Display: 2 Dash\n"
    " SG_ Bright : 0|8@1+ (1,0) [0|100] \"\" Gateway\n"
    "\n"
    "BO_TX_BU_ 300 : Dash,Gateway;\n"
    "\n"
    "EV_ Volume: 0 [0|10] \"\" 3 1 DUMMY_NODE_VECTOR0 Dash;\n"
    "\n"
    "CM_ \"The test network\";\n"
    "CM_ BU_ Brake \"Brakes\";\n"
    "CM_ BO_ 16 \"Wheel data\";\n"
    "CM_ SG_ 16 Speed \"Vehicle speed\";\n"
    "BA_DEF_ \"Bus\" STRING ;\n"
    "BA_DEF_ BU_ \"Address\" INT 0 255;\n"
    "BA_DEF_ BO_ \"Cycle\" INT 0 10000;\n"
    "BA_DEF_ SG_ \"Start\" FLOAT -100 100;\n"
    "BA_DEF_ EV_ \"Kind\" ENUM \"A\",\"B\";\n"
    "BA_DEF_REL_ BU_BO_REL_ \"TxRel\" INT 0 100;\n"
    "BA_DEF_REL_ BU_SG_REL_ \"RxRel\" STRING ;\n"
    "BA_DEF_REL_ BU_EV_REL_ \"EvRel\" INT 0 9;\n"
    "BA_DEF_DEF_ \"Bus\" \"CAN\";\n"
    "BA_DEF_DEF_ \"Cycle\" 100;\n"
    "BA_ \"Bus\" \"Chassis\";\n"
    "BA_ \"Address\" BU_ Brake 12;\n"
    "BA_ \"Address\" BU_ Dash 13;\n"
    "BA_ \"Cycle\" BO_ 16 10;\n"
    "BA_ \"Cycle\" BO_ 300 50;\n"
    "BA_ \"Start\" SG_ 16 Speed 1.5;\n"
    "BA_ \"Start\" SG_ 2147483905 Heat -2;\n"
    "BA_ \"Kind\" EV_ Volume 1;\n"
    "BA_REL_ \"TxRel\" BU_BO_REL_ Brake 16 7;\n"
    "BA_REL_ \"RxRel\" BU_SG_REL_ Dash SG_ 16 Speed \"x\";\n"
    "BA_REL_ \"EvRel\" BU_EV_REL_ Dash Volume 4;\n"
    "VAL_ 16 Slip 0 \"None\" ;\n"
    "SIG_GROUP_ 2147483905 Group 1 : Mode Lamp;\n";

// Workspace puts this line, CR LF included, in front of the root element, so the test files open
// with an XML declaration.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Gives each test a fresh tree to edit. The loaded file object dies when this returns, while the
// element lives on with the caller. A failed parse is recorded with EXPECT, because ASSERT cannot
// be used in a function that returns a value; an element is returned even then.
std::unique_ptr<NanoXML> WrittenElement()
{
    dbctest::Loaded loaded(kNetwork);
    EXPECT_TRUE(loaded.result) << loaded.Log();
    loaded->SetNetworkName("Net");
    return DbcWorkspace::WriteXml(*loaded.file);
}

// Move and Delete assert that the result is not null. The case table below dereferences it at once
// in places, which relies on WrittenElement having written that child.
NanoXML* Child(NanoXML& parent, const char* name)
{
    return parent.FindChild(name, false);
}

// Moves the child of that name to the position of the child before which it
// is to stand (the end when before is null).
void Move(NanoXML& element, const char* name, const char* before)
{
    NanoXML* child = Child(element, name);
    ASSERT_NE(child, nullptr) << name;
    // The child is taken out but not destroyed, since the same pointer goes back in below. It has
    // to leave before the position is looked up, so that the index counts the list as it is at the
    // insertion.
    element.RemoveChild(child);
    // Start from the end, which also holds when no child carries the name in before. With children
    // A, B, C, D, moving D before B leaves A, B, C; the loop stops at 1 and the result is A, D, B,
    // C.
    size_t index = element.GetChildCount();
    for (size_t i = 0; before != nullptr && i < element.GetChildCount(); ++i) {
        if (element.GetChild(i)->GetName() == before) {
            index = i;
            break;
        }
    }
    element.InsertChild(child, index);
}

// Unlike Move, this destroys the child. A failed ASSERT leaves this helper only; the calling case
// goes on with the element unchanged.
void Delete(NanoXML& element, const char* name)
{
    NanoXML* child = Child(element, name);
    ASSERT_NE(child, nullptr) << name;
    element.DeleteChild(child);
}

// The first descendant of that name in document order.
NanoXML* Find(NanoXML& element, const std::string& name)
{
    // Each child is tested before its own descendants, which gives document order; the element
    // passed in is not tested itself. So a search for "Size" from a message finds the message's
    // own size, written ahead of its signals, and not the size of a signal.
    for (NanoXML* child : element.GetChildren()) {
        if (child->GetName() == name) {
            return child;
        }
        if (NanoXML* found = Find(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Changes the first match only; later elements of the same name keep their text. A missing name is
// a test failure, so a case cannot pass without its edit.
void SetTextOf(NanoXML& element, const std::string& name, const char* text)
{
    NanoXML* found = Find(element, name);
    ASSERT_NE(found, nullptr) << name;
    found->SetText(text);
}

// Looks at direct children only and does not descend, so a name used deeper in the tree does not
// disturb the count.
size_t CountChildren(const NanoXML& element, const std::string& name)
{
    size_t count = 0;
    for (const NanoXML* child : element.GetChildren()) {
        count += child->GetName() == name ? 1 : 0;
    }
    return count;
}

// One edit of the written element and what the load must then show. The two flags are independent:
// "broken pieces" has its messages read early and yet the load fails, while "without value tables"
// loads well with nothing read early.
struct StreamCase {
    const char* name;
    std::function<void(NanoXML& dbc)> change;
    bool readEarly; // the first message list is read (and deleted) while the file is parsed
    // True unless a case says otherwise: "without nodes" and "broken pieces" expect the load to
    // return false, though the database is still compared with the whole read.
    bool read = true;
};

// In these cases the messages are expected to be read early just where a network name, a node list
// and a value table list all stand before them. Move one of the three behind the messages or drop
// it, and they wait for the whole element. Definitions, values or comments standing earlier do not
// matter, nor do repeated parts after the first message list.
const StreamCase kStreamCases[] = {
    {"as written", [](NanoXML&) {}, true},
    {"older form", [](NanoXML& dbc) { dbc.DeleteAttributes(); }, true},
    {"messages before nodes", [](NanoXML& dbc) { Move(dbc, "Nodes", "Value_tables"); Move(dbc, "Messages", "Nodes"); },
     false},
    {"network name last", [](NanoXML& dbc) { Move(dbc, "Network_name", nullptr); }, false},
    {"without value tables", [](NanoXML& dbc) { Delete(dbc, "Value_tables"); }, false},
    {"without nodes", [](NanoXML& dbc) { Delete(dbc, "Nodes"); }, false, false},
    {"without messages", [](NanoXML& dbc) { Delete(dbc, "Messages"); }, false},
    {"empty messages", [](NanoXML& dbc) { Child(dbc, "Messages")->DeleteChildren(); }, true},
    {"definitions and values first",
     [](NanoXML& dbc) {
         // The order of these calls sets the order of the result: definitions go before the nodes
         // first, then the values go between definitions and nodes. The network comment ends up
         // ahead of the network name.
         Move(dbc, "Attribute_definitions", "Nodes");
         Move(dbc, "Attributes", "Nodes");
         Move(dbc, "Description_text", "Network_name");
     },
     true},
    {"a second message list",
     [](NanoXML& dbc) {
         // The second list lacks the first message, so the two lists differ. The copy is released
         // into the tree, which owns it from then on. One list is read early and the other must
         // remain in the kept element.
         auto copy = std::make_unique<NanoXML>();
         copy->CopyFrom(Child(dbc, "Messages"));
         copy->DeleteChildAt(0);
         dbc.AddChild(copy.release());
     },
     true},
    {"a second node list after the messages",
     [](NanoXML& dbc) {
         // Every node name now occurs twice, the second time behind the messages. An early read of
         // the messages knows the first node list only, and must still give what the whole read
         // gives with both lists.
         auto copy = std::make_unique<NanoXML>();
         copy->CopyFrom(Child(dbc, "Nodes"));
         dbc.AddChild(copy.release());
     },
     true},
    {"a second network name", [](NanoXML& dbc) { dbc.NewChild("Network_name", "Other"); }, true},
    {"broken pieces",
     [](NanoXML& dbc) {
         // The unknown element goes in at index 1 and pushes the second message to index 2, which
         // is why the transmitter below is changed on child 2 and not on child 1.
         NanoXML& messages = *Child(dbc, "Messages");
         messages.InsertChild(new NanoXML("Bogus", "", 0), 1);
         SetTextOf(*messages.GetChild(0), "Size", "x");
         SetTextOf(*messages.GetChild(0), "Receiver", "Nobody");
         SetTextOf(*messages.GetChild(2), "Transmitter", "Ghost");
         NanoXML* values = Find(*messages.GetChild(0), "Attributes");
         ASSERT_NE(values, nullptr);
         values->NewChild("Weird", "");
         // This relation value is wrong twice: it stands under a message instead of its node, and
         // its message identifier is no number.
         NanoXML* relation = values->NewChild("NodeTxMsgRelAttribute", "");
         relation->NewChild("Name", "TxRel");
         relation->NewChild("Tx_msg_id", "no");
         // Here the relation value stands correctly under its node and only its target is spoilt:
         // -1 is no message identifier. This one is met while the nodes are read, before the
         // messages.
         NanoXML* node = Find(*Child(dbc, "Nodes"), "NodeTxMsgRelAttribute");
         ASSERT_NE(node, nullptr);
         SetTextOf(*node, "Tx_msg_id", "-1");
         // The writer names these entries "Value_table", so "Table" is an unknown element in an
         // otherwise good list.
         Child(dbc, "Value_tables")->NewChild("Table", "");
     },
     true, false},
    {"text between the messages",
     [](NanoXML& dbc) {
         // An element with text but no name is character data between the first and second
         // message. The load is still expected to succeed, unlike with the named "Bogus" element
         // above.
         NanoXML& messages = *Child(dbc, "Messages");
         auto text = std::make_unique<NanoXML>();
         text->text = "stray";
         messages.InsertChild(text.release(), 1);
     },
     true},
};

// The workspace file of one configuration holding the elements.
std::string Workspace(const std::string& elements)
{
    // The nesting is the one WholeRead walks down: the document is XZEL, then Quarvel, then
    // NetConfig, with the given elements as direct children.
    return std::string(kDeclaration) + "<XZEL>\r\n<Quarvel>\r\n<NetConfig>\r\n" + elements +
           "</NetConfig>\r\n</Quarvel>\r\n</XZEL>\r\n";
}

// The "DBC" elements of the file's first configuration read whole, as
// NetConfig's whole-element road reads them.
struct WholeRead {
    // Runs parallel to results: results[i] is what ReadXml returned for files[i]. Elements other
    // than "DBC" get no entry, so the index counts networks and not children of the configuration.
    std::vector<std::unique_ptr<NetConfigDbcFile>> files;
    std::vector<bool> results;

    // The result of LoadFile is not looked at, because files cut short are read here too and
    // whatever tree the parser leaves is what counts. Without a configuration in that tree both
    // vectors stay empty, and the load under test must then have kept no file either.
    explicit WholeRead(const std::string& path)
    {
        NanoXML document;
        document.LoadFile(path.c_str());
        NanoXML* quarvel = document.FindChild("Quarvel", false);
        NanoXML* config = quarvel != nullptr ? quarvel->FindChild("NetConfig", false) : nullptr;
        if (config == nullptr) {
            return;
        }
        for (NanoXML* child : config->GetChildren()) {
            if (child->GetName() == "DBC") {
                files.push_back(std::make_unique<NetConfigDbcFile>());
                results.push_back(DbcWorkspace::ReadXml(*files.back(), *child));
            }
        }
    }
};

// The file objects a workspace load kept, in read order.
std::vector<NetConfigDbcFile*> LoadedFiles(const NetConfig& config)
{
    std::vector<NetConfigDbcFile*> files;
    // GetFile gives null past the last file, which ends the loop. Files of another kind fail the
    // cast and are skipped, matching WholeRead. The pointers stay owned by the configuration and
    // are good only while it lives.
    for (size_t i = 0; config.GetFile(i) != nullptr; ++i) {
        if (auto* file = dynamic_cast<NetConfigDbcFile*>(config.GetFile(i))) {
            files.push_back(file);
        }
    }
    return files;
}

// Each file of the load equals the whole read of its element, log and all.
void ExpectSameAsWholeRead(const std::string& path, const NetConfig& config, const std::string& name)
{
    const WholeRead whole(path);
    const std::vector<NetConfigDbcFile*> loaded = LoadedFiles(config);
    // Has to be fatal, since the loop below indexes both lists with the same number.
    ASSERT_EQ(loaded.size(), whole.files.size()) << name;
    for (size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(dbctest::DbcModelDifferences(*whole.files[i], *loaded[i]), "") << name << " file " << i;
        // The element a cut leaves open, the last one, says so besides.
        const std::string wholeLog = whole.files[i]->GetLog();
        const std::string cutLine =
            "ERROR: Workspace element \"DBC\" ends before its end tag; only what stands before the cut was read.\n";
        const std::string loadedLog = loaded[i]->GetLog();
        // Only the last file may have a different log, and then by exactly the cut line at its
        // end; any other extra text fails. A cut that falls outside the element leaves both logs
        // equal and takes the other branch.
        if (i + 1 == loaded.size() && loadedLog != wholeLog) {
            EXPECT_EQ(loadedLog, wholeLog + cutLine) << name << " file " << i;
        } else {
            EXPECT_EQ(loadedLog, wholeLog) << name << " file " << i;
        }
    }
}

// Takes the one-argument lookup because the kept element is at hand only as const, while Child
// needs one that can be changed.
bool HasChild(const NanoXML& element, const char* name)
{
    return element.FindChild(std::string_view(name)) != nullptr;
}

// Each case runs the same file down two roads, the workspace load and WholeRead, and compares
// databases, logs and results. After that it looks at what is left in the configuration's element,
// which shows whether the early road was really taken.
TEST(DbcWorkspaceStream, ReadsAsTheWholeElementIsRead)
{
    TempFolder folder;
    for (const StreamCase& test : kStreamCases) {
        // Built anew for each case, since the edits change the tree in place and would otherwise
        // pile up.
        std::unique_ptr<NanoXML> element = WrittenElement();
        test.change(*element);
        const std::string path = folder.Write("case.xzel", Workspace(element->Serialize(0, 0, 0)));

        Quarvel root;
        auto* config = static_cast<NetConfig*>(root.CreateNetConfig());
        // Kept instead of asserted: two cases expect false, and their databases must be compared
        // all the same.
        const bool loaded = root.LoadWorkspace(path.c_str());
        ExpectSameAsWholeRead(path, *config, test.name);
        const WholeRead whole(path);
        ASSERT_EQ(whole.results.size(), 1u) << test.name;
        // The result is checked twice: here against the whole read, so the two roads agree, and
        // next against the table, so that both being wrong in the same way does not pass.
        EXPECT_EQ(loaded, whole.results[0]) << test.name << ": " << root.GetLog();
        EXPECT_EQ(loaded, test.read) << test.name << ": " << root.GetLog();

        // The element the configuration keeps: its name and attributes, and
        // the children that were not read while the file was parsed.
        ASSERT_EQ(config->GetElement().GetChildCount(), 1u) << test.name;
        const NanoXML& kept = *config->GetElement().GetChild(0);
        EXPECT_EQ(kept.GetName(), "DBC") << test.name;
        EXPECT_EQ(kept.GetAttribute("Format"), element->GetAttribute("Format")) << test.name;
        // With the list read early the sum is 0 + 1 against 1; with a second message list it is 1
        // + 1 against 2; with the network name last nothing was read early and it is 1 + 0 against
        // 1.
        EXPECT_EQ(CountChildren(kept, "Messages") + (test.readEarly ? 1 : 0), CountChildren(*element, "Messages"))
            << test.name;
        // Definitions stay in the kept element even in the case where they stand before the nodes:
        // standing early does not make them a part that is read early.
        EXPECT_TRUE(HasChild(kept, "Attribute_definitions")) << test.name;
    }
}

// State kept from one element must not leak into the next. The first network has its messages read
// early, the second has them before its nodes and so waits for the whole element, and the third is
// empty, which is still a good load.
TEST(DbcWorkspaceStream, SeveralNetworksOfAConfigurationEachReadAsWhole)
{
    std::unique_ptr<NanoXML> first = WrittenElement();
    std::unique_ptr<NanoXML> second = WrittenElement();
    Move(*second, "Messages", "Nodes");
    Child(*second, "Network_name")->SetText("Second");
    const std::string elements = first->Serialize(0, 0, 0) + "<LDF><Frame/></LDF>\r\n" + second->Serialize(0, 0, 0) +
                                 "<DBC Format=\"3\"/>\r\n";
    TempFolder folder;
    const std::string path = folder.Write("three.xzel", Workspace(elements));
    Quarvel root;
    auto* config = static_cast<NetConfig*>(root.CreateNetConfig());
    EXPECT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    // Three, because the LDF element between the networks does not count as a DBC file.
    EXPECT_EQ(config->GetDbcFileCount(), 3u);
    ExpectSameAsWholeRead(path, *config, "three networks");
}

TEST(DbcWorkspaceStream, AFileCutAnywhereReadsAsItsWholeTree)
{
    std::unique_ptr<NanoXML> element = WrittenElement();
    const std::string bytes = Workspace(element->Serialize(0, 0, 0));
    TempFolder folder;
    // Every cut from the first message up to the end of its first signal,
    // every 37th byte elsewhere from the start of the network element up to
    // the last byte of the document element.
    const size_t start = bytes.find("<DBC");
    // The tag has seven characters, so this is the position of its last one. Every cut below stays
    // short of it, which leaves the root element open and is why each load must fail.
    const size_t end = bytes.rfind("</XZEL>") + 6;
    const size_t messageStart = bytes.find("<Message>", start);
    // The 9 is the length of the end tag, so the range ends just behind it.
    const size_t messageEnd = bytes.find("</Signal>", messageStart) + 9;
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(messageStart, std::string::npos);
    // The conditional picks the next step: 1 inside the range from the first message to the end of
    // its first signal, 37 outside it. Single steps there put cuts inside tag names, texts and
    // references; the wide steps keep the number of loads low.
    for (size_t cut = start; cut < end; cut += cut >= messageStart && cut < messageEnd ? 1 : 37) {
        const std::string path = folder.Write("cut.xzel", bytes.substr(0, cut));
        Quarvel root;
        auto* config = static_cast<NetConfig*>(root.CreateNetConfig());
        EXPECT_FALSE(root.LoadWorkspace(path.c_str())) << cut;
        ExpectSameAsWholeRead(path, *config, "cut at " + std::to_string(cut));
        // Ends at the first cut that fails, so the report names that one and is not buried under
        // the cuts after it.
        if (HasFailure()) {
            break;
        }
    }
}

// CreateNetConfig is left out on purpose here, so the NetConfig element of the file has no object
// to go to. The load must say so and return false.
TEST(DbcWorkspaceStream, WithoutAConfigurationNothingIsRead)
{
    TempFolder folder;
    const std::string path = folder.Write("none.xzel", Workspace(WrittenElement()->Serialize(0, 0, 0)));
    Quarvel root;
    EXPECT_FALSE(root.LoadWorkspace(path.c_str()));
    EXPECT_NE(std::string(root.GetLog()).find("there is no network configuration"), std::string::npos)
        << root.GetLog();
}

} // namespace
