// An LDF file converted into a generic LIN network: the database, its ECUs,
// signals with their value tables, messages and the links between them;
// and the road of a file through NetConfig::LoadLdf.
#include "ldf/LdfFileFormat.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfToNet.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// Static, so the list is built on the first call and lives until the program ends. The pointer
// given to a NetConfig in this file therefore outlives that configuration, whichever test or
// fixture holds it.
const NetFileFormats& Formats()
{
    static const NetFileFormats formats{LdfFileFormat()};
    return formats;
}

// Name=value of each entry of a property or attribute list.
template <class Owner>
std::vector<std::string> Properties(const Owner& owner)
{
    std::vector<std::string> items;
    for (size_t i = 0; i < owner.GetPropertyCount(); ++i) {
        // The std::string makes the first + join texts, since two C strings have no such operator.
        // Items keep the order of the list, so a comparison with an expected vector checks order
        // and number as well as the texts.
        items.push_back(std::string(owner.GetProperty(i)->GetName()) + "=" + owner.GetProperty(i)->GetValue());
    }
    return items;
}

// Attributes are the optional part in these tests: one that the LDF file does not give has no
// entry, so an empty vector is a meaningful result, as for a slave without a diagnostic address.
template <class Owner>
std::vector<std::string> Attributes(const Owner& owner)
{
    std::vector<std::string> items;
    for (size_t i = 0; i < owner.GetAttributeCount(); ++i) {
        items.push_back(std::string(owner.GetAttribute(i)->GetName()) + "=" + owner.GetAttribute(i)->GetValue());
    }
    return items;
}

// A small network: master M (time base and jitter only), slaves Slave1 and
// S2, four signals (S4 in no frame), encodings and two frames.
const std::string kNetwork = Lines({
    "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";",
    "LIN_speed = 19.2 kbps;",
    "Channel_name = \"DB\";",
    "Nodes {",
    "  Master: M, 5 ms, 0.1 ms;",
    "  Slaves: Slave1, S2;",
    "}",
    "Signals {",
    "  S1: 12, 0x123, M, Slave1, S2;",
    "  S2: 8, 3, Slave1, M;",
    "  S3: 16, {1, 2}, M, S2;",
    "  S4: 40, 0, M;",
    "}",
    "Frames {",
    "  F1: 0x10, M, 4 {",
    "    S1, 0;",
    "    S3, 16;",
    "  }",
    "  F2: 0x11, Slave1, 1 {",
    "    S2, 0;",
    "  }",
    "}",
    "Signal_encoding_types {",
    "  Err {",
    "    logical_value, 3, \"Error\";",
    "  }",
    "  Mixed {",
    "    logical_value, 0, \"Off\";",
    "    physical_value, 1, 254, 0.5, -10, \"lux\";",
    "    bcd_value;",
    "    ascii_value;",
    "  }",
    "}",
    "Signal_representation {",
    "  Err: S2;",
    "  Mixed: S3;",
    "}",
});

class LdfToNetTest : public testing::Test {
protected:
    // Loads the text, names the file if a path is given and converts it, leaving the result in
    // database_. It serves one conversion per test, as it expects a single database afterwards; a
    // test that changes the loaded file before converting it has to do the steps itself, as Ecus
    // does.
    void Convert(const std::string& text, const wchar_t* path = nullptr)
    {
        ASSERT_TRUE(file_.LoadText(text)) << file_.GetLog();
        // The path must be set before the conversion, which takes the database name from it when
        // the text has no network name. The file need not exist, as the text is already loaded.
        if (path != nullptr) {
            file_.SetPath(path);
        }
        ConvertLdfToNet(&config_, &file_);
        ASSERT_EQ(config_.GetDataBaseCount(), 1u);
        database_ = config_.GetNetDataBase(0);
    }

    // Declared before config_ and so destroyed after it: the converted database keeps the address
    // of this very object, which the Database test checks through GetLdfFile.
    NetConfigLdfFile file_;
    NetConfig config_{&Formats()};
    NetDataBase* database_ = nullptr;
};

TEST_F(LdfToNetTest, Database)
{
    Convert(kNetwork, L"/cars/lin/body.ldf");
    EXPECT_STREQ(database_->GetName(), "body") << "no network name: the file stem";
    EXPECT_EQ(database_->GetProtocol(), NetProtocol::Lin);
    EXPECT_FALSE(database_->IsFromArxml());
    EXPECT_EQ(database_->GetLdfFile(), &file_);
    EXPECT_EQ(Properties(*database_),
        (std::vector<std::string>{"Name=body", "Protocol version=2.1", "Language version=2.1", "Speed=19.200000"}));
    EXPECT_EQ(Attributes(*database_), (std::vector<std::string>{"Channel name=DB"}));
    EXPECT_TRUE(config_.IsSaveAllowed());
}

// The network name stands in a comment of the LDF text and wins over the stem of the path, which
// would give "body".
TEST_F(LdfToNetTest, NetworkNameAndNoChannel)
{
    Convert(Lines({"/* Network: Body2 */", "LIN_speed = 10.4 kbps;"}), L"/cars/lin/body.ldf");
    EXPECT_STREQ(database_->GetName(), "Body2");
    EXPECT_EQ(Attributes(*database_), std::vector<std::string>{});
    EXPECT_EQ(Properties(*database_)[3], "Speed=10.400000");
}

// The text ends inside a frame, so LoadText fails. The conversion still adds a database, but
// saving is not allowed afterwards. The two calls with a null argument return without adding
// another one, which keeps the count at 1.
TEST_F(LdfToNetTest, SaveFlagFollowsTheLastLoad)
{
    EXPECT_FALSE(file_.LoadText(Lines({"Frames {", "  F1: 1 {"})));
    ConvertLdfToNet(&config_, &file_);
    EXPECT_FALSE(config_.IsSaveAllowed());
    ConvertLdfToNet(&config_, nullptr);
    ConvertLdfToNet(nullptr, &file_);
    EXPECT_EQ(config_.GetDataBaseCount(), 1u) << "a null file or configuration does nothing";
}

TEST_F(LdfToNetTest, Ecus)
{
    ASSERT_TRUE(file_.LoadText(kNetwork));
    // The Nodes section of kNetwork gives no diagnostic address, so it is set on the loaded node
    // before the conversion reads it. 0x10 shows up below as the decimal text 16.
    file_.LookupNode("Slave1")->SetDiagnosticAddress(0x10);
    ConvertLdfToNet(&config_, &file_);
    database_ = config_.GetNetDataBase(0);
    ASSERT_EQ(database_->GetEcuCount(), 3u);
    const INetEcu* master = database_->GetEcu(0);
    EXPECT_STREQ(master->GetName(), "M");
    EXPECT_TRUE(master->IsMaster());
    EXPECT_FALSE(master->IsSlave());
    EXPECT_EQ(Properties(*master), std::vector<std::string>{"Name=M"});
    EXPECT_EQ(Attributes(*master), (std::vector<std::string>{"Time base=5.000000", "Jitter=0.100000"}));
    const INetEcu* slave = database_->GetEcu(1);
    EXPECT_TRUE(slave->IsSlave());
    EXPECT_EQ(Attributes(*slave), std::vector<std::string>{"Diagnostic address=16"});
    EXPECT_EQ(Attributes(*database_->GetEcu(2)), std::vector<std::string>{});

    NetConfigLdfFile timed;
    ASSERT_TRUE(timed.LoadText(Lines({"Nodes {", "  Master: M, 10 ms, 0.5 ms, 48 bits, 40 %;", "}"})));
    timed.GetMasterNodeObject()->SetDiagnosticAddress(7);
    ConvertLdfToNet(&config_, &timed);
    EXPECT_EQ(Attributes(*config_.GetNetDataBase(1)->GetEcu(0)),
        (std::vector<std::string>{
            "Diagnostic address=7", "Time base=10.000000", "Jitter=0.500000", "Bit length=48", "Tolerant=40"}));
}

TEST_F(LdfToNetTest, Signals)
{
    Convert(kNetwork);
    ASSERT_EQ(database_->GetSignalCount(), 4u);
    const auto* s1 = static_cast<const NetSignal*>(database_->GetSignal(0));
    EXPECT_STREQ(s1->GetName(), "S1");
    EXPECT_EQ(s1->GetStartBit(), 0);
    EXPECT_EQ(s1->GetBitSize(), 12);
    EXPECT_EQ(s1->GetByteOrder(), NetByteOrder::LittleEndian);
    EXPECT_STREQ(s1->GetByteOrderName(), "Little endian");
    EXPECT_EQ(s1->GetSignType(), NetSignType::Unsigned);
    EXPECT_STREQ(s1->GetSignTypeName(), "unsignedType");
    EXPECT_EQ(s1->GetValueType(), NetValueType::UInt16) << "12 bits in a frame";
    EXPECT_STREQ(s1->GetValueTypeName(), "uint16_t");
    EXPECT_EQ(const_cast<NetSignal*>(s1)->GetValueWords(), std::vector<uint16_t>{0x123});
    EXPECT_EQ(Properties(*s1), (std::vector<std::string>{"Name=S1", "Start bit=0", "Bit size=12",
                                   "Byte order=littleEndian", "Value type=unsignedType"}));
    EXPECT_STREQ(s1->GetExtraText(), "");
    EXPECT_EQ(s1->GetVTabValueCount(), 0u);
    EXPECT_EQ(s1->GetMessage(), database_->GetMessage(0));

    const auto* s3 = static_cast<const NetSignal*>(database_->GetSignal(2));
    // The offset in frame F1 becomes the start bit. S1 covers bits 0 to 11 and S3 bits 16 to 31,
    // the end of the 4 bytes.
    EXPECT_EQ(s3->GetStartBit(), 16);
    EXPECT_EQ(const_cast<NetSignal*>(s3)->GetValueWords(), (std::vector<uint16_t>{1, 2}));

    const auto* s4 = static_cast<const NetSignal*>(database_->GetSignal(3));
    // Compared with a fresh NetSignal instead of a fixed type, so the test holds whatever the
    // default is. S4 has 40 bits but no frame, and the value type is not worked out from the size
    // alone.
    EXPECT_EQ(s4->GetValueType(), NetSignal().GetValueType()) << "a signal in no frame keeps the value type";
    EXPECT_STREQ(s4->GetValueTypeName(), NetSignal().GetValueTypeName());
    EXPECT_EQ(s4->GetMessage(), nullptr);
}

TEST_F(LdfToNetTest, ValueTables)
{
    Convert(kNetwork);
    const auto* s2 = static_cast<const NetSignal*>(database_->FindSignalByName("S2"));
    EXPECT_STREQ(s2->GetExtraText(), "Err");
    ASSERT_EQ(s2->GetVTabValueCount(), 1u);
    const auto* entry = static_cast<const NetVTabValue*>(s2->GetVTabValue(0));
    // A logical value becomes a range of one number, 3 to 3. Its minimum and maximum stay 0, yet
    // the integer limits of the signal come out as 3, so they follow the range and not these two
    // fields.
    EXPECT_EQ(entry->GetRangeStart(), 3u);
    EXPECT_EQ(entry->GetRangeEnd(), 3u);
    EXPECT_EQ(entry->GetMinimum(), 0.0);
    EXPECT_EQ(entry->GetMaximum(), 0.0);
    EXPECT_EQ(entry->GetKind(), 0);
    EXPECT_STREQ(entry->GetText(), "Error");
    EXPECT_EQ(s2->GetMinimumInteger(), 3);
    EXPECT_EQ(s2->GetMaximumInteger(), 3);

    const auto* s3 = static_cast<const NetSignal*>(database_->FindSignalByName("S3"));
    // One row per entry of the Mixed encoding, in file order. The physical value keeps its raw
    // limits 1 and 254: the scale 0.5 and offset -10 are not applied, which would give -9.5 and
    // 117. The BCD and ASCII entries have no numbers and get a fixed text.
    const struct {
        uint64_t start;
        uint64_t end;
        double minimum;
        double maximum;
        uint8_t kind;
        const char* text;
    } expected[] = {
        {0, 0, 0, 0, 0, "Off"},
        {1, 254, 1, 254, 1, "lux"},
        {0, 0, 0, 0, 2, "bcd value"},
        {0, 0, 0, 0, 3, "ascii value"},
    };
    ASSERT_EQ(s3->GetVTabValueCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto* value = static_cast<const NetVTabValue*>(s3->GetVTabValue(i));
        EXPECT_EQ(value->GetRangeStart(), expected[i].start) << i;
        EXPECT_EQ(value->GetRangeEnd(), expected[i].end) << i;
        EXPECT_EQ(value->GetMinimum(), expected[i].minimum) << i;
        EXPECT_EQ(value->GetMaximum(), expected[i].maximum) << i;
        EXPECT_EQ(value->GetKind(), expected[i].kind) << i;
        EXPECT_STREQ(value->GetText(), expected[i].text) << i;
    }
    // The limits span the whole table: the lowest start is the 0 of "Off", the highest end the 254
    // of the physical value.
    EXPECT_EQ(s3->GetMinimumInteger(), 0);
    EXPECT_EQ(s3->GetMaximumInteger(), 254);
    EXPECT_EQ(s3->GetMinimum(), 0.0);
    EXPECT_EQ(s3->GetMaximum(), 254.0);
}

TEST_F(LdfToNetTest, ClearedEntryConvertsAsUnknown)
{
    ASSERT_TRUE(file_.LoadText(kNetwork));
    // Clearing must come before the conversion. The emptied value still takes its place in the
    // table, but with kind 255 and no text, distinct from the kinds 0 to 3 that the ValueTables
    // test expects.
    file_.LookupSignalEncodingType("Err")->GetValue(0)->Clear();
    ConvertLdfToNet(&config_, &file_);
    const INetSignal* s2 = config_.GetNetDataBase(0)->FindSignalByName("S2");
    ASSERT_EQ(s2->GetVTabValueCount(), 1u);
    const auto* entry = static_cast<const NetVTabValue*>(s2->GetVTabValue(0));
    EXPECT_EQ(entry->GetKind(), 255);
    EXPECT_STREQ(entry->GetText(), "");
    EXPECT_EQ(entry->GetRangeEnd(), 0u);
}

TEST_F(LdfToNetTest, MessagesAndLinks)
{
    Convert(kNetwork);
    ASSERT_EQ(database_->GetMessageCount(), 2u);
    const INetMessage* f1 = database_->GetMessage(0);
    EXPECT_STREQ(f1->GetName(), "F1");
    EXPECT_EQ(f1->GetId(), 0x10u);
    EXPECT_EQ(f1->GetSize(), 4u);
    EXPECT_EQ(Properties(*f1), (std::vector<std::string>{"Name=F1", "ID=16", "Size=4"}));
    ASSERT_EQ(f1->GetSignalCount(), 2u);
    EXPECT_STREQ(f1->GetSignal(0)->GetName(), "S1");
    EXPECT_STREQ(f1->GetSignal(1)->GetName(), "S3");
    EXPECT_STREQ(f1->GetSender()->GetName(), "M");
    // The receivers of a frame are gathered from the subscribers of its signals: Slave1 and S2
    // read S1, and S2 reads S3. S2 is counted once, so there are two.
    ASSERT_EQ(f1->GetReceiverCount(), 2u);
    EXPECT_STREQ(f1->GetReceiver(0)->GetName(), "Slave1");
    EXPECT_STREQ(f1->GetReceiver(1)->GetName(), "S2");

    const INetEcu* master = database_->GetEcu(0);
    ASSERT_EQ(master->GetTxMessageCount(), 1u);
    EXPECT_STREQ(master->GetTxMessage(0)->GetName(), "F1");
    ASSERT_EQ(master->GetRxMessageCount(), 1u);
    EXPECT_STREQ(master->GetRxMessage(0)->GetName(), "F2");
    ASSERT_EQ(master->GetRxSignalCount(), 1u);
    EXPECT_STREQ(master->GetRxSignal(0)->GetName(), "S2");
    const INetSignal* s3 = database_->FindSignalByName("S3");
    ASSERT_EQ(s3->GetReceiverCount(), 1u);
    EXPECT_STREQ(s3->GetReceiver(0)->GetName(), "S2");
}

TEST_F(LdfToNetTest, NodeListedTwiceSendsThroughTheFirstEcu)
{
    // Listing A twice gives two ECUs after the master. The name is resolved to the first, index 1,
    // which becomes the sender of F1, and the second stays without messages.
    Convert(Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: A, A;", "}", "Signals {", "  S1: 8, 0, A;",
        "}", "Frames {", "  F1: 0x10, A, 1 {", "    S1, 0;", "  }", "}"}));
    ASSERT_EQ(database_->GetEcuCount(), 3u);
    EXPECT_EQ(database_->GetEcu(1)->GetTxMessageCount(), 1u);
    EXPECT_EQ(database_->GetEcu(2)->GetTxMessageCount(), 0u);
    EXPECT_EQ(database_->GetMessage(0)->GetSender(), database_->GetEcu(1));
}

// The file road: the file object is kept also when its read fails, the log
// copied, the result mapped from the read's error code.
TEST(LdfLoad, ThroughNetConfig)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quarvel_ldf_load_test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path malformed = folder / "malformed.ldf";
    // The unnamed stream is destroyed at the end of the statement, which closes the file before it
    // is loaded. The frame header has only an id, without publisher and size, and that makes it
    // malformed.
    std::ofstream(malformed, std::ios::binary) << Lines({"Frames {", "  F1: 1 {", "  }", "}"});

    NetConfig config(&Formats());
    EXPECT_EQ(config.LoadLdf(ldftest::FixturePath("body.ldf").c_str()), NetLoadResult::Ok) << config.GetLog();
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    EXPECT_STREQ(config.GetDataBase(0)->GetName(), "BodyLin");
    EXPECT_EQ(config.GetDataBase(0)->GetMessageCount(), 2u);
    EXPECT_EQ(config.GetLdfFileCount(), 1u);

    EXPECT_EQ(config.LoadLdf(malformed.string().c_str()), NetLoadResult::Failed);
    // The elapsed time differs from run to run, so it is cut off before the exact comparison. The
    // comparison also shows that the log of the first load is gone.
    EXPECT_EQ(ldftest::WithoutTiming(config.GetLog()), "Malformed frames section. Line(2) F1: 1 {.\r\n");
    EXPECT_EQ(config.GetDataBaseCount(), 1u);
    ASSERT_NE(config.GetFile(1), nullptr) << "the failed file object is kept";
    EXPECT_EQ(config.LoadLdf((folder / "missing.ldf").string().c_str()), NetLoadResult::FileNotOpened);
    std::filesystem::remove_all(folder);
}

} // namespace
