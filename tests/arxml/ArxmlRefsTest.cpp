// The reference index and parallel resolver: what is collected, how a path
// finds its target, the unresolved list and its log, and equal results for
// every worker count.
#include "ArxmlTestSupport.h"

#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using arxmltest::Named;
using arxmltest::Package;
using arxmltest::ParseIndexed;
using arxmltest::Ref;

namespace {

// The element that holds the SHORT-NAME with that text, searched in document order.
NanoXML* Holder(const NanoXML& root, const std::string& name, int occurrence = 0)
{
    // FindAll yields the SHORT-NAME elements themselves, so the parent of a match is the element
    // that carries the name. occurrence counts from 0 over all tags: with an I-SIGNAL and then a
    // SYSTEM-SIGNAL both named C, 0 gives the first and 1 the second. Too few matches give
    // nullptr.
    std::vector<NanoXML*> found;
    root.FindAll(found, "SHORT-NAME", name, "");
    return occurrence < static_cast<int>(found.size()) ? found[static_cast<size_t>(occurrence)]->parent : nullptr;
}

// The reference elements of the document in document order.
std::vector<NanoXML*> ReferenceElements(const NanoXML& root)
{
    std::vector<NanoXML*> found;
    root.FindAllWildcard(found, "*", "", "", "", "", 255);
    std::vector<NanoXML*> references;
    for (NanoXML* element : found) {
        // A DEST attribute alone qualifies here, whatever the tag or value, which is broader than
        // the rule the index applies. The two agree as long as a test document puts DEST only on
        // real references.
        if (element->FindAttribute("DEST") != nullptr) {
            references.push_back(element);
        }
    }
    return references;
}

std::vector<std::string> Texts(const std::vector<NanoXML*>& elements)
{
    std::vector<std::string> texts;
    for (const NanoXML* element : elements) {
        texts.push_back(element->GetText());
    }
    return texts;
}

// Keeps the index and the document together, since the index hands out raw pointers to elements
// the document owns. Members are destroyed in reverse order, so the document goes first and the
// index after it. Holding both by unique_ptr keeps their addresses stable when the struct is
// returned or moved.
struct Resolved {
    std::unique_ptr<ArxmlRefs> refs;
    std::unique_ptr<NanoXML> document;
};

Resolved ResolveText(const std::string& text, unsigned workers = 1)
{
    Resolved resolved;
    resolved.refs = std::make_unique<ArxmlRefs>();
    resolved.refs->SetWorkerCount(workers);
    // The index is filled while the text is parsed, so it has to exist before this call, and
    // Resolve can only run after it.
    resolved.document = ParseIndexed(text, *resolved.refs);
    resolved.refs->Resolve(resolved.document.get());
    return resolved;
}

// Two elements share the short name C but differ in tag, so the last path segment and DEST
// together must pick the target. With just one I-SIGNAL named C, the leading segments do not
// matter: /A/B/C reaches it although it lives in /Signals.
TEST(ArxmlRefs, PathReachesTheElementOfItsShortNameAndDestInAnyPackage)
{
    const std::string text = "<AUTOSAR>" + Package("Signals", Named("I-SIGNAL", "C")) +
                             Package("Other", Named("SYSTEM-SIGNAL", "C")) +
                             Package("Pdus", Ref("I-SIGNAL-REF", "I-SIGNAL", "/A/B/C") +
                                                 Ref("I-SIGNAL-REF", "I-SIGNAL", "C") +
                                                 Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/Other/C")) +
                             "</AUTOSAR>";
    Resolved resolved = ResolveText(text);
    const std::vector<NanoXML*> references = ReferenceElements(*resolved.document);
    ASSERT_EQ(references.size(), 3u);
    NanoXML* iSignal = Holder(*resolved.document, "C", 0);
    NanoXML* systemSignal = Holder(*resolved.document, "C", 1);
    // Pins down which occurrence is which before the links are compared; document order puts the
    // I-SIGNAL of the first package at 0.
    ASSERT_EQ(iSignal->name, "I-SIGNAL");
    EXPECT_EQ(references[0]->link, iSignal) << "no package A exists";
    EXPECT_EQ(references[1]->link, iSignal) << "a text without / is looked up whole";
    EXPECT_EQ(references[2]->link, systemSignal);
    for (const NanoXML* reference : references) {
        EXPECT_EQ(reference->flags, NanoXmlFlags::Reference);
    }
    EXPECT_TRUE(resolved.refs->GetUnresolved().empty());
    EXPECT_EQ(resolved.refs->GetLog(), "");
    EXPECT_EQ(resolved.refs->GetRoot(), resolved.document.get());
}

// The path /P/S is right and S exists, but as an I-SIGNAL while DEST asks for a SYSTEM-SIGNAL. A
// matching path does not make up for a wrong tag.
TEST(ArxmlRefs, DestOfAnotherTagStaysUnresolved)
{
    const std::string text =
        "<AUTOSAR>" + Package("P", Named("I-SIGNAL", "S") + Ref("X-REF", "SYSTEM-SIGNAL", "/P/S")) + "</AUTOSAR>";
    Resolved resolved = ResolveText(text);
    const std::vector<NanoXML*> references = ReferenceElements(*resolved.document);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->link, nullptr);
    EXPECT_EQ(references[0]->flags, NanoXmlFlags::Reference | NanoXmlFlags::Unresolved);
    // Compares element pointers, so the list must hold the very element from the document and not
    // merely one with the same text.
    EXPECT_EQ(resolved.refs->GetUnresolved(), references);
    EXPECT_EQ(resolved.refs->GetLog(), "Unresolved reference of: \"/P/S\"\r\n");
}

// Each rejected case breaks one condition: DEST missing, DEST empty, no hyphen before REF, a
// letter after REF, or an unrelated tag.
TEST(ArxmlRefs, CollectsTagsEndingInRefTrefOrIrefWithANonEmptyDest)
{
    struct Case {
        const char* element;
        bool collected;
    };
    const Case cases[] = {
        {"<A-REF DEST=\"T\">/x</A-REF>", true},
        {"<A-TREF DEST=\"T\">/x</A-TREF>", true},
        {"<A-IREF DEST=\"T\">/x</A-IREF>", true},
        {"<A-REF>/x</A-REF>", false},
        {"<A-REF DEST=\"\">/x</A-REF>", false},
        {"<AREF DEST=\"T\">/x</AREF>", false},
        {"<A-REFS DEST=\"T\">/x</A-REFS>", false},
        {"<SHORT-NAME DEST=\"T\">x</SHORT-NAME>", false},
    };
    for (const Case& c : cases) {
        Resolved resolved = ResolveText(std::string("<AUTOSAR>") + c.element + "</AUTOSAR>");
        // The document pointer is the AUTOSAR element itself, so its first child is the element
        // under test.
        const NanoXML* element = resolved.document->children[0];
        EXPECT_EQ(resolved.refs->GetReferenceCount(), c.collected ? 1u : 0u) << c.element;
        EXPECT_EQ(element->IsReference(), c.collected) << c.element;
        // None of the documents contains a target, so each collected reference must also end up
        // unresolved, while an element that was not collected must carry neither mark.
        EXPECT_EQ(element->IsUnresolvedReference(), c.collected) << c.element;
    }
}

// The references are written as /b, /a/x, /a so that collection order and sorted order differ. In
// the sorted list /a precedes /a/x because a prefix sorts before its extensions.
TEST(ArxmlRefs, UnresolvedListIsSortedByTextAndLoggedOncePerReference)
{
    const std::string text = "<AUTOSAR>" + Ref("A-REF", "T", "/b") + Ref("A-REF", "T", "/a/x") +
                             Ref("A-REF", "T", "/a") + "</AUTOSAR>";
    Resolved resolved = ResolveText(text, 1);
    EXPECT_EQ(Texts(resolved.refs->GetUnresolved()), (std::vector<std::string>{"/a", "/a/x", "/b"}));
    // One worker meets them in collection order.
    EXPECT_EQ(resolved.refs->GetLog(),
              "Unresolved reference of: \"/b\"\r\n"
              "Unresolved reference of: \"/a/x\"\r\n"
              "Unresolved reference of: \"/a\"\r\n");
}

// The bytes after the slash are 0x5A for Z, 0x7A for z and 0xC3 for the first byte of the UTF-8
// letter. Comparing as signed char would make 0xC3 negative and move that entry to the front, so
// the order depends on unsigned bytes.
TEST(ArxmlRefs, SortIsByBytesWithHighBytesLast)
{
    const std::string text = "<AUTOSAR>" + Ref("A-REF", "T", "/\xC3\xA4") + Ref("A-REF", "T", "/z") +
                             Ref("A-REF", "T", "/Z") + "</AUTOSAR>";
    Resolved resolved = ResolveText(text);
    EXPECT_EQ(Texts(resolved.refs->GetUnresolved()), (std::vector<std::string>{"/Z", "/z", "/\xC3\xA4"}));
}

// Once two elements share both name and tag, the whole path decides. /P1/C and /P2/C each find
// their own package, while /X/C and the bare C match no full path and fall back to the C parsed
// last, the one in P2.
TEST(ArxmlRefs, SameShortNameInTwoPackagesResolvesByFullPath)
{
    const std::string text = "<AUTOSAR><AR-PACKAGES>" + Package("P1", Named("I-SIGNAL", "C")) +
                             Package("P2", Named("I-SIGNAL", "C")) +
                             Package("Refs", Ref("I-SIGNAL-REF", "I-SIGNAL", "/P1/C") +
                                                 Ref("I-SIGNAL-REF", "I-SIGNAL", "/P2/C") +
                                                 Ref("I-SIGNAL-REF", "I-SIGNAL", "/X/C") +
                                                 Ref("I-SIGNAL-REF", "I-SIGNAL", "C")) +
                             "</AR-PACKAGES></AUTOSAR>";
    Resolved resolved = ResolveText(text);
    const std::vector<NanoXML*> references = ReferenceElements(*resolved.document);
    NanoXML* first = Holder(*resolved.document, "C", 0);
    NanoXML* last = Holder(*resolved.document, "C", 1);
    ASSERT_EQ(references.size(), 4u);
    EXPECT_EQ(references[0]->link, first);
    EXPECT_EQ(references[1]->link, last);
    EXPECT_EQ(references[2]->link, last) << "no path matches: the one parsed last";
    EXPECT_EQ(references[3]->link, last);
    EXPECT_EQ(resolved.refs->FindTarget("/P1/C", "I-SIGNAL"), first);
    EXPECT_EQ(resolved.refs->FindTarget("/P1/C", "SYSTEM-SIGNAL"), nullptr);
}

// /P/C is held by two packages, so the path does not single out an element and the fallback
// applies. That fallback is the last C of the whole document, the one in Q at occurrence 2, and
// not the later of the two under /P.
TEST(ArxmlRefs, SeveralEqualFullPathsTakeTheOneParsedLast)
{
    const std::string text = "<AUTOSAR>" + Package("P", Named("I-SIGNAL", "C")) + Package("P", Named("I-SIGNAL", "C")) +
                             Package("Q", Named("I-SIGNAL", "C")) + Ref("I-SIGNAL-REF", "I-SIGNAL", "/P/C") +
                             "</AUTOSAR>";
    Resolved resolved = ResolveText(text);
    EXPECT_EQ(resolved.refs->GetReference(0)->link, Holder(*resolved.document, "C", 2));
}

TEST(ArxmlRefs, NameSharedByManyElementsFindsEachByItsPath)
{
    // Packages in an order unlike that of their paths; one path held twice.
    constexpr int kPackages = 200;
    std::string packages;
    std::string refs;
    std::vector<std::string> names;
    for (int i = 0; i < kPackages; ++i) {
        // 37 and 200 have no common factor, so i * 37 % 200 takes each value from 0 to 199 once:
        // P0, P37, P74, P111, P148, P185, P22 and so on. The names are therefore unique but
        // neither in numeric nor in text order.
        names.push_back("P" + std::to_string(i * 37 % kPackages));
        packages += Package(names.back(), Named("I-SIGNAL", "C"));
        refs += Ref("I-SIGNAL-REF", "I-SIGNAL", "/" + names.back() + "/C");
    }
    // Dup goes both in front and at the end. The front one shifts package i to occurrence i + 1,
    // and the rear one becomes the last C, at occurrence kPackages + 1, which is the expected
    // fallback target.
    packages = Package("Dup", Named("I-SIGNAL", "C")) + packages + Package("Dup", Named("I-SIGNAL", "C"));
    refs += Ref("I-SIGNAL-REF", "I-SIGNAL", "/Dup/C") + Ref("I-SIGNAL-REF", "I-SIGNAL", "/None/C") +
            Ref("I-SIGNAL-REF", "I-SIGNAL", "P1/C") + Ref("I-SIGNAL-REF", "I-SIGNAL", "/P1/C/C");
    for (unsigned workers : {1u, 4u}) {
        Resolved resolved = ResolveText("<AUTOSAR>" + packages + Package("Refs", refs) + "</AUTOSAR>", workers);
        // Stops the test before the lookups by position below: 200 references with a matching
        // path, then 4 that must fall back.
        ASSERT_EQ(resolved.refs->GetReferenceCount(), static_cast<size_t>(kPackages) + 4);
        NanoXML* last = Holder(*resolved.document, "C", kPackages + 1);
        for (int i = 0; i < kPackages; ++i) {
            EXPECT_EQ(resolved.refs->GetReference(static_cast<size_t>(i))->link, Holder(*resolved.document, "C", i + 1))
                << "/" << names[static_cast<size_t>(i)] << "/C with " << workers << " workers";
        }
        const char* const toLast[] = {"/Dup/C held twice", "/None/C held by none", "P1/C without the leading /",
                                      "/P1/C/C one segment too many"};
        for (size_t i = 0; i < 4; ++i) {
            // The four extra references were appended after the 200 regular ones, so they sit at
            // positions 200 to 203. Each fails to name exactly one full path and therefore takes
            // the last C.
            EXPECT_EQ(resolved.refs->GetReference(kPackages + i)->link, last) << toLast[i];
        }
        EXPECT_TRUE(resolved.refs->GetUnresolved().empty());
    }
}

TEST(ArxmlRefs, PathsSkipAncestorsWithoutShortNameAndDecodeTexts)
{
    // AR-PACKAGES and ELEMENTS have no short name; the texts are compared
    // decoded, as GetText gives them.
    const std::string text = "<AUTOSAR><AR-PACKAGES>" +
                             Package("Outer", Named("AR-PACKAGE", "In&lt;ner", "<ELEMENTS>" +
                                                    Named("I-SIGNAL", "C") + "</ELEMENTS>")) +
                             Package("Other", Named("I-SIGNAL", "C")) + "</AR-PACKAGES>" +
                             Ref("I-SIGNAL-REF", "I-SIGNAL", "/Outer/In&lt;ner/C") + "</AUTOSAR>";
    Resolved resolved = ResolveText(text);
    // Another C is parsed later, in Other, and would win if the path did not match. Getting
    // occurrence 0 shows that the full path was built as /Outer/In<ner/C, with the unnamed levels
    // left out.
    EXPECT_EQ(resolved.refs->GetReference(0)->link, Holder(*resolved.document, "C", 0));
    // FindTarget is handed the decoded form directly, so the name stored for the package must be
    // decoded as well.
    EXPECT_NE(resolved.refs->FindTarget("/Outer/In<ner", "AR-PACKAGE"), nullptr);
}

// Resolve can be repeated on a document that has grown. The second run has to drop the list, the
// log and the Unresolved marks of the first one and judge each reference again.
TEST(ArxmlRefs, SecondResolveStartsClean)
{
    ArxmlRefs refs;
    refs.SetWorkerCount(2);
    auto document = ParseIndexed("<AUTOSAR>" + Ref("A-REF", "I-SIGNAL", "/P/Late") +
                                     Ref("B-REF", "I-SIGNAL", "/P/Missing") + "</AUTOSAR>",
                                 refs);
    refs.Resolve(document.get());
    EXPECT_EQ(Texts(refs.GetUnresolved()), (std::vector<std::string>{"/P/Late", "/P/Missing"}));
    // A second file parsed into the same document brings one of the targets.
    const std::string second = "<AUTOSAR>" + Package("P", Named("I-SIGNAL", "Late")) + "</AUTOSAR>";
    std::size_t length = second.size();
    // Parsing into the existing document keeps the two earlier references and adds the package
    // holding Late, so that only /P/Missing remains without a target.
    document->Parse(second.data(), false, length, 0, 0);
    refs.Resolve(document.get());
    EXPECT_EQ(Texts(refs.GetUnresolved()), (std::vector<std::string>{"/P/Missing"}));
    EXPECT_EQ(refs.GetLog(), "Unresolved reference of: \"/P/Missing\"\r\n");
    const std::vector<NanoXML*> references = arxmltest::CollectedReferences(refs);
    ASSERT_EQ(references.size(), 2u);
    // The first run had marked this reference Unresolved; exact equality shows that the mark was
    // removed and not just that a link was added.
    EXPECT_EQ(references[0]->flags, NanoXmlFlags::Reference);
    EXPECT_NE(references[0]->link, nullptr);
    EXPECT_EQ(references[1]->flags, NanoXmlFlags::Reference | NanoXmlFlags::Unresolved);
}

TEST(ArxmlRefs, WorkerCountFromTheHardware)
{
    // One logical processor is left free, with a floor of one worker: 8 gives 7, while 1 and an
    // unknown count of 0 both give 1.
    const unsigned cases[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {8, 7}, {64, 63}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArxmlRefs::WorkersForHardware(c[0]), c[1]) << c[0] << " logical processors";
    }
}

// A document of many references: most resolve, some by full path among
// shared names, some do not.
std::string ManyReferences()
{
    std::string signals;
    std::string shared;
    std::string refs;
    for (int i = 0; i < 600; ++i) {
        const std::string name = "S" + std::to_string(i);
        signals += Named("I-SIGNAL", name);
        // Every tenth name exists in both packages, so /Signals/S10 and /Shared/S10 need the full
        // path. S11 exists only in Signals, so /Shared/S11 still resolves there by name and tag.
        if (i % 10 == 0) {
            shared += Named("I-SIGNAL", name);
        }
        refs += Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/" + name);
        refs += Ref("I-SIGNAL-REF", "I-SIGNAL", "/Shared/" + name);
        // This holds for 86 values of i and adds two hopeless references each time: a name that no
        // element has, and an existing name under a tag that no element has. That makes 172
        // unresolved references out of 1372.
        if (i % 7 == 0) {
            refs += Ref("I-SIGNAL-REF", "I-SIGNAL", "/Gone/G" + std::to_string(i % 50));
            refs += Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/Signals/" + name);
        }
    }
    return "<AUTOSAR>" + Package("Signals", signals) + Package("Shared", shared) + Package("Refs", refs) +
           "</AUTOSAR>";
}

// The result of one run in a form that can be compared with another run. Everything is kept as
// positions, flags or text because element addresses differ between documents.
struct Outcome {
    std::vector<long> links; // position of each target in document order; -1 for none
    std::vector<uint8_t> flags;
    std::vector<size_t> unresolved; // positions in the reference list
    std::string sortedLog;
};

Outcome ResolveMany(unsigned workers, unsigned failedStartsFrom, unsigned* inlineWorkers = nullptr)
{
    ArxmlRefs refs;
    refs.SetWorkerCount(workers);
    refs.SetFailedStartsFrom(failedStartsFrom);
    auto document = ParseIndexed(ManyReferences(), refs);
    refs.Resolve(document.get());
    Outcome outcome;
    const std::vector<NanoXML*> references = arxmltest::CollectedReferences(refs);
    // Positions, not addresses: each run has a document of its own.
    std::vector<NanoXML*> all;
    document->FindAllWildcard(all, "*", "", "", "", "", 255);
    for (const NanoXML* reference : references) {
        // A null link is not expected in the list, so the search result is used only when the link
        // is set.
        const auto found = std::find(all.begin(), all.end(), reference->link);
        outcome.links.push_back(reference->link == nullptr ? -1 : static_cast<long>(found - all.begin()));
        outcome.flags.push_back(reference->flags);
    }
    for (const NanoXML* missing : refs.GetUnresolved()) {
        // Translates each list entry to its collection position while keeping the order of the
        // list. This also covers ties: /Gone/G0 is referenced for i = 0 and i = 350, and the two
        // must come out in the same order for each worker count.
        for (size_t i = 0; i < references.size(); ++i) {
            if (references[i] == missing) {
                outcome.unresolved.push_back(i);
            }
        }
    }
    std::vector<std::string> lines;
    const std::string& log = refs.GetLog();
    // The loop relies on each entry ending in \r\n, so that end + 2 lands on the next entry or
    // exactly on the log size, which ends it.
    for (size_t start = 0; start < log.size();) {
        const size_t end = log.find("\r\n", start);
        lines.push_back(log.substr(start, end - start));
        start = end + 2;
    }
    // With several workers the log order depends on how the threads interleave. Only the set of
    // lines, with repeats, is comparable, so they are sorted first.
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines) {
        outcome.sortedLog += line + "\n";
    }
    if (inlineWorkers != nullptr) {
        *inlineWorkers = refs.GetLastInlineWorkerCount();
    }
    return outcome;
}

// The run with one worker serves as the reference. UINT32_MAX lies above each worker index used,
// so no thread start is made to fail here.
TEST(ArxmlRefs, EveryWorkerCountGivesTheSameResult)
{
    const Outcome one = ResolveMany(1, UINT32_MAX);
    // Fixes the reference run itself to a known number, 86 times 2, so that equal but wrong
    // results in all runs would not pass.
    EXPECT_EQ(one.unresolved.size(), 172u);
    const std::string expectedFirst = "Unresolved reference of: \"/Gone/G0\"\n";
    EXPECT_EQ(one.sortedLog.compare(0, expectedFirst.size(), expectedFirst), 0);
    for (unsigned workers : {2u, 4u, 7u}) {
        const Outcome many = ResolveMany(workers, UINT32_MAX);
        EXPECT_EQ(many.links, one.links) << workers << " workers";
        EXPECT_EQ(many.flags, one.flags) << workers << " workers";
        EXPECT_EQ(many.unresolved, one.unresolved) << workers << " workers";
        EXPECT_EQ(many.sortedLog, one.sortedLog) << workers << " workers";
    }
}

// A refused thread start must not lose that worker's share of the references. Starts fail from the
// given worker index on: from 0 all 7 workers run inline, from 3 the workers 0 to 2 get threads
// and the other 4 run inline.
TEST(ArxmlRefs, ThreadsThatCannotStartAreResolvedOnTheCallingThread)
{
    const Outcome one = ResolveMany(1, UINT32_MAX);
    for (unsigned failedFrom : {0u, 3u}) {
        unsigned inlineWorkers = 0;
        const Outcome refused = ResolveMany(7, failedFrom, &inlineWorkers);
        EXPECT_EQ(inlineWorkers, 7u - failedFrom);
        EXPECT_EQ(refused.links, one.links) << "failing from worker " << failedFrom;
        EXPECT_EQ(refused.flags, one.flags);
        EXPECT_EQ(refused.unresolved, one.unresolved);
        EXPECT_EQ(refused.sortedLog, one.sortedLog);
    }
}

TEST(ArxmlRefs, FirstHolderIsTheFirstInDocumentOrder)
{
    // The outer package's SHORT-NAME comes after its nested packages, so the
    // nested PDU package completes first but comes later in document order.
    const std::string text =
        "<ROOT>" + Package("PDU", "") +
        "<AUTOSAR><AR-PACKAGES>"
        "<AR-PACKAGE><AR-PACKAGES>" + Package("PDU", Named("N-PDU", "Inner")) +
        "</AR-PACKAGES><SHORT-NAME>PDU</SHORT-NAME></AR-PACKAGE>" +
        Named("I-SIGNAL", "PDU") + "<AR-PACKAGE><SHORT-NAME>Other</SHORT-NAME><SHORT-NAME>Two</SHORT-NAME></AR-PACKAGE>" +
        "<AR-PACKAGE><SHORT-NAME>PDU </SHORT-NAME></AR-PACKAGE>" +
        "</AR-PACKAGES></AUTOSAR></ROOT>";
    Resolved resolved = ResolveText(text);
    const NanoXML* autosar = resolved.document->FindChild(std::string_view("AUTOSAR"));
    ASSERT_NE(autosar, nullptr);
    struct Case {
        const char* name;
        const NanoXML* within;
    };
    // The same name is looked up from different starting elements: from the root the empty PDU
    // package outside AUTOSAR comes first, from AUTOSAR it is out of reach. Two is the second
    // SHORT-NAME of its package, and Missing has no holder.
    const Case cases[] = {
        {"PDU", autosar}, {"PDU", resolved.document.get()}, {"Two", autosar}, {"Other", autosar},
        {"Inner", autosar}, {"PDU ", autosar}, {"Missing", autosar}, {"PDU", autosar->children[0]},
    };
    for (const Case& c : cases) {
        // The plain tree search serves as the yardstick, so the indexed lookup must agree with it
        // in each case, including a null result.
        EXPECT_EQ(resolved.refs->FindFirstHolder(c.name, "AR-PACKAGE", c.within),
                  c.within->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", c.name))
            << '"' << c.name << '"';
    }
    const NanoXML* outer = resolved.refs->FindFirstHolder("PDU", "AR-PACKAGE", autosar);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->children.size(), 2u) << "the outer package, not the nested one";
    // The I-SIGNAL shares its name with several packages, so the tag has to take part in the
    // lookup.
    EXPECT_EQ(resolved.refs->FindFirstHolder("PDU", "I-SIGNAL", autosar)->name, "I-SIGNAL");
    // Without an element to search within there is no holder, even though the name and tag exist.
    EXPECT_EQ(resolved.refs->FindFirstHolder("PDU", "AR-PACKAGE", nullptr), nullptr);
}

TEST(ArxmlRefs, LittleWorkRunsOnTheCallingThread)
{
    // A worker count of 0 leaves the choice to the resolver, which settles on one worker for a
    // document without references.
    Resolved resolved = ResolveText("<AUTOSAR><SHORT-NAME>x</SHORT-NAME></AUTOSAR>", 0);
    EXPECT_EQ(resolved.refs->GetLastWorkerCount(), 1u);
    // The inline count covers workers whose thread could not be started; running on the calling
    // thread by choice does not add to it.
    EXPECT_EQ(resolved.refs->GetLastInlineWorkerCount(), 0u);
    EXPECT_TRUE(resolved.refs->GetUnresolved().empty());
    ArxmlRefs empty;
    // Both a null element and a null document are accepted on an index that has seen nothing, and
    // the root stays null.
    empty.OnElement(nullptr);
    empty.Resolve(nullptr);
    EXPECT_EQ(empty.GetRoot(), nullptr);
}

} // namespace
