// Every DBC file of the corpus converts into a generic network with as many
// messages and signals as its DBC model.
#include "dbc/DbcToNet.h"

#include "core/NetFileFormatTable.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "quarvel/IDbcMessage.h"

#include <gtest/gtest.h>

#include <memory>

#include "DbcCorpus.h"

namespace {

class DbcToNetCorpus : public dbctest::DbcCorpusFileTest {};

TEST_P(DbcToNetCorpus, ConvertsWithEveryMessageAndSignal)
{
    auto* file = new NetConfigDbcFile();
    file->Load(GetParam().c_str());
    NetConfig config(&StandardNetFileFormats());
    config.KeepFile(std::unique_ptr<INetFile>(file), true);
    ConvertDbcToNet(&config, file);
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const NetDataBase& network = *config.GetNetDataBase(0);

    ASSERT_EQ(network.GetMessageCount(), file->GetMessagesCount());
    size_t signals = 0;
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* source = file->GetMessage(i);
        const INetMessage* message = network.GetMessage(i);
        EXPECT_STREQ(message->GetName(), source->GetName());
        EXPECT_EQ(message->GetSignalCount(), source->GetSignalsCount()) << source->GetName();
        signals += source->GetSignalsCount();
        for (size_t j = 0; j < message->GetSignalCount(); ++j) {
            EXPECT_EQ(message->GetSignal(j)->GetMessage(), message);
        }
    }
    EXPECT_EQ(network.GetSignalCount(), signals);
    EXPECT_EQ(network.GetEcuCount(), file->GetNodesCount());
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcToNetCorpus, ::testing::ValuesIn(dbctest::CorpusDbcFiles()),
                         dbctest::CorpusCaseName);

} // namespace
