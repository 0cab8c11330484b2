// Binds libQuarvel.so by its full path, as the desktop program does, and uses
// the library only through the two exports and the interfaces.
#include "quarvel/IArxmlDatabase.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/INetAttribute.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "quarvel/IQuarvel.h"

#include "util/Platform.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// SetUp passes this same string to the load and to the loaded check, and TearDown checks it again,
// so the checks ask about exactly the library that was bound.
const std::string kLibrary = QUARVEL_LIBRARY_PATH;

// Returned by value: where a test writes Fixture(...).c_str() inside a call, the temporary string
// lives until that whole call ends, so the pointer stays valid during the load.
std::string Fixture(const char* name)
{
    return std::string(QUARVEL_TEST_DATA_DIR) + "/netmodel/" + name;
}

// Each test loads the library and unloads it again, so roots that a test
// leaves behind end with the library.
class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A library still loaded from an earlier test would carry its roots and static state into
        // this one. The fatal assertion ends SetUp at once, and the test body is then skipped.
        ASSERT_FALSE(platform::IsLibraryLoaded(kLibrary));
        std::string error;
        library_ = platform::LoadLibrary(kLibrary, &error);
        ASSERT_NE(library_, nullptr) << error;
        // Symbols are found by name alone, so the compiler cannot check these casts. The function
        // types must match what the library exports, or the calls go wrong at run time.
        create_ = reinterpret_cast<CreateQuarvelInstanceFunction>(
            platform::LookUpSymbol(library_, "CreateQuarvelInstance"));
        delete_ = reinterpret_cast<DeleteQuarvelInstanceFunction>(
            platform::LookUpSymbol(library_, "DeleteQuarvelInstance"));
        ASSERT_NE(create_, nullptr);
        ASSERT_NE(delete_, nullptr);
    }

    void TearDown() override
    {
        // The framework runs TearDown even when SetUp stopped at a failed assertion, so the handle
        // may still be null here.
        if (library_ != nullptr) {
            EXPECT_TRUE(platform::UnloadLibrary(library_));
            // A successful unload may merely have dropped one reference. The second check shows
            // that the library has really gone from the process.
            EXPECT_FALSE(platform::IsLibraryLoaded(kLibrary));
        }
    }

    platform::LibraryHandle library_ = nullptr;
    // Both pointers lead into the loaded library and dangle once TearDown has unloaded it.
    CreateQuarvelInstanceFunction create_ = nullptr;
    DeleteQuarvelInstanceFunction delete_ = nullptr;
};

// The name/value pairs of a message's or signal's properties, in order.
template <typename Object>
std::vector<std::pair<std::string, std::string>> Properties(Object& object)
{
    // Names and values are copied into strings, so comparing two lists compares text and not
    // pointers. The order is kept and so is part of what the tests check.
    std::vector<std::pair<std::string, std::string>> list;
    for (size_t i = 0; i < object.GetPropertyCount(); ++i) {
        list.emplace_back(object.GetProperty(i)->GetName(), object.GetProperty(i)->GetValue());
    }
    return list;
}

TEST_F(Host, OnlyTheTwoExportsAreVisible)
{
    // The first name is the mangled form of a C++ constructor, the second a plain function name. A
    // lookup has to fail for both.
    EXPECT_EQ(platform::LookUpSymbol(library_, "_ZN7QuarvelC1Ev"), nullptr);
    EXPECT_EQ(platform::LookUpSymbol(library_, "FormatDouble"), nullptr);
}

TEST_F(Host, VersionAndBuildDate)
{
    IQuarvel* root = create_();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetVersion(), "1.00.41.05");
    // The date has two blanks because the day is padded to two places, as the compiler's __DATE__
    // macro does it.
    EXPECT_STREQ(root->GetBuildDate(), "Jun  1 2022");
    EXPECT_TRUE(delete_(root));
}

TEST_F(Host, RootsAreIndependentAndDeletedOnce)
{
    IQuarvel* first = create_();
    IQuarvel* second = create_();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // This object belongs to the second root and is used again after the first root is deleted,
    // which shows that the roots share no lifetime.
    INetConfig* config = second->CreateNetConfig();

    EXPECT_FALSE(delete_(nullptr));
    EXPECT_TRUE(delete_(first));
    // No root is created between the two calls, so the old address cannot belong to a new one, and
    // the repeated delete has to answer false.
    EXPECT_FALSE(delete_(first));
    // A pointer the factory never made is compared, not followed.
    EXPECT_FALSE(delete_(reinterpret_cast<IQuarvel*>(config)));

    // The refused deletes must have left the second root and its config untouched, so both are
    // used once more.
    EXPECT_STREQ(config->GetVersion(), "1.66");
    EXPECT_EQ(second->CreateNetConfigDbcFile()->GetType(), NetFileType::Dbc);
    EXPECT_TRUE(delete_(second));
}

TEST_F(Host, TheObjectsTheDesktopProgramKeeps)
{
    IQuarvel* root = create_();
    INetConfig* config = root->CreateNetConfig();
    INetConfigDbcFile* dbc = root->CreateNetConfigDbcFile();
    INetConfigLdfFile* ldf = root->CreateNetConfigLdfFile();
    INetConfigArxmlFile* arxml = root->CreateNetConfigArxmlFile();
    IDiagnoseLib* diagnostics = root->CreateDiagnoseLib();
    // Stops the test before a null pointer is followed in the lines below.
    ASSERT_TRUE(config && dbc && ldf && arxml && diagnostics);
    EXPECT_STREQ(config->GetVersion(), "1.66");
    EXPECT_STREQ(dbc->GetVersion(), "1.57");
    EXPECT_STREQ(ldf->GetVersion(), "1.44");
    EXPECT_STREQ(arxml->GetVersion(), "1.19");
    EXPECT_STREQ(diagnostics->GetVersion(), "03.10");
    EXPECT_STREQ(diagnostics->GetBuildDate(), "Jun  1 2022");
    EXPECT_STREQ(diagnostics->GetServiceName(0x3E), "Tester Present");
    // An id without a known service gives null and not an empty text, so a caller has to test the
    // pointer before reading it.
    EXPECT_EQ(diagnostics->GetServiceName(0x21), nullptr);
    EXPECT_EQ(ldf->GetType(), NetFileType::Ldf);
    EXPECT_EQ(arxml->GetType(), NetFileType::Arxml);

    // An object of another kind is refused by the delete operation, and the next line reads the
    // LDF object to show that it is still alive.
    EXPECT_FALSE(root->DeleteNetConfigDbcFile(reinterpret_cast<INetConfigDbcFile*>(ldf)));
    EXPECT_STREQ(ldf->GetVersion(), "1.44");
    EXPECT_TRUE(root->DeleteNetConfig(config));
    EXPECT_FALSE(root->DeleteNetConfig(config));
    // Four of the five objects are still out at this point. Deleting the root has to succeed
    // without their being deleted one by one first.
    EXPECT_TRUE(delete_(root));
}

TEST_F(Host, ClearKeepsTheServiceDatabases)
{
    IQuarvel* root = create_();
    IArxmlDatabase* services = root->CreateArxmlDatabase();
    INetConfig* config = root->CreateNetConfig();
    IDiagnoseLib* diagnostics = root->CreateDiagnoseLib();
    ASSERT_NE(services, nullptr);
    EXPECT_STREQ(services->GetBuildDate(), "Jun  1 2022");
    // From here on config and diagnostics are stale: they may be handed to a delete operation,
    // which must answer false, but not be called. The service database stays usable, can be
    // deleted once, and the root can still create new objects.
    root->Clear();
    EXPECT_FALSE(root->DeleteNetConfig(config));
    EXPECT_FALSE(root->DeleteDiagnoseLib(diagnostics));
    EXPECT_STREQ(services->GetVersion(), "1.51");
    EXPECT_TRUE(root->DeleteArxmlDatabase(services));
    EXPECT_FALSE(root->DeleteArxmlDatabase(services));
    EXPECT_NE(root->CreateNetConfig(), nullptr);
    EXPECT_TRUE(delete_(root));
}

TEST_F(Host, RootsLeftBehindEndWithTheLibrary)
{
    for (int i = 0; i < 3; ++i) {
        IQuarvel* root = create_();
        ASSERT_NE(root, nullptr);
        INetConfig* config = root->CreateNetConfig();
        root->CreateDiagnoseLib();
        root->CreateArxmlDatabase();
        // Loading a network gives each abandoned root more to hold than empty objects.
        EXPECT_EQ(config->LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    }
    // TearDown unloads the library with the three roots still registered.
}

TEST_F(Host, DbcFileBecomesAGenericNetwork)
{
    IQuarvel* root = create_();
    INetConfig* config = root->CreateNetConfig();
    ASSERT_EQ(config->LoadDbc(Fixture("network.dbc").c_str()), NetLoadResult::Ok);
    EXPECT_EQ(config->LoadDbc(Fixture("unknown_node.dbc").c_str()), NetLoadResult::OkWithUnresolvedReferences);
    EXPECT_EQ(config->LoadDbc(Fixture("no such file.dbc").c_str()), NetLoadResult::FileNotOpened);
    // All three loads count as files, including the one that could not be opened, which stays at
    // index 2 with its type. It adds no database, so the database count below is 2, and the
    // unsupported format does not change that either.
    EXPECT_EQ(config->GetDbcFileCount(), 3u);
    ASSERT_NE(config->GetFile(2), nullptr);
    EXPECT_EQ(config->GetFile(2)->GetType(), NetFileType::Dbc);
    EXPECT_EQ(config->LoadOtherFormat("network.sdf"), NetLoadResult::NotSupported);
    ASSERT_EQ(config->GetDataBaseCount(), 2u);

    INetDataBase* network = config->GetDataBase(0);
    EXPECT_EQ(network->GetProtocol(), NetProtocol::Can);
    EXPECT_STREQ(network->GetName(), "TestNet");
    EXPECT_TRUE(network->IsNotFromArxml());
    // Without an index, GetDbcFile gives the file behind the first database here, although two
    // more were loaded after it.
    EXPECT_EQ(network->GetDbcFile(), config->GetDbcFile());

    INetMessage* message = network->FindMessageByName("EngineData");
    ASSERT_NE(message, nullptr);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The comparison covers order, spelling and number format together. The ID is expected as
    // decimal text.
    EXPECT_EQ(Properties(*message),
              (Pairs{{"Name", "EngineData"}, {"ID", "100"}, {"Size", "8"}, {"Description text", "Engine values"}}));
    INetSignal* speed = message->FindSignalByName("Speed");
    ASSERT_NE(speed, nullptr);
    // Physical values are expected with six decimals. The maximum fits the other fields: the
    // largest unsigned 16 bit value, 65535, times the factor 0.1 plus the offset 0 is 6553.5.
    EXPECT_EQ(Properties(*speed), (Pairs{{"Name", "Speed"},
                                         {"Start bit", "0"},
                                         {"Bit size", "16"},
                                         {"Minimum", "0.000000"},
                                         {"Maximum", "6553.500000"},
                                         {"Factor", "0.100000"},
                                         {"Offset", "0.000000"},
                                         {"Byte order", "littleEndian"},
                                         {"Value Type", "unsignedType"},
                                         {"Description text", "Vehicle speed"}}));

    INetEcu* engine = network->FindEcuByName("Engine");
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->GetTxMessageCount(), 2u);
    EXPECT_STREQ(engine->GetTxMessage(0)->GetName(), "EngineData");
    EXPECT_STREQ(engine->GetTxMessage(1)->GetName(), "ZStatus");
    // This database carries the name of its file without the extension, while the first one is
    // called TestNet and not after network.dbc.
    EXPECT_STREQ(config->GetDataBase(1)->GetName(), "unknown_node");

    const std::string fileDump = config->GetDataBase(1)->GetDbcFile()->Dump();
    // The last database is the one at index 1, since the missing file loaded after it made none.
    EXPECT_EQ(config->DumpLastDataBase(), fileDump);
    EXPECT_TRUE(delete_(root));
}

// The desktop program tells LDF nodes apart by casting the ILdfNode it gets
// to the interface of its kind.
TEST_F(Host, LdfNodesReachTheirKindsByCasts)
{
    IQuarvel* root = create_();
    INetConfigLdfFile* ldf = root->CreateNetConfigLdfFile();
    ASSERT_NE(ldf, nullptr);
    const std::string path = std::string(QUARVEL_TEST_DATA_DIR) + "/ldf/body.ldf";
    ASSERT_TRUE(ldf->Load(path.c_str())) << ldf->GetLog();
    EXPECT_EQ(ldf->GetErrorCode(), 0);
    EXPECT_STREQ(ldf->GetNetworkName(), "BodyLin");
    ASSERT_EQ(ldf->GetNodesCount(), 4u);

    ILdfNode* first = ldf->GetNode(0);
    // The cast runs in the host on an object built inside the library, so it works only while both
    // sides agree on the type information of these interfaces.
    auto* master = dynamic_cast<ILdfMasterNode*>(first);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(dynamic_cast<ILdfSlaveNode*>(first), nullptr);
    EXPECT_EQ(master, ldf->GetMasterNode());
    EXPECT_STREQ(master->GetName(), "BCM");
    EXPECT_EQ(master->GetTimeBase(), 10.0);
    EXPECT_EQ(master->GetBitLength(), 48u);

    std::vector<std::string> slaves;
    // The master takes node 0, so slave k is node k + 1. With three slaves, nodes 1 to 3 are
    // slaves 0 to 2, and GetNodeIndex below gives 3 for slave 2.
    for (size_t i = 1; i < ldf->GetNodesCount(); ++i) {
        auto* slave = dynamic_cast<ILdfSlaveNode*>(ldf->GetNode(i));
        ASSERT_NE(slave, nullptr) << i;
        EXPECT_EQ(dynamic_cast<ILdfMasterNode*>(ldf->GetNode(i)), nullptr) << i;
        EXPECT_EQ(slave, ldf->GetSlaveNode(i - 1)) << i;
        EXPECT_EQ(slave->GetP2Min(), 50.0) << i;
        slaves.emplace_back(slave->GetName());
    }
    EXPECT_EQ(slaves, (std::vector<std::string>{"DoorFL", "DoorFR", "Seat"}));
    EXPECT_EQ(ldf->GetNodeIndex(ldf->GetSlaveNode(2)), 3);
    EXPECT_TRUE(root->DeleteNetConfigLdfFile(ldf));
    EXPECT_TRUE(delete_(root));
}

} // namespace

// A library that a thread has read descriptions on must still unload while
// that thread goes on: nothing it keeps per thread may outlive the library.
TEST_F(Host, DiagnosticReadsOnTheHostsThreadLeaveTheLibraryUnloadable)
{
    const testsupport::TemporaryFolder folder;
    // One base variant with one service. Its request holds the constant 34 in byte 0 and an 8 bit
    // value in byte 1 with the default 5. The references RQ and U8 have to match the IDs declared
    // in the same text.
    const std::string odx = folder.Write(
        "read.odx-d",
        "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\">"
        "<SHORT-NAME>C</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>ECU</SHORT-NAME>"
        "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS><DATA-OBJECT-PROP ID=\"U8\"><SHORT-NAME>U8</SHORT-NAME>"
        "<COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" "
        "xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE>"
        "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/></DATA-OBJECT-PROP></DATA-OBJECT-PROPS>"
        "</DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS><DIAG-SERVICE ID=\"S\"><SHORT-NAME>Read</SHORT-NAME>"
        "<REQUEST-REF ID-REF=\"RQ\"/></DIAG-SERVICE></DIAG-COMMS><REQUESTS><REQUEST ID=\"RQ\"><SHORT-NAME>rq"
        "</SHORT-NAME><PARAMS><PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>SID</SHORT-NAME>"
        "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" "
        "xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></PARAM>"
        "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>Level</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>"
        "<PHYSICAL-DEFAULT-VALUE>5</PHYSICAL-DEFAULT-VALUE><DOP-REF ID-REF=\"U8\"/></PARAM></PARAMS></REQUEST>"
        "</REQUESTS></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>");
    // A small CANdela document with one ECU and one variant; its sections for types, services and
    // templates are empty.
    const std::string candela =
        folder.Write("read.cdd", "<CANDELA dtdvers='2.0.5'><ECUDOC><DATATYPES/><PROTOCOLSERVICES/><DCLTMPLS/>"
                                 "<ECU id='ecu'><NAME><TUV xml:lang='de-DE'>Gateway</TUV></NAME>"
                                 "<VAR id='v'><NAME><TUV xml:lang='de-DE'>Common</TUV></NAME><QUAL>Common</QUAL>"
                                 "</VAR></ECU></ECUDOC></CANDELA>");

    IQuarvel* root = create_();
    ASSERT_NE(root, nullptr);
    IDiagnoseLib* diagnostics = root->CreateDiagnoseLib();
    ASSERT_NE(diagnostics, nullptr);
    // Both loads run on the test's own thread, which outlives the library. With glibc, a
    // thread_local object with a destructor that the library creates here would keep it mapped
    // until the thread ends, and the loaded check in TearDown would fail.
    ASSERT_TRUE(diagnostics->LoadOdxFile(odx.c_str(), true)) << diagnostics->GetLog();
    ASSERT_TRUE(diagnostics->LoadCandelaFile(candela.c_str(), true)) << diagnostics->GetLog();
    // One ECU comes from each file, so the second load adds to the first and does not replace it.
    EXPECT_EQ(diagnostics->GetEcuCount(), 2u);
    // With the root gone, a library that still stays loaded cannot be explained by a root left
    // behind.
    EXPECT_TRUE(delete_(root));
    // TearDown unloads the library and finds it gone.
}
