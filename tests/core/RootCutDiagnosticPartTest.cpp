// A "DiagnoseLib" element of a workspace file is whole only when its own end
// tag was read. Cut anywhere inside, it is a failed load: what was read of it
// is kept and shown, but no save writes it, anywhere, edited or not; the
// load's log names the element, and every save names the part it left out.
// What the user adds since (an ECU by AddEcu) is the user's and is saved.
// Seen through the public interfaces, as the desktop program sees them.
#include "core/Quarvel.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/INetConfig.h"
#include "quarvel/IQuarvel.h"
#include "quarvel/IUDSService.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kDbcText = "VERSION \"1.0\"\n"
                             "BU_: Engine Gateway\n"
                             "BO_ 100 EngineData: 2 Engine\n"
                             " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway\n";

// Two ECUs of two classes and three services, one request with two parameters.
const char* const kDiagnosticPart =
    "<DiagnoseLib version=\"03.10\">"
    "<ECU shortName=\"Door\" isJobFile=\"0\">"
    "<FunctionalClass name=\"Read\" odxId=\"Read\">"
    "<Service name=\"Read Angle\" isMandatory=\"1\" isActive=\"1\"><Requests><Function name=\"RQ\">"
    "<Param name=\"SID\" valueStr=\"34\" bitLength=\"8\" bitPosition=\"0\" bytePosition=\"0\" bitMask=\"255\" "
    "arraySizeMin=\"1\" arraySizeMax=\"1\"/>"
    "<Param name=\"DID\" valueStr=\"258\" bitLength=\"16\" bitPosition=\"0\" bytePosition=\"1\" bitMask=\"65535\" "
    "arraySizeMin=\"1\" arraySizeMax=\"1\"/>"
    "</Function></Requests></Service>"
    "<Service name=\"Read Speed\" isMandatory=\"1\" isActive=\"1\"/>"
    "</FunctionalClass></ECU>"
    "<ECU shortName=\"Seat\" isJobFile=\"0\"><FunctionalClass name=\"Write\" odxId=\"Write\">"
    "<Service name=\"Write Angle\" isMandatory=\"1\" isActive=\"1\"/>"
    "</FunctionalClass></ECU>"
    "</DiagnoseLib>";

const char* const kCutElementLine =
    "ERROR: Workspace element \"DiagnoseLib\" ends before its end tag; only what stands before the cut was read.\n";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The line every save gives for the cut part of the workspace file.
std::string LeftOutLine(const std::string& workspace)
{
    return "Warning: The \"DiagnoseLib\" element of workspace file \"" + workspace +
           "\" was not saved: its load failed, and only what stood before the cut was read.\n";
}

// A workspace of a DBC network and the diagnostic part, as a save writes it.
std::string WholeWorkspace(const testsupport::TemporaryFolder& folder)
{
    const std::string part = folder.Write("part.xzel", std::string("<XZEL><Quarvel>") + kDiagnosticPart +
                                                           "</Quarvel></XZEL>");
    Quarvel root;
    INetConfig* config = root.CreateNetConfig();
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    EXPECT_TRUE(root.LoadWorkspace(part.c_str())) << root.GetLog();
    EXPECT_EQ(library->GetEcuCount(), 2u);
    EXPECT_EQ(config->LoadDbc(folder.Write("net.dbc", kDbcText).c_str()), NetLoadResult::Ok) << config->GetLog();
    const std::string path = folder.File("made.xzel");
    EXPECT_TRUE(root.SaveWorkspace(path.c_str())) << root.GetLog();
    return ReadBytes(path);
}

// An ECU or a service of the diagnostic part in a written file.
bool HoldsDiagnosticObject(const std::string& written)
{
    return Contains(written, "<ECU ") || Contains(written, "<Service ") || Contains(written, "<FunctionalClass ");
}

} // namespace

// Cut at every byte inside its diagnostic part, the workspace (a DBC element
// before it) writes no ECU, class or service of that part into any file:
// neither a workspace saved elsewhere, which still holds the whole network,
// nor SaveAll, SaveEcu, SaveFunctionalClass or SaveService, with the classes
// as read and grouped; and, once its name was read, the load's log names the
// element.
TEST(RootCutDiagnosticPart, NoCutAtAnyByteWritesAnythingOfThePart)
{
    testsupport::TemporaryFolder folder;
    const std::string whole = WholeWorkspace(folder);
    const size_t start = whole.find("<DiagnoseLib");
    const size_t endTag = whole.find("</DiagnoseLib>");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(endTag, std::string::npos);
    ASSERT_LT(whole.find("</DBC>"), start);
    const size_t end = endTag + std::string("</DiagnoseLib>").size();

    const std::string cutPath = folder.File("cut.xzel");
    const std::string out = folder.File("out.xml");
    const std::string elsewhere = folder.File("elsewhere.xzel");
    size_t offsets = 0;
    size_t leaking = 0;
    size_t unnamed = 0;
    size_t withObjects = 0;
    for (size_t size = start + 1; size < end; ++size) {
        ++offsets;
        folder.Write("cut.xzel", whole.substr(0, size));
        Quarvel quarvel;
        IQuarvel& root = quarvel;
        root.CreateNetConfig();
        IDiagnoseLib* library = root.CreateDiagnoseLib();
        EXPECT_FALSE(root.LoadWorkspace(cutPath.c_str()));
        // Until its name is read, the element is not there: nothing of it
        // was read, and the file is said to end early.
        const bool named = Contains(quarvel.GetLog(), kCutElementLine) && Contains(library->GetLog(), kCutElementLine);
        if (size <= start + std::string("<DiagnoseLib").size()) {
            EXPECT_EQ(library->GetEcuCount(), 0u);
            EXPECT_TRUE(Contains(quarvel.GetLog(), "\" ends before its document element is complete.\n"));
        } else if (!named) {
            ++unnamed;
            if (unnamed <= 3) {
                ADD_FAILURE() << "cut after " << size << " bytes, the log does not name the element:\n"
                              << quarvel.GetLog();
            }
        }
        withObjects += library->GetEcuCount() != 0 ? 1 : 0;
        std::string parts;
        auto check = [&](bool saved, const std::string& path, const char* write) {
            if (saved && HoldsDiagnosticObject(ReadBytes(path))) {
                parts += std::string(" ") + write;
            }
            std::remove(path.c_str());
        };
        if (root.SaveWorkspace(elsewhere.c_str())) {
            check(true, elsewhere, "SaveWorkspace");
        } else {
            parts += " SaveWorkspace(refused)";
        }
        check(library->SaveAll(out.c_str()), out, "SaveAll");
        for (const bool grouped : {false, true}) {
            library->SetGroupBySid(grouped);
            for (size_t e = 0; e < library->GetEcuCount(); ++e) {
                IECU* ecu = library->GetEcu(e);
                check(library->SaveEcu(out.c_str(), ecu), out, "SaveEcu");
                for (size_t c = 0; c < ecu->GetFunctionalClassCount(); ++c) {
                    IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c);
                    check(library->SaveFunctionalClass(out.c_str(), functionalClass), out, "SaveFunctionalClass");
                    for (size_t s = 0; s < functionalClass->GetServiceCount(); ++s) {
                        check(library->SaveService(out.c_str(), functionalClass->GetService(s)), out, "SaveService");
                    }
                }
            }
        }
        if (!parts.empty()) {
            ++leaking;
            if (leaking <= 3) {
                ADD_FAILURE() << "cut after " << size << " bytes, a part was written by" << parts;
            }
        }
    }
    std::printf("[ cut offsets %zu, holding an ECU %zu, leaking %zu, the element not named %zu ]\n", offsets,
                withObjects, leaking, unnamed);
    EXPECT_EQ(leaking, 0u);
    EXPECT_EQ(unnamed, 0u);
    EXPECT_GT(withObjects, 0u);
}

// What the user does with a cut part and beside it: an ECU of the part that
// was renamed is still not written; an ECU that AddEcu made is the user's and
// is written by SaveAll, SaveEcu and a workspace save, each of which names
// the part left out (a workspace save in every log the root holds); with only
// the cut part, SaveAll and SaveEcu write nothing and give false with the line.
TEST(RootCutDiagnosticPart, AnEditedPartIsNotWrittenAndAnAddedEcuIs)
{
    testsupport::TemporaryFolder folder;
    const std::string whole = WholeWorkspace(folder);
    // The first ECU whole, the part cut before the second.
    const std::string cutPath = folder.Write("cut.xzel", whole.substr(0, whole.find("<ECU shortName=\"Seat\"")));
    const std::string line = LeftOutLine(cutPath);
    Quarvel quarvel;
    IQuarvel& root = quarvel;
    INetConfig* config = root.CreateNetConfig();
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    ASSERT_FALSE(root.LoadWorkspace(cutPath.c_str()));
    EXPECT_TRUE(Contains(library->GetLog(), kCutElementLine)) << library->GetLog();
    ASSERT_EQ(library->GetEcuCount(), 1u);
    IECU* door = library->GetEcu(0);
    door->SetName("Renamed");
    EXPECT_FALSE(library->IsAddedEcu(door));

    const std::string out = folder.File("out.xml");
    for (const auto& [name, save] : std::vector<std::pair<const char*, std::function<bool()>>>{
             {"SaveAll", [&] { return library->SaveAll(out.c_str()); }},
             {"SaveEcu", [&] { return library->SaveEcu(out.c_str(), door); }},
             {"SaveFunctionalClass", [&] { return library->SaveFunctionalClass(out.c_str(), door->GetFunctionalClass(0)); }},
             {"SaveService",
              [&] { return library->SaveService(out.c_str(), door->GetFunctionalClass(0)->GetService(0)); }}}) {
        SCOPED_TRACE(name);
        const std::string before = library->GetLog();
        EXPECT_FALSE(save());
        EXPECT_EQ(library->GetLog(), before + line);
        EXPECT_FALSE(std::ifstream(out).good());
    }
    const std::string elsewhere = folder.File("elsewhere.xzel");
    ASSERT_TRUE(root.SaveWorkspace(elsewhere.c_str())) << quarvel.GetLog();
    EXPECT_EQ(std::string(quarvel.GetLog()), line);
    EXPECT_TRUE(Contains(config->GetLog(), line)) << config->GetLog();
    EXPECT_FALSE(HoldsDiagnosticObject(ReadBytes(elsewhere)));
    EXPECT_TRUE(Contains(ReadBytes(elsewhere), "<DBC "));

    // Made by the user, beside the part.
    ASSERT_TRUE(library->AddEcu("E1"));
    ASSERT_EQ(library->GetEcuCount(), 2u);
    IECU* added = library->GetEcu(1);
    EXPECT_TRUE(library->IsAddedEcu(added));
    EXPECT_FALSE(library->IsAddedEcu(nullptr));
    {
        const std::string before = library->GetLog();
        ASSERT_TRUE(library->SaveAll(out.c_str())) << library->GetLog();
        EXPECT_EQ(library->GetLog(), before + line);
        const std::string written = ReadBytes(out);
        EXPECT_TRUE(Contains(written, "<ECU shortName=\"E1\"")) << written;
        EXPECT_FALSE(Contains(written, "Renamed"));
        EXPECT_FALSE(Contains(written, "Door"));
        ASSERT_TRUE(library->SaveEcu(out.c_str(), added)) << library->GetLog();
        EXPECT_TRUE(Contains(ReadBytes(out), "<ECU shortName=\"E1\""));
    }
    ASSERT_TRUE(root.SaveWorkspace(elsewhere.c_str())) << quarvel.GetLog();
    EXPECT_EQ(std::string(quarvel.GetLog()), line);
    const std::string saved = ReadBytes(elsewhere);
    EXPECT_TRUE(Contains(saved, "<ECU shortName=\"E1\""));
    EXPECT_FALSE(Contains(saved, "Renamed"));
    EXPECT_FALSE(Contains(saved, "<Service "));

    // The file written reopens whole, with the user's ECU alone.
    Quarvel reopened;
    reopened.CreateNetConfig();
    IDiagnoseLib* again = reopened.CreateDiagnoseLib();
    ASSERT_TRUE(reopened.LoadWorkspace(elsewhere.c_str())) << reopened.GetLog();
    ASSERT_EQ(again->GetEcuCount(), 1u);
    EXPECT_STREQ(again->GetEcu(0)->GetName(), "E1");
    EXPECT_FALSE(again->IsAddedEcu(again->GetEcu(0)));

    // Cleared, nothing of the part is left to name.
    library->Clear();
    ASSERT_TRUE(library->SaveAll(out.c_str())) << library->GetLog();
    EXPECT_EQ(std::string(library->GetLog()), "");
}

// Of two diagnostic parts, the one read whole is written; the cut one is not.
TEST(RootCutDiagnosticPart, APartReadWholeBesideACutOneIsWritten)
{
    testsupport::TemporaryFolder folder;
    std::string text = WholeWorkspace(folder);
    const size_t end = text.find("</DiagnoseLib>") + std::string("</DiagnoseLib>").size();
    const std::string second = std::string(kDiagnosticPart).substr(0, std::string(kDiagnosticPart).find("<ECU shortName=\"Seat\""));
    text = text.substr(0, end) + std::string(second).replace(second.find("Door"), 4, "Mirror");
    const std::string cutPath = folder.Write("cut.xzel", text);
    Quarvel quarvel;
    IQuarvel& root = quarvel;
    root.CreateNetConfig();
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    ASSERT_FALSE(root.LoadWorkspace(cutPath.c_str()));
    ASSERT_EQ(library->GetEcuCount(), 3u);
    const std::string elsewhere = folder.File("elsewhere.xzel");
    ASSERT_TRUE(root.SaveWorkspace(elsewhere.c_str())) << quarvel.GetLog();
    EXPECT_EQ(std::string(quarvel.GetLog()), LeftOutLine(cutPath));
    const std::string saved = ReadBytes(elsewhere);
    EXPECT_TRUE(Contains(saved, "<ECU shortName=\"Door\""));
    EXPECT_TRUE(Contains(saved, "<ECU shortName=\"Seat\""));
    EXPECT_FALSE(Contains(saved, "Mirror"));
}
