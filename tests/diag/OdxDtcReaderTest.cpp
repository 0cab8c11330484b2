// The ODX DTC reader through whole builds: the trouble codes of a variant
// with their special data, and the value table of a parameter whose data
// object is a DTC-DOP, with DTC-REFs into the same and into another
// document.
#include "diag/CDiagnoseLib.h"
#include "diag/odx/OdxReadContext.h"
#include "diag/odx/OdxRefIndex.h"
#include "xml/NanoXML.h"

#include "OdxParamFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using odxtest::BuildDocuments;
using odxtest::DescribeParams;
using odxtest::FirstRequest;
using odxtest::ParamLayer;
using odxtest::ReaderNotes;

// The content goes in unescaped behind the SHORT-NAME, so callers pass finished markup such as
// TROUBLE-CODE or LEVEL elements, and the name must hold no XML special characters.
std::string Dtc(const std::string& id, const std::string& name, const std::string& content)
{
    return "<DTC ID=\"" + id + "\"><SHORT-NAME>" + name + "</SHORT-NAME>" + content + "</DTC>";
}

// The id doubles as SHORT-NAME, which is why the parameter description further down shows "D" for
// the DOP with ID "D". The coded type is 24 bits long and the COMPU-METHOD is IDENTICAL, so a
// trouble code appears in the value table as the same number.
std::string DtcDop(const std::string& id, const std::string& dtcs)
{
    return "<DTC-DOPS><DTC-DOP ID=\"" + id + "\"><SHORT-NAME>" + id +
           "</SHORT-NAME><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\">"
           "<BIT-LENGTH>24</BIT-LENGTH></DIAG-CODED-TYPE><PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/>"
           "<COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD><DTCS>" +
           dtcs + "</DTCS></DTC-DOP></DTC-DOPS>";
}

// The second SD has no SI attribute and must not become a status flag: the tests expect just
// "[status=confirmed]" for this DTC.
const std::string kP0100 = Dtc("DTC1", "DTC_P0100",
                               "<TROUBLE-CODE>256</TROUBLE-CODE><DISPLAY-TROUBLE-CODE>P0100</DISPLAY-TROUBLE-CODE>"
                               "<TEXT>Mass air flow</TEXT><LEVEL>2</LEVEL><SDGS><SDG><SD SI=\"status\">confirmed</SD>"
                               "<SD>without SI</SD></SDG></SDGS>");

// The DTCs of an ECU: "name code display text level" and the status flags
// as "[name=description]", joined by " | ".
std::string DescribeDtcs(const CECU& ecu)
{
    std::string text;
    for (const auto& dtc : ecu.GetDTCs()) {
        // Empty fields still get their separating blanks, so a DTC without display code shows two
        // blanks between code and text, as in "DTC_B9 9  Nine 0".
        text += (text.empty() ? "" : " | ") + dtc->name + " " + std::to_string(dtc->troubleCode) + " " +
                dtc->displayTroubleCode + " " + dtc->text + " " + std::to_string(dtc->level);
        for (const auto& flag : dtc->GetStatusFlags()) {
            text += " [" + flag->name + "=" + flag->description + "]";
        }
    }
    return text;
}

// Base variant BV with the DTC-DOP "D" and the parameter P referring to it,
// a second variant NINE of the same document with DTC9, and a document of
// its own whose variant OTHER holds X.DTC.
std::vector<std::string> DtcDocuments()
{
    // DTC2 covers two special cases: its TEXT equals its SHORT-NAME, and its LEVEL 300 exceeds 8
    // bits. The three references lead to another variant of this document, to the other document
    // by DOCREF, and to an ID that exists nowhere.
    const std::string dtcs =
        kP0100 + Dtc("DTC2", "same", "<TROUBLE-CODE>257</TROUBLE-CODE><TEXT>same</TEXT><LEVEL>300</LEVEL>") +
        "<DTC-REF ID-REF=\"DTC9\"/><DTC-REF ID-REF=\"X.DTC\" DOCREF=\"OTHER\" DOCTYPE=\"LAYER\"/>"
        "<DTC-REF ID-REF=\"missing\"/>";
    const std::string param = "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>P</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>"
                              "<DOP-REF ID-REF=\"D\"/></PARAM>";
    const std::string nine =
        "<BASE-VARIANT ID=\"NINE\"><SHORT-NAME>NINE</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>" +
        DtcDop("D9", Dtc("DTC9", "DTC_B9", "<TROUBLE-CODE>9</TROUBLE-CODE><TEXT>Nine</TEXT>")) +
        "</DIAG-DATA-DICTIONARY-SPEC></BASE-VARIANT>";
    const std::string other =
        "<BASE-VARIANT ID=\"OTHER\"><SHORT-NAME>OTHER</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>" +
        DtcDop("DO", Dtc("X.DTC", "DTC_U0001", "<TROUBLE-CODE>49153</TROUBLE-CODE><TEXT>Lost comm</TEXT>")) +
        "</DIAG-DATA-DICTIONARY-SPEC></BASE-VARIANT>";
    // The order here fixes the ECU indexes used by the tests: 0 is the layer with P, 1 is NINE and
    // 2 is OTHER from the second document.
    return {odxtest::OdxDocument("<BASE-VARIANTS>" + ParamLayer(param, DtcDop("D", dtcs)) + nine + "</BASE-VARIANTS>"),
            odxtest::OdxDocument("<BASE-VARIANTS>" + other + "</BASE-VARIANTS>", "2.2.0", "DLC.O")};
}

TEST(OdxDtcReader, VariantDtcsWithTheirStatusFlags)
{
    CDiagnoseLib library;
    BuildDocuments(library, DtcDocuments());
    // This has to be an ASSERT, since the lines below index up to ECU 2.
    ASSERT_EQ(library.GetEcus().size(), 3u);
    // The DTC-REFs of the DTCS add nothing to the ECU.
    EXPECT_EQ(DescribeDtcs(*library.GetEcus()[0]),
              "DTC_P0100 256 P0100 Mass air flow 2 [status=confirmed] | same 257  same 44");
    EXPECT_EQ(DescribeDtcs(*library.GetEcus()[1]), "DTC_B9 9  Nine 0");
    EXPECT_EQ(DescribeDtcs(*library.GetEcus()[2]), "DTC_U0001 49153  Lost comm 0");
}

TEST(OdxDtcReader, DtcDopParamTakesTheDtcsAsValueTable)
{
    CDiagnoseLib library;
    BuildDocuments(library, DtcDocuments());
    ASSERT_FALSE(library.GetEcus().empty());
    // The table keeps the order of the DTCS children, with each reference replaced by the DTC it
    // names: five children give four entries, because "missing" drops out. Name and text are
    // joined as "name : text", but DTC2, where both are "same", shows the word once. The codes
    // become ranges of one value, for example 256..256.
    EXPECT_EQ(DescribeParams(FirstRequest(*library.GetEcus()[0])),
              "P - D @1.0/24 A_UINT32:5 [0:0] {DTC_P0100 : Mass air flow 256..256; same 257..257; "
              "DTC_B9 : Nine 9..9; DTC_U0001 : Lost comm 49153..49153}");
    // The unresolved DTC-REF must not leave a reader note either.
    EXPECT_EQ(ReaderNotes(library.GetLog()), "");
}

// A failed parse is reported with EXPECT because gtest's ASSERT macros need a function returning
// void; the element is returned even then.
std::unique_ptr<NanoXML> ParseElement(const std::string& text)
{
    auto element = std::make_unique<NanoXML>();
    NanoXmlParseResult result;
    element->Parse(text.c_str(), false, text.size(), 0, 0, result);
    EXPECT_TRUE(result.Complete()) << text;
    return element;
}

TEST(OdxDtcReader, DtcListsTakenWhileIndexingAreThoseOfTheWalkBelowEachVariant)
{
    const auto dtcs = [](const std::string& name) {
        return "<DTCS><DTC ID=\"" + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME></DTC></DTCS>";
    };
    // Variant W lies inside variant V, so the list "inner" belongs to both, while E has no list at
    // all.
    std::unique_ptr<NanoXML> root = ParseElement(
        "<ODX><DIAG-LAYER-CONTAINER><BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>V</SHORT-NAME>" + dtcs("outer") +
        "<ECU-VARIANT><SHORT-NAME>W</SHORT-NAME><X>" + dtcs("inner") + "</X></ECU-VARIANT></BASE-VARIANT>"
        "<BASE-VARIANT><SHORT-NAME>E</SHORT-NAME></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>");
    NanoXML* variant = root->GetChild(0)->GetChild(0)->GetChild(0);
    const NanoXML* nested = variant->GetChild(2);
    const NanoXML* empty = root->GetChild(0)->GetChild(0)->GetChild(1);
    // DTCS lists 255 and 256 levels below the variant: the first is read, the second not.
    NanoXML* level = variant;
    // The loop adds 254 nested L elements, so "deepest" lands at level 255. One more L at level
    // 255 then puts "too deep" at level 256.
    for (int depth = 1; depth < 255; ++depth) {
        level = level->AddChild(ParseElement("<L/>").release());
    }
    level->AddChild(ParseElement(dtcs("deepest")).release());
    level->AddChild(ParseElement("<L/>").release())->AddChild(ParseElement(dtcs("too deep")).release());

    // The tree must be complete before it is indexed, as the deep lists would be missing
    // otherwise. The context keeps just a pointer to the map, so the map has to outlive it.
    OdxRefIndex index;
    index.AddElement(root.get());
    index.AddSubtree(root.get());
    const OdxDtcListMap lists = MakeOdxDtcListMap(index.TakeDtcLists());
    OdxReadContext context;
    context.dtcLists = &lists;
    // Null means that no lists are recorded for an element, here the root, which is no variant.
    // The variant E without DTCs must give a non-null result instead, as the loop below asserts.
    EXPECT_EQ(context.DtcListsOf(root.get()), nullptr);
    const auto names = [](const CECU& ecu) {
        std::string text;
        for (const auto& dtc : ecu.GetDTCs()) {
            text += (text.empty() ? "" : ",") + dtc->name;
        }
        return text;
    };
    // V collects the lists of the whole subtree in document order, including those of the nested
    // variant; W gets just its own, since "deepest" hangs below V.
    for (const auto& [layer, expected] : {std::pair<const NanoXML*, std::string>{variant, "outer,inner,deepest"},
                                           {nested, "inner"}, {empty, ""}}) {
        // The one-argument call walks the tree and the other takes the indexed lists. Separate
        // ECUs keep the results apart.
        CECU walked("walked");
        walked.ReadOdxDtcs(layer);
        CECU indexed("indexed");
        ASSERT_NE(context.DtcListsOf(layer), nullptr);
        indexed.ReadOdxDtcs(layer, context.DtcListsOf(layer));
        EXPECT_EQ(names(walked), expected);
        EXPECT_EQ(names(indexed), expected);
    }
}

// Where read is false, expected is not compared.
struct DtcCase {
    const char* name;
    std::string element;
    bool read;
    std::string expected; // "name code display text level" and the flags
};

TEST(OdxDtcReader, ReadOdxDtcByElement)
{
    // Missing elements leave 0 or an empty text, so "lvl 0   44" has three blanks around the empty
    // display code and text, and 300 becomes 300 - 256 = 44. "P01" reads as 0 although it contains
    // digits, because it starts with a letter.
    const DtcCase cases[] = {
        {"the example DTC", kP0100, true, "DTC_P0100 256 P0100 Mass air flow 2 [status=confirmed]"},
        {"LEVEL 300 keeps 8 bits", Dtc("L", "lvl", "<LEVEL>300</LEVEL>"), true, "lvl 0   44"},
        {"texts without digits read 0", Dtc("Z", "z", "<TROUBLE-CODE>P01</TROUBLE-CODE><LEVEL>x</LEVEL>"), true,
         "z 0   0"},
        {"a DTC without SHORT-NAME", "<DTC ID=\"N\"><TROUBLE-CODE>5</TROUBLE-CODE></DTC>", false, ""},
        {"another element", "<DTC-REF ID-REF=\"DTC1\"/>", false, ""},
    };
    for (const DtcCase& test : cases) {
        const auto element = odxtest::Parse(test.element);
        // A new object for each case keeps values of the previous one from showing up in the next.
        CDTC dtc;
        EXPECT_EQ(dtc.ReadOdxDtc(element.get()), test.read) << test.name;
        if (!test.read) {
            continue;
        }
        std::string text = dtc.name + " " + std::to_string(dtc.troubleCode) + " " + dtc.displayTroubleCode + " " +
                           dtc.text + " " + std::to_string(dtc.level);
        for (const auto& flag : dtc.GetStatusFlags()) {
            text += " [" + flag->name + "=" + flag->description + "]";
        }
        EXPECT_EQ(text, test.expected) << test.name;
    }
    // A null element is refused like an unsuitable one, with false.
    CDTC none;
    EXPECT_FALSE(none.ReadOdxDtc(nullptr));
}

} // namespace
