/*
 * Checks the text, storage and pointer list types that the network model is built on. NetText
 * keeps up to 15 bytes in place and puts longer texts on the heap or in a NetStore passed to
 * Assign; Refer keeps just the address. NetStore hands out copies and raw room that stay valid
 * until Clear. NetPointerList grows on the heap or in a store and can change from one to the
 * other.
 */
#include "netmodel/NetPointerList.h"
#include "netmodel/NetStore.h"
#include "netmodel/NetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TextCase {
    const char* name;
    std::string given;
    std::string expected;
};

// Texts with a zero byte inside are built with an explicit length, as a plain literal would end at
// that byte. The last one is 25 bytes, cut to 20, and so still too long to fit in place.
const TextCase kTextCases[] = {
    {"empty", "", ""},
    {"short", "abc", "abc"},
    {"fifteen bytes, the longest in place", "123456789012345", "123456789012345"},
    {"sixteen bytes", "1234567890123456", "1234567890123456"},
    {"long", std::string(300, 'x'), std::string(300, 'x')},
    {"ends at a zero byte", std::string("ab\0cd", 5), "ab"},
    {"long, ends at a zero byte", std::string(20, 'y') + std::string(1, '\0') + "tail", std::string(20, 'y')},
};

TEST(NetText, KeepsTheTextUpToItsFirstZeroByte)
{
    for (const TextCase& c : kTextCases) {
        NetText heap;
        heap.Assign(c.given);
        EXPECT_EQ(std::string(heap.c_str()), c.expected) << c.name;
        EXPECT_EQ(heap.View(), c.expected) << c.name;
        EXPECT_EQ(heap.empty(), c.expected.empty()) << c.name;

        // A fresh store for each case, so any block bytes come from this one text.
        NetStore store;
        NetText stored;
        stored.Assign(std::string_view(c.given), store);
        EXPECT_EQ(std::string(stored.c_str()), c.expected) << c.name;
        // Texts that fit in place take nothing from the store.
        EXPECT_EQ(store.GetBlockBytes() > 0, c.expected.size() > 15) << c.name;

        NetText copy(heap);
        EXPECT_EQ(copy.View(), c.expected) << c.name;
        NetText moved(std::move(copy));
        EXPECT_EQ(moved.View(), c.expected) << c.name;
        // Reading the moved-from text is intended: NetText promises that it is empty, not merely
        // valid.
        EXPECT_TRUE(copy.empty()) << c.name;
    }
}

TEST(NetText, ZeroTerminatedTextsAndReferences)
{
    NetStore store;
    NetText text;
    text.Assign(static_cast<const char*>(nullptr), store);
    EXPECT_STREQ(text.c_str(), "");
    text.Assign("a name longer than fifteen bytes", store);
    EXPECT_STREQ(text.c_str(), "a name longer than fifteen bytes");

    static const char kStatic[] = "static text of the program";
    text.Refer(kStatic);
    // Compares addresses: Refer makes no copy, so the referred text has to outlive the NetText.
    EXPECT_EQ(text.c_str(), kStatic);
    text.Refer(nullptr);
    EXPECT_STREQ(text.c_str(), "");
}

TEST(NetText, AssigningItsOwnTextKeepsIt)
{
    const std::string longText(40, 'z');
    for (const std::string& given : {std::string("short"), longText}) {
        NetText text(given);
        // The source lies in the text's own buffer, so Assign must not release or overwrite it
        // before it is copied.
        text.Assign(text.View());
        EXPECT_EQ(text.View(), given);
        // Source and target overlap, shifted by one byte: "short" becomes "hort", and the long
        // text keeps 39 bytes.
        text.Assign(text.View().substr(1));
        EXPECT_EQ(text.View(), given.substr(1));
        const NetText& itself = text;
        text = itself;
        EXPECT_EQ(text.View(), given.substr(1));
    }
    NetText other("a text of more than fifteen bytes");
    NetText target("short");
    target = other;
    EXPECT_EQ(target.View(), other.View());
    // Equal content at different addresses shows that each text holds its own copy.
    EXPECT_NE(target.c_str(), other.c_str());
    target.clear();
    EXPECT_TRUE(target.empty());
}

TEST(NetStore, CopiesAndRoomOutliveLaterBlocks)
{
    NetStore store;
    std::vector<std::pair<const char*, std::string>> copies;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = "text number " + std::to_string(i);
        copies.emplace_back(store.Copy(text), text);
        void* room = store.Allocate(24, 8);
        // The copies before it have varying lengths, so the store has to skip bytes to reach a
        // multiple of 8.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(room) % 8, 0u);
    }
    // Compared only after all requests, so a block that moved or was overwritten by a later one
    // would show.
    for (const auto& [copy, text] : copies) {
        ASSERT_STREQ(copy, text.c_str());
    }
    // A request larger than any block gets a block of its own.
    const std::string large(3u << 20, 'L');
    EXPECT_EQ(std::string(store.Copy(large)), large);
    EXPECT_STREQ(store.Copy(""), "");
    EXPECT_GT(store.GetBlockBytes(), large.size());
    // Ends the life of every pointer handed out so far; none of the copies is read after this.
    store.Clear();
    EXPECT_EQ(store.GetBlockBytes(), 0u);
    EXPECT_STREQ(store.Copy("after"), "after");
}

TEST(NetPointerList, GrowsOnTheHeapAndInTheStore)
{
    int items[40] = {};
    NetStore store;
    NetPointerList<int> heap;
    NetPointerList<int> stored;
    NetPointerList<int> mixed;
    EXPECT_TRUE(heap.empty());
    EXPECT_EQ(heap.begin(), heap.end());
    // Room for three and for one is far below the 40 items, so both lists must grow and carry
    // their items over.
    stored.reserve(3, store);
    mixed.reserve(1, store);
    for (int i = 0; i < 40; ++i) {
        heap.push_back(&items[i]);
        stored.push_back(&items[i], store);
        mixed.push_back(&items[i]); // beyond its stored room it moves to the heap
    }
    for (const NetPointerList<int>* list : {&heap, &stored, &mixed}) {
        ASSERT_EQ(list->size(), 40u);
        size_t i = 0;
        for (int* item : *list) {
            // All items are zero, so addresses are compared to prove the order.
            EXPECT_EQ(item, &items[i]) << i;
            EXPECT_EQ((*list)[i], &items[i]) << i;
            ++i;
        }
    }
    heap.clear();
    EXPECT_EQ(heap.size(), 0u);
    // A cleared list must take items again, starting at index 0.
    heap.push_back(&items[0]);
    EXPECT_EQ(heap[0], &items[0]);
}

} // namespace
