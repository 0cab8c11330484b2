// A LIN network of the network configuration saved as LDF: the file it
// writes loads and converts into the same network.
#include "ldf/LdfFileFormat.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes LIN networks through NetConfig from an LDF file into a database and back to disk, working
// in a temporary folder. The first test loads a corpus file, saves it, loads the result into a
// second NetConfig and compares both databases. Describe turns a database into text lines for that
// comparison, and ReadBytes compares two saved files byte for byte. The second test blanks a
// signal name after loading, so that the save is refused, and then looks for the reason in the
// log.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines follow the index order of the database, so a reordered ECU, message, receiver or signal
// counts as a difference. Value tables are compared by their entry count only, not by their
// contents.
std::vector<std::string> Describe(const INetDataBase& database)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < database.GetEcuCount(); ++i) {
        lines.push_back(std::string("ecu ") + database.GetEcu(i)->GetName());
    }
    for (size_t i = 0; i < database.GetMessageCount(); ++i) {
        const INetMessage* message = database.GetMessage(i);
        std::ostringstream text;
        // 17 significant digits tell any two different doubles apart. With the default of six,
        // 0.1234567 and 0.1234568 would both print as 0.123457 and a changed factor would go
        // unnoticed.
        text.precision(17);
        text << "message " << message->GetName() << " id=" << message->GetId() << " size=" << message->GetSize()
             << " sender=" << (message->GetSender() != nullptr ? message->GetSender()->GetName() : "<none>")
             << " receivers=";
        for (size_t r = 0; r < message->GetReceiverCount(); ++r) {
            text << message->GetReceiver(r)->GetName() << ",";
        }
        for (size_t s = 0; s < message->GetSignalCount(); ++s) {
            const INetSignal* signal = message->GetSignal(s);
            text << "\n  signal " << signal->GetName() << " " << signal->GetStartBit() << "|" << signal->GetBitSize()
                 << " (" << signal->GetFactor() << "," << signal->GetOffset() << ") [" << signal->GetMinimum() << "|"
                 << signal->GetMaximum() << "] \"" << signal->GetUnit() << "\" values=" << signal->GetVTabValueCount();
        }
        lines.push_back(text.str());
    }
    return lines;
}

TEST(LdfSaveDataBase, CorpusNetworkWrittenAsLdfConvertsToTheSameNetwork)
{
    const std::string source = std::string(QUARVEL_CORPUS_DIR) + "/ldf/ldfparser/tests/ldf/lin22.ldf";
    if (!std::filesystem::exists(source)) {
        GTEST_SKIP() << "corpus file absent: " << source;
    }
    // Static, so that it outlives both NetConfig objects, which are given its address.
    static const NetFileFormats formats{LdfFileFormat()};
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadLdf(source.c_str()), NetLoadResult::Ok) << config.GetLog();
    testsupport::TemporaryFolder folder;
    const std::string written = folder.File("lin22.ldf");
    ASSERT_TRUE(config.SaveDataBaseAsLdf(written.c_str(), 0)) << config.GetLog();
    NetConfig reread(&formats);
    ASSERT_EQ(reread.LoadLdf(written.c_str()), NetLoadResult::Ok) << reread.GetLog();
    // An assertion rather than an expectation, because the next line dereferences database 0.
    ASSERT_EQ(reread.GetDataBaseCount(), 1u);
    EXPECT_EQ(Describe(*reread.GetDataBase(0)), Describe(*config.GetDataBase(0)));
    // The network's own save writes the same file.
    const std::string saved = folder.File("saved.ldf");
    ASSERT_TRUE(config.GetDataBase(0)->Save(saved.c_str()));
    EXPECT_EQ(ReadBytes(saved), ReadBytes(written));
}

TEST(LdfSaveDataBase, RefusedSaveLogsTheReasonWithTheRefusal)
{
    testsupport::TemporaryFolder folder;
    const std::string source = folder.File("body.ldf");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadLdf opens it.
    std::ofstream(source, std::ios::binary)
        << "LIN_description_file;\r\nLIN_protocol_version = \"2.1\";\r\nLIN_language_version = \"2.1\";\r\n"
           "LIN_speed = 19.2 kbps;\r\nNodes {\r\n  Master: M1, 5 ms, 0.1 ms;\r\n  Slaves: S1;\r\n}\r\n"
           "Signals {\r\n  A: 8, 0, M1, S1;\r\n  B: 8, 0, M1, S1;\r\n}\r\nFrames {\r\n  F1: 1, M1, 2 {\r\n"
           "    A, 0;\r\n    B, 8;\r\n  }\r\n}\r\n";
    static const NetFileFormats formats{LdfFileFormat()};
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadLdf(source.c_str()), NetLoadResult::Ok) << config.GetLog();
    auto* file = dynamic_cast<NetConfigLdfFile*>(config.GetLdfFile());
    ASSERT_NE(file, nullptr);
    // Set on the object directly, since RenameSignal refuses an empty name. B is the second entry
    // under Signals, hence "signal 2" in the expected text.
    file->LookupStandardSignal("B")->SetName("");
    const std::string target = folder.File("saved.ldf");
    EXPECT_FALSE(config.SaveDataBaseAsLdf(target.c_str(), 0));
    const std::string log = config.GetLog();
    const std::string refusal = "could not be saved as LDF to \"" + target +
                                "\": LDF file not saved, signal 2 of the Signals section has no name";
    // Searched for rather than compared whole, so other text in the log does not matter.
    EXPECT_NE(log.find(refusal), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
