// The lines of one message about values sent other than set, across the
// library's life: the read of a workspace, encodings, builds, groupings and
// loads of the same workspace again share one record, so that a line said
// is never said again and each message says at most 16 lines and its
// closing line.
#include "core/Quarvel.h"

#include "diag/CDiagnoseLib.h"
#include "diag/DiagCorpus.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::TemporaryFolder;

// A workspace of one ECU "E" whose service "Few" has a request "rq" of 3
// values that its 8-bit fields cannot hold (300 to 302), and whose service
// "Lots" has a request "Many" of 18 of them (256 to 273).
std::string ManyValuesWorkspace()
{
    const auto values = [](int count, int first) {
        std::string params = "<Param name=\"SID\" valueStr=\"0x2E\" bitLength=\"8\"/>";
        for (int i = 0; i < count; ++i) {
            params += "<Param name=\"v" + std::to_string(i) + "\" valueStr=\"" + std::to_string(first + i) +
                      "\" bitLength=\"8\" bytePosition=\"" + std::to_string(i + 1) + "\"/>";
        }
        return params;
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XZEL><Quarvel><DiagnoseLib><ECU shortName=\"E\">"
           "<FunctionalClass name=\"C\"><Service name=\"Few\"><Requests><Function name=\"rq\">" +
           values(3, 300) +
           "</Function></Requests></Service><Service name=\"Lots\"><Requests><Function name=\"Many\">" +
           values(18, 256) + "</Function></Requests></Service></FunctionalClass></ECU></DiagnoseLib></Quarvel></XZEL>";
}

// The line of value v<i> of "Many".
std::string ManyLine(int i)
{
    return "Warning: the value \"" + std::to_string(256 + i) + "\" of \"v" + std::to_string(i) +
           "\" in message \"Many\" of service \"Lots\" of ECU \"E\" does not fit its 8 bits (0 to 255); only its low "
           "8 bits are sent\r\n";
}

// A CANdela file whose ECU has the names of the workspace's ECU "E" (and
// no variant name) and no service: its ECU is built before the workspace's.
std::string SameNamedCandela()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CANDELA dtdvers=\"2.0.5\"><ECUDOC><ECU id=\"ecu\">"
           "<NAME><TUV xml:lang=\"de-DE\">E</TUV></NAME><VAR id=\"v\"/></ECU></ECUDOC></CANDELA>";
}

const char* const kManyClosing =
    "Warning: more values of message \"Many\" of service \"Lots\" of ECU \"E\" did not fit; only the first 16 are "
    "listed\r\n";

// The number of times text stands in log.
size_t Occurrences(const std::string& log, const std::string& text)
{
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

// The lines of the log that start with "Warning: ".
size_t WarningLineCount(const std::string& log)
{
    size_t count = 0;
    for (size_t at = 0; at < log.size();) {
        const size_t end = log.find('\n', at);
        count += log.compare(at, 9, "Warning: ") == 0 ? 1 : 0;
        at = end == std::string::npos ? log.size() : end + 1;
    }
    return count;
}

// The first service of that name of the first ECU that has one, as the
// interface shows it (grouped or as read).
IUDSService* ServiceNamed(IDiagnoseLib& library, const char* name)
{
    for (size_t e = 0; e < library.GetEcuCount(); ++e) {
        IECU* ecu = library.GetEcu(e);
        for (size_t c = 0; c < ecu->GetFunctionalClassCount(); ++c) {
            IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c);
            for (size_t s = 0; s < functionalClass->GetServiceCount(); ++s) {
                if (std::strcmp(functionalClass->GetService(s)->GetName(), name) == 0) {
                    return functionalClass->GetService(s);
                }
            }
        }
    }
    return nullptr;
}

void Encode(IDiagnoseLib& library, const char* service, const char* param = nullptr, const char* value = nullptr)
{
    IUDSService* found = ServiceNamed(library, service);
    ASSERT_NE(found, nullptr) << service;
    IUDSFunction* request = found->GetRequest(0);
    ASSERT_NE(request, nullptr) << service;
    if (param != nullptr) {
        IParam* set = request->FindParamByName(param);
        ASSERT_NE(set, nullptr) << param;
        set->SetValueStr(value);
    }
    std::vector<unsigned char> bytes(library.EncodeFunction(request, nullptr, 0));
    library.EncodeFunction(request, bytes.data(), bytes.size());
}

} // namespace

// One message of 18 values read from a workspace, then encoded, built,
// grouped, or built after a file whose ECU of the same names comes before
// the workspace's: at most 16 lines about it and one closing line naming
// it, each said once, whatever follows.
TEST(DiagLinesLife, AMessageOfManyValuesSaysSixteenAndItsClosingLineOnce)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("many.xzel", ManyValuesWorkspace());
    const std::string candela = folder.Write("e.cdd", SameNamedCandela());
    std::string many;
    for (int i = 0; i < 16; ++i) {
        many += ManyLine(i);
    }
    many += kManyClosing;
    const struct {
        const char* name;
        std::function<void(Quarvel&, IDiagnoseLib&)> then;
    } steps[] = {
        {"read", [](Quarvel&, IDiagnoseLib&) {}},
        {"read, then encoded three times",
         [](Quarvel&, IDiagnoseLib& library) {
             for (int i = 0; i < 3; ++i) {
                 Encode(library, "Lots");
             }
         }},
        {"read, encoded, built twice, encoded",
         [](Quarvel&, IDiagnoseLib& library) {
             Encode(library, "Lots");
             library.Build();
             library.Build();
             Encode(library, "Lots");
         }},
        {"read, grouping off and on five times, encoded each time",
         [](Quarvel&, IDiagnoseLib& library) {
             for (int i = 0; i < 5; ++i) {
                 library.SetGroupBySid(false);
                 Encode(library, "Lots");
                 library.SetGroupBySid(true);
                 Encode(library, "Lots");
             }
         }},
        {"read, then built", [](Quarvel&, IDiagnoseLib& library) { library.Build(); }},
        {"read, a CANdela file of an ECU of the same names parked, built, encoded",
         [&](Quarvel&, IDiagnoseLib& library) {
             ASSERT_TRUE(library.LoadCandelaFile(candela.c_str(), false)) << library.GetLog();
             ASSERT_TRUE(library.Build()) << library.GetLog();
             ASSERT_EQ(library.GetEcuCount(), 2u);
             Encode(library, "Lots");
         }},
    };
    for (const auto& step : steps) {
        Quarvel root;
        IDiagnoseLib* library = root.CreateDiagnoseLib();
        ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << step.name << ": " << root.GetLog();
        step.then(root, *library);
        const std::string log = library->GetLog();
        std::string said;
        for (size_t at = 0; at < log.size();) {
            const size_t end = std::min(log.find('\n', at), log.size() - 1) + 1;
            const std::string line = log.substr(at, end - at);
            if (line.find("message \"Many\"") != std::string::npos) {
                said += line;
            }
            at = end;
        }
        EXPECT_EQ(said, many) << step.name;
        // The other message's 3 lines are said once too.
        EXPECT_EQ(WarningLineCount(log), 3u + 17u) << step.name;
    }
}

// The read of a workspace lists the values of its messages until 16 lines
// are listed (the message it is in lists its 16 and its closing line), then
// says once that the further messages list theirs when each is encoded;
// a later message's lines come at its encoding, once.
TEST(DiagLinesLife, MessagesPastTheReadsLinesListTheirsWhenEncoded)
{
    std::string workspace = ManyValuesWorkspace();
    const std::string later = "<Service name=\"Later\"><Requests><Function name=\"rq\"><Param name=\"w\" "
                              "valueStr=\"400\" bitLength=\"8\"/></Function></Requests></Service>";
    workspace.insert(workspace.find("</FunctionalClass>"), later);
    TemporaryFolder folder;
    const std::string path = folder.Write("later.xzel", workspace);
    const std::string leftOut =
        "Warning: more values did not fit; those of further messages are listed when each is encoded\r\n";
    const std::string laterLine = "Warning: the value \"400\" of \"w\" in message \"rq\" of service \"Later\" of ECU "
                                  "\"E\" does not fit its 8 bits (0 to 255); only its low 8 bits are sent\r\n";
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    const std::string read = library->GetLog();
    EXPECT_EQ(WarningLineCount(read), 3u + 17u + 1u);
    EXPECT_EQ(Occurrences(read, leftOut), 1u);
    EXPECT_EQ(Occurrences(read, laterLine), 0u);
    for (int i = 0; i < 2; ++i) {
        library->Build();
        Encode(*library, "Later");
        Encode(*library, "Lots");
    }
    const std::string log = library->GetLog();
    EXPECT_EQ(WarningLineCount(log), 3u + 17u + 1u + 1u);
    EXPECT_EQ(Occurrences(log, leftOut), 1u);
    EXPECT_EQ(Occurrences(log, laterLine), 1u);
    EXPECT_GE(log.find(laterLine), read.size()) << "said at its encoding";
}

// The same workspace loaded again and again into one root: each load adds
// an ECU of its own, whose lines are said once; a later load's build, which
// reads every load's documents again, says nothing of the earlier ones'.
// The log grows by the lines of one load for each load, no more: 30 loads
// of the workspace of many values, and 200 of one of a single value (each
// load builds all that came before); 10 loads with a CANdela file of an ECU
// of the same names loaded after each (parked, or built), whose ECUs the
// builds make before the workspaces'.
TEST(DiagLinesLife, TheSameWorkspaceLoadedAgainSaysTheLinesOfEachLoadOnce)
{
    TemporaryFolder folder;
    const std::string single = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XZEL><Quarvel><DiagnoseLib>"
                               "<ECU shortName=\"E\"><FunctionalClass name=\"C\"><Service name=\"svc\"><Requests>"
                               "<Function name=\"rq\"><Param name=\"v\" valueStr=\"300\" bitLength=\"8\"/>"
                               "</Function></Requests></Service></FunctionalClass></ECU></DiagnoseLib>"
                               "</Quarvel></XZEL>";
    const std::string candela = folder.Write("e.cdd", SameNamedCandela());
    const struct {
        std::string path;
        size_t loads;
        size_t linesOfOneLoad;
        bool candelaAfterEach;
    } cases[] = {
        {folder.Write("many.xzel", ManyValuesWorkspace()), 30, 20, false},
        {folder.Write("single.xzel", single), 200, 1, false},
        {folder.File("many.xzel"), 10, 20, true},
    };
    for (const auto& c : cases) {
        Quarvel root;
        IDiagnoseLib* library = root.CreateDiagnoseLib();
        for (size_t i = 0; i < c.loads; ++i) {
            ASSERT_TRUE(root.LoadWorkspace(c.path.c_str())) << root.GetLog();
            ASSERT_EQ(WarningLineCount(library->GetLog()), (i + 1) * c.linesOfOneLoad) << c.path << ", load " << i;
            if (c.candelaAfterEach) {
                ASSERT_TRUE(library->LoadCandelaFile(candela.c_str(), i % 2 == 1)) << library->GetLog();
                ASSERT_EQ(WarningLineCount(library->GetLog()), (i + 1) * c.linesOfOneLoad)
                    << c.path << ", CANdela " << i;
            }
        }
        ASSERT_EQ(library->GetEcuCount(), c.loads * (c.candelaAfterEach ? 2 : 1));
        library->Build();
        EXPECT_EQ(WarningLineCount(library->GetLog()), c.loads * c.linesOfOneLoad) << c.path << ", built again";
    }
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    for (size_t i = 0; i < 30; ++i) {
        root.LoadWorkspace(cases[0].path.c_str());
    }
    EXPECT_EQ(Occurrences(library->GetLog(), kManyClosing), 30u);
}

namespace {


const char* const kStarten = "Programming Session Starten";

std::string ExampleCdd()
{
    return diagtest::CorpusCddFile("example.cdd").string();
}

// The line of DIAGNOSTIC MODE set to 356 in the request of kStarten.
const char* const kMode356 = "\"356\" of \"DIAGNOSTIC MODE\" in message \"Starten\" of service \"Programming Session "
                             "Starten\"";

} // namespace

// example.cdd, "Programming Session Starten" with DIAGNOSTIC MODE set to 356
// before each encoding: the line of the value is said once, through builds,
// groupings, a workspace read and its build, and each load of the workspace
// says it once for its own ECU.
TEST(DiagLinesLife, TheLineOfACorpusValueIsSaidOnce)
{
    if (!std::filesystem::exists(ExampleCdd())) {
        GTEST_SKIP() << ExampleCdd() << " is absent: corpus test not run";
    }
    const auto encodeMode = [](IDiagnoseLib& library) { Encode(library, kStarten, "DIAGNOSTIC MODE", "356"); };
    const struct {
        const char* name;
        std::function<void(IDiagnoseLib&)> then;
    } steps[] = {
        {"encoded twice", [&](IDiagnoseLib& library) { encodeMode(library); }},
        {"built twice after an encode, encoded after each",
         [&](IDiagnoseLib& library) {
             for (int i = 0; i < 2; ++i) {
                 library.Build();
                 encodeMode(library);
             }
         }},
        {"grouping off and on five times, encoded after each",
         [&](IDiagnoseLib& library) {
             for (int i = 0; i < 5; ++i) {
                 library.SetGroupBySid(false);
                 encodeMode(library);
                 library.SetGroupBySid(true);
                 encodeMode(library);
             }
         }},
        {"grouping on, built, encoded",
         [&](IDiagnoseLib& library) {
             library.SetGroupBySid(true);
             library.Build();
             library.SetGroupBySid(true);
             encodeMode(library);
         }},
    };
    for (const auto& step : steps) {
        CDiagnoseLib library;
        ASSERT_TRUE(library.LoadCandelaFile(ExampleCdd().c_str(), true)) << library.GetLog();
        encodeMode(library);
        step.then(library);
        EXPECT_EQ(Occurrences(library.GetLog(), kMode356), 1u) << step.name;
    }

    // Kept in a workspace: its read says the line, its builds and encodings
    // do not again; each load of it says the line once, for its own ECU.
    TemporaryFolder folder;
    const std::string path = folder.File("starten.xzel");
    {
        Quarvel root;
        IDiagnoseLib* library = root.CreateDiagnoseLib();
        ASSERT_TRUE(library->LoadCandelaFile(ExampleCdd().c_str(), true)) << library->GetLog();
        IUDSService* service = ServiceNamed(*library, kStarten);
        ASSERT_NE(service, nullptr);
        service->GetRequest(0)->FindParamByName("DIAGNOSTIC MODE")->SetValueStr("356");
        ASSERT_TRUE(root.SaveWorkspace(path.c_str())) << root.GetLog();
    }
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    EXPECT_EQ(Occurrences(library->GetLog(), kMode356), 1u) << "read";
    library->Build();
    EXPECT_EQ(Occurrences(library->GetLog(), kMode356), 1u) << "read, then built";
    Encode(*library, kStarten);
    library->SetGroupBySid(true);
    Encode(*library, kStarten);
    EXPECT_EQ(Occurrences(library->GetLog(), kMode356), 1u) << "read, built, encoded, grouped, encoded";
    for (size_t loads = 2; loads <= 5; ++loads) {
        ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
        EXPECT_EQ(Occurrences(library->GetLog(), kMode356), loads) << loads << " loads";
    }
}

namespace {

// A workspace whose messages give one value, 300, to an 8-bit parameter
// "p": a service whose request and responses have no name, one whose
// request and two positive responses share one, and one whose messages
// have names of their own.
std::string MessagesOfOneNameWorkspace()
{
    const auto function = [](const char* name) {
        return "<Function name=\"" + std::string(name) +
               "\"><Param name=\"p\" valueStr=\"300\" bitLength=\"8\"/></Function>";
    };
    const auto service = [&](const char* name, const std::string& requests, const std::string& positive,
                             const std::string& negative) {
        return "<Service name=\"" + std::string(name) + "\"><Requests>" + requests +
               "</Requests><PositiveResponses>" + positive + "</PositiveResponses><NegativeResponses>" + negative +
               "</NegativeResponses></Service>";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XZEL><Quarvel><DiagnoseLib><ECU shortName=\"E\">"
           "<FunctionalClass name=\"C\">" +
           service("Nameless", function(""), function(""), function("")) +
           service("Shared", function("Lesen"), function("Lesen") + function("Lesen"), "") +
           service("Own", function("rq"), function("pr"), "") + "</FunctionalClass></ECU></DiagnoseLib></Quarvel></XZEL>";
}

} // namespace

// Each message's line tells it from the other messages of its service: a
// response of no name, or of its request's name, by its kind, and messages
// of one kind and one name by their place; a message of a name of its own
// as before. Each line is said once, by the read, and encoding every
// message again says none of them again.
TEST(DiagLinesLife, EachMessagesLineTellsItFromTheOthersOfItsService)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("one-name.xzel", MessagesOfOneNameWorkspace());
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    for (const bool grouped : {false, true}) {
        library->SetGroupBySid(grouped);
        for (const char* name : {"Nameless", "Shared", "Own"}) {
            IUDSService* service = ServiceNamed(*library, name);
            ASSERT_NE(service, nullptr) << name;
            for (IUDSFunction* message :
                 {service->GetRequest(0), service->GetPositiveResponse(0), service->GetPositiveResponse(1),
                  service->GetNegativeResponse(0)}) {
                if (message != nullptr) {
                    std::vector<unsigned char> bytes(library->EncodeFunction(message, nullptr, 0));
                    library->EncodeFunction(message, bytes.data(), bytes.size());
                }
            }
        }
    }
    const std::string log = library->GetLog();
    const char* const places[] = {
        "\"p\" of service \"Nameless\"",
        "\"p\" in the positive response of service \"Nameless\"",
        "\"p\" in the negative response of service \"Nameless\"",
        "\"p\" in message \"Lesen\" of service \"Shared\"",
        "\"p\" in the positive response \"Lesen\" (1 of 2) of service \"Shared\"",
        "\"p\" in the positive response \"Lesen\" (2 of 2) of service \"Shared\"",
        "\"p\" in message \"rq\" of service \"Own\"",
        "\"p\" in message \"pr\" of service \"Own\"",
    };
    for (const char* place : places) {
        EXPECT_EQ(Occurrences(log, "Warning: the value \"300\" of " + std::string(place) +
                                       " of ECU \"E\" does not fit its 8 bits (0 to 255); only its low 8 bits "
                                       "are sent\r\n"),
                  1u)
            << place << "\n"
            << log;
    }
    EXPECT_EQ(WarningLineCount(log), std::size(places)) << log;
}

// A host's rename changes which services share a name: the lines after it
// name each service by its place among those of its name as they are now,
// and a service renamed to another's name says its own line.
TEST(DiagLinesLife, ARenamedServiceIsNamedByItsPlaceAsServicesAreNamedNow)
{
    const std::string request = "<Requests><Function name=\"rq\"><Param name=\"p\" valueStr=\"0\" "
                                "bitLength=\"8\"/></Function></Requests>";
    const auto service = [&](const char* name) {
        return "<Service name=\"" + std::string(name) + "\">" + request + "</Service>";
    };
    TemporaryFolder folder;
    const std::string path = folder.Write(
        "renamed.xzel", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XZEL><Quarvel><DiagnoseLib><ECU shortName=\"E\">"
                        "<FunctionalClass name=\"A\">" + service("svc") + service("own") +
                            "</FunctionalClass><FunctionalClass name=\"B\">" + service("svc") +
                            "</FunctionalClass></ECU></DiagnoseLib></Quarvel></XZEL>");
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    library->SetGroupBySid(false);
    IECU* ecu = library->GetEcu(0);
    ASSERT_NE(ecu, nullptr);
    const auto setAndEncode = [&](IUDSService* target, const char* value) {
        IUDSFunction* message = target->GetRequest(0);
        message->FindParamByName("p")->SetValueStr(value);
        std::vector<unsigned char> bytes(library->EncodeFunction(message, nullptr, 0));
        library->EncodeFunction(message, bytes.data(), bytes.size());
    };
    const auto line = [](const char* value, const char* place) {
        return "Warning: the value \"" + std::string(value) + "\" of \"p\" in message \"rq\" of service " + place +
               " of ECU \"E\" does not fit its 8 bits (0 to 255); only its low 8 bits are sent\r\n";
    };
    IUDSService* first = ecu->GetFunctionalClass(0)->GetService(0);
    IUDSService* own = ecu->GetFunctionalClass(0)->GetService(1);
    IUDSService* last = ecu->GetFunctionalClass(1)->GetService(0);
    setAndEncode(first, "300");
    own->SetName("svc");
    setAndEncode(own, "300");
    last->SetName("other");
    setAndEncode(last, "300");
    const std::string log = library->GetLog();
    for (const std::string& expected :
         {line("300", "\"svc\" (1 of 2)"), line("300", "\"svc\" (2 of 3)"), line("300", "\"other\"")}) {
        EXPECT_EQ(Occurrences(log, expected), 1u) << expected << log;
    }
    EXPECT_EQ(WarningLineCount(log), 3u) << log;
}
