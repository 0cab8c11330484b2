// Every public operation that ends, empties, rebuilds, regroups or reloads
// objects, run before every write and encode, on a root that holds what the
// library keeps beside its objects: notes about made-up names (DBC and LDF),
// kept DBC statements, a failed network load, a workspace cut inside its
// diagnostic part, values sent other than set and a CANdela file its reader
// warns about. After each pair: no save tells or writes anything about an
// object that is gone, nothing of a failed load or a cut part is written, no
// line about a message's values or from a reader is said twice, and each DBC
// file written loads again. The sanitizer build reports
// any read of a destroyed object.
#include "core/Quarvel.h"

#include "diag/CandelaFixture.h"
#include "ldf/LinArxmlFixtures.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "support/ArxmlBadDbcName.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::TemporaryFolder;

// A multiplexed message whose signals a node receives, with the statements
// the reader keeps as text about them.
const char* const kMuxDbc = "VERSION \"\"\n"
                            "BU_: Sender Reader\n"
                            "BO_ 200 Mux: 8 Sender\n"
                            " SG_ Switch M : 0|8@1+ (1,0) [0|255] \"\" Reader\n"
                            " SG_ Low m0 : 8|8@1+ (1,0) [0|255] \"\" Reader\n"
                            " SG_ High m1 : 8|8@1+ (1,0) [0|255] \"\" Reader\n"
                            "BO_ 300 Plain: 1 Reader\n"
                            " SG_ Value : 0|8@1+ (1,0) [0|255] \"\" Sender\n"
                            "SG_MUL_VAL_ 200 Low Switch 0-0;\n"
                            "SG_MUL_VAL_ 200 High Switch 1-1;\n";

// A request of two values longer than their fields: each is sent cut, and
// the line saying so is said once.
const char* const kValuesPart = "<DiagnoseLib><ECU shortName=\"E\"><FunctionalClass name=\"C\"><Service name=\"svc\">"
                                "<Requests><Function name=\"rq\">"
                                "<Param name=\"s0\" valueStr=\"0x414243\" bitLength=\"8\" arraySizeMax=\"2\" "
                                "fieldKind=\"1\"/>"
                                "<Param name=\"s1\" valueStr=\"0x444546\" bitLength=\"8\" arraySizeMax=\"2\" "
                                "fieldKind=\"1\"/>"
                                "</Function></Requests></Service></FunctionalClass></ECU></DiagnoseLib>";

// The diagnostic part of the workspace that is cut: its ECU is never written.
const char* const kCutPart = "<DiagnoseLib><ECU shortName=\"CutEcu\"><FunctionalClass name=\"CutClass\">"
                             "<Service name=\"CutService\"/></FunctionalClass></ECU>"
                             "<ECU shortName=\"CutSecond\"/></DiagnoseLib>";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string LogText(const char* log)
{
    return log != nullptr ? std::string(log) : std::string();
}

// The names a save told notes about: those after "written as \"".
std::vector<std::string> NotedNames(const std::string& lines)
{
    static const std::regex kWritten("written as \\\\?\"([^\"\\\\]+)\\\\?\"");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(lines.begin(), lines.end(), kWritten); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    return names;
}

// The objects a workspace's Note elements name, and the workspace without
// its notes.
std::vector<std::string> NoteSubjects(const std::string& workspace, std::string& withoutNotes)
{
    static const std::regex kNote("<Note ([^>]*)>[^<]*</Note>");
    static const std::regex kSubject("(Message|Signal|Node|Frame)=\"([^\"]*)\"");
    std::vector<std::string> subjects;
    for (auto it = std::sregex_iterator(workspace.begin(), workspace.end(), kNote); it != std::sregex_iterator();
         ++it) {
        const std::string attributes = (*it)[1];
        for (auto at = std::sregex_iterator(attributes.begin(), attributes.end(), kSubject);
             at != std::sregex_iterator(); ++at) {
            subjects.push_back((*at)[2]);
        }
    }
    withoutNotes = std::regex_replace(workspace, kNote, "");
    return subjects;
}

// The lines of a log that pass the test, each with the number of times it
// stands there.
std::map<std::string, int> LinesWhere(const std::string& log, const std::function<bool(const std::string&)>& test)
{
    std::map<std::string, int> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (test(line)) {
            ++lines[line];
        }
    }
    return lines;
}

bool IsValueLine(const std::string& line)
{
    return Contains(line, " in message \"") || Contains(line, "more values did not fit");
}

bool IsReaderLine(const std::string& line)
{
    return line.rfind("CANDELA ", 0) == 0;
}

// What a host holds of a root: it asks again for its objects after every
// operation, as the desktop program does, and never keeps a file object or
// a message across one.
struct Host {
    Quarvel root;
    INetConfig* config = nullptr;
    IDiagnoseLib* library = nullptr;
    int workspaceLoads = 0;
    int candelaLoads = 0;

    Host()
    {
        config = root.CreateNetConfig();
        library = root.CreateDiagnoseLib();
    }

    // The network of the given protocol, or null.
    INetDataBase* Network(NetProtocol protocol, size_t* index = nullptr) const
    {
        for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
            INetDataBase* network = config->GetDataBase(i);
            if (network->GetProtocol() == protocol) {
                if (index != nullptr) {
                    *index = i;
                }
                return network;
            }
        }
        return nullptr;
    }

    // The DBC form of the network converted from ARXML (its message 16 and
    // signal "_1bit" have made-up names), or of the DBC file.
    INetConfigDbcFile* DbcForm(bool ofArxml) const
    {
        for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
            INetDataBase* network = config->GetDataBase(i);
            if (network->GetProtocol() != NetProtocol::Can) {
                continue;
            }
            INetConfigDbcFile* file = network->GetDbcFile();
            const bool arxml = file != nullptr && file->FindSignal(16, "_1bit") != nullptr;
            const bool dbc = file != nullptr && file->FindMessageById(200) != nullptr;
            if ((ofArxml && arxml) || (!ofArxml && dbc)) {
                return file;
            }
        }
        return nullptr;
    }

    IUDSFunction* Request() const
    {
        for (size_t e = 0; e < library->GetEcuCount(); ++e) {
            IECU* ecu = library->GetEcu(e);
            if (std::string(ecu->GetName()) != "E") {
                continue;
            }
            IFunctionalClass* functionalClass = ecu->GetFunctionalClass(0);
            IUDSService* service = functionalClass != nullptr ? functionalClass->GetService(0) : nullptr;
            return service != nullptr ? service->GetRequest(0) : nullptr;
        }
        return nullptr;
    }
};

struct Files {
    TemporaryFolder folder;
    std::string workspace; // notes, kept statements and values
    std::string cut;       // a workspace cut inside its diagnostic part
    std::string broken;    // a DBC file that does not load
    std::string candela;   // a CANdela file its reader warns about

    Files()
    {
        const std::string arxml = std::regex_replace(std::string(testfixtures::kArxmlCanWithABadDbcName),
                                                     std::regex("(>|/Pdus/)P<"), "$1P 1<");
        const std::string values =
            folder.Write("values.xzel", std::string("<XZEL><Quarvel>") + kValuesPart + "</Quarvel></XZEL>");
        Quarvel root;
        INetConfig* config = root.CreateNetConfig();
        root.CreateDiagnoseLib();
        EXPECT_EQ(config->LoadArxml(folder.Write("can.arxml", arxml).c_str()), NetLoadResult::Ok) << config->GetLog();
        EXPECT_EQ(config->LoadArxml(folder.Write("lin.arxml", linfixture::TwiceTriggered(true)).c_str()),
                  NetLoadResult::Ok)
            << config->GetLog();
        EXPECT_EQ(config->LoadDbc(folder.Write("mux.dbc", kMuxDbc).c_str()), NetLoadResult::Ok) << config->GetLog();
        EXPECT_TRUE(root.LoadWorkspace(values.c_str())) << root.GetLog();
        workspace = folder.File("w.xzel");
        EXPECT_TRUE(root.SaveWorkspace(workspace.c_str())) << root.GetLog();
        const std::string cutText = std::string("<XZEL><Quarvel>") + kCutPart + "</Quarvel></XZEL>";
        cut = folder.Write("cut.xzel", cutText.substr(0, cutText.find("<ECU shortName=\"CutSecond\"")));
        candela = folder.Write("w.cdd", diagtest::CandelaWithWarnings());
        broken = folder.Write("broken.dbc", "VERSION \"\"\nBU_: Broken\nBO_ x\n");
    }
};

// Loads what every row starts from, and says the value lines once.
void Prepare(Host& host, const Files& files)
{
    ASSERT_TRUE(host.root.LoadWorkspace(files.workspace.c_str())) << host.root.GetLog();
    ++host.workspaceLoads;
    ASSERT_FALSE(host.root.LoadWorkspace(files.cut.c_str()));
    ASSERT_NE(host.config->LoadDbc(files.broken.c_str()), NetLoadResult::Ok);
    ASSERT_TRUE(host.library->LoadCandelaFile(files.candela.c_str(), true)) << host.library->GetLog();
    ++host.candelaLoads;
    ASSERT_NE(host.DbcForm(true), nullptr);
    ASSERT_NE(host.DbcForm(false), nullptr);
    ASSERT_NE(host.Request(), nullptr);
    unsigned char bytes[64];
    EXPECT_GT(host.library->EncodeFunction(host.Request(), bytes, sizeof bytes), 0u);
}

struct End {
    const char* name;
    std::function<void(Host&, const Files&)> run;
    std::vector<std::string> gone; // names nothing may tell or write after it
};

struct Write {
    const char* name;
    // Writes into path; "" when there is nothing to write the entry with.
    // Sets lines to the lines the write added; true when it wrote path.
    std::function<bool(Host&, const std::string& path, std::string& lines)> run;
    bool dbc; // writes a DBC file, which the project's reader must load
};

const End kEnds[] = {
    {"nothing", [](Host&, const Files&) {}, {}},
    {"IDbcMessage::Clear of a noted message",
     [](Host& host, const Files&) { host.DbcForm(true)->FindMessageById(16)->Clear(); },
     {"_1bit", "P_1"}},
    {"IDbcSignal::Clear of a noted signal",
     [](Host& host, const Files&) { host.DbcForm(true)->FindSignal(16, "_1bit")->Clear(); },
     {"_1bit"}},
    {"IDbcMessage::Clear of a multiplexed message",
     [](Host& host, const Files&) { host.DbcForm(false)->FindMessageById(200)->Clear(); },
     {"SG_MUL_VAL_", "Switch"}},
    {"IDbcSignal::Clear of a multiplexer switch",
     [](Host& host, const Files&) { host.DbcForm(false)->FindSignal(200, "Switch")->Clear(); },
     {"SG_MUL_VAL_"}},
    {"IDbcNode::Clear of a sender and receiver",
     [](Host& host, const Files&) { host.DbcForm(false)->FindNodeByName("Sender")->Clear(); },
     {"Sender"}},
    {"INetFile::Clear of the DBC form",
     [](Host& host, const Files&) { host.DbcForm(true)->Clear(); },
     {}},
    {"INetFile::Clear of the LDF form",
     [](Host& host, const Files&) {
         if (INetConfigLdfFile* file = host.Network(NetProtocol::Lin)->GetLdfFile()) {
             file->Clear();
         }
     },
     {}},
    {"INetConfig::Clear", [](Host& host, const Files&) { host.config->Clear(); }, {"_1bit", "P_1", "Sender"}},
    {"IQuarvel::Clear",
     [](Host& host, const Files&) {
         host.root.Clear();
         host.config = host.root.CreateNetConfig();
         host.library = host.root.CreateDiagnoseLib();
     },
     {"_1bit", "P_1", "Sender"}},
    {"IDiagnoseLib::Build", [](Host& host, const Files&) { host.library->Build(); }, {}},
    {"IDiagnoseLib::Build twice",
     [](Host& host, const Files&) {
         host.library->Build();
         host.library->Build();
     },
     {}},
    {"IDiagnoseLib::SetGroupBySid off and on",
     [](Host& host, const Files&) {
         for (int i = 0; i < 3; ++i) {
             host.library->SetGroupBySid(false);
             host.library->SetGroupBySid(true);
         }
     },
     {}},
    {"IDiagnoseLib::Clear", [](Host& host, const Files&) { host.library->Clear(); }, {}},
    {"LoadWorkspace of the same file again",
     [](Host& host, const Files& files) {
         EXPECT_TRUE(host.root.LoadWorkspace(files.workspace.c_str())) << host.root.GetLog();
         ++host.workspaceLoads;
     },
     {}},
    {"LoadCandelaFile of the same file again",
     [](Host& host, const Files& files) {
         EXPECT_TRUE(host.library->LoadCandelaFile(files.candela.c_str(), true)) << host.library->GetLog();
         ++host.candelaLoads;
     },
     {}},
    {"LoadWorkspace of the cut file again",
     [](Host& host, const Files& files) { EXPECT_FALSE(host.root.LoadWorkspace(files.cut.c_str())); },
     {}},
};

// Runs write and sets lines to what it added to log.
template <typename Log, typename Write>
bool Logged(const Log& log, std::string& lines, Write write)
{
    const size_t before = LogText(log()).size();
    const bool saved = write();
    lines = LogText(log()).substr(before);
    return saved;
}

bool SaveForm(INetFile* file, const std::string& path, std::string& lines)
{
    return file != nullptr &&
           Logged([file] { return file->GetLog(); }, lines, [&] { return file->SaveAs(path.c_str()); });
}

// SaveDataBaseAsDbc or SaveDataBaseAsLdf of the network of the protocol.
bool SaveNetwork(Host& host, NetProtocol protocol, const std::string& path, std::string& lines)
{
    size_t index = 0;
    if (host.Network(protocol, &index) == nullptr) {
        return false;
    }
    INetConfig* config = host.config;
    return Logged([config] { return config->GetLog(); }, lines, [&] {
        return protocol == NetProtocol::Can ? config->SaveDataBaseAsDbc(path.c_str(), index)
                                            : config->SaveDataBaseAsLdf(path.c_str(), index);
    });
}

const Write kWrites[] = {
    {"INetFile::SaveAs of the ARXML network's DBC form",
     [](Host& host, const std::string& path, std::string& lines) {
         return host.Network(NetProtocol::Can) != nullptr && SaveForm(host.DbcForm(true), path, lines);
     },
     true},
    {"INetFile::SaveAs of the DBC file",
     [](Host& host, const std::string& path, std::string& lines) {
         return host.Network(NetProtocol::Can) != nullptr && SaveForm(host.DbcForm(false), path, lines);
     },
     true},
    {"INetFile::SaveAs of the LDF form",
     [](Host& host, const std::string& path, std::string& lines) {
         INetDataBase* network = host.Network(NetProtocol::Lin);
         return network != nullptr && SaveForm(network->GetLdfFile(), path, lines);
     },
     false},
    {"SaveDataBaseAsDbc",
     [](Host& host, const std::string& path, std::string& lines) {
         return SaveNetwork(host, NetProtocol::Can, path, lines);
     },
     true},
    {"SaveDataBaseAsLdf",
     [](Host& host, const std::string& path, std::string& lines) {
         return SaveNetwork(host, NetProtocol::Lin, path, lines);
     },
     false},
    {"SaveWorkspace",
     [](Host& host, const std::string& path, std::string& lines) {
         // The root's log holds the lines of its last workspace operation.
         const bool saved = host.root.SaveWorkspace(path.c_str());
         lines = LogText(host.root.GetLog());
         return saved;
     },
     false},
    {"SaveAll",
     [](Host& host, const std::string& path, std::string& lines) {
         IDiagnoseLib* library = host.library;
         return Logged([library] { return library->GetLog(); }, lines,
                       [&] { return library->SaveAll(path.c_str()); });
     },
     false},
    {"EncodeFunction",
     [](Host& host, const std::string&, std::string& lines) {
         IDiagnoseLib* library = host.library;
         Logged([library] { return library->GetLog(); }, lines, [&] {
             if (IUDSFunction* request = host.Request()) {
                 unsigned char bytes[64];
                 library->EncodeFunction(request, bytes, sizeof bytes);
             }
             return false;
         });
         return false;
     },
     false},
};

// Each name after "written as" in the save's lines, and each object a Note
// element names, stands in what the save wrote.
void ExpectNotesAboutWhatWasWritten(const std::string& lines, const std::string& written)
{
    std::string body;
    const std::vector<std::string> subjects = NoteSubjects(written, body);
    for (const std::string& name : NotedNames(lines)) {
        EXPECT_TRUE(Contains(body, name)) << "a line tells a note about \"" << name << "\", which was not written";
    }
    for (const std::string& name : subjects) {
        EXPECT_TRUE(Contains(body, name)) << "a Note names \"" << name << "\", which was not written";
    }
}

} // namespace

TEST(ObjectEndsBeforeWrites, NothingGoneIsToldOrWrittenAndNoLineIsSaidTwice)
{
    const Files files;
    for (const End& end : kEnds) {
        for (const Write& write : kWrites) {
            SCOPED_TRACE(std::string(end.name) + ", then " + write.name);
            Host host;
            Prepare(host, files);
            if (HasFatalFailure()) {
                return;
            }
            end.run(host, files);
            for (int time = 0; time < 2; ++time) {
                const std::string path = files.folder.File("out-" + std::to_string(time));
                std::remove(path.c_str());
                std::string lines;
                const bool saved = write.run(host, path, lines);
                const std::string written = saved ? ReadBytes(path) : std::string();
                for (const std::string& name : end.gone) {
                    EXPECT_FALSE(Contains(lines, name)) << "told after the end: " << name << "\n" << lines;
                    EXPECT_FALSE(Contains(written, name)) << "written after the end: " << name;
                }
                for (const char* never : {"CutEcu", "CutClass", "CutService", "Broken"}) {
                    EXPECT_FALSE(Contains(written, never)) << never;
                }
                ExpectNotesAboutWhatWasWritten(lines, written);
                if (saved && write.dbc) {
                    Quarvel reader;
                    INetConfig* again = reader.CreateNetConfig();
                    const NetLoadResult result = again->LoadDbc(path.c_str());
                    EXPECT_TRUE(result == NetLoadResult::Ok || result == NetLoadResult::OkWithUnresolvedReferences)
                        << static_cast<int>(result) << "\n" << again->GetLog();
                }
            }
            // Each line about a message's values, and each line of a
            // reader, stands once for each load of the file that holds it,
            // in every log.
            for (const std::string& log : {LogText(host.config->GetLog()), LogText(host.library->GetLog()),
                                           LogText(host.root.GetLog())}) {
                for (const auto& [line, count] : LinesWhere(log, IsValueLine)) {
                    EXPECT_LE(count, host.workspaceLoads) << line;
                }
                for (const auto& [line, count] : LinesWhere(log, IsReaderLine)) {
                    EXPECT_LE(count, host.candelaLoads) << line;
                }
            }
        }
    }
}
