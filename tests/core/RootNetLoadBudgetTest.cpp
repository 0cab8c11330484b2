// The one load budget of the network configurations of a root: a DBC or LDF
// load takes its file's size from it before the file is read, a file that
// does not fit is refused with a line, and a failed load, a clear or a
// deletion gives back.
#include "core/Quarvel.h"

#include "netmodel/NetConfig.h"
#include "quarvel/INetConfig.h"
#include "util/LoadBudget.h"
#include "xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using TempFolder = xmltest::TemporaryFolder;

const char* const kDbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\nBO_ 1 M1: 8 A\n"
                         " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n";

const char* const kLdf = "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nLIN_language_version = \"2.1\";\n"
                         "LIN_speed = 19.2 kbps;\nNodes {\n  Master: M, 5 ms, 0.1 ms;\n  Slaves: S;\n}\n"
                         "Signals {\n  s0: 8, 0, M, S;\n}\nFrames {\n  f0: 1, M, 1 {\n    s0, 0;\n  }\n}\n";

TEST(RootNetLoadBudget, ConfigurationsOfOneRootShareIt)
{
    TempFolder folder;
    const std::string dbc = folder.Write("a.dbc", kDbc);
    const std::string ldf = folder.Write("a.ldf", kLdf);
    const uint64_t dbcBytes = std::filesystem::file_size(dbc);
    const uint64_t ldfBytes = std::filesystem::file_size(ldf);
    Quarvel root;
    LoadBudget& budget = root.GetNetLoadBudget();
    EXPECT_EQ(budget.GetLimit(), NetConfig::MaxLoadBytes);
    budget.SetLimit(2 * dbcBytes + ldfBytes);
    INetConfig* first = root.CreateNetConfig();
    INetConfig* second = root.CreateNetConfig();
    EXPECT_EQ(first->LoadDbc(dbc.c_str()), NetLoadResult::Ok) << first->GetLog();
    EXPECT_EQ(second->LoadLdf(ldf.c_str()), NetLoadResult::Ok) << second->GetLog();
    EXPECT_EQ(budget.GetTaken(), dbcBytes + ldfBytes);

    // One more byte than is left: the file is not read, its file object is
    // kept as after any load, and no network is added.
    budget.SetLimit(2 * dbcBytes + ldfBytes - 1);
    EXPECT_EQ(second->LoadDbc(dbc.c_str()), NetLoadResult::Failed);
    EXPECT_EQ(std::string(second->GetLog()),
              "ERROR: DBC file \"" + dbc + "\" cannot be read: its " + std::to_string(dbcBytes) + " bytes and the " +
                  std::to_string(dbcBytes + ldfBytes) + " bytes loaded before are more than the " +
                  std::to_string(2 * dbcBytes + ldfBytes - 1) +
                  " bytes of DBC and LDF files all network loads together may hold.\n");
    EXPECT_EQ(second->GetDbcFileCount(), 1u);
    EXPECT_EQ(second->GetDataBaseCount(), 1u);
    EXPECT_EQ(budget.GetTaken(), dbcBytes + ldfBytes);

    // A clear gives back what the configuration's loads took, a deletion too.
    first->Clear();
    EXPECT_EQ(budget.GetTaken(), ldfBytes);
    EXPECT_EQ(second->LoadDbc(dbc.c_str()), NetLoadResult::Ok) << second->GetLog();
    EXPECT_EQ(budget.GetTaken(), dbcBytes + ldfBytes);
    EXPECT_TRUE(root.DeleteNetConfig(second));
    EXPECT_EQ(budget.GetTaken(), 0u);

    // A file that cannot be opened takes nothing and says why, as before.
    EXPECT_EQ(first->LoadDbc(folder.File("missing.dbc").c_str()), NetLoadResult::FileNotOpened);
    EXPECT_EQ(budget.GetTaken(), 0u);
    root.Clear();
    EXPECT_EQ(root.GetNetLoadBudget().GetTaken(), 0u);

    // A configuration made on its own has a budget of its own.
    NetConfig alone(nullptr);
    EXPECT_NE(&alone.GetLoadBudget(), &root.GetNetLoadBudget());
}

// A failed load keeps its file object but gives back what its load took: a
// valid file then loads where the broken one and it would not fit together.
TEST(RootNetLoadBudget, FailedLoadsGiveBackTheirBytes)
{
    struct Case {
        const char* name;
        const char* valid;
        const char* brokenTail;
        NetLoadResult (INetConfig::*load)(const char*);
        size_t (INetConfig::*count)() const;
    };
    const Case cases[] = {
        {"a.dbc", kDbc, "BO_ x\n", &INetConfig::LoadDbc, &INetConfig::GetDbcFileCount},
        {"a.ldf", kLdf, "Frames {\n", &INetConfig::LoadLdf, &INetConfig::GetLdfFileCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string broken = folder.Write(std::string("broken-") + c.name, std::string(c.valid) + c.brokenTail);
        const std::string valid = folder.Write(c.name, c.valid);
        const uint64_t brokenBytes = std::filesystem::file_size(broken);
        const uint64_t validBytes = std::filesystem::file_size(valid);
        Quarvel root;
        LoadBudget& budget = root.GetNetLoadBudget();
        budget.SetLimit(brokenBytes + validBytes - 1);
        INetConfig* config = root.CreateNetConfig();
        EXPECT_NE((config->*c.load)(broken.c_str()), NetLoadResult::Ok);
        EXPECT_EQ((config->*c.count)(), 1u);
        EXPECT_EQ(budget.GetTaken(), 0u);
        EXPECT_EQ((config->*c.load)(valid.c_str()), NetLoadResult::Ok) << config->GetLog();
        EXPECT_EQ(budget.GetTaken(), validBytes);
        EXPECT_EQ(config->GetDataBaseCount(), 1u);
        // The refusal counts only what is loaded.
        budget.SetLimit(validBytes + validBytes - 1);
        EXPECT_EQ((config->*c.load)(valid.c_str()), NetLoadResult::Failed);
        EXPECT_NE(std::string(config->GetLog()).find("and the " + std::to_string(validBytes) + " bytes loaded before"),
                  std::string::npos)
            << config->GetLog();
        config->Clear();
        EXPECT_EQ(budget.GetTaken(), 0u);
    }
}

} // namespace
