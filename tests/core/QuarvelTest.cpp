#include "core/Quarvel.h"
#include "core/QuarvelInstances.h"

#include "quarvel/IArxmlDatabase.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include <gtest/gtest.h>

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

} // namespace
