// A number of items that its count cannot code, kept in a workspace: read
// back, it goes out as the nearest number the count codes, with its line.
#include "core/Quarvel.h"

#include "diag/CDiagnoseLib.h"
#include "diag/CFunctionalClass.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "diag/DiagCorpus.h"
#include "diag/DiagTestModel.h"
#include "diag/OdxParamFixture.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IParam.h"
#include "xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using odxtest::Dct;
using odxtest::Dop;
using odxtest::Param;

// A base variant "BV" whose request "rq" of service "svc" holds a field "f"
// of one-byte items (0xDD) after its 8-bit count, coded physical = coded + 1.
std::string CountPlusOneDocument()
{
    const std::string linear =
        "<COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
        "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>1</V><V>1</V></COMPU-NUMERATOR><COMPU-DENOMINATOR><V>1</V>"
        "</COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>"
        "</COMPU-METHOD>";
    const std::string identical = "<COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>";
    const std::string physical = "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/>";
    const std::string dictionary =
        "<DATA-OBJECT-PROPS>" + Dop("u8", identical + Dct("A_UINT32", "8") + physical) +
        Dop("plus1", linear + Dct("A_UINT32", "8") + physical) + "</DATA-OBJECT-PROPS><STRUCTURES>" +
        odxtest::Structure("SD", Param("VALUE", "d",
                                       "<PHYSICAL-DEFAULT-VALUE>221</PHYSICAL-DEFAULT-VALUE><DOP-REF ID-REF=\"u8\"/>")) +
        "</STRUCTURES><DYNAMIC-LENGTH-FIELDS><DYNAMIC-LENGTH-FIELD ID=\"DL\"><SHORT-NAME>DL</SHORT-NAME>"
        "<BASIC-STRUCTURE-REF ID-REF=\"SD\"/><OFFSET>1</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>0"
        "</BYTE-POSITION><DATA-OBJECT-PROP-REF ID-REF=\"plus1\"/></DETERMINE-NUMBER-OF-ITEMS>"
        "</DYNAMIC-LENGTH-FIELD></DYNAMIC-LENGTH-FIELDS>";
    const std::string params =
        Param("CODED-CONST", "sid", "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>46</CODED-VALUE>" +
                                        Dct("A_UINT32", "8")) +
        Param("VALUE", "f", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"DL\"/>");
    return odxtest::ParamDocument(params, dictionary);
}

// The first request, or positive response, of the service of that name.
CUDSFunction* Message(const CDiagnoseLib& library, const std::string& serviceName, bool request)
{
    for (const auto& ecu : library.GetEcus()) {
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                const auto& messages = request ? service->GetRequests() : service->GetPositiveResponses();
                if (service->name == serviceName && !messages.empty()) {
                    return messages.front().get();
                }
            }
        }
    }
    return nullptr;
}

// The lines of the log that start with "Warning: ".
std::string WarningLines(const std::string& log)
{
    std::string lines;
    for (size_t at = 0; at < log.size();) {
        const size_t end = std::min(log.find('\n', at), log.size() - 1) + 1;
        if (log.compare(at, 9, "Warning: ") == 0) {
            lines += log.substr(at, end - at);
        }
        at = end;
    }
    return lines;
}

std::string Items(const std::string& item, size_t count)
{
    std::string items;
    for (size_t i = 0; i < count; ++i) {
        items += " " + item;
    }
    return items;
}

std::filesystem::path ExampleCdd()
{
    return diagtest::CorpusFolder() / "cdd" / "cantools" / "tests" / "files" / "cdd" / "example.cdd";
}

const char* const kExamplePlace =
    " of service \"Fehlerspeicher Lesen (identifizierte Fehler)\" of variant \"Grundumfang\" of ECU "
    "\"Ein Beispiel-Steuerger\xE4t\"";

} // namespace

// A number of items typed through the interface is kept in the workspace as
// typed; reopened, it still goes out as the nearest number its count codes
// (the count says the items that follow), and both the read and the encoding
// give the line of the number sent, naming the message's service and ECU.
TEST(WorkspaceItemCount, ANumberItsCountCannotCodeGoesOutAsTheNearestAfterReopening)
{
    const std::string odxPlace = " of service \"svc\" of ECU \"BV\"";
    const struct {
        const char* name;
        bool candela;     // example.cdd, else the ODX count of physical = coded + 1
        const char* row;  // the row set, by its path
        const char* list; // the field of items, as the lines name it
        const char* set;  // empty: left as read
        std::string bytes;
        std::string line;
    } cases[] = {
        {"CANdela 8-bit count set to 300", true, "NUMBER OF DTC", "LIST OF DTC AND STATUS", "300",
         "58 FF" + Items("90 01 00", 255),
         "Warning: the number of items \"300\" of \"LIST OF DTC AND STATUS\" in the positive response \"Lesen (identifizierte "
         "Fehler)\"" + std::string(kExamplePlace) + " is more than 255; only 255 are sent\r\n"},
        {"ODX count of coded + 1 set to 300 on its field", false, "f", "f", "300", "2E FF" + Items("DD", 256),
         "Warning: the number of items \"300\" of \"f\" in message \"rq\"" + odxPlace +
             " is more than 256; only 256 are sent\r\n"},
        {"ODX count of coded + 1 set to 300 on the count", false, "f|NumberOfItems", "f", "300",
         "2E FF" + Items("DD", 256),
         "Warning: the number of items \"300\" of \"f\" in message \"rq\"" + odxPlace +
             " is more than 256; only 256 are sent\r\n"},
        {"ODX count of coded + 1 set to 0", false, "f", "f", "0", "2E 00 DD",
         "Warning: the number of items \"0\" of \"f\" in message \"rq\"" + odxPlace + " is less than 1; 1 is sent\r\n"},
        {"ODX count of coded + 1 left at its default", false, "f", "f", "", "2E 00 DD",
         "Warning: the default number of items \"0\" of \"f\" in message \"rq\"" + odxPlace +
             " is less than 1; 1 is sent\r\n"},
    };
    xmltest::TemporaryFolder folder;
    for (const auto& c : cases) {
        Quarvel first;
        IDiagnoseLib* library = first.CreateDiagnoseLib();
        auto* model = static_cast<CDiagnoseLib*>(library);
        if (c.candela) {
            if (!std::filesystem::exists(ExampleCdd())) {
                GTEST_SKIP() << ExampleCdd().string() << " is absent: corpus case not run";
            }
            ASSERT_TRUE(library->LoadCandelaFile(ExampleCdd().string().c_str(), true)) << library->GetLog();
        } else {
            odxtest::BuildDocuments(*model, {CountPlusOneDocument()});
        }
        const std::string service = c.candela ? "Fehlerspeicher Lesen (identifizierte Fehler)" : "svc";
        CUDSFunction* message = Message(*model, service, !c.candela);
        ASSERT_NE(message, nullptr) << c.name;
        IParam* row = diagtest::FindParamPath(*message, c.row);
        ASSERT_NE(row, nullptr) << c.name;
        if (*c.set != '\0') {
            row->SetValueStr(c.set);
        }
        const std::string saved = folder.File("items.xzel");
        ASSERT_TRUE(first.SaveWorkspace(saved.c_str())) << c.name << ": " << first.GetLog();

        Quarvel second;
        IDiagnoseLib* restored = second.CreateDiagnoseLib();
        ASSERT_TRUE(second.LoadWorkspace(saved.c_str())) << c.name << ": " << second.GetLog();
        // The read names the number sent.
        const std::string read = restored->GetLog();
        EXPECT_EQ(WarningLines(read), c.line) << c.name;
        CUDSFunction* reopened = Message(*static_cast<CDiagnoseLib*>(restored), service, !c.candela);
        ASSERT_NE(reopened, nullptr) << c.name;
        IParam* again = diagtest::FindParamPath(*reopened, c.row);
        ASSERT_NE(again, nullptr) << c.name;
        // The workspace keeps the number as set.
        EXPECT_STREQ(again->GetValueStr(), *c.set != '\0' ? c.set : "") << c.name;
        EXPECT_EQ(again->GetMaxItemCount(), c.candela ? 255u : 256u) << c.name;
        std::vector<unsigned char> bytes(restored->EncodeFunction(reopened, nullptr, 0));
        ASSERT_EQ(restored->EncodeFunction(reopened, bytes.data(), bytes.size()), bytes.size()) << c.name;
        EXPECT_EQ(diagtest::HexPairs(std::string(bytes.begin(), bytes.end())), c.bytes) << c.name;
        // The read said it: the encoding does not say it again, however
        // often it encodes.
        restored->EncodeFunction(reopened, bytes.data(), bytes.size());
        EXPECT_EQ(WarningLines(std::string(restored->GetLog()).substr(read.size())), std::string()) << c.name;
    }
}

// Real files give messages of different services one name ("Starten" in
// example.cdd): the value of each, read back from a workspace, has its own
// line, naming its service.
TEST(WorkspaceItemCount, MessagesOfOneNameEachNameTheirCutValueWhenReopened)
{
    if (!std::filesystem::exists(ExampleCdd())) {
        GTEST_SKIP() << ExampleCdd().string() << " is absent: corpus test not run";
    }
    xmltest::TemporaryFolder folder;
    Quarvel first;
    IDiagnoseLib* library = first.CreateDiagnoseLib();
    ASSERT_TRUE(library->LoadCandelaFile(ExampleCdd().string().c_str(), true)) << library->GetLog();
    std::string expected;
    size_t starts = 0;
    for (const auto& functionalClass : static_cast<CDiagnoseLib*>(library)->GetEcus()[0]->GetClassesAsRead()) {
        for (const auto& service : functionalClass->GetServices()) {
            for (const auto& request : service->GetRequests()) {
                IParam* mode = request->FindParamByName("DIAGNOSTIC MODE");
                if (request->name != "Starten" || mode == nullptr || starts == 2) {
                    continue;
                }
                mode->SetValueStr("356");
                expected += "Warning: the value \"356\" of \"DIAGNOSTIC MODE\" in message \"Starten\" of service \"" +
                            service->name.str() +
                            "\" of variant \"Grundumfang\" of ECU \"Ein Beispiel-Steuerger\xE4t\" does not fit its 8 "
                            "bits (0 to 255); only its low 8 bits are sent\r\n";
                ++starts;
            }
        }
    }
    ASSERT_EQ(starts, 2u);
    const std::string saved = folder.File("starts.xzel");
    ASSERT_TRUE(first.SaveWorkspace(saved.c_str())) << first.GetLog();
    Quarvel second;
    IDiagnoseLib* restored = second.CreateDiagnoseLib();
    ASSERT_TRUE(second.LoadWorkspace(saved.c_str())) << second.GetLog();
    EXPECT_EQ(WarningLines(restored->GetLog()), expected);
}
