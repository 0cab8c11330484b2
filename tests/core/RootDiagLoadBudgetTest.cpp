// The one load budget of the diagnostic libraries of a root: every library
// the root makes takes from it, a clear or a deletion gives back, and the
// diagnostic part of a workspace file takes from it while the file is parsed,
// leaving out with a line what does not fit.
#include "core/Quarvel.h"

#include "diag/CDiagnoseLib.h"
#include "quarvel/IDiagnoseLib.h"
#include "support/AddressSpaceLimit.h"
#include "util/LoadBudget.h"
#include "xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using TempFolder = xmltest::TemporaryFolder;

// An ODX file of one container whose short name pads it to size bytes.
std::string OdxFile(const TempFolder& folder, const std::string& name, size_t size)
{
    const std::string head = "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"C\">"
                             "<SHORT-NAME>";
    const std::string tail = "</SHORT-NAME></DIAG-LAYER-CONTAINER></ODX>\n";
    return folder.Write(name, head + std::string(size - head.size() - tail.size(), 'c') + tail);
}

// A workspace file whose "DiagnoseLib" element holds one ECU per name, each
// with services services.
std::string Workspace(const std::vector<std::string>& ecus, int services = 2)
{
    std::string part;
    for (const std::string& ecu : ecus) {
        part += "<ECU shortName=\"" + ecu + "\"><FunctionalClass name=\"Others\">";
        for (int i = 0; i < services; ++i) {
            part += "<Service name=\"s" + std::to_string(i) +
                    "\" isMandatory=\"1\" isActive=\"1\"><Requests><Function name=\"r\"><Param name=\"p\" "
                    "bitLength=\"8\"><ValueTable/></Param></Function></Requests></Service>";
        }
        part += "</FunctionalClass></ECU>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<XZEL><Quarvel><NetConfig/>"
           "<DiagnoseLib version=\"03.10\">" +
           part + "</DiagnoseLib></Quarvel></XZEL>";
}

std::string EcuNames(const IDiagnoseLib& library)
{
    std::string names;
    for (size_t i = 0; i < library.GetEcuCount(); ++i) {
        names += (names.empty() ? "" : ",") + std::string(library.GetEcu(i)->GetName());
    }
    return names;
}

TEST(RootDiagLoadBudget, LibrariesOfOneRootShareIt)
{
    TempFolder folder;
    const size_t size = 1000;
    const std::string path = OdxFile(folder, "a.odx-d", size);
    Quarvel root;
    root.GetDiagLoadBudget().SetLimit(2 * size + size / 2);
    IDiagnoseLib* first = root.CreateDiagnoseLib();
    IDiagnoseLib* second = root.CreateDiagnoseLib();
    ASSERT_TRUE(first->LoadOdxFile(path.c_str(), false)) << first->GetLog();
    ASSERT_TRUE(second->LoadOdxFile(path.c_str(), false)) << second->GetLog();
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 2 * size);
    // Each library alone holds less than the limit; together they hold it.
    EXPECT_FALSE(second->LoadOdxFile(path.c_str(), false));
    EXPECT_NE(std::string(second->GetLog())
                  .find("ERROR: ODX file \"" + path + "\" cannot be read: its 1000 bytes and the 2000 bytes loaded "
                        "before are more than the 2500 bytes of XML all loads together may hold."),
              std::string::npos)
        << second->GetLog();

    // A clear gives back what the library held, a deletion too.
    first->Clear();
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), size);
    EXPECT_TRUE(second->LoadOdxFile(path.c_str(), false)) << second->GetLog();
    EXPECT_TRUE(root.DeleteDiagnoseLib(second));
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 0u);
    ASSERT_TRUE(first->LoadOdxFile(path.c_str(), false));
    root.Clear();
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 0u);

    // A library made on its own has a budget of its own.
    CDiagnoseLib alone;
    EXPECT_NE(&alone.GetLoadBudget(), &root.GetDiagLoadBudget());
    EXPECT_TRUE(alone.LoadOdxFile(path.c_str(), false));
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 0u);
}

TEST(RootDiagLoadBudget, WorkspaceTakesWhatFitsAndSaysWhatWasLeftOut)
{
    TempFolder folder;
    // What one ECU of the workspace takes.
    Quarvel measure;
    IDiagnoseLib* one = measure.CreateDiagnoseLib();
    ASSERT_TRUE(measure.LoadWorkspace(folder.Write("one.xzel", Workspace({"E1"})).c_str()))
        << measure.GetLog();
    EXPECT_EQ(EcuNames(*one), "E1");
    const uint64_t ecu = measure.GetDiagLoadBudget().GetTaken();
    ASSERT_GT(ecu, 0u);

    Quarvel root;
    root.CreateNetConfig();
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    root.GetDiagLoadBudget().SetLimit(2 * ecu + ecu / 2);
    const std::string path = folder.Write("three.xzel", Workspace({"E1", "E2", "E3"}));
    EXPECT_FALSE(root.LoadWorkspace(path.c_str()));
    const std::string line = "ERROR: Workspace file \"" + path +
                             "\": 1 of the 3 elements of its \"DiagnoseLib\" element were left out: their " +
                             std::to_string(ecu) + " bytes of XML and the " + std::to_string(2 * ecu) +
                             " bytes loaded before are more than the " + std::to_string(2 * ecu + ecu / 2) +
                             " bytes of XML all diagnostic loads together may hold.\n";
    EXPECT_EQ(root.GetLog(), line);
    // The line also goes to the library's log, as after every failed load.
    EXPECT_NE(std::string(library->GetLog()).find(line), std::string::npos) << library->GetLog();
    EXPECT_EQ(EcuNames(*library), "E1,E2");
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 2 * ecu);

    // With what the library holds, a second load of the file keeps nothing;
    // after a clear it keeps the same two again.
    EXPECT_FALSE(root.LoadWorkspace(path.c_str()));
    EXPECT_NE(std::string(root.GetLog()).find("3 of the 3 elements"), std::string::npos) << root.GetLog();
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 2 * ecu);
    library->Clear();
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 0u);
    EXPECT_FALSE(root.LoadWorkspace(path.c_str()));
    EXPECT_EQ(EcuNames(*library), "E1,E2");

    // Within the budget, everything loads.
    library->Clear();
    root.GetDiagLoadBudget().SetLimit(3 * ecu);
    EXPECT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    EXPECT_EQ(EcuNames(*library), "E1,E2,E3");
}

// A root without a diagnostic library leaves the part out and keeps nothing
// of the budget; so does a file that cannot be parsed.
TEST(RootDiagLoadBudget, PartsNoLibraryTakesGiveBackTheirBytes)
{
    TempFolder folder;
    Quarvel root;
    root.CreateNetConfig();
    EXPECT_FALSE(root.LoadWorkspace(folder.Write("w.xzel", Workspace({"E1", "E2"})).c_str()));
    EXPECT_NE(std::string(root.GetLog()).find("there is no diagnostic library"), std::string::npos)
        << root.GetLog();
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 0u);

    root.CreateDiagnoseLib();
    std::string broken = Workspace({"E1", "E2"});
    broken.replace(broken.find("</ECU>"), 6, "</EUC>");
    EXPECT_FALSE(root.LoadWorkspace(folder.Write("broken.xzel", broken).c_str()));
    EXPECT_EQ(root.GetDiagLoadBudget().GetTaken(), 0u);
}

// A workspace of eight large ECUs, loaded within a limited address space:
// the budget (here at a smaller scale than the standard one) keeps two of
// them and leaves the others out with the line, where with all eight the
// build runs out of memory.
TEST(RootDiagLoadBudget, LargeWorkspaceFailsWithALineWithinALimitedAddressSpace)
{
    if (!testsupport::kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    constexpr int kServices = 5000;
    TempFolder folder;
    uint64_t ecu = 0;
    {
        Quarvel measure;
        measure.CreateDiagnoseLib();
        ASSERT_TRUE(measure.LoadWorkspace(folder.Write("one.xzel", Workspace({"E1"}, kServices)).c_str()));
        ecu = measure.GetDiagLoadBudget().GetTaken();
    }
    const std::string path =
        folder.Write("large.xzel", Workspace({"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8"}, kServices));
    const int code = testsupport::RunWithAddressSpaceLimit(uint64_t(48) << 20, [&] {
        Quarvel root;
        root.CreateNetConfig();
        IDiagnoseLib* library = root.CreateDiagnoseLib();
        root.GetDiagLoadBudget().SetLimit(2 * ecu + ecu / 2);
        const bool loaded = root.LoadWorkspace(path.c_str());
        const std::string log = root.GetLog();
        if (loaded || library->GetEcuCount() != 2 ||
            log.find("6 of the 8 elements of its \"DiagnoseLib\" element were left out") == std::string::npos) {
            std::fprintf(stderr, "loaded %d, ECUs %zu, log:\n%.2000s\nlibrary log:\n%.2000s\n", int(loaded),
                         library->GetEcuCount(), log.c_str(), library->GetLog());
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
}

} // namespace
