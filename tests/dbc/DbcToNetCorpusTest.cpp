// Every DBC file of the corpus converts into a generic network with as many
// messages and signals as its DBC model.
#include "dbc/DbcToNet.h"

#include "core/NetFileFormatTable.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetEcu.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "DbcCorpus.h"
#include "support/CorpusFiles.h"

namespace {

// Each case gets one corpus path through GetParam(); the instantiation at the end of the file
// supplies the paths and the case names.
class DbcToNetCorpus : public dbctest::DbcCorpusFileTest {};

TEST_P(DbcToNetCorpus, ConvertsWithEveryMessageAndSignal)
{
    auto* file = new NetConfigDbcFile();
    // The result of Load is not asserted: the comparison is between the network and whatever the
    // DBC model holds after reading.
    file->Load(GetParam().c_str());
    NetConfig config(&StandardNetFileFormats());
    // The configuration takes ownership here, so the raw pointer stays usable for the comparisons
    // as long as config lives, and nothing here may delete it.
    config.KeepFile(std::unique_ptr<INetFile>(file), true);
    ConvertDbcToNet(&config, file);
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const NetDataBase& network = *config.GetNetDataBase(0);

    // Fatal, because the loops below use one index for both sides and would run past the end of a
    // shorter network.
    ASSERT_EQ(network.GetMessageCount(), file->GetMessagesCount());
    size_t signals = 0;
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* source = file->GetMessage(i);
        const INetMessage* message = network.GetMessage(i);
        EXPECT_STREQ(message->GetName(), source->GetName());
        EXPECT_EQ(message->GetSignalCount(), source->GetSignalsCount()) << source->GetName();
        signals += source->GetSignalsCount();
        for (size_t j = 0; j < message->GetSignalCount(); ++j) {
            // Compares the pointer, not the name, so a signal attached to another message of the
            // same name would show.
            EXPECT_EQ(message->GetSignal(j)->GetMessage(), message);
        }
    }
    EXPECT_EQ(network.GetSignalCount(), signals);
    // One ECU per node name; each sender a message names (BO_ or
    // BO_TX_BU_) sends it.
    std::set<std::string> nodeNames;
    // The set folds repeated names, so a node listed twice in BU_ counts as one ECU.
    for (size_t i = 0; i < file->GetNodesCount(); ++i) {
        nodeNames.insert(file->GetNode(i)->GetName());
    }
    EXPECT_EQ(network.GetEcuCount(), nodeNames.size());
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* source = file->GetMessage(i);
        for (size_t k = 0; k < source->GetTransmittersCount(); ++k) {
            const INetEcu* ecu = network.FindEcuByName(source->GetTransmitter(k)->GetName());
            ASSERT_NE(ecu, nullptr) << source->GetTransmitter(k)->GetName();
            // The search is for this very message in the ECU's list; a namesake with another
            // identifier does not satisfy it.
            const auto& sent = static_cast<const NetEcu*>(ecu)->GetTxMessages();
            EXPECT_NE(std::find(sent.begin(), sent.end(), network.GetMessage(i)), sent.end())
                << ecu->GetName() << " sends " << source->GetName();
        }
    }
}

// foobar.dbc: BAR sends Bar through BO_TX_BU_ only (cantools: senders FOO
// and BAR).
TEST(DbcToNetCorpusFile, TransmitterOfFoobarSends)
{
    const std::string path = (corpus::Folder("dbc") / "cantools/tests/files/dbc/foobar.dbc").string();
    // A checkout without this corpus file skips the case instead of failing it.
    if (!std::filesystem::is_regular_file(path)) {
        GTEST_SKIP() << path << " is absent";
    }
    NetConfig config(&StandardNetFileFormats());
    ASSERT_EQ(config.LoadDbc(path.c_str()), NetLoadResult::Ok) << config.GetLog();
    const INetEcu* bar = config.GetNetDataBase(0)->FindEcuByName("BAR");
    ASSERT_NE(bar, nullptr);
    // Exactly one, so the further sender neither loses the message nor gets it twice.
    ASSERT_EQ(bar->GetTxMessageCount(), 1u);
    EXPECT_STREQ(bar->GetTxMessage(0)->GetName(), "Bar");
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcToNetCorpus, ::testing::ValuesIn(dbctest::CorpusDbcFiles()),
                         dbctest::CorpusCaseName);

} // namespace
