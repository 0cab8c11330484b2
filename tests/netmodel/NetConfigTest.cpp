/*
 * Drives a NetConfig container through loading, saving, dumping and clearing, and checks result
 * codes, kept files, networks and log text at each step. Most tests start from the fixture's empty
 * container and load small files from the test data directory. The last two build their own format
 * tables, one whose rows cannot read and one whose readers throw, to reach failures that the
 * standard table does not give. Loads and saves treat the log differently: a load leaves only its
 * own text there, while a refused save adds a line after what was already written.
 */
#include "netmodel/NetConfig.h"

#include "core/NetFileFormatTable.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetFrameDiagnostic.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace {

std::string Fixture(const char* name)
{
    return std::string(QUARVEL_TEST_DATA_DIR) + "/netmodel/" + name;
}

class NetConfigTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the container starts empty and no
    // test depends on the order in which they run.
    NetConfig config{&StandardNetFileFormats()};
};

TEST_F(NetConfigTest, NewContainer)
{
    EXPECT_STREQ(config.GetVersion(), "1.66");
    EXPECT_STREQ(config.GetLog(), "");
    EXPECT_STREQ(config.GetText(), "");
    EXPECT_EQ(config.GetDataBaseCount(), 0u);
    EXPECT_EQ(config.GetFirstDataBase(), nullptr);
    EXPECT_EQ(config.GetLastDataBase(), nullptr);
    EXPECT_EQ(config.GetFile(0), nullptr);
    EXPECT_EQ(config.GetDbcFile(), nullptr);
    // With no network loaded the dump is an empty text, not null, so it can be compared as a
    // string.
    EXPECT_STREQ(config.DumpLastDataBase(), "");
    EXPECT_TRUE(config.IsSaveAllowed());
    EXPECT_EQ(config.GetElement().GetName(), "NetConfig");
}

TEST_F(NetConfigTest, LoadResults)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the loader lambdas below capture nothing and
        // so convert to it.
        NetLoadResult (*load)(NetConfig&, const std::string&);
        std::string path;
        NetLoadResult result;
        // Counts DBC and LDF files together, including files whose load failed: a missing DBC
        // still gives 1 file but 0 databases.
        size_t files;
        size_t databases;
    };
    const auto dbc = [](NetConfig& c, const std::string& p) { return c.LoadDbc(p.c_str()); };
    const auto ldf = [](NetConfig& c, const std::string& p) { return c.LoadLdf(p.c_str()); };
    const auto arxml = [](NetConfig& c, const std::string& p) { return c.LoadArxml(p.c_str()); };
    const auto other = [](NetConfig& c, const std::string& p) { return c.LoadOtherFormat(p.c_str()); };
    const Case cases[] = {
        {"dbc", dbc, Fixture("network.dbc"), NetLoadResult::Ok, 1, 1},
        {"dbc with unknown node", dbc, Fixture("unknown_node.dbc"), NetLoadResult::OkWithUnresolvedReferences, 1, 1},
        {"dbc missing", dbc, Fixture("missing.dbc"), NetLoadResult::FileNotOpened, 1, 0},
        {"dbc undefined tag", dbc, Fixture("undefined_tag.dbc"), NetLoadResult::UndefinedTag, 1, 0},
        {"ldf missing", ldf, Fixture("missing.ldf"), NetLoadResult::FileNotOpened, 1, 0},
        {"ldf with an undefined tag", ldf, Fixture("network.dbc"), NetLoadResult::Failed, 1, 0},
        {"arxml missing", arxml, Fixture("missing.arxml"), NetLoadResult::Failed, 0, 0},
        {"other format", other, Fixture("network.dbc"), NetLoadResult::NotSupported, 0, 0},
    };
    for (const Case& c : cases) {
        // Each row gets its own container, so counts and log text from one row cannot reach the
        // next.
        NetConfig fresh(&StandardNetFileFormats());
        EXPECT_EQ(c.load(fresh, c.path), c.result) << c.name;
        EXPECT_EQ(fresh.GetDbcFileCount() + fresh.GetLdfFileCount(), c.files) << c.name;
        EXPECT_EQ(fresh.GetDataBaseCount(), c.databases) << c.name;
        // Only rows that keep a file can be compared with a file log. For the missing ARXML the
        // count is 0 and GetFile(0) would be null.
        if (c.files == 1) {
            EXPECT_STREQ(fresh.GetLog(), fresh.GetFile(0)->GetLog()) << c.name;
        }
    }
}

TEST_F(NetConfigTest, FailedLoadsAreKeptButNotHandedOut)
{
    EXPECT_EQ(config.LoadDbc(Fixture("missing.dbc").c_str()), NetLoadResult::FileNotOpened);
    EXPECT_EQ(config.LoadLdf(Fixture("missing.ldf").c_str()), NetLoadResult::FileNotOpened);
    EXPECT_EQ(config.GetDbcFileCount(), 1u);
    EXPECT_EQ(config.GetLdfFileCount(), 1u);
    EXPECT_EQ(config.GetDbcFile(), nullptr);
    EXPECT_EQ(config.GetLdfFile(), nullptr);
    EXPECT_EQ(config.LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    // The two failed loads hold places 0 and 1, so the good file is at index 2. GetDbcFile passes
    // over the failed DBC at index 0 to reach it.
    EXPECT_EQ(config.GetDbcFile(), config.GetFile(2));
    // A successful load does not set the current files; these getters stay null even though
    // GetDbcFile now has an answer.
    EXPECT_EQ(config.GetCurrentDbcFile(), nullptr);
    EXPECT_EQ(config.GetCurrentLdfFile(), nullptr);
}

TEST_F(NetConfigTest, LoadingTwiceGivesTwoNetworksOfOneName)
{
    ASSERT_EQ(config.LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    ASSERT_EQ(config.LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    EXPECT_EQ(config.GetDataBaseCount(), 2u);
    EXPECT_EQ(config.GetDbcFileCount(), 2u);
    // Both networks are called TestNet, and the search gives the one loaded first. The second can
    // be reached by index only.
    EXPECT_EQ(config.FindDataBaseByName("TestNet"), config.GetDataBase(0));
    EXPECT_EQ(config.FindDataBaseByName("testnet"), nullptr);
    EXPECT_EQ(config.GetLastDataBase(), config.GetDataBase(1));
    EXPECT_EQ(config.GetDataBase(0)->GetDbcFile(), config.GetFile(0));
    EXPECT_EQ(config.GetDataBase(1)->GetDbcFile(), config.GetFile(1));
    EXPECT_EQ(config.GetDataBase(0)->GetLdfFile(), nullptr);
}

TEST_F(NetConfigTest, WidePaths)
{
    const std::string narrow = Fixture("network.dbc");
    // Each char is widened on its own, which keeps the path intact as long as it is plain ASCII.
    const std::wstring wide(narrow.begin(), narrow.end());
    EXPECT_EQ(config.LoadDbc(wide.c_str()), NetLoadResult::Ok);
    // A unit that stands for no byte names no file; it is not cut to its low byte
    // (0x016E would otherwise open network.dbc).
    const std::wstring foreign = wide.substr(0, wide.size() - 11) + L"\u016Eetwork.dbc";
    // The name network.dbc has 11 characters, so the cut leaves the directory with its slash, and
    // the new first unit takes the place of the n, whose code is 0x6E.
    EXPECT_EQ(config.LoadDbc(foreign.c_str()), NetLoadResult::FileNotOpened);
    EXPECT_EQ(config.LoadLdf(L"/nonexistent/\xFFE4.ldf"), NetLoadResult::FileNotOpened);
    EXPECT_EQ(config.LoadOtherFormat(L"x"), NetLoadResult::NotSupported);
    EXPECT_EQ(config.LoadArxml(L"/nonexistent/x.arxml"), NetLoadResult::Failed);
    // Of the five wide loads only the first succeeded, and the failed ones added no network.
    EXPECT_EQ(config.GetDataBaseCount(), 1u);
}

TEST_F(NetConfigTest, SavesRefuseWithALogLine)
{
    ASSERT_EQ(config.LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    // Copied into a string so that the text from before the saves stays fixed while the log grows.
    const std::string before = config.GetLog();
    EXPECT_FALSE(config.SaveDataBaseAsLdf("/tmp/never.ldf", 0));
    EXPECT_EQ(std::string(config.GetLog()),
              before + "ERROR: Network \"TestNet\" is not a LIN network and cannot be saved as LDF.\n");
    // Only index 0 exists here. The message names the index asked for, and the line from the first
    // refusal stays in front of it.
    EXPECT_FALSE(config.SaveDataBaseAsDbc("/tmp/never.dbc", 5));
    EXPECT_EQ(std::string(config.GetLog()),
              before + "ERROR: Network \"TestNet\" is not a LIN network and cannot be saved as LDF.\n"
                       "ERROR: There is no network at index 5.\n");
    // Index 0 is a CAN network that exists, so the refusal that follows comes from the switch
    // alone.
    config.SetSaveAllowed(false);
    EXPECT_FALSE(config.SaveDataBaseAsDbc("/tmp/never.dbc", 0));
    EXPECT_NE(std::string(config.GetLog()).find("ERROR: Saving as DBC is not allowed after a failed load.\n"),
              std::string::npos);
}

TEST_F(NetConfigTest, DumpOfTheLastNetworkIsItsFileDump)
{
    ASSERT_EQ(config.LoadDbc(Fixture("unknown_node.dbc").c_str()), NetLoadResult::OkWithUnresolvedReferences);
    ASSERT_EQ(config.LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    // The network loaded second is the last one, at index 1, so the dump must match that file and
    // not the one with the unknown node.
    const std::string dump = config.DumpLastDataBase();
    EXPECT_EQ(dump, config.GetDataBase(1)->GetDbcFile()->Dump());
    EXPECT_NE(dump.find("Msg[1]: EngineData\n"), std::string::npos);
}

TEST_F(NetConfigTest, FrameDiagnosticBelongsToTheCaller)
{
    // The unique_ptr deletes the collection when the test ends; the container must not delete it
    // as well.
    std::unique_ptr<INetFrameDiagnostic> collection(config.CreateFrameDiagnostic());
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetNodeCount(), 0u);
    EXPECT_EQ(collection->GetFrameCount(), 0u);
}

TEST_F(NetConfigTest, ClearEmptiesAndDetaches)
{
    NanoXML root;
    root.name = "Quarvel";
    root.AddChild(&config.GetElement());
    ASSERT_EQ(config.LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    // Moves the flag away from its starting value, so that the check after Clear shows a real
    // reset.
    config.SetSaveAllowed(false);
    config.Clear();
    EXPECT_EQ(config.GetDataBaseCount(), 0u);
    EXPECT_EQ(config.GetDbcFileCount(), 0u);
    EXPECT_STREQ(config.GetLog(), "");
    EXPECT_TRUE(config.IsSaveAllowed());
    // Clear has to undo the link on both sides: the outer element loses its child and the
    // container's element loses its parent. The element itself stays usable and keeps its name.
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(config.GetElement().GetParent(), nullptr);
    EXPECT_EQ(config.GetElement().GetName(), "NetConfig");
}

TEST(NetConfigWithoutFormats, LoadsFailWithALogLine)
{
    // Rows that name their formats but cannot read them yet.
    NetFileFormat dbc;
    dbc.type = NetFileType::Dbc;
    dbc.name = "DBC";
    NetFileFormat arxml;
    arxml.type = NetFileType::Arxml;
    arxml.name = "ARXML";
    // Neither row sets create, which is what makes the format unreadable. The table is declared
    // before the container that is given its address, so it also outlives it.
    const NetFileFormats unreadable{dbc, arxml};
    NetConfig config(&unreadable);
    EXPECT_EQ(config.LoadDbc("a.dbc"), NetLoadResult::Failed);
    EXPECT_STREQ(config.GetLog(), "ERROR: DBC files cannot be read yet.\n");
    EXPECT_EQ(config.LoadArxml("a.arxml"), NetLoadResult::Failed);
    // The DBC line is gone: each load starts the log afresh, where refused saves add to it.
    EXPECT_STREQ(config.GetLog(), "ERROR: ARXML files cannot be read yet.\n");
    EXPECT_EQ(config.GetDbcFileCount(), 0u);
    // Without any table, a format is named by its type number.
    NetConfig bare(nullptr);
    EXPECT_EQ(bare.LoadLdf("a.ldf"), NetLoadResult::Failed);
    EXPECT_STREQ(bare.GetLog(), "ERROR: No file format of type 0 is known.\n");
    EXPECT_EQ(bare.GetLdfFileCount(), 0u);
}

// A load whose reader throws (an allocation that fails) gives Failed and a
// line naming the reason and the file; no exception leaves NetConfig.
TEST(NetConfigWithoutFormats, ALoadThatThrowsFailsWithALogLine)
{
    NetFileFormat dbc;
    dbc.type = NetFileType::Dbc;
    dbc.name = "DBC";
    // The return type is written out because a body that only throws would otherwise be deduced as
    // returning void, which does not fit create.
    dbc.create = []() -> std::unique_ptr<INetFile> { throw std::bad_alloc(); };
    NetFileFormat arxml;
    arxml.type = NetFileType::Arxml;
    arxml.name = "ARXML";
    arxml.create = []() -> std::unique_ptr<INetFile> { throw std::runtime_error("broken reader"); };
    const NetFileFormats throwing{dbc, arxml};
    NetConfig config(&throwing);
    // The carriage return and line feed in the path appear in the log as visible escapes, so one
    // failure stays one line. For bad_alloc the log gives a fixed wording, while the runtime_error
    // below is quoted by its own text.
    EXPECT_EQ(config.LoadDbc("a\r\n.dbc"), NetLoadResult::Failed);
    EXPECT_STREQ(config.GetLog(), "ERROR: not enough memory while loading \"a\\r\\n.dbc\"\n");
    EXPECT_EQ(config.LoadArxml(L"b.arxml"), NetLoadResult::Failed);
    EXPECT_STREQ(config.GetLog(), "ERROR: broken reader while loading \"b.arxml\"\n");
    // The throw comes from create, before there is any file object, so nothing is kept, unlike a
    // load that fails while reading.
    EXPECT_EQ(config.GetDbcFileCount(), 0u);
}

} // namespace
