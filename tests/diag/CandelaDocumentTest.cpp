// The CANdela step of a build: parked documents, their variants and their
// external documents.
#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"

#include "CandelaFixture.h"
#include "DiagLogText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using diagtest::CandelaName;
using diagtest::CandelaSections;
using testsupport::TemporaryFolder;

// Parks the document text in the library as a load would.
void Park(CDiagnoseLib& library, const std::string& text)
{
    // The library's source element receives the raw pointer that release() gives up, so the test
    // no longer owns the document afterwards. Successive calls park documents side by side, which
    // lets a test put an ODX root between two CANDELA roots.
    std::unique_ptr<NanoXML> document = diagtest::ParseCandela(text);
    library.GetSourceElement().AddChild(document.release());
}

// Each name becomes one VAR element, in list order. The name goes into the text unescaped, so a
// caller has to write a reference such as "&amp;amp;" as it would stand in the XML; a bare
// ampersand would break the parse.
std::string Variants(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += "<VAR>" + CandelaName(name) + "</VAR>";
    }
    return text;
}

// Collects the variant names in library order, so that one comparison with a literal list checks
// the number of ECUs, their order and their texts together.
std::vector<std::string> VariantNames(const CDiagnoseLib& library)
{
    std::vector<std::string> names;
    for (const auto& ecu : library.GetEcus()) {
        names.push_back(ecu->variantName);
    }
    return names;
}

// Uses the stored length and not a terminator, so zero bytes inside the content would survive. A
// null pointer and a content of length 0 both give an empty string here; a test that has to tell
// them apart asks GetContent() itself.
std::string Content(const IExtDocument& document)
{
    return document.GetContent() != nullptr
               ? std::string(reinterpret_cast<const char*>(document.GetContent()), document.GetContentLength())
               : std::string();
}

// The references are decoded on the way from the file to the variant name: "&amp;amp;" ends as a
// plain ampersand, and the character reference 233 ends as the two UTF-8 bytes C3 A9.
TEST(CandelaDocuments, TextsOfALoadedFileDecodeTheirXmlReferences)
{
    TemporaryFolder folder;
    CandelaSections sections;
    sections.ecu = Variants({"Motor &amp; Getriebe", "Caf&#233;"});
    const std::string path = folder.Write("ecu.cdd", diagtest::CandelaDocument(sections));
    CDiagnoseLib library;
    // With false the file is only loaded and its document parked, so the ECU list has to come from
    // the separate ProcessCandelaDocuments call that follows.
    ASSERT_TRUE(library.LoadCandelaFile(path.c_str(), false)) << library.GetLog();
    EXPECT_TRUE(library.ProcessCandelaDocuments());
    EXPECT_EQ(VariantNames(library), (std::vector<std::string>{"Motor & Getriebe", "Caf\xC3\xA9"}));
    NanoXML::TakeLog();
}

// A root other than CANDELA makes the step return false. The version and the ECU set beforehand
// have to survive this, which shows that neither is reset before a fitting document is found. The
// log stays empty because a foreign root is no fault.
TEST(CandelaDocuments, NoCandelaDocumentLeavesVersionAndLists)
{
    CDiagnoseLib library;
    library.SetSourceFormatVersion("ODX_2.2.0");
    library.AppendEcu(std::make_unique<CECU>("kept"));
    Park(library, "<ODX/>");
    EXPECT_FALSE(library.ProcessCandelaDocuments());
    EXPECT_STREQ(library.GetSourceFormatVersion(), "ODX_2.2.0");
    EXPECT_EQ(library.GetEcuCount(), 1u);
    EXPECT_EQ(library.GetExtDocumentCount(), 0u);
    EXPECT_STREQ(library.GetLog(), "");
}

// The lists grow across documents while the version is overwritten. Three variants of the first
// document and one of the second stand in parking order, the ODX root between them is passed over,
// and the version "10.0.108" replaces "2.0.5".
TEST(CandelaDocuments, TwoDocumentsInOrderWithTheSecondVersion)
{
    CDiagnoseLib library;
    CandelaSections first;
    first.ecu = Variants({"Basis", "Variante A", "Variante B"});
    CandelaSections second;
    second.ecu = Variants({"Zweites"});
    Park(library, diagtest::CandelaDocument(first, "2.0.5"));
    Park(library, "<ODX/>");
    Park(library, diagtest::CandelaDocument(second, "10.0.108"));
    EXPECT_TRUE(library.ProcessCandelaDocuments());
    EXPECT_STREQ(library.GetSourceFormatVersion(), "CANDELA_10.0.108");
    EXPECT_EQ(VariantNames(library), (std::vector<std::string>{"Basis", "Variante A", "Variante B", "Zweites"}));
    // This is the name of the ECU element and not of the variant "Basis". The fixture writes it
    // with the single byte E4, which comes through the parse unchanged.
    EXPECT_STREQ(library.GetEcu(0)->GetName(), "Steuerger\xE4t");
}

// The root's name alone decides that the step returns true. Without a "dtdvers" attribute the
// version is the bare prefix, and without an ECUDOC element no ECU is made.
TEST(CandelaDocuments, DocumentWithoutVersionOrEcuDocument)
{
    CDiagnoseLib library;
    Park(library, "<CANDELA><OTHER/></CANDELA>");
    EXPECT_TRUE(library.ProcessCandelaDocuments());
    EXPECT_STREQ(library.GetSourceFormatVersion(), "CANDELA_");
    EXPECT_EQ(library.GetEcuCount(), 0u);
}

// The four documents are one from the shared data, two from the first job file and one from the
// second, in that order. The OTHER elements among them add nothing.
TEST(CandelaDocuments, SharedDataAndJobFilesBecomeExternalDocuments)
{
    CDiagnoseLib library;
    CandelaSections sections;
    sections.ecu = Variants({"Basis"});
    // The first content is broken up by blanks, tabs and line ends, which the decoder skips. Its
    // 20 Base64 characters with two padding signs make 5 * 3 - 2 = 13 bytes, so the stated length
    // of 999 has no influence.
    sections.trailer =
        "<ECUSHAREDDATA><EXTDOC id='shared' usage='doc' creationdt='2004-12-03 12:40:09' changedt='2005-01-01'>"
        "<FILENAME>readme.txt</FILENAME><FILECONTENTS len='999'>\n      SGVsbG8s\n\tIFdv\r\n      cmxk IQ==\n"
        "    </FILECONTENTS></EXTDOC><OTHER/></ECUSHAREDDATA>"
        "<JOBFILES><JOBFILE version='1.2' syntax='python'><EXTDOC><FILENAME>a.py</FILENAME>"
        "<FILECONTENTS>YQ==</FILECONTENTS></EXTDOC><EXTDOC><FILENAME>b.py</FILENAME></EXTDOC></JOBFILE>"
        "<JOBFILE version='2'><EXTDOC><FILECONTENTS>YWJj*ZGVm</FILECONTENTS></EXTDOC></JOBFILE><OTHER/></JOBFILES>";
    Park(library, diagtest::CandelaDocument(sections));
    EXPECT_TRUE(library.ProcessCandelaDocuments());
    ASSERT_EQ(library.GetExtDocumentCount(), 4u);

    const IExtDocument& shared = *library.GetExtDocument(0);
    EXPECT_FALSE(shared.IsJobFile());
    EXPECT_STREQ(shared.GetVersion(), "");
    EXPECT_STREQ(shared.GetSyntax(), "");
    EXPECT_STREQ(shared.GetUsage(), "doc");
    EXPECT_STREQ(shared.GetCreationDateTime(), "2004-12-03 12:40:09");
    EXPECT_STREQ(shared.GetChangedDateTime(), "2005-01-01");
    EXPECT_STREQ(shared.GetFileName(), "readme.txt");
    // In the locations expected here an ancestor shows its id attribute when it has one, while the
    // last element shows an index among siblings of the same name and never its own id. So
    // "shared" does not appear here, whereas EXTDOC[0] does below.
    EXPECT_STREQ(shared.GetId(), "/DiagnoseLib/CANDELA/ECUDOC/ECUSHAREDDATA/EXTDOC");
    EXPECT_EQ(Content(shared), "Hello, World!");
    EXPECT_EQ(shared.GetContentLength(), 13u);

    const IExtDocument& first = *library.GetExtDocument(1);
    EXPECT_TRUE(first.IsJobFile());
    // Version and syntax stand on the JOBFILE element, not on the EXTDOC, so both documents of the
    // first job file carry "1.2" and "python".
    EXPECT_STREQ(first.GetVersion(), "1.2");
    EXPECT_STREQ(first.GetSyntax(), "python");
    EXPECT_STREQ(first.GetFileName(), "a.py");
    EXPECT_EQ(Content(first), "a");
    EXPECT_STREQ(first.GetId(), "/DiagnoseLib/CANDELA/ECUDOC/JOBFILES/JOBFILE/EXTDOC[0]");

    const IExtDocument& second = *library.GetExtDocument(2);
    EXPECT_TRUE(second.IsJobFile());
    EXPECT_STREQ(second.GetVersion(), "1.2");
    EXPECT_STREQ(second.GetSyntax(), "python");
    // An EXTDOC without FILECONTENTS is still listed, with a null content pointer. A reader of the
    // list has to check the pointer before using it.
    EXPECT_EQ(second.GetContent(), nullptr);
    EXPECT_EQ(second.GetContentLength(), 0u);

    // Content that is no Base64 throughout decodes up to its first foreign byte.
    const IExtDocument& broken = *library.GetExtDocument(3);
    // The four characters before the star decode to "abc". The four after it would give "def" and
    // are dropped, yet the document stays in the list.
    EXPECT_STREQ(broken.GetVersion(), "2");
    EXPECT_EQ(Content(broken), "abc");
}

// The order goes by kind and not by position: the shared data stands first in the text, but the
// stored item comes first in the list. The EXTDOC below OTHER is not collected, because only those
// inside an EXTSTORAGEITEM count, hence two documents.
TEST(CandelaDocuments, DocumentsStoredInTheDescriptionComeFirst)
{
    CDiagnoseLib library;
    CandelaSections sections;
    sections.ecu = Variants({"Basis"});
    sections.trailer =
        "<ECUSHAREDDATA><EXTDOC><FILENAME>shared.txt</FILENAME></EXTDOC></ECUSHAREDDATA>"
        "<EXTSTORAGEITEMS><EXTSTORAGEITEM id='i'><CAPTION/><EXTDOC creationdt='2004-12-03'>"
        "<FILENAME>D:\\Doc\\Ecu.jpg</FILENAME><FILECONTENTS len='3'>/9j/</FILECONTENTS></EXTDOC>"
        "</EXTSTORAGEITEM><OTHER><EXTDOC/></OTHER></EXTSTORAGEITEMS>";
    Park(library, diagtest::CandelaDocument(sections));
    EXPECT_TRUE(library.ProcessCandelaDocuments());
    ASSERT_EQ(library.GetExtDocumentCount(), 2u);
    const IExtDocument& stored = *library.GetExtDocument(0);
    EXPECT_FALSE(stored.IsJobFile());
    EXPECT_STREQ(stored.GetFileName(), "D:\\Doc\\Ecu.jpg");
    EXPECT_STREQ(stored.GetCreationDateTime(), "2004-12-03");
    // The characters "/9j/" have the Base64 values 63, 61, 35 and 63, which join to the 24 bits FF
    // D8 FF.
    EXPECT_EQ(Content(stored), "\xFF\xD8\xFF");
    EXPECT_STREQ(stored.GetId(), "/DiagnoseLib/CANDELA/ECUDOC/EXTSTORAGEITEMS/EXTSTORAGEITEM[id='i']/EXTDOC");
    EXPECT_STREQ(library.GetExtDocument(1)->GetFileName(), "shared.txt");
}

// Reading an element that is no EXTDOC fills in the location and nothing else; even the parent
// JOBFILE does not make it a job file. Null yields an empty object and not a null pointer, so the
// result can be used without a check.
TEST(CandelaDocuments, ExternalDocumentOfAnotherElementHasOnlyItsId)
{
    const std::unique_ptr<NanoXML> element =
        diagtest::ParseCandela("<JOBFILE version='1'><DOC usage='x'><FILENAME>f</FILENAME></DOC></JOBFILE>");
    const std::unique_ptr<CExtDocument> document = CExtDocument::ReadCandelaExtDoc(element->GetChild(0));
    // The path starts at JOBFILE because this element was parsed alone. Documents parked in a
    // library start with "/DiagnoseLib" instead.
    EXPECT_EQ(document->id, "/JOBFILE/DOC");
    EXPECT_EQ(document->fileName, "");
    EXPECT_EQ(document->usage, "");
    EXPECT_FALSE(document->isJobFile);
    EXPECT_EQ(CExtDocument::ReadCandelaExtDoc(nullptr)->id, "");
    CDiagnoseLib library;
    library.AddCandelaExtDocuments(nullptr);
    EXPECT_EQ(library.GetExtDocumentCount(), 0u);
}

// Data type "t" is reached three times, once by the DATAOBJ and twice by the added STATICCOMPs,
// and has two faults. Two warning lines instead of six show that repeated lines are held back.
TEST(CandelaDocuments, LoadWithBuildAndTheWarningsInTheLog)
{
    TemporaryFolder folder;
    const std::string path =
        folder.Write("ecu.cdd", diagtest::CandelaWithWarnings("<STATICCOMP dtref='t'/><STATICCOMP dtref='t'/>"));
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadCandelaFile(path.c_str(), true));
    ASSERT_EQ(library.GetEcuCount(), 1u);
    IUDSFunction* request = library.GetEcu(0)->GetFunctionalClass(0)->GetService(0)->GetRequest(0);
    ASSERT_NE(request, nullptr);
    // The data object stands among the components like the others.
    EXPECT_EQ(request->GetParamCount(), 4u);
    unsigned char bytes[8] = {};
    // Four components of 8 bits each make 4 bytes. The first is the constant 34, read as decimal,
    // which is 0x22.
    EXPECT_EQ(request->Encode(bytes, sizeof bytes), 4u);
    EXPECT_EQ(bytes[0], 0x22);
    // Each warning once, however often its data type is read.
    size_t resolveLines = 0;
    EXPECT_EQ(diagtest::WithoutOdxResolveTimes(library.GetLog(), &resolveLines),
              "CANDELA Warning: bit mask \"x\" in data type \"t\" is no unsigned 32-bit decimal number; the mask "
              "stays\r\n"
              "CANDELA Warning: unknown byte order \"4321\" in data type \"t\"\r\n");
    EXPECT_EQ(resolveLines, 1u);
    // A second build reads the same document: its lines were said.
    const std::string built = library.GetLog();
    // The whole log is compared with a copy taken before, so the second build may not add a single
    // line, not even another resolve line.
    EXPECT_TRUE(library.Build());
    EXPECT_EQ(library.GetLog(), built);
}

// Two variants with five classes each meet a limit of 2 + 0 = 2 objects. The first variant keeps
// its first two classes, so the variant itself does not use up the limit. The second variant is
// not made at all, the error is logged once, and the step still returns true.
TEST(CandelaDocuments, ObjectLimitOfTheLibrary)
{
    CDiagnoseLib library;
    CandelaReadLimits limits;
    limits.baseObjects = 2;
    limits.objectsPerElement = 0;
    library.SetCandelaLimits(limits);
    CandelaSections sections;
    std::string instances;
    for (int i = 0; i < 5; ++i) {
        instances += "<DIAGINST>" + CandelaName("I" + std::to_string(i)) + "</DIAGINST>";
    }
    sections.ecu = "<VAR>" + instances + "</VAR><VAR>" + instances + "</VAR>";
    Park(library, diagtest::CandelaDocument(sections));
    EXPECT_TRUE(library.ProcessCandelaDocuments());
    ASSERT_EQ(library.GetEcuCount(), 1u);
    EXPECT_EQ(library.GetEcus()[0]->GetClassesAsRead().size(), 2u);
    EXPECT_STREQ(library.GetLog(),
                 "CANDELA ERROR: the description makes more than 2 objects; the rest of it is not read\r\n");
}

// A small document whose structure types double at each of depth levels: it
// describes 2^(depth+1) parameters in a few dozen elements.
std::string WideExpansion(int depth)
{
    CandelaSections sections;
    // Type s0 refers twice to s1, s1 twice to s2 and so on. With a depth of 2 the component that
    // refers to s0 grows into 1 + 2 + 4 = 7 params, although the text gains only three elements
    // per level.
    for (int level = 0; level < depth; ++level) {
        const std::string next = "s" + std::to_string(level + 1);
        sections.dataTypes += "<STRUCTDT id='s" + std::to_string(level) + "'><DATAOBJ dtref='" + next +
                              "'/><DATAOBJ dtref='" + next + "'/></STRUCTDT>";
    }
    // The last level is a plain 8-bit type, which ends the chain of references.
    sections.dataTypes += "<IDENT id='s" + std::to_string(depth) + "'><CVALUETYPE bl='8'/></IDENT>";
    sections.protocolServices = "<PROTOCOLSERVICE id='p'><REQ><STATICCOMP dtref='s0'/></REQ></PROTOCOLSERVICE>";
    sections.templates = "<DCLSRVTMPL id='t' tmplref='p'/>";
    sections.ecu = "<VAR><DIAGINST><NAME/><SERVICE tmplref='t'/></DIAGINST></VAR>";
    return diagtest::CandelaDocument(sections);
}

// Counts each param and, by recursion, its children. Cases of a union are not counted, which is
// enough here because the document has none.
size_t CountParams(const CParam::ParamList& params)
{
    size_t count = 0;
    for (const auto& param : params) {
        count += 1 + CountParams(param->GetChildren());
    }
    return count;
}

// A depth of 20 describes about two million params and nests 21 levels, so the nesting limit of 32
// is not reached and the object limit alone ends the reading.
TEST(CandelaDocuments, WideExpansionStopsAtABoundThatGrowsWithTheDocument)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("wide.cdd", "<?xml version='1.0'?>" + WideExpansion(20));
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadCandelaFile(path.c_str(), true));
    // CountDescendants leaves out the element it is called on, so 1 is added for the root.
    const uint64_t elements = 1 + library.GetSourceElement().GetChild(0)->CountDescendants();
    const uint64_t bound = CandelaReadLimits().baseObjects + CandelaReadLimits().objectsPerElement * elements;
    EXPECT_EQ(diagtest::WithoutOdxResolveTimes(library.GetLog()),
              "CANDELA ERROR: the description makes more than " + std::to_string(bound) +
                  " objects; the rest of it is not read\r\n");
    ASSERT_EQ(library.GetEcuCount(), 1u);
    const CUDSFunction& request =
        *library.GetEcus()[0]->GetClassesAsRead().at(0)->GetServices().at(0)->GetRequests().at(0);
    // Params share the limit with other objects such as the class, so their number stays strictly
    // below it. The lower bound of half the limit shows that reading really went on until the
    // limit and did not stop early.
    EXPECT_LT(CountParams(request.GetParams()), bound);
    EXPECT_GT(CountParams(request.GetParams()), bound / 2);
    // What is read is saved in proportion to it.
    const std::string saved = folder.File("wide.xml");
    ASSERT_TRUE(library.SaveAll(saved.c_str()));
    EXPECT_LT(std::filesystem::file_size(saved), bound * 1024);
}

} // namespace

namespace {

// The limit is the base plus the share per element times the number of elements: 10 + 2 * 5 = 20,
// 0 + 1 * 7 = 7 and 3 + 0 * 1000 = 3. A limit of 0 refuses the very first object.
TEST(CandelaBuildState, ObjectLimitGrowsWithTheDocument)
{
    const struct {
        uint64_t base;
        uint64_t perElement;
        uint64_t elements;
        uint64_t taken;
    } cases[] = {{10, 2, 5, 20}, {0, 1, 7, 7}, {3, 0, 1000, 3}, {0, 0, 0, 0}};
    for (const auto& test : cases) {
        CandelaReadLimits limits;
        limits.baseObjects = test.base;
        limits.objectsPerElement = test.perElement;
        CandelaBuildState state(limits, test.elements);
        uint64_t taken = 0;
        // The loop allows one object more than expected. A state that grants too many thus ends
        // with a wrong count instead of running on, and a correct one ends with a refused call,
        // which is what makes it exhausted.
        while (taken <= test.taken && state.TakeObject()) {
            ++taken;
        }
        EXPECT_EQ(taken, test.taken) << test.base << " " << test.perElement << " " << test.elements;
        EXPECT_TRUE(state.IsExhausted());
        // A further refusal must not log again; the comparison below expects a single line.
        EXPECT_FALSE(state.TakeObject());
        EXPECT_EQ(state.Log(), "CANDELA ERROR: the description makes more than " + std::to_string(test.taken) +
                                   " objects; the rest of it is not read\r\n");
    }
    // Sizes that would overflow saturate.
    CandelaReadLimits huge;
    // The product of the share and three elements is already beyond 64 bits. The first object must
    // still be granted, as a limit that came out at 0 would refuse it.
    huge.baseObjects = UINT64_MAX - 1;
    huge.objectsPerElement = UINT64_MAX;
    CandelaBuildState state(huge, 3);
    EXPECT_TRUE(state.TakeObject());
    EXPECT_FALSE(state.IsExhausted());
}

} // namespace
