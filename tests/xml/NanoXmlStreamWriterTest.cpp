// The streamed file form: the bytes equal SaveFile's for the same tree, written
// from shells or from names, attributes and texts; a shell without children
// closes itself, and failures leave the target as it was.
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"
#include "xml/NanoXmlStreamWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Trees built in memory are saved with SaveFile and then written again through
// NanoXmlStreamWriter, and the two files must match byte for byte. Stream() recurses over a tree
// and turns it into writer calls, with a depth and a form that the parameterized test varies. The
// other tests call the writer by hand, in the order Open, then Start, Attribute, Text and End or
// whole elements, then Commit, and compare the file with literal text that follows this
// declaration. Messages collect in a log shared by the tests, so a test that compares the log
// empties it first with TakeLog.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Writes the tree through the stream writer: elements without text whose
// children all have names are opened down to the given depth, as shells or
// (byNames) from their names and attributes; below that depth, an element
// holding only text is written from its name, attributes and text when
// byNames is set, and everything else is written whole.
void Stream(NanoXmlStreamWriter& writer, const NanoXML& element, int shells, bool byNames)
{
    // An element with text of its own, or with an unnamed child (a piece of text between
    // elements), is not opened step by step. Stream() would pass the unnamed child on as an
    // element without a name, which the writer leaves out.
    bool shellable = element.text.empty();
    for (const NanoXML* child : element.GetChildren())
        shellable = shellable && !child->name.empty();
    // The calls by name pass no flags, so a CDATA element has to go through Element() to keep its
    // form.
    const bool textOnly = element.GetChildCount() == 0 && !element.IsCData();
    // An empty element with depth left skips this branch and reaches Start and End below, which
    // exercises the self-closing shell. At depth 0 the same element comes here and is written with
    // an empty text.
    if (byNames && textOnly && (shells == 0 || !shellable)) {
        if (element.GetAttributeCount() == 0) {
            writer.TextElement(std::string(element.name), std::string(element.text));
            return;
        }
        writer.Start(std::string(element.name));
        // Attributes go between Start and Text, because the writer drops an attribute that arrives
        // after text or a child.
        for (std::size_t i = 0; i < element.GetAttributeCount(); ++i)
            writer.Attribute(element.GetAttributeName(i), element.GetAttributeValue(i));
        writer.Text(std::string(element.text));
        writer.End();
        return;
    }
    // In the by-name form, what arrives here has children or is CDATA. Element() writes the whole
    // subtree, so the recursion ends here.
    if (shells == 0 || !shellable) {
        writer.Element(element);
        return;
    }
    if (byNames) {
        writer.Start(std::string(element.name));
        for (std::size_t i = 0; i < element.GetAttributeCount(); ++i)
            writer.Attribute(element.GetAttributeName(i), element.GetAttributeValue(i));
    } else {
        // The shell copies just the name and the attributes. The children are passed to the writer
        // separately, so they must not be in it.
        NanoXML shell(element.name.c_str(), "", 0);
        for (std::size_t i = 0; i < element.GetAttributeCount(); ++i)
            shell.AddAttribute(element.GetAttributeName(i).c_str(), element.GetAttributeValue(i).c_str(), 0);
        writer.Start(shell);
    }
    // Without children the loop does nothing, and End follows Start directly; the writer must then
    // produce the same bytes as SaveFile does for an empty element.
    for (const NanoXML* child : element.GetChildren())
        Stream(writer, *child, shells - 1, byNames);
    writer.End();
}

// A case holds a function instead of a tree, because the parameters are copied by the test
// framework and a unique_ptr cannot be. The name becomes part of the test's name, so it is kept to
// letters.
struct StreamCase {
    const char* name;
    std::function<std::unique_ptr<NanoXML>()> make;
};

const StreamCase kStreamCases[] = {
    {"EmptyDocumentElement", [] { return std::make_unique<NanoXML>("r", "", 0); }},
    {"ShellsWithEmptyAndFilledLists",
     [] {
         // This tree is deeper than the largest shell depth. With 4 shells, XZEL, Quarvel,
         // NetConfig and DBC are opened, and Messages arrives at depth 0 and is written whole.
         auto root = std::make_unique<NanoXML>("XZEL", "", 0);
         NanoXML* quarvel = root->NewChild("Quarvel", "", 0);
         NanoXML* config = quarvel->NewChild("NetConfig", "", 0);
         NanoXML* dbc = config->NewChild("DBC", "", 0);
         dbc->SetAttribute("Format", "3");
         dbc->NewChild("Network_name", "net", 0);
         dbc->NewChild("Nodes", "", 0);
         NanoXML* messages = dbc->NewChild("Messages", "", 0);
         NanoXML* message = messages->NewChild("Message", "", 0);
         message->NewChild("Name", "M &amp; N", 0);
         message->NewChild("Signals", "", 0)->NewChild("Signal", "", 0)->NewChild("Name", "S", 0);
         return root;
     }},
    {"AttributesQuotedAndEscaped",
     [] {
         auto root = std::make_unique<NanoXML>("r", "", 0);
         root->AddAttribute("a", "say \"hi\"", 0);
         // With both kinds of quote in one value, neither can delimit the attribute unless
         // something is escaped.
         root->AddAttribute("b", "it's \"x\"", 0);
         NanoXML* child = root->NewChild("c", "1 < 2", 0);
         child->AddAttribute("bad name", "v", 0);
         return root;
     }},
    {"TextElementsWithAndWithoutAttributes",
     [] {
         auto root = std::make_unique<NanoXML>("r", "", 0);
         root->NewChild("empty", "", 0);
         root->NewChild("plain", "a &amp; b &#x20;", 0);
         // The text holds the sequence that may not stand literally in XML character data, a valid
         // two-byte UTF-8 character, and a byte that never occurs in UTF-8. The spaces also end
         // the hex escapes.
         NanoXML* marked = root->NewChild("marked", "x]]>y \xC3\xA4 \xFF", 0);
         marked->AddAttribute("Number", "-1", 0);
         marked->AddAttribute("Text", "it's \"so\"\\", 0);
         root->NewChild("bare", "", 0)->AddAttribute("Declared", "false", 0);
         root->NewChild("bad name", "v", 0)->AddAttribute("bad attribute", "w", 0);
         return root;
     }},
    {"MixedContentBelowTheShells",
     [] {
         auto root = std::make_unique<NanoXML>("r", "", 0);
         NanoXML* list = root->NewChild("list", "", 0);
         // This element has text and an unnamed child, so it is written whole even when shells are
         // left for it.
         NanoXML* mixed = list->NewChild("p", "before", 0);
         mixed->NewChild("b", "bold", 0);
         mixed->NewChild("", "after", 0);
         // The text contains the end mark of a CDATA section, so it cannot stand unchanged inside
         // a single section.
         list->NewChild("cdata", "a]]>b", 0)->SetFlags(NanoXmlFlags::CData);
         return root;
     }},
};

class StreamedBytes : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamedBytes, EqualSaveFileAtEveryShellDepth)
{
    xmltest::TemporaryFolder folder;
    std::unique_ptr<NanoXML> tree = GetParam().make();
    const std::string saved = folder.File("saved.xml");
    ASSERT_TRUE(tree->SaveFile(saved.c_str()));
    const std::string expected = xmltest::ReadFile(saved);
    // Five depths in two forms give ten files per tree. They share one path, so from the second
    // round on Commit replaces an existing file.
    for (int shells = 0; shells <= 4; ++shells) {
        for (const bool byNames : {false, true}) {
            const std::string path = folder.File("streamed.xml");
            NanoXmlStreamWriter writer;
            ASSERT_TRUE(writer.Open(path.c_str()));
            Stream(writer, *tree, shells, byNames);
            ASSERT_TRUE(writer.Commit()) << NanoXML::TakeLog();
            EXPECT_EQ(xmltest::ReadFile(path), expected) << "shells " << shells << (byNames ? ", by names" : "");
        }
    }
    NanoXML::TakeLog();
}

std::string CaseName(const ::testing::TestParamInfo<StreamCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Writer, StreamedBytes, ::testing::ValuesIn(kStreamCases), CaseName);

TEST(NanoXmlStreamWriter, CommitClosesOpenElements)
{
    xmltest::TemporaryFolder folder;
    const std::string path = folder.File("out.xml");
    NanoXmlStreamWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    NanoXML shell("a", "", 0);
    writer.Start(shell);
    // Renaming the shell while its element is still open shows that the writer keeps the name
    // itself: the end tag written at Commit must still be </a>.
    shell.name = "b";
    writer.Start(shell);
    writer.Element(NanoXML("c", "x", 0));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(xmltest::ReadFile(path), kDeclaration + "<a>\r\n   <b>\r\n      <c>x</c>\r\n   </b>\r\n</a>");
}

TEST(NanoXmlStreamWriter, AttributesAndTextOnlyWhereTheyBelong)
{
    xmltest::TemporaryFolder folder;
    const std::string path = folder.File("out.xml");
    NanoXmlStreamWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    // Misplaced calls are ignored and do not spoil the file, as Commit still succeeds at the end.
    writer.Attribute("lost", "no element is open");
    writer.Start("a");
    writer.Attribute("k", "1");
    // An empty text gives the self-closing form, and the child ends the start tag of "a", so the
    // next attribute comes too late.
    writer.TextElement("b", "");
    writer.Attribute("late", "after a child");  // left out
    writer.Text("late text");                   // left out
    writer.Start("c");
    writer.Text("t");
    writer.Attribute("late", "after the text");  // left out
    writer.End();
    writer.TextElement("", "unnamed");  // left out
    writer.End();
    writer.TextElement("d", "a second document element");  // left out
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(xmltest::ReadFile(path), kDeclaration + "<a k=\"1\">\r\n   <b/>\r\n   <c>t</c>\r\n</a>");
}

TEST(NanoXmlStreamWriter, OnlyOneDocumentElement)
{
    xmltest::TemporaryFolder folder;
    const std::string path = folder.File("out.xml");
    NanoXmlStreamWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.Element(NanoXML("a", "", 0));
    writer.Element(NanoXML("b", "", 0));  // a second document element is left out
    writer.Start(NanoXML("c", "", 0));
    // The Start before this was left out, so this End has no element to close and must change
    // nothing.
    writer.End();
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(xmltest::ReadFile(path), kDeclaration + "<a/>");
}

TEST(NanoXmlStreamWriter, NoDocumentElementFailsAndLeavesTheTarget)
{
    xmltest::TemporaryFolder folder;
    const std::string path = folder.File("out.xml");
    xmltest::WriteFile(path, "old");
    NanoXmlStreamWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    // An element without a name is plain text and cannot be the document element, so nothing has
    // been written when Commit is called.
    writer.Element(NanoXML("", "text only", 0));
    NanoXML::TakeLog();
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(NanoXML::TakeLog(), "NanoXML::SaveFile error: no single document element to write\r\n");
    EXPECT_EQ(xmltest::ReadFile(path), "old");
    // The target must be the one file in the folder, so a failed Commit may not leave a temporary
    // file behind.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(NanoXmlStreamWriter, MissingFolderFailsAtOpen)
{
    NanoXML::TakeLog();
    NanoXmlStreamWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent/quarvel/out.xml"));
    EXPECT_EQ(NanoXML::TakeLog(), "NanoXML::SaveFile error nr 2: No such file or directory\r\n");
    writer.Element(NanoXML("a", "", 0));  // without a file nothing happens
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(writer.Open(nullptr));
    NanoXML::TakeLog();
}

TEST(NanoXmlStreamWriter, DroppedControlCharactersAreLoggedOnce)
{
    xmltest::TemporaryFolder folder;
    const std::string path = folder.File("out.xml");
    NanoXML::TakeLog();
    NanoXmlStreamWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.Start(NanoXML("r", "", 0));
    writer.Element(NanoXML("a", "x\x01y", 0));
    writer.Element(NanoXML("b", "\x02", 0));
    ASSERT_TRUE(writer.Commit());
    // The text of "b" becomes empty only through the dropped character, so it keeps separate start
    // and end tags instead of <b/>.
    EXPECT_EQ(xmltest::ReadFile(path), kDeclaration + "<r>\r\n   <a>xy</a>\r\n   <b></b>\r\n</r>");
    // The count runs over the whole document: one character from "a" and one from "b" make a
    // single message with 2.
    EXPECT_EQ(NanoXML::TakeLog(),
              "NanoXML::SaveFile warning: 2 control characters that XML cannot hold were left out\r\n");
}

}  // namespace
