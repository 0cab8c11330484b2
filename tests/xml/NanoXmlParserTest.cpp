// The XML parser: exact trees and stop offsets for the tokenizer's rules,
// LoadFile with its log lines, IsXmlFile, the nesting limit, source-file
// indices, and cross-checks against the slow reference model.
#include "ReferenceXmlParser.h"
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"
#include "xml/XmlTokenizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <cctype>
#include <cstring>
#include <thread>

using xmltest::Describe;
using xmltest::ParseText;

namespace {

struct ParseCase {
    const char* name;
    std::string input;
    uint32_t startState;
    bool keep;
    const char* tree;        // Describe() of the element parsed into
    std::size_t result;      // parse result, or npos when not pinned
};

constexpr std::size_t kAny = std::string::npos;

const ParseCase kParseCases[] = {
    {"raw entity text", "<a>x &gt; y</a>", 0, false, "a'x &gt; y'", 15},
    {"bare greater-than kept", "<a>1 > 0</a>", 0, false, "a'1 > 0'", kAny},
    {"quoted attribute values", "<a b=\"x>y\" c='1'/>", 0, false, "a[b=x>y c=1]", 18},
    {"attribute without value joins the next name", "<a b c=1>", 0, false, "a[bc=1]", kAny},
    {"unquoted values", "<a b=1 c=2/>", 0, false, "a[b=1 c=2]", kAny},
    {"no blank between attributes", "<a b=\"x\"c=\"y\"/>", 0, false, "a[b=x c=y]", kAny},
    {"apostrophe after backslash stays in the value", "<a b='it\\'s'/>", 0, false, "a[b=it\\'s]", kAny},
    {"first of two same-named attributes wins", "<a x=\"1\" x=\"2\"/>", 0, false, "a[x=1]", kAny},
    {"empty first value lets a second record in", "<a x=\"\" x=\"2\"/>", 0, false, "a[x= x=2]", kAny},
    {"text after a child stays in its position", "<a> x <b/> y </a>", 0, false, "a'x'(b,'y')", kAny},
    {"text around a child kept as text children", "<a> x <b/> y </a>", 0, true, "a('x',b,'y')", kAny},
    {"text before the first child and after each child", "<a>t<b/>u<c/>v</a>", 0, false, "a't'(b,'u',c,'v')", kAny},
    {"text segments before the first child joined", "<a>t<!-- c -->u<b/></a>", 0, false, "a'tu'(b)", kAny},
    {"blank text after a child is no text child", "<a>\r\n <b/>\r\n <c/>\r\n</a>", 0, false, "a(b,c)", kAny},
    {"mixed content", "<P>one <B>two</B> three <I>four</I>.</P>", 0, false, "P'one'(B'two','three',I'four','.')", kAny},
    {"text after a child in a nested child", "<a><b><c/>x</b>y</a>", 0, false, "a(b(c,'x'),'y')", kAny},
    {"CDATA after a child", "<a>t<b/><![CDATA[<x> ]]>y</a>", 0, false, "a't'(b,'<x> '#4,'y')", kAny},
    {"CDATA before the first child marks the element", "<a><![CDATA[x]]><b/>y</a>", 0, false, "a'x'#4(b,'y')", kAny},
    {"text after a child split by a comment", "<a><b/>x<!-- c -->y</a>", 0, false, "a(b,'x','y')", kAny},
    {"text after a child cut by the end of the data", "<a><b/> x ", 0, false, "a(b,' x ')", kAny},
    {"quotes in content are text", "<a>say \"hi\"</a>", 0, false, "a'say \"hi\"'", kAny},
    {"CDATA", "<a><![CDATA[<b>]]></a>", 0, false, "a'<b>'#4", kAny},
    {"CDATA trimmed at the end tag", "<a><![CDATA[ x ]]></a>", 0, false, "a'x'#4", kAny},
    {"CDATA ends at its own ]]>", "<a>x<![CDATA[1]]]]><![CDATA[>2]]>y</a>", 0, false, "a'x1]]>2y'#4", kAny},
    {"CDATA kept as text children", "<a><![CDATA[x]]>y</a>", 0, true, "a('x'#4,'y')", kAny},
    {"comment in content", "<a><!-- x > y --><b/></a>", 0, false, "a(b)", kAny},
    {"apostrophe in a comment", "<a><!-- it's --><b/></a>", 0, false, "a(b)", kAny},
    {"comment before the document element", "<!-- x > y --><r/>", 0, false, "r", kAny},
    {"declaration and DOCTYPE skipped", "<?xml version=\"1.0\"?><!DOCTYPE r><r/>", 0, false, "r", kAny},
    {"processing instruction in content", "<a><?pi x?>t</a>", 0, false, "a't'", kAny},
    {"mismatched end tag ends the child", "<a><b></c></a>", 0, false, "a(b)", 14},
    {"the '>' of a broken end tag is dropped", "<a><b></c >x</a>", 0, false, "a(b,'x')", kAny},
    {"apostrophe after a child", "<a><b/>it's</a>", 0, false, "a(b,'it's')", kAny},
    {"]]> in content", "<a>x]]>y</a>", 0, false, "a'x]]>y'", kAny},
    {"the writer's byte references read back as bytes",
     "<a b=\"&#xE4;&#xe4;\">&#xFC; &#x7F; &#xfc; &#252; &#xFC</a>", 0, false,
     "a[b=\xE4&#xe4;]'\xFC &#x7F; &#xfc; &#252; &#xFC'", kAny},
    {"byte references stay as they are in CDATA", "<a><![CDATA[&#xFC;]]></a>", 0, false, "a'&#xFC;'#4", kAny},
    {"VT and FF trimmed at token edges", "<a>\vx\v y</a>", 0, false, "a'x y'", kAny},
    {"zero byte ends the data", std::string("<r><a>x</a>\0<b/></r>", 20), 0, false, "r(a'x')", 11},
    {"truncated document", "<a><b><c>", 0, false, "a(b(c))", 9},
    {"data ends in content: text untrimmed", "<a> x ", 0, false, "a' x '", 6},
    {"data ends after '<'", "<a>x <", 0, false, "a'x <'", 6},
    {"root end-tag mismatch", "<a></b>", 0, false, "a", 6},
    {"no '>' after the end-tag name", "<a></a x>", 0, false, "a", 8},
    {"stop offset is the root's '>'", "<a/>\n", 0, false, "a", 3},
    {"long names end at each markup byte",
     "<document-element-name><child-element-name-of-32-bytes attribute-name-over-16=\"1\"/>"
     "<child-element-name-of-32-bytes>x</child-element-name-of-32-bytes></document-element-name>",
     0, false,
     "document-element-name(child-element-name-of-32-bytes[attribute-name-over-16=1],"
     "child-element-name-of-32-bytes'x')",
     kAny},
    {"a control byte continues a long name", "<r><long-element-name-\x01-more/></r>", 0, false,
     "r(long-element-name-\\x01-more)", kAny},
    {"first of two same-named attributes wins also among many",
     [] {
         std::string data = "<a";
         for (int i = 0; i < 20; ++i)
             data += " x" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
         return data + " x3=\"again\" x19=\"again\" y=\"\"/>";
     }(),
     0, false,
     "a[x0=0 x1=1 x2=2 x3=3 x4=4 x5=5 x6=6 x7=7 x8=8 x9=9 x10=10 x11=11 x12=12 x13=13 x14=14 x15=15 x16=16 "
     "x17=17 x18=18 x19=19 y=]",
     kAny},
    {"content parse of a constructor", "x<b/>y", 10, false, "'x'(b,'y')", kAny},
    {"content parse stops at an end tag that is not its own", "x</>y", 10, false, "'x'", 4},
};

class ParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, ExactTree)
{
    const ParseCase& c = GetParam();
    std::size_t result = 0;
    auto root = ParseText(c.input, c.startState, c.keep, &result);
    EXPECT_EQ(Describe(*root), c.tree);
    if (c.result != kAny) {
        EXPECT_EQ(result, c.result);
    }
    // The slow model agrees, down to the stop offset.
    NanoXML model;
    std::size_t modelResult = reference::Parse(&model, c.input.data(), c.keep, c.input.size(), 0, c.startState,
                                               NanoXmlSourceFiles::LastIndex());
    EXPECT_EQ(reference::TreeDifference(*root, model, true), "");
    EXPECT_EQ(result, modelResult);
}

std::string CaseName(const ::testing::TestParamInfo<ParseCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Parser, ParseCases, ::testing::ValuesIn(kParseCases), CaseName);

TEST(XmlTokenizer, TokenBoundaries)
{
    struct Case {
        std::string input;
        const char* tokens;  // the tokens handed out, between bars
    } cases[] = {
        {"<a b=\"x y\">t'u</a>.", "||<|a| |b|=|\"x y\"||>|t'u|<|/|a|>|"},
        {"<a c='it\\'s'/>.", "||<|a| |c|=|'it\\'s'||/|>|"},
        {"<![CDATA[x]]>.", "||<|![CDATA[|x]]|>|"},
        {"a\v b", "|a\v| |"},
    };
    for (const Case& c : cases) {
        XmlTokenizer tokenizer;
        std::string tokens = "|";
        std::string out;
        for (char byte : c.input)
            if (tokenizer.PutChar(byte, out))
                tokens += out + "|";
        EXPECT_EQ(tokens, c.tokens) << c.input;
    }
    XmlTokenizer tokenizer;
    std::string out;
    tokenizer.PutChar('a', out);
    tokenizer.LeaveTag();
    tokenizer.PutChar('"', out);  // outside a tag a quote is text
    EXPECT_EQ(tokenizer.TakeToken(), "a\"");
    EXPECT_EQ(tokenizer.token, "");
    tokenizer.PutChar('<', out);
    EXPECT_TRUE(tokenizer.inTag);
    tokenizer.Reset();
    EXPECT_EQ(tokenizer.state, XmlTokenizer::Text);
    EXPECT_EQ(tokenizer.previous, 0);
    EXPECT_TRUE(tokenizer.inTag);  // Reset leaves the tag flag
}

TEST(NanoXmlParser, ConstructorModes)
{
    NanoXML asText("a", "<b/>", 0);
    EXPECT_EQ(Describe(asText), "a'<b/>'");
    NanoXML parsed("a", " x <b c='1'/> y ", 1);
    EXPECT_EQ(Describe(parsed), "a'x'(b[c=1],' y ')");  // the last segment ends with the data: untrimmed
    NanoXML kept("a", " x <b/>y</a>", 2);
    EXPECT_EQ(Describe(kept), "a('x',b,'y')");
    NanoXML otherMode("a", "<b/>", 7);
    EXPECT_EQ(Describe(otherMode), "a(b)");
    NanoXML byFlag("a", "<b/>", true);
    EXPECT_EQ(Describe(byFlag), "a(b)");
    NanoXML byFlagText("a", "<b/>", false);
    EXPECT_EQ(Describe(byFlagText), "a'<b/>'");
    // Elements made by a constructor's parse get the current source-file index.
    EXPECT_EQ(parsed.children[0]->GetSourceFileCount(), 1u);
    EXPECT_EQ(parsed.children[0]->GetSourceFileIndex(0), NanoXmlSourceFiles::LastIndex());
}

TEST(NanoXmlParser, ParseArgumentsOutsideTheData)
{
    NanoXML element;
    std::string data = "<a/>";
    std::size_t length = data.size();
    EXPECT_EQ(element.Parse(nullptr, false, length, 2, 0), 2u);
    EXPECT_EQ(element.Parse(data.data(), false, length, 9, 0), 9u);
    std::size_t zero = 0;
    EXPECT_EQ(element.Parse(data.data(), false, zero, 0, 0), 0u);
    std::string leadingZero("\0<a/>", 5);
    std::size_t five = 5;
    EXPECT_EQ(element.Parse(leadingZero.data(), false, five, 1, 0), 1u);
    EXPECT_EQ(element.Parse(data.data(), false, length, 0, 7), 0u);  // no such state
    EXPECT_EQ(Describe(element), "");
}

TEST(NanoXmlParser, ResultTellsWhetherAndWhereTheOutermostElementWasClosed)
{
    using Status = NanoXmlParseStatus;
    const struct {
        const char* name;
        std::string input;
        uint32_t startState;
        Status status;
        uint32_t state;  // of the innermost level: a '>' as the last byte is not handed out yet
        uint64_t offset;
    } cases[] = {
        {"empty-element tag as the last bytes", "<a/>", 0, Status::Complete, 13, 4},
        {"end tag as the last bytes", "<a><b/></a>", 0, Status::Complete, 13, 11},
        {"blanks inside the end tag", "<a></a  >", 0, Status::Complete, 13, 9},
        {"bytes after the end tag", "<a></a>\r\n", 0, Status::Complete, 200, 6},
        {"zero byte after the end tag", std::string("<a></a>\0<b>", 11), 0, Status::Complete, 13, 7},
        {"cut inside a child", "<a><b></b>", 0, Status::DataEnded, 13, 10},
        {"cut inside the end tag", "<a></a", 0, Status::DataEnded, 12, 6},
        {"cut before the end tag's '>'", "<a></a ", 0, Status::DataEnded, 13, 7},
        {"end-tag mismatch at the outermost level", "<a></b>", 0, Status::EndTagMismatch, 201, 6},
        {"no '>' after the end-tag name", "<a></a x>", 0, Status::EndTagUnclosed, 255, 8},
        {"a child's mismatched end tag takes the outermost one", "<a><b></a>", 0, Status::EndTagMismatch, 10, 10},
        {"a child's mismatched end tag in a closed document", "<a><b></c></a>", 0, Status::EndTagMismatch, 13, 14},
        {"a child's end tag without '>'", "<a><b></b x></a>", 0, Status::EndTagUnclosed, 13, 16},
        {"content parse run to its end", "x<b/>", 10, Status::DataEnded, 13, 5},
    };
    for (const auto& c : cases) {
        NanoXML root;
        NanoXmlParseResult result;
        std::size_t length = c.input.size();
        std::size_t end = root.Parse(c.input.data(), false, length, 0, c.startState, result);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.Description();
        EXPECT_EQ(result.Complete(), c.status == Status::Complete) << c.name;
        EXPECT_EQ(static_cast<bool>(result), c.status == Status::Complete) << c.name;
        EXPECT_TRUE(result.Parsed()) << c.name;
        EXPECT_FALSE(result.DepthExceeded()) << c.name;
        EXPECT_EQ(result.state, c.state) << c.name;
        EXPECT_EQ(result.offset, c.offset) << c.name;
        EXPECT_EQ(result.offset, end) << c.name;  // the same offset as the return value
    }
}

// A parse that stops early lists the elements whose end tag (or "/>") it
// did not read, innermost first: an element closed by the data's very last
// byte is whole, and a complete document lists none.
TEST(NanoXmlParser, AnEarlyStopListsTheElementsLeftUnclosed)
{
    const struct {
        const char* name;
        std::string input;
        const char* unclosed; // names, innermost first
    } cases[] = {
        {"cut after a start tag", "<a><b>", "b a"},
        {"cut between two children", "<a><b></b> ", "a"},
        {"cut right after a child's end tag", "<a><b></b>", "a"},
        {"cut right after an empty child", "<a><b/>", "a"},
        {"cut before the '>' of a child's end tag", "<a><b></b", "b a"},
        {"complete", "<a><b></b></a>", ""},
        {"complete, blanks after it", "<a><b></b></a>\n", ""},
    };
    for (const auto& c : cases) {
        NanoXML root;
        NanoXmlParseResult result;
        std::size_t length = c.input.size();
        root.Parse(c.input.data(), false, length, 0, 0, result);
        std::string names;
        for (const NanoXML* element : result.unclosed) {
            names += (names.empty() ? "" : " ") + element->GetName().str();
        }
        EXPECT_EQ(names, c.unclosed) << c.name;
    }
}

TEST(NanoXmlParser, ResultOfAParseThatReadNothing)
{
    std::string data = "<a/>";
    std::size_t length = data.size();
    std::size_t zero = 0;
    const struct {
        const char* name;
        const char* data;
        const std::size_t& length;
        std::size_t position;
        uint32_t startState;
    } cases[] = {
        {"null data", nullptr, length, 2, 0},
        {"position past the end", data.data(), length, 9, 0},
        {"no bytes", data.data(), zero, 0, 0},
        {"unknown start state", data.data(), length, 0, 7},
    };
    for (const auto& c : cases) {
        NanoXML root;
        NanoXmlParseResult result;
        result.status = NanoXmlParseStatus::Complete;  // overwritten by the call
        EXPECT_EQ(root.Parse(c.data, false, c.length, c.position, c.startState, result), c.position) << c.name;
        EXPECT_EQ(result.status, NanoXmlParseStatus::NoData) << c.name;
        EXPECT_EQ(result.offset, c.position) << c.name;
        EXPECT_FALSE(result.Parsed()) << c.name;
        EXPECT_STREQ(result.Description(), "no data was parsed") << c.name;
    }
}

TEST(NanoXmlParser, CallbackSeesEveryCompletedChildInnermostFirst)
{
    NanoXML root;
    std::vector<std::string> seen;
    root.SetElementCallback([&](NanoXML* element) { seen.push_back(element->name.str()); });
    std::string data = "<r><a><b/><c>t</c></a><d/></r>";
    std::size_t length = data.size();
    root.Parse(data.data(), false, length, 0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "a", "d"}));
    // Every element got a copy of the callback.
    EXPECT_TRUE(static_cast<bool>(root.children[0]->children[0]->callback));
}

// A completed element keeps no spare room in its lists, whatever number of
// children and attributes it has; a later append still grows the list.
TEST(NanoXmlParser, CompletedElementsHoldListsOfTheirExactSize)
{
    for (int count : {1, 2, 3, 5, 9}) {
        SCOPED_TRACE(count);
        std::string data = "<r><a";
        for (int i = 0; i < count; ++i)
            data += " x" + std::to_string(i) + "='" + std::to_string(i) + "'";
        data += ">";
        for (int i = 0; i < count; ++i)
            data += "<c" + std::to_string(i) + "/>";
        data += "</a></r>";
        NanoXML root;
        std::size_t length = data.size();
        root.Parse(data.data(), false, length, 0, 0);
        ASSERT_EQ(root.GetChildCount(), 1u);
        NanoXML* a = root.children[0];  // the root took the document element "r"
        ASSERT_EQ(a->children.size(), std::size_t(count));
        EXPECT_EQ(a->children.capacity(), a->children.size());
        EXPECT_EQ(a->attributes.capacity(), a->attributes.size());
        if (count == 1) {
            // A list of one item keeps it in its own word: no storage to give back.
            NanoXML* child = a->children[0];
            NanoXmlAttribute* attribute = a->attributes[0];
            std::size_t bytes = 0;
            EXPECT_EQ(a->children.TakeStorage(bytes), nullptr);
            EXPECT_EQ(a->attributes.TakeStorage(bytes), nullptr);
            a->children.push_back(child);
            a->attributes.push_back(attribute);
        }
        EXPECT_EQ(a->GetAttribute("x" + std::to_string(count - 1)), std::to_string(count - 1));
        EXPECT_EQ(a->children[std::size_t(count - 1)]->name, "c" + std::to_string(count - 1));
        a->NewChild("more", "");
        EXPECT_EQ(a->GetChild(std::size_t(count))->name, "more");
    }
}

// Text children are children like any other: they know their parent and
// carry a copy of its callback, in both text modes.
TEST(NanoXmlParser, TextChildrenHaveTheirParentAndItsCallback)
{
    for (const bool keep : {false, true}) {
        NanoXML root;
        root.SetElementCallback([](NanoXML*) {});
        const std::string data = "<r>s<a/>x<?p?>y<![CDATA[z]]></r>";
        std::size_t length = data.size();
        root.Parse(data.data(), keep, length, 0, 0);
        ASSERT_GE(root.GetChildCount(), 3u) << keep;
        for (const NanoXML* child : root.GetChildren()) {
            EXPECT_EQ(child->GetParent(), &root) << keep << " '" << child->text << "'";
            EXPECT_TRUE(static_cast<bool>(child->callback)) << keep << " '" << child->text << "'";
        }
    }
}

TEST(NanoXmlParser, CallbackAlsoForElementsCutByTheEndOfTheData)
{
    NanoXML root;
    std::vector<std::string> seen;
    root.SetElementCallback([&](NanoXML* element) { seen.push_back(element->name.str()); });
    std::string data = "<r><a><b>";
    std::size_t length = data.size();
    root.Parse(data.data(), false, length, 0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a"}));
}

// A callback may rename an open element (here to a name no end tag can
// repeat); its end tag is then checked against the new name, also for an
// element whose callback is gone by the time it ends.
TEST(NanoXmlParser, AnElementRenamedByACallbackIsClosedByItsNewName)
{
    struct Case {
        const char* data;
        int levelsUp;        // from the completed "c" to the element renamed
        bool dropCallback;   // the renamed element's own callback is removed
    } cases[] = {
        {"<r> <a> <c/></a b>u</r>", 1, false},
        {"<r> <a> <b> <c/></b>t</a b>u</r>", 2, true},
        {"<r><a><b><c/></b>t</a b>u</r>", 2, true},
    };
    for (const Case& c : cases) {
        NanoXML root;
        root.SetElementCallback([&](NanoXML* element) {
            if (element->name != "c")
                return;
            NanoXML* renamed = element;
            for (int i = 0; i < c.levelsUp; ++i)
                renamed = renamed->parent;
            renamed->name.assign("a b");
            if (c.dropCallback)
                renamed->callback = nullptr;
        });
        std::string data = c.data;
        std::size_t length = data.size();
        NanoXmlParseResult result;
        root.Parse(data.data(), false, length, 0, 0, result);
        // "</a" does not close "a b": the parse goes on in "r" after the
        // broken end tag, which keeps the rest as text.
        ASSERT_EQ(root.GetChildCount(), 2u) << c.data;
        EXPECT_EQ(root.children[0]->name, "a b") << c.data;
        EXPECT_EQ(root.children[1]->text, "b>u") << c.data;
    }
}

// ---- LoadFile ------------------------------------------------------------------------

TEST(NanoXmlLoadFile, ReadsTheFileAndLogsTheParsedLength)
{
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("doc.xml");
    xmltest::WriteFile(path, "<?xml version=\"1.0\"?>\r\n<r a=\"1\"><b>x</b></r>\r\n");
    NanoXML::TakeLog();
    NanoXML root;
    ASSERT_TRUE(root.LoadFile(path.c_str()));
    EXPECT_EQ(Describe(root), "r[a=1](b'x')");
    EXPECT_EQ(NanoXML::TakeLog(), "Parsed data length: 43\r\n");  // the offset of the root's '>'
    std::size_t count = NanoXmlSourceFiles::Count();
    EXPECT_EQ(NanoXmlSourceFiles::Get(count - 1), path);
    EXPECT_EQ(GetSourceFileName(static_cast<uint16_t>(count - 1)), path);
    EXPECT_EQ(root.children[0]->GetSourceFileIndex(0), NanoXmlSourceFiles::LastIndex());
    EXPECT_EQ(root.GetSourceFileCount(), 0u);  // the root gets no index
}

TEST(NanoXmlLoadFile, FileEndingAtTheRootsGreaterThanLogsItsSize)
{
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("doc.xml");
    xmltest::WriteFile(path, "<r><b/></r>");
    NanoXML::TakeLog();
    NanoXML root;
    NanoXmlParseResult result;
    ASSERT_TRUE(root.LoadFile(path.c_str(), false, result));
    EXPECT_EQ(NanoXML::TakeLog(), "Parsed data length: 11\r\n");
    EXPECT_TRUE(result.Complete());
    EXPECT_EQ(result.offset, 11u);

    // A file cut off is read as far as it goes, and the result tells.
    xmltest::WriteFile(path, "<r><b/></r");
    NanoXML cut;
    ASSERT_TRUE(cut.LoadFile(path.c_str(), false, result));
    EXPECT_EQ(Describe(cut), "r(b)");
    EXPECT_EQ(result.status, NanoXmlParseStatus::DataEnded);
    EXPECT_STREQ(result.Description(), "the data ended before the document element was closed");
    EXPECT_EQ(result.offset, 10u);
    NanoXML::TakeLog();
}

TEST(NanoXmlLoadFile, ResultOfAFileThatWasNotRead)
{
    xmltest::TemporaryFolder folder;
    std::string empty = folder.File("empty.xml");
    xmltest::WriteFile(empty, "");
    const struct {
        const char* name;
        const char* path;
        NanoXmlParseStatus status;
        const char* description;
    } cases[] = {
        {"missing file", "/nonexistent/quarvel/doc.xml", NanoXmlParseStatus::FileNotOpened,
         "the file could not be opened"},
        {"null path", nullptr, NanoXmlParseStatus::FileNotOpened, "the file could not be opened"},
        {"empty file", empty.c_str(), NanoXmlParseStatus::FileNotRead,
         "the file is empty or could not be read completely"},
    };
    for (const auto& c : cases) {
        NanoXML root;
        NanoXmlParseResult result;
        result.status = NanoXmlParseStatus::Complete;  // overwritten by the call
        EXPECT_FALSE(root.LoadFile(c.path, false, result)) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.offset, 0u) << c.name;
        EXPECT_FALSE(result.Parsed()) << c.name;
        EXPECT_STREQ(result.Description(), c.description) << c.name;
    }
    NanoXML::TakeLog();
}

TEST(NanoXmlLoadFile, MissingFileLogsPathAndTime)
{
    NanoXML::TakeLog();
    NanoXML root;
    EXPECT_FALSE(root.LoadFile("/nonexistent/quarvel/doc.xml"));
    std::string log = NanoXML::TakeLog();
    // "File not open:" path ":" then the time as "%Y-%m-%d %H:%M:%S".
    const std::string head = "File not open:/nonexistent/quarvel/doc.xml:";
    const std::string tail = "\r\nParsed data length: 0\r\n";
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    ASSERT_EQ(log.size(), head.size() + shape.size() + tail.size()) << log;
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_EQ(log.substr(head.size() + shape.size()), tail);
    for (std::size_t i = 0; i < shape.size(); ++i) {
        char c = log[head.size() + i];
        EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(c)) != 0 : c == shape[i]) << log;
    }
}

TEST(NanoXmlLoadFile, EmptyFileIsNotRead)
{
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("empty.xml");
    xmltest::WriteFile(path, "");
    std::size_t before = NanoXmlSourceFiles::Count();
    NanoXML::TakeLog();
    NanoXML root;
    EXPECT_FALSE(root.LoadFile(path.c_str()));
    EXPECT_EQ(NanoXML::TakeLog(), "Parsed data length: 0\r\n");
    EXPECT_EQ(NanoXmlSourceFiles::Count(), before);
}

TEST(NanoXmlLoadFile, WidePath)
{
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("wide.xml");
    xmltest::WriteFile(path, "<r/>");
    std::wstring wide(path.begin(), path.end());
    NanoXML root;
    EXPECT_TRUE(root.LoadFile(wide.c_str()));
    EXPECT_EQ(root.name, "r");
    NanoXML::TakeLog();
    // The form with a result, keeping text as children.
    xmltest::WriteFile(path, "<r>a<b/>c</r>");
    NanoXML kept;
    NanoXmlParseResult result;
    EXPECT_TRUE(kept.LoadFile(wide.c_str(), true, result));
    EXPECT_EQ(Describe(kept), "r('a',b,'c')");
    EXPECT_TRUE(result.Complete());
    NanoXML::TakeLog();
    // A unit that stands for no byte makes the path unopenable.
    std::wstring unrepresentable = wide + L"\x263A";
    EXPECT_FALSE(root.LoadFile(unrepresentable.c_str()));
    EXPECT_NE(NanoXML::TakeLog().find("File not open:" + path + ":"), std::string::npos);
}

TEST(NanoXmlLoadFile, SecondFileAddsToTheSameElement)
{
    xmltest::TemporaryFolder folder;
    xmltest::WriteFile(folder.File("one.xml"), "<r><a/></r>");
    xmltest::WriteFile(folder.File("two.xml"), "<s x=\"1\"><b/></s>");
    NanoXML root;
    ASSERT_TRUE(root.LoadFile(folder.File("one.xml").c_str()));
    ASSERT_TRUE(root.LoadFile(folder.File("two.xml").c_str()));
    EXPECT_EQ(Describe(root), "s[x=1](a,b)");
    EXPECT_NE(root.children[0]->GetSourceFileIndex(0), root.children[1]->GetSourceFileIndex(0));
}

TEST(NanoXmlLoadFile, NestingDeeperThanTheLimitStopsTheParse)
{
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("deep.xml");
    const std::size_t depth = 100000;
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "<e>";
    for (std::size_t i = 0; i < depth; ++i)
        text += "</e>";
    xmltest::WriteFile(path, text);
    NanoXML::TakeLog();
    auto root = std::make_unique<NanoXML>();
    NanoXmlParseResult result;
    EXPECT_FALSE(root->LoadFile(path.c_str(), false, result));
    std::string log = NanoXML::TakeLog();
    EXPECT_NE(log.find("NanoXML::Parse error: nesting deeper than 4096 elements at offset "), std::string::npos)
        << log;
    EXPECT_TRUE(result.DepthExceeded());
    EXPECT_TRUE(result.Parsed());
    EXPECT_EQ(result.offset, 4096u * 3 + 2);  // the '>' that ended the name of the 4097th element
    std::size_t levels = 1;
    for (const NanoXML* e = root.get(); !e->children.empty(); e = e->children[0])
        ++levels;
    EXPECT_EQ(levels, NanoXML::MaxDepth);
    root.reset();  // frees 4096 levels without recursion

    // Exactly the limit is fine.
    text.clear();
    for (std::size_t i = 0; i < NanoXML::MaxDepth; ++i)
        text += "<e>";
    for (std::size_t i = 0; i < NanoXML::MaxDepth; ++i)
        text += "</e>";
    xmltest::WriteFile(path, text);
    NanoXML limit;
    EXPECT_TRUE(limit.LoadFile(path.c_str(), false, result));
    EXPECT_TRUE(result.Complete());
    EXPECT_EQ(limit.CountDescendants(), NanoXML::MaxDepth - 1);
}

// A broken end tag anywhere leaves a tree that is not the document: the load
// is refused with a line that says where, in the file and in memory alike. A
// document cut off by the end of the file is still read as far as it goes.
TEST(NanoXmlLoadFile, ABrokenEndTagAnywhereRefusesTheDocumentWithItsPosition)
{
    using Status = NanoXmlParseStatus;
    const struct {
        const char* name;
        const char* text;
        Status status;
        const char* message;  // empty for a load that is not refused
        uint64_t parsed;      // the logged "Parsed data length"
    } cases[] = {
        {"child closed by another name", "<r>\n  <a>x</b>\n</r>\n", Status::EndTagMismatch,
         "an end tag names another element than the one it closes (element \"a\", line 2, column 10, offset 13)",
         18},
        {"child's end tag without '>'", "<r><a></a x></r>\n", Status::EndTagUnclosed,
         "an end tag is not closed by '>' (element \"a\", line 1, column 12, offset 11)", 15},
        {"the first of two is told", "<r>\n<a></b>\n<c></d>\n</r>\n", Status::EndTagMismatch,
         "an end tag names another element than the one it closes (element \"a\", line 2, column 7, offset 10)",
         23},
        {"document element closed by another name", "<A></B>", Status::EndTagMismatch,
         "an end tag names another element than the one it closes (element \"A\", line 1, column 7, offset 6)", 6},
        {"a name from the file is shown escaped", "<r><a\x01\x02>x</b></r>", Status::EndTagMismatch,
         "an end tag names another element than the one it closes (element \"a\\x01\\x02\", line 1, column 13, "
         "offset 12)",
         17},
        {"cut off", "<r><a>x</a>", Status::DataEnded, "", 11},
    };
    xmltest::TemporaryFolder folder;
    const std::string path = folder.File("broken.xml");
    for (const auto& c : cases) {
        xmltest::WriteFile(path, c.text);
        NanoXML::TakeLog();
        NanoXML root;
        NanoXmlParseResult result;
        const bool refused = *c.message != 0;
        EXPECT_EQ(root.LoadFile(path.c_str(), false, result), !refused) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.Refused(), refused) << c.name;
        EXPECT_TRUE(result.Parsed()) << c.name;
        const std::string parsedLine = "Parsed data length: " + std::to_string(c.parsed) + "\r\n";
        if (refused) {
            EXPECT_EQ(result.Message(), c.message) << c.name;
            EXPECT_EQ(NanoXML::TakeLog(), "NanoXML::Parse error: " + std::string(c.message) + "\r\n" + parsedLine)
                << c.name;
        } else {
            EXPECT_EQ(result.Message(), result.Description()) << c.name;
            EXPECT_EQ(NanoXML::TakeLog(), parsedLine) << c.name;
        }
        // The same bytes in memory give the same outcome and line.
        NanoXML inMemory;
        NanoXmlParseResult memoryResult;
        const std::string text = c.text;
        const std::size_t length = text.size();
        inMemory.Parse(text.data(), false, length, 0, 0, memoryResult);
        EXPECT_EQ(memoryResult.status, c.status) << c.name;
        EXPECT_EQ(memoryResult.Message(), result.Message()) << c.name;
        EXPECT_EQ(NanoXML::TakeLog(), refused ? "NanoXML::Parse error: " + std::string(c.message) + "\r\n" : "")
            << c.name;
    }
}

// Elements and attributes cost memory a few times the bytes that state them;
// a document that asks for far more than a real one of its size is refused
// before it is built, with a line. Real documents of the same size load.
TEST(NanoXmlParser, ADocumentThatAsksForFarMoreMemoryThanItsSizeIsRefused)
{
    auto repeat = [](const std::string& piece, std::size_t count) {
        std::string out;
        out.reserve(piece.size() * count);
        for (std::size_t i = 0; i < count; ++i)
            out += piece;
        return out;
    };
    const struct {
        const char* name;
        std::string text;
        NanoXmlParseStatus status;
        const char* element = "r";  // the open element where the parse stops
    } cases[] = {
        // 240 KB holding 60,000 elements (7 MB of them).
        {"empty elements", "<r>" + repeat("<a/>", 60000) + "</r>", NanoXmlParseStatus::BudgetExceeded},
        // 1 MB holding one element with 200,000 attributes (13 MB of them).
        {"attributes", "<r" + repeat(" a=\"\"", 200000) + "/>", NanoXmlParseStatus::BudgetExceeded},
        // 880 KB holding 20,000 elements of eight attributes each (13 MB of them).
        {"elements with attributes", "<r>" + repeat("<a b='' c='' d='' e='' f='' g='' h='' i=''/>", 20000) + "</r>",
         NanoXmlParseStatus::BudgetExceeded, "a"},
        // 240 KB holding 60,000 text children between processing instructions.
        {"text children", "<r><a/>" + repeat("x<?>", 60000) + "</r>", NanoXmlParseStatus::BudgetExceeded},
        // Shapes of real description files: far below the budget at any size.
        {"ARXML-like references",
         "<r>\n" + repeat("  <I-SIGNAL-REF DEST=\"I-SIGNAL\">/Signals/Speed</I-SIGNAL-REF>\n", 50000) + "</r>",
         NanoXmlParseStatus::Complete},
        {"ODX-like parameters",
         "<r>" + repeat("<PARAM SEMANTIC=\"DATA\" xsi:type=\"VALUE\"><SHORT-NAME>speed</SHORT-NAME>"
                        "<BYTE-POSITION>2</BYTE-POSITION></PARAM>",
                        50000) +
             "</r>",
         NanoXmlParseStatus::Complete},
    };
    for (const auto& c : cases) {
        NanoXML::TakeLog();
        NanoXML root;
        NanoXmlParseResult result;
        const std::size_t length = c.text.size();
        root.Parse(c.text.data(), false, length, 0, 0, result);
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.Message();
        const std::string log = NanoXML::TakeLog();
        if (c.status != NanoXmlParseStatus::BudgetExceeded) {
            EXPECT_EQ(log, "") << c.name;
            continue;
        }
        EXPECT_TRUE(result.Refused()) << c.name;
        EXPECT_GT(result.errorOffset, 0u) << c.name;
        EXPECT_LT(result.errorOffset, length) << c.name;
        EXPECT_EQ(result.errorOffset, result.offset) << c.name;
        EXPECT_EQ(log.rfind("NanoXML::Parse error: the document holds more elements and attributes than its size "
                            "warrants (element \"" + std::string(c.element) + "\", line 1, column ",
                            0),
                  0u)
            << c.name << ": " << log;
        EXPECT_NE(log.find(" bytes allowed for " + std::to_string(length) + " bytes of XML\r\n"), std::string::npos)
            << c.name << ": " << log;
    }
}

TEST(NanoXmlLoadFile, SourceFileIndexSaturatesAfter65535Files)
{
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("tiny.xml");
    xmltest::WriteFile(path, "<r><c/></r>");
    while (NanoXmlSourceFiles::Count() < 65535) {
        NanoXML root;
        ASSERT_TRUE(root.LoadFile(path.c_str()));
        if (NanoXmlSourceFiles::Count() % 4096 == 0)
            NanoXML::TakeLog();
    }
    NanoXML::TakeLog();
    NanoXML last;
    ASSERT_TRUE(last.LoadFile(path.c_str()));  // the 65536th path
    EXPECT_EQ(last.children[0]->GetSourceFileIndex(0), 65535);
    std::string log = NanoXML::TakeLog();
    EXPECT_NE(log.find("NanoXML::LoadFile warning: more than 65535 source files, index 65535 stored for " + path +
                       "\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(NanoXmlSourceFiles::Get(65535), path);
    EXPECT_EQ(NanoXmlSourceFiles::LastIndex(), 65535);
}

TEST(NanoXmlLoadFile, ChunkBoundariesInsideLongTokens)
{
    // Tokens longer than the read chunk: attribute value, CDATA, comment, text.
    std::string big(1500000, 'v');
    std::string text = "<?xml version=\"1.0\"?>\n<!-- " + std::string(1200000, 'c') + " -->\n<r a=\"" + big +
                       "\" b='x'>\n";
    for (int i = 0; i < 20000; ++i)
        text += "  <item id=\"" + std::to_string(i) + "\">value " + std::to_string(i) + "</item>\n";
    text += "  <data><![CDATA[" + std::string(1100000, ']') + ">x]]></data>\n";
    text += "  <t>" + std::string(1300000, 't') + " &lt; end</t>\n</r>\n";
    xmltest::TemporaryFolder folder;
    std::string path = folder.File("large.xml");
    xmltest::WriteFile(path, text);
    NanoXML loaded;
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    NanoXML model;
    reference::Parse(&model, text.data(), false, text.size(), 0, 0, NanoXmlSourceFiles::LastIndex());
    EXPECT_EQ(reference::TreeDifference(loaded, model, true), "");
    EXPECT_EQ(loaded.GetAttribute("a").size(), big.size());
    EXPECT_EQ(loaded.children.size(), 20002u);
}

// ---- IsXmlFile ---------------------------------------------------------------------------

TEST(NanoXmlIsXmlFile, LooksForTheDeclarationInTheFirst1024Bytes)
{
    xmltest::TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string content;
        bool xml;
    } cases[] = {
        {"declaration", "<?xml version=\"1.0\"?><r/>", true},
        {"upper case", "  <?XML version=\"1.0\"?>", true},
        {"within 1024 bytes", std::string(1019, ' ') + "<?xml", true},
        {"past 1024 bytes", std::string(1020, ' ') + "<?xml", false},
        {"zero byte before", std::string("a\0<?xml", 7), false},
        {"UTF-16", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12), false},
        {"no declaration", "<r/>", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        std::string path = folder.File("probe.xml");
        xmltest::WriteFile(path, c.content);
        EXPECT_EQ(NanoXML::IsXmlFile(path.c_str()), c.xml) << c.name;
    }
    EXPECT_FALSE(NanoXML::IsXmlFile(folder.File("missing.xml").c_str()));
    EXPECT_FALSE(NanoXML::IsXmlFile(nullptr));
}

// ---- Process-wide records from several threads -------------------------------------------------

TEST(NanoXmlProcessRecords, AppendsFromSeveralThreadsAreAllKept)
{
    NanoXML::TakeLog();
    std::size_t filesBefore = NanoXmlSourceFiles::Count();
    const int threads = 8;
    const int perThread = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) {
                NanoXmlLog::Append("line " + std::to_string(t) + "\r\n");
                NanoXmlSourceFiles::Add("file" + std::to_string(t));
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    std::string log = NanoXML::TakeLog();
    EXPECT_EQ(log.size(), static_cast<std::size_t>(threads * perThread) * std::string("line 0\r\n").size());
    EXPECT_EQ(NanoXmlSourceFiles::Count(), filesBefore + threads * perThread);
}

// A log scope keeps the lines of one call on one thread: two threads that
// append at the same time each take only their own lines; a scope opened in
// another joins it; what is not taken goes on to the process-wide log.
TEST(NanoXmlProcessRecords, LogScopesKeepTheLinesOfOneCall)
{
    NanoXML::TakeLog();
    NanoXmlLog::Append("before\r\n");
    const int threads = 4;
    const int perThread = 500;
    std::vector<std::string> taken(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &taken] {
            NanoXmlLogScope scope;
            for (int i = 0; i < perThread; ++i) {
                NanoXmlLog::Append("line " + std::to_string(t) + "\r\n");
            }
            taken[t] = NanoXML::TakeLog();
            NanoXmlLog::Append("left " + std::to_string(t) + "\r\n");
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t) {
        std::string expected;
        for (int i = 0; i < perThread; ++i)
            expected += "line " + std::to_string(t) + "\r\n";
        EXPECT_EQ(taken[t], expected) << "thread " << t;
    }
    {
        NanoXmlLogScope outer;
        NanoXmlLog::Append("outer\r\n");
        {
            NanoXmlLogScope inner;
            NanoXmlLog::Append("inner\r\n");
            EXPECT_EQ(NanoXmlLog::Copy(), "outer\r\ninner\r\n");
        }
        EXPECT_EQ(NanoXML::TakeLog(), "outer\r\ninner\r\n");
        NanoXmlLog::Append("kept\r\n");
    }
    const std::string log = NanoXML::TakeLog();
    EXPECT_EQ(log.rfind("before\r\n", 0), 0u) << log;
    for (int t = 0; t < threads; ++t)
        EXPECT_NE(log.find("left " + std::to_string(t) + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.size(), std::string("before\r\nkept\r\n").size() + threads * std::string("left 0\r\n").size());
    EXPECT_EQ(log.substr(log.size() - 6), "kept\r\n");
}

TEST(NanoXmlProcessRecords, ParsesOnSeveralThreads)
{
    xmltest::TemporaryFolder folder;
    const int threads = 6;
    std::vector<std::string> paths;
    for (int t = 0; t < threads; ++t) {
        std::string text = "<r>";
        for (int i = 0; i < 3000; ++i)
            text += "<e n=\"" + std::to_string(t) + "\">" + std::to_string(i) + "</e>";
        text += "</r>";
        paths.push_back(folder.File("doc" + std::to_string(t) + ".xml"));
        xmltest::WriteFile(paths.back(), text);
    }
    std::atomic<int> good{0};
    std::vector<std::unique_ptr<NanoXML>> roots(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            roots[t] = std::make_unique<NanoXML>();
            if (roots[t]->LoadFile(paths[t].c_str()) && roots[t]->children.size() == 3000)
                ++good;
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(good.load(), threads);
    // Trees made on other threads are freed here.
    roots.clear();
    NanoXML::TakeLog();
}

// ---- Cross-checks with the reference model ----------------------------------------------------------

const char kSample[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- don't touch -->\n"
    "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\">\n  <AR-PACKAGES>\n"
    "    <AR-PACKAGE UUID='u1'><SHORT-NAME>P</SHORT-NAME>\n"
    "      <DESC><L-2 L=\"EN\">a &amp; b &lt;c&gt; it's</L-2></DESC>\n"
    "      <X><![CDATA[<raw> ]] > ]]></X><?pi q?>\n"
    "      <REF DEST=\"I-SIGNAL\">/P/S</REF> tail > text\n"
    "    </AR-PACKAGE>\n  </AR-PACKAGES>\n</AUTOSAR>\n";

void ExpectSameAsModel(const std::string& input, uint32_t state, bool keep, const std::string& label)
{
    std::size_t result = 0;
    NanoXmlParseResult outcome;
    auto fast = ParseText(input, state, keep, &result, &outcome);
    NanoXML model;
    bool depthExceeded = false;
    std::size_t brokenEndTag = 0;
    std::size_t modelResult = reference::Parse(&model, input.data(), keep, input.size(), 0, state,
                                               NanoXmlSourceFiles::LastIndex(), &depthExceeded, &brokenEndTag);
    ASSERT_EQ(reference::TreeDifference(*fast, model, true), "") << label;
    ASSERT_EQ(result, modelResult) << label;
    // The first end tag that closed its element wrongly is reported, where the model found it.
    const bool broken = outcome.status == NanoXmlParseStatus::EndTagMismatch ||
                        outcome.status == NanoXmlParseStatus::EndTagUnclosed;
    if (!depthExceeded) {
        ASSERT_EQ(broken, brokenEndTag != std::string::npos) << label << ": " << outcome.Message();
        if (broken) {
            ASSERT_EQ(outcome.errorOffset, brokenEndTag) << label;
        }
    }
}

TEST(NanoXmlParserModel, EveryPrefixOfASampleParsesLikeTheModel)
{
    std::string sample = kSample;
    for (std::size_t length = 0; length <= sample.size(); ++length) {
        std::string prefix = sample.substr(0, length);
        for (uint32_t state : {0u, 10u})
            for (bool keep : {false, true})
                ExpectSameAsModel(prefix, state, keep, "prefix of length " + std::to_string(length));
    }
}

// Rounds of random joins of up to maxPieces pieces, each parsed from the
// document and the content state and compared with the model; odd rounds
// keep text segments as children.
template <std::size_t N>
void ExpectRandomJoinsParseLikeTheModel(const char* const (&pieces)[N], uint32_t seed, int rounds, int maxPieces)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, N - 1);
    std::uniform_int_distribution<int> count(1, maxPieces);
    for (int round = 0; round < rounds; ++round) {
        std::string input;
        int pieceCount = count(random);
        for (int i = 0; i < pieceCount; ++i)
            input += pieces[pick(random)];
        for (uint32_t state : {0u, 10u})
            ExpectSameAsModel(input, state, round % 2 == 1, "input '" + input + "'");
    }
}

TEST(NanoXmlParserModel, RandomInputsParseLikeTheModel)
{
    const char* const pieces[] = {"<",  ">",   "/",  "=",     "\"",   "'",        "\\",   " ",  "\n",    "\t",  "\v",
                                  "a",  "bc",  "!",  "?",     "-",    "--",       "!--",  "-->", "<![CDATA[", "]]>", "]",
                                  "&",  "&lt;", "x", "<a>",  "</a>", "<b c='1'>", "</b>", "<?", "?>",    "\xC3\xA9", "\xFF"};
    ExpectRandomJoinsParseLikeTheModel(pieces, 20240611, 4000, 40);
}

// An end tag closes its element only when every byte of its name matches,
// whatever the name's length; also for nested elements, whose names were read
// inside a tag or right after a '>'.
TEST(NanoXmlParserModel, AnEndTagThatDiffersInAnyByteDoesNotClose)
{
    for (std::size_t length = 1; length <= 20; ++length) {
        const std::string name(length, 'N');
        for (std::size_t at = 0; at <= length; ++at) {
            std::string other = name;
            if (at < length)
                other[at] = 'M';
            const std::string input = "<" + name + ">t</" + other + ">";
            ExpectSameAsModel(input, 0, false, input);
            NanoXML root;
            NanoXmlParseResult result;
            std::size_t size = input.size();
            root.Parse(input.data(), false, size, 0, 0, result);
            EXPECT_EQ(result.status, at < length ? NanoXmlParseStatus::EndTagMismatch : NanoXmlParseStatus::Complete)
                << input;
            for (const char* gap : {"", " ", "\n  "}) {
                const std::string nested = "<r>" + std::string(gap) + input + "u</r>";
                ExpectSameAsModel(nested, 0, false, nested);
                ExpectSameAsModel("<r><x/>" + nested.substr(3), 0, true, nested);
            }
        }
    }
}

// Start tags with many attributes find earlier names through an index: the
// first record of a name decides, as in the model, whatever its position.
TEST(NanoXmlParserModel, ManyAttributesParseLikeTheModel)
{
    std::mt19937 random(20250601);
    std::uniform_int_distribution<int> name(0, 59);
    std::uniform_int_distribution<int> empty(0, 3);
    for (int round = 0; round < 40; ++round) {
        std::string tag = "<r";
        for (int i = 0; i < 10 + round * 5; ++i)
            tag += " n" + std::to_string(name(random)) + (empty(random) == 0 ? "=''" : "='" + std::to_string(i) + "'");
        ExpectSameAsModel(tag + "><c" + tag.substr(2) + "/></r>", 0, false, tag);
    }
}

// A name repeated in a start tag of a few attributes: a later record is
// kept only while the first one of its name is empty, in every order, as
// in the model.
TEST(NanoXmlParserModel, RepeatedAttributeNamesParseLikeTheModel)
{
    const char* const attributes[] = {" a=\"\"", " a=\"1\"", " b=''", " b='2'", " a=\"&#x41;\""};
    std::vector<std::string> tags = {""};
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& tag : tags)
            for (const char* attribute : attributes)
                longer.push_back(tag + attribute);
        for (const std::string& tag : longer) {
            for (const char* end : {">t</e>", "/>"}) {
                const std::string input = "<r><e" + tag + end + "<e" + tag + "></e></r>";
                ExpectSameAsModel(input, 0, false, input);
                ExpectSameAsModel(input, 10, true, input);
            }
        }
        tags = std::move(longer);
    }
}

// Names and texts longer than the parser's sixteen-byte steps, with every
// byte that ends one inside them or at a step's edge.
TEST(NanoXmlParserModel, LongNamesAndTextsParseLikeTheModel)
{
    const char* const pieces[] = {"<",     ">",     "/",   "=",    "\"",   "'",   " ",    "\n",  "\r",  "\t", "\v",
                                  "\f",    "&",     "&lt;", "</",  "<a>",  "</a>", "!",   "?",    "-",   "\xC3\xA9",
                                  "a-long-element-name.with:parts", "0123456789abcdef", "ABCDEFGHIJKLMNO",
                                  "<SOME-ELEMENT-NAME-LONGER-THAN-16>", "</SOME-ELEMENT-NAME-LONGER-THAN-16>",
                                  "<e UUID=\"1e2feb89-414c-343c-1027-c4d1c386bbc4\">", "</e>",
                                  "a text run that is longer than sixteen bytes"};
    ExpectRandomJoinsParseLikeTheModel(pieces, 20261215, 3000, 30);
}

// Runs of plain elements, which the parser reads a whole element at a time,
// broken by a piece of every form it leaves to the token rules (blanks
// around '=' or before '>', unquoted values, quoted names, comments, CDATA,
// a '>' or VT in text, wrong end tags, more than 32 attributes, text after a
// child), and by a start tag of more attributes than a few, so that each form
// meets the plain run before and after it.
TEST(NanoXmlParserModel, PlainElementRunsAndWhatBreaksThemParseLikeTheModel)
{
    std::string manyAttributes = "<m";
    for (int i = 0; i < 40; ++i)
        manyAttributes += " a" + std::to_string(i % 37) + "=\"" + std::to_string(i) + "\"";
    manyAttributes += "/>";
    // Within what one tag's quick read holds, records one by one: 15, all
    // collected until the tag ends, and 25, the list of the open start tag
    // looked up by index. "a3" comes again after an empty value, and is kept.
    auto attributesOneByOne = [](int count) {
        std::string tag = "<n a3=\"\"";
        for (int i = 0; i + 1 < count; ++i)
            tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return tag + "><b>t</b><c/></n>";
    };
    const std::string plainRun = "<a k=\"v\" xsi:type=\"A-LONG-TYPE-NAME-OF-VOCABULARY\"><b>text</b><c x='1' y=\"2\"/>"
                                 "<d>\n  <e>t &#xE4;</e>\n</d></a>";
    const std::string attributeRuns[] = {attributesOneByOne(15) + plainRun, attributesOneByOne(25) + plainRun};
    const char* const pieces[] = {"<a k=v>", "<a k = \"v\" >", "</a >", "<d \"q\">", "<!-- c -->",
                                  "<![CDATA[x]]>", ">", "\v", "x > y", "<a k='v\\'w'>", "<e/ >", "<?p?>",
                                  "</a>", "</z>", "tail", "  ", "<a ?k=\"1\">", "<a k=\"1\" k=\"2\"/>",
                                  "<a>", "<b/>", "\n", "<'q>", "</'q>", "&amp;", "<a><'q>t</'q>", "<b><c\"d>"};
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(1, 6);
    for (int round = 0; round < 1500; ++round) {
        std::string input = "<r>" + plainRun;
        for (int i = count(random); i > 0; --i)
            input += std::string(pieces[pick(random)]) +
                     (round % 5 == 0 ? manyAttributes : round % 5 == 1 ? attributeRuns[round % 2] : plainRun);
        if (round % 3 != 0)
            input += "</r>";
        for (uint32_t state : {0u, 10u})
            ExpectSameAsModel(input, state, round % 2 == 1, "input '" + input + "'");
    }
}

// The same runs parsed into an element that holds a child already (its own
// level takes each child into its list at once, the levels below collect
// theirs), into one with a callback (every level takes them at once, and the
// callback sees each completed element), and into one whose callback takes
// itself off the parent of what it sees, as the workspace reader does (the
// later children of that parent collect theirs): the trees and the
// callback's calls are the model's.
TEST(NanoXmlParserModel, PlainRunsUnderAnElementWithChildrenOrACallbackParseLikeTheModel)
{
    const std::string plainRun = "<a k=\"v\"><b>text</b><c x='1'/><d>\n  <e>t</e>\n</d></a>";
    const char* const pieces[] = {"tail", "<!-- c -->", "<![CDATA[x]]>", "</z>", "<a>", "<b/>", "\n", "&amp;",
                                  "<e k = \"v\" >"};
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(1, 5);
    for (int round = 0; round < 400; ++round) {
        std::string input = plainRun;
        for (int i = count(random); i > 0; --i)
            input += std::string(pieces[pick(random)]) + plainRun;
        const bool keep = round % 2 == 1;
        for (int setup = 0; setup < 3; ++setup) {
            std::string seenFast;
            std::string seenModel;
            auto prepare = [setup](NanoXML& root, std::string& seen) {
                if (setup == 0)
                    root.NewChild("held", "", 0);
                else
                    root.SetElementCallback([&seen, setup](NanoXML* child) {
                        seen += child->name.str() + ",";
                        if (setup == 2 && child->parent->parent)
                            child->parent->SetElementCallback(nullptr);
                    });
            };
            NanoXML fast;
            prepare(fast, seenFast);
            std::size_t length = input.size();
            const std::size_t result = fast.Parse(input.data(), keep, length, 0, 10);
            NanoXML model;
            prepare(model, seenModel);
            const std::size_t modelResult =
                reference::Parse(&model, input.data(), keep, input.size(), 0, 10, NanoXmlSourceFiles::LastIndex());
            ASSERT_EQ(reference::TreeDifference(fast, model, true), "") << input;
            ASSERT_EQ(result, modelResult) << input;
            ASSERT_EQ(seenFast, seenModel) << input;
        }
    }
}

// Comments, processing instructions and declarations of many quoted words
// before a '<' inside them, closed or not, with a '>' or "--" among the
// words: the parser reads such a run once, not once per word, and ends
// every one where the model does.
TEST(NanoXmlParserModel, QuotedWordsInsideMarkupParseLikeTheModel)
{
    const char* const words[] = {"'w'", "\"v\"", " ", "x", "-", "--", ">", "'", "\"", "\n"};
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::uniform_int_distribution<int> count(1, 60);
    for (const char* open : {"<!--", "<?p ", "<!DOCTYPE "}) {
        for (int round = 0; round < 200; ++round) {
            std::string run;
            for (int i = count(random); i > 0; --i)
                run += words[pick(random) % (round % 2 == 0 ? 4 : std::size(words))];
            for (const char* after : {"<a/>", "<a/>-->", "<a/>?>", "<a/>></r>"}) {
                const std::string input = std::string("<r>") + open + run + after + run + "<b/></r>";
                ExpectSameAsModel(input, 0, false, input);
                ExpectSameAsModel(input.substr(3), 0, round % 3 == 0, input);
            }
        }
    }
}

// Quoted attribute values around the parser's sixteen-byte steps, with a byte
// reference, an ampersand, a backslash before a quote or the other quote at
// every place, whole and with the data ending inside the value.
TEST(NanoXmlParserModel, QuotedValuesOfEveryLengthParseLikeTheModel)
{
    const char* const inserts[] = {"&#xE4;", "&", "\\'", "\\\"", "'", "\""};
    for (char quote : {'"', '\''}) {
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                for (const char* insert : inserts) {
                    std::string value(length, 'v');
                    value.insert(at, insert);
                    const std::string input = std::string("<a b=") + quote + value + quote + ">t</a>";
                    ExpectSameAsModel(input, 0, false, input);
                    const std::string cut = input.substr(0, 6 + at + std::strlen(insert));
                    ExpectSameAsModel(cut, 0, false, cut);
                }
            }
        }
    }
}

// Names with quotes, read right after a '>' or inside a tag, and byte
// references in texts around the sixteen-byte steps.
TEST(NanoXmlParserModel, QuotedNamesAndReferencesParseLikeTheModel)
{
    const char* const inputs[] = {
        "<r><a\"b>t</a\"b>u</r>", "<r> <a\"b>t</a\"b>u</r>", "<r><a'>t</a'>u</r>", "<r><a>t</a\">u</r>",
        "<r><'a>t</'a>u</r>",   "<r> <a>&#xC4;</a></r>",    "<r><a>xx&#xC4;</a></r>",
        "<r><a>0123456789abcdef&#xC4;</a></r>", "<r><a>0123456789abcd&#xC4;</a></r>",
        "<r><a>&amp;0123456789abcdef0123</a></r>",
    };
    for (const char* input : inputs)
        for (bool keep : {false, true})
            ExpectSameAsModel(input, 0, keep, input);
}

// A token that fills the read buffer grows it; when the next read brings
// only a zero byte (the end of the data), the token is read from the grown
// buffer, not from the one before it.
TEST(NanoXmlParserModel, ZeroByteAfterATokenThatFillsTheBuffer)
{
    for (const std::string& head : {std::string("<") + std::string((1 << 20) - 1, 'a'),
                                    std::string("<a>") + std::string((1 << 20) - 3, 't'),
                                    std::string("<!") + std::string((1 << 20) - 2, 'c')}) {
        const std::string text = head + std::string("\0xyz", 4);
        ExpectSameAsModel(text, 0, false, head.substr(0, 3));
        NanoXML model;
        reference::Parse(&model, text.data(), false, text.size(), 0, 0, NanoXmlSourceFiles::LastIndex());
        xmltest::TemporaryFolder folder;
        std::string path = folder.File("zero.xml");
        xmltest::WriteFile(path, text);
        NanoXML loaded;
        loaded.LoadFile(path.c_str());
        EXPECT_EQ(reference::TreeDifference(loaded, model, true), "") << head.substr(0, 3);
    }
}

}  // namespace
