// The parts of converted signals and messages that are made when first asked
// for: they read as if made at once, also when several threads ask together.
#include "netmodel/NetDataBase.h"
#include "netmodel/NetMessage.h"
#include "netmodel/NetSignal.h"
#include "netmodel/NetStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// Descriptions of the values 0 to count - 1 and of -1, texts in store.
std::vector<NetValueDescription> Descriptions(NetStore& store, int count)
{
    std::vector<NetValueDescription> descriptions;
    for (int i = 0; i < count; ++i) {
        // The number's text is a temporary that ends with this statement, so the description needs
        // the copy in store; the store must therefore outlive the descriptions.
        descriptions.push_back({i, store.Copy("value " + std::to_string(i))});
    }
    // Comes last, so the result has count + 1 entries and this one sits at index count.
    descriptions.push_back({-1, store.Copy("all bits set, a description longer than sixteen bytes")});
    return descriptions;
}

TEST(NetSignalValueDescriptions, EntriesHoldTheValueAsRangeAndLimits)
{
    NetStore store;
    const std::vector<NetValueDescription> descriptions = Descriptions(store, 2);
    NetSignal signal;
    signal.SetValueDescriptions(descriptions.data(), descriptions.size());
    ASSERT_EQ(signal.GetVTabValueCount(), 3u);
    EXPECT_STREQ(signal.GetVTabValue(1)->GetText(), "value 1");
    const INetVTabValue* last = signal.GetVTabValue(2);
    // The value -1 shows in two forms: as an unsigned 64-bit range it has all bits set, which is
    // UINT64_MAX, while the limits keep it as -1.0.
    EXPECT_EQ(last->GetRangeStart(), UINT64_MAX);
    EXPECT_EQ(last->GetRangeEnd(), UINT64_MAX);
    EXPECT_EQ(last->GetMinimum(), -1.0);
    EXPECT_EQ(last->GetMaximum(), -1.0);
    EXPECT_STREQ(last->GetText(), "all bits set, a description longer than sixteen bytes");
    EXPECT_EQ(signal.GetVTabValue(3), nullptr);

    // The table holds 0, 1 and -1. The integer minimum is 0, in line with -1 being the largest
    // number as a range; the maximum is 1.0, in line with -1 being negative as a limit.
    signal.SetMinimumIntegerFromValueTable();
    signal.SetMaximumFromValueTable();
    EXPECT_EQ(signal.GetMinimumInteger(), 0);
    EXPECT_EQ(signal.GetMaximum(), 1.0);
}

TEST(NetSignalValueDescriptions, AddedEntriesFollowAndNewDescriptionsReplace)
{
    NetStore store;
    const std::vector<NetValueDescription> descriptions = Descriptions(store, 1);
    NetSignal signal;
    signal.SetValueDescriptions(descriptions.data(), descriptions.size());
    // The descriptions give two entries, for 0 and -1, so the added one must land at index 2.
    signal.AddVTabValue().SetText("added");
    ASSERT_EQ(signal.GetValueTable().size(), 3u);
    EXPECT_STREQ(signal.GetValueTable()[0].GetText(), "value 0");
    EXPECT_STREQ(signal.GetValueTable()[2].GetText(), "added");

    // Passing only the first description replaces the whole table, the added entry included; null
    // with a count of 0 then empties it.
    signal.SetValueDescriptions(descriptions.data(), 1);
    ASSERT_EQ(signal.GetVTabValueCount(), 1u);
    EXPECT_STREQ(signal.GetVTabValue(0)->GetText(), "value 0");
    signal.SetValueDescriptions(nullptr, 0);
    EXPECT_EQ(signal.GetVTabValueCount(), 0u);

    signal.SetValueDescriptions(descriptions.data(), descriptions.size());
    // Nothing has read the table since the descriptions were set, so Clear must also drop
    // descriptions whose entries were never asked for.
    signal.Clear();
    EXPECT_EQ(signal.GetVTabValueCount(), 0u);
}

TEST(NetSignalValueDescriptions, ThreadsReadingTogetherSeeOneTable)
{
    NetStore store;
    const std::vector<NetValueDescription> descriptions = Descriptions(store, 50);
    NetSignal signal;
    signal.SetValueDescriptions(descriptions.data(), descriptions.size());
    signal.SetName("Shared");
    signal.SetStandardProperties("littleEndian", "unsignedType");
    // Sized before the threads start and not resized while they run. Each thread writes only to
    // its own slot t, so the results need no lock.
    std::vector<const INetVTabValue*> seen(8);
    std::vector<std::string> names(8);
    std::vector<std::string> extraTexts(8);
    std::vector<std::thread> readers;
    for (size_t t = 0; t < seen.size(); ++t) {
        readers.emplace_back([&signal, &seen, &names, &extraTexts, t] {
            // The readers that do not make the table run beside the one that does.
            if (t % 2 == 0) {
                extraTexts[t] = signal.GetExtraText();
            }
            // Fifty descriptions take the indices 0 to 49, so index 50 is the entry for -1, the
            // last one.
            seen[t] = signal.GetVTabValue(50);
            names[t] = signal.FindPropertyByName("Name")->GetValue();
            extraTexts[t] = signal.GetExtraText();
        });
    }
    for (std::thread& reader : readers) {
        // All threads must have ended before their slots are read below.
        reader.join();
    }
    for (size_t t = 0; t < seen.size(); ++t) {
        // Equal addresses prove that the threads were given the same entry and not one from a
        // table of their own.
        EXPECT_EQ(seen[t], seen[0]) << t;
        EXPECT_EQ(names[t], "Shared") << t;
        EXPECT_EQ(extraTexts[t], "") << t;
    }
    // The count would be higher if more than one thread had appended the standard properties.
    EXPECT_EQ(signal.GetPropertyCount(), 10u);
}

TEST(NetSignal, CodesOutsideAByteKeepTheirValue)
{
    NetSignal signal;
    // 300 does not fit in a byte; cut to eight bits it would read back as 44. It has no name, so
    // the name is empty and not null.
    signal.SetValueType(300);
    signal.SetByteOrder(254);
    signal.SetSignType(1);
    EXPECT_EQ(static_cast<uint32_t>(signal.GetValueType()), 300u);
    EXPECT_STREQ(signal.GetValueTypeName(), "");
    EXPECT_EQ(static_cast<uint32_t>(signal.GetByteOrder()), 254u);
    EXPECT_STREQ(signal.GetSignTypeName(), "unsignedType");
    // An ordinary code set after the large one must replace it fully.
    signal.SetValueType(2);
    EXPECT_STREQ(signal.GetValueTypeName(), "uint16_t");
    signal.Clear();
    EXPECT_EQ(signal.GetValueType(), NetValueType::Other);
}

TEST(NetDataBase, SignalsOfTheStoreAndOfTheHeapLiveTogether)
{
    NetDataBase database;
    NetSignal* stored = database.NewSignal();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->IsInStore());
    stored->SetName("a stored signal with a long name", database.Store());
    stored->SetExtraText("extra");
    stored->AddValueWord(1);
    // The database takes ownership of this signal, and the returned pointer is only for access.
    NetSignal* heap = database.AddSignal(std::make_unique<NetSignal>());
    EXPECT_FALSE(heap->IsInStore());
    heap->SetName("heap");
    ASSERT_EQ(database.GetSignalCount(), 2u);
    EXPECT_EQ(database.FindSignalByName("a stored signal with a long name"), stored);
    EXPECT_STREQ(stored->GetExtraText(), "extra");
    // Ends both kinds of signal and empties the store, so neither pointer may be used after this;
    // only the counts are checked.
    database.Clear();
    EXPECT_EQ(database.GetSignalCount(), 0u);
    EXPECT_EQ(database.Store().GetBlockBytes(), 0u);
}

TEST(NetMessage, StandardPropertiesKeepTheValuesOfTheirMoment)
{
    NetStore store;
    NetMessage message;
    message.SetName("Engine", store);
    message.SetSize(8);
    message.SetStandardProperties(0x123, "a comment longer than sixteen bytes", store);
    // The name and size change after the standard properties were set but before any was read. The
    // properties must still show "Engine" and 8, so the values are fixed when set, not when first
    // read.
    message.SetName("Renamed");
    message.SetSize(4);
    message.Properties().Append("Extra", "x");

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Name", "Engine"}, {"ID", "291"}, {"Size", "8"}, {"Description text", "a comment longer than sixteen bytes"},
        {"Extra", "x"}};
    ASSERT_EQ(message.GetPropertyCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(message.GetProperty(i)->GetName(), expected[i].first.c_str()) << i;
        EXPECT_STREQ(message.GetProperty(i)->GetValue(), expected[i].second.c_str()) << i;
    }

    NetMessage unread;
    unread.SetName("Lazy");
    // A null comment is allowed; its property still exists and reads as an empty string, as
    // checked after the threads.
    unread.SetStandardProperties(7, nullptr, store);
    std::vector<std::string> ids(8);
    std::vector<std::thread> readers;
    for (size_t t = 0; t < ids.size(); ++t) {
        // No property has been read before this, so the eight threads compete for the first
        // request.
        readers.emplace_back([&unread, &ids, t] { ids[t] = unread.FindPropertyByName("ID")->GetValue(); });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    for (const std::string& id : ids) {
        EXPECT_EQ(id, "7");
    }
    EXPECT_STREQ(unread.FindPropertyByName("Description text")->GetValue(), "");
    unread.Clear();
    EXPECT_EQ(unread.GetPropertyCount(), 0u);
}

} // namespace
