// Messages, signals and attribute values that the reader places in the
// file's block store: they behave as objects on the heap through clearing,
// re-loading, adding beside them and writing back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DbcTestUtil.h"
#include "dbc/DbcAttribute.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/Platform.h"

namespace {

using dbctest::Loaded;

// Messages with signals, comments, values and value descriptions; enough
// signals for the store to take blocks of huge-page size.
std::string MakeText(int messages, int signalsPerMessage)
{
    std::string text = dbctest::WithNodes("A B", "");
    text += "BA_DEF_ SG_ \"Start\" INT 0 100;\nBA_DEF_ BO_ \"Cycle\" INT 0 1000;\n";
    std::string tail;
    for (int m = 0; m < messages; ++m) {
        const std::string id = std::to_string(100 + m);
        text += "\nBO_ " + id + " Message_" + id + ": 8 A\n";
        for (int s = 0; s < signalsPerMessage; ++s) {
            const std::string name = "Signal_" + id + "_" + std::to_string(s);
            text += " SG_ " + name + " : " + std::to_string(s) + "|1@1+ (1,0) [0|1] \"unit\" B\n";
            tail += "CM_ SG_ " + id + " " + name + " \"Comment of " + name + "\";\n";
            tail += "BA_ \"Start\" SG_ " + id + " " + name + " " + std::to_string(s) + ";\n";
            tail += "VAL_ " + id + " " + name + " 1 \"On\" 0 \"Off\" ;\n";
        }
        tail += "BA_ \"Cycle\" BO_ " + id + " 10;\n";
    }
    return text + "\n" + tail;
}

TEST(DbcStoredObjectsTest, ReaderPlacesTheNumerousObjectsInTheStore)
{
    Loaded loaded(MakeText(3, 2));
    ASSERT_TRUE(loaded.result) << loaded.Log();
    DbcMessage* message = loaded->GetMessageList()[0];
    EXPECT_TRUE(message->IsStored());
    DbcSignal* signal = message->GetSignalList()[0];
    EXPECT_TRUE(signal->IsStored());
    ASSERT_EQ(signal->GetAttributeList().size(), 1u);
    EXPECT_TRUE(signal->GetAttributeList()[0]->IsStored());
    EXPECT_STREQ(signal->GetComment(), "Comment of Signal_100_0");
    EXPECT_STREQ(signal->GetUnit(), "unit");
    EXPECT_STREQ(signal->GetFactorText(), "1");
    EXPECT_STREQ(signal->GetMaximumText(), "1");
    EXPECT_STREQ(signal->FindValueDescription(1), "On");
    // Objects made elsewhere stay on the heap.
    EXPECT_FALSE(std::make_unique<DbcSignal>()->IsStored());
}

TEST(DbcStoredObjectsTest, ClearingKeepsTheMarkAndDestroysTheContent)
{
    Loaded loaded(MakeText(2, 3));
    ASSERT_TRUE(loaded.result) << loaded.Log();
    DbcMessage* message = loaded->GetMessageList()[0];
    DbcSignal* signal = message->GetSignalList()[1];
    signal->Clear();
    EXPECT_TRUE(signal->IsStored());
    EXPECT_STREQ(signal->GetName(), "");
    EXPECT_STREQ(signal->GetUnit(), "");
    EXPECT_EQ(signal->GetAttributesCount(), 0u);
    signal->SetUnit("V");
    EXPECT_STREQ(signal->GetUnit(), "V");
    // A message cleared through its interface destroys its stored signals and values.
    message->Clear();
    EXPECT_TRUE(message->IsStored());
    EXPECT_EQ(message->GetSignalsCount(), 0u);
    EXPECT_EQ(message->GetAttributesCount(), 0u);
}

TEST(DbcStoredObjectsTest, HeapObjectsJoinStoredOnesAndBothGo)
{
    Loaded loaded(MakeText(2, 2));
    ASSERT_TRUE(loaded.result) << loaded.Log();
    DbcMessage* message = loaded->GetMessageList()[1];
    auto added = std::make_unique<DbcSignal>();
    added->SetName("Added");
    added->SetMessage(message);
    DbcSignal* signal = message->AddSignal(std::move(added));
    auto value = std::make_unique<DbcAttribute>();
    value->SetNameAndValue("Start", "7");
    signal->AddAttribute(std::move(value));
    ASSERT_EQ(message->GetSignalsCount(), 3u);
    message->SortSignalsByName();
    EXPECT_STREQ(message->GetSignal(0)->GetName(), "Added");
    EXPECT_FALSE(message->GetSignalList()[0]->IsStored());
    EXPECT_TRUE(message->GetSignalList()[1]->IsStored());
    loaded->Clear();
    EXPECT_EQ(loaded->GetMessagesCount(), 0u);
}

TEST(DbcStoredObjectsTest, LoadAfterLoadAndWriteBackGiveTheSameText)
{
    const std::string text = MakeText(400, 25); // 10 000 signals: several store blocks
    Loaded loaded(text);
    ASSERT_TRUE(loaded.result) << loaded.Log();
    const std::string first = WriteDbcText(*loaded.file);
    ASSERT_EQ(loaded->GetSignalsCount(), 10000u);
    ASSERT_TRUE(loaded->LoadText(text)) << loaded.Log();
    EXPECT_EQ(loaded->GetSignalsCount(), 10000u);
    EXPECT_EQ(WriteDbcText(*loaded.file), first);
    // A smaller file after a large one.
    ASSERT_TRUE(loaded->LoadText(MakeText(1, 1))) << loaded.Log();
    EXPECT_EQ(loaded->GetSignalsCount(), 1u);
    EXPECT_STREQ(loaded->GetSignal(0)->GetName(), "Signal_100_0");
    EXPECT_EQ(loaded->GetSignal(0)->GetStartValue(), 0);
}

#if QUARVEL_ADDRESS_SANITIZER
// The store keeps the bytes of a destroyed object, but the sanitizer still
// reports their use.
TEST(DbcStoredObjectsDeathTest, UseOfADestroyedStoredSignalIsReported)
{
    EXPECT_DEATH(
        {
            Loaded loaded(MakeText(1, 2));
            DbcMessage* message = loaded->GetMessageList()[0];
            DbcSignal* signal = message->GetSignalList()[0];
            message->Clear();
            volatile uint16_t startBit = signal->GetStartBit();
            (void)startBit;
        },
        "use-after-poison");
}
#endif

} // namespace
