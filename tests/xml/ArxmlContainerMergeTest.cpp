// The merge of repeated ARXML containers: what is folded into what, in which
// order, the schema attributes of merged roots, what is left alone, and the
// reference index and links after a merge deleted their elements.
#include "arxml/ArxmlTestSupport.h"

#include "xml/ArxmlContainerMerge.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using arxmltest::Named;
using arxmltest::Package;
using arxmltest::ParseIndexed;
using arxmltest::Ref;

namespace {

// The element as name, "=" text for a text, and its children in brackets.
std::string Outline(const NanoXML* element)
{
    std::string outline = element->name.str();
    const std::string text = element->text.str();
    // Text made only of spaces and line breaks is left out, so indentation in a document cannot
    // change its outline. Any other text is added whole and untrimmed.
    if (!text.empty() && text.find_first_not_of(" \r\n\t") != std::string::npos) {
        outline += "=" + text;
    }
    std::string inner;
    for (const NanoXML* child : element->children) {
        // A child with an empty name is skipped together with everything below it, so an expected
        // outline lists named elements only.
        if (child->name.empty()) {
            continue;
        }
        inner += inner.empty() ? "" : " ";
        // This recurses once per level. On a very deep tree call it on an inner element, as
        // DeepNestingNeedsNoRecursion does.
        inner += Outline(child);
    }
    // Brackets appear only around named children: a leaf prints as "X", and a container without
    // any prints as "ELEMENTS", not "ELEMENTS()".
    if (!inner.empty()) {
        outline += "(" + inner + ")";
    }
    return outline;
}

// The returned object is itself the outermost element of the text, so GetChild(0) is the first
// element inside it. The merge works on siblings, which is why the inputs wrap repeated containers
// in an outer element such as DOC or R.
std::unique_ptr<NanoXML> Parse(const std::string& text)
{
    auto document = std::make_unique<NanoXML>();
    std::size_t length = text.size();
    document->Parse(text.data(), false, length, 0, 0);
    return document;
}

// Gives the opening tag only; the caller adds the children and "</AUTOSAR>". The version goes into
// all three attributes, so a test can tell which root each value came from: "4-2-2" gives
// "ns-4-2-2", "xsi-4-2-2" and a location ending in "AUTOSAR_4-2-2.xsd".
std::string Root(const std::string& version)
{
    return "<AUTOSAR xmlns=\"ns-" + version + "\" xmlns:xsi=\"xsi-" + version +
           "\" xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_" + version + ".xsd\">";
}

// One row of the table below: the input XML and the Outline expected after the merge. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct MergeCase {
    const char* name;
    std::string document;
    std::string expected;
};

class MergeTree : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeTree, FoldsRepeatedContainers)
{
    const MergeCase& c = GetParam();
    std::unique_ptr<NanoXML> document = Parse(c.document);
    // The tree is changed in place, so the same document is outlined afterwards.
    MergeArxmlTree(document.get());
    EXPECT_EQ(Outline(document.get()), c.expected);
}

// The expected strings fix order as well as content. In PackagesABA the Z of the second A goes
// behind the X of the first, and B keeps its place after it, giving A(X Z) B(Y). The rows that
// expect no change matter as much: in EveryContainerTag the two SDGS become one while the two SDG
// stay apart, and signals of the same name are not folded as packages are.
const MergeCase kMergeCases[] = {
    {"TwoRootsChildrenOfBoth",
     "<DOC>" + Root("4-2-2") + "<AR-PACKAGES>" + Package("A", "<X/>") + "</AR-PACKAGES></AUTOSAR>" + Root("4-3-0") +
         "<AR-PACKAGES>" + Package("B", "<Y/>") + "</AR-PACKAGES></AUTOSAR></DOC>",
     "DOC(AUTOSAR(AR-PACKAGES(AR-PACKAGE(SHORT-NAME=A ELEMENTS(X)) AR-PACKAGE(SHORT-NAME=B ELEMENTS(Y)))))"},
    {"PackagesABA",
     "<AR-PACKAGES>" + Package("A", "<X/>") + Package("B", "<Y/>") + Package("A", "<Z/>") + "</AR-PACKAGES>",
     "AR-PACKAGES(AR-PACKAGE(SHORT-NAME=A ELEMENTS(X Z)) AR-PACKAGE(SHORT-NAME=B ELEMENTS(Y)))"},
    {"PackageWithoutShortNameNeverMerged",
     "<AR-PACKAGES><AR-PACKAGE><ELEMENTS><X/></ELEMENTS></AR-PACKAGE>" + Package("A", "<Y/>") +
         "<AR-PACKAGE><ELEMENTS><Z/></ELEMENTS></AR-PACKAGE></AR-PACKAGES>",
     "AR-PACKAGES(AR-PACKAGE(ELEMENTS(X)) AR-PACKAGE(SHORT-NAME=A ELEMENTS(Y)) AR-PACKAGE(ELEMENTS(Z)))"},
    {"OneElementsFirstPackageFirst",
     "<AR-PACKAGES>" + Package("A", Named("I-SIGNAL", "S1") + Named("I-SIGNAL", "S2")) +
         Package("A", Named("I-SIGNAL", "S3")) + "</AR-PACKAGES>",
     "AR-PACKAGES(AR-PACKAGE(SHORT-NAME=A ELEMENTS(I-SIGNAL(SHORT-NAME=S1) I-SIGNAL(SHORT-NAME=S2) "
     "I-SIGNAL(SHORT-NAME=S3))))"},
    {"SameNamedSignalsLeftAlone", "<ELEMENTS>" + Named("I-SIGNAL", "S") + Named("I-SIGNAL", "S") + "</ELEMENTS>",
     "ELEMENTS(I-SIGNAL(SHORT-NAME=S) I-SIGNAL(SHORT-NAME=S))"},
    {"NestedPackagesMergedLevelByLevel",
     "<AR-PACKAGES><AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><AR-PACKAGES>" + Package("C", "<X/>") +
         "</AR-PACKAGES></AR-PACKAGE><AR-PACKAGE><SHORT-NAME>A</SHORT-NAME><AR-PACKAGES>" + Package("C", "<Y/>") +
         "</AR-PACKAGES></AR-PACKAGE></AR-PACKAGES>",
     "AR-PACKAGES(AR-PACKAGE(SHORT-NAME=A AR-PACKAGES(AR-PACKAGE(SHORT-NAME=C ELEMENTS(X Y)))))"},
    {"EveryContainerTag",
     "<R><TOP-LEVEL-PACKAGES><P/></TOP-LEVEL-PACKAGES><TOP-LEVEL-PACKAGES><Q/></TOP-LEVEL-PACKAGES>"
     "<ADMIN-DATA><P/></ADMIN-DATA><ADMIN-DATA><Q/></ADMIN-DATA><SDGS><P/></SDGS><SDGS><Q/></SDGS>"
     "<SW-DATA-DEF-PROPS-CONDITIONAL><P/></SW-DATA-DEF-PROPS-CONDITIONAL>"
     "<SW-DATA-DEF-PROPS-CONDITIONAL><Q/></SW-DATA-DEF-PROPS-CONDITIONAL>"
     "<SDG><P/></SDG><SDG><Q/></SDG></R>",
     "R(TOP-LEVEL-PACKAGES(P Q) ADMIN-DATA(P Q) SDGS(P Q) SW-DATA-DEF-PROPS-CONDITIONAL(P Q) SDG(P) SDG(Q))"},
    {"TagsCompareWhole", "<R><ELEMENTSX><P/></ELEMENTSX><ELEMENTSX><Q/></ELEMENTSX></R>",
     "R(ELEMENTSX(P) ELEMENTSX(Q))"},
    {"ShortNamesCompareByteForByte", "<AR-PACKAGES>" + Package("A", "<X/>") + Package("a", "<Y/>") + "</AR-PACKAGES>",
     "AR-PACKAGES(AR-PACKAGE(SHORT-NAME=A ELEMENTS(X)) AR-PACKAGE(SHORT-NAME=a ELEMENTS(Y)))"},
};

// Without this the cases would be numbered in the test output instead of named.
std::string MergeCaseName(const testing::TestParamInfo<MergeCase>& param)
{
    return param.param.name;
}

// A case then runs as, for example, "Cases/MergeTree.FoldsRepeatedContainers/PackagesABA", which
// can be used as a filter.
INSTANTIATE_TEST_SUITE_P(Cases, MergeTree, testing::ValuesIn(kMergeCases), MergeCaseName);

TEST(MergeArxmlTree, NewerSchemaSecondGivesItsThreeAttributes)
{
    std::unique_ptr<NanoXML> document =
        Parse("<DOC>" + Root("4-2-2") + "<A/></AUTOSAR>" + Root("4-3-0") + "<B/></AUTOSAR></DOC>");
    MergeArxmlTree(document.get());
    // Everything below reads the one remaining root, so the test stops here if the two were not
    // folded.
    ASSERT_EQ(document->GetChildCount(), 1u);
    const NanoXML* root = document->GetChild(0);
    EXPECT_EQ(root->GetAttribute("xmlns"), "ns-4-3-0");
    EXPECT_EQ(root->GetAttribute("xmlns:xsi"), "xsi-4-3-0");
    EXPECT_EQ(root->GetAttribute("xsi:schemaLocation"), "http://autosar.org/schema/r4.0 AUTOSAR_4-3-0.xsd");
    // The first root is kept and only its attributes change, so A still comes before B although
    // the newer schema came with B.
    EXPECT_EQ(Outline(root), "AUTOSAR(A B)");
}

// The mirror of the test above: with the newer root first, the older one must not overwrite its
// attributes, and the children still follow document order.
TEST(MergeArxmlTree, NewerSchemaFirstKeepsItsOwn)
{
    std::unique_ptr<NanoXML> document =
        Parse("<DOC>" + Root("4-3-0") + "<A/></AUTOSAR>" + Root("4-2-2") + "<B/></AUTOSAR></DOC>");
    MergeArxmlTree(document.get());
    ASSERT_EQ(document->GetChildCount(), 1u);
    const NanoXML* root = document->GetChild(0);
    EXPECT_EQ(root->GetAttribute("xmlns"), "ns-4-3-0");
    EXPECT_EQ(root->GetAttribute("xsi:schemaLocation"), "http://autosar.org/schema/r4.0 AUTOSAR_4-3-0.xsd");
    EXPECT_EQ(Outline(root), "AUTOSAR(A B)");
}

TEST(KeepNewerSchema, AttributeTheNewerLacksBecomesEmpty)
{
    std::unique_ptr<NanoXML> document =
        Parse("<DOC>" + Root("4-2-2") + "</AUTOSAR><AUTOSAR xsi:schemaLocation=\"x AUTOSAR_4-4-0.xsd\"/></DOC>");
    // Called directly, without a merge, so both roots are still there to pass in. The second is
    // newer (4-4-0 against 4-2-2) but has only a schema location. The three attributes are taken
    // over as a set: keeping "ns-4-2-2" beside a 4-4-0 location would mix two schemas.
    KeepNewerSchema(document->GetChild(0), document->GetChild(1));
    EXPECT_EQ(document->GetChild(0)->GetAttribute("xmlns"), "");
    EXPECT_EQ(document->GetChild(0)->GetAttribute("xmlns:xsi"), "");
    EXPECT_EQ(document->GetChild(0)->GetAttribute("xsi:schemaLocation"), "x AUTOSAR_4-4-0.xsd");
}

TEST(MergeFamily, MemberTakesEarlierAndLaterSiblingsOfItsTagOnly)
{
    std::unique_ptr<NanoXML> document =
        Parse("<R><ELEMENTS><P/></ELEMENTS><SDGS><S/></SDGS><ELEMENTS><Q/></ELEMENTS><ELEMENTS><T/></ELEMENTS>"
              "<SDGS><U/></SDGS></R>");
    // Counting from 0, this is the ELEMENTS holding Q, with one of its tag before it and one after
    // it.
    NanoXML* second = document->GetChild(2);
    MergeSdgs(second);  // not its tag: nothing
    MergeElements(second);
    // The element passed in keeps its own child first, then takes those of the earlier sibling,
    // then the later: Q, P, T. It stays in its place, so SDGS(S) moves to the front once the first
    // ELEMENTS is gone. The two SDGS remain apart because MergeSdgs was given an ELEMENTS.
    EXPECT_EQ(Outline(document.get()), "R(SDGS(S) ELEMENTS(Q P T) SDGS(U))");
}

TEST(MergeFamily, PackageWithoutShortNameIsNotMergedInto)
{
    std::unique_ptr<NanoXML> document =
        Parse("<R><AR-PACKAGE><X/></AR-PACKAGE><AR-PACKAGE><Y/></AR-PACKAGE></R>");
    // Two missing names do not count as the same name, even when the function is called on such a
    // package directly.
    MergeArPackage(document->GetChild(0));
    EXPECT_EQ(Outline(document.get()), "R(AR-PACKAGE(X) AR-PACKAGE(Y))");
}

TEST(MergeFamily, NullAndLoneElementsAreIgnored)
{
    // These calls have no result to check; the test passes this part by not crashing.
    MergeArxmlTree(nullptr);
    MergeArPackages(nullptr);
    KeepNewerSchema(nullptr, nullptr);
    std::unique_ptr<NanoXML> document = Parse("<R><ELEMENTS><X/></ELEMENTS></R>");
    MergeElements(document->GetChild(0));
    // R is not an ELEMENTS and has no siblings. Its child must not be touched on its account
    // either.
    MergeElements(document.get());
    EXPECT_EQ(Outline(document.get()), "R(ELEMENTS(X))");
}

TEST(MergeArxmlTree, MovedChildrenTakeTheKeepersParentAndCallback)
{
    std::unique_ptr<NanoXML> document = Parse("<R><ELEMENTS><P/></ELEMENTS><ELEMENTS><Q/></ELEMENTS></R>");
    int calls = 0;
    // Set on the first ELEMENTS, the one that is kept. Q starts out below the other.
    document->GetChild(0)->SetElementCallback([&calls](NanoXML*) { ++calls; });
    MergeArxmlTree(document.get());
    const NanoXML* kept = document->GetChild(0);
    ASSERT_EQ(kept->GetChildCount(), 2u);
    EXPECT_EQ(kept->GetChild(1)->parent, kept);
    // The lambda ignores its argument, so null will do. The count shows that Q now carries the
    // keeper's callback.
    kept->GetChild(1)->callback(nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(MergeArxmlTree, DeepNestingNeedsNoRecursion)
{
    // Deeper than any parse allows, built by hand.
    auto document = std::make_unique<NanoXML>();
    NanoXML* element = document.get();
    // The tags alternate so that every level is a container the merge handles. The last depth,
    // 199999, is odd, so the loop ends on an SDGS, which then gets the two ELEMENTS to be merged.
    for (int depth = 0; depth < 200000; ++depth) {
        element = element->NewChild(depth % 2 == 0 ? "ELEMENTS" : "SDGS", "");
    }
    element->NewChild("ELEMENTS", "")->NewChild("X", "");
    element->NewChild("ELEMENTS", "")->NewChild("Y", "");
    MergeArxmlTree(document.get());
    // Only the innermost element is outlined, because Outline itself recurses and could exhaust
    // the stack from the top.
    EXPECT_EQ(Outline(element), "SDGS(ELEMENTS(X Y))");
}

TEST(MergeArxmlTree, RecordNamesTheKeeperOfEveryDeletedElement)
{
    std::unique_ptr<NanoXML> document =
        Parse("<AR-PACKAGES>" + Package("A", "<X/>") + Package("A", "<Y/>") + "</AR-PACKAGES>");
    // These pointers are taken before the merge deletes their elements. Afterwards they serve only
    // as keys for Follow and must not be dereferenced.
    const NanoXML* second = document->GetChild(1);
    const NanoXML* secondShortName = second->GetChild(0);
    const NanoXML* secondElements = second->GetChild(1);
    ArxmlMergeRecord record;
    MergeArxmlTree(document.get(), &record);
    NanoXML* kept = document->GetChild(0);
    // The second AR-PACKAGE, its SHORT-NAME and its ELEMENTS. Y is moved, not deleted, so it is
    // not counted.
    EXPECT_EQ(record.DeletedCount(), 3u);
    EXPECT_EQ(record.Follow(const_cast<NanoXML*>(second)), kept);
    EXPECT_EQ(record.Follow(const_cast<NanoXML*>(secondShortName)), kept->FindChild(std::string_view("SHORT-NAME")));
    EXPECT_EQ(record.Follow(const_cast<NanoXML*>(secondElements)), kept->FindChild(std::string_view("ELEMENTS")));
    // An element that was not deleted leads to itself, so a caller can pass any pointer through
    // Follow without asking first.
    EXPECT_EQ(record.Follow(kept), kept);
}

// ---- The index and the links after a merge --------------------------------------

struct Indexed {
    // Members are destroyed in reverse order, so the elements go while the index still exists.
    ArxmlRefs refs;
    std::unique_ptr<NanoXML> document;
};

// Two "files" side by side below one document element, as the service
// database parses them; the second repeats package A.
std::string TwoFiles(const std::string& first, const std::string& second)
{
    // The two AR-PACKAGES are siblings and become one in the merge. After it,
    // GetChild(0)->GetChild(0) of the document is the first package of the first file.
    return "<DOC><AR-PACKAGES>" + first + "</AR-PACKAGES><AR-PACKAGES>" + second + "</AR-PACKAGES></DOC>";
}

TEST(MergeAndIndex, LinkIntoDeletedPackageLeadsToTheKeptOne)
{
    Indexed indexed;
    indexed.document = ParseIndexed(
        TwoFiles(Package("A", Named("I-SIGNAL", "S1")),
                 Package("A", Named("I-SIGNAL", "S2")) +
                     Package("B", Named("HOLDER", "H", Ref("PACKAGE-REF", "AR-PACKAGE", "/A") +
                                                           Ref("SIGNAL-REF", "I-SIGNAL", "/A/S2")))),
        indexed.refs);
    // Resolved before the merge on purpose, so that the links exist and one of them points at an
    // element about to be deleted.
    indexed.refs.Resolve(indexed.document.get());
    // References are numbered in document order: PACKAGE-REF is 0, SIGNAL-REF is 1.
    NanoXML* packageRef = indexed.refs.GetReference(0);
    NanoXML* signalRef = indexed.refs.GetReference(1);
    ASSERT_NE(packageRef->link, nullptr);
    ASSERT_EQ(packageRef->link->parent, indexed.document->GetChild(1)); // the last copy

    ArxmlMergeRecord record;
    MergeArxmlTree(indexed.document.get(), &record);
    // This has to follow the merge before any link is read or target looked up, since until then
    // the link of packageRef still holds the address of a deleted package.
    indexed.refs.ApplyMerge(record);

    ASSERT_EQ(indexed.document->GetChildCount(), 1u);
    NanoXML* kept = indexed.document->GetChild(0)->GetChild(0);
    EXPECT_EQ(Outline(kept), "AR-PACKAGE(SHORT-NAME=A ELEMENTS(I-SIGNAL(SHORT-NAME=S1) I-SIGNAL(SHORT-NAME=S2)))");
    EXPECT_EQ(packageRef->link, kept);
    // S2 was moved into the kept package, not deleted, so this link still leads to a live element.
    EXPECT_EQ(signalRef->link->GetChild(0)->GetText(), "S2");
    EXPECT_EQ(indexed.refs.FindTarget("/A", "AR-PACKAGE"), kept);
    EXPECT_EQ(indexed.refs.FindFirstHolder("A", "AR-PACKAGE", indexed.document.get()), kept);
    EXPECT_TRUE(indexed.refs.GetUnresolved().empty());

    // A second resolve over the same index reads every entry again.
    indexed.refs.Resolve(indexed.document.get());
    EXPECT_EQ(packageRef->link, kept);
    EXPECT_EQ(signalRef->link->GetChild(0)->GetText(), "S2");
    EXPECT_TRUE(indexed.refs.GetUnresolved().empty());
}

TEST(MergeAndIndex, KeptPackageCountsOnceAmongHoldersOfItsName)
{
    // Another package A further down, parsed last: the path "/A" picks the
    // kept top-level package, whose record is not doubled by the merge.
    Indexed indexed;
    indexed.document = ParseIndexed(
        TwoFiles(Package("A", ""), Package("A", "") +
                                       "<AR-PACKAGE><SHORT-NAME>B</SHORT-NAME><AR-PACKAGES>" + Package("A", "") +
                                       "</AR-PACKAGES></AR-PACKAGE>" +
                                       Package("R", Ref("PACKAGE-REF", "AR-PACKAGE", "/A"))),
        indexed.refs);
    indexed.refs.Resolve(indexed.document.get());
    ArxmlMergeRecord record;
    MergeArxmlTree(indexed.document.get(), &record);
    indexed.refs.ApplyMerge(record);
    NanoXML* kept = indexed.document->GetChild(0)->GetChild(0);
    ASSERT_EQ(Outline(kept), "AR-PACKAGE(SHORT-NAME=A ELEMENTS)");
    // Before the merge two holders had the path "/A", so the last A parsed
    // was taken; once merged, the one kept package has it.
    indexed.refs.Resolve(indexed.document.get());
    EXPECT_EQ(indexed.refs.GetReference(0)->link, kept);
    EXPECT_EQ(indexed.refs.FindTarget("/A", "AR-PACKAGE"), kept);
    // The nested A must not be confused with the kept one. From it, the first parent is the inner
    // AR-PACKAGES and the second is package B, whose first child is the SHORT-NAME "B".
    EXPECT_EQ(indexed.refs.FindTarget("/B/A", "AR-PACKAGE")->parent->parent->GetChild(0)->GetText(), "B");
}

TEST(MergeAndIndex, ElementsBelowADeletedShortNameLeaveIndexAndLinks)
{
    Indexed indexed;
    // The repeated package's SHORT-NAME holds elements of its own (a faulty
    // file); they go with it, and the reference to one of them is unresolved.
    indexed.document = ParseIndexed(
        TwoFiles(Package("A", ""), "<AR-PACKAGE><SHORT-NAME>A" + Named("I-SIGNAL", "Hidden") +
                                       Ref("INNER-REF", "I-SIGNAL", "/A") +
                                       "</SHORT-NAME></AR-PACKAGE>" +
                                       Package("B", Ref("OUTER-REF", "I-SIGNAL", "/A/Hidden"))),
        indexed.refs);
    indexed.refs.Resolve(indexed.document.get());
    // INNER-REF inside the SHORT-NAME is number 0, OUTER-REF in package B is number 1.
    ASSERT_EQ(indexed.refs.GetReferenceCount(), 2u);
    NanoXML* outer = indexed.refs.GetReference(1);
    // Linked at first, so the later loss of the link is the work of the merge and not of a path
    // that never matched.
    ASSERT_NE(outer->link, nullptr);

    ArxmlMergeRecord record;
    MergeArxmlTree(indexed.document.get(), &record);
    indexed.refs.ApplyMerge(record);

    EXPECT_EQ(indexed.refs.GetReferenceCount(), 1u);
    // With INNER-REF gone the numbers close up, and OUTER-REF moves from 1 to 0. Numbers held from
    // before ApplyMerge are no longer valid.
    EXPECT_EQ(indexed.refs.GetReference(0), outer);
    // The children of a deleted SHORT-NAME are not moved to the kept one, so there is no element
    // to lead this link to and it is cleared.
    EXPECT_EQ(outer->link, nullptr);
    EXPECT_TRUE(outer->IsUnresolvedReference());
    ASSERT_EQ(indexed.refs.GetUnresolved().size(), 1u);
    EXPECT_EQ(indexed.refs.GetUnresolved()[0], outer);
    // The line of the reference that went with the SHORT-NAME stays in the log of that resolve.
    EXPECT_EQ(indexed.refs.GetLog(), "Unresolved reference of: \"/A\"\r\nUnresolved reference of: \"/A/Hidden\"\r\n");

    // A new resolve starts the log afresh, so only the reference still in the index is reported.
    indexed.refs.Resolve(indexed.document.get());
    EXPECT_EQ(outer->link, nullptr);
    EXPECT_EQ(indexed.refs.GetLog(), "Unresolved reference of: \"/A/Hidden\"\r\n");
}

TEST(MergeAndIndex, MergeBeforeTheFirstResolve)
{
    Indexed indexed;
    indexed.document = ParseIndexed(TwoFiles(Package("A", Named("I-SIGNAL", "S1")),
                                             Package("A", Ref("SIGNAL-REF", "I-SIGNAL", "/A/S1"))),
                                    indexed.refs);
    ArxmlMergeRecord record;
    MergeArxmlTree(indexed.document.get(), &record);
    // Here the index holds only collected entries and no links yet. Applying the record first
    // keeps Resolve from meeting the deleted package.
    indexed.refs.ApplyMerge(record);
    indexed.refs.Resolve(indexed.document.get());
    ASSERT_EQ(indexed.refs.GetReferenceCount(), 1u);
    ASSERT_NE(indexed.refs.GetReference(0)->link, nullptr);
    EXPECT_EQ(indexed.refs.GetReference(0)->link->GetChild(0)->GetText(), "S1");
}

TEST(MergeAndIndex, ForgetCollectedFromDropsLaterEntries)
{
    Indexed indexed;
    indexed.document =
        ParseIndexed(TwoFiles(Package("A", Named("I-SIGNAL", "S1")), Ref("SIGNAL-REF", "I-SIGNAL", "/A/S1")),
                     indexed.refs);
    const size_t names = indexed.refs.GetCollectedNameCount();
    // The names of package A and signal S1, in that order.
    ASSERT_EQ(names, 2u);
    // The arguments are the numbers of names and of references to keep from the front: name 0
    // stays, and no reference does.
    indexed.refs.ForgetCollectedFrom(1, 0);
    EXPECT_EQ(indexed.refs.GetCollectedNameCount(), 1u);
    EXPECT_EQ(indexed.refs.GetReferenceCount(), 0u);
    indexed.refs.Resolve(indexed.document.get());
    EXPECT_NE(indexed.refs.FindTarget("/A", "AR-PACKAGE"), nullptr);
    // S1 is still in the document, but targets are found through the index alone, and its entry
    // was dropped.
    EXPECT_EQ(indexed.refs.FindTarget("/A/S1", "I-SIGNAL"), nullptr);
}

} // namespace
