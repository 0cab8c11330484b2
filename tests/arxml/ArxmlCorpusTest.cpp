// Every ARXML file of the shared corpus, one case per file: the load result,
// schema version, PDUs and log of the file object, and the links of the
// resolver against a slow resolver written here. Skipped with a message when
// the corpus is absent.
#include "ArxmlTestSupport.h"

#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlPdu.h"
#include "xml/ArxmlRefs.h"
#include "xml/ArxmlVersion.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Compared byte for byte, CRLF included: the log of a file must either begin with this line or not
// contain it at all.
const std::string kPackageLine = "No PDU element in the file: no PDUs read.\r\n";

fs::path CorpusFolder()
{
    return fs::path(QUARVEL_CORPUS_DIR) / "arxml";
}

// Paths below the corpus folder of every .arxml file, sorted; one empty path
// when there is none, so that an absent corpus shows as one skipped case.
std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing. The loop then
    // just ends, which matters because the list is built while the tests are registered, before
    // one can report a failure.
    for (fs::recursive_directory_iterator it(CorpusFolder(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".arxml" && it->is_regular_file(error)) {
            // The generic form uses forward slashes on every platform, so the result matches the
            // keys of ExpectedResults().
            files.push_back(it->path().lexically_relative(CorpusFolder()).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting keeps the order of the cases the same
    // from run to run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

std::string CaseName(const testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty()) {
        return "CorpusAbsent";
    }
    std::string name = info.param;
    for (char& c : name) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

std::string ReadBytes(const fs::path& path)
{
    // Binary mode keeps the line ends as they are on disk, so a changed copy differs from the
    // original only where the test edits it. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string Describe(const ArxmlVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.revision);
}

// What the file object gives for a corpus file.
struct Expected {
    // Major, minor and revision as Describe() joins them. "0.0.0" does not mean that nothing was
    // read: cantools system-3.2.3.arxml has it together with 5 PDUs.
    const char* version;
    size_t pdus;
    size_t clusters;
    // Kept apart from the PDU count, since neither follows from the other: MyECU.ecuc.arxml
    // expects 2 PDUs and the line, system-illegal-root-4.2.arxml expects 0 PDUs and no line.
    bool packageLine; // the file has an AUTOSAR element without any PDU element
};

// Keyed by the paths that CorpusFiles() returns. The lookup goes from file to entry, so a file
// added to the corpus fails its load test until it gets an entry here, while an entry whose file
// is absent goes unnoticed.
const std::map<std::string, Expected>& ExpectedResults()
{
    static const std::map<std::string, Expected> expected = {
        {"Adaptive-AUTOSAR/configuration/diagnostic_manager_manifest.arxml", {"5.0.0", 0, 0, true}},
        {"Adaptive-AUTOSAR/configuration/execution_manifest.arxml", {"5.0.0", 0, 0, true}},
        {"Adaptive-AUTOSAR/configuration/extended_vehicle_manifest.arxml", {"5.0.0", 0, 0, true}},
        {"Adaptive-AUTOSAR/configuration/health_monitoring_manifest.arxml", {"5.0.0", 0, 0, true}},
        {"canmatrix/tests/files/arxml/ARXMLCompuMethod1.arxml", {"3.2.3", 0, 0, true}},
        {"canmatrix/tests/files/arxml/ARXMLContainerTest.arxml", {"4.3.0", 17, 1, false}},
        {"canmatrix/tests/files/arxml/ARXMLSecuredPDUTest.arxml", {"3.2.3", 3, 1, false}},
        {"canmatrix/tests/files/arxml/ARXML_min_max.arxml", {"4.2.2", 1, 1, false}},
        {"canmatrix/tests/files/arxml/MyECU.ecuc.arxml", {"4.1.2", 2, 1, true}},
        {"canmatrix/tests/files/arxml/test.arxml", {"3.2.3", 28, 1, false}},
        {"canmatrix/tests/reference/from_dbc/test.arxml", {"3.2.3", 2, 1, false}},
        {"canmatrix/tests/reference/from_dbf/test.arxml", {"3.2.3", 2, 1, false}},
        {"canmatrix/tests/reference/from_json/test.arxml", {"3.2.3", 2, 1, false}},
        {"canmatrix/tests/reference/from_kcd/test.arxml", {"3.2.3", 26, 1, false}},
        {"canmatrix/tests/reference/from_sym/test.arxml", {"3.2.3", 28, 1, false}},
        {"canmatrix/tests/reference/from_xls/test.arxml", {"3.2.3", 25, 1, false}},
        {"cantools/tests/files/arxml/compu_method_no_category.arxml", {"4.2.1", 1, 1, false}},
        {"cantools/tests/files/arxml/ecu-extract-4.2.arxml", {"4.1.2", 3, 1, true}},
        {"cantools/tests/files/arxml/system-3.2.3.arxml", {"0.0.0", 5, 1, false}},
        {"cantools/tests/files/arxml/system-4.2.arxml", {"4.6.0", 11, 1, false}},
        {"cantools/tests/files/arxml/system-DAI-3.1.2.arxml", {"3.1.2", 0, 0, true}},
        {"cantools/tests/files/arxml/system-bad-root-tag-4.2.arxml", {"0.0.0", 0, 0, false}},
        {"cantools/tests/files/arxml/system-dangling-reference-4.2.arxml", {"4.6.0", 0, 1, true}},
        {"cantools/tests/files/arxml/system-float-limits-missing-compu-scale-4.2.arxml", {"4.2.1", 1, 1, false}},
        {"cantools/tests/files/arxml/system-float-values.arxml", {"4.2.1", 1, 1, false}},
        {"cantools/tests/files/arxml/system-illegal-namespace-4.2.arxml", {"4.6.0", 0, 0, true}},
        {"cantools/tests/files/arxml/system-illegal-root-4.2.arxml", {"0.0.0", 0, 0, false}},
        {"cantools/tests/files/arxml/system-illegal-version-4.2.2.1.0.arxml", {"4.2.2", 0, 0, true}},
        {"cantools/tests/files/arxml/system-missing-denominator-4.2.arxml", {"4.6.0", 1, 1, false}},
        {"cantools/tests/files/arxml/system-missing-factor-4.2.arxml", {"4.6.0", 1, 1, false}},
        {"cantools/tests/files/arxml/system-missing-rational-4.2.arxml", {"4.6.0", 1, 1, false}},
    };
    return expected;
}

// ---- A slow resolver: every SHORT-NAME by its text, a plain walk per reference.

bool IsReferenceTag(std::string_view tag)
{
    // Each suffix needs its own entry: "-TREF" ends in "TREF", which "-REF" does not match. The
    // hyphen is part of the match, so a tag that is just "REF" does not count.
    for (const char* suffix : {"-REF", "-TREF", "-IREF"}) {
        const size_t length = std::char_traits<char>::length(suffix);
        // The size test comes first because tag.size() - length would wrap around for a tag
        // shorter than the suffix.
        if (tag.size() >= length && tag.compare(tag.size() - length, length, suffix) == 0) {
            return true;
        }
    }
    return false;
}

// Walks with a stack of its own instead of recursion and returns the elements in document order,
// each parent before its children. SlowResolver and the expected order of unresolved references
// both depend on that order.
std::vector<NanoXML*> AllElements(const NanoXML& root)
{
    std::vector<NanoXML*> all;
    std::vector<NanoXML*> pending{const_cast<NanoXML*>(&root)};
    while (!pending.empty()) {
        NanoXML* element = pending.back();
        pending.pop_back();
        all.push_back(element);
        // Children are pushed last to first so that they are popped first to last: for children A
        // and B, B goes in before A and A comes out next.
        for (size_t i = element->children.size(); i > 0; --i) {
            pending.push_back(element->children[i - 1]);
        }
    }
    return all;
}

// Climbs from the holder to the root and puts each short name in front: "/DJ", then "/RX/DJ", then
// "/PDU_GROUPS/RX/DJ". Elements without a SHORT-NAME child add nothing to the path.
std::string SlowPath(const NanoXML* holder)
{
    std::string path;
    for (const NanoXML* element = holder; element != nullptr; element = element->parent) {
        for (const NanoXML* child : element->children) {
            if (child->name == "SHORT-NAME") {
                path = "/" + child->GetText() + path;
                // Only the first SHORT-NAME child counts, so one element never adds two segments.
                break;
            }
        }
    }
    return path;
}

// Holds plain pointers into the document, which must therefore outlive the resolver and stay
// unchanged.
class SlowResolver {
public:
    explicit SlowResolver(const NanoXML& root)
    {
        // Filled in document order, so the last entry under a name is the last one in the file;
        // Target() falls back on that.
        for (NanoXML* element : AllElements(root)) {
            if (element->name == "SHORT-NAME") {
                byName_[element->GetText()].push_back(element);
            }
        }
    }

    // The element a reference leads to; null when unresolved.
    const NanoXML* Target(const NanoXML& reference) const
    {
        const std::string text = reference.GetText();
        const std::string dest = reference.GetAttribute("DEST");
        const size_t slash = text.rfind('/');
        // Only the last segment is looked up: "/PDU_GROUPS/RX/DJ" searches for "DJ". A text
        // without a slash is used whole.
        const auto found = byName_.find(slash == std::string::npos ? text : text.substr(slash + 1));
        if (found == byName_.end()) {
            return nullptr;
        }
        std::vector<const NanoXML*> holders;
        for (const NanoXML* shortName : found->second) {
            // DEST must equal the tag of the element that holds the short name exactly; a
            // same-named element of another kind is no candidate.
            if (shortName->parent != nullptr && shortName->parent->name == dest) {
                holders.push_back(shortName->parent);
            }
        }
        // A single candidate is taken without comparing paths, so a reference with a wrong package
        // path still links when its last segment and DEST fit just one element.
        if (holders.size() <= 1) {
            return holders.empty() ? nullptr : holders[0];
        }
        const NanoXML* match = nullptr;
        for (const NanoXML* holder : holders) {
            if (SlowPath(holder) == text) {
                if (match != nullptr) {
                    // Two candidates with the same full path leave the path undecided, and the
                    // last of all candidates wins, not the last that matched: with matches at the
                    // first and second of three, the third is returned.
                    return holders.back();
                }
                match = holder;
            }
        }
        // Reached with one path match or none; with none, the last candidate in the document is
        // the answer, not null.
        return match != nullptr ? match : holders.back();
    }

private:
    std::map<std::string, std::vector<const NanoXML*>> byName_;
};

// The member order matters: the document holds a callback that points to refs, and members are
// destroyed in reverse order, so the document goes first.
struct Indexed {
    ArxmlRefs refs;
    std::unique_ptr<NanoXML> document;
};

// The file parsed with an index and resolved with the given worker count.
std::unique_ptr<Indexed> ParseAndResolve(const fs::path& path, unsigned workers)
{
    auto indexed = std::make_unique<Indexed>();
    indexed->refs.SetWorkerCount(workers);
    indexed->document = std::make_unique<NanoXML>();
    // The address stays valid after the return, because the Indexed object lives on the heap and
    // only its unique_ptr moves.
    ArxmlRefs* refs = &indexed->refs;
    // Set before LoadFile, since the index is fed element by element during the parse; Resolve()
    // then works on what was collected.
    indexed->document->SetElementCallback([refs](NanoXML* element) { refs->OnElement(element); });
    indexed->document->LoadFile(path.string().c_str());
    indexed->refs.Resolve(indexed->document.get());
    // The log belongs to the NanoXML class and not to one document, so it is taken and dropped
    // here.
    NanoXML::TakeLog();
    return indexed;
}

class ArxmlCorpus : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running; with the empty parameter, Path()
        // would name the corpus folder itself.
        if (GetParam().empty()) {
            GTEST_SKIP() << "no ARXML corpus below " << CorpusFolder();
        }
    }
    fs::path Path() const { return CorpusFolder() / GetParam(); }
};

TEST_P(ArxmlCorpus, LoadsWithTheExpectedVersionPdusAndLog)
{
    NetConfigArxmlFile file;
    // Load must succeed for every corpus file, also for those with an illegal root or version;
    // such files differ in the values checked below.
    ASSERT_TRUE(file.Load(Path().string().c_str()));
    NanoXML::TakeLog();
    EXPECT_TRUE(file.IsLoaded());
    const auto expected = ExpectedResults().find(GetParam());
    // An ASSERT, because the iterator is dereferenced in the next lines.
    ASSERT_NE(expected, ExpectedResults().end()) << "a corpus file without expectations";
    EXPECT_EQ(Describe(file.GetSchemaVersion()), expected->second.version);
    EXPECT_EQ(file.GetPduCount(), expected->second.pdus);
    EXPECT_EQ(file.GetClusterCount(), expected->second.clusters);
    // The PDU readers write first; the cluster readers' lines follow.
    const std::string log = file.GetLog();
    if (expected->second.packageLine) {
        // rfind with position 0 tests only the start of the log, so further lines may follow.
        EXPECT_EQ(log.rfind(kPackageLine, 0), 0u) << log;
    } else {
        EXPECT_EQ(log.find(kPackageLine), std::string::npos) << log;
    }
    for (size_t i = 0; i < file.GetPduCount(); ++i) {
        // Compares pointers: the lookup by name must return the same object as the lookup by
        // index.
        EXPECT_EQ(file.FindPduByName(file.GetPdu(i)->GetName()), file.GetPdu(i));
    }
}

TEST_P(ArxmlCorpus, LinksEqualThoseOfASlowResolver)
{
    // Three workers, so the links and the order of the unresolved list have to come out the same
    // when the work is divided.
    const auto indexed = ParseAndResolve(Path(), 3);
    const NanoXML& root = *indexed->document;
    const SlowResolver slow(root);
    std::vector<const NanoXML*> expectedUnresolved;
    size_t references = 0;
    for (const NanoXML* element : AllElements(root)) {
        // The tag alone is not enough: an element ending in -REF without a DEST is not collected
        // and must keep a null link.
        const bool collected = IsReferenceTag(element->name) && !element->GetAttribute("DEST").empty();
        ASSERT_EQ(element->IsReference(), collected) << element->name;
        if (!collected) {
            EXPECT_EQ(element->link, nullptr);
            continue;
        }
        ++references;
        const NanoXML* target = slow.Target(*element);
        EXPECT_EQ(element->link, target) << element->GetText();
        EXPECT_EQ(element->IsUnresolvedReference(), target == nullptr) << element->GetText();
        if (target == nullptr) {
            expectedUnresolved.push_back(element);
        }
    }
    EXPECT_EQ(indexed->refs.GetReferenceCount(), references);
    // The expected order is by text, with equal texts left in document order. An unstable sort
    // could swap two references to the same missing path and fail the comparison below.
    std::stable_sort(expectedUnresolved.begin(), expectedUnresolved.end(),
                     [](const NanoXML* a, const NanoXML* b) { return a->GetText() < b->GetText(); });
    const std::vector<NanoXML*>& unresolved = indexed->refs.GetUnresolved();
    // Copied into a vector of const pointers because vectors with different element types cannot
    // be compared.
    EXPECT_EQ(std::vector<const NanoXML*>(unresolved.begin(), unresolved.end()), expectedUnresolved);
}

TEST_P(ArxmlCorpus, PackagesFromTheIndexAreThoseOfTheWalk)
{
    const auto indexed = ParseAndResolve(Path(), 1);
    const NanoXML& root = *indexed->document;
    // A probe need not exist in the file: both searches only have to agree, on null as well. The
    // spellings that differ in case check that both treat case alike.
    std::vector<std::string> names = {"PDU", "Pdus", "PDUS", "Cluster", "CommunicationClusters", "NoSuchPackage"};
    std::vector<const NanoXML*> starts = {&root};
    for (const NanoXML* element : AllElements(root)) {
        if (element->name == "AUTOSAR") {
            starts.push_back(element);
        }
        // '&' opens an entity in XML, so such a name has a raw and a decoded spelling; it is left
        // out of the comparison.
        if (element->name == "SHORT-NAME" && element->parent != nullptr && element->parent->name == "AR-PACKAGE" &&
            element->text.find('&') == std::string::npos) {
            names.push_back(element->text.str());
        }
    }
    for (const NanoXML* start : starts) {
        for (const std::string& name : names) {
            EXPECT_EQ(indexed->refs.FindFirstHolder(name, "AR-PACKAGE", start),
                      start->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", name))
                << name << " from " << start->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ArxmlCorpus, testing::ValuesIn(CorpusFiles()), CaseName);

// ---- Single files of the corpus ------------------------------------------------------

class ArxmlCorpusFile : public testing::Test {
protected:
    fs::path File(const std::string& relative)
    {
        const fs::path path = CorpusFolder() / relative;
        if (!fs::is_regular_file(path)) {
            // Only a flag is set, because GTEST_SKIP returns from the function it stands in. Each
            // test has to check the flag itself right after calling File().
            skipped_ = true;
        }
        return path;
    }
    bool skipped_ = false;
};

TEST_F(ArxmlCorpusFile, DanglingReferenceIsTheOneUnresolved)
{
    const fs::path path = File("cantools/tests/files/arxml/system-dangling-reference-4.2.arxml");
    if (skipped_) {
        GTEST_SKIP() << path << " is absent";
    }
    const auto indexed = ParseAndResolve(path, 0);
    std::vector<std::string> texts;
    for (const NanoXML* element : indexed->refs.GetUnresolved()) {
        texts.push_back(element->GetText());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"/PackageDoesNotExist/Message1"}));
    EXPECT_EQ(indexed->refs.GetLog(), "Unresolved reference of: \"/PackageDoesNotExist/Message1\"\r\n");
}

// Both groups have the short name DJ, so the last segment cannot tell them apart and the full path
// has to decide. If it were ignored, both references would lead to the same group and show one
// direction.
TEST_F(ArxmlCorpusFile, SameNamedPduGroupsReachTheirOwnDirection)
{
    const fs::path path = File("cantools/tests/files/arxml/system-4.2.arxml");
    if (skipped_) {
        GTEST_SKIP() << path << " is absent";
    }
    const auto indexed = ParseAndResolve(path, 0);
    std::map<std::string, std::string> directions;
    for (const NanoXML* reference : arxmltest::CollectedReferences(indexed->refs)) {
        const std::string text = reference->GetText();
        if (text == "/PDU_GROUPS/RX/DJ" || text == "/PDU_GROUPS/TX/DJ") {
            ASSERT_NE(reference->link, nullptr) << text;
            const NanoXML* direction = reference->link->FindChild(std::string_view("COMMUNICATION-DIRECTION"));
            ASSERT_NE(direction, nullptr) << text;
            // Several references may have the same text and then write the same key; the final
            // comparison still requires that both paths were seen.
            directions[text] = direction->GetText();
        }
    }
    EXPECT_EQ(directions, (std::map<std::string, std::string>{{"/PDU_GROUPS/RX/DJ", "IN"},
                                                               {"/PDU_GROUPS/TX/DJ", "OUT"}}));
}

// The children of the ELEMENTS of the package with that short name.
std::vector<const NanoXML*> PackageElements(const NanoXML& root, const std::string& name)
{
    for (const NanoXML* element : AllElements(root)) {
        if (element->name != "AR-PACKAGE") {
            continue;
        }
        const NanoXML* shortName = element->FindChild(std::string_view("SHORT-NAME"));
        const NanoXML* elements = element->FindChild(std::string_view("ELEMENTS"));
        // A package of that name without ELEMENTS is passed over and the search goes on, so the
        // first one that has them is used.
        if (shortName != nullptr && shortName->GetText() == name && elements != nullptr) {
            return std::vector<const NanoXML*>(elements->children.begin(), elements->children.end());
        }
    }
    return {};
}

TEST_F(ArxmlCorpusFile, ContainerTestWithItsPduPackageRenamed)
{
    const fs::path original = File("canmatrix/tests/files/arxml/ARXMLContainerTest.arxml");
    if (skipped_) {
        GTEST_SKIP() << original << " is absent";
    }
    std::string text = ReadBytes(original);
    const std::string from = "<SHORT-NAME>PDUS</SHORT-NAME>";
    const size_t at = text.find(from);
    // Has to stop the test here, since replace() throws when given npos as its position.
    ASSERT_NE(at, std::string::npos);
    // Changes only the first occurrence; other text, including reference paths that name the
    // package, stays as it was.
    text.replace(at, from.size(), "<SHORT-NAME>PDU</SHORT-NAME>");
    testsupport::TemporaryFolder folder;
    const std::string variant = folder.Write("ContainerTestPdu.arxml", text);

    // Counted on a document of its own with the slow resolver.
    const auto indexed = ParseAndResolve(variant, 1);
    const SlowResolver slow(*indexed->document);
    const std::vector<const NanoXML*> elements = PackageElements(*indexed->document, "PDU");
    // Without this, a package that was not found would let the comparisons below pass on zero
    // elements.
    ASSERT_FALSE(elements.empty());

    NetConfigArxmlFile file;
    ASSERT_TRUE(file.Load(variant.c_str()));
    NanoXML::TakeLog();
    // An ASSERT, since the loop uses one index for both lists: PDU i has to come from child i of
    // ELEMENTS, whatever its tag.
    ASSERT_EQ(file.GetPduCount(), elements.size());
    size_t withSignals = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const IArxmlPdu* pdu = file.GetPdu(i);
        const NanoXML* shortName = elements[i]->FindChild(std::string_view("SHORT-NAME"));
        EXPECT_STREQ(pdu->GetName(), shortName != nullptr ? shortName->GetText().c_str() : "");
        size_t mappedSignals = 0;
        const NanoXML* mappings = elements[i]->FindChild(std::string_view("I-SIGNAL-TO-PDU-MAPPINGS"));
        if (elements[i]->name == "I-SIGNAL-I-PDU" && mappings != nullptr) {
            for (const NanoXML* mapping : mappings->children) {
                const NanoXML* reference = mapping->FindChild(std::string_view("I-SIGNAL-REF"));
                // Counts a mapping only when its reference has a DEST and leads to an I-SIGNAL;
                // one that is unresolved or leads to another kind of element adds nothing.
                if (reference != nullptr && !reference->GetAttribute("DEST").empty() &&
                    slow.Target(*reference) != nullptr && slow.Target(*reference)->name == "I-SIGNAL") {
                    ++mappedSignals;
                }
            }
        }
        // For other kinds of PDU only the name and position are checked, as no signal count is
        // worked out for them here.
        if (elements[i]->name == "I-SIGNAL-I-PDU") {
            EXPECT_EQ(pdu->GetSignalCount(), mappedSignals) << pdu->GetName();
        }
        withSignals += pdu->GetSignalCount() > 0 ? 1 : 0;
    }
    // Makes sure the counts above were not all equal merely by being zero.
    EXPECT_GT(withSignals, 0u);
}

} // namespace
