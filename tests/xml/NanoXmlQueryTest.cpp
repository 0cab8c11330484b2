// Queries on element trees: positions and paths, the finders, counting and
// sorting.
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

using xmltest::Describe;
using xmltest::ParseText;

namespace {

// R
// ├ S id=7 name=b
// │  └ T
// ├ S name=a
// │  ├ T 'x'
// │  └ U 'y'
// └ V
//    ├ W
//    └ REF -> the second S (linked by the test)
class Queries : public ::testing::Test {
protected:
    // Every named pointer is taken by position, so changing the order or number of elements in the
    // parsed text means changing these indices as well. REF starts as an ordinary empty element
    // and becomes a reference only through the link and flag set here.
    void SetUp() override
    {
        root = ParseText("<R><S id='7' name='b'><T/></S><S name='a'><T>x</T><U>y</U></S><V><W/><REF/></V></R>");
        ASSERT_EQ(root->name, "R");
        s1 = root->children[0];
        s2 = root->children[1];
        t1 = s1->children[0];
        t2 = s2->children[0];
        u = s2->children[1];
        v = root->children[2];
        w = v->children[0];
        ref = v->children[1];
        ref->link = s2;
        ref->SetFlags(NanoXmlFlags::Reference);
    }

    // Joins names with commas and appends an apostrophe plus the text where there is one, so S
    // followed by a T holding x gives "S,T'x". Comparing this string checks order and duplicates
    // as well as membership.
    static std::string Names(const std::vector<NanoXML*>& elements)
    {
        std::string names;
        for (const NanoXML* element : elements)
            names += (names.empty() ? "" : ",") + element->name + (element->text.empty() ? "" : "'" + element->text);
        return names;
    }

    // Owns the tree; the raw pointers below point into it and are valid only while it lives.
    // GoogleTest builds a new fixture for each test, so a test may relink REF or add children
    // without affecting the others.
    std::unique_ptr<NanoXML> root;
    NanoXML* s1 = nullptr;
    NanoXML* s2 = nullptr;
    NanoXML* t1 = nullptr;
    NanoXML* t2 = nullptr;
    NanoXML* u = nullptr;
    NanoXML* v = nullptr;
    NanoXML* w = nullptr;
    NanoXML* ref = nullptr;
};

TEST_F(Queries, SiblingIndexAndPath)
{
    XPathFilter plain;
    // Positions are zero-based and count only siblings of the same name; -1 means no index is
    // needed to tell the element apart. V is the third child of R and still gets -1.
    EXPECT_EQ(s1->GetSiblingIndex(plain), 0);
    EXPECT_EQ(s2->GetSiblingIndex(plain), 1);
    EXPECT_EQ(v->GetSiblingIndex(plain), -1);   // the only V among other children
    EXPECT_EQ(t1->GetSiblingIndex(plain), -1);  // the only child
    EXPECT_EQ(root->GetSiblingIndex(plain), -1);
    // The attribute, when given, replaces the index on the steps above the element. For t1 with
    // "id", the parent S has id 7 and becomes S[id='7']. For t2 the parent lacks an id, and its
    // step stays a bare S instead of falling back to [1].
    struct Case {
        const NanoXML* element;
        const char* attribute;
        const char* path;
    } cases[] = {
        {t2, "", "/R/S[1]/T"},
        {t1, "", "/R/S[0]/T"},
        {t1, "id", "/R/S[id='7']/T"},
        {t2, "id", "/R/S/T"},
        {s1, "id", "/R/S[0]"},  // the element itself never gets the predicate
        {root.get(), "", "/R"},
        {w, "name", "/R/V/W"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.element->GetXPath(c.attribute), c.path) << c.path;
}

TEST_F(Queries, FindersOnOneLevel)
{
    // The path is relative: its first name is looked up among the children, and an empty path
    // yields the starting element.
    EXPECT_EQ(root->FindChildByPath({"S", "T"}), t1);
    EXPECT_EQ(root->FindChildByPath({}), root.get());
    EXPECT_EQ(root->FindChildByPath({"S", "Q"}), nullptr);
    // V has no child named S of its own; the match comes through REF, and the target is returned,
    // not the reference.
    EXPECT_EQ(v->FindLinkedChild("S"), s2);
    EXPECT_EQ(v->FindLinkedChild("REF"), nullptr);  // the reference looks like its target
    EXPECT_EQ(root->FindLinkedChildByPath({"V", "S", "U"}), u);
    // The ancestor search begins with the element itself, hence T finds t2. With several names the
    // nearest element wins, so "R|S" gives s2 although R is listed first.
    EXPECT_EQ(t2->FindAncestor("S"), s2);
    EXPECT_EQ(t2->FindAncestor("T"), t2);
    EXPECT_EQ(t2->FindAncestor("Q"), nullptr);
    EXPECT_EQ(t2->FindAncestorMatching("R|S"), s2);
    EXPECT_EQ(t2->FindAncestorMatching("xyz"), nullptr);
}

TEST_F(Queries, FindChildByAttribute)
{
    // The last argument selects the reach: 0 looks at direct children only, 1 goes on into deeper
    // levels. An empty element name matches any name.
    EXPECT_EQ(root->FindChildByAttribute("S", "name", "a", 0), s2);
    EXPECT_EQ(root->FindChildByAttribute("", "name", "b", 0), s1);
    EXPECT_EQ(root->FindChildByAttribute("S", "name", "", 0), s1);  // an empty value: the name decides
    EXPECT_EQ(root->FindChildByAttribute("U", "", "", 0), nullptr);
    EXPECT_EQ(root->FindChildByAttribute("U", "", "", 1), u);
    EXPECT_EQ(root->FindChildByAttribute("T", "", "", 1), t1);
    EXPECT_EQ(root->FindChildByAttribute("T", "", "", 2), nullptr);  // only exactly 1 descends
    EXPECT_EQ(root->FindChildByAttribute("S", "name", "zz", 1), nullptr);
}

TEST_F(Queries, FindDescendantByAttributeFollowsLinksWithinDepth)
{
    // The search includes the starting element, and depth 0 still covers its children. U needs
    // depth 1 because it is a child of the element that REF points to.
    EXPECT_EQ(v->FindDescendantByAttribute("V", "", "", 0), v);
    EXPECT_EQ(v->FindDescendantByAttribute("REF", "", "", 0), ref);  // the child itself, not its target
    EXPECT_EQ(v->FindDescendantByAttribute("U", "", "", 0), nullptr);
    EXPECT_EQ(v->FindDescendantByAttribute("U", "", "", 1), u);  // through REF's target
    EXPECT_EQ(root->FindDescendantByAttribute("S", "name", "a", 0), s2);
    EXPECT_EQ(root->FindDescendantByAttribute("T", "", "", 1), t1);
    // A reference to an ancestor only repeats the search within the depth.
    ref->link = root.get();
    // Q exists nowhere, so the search has to go round the loop V, REF, R, V until the depth is
    // used up and then return null.
    EXPECT_EQ(v->FindDescendantByAttribute("Q", "", "", 50), nullptr);
}

TEST_F(Queries, MatchingAndLinkedCollections)
{
    // The text x is enough for a match although the name is T, and in the next call the name is
    // enough although the text differs. Mode 2 rejects the same x that modes 0 and 1 accept.
    EXPECT_EQ(t2->MatchNameOrText("x", 1), t2);
    EXPECT_EQ(t2->MatchNameOrText("T", "nothing", 1), t2);
    EXPECT_EQ(t2->MatchNameOrText("x", 0), t2);
    EXPECT_EQ(t2->MatchNameOrText("zz", 0), nullptr);
    EXPECT_EQ(t2->MatchNameOrText("x", 2), nullptr);
    EXPECT_EQ(ref->MatchNameOrText("S", 1), s2);

    std::vector<NanoXML*> out;
    // U is reported once although REF also leads to its parent: a link's target is tested itself,
    // but its children are not visited through the link.
    root->FindAllMatching(out, "U", 20, 1);
    EXPECT_EQ(Names(out), "U'y");
    out.clear();
    root->FindAllMatching(out, "S", 20, 1);
    EXPECT_EQ(Names(out), "S,S,S");  // both S and REF's target
    out.clear();
    u->FindAllMatching(out, "U", 20, 1);  // matching directly: nothing appended
    EXPECT_TRUE(out.empty());
    ref->FindAllMatching(out, "S", 0, 1);  // matching through the link: the target
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    w->FindAllMatching(out, "U", 0, 1);
    EXPECT_TRUE(out.empty());

    out.clear();
    // Unlike FindAllMatching, this collector skips elements already in the list, so calls can
    // share one list without producing duplicates.
    v->FindAllLinked(out, "S", "", "", 1);
    EXPECT_EQ(out, (std::vector<NanoXML*>{s2}));
    v->FindAllLinked(out, "S", "", "", 1);  // already in the list
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    // The third string restricts the parent's name. REF's target counts as level 1 and its child U
    // as level 2, which is why depth 2 is needed.
    v->FindAllLinked(out, "U", "y", "S", 2);
    EXPECT_EQ(out, (std::vector<NanoXML*>{u}));
    out.clear();
    v->FindAllLinked(out, "U", "", "", 1);
    EXPECT_TRUE(out.empty());  // U is two levels below V
}

TEST_F(Queries, CollectAndFindElements)
{
    std::vector<NanoXML*> out;
    root->FindAll(out, "T", "x", "");
    EXPECT_EQ(out, (std::vector<NanoXML*>{t2}));
    out.clear();
    root->FindAll(out, "T", "", "S");
    EXPECT_EQ(out, (std::vector<NanoXML*>{t1}));  // an empty text matches only an empty text

    out.clear();
    // The starting element comes first and the rest follow in document order. Here an empty text
    // accepts any text, since T'x and U'y are included, and the target of REF is not entered a
    // second time.
    EXPECT_EQ(root->FindAllWildcard(out, "*", "", "ignored", "ignored", "ignored", 255), 9u);
    EXPECT_EQ(Names(out), "R,S,T,S,T'x,U'y,V,W,REF");
    out.clear();
    EXPECT_EQ(root->FindAllWildcard(out, "*", "", "", "", "", 0), 1u);
    out.clear();
    // Depth 0 is the starting element alone, so both T elements lie at depth 2 and a limit of 1
    // finds none.
    EXPECT_EQ(root->FindAllWildcard(out, "T", "", "", "", "", 1), 0u);
    EXPECT_EQ(root->FindAllWildcard(out, "T", "x", "", "", "", 2), 1u);

    EXPECT_EQ(root->FindElementWithChild("S", "T", "x"), s2);
    EXPECT_EQ(root->FindElementWithChild("S", "T", ""), s1);
    EXPECT_EQ(root->FindElementWithChild("S", "T", "zz"), nullptr);
    EXPECT_EQ(root->FindElementWithAnyChild("S", {"Q", "U"}, "y"), s2);
    EXPECT_EQ(root->FindElementWithAnyChild("S", {"Q"}, "y"), nullptr);

    out.clear();
    root->FindChildrenByChildText(out, "S", "T", {"x"});
    EXPECT_EQ(out, (std::vector<NanoXML*>{s2}));
    out.clear();
    root->FindChildrenByChildText(out, "S", "T", {"", "x"});
    EXPECT_EQ(out, (std::vector<NanoXML*>{s1, s2}));
    out.clear();
    // Repeating an accepted text does not repeat the child in the result.
    root->FindChildrenByChildText(out, "S", "T", {"x", "x", "x"});
    EXPECT_EQ(out, (std::vector<NanoXML*>{s2}));
}

TEST_F(Queries, FindFirstNearestFirst)
{
    // The search widens outwards: first the element's own subtree, then that of each ancestor in
    // turn. From W it passes V and reaches U below R. An empty text accepts any text here, as U
    // holds y.
    EXPECT_EQ(w->FindFirst("U", "", ""), u);  // from a leaf into a sibling subtree of an ancestor
    EXPECT_EQ(root->FindFirst("T", "", ""), t1);
    EXPECT_EQ(root->FindFirst("T", "x", ""), t2);
    EXPECT_EQ(root->FindFirst("", "", "V"), w);
    EXPECT_EQ(t1->FindFirst("", "", ""), t1);
    EXPECT_EQ(w->FindFirst("Q", "", ""), nullptr);
    EXPECT_EQ(t2->FindFirst("T", "", "", nullptr), t2);
    // With t2 excluded, s2 has no other T below it, so the search moves up to R and finds the one
    // in s1.
    EXPECT_EQ(s2->FindFirst("T", "", "S", t2), t1);  // the subtree of from is left out
}

TEST_F(Queries, Counting)
{
    // The nine elements less the starting one. REF's target is not counted again, and likewise the
    // three attributes are id and name on s1 and name on s2.
    EXPECT_EQ(root->CountDescendants(), 8u);
    EXPECT_EQ(w->CountDescendants(), 0u);
    EXPECT_EQ(root->CountAttributesRecursive(), 3u);
    s2->NewChild("", "text child", 0);
    EXPECT_EQ(root->CountDescendants(), 9u);  // text children count too
}

TEST(NanoXmlQuery, LessByNameAttribute)
{
    NanoXML a("Param", "", 0);
    a.AddAttribute("name", "a", 0);
    NanoXML b("Param", "", 0);
    b.AddAttribute("name", "b", 0);
    NanoXML unnamed("Param", "", 0);
    NanoXML shortName("A", "", 0);
    NanoXML longName("AB", "", 0);
    NanoXML high("\xE4", "", 0);
    EXPECT_TRUE(NanoXML::LessByNameAttribute(&a, &b));
    EXPECT_FALSE(NanoXML::LessByNameAttribute(&b, &a));
    // An element must not be less than itself; standard sorting algorithms require this strict
    // ordering.
    EXPECT_FALSE(NanoXML::LessByNameAttribute(&a, &a));
    // A missing name attribute sorts before a present one; when both are missing, the element
    // names decide.
    EXPECT_TRUE(NanoXML::LessByNameAttribute(&unnamed, &a));
    EXPECT_TRUE(NanoXML::LessByNameAttribute(&shortName, &longName));
    // As a signed char, E4 would be -28 and sort before A (65); as an unsigned byte it is 228 and
    // sorts after.
    EXPECT_TRUE(NanoXML::LessByNameAttribute(&longName, &high));  // bytes compare unsigned
}

TEST(NanoXmlQuery, SortChildrenLevels)
{
    const char* document = "<R><b name='2'><z/><y><q/><p/></y></b><a/><b name='1'/></R>";
    struct Case {
        // Levels 0 and 1 both sort only the direct children. Level 2 also puts y before z, level 3
        // puts p before q, and -1 sets no limit.
        int32_t levels;
        const char* sorted;
    } cases[] = {
        {0, "R(a,b[name=1],b[name=2](z,y(q,p)))"},
        {1, "R(a,b[name=1],b[name=2](z,y(q,p)))"},
        {2, "R(a,b[name=1],b[name=2](y(q,p),z))"},
        {3, "R(a,b[name=1],b[name=2](y(p,q),z))"},
        {-1, "R(a,b[name=1],b[name=2](y(p,q),z))"},
    };
    for (const Case& c : cases) {
        // Sorting changes the tree in place, so each case needs a freshly parsed one.
        auto root = ParseText(document);
        root->SortChildren(c.levels);
        EXPECT_EQ(Describe(*root), c.sorted) << c.levels;
    }
}

TEST(NanoXmlQuery, DeepTreesAreSearchedWithoutRecursion)
{
    NanoXML root("r", "", 0);
    NanoXML* element = &root;
    // Afterwards element is the innermost e, 100000 levels below the root. The leaf lies one level
    // deeper, well within the limit of 200000 passed below.
    for (int i = 0; i < 100000; ++i)
        element = element->NewChild("e", "", 0);
    element->NewChild("leaf", "x", 0);
    std::vector<NanoXML*> out;
    root.FindAll(out, "leaf", "x", "");
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(root.FindElementWithChild("e", "leaf", "x"), element);
    EXPECT_EQ(root.FindChildByAttribute("leaf", "", "", 1), element->children[0]);
    EXPECT_EQ(root.FindFirst("leaf", "", ""), element->children[0]);
    // The opposite direction: the match is reached only after climbing the whole chain of parents.
    EXPECT_EQ(element->FindFirst("r", "", ""), &root);
    out.clear();
    root.FindAllMatching(out, "leaf", 200000, 1);
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    root.FindAllLinked(out, "leaf", "", "", 200000);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(root.FindDescendantByAttribute("leaf", "", "", 200000), element->children[0]);
    EXPECT_EQ(root.CountAttributesRecursive(), 0u);
    root.SortChildren(-1);
    // The full path runs to about 200000 characters, so only the presence of its last step is
    // checked.
    EXPECT_NE(element->children[0]->GetXPath("").find("/leaf"), std::string::npos);
}

}  // namespace
