// Read, write, read: every LDF file of the corpus loads and comes back as the
// same model, written without an empty section, and a second write repeats
// the first byte for byte; models built in code with entries the reader
// would refuse or misread come back whole; the known losses of a round trip,
// one named test each.
#include "LdfCorpus.h"
#include "LdfModelCompare.h"
#include "LdfTestUtil.h"

#include "ldf/LdfMasterNode.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfWriter.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfMasterNode.h"
#include "util/TextUtil.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ldftest::Lines;
using ldftest::LdfModelDifferences;

// The model read back from the writer's text.
void ReadBack(const NetConfigLdfFile& file, NetConfigLdfFile& reread)
{
    const std::string text = WriteLdfText(file);
    EXPECT_TRUE(reread.LoadText(text)) << reread.GetLog() << "\n" << text;
}

class LdfWriterCorpusTest : public ldftest::LdfCorpusFileTest {};

// The sections of an LDF text that hold nothing ("Name {" directly followed
// by "}"), one per line.
std::string EmptySections(const std::string& text)
{
    std::string empty;
    const StringList lines = SplitByChars(text, "\r\n");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].back() == '{' && lines[i][0] != '\t' && lines[i + 1] == "}") {
            empty += lines[i] + "\n";
        }
    }
    return empty;
}

TEST_P(LdfWriterCorpusTest, ReadWriteReadGivesTheSameModel)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(GetParam().c_str())) << file.GetLog();
    testsupport::TemporaryFolder folder;
    const std::string written = folder.File("written.ldf");
    ASSERT_TRUE(file.SaveAs(written.c_str())) << file.GetLog();
    NetConfigLdfFile reread;
    ASSERT_TRUE(reread.Load(written.c_str())) << reread.GetLog();
    EXPECT_EQ(reread.GetErrorCode(), 0) << reread.GetLog();
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
    EXPECT_EQ(WriteLdfText(reread), WriteLdfText(file));
    EXPECT_EQ(EmptySections(WriteLdfText(file)), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, LdfWriterCorpusTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

TEST(LdfWriterRoundTrip, SignalsAndFramesWithoutInitialValueOrPublisher)
{
    NetConfigLdfFile file;
    file.SetProtocolVersion("2.1");
    file.SetLanguageVersion("2.1");
    file.SetSpeed(19.2);
    auto* master = static_cast<LdfMasterNode*>(file.AddNode(std::make_unique<LdfMasterNode>("M1")));
    master->SetTimeBase(5);
    master->SetJitter(0.1);
    LdfNode* slave = file.AddNode(std::make_unique<LdfSlaveNode>("S1"));
    auto addSignal = [&](const char* name, uint8_t size) {
        LdfStandardSignal* signal = file.AddStandardSignal(std::make_unique<LdfStandardSignal>(name));
        signal->SetSize(size);
        file.AddSignal(signal);
        return signal;
    };
    auto addFrame = [&](const char* name, uint8_t id, uint8_t size, LdfNode* publisher) {
        LdfUnconditionalFrame* frame = file.AddUnconditionalFrame(std::make_unique<LdfUnconditionalFrame>(name));
        frame->SetId(id);
        frame->SetSize(size);
        frame->SetPublisher(publisher);
        file.AddFrame(frame);
        return frame;
    };
    auto place = [](LdfStandardSignal* signal, LdfUnconditionalFrame* frame, uint16_t offset) {
        signal->SetFrame(frame);
        signal->SetOffset(offset);
        frame->AddSignal(signal);
    };
    LdfUnconditionalFrame* published = addFrame("F1", 1, 2, master);
    LdfUnconditionalFrame* orphan = addFrame("F2", 2, 8, nullptr);
    LdfStandardSignal* noValue = addSignal("NoValue", 8);
    noValue->SetPublisher(master);
    noValue->AddSubscriber(slave);
    place(noValue, published, 0);
    LdfStandardSignal* unpublished = addSignal("Unpublished", 8);
    unpublished->AddInitialValue(5);
    unpublished->AddSubscriber(slave);
    place(unpublished, published, 8);
    LdfStandardSignal* lone = addSignal("Lone", 16);
    lone->AddInitialValue(1);
    lone->AddSubscriber(slave);
    place(lone, orphan, 0);

    NetConfigLdfFile reread;
    ReadBack(file, reread);
    const LdfStandardSignal* first = reread.LookupStandardSignal("NoValue");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetInitialValueList(), std::vector<uint16_t>{0});
    const LdfStandardSignal* second = reread.LookupStandardSignal("Unpublished");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPublisherObject(), reread.LookupNode("M1"));
    const LdfStandardSignal* third = reread.LookupStandardSignal("Lone");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetPublisherObject(), nullptr);
    EXPECT_EQ(third->GetSubscriberList(), std::vector<LdfNode*>{reread.LookupNode("S1")});
    const LdfUnconditionalFrame* frame = reread.LookupUnconditionalFrame(std::string_view("F2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPublisherObject(), nullptr);
    EXPECT_EQ(frame->GetSize(), 8);
    EXPECT_EQ(reread.LookupUnconditionalFrame(std::string_view("F1"))->GetSize(), 2);
    for (const char* name : {"NoValue", "Unpublished", "Lone"}) {
        EXPECT_EQ(reread.LookupStandardSignal(name)->GetSize(), file.LookupStandardSignal(name)->GetSize()) << name;
        EXPECT_EQ(reread.LookupStandardSignal(name)->GetOffset(), file.LookupStandardSignal(name)->GetOffset())
            << name;
    }
}

TEST(LdfWriterRoundTrip, MasterToleranceWithoutBitLength)
{
    NetConfigLdfFile file;
    auto* master = static_cast<LdfMasterNode*>(file.AddNode(std::make_unique<LdfMasterNode>("M1")));
    master->SetTimeBase(5);
    master->SetJitter(0.1);
    master->SetTolerant(40);
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    ASSERT_NE(reread.GetMasterNode(), nullptr);
    EXPECT_EQ(reread.GetMasterNode()->GetTolerant(), 40);
    EXPECT_EQ(reread.GetMasterNode()->GetBitLength(), 0xFFFFFFFFu);
}

TEST(LdfWriterRoundTrip, DeclaredDiagnosticFrameBesideOneMadeByASchedule)
{
    // SlaveResp is made, without signals, by its schedule entry; MasterReq is
    // declared with its id and signal, and both come back.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M1, 5 ms, 0.1 ms;",
        "  Slaves: S1;", "}", "Signals {", "}", "Diagnostic_signals {", "  MasterReqB0: 8, 0;", "}",
        "Frames {", "}", "Diagnostic_frames {", "  MasterReq: 0x3C {", "    MasterReqB0, 0;", "  }", "}",
        "Schedule_tables {", "  Diag {", "    MasterReq delay 10 ms;", "    SlaveResp delay 10 ms;", "  }", "}"})))
        << file.GetLog();
    ASSERT_EQ(file.GetDiagnosticFramesCount(), 2u);
    testsupport::TemporaryFolder folder;
    const std::string written = folder.File("diag.ldf");
    ASSERT_TRUE(file.SaveAs(written.c_str())) << file.GetLog();
    NetConfigLdfFile reread;
    ASSERT_TRUE(reread.Load(written.c_str())) << reread.GetLog();
    const ILdfDiagnosticFrame* masterReq = reread.FindDiagnosticFrameByName("MasterReq");
    ASSERT_NE(masterReq, nullptr);
    EXPECT_EQ(masterReq->GetId(), 0x3C);
    ASSERT_EQ(masterReq->GetSignalsCount(), 1u);
    EXPECT_STREQ(masterReq->GetSignal(0)->GetName(), "MasterReqB0");
    EXPECT_NE(reread.FindDiagnosticFrameByName("SlaveResp"), nullptr);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

// ---- Known losses of a round trip ----

const std::string kHead = Lines({"/* Network: Body */", "LIN_description_file;", "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M1, 5 ms, 0.1 ms;",
    "  Slaves: S1;", "}"});

TEST(LdfWriterKnownLoss, DynamicFrames)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Signals {", "  Sig: 8, 0, M1, S1;", "}", "Frames {",
                                         "  F1: 1, M1, 1 {", "    Sig, 0;", "  }", "}", "dynamic_frames {", "  1;",
                                         "}"})))
        << file.GetLog();
    ASSERT_TRUE(file.LookupUnconditionalFrame(std::string_view("F1"))->IsDynamic());
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.find("dynamic_frames"), std::string::npos);
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_FALSE(reread.LookupUnconditionalFrame(std::string_view("F1"))->IsDynamic());
}

TEST(LdfWriterKnownLoss, DiagnosticAddressesOutsideVersionsOneThreeAndTwoTwo)
{
    // A "2.1" file's addresses are read over and set nothing, so nothing is written.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Diagnostic_addresses {", "  S1: 0x10;", "}", "Signals {", "}",
                                         "Frames {", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.find("Diagnostic_addresses"), std::string::npos) << text;
    EXPECT_EQ(text.find("0x10"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterKnownLoss, CommentsOutsideTheHeadAndLineComments)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Signals {", "  // inside a section", "  Sig: 8, 0, M1, S1; /* after */",
                                         "}", "Frames {", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.rfind("/* Network: Body */\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("inside a section"), std::string::npos) << text;
    EXPECT_EQ(text.find("after"), std::string::npos) << text;
}

TEST(LdfWriterKnownLoss, LayoutAndLineBreaks)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(kHead + Lines({"Signals {", "  Sig:8,0,M1,", "     S1;", "}", "Frames {",
                                         "  F1 : 1 , M1 , 1", "  {", "      Sig , 0 ;", "  }", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    EXPECT_NE(text.find("\r\n\tSig: 8, 0, M1, S1;\r\n"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterKnownLoss, WrittenFormOfNumbers)
{
    // The values stay; their text becomes the writer's.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\";", "LIN_speed = 19.200 kbps;", "Nodes {", "  Master: M1, 5.0 ms, 1e-1 ms;",
        "  Slaves: S1;", "}", "Signals {", "  Sig: 0x08, 0x0A, M1, S1;", "}", "Frames {", "  F1: 0x01, M1, 1 {",
        "    Sig, 0;", "  }", "}"})))
        << file.GetLog();
    const std::string text = WriteLdfText(file);
    EXPECT_NE(text.find("\r\nLIN_speed = 19.2 kbps;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\tMaster: M1, 5 ms, 0.1 ms;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\tSig: 8, 10, M1, S1;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\tF1: 1, M1, 1 {\r\n"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(LdfModelDifferences(file, reread), "");
}

TEST(LdfWriterKnownLoss, SlaveNodesOfADatabaseWithoutMaster)
{
    NetConfigLdfFile file;
    file.AddNode(std::make_unique<LdfSlaveNode>("S1"));
    const std::string text = WriteLdfText(file);
    EXPECT_EQ(text.find("Nodes {"), std::string::npos) << text;
    EXPECT_EQ(text.find("S1"), std::string::npos) << text;
    NetConfigLdfFile reread;
    ReadBack(file, reread);
    EXPECT_EQ(reread.GetNodesCount(), 0u);
}

} // namespace
