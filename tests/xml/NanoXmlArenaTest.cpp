// The storage of elements: objects cut from chunks that grow up to a limit,
// never across a 64 KB page, each chunk given back once its last object is
// freed, from whichever thread.
#include "xml/NanoXML.h"
#include "xml/NanoXmlArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPage = std::size_t(1) << 16;

struct Cut {
    char* pointer;
    std::size_t size;
};

TEST(NanoXmlArena, ChunksGrowToTheLimitAndObjectsStayInsideTheirPage)
{
    const std::size_t before = nanoxml::LiveChunks();
    std::vector<Cut> cuts;
    std::size_t total = 0;
    {
        // 256 KB, 512 KB, then 1 MB chunks: 12 MB of objects take 14 chunks.
        nanoxml::ArenaCursor cursor(std::size_t(256) << 10, std::size_t(1) << 20);
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> size(1, nanoxml::kSmallObjectMax);
        while (total < (std::size_t(12) << 20)) {
            std::size_t bytes = cuts.size() % 500 == 0 ? nanoxml::kSmallObjectMax : size(random) % 200 + 1;
            char* pointer = static_cast<char*>(cursor.Allocate(bytes));
            std::memset(pointer, static_cast<int>(cuts.size() & 0xFF), bytes);
            cuts.push_back({pointer, bytes});
            total += bytes;
        }
        EXPECT_LE(nanoxml::LiveChunks() - before, 16u);
        EXPECT_GE(nanoxml::LiveChunks() - before, 12u);
    }
    // The chunks outlive the cursor while their objects live.
    EXPECT_GE(nanoxml::LiveChunks() - before, 12u);
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const Cut& cut = cuts[i];
        uintptr_t first = reinterpret_cast<uintptr_t>(cut.pointer);
        ASSERT_EQ(first % 8, 0u) << i;
        ASSERT_EQ(first / kPage, (first + cut.size - 1) / kPage) << "object " << i << " crosses a page";
        ASSERT_TRUE(std::all_of(cut.pointer, cut.pointer + cut.size,
                                [&](char c) { return c == static_cast<char>(i & 0xFF); }))
            << "object " << i << " was overwritten";
    }
    // Freed in random order, half of them on another thread.
    std::shuffle(cuts.begin(), cuts.end(), std::mt19937(11));
    std::size_t half = cuts.size() / 2;
    std::thread other([&] {
        for (std::size_t i = 0; i < half; ++i)
            nanoxml::FreeSmall(cuts[i].pointer, cuts[i].size);
    });
    for (std::size_t i = half; i < cuts.size(); ++i)
        nanoxml::FreeSmall(cuts[i].pointer, cuts[i].size);
    other.join();
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

// A large parse's cursor asks for huge pages and, when it leaves a chunk,
// gives back the pages after its last one up to the huge page's end: every
// object cut before stays as it was written, wherever the cursor stopped.
TEST(NanoXmlArena, ACursorOfHugePagesKeepsEveryObjectWhenItGivesBackTheRest)
{
    const std::size_t before = nanoxml::LiveChunks();
    for (std::size_t stopAt : {std::size_t(100) << 10, (std::size_t(2) << 20) + (std::size_t(300) << 10),
                               (std::size_t(4) << 20) - 4096}) {
        std::vector<Cut> cuts;
        {
            nanoxml::ArenaCursor cursor(std::size_t(4) << 20, std::size_t(4) << 20, true);
            for (std::size_t total = 0; total < stopAt; total += 200) {
                char* pointer = static_cast<char*>(cursor.Allocate(200));
                std::memset(pointer, static_cast<int>(cuts.size() % 251), 200);
                cuts.push_back({pointer, 200});
            }
        }
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            ASSERT_TRUE(std::all_of(cuts[i].pointer, cuts[i].pointer + cuts[i].size,
                                    [&](char c) { return c == static_cast<char>(i % 251); }))
                << "object " << i << " of " << cuts.size() << " lost its bytes";
        }
        for (const Cut& cut : cuts)
            nanoxml::FreeSmall(cut.pointer, cut.size);
        EXPECT_EQ(nanoxml::LiveChunks(), before) << stopAt;
    }
}

TEST(NanoXmlArena, AChunkIsGivenBackWhenTheLastObjectGoesAfterTheCursor)
{
    const std::size_t before = nanoxml::LiveChunks();
    void* survivor = nullptr;
    {
        nanoxml::ArenaCursor cursor;
        void* freedEarly = cursor.Allocate(64);
        survivor = cursor.Allocate(64);
        nanoxml::FreeSmall(freedEarly, 64);  // the cursor still cuts from the chunk
        EXPECT_EQ(nanoxml::LiveChunks(), before + 1);
    }
    EXPECT_EQ(nanoxml::LiveChunks(), before + 1);
    nanoxml::FreeSmall(survivor, 64);
    EXPECT_EQ(nanoxml::LiveChunks(), before);

    {
        nanoxml::ArenaCursor unused;  // takes no chunk before its first object
    }
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

TEST(NanoXmlArena, SpaceFreedOnTheParseThreadIsCutAgain)
{
    const std::size_t before = nanoxml::LiveChunks();
    void* large = nullptr;
    {
        nanoxml::ArenaCursor cursor;
        nanoxml::ScopedParseCursor scope(cursor);
        void* first = nanoxml::AllocateSmall(120);
        void* second = nanoxml::AllocateSmall(120);
        large = nanoxml::AllocateSmall(nanoxml::ArenaCursor::kRecycledMax + 8);
        void* freedLarge = large;
        nanoxml::FreeSmall(first, 120);
        nanoxml::FreeSmall(large, nanoxml::ArenaCursor::kRecycledMax + 8);
        // The freed object first, for its size only; a size above the kept
        // ones takes new space.
        void* other = nanoxml::AllocateSmall(64);
        EXPECT_NE(other, first);
        EXPECT_EQ(nanoxml::AllocateSmall(120), first);
        large = nanoxml::AllocateSmall(nanoxml::ArenaCursor::kRecycledMax + 8);
        EXPECT_NE(large, freedLarge);
        // Freed again and left: the cursor gives them back at its end.
        nanoxml::FreeSmall(first, 120);
        nanoxml::FreeSmall(second, 120);
        nanoxml::FreeSmall(other, 64);
        EXPECT_EQ(nanoxml::LiveChunks(), before + 1);
    }
    EXPECT_EQ(nanoxml::LiveChunks(), before + 1);  // the large object still lives
    nanoxml::FreeSmall(large, nanoxml::ArenaCursor::kRecycledMax + 8);
    EXPECT_EQ(nanoxml::LiveChunks(), before);

    // Outside a parse, freed space is never cut again.
    nanoxml::ArenaCursor cursor;
    void* kept = cursor.Allocate(120);
    void* freed = cursor.Allocate(120);
    nanoxml::FreeSmall(freed, 120);
    void* next = cursor.Allocate(120);
    EXPECT_NE(next, freed);
    nanoxml::FreeSmall(next, 120);
    nanoxml::FreeSmall(kept, 120);
}

TEST(NanoXmlArena, ADocumentReleasedWhileParsedStaysInAFewChunks)
{
    std::string text = "<r><list>";
    for (int i = 0; i < 40000; ++i)
        text += "<entry id=\"" + std::to_string(i) + "\"><name>entry number " + std::to_string(i) +
                "</name><v>" + std::to_string(i) + "</v></entry>";
    text += "</list><tail>end</tail></r>";
    const std::size_t before = nanoxml::LiveChunks();
    std::size_t peak = 0;
    int entries = 0;
    {
        NanoXML root;
        root.SetElementCallback([&](NanoXML* element) {
            if (element->GetName() != "entry")
                return;
            EXPECT_EQ(element->GetAttribute("id"), std::to_string(entries));
            EXPECT_EQ(element->FindChild(std::string_view("name"))->GetText(),
                      "entry number " + std::to_string(entries));
            ++entries;
            element->GetParent()->DeleteChild(element);
            peak = std::max(peak, nanoxml::LiveChunks() - before);
        });
        std::size_t length = text.size();
        NanoXmlParseResult result;
        root.Parse(text.data(), false, length, 0, 0, result);
        ASSERT_TRUE(result.Complete());
        EXPECT_EQ(entries, 40000);
        ASSERT_EQ(root.GetChildCount(), 2u);
        EXPECT_EQ(root.GetChild(0)->GetChildCount(), 0u);
        EXPECT_EQ(root.GetChild(1)->GetText(), "end");
    }
    // The entries took the space of the entries before them: one chunk.
    EXPECT_EQ(peak, 1u);
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

// Elements released by a callback during a parse hand their small storage
// to the parse for reuse and their texts beyond the block storage's largest
// object back to the heap.
TEST(NanoXmlArena, ElementsWithLongTextsReleasedWhileParsedGiveEverythingBack)
{
    std::string text = "<r>";
    for (int i = 0; i < 60; ++i)
        text += "<e n=\"" + std::string(3000, 'n') + "\"><t>" + std::string(2500 + i, 't') + "</t><s>short " +
                std::to_string(i) + "</s></e>";
    text += "</r>";
    const std::size_t before = nanoxml::LiveChunks();
    int released = 0;
    {
        NanoXML root;
        root.SetElementCallback([&](NanoXML* element) {
            if (element->GetName() != "e")
                return;
            EXPECT_EQ(element->GetChild(0)->text.size(), 2500u + released);
            EXPECT_EQ(element->GetAttribute("n").size(), 3000u);
            ++released;
            element->GetParent()->DeleteChild(element);
        });
        std::size_t length = text.size();
        NanoXmlParseResult result;
        root.Parse(text.data(), false, length, 0, 0, result);
        ASSERT_TRUE(result.Complete());
        EXPECT_EQ(root.GetChildCount(), 0u);
    }
    EXPECT_EQ(released, 60);
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

TEST(NanoXmlArena, ALargeParseTakesFewChunksAndGivesThemAllBack)
{
    std::string text = "<r>";
    for (int i = 0; i < 40000; ++i)
        text += "<element-with-a-long-name id=\"" + std::to_string(i) + "\"><v>" + std::to_string(i) +
                "</v></element-with-a-long-name>";
    text += "</r>";
    auto root = std::make_unique<NanoXML>();  // the root comes from the shared cursor
    const std::size_t before = nanoxml::LiveChunks();
    std::size_t length = text.size();
    NanoXmlParseResult result;
    root->Parse(text.data(), false, length, 0, 0, result);
    ASSERT_TRUE(result.Complete());
    ASSERT_EQ(root->GetChildCount(), 40000u);
    // About 80 000 elements and 40 000 attributes in a handful of chunks,
    // not one per 64 KB.
    EXPECT_LE(nanoxml::LiveChunks() - before, 4u);
    root->DeleteChildren();
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

TEST(NanoXmlArena, FreesInABatchAreGivenBackWhenTheBatchEnds)
{
    const std::size_t before = nanoxml::LiveChunks();
    std::vector<void*> objects;
    {
        // 64 KB chunks: 3000 objects of 64 bytes take four of them.
        nanoxml::ArenaCursor cursor(kPage, kPage);
        for (int i = 0; i < 3000; ++i)
            objects.push_back(cursor.Allocate(64));
    }
    ASSERT_GE(nanoxml::LiveChunks() - before, 3u);
    std::vector<void*> shuffled = objects;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    {
        nanoxml::FreeBatch batch;
        // In order: each chunk goes once the frees move on to the next one;
        // the last one's count waits for the end of the batch.
        for (std::size_t i = 0; i < objects.size() / 2; ++i)
            batch.Free(objects[i], 64);
        EXPECT_GE(nanoxml::LiveChunks() - before, 2u);
        // The rest in any order, chunks taking turns.
        for (void* object : shuffled)
            if (std::find(objects.begin(), objects.begin() + objects.size() / 2, object) ==
                objects.begin() + objects.size() / 2)
                batch.Free(object, 64);
        EXPECT_GE(nanoxml::LiveChunks(), before + 1);
    }
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

TEST(NanoXmlArena, AParsedTreeIsReleasedWithAllItsTexts)
{
    std::string text = "<AUTOSAR>";
    for (int i = 0; i < 20000; ++i)
        text += "<COMPU-INTERNAL-TO-PHYS UUID=\"1e2feb89-414c-343c-1027-c4d1c386bb" + std::to_string(i % 100) +
                "\"><SHORT-NAME>a short name that is longer than fifteen bytes " + std::to_string(i) +
                "</SHORT-NAME>tail text after the child " + std::to_string(i) + "</COMPU-INTERNAL-TO-PHYS>";
    text += "</AUTOSAR>";
    const std::size_t before = nanoxml::LiveChunks();
    {
        NanoXML root;
        std::size_t length = text.size();
        NanoXmlParseResult result;
        root.Parse(text.data(), false, length, 0, 0, result);
        ASSERT_TRUE(result.Complete());
        EXPECT_EQ(root.GetName(), "AUTOSAR");  // the root takes the document element
        const NanoXML* document = &root;
        ASSERT_EQ(document->GetChildCount(), 20000u);
        const NanoXML* last = document->GetChild(19999);
        EXPECT_EQ(last->GetName(), "COMPU-INTERNAL-TO-PHYS");
        EXPECT_EQ(last->GetAttribute("UUID"), "1e2feb89-414c-343c-1027-c4d1c386bb99");
        EXPECT_EQ(last->GetChild(0)->GetText(), "a short name that is longer than fifteen bytes 19999");
        EXPECT_EQ(last->GetChild(1)->text, "tail text after the child 19999");
    }
    EXPECT_EQ(nanoxml::LiveChunks(), before);
}

}  // namespace
