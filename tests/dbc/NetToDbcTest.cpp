// Generic CAN networks converted into DBC file objects and written as DBC.
#include "dbc/NetToDbc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "core/NetFileFormatTable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetDataBase.h"
#include "quarvel/IDbcAttribute.h"

namespace {

using dbctest::TempFolder;

// Adds a signal of the database to the message.
NetSignal* AddSignal(NetDataBase& database, NetMessage& message, const std::string& name, uint16_t startBit)
{
    // The database owns the signal, the message gets a plain pointer, and SetMessage adds the link
    // back, so both directions are set here. The size of 8 bits is a default that Temp and Value
    // replace later.
    auto signal = std::make_unique<NetSignal>();
    signal->SetName(name);
    signal->SetStartBit(startBit);
    signal->SetBitSize(8);
    NetSignal* added = database.AddSignal(std::move(signal));
    message.AddSignal(added);
    added->SetMessage(&message);
    return added;
}

// Returns the pointer to the object the database now owns, for the caller to fill further. An
// extended identifier is passed with bit 31 set, as for Command in FillNetwork.
NetMessage* AddMessage(NetDataBase& database, const std::string& name, uint64_t id)
{
    auto message = std::make_unique<NetMessage>();
    message->SetName(name);
    message->SetId(id);
    message->SetSize(8);
    return database.AddMessage(std::move(message));
}

// A network of two messages with three signals each and two ECUs.
void FillNetwork(NetDataBase& database)
{
    database.SetName("Body");
    database.SetProtocol(NetProtocol::Can);
    // In the converted file the property "Description text" turns up as the comment of the object,
    // while entries of Attributes turn into BA_ values. The tests below depend on these exact
    // names.
    database.Properties().Append("Description text", "Body network");
    database.Attributes().Append("BusType", "CAN");

    NetMessage* status = AddMessage(database, "Status", 0x123);
    status->Properties().Append("Description text", "Status frame");
    status->Attributes().Append("GenMsgCycleTime", "100");
    NetSignal* temperature = AddSignal(database, *status, "Temp", 0);
    temperature->SetBitSize(16);
    temperature->SetFactor(0.01);
    temperature->SetOffset(-40);
    temperature->SetMinimum(-1);
    temperature->SetMaximum(100);
    temperature->SetMinimumInteger(-1);
    temperature->SetUnit("degC");
    temperature->Properties().Append("Description text", "Coolant");
    temperature->Attributes().Append("GenSigStartValue", "0");
    auto entry = std::make_unique<NetVTabValue>();
    // 0x1FFFFFFFF is 8589934591 and needs 33 bits. Cut to 32 bits it would become 0xFFFFFFFF, so
    // the lookup of this description shows any narrowing on the way. Start and end are equal,
    // which makes it a single value.
    entry->SetRangeStart(0x1FFFFFFFFull);
    entry->SetRangeEnd(0x1FFFFFFFFull);
    entry->SetText("Invalid");
    temperature->AddVTabValue(std::move(entry));
    AddSignal(database, *status, "Mode", 16)->SetByteOrder(static_cast<uint32_t>(NetByteOrder::BigEndian));
    NetSignal* level = AddSignal(database, *status, "Level", 24);
    level->SetSignType(static_cast<uint32_t>(NetSignType::Signed));

    // Bit 31 on top of a 29-bit identifier is how DBC marks an extended frame. The converted
    // message keeps it in GetId, and GetCanId gives the identifier without it.
    NetMessage* command = AddMessage(database, "Command", 0x80000000ull | 0x18FF00AAull);
    AddSignal(database, *command, "Request", 0);
    AddSignal(database, *command, "Target", 8);
    NetSignal* value = AddSignal(database, *command, "Value", 32);
    value->SetBitSize(32);
    // Reaches the DBC text as SIG_VALTYPE_ 1, since the SG_ line has no place for a float type.
    value->SetValueType(static_cast<uint32_t>(NetValueType::Float32));

    NetEcu* gateway = database.AddEcu(std::make_unique<NetEcu>("Gateway"));
    NetEcu* dash = database.AddEcu(std::make_unique<NetEcu>("Dash"));
    gateway->Attributes().Append("NodeLayer", "2");
    // Gateway is first here and in the list of ECUs, and the tests expect it as the sender of
    // Status, with Dash as a further transmitter. Swapping the two can change the BO_ and
    // BO_TX_BU_ lines they look for.
    gateway->AddTxMessage(status);
    dash->AddTxMessage(status);
    gateway->AddTxMessage(command);
    // Dash receives every signal of Status, Gateway only the Value of Command.
    dash->AddRxMessage(status);
    // The message alone would mean reception of all its signals, as for Dash and Status. Naming
    // Value as well narrows it, so Request must not get Gateway as a receiver.
    gateway->AddRxMessage(command);
    gateway->AddRxSignal(value);
}

// Converts the network anew for each test, so the tests cannot disturb one another. They look at
// file, the direct result, and at WrittenAndRead, the same database after a trip through DBC text.
class NetToDbcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillNetwork(database);
        file = ConvertNetToDbc(&database);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use file
        // without checking it.
        ASSERT_NE(file, nullptr);
    }

    // Goes through text in memory and makes a new object on each call. The load status is not
    // checked here; a test that needs it asks the result.
    std::unique_ptr<NetConfigDbcFile> WrittenAndRead() const
    {
        auto reread = std::make_unique<NetConfigDbcFile>();
        reread->LoadText(WriteDbcText(*file));
        return reread;
    }

    NetDataBase database;
    std::unique_ptr<NetConfigDbcFile> file;
};

TEST_F(NetToDbcTest, FactorAndMinimumReadBackFromTheFile)
{
    TempFolder folder;
    const std::string path = folder.File("body.dbc");
    ASSERT_TRUE(file->SaveAs(path.c_str())) << file->GetLog();
    NetConfigDbcFile reread;
    ASSERT_TRUE(reread.Load(path.c_str())) << reread.GetLog();
    EXPECT_EQ(reread.GetStatus(), DbcLoadStatus::Loaded) << reread.GetLog();
    const IDbcSignal* temperature = reread.FindSignal(0x123, "Temp");
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->GetFactor(), 0.01);
    EXPECT_EQ(temperature->GetOffset(), -40.0);
    EXPECT_EQ(temperature->GetMinimum(), -1.0);
    EXPECT_EQ(temperature->GetMaximum(), 100.0);
    EXPECT_STREQ(temperature->GetUnit(), "degC");
    EXPECT_STREQ(temperature->GetComment(), "Coolant");
}

TEST_F(NetToDbcTest, MessagesSignalsAndIdentifiers)
{
    ASSERT_EQ(file->GetMessagesCount(), 2u);
    EXPECT_EQ(file->GetSignalsCount(), 6u);
    EXPECT_STREQ(file->GetNetworkName(), "Body");
    EXPECT_STREQ(file->GetComment(), "Body network");
    // The object was built and not loaded, so it reports NotLoaded and has no path. Saving it
    // takes a SaveAs with a target.
    EXPECT_EQ(file->GetStatus(), DbcLoadStatus::NotLoaded);
    EXPECT_STREQ(file->GetPath(), L"");
    // Messages keep the order of the network, so index 1 is Command. GetId has bit 31 set,
    // GetCanId does not.
    const IDbcMessage* command = file->GetMessage(1);
    EXPECT_EQ(command->GetId(), 0x80000000u | 0x18FF00AAu);
    EXPECT_EQ(command->GetCanId(), 0x18FF00AAu);
    EXPECT_EQ(command->GetSignalsCount(), 3u);
    EXPECT_STREQ(file->GetMessage(0)->GetComment(), "Status frame");
}

TEST_F(NetToDbcTest, ByteOrderAndSignThatDbcTextCanHold)
{
    struct Case {
        const char* signal;
        char byteOrder;
        char sign;
    };
    // In DBC '1' is little-endian and '0' big-endian, '+' unsigned and '-' signed. FillNetwork
    // sets neither for Temp, so the defaults of the network have to give '1' and '+'.
    const Case cases[] = {{"Temp", '1', '+'}, {"Mode", '0', '+'}, {"Level", '1', '-'}};
    const auto reread = WrittenAndRead();
    for (const Case& c : cases) {
        for (const NetConfigDbcFile* in : {file.get(), reread.get()}) {
            const IDbcSignal* signal = in->FindSignal(0x123, c.signal);
            ASSERT_NE(signal, nullptr) << c.signal;
            EXPECT_EQ(signal->GetByteOrderChar(), c.byteOrder) << c.signal;
            EXPECT_EQ(signal->GetValueTypeChar(), c.sign) << c.signal;
        }
    }
}

TEST_F(NetToDbcTest, AttributesGetDefinitionsAndAreWritten)
{
    const std::string text = WriteDbcText(*file);
    // The network gives attributes as a name and a text, but a BA_ line needs a definition, so the
    // conversion makes a STRING definition for each of these names and its object type. That is
    // why 100 and 2 are written in quotes. Identifier 0x123 appears as decimal 291.
    for (const char* line : {"BA_DEF_  \"BusType\" STRING;", "BA_DEF_ BO_ \"GenMsgCycleTime\" STRING;",
                             "BA_DEF_ SG_ \"GenSigStartValue\" STRING;", "BA_DEF_ BU_ \"NodeLayer\" STRING;",
                             "BA_  \"BusType\" \"CAN\";", "BA_ \"GenMsgCycleTime\" BO_ 291 \"100\";",
                             "BA_ \"GenSigStartValue\" SG_ 291 Temp \"0\";", "BA_ \"NodeLayer\" BU_ Gateway \"2\";"}) {
        EXPECT_NE(text.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << text;
    }
    const auto reread = WrittenAndRead();
    EXPECT_EQ(reread->GetStatus(), DbcLoadStatus::Loaded) << reread->GetLog();
    EXPECT_STREQ(reread->FindMessageById(0x123)->FindAttributeByName("GenMsgCycleTime")->GetValue(), "100");
    EXPECT_EQ(reread->FindMessageById(0x123)->GetCycleTime(), 100);
}

TEST_F(NetToDbcTest, ValueDescriptionsKeepTheirRawValues)
{
    const IDbcSignal* temperature = file->FindSignal(0x123, "Temp");
    EXPECT_STREQ(temperature->FindValueDescription64(0x1FFFFFFFFll), "Invalid");
    const auto reread = WrittenAndRead();
    EXPECT_STREQ(reread->FindSignal(0x123, "Temp")->FindValueDescription64(0x1FFFFFFFFll), "Invalid");
}

TEST_F(NetToDbcTest, SendersAndReceivers)
{
    const auto* status = dynamic_cast<const DbcMessage*>(file->FindMessageById(0x123));
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->GetSenderNode(), nullptr);
    EXPECT_STREQ(status->GetSenderNode()->GetName(), "Gateway");
    // The sender counts as a transmitter as well and comes first, so Dash has index 1.
    ASSERT_EQ(status->GetTransmittersCount(), 2u);
    EXPECT_STREQ(status->GetTransmitter(1)->GetName(), "Dash");
    for (const char* name : {"Temp", "Mode", "Level"}) {
        EXPECT_TRUE(file->FindSignal(0x123, name)->HasReceiverByName("Dash")) << name;
    }
    const uint32_t commandId = 0x80000000u | 0x18FF00AAu;
    EXPECT_TRUE(file->FindSignal(commandId, "Value")->HasReceiverByName("Gateway"));
    EXPECT_FALSE(file->FindSignal(commandId, "Request")->HasReceiverByName("Gateway"));

    const std::string text = WriteDbcText(*file);
    EXPECT_NE(text.find("BO_ 291 Status: 8 Gateway\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BO_TX_BU_ 291 :Gateway,Dash;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SIG_VALTYPE_ " + std::to_string(commandId) + " Value : 1;\r\n"), std::string::npos) << text;
    const auto reread = WrittenAndRead();
    EXPECT_STREQ(reread->FindMessageById(0x123)->GetSender()->GetName(), "Gateway");
    EXPECT_EQ(reread->FindMessageById(0x123)->GetTransmittersCount(), 2u);
}

TEST_F(NetToDbcTest, SecondWriteOfTheReadFileIsTheSame)
{
    // Starts from the reread file, not from the converted one, so that whatever the first write
    // settles does not count as a difference. From there on a further trip must change nothing.
    const auto reread = WrittenAndRead();
    const auto again = std::make_unique<NetConfigDbcFile>();
    again->LoadText(WriteDbcText(*reread));
    EXPECT_EQ(dbctest::DbcModelDifferences(*reread, *again, dbctest::DbcTrip::DbcText), "");
    EXPECT_EQ(WriteDbcText(*again), WriteDbcText(*reread));
}

TEST(NetToDbcSaveTest, NetworkSavesReachTheDbcWriter)
{
    TempFolder folder;
    NetConfig config(&StandardNetFileFormats());
    std::unique_ptr<NetDataBase> owned = config.NewDataBase();
    FillNetwork(*owned);
    NetDataBase* database = config.AddDataBase(std::move(owned));

    const std::string viaConfig = folder.File("config.dbc");
    ASSERT_TRUE(config.SaveDataBaseAsDbc(viaConfig.c_str(), 0)) << config.GetLog();
    const std::string viaDatabase = folder.File("database.dbc");
    ASSERT_TRUE(database->Save(viaDatabase.c_str()));
    // Both routes, by index through the configuration and directly on the network, have to give
    // the same bytes.
    EXPECT_EQ(dbctest::ReadBytes(viaConfig), dbctest::ReadBytes(viaDatabase));

    NetConfigDbcFile reread;
    ASSERT_TRUE(reread.Load(viaConfig.c_str())) << reread.GetLog();
    EXPECT_EQ(reread.GetMessagesCount(), 2u);
    EXPECT_EQ(reread.GetSignalsCount(), 6u);

    const std::string missing = folder.File("missing/x.dbc");
    EXPECT_FALSE(config.SaveDataBaseAsDbc(missing.c_str(), 0));
    // The refusal says why, not only where.
    const std::string log = config.GetLog();
    EXPECT_NE(log.find("could not be saved as DBC to \"" + missing + "\": DBC file not saved: "), std::string::npos)
        << log;
}

// Names of other formats that the DBC grammar does not take (a letter or
// "_" first, then letters, digits and "_") are written valid, and a name
// taken already in its scope gets a number; the links follow the objects,
// not their names. Each save says what it changed, one warning line each.
TEST(NetToDbcNamesTest, NamesAreWrittenValidAndUnique)
{
    NetDataBase database;
    database.SetName("Body");
    database.SetProtocol(NetProtocol::Can);
    NetMessage* first = AddMessage(database, "P_ext", 0x80000000ull | 0x18DAF110ull);
    NetMessage* second = AddMessage(database, "P_ext", 0x222);
    NetMessage* spaced = AddMessage(database, "Door status", 0x300);
    // A digit in front gets "_" before it and a blank becomes "_". The two UTF-8 bytes \xC3\xBC
    // become one "_", and so does the single byte \xE4. An empty name becomes "_", and SG_ gets
    // "_" in front because it is a keyword, although its characters are allowed.
    AddSignal(database, *first, "1bit_6e81c7874a94126b", 0);
    AddSignal(database, *first, "Speed value", 8);
    // Valid as it stands, but "Speed value" before it has already taken Speed_value. The earlier
    // signal keeps the name and this one gets "_2".
    AddSignal(database, *first, "Speed_value", 16);
    AddSignal(database, *second, "Gr\xC3\xBCn", 0);
    AddSignal(database, *spaced, "", 0);
    AddSignal(database, *spaced, "SG_", 8);
    AddSignal(database, *spaced, "s\xE4n", 16);
    NetEcu* node = database.AddEcu(std::make_unique<NetEcu>("ECU 1"));
    NetEcu* other = database.AddEcu(std::make_unique<NetEcu>("ECU_1"));
    // The links cross the names: ECU_1 ends up on the node that was "ECU 1", so a conversion that
    // matched nodes by name would mix up the senders of the two P_ext messages.
    node->AddTxMessage(second);
    other->AddTxMessage(first);
    other->AddRxMessage(spaced);

    const std::unique_ptr<NetConfigDbcFile> file = ConvertNetToDbc(&database);
    ASSERT_NE(file, nullptr);
    // The order is part of the check: a message comes before its own signals, and the nodes follow
    // the messages. The note of a signal quotes the written name of its message, such as P_ext_2,
    // but the old name of the signal itself.
    const std::vector<std::string> notes = {
        "the signal name \"1bit_6e81c7874a94126b\" of message \"P_ext\" is no DBC name: written as "
        "\"_1bit_6e81c7874a94126b\"",
        "the signal name \"Speed value\" of message \"P_ext\" is no DBC name: written as \"Speed_value\"",
        "the signal name \"Speed_value\" of message \"P_ext\" is taken: written as \"Speed_value_2\"",
        "the message name \"P_ext\" is taken: written as \"P_ext_2\"",
        "the signal name \"Gr\xC3\xBCn\" of message \"P_ext_2\" is no DBC name: written as \"Gr_n\"",
        "the message name \"Door status\" is no DBC name: written as \"Door_status\"",
        "the signal name \"\" of message \"Door_status\" is no DBC name: written as \"_\"",
        "the signal name \"SG_\" of message \"Door_status\" is no DBC name: written as \"_SG_\"",
        "the signal name \"s\xE4n\" of message \"Door_status\" is no DBC name: written as \"s_n\"",
        "the node name \"ECU 1\" is no DBC name: written as \"ECU_1\"",
        "the node name \"ECU_1\" is taken: written as \"ECU_1_2\"",
    };
    EXPECT_EQ(file->CurrentSaveNotes(), notes);
    EXPECT_STREQ(file->GetLog(), "") << "notes are for the saves";

    const std::string text = WriteDbcText(*file);
    // 2564485392 is 0x98DAF110, the first identifier with bit 31 set, and 546 is 0x222.
    for (const char* line : {"BU_: ECU_1 ECU_1_2\r\n", "BO_ 2564485392 P_ext: 8 ECU_1_2\r\n",
                             " SG_ _1bit_6e81c7874a94126b : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\r\n",
                             " SG_ Speed_value_2 : 16|8@1+ (1,0) [0|0] \"\" Vector__XXX\r\n",
                             "BO_ 546 P_ext_2: 8 ECU_1\r\n", " SG_ Gr_n : 0|8@1+ (1,0) [0|0] \"\" Vector__XXX\r\n",
                             " SG_ _ : 0|8@1+ (1,0) [0|0] \"\" ECU_1_2\r\n",
                             " SG_ _SG_ : 8|8@1+ (1,0) [0|0] \"\" ECU_1_2\r\n",
                             " SG_ s_n : 16|8@1+ (1,0) [0|0] \"\" ECU_1_2\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
    NetConfigDbcFile reread;
    reread.LoadText(text);
    EXPECT_EQ(reread.GetStatus(), DbcLoadStatus::Loaded) << reread.GetLog();
    EXPECT_EQ(reread.GetMessagesCount(), 3u);
    EXPECT_EQ(reread.GetSignalsCount(), 7u);

    TempFolder folder;
    const std::string path = folder.File("body.dbc");
    // Saves twice to show that the first save does not use up the notes. The copy of the log in
    // before limits the comparison to the lines that this save added.
    for (int save = 0; save < 2; ++save) {
        const std::string before = file->GetLog();
        ASSERT_TRUE(file->SaveAs(path.c_str()));
        std::string expected;
        for (const std::string& note : notes) {
            expected += "Warning: " + path + ": " + note + "\n";
        }
        EXPECT_EQ(std::string(file->GetLog()).substr(before.size()), expected);
    }
}

// Names a DBC file takes as they are stay, without a note.
TEST(NetToDbcNamesTest, ValidNamesStayWithoutNotes)
{
    NetDataBase database;
    FillNetwork(database);
    const std::unique_ptr<NetConfigDbcFile> file = ConvertNetToDbc(&database);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->CurrentSaveNotes().empty());
}

TEST(NetToDbcSaveTest, NetworkSaveSaysWhyInTheConfigurationLog)
{
    // INetDataBase::Save reports a failure where the caller of the
    // configuration looks, as SaveDataBaseAsDbc does: with the reason.
    TempFolder folder;
    const std::string missing = folder.File("missing/x.dbc");

    // A network made in the model, converted for the save only.
    NetConfig made(&StandardNetFileFormats());
    std::unique_ptr<NetDataBase> owned = made.NewDataBase();
    FillNetwork(*owned);
    INetDataBase* network = made.AddDataBase(std::move(owned));
    EXPECT_FALSE(network->Save(missing.c_str()));
    const std::string refusal = "ERROR: Network \"" + std::string(network->GetName()) +
                                "\" could not be saved as DBC to \"" + missing + "\": DBC file not saved: ";
    // Position 0 asks for the refusal at the very start of the log, so nothing may be logged
    // before it.
    EXPECT_EQ(std::string(made.GetLog()).rfind(refusal, 0), 0u) << made.GetLog();

    // A network read from a DBC file: its file object logs the reason, and the configuration too.
    const std::string dbc = folder.Write("net.dbc", "BU_: A\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A\n");
    NetConfig loaded(&StandardNetFileFormats());
    ASSERT_EQ(loaded.LoadDbc(dbc.c_str()), NetLoadResult::Ok);
    // The load may have logged lines of its own, so just the text behind this copy is compared.
    // The network is called net after the file net.dbc, as the text holds no name.
    const std::string before = loaded.GetLog();
    EXPECT_FALSE(loaded.GetDataBase(0)->Save(missing.c_str()));
    const std::string added = std::string(loaded.GetLog()).substr(before.size());
    EXPECT_EQ(added.rfind("ERROR: Network \"net\" could not be saved as DBC to \"" + missing + "\": DBC file not saved: ",
                          0),
              0u)
        << added;
    EXPECT_NE(std::string(loaded.GetDbcFile()->GetLog()).find("DBC file not saved: "), std::string::npos);

    // A network no format saves.
    std::unique_ptr<NetDataBase> ethernet = loaded.NewDataBase();
    // The target name ends in .dbc, yet the protocol decides. The exact comparison below allows
    // this one line and no second message about the path.
    ethernet->SetName("Eth");
    ethernet->SetProtocol(NetProtocol::Ethernet);
    INetDataBase* other = loaded.AddDataBase(std::move(ethernet));
    const std::string beforeEthernet = loaded.GetLog();
    EXPECT_FALSE(other->Save(folder.File("eth.dbc").c_str()));
    EXPECT_EQ(std::string(loaded.GetLog()).substr(beforeEthernet.size()),
              "ERROR: Network \"Eth\" is an Ethernet network; no file format saves it.\n");
}

TEST(NetToDbcSaveTest, NullDatabaseGivesNoFile)
{
    // Null in gives null out, so a caller that may pass null has to test the result before using
    // the file.
    EXPECT_EQ(ConvertNetToDbc(nullptr), nullptr);
}

} // namespace
