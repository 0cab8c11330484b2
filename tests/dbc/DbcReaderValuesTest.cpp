// The DBC reader: value descriptions, extended value types and signal groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbcTestUtil.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"

namespace {

using dbctest::Loaded;

const char* const kValuesBase = "BU_: A\nBO_ 100 M: 8 A\n SG_ Gear : 0|8@1+ (1,0) [0|1] \"\" A\n"
                                " SG_ Lamp : 8|8@1+ (1,0) [0|1] \"\" A\n SG_ Door : 16|8@1+ (1,0) [0|1] \"\" A\n"
                                "BO_ 0 Zero: 8 A\n SG_ Z : 0|8@1+ (1,0) [0|1] \"\" A\n"
                                "EV_ V: 0 [0|1] \"\" 0 1 DUMMY_NODE_VECTOR0 A;\n";

TEST(DbcReaderValueDescriptionTest, SignalsAndVariables)
{
    // The second Gear statement merges into the first: value 1 turns from Drive to Forward and the
    // other three values stay, so the count is 4. The Lamp list runs over three lines and ends
    // only at its semicolon.
    Loaded loaded(std::string(kValuesBase) + "VAL_ 100 Gear 1 \"Drive\" 0 \"Park\" -1 \"Invalid\" 0x10 \"Hex\";\n"
                                             "VAL_ 100 Lamp 0 \"Off\"\n 1\n \"On\" ;\n"
                                             "VAL_ V 2 \"Two\" 1 \"One\";\n"
                                             "VAL_ 100 Gear 1 \"Forward\";\n"
                                             "VAL_ 100 Door ;\n");
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded);
    const IDbcSignal* gear = loaded->GetSignal(0);
    EXPECT_TRUE(gear->HasEncoding());
    ASSERT_EQ(gear->GetValueDescriptionsCount(), 4u);
    EXPECT_STREQ(gear->FindValueDescription64(-1), "Invalid");
    // The 32-bit lookup must match 0xFFFFFFFF with the entry stored as -1, the same one the 64-bit
    // lookup finds.
    EXPECT_STREQ(gear->FindValueDescription(0xFFFFFFFFu), "Invalid");
    EXPECT_STREQ(gear->FindValueDescription(16), "Hex");
    EXPECT_STREQ(gear->FindValueDescription(1), "Forward");
    // Positions follow the signed value, not the order of writing: -1, 0, 1, 16 puts Invalid first
    // although it came third in the statement. The variable V below shows the same, with 2 written
    // before 1.
    EXPECT_STREQ(gear->GetValueDescription(0), "Invalid");
    EXPECT_EQ(loaded->GetSignal(1)->GetValueDescriptionsCount(), 2u);
    // A VAL_ statement without pairs is accepted, but it gives the signal no encoding.
    EXPECT_FALSE(loaded->GetSignal(2)->HasEncoding());
    EXPECT_EQ(loaded->GetSignal(2)->GetValueDescriptionsCount(), 0u);
    const IDbcEnvironmentVariable* v = loaded->GetEnvironmentVariable(0);
    ASSERT_EQ(v->GetValueDescriptionsCount(), 2u);
    EXPECT_EQ(v->GetValueDescriptionValue(0), 1u);
}

TEST(DbcReaderValueDescriptionTest, MalformedAndMissing)
{
    struct Case {
        const char* statement;
        DbcLoadStatus status;
        const char* log;
    };
    // The third statement is wrong twice, with an unknown signal and a lone value at the end; the
    // unresolved name is the error that gets reported.
    const Case cases[] = {
        {"VAL_ 100 Gear 0 \"a\" 1;", DbcLoadStatus::BadValueDescriptions,
         "Malformed value section. Line(9) VAL_ 100 Gear 0 \"a\" 1;.\n"},
        {"VAL_ 100;", DbcLoadStatus::BadValueDescriptions, "Malformed value section. Line(9) VAL_ 100;.\n"},
        {"VAL_ 100 Nope 0 \"a\" 1;", DbcLoadStatus::UnresolvedReference,
         "Missing signal or environment variable definition. Line(9) VAL_ 100 Nope 0 \"a\" 1;.\n"},
        {"VAL_ W 0 \"a\";", DbcLoadStatus::UnresolvedReference,
         "Missing signal or environment variable definition. Line(9) VAL_ W 0 \"a\";.\n"},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(kValuesBase) + c.statement + "\n");
        EXPECT_EQ(loaded.Status(), c.status) << c.statement;
        EXPECT_EQ(loaded.Log(), c.log) << c.statement;
        // In the first case the pair 0 "a" is complete before the lone 1 spoils the list, yet Gear
        // must keep nothing of it.
        EXPECT_EQ(loaded->GetSignal(0)->GetValueDescriptionsCount(), 0u) << c.statement;
    }
}

TEST(DbcReaderSignalValueTypeTest, Codes)
{
    struct Case {
        const char* statement;
        DbcExtendedValueType type;
        const char* word;
    };
    // 258 is 256 + 2 and reads as code 2, as when only the low byte counts. Code 3 yields
    // Undefined but still marks the signal as having an extended type, and the last statement
    // shows that the colon may be left out.
    const Case cases[] = {
        {"SIG_VALTYPE_ 100 Gear : 0;", DbcExtendedValueType::Integer, "signedOrUnsignedInteger"},
        {"SIG_VALTYPE_ 100 Gear : 1;", DbcExtendedValueType::Float32, "IEEEfloat32bit"},
        {"SIG_VALTYPE_ 100 Gear : 2;", DbcExtendedValueType::Double64, "IEEEdouble64bit"},
        {"SIG_VALTYPE_ 100 Gear : 3;", DbcExtendedValueType::Undefined, "undefined"},
        {"SIG_VALTYPE_ 100 Gear : 258;", DbcExtendedValueType::Double64, "IEEEdouble64bit"},
        {"SIG_VALTYPE_ 100 Gear 1;", DbcExtendedValueType::Float32, "IEEEfloat32bit"},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(kValuesBase) + c.statement + "\n");
        ASSERT_TRUE(loaded.result) << c.statement;
        const IDbcSignal* gear = loaded->GetSignal(0);
        EXPECT_TRUE(gear->HasExtendedValueType()) << c.statement;
        EXPECT_EQ(gear->GetExtendedValueType(), c.type) << c.statement;
        EXPECT_STREQ(gear->GetExtendedValueTypeName(), c.word) << c.statement;
    }
    Loaded two(std::string(kValuesBase) + "SIG_VALTYPE_ 100 Gear : 1 2;\n");
    EXPECT_EQ(two.Status(), DbcLoadStatus::BadSignalValueType);
    EXPECT_EQ(two.Log(), "Check Dbc Signal Extended Value Type. Line(9) SIG_VALTYPE_ 100 Gear : 1 2;.\n");
    Loaded missing(std::string(kValuesBase) + "SIG_VALTYPE_ 100 Nope : 1;\n");
    EXPECT_EQ(missing.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(missing.Log(), "Missing signal definition: Nope. Line(9) SIG_VALTYPE_ 100 Nope : 1;.\n");
}

TEST(DbcReaderSignalGroupTest, Groups)
{
    // The second statement needs message 0 and its signal Z in the base: without them H would find
    // neither its message nor its signal.
    Loaded loaded(std::string(kValuesBase) + "SIG_GROUP_ 100 G 2 : Gear Nope Door;\n"
                                             "SIG_GROUP_ 0x64 H 1 : Z;\n"
                                             "SIG_GROUP_ 100 Empty 1 :;\n"
                                             "SIG_GROUP_ 100 Long 1 : Gear\n Lamp;\n");
    // An unknown signal name does not fail the load: the result stays true and only the status and
    // the log report it.
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(loaded.Log(), "Missing signal definition: Nope. Line(9) SIG_GROUP_ 100 G 2 : Gear Nope Door;.\n");
    const IDbcMessage* message = loaded->GetMessage(0);
    ASSERT_EQ(message->GetSignalGroupsCount(), 3u);
    const IDbcSignalGroup* group = message->GetSignalGroup(0);
    EXPECT_STREQ(group->GetName(), "G");
    EXPECT_EQ(group->GetRepetitions(), 2u);
    // Nope is skipped rather than kept as a gap, so Door moves up to position 1. The repetitions
    // of 2 come from the statement and are not a signal count.
    ASSERT_EQ(group->GetSignalsCount(), 2u);
    EXPECT_STREQ(group->GetSignal(0)->GetName(), "Gear");
    EXPECT_STREQ(group->GetSignal(1)->GetName(), "Door");
    EXPECT_EQ(group->GetMessage(), message);
    EXPECT_EQ(message->GetSignalGroup(1)->GetSignalsCount(), 0u);
    // The signal list goes on after the line break, so Lamp belongs to the group too.
    EXPECT_EQ(message->GetSignalGroup(2)->GetSignalsCount(), 2u);
    // An identifier written in hex reads as 0: the group went to message 0.
    EXPECT_EQ(loaded->GetMessage(1)->GetSignalGroupsCount(), 1u);
    // The file-wide count covers both messages: three groups of message 100 and one of message 0.
    EXPECT_EQ(loaded->GetSignalGroupsCount(), 4u);

    Loaded malformed(std::string(kValuesBase) + "SIG_GROUP_ 100 G;\n");
    EXPECT_EQ(malformed.Status(), DbcLoadStatus::BadSignalGroup);
    EXPECT_EQ(malformed.Log(), "Check Dbc Signal Group Type. Line(9) SIG_GROUP_ 100 G;.\n");
    // A is no signal either, but without message 7 the log names the message alone.
    Loaded noMessage(std::string(kValuesBase) + "SIG_GROUP_ 7 G 1 : A;\n");
    EXPECT_EQ(noMessage.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(noMessage.Log(), "Missing message definition: 7. Line(9) SIG_GROUP_ 7 G 1 : A;.\n");
}

} // namespace
