// The passes after reading: pending references settled by name, the network
// name from the path, the default diagnostic signals and the frame length
// taken from its last signal.
#include "ldf/ConfigurableFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfPasses.h"
#include "support/TemporaryFolder.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// The name is turned into a std::string before the constructor is called, so T needs a constructor
// that accepts one.
template <class T>
std::unique_ptr<T> Named(const char* name)
{
    return std::make_unique<T>(std::string(name));
}

// Two calls are needed: the first hands the object over to the file and gives back a plain
// pointer, the second enters that pointer in the list of all signals. The returned pointer is not
// to be deleted by the caller.
LdfStandardSignal* AddSignal(NetConfigLdfFile& file, const char* name)
{
    LdfStandardSignal* signal = file.AddStandardSignal(Named<LdfStandardSignal>(name));
    file.AddSignal(signal);
    return signal;
}

// A reference waiting for a frame defined after it is resolved by the pass;
// one naming no frame keeps an empty frame; a second pass changes nothing.
TEST(LdfPasses, ConfigurableFramesResolvedByName)
{
    // The entries are queued while F1 does not exist yet, which is the order met when a text names
    // a frame before defining it.
    NetConfigLdfFile file;
    auto* slave = static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>("S1")));
    ConfigurableFrame* later = slave->AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    ConfigurableFrame* unknown = slave->AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    // The same name is queued twice for different entries, so a pass that stopped at the first
    // match would leave this one without a frame.
    ConfigurableFrame* again = slave->AddConfigurableFrame(std::make_unique<ConfigurableFrame>());
    file.AddPendingConfigurableFrame(LdfPendingFrame("F1", later));
    file.AddPendingConfigurableFrame(LdfPendingFrame(std::string("Nothing"), unknown));
    file.AddPendingConfigurableFrame(LdfPendingFrame("F1", again));
    // The frame is added last, after all three references have been queued; a lookup made at
    // queueing time would have found nothing.
    file.AddFrame(file.AddUnconditionalFrame(Named<LdfUnconditionalFrame>("F1")));

    file.ResolveConfigurableFrames();
    EXPECT_EQ(later->GetFrame(), file.FindFrameByName("F1"));
    EXPECT_EQ(again->GetFrame(), file.FindFrameByName("F1")) << "each entry of a name is resolved";
    EXPECT_EQ(unknown->GetFrame(), nullptr);
    // The list is emptied completely, including the entry whose name was not found, so an unknown
    // name is not tried again later.
    EXPECT_TRUE(file.GetPendingConfigurableFrames().empty());
    // Resolving sets the frame and no message id. None was set on these entries, so the query by
    // name gives 0xFFFF even though the frame is now known.
    EXPECT_EQ(slave->GetMessageIdOfFrameName("F1"), 0xFFFF);

    // Removing the frame by hand makes a repeated lookup visible: had the entry stayed in the
    // list, the second pass would set F1 again.
    later->SetFrame(nullptr);
    file.ResolveConfigurableFrames();
    EXPECT_EQ(later->GetFrame(), nullptr) << "the list was emptied by the first pass";
}

// The two kinds of reference differ in what they fill: a node has a single response error signal,
// which is replaced, but a list of fault state signals, which grows with each name found.
TEST(LdfPasses, ResponseErrorAndFaultStateSignals)
{
    NetConfigLdfFile file;
    auto* s1 = static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>("S1")));
    auto* s2 = static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>("S2")));
    LdfStandardSignal* earlier = AddSignal(file, "Earlier");
    // Names are queued before 'RespErr' and 'Fault' exist, and 'Missing' is never defined for
    // either kind.
    file.AddPendingResponseErrorSignal(LdfPendingSignal("RespErr", s1));
    file.AddPendingResponseErrorSignal(LdfPendingSignal("Missing", s2));
    file.AddPendingFaultStateSignal(LdfPendingSignal("Fault", s1));
    file.AddPendingFaultStateSignal(LdfPendingSignal("Missing", s1));
    file.AddPendingFaultStateSignal(LdfPendingSignal("Fault", s2));
    // A diagnostic signal that exists under the queued name must still not be taken, since these
    // references look among the standard signals.
    file.AddDiagnosticSignal(Named<LdfDiagnosticSignal>("Diag"));
    file.AddPendingFaultStateSignal(LdfPendingSignal("Diag", s2));
    LdfStandardSignal* respErr = AddSignal(file, "RespErr");
    LdfStandardSignal* fault = AddSignal(file, "Fault");
    // A signal set beforehand shows that an unresolved name leaves the old value in place and does
    // not reset it to null.
    s2->SetResponseErrorSignal(earlier);

    file.ResolveResponseErrorSignals();
    file.ResolveFaultStateSignals();
    EXPECT_EQ(s1->GetResponseErrorSignal(), respErr);
    EXPECT_EQ(s2->GetResponseErrorSignal(), earlier) << "a name without a signal leaves it unchanged";
    EXPECT_EQ(s1->GetFaultStateSignalList(), std::vector<LdfStandardSignal*>{fault}) << "unknown names dropped";
    EXPECT_EQ(s2->GetFaultStateSignalList(), std::vector<LdfStandardSignal*>{fault})
        << "only standard signals are taken";
    EXPECT_TRUE(file.GetPendingResponseErrorSignals().empty());
    EXPECT_TRUE(file.GetPendingFaultStateSignals().empty());
    // The first pass appended to the lists, so running over the same references again would give
    // s1 the signal twice. The count stays 1 because the references are gone.
    file.ResolveFaultStateSignals();
    EXPECT_EQ(s1->GetFaultStateSignalsCount(), 1u) << "a second pass adds nothing";
}

// Loading takes the name from the path unless a Network: comment in the text gives another one.
// The second half tests the path rule alone, without reading a file.
TEST(LdfPasses, NetworkNameFromTheLoadedPath)
{
    testsupport::TemporaryFolder folder;
    // The three files cover a text without a name, a text whose comment wins over the path, and an
    // empty file that still loads and is named.
    const struct {
        const char* file;
        std::string text;
        const char* network;
    } cases[] = {
        {"BodyNet.ldf", Lines({"LIN_protocol_version = \"2.1\";"}), "BodyNet"},
        {"Named.ldf", Lines({"/* Network: Chassis */"}), "Chassis"},
        {"x.ldf", "", "x"},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        EXPECT_TRUE(file.Load(folder.Write(c.file, c.text).c_str())) << c.file;
        EXPECT_STREQ(file.GetNetworkName(), c.network) << c.file;
    }
    NetConfigLdfFile missing;
    EXPECT_FALSE(missing.Load(folder.File("Gone.ldf").c_str()));
    EXPECT_STREQ(missing.GetNetworkName(), "Gone") << "a missing file is named by its stem";

    // The cases show the rule: what follows the last forward slash is taken, and a name of four or
    // more characters loses its last four, whatever they are. So 'BodyNet.ldf' gives 'BodyNet',
    // 'abcd' gives an empty name and 'a.b' with three characters stays. A backslash does not
    // separate, so a path made with backslashes alone keeps its folders in the name.
    const struct {
        const wchar_t* path;
        const char* name;
    } paths[] = {
        {L"a/b\\c/BodyNet.ldf", "BodyNet"},
        {L"D:\\lin\\only\\backslashes.ldf", "D:\\lin\\only\\backslashes"},
        {L"ldf", "ldf"},
        {L"a.b", "a.b"},
        {L"abcd", ""},
        {L"/data/.ldf", ""},
    };
    // One object is used for all paths, so each name must replace the last one, also when the new
    // name is empty.
    NetConfigLdfFile file;
    for (const auto& c : paths) {
        file.SetPath(c.path);
        file.SetNetworkNameFromPath();
        EXPECT_STREQ(file.GetNetworkName(), c.name) << c.name;
    }
}

// The defaults are appended after the signals already present, the eight request bytes before the
// eight response bytes. Code that uses indexes depends on this order.
TEST(LdfPasses, DefaultDiagnosticSignalsInTheirOrder)
{
    NetConfigLdfFile file;
    // One signal is added first to show that existing entries keep their position: 'Speed' stays
    // at index 0 and the list grows to 1 + 16 = 17.
    AddSignal(file, "Speed");
    AddDefaultDiagnosticSignals(file);
    const std::vector<std::string> expected = {"MasterReqB0", "MasterReqB1", "MasterReqB2", "MasterReqB3",
        "MasterReqB4", "MasterReqB5", "MasterReqB6", "MasterReqB7", "SlaveRespB0", "SlaveRespB1", "SlaveRespB2",
        "SlaveRespB3", "SlaveRespB4", "SlaveRespB5", "SlaveRespB6", "SlaveRespB7"};
    // Both counts are asserted, since the loop below follows the returned pointers by index.
    ASSERT_EQ(file.GetDiagnosticSignalsCount(), 16u);
    ASSERT_EQ(file.GetSignalsCount(), 17u);
    EXPECT_STREQ(file.GetSignal(0)->GetName(), "Speed");
    for (size_t i = 0; i < expected.size(); ++i) {
        const ILdfDiagnosticSignal* signal = file.GetDiagnosticSignal(i);
        EXPECT_EQ(signal->GetName(), expected[i]);
        EXPECT_EQ(signal->GetType(), LdfSignalType::Diagnostic) << expected[i];
        EXPECT_EQ(signal->GetSize(), 8) << expected[i];
        EXPECT_EQ(signal->GetInitialValuesCount(), 0u) << expected[i];
        EXPECT_EQ(signal->GetOffset(), 0) << expected[i];
        EXPECT_EQ(signal->GetFrame(), nullptr) << expected[i];
        // The same object is seen through both lists, shifted by one because of 'Speed'.
        EXPECT_EQ(file.GetSignal(i + 1), file.GetDiagnosticSignal(i)) << "at the end of the all-signals view";
    }
    EXPECT_EQ(file.FindDiagnosticSignalByName("SlaveRespB7"), file.GetDiagnosticSignal(15));
    // None of the signals belongs to a frame yet, so all 16 count as unmapped.
    EXPECT_EQ(file.GetUnmappedDiagnosticSignalsCount(), 16u);
}

// The size is the end bit of the signal added last, rounded up to whole bytes: offset 12 plus size
// 8 ends at bit 20, which needs 3 bytes.
TEST(LdfPasses, FrameSizeFromItsLastSignal)
{
    // With the signals {40, 8} and {0, 8} the second one decides and gives 1, although the first
    // ends at byte 6. The result is held in 8 bits: 2040 + 8 = 2048 bits are 256 bytes, which
    // becomes 0. A signal of size 0 gives 0, whereas a frame without signals is left as it was.
    const struct {
        const char* name;
        std::vector<std::pair<uint16_t, uint8_t>> signals; // offset, size
        uint8_t expected;
    } cases[] = {
        {"offset 12 size 8", {{12, 8}}, 3},
        {"offset 8 size 8", {{8, 8}}, 2},
        {"offset 0 size 1", {{0, 1}}, 1},
        {"offset 0 size 64", {{0, 64}}, 8},
        {"the last signal counts, not the furthest", {{40, 8}, {0, 8}}, 1},
        {"size 0 at offset 0", {{0, 0}}, 0},
        {"no signals keeps the size", {}, 5},
        {"kept in 8 bits", {{2040, 8}}, 0},
    };
    for (const auto& c : cases) {
        LdfUnconditionalFrame frame("F");
        // A starting size of 5 is expected by no case other than the one without signals, so a
        // size that was not computed shows up.
        frame.SetSize(5);
        // The frame is given plain pointers, so this list has to keep the signals alive until the
        // size has been computed.
        std::vector<std::unique_ptr<LdfStandardSignal>> signals;
        for (const auto& [offset, size] : c.signals) {
            signals.push_back(Named<LdfStandardSignal>("S"));
            signals.back()->SetOffset(offset);
            signals.back()->SetSize(size);
            frame.AddSignal(signals.back().get());
        }
        ComputeFrameSize(frame);
        EXPECT_EQ(frame.GetSize(), c.expected) << c.name;
    }
}

} // namespace
