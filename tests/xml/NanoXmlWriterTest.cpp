// The XML writer: exact bytes of the file form, SaveFile through a temporary
// file, the repairs that keep every written file well-formed, and the
// display form.
#include "ReferenceXmlParser.h"
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cstdlib>

using xmltest::Describe;
using xmltest::ParseText;

namespace {

// Expected bytes in front of the tree when the caller gives SaveFile no header or a null one. It
// ends in its own line break, so the tests append the root's first tag directly.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// Builds a detached element that the caller owns. The tests use it as a temporary inside one
// EXPECT_EQ, where it lives until the comparison is done.
std::unique_ptr<NanoXML> Element(const char* name, const char* text = "", uint8_t flags = 0)
{
    auto element = std::make_unique<NanoXML>(name, text, 0);
    element->SetFlags(flags);
    return element;
}

TEST(NanoXmlWriter, FileFormLayout)
{
    NanoXML root("r", "", 0);
    root.AddAttribute("v", "1", 0);
    root.NewChild("a", "x", 0);
    root.NewChild("b", "", 0);
    // Each level indents by three blanks and each child starts on a new line, while an element
    // with text alone stays on one line. An element with neither text nor children closes itself.
    // No line break follows the root's end tag.
    EXPECT_EQ(root.Serialize(0, 0, 0), "<r v=\"1\">\r\n   <a>x</a>\r\n   <b/>\r\n</r>");

    NanoXML mixed("e", "t", 0);
    mixed.NewChild("c", "", 0);
    // Text in front of the first child is followed by an empty line, so "t" and the child c are
    // two line breaks apart.
    EXPECT_EQ(mixed.Serialize(0, 0, 0), "<e>t\r\n\r\n   <c/>\r\n</e>");

    NanoXML nested("r", "", 0);
    nested.NewChild("a", "", 0)->NewChild("b", "t", 0);
    EXPECT_EQ(nested.Serialize(0, 0, 0), "<r>\r\n   <a>\r\n      <b>t</b>\r\n   </a>\r\n</r>");

    EXPECT_EQ(Element("e", "<x>", NanoXmlFlags::CData)->Serialize(0, 0, 0), "<e><![CDATA[<x>]]></e>");
    EXPECT_EQ(Element("e", "&lt;")->Serialize(0, 0, 0), "<e>&lt;</e>");
    // The first argument is the indent in blanks, here six. It takes effect together with the line
    // break, which the third argument switches on; with 2 in the next check both are missing.
    EXPECT_EQ(Element("a", "x")->Serialize(6, 0, 1), "\r\n      <a>x</a>");
    EXPECT_EQ(Element("a", "x")->Serialize(6, 0, 2), "<a>x</a>");  // only exactly 1 starts a line
}

TEST(NanoXmlWriter, TextChildrenAreWrittenInPlace)
{
    auto kept = ParseText("<r> x <a/> y </r>", 0, true);
    // Next to an element child, each text child gets a line of its own at the children's indent,
    // and the blanks around "x" and "y" are gone.
    EXPECT_EQ(kept->Serialize(0, 0, 0), "<r>\r\n   x\r\n   <a/>\r\n   y\r\n</r>");
    NanoXML onlyText("e", "", 0);
    onlyText.NewChild("", "ab", 0);
    onlyText.NewChild("", "<c>", 0)->SetFlags(NanoXmlFlags::CData);
    // When all children are texts, they are written back to back without line breaks, and the
    // CDATA flag is honoured for each child separately.
    EXPECT_EQ(onlyText.Serialize(0, 0, 0), "<e>ab<![CDATA[<c>]]></e>");
    // A root that was never named contributes only its children.
    NanoXML unnamed;
    unnamed.NewChild("r", "", 0);
    // The child keeps the line break and indent it would have below a named root, so the output
    // begins with a line break.
    EXPECT_EQ(unnamed.Serialize(0, 0, 0), "\r\n   <r/>");
}

TEST(NanoXmlWriter, MixedContentIsWrittenInDocumentOrder)
{
    // The empty CDATA section in some rows separates two neighbouring texts. Its opening bracket
    // ends the first text and the section itself adds no child, so "x" and "y" are read as two
    // text children instead of one. Blanks added by the layout, such as the three before "x" in
    // the nested row, are trimmed when the text is read.
    const struct {
        const char* name;
        const char* input;
        const char* written;  // Serialize (0, 0, 0) of the parsed document
    } cases[] = {
        {"text after each child", "<P>one <B>two</B> three <I>four</I>.</P>",
         "<P>one\r\n\r\n   <B>two</B>\r\n   three\r\n   <I>four</I>\r\n   .\r\n</P>"},
        {"no text before the first child", "<P><B>two</B> three</P>", "<P>\r\n   <B>two</B>\r\n   three\r\n</P>"},
        {"nested", "<a><p>x <b>y</b> z</p></a>",
         "<a>\r\n   <p>   x\r\n\r\n      <b>y</b>\r\n      z\r\n   </p>\r\n</a>"},
        {"CDATA after a child", "<a><b/><![CDATA[<x>]]></a>", "<a>\r\n   <b/>\r\n   <![CDATA[<x>]]>\r\n</a>"},
        // Without text after a child the layout is the one of every other document.
        {"text before the first child only", "<e>t<c/></e>", "<e>t\r\n\r\n   <c/>\r\n</e>"},
        {"blank text between children", "<r>\r\n  <a>x</a>\r\n  <b/>\r\n</r>", "<r>\r\n   <a>x</a>\r\n   <b/>\r\n</r>"},
        // Two texts in a row after a child stay two, without the line break between them.
        {"text around a comment after a child", "<a><b/>x<!-- c -->y</a>",
         "<a>\r\n   <b/>\r\n   x\r\n   <![CDATA[]]>y\r\n</a>"},
        {"text around an empty CDATA section and a processing instruction", "<a><b/>x<![CDATA[]]>y<?p?>z<c/>w</a>",
         "<a>\r\n   <b/>\r\n   x\r\n   <![CDATA[]]>y\r\n   <![CDATA[]]>z\r\n   <c/>\r\n   w\r\n</a>"},
        {"CDATA between texts after a child", "<a><b/>x<![CDATA[c]]>y</a>",
         "<a>\r\n   <b/>\r\n   x\r\n   <![CDATA[c]]>\r\n   y\r\n</a>"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseText(c.input);
        std::string written = parsed->Serialize(0, 0, 0);
        EXPECT_EQ(written, c.written) << c.name;
        // Read back, every text stands where it stood.
        auto reread = ParseText(written);
        // The comparison is between the two parsed trees, not between input and output bytes,
        // because the writer may add line breaks and indents but must not move, join or split a
        // text.
        EXPECT_EQ(reference::TreeDifference(*parsed, *reread), "") << c.name;
        EXPECT_EQ(Describe(*reread), Describe(*parsed)) << c.name;
    }
}

// A CDATA text after a child that one section cannot hold (a byte that is
// not UTF-8) is written in pieces; read back, it is one text again, and
// the next write is the same.
TEST(NanoXmlWriter, ACDataTextInPiecesAfterAChildReadsBackAsOne)
{
    NanoXML root("r", "", 0);
    root.NewChild("a", "", 0);
    root.NewChild("", "1", 0);
    // The byte A5 cannot stand in a section as it is, so it has to be written outside as a
    // reference, which the parser turns back into the byte.
    root.NewChild("", "\xA5", 0)->SetFlags(NanoXmlFlags::CData);
    const std::string first = root.Serialize(0, 0, 0);
    auto once = ParseText(first);
    // An assertion that ends the test, since the next lines index the children up to 2.
    ASSERT_EQ(once->children.size(), 3u) << first;
    EXPECT_EQ(once->children[1]->text, "1");
    EXPECT_EQ(once->children[2]->text, "\xA5");
    const std::string second = once->Serialize(0, 0, 0);
    auto twice = ParseText(second);
    // Stability is asked for from the first reading on: once is compared with twice, not root with
    // once. A change of the CDATA flag in the first round would therefore not show here.
    EXPECT_EQ(reference::TreeDifference(*once, *twice), "") << second;
    EXPECT_EQ(twice->Serialize(0, 0, 0), second);
    // The log is shared by all elements, so it is emptied here to keep this test's lines out of
    // later checks.
    NanoXML::TakeLog();
}

// One row of the repair table: text and flags go into an element named e, and written is its
// complete file form.
struct RepairCase {
    const char* name;
    std::string text;
    uint8_t flags;
    std::string written;  // the element e holding text
};

// Some literals are split, as in "a\x01" "b", because a hex escape would otherwise take the
// following b as another digit. The search for "]]>" must look at the bytes written, not those
// given: in "]]\x01>" dropping the control character brings the brackets and ">" together, so ">"
// becomes a reference. In CDATA the section is closed after "]]" and reopened before ">", so the
// two halves never meet inside one section.
const RepairCase kTextRepairs[] = {
    {"well-formed text stays", "a &amp; &#38; &#x26; &lt; &gt; &quot; &apos; caf\xC3\xA9 > ' \"", 0,
     "<e>a &amp; &#38; &#x26; &lt; &gt; &quot; &apos; caf\xC3\xA9 > ' \"</e>"},
    {"less-than", "a < b", 0, "<e>a &lt; b</e>"},
    {"lone ampersand", "a & b &x", 0, "<e>a &amp; b &amp;x</e>"},
    {"HTML Latin-1 name", "&auml;&nbsp;&yuml;", 0, "<e>&#xE4;&#xA0;&#xFF;</e>"},
    {"undeclared name", "&nope;", 0, "<e>&amp;nope;</e>"},
    {"reference to no character", "&#0;&#x1;&#X41;&#xD800;", 0,
     "<e>&amp;#0;&amp;#x1;&amp;#X41;&amp;#xD800;</e>"},
    {"byte that is not UTF-8", "\xE4", 0, "<e>&#xE4;</e>"},
    {"surrogate and U+FFFE", "\xED\xA0\x80\xEF\xBF\xBE", 0, "<e>&#xED;&#xA0;&#x80;&#xEF;&#xBF;&#xBE;</e>"},
    {"end of CDATA in text", "x]]>y", 0, "<e>x]]&gt;y</e>"},
    {"control characters left out", "a\x01" "b\x1F", 0, "<e>ab</e>"},
    {"no ]]> from a left-out control character", "]]\x01>", 0, "<e>]]&gt;</e>"},
    {"CDATA holding its end", "a]]>b", NanoXmlFlags::CData, "<e><![CDATA[a]]]]><![CDATA[>b]]></e>"},
    {"CDATA with a byte that is not UTF-8", "a\xFF" "b", NanoXmlFlags::CData,
     "<e><![CDATA[a]]>&#xFF;<![CDATA[b]]></e>"},
    {"CDATA control character", "x\x02", NanoXmlFlags::CData, "<e><![CDATA[x]]></e>"},
    {"CDATA markup and UTF-8 as they are", "<&>\xC3\xA9", NanoXmlFlags::CData, "<e><![CDATA[<&>\xC3\xA9]]></e>"},
    {"a character between ]] and > ends the bracket run", "]]\xC3\xA9>", 0, "<e>]]\xC3\xA9></e>"},
};

// Holds no state of its own; it only hands each table row to the test as its parameter.
class TextRepairs : public ::testing::TestWithParam<RepairCase> {};

TEST_P(TextRepairs, WrittenForm)
{
    const RepairCase& c = GetParam();
    NanoXML element("e", "", 0);
    element.text = c.text;
    element.SetFlags(c.flags);
    // The flags are set before writing because they choose the repair: "]]>" becomes "]]&gt;" in
    // plain text but splits the section in a CDATA text.
    EXPECT_EQ(element.Serialize(0, 0, 0), c.written);
    NanoXML::TakeLog();
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "less-than"
// becomes "less_than". The results must also be unique, so two rows may not differ in punctuation
// alone.
std::string RepairName(const ::testing::TestParamInfo<RepairCase>& info)
{
    std::string name;
    // The cast in the loop matters: isalnum is undefined for a negative char other than EOF.
    for (const char* p = info.param.name; *p; ++p)
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Writer, TextRepairs, ::testing::ValuesIn(kTextRepairs), RepairName);

TEST(NanoXmlWriter, AttributeValuesAndNames)
{
    // Double quotes are the default. A value with double quotes but no apostrophe gets single
    // quotes; with both, it gets double quotes and &quot; inside. The row with a backslash at the
    // end also gets double quotes and &quot;, although it has no apostrophe. A bare ">" stays,
    // even in "]]>", since only element text forbids that sequence.
    struct Case {
        const char* value;
        const char* written;
    } values[] = {
        {"plain", "<e a=\"plain\"/>"},
        {"say \"hi\"", "<e a='say \"hi\"'/>"},
        {"it's \"x\"", "<e a=\"it's &quot;x&quot;\"/>"},
        {"\"x\\", "<e a=\"&quot;x\\\"/>"},
        {"<&>", "<e a=\"&lt;&amp;>\"/>"},
        {"]]> &amp;", "<e a=\"]]> &amp;\"/>"},
    };
    for (const Case& c : values) {
        NanoXML element("e", "", 0);
        element.AddAttribute("a", c.value, 0);
        EXPECT_EQ(element.Serialize(0, 0, 0), c.written) << c.value;
    }
    NanoXML names("1a", "", 0);
    // The records are put straight into the list to give the writer names and duplicates it has to
    // repair itself.
    names.attributes.push_back(new NanoXmlAttribute{"x y", "1"});
    names.attributes.push_back(new NanoXmlAttribute{"x_y", "dropped: same written name"});
    names.attributes.push_back(new NanoXmlAttribute{"", "dropped: no name"});
    names.attributes.push_back(new NanoXmlAttribute{"caf\xC3\xA9", "2"});
    names.attributes.push_back(new NanoXmlAttribute{"caf\xC3\xA9", "dropped: second record"});
    names.attributes.push_back(new NanoXmlAttribute{"\xFF", "3"});
    names.attributes.push_back(new NanoXmlAttribute{"ns:n", "4"});
    // Duplicates are judged by the written name: "x y" becomes x_y first, so the later record x_y
    // is dropped. The first record wins. A leading digit gets an underscore in front, a byte that
    // is not UTF-8 turns into one, and the colon of a prefix stays.
    EXPECT_EQ(names.Serialize(0, 0, 0), "<_1a x_y=\"1\" caf\xC3\xA9=\"2\" _=\"3\" ns:n=\"4\"/>");
}

// ---- SaveFile ----------------------------------------------------------------------------------

TEST(NanoXmlSaveFile, WritesDeclarationAndTreeWithoutFinalLineBreak)
{
    xmltest::TemporaryFolder folder;
    NanoXML root("r", "", 0);
    root.AddAttribute("v", "1", 0);
    root.NewChild("a", "x", 0);
    root.NewChild("b", "", 0);
    std::string path = folder.File("out.xml");
    ASSERT_TRUE(root.SaveFile(path.c_str()));
    EXPECT_EQ(xmltest::ReadFile(path), kDeclaration + "<r v=\"1\">\r\n   <a>x</a>\r\n   <b/>\r\n</r>");
    ASSERT_TRUE(root.SaveFile(path.c_str(), nullptr));
    EXPECT_EQ(xmltest::ReadFile(path), kDeclaration + "<r v=\"1\">\r\n   <a>x</a>\r\n   <b/>\r\n</r>");
    // A given header replaces the declaration and is written as it is, so it must bring its own
    // line breaks.
    ASSERT_TRUE(root.SaveFile(path.c_str(), "<?xml version=\"1.0\"?>\r\n<!-- head -->\r\n"));
    EXPECT_EQ(xmltest::ReadFile(path),
              "<?xml version=\"1.0\"?>\r\n<!-- head -->\r\n<r v=\"1\">\r\n   <a>x</a>\r\n   <b/>\r\n</r>");
    // Only the target is left in the folder: the temporary file was renamed.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(NanoXmlSaveFile, ReplacesTheFileALinkPointsTo)
{
    xmltest::TemporaryFolder folder;
    std::string target = folder.File("target.xml");
    xmltest::WriteFile(target, "old");
    // Narrows the rights to something a newly created file would not usually have, so the check at
    // the end shows that they were carried over from the old file.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::create_symlink(target, folder.Path() / "link.xml");
    NanoXML root("r", "", 0);
    ASSERT_TRUE(root.SaveFile(folder.File("link.xml").c_str()));
    // Renaming a temporary file onto the link's own path would replace the link by a regular file.
    // The link therefore has to be resolved before the rename.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link.xml"));
    EXPECT_EQ(xmltest::ReadFile(target), kDeclaration + "<r/>");
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(NanoXmlSaveFile, MissingFolderGivesFalseAndALogLine)
{
    // Empties the log first, because the check below compares its whole content.
    NanoXML::TakeLog();
    NanoXML root("r", "", 0);
    EXPECT_FALSE(root.SaveFile("/nonexistent/quarvel/out.xml"));
    EXPECT_EQ(NanoXML::TakeLog(), "NanoXML::SaveFile error nr 2: No such file or directory\r\n");
    EXPECT_FALSE(root.SaveFile(nullptr));
}

TEST(NanoXmlSaveFile, FailedSaveLeavesTheTargetAsItWas)
{
    xmltest::TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path() / "target");
    xmltest::WriteFile(folder.Path() / "target" / "inside.txt", "keep");
    NanoXML::TakeLog();
    NanoXML root("r", "", 0);
    EXPECT_FALSE(root.SaveFile(folder.File("target").c_str()));  // renaming over a folder fails
    // Searching backwards from position 0 tests for a prefix, so the error number and its message
    // are left open here.
    EXPECT_EQ(NanoXML::TakeLog().rfind("NanoXML::SaveFile error nr ", 0), 0u);
    EXPECT_EQ(xmltest::ReadFile(folder.Path() / "target" / "inside.txt"), "keep");
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    // The iterator does not descend, so inside.txt is not counted and the folder "target" is the
    // one entry.
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

TEST(NanoXmlSaveFile, RefusesATreeWithoutOneDocumentElement)
{
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("out.xml");
    NanoXML::TakeLog();
    // An unnamed root contributes only its children, so these two would stand side by side at the
    // top of the file, which XML does not allow.
    NanoXML twoRoots;
    twoRoots.NewChild("a", "", 0);
    twoRoots.NewChild("b", "", 0);
    EXPECT_FALSE(twoRoots.SaveFile(path.c_str()));
    EXPECT_EQ(NanoXML::TakeLog(), "NanoXML::SaveFile error: no single document element to write to " + path + "\r\n");
    NanoXML textOutside;
    textOutside.text = "loose";
    textOutside.NewChild("a", "", 0);
    EXPECT_FALSE(textOutside.SaveFile(path.c_str()));
    NanoXML empty;
    EXPECT_FALSE(empty.SaveFile(path.c_str()));
    // Checked before the last save, which does create the file: the refused saves must not leave
    // even an empty one.
    EXPECT_FALSE(std::filesystem::exists(path));
    NanoXML oneChild;
    oneChild.NewChild("a", "", 0);
    EXPECT_TRUE(oneChild.SaveFile(path.c_str()));
    NanoXML::TakeLog();
}

// True when xmllint exits with 0, that is, when it could parse the file. Its messages are
// discarded, and a missing program also gives false, so callers ask XmllintAvailable first.
bool XmllintAccepts(const std::string& path)
{
    std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Without the program the tests leave out this outside check and still pass on their own
// comparisons.
bool XmllintAvailable()
{
    return std::system("xmllint --version > /dev/null 2>&1") == 0;
}

TEST(NanoXmlSaveFile, WellFormedTextReadsBackEqual)
{
    xmltest::TemporaryFolder folder;
    NanoXML root("root", "", 0);
    root.AddAttribute("xmlns:x", "urn:x", 0);
    // Mixes the spellings that must survive a round trip. The raw byte E4 is written as &#xE4; and
    // read back as the byte, while the decimal &#228; stays text because only the two-digit
    // upper-case hex form is turned back.
    NanoXML* a = root.NewChild("x:a", "a &amp; b &lt;c&gt; caf\xC3\xA9 \xE4 &#228; > ' \"", 0);
    a->AddAttribute("v", "1 &lt; 2 &amp; 'q'", 0);
    // The blank in "]] >" keeps it from ending the section, so this text needs no split.
    root.NewChild("b", "", 0)->NewChild("c", "<raw> & ]] >", 0)->SetFlags(NanoXmlFlags::CData);
    NanoXML* mixed = root.NewChild("m", "head", 0);
    mixed->NewChild("n", "1", 0);
    mixed->NewChild("n", "2", 0);
    std::string path = folder.File("out.xml");
    ASSERT_TRUE(root.SaveFile(path.c_str()));
    NanoXML loaded;
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    EXPECT_EQ(reference::TreeDifference(root, loaded), "");
    if (XmllintAvailable()) {
        EXPECT_TRUE(XmllintAccepts(path));
    }
    NanoXML::TakeLog();
}

TEST(NanoXmlSaveFile, RepairedOutputIsWellFormedAndStable)
{
    xmltest::TemporaryFolder folder;
    NanoXML root("1 root", "", 0);
    root.attributes.push_back(new NanoXmlAttribute{"a", "\"<&\xE4\x01'"});
    root.attributes.push_back(new NanoXmlAttribute{"a", "second"});
    root.NewChild("t", "a < b & c ]]> \xFF \x02 &auml; &bogus;", 0);
    root.NewChild("c", "x]]>y\xFE\x03", 0)->SetFlags(NanoXmlFlags::CData);
    // Written unchanged, this name would open a comment; the writer turns it into "_--".
    root.NewChild("!--", "", 0);
    std::string first = folder.File("first.xml");
    ASSERT_TRUE(root.SaveFile(first.c_str()));
    EXPECT_NE(NanoXML::TakeLog().find("control characters that XML cannot hold were left out"), std::string::npos);
    if (XmllintAvailable()) {
        EXPECT_TRUE(XmllintAccepts(first)) << xmltest::ReadFile(first);
    }
    // Two blanks remain in t where the control character between them was left out. In c the
    // section is reopened after the byte FE, and since the control character behind it is dropped
    // too, that last section is empty.
    EXPECT_EQ(xmltest::ReadFile(first),
              kDeclaration +
                  "<_1_root a=\"&quot;&lt;&amp;&#xE4;'\">\r\n"
                  "   <t>a &lt; b &amp; c ]]&gt; &#xFF;  &#xE4; &amp;bogus;</t>\r\n"
                  "   <c><![CDATA[x]]]]><![CDATA[>y]]>&#xFE;<![CDATA[]]></c>\r\n"
                  "   <_--/>\r\n</_1_root>");
    // What was read back is written again as it was read: a fixed point after one round.
    NanoXML once;
    ASSERT_TRUE(once.LoadFile(first.c_str()));
    std::string second = folder.File("second.xml");
    ASSERT_TRUE(once.SaveFile(second.c_str()));
    NanoXML twice;
    ASSERT_TRUE(twice.LoadFile(second.c_str()));
    // The starting point is once, not root, because the first save changes the tree for good:
    // names are rewritten, the second attribute "a" is gone, and &auml; comes back as the byte E4.
    EXPECT_EQ(reference::TreeDifference(once, twice), "");
    std::string third = folder.File("third.xml");
    ASSERT_TRUE(twice.SaveFile(third.c_str()));
    EXPECT_EQ(xmltest::ReadFile(third), xmltest::ReadFile(second));
    NanoXML::TakeLog();
}

// ---- Display form ---------------------------------------------------------------------------------

TEST(NanoXmlWriter, DisplayForm)
{
    NanoXML root("r", "", 0);
    root.AddAttribute("k", "v", 0);
    root.NewChild("a", "x &lt; y", 0);
    root.NewChild("b", "", 0)->NewChild("c", "", 0);
    // This form is for reading, not for parsing: &lt; is shown as a bare "<". It indents by four
    // blanks a level, writes empty elements with both tags and ends with a line break.
    EXPECT_EQ(root.ToXmlString(),
              "<r k=\"v\">\r\n    <a>x < y</a>\r\n    <b>\r\n        <c></c>\r\n    </b>\r\n</r>\r\n");
    std::string out = "head:";
    // Appends to what the string already holds; level 2 gives eight blanks.
    NanoXML::AppendXmlString(root.children[0], out, 2);
    EXPECT_EQ(out, "head:        <a>x < y</a>\r\n");
    EXPECT_EQ(NanoXML::MakeIndent(3), "            ");
    // A CDATA text is shown as stored, without section marks, and its "&lt;" is not resolved
    // because in CDATA it is no reference.
    EXPECT_EQ(Element("e", "&lt;", NanoXmlFlags::CData)->ToXmlString(), "<e>&lt;</e>\r\n");
}

TEST(NanoXmlWriter, DisplayFormShowsLinkTargetsAndEndsOnCycles)
{
    NanoXML target("t", "T", 0);
    NanoXML root("r", "", 0);
    NanoXML* reference = root.NewChild("ref", "/t", 0);
    // The links in this test point to local variables and even to the root, so an element must not
    // own what it links to.
    reference->link = &target;
    EXPECT_EQ(root.ToXmlString(), "<r>\r\n    <t>T</t>\r\n</r>\r\n");
    // A reference to its own ancestor is shown as the reference element.
    reference->link = &root;
    EXPECT_EQ(root.ToXmlString(), "<r>\r\n    <ref>/t</ref>\r\n</r>\r\n");
    // A loop of links ends at the last element before it repeats.
    NanoXML other("o", "", 0);
    // The chain now runs from ref to o and back to ref. Following it stops at o, which is shown in
    // place of ref.
    other.link = reference;
    reference->link = &other;
    EXPECT_EQ(root.ToXmlString(), "<r>\r\n    <o></o>\r\n</r>\r\n");
}

TEST(NanoXmlWriter, DeepTreesAreWrittenWithoutRecursion)
{
    NanoXML root("r", "", 0);
    NanoXML* element = &root;
    // The file form grows with the square of this number: three blanks a level, on the start and
    // end lines, come to about 27 million bytes at 3000. The parser's depth limit must also lie
    // above it, since the root takes one level more.
    const int depth = 3000;
    for (int i = 0; i < depth; ++i)
        element = element->NewChild("e", "", 0);
    element->text = "leaf";
    std::string written = root.Serialize(0, 0, 0);
    EXPECT_EQ(written.compare(written.size() - 4, 4, "</r>"), 0);
    NanoXML loaded;
    std::size_t length = written.size();
    loaded.Parse(written.data(), false, length, 0, 0);
    // The parsed element itself becomes r and is not counted, which leaves the 3000 nested ones; a
    // smaller number would mean that parsing stopped early.
    EXPECT_EQ(loaded.CountDescendants(), static_cast<std::size_t>(depth));
    std::string shown = root.ToXmlString();
    EXPECT_NE(shown.find("<e>leaf</e>"), std::string::npos);
}

}  // namespace
