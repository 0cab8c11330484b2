// Every XML description file of the shared corpus (.arxml, .odx*, .cdd,
// .xml) parses, is written, passes xmllint and reads back to an equal tree,
// compared position by position: element order, attributes, the text before
// the first child and the text after each child. Where pugixml is installed
// the tree of the original is also compared with pugixml's reading of the
// file, so that each text is known to stand where the file has it. One test
// case per file; skipped with a message when the corpus is absent.
#include "ReferenceXmlParser.h"
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#ifdef QUARVEL_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool IsXmlDescription(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".arxml" || extension == ".xml" || extension == ".cdd" || extension.rfind(".odx", 0) == 0;
}

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    fs::path root(QUARVEL_CORPUS_DIR);
    if (!fs::is_directory(root, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root, error))
        if (entry.is_regular_file() && IsXmlDescription(entry.path()))
            files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

bool XmllintAvailable()
{
    static const bool available = std::system("xmllint --version > /dev/null 2>&1") == 0;
    return available;
}

#ifdef QUARVEL_HAVE_PUGIXML
// The content of an element as a sequence: child element names and the texts
// between them, adjacent texts joined, whitespace left out (the parser trims
// each text and the writer indents), empty texts dropped.
struct Item {
    bool element;
    std::string text;  // the text, or the element's name
};

std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!reference::IsTrimBlank(static_cast<unsigned char>(c)))
            out.push_back(c);
    return out;
}

void AddText(std::vector<Item>& items, const std::string& text)
{
    std::string kept = WithoutBlanks(text);
    if (kept.empty())
        return;
    if (!items.empty() && !items.back().element)
        items.back().text += kept;
    else
        items.push_back({false, kept});
}

std::vector<Item> ContentOf(const NanoXML& element)
{
    std::vector<Item> items;
    AddText(items, element.text.str());
    for (const NanoXML* child : element.children) {
        if (child->name.empty())
            AddText(items, child->text.str());
        else
            items.push_back({true, child->name.str()});
    }
    return items;
}

std::vector<Item> ContentOf(const pugi::xml_node& node)
{
    std::vector<Item> items;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element)
            items.push_back({true, child.name()});
        else if (child.type() == pugi::node_pcdata)
            AddText(items, reference::DecodeByteReferences(child.value()));
        else if (child.type() == pugi::node_cdata)
            AddText(items, child.value());
    }
    return items;
}

std::string Show(const Item& item)
{
    return item.element ? "<" + item.text + ">" : "'" + item.text.substr(0, 60) + "'";
}

// Empty when the tree holds what pugixml reads, position by position;
// otherwise the path of the first difference.
std::string PositionDifference(const NanoXML& ours, const pugi::xml_node& theirs)
{
    struct Pair {
        const NanoXML* ours;
        pugi::xml_node theirs;
        std::string path;
    };
    std::vector<Pair> pending{{&ours, theirs, "/" + ours.name}};
    while (!pending.empty()) {
        Pair pair = pending.back();
        pending.pop_back();
        if (pair.ours->name != pair.theirs.name())
            return pair.path + ": element " + pair.ours->name + " against " + pair.theirs.name();
        std::size_t index = 0;
        for (const pugi::xml_attribute& attribute : pair.theirs.attributes()) {
            std::string value = reference::DecodeByteReferences(attribute.value());
            if (index >= pair.ours->attributes.size() || pair.ours->attributes[index]->name != attribute.name() ||
                pair.ours->attributes[index]->value != value)
                return pair.path + ": attribute " + std::to_string(index) + " " + attribute.name();
            ++index;
        }
        if (index != pair.ours->attributes.size())
            return pair.path + ": " + std::to_string(pair.ours->attributes.size()) + " attributes against " +
                   std::to_string(index);
        std::vector<Item> mine = ContentOf(*pair.ours);
        std::vector<Item> other = ContentOf(pair.theirs);
        for (std::size_t i = 0; i < std::max(mine.size(), other.size()); ++i) {
            if (i >= mine.size() || i >= other.size() || mine[i].element != other[i].element ||
                mine[i].text != other[i].text)
                return pair.path + ": content item " + std::to_string(i) + " is " +
                       (i < mine.size() ? Show(mine[i]) : "missing") + " against " +
                       (i < other.size() ? Show(other[i]) : "missing");
        }
        // The contents agree, so both have the same child elements.
        std::vector<const NanoXML*> ourElements;
        for (const NanoXML* child : pair.ours->children)
            if (!child->name.empty())
                ourElements.push_back(child);
        std::size_t position = 0;
        std::vector<Pair> next;
        for (const pugi::xml_node& child : pair.theirs.children()) {
            if (child.type() != pugi::node_element)
                continue;
            next.push_back({ourElements[position], child,
                            pair.path + "/" + child.name() + "[" + std::to_string(position) + "]"});
            ++position;
        }
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
    return "";
}
#endif

// Reads the file, writes it into folder, reads that back: both trees equal each other
// and, where pugixml is installed, hold what pugixml reads from the file,
// position by position.
void ExpectRoundTrip(const std::string& path, const std::string& label, const xmltest::TemporaryFolder& folder)
{
    NanoXML original;
    ASSERT_TRUE(original.LoadFile(path.c_str())) << label;
    ASSERT_FALSE(original.name.empty()) << label;
    std::string written = folder.File("written.xml");
    ASSERT_TRUE(original.SaveFile(written.c_str())) << label;
    if (XmllintAvailable()) {
        std::string command = "xmllint --noout '" + written + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "xmllint rejects the written form of " << label;
    }
    NanoXML reread;
    ASSERT_TRUE(reread.LoadFile(written.c_str())) << label;
    // The CDATA mark of an empty text carries nothing and is not written.
    EXPECT_EQ(reference::TreeDifference(original, reread, false, false), "") << label;
#ifdef QUARVEL_HAVE_PUGIXML
    pugi::xml_document document;
    // Texts and values as they stand in the file: no encoding, entity,
    // line-end or whitespace conversion; CDATA sections kept, comments left out.
    pugi::xml_parse_result parsed = document.load_file(path.c_str(), pugi::parse_cdata, pugi::encoding_utf8);
    if (parsed) {
        EXPECT_EQ(PositionDifference(original, document.document_element()), "") << label << ", as read";
        EXPECT_EQ(PositionDifference(reread, document.document_element()), "") << label << ", as written";
    } else {
        std::printf("pugixml does not read %s (%s): positions not cross-checked\n", label.c_str(),
                    parsed.description());
    }
#endif
    NanoXML::TakeLog();
}

class CorpusRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusRoundTrip, ParsesWritesAndReadsBackEqual)
{
    xmltest::TemporaryFolder folder;
    ExpectRoundTrip((fs::path(QUARVEL_CORPUS_DIR) / GetParam()).string(), GetParam(), folder);
}

TEST(NanoXmlRoundTrip, MixedContentKeepsEveryTextInItsPosition)
{
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"paragraph", "<P>one <B>two</B> three <I>four</I>.</P>"},
        {"documentation in an AUTOSAR package",
         "<AUTOSAR><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><DESC><L-2 L=\"EN\">Sent by <TT>ECU1</TT> "
         "every <B>10</B> ms; see <XREF>x</XREF>.</L-2></DESC></AR-PACKAGE></AR-PACKAGES></AUTOSAR>"},
        {"ODX description with nested markup",
         "<ODX><DESC><p>Reads <b>all <i>stored</i> codes</b> of the ECU</p><p>then <br/>clears</p></DESC></ODX>"},
        {"CDATA and comments between children", "<r><a/>x<![CDATA[<y>]]><!-- c -->z<b/>w</r>"},
        {"text before the first child only", "<r>lead<a/><b/></r>"},
    };
    xmltest::TemporaryFolder folder;
    for (const auto& c : cases) {
        std::string path = folder.File("fixture.xml");
        xmltest::WriteFile(path, std::string("<?xml version=\"1.0\"?>\r\n") + c.content);
        ExpectRoundTrip(path, c.name, folder);
    }
}

std::string FileTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name;
    for (char c : info.param)
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTrip, ::testing::ValuesIn(CorpusFiles()), FileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusRoundTrip);

TEST(NanoXmlCorpus, FolderPresent)
{
    if (CorpusFiles().empty())
        GTEST_SKIP() << "no XML files under " << QUARVEL_CORPUS_DIR << ": corpus round trips not run";
    SUCCEED();
}

}  // namespace
