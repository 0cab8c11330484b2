// The edit operations of the DBC file object: each checks its arguments,
// stores the value, saves the file at once and is undone when the save fails.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "dbc/DbcAttribute.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"
#include "quarvel/IDbcSignal.h"

namespace {

using dbctest::DbcModelDifferences;
using dbctest::DbcTrip;
using dbctest::ReadBytes;
using dbctest::TempFolder;

// Bit 31 marks an extended identifier and the lower bits hold the CAN identifier 300. The sum,
// 2147483948, is the number the BO_ line of X carries below.
constexpr uint32_t kExtendedId = 0x80000000u | 300u;

// Message 100 has two signals side by side, S on bits 0 to 7 and T on bits 8 to 15, in 8 bytes;
// message X has an extended identifier and a big endian signal. The two BA_REL_ statements tie
// node B to signal S and node A to message 100, so that renaming a signal or changing an
// identifier has references to carry along.
const char* const kEditDbc = "VERSION \"\"\n\nBU_: A B\n"
                             "BO_ 100 M: 8 A\n"
                             " SG_ S : 0|8@1+ (0.5,0) [0|127.5] \"km\" B\n"
                             " SG_ T : 8|8@1- (1,-40) [-40|215] \"\" B\n"
                             "BO_ 2147483948 X: 8 A\n"
                             " SG_ F : 7|4@0+ (1,0) [0|15] \"\" B\n"
                             "BA_DEF_REL_ BU_SG_REL_ \"R\" INT 0 9;\n"
                             "BA_DEF_REL_ BU_BO_REL_ \"Q\" INT 0 9;\n"
                             "BA_REL_ \"R\" BU_SG_REL_ B SG_ 100 S 1;\n"
                             "BA_REL_ \"Q\" BU_BO_REL_ A 100 2;\n";

using Edit = std::function<bool(NetConfigDbcFile&)>;

// Gives a test its own folder with kEditDbc in it and a file object loaded from there. Edits save
// to that same path, so OnDisk shows what an edit wrote while the file member shows what it holds
// in memory.
class DbcEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.Write("edit.dbc", kEditDbc);
        ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
    }

    // The file as it stands on disk, read again.
    std::unique_ptr<NetConfigDbcFile> OnDisk() const
    {
        auto reread = std::make_unique<NetConfigDbcFile>();
        // The result of Load is not checked here; a caller sees a failure in the status or as a
        // difference between the models.
        reread->Load(path.c_str());
        return reread;
    }

    const IDbcSignal* Signal(const NetConfigDbcFile& in, uint32_t id, const char* name) const
    {
        return in.FindSignal(id, name);
    }

    TempFolder folder;
    std::string path;
    NetConfigDbcFile file;
};

TEST_F(DbcEditTest, EachSetterStoresAndSavesAtOnce)
{
    struct Case {
        const char* name;
        Edit edit;
        // One check serves both sides: it runs on the edited object and again on a fresh object
        // read from disk, so a value stored but not saved, or saved in a wrong form, shows up.
        std::function<void(const NetConfigDbcFile&)> check; // on the model and on the file read again
    };
    const Case cases[] = {
        {"signal name", [](NetConfigDbcFile& f) { return f.SetSignalName(100, "S", "Speed"); },
         [](const NetConfigDbcFile& f) {
             // Both the lookup by the new name and the relation value on node B must follow the
             // rename. The count of 1 shows that the signal still has its relation value under the
             // new name.
             ASSERT_NE(f.FindSignal(100, "Speed"), nullptr);
             EXPECT_EQ(f.FindSignal(100, "S"), nullptr);
             const auto* relation =
                 dynamic_cast<const IDbcNodeRxSigRelAttribute*>(f.FindNodeByName("B")->GetAttribute(0));
             ASSERT_NE(relation, nullptr);
             EXPECT_STREQ(relation->GetSignalName(), "Speed");
             EXPECT_EQ(f.FindSignal(100, "Speed")->GetAttributesCount(), 1u);
         }},
        {"multiplexed signal", [](NetConfigDbcFile& f) { return f.SetSignalMultiplexIndicator(100, "T", "m3"); },
         [](const NetConfigDbcFile& f) {
             const IDbcSignal* s = f.FindSignal(100, "T");
             EXPECT_EQ(s->GetMultiplexType(), DbcMultiplexType::MultiplexedSignal);
             EXPECT_EQ(s->GetMultiplexValue(), 3);
             EXPECT_STREQ(s->GetMultiplexIndicator(), "m3");
         }},
        {"multiplexer switch", [](NetConfigDbcFile& f) { return f.SetSignalMultiplexIndicator(100, "S", "M"); },
         [](const NetConfigDbcFile& f) {
             EXPECT_TRUE(f.FindSignal(100, "S")->IsMultiplexerSwitch());
             EXPECT_STREQ(f.FindSignal(100, "S")->GetMultiplexTypeName(), "multiplexerSwitch");
         }},
        {"start bit", [](NetConfigDbcFile& f) { return f.SetSignalStartBit(100, "S", 16); },
         [](const NetConfigDbcFile& f) { EXPECT_EQ(f.FindSignal(100, "S")->GetStartBit(), 16); }},
        {"bit size", [](NetConfigDbcFile& f) { return f.SetSignalBitSize(100, "S", 64); },
         [](const NetConfigDbcFile& f) { EXPECT_EQ(f.FindSignal(100, "S")->GetBitSize(), 64); }},
        {"byte order", [](NetConfigDbcFile& f) { return f.SetSignalByteOrder(100, "S", '0'); },
         [](const NetConfigDbcFile& f) {
             // In DBC text 0 stands for big endian and 1 for little endian, so the character zero
             // selects the former.
             EXPECT_EQ(f.FindSignal(100, "S")->GetByteOrder(), DbcByteOrder::BigEndian);
             EXPECT_STREQ(f.FindSignal(100, "S")->GetByteOrderName(), "bigEndian");
         }},
        {"little endian", [](NetConfigDbcFile& f) { return f.SetSignalByteOrder(kExtendedId, "F", '1'); },
         [](const NetConfigDbcFile& f) {
             EXPECT_EQ(f.FindSignal(kExtendedId, "F")->GetByteOrder(), DbcByteOrder::LittleEndian);
             EXPECT_STREQ(f.FindSignal(kExtendedId, "F")->GetByteOrderName(), "littleEndian");
         }},
        {"sign", [](NetConfigDbcFile& f) { return f.SetSignalValueType(100, "S", '-'); },
         [](const NetConfigDbcFile& f) {
             EXPECT_EQ(f.FindSignal(100, "S")->GetValueType(), DbcValueType::Signed);
             EXPECT_STREQ(f.FindSignal(100, "S")->GetValueTypeName(), "signedType");
         }},
        {"factor", [](NetConfigDbcFile& f) { return f.SetSignalFactor(100, "S", 0.25, 2); },
         [](const NetConfigDbcFile& f) {
             const IDbcSignal* s = f.FindSignal(100, "S");
             EXPECT_EQ(s->GetFactor(), 0.25);
             // Precision is the number of decimals in the text, so 0.25 with 2 gives "0.25"
             // without an exponent.
             EXPECT_EQ(s->GetFactorPrecision(), 2);
             EXPECT_FALSE(s->IsFactorExponential());
             EXPECT_STREQ(s->GetFactorText(), "0.25");
         }},
        {"factor without decimals", [](NetConfigDbcFile& f) { return f.SetSignalFactor(100, "S", 0.01, 0); },
         [](const NetConfigDbcFile& f) {
             EXPECT_EQ(f.FindSignal(100, "S")->GetFactor(), 0.01);
             // A precision of 0 would round 0.01 to 0; the text keeps the decimals the value needs
             // instead.
             EXPECT_STREQ(f.FindSignal(100, "S")->GetFactorText(), "0.01");
         }},
        {"offset", [](NetConfigDbcFile& f) { return f.SetSignalOffset(100, "T", -40.5, 1); },
         [](const NetConfigDbcFile& f) {
             EXPECT_EQ(f.FindSignal(100, "T")->GetOffset(), -40.5);
             EXPECT_STREQ(f.FindSignal(100, "T")->GetOffsetText(), "-40.5");
         }},
        {"minimum", [](NetConfigDbcFile& f) { return f.SetSignalMinimum(100, "T", -1, 0); },
         [](const NetConfigDbcFile& f) { EXPECT_EQ(f.FindSignal(100, "T")->GetMinimum(), -1); }},
        {"maximum", [](NetConfigDbcFile& f) { return f.SetSignalMaximum(100, "T", 100.25, 3); },
         [](const NetConfigDbcFile& f) {
             EXPECT_EQ(f.FindSignal(100, "T")->GetMaximum(), 100.25);
             // A precision beyond what the value needs pads with zeros: 100.25 with 3 decimals is
             // 100.250.
             EXPECT_STREQ(f.FindSignal(100, "T")->GetMaximumText(), "100.250");
         }},
        {"unit", [](NetConfigDbcFile& f) { return f.SetSignalUnit(100, "S", "m/\"s\""); },
         [](const NetConfigDbcFile& f) { EXPECT_STREQ(f.FindSignal(100, "S")->GetUnit(), "m/\"s\""); }},
        {"message id", [](NetConfigDbcFile& f) { return f.SetMessageId(100, 200); },
         [](const NetConfigDbcFile& f) {
             // The identifier is also stored in relation values: on node A for the message it
             // sends and on node B for the signal it receives. Both must move to 200 with the
             // message, or the file read back would refer to a message that is gone.
             ASSERT_NE(f.FindMessageById(200), nullptr);
             EXPECT_EQ(f.FindMessageById(100), nullptr);
             EXPECT_EQ(f.FindMessageById(200)->GetAttributesCount(), 1u);
             const auto* tx =
                 dynamic_cast<const IDbcNodeTxMsgRelAttribute*>(f.FindNodeByName("A")->GetAttribute(0));
             ASSERT_NE(tx, nullptr);
             EXPECT_EQ(tx->GetMessageId(), 200u);
             const auto* rx =
                 dynamic_cast<const IDbcNodeRxSigRelAttribute*>(f.FindNodeByName("B")->GetAttribute(0));
             ASSERT_NE(rx, nullptr);
             EXPECT_EQ(rx->GetMessageId(), 200u);
         }},
        {"largest extended id", [](NetConfigDbcFile& f) { return f.SetMessageId(kExtendedId, 0x9FFFFFFFu); },
         [](const NetConfigDbcFile& f) {
             ASSERT_NE(f.FindMessageById(0x9FFFFFFFu), nullptr);
             // 0x9FFFFFFF is the flag 0x80000000 plus 0x1FFFFFFF, the largest value of 29 bits;
             // the CAN identifier comes back without the flag.
             EXPECT_EQ(f.FindMessageById(0x9FFFFFFFu)->GetCanId(), 0x1FFFFFFFu);
         }},
        {"message name", [](NetConfigDbcFile& f) { return f.SetMessageName(100, "Fast"); },
         [](const NetConfigDbcFile& f) { EXPECT_STREQ(f.FindMessageById(100)->GetName(), "Fast"); }},
        {"message size", [](NetConfigDbcFile& f) { return f.SetMessageSize(100, 64); },
         [](const NetConfigDbcFile& f) { EXPECT_EQ(f.FindMessageById(100)->GetSize(), 64); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetConfigDbcFile edited;
        // Writes the original text over the fixture's own path again, so that this edit starts
        // from it and OnDisk reads the file this edit saved.
        ASSERT_TRUE(edited.Load(folder.Write("edit.dbc", kEditDbc).c_str()));
        ASSERT_TRUE(c.edit(edited)) << edited.GetLog();
        c.check(edited);
        const auto reread = OnDisk();
        // Loaded, not merely UnresolvedReference, shows that relation statements in the saved file
        // still find their targets.
        ASSERT_EQ(reread->GetStatus(), DbcLoadStatus::Loaded) << reread->GetLog();
        c.check(*reread);
        // The file must be exactly what the writer gives for the model, with nothing left over
        // from the earlier text.
        EXPECT_EQ(ReadBytes(path), WriteDbcText(edited));
    }
}

TEST_F(DbcEditTest, RefusedEditsChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Bit limits follow from the 8-byte payload of 64 bits: T starts at 8, and 57 bits would end
    // at 65; S has 8 bits, and a start at 60 would end at 68. Big endian F runs downwards within a
    // byte, so from bit 58 it takes 58, 57 and 56 and its fourth bit would fall in a ninth byte. A
    // standard identifier ends at 0x7FF, an extended one at 0x1FFFFFFF. Size 9 is below 64 but is
    // no CAN FD payload length. The name s does not find S, as lookups heed letter case.
    const struct {
        const char* name;
        Edit edit;
    } cases[] = {
        {"signal of a missing message", [](NetConfigDbcFile& f) { return f.SetSignalStartBit(999, "S", 0); }},
        {"missing signal", [](NetConfigDbcFile& f) { return f.SetSignalStartBit(100, "Nope", 0); }},
        {"name in another letter case", [](NetConfigDbcFile& f) { return f.SetSignalName(100, "s", "x"); }},
        {"null signal name", [](NetConfigDbcFile& f) { return f.SetSignalName(100, nullptr, "x"); }},
        {"null new name", [](NetConfigDbcFile& f) { return f.SetSignalName(100, "S", nullptr); }},
        {"empty new name", [](NetConfigDbcFile& f) { return f.SetSignalName(100, "S", ""); }},
        {"new name of two words", [](NetConfigDbcFile& f) { return f.SetSignalName(100, "S", "a b"); }},
        {"new name of another signal", [](NetConfigDbcFile& f) { return f.SetSignalName(100, "S", "T"); }},
        {"indicator x3", [](NetConfigDbcFile& f) { return f.SetSignalMultiplexIndicator(100, "S", "x3"); }},
        {"indicator m", [](NetConfigDbcFile& f) { return f.SetSignalMultiplexIndicator(100, "S", "m"); }},
        {"indicator m3x", [](NetConfigDbcFile& f) { return f.SetSignalMultiplexIndicator(100, "S", "m3x"); }},
        {"null indicator", [](NetConfigDbcFile& f) { return f.SetSignalMultiplexIndicator(100, "S", nullptr); }},
        {"bit size 0", [](NetConfigDbcFile& f) { return f.SetSignalBitSize(100, "S", 0); }},
        {"bit size 65", [](NetConfigDbcFile& f) { return f.SetSignalBitSize(100, "S", 65); }},
        {"bits past the payload", [](NetConfigDbcFile& f) { return f.SetSignalBitSize(100, "T", 57); }},
        {"start bit past the payload", [](NetConfigDbcFile& f) { return f.SetSignalStartBit(100, "S", 60); }},
        {"big endian past the payload", [](NetConfigDbcFile& f) { return f.SetSignalStartBit(kExtendedId, "F", 58); }},
        {"byte order x", [](NetConfigDbcFile& f) { return f.SetSignalByteOrder(100, "S", 'x'); }},
        {"sign *", [](NetConfigDbcFile& f) { return f.SetSignalValueType(100, "S", '*'); }},
        {"factor not a number", [nan](NetConfigDbcFile& f) { return f.SetSignalFactor(100, "S", nan, 0); }},
        {"infinite maximum",
         [](NetConfigDbcFile& f) {
             return f.SetSignalMaximum(100, "S", std::numeric_limits<double>::infinity(), 0);
         }},
        {"unit over two lines", [](NetConfigDbcFile& f) { return f.SetSignalUnit(100, "S", "a\nb"); }},
        {"unit ending in a backslash", [](NetConfigDbcFile& f) { return f.SetSignalUnit(100, "S", "a\\"); }},
        {"null unit", [](NetConfigDbcFile& f) { return f.SetSignalUnit(100, "S", nullptr); }},
        {"id of a missing message", [](NetConfigDbcFile& f) { return f.SetMessageId(999, 5); }},
        {"standard id above 0x7FF", [](NetConfigDbcFile& f) { return f.SetMessageId(100, 0x800); }},
        {"extended id above 0x1FFFFFFF",
         [](NetConfigDbcFile& f) { return f.SetMessageId(100, 0x80000000u | 0x20000000u); }},
        {"id of another message", [](NetConfigDbcFile& f) { return f.SetMessageId(100, kExtendedId); }},
        {"name of a missing message", [](NetConfigDbcFile& f) { return f.SetMessageName(999, "N"); }},
        {"null message name", [](NetConfigDbcFile& f) { return f.SetMessageName(100, nullptr); }},
        {"message name with a colon", [](NetConfigDbcFile& f) { return f.SetMessageName(100, "a:b"); }},
        {"size of a missing message", [](NetConfigDbcFile& f) { return f.SetMessageSize(999, 8); }},
        {"size 9", [](NetConfigDbcFile& f) { return f.SetMessageSize(100, 9); }},
        {"size 65", [](NetConfigDbcFile& f) { return f.SetMessageSize(100, 65); }},
    };
    const std::string bytes = ReadBytes(path);
    for (const auto& c : cases) {
        EXPECT_FALSE(c.edit(file)) << c.name;
        // Compares memory with disk, and the line after compares disk with the bytes from before
        // the loop. Together they show that neither changed; the first alone would accept an edit
        // that was stored and saved. One file object serves the whole table, so a leftover would
        // show in later cases too.
        EXPECT_EQ(DbcModelDifferences(*OnDisk(), file, DbcTrip::DbcText), "") << c.name;
        EXPECT_EQ(ReadBytes(path), bytes) << c.name;
    }
}

// One call of every operation with arguments that are valid for kEditDbc.
const Edit kEveryOperation[] = {
    [](NetConfigDbcFile& f) { return f.SetSignalName(100, "S", "Speed"); },
    [](NetConfigDbcFile& f) { return f.SetSignalMultiplexIndicator(100, "S", "m2"); },
    [](NetConfigDbcFile& f) { return f.SetSignalStartBit(100, "S", 16); },
    [](NetConfigDbcFile& f) { return f.SetSignalBitSize(100, "S", 4); },
    [](NetConfigDbcFile& f) { return f.SetSignalByteOrder(100, "S", '0'); },
    [](NetConfigDbcFile& f) { return f.SetSignalValueType(100, "S", '-'); },
    [](NetConfigDbcFile& f) { return f.SetSignalFactor(100, "S", 0.25, 2); },
    [](NetConfigDbcFile& f) { return f.SetSignalOffset(100, "S", 1.5, 1); },
    [](NetConfigDbcFile& f) { return f.SetSignalMinimum(100, "S", -1, 0); },
    [](NetConfigDbcFile& f) { return f.SetSignalMaximum(100, "S", 99, 0); },
    [](NetConfigDbcFile& f) { return f.SetSignalUnit(100, "S", "m"); },
    [](NetConfigDbcFile& f) { return f.SetMessageId(kExtendedId, 0x80000000u | 0x123u); },
    [](NetConfigDbcFile& f) { return f.SetMessageId(100, 101); },
    [](NetConfigDbcFile& f) { return f.SetMessageName(100, "N"); },
    [](NetConfigDbcFile& f) { return f.SetMessageSize(100, 4); },
};

TEST_F(DbcEditTest, ReadOnlyFileRefusesEveryEdit)
{
    // The default mode replaces the permissions, which takes write access away. Reading stays
    // possible for ReadBytes and OnDisk, and the folder's own permissions are untouched, so the
    // refusal has to come from those of the file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const std::string bytes = ReadBytes(path);
    const auto before = OnDisk();
    for (size_t i = 0; i < std::size(kEveryOperation); ++i) {
        EXPECT_FALSE(kEveryOperation[i](file)) << "operation " << i;
        EXPECT_EQ(DbcModelDifferences(*before, file, DbcTrip::DbcText), "") << "operation " << i;
    }
    EXPECT_EQ(ReadBytes(path), bytes);
    // No temporary or backup file may stay beside the original after the refused edits.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"edit.dbc"}));
}

TEST_F(DbcEditTest, FailedSavePutsEveryOldValueBack)
{
    const std::string missing = folder.File("gone/edit.dbc");
    // Redirects the saves of the object to a folder that does not exist; OnDisk still reads the
    // fixture path, which holds the original text to compare with.
    file.SetPath(std::wstring(missing.begin(), missing.end()).c_str());
    const auto before = OnDisk();
    for (size_t i = 0; i < std::size(kEveryOperation); ++i) {
        EXPECT_FALSE(kEveryOperation[i](file)) << "operation " << i;
        // Checked after each operation, as the next one works on the same object and assumes the
        // old values are back.
        EXPECT_EQ(DbcModelDifferences(*before, file, DbcTrip::DbcText), "") << "operation " << i;
    }
    const IDbcMessage* extended = file.FindMessageById(kExtendedId);
    ASSERT_NE(extended, nullptr);
    // The extended flag and the CAN identifier are read separately here, so restoring one without
    // the other would fail.
    EXPECT_TRUE(extended->IsExtendedId());
    EXPECT_EQ(extended->GetCanId(), 300u);
    const IDbcSignal* s = file.FindSignal(100, "S");
    ASSERT_NE(s, nullptr);
    // Text and precision are restored with the number: 0.5 has one decimal, where the tried edit
    // asked for two.
    EXPECT_STREQ(s->GetFactorText(), "0.5");
    EXPECT_EQ(s->GetFactorPrecision(), 1);
    EXPECT_STREQ(s->GetMultiplexIndicator(), " ");
}

TEST_F(DbcEditTest, FileWhoseLoadStoppedEarlyIsNotEdited)
{
    // The unknown keyword FOO_BAR stops the load, so message 5 after it does not enter the model.
    // Saving such a model would drop that message from the file; refusing the edit keeps it on
    // disk.
    const std::string cut = folder.Write("cut.dbc", std::string(kEditDbc) + "FOO_BAR 1\nBO_ 5 Late: 8 A\n");
    NetConfigDbcFile partial;
    EXPECT_FALSE(partial.Load(cut.c_str()));
    ASSERT_EQ(partial.GetStatus(), DbcLoadStatus::UndefinedTag);
    const std::string bytes = ReadBytes(cut);
    // Each edit names the failed load as its save would.
    const std::string refusal = "ERROR: DBC file not saved, its load stopped early with status 4: " + cut + "\n";
    for (size_t i = 0; i < std::size(kEveryOperation); ++i) {
        // Copied into a string before the edit, because the edit appends to the log. The
        // comparison then demands exactly one new line per operation.
        const std::string log = partial.GetLog();
        EXPECT_FALSE(kEveryOperation[i](partial)) << "operation " << i;
        EXPECT_EQ(partial.GetLog(), log + refusal) << "operation " << i;
    }
    EXPECT_EQ(ReadBytes(cut), bytes);
    EXPECT_STREQ(partial.FindSignal(100, "S")->GetFactorText(), "0.5");
}

TEST_F(DbcEditTest, SettingAnIndicatorSetsTypeAndValue)
{
    // The closing M marks a signal that is also a switch; the type stays MultiplexedSignal and the
    // value is the number between the letters, 12.
    ASSERT_TRUE(file.SetSignalMultiplexIndicator(100, "T", "m12M"));
    EXPECT_EQ(file.FindSignal(100, "T")->GetMultiplexType(), DbcMultiplexType::MultiplexedSignal);
    EXPECT_EQ(file.FindSignal(100, "T")->GetMultiplexValue(), 12);
    // An empty text takes the signal out of multiplexing: the value returns to -1 and the
    // indicator reads as one blank, not as an empty string.
    ASSERT_TRUE(file.SetSignalMultiplexIndicator(100, "T", ""));
    EXPECT_TRUE(file.FindSignal(100, "T")->IsNotMultiplexed());
    EXPECT_EQ(file.FindSignal(100, "T")->GetMultiplexValue(), -1);
    EXPECT_STREQ(file.FindSignal(100, "T")->GetMultiplexIndicator(), " ");
    EXPECT_EQ(DbcModelDifferences(*OnDisk(), file, DbcTrip::DbcText), "");
}

} // namespace
