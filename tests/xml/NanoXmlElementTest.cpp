// The element class: text rules, attributes, tree operations, flags, the
// source-file set, links, and freeing trees of any depth.
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using xmltest::Describe;

namespace {

// Without the XmlText flag only two references are decoded. A doubled spelling such as &&lltt;;
// stands for the literal text &lt; and is not decoded a second time to a less-than sign. In
// "&&lt;lt;" the first ampersand stays, "&lt;" becomes "<" and the remaining "lt;" is kept,
// because decoded output is not scanned again.
TEST(NanoXmlElement, GetTextDecodesOnlyLessAndGreaterThan)
{
    struct Case {
        const char* stored;
        uint8_t flags;
        const char* text;
    } cases[] = {
        {"a &lt; b &amp; c", 0, "a < b &amp; c"},
        {"&&lltt;;x&&ggtt;;", 0, "&lt;x&gt;"},
        {"&lt;", NanoXmlFlags::CData, "&lt;"},
        {"&#60; &quot;", 0, "&#60; &quot;"},
        {"&&lt;lt;", 0, "&<lt;"},
        {"plain", 0, "plain"},
    };
    for (const Case& c : cases) {
        // The third argument 0 stores the string as text, so the references reach GetText
        // undecoded. With 1, as in PointerListOfOneItem, the string is parsed as markup into
        // children.
        NanoXML element("e", c.stored, 0);
        element.SetFlags(c.flags);
        EXPECT_EQ(element.GetText(), c.text) << c.stored;
    }
}

// With XmlText set, the five named references and numeric ones become UTF-8: &#x20AC; gives the
// bytes E2 82 AC. Decoding is one pass, so "&amp;lt;" yields "&lt;". Zero, surrogates, values
// above 10FFFF and malformed references stay as written, and the doubled spelling loses its
// special meaning. CData switches decoding off even when XmlText is set.
TEST(NanoXmlElement, GetTextOfAForeignFileDecodesEveryXmlReference)
{
    const uint8_t xml = NanoXmlFlags::XmlText;
    struct Case {
        const char* stored;
        uint8_t flags;
        const char* text;
    } cases[] = {
        {"P&amp;Q", xml, "P&Q"},
        {"a &lt; b &gt; c &quot;d&quot; &apos;e&apos;", xml, "a < b > c \"d\" 'e'"},
        {"&#60;&#x3E;&#x3e;", xml, "<>>"},
        {"&#228; &#xE4; &#x20AC; &#x1F600;", xml, "\xC3\xA4 \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"&amp;lt; &amp;amp;", xml, "&lt; &amp;"},
        {"& &foo; &#0; &#xD800; &#x110000; &#; &#x; &#12a; &amp", xml, "& &foo; &#0; &#xD800; &#x110000; &#; &#x; &#12a; &amp"},
        {"&&lltt;;", xml, "&&lltt;;"},
        {"&amp;", xml | NanoXmlFlags::CData, "&amp;"},
        {"P&amp;Q", 0, "P&amp;Q"},
    };
    for (const Case& c : cases) {
        NanoXML element("e", c.stored, 0);
        element.SetFlags(c.flags);
        EXPECT_EQ(element.GetText(), c.text) << c.stored;
    }
    NanoXML mixed;
    mixed.SetFlags(xml);
    mixed.NewChild("", "a&amp;", 0);
    mixed.NewChild("", "&lt;b", 0)->SetFlags(NanoXmlFlags::CData);
    // The first child decodes to "a&", while the CDATA child keeps "&lt;b" as stored. Joined they
    // give "a&&lt;b", so decoding is decided for each text child before the pieces are joined.
    EXPECT_EQ(mixed.GetText(), "a&&lt;b") << "text children, CDATA ones as they are";
}

TEST(NanoXmlElement, SetFlagsInTreeReachesEveryElement)
{
    NanoXML root("r", "", 0);
    NanoXML* child = root.NewChild("c", "", 0);
    NanoXML* grandchild = child->NewChild("g", "x&amp;y", 0);
    NanoXML* sibling = root.NewChild("s", "", 0);
    root.SetFlagsInTree(NanoXmlFlags::XmlText);
    for (const NanoXML* element : {static_cast<const NanoXML*>(&root), static_cast<const NanoXML*>(child),
                                   static_cast<const NanoXML*>(grandchild), static_cast<const NanoXML*>(sibling)}) {
        // The mask compares just the bit under test, so other flags an element may carry do not
        // matter here.
        EXPECT_EQ(element->flags & NanoXmlFlags::XmlText, NanoXmlFlags::XmlText) << element->name.str();
    }
    // The flag has an effect two levels down as well: the same text would read "x&amp;y" without
    // it.
    EXPECT_EQ(grandchild->GetText(), "x&y");
}

// The element's own text wins. Only when it is empty are the unnamed children joined in order, and
// the text of a named child is skipped, hence "ab" and "cd" without "xx".
TEST(NanoXmlElement, GetTextFallsBackToTextChildren)
{
    NanoXML element;
    element.NewChild("", "ab", 0);
    element.NewChild("named", "xx", 0);
    element.NewChild("", "cd", 0);
    EXPECT_EQ(element.GetText(), "abcd");
    element.text = "own";
    EXPECT_EQ(element.GetText(), "own");
    NanoXML bare;
    EXPECT_EQ(bare.GetText(), "");
}

// Mode 1 drops an empty value and mode 0 stores it. In mode 0 the name counts as taken only if its
// first record has a non-empty value, so duplicates can build up behind an empty first record.
TEST(NanoXmlElement, AddAttributeModes)
{
    NanoXML element;
    element.AddAttribute("id", "", 1);
    EXPECT_EQ(element.GetAttributeCount(), 0u);
    element.AddAttribute("id", "", 0);
    EXPECT_EQ(element.GetAttributeCount(), 1u);
    element.AddAttribute("id", "x", 0);  // the only id has an empty value: a second record
    EXPECT_EQ(Describe(element), "[id= id=x]");
    element.AddAttribute("id", "y", 0);  // id now reads as empty (first record): a third one
    EXPECT_EQ(element.GetAttributeCount(), 3u);

    // Here the first id already has a value, so the second call changes nothing. A null name or a
    // null value is ignored too, which leaves one record.
    NanoXML filled;
    filled.AddAttribute("id", "y", 0);
    filled.AddAttribute("id", "x", 0);
    filled.AddAttribute("other", "1", 2);  // unknown mode: nothing
    filled.AddAttribute(nullptr, "1", 0);
    filled.AddAttribute("n", nullptr, 0);
    EXPECT_EQ(Describe(filled), "[id=y]");
}

// Lookups by name stop at the first record, so a later duplicate is reachable only by index.
// Setting a name that is not there adds a record.
TEST(NanoXmlElement, SetAttributeChangesTheFirstRecordOnly)
{
    NanoXML element;
    element.AddAttribute("a", "", 0);
    element.AddAttribute("a", "2", 0);
    element.SetAttribute("a", "new");
    EXPECT_EQ(Describe(element), "[a=new a=2]");
    element.SetAttribute("b", "3");
    EXPECT_EQ(element.GetAttribute("b"), "3");
    // GetAttribute returns an empty string both for a missing attribute and for an empty one.
    // FindAttribute tells them apart by returning null for a missing name.
    EXPECT_EQ(element.GetAttribute(std::string("missing")), "");
    EXPECT_EQ(element.GetAttributeName(1), "a");
    EXPECT_EQ(element.GetAttributeValue(1), "2");
    // Three records exist, so index 9 is out of range; both index getters answer with an empty
    // string instead of failing.
    EXPECT_EQ(element.GetAttributeName(9), "");
    EXPECT_EQ(element.GetAttributeValue(9), "");
    ASSERT_NE(element.FindAttribute("b"), nullptr);
    EXPECT_EQ(*element.FindAttribute("b"), "3");
    EXPECT_EQ(element.FindAttribute("zz"), nullptr);
    element.DeleteAttributes();
    EXPECT_EQ(element.GetAttributeCount(), 0u);
}

TEST(NanoXmlElement, FindChildCreatesOnce)
{
    NanoXML root;
    // The parent needs a callback before the child is created, otherwise the check for an empty
    // one on the child would prove nothing.
    root.SetElementCallback([](NanoXML*) {});
    NanoXML* created = root.FindChild("X", true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parent, &root);
    EXPECT_FALSE(static_cast<bool>(created->callback));  // a created child gets no callback
    EXPECT_EQ(root.FindChild("X", true), created);
    EXPECT_EQ(root.FindChild(std::string("X")), created);
    EXPECT_EQ(root.FindChild(std::string("X"), false), created);
    NanoXML* byName = root.AddChild("Z", "text");
    EXPECT_EQ(Describe(*byName), "Z'text'");
    EXPECT_EQ(byName->parent, &root);
    // The pointer byName must not be used after this call. The count of 1 below then covers X
    // alone, which also shows that the lookup of Y with false created nothing.
    root.DeleteChild(byName);
    EXPECT_EQ(root.FindChild("Y", false), nullptr);
    EXPECT_EQ(root.GetChildCount(), 1u);
}

// Follows one list of children through every way of adding and removing. Adding null returns null
// and leaves the list as it is, and an insert position past the end, such as 99, appends.
TEST(NanoXmlElement, ChildOperations)
{
    NanoXML root;
    root.SetElementCallback([](NanoXML*) {});
    NanoXML* a = root.NewChild("a", "1", 0);
    NanoXML* b = root.AddChild(new NanoXML("b", "", 0));
    EXPECT_EQ(root.AddChild(nullptr), nullptr);
    EXPECT_TRUE(static_cast<bool>(b->callback));  // copied from the parent
    EXPECT_EQ(b->parent, &root);
    NanoXML* first = root.InsertChild(new NanoXML("first", "", 0), 0);
    root.InsertChild(new NanoXML("last", "", 0), 99);
    EXPECT_FALSE(static_cast<bool>(first->callback));  // InsertChild copies no callback
    EXPECT_EQ(Describe(root), "(first,a'1',b,last)");
    EXPECT_EQ(root.GetChild(4, false), nullptr);  // index equal to the count
    EXPECT_EQ(root.GetChild(1, false), a);
    EXPECT_TRUE(root.HasChildElements());

    // RemoveChild only detaches: the element stays alive with a null parent and the caller has to
    // free it, here with DeleteNanoXML. Removing it a second time reports false, since it is no
    // longer in the list.
    EXPECT_TRUE(root.RemoveChild(b));
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_FALSE(root.RemoveChild(b));
    DeleteNanoXML(b);
    // The list is (first,a,last) at this point. Deleting a leaves two, so index 5 is refused and
    // index 0 removes first.
    EXPECT_TRUE(root.DeleteChild(a));
    EXPECT_FALSE(root.DeleteChildAt(5));
    EXPECT_TRUE(root.DeleteChildAt(0));
    EXPECT_EQ(Describe(root), "(last)");
    root.DeleteChildren();
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_FALSE(root.HasChildElements());
}

// Text can sit in the element itself or in unnamed children. SetText replaces both forms with one
// own text, and named children keep their place.
TEST(NanoXmlElement, TextOperations)
{
    NanoXML element("e", "t", 0);
    element.NewChild("", "child text", 0);
    element.NewChild("keep", "", 0);
    element.SetFlags(NanoXmlFlags::CData);
    element.SetText("new");
    EXPECT_EQ(Describe(element), "e'new'(keep)");

    element.text = "moved";
    element.SetFlags(NanoXmlFlags::CData);
    // The text goes behind the existing children as an unnamed child, and the #4 in the
    // description goes with it while the parent shows none.
    element.MoveTextToChild(true);
    EXPECT_EQ(Describe(element), "e(keep,'moved'#4)");
    element.MoveTextToChild(false);  // no text: nothing happens
    EXPECT_EQ(element.GetChildCount(), 2u);

    element.text = "x";
    element.SetFlags(NanoXmlFlags::CData);
    // Both the own text "x" and the unnamed child "moved" go, leaving just the named child.
    element.ClearText();
    EXPECT_EQ(Describe(element), "e(keep)");
}

TEST(NanoXmlElement, FlagsAndClear)
{
    NanoXML element("e", "t", 0);
    element.SetFlags(NanoXmlFlags::Reference | NanoXmlFlags::CData);
    EXPECT_TRUE(element.IsReference());
    EXPECT_TRUE(element.IsCData());
    // No link has been set yet, so a reference that merely lacks a link is not reported as
    // unresolved.
    EXPECT_FALSE(element.IsUnresolvedReference());
    element.ClearFlags(NanoXmlFlags::CData);
    EXPECT_EQ(element.flags, NanoXmlFlags::Reference);

    NanoXML other;
    element.link = &other;
    element.AddAttribute("a", "1", 0);
    element.NewChild("c", "", 0);
    element.AddSourceFile(3);
    element.SetElementCallback([](NanoXML*) {});
    NanoXmlLog::Append("line\r\n");
    // Clearing an element that never wrote to the log still empties it, so a caller that wants the
    // messages has to copy them before clearing any element.
    NanoXML unrelated;
    unrelated.Clear();  // empties the process-wide log too
    EXPECT_EQ(NanoXmlLog::Copy(), "");
    // The linked element is a local variable: Clear drops the pointer and must not free what it
    // points to.
    element.Clear();
    EXPECT_EQ(Describe(element), "");
    EXPECT_EQ(element.link, nullptr);
    EXPECT_EQ(element.GetSourceFileCount(), 1u);           // stays
    EXPECT_TRUE(static_cast<bool>(element.callback));  // stays
}

// Nine values go in, with 3 and 9 given twice, so seven remain in ascending order whatever the
// order of insertion.
TEST(NanoXmlElement, SourceFileSetIsOrderedWithoutDuplicates)
{
    NanoXML element;
    for (uint16_t value : {9, 3, 65535, 3, 0, 7, 9, 1000, 2})
        element.AddSourceFile(value);
    std::vector<uint16_t> values(element.sourceFiles.begin(), element.sourceFiles.end());
    EXPECT_EQ(values, (std::vector<uint16_t>{0, 2, 3, 7, 9, 1000, 65535}));
    // Valid indexes are 0 to 6. The out-of-range answer 65535 is also a value this set really
    // holds, so callers must check the count rather than the result.
    EXPECT_EQ(element.GetSourceFileIndex(7), 65535);  // out of range
    EXPECT_TRUE(element.sourceFiles.contains(1000));
    NanoXmlSourceSet copy = element.sourceFiles;
    EXPECT_EQ(copy.size(), 7u);
    // Two values fit inline while copy has storage of its own. Copying and assigning are therefore
    // checked for both forms, and the assignment below takes a set from the inline form to the
    // larger one.
    NanoXmlSourceSet small;
    small.insert(5);
    small.insert(1);
    NanoXmlSourceSet smallCopy(small);
    EXPECT_EQ(smallCopy[0], 1);
    EXPECT_EQ(smallCopy[1], 5);
    EXPECT_TRUE(smallCopy.contains(5));
    EXPECT_FALSE(smallCopy.contains(2));
    EXPECT_FALSE(copy.contains(4));
    EXPECT_FALSE(NanoXmlSourceSet().contains(0));
    small = copy;
    EXPECT_EQ(small.size(), 7u);
    small.clear();
    EXPECT_TRUE(small.empty());
}

// The flags byte shares a word with the source set: neither may change the other,
// with the set inline (up to three values) and in storage of its own.
TEST(NanoXmlElement, FlagsAndSourceFilesKeepEachOther)
{
    for (uint8_t flags : {uint8_t(0), uint8_t(NanoXmlFlags::Reference | NanoXmlFlags::XmlText), uint8_t(0xFF)}) {
        NanoXML element;
        element.flags = flags;
        std::vector<uint16_t> expected;
        // The first three values fit inline and the fourth, 7, forces the move to separate
        // storage. The values arrive unsorted, so inserts at the front and in the middle are
        // covered: after 7 the set is 0, 7, 300, 65535.
        for (uint16_t value : {65535, 0, 300, 7, 40000}) {
            element.AddSourceFile(value);
            expected.insert(std::lower_bound(expected.begin(), expected.end(), value), value);
            EXPECT_EQ(element.flags, flags) << "after " << value;
            EXPECT_EQ(std::vector<uint16_t>(element.sourceFiles.begin(), element.sourceFiles.end()), expected);
            // Inverting the flags changes all eight bits while the set is populated, which would
            // show any bit shared with the set. They are restored afterwards because the next
            // round compares against the starting value.
            element.flags = static_cast<uint8_t>(~flags);
            EXPECT_EQ(std::vector<uint16_t>(element.sourceFiles.begin(), element.sourceFiles.end()), expected);
            element.flags = flags;
        }
        element.sourceFiles.clear();
        EXPECT_EQ(element.flags, flags);
        EXPECT_TRUE(element.sourceFiles.empty());
    }
}

TEST(NanoXmlElement, CopyFromReplacesChildrenAndMergesDuplicateAttributes)
{
    NanoXML source("s", "t", 0);
    // The records are pushed straight into the list because AddAttribute would refuse a second x
    // once the first has a value. CopyFrom keeps the first, so x=1 survives.
    source.attributes.push_back(new NanoXmlAttribute{"x", "1"});
    source.attributes.push_back(new NanoXmlAttribute{"x", "2"});
    NanoXML* child = source.NewChild("c", "ct", 0);
    child->NewChild("g", "", 0);
    NanoXML target;
    target.NewChild("old", "", 0);
    target.AddSourceFile(4);
    target.CopyFrom(&source);
    EXPECT_EQ(Describe(target), "s[x=1]'t'(c'ct'(g))");
    // Copied children must point to their new owner, not to the source. The target's old child is
    // gone, but its source file 4 stays, and a null source changes nothing.
    EXPECT_EQ(target.children[0]->parent, &target);
    EXPECT_EQ(target.GetSourceFileCount(), 1u);
    target.CopyFrom(nullptr);
    EXPECT_EQ(Describe(target), "s[x=1]'t'(c'ct'(g))");
    // A source inside the target's own subtree.
    target.CopyFrom(target.children[0]);
    // The source is one of the children being replaced, so its content has to be secured before
    // the old children are freed. The attribute x is gone too, since c has none: attributes are
    // replaced, not added to.
    EXPECT_EQ(Describe(target), "c'ct'(g)");
}

// The end is the last element reached before one would be visited again, so it depends on the
// start: in the loop a, b, c it is c from a, but a from b. An element without a link is its own
// end.
TEST(NanoXmlElement, LinkEndStopsOnLoops)
{
    NanoXML a("a", "", 0);
    NanoXML b("b", "", 0);
    NanoXML c("c", "", 0);
    EXPECT_EQ(a.GetLinkEnd(), &a);
    a.link = &b;
    b.link = &c;
    EXPECT_EQ(a.GetLinkEnd(), &c);
    c.link = &a;  // a loop of links
    EXPECT_EQ(a.GetLinkEnd(), &c);
    EXPECT_EQ(b.GetLinkEnd(), &a);
    a.link = &a;  // a link to itself
    EXPECT_EQ(a.GetLinkEnd(), &a);
    // A long chain that loops back far from its start.
    std::vector<std::unique_ptr<NanoXML>> chain;
    for (int i = 0; i < 200; ++i)
        chain.push_back(std::make_unique<NanoXML>());
    for (int i = 0; i + 1 < 200; ++i)
        chain[i]->link = chain[i + 1].get();
    // The loop covers elements 100 to 199 and does not include the start, so comparing each step
    // with the start alone would never finish. The last new element is 199.
    chain[199]->link = chain[100].get();
    EXPECT_EQ(chain[0]->GetLinkEnd(), chain[199].get());
    EXPECT_EQ(chain[0]->GetChild(0, true), nullptr);
}

TEST(NanoXmlElement, GetChildFollowsLinks)
{
    NanoXML root;
    NanoXML target("target", "", 0);
    NanoXML* reference = root.NewChild("ref", "", 0);
    // A link does not own its target. The local target is destroyed before root, while this child
    // still points to it, so freeing the tree must not follow links.
    reference->link = &target;
    EXPECT_EQ(root.GetChild(0, true), &target);
    EXPECT_EQ(root.GetChild(0, false), reference);
}

// A destructor calling itself for each child would need 100000 nested calls here and could exhaust
// the stack. CountDescendants has to cope with the same depth; it leaves out the root itself.
TEST(NanoXmlElement, DeepTreesAreFreedWithoutRecursion)
{
    auto root = std::make_unique<NanoXML>();
    NanoXML* element = root.get();
    for (int i = 0; i < 100000; ++i)
        element = element->NewChild("e", "", 0);
    EXPECT_EQ(root->CountDescendants(), 100000u);
    root.reset();
    auto wide = std::make_unique<NanoXML>();
    for (int i = 0; i < 1000; ++i)
        wide->NewChild("w", "", 0)->NewChild("x", "", 0);
    wide->DeleteChildren();
    EXPECT_EQ(wide->GetChildCount(), 0u);
}

// The making thread has already ended when the trees are freed, so their memory must not depend on
// that thread being alive. The joins order all access to roots, which is why no lock is needed.
TEST(NanoXmlElement, ElementsMadeOnOneThreadAreFreedOnAnother)
{
    std::vector<NanoXML*> roots;
    std::thread maker([&] {
        for (int r = 0; r < 50; ++r) {
            NanoXML* root = CreateXmlDocument("r", "<a x='1'>t</a><b/><c><d/></c>", true);
            roots.push_back(root);
        }
    });
    maker.join();
    ASSERT_EQ(roots.size(), 50u);
    EXPECT_EQ(Describe(*roots[0]), "r(a[x=1]'t',b,c(d))");
    std::thread freer([&] {
        for (NanoXML* root : roots)
            DeleteNanoXML(root);
    });
    freer.join();
}

TEST(NanoXmlElement, PointerListOperations)
{
    NanoXmlPtrList<NanoXML> list;
    NanoXML items[5];
    EXPECT_TRUE(list.empty());
    for (NanoXML& item : items)
        list.push_back(&item);
    EXPECT_EQ(list.size(), 5u);
    // The order becomes 0, 2, 3, 4 after the erase and 1, 0, 2, 3, 4 after the insert.
    list.erase(list.begin() + 1);
    list.insert(list.begin(), &items[1]);
    EXPECT_EQ(list.front(), &items[1]);
    EXPECT_EQ(list[1], &items[0]);
    EXPECT_EQ(list.back(), &items[4]);
    list.pop_back();
    EXPECT_EQ(list.size(), 4u);
    NanoXmlPtrList<NanoXML> moved(std::move(list));
    EXPECT_EQ(moved.size(), 4u);
    EXPECT_TRUE(list.empty());
    // A list larger than the small-object limit.
    std::unique_ptr<NanoXML[]> many(new NanoXML[600]);
    for (int i = 0; i < 600; ++i)
        moved.push_back(&many[i]);
    // Four items were moved in and 600 added, so the last index is 603. The list only borrows its
    // pointers: the elements belong to the arrays, and clear must not delete them.
    EXPECT_EQ(moved.size(), 604u);
    EXPECT_EQ(moved[603], &many[599]);
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

// A list of one item keeps it in the list's own word; every operation moves
// between that form and storage of its own without losing or reordering items.
TEST(NanoXmlElement, PointerListOfOneItem)
{
    NanoXML items[3];
    NanoXmlPtrList<NanoXML> list;
    const auto itemsOf = [](const NanoXmlPtrList<NanoXML>& of) {
        return std::vector<NanoXML*>(of.begin(), of.end());
    };
    using Items = std::vector<NanoXML*>;

    list.push_back(&items[0]);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.capacity(), 1u);
    EXPECT_EQ(list.front(), &items[0]);
    EXPECT_EQ(list.back(), &items[0]);
    // The iterators must also span the single item while it sits in the list's own word, with no
    // array behind it.
    EXPECT_EQ(list.end() - list.begin(), 1);

    list.insert(list.begin(), &items[1]);  // from the word into storage
    EXPECT_EQ(itemsOf(list), (Items{&items[1], &items[0]}));
    // Erasing down to one item does not bring the word form back by itself; ShrinkToFit makes that
    // change.
    list.erase(list.begin());
    list.ShrinkToFit();  // back into the word
    EXPECT_EQ(itemsOf(list), (Items{&items[0]}));
    EXPECT_EQ(list.capacity(), 1u);

    NanoXmlPtrList<NanoXML> moved(std::move(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(itemsOf(moved), (Items{&items[0]}));
    list = std::move(moved);
    EXPECT_EQ(itemsOf(list), (Items{&items[0]}));
    EXPECT_TRUE(moved.empty());

    list.push_back(&items[2]);
    EXPECT_EQ(itemsOf(list), (Items{&items[0], &items[2]}));
    list.pop_back();  // storage holding one item
    EXPECT_EQ(itemsOf(list), (Items{&items[0]}));
    list.erase(list.begin());
    EXPECT_TRUE(list.empty());
    list.ShrinkToFit();  // empty storage goes
    EXPECT_EQ(list.capacity(), 0u);

    // A null item would read as an empty list in the word: it stays in storage.
    list.push_back(nullptr);
    list.ShrinkToFit();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front(), nullptr);
    list.clear();

    std::size_t bytes = 0;
    // One item fits in the word, so reserving room for one allocates nothing and TakeStorage has
    // no block to hand over. It still empties the list.
    list.reserve(1);
    list.push_back(&items[1]);
    EXPECT_EQ(list.TakeStorage(bytes), nullptr);  // nothing of its own to free
    EXPECT_TRUE(list.empty());

    // A copied element's one child and one attribute take no storage either.
    NanoXML source("a", "<b x='1'/>", 1);
    NanoXML copy;
    copy.CopyFrom(&source);
    ASSERT_EQ(copy.GetChildCount(), 1u);
    // TakeStorage below empties both lists, so the child and the attribute are saved first and
    // pushed back afterwards. Without that the copy would lose them and they would never be freed.
    NanoXML* child = copy.children[0];
    ASSERT_EQ(child->GetAttributeCount(), 1u);
    NanoXmlAttribute* attribute = child->attributes[0];
    EXPECT_EQ(copy.children.TakeStorage(bytes), nullptr);
    EXPECT_EQ(child->attributes.TakeStorage(bytes), nullptr);
    copy.children.push_back(child);
    child->attributes.push_back(attribute);
    EXPECT_EQ(copy.GetChild(0)->GetAttribute("x"), "1");
}

}  // namespace
