// The CANdela files of the shared corpus read into the diagnostic model: one
// test case per file, and the model of the example file checked by hand.
#include "diag/CDiagnoseLib.h"

#include "DiagCorpus.h"
#include "DiagTestModel.h"
#include "DiagLogText.h"
#include "DiagModelCompare.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using diagtest::DiagCorpusFileTest;
using diagtest::EncodedRequest;
using testsupport::TemporaryFolder;

struct KnownFile {
    const char* name;
    const char* version;
    std::string log;
    size_t extDocuments;
};

// The line of a component kind that is not read, with its first place.
std::string NotRead(const std::string& kind, const std::string& path)
{
    return "CANDELA Warning: component not read: \"" + kind + "\" at " + path + "/" + kind +
           "; others of this kind are not named\r\n";
}

// The contents of the example's instances that fill no component: the
// negative response codes, the group of DTCs and the status byte's union,
// whose values come from elsewhere.
const std::string kExampleInstance = "/DiagnoseLib/CANDELA/ECUDOC/ECU[id='_0x01da31c8']/VAR[id='_0x01dae6f0']/DIAGINST";
const std::string kExampleNotRead =
    NotRead("SPECDATAOBJ", kExampleInstance + "[id='_0x01dd2458']/SIMPLECOMPCONT") +
    NotRead("GODTCDATAOBJ", kExampleInstance + "[id='_0x01da6340']/SIMPLECOMPCONT") +
    NotRead("UNION", kExampleInstance + "[id='_0x01da6340']/SIMPLECOMPCONT");

const KnownFile kKnownFiles[] = {
    {"example.cdd", "CANDELA_2.0.5", kExampleNotRead, 0},
    {"le-example.cdd", "CANDELA_2.0.5", kExampleNotRead, 0},
    {"invalid-bo-example.cdd", "CANDELA_2.0.5",
     kExampleNotRead + "CANDELA Warning: unknown byte order \"4321\" in data type \"_0x01dbd120\"\r\n", 0},
    // Its one external document, a picture, is stored in the description ("EXTSTORAGEITEMS").
    {"example-diddatarefs.cdd", "CANDELA_10.0.108",
     NotRead("SPECDATAOBJ", "/DiagnoseLib/CANDELA/ECUDOC/ECU[id='_000001B1AD93A5E0']/VAR[id='_000001B1AD923900']/"
                            "DIAGINST[id='_000001B18CF758E0']/SIMPLECOMPCONT") +
         // The layouts of a multiplexed data type (memory address and size by their format).
         NotRead("STRUCTURE", "/DiagnoseLib/CANDELA/ECUDOC/DATATYPES/MUXDT[id='_000001B1ADC1A860']") +
         "CANDELA Warning: \"maxsz\" 65536 of data type \"_000001B1ADCB9BA0\" is beyond 65535 and taken as 65535\r\n"
         "CANDELA Warning: \"maxsz\" 65536 of data type \"_000001B1ADC1B6D0\" is beyond 65535 and taken as 65535\r\n",
     1},
};

const KnownFile* FindKnownFile(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    for (const KnownFile& known : kKnownFiles) {
        if (name == known.name) {
            return &known;
        }
    }
    return nullptr;
}

class CandelaCorpus : public DiagCorpusFileTest {};

TEST_P(CandelaCorpus, ReadsOneEcuAndSavesItWhole)
{
    CDiagnoseLib original;
    ASSERT_TRUE(original.LoadCandelaFile(GetParam().c_str(), true)) << original.GetLog();
    ASSERT_EQ(original.GetEcuCount(), 1u);
    EXPECT_GT(original.GetEcus()[0]->GetClassesAsRead().size(), 0u);
    if (const KnownFile* known = FindKnownFile(GetParam())) {
        EXPECT_STREQ(original.GetSourceFormatVersion(), known->version);
        EXPECT_EQ(original.GetExtDocumentCount(), known->extDocuments);
        size_t resolveLines = 0;
        EXPECT_EQ(diagtest::WithoutOdxResolveTimes(original.GetLog(), &resolveLines), known->log);
        EXPECT_EQ(resolveLines, 1u);
    } else {
        EXPECT_EQ(std::string(original.GetSourceFormatVersion()).rfind("CANDELA_", 0), 0u);
    }

    TemporaryFolder folder;
    const std::string saved = folder.File("saved.xml");
    ASSERT_TRUE(original.SaveAll(saved.c_str()));
    NanoXML document;
    ASSERT_TRUE(document.LoadFile(saved.c_str()));
    CDiagnoseLib restored;
    restored.AdoptDiagnoseLibElement(&document);
    ASSERT_TRUE(restored.Build());
    EXPECT_EQ(diagtest::DiffLibraries(original, restored), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, CandelaCorpus, testing::ValuesIn(diagtest::CorpusFiles("cdd")),
                         diagtest::CorpusCaseName);

// ---- Data identifiers as an independent reader sees them ----------------------------------

// One data identifier of the independent reader's table.
struct ExpectedIdentifier {
    std::string name;   // the qualifier of its instance
    uint32_t identifier = 0;
    uint32_t bytes = 0;
    std::string items;  // "qualifier:bits" of each data item, sorted, joined by ','
};

// The rows of cdd-cantools.tsv for the corpus file at path (below the
// corpus folder); false when the table is absent.
bool ReadExpectedIdentifiers(const std::string& path, std::vector<ExpectedIdentifier>& rows, bool& refused)
{
    std::vector<std::vector<std::string>> table;
    if (!diagtest::ReadExpectedRows("cdd-cantools.tsv", path, table)) {
        return false;
    }
    for (const std::vector<std::string>& columns : table) {
        if (columns.size() < 3) {
            continue;
        }
        if (columns[1] == "#status") {
            refused = columns[2] == "refused";
            continue;
        }
        ExpectedIdentifier row;
        row.name = columns[1];
        row.identifier = static_cast<uint32_t>(std::stoul(columns[2], nullptr, 16));
        row.bytes = columns.size() > 3 ? static_cast<uint32_t>(std::stoul(columns[3])) : 0;
        row.items = columns.size() > 5 ? columns[5] : std::string();
        rows.push_back(row);
    }
    return true;
}

// The data items below param: a leaf is one item; a union gives the items of
// its finest layout (the member with the most items).
void CollectItems(const CParam& param, std::vector<std::string>& items)
{
    if (param.isConditional && !param.GetCases().empty()) {
        std::vector<std::string> finest;
        for (const auto& member : param.GetCases()) {
            std::vector<std::string> layout;
            CollectItems(*member, layout);
            if (layout.size() > finest.size()) {
                finest = layout;
            }
        }
        items.insert(items.end(), finest.begin(), finest.end());
        return;
    }
    if (param.GetChildren().empty()) {
        items.push_back(param.qualifier.str() + ":" + std::to_string(uint64_t(param.bitLength) * param.arraySizeMin));
        return;
    }
    for (const auto& child : param.GetChildren()) {
        CollectItems(*child, items);
    }
}

// What one request or response holds of a data identifier: the value of its
// static component and the items and length of the first filled data proxy
// after it (a control request has a second one, the mask of what it controls).
struct IdentifierData {
    bool hasStatic = false;
    uint32_t identifier = 0;
    bool hasData = false;
    std::string items;
    uint64_t bits = 0;
};

IdentifierData DataOf(CUDSFunction& function)
{
    IdentifierData data;
    std::vector<std::string> items;
    for (const auto& param : function.GetParams()) {
        if (param->type == "STATICCOMP") {
            data.hasStatic = true;
            data.identifier = param->GetValue(0);
        } else if (data.hasStatic && param->type == "SIMPLEPROXYCOMP" && !param->GetChildren().empty()) {
            data.hasData = true;
            data.bits = param->bitLength;
            for (const auto& child : param->GetChildren()) {
                CollectItems(*child, items);
            }
            break;
        }
    }
    std::sort(items.begin(), items.end());
    for (const std::string& item : items) {
        data.items += (data.items.empty() ? "" : ",") + item;
    }
    return data;
}

// The "id" of every "DIAGINST" whose "QUAL" is the name.
std::vector<std::string> InstanceIds(const NanoXML& element, const std::string& name)
{
    std::vector<std::string> ids;
    std::vector<const NanoXML*> open = {&element};
    while (!open.empty()) {
        const NanoXML* current = open.back();
        open.pop_back();
        if (current->GetName() == "DIAGINST") {
            const NanoXML* qualifier = current->FindChild(std::string_view("QUAL"));
            if (qualifier != nullptr && qualifier->GetText() == name) {
                ids.push_back(current->GetAttribute("id"));
            }
            continue;
        }
        for (const NanoXML* child : current->GetChildren()) {
            open.push_back(child);
        }
    }
    return ids;
}

class CandelaCorpusIdentifiers : public DiagCorpusFileTest {};

// Every data identifier that the independent reader lists is in the model,
// in the requests and responses of its instance's services: the identifier as
// the value of their static component and, where it carries data, the same
// data items with the same lengths.
TEST_P(CandelaCorpusIdentifiers, MatchTheIndependentReader)
{
    std::vector<ExpectedIdentifier> expected;
    bool refused = false;
    if (!ReadExpectedIdentifiers(GetParam(), expected, refused)) {
        GTEST_SKIP() << "cdd-cantools.tsv is absent: comparison not run";
    }
    if (expected.empty()) {
        GTEST_SKIP() << "the independent reader lists no data identifiers of this file"
                     << (refused ? " (it refuses the file)" : "");
    }
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadCandelaFile(GetParam().c_str(), true)) << library.GetLog();
    ASSERT_EQ(library.GetEcuCount(), 1u);
    for (const ExpectedIdentifier& row : expected) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> ids = InstanceIds(library.GetSourceElement(), row.name);
        ASSERT_FALSE(ids.empty()) << "no instance of that qualifier";
        size_t withIdentifier = 0;
        size_t withData = 0;
        for (const auto& functionalClass : library.GetEcus()[0]->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                const std::string location = service->xmlLocation.str();
                const bool ofInstance = std::any_of(ids.begin(), ids.end(), [&location](const std::string& id) {
                    return location.find("/DIAGINST[id='" + id + "']/") != std::string::npos;
                });
                if (!ofInstance) {
                    continue;
                }
                std::vector<CUDSFunction*> functions;
                for (const auto& request : service->GetRequests()) {
                    functions.push_back(request.get());
                }
                for (const auto& response : service->GetPositiveResponses()) {
                    functions.push_back(response.get());
                }
                for (CUDSFunction* function : functions) {
                    const IdentifierData data = DataOf(*function);
                    if (!data.hasStatic) {
                        continue;
                    }
                    EXPECT_EQ(data.identifier, row.identifier) << service->name;
                    ++withIdentifier;
                    if (!data.hasData) {
                        continue;
                    }
                    ++withData;
                    EXPECT_EQ(data.items, row.items) << service->name;
                    EXPECT_EQ((data.bits + 7) / 8, row.bytes) << service->name;
                }
            }
        }
        EXPECT_GT(withIdentifier, 0u);
        EXPECT_EQ(withData > 0, !row.items.empty()) << withData << " requests and responses with data";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CandelaCorpusIdentifiers, testing::ValuesIn(diagtest::CorpusFiles("cdd")),
                         diagtest::CorpusCaseName);

// Loads a file of the CANdela folder; false when the corpus lacks it.
bool LoadCorpusFile(CDiagnoseLib& library, const char* name)
{
    const std::string path = diagtest::CorpusCddFile(name).string();
    if (!std::filesystem::exists(path)) {
        return false;
    }
    EXPECT_TRUE(library.LoadCandelaFile(path.c_str(), true)) << name;
    EXPECT_EQ(library.GetEcuCount(), 1u) << name;
    return library.GetEcuCount() == 1;
}

// Calls visit for every pair of params in the same place of the two models,
// children included; the models must have the same shape.
void ForEachParamPair(const CDiagnoseLib& a, const CDiagnoseLib& b,
                      const std::function<void(const CParam&, const CParam&)>& visit)
{
    std::function<void(const CParam::ParamList&, const CParam::ParamList&)> walk =
        [&](const CParam::ParamList& left, const CParam::ParamList& right) {
            ASSERT_EQ(left.size(), right.size());
            for (size_t i = 0; i < left.size(); ++i) {
                visit(*left[i], *right[i]);
                walk(left[i]->GetChildren(), right[i]->GetChildren());
            }
        };
    const auto& classesA = a.GetEcus().at(0)->GetClassesAsRead();
    const auto& classesB = b.GetEcus().at(0)->GetClassesAsRead();
    ASSERT_EQ(classesA.size(), classesB.size());
    for (size_t c = 0; c < classesA.size(); ++c) {
        const auto& servicesA = classesA[c]->GetServices();
        const auto& servicesB = classesB[c]->GetServices();
        ASSERT_EQ(servicesA.size(), servicesB.size());
        for (size_t s = 0; s < servicesA.size(); ++s) {
            std::vector<const CUDSFunction*> functionsA;
            std::vector<const CUDSFunction*> functionsB;
            servicesA[s]->ForEachFunction([&functionsA](CUDSFunction& f) { functionsA.push_back(&f); });
            servicesB[s]->ForEachFunction([&functionsB](CUDSFunction& f) { functionsB.push_back(&f); });
            ASSERT_EQ(functionsA.size(), functionsB.size());
            for (size_t f = 0; f < functionsA.size(); ++f) {
                walk(functionsA[f]->GetParams(), functionsB[f]->GetParams());
            }
        }
    }
}

TEST(CandelaCorpusExample, ClassesAndServicesAsInTheFile)
{
    CDiagnoseLib library;
    if (!LoadCorpusFile(library, "example.cdd")) {
        GTEST_SKIP() << "example.cdd is absent: corpus test not run";
    }
    const CECU& ecu = *library.GetEcus()[0];
    EXPECT_EQ(ecu.shortName, "Ein Beispiel-Steuerger\xE4t");
    EXPECT_EQ(ecu.variantName, "Grundumfang");
    EXPECT_EQ(ecu.qualifier, "COMMON_DIAGNOSTICS");
    EXPECT_TRUE(ecu.isBaseVariant);
    std::vector<std::string> classes;
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        classes.push_back(functionalClass->name);
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"Sitzungen beenden", "Fehlerspeicher", "Tester Present",
                                                 "Sitzungen starten", "Identifikation", "Zugriffsberechtigung",
                                                 "Dynamische Daten", "Gespeicherte Daten", "Varianten-Codierung",
                                                 "Ansteuerungen"}));
    const struct {
        size_t classIndex;
        size_t serviceIndex;
        const char* name;
        const char* qualifier;
        const char* request;
        size_t negatives;
    } services[] = {
        {0, 0, "Sitzungen beenden Beenden", "Stop", "20 ", 1},
        {1, 0, "Fehlerspeicher Lesen (identifizierte Fehler)", "ReadAllIdentifiedTroubleCodes", "18 02 00 00 ", 1},
        {1, 2, "Fehlerspeicher Lesen (Umgebungsdaten)", "ReadEnvironmentData", "17 90 01 ", 1},
        {2, 1, "Tester Present Senden (No Response)", "Send_No_Response", "3E 02 ", 0},
        {3, 0, "Default Session (OBDII) Starten", "Start", "10 81 ", 1},
        {3, 1, "Programming Session Starten", "Start", "10 85 ", 1},
        {4, 2, "Seriennummer Schreiben", "Write", "3B 92 00 00 00 00 ", 1},
        {5, 1, "Key Senden Send key", "SendKey", "27 02 00 00 ", 1},
        {9, 0, "Ein-/Ausg\xE4nge Setzen", "Set", "30 80 07 00 ", 1},
    };
    for (const auto& expected : services) {
        const CUDSService& service = *ecu.GetClassesAsRead().at(expected.classIndex)->GetServices().at(expected.serviceIndex);
        EXPECT_EQ(service.name, expected.name);
        EXPECT_EQ(service.qualifier, expected.qualifier) << expected.name;
        EXPECT_EQ(EncodedRequest(service), expected.request) << expected.name;
        EXPECT_EQ(service.GetNegativeResponses().size(), expected.negatives) << expected.name;
    }
}

// The identifier file with DID 0x0300's first data object pointed at the
// file's own structure type of two bytes ("DID_0xF410", one 16-bit member):
// the positive response of "Control Digital IO Read" holds the member once.
TEST(CandelaCorpusExample, StructureTypeWithASizeIsWrittenOnce)
{
    const auto path = diagtest::CorpusCddFile("example-diddatarefs.cdd");
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "example-diddatarefs.cdd is absent: corpus test not run";
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto replaceAfter = [&text](const std::string& mark, const std::string& from, const std::string& to) {
        const size_t at = text.find(from, text.find(mark));
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replaceAfter("n='768'", "def='0' dtref='_000001B1ADCA7750'", "def='0' dtref='_000001B1ADC195B0'");
    replaceAfter("n='768'", "spec='no' def='0' dtref='_000001B1ADB61A40'", "spec='no' def='34' dtref='_000001B1ADB61A40'");
    replaceAfter("<STRUCTDT id='_000001B1ADC195B0'", "spec='no' dtref='_000001B1AD958EA0'",
                 "spec='no' def='43981' dtref='_000001B1AD958EA0'");
    TemporaryFolder folder;
    const std::string changed = folder.Write("sized.cdd", text);
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadCandelaFile(changed.c_str(), true));
    ASSERT_EQ(library.GetEcuCount(), 1u);
    const CUDSService* found = nullptr;
    for (const auto& functionalClass : library.GetEcus()[0]->GetClassesAsRead()) {
        for (const auto& service : functionalClass->GetServices()) {
            if (service->name.find("Control Digital IO Read") != std::string::npos) {
                found = service.get();
            }
        }
    }
    ASSERT_NE(found, nullptr);
    ASSERT_FALSE(found->GetPositiveResponses().empty());
    CUDSFunction& response = *found->GetPositiveResponses()[0];
    unsigned char bytes[64] = {};
    const size_t length = response.Encode(bytes, sizeof bytes);
    std::string hex;
    for (size_t i = 0; i < length && i < sizeof bytes; ++i) {
        hex += ByteToHex(bytes[i]);
    }
    EXPECT_EQ(hex, "62 03 00 AB CD 22 ");
}

// Three positive responses count their list of DTCs with the component
// before it ("NUMBER OF DTC", which the list's selref names): the count says
// the items that follow, one as the list starts, and the number set on the
// list or on its count. The little-endian file holds each DTC low byte first.
TEST(CandelaCorpusExample, TheDtcCountSaysTheDtcsThatFollow)
{
    const struct {
        const char* file;
        const char* service;
        const char* list;
        const char* bytes; // as read, one item
        const char* three; // the list set to 3
    } cases[] = {
        {"example.cdd", "Fehlerspeicher Lesen (identifizierte Fehler)", "LIST OF DTC AND STATUS", "58 01 90 01 00",
         "58 03 90 01 00 90 01 00 90 01 00"},
        {"example.cdd", "Fehlerspeicher Lesen (unterst\xFCtzte Fehler)", "LIST OF DTC AND STATUS", "58 01 90 01 00",
         "58 03 90 01 00 90 01 00 90 01 00"},
        {"example.cdd", "Fehlerspeicher Lesen (Umgebungsdaten)", "LIST OF DTC, STATUS AND ENVIRONMENT",
         "57 01 90 01 00 00", "57 03 90 01 00 00 90 01 00 00 90 01 00 00"},
        {"le-example.cdd", "Fehlerspeicher Lesen (identifizierte Fehler)", "LIST OF DTC AND STATUS", "58 01 01 90 00",
         "58 03 01 90 00 01 90 00 01 90 00"},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        if (!LoadCorpusFile(library, c.file)) {
            GTEST_SKIP() << c.file << " is absent: corpus test not run";
        }
        CUDSFunction* response = nullptr;
        for (const auto& functionalClass : library.GetEcus()[0]->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                if (service->name == c.service && !service->GetPositiveResponses().empty()) {
                    response = service->GetPositiveResponses()[0].get();
                }
            }
        }
        ASSERT_NE(response, nullptr) << c.service;
        IParam* list = response->FindParamByName(c.list);
        IParam* count = response->FindParamByName("NUMBER OF DTC");
        ASSERT_NE(list, nullptr) << c.service;
        ASSERT_NE(count, nullptr) << c.service;
        EXPECT_EQ(diagtest::EncodedThroughLibrary(library, *response), c.bytes) << c.service;
        list->SetValueStr("3");
        EXPECT_EQ(diagtest::EncodedThroughLibrary(library, *response), c.three) << c.service;
        list->SetValueStr("1");
        count->SetValueStr("3");
        EXPECT_EQ(diagtest::EncodedThroughLibrary(library, *response), c.three) << c.service;
        // The 8-bit count codes at most 255: more set on either row sends 255.
        EXPECT_EQ(list->GetMaxItemCount(), 255u) << c.service;
        EXPECT_EQ(count->GetMaxItemCount(), 255u) << c.service;
        const std::string item = std::string(c.bytes).substr(6);
        std::string most = std::string(c.bytes).substr(0, 3) + "FF";
        for (int i = 0; i < 255; ++i) {
            most += " " + item;
        }
        for (const char* number : {"300", "257"}) {
            count->SetValueStr(number);
            EXPECT_EQ(diagtest::EncodedThroughLibrary(library, *response), most) << c.service << " " << number;
            EXPECT_NE(std::string(library.GetLog()).find("Warning: the number of items \"" + std::string(number) +
                                                         "\" of \"" + c.list + "\" in the positive response \""),
                      std::string::npos)
                << c.service << " " << number;
        }
    }
}

TEST(CandelaCorpusExample, LittleEndianFileDiffersInByteOrderOnly)
{
    CDiagnoseLib example;
    CDiagnoseLib littleEndian;
    if (!LoadCorpusFile(example, "example.cdd") || !LoadCorpusFile(littleEndian, "le-example.cdd")) {
        GTEST_SKIP() << "example.cdd or le-example.cdd is absent: corpus test not run";
    }
    // The two models differ in byte orders only.
    diagtest::ModelDiff diff;
    diff.Libraries(example, littleEndian);
    for (const std::string& line : diff.Lines()) {
        EXPECT_NE(line.find(": byteOrder \"1\" != \"2\""), std::string::npos) << line;
    }
    // The data types whose coded value is low-high in the little-endian file.
    std::set<std::string> lowHighTypes;
    const NanoXML* root = littleEndian.GetSourceElement().GetChild(0);
    std::vector<const NanoXML*> open = {root};
    while (!open.empty()) {
        const NanoXML* element = open.back();
        open.pop_back();
        const NanoXML* coded = element->FindChild(std::string_view("CVALUETYPE"));
        if (coded != nullptr && coded->GetAttribute("bo") == "12" && !element->GetAttribute("id").empty()) {
            lowHighTypes.insert(element->GetAttribute("id"));
        }
        for (const NanoXML* child : element->GetChildren()) {
            open.push_back(child);
        }
    }
    ASSERT_FALSE(lowHighTypes.empty());
    size_t changed = 0;
    ForEachParamPair(example, littleEndian, [&](const CParam& a, const CParam& b) {
        if (lowHighTypes.count(b.dtrefId.str()) != 0) {
            EXPECT_EQ(b.byteOrder, 2u) << b.xmlLocation;
        } else if (!b.dtrefId.empty()) {
            EXPECT_EQ(b.byteOrder, a.byteOrder) << b.xmlLocation;
        }
        if (a.byteOrder != b.byteOrder) {
            EXPECT_EQ(a.byteOrder, 1u) << a.xmlLocation;
            EXPECT_EQ(b.byteOrder, 2u) << b.xmlLocation;
            ++changed;
        }
    });
    EXPECT_GT(changed, 0u);
}

TEST(CandelaCorpusExample, InvalidByteOrderKeepsTheDefault)
{
    CDiagnoseLib example;
    CDiagnoseLib invalid;
    if (!LoadCorpusFile(example, "example.cdd") || !LoadCorpusFile(invalid, "invalid-bo-example.cdd")) {
        GTEST_SKIP() << "example.cdd or invalid-bo-example.cdd is absent: corpus test not run";
    }
    EXPECT_EQ(diagtest::DiffLibraries(example, invalid), "");
    size_t compared = 0;
    ForEachParamPair(example, invalid, [&compared](const CParam& a, const CParam& b) {
        EXPECT_EQ(a.byteOrder, b.byteOrder) << b.xmlLocation;
        EXPECT_EQ(a.xmlLocation, b.xmlLocation);
        ++compared;
    });
    EXPECT_GT(compared, 0u);
    const std::string line = "CANDELA Warning: unknown byte order \"4321\" in data type \"_0x01dbd120\"\r\n";
    const std::string log = invalid.GetLog();
    EXPECT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line), log.rfind(line));
}

} // namespace

namespace {

// Messages of one name in different services of example.cdd: the requests
// "Starten" that hold "DIAGNOSTIC MODE", each with its service.
std::vector<std::pair<const CUDSService*, CUDSFunction*>> StartRequests(const CDiagnoseLib& library)
{
    std::vector<std::pair<const CUDSService*, CUDSFunction*>> found;
    for (const auto& functionalClass : library.GetEcus()[0]->GetClassesAsRead()) {
        for (const auto& service : functionalClass->GetServices()) {
            for (const auto& request : service->GetRequests()) {
                if (request->name == "Starten" && request->FindParamByName("DIAGNOSTIC MODE") != nullptr) {
                    found.emplace_back(service.get(), request.get());
                }
            }
        }
    }
    return found;
}

} // namespace

// Real files give many messages one name. The lines of values sent other
// than set are bounded for each message, by its ECU, service and kind: after
// one request "Starten" has used up its lines, another request "Starten" of
// another service logs its own, and each line names the service and ECU.
TEST(CandelaCorpusExample, MessagesOfOneNameLogTheirOwnCutValues)
{
    CDiagnoseLib library;
    if (!LoadCorpusFile(library, "example.cdd")) {
        GTEST_SKIP() << "example.cdd is absent: corpus test not run";
    }
    const auto starts = StartRequests(library);
    ASSERT_GE(starts.size(), 2u);
    const auto& [firstService, first] = starts[0];
    const auto& [secondService, second] = starts[1];
    ASSERT_NE(firstService, secondService);
    const CECU& ecu = *library.GetEcus()[0];
    const std::string variant = "\" of variant \"" + ecu.variantName + "\" of ECU \"" + ecu.shortName + "\"";
    const auto line = [&](int value, const CUDSService* service) {
        return "Warning: the value \"" + std::to_string(value) +
               "\" of \"DIAGNOSTIC MODE\" in message \"Starten\" of service \"" + service->name.str() + variant +
               " does not fit its 8 bits (0 to 255); only its low 8 bits are sent\r\n";
    };
    const std::string before = library.GetLog();
    std::string expected;
    for (int i = 0; i < 17; ++i) {
        first->FindParamByName("DIAGNOSTIC MODE")->SetValueStr(std::to_string(300 + i).c_str());
        diagtest::EncodedThroughLibrary(library, *first);
        expected += i < 16 ? line(300 + i, firstService)
                           : "Warning: further values of \"DIAGNOSTIC MODE\" in message \"Starten\" of service \"" +
                                 firstService->name.str() + variant +
                                 " that go out other than as set are not listed\r\n";
    }
    second->FindParamByName("DIAGNOSTIC MODE")->SetValueStr("356");
    diagtest::EncodedThroughLibrary(library, *second);
    expected += line(356, secondService);
    EXPECT_EQ(std::string(library.GetLog()).substr(before.size()), expected);
}
