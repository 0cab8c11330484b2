// A CANdela list of items whose number another component of its message
// sends: the list and its count hold one number, the count says exactly the
// items that follow, and a DiagnoseLib document keeps them together. Each
// case is a whole document read through the library, as a user opens one.
#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "diag/DiagLimits.h"

#include "CandelaFixture.h"
#include "DiagLogText.h"
#include "DiagTestModel.h"
#include "OdxParamFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using diagtest::CandelaName;
using diagtest::CandelaSections;
using testsupport::TemporaryFolder;

std::string Component(const std::string& kind, const std::string& name, const std::string& attributes,
                      const std::string& inside = "")
{
    return "<" + kind + " " + attributes + ">" + CandelaName(name) + inside + "</" + kind + ">";
}

// An item of one byte, 0x07.
const std::string kItem = Component("CONSTCOMP", "item", "bl='8' v='7'");

// The count "n": a whole number of bits bits, or of the data type dataType.
std::string Count(const std::string& bits = "8", const std::string& dataType = "")
{
    return dataType.empty() ? Component("SIMPLEPROXYCOMP", "n", "id='n' dest='any' minbl='" + bits + "' maxbl='" +
                                                                    bits + "'")
                            : Component("DATAOBJ", "n", "id='n' dtref='" + dataType + "'");
}

// The list "list" of one-byte items that the component of ID count counts.
std::string List(const std::string& count = "n", const std::string& more = "")
{
    return Component("NUMITERCOMP", "list", "id='l' must='1' selref='" + count + "' selbm='4294967295'" + more, kItem);
}

// A document whose one service's request is the service id 0x22, then the
// components.
std::string Document(const std::string& components)
{
    CandelaSections sections;
    // physical = coded * 1 + 1
    sections.dataTypes = "<LINCOMP id='plus1'><CVALUETYPE bl='8'/><COMP f='1' o='1'/></LINCOMP>";
    sections.protocolServices = "<PROTOCOLSERVICE id='ps'><REQ>" + Component("CONSTCOMP", "sid", "bl='8' v='34'") +
                                components + "</REQ></PROTOCOLSERVICE>";
    sections.templates = "<DCLSRVTMPL id='tm' tmplref='ps'/>";
    sections.ecu = "<VAR><DIAGINST>" + CandelaName("svc") + "<SERVICE tmplref='tm'>" + CandelaName("rq") +
                   "</SERVICE></DIAGINST></VAR>";
    return "<?xml version='1.0'?>" + diagtest::CandelaDocument(sections);
}

// The request of the one service the library built.
CUDSFunction* Request(CDiagnoseLib& library)
{
    if (library.GetEcus().size() != 1 || library.GetEcus()[0]->GetClassesAsRead().empty()) {
        return nullptr;
    }
    const CUDSService& service = *library.GetEcus()[0]->GetClassesAsRead()[0]->GetServices().at(0);
    return service.GetRequests().empty() ? nullptr : service.GetRequests()[0].get();
}

// Loads the document of the components into library; its request, or null.
CUDSFunction* Load(CDiagnoseLib& library, const TemporaryFolder& folder, const std::string& components)
{
    const std::string path = folder.Write("ecu.cdd", Document(components));
    EXPECT_TRUE(library.LoadCandelaFile(path.c_str(), true)) << library.GetLog();
    return Request(library);
}

// Where the encoding lines place the request: its service and ECU.
const std::string kPlace = " of service \"svc rq\" of ECU \"Steuerger\xE4t\"";

// The warning lines of the log: what the reader and the encoder noted.
std::string Warnings(const CDiagnoseLib& library)
{
    return diagtest::WithoutOdxResolveTimes(library.GetLog());
}

std::string ItemLine(const std::string& number, const std::string& path, const std::string& ending)
{
    return "Warning: the number of items \"" + number + "\" of \"" + path + "\" in message \"rq\" " + ending + "\r\n";
}

struct CountCase {
    const char* name;
    std::string components;
    std::string settings; // "path|of|names=value", several joined by ";", set in order
    std::string bytes;
    size_t moreItems;     // items 0x07 that follow the bytes
    std::string lines;    // what the load and the encoding log
};

const CountCase kCountCases[] = {
    // The list starts at its minimum (1 when it names none); its count says so.
    {"the count before the list", Count() + List(), "", "22 01 07", 0, ""},
    {"the list set to 3", Count() + List(), "list=3", "22 03 07 07 07", 0, ""},
    {"the count set to 3", Count() + List(), "n=3", "22 03 07 07 07", 0, ""},
    {"no item", Count() + List(), "list=0", "22 00", 0, ""},
    {"the count set, then the list: the later wins", Count() + List(), "n=3;list=2", "22 02 07 07", 0, ""},
    {"the list set, then the count: the later wins", Count() + List(), "list=2;n=3", "22 03 07 07 07", 0, ""},
    {"the count after the list", List() + Count(), "list=2", "22 07 07 02", 0, ""},
    {"a 16-bit count", Count("16") + List(), "list=2", "22 00 02 07 07", 0, ""},
    {"a 4-bit count at bit 4", Component("CONSTCOMP", "low", "bl='4' v='1'") + Count("4") + List(), "list=3",
     "22 31 07 07 07", 0, ""},
    {"a 4-bit count of 15", Component("CONSTCOMP", "low", "bl='4' v='1'") + Count("4") + List(), "list=15", "22 F1",
     15, ""},
    {"a 4-bit count of 16 sends 15", Component("CONSTCOMP", "low", "bl='4' v='1'") + Count("4") + List(), "list=16",
     "22 F1", 15, ItemLine("16", "list", "is more than 15; only 15 are sent")},
    {"a 4-bit count of 160 sends 15", Component("CONSTCOMP", "low", "bl='4' v='1'") + Count("4") + List(),
     "n=160", "22 F1", 15, ItemLine("160", "list", "is more than 15; only 15 are sent")},
    {"a 32-bit count", Count("32") + List(), "list=3", "22 00 00 00 03 07 07 07", 0, ""},
    {"a count whose data type adds 1 sends the coded number", Count("", "plus1") + List(), "list=3",
     "22 02 07 07 07", 0, ""},
    {"a count that adds 1: 256", Count("", "plus1") + List(), "list=256", "22 FF", 256, ""},
    {"a count that adds 1: 257 sends 256", Count("", "plus1") + List(), "list=257", "22 FF", 256,
     ItemLine("257", "list", "is more than 256; only 256 are sent")},
    {"a count that adds 1: 0 sends 1", Count("", "plus1") + List(), "list=0", "22 00 07", 0,
     ItemLine("0", "list", "is less than 1; 1 is sent")},
    {"a count that adds 1: text that is no number sends 1", Count("", "plus1") + List(), "list=x", "22 00 07", 0,
     ItemLine("x", "list", "is no number and taken as 0; its count sends 1 item")},
    {"an 8-bit count of 255 items", Count() + List(), "list=255", "22 FF", 255, ""},
    {"an 8-bit count set to 256 sends 255", Count() + List(), "list=256", "22 FF", 255,
     ItemLine("256", "list", "is more than 255; only 255 are sent")},
    {"an 8-bit count set to 300 sends 255", Count() + List(), "list=300", "22 FF", 255,
     ItemLine("300", "list", "is more than 255; only 255 are sent")},
    {"an 8-bit count set to 2550 in hex sends 255", Count() + List(), "n=0x9F6", "22 FF", 255,
     ItemLine("0x9F6", "list", "is more than 255; only 255 are sent")},
    {"a 16-bit count set to 65536 sends 65535", Count("16") + List(), "list=65536", "22 FF FF", 65535,
     ItemLine("65536", "list", "is more than 65535; only 65535 are sent")},
    {"a list of at most 2 items sends 2 of 5", Count() + List("n", " maxNumOfItems='2'"), "list=5", "22 02 07 07", 0,
     ItemLine("5", "list", "is more than 2; only 2 are sent")},
    {"a list of at most 2 items, 2 set", Count() + List("n", " maxNumOfItems='2'"), "n=2", "22 02 07 07", 0, ""},
    {"a list and its count inside a structure", Component("STRUCT", "s", "", Count() + List()), "s|list=2",
     "22 02 07 07", 0, ""},
    {"an end-of-stream list has no count", Count() + Component("EOSITERCOMP", "list", "minNumOfItems='0'", kItem),
     "list=2", "22 00 07 07", 0, ""},
    {"a list whose count is no component beside it is sent without one", Count() + List("gone"), "list=2",
     "22 00 07 07", 0,
     "CANDELA Warning: the count \"gone\" that component \"l\" names is no component beside it; its items are sent "
     "without a count\r\n"},
    {"a list whose count is a structure is sent without one", Component("STRUCT", "n", "id='n'", kItem) + List(),
     "list=2", "22 07 07 07", 0,
     "CANDELA Warning: the count \"n\" that component \"l\" names is no whole number; its items are sent without a "
     "count\r\n"},
};

TEST(CandelaItemCount, TheCountSaysTheItemsThatFollow)
{
    for (const CountCase& c : kCountCases) {
        TemporaryFolder folder;
        CDiagnoseLib library;
        CUDSFunction* request = Load(library, folder, c.components);
        ASSERT_NE(request, nullptr) << c.name;
        ASSERT_TRUE(diagtest::ApplySettings(*request, c.settings)) << c.name << ": " << c.settings;
        std::string bytes = c.bytes;
        for (size_t i = 0; i < c.moreItems; ++i) {
            bytes += " 07";
        }
        EXPECT_EQ(diagtest::EncodedThroughLibrary(library, *request), bytes) << c.name;
        EXPECT_EQ(Warnings(library), diagtest::AtPlace(c.lines, "rq", kPlace)) << c.name;
    }
}

// The window edits the list and its count against the most items the list
// sends; both show the number set on either.
TEST(CandelaItemCount, ListAndCountAreEditedAsOneNumber)
{
    const struct {
        const char* name;
        std::string components;
        uint32_t most;
    } cases[] = {
        {"a list without maximum, an 8-bit count", Count() + List(), 255},
        {"a list without maximum, a 4-bit count", Count("4") + List(), 15},
        {"a list without maximum, a 16-bit count", Count("16") + List(), 65535},
        {"a list without maximum, a count that adds 1", Count("", "plus1") + List(), 256},
        {"a list of at most 2 items", Count() + List("n", " maxNumOfItems='2'"), 2},
        {"a list of at most 70000 items", Count("32") + List("n", " maxNumOfItems='70000'"), 65535},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        CDiagnoseLib library;
        CUDSFunction* request = Load(library, folder, c.components);
        ASSERT_NE(request, nullptr) << c.name;
        IParam* list = request->FindParamByName("list");
        IParam* count = request->FindParamByName("n");
        EXPECT_EQ(list->GetMaxItemCount(), c.most) << c.name;
        EXPECT_EQ(count->GetMaxItemCount(), c.most) << c.name;
        EXPECT_STREQ(count->GetValueStr(), "1") << c.name << ": the list's minimum";
        list->SetValueStr("0x2");
        EXPECT_STREQ(count->GetValueStr(), "0x2") << c.name;
        count->SetValueStr("1");
        EXPECT_STREQ(list->GetValueStr(), "1") << c.name;
    }
}

// The document the library writes of the model, as a workspace holds it.
std::unique_ptr<NanoXML> SavedModel(CDiagnoseLib& library)
{
    return library.CreateDiagnoseLibXml();
}

// The library made anew from a saved model, as opening a workspace does.
void Restore(CDiagnoseLib& restored, NanoXML* document)
{
    restored.AdoptDiagnoseLibElement(document);
    ASSERT_TRUE(restored.Build());
}

// Every element below element (itself included) that has the attribute
// with it empty, as a document without it reads.
void EmptyAttribute(NanoXML* element, const char* name)
{
    if (element->FindAttribute(name) != nullptr) {
        element->SetAttribute(name, "");
    }
    for (size_t i = 0; i < element->GetChildCount(); ++i) {
        EmptyAttribute(element->GetChild(i, false), name);
    }
}

// The "Param" element of that name, depth first.
NanoXML* ParamElement(NanoXML* element, const std::string& name)
{
    if (element->GetName() == "Param" && element->GetAttribute("name") == name) {
        return element;
    }
    for (size_t i = 0; i < element->GetChildCount(); ++i) {
        if (NanoXML* found = ParamElement(element->GetChild(i, false), name)) {
            return found;
        }
    }
    return nullptr;
}

TEST(CandelaItemCount, AWorkspaceKeepsTheListWithItsCount)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    CUDSFunction* request = Load(library, folder, List("n", " maxNumOfItems='4'") + Count());
    ASSERT_NE(request, nullptr);
    request->FindParamByName("list")->SetValueStr("3");
    const std::unique_ptr<NanoXML> document = SavedModel(library);
    CDiagnoseLib restored;
    ASSERT_NO_FATAL_FAILURE(Restore(restored, document.get()));
    CUDSFunction* read = Request(restored);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(diagtest::EncodedThroughLibrary(restored, *read), "22 07 07 07 03");
    read->FindParamByName("n")->SetValueStr("9");
    EXPECT_STREQ(read->FindParamByName("list")->GetValueStr(), "9");
    EXPECT_EQ(diagtest::EncodedThroughLibrary(restored, *read), "22 07 07 07 07 04");
    EXPECT_EQ(Warnings(restored), diagtest::AtPlace(ItemLine("9", "list", "is more than 4; only 4 are sent"), "rq", kPlace));
}

// A workspace saved before the list and its count were one number holds two,
// which may disagree, and no link between the list and its count: the list
// takes the component before it, as every CANdela file puts it. Of two
// numbers that disagree the one that differs from its default wins (the
// list's starts at its minimum, 1; the count's at 0), the list's where both
// or neither do; each change is said.
TEST(CandelaItemCount, AnOlderWorkspaceAgreesWithASayingLine)
{
    const auto disagree = [](const std::string& list, const std::string& count) {
        return "Warning: the number of items \"" + list + "\" of \"list\" in message \"rq\" and its count \"" + count +
               "\" of \"n\" disagree; both are now \"";
    };
    const std::string linked = "Warning: \"list\" in message \"rq\" names no count; \"n\", the component before it, "
                               "is taken as its count\r\n";
    const struct {
        const char* name;
        const char* list;
        const char* count;
        std::string bytes;
        std::string lines;
    } cases[] = {
        {"as read before: count 0 and one item", "1", "", "22 01 07", linked + disagree("1", "") + "1\"\r\n"},
        {"the list set to 3", "3", "", "22 03 07 07 07", linked + disagree("3", "") + "3\"\r\n"},
        {"the count set to 3", "1", "3", "22 03 07 07 07", linked + disagree("1", "3") + "3\"\r\n"},
        {"both set: the list wins", "2", "3", "22 02 07 07", linked + disagree("2", "3") + "2\"\r\n"},
        {"both set alike", "2", "2", "22 02 07 07", linked},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        CDiagnoseLib library;
        ASSERT_NE(Load(library, folder, Count() + List()), nullptr) << c.name;
        const std::unique_ptr<NanoXML> document = SavedModel(library);
        EmptyAttribute(document.get(), "countId");
        ParamElement(document.get(), "list")->SetAttribute("valueStr", c.list);
        ParamElement(document.get(), "n")->SetAttribute("valueStr", c.count);
        CDiagnoseLib restored;
        ASSERT_NO_FATAL_FAILURE(Restore(restored, document.get()));
        CUDSFunction* read = Request(restored);
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(Warnings(restored), c.lines) << c.name;
        EXPECT_EQ(diagtest::EncodedThroughLibrary(restored, *read), c.bytes) << c.name;
        // Saved again, the workspace holds the link and one number: no line.
        const std::unique_ptr<NanoXML> again = SavedModel(restored);
        CDiagnoseLib reopened;
        ASSERT_NO_FATAL_FAILURE(Restore(reopened, again.get()));
        EXPECT_EQ(Warnings(reopened), "") << c.name;
        EXPECT_EQ(diagtest::EncodedThroughLibrary(reopened, *Request(reopened)), c.bytes) << c.name;
    }
}

// An ODX field of counted items saved before: the number was its count's
// alone, the field's own text empty. Read now, the field shows its count's
// number, without a line; two numbers that disagree (a document written by
// hand) agree on the field's.
TEST(OdxItemCount, AnOlderWorkspaceShowsTheCountsNumberOnItsField)
{
    using odxtest::Dct;
    using odxtest::Dop;
    using odxtest::Param;
    const std::string dictionary =
        "<DATA-OBJECT-PROPS>" + Dop("u8", "<COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>" +
                                               Dct("A_UINT32", "8") + "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/>") +
        "</DATA-OBJECT-PROPS><STRUCTURES>" +
        odxtest::Structure("SD", Param("VALUE", "d", "<PHYSICAL-DEFAULT-VALUE>221</PHYSICAL-DEFAULT-VALUE>"
                                                     "<DOP-REF ID-REF=\"u8\"/>")) +
        "</STRUCTURES><DYNAMIC-LENGTH-FIELDS><DYNAMIC-LENGTH-FIELD ID=\"D\"><SHORT-NAME>D</SHORT-NAME>"
        "<BASIC-STRUCTURE-REF ID-REF=\"SD\"/><OFFSET>1</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>0"
        "</BYTE-POSITION><DATA-OBJECT-PROP-REF ID-REF=\"u8\"/></DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>"
        "</DYNAMIC-LENGTH-FIELDS>";
    const std::string params =
        Param("CODED-CONST", "sid", "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>46</CODED-VALUE>" +
                                        Dct("A_UINT32", "8")) +
        Param("VALUE", "f", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"D\"/>");
    const struct {
        const char* name;
        const char* field;
        const char* count;
        const char* shown;
        std::string bytes;
        std::string lines;
    } cases[] = {
        {"the number on the count alone", "", "2", "2", "2E 02 DD DD", ""},
        {"two numbers: the field's wins", "3", "2", "3", "2E 03 DD DD DD",
         "Warning: the number of items \"3\" of \"f\" in message \"rq\" and its count \"2\" of "
         "\"f.NumberOfItems\" disagree; both are now \"3\"\r\n"},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        odxtest::BuildDocuments(library, {odxtest::ParamDocument(params, dictionary)});
        ASSERT_EQ(library.GetEcus().size(), 1u) << c.name;
        const std::unique_ptr<NanoXML> document = SavedModel(library);
        ParamElement(document.get(), "f")->SetAttribute("valueStr", c.field);
        ParamElement(document.get(), "NumberOfItems")->SetAttribute("valueStr", c.count);
        CDiagnoseLib restored;
        ASSERT_NO_FATAL_FAILURE(Restore(restored, document.get()));
        CUDSFunction* read = Request(restored);
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(Warnings(restored), c.lines) << c.name;
        EXPECT_STREQ(read->FindParamByName("f")->GetValueStr(), c.shown) << c.name;
        EXPECT_EQ(diagtest::EncodedThroughLibrary(restored, *read), c.bytes) << c.name;
    }
}

} // namespace

namespace {

// A list of 24-byte items, each 00 .. 00 07, that the 16-bit count of ID
// count counts.
std::string WideList(const std::string& name, const std::string& count)
{
    return Component("NUMITERCOMP", name, "id='" + name + "' must='1' selref='" + count + "' selbm='4294967295'",
                     Component("CONSTCOMP", "item", "bl='192' v='7'"));
}

std::string Count16(const std::string& id)
{
    return Component("SIMPLEPROXYCOMP", id, "id='" + id + "' dest='any' minbl='16' maxbl='16'");
}

const std::string kPastTheBound = "Warning: the request \"rq\"" + kPlace +
                                  " would pass the 1048576 bytes a message holds; it is not encoded\r\n";

} // namespace

// A message whose bytes would pass the 1,048,576 a message holds is not
// encoded, in whatever shape its items pass them: its items are never cut,
// so no count says more items than follow. One line names the message. A
// message just within the bound is sent whole, its counts equal to its items.
TEST(CandelaItemCount, AMessagePastTheBoundIsNotEncoded)
{
    std::string tenLists;
    std::string tenCounts;
    for (int i = 0; i < 10; ++i) {
        const std::string count = "c" + std::to_string(i);
        tenLists += Count16(count) + WideList("l" + std::to_string(i), count);
        tenCounts += (i == 0 ? "" : ";") + count + "=43691";
    }
    const std::string listOfLists =
        Component("SIMPLEPROXYCOMP", "o", "id='o' dest='any' minbl='8' maxbl='8'") +
        Component("NUMITERCOMP", "outer", "id='outer' must='1' selref='o' selbm='4294967295'",
                  Component("STRUCT", "s", "", Count16("n") + WideList("list", "n")));
    const struct {
        const char* name;
        std::string components;
        std::string settings;
        size_t length;    // 0: not encoded
        std::string head; // the first 4 bytes
        std::string tail; // the last 2 bytes
    } cases[] = {
        {"43,690 items after their count: whole", Count16("n") + WideList("list", "n"), "n=43690", 1048563,
         "22 AA AA 00", "00 07"},
        {"43,691 items after their count", Count16("n") + WideList("list", "n"), "n=43691", 0, "", ""},
        {"65,535 items after their count", Count16("n") + WideList("list", "n"), "n=65535", 0, "", ""},
        {"43,690 items before their count: whole", WideList("list", "n") + Count16("n"), "list=43690", 1048563,
         "22 00 00 00", "AA AA"},
        {"43,691 items before their count", WideList("list", "n") + Count16("n"), "list=43691", 0, "", ""},
        {"two lists of 30,000 items", Count16("n") + WideList("list", "n") + Count16("m") + WideList("second", "m"),
         "n=30000;m=30000", 0, "", ""},
        {"ten lists of 43,691 items", tenLists, tenCounts, 0, "", ""},
        {"a list of 4 lists of 10,000 items: whole", listOfLists, "o=4;outer|s|n=10000", 960010, "22 04 27 10",
         "00 07"},
        {"a list of 5 lists of 10,000 items", listOfLists, "o=5;outer|s|n=10000", 0, "", ""},
        {"a list of one list of 43,691 items", listOfLists, "o=1;outer|s|n=43691", 0, "", ""},
        {"a fixed field that fills the bound: whole", Component("CONSTCOMP", "big", "bl='8388600' v='7'"), "",
         1048576, "22 00 00 00", "00 07"},
        {"a fixed field one byte past it", Component("CONSTCOMP", "big", "bl='8388608' v='7'"), "", 0, "", ""},
    };
    std::vector<unsigned char> bytes(diag_limits::MaxEncodedMessageBytes);
    for (const auto& c : cases) {
        TemporaryFolder folder;
        CDiagnoseLib library;
        CUDSFunction* request = Load(library, folder, c.components);
        ASSERT_NE(request, nullptr) << c.name;
        ASSERT_TRUE(diagtest::ApplySettings(*request, c.settings)) << c.name;
        const std::string before = Warnings(library);
        std::fill(bytes.begin(), bytes.end(), 0xAA);
        EXPECT_EQ(library.EncodeFunction(request, nullptr, 0), c.length) << c.name;
        const size_t length = library.EncodeFunction(request, bytes.data(), bytes.size());
        EXPECT_EQ(length, c.length) << c.name;
        EXPECT_EQ(request->Encode(nullptr, 0), c.length) << c.name << ": the message's own Encode alike";
        EXPECT_EQ(Warnings(library).substr(before.size()), c.length == 0 ? kPastTheBound : "")
            << c.name << ": one line, however often encoded";
        if (c.length == 0) {
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xAA), std::ptrdiff_t(bytes.size()))
                << c.name << ": nothing written";
            continue;
        }
        EXPECT_EQ(diagtest::HexPairs(std::string(bytes.begin(), bytes.begin() + 4)), c.head) << c.name;
        const auto end = bytes.begin() + std::ptrdiff_t(length);
        EXPECT_EQ(diagtest::HexPairs(std::string(end - 2, end)), c.tail) << c.name;
    }
}

// The line that a message passes the bound is said once until its values
// change, and again when changed values pass it again.
TEST(CandelaItemCount, TheLineOfAMessagePastTheBoundIsSaidOnceUntilItsValuesChange)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    CUDSFunction* request = Load(library, folder, Count16("n") + WideList("list", "n"));
    ASSERT_NE(request, nullptr);
    const struct {
        const char* items;
        size_t length;
        bool said;
    } steps[] = {
        {"50000", 0, true}, {"50000", 0, false}, {"60000", 0, true}, {"60000", 0, false},
        {"10", 3 + 240, false}, {"50000", 0, true},
    };
    for (const auto& step : steps) {
        const std::string before = Warnings(library);
        request->FindParamByName("n")->SetValueStr(step.items);
        EXPECT_EQ(library.EncodeFunction(request, nullptr, 0), step.length) << step.items;
        EXPECT_EQ(library.EncodeFunction(request, nullptr, 0), step.length) << step.items;
        EXPECT_EQ(Warnings(library).substr(before.size()), step.said ? kPastTheBound : "") << step.items;
    }
}

// Values changed again and again, each past the bound, leave a few lines,
// then one that says further ones are not listed: the log stays bounded.
TEST(CandelaItemCount, TheLinesOfAMessagePastTheBoundAreBounded)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    CUDSFunction* request = Load(library, folder, Count16("n") + WideList("list", "n"));
    ASSERT_NE(request, nullptr);
    const std::string before = Warnings(library);
    for (int items = 50000; items < 50100; ++items) {
        request->FindParamByName("n")->SetValueStr(std::to_string(items).c_str());
        EXPECT_EQ(library.EncodeFunction(request, nullptr, 0), 0u) << items;
    }
    std::string expected;
    for (int i = 0; i < 16; ++i) {
        expected += kPastTheBound;
    }
    expected += "Warning: further values of the request \"rq\"" + kPlace +
                " that leave it unencoded are not listed\r\n";
    EXPECT_EQ(Warnings(library).substr(before.size()), expected);
}

// A message within the bound whose items would take more steps than an
// encoding takes (65,535 items of 128 one-bit members) is not encoded
// either, with its own line: it is never cut short, so its count says the
// items that follow. The same bytes in 16 one-byte members go out whole.
TEST(CandelaItemCount, AMessageOfMoreStepsThanAnEncodingTakesIsNotEncoded)
{
    const auto members = [](int count, const std::string& bits) {
        std::string listed;
        for (int i = 0; i < count; ++i) {
            listed += Component("CONSTCOMP", "b" + std::to_string(i), "bl='" + bits + "' v='1'");
        }
        return Count16("n") + Component("NUMITERCOMP", "list", "id='list' must='1' selref='n' selbm='4294967295'",
                                        Component("STRUCT", "s", "", listed));
    };
    {
        TemporaryFolder folder;
        CDiagnoseLib library;
        CUDSFunction* request = Load(library, folder, members(128, "1"));
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(diagtest::ApplySettings(*request, "n=65535"));
        const std::string before = Warnings(library);
        EXPECT_EQ(library.EncodeFunction(request, nullptr, 0), 0u);
        EXPECT_EQ(Warnings(library).substr(before.size()),
                  "Warning: the request \"rq\"" + kPlace +
                      " would take more than the 8388608 steps an encoding takes; it is not encoded\r\n");
    }
    TemporaryFolder folder;
    CDiagnoseLib library;
    CUDSFunction* request = Load(library, folder, members(16, "8"));
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(diagtest::ApplySettings(*request, "n=65535"));
    std::vector<unsigned char> bytes(diag_limits::MaxEncodedMessageBytes);
    const size_t length = library.EncodeFunction(request, bytes.data(), bytes.size());
    ASSERT_EQ(length, 3u + 65535 * 16);
    EXPECT_EQ(diagtest::HexPairs(std::string(bytes.begin(), bytes.begin() + 4)), "22 FF FF 01");
    const auto end = bytes.begin() + std::ptrdiff_t(length);
    EXPECT_EQ(diagtest::HexPairs(std::string(end - 2, end)), "01 01");
}
