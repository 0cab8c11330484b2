// The ODX reference index and its resolver: the look-up rules as a table of
// small documents, the worker counts, reproducible results for any number of
// workers, a worker that cannot be started, and sources that reuse IDs.
#include "diag/odx/OdxRefIndex.h"

#include "OdxFixtures.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using odxtest::FindMarked;
using odxtest::OdxDocument;
using odxtest::Parse;

// Indexes the documents as the build does (each its own source) and resolves.
struct Indexed {
    // Owns the parsed trees while the index keeps raw pointers into them. Being declared before
    // the index it is destroyed after it, and growth of the vector moves the unique_ptrs but not
    // the trees they own.
    std::vector<std::unique_ptr<NanoXML>> documents;
    OdxRefIndex index;

    explicit Indexed(const std::vector<std::string>& texts, uint32_t workers = 1)
    {
        // Empties the log left by earlier tests, since OneMissLogsOneLine compares the whole text
        // that Resolve writes.
        NanoXML::TakeLog();
        uint32_t source = 0;
        for (const std::string& text : texts) {
            documents.push_back(Parse(text));
            // Numbers sources from 1 in the order of the texts, which is why
            // ReferencesStayInTheirOwnSource asks for source 1 to get its first document. The
            // source must be set before the two Add calls it applies to.
            index.SetSource(++source);
            index.AddElement(documents.back().get());
            index.AddSubtree(documents.back().get());
        }
        // Sets the worker count but does not resolve. Each test calls Resolve itself, so it can
        // change the tree first, as the stale-link test does.
        index.SetWorkerCount(workers);
    }
};

// A reference marked T="ref" and its expected target marked T="target";
// without a target the reference must stay unresolved.
struct LookupCase {
    // Shown through SCOPED_TRACE when a check of the row fails, so it states the rule the row
    // proves.
    const char* name;
    // Each string is parsed and indexed as a source of its own. Two top elements inside one string
    // therefore share a source, which two strings do not.
    std::vector<std::string> documents;
};

// Most rows hold a decoy: an element with the same ID or short name but no T="target", so a wrong
// choice gives a link that differs from the target. In the row on sorting, layer Z is indexed
// before B, yet B must win because its name sorts first. The IDs R and RQ2 there are neighbours of
// RQ in key order and share its first letter, so a look-up that stops at a near match fails. A row
// that expects a miss simply has no target mark.
const LookupCase kLookupCases[] = {
    {"the same ID twice in one layer resolves to the later",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><REQUESTS>"
                  "<REQUEST ID=\"RQ\"><SHORT-NAME>first</SHORT-NAME></REQUEST>"
                  "<REQUEST ID=\"RQ\" T=\"target\"><SHORT-NAME>second</SHORT-NAME></REQUEST></REQUESTS>"
                  "<DIAG-COMMS><DIAG-SERVICE><REQUEST-REF ID-REF=\"RQ\" T=\"ref\"/></DIAG-SERVICE></DIAG-COMMS>"
                  "</BASE-VARIANT></BASE-VARIANTS>")}},
    {"a DOCREF naming the container resolves through the container fallback",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME>"
                  "<REQUESTS><REQUEST ID=\"RQ\" T=\"target\"/></REQUESTS></BASE-VARIANT></BASE-VARIANTS>"
                  "<ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME>"
                  "<REQUEST-REF ID-REF=\"RQ\" DOCREF=\"C\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>")}},
    {"the container fallback takes the layer that sorts first, whatever the indexing order",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"ZV\"><SHORT-NAME>Z</SHORT-NAME><REQUESTS>"
                  "<REQUEST ID=\"RQ2\"/><REQUEST ID=\"RQ\"/></REQUESTS></BASE-VARIANT>"
                  "<BASE-VARIANT ID=\"BV\"><SHORT-NAME>B</SHORT-NAME><REQUESTS><REQUEST ID=\"R\"/>"
                  "<REQUEST ID=\"RQ\" T=\"target\"/></REQUESTS></BASE-VARIANT></BASE-VARIANTS>"
                  "<ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME>"
                  "<REQUEST-REF ID-REF=\"RQ\" DOCREF=\"C\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>")}},
    {"a DOCREF naming another layer resolves into that layer",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME>"
                  "<REQUESTS><REQUEST ID=\"RQ\" T=\"target\"/></REQUESTS></BASE-VARIANT></BASE-VARIANTS>"
                  "<ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME><REQUEST ID=\"RQ\"/>"
                  "<REQUEST-REF ID-REF=\"RQ\" DOCREF=\"BV\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>")}},
    {"without DOCREF an ID resolves in the reference's own layer",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><REQUEST ID=\"RQ\"/>"
                  "</BASE-VARIANT></BASE-VARIANTS><ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME>"
                  "<REQUEST ID=\"RQ\" T=\"target\"/><REQUEST-REF ID-REF=\"RQ\" T=\"ref\"/>"
                  "</ECU-VARIANT></ECU-VARIANTS>")}},
    {"without DOCREF an ID only in another layer of the same document resolves there",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><REQUEST ID=\"RQ\" T=\"target\"/>"
                  "</BASE-VARIANT></BASE-VARIANTS><ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME>"
                  "<REQUEST-REF ID-REF=\"RQ\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>")}},
    {"without DOCREF a PARENT-REF finds the base variant of the same document",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\" T=\"target\"><SHORT-NAME>BV</SHORT-NAME></BASE-VARIANT>"
                  "</BASE-VARIANTS><ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME><PARENT-REFS>"
                  "<PARENT-REF ID-REF=\"BV\" xsi:type=\"BASE-VARIANT-REF\" T=\"ref\"/></PARENT-REFS>"
                  "</ECU-VARIANT></ECU-VARIANTS>")}},
    {"without DOCREF an ID of the own layer comes before the rest of the document",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"AV\"><SHORT-NAME>AV</SHORT-NAME><REQUEST ID=\"RQ\"/>"
                  "</BASE-VARIANT></BASE-VARIANTS><ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME>"
                  "<REQUEST-REF ID-REF=\"RQ\" T=\"ref\"/><REQUEST ID=\"RQ\" T=\"target\"/>"
                  "</ECU-VARIANT></ECU-VARIANTS>")}},
    {"without DOCREF an ID only in another document stays unresolved",
     {OdxDocument("<ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME>"
                  "<REQUEST-REF ID-REF=\"RQ\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>"),
      OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><REQUEST ID=\"RQ\"/>"
                  "</BASE-VARIANT></BASE-VARIANTS>", "2.2.0", "DLC2")}},
    {"without DOCREF an ID in another top element of the same file stays unresolved",
     {"<ODX><DIAG-LAYER-CONTAINER ID=\"DLC\"><SHORT-NAME>C</SHORT-NAME><ECU-VARIANTS><ECU-VARIANT ID=\"EV\">"
      "<SHORT-NAME>EV</SHORT-NAME><COMPARAM-REF ID-REF=\"CP\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>"
      "</DIAG-LAYER-CONTAINER><COMPARAM-SUBSET ID=\"SUB\"><SHORT-NAME>SUB</SHORT-NAME><COMPARAMS>"
      "<COMPARAM ID=\"CP\"/></COMPARAMS></COMPARAM-SUBSET></ODX>"}},
    {"a short name only in other layers resolves into the layer that sorts first",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>B_layer</SHORT-NAME>"
                  "<DOP><SHORT-NAME>n</SHORT-NAME></DOP></BASE-VARIANT>"
                  "<BASE-VARIANT><SHORT-NAME>A_layer</SHORT-NAME><DOP T=\"target\"><SHORT-NAME>n</SHORT-NAME></DOP>"
                  "</BASE-VARIANT></BASE-VARIANTS><ECU-VARIANTS><ECU-VARIANT><SHORT-NAME>EV</SHORT-NAME>"
                  "<DOP-SNREF SHORT-NAME=\"n\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>")}},
    {"a short name in the reference's own layer comes first",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>A_layer</SHORT-NAME>"
                  "<DOP><SHORT-NAME>n</SHORT-NAME></DOP></BASE-VARIANT></BASE-VARIANTS>"
                  "<ECU-VARIANTS><ECU-VARIANT><SHORT-NAME>EV</SHORT-NAME><DOP T=\"target\"><SHORT-NAME>n</SHORT-NAME>"
                  "</DOP><DOP-SNREF SHORT-NAME=\"n\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>")}},
    {"DIAG-COMM-SNREF in a PARENT-REF takes the PARENT-REF's DOCREF as layer",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>W</SHORT-NAME><DIAG-COMMS><DIAG-SERVICE>"
                  "<SHORT-NAME>svc</SHORT-NAME></DIAG-SERVICE></DIAG-COMMS></BASE-VARIANT>"
                  "<BASE-VARIANT><SHORT-NAME>X</SHORT-NAME><DIAG-COMMS><DIAG-SERVICE T=\"target\">"
                  "<SHORT-NAME>svc</SHORT-NAME></DIAG-SERVICE></DIAG-COMMS></BASE-VARIANT></BASE-VARIANTS>"
                  "<ECU-VARIANTS><ECU-VARIANT><SHORT-NAME>EV</SHORT-NAME><PARENT-REFS>"
                  "<PARENT-REF ID-REF=\"none\" DOCREF=\"X\"><NOT-INHERITED-DIAG-COMMS><NOT-INHERITED-DIAG-COMM>"
                  "<DIAG-COMM-SNREF SHORT-NAME=\"svc\" T=\"ref\"/></NOT-INHERITED-DIAG-COMM>"
                  "</NOT-INHERITED-DIAG-COMMS></PARENT-REF></PARENT-REFS></ECU-VARIANT></ECU-VARIANTS>")}},
    {"PROTOCOL-SNREF resolves to the PROTOCOL layer of that short name",
     {OdxDocument("<PROTOCOLS><PROTOCOL T=\"target\"><SHORT-NAME>P</SHORT-NAME></PROTOCOL></PROTOCOLS>"
                  "<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>A</SHORT-NAME><DOP><SHORT-NAME>P</SHORT-NAME></DOP>"
                  "<PROTOCOL-SNREF SHORT-NAME=\"P\" T=\"ref\"/></BASE-VARIANT></BASE-VARIANTS>")}},
    {"a reference across documents by DOCREF",
     {OdxDocument("<ECU-VARIANTS><ECU-VARIANT><SHORT-NAME>EV</SHORT-NAME>"
                  "<COMPARAM-REF ID-REF=\"CP\" DOCREF=\"SUB\" T=\"ref\"/></ECU-VARIANT></ECU-VARIANTS>"),
      "<ODX><COMPARAM-SUBSET ID=\"SUB\"><SHORT-NAME>SUB</SHORT-NAME><COMPARAMS>"
      "<COMPARAM ID=\"CP\" T=\"target\"/></COMPARAMS></COMPARAM-SUBSET></ODX>"}},
    {"a short name that exists nowhere stays unresolved",
     {OdxDocument("<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>BV</SHORT-NAME>"
                  "<DOP-SNREF SHORT-NAME=\"missing\" T=\"ref\"/></BASE-VARIANT></BASE-VARIANTS>")}},
};

// Runs each row through a fresh index with a single worker, then compares the marked reference
// with the marked target by pointer.
TEST(OdxRefIndex, LookupRules)
{
    for (const LookupCase& test : kLookupCases) {
        SCOPED_TRACE(test.name);
        Indexed indexed(test.documents);
        indexed.index.Resolve();
        // Both start as null and are carried across the documents of a row, because the reference
        // and its target may lie in different ones, as in the DOCREF="SUB" row.
        NanoXML* reference = nullptr;
        NanoXML* target = nullptr;
        for (const auto& document : indexed.documents) {
            std::vector<NanoXML*> found;
            FindMarked(document.get(), "ref", found);
            // Keeps the element found in an earlier document when this one has no mark; a plain
            // assignment would lose it.
            reference = found.empty() ? reference : found.front();
            found.clear();
            FindMarked(document.get(), "target", found);
            target = found.empty() ? target : found.front();
        }
        // Stops the test here, because the checks below dereference the pointer. A null target is
        // valid and means that the row expects a miss.
        ASSERT_NE(reference, nullptr);
        EXPECT_TRUE(reference->IsReference());
        // One comparison covers both outcomes: for a row without a target the link must be null.
        EXPECT_EQ(reference->GetLink(), target);
        EXPECT_EQ(reference->IsUnresolvedReference(), target == nullptr);
        const auto& unresolved = indexed.index.GetUnresolved();
        // Counts this one reference instead of comparing the whole list, as a row may hold other
        // misses. In the DIAG-COMM-SNREF row the enclosing PARENT-REF points to the ID "none" and
        // is unresolved too.
        EXPECT_EQ(std::count(unresolved.begin(), unresolved.end(), reference), target == nullptr ? 1 : 0);
        // Each queued element must be counted once, as resolved or as unresolved. The row with the
        // PARENT-REF to "none" gives 1 + 1 for two queued elements.
        EXPECT_EQ(indexed.index.GetResolvedCount() + indexed.index.GetUnresolvedCount(),
                  indexed.index.GetWork().size());
    }
    // Drops the lines written by the rows that miss, so they do not show up in a later test's log.
    NanoXML::TakeLog();
}

// Derives near misses from each tag: PROTOCOL must be accepted, while PROTOCOLS, ROTOCOL and
// PROTOCOx must not. A check that looks at the length or the first letters alone would let one of
// them through.
TEST(OdxRefIndex, LayerKindsAreTheEightTags)
{
    for (std::string_view kind : OdxLayerKinds) {
        EXPECT_TRUE(IsOdxLayerKind(kind)) << kind;
        EXPECT_FALSE(IsOdxLayerKind(std::string(kind) + "S")) << kind;
        EXPECT_FALSE(IsOdxLayerKind(kind.substr(1))) << kind;
        // Needs a copy, since the string_view gives no write access. The changed tag keeps its
        // length and differs in the last character, so the comparison has to reach the end.
        std::string changed(kind);
        changed.back() = 'x';
        EXPECT_FALSE(IsOdxLayerKind(changed)) << kind;
    }
    // Covers the empty tag, a single letter, unrelated tags, a lower-case layer tag and the plural
    // tag that wraps a list of layers. Matching is case-sensitive.
    for (const char* other : {"", "P", "SHORT-NAME", "BIT-LENGTH", "protocol", "ECU-VARIANTS"}) {
        EXPECT_FALSE(IsOdxLayerKind(other)) << other;
    }
}

// Checks that the tag's ending and the matching attribute are both needed, first on single
// elements and then through a whole Resolve.
TEST(OdxRefIndex, ClassifiesByTagAndAttribute)
{
    struct Case {
        const char* element;
        OdxRefKind kind;
    };
    // A tag ending in "-REF" needs a non-empty ID-REF, and one ending in "-SNREF" needs
    // SHORT-NAME. The hyphen counts, so plain REF is refused. DOP-SNREF ends in "NREF" and not in
    // "-REF", so an ID-REF on it does not make it an ID reference.
    const Case cases[] = {
        {"<REQUEST-REF ID-REF=\"X\"/>", OdxRefKind::IdRef},
        {"<REQUEST-REF/>", OdxRefKind::NotReference},
        {"<REQUEST-REF ID-REF=\"\"/>", OdxRefKind::NotReference},
        {"<REQUEST-REF SHORT-NAME=\"X\"/>", OdxRefKind::NotReference},
        {"<DOP-SNREF SHORT-NAME=\"X\"/>", OdxRefKind::SnRef},
        {"<DOP-SNREF ID-REF=\"X\"/>", OdxRefKind::NotReference},
        {"<X-SNREF SHORT-NAME=\"X\"/>", OdxRefKind::SnRef},
        {"<X-REF ID-REF=\"X\"/>", OdxRefKind::IdRef},
        {"<REF ID-REF=\"X\"/>", OdxRefKind::NotReference},
        {"<request-ref ID-REF=\"X\"/>", OdxRefKind::NotReference},
        {"<REQUEST-REFS ID-REF=\"X\"/>", OdxRefKind::NotReference},
    };
    for (const Case& test : cases) {
        const auto element = Parse(test.element);
        EXPECT_EQ(OdxRefIndex::ClassifyReference(element.get()), test.kind) << test.element;
    }
    // A null element is a valid argument and is reported as no reference.
    EXPECT_EQ(OdxRefIndex::ClassifyReference(nullptr), OdxRefKind::NotReference);

    // An element ending "-REF" without "ID-REF" is not queued and keeps bit0 clear.
    Indexed indexed({"<ODX><REQUEST-REF DOCREF=\"X\"/><REQUEST-REF ID-REF=\"\"/></ODX>"});
    indexed.index.Resolve();
    // Both elements have a reference tag but no usable ID-REF, so neither may enter the work list.
    EXPECT_TRUE(indexed.index.GetWork().empty());
    EXPECT_EQ(odxtest::CountFlagged(indexed.documents[0].get(), 0xFF), 0u);
}

// Follows a key from the element it is built from, through its sort order, to the entry found in
// the index.
TEST(OdxRefIndex, KeysAndLayers)
{
    const auto document = Parse(OdxDocument(
        "<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>Base &lt;1&gt;</SHORT-NAME><DOP ID=\"D\" T=\"dop\"/>"
        "</BASE-VARIANT><BASE-VARIANT T=\"unnamed\"><DOP/></BASE-VARIANT></BASE-VARIANTS>"));
    // The second part of a key is the short name of the enclosing layer after decoding. For the
    // DOP inside BV the text "Base &lt;1&gt;" becomes "Base <1>".
    EXPECT_EQ(OdxRefIndex::MakeKey("D", FindMarked(document.get(), "dop")), (OdxRefKey{"D", "Base <1>"}));
    // A layer without a SHORT-NAME and an element outside any layer both give the empty string, so
    // the two cannot be told apart by key.
    EXPECT_EQ(OdxRefIndex::GetLayerShortName(FindMarked(document.get(), "unnamed")), "");
    EXPECT_EQ(OdxRefIndex::GetLayerShortName(document.get()), "");

    // Keys order by name, then layer, byte by byte, a prefix first.
    EXPECT_TRUE((OdxRefKey{"a", "z"} < OdxRefKey{"b", "a"}));
    // The name decides first, so {"a", "z"} comes before {"b", "a"} although z sorts after a. With
    // equal names the shorter layer B precedes BB.
    EXPECT_TRUE((OdxRefKey{"a", "B"} < OdxRefKey{"a", "BB"}));
    // Bytes must compare as unsigned. 0xE4 is 228 and follows Z, which is 90; as a signed char it
    // would be -28 and come first.
    EXPECT_TRUE((OdxRefKey{"a", "Z"} < OdxRefKey{"a", "\xE4"}));
    // Equal keys must not be less than each other, or the order would not be a strict weak one,
    // which sorted look-ups need.
    EXPECT_FALSE((OdxRefKey{"a", "b"} < OdxRefKey{"a", "b"}));

    OdxRefIndex index;
    index.AddSubtree(document.get());
    // Null arguments are ignored; the counts checked below would change if they added entries.
    index.AddElement(nullptr);
    index.AddSubtree(nullptr);
    // The layer's own SHORT-NAME is indexed under {its text, its text}; the
    // text is decoded.
    NanoXML* shortName = index.FindByShortName({"Base <1>", "Base <1>"});
    // Guards the GetParent call below against a null result.
    ASSERT_NE(shortName, nullptr);
    // The index holds the SHORT-NAME element itself, so a caller has to step to its parent to
    // reach the named object.
    EXPECT_EQ(shortName->GetParent()->GetAttribute("ID"), "BV");
    EXPECT_EQ(index.FindById({"D", "Base <1>"}), FindMarked(document.get(), "dop"));
    // The ID exists, but in another layer. FindById does not search across layers; falling back to
    // other layers is left to the resolver.
    EXPECT_EQ(index.FindById({"D", "other"}), nullptr);
    EXPECT_EQ(index.FindByShortName({"nothing", ""}), nullptr);
    // The text above has two IDs and one short name; the remaining ID and short name come from the
    // container that OdxDocument wraps around it.
    EXPECT_EQ(index.GetIdCount(), 3u);
    EXPECT_EQ(index.GetShortNameCount(), 2u);

    // A null element must not enter the unresolved list, where it would upset the sum of resolved
    // and unresolved.
    index.AddUnresolved(nullptr);
    EXPECT_EQ(index.GetUnresolvedCount(), 0u);
}

TEST(OdxRefIndex, OneMissLogsOneLine)
{
    Indexed indexed({OdxDocument("<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>BV</SHORT-NAME>"
                                 "<REQUEST-REF ID-REF=\"X\"/><DOP-SNREF SHORT-NAME=\"Y\"/>"
                                 "</BASE-VARIANT></BASE-VARIANTS>")});
    indexed.index.Resolve();
    EXPECT_EQ(indexed.index.GetUnresolvedCount(), 2u);
    // The lines follow document order and end in CRLF. The field is called ID for a short-name
    // reference too, where it holds the SHORT-NAME value.
    EXPECT_EQ(OdxRefIndex::TakeLog(), "Unresolved REF: \"REQUEST-REF\" ID=\"X\"\r\n"
                                      "Unresolved SNREF: \"DOP-SNREF\" ID=\"Y\"\r\n");
    // Taking the log has to empty it, and the misses must not have written anything beyond the two
    // lines above.
    EXPECT_EQ(NanoXmlLog::Copy(), "");
}

// ResolveWith depends on this behaviour, as it resolves the same tree again and again and compares
// the links after each run.
TEST(OdxRefIndex, AMissClearsALinkOfAnEarlierBuild)
{
    Indexed indexed({OdxDocument("<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>BV</SHORT-NAME>"
                                 "<REQUEST-REF ID-REF=\"X\" T=\"ref\"/></BASE-VARIANT></BASE-VARIANTS>")});
    NanoXML* reference = FindMarked(indexed.documents[0].get(), "ref");
    NanoXML stale;
    // Plants the link before Resolve. The ID X exists nowhere, so the miss has to reset the
    // pointer itself instead of just skipping the element.
    reference->link = &stale;
    indexed.index.Resolve();
    EXPECT_EQ(reference->GetLink(), nullptr);
    EXPECT_TRUE(reference->IsUnresolvedReference());
    NanoXML::TakeLog();
}

// One hardware thread is left free, with a minimum of one worker: 8 gives 7, and 2 and 1 both give
// 1. Zero matters because std::thread::hardware_concurrency may return it when the number is
// unknown, and subtracting 1 from an unsigned 0 would wrap to 4294967295.
TEST(OdxRefIndex, WorkerCountFromTheHardware)
{
    struct Case {
        uint32_t hardware;
        uint32_t workers;
    };
    for (const Case& test : {Case{8, 7}, Case{2, 1}, Case{1, 1}, Case{0, 1}, Case{64, 63}}) {
        EXPECT_EQ(OdxRefIndex::WorkerCountFor(test.hardware), test.workers) << test.hardware;
    }
    OdxRefIndex index;
    // The default depends on the machine running the test, so no more than the lower bound can be
    // checked.
    EXPECT_GE(index.GetWorkerCount(), 1u);
    index.SetWorkerCount(3);
    EXPECT_EQ(index.GetWorkerCount(), 3u);
}

// A document with many references: every fifth misses, every seventh is a
// short-name reference.
std::string ManyReferences(int count)
{
    std::string layers = "<BASE-VARIANTS><BASE-VARIANT><SHORT-NAME>BV</SHORT-NAME><REQUESTS>";
    for (int i = 0; i < count; ++i) {
        // Gives request i the ID RQi and the short name rqi, so both kinds of reference can aim at
        // the same requests.
        layers += "<REQUEST ID=\"RQ" + std::to_string(i) + "\"><SHORT-NAME>rq" + std::to_string(i) +
                  "</SHORT-NAME></REQUEST>";
    }
    layers += "</REQUESTS><DIAG-COMMS>";
    for (int i = 0; i < count; ++i) {
        // Adding count moves the number past the last request, so the look-up misses. With 300
        // requests, i = 5 asks for RQ305, while i = 6 asks for the existing RQ6.
        const std::string target = std::to_string(i % 5 == 0 ? i + count : i);
        // The kind of reference is chosen independently of the miss, so both kinds contain hits
        // and misses. For i = 0 both rules apply, which makes the first reference a short-name
        // miss.
        layers += i % 7 == 0 ? "<DIAG-SERVICE><DOP-SNREF SHORT-NAME=\"rq" + target + "\"/></DIAG-SERVICE>"
                             : "<DIAG-SERVICE><REQUEST-REF ID-REF=\"RQ" + target + "\"/></DIAG-SERVICE>";
    }
    return OdxDocument(layers + "</DIAG-COMMS></BASE-VARIANT></BASE-VARIANTS>");
}

// What a resolution left: each queued element's link (as a work index of
// the target's position, or -1) and flags, the unresolved list and the log.
struct Outcome {
    // Holds the pointers themselves, null for a miss. Outcomes can therefore be compared only if
    // they come from the same parsed tree.
    std::vector<const NanoXML*> links;
    std::vector<uint8_t> flags;
    // Kept in the order the index reports, because that order is part of the result being
    // compared.
    std::vector<const NanoXML*> unresolved;
    std::string log;

    // Vectors and the log compare in order, so the same misses listed in another sequence count as
    // a difference. Workers may finish in any order, but their results must be joined in work-list
    // order.
    bool operator==(const Outcome& other) const
    {
        return links == other.links && flags == other.flags && unresolved == other.unresolved && log == other.log;
    }
};

// Builds a new index over the given tree and resolves it. The links and flags are written into the
// tree, so the next run on the same document overwrites them; that is why they are copied out
// before returning.
Outcome ResolveWith(NanoXML* document, uint32_t workers, OdxRefIndex::ThreadStarter starter = nullptr)
{
    NanoXML::TakeLog();
    OdxRefIndex index;
    index.AddElement(document);
    index.AddSubtree(document);
    // The worker count and the starter must both be in place before Resolve, which uses them to
    // start its threads.
    index.SetWorkerCount(workers);
    index.SetThreadStarter(std::move(starter));
    index.Resolve();
    Outcome outcome;
    // Walks the work list, so position i in links and flags means the same reference in each run
    // on one document.
    for (const OdxRefItem& item : index.GetWork()) {
        outcome.links.push_back(item.element->GetLink());
        outcome.flags.push_back(item.element->flags);
        // Every queued reference ends linked or unresolved.
        EXPECT_NE(item.element->GetLink() != nullptr, item.element->IsUnresolvedReference());
        EXPECT_TRUE(item.element->IsReference());
    }
    // Copies the list, since the index that holds it is destroyed when this function returns.
    outcome.unresolved.assign(index.GetUnresolved().begin(), index.GetUnresolved().end());
    // Takes the text out of the log, so it belongs to this run alone.
    outcome.log = OdxRefIndex::TakeLog();
    EXPECT_EQ(index.GetResolvedCount() + index.GetUnresolvedCount(), index.GetWork().size());
    return outcome;
}

// Uses the single-worker run as the reference result, after checking that result itself against
// known numbers.
TEST(OdxRefIndex, ResultsAreTheSameForEveryWorkerCount)
{
    // Parsed once and shared by all runs, as the outcomes compare element pointers.
    const auto document = Parse(ManyReferences(300));
    const Outcome single = ResolveWith(document.get(), 1);
    ASSERT_EQ(single.links.size(), 300u);
    // Of the indices 0 to 299, every fifth misses: 300 / 5 = 60.
    EXPECT_EQ(single.unresolved.size(), 60u);
    // The lines follow the work list.
    const std::string first = "Unresolved SNREF: \"DOP-SNREF\" ID=\"rq300\"\r\n"
                              "Unresolved REF: \"REQUEST-REF\" ID=\"RQ305\"\r\n";
    // Index 0 is a short-name reference aimed at rq300, and the next miss is index 5, an ID
    // reference aimed at RQ305. Indices 1 to 4 resolve and write no line.
    EXPECT_EQ(single.log.substr(0, first.size()), first);
    for (const uint32_t workers : {2u, 7u}) {
        // Repeats each count, because an ordering error between threads depends on scheduling and
        // may not appear in a single run.
        for (int run = 0; run < 20; ++run) {
            EXPECT_TRUE(ResolveWith(document.get(), workers) == single) << workers << " workers, run " << run;
        }
    }
}

// With three references for seven workers some workers have nothing to do. Index 0 misses and
// indices 1 and 2 resolve, so both outcomes are still covered.
TEST(OdxRefIndex, FewerItemsThanWorkers)
{
    const auto document = Parse(ManyReferences(3));
    const Outcome single = ResolveWith(document.get(), 1);
    EXPECT_EQ(single.links.size(), 3u);
    EXPECT_TRUE(ResolveWith(document.get(), 7) == single);
    // With no references at all, Resolve must still return normally and leave an empty work list.
    const auto empty = Parse("<ODX/>");
    EXPECT_TRUE(ResolveWith(empty.get(), 7).links.empty());
}

TEST(OdxRefIndex, AWorkerThatCannotStartLeavesItsShareToTheCaller)
{
    const auto document = Parse(ManyReferences(100));
    const Outcome single = ResolveWith(document.get(), 1);
    // The number is the zero-based start attempt that fails: the first, one in the middle and the
    // last of seven.
    for (const int failing : {0, 2, 6}) {
        // Counts the attempts, including the one that throws, because the counter is raised before
        // the comparison.
        std::atomic<int> started{0};
        const Outcome outcome = ResolveWith(document.get(), 7, [&started, failing](std::function<void()> body) {
            if (started++ == failing) {
                // Throws the error that the std::thread constructor reports when the system cannot
                // create another thread. The exception must not leave Resolve.
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::thread(std::move(body));
        });
        EXPECT_TRUE(outcome == single) << "thread " << failing << " not started";
        // All seven starts are attempted even after one has failed. It also shows that the calling
        // thread is not counted among the seven workers.
        EXPECT_EQ(started.load(), 7);
    }
    // No thread at all.
    const Outcome none = ResolveWith(document.get(), 4, [](std::function<void()>) { return std::thread(); });
    // A default-constructed std::thread runs nothing and is not joinable, and calling join on it
    // would throw. The caller has to notice this and do the work of all four workers itself.
    EXPECT_TRUE(none == single);
}

// Two sources that reuse container, layer names and IDs: each reference
// stays in its own source; the look-ups without a source keep the last.
TEST(OdxRefIndex, ReferencesStayInTheirOwnSource)
{
    // Builds two documents that differ only in their T marks, so a link into the wrong source
    // shows up as a different pointer, although ID and layer match.
    const auto text = [](const std::string& mark) {
        return OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME>"
                           "<REQUESTS><REQUEST ID=\"RQ\" T=\"target" + mark + "\"><SHORT-NAME>rq</SHORT-NAME>"
                           "</REQUEST></REQUESTS><DIAG-COMMS><DIAG-SERVICE><REQUEST-REF ID-REF=\"RQ\" T=\"id" + mark +
                           "\"/><DOP-SNREF SHORT-NAME=\"rq\" T=\"sn" + mark + "\"/><X-REF ID-REF=\"RQ\" DOCREF=\"C\" "
                           "T=\"container" + mark + "\"/></DIAG-SERVICE></DIAG-COMMS></BASE-VARIANT></BASE-VARIANTS>");
    };
    // Puts A into source 1 and B into source 2, resolved by two workers.
    Indexed indexed({text("A"), text("B")}, 2);
    indexed.index.Resolve();
    for (size_t i = 0; i < 2; ++i) {
        const std::string mark = i == 0 ? "A" : "B";
        NanoXML* document = indexed.documents[i].get();
        // The target is looked up inside the same document as its references, so a link into the
        // other document fails the three checks below.
        NanoXML* target = FindMarked(document, "target" + mark);
        EXPECT_EQ(FindMarked(document, "id" + mark)->GetLink(), target) << mark;
        // A short-name reference links to the element that carries the name, here the REQUEST, and
        // not to its SHORT-NAME child.
        EXPECT_EQ(FindMarked(document, "sn" + mark)->GetLink(), target) << mark;
        // C names the container and not a layer, so this goes through the container fallback,
        // which has to stay within the source as well.
        EXPECT_EQ(FindMarked(document, "container" + mark)->GetLink(), target) << mark;
    }
    NanoXML* last = FindMarked(indexed.documents[1].get(), "targetB");
    // Both sources contain {"RQ", "BV"}. Without a source argument the entry indexed last wins,
    // which is the one from B.
    EXPECT_EQ(indexed.index.FindById({"RQ", "BV"}), last);
    EXPECT_EQ(indexed.index.FindById({"RQ", "BV"}, 1), FindMarked(indexed.documents[0].get(), "targetA"));
    // A source without the key takes the last indexed.
    EXPECT_EQ(indexed.index.FindById({"RQ", "BV"}, 9), last);
    // Neither source 9 nor the layer "other" exists, yet the name is still found. Unlike FindById,
    // this look-up falls back to other layers. It returns the SHORT-NAME element, hence the step
    // to the parent.
    EXPECT_EQ(indexed.index.FindByShortName({"rq", "other"}, 9)->GetParent(), last);
}

} // namespace
