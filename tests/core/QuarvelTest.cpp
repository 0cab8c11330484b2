#include "core/Quarvel.h"
#include "core/QuarvelInstances.h"

#include "quarvel/IArxmlDatabase.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include "support/AddressSpaceLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ChildNames(const NanoXML& element)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < element.GetChildCount(); ++i) {
        names.push_back(element.GetChild(i, false)->GetName().str());
    }
    return names;
}

// The root element holds its name, "Version" and "BuildDate", nothing else.
void ExpectPlainRootElement(const NanoXML& element)
{
    EXPECT_EQ(element.GetName(), "Quarvel");
    ASSERT_EQ(element.GetAttributeCount(), 2u);
    EXPECT_EQ(element.GetAttributeName(0), "Version");
    EXPECT_EQ(element.GetAttributeValue(0), "1.00.41.05");
    EXPECT_EQ(element.GetAttributeName(1), "BuildDate");
    EXPECT_EQ(element.GetAttributeValue(1), "Jun  1 2022");
    EXPECT_EQ(element.GetChildCount(), 0u);
    EXPECT_EQ(element.GetText(), "");
}

TEST(QuarvelRoot, NewRootElement)
{
    Quarvel root;
    ExpectPlainRootElement(root.GetElement());
}

TEST(QuarvelRoot, ConfigurationsHangTheirElementsUnderTheRoot)
{
    Quarvel root;
    INetConfig* first = root.CreateNetConfig();
    root.CreateDiagnoseLib();
    root.CreateNetConfig();
    root.CreateNetConfigDbcFile();
    root.CreateArxmlDatabase();
    EXPECT_EQ(ChildNames(root.GetElement()), (std::vector<std::string>{"NetConfig", "DiagnoseLib", "NetConfig"}));
    EXPECT_TRUE(root.DeleteNetConfig(first));
    EXPECT_EQ(ChildNames(root.GetElement()), (std::vector<std::string>{"DiagnoseLib", "NetConfig"}));
}

TEST(QuarvelRoot, ClearResetsTheRootElement)
{
    Quarvel root;
    root.CreateNetConfig();
    root.CreateDiagnoseLib();
    IArxmlDatabase* services = root.CreateArxmlDatabase();
    root.Clear();
    ExpectPlainRootElement(root.GetElement());
    root.CreateNetConfig();
    EXPECT_EQ(ChildNames(root.GetElement()), (std::vector<std::string>{"NetConfig"}));
    EXPECT_TRUE(root.DeleteArxmlDatabase(services));
}

TEST(QuarvelRoot, DeleteOnlyWhatThisRootMade)
{
    Quarvel root;
    Quarvel other;
    INetConfigDbcFile* dbc = root.CreateNetConfigDbcFile();
    INetConfigLdfFile* ldf = root.CreateNetConfigLdfFile();
    INetConfigArxmlFile* arxml = root.CreateNetConfigArxmlFile();
    IDiagnoseLib* diagnostics = root.CreateDiagnoseLib();
    IArxmlDatabase* services = root.CreateArxmlDatabase();
    INetConfig* config = root.CreateNetConfig();

    EXPECT_FALSE(root.DeleteNetConfig(nullptr));
    EXPECT_FALSE(other.DeleteNetConfig(config));
    EXPECT_FALSE(root.DeleteNetConfigDbcFile(reinterpret_cast<INetConfigDbcFile*>(ldf)));
    EXPECT_EQ(ldf->GetType(), NetFileType::Ldf);

    struct Case {
        const char* name;
        bool (*remove)(Quarvel&, void*);
        void* object;
    };
    const Case cases[] = {
        {"config", [](Quarvel& q, void* o) { return q.DeleteNetConfig(static_cast<INetConfig*>(o)); }, config},
        {"dbc", [](Quarvel& q, void* o) { return q.DeleteNetConfigDbcFile(static_cast<INetConfigDbcFile*>(o)); },
         dbc},
        {"ldf", [](Quarvel& q, void* o) { return q.DeleteNetConfigLdfFile(static_cast<INetConfigLdfFile*>(o)); },
         ldf},
        {"arxml",
         [](Quarvel& q, void* o) { return q.DeleteNetConfigArxmlFile(static_cast<INetConfigArxmlFile*>(o)); },
         arxml},
        {"diagnostics", [](Quarvel& q, void* o) { return q.DeleteDiagnoseLib(static_cast<IDiagnoseLib*>(o)); },
         diagnostics},
        {"services", [](Quarvel& q, void* o) { return q.DeleteArxmlDatabase(static_cast<IArxmlDatabase*>(o)); },
         services},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.remove(root, c.object)) << c.name;
        // Already gone: only compared, never followed.
        EXPECT_FALSE(c.remove(root, c.object)) << c.name;
    }
}

TEST(QuarvelInstances, FactoryAndRegistry)
{
    IQuarvel* first = CreateQuarvelInstance();
    IQuarvel* second = CreateQuarvelInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    Quarvel stranger;
    EXPECT_FALSE(DeleteQuarvelInstance(nullptr));
    EXPECT_FALSE(DeleteQuarvelInstance(&stranger));
    EXPECT_TRUE(DeleteQuarvelInstance(first));
    EXPECT_FALSE(DeleteQuarvelInstance(first));
    EXPECT_STREQ(second->GetVersion(), "1.00.41.05");
    // second stays registered and ends with the registry at exit.
}

// Loads that need more memory than there is end with a failure and a line
// of the object they were asked of, never with an exception that leaves the
// library: each runs in a child process whose address space can grow by far
// less than the file needs.
TEST(QuarvelEntryPoints, LoadsThatRunOutOfMemoryEndWithAFailureAndALine)
{
    if (!testsupport::kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    testsupport::TemporaryFolder folder;
    auto write = [&folder](const std::string& name, const std::function<void(std::ofstream&)>& body) {
        const std::string path = folder.File(name);
        std::ofstream out(path, std::ios::binary);
        body(out);
        return path;
    };
    // About 5 MB each, needing several times that in memory.
    const std::string dbc = write("big.dbc", [](std::ofstream& out) {
        out << "VERSION \"\"\n\nBU_: A\n\n";
        for (int m = 0; m < 20000; ++m) {
            out << "BO_ " << m << " M" << m << ": 8 A\n";
            for (int k = 0; k < 4; ++k) {
                out << " SG_ S" << m << "_" << k << " : " << 8 * k << "|8@1+ (1,0) [0|255] \"\" A\n";
            }
        }
    });
    const std::string arxml = write("big.arxml", [](std::ofstream& out) {
        out << "<?xml version=\"1.0\"?>\n<AUTOSAR><AR-PACKAGES>";
        for (int p = 0; p < 150000; ++p) {
            out << "<AR-PACKAGE><SHORT-NAME>P" << p << "</SHORT-NAME></AR-PACKAGE>\n";
        }
        out << "</AR-PACKAGES></AUTOSAR>";
    });
    const std::string workspace = write("big.xzel", [](std::ofstream& out) {
        out << "<?xml version=\"1.0\"?>\n<XZEL><Quarvel><Extra>";
        for (int p = 0; p < 150000; ++p) {
            out << "<Item><Name>Item" << p << "</Name></Item>\n";
        }
        out << "</Extra></Quarvel></XZEL>";
    });
    const std::string line = "ERROR: not enough memory while loading \"";
    const struct {
        const char* name;
        std::function<bool(Quarvel&, std::string&)> load;  // true when it failed with the line in log
        std::string path;
    } cases[] = {
        {"DBC through the network configuration",
         [&](Quarvel& root, std::string& log) {
             INetConfig* config = root.CreateNetConfig();
             const NetLoadResult result = config->LoadDbc(dbc.c_str());
             log = config->GetLog();
             return result != NetLoadResult::Ok;
         },
         dbc},
        {"DBC file object",
         [&](Quarvel& root, std::string& log) {
             INetConfigDbcFile* file = root.CreateNetConfigDbcFile();
             const bool loaded = file->Load(dbc.c_str());
             log = file->GetLog();
             return !loaded && file->GetStatus() == DbcLoadStatus::FileNotOpened;
         },
         dbc},
        {"ARXML through the network configuration",
         [&](Quarvel& root, std::string& log) {
             INetConfig* config = root.CreateNetConfig();
             const NetLoadResult result = config->LoadArxml(arxml.c_str());
             log = config->GetLog();
             return result == NetLoadResult::Failed;
         },
         arxml},
        {"workspace",
         [&](Quarvel& root, std::string& log) {
             root.CreateNetConfig();
             const bool loaded = root.LoadWorkspace(workspace.c_str());
             log = root.GetLog();
             return !loaded;
         },
         workspace},
    };
    for (const auto& c : cases) {
        const int code = testsupport::RunWithAddressSpaceLimit(uint64_t(16) << 20, [&] {
            Quarvel root;
            std::string log;
            const bool failed = c.load(root, log);
            if (!failed || log.find(line + c.path + "\"") == std::string::npos) {
                std::fprintf(stderr, "%s: failed %d, log:\n%s\n", c.name, int(failed), log.c_str());
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(code, 0) << c.name;
    }
}

} // namespace
