// The Signal_encoding_types and Signal_representation sections: the entries
// they store, the plausibility warnings of the strict versions, and where
// they stop; the value-entry model behind its interfaces.
#include "ldf/LdfLogicalValue.h"
#include "ldf/LdfPhysicalValue.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfSectionReaders.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// A file of the given version with the nodes M, Slave1 and S2 and the
// signals S1, S2 and S3 on lines 1 to 10; the section lines follow from
// line 11.
std::string WithSignals(const char* version, std::initializer_list<const char*> section)
{
    return "LIN_protocol_version = \"" + std::string(version) + "\";\r\n" +
           Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: Slave1, S2;", "}", "Signals {",
               "  S1: 8, 0, M, Slave1;", "  S2: 5, 0, M, Slave1, S2;", "  S3: 8, 0, Slave1, M;", "}"}) +
           Lines(section);
}

// One encoding type E whose rows stand on lines 13 and on.
std::string WithRows(const char* version, std::initializer_list<const char*> rows)
{
    std::string text = WithSignals(version, {"Signal_encoding_types {", "  E {"});
    for (const char* row : rows) {
        // The indentation is part of the input on purpose: the expected messages quote the row
        // without it.
        text += std::string("    ") + row + "\r\n";
    }
    return text + Lines({"  }", "}"});
}

// One load and what it must leave behind: the result of LoadText, the error code and the complete
// log. An empty log therefore states that no warning was given. The name serves to identify the
// case when an expectation fails.
struct LogCase {
    const char* name;
    std::string text;
    bool result;
    uint8_t code;
    std::string log;
};

// Builds one expected message from a prefix that ends in an open parenthesis. At(13, kBigValue,
// "x") gives the warning text followed by "13) x." and a line end. The ending is a parameter
// because the message on a missing encoding type definition closes with "\n" alone, not "\r\n".
std::string At(int line, const char* prefix, const char* text, const char* ending = ".\r\n")
{
    return std::string(prefix) + std::to_string(line) + ") " + text + ending;
}

// These prefixes stop right after the parenthesis, so that At can add the line number and close
// it.
constexpr const char* kFloatValue = "WARNING. Signal values of encoding are floating point numbers. Warning for line(";
constexpr const char* kBigValue = "WARNING. Signal values of encoding are bigger than 65535. Warning for line(";
constexpr const char* kOverlap =
    "WARNING. Two or more physical encoding parts have overlapped value areas. Warning for line(";

std::vector<LogCase> LogCases()
{
    return {
        {"fraction in 2.0", WithRows("2.0", {"logical_value, 9.5, \"x\";"}), true, 0,
            At(13, kFloatValue, "logical_value, 9.5, \"x\";")},
        {"fraction in 2.1", WithRows("2.1", {"logical_value, 9.5, \"x\";"}), true, 0, ""},
        {"leading point in 2.0", WithRows("2.0", {"logical_value, .5, \"x\";"}), true, 0, ""},
        {"above 65535 in 2.2", WithRows("2.2", {"logical_value, 70000, \"big\";"}), true, 0,
            At(13, kBigValue, "logical_value, 70000, \"big\";")},
        {"above 65535 in 1.3", WithRows("1.3", {"logical_value, 0x10000, \"big\";"}), true, 0,
            At(13, kBigValue, "logical_value, 0x10000, \"big\";")},
        {"above 65535 in 2.1", WithRows("2.1", {"logical_value, 70000, \"big\";"}), true, 0, ""},
        {"fraction above 65535 in 2.0", WithRows("2.0", {"logical_value, 70000.5;"}), true, 0,
            At(13, kFloatValue, "logical_value, 70000.5;")},
        {"negative in 2.0", WithRows("2.0", {"logical_value, -1, \"neg\";"}), true, 0, ""},
        {"no number in 2.0", WithRows("2.0", {"logical_value, Off, \"x.5\";"}), true, 0, ""},
        {"beyond 32 bits in 2.0", WithRows("2.0", {"logical_value, 99999999999, \"x\";"}), true, 0, ""},
        {"one value, two texts", WithRows("2.2", {"logical_value, 1, \"A\";", "logical_value, 1, \"B\";"}), true, 0,
            At(14,
                "WARNING. Two logic encoding parts have equal values but different info texts. Warning for line(",
                "logical_value, 1, \"B\";")},
        {"one value, two texts in 2.1", WithRows("2.1", {"logical_value, 1, \"A\";", "logical_value, 1, \"B\";"}),
            true, 0, ""},
        {"one value, one text", WithRows("2.2", {"logical_value, 1, \"A\";", "logical_value, 1, \"A\";"}), true, 0,
            ""},
        {"one value, a text and none", WithRows("2.2", {"logical_value, 1, \"A\";", "logical_value, 1;"}), true, 0,
            ""},
        {"overlapping ranges in 2.2",
            WithSignals("2.2", {"Signal_encoding_types {", "  E {", "    physical_value, 0, 100, 0.5, 0, \"rpm\";",
                                   "    physical_value, 50, 200, 1, 0;", "  }", "  E2 {",
                                   "    physical_value, 0, 10, 1, 0;", "  }", "}"}),
            true, 0,
            At(14, kOverlap, "physical_value, 50, 200, 1, 0;") + At(17, kOverlap, "physical_value, 0, 10, 1, 0;")},
        {"adjacent ranges in 2.2",
            WithRows("2.2", {"physical_value, 0, 100, 1, 0;", "physical_value, 100, 200, 1, 0;"}), true, 0, ""},
        {"overlapping ranges in 2.1",
            WithRows("2.1", {"physical_value, 0, 100, 1, 0;", "physical_value, 50, 200, 1, 0;"}), true, 0, ""},
        {"maximum with a fraction above 65535 in 2.2", WithRows("2.2", {"physical_value, 0, 70000.5, 1, 0;"}), true,
            0,
            At(13, "WARNING. Signal max values of encoding are floating point numbers. Warning for line(",
                "physical_value, 0, 70000.5, 1, 0;") +
                At(13, "WARNING. Signal max values of encoding are bigger than 65535. Warning for line(",
                    "physical_value, 0, 70000.5, 1, 0;")},
        {"minimum with a fraction in 2.0", WithRows("2.0", {"physical_value, 1.5, 2, 1, 0;"}), true, 0,
            At(13, "WARNING. Signal min values of encoding are floating point numbers. Warning for line(",
                "physical_value, 1.5, 2, 1, 0;")},
        {"minimum above 65535 in 2.0", WithRows("2.0", {"physical_value, 65536, 65536, 1, 0;"}), true, 0,
            At(13, "WARNING. Signal min values of encoding are bigger than 65535. Warning for line(",
                "physical_value, 65536, 65536, 1, 0;") +
                At(13, "WARNING. Signal max values of encoding are bigger than 65535. Warning for line(",
                    "physical_value, 65536, 65536, 1, 0;")},
        {"bounds without numbers in 2.0", WithRows("2.0", {"physical_value, low, 99999999999.5, 1, 0;"}), true, 0,
            ""},
        {"scale without a number",
            WithSignals("2.1", {"Signal_encoding_types {", "  E {", "    physical_value, 0, 10, abc, 0;",
                                   "    logical_value, 1;", "  }", "  E2 {", "  }", "}"}),
            false, 30, At(13, "Malformed scale or offset value Line(", "physical_value, 0, 10, abc, 0;")},
        {"offset without a number", WithRows("2.1", {"physical_value, 0, 10, 1, -;"}), false, 30,
            At(13, "Malformed scale or offset value Line(", "physical_value, 0, 10, 1, -;")},
        {"marker with a value", WithRows("2.1", {"bcd_value, 1;", "ascii_value;"}), false, 30,
            At(13, "Malformed Signal Encoding Type row Line(", "bcd_value, 1;")},
        {"physical row of four tokens", WithRows("2.1", {"physical_value, 0, 10, 1;"}), false, 30,
            At(13, "Malformed Signal Encoding Type row Line(", "physical_value, 0, 10, 1;")},
        {"row on the closing line",
            WithSignals("2.1", {"Signal_encoding_types {", "  E {", "    logical_value, 1; }", "}"}), true, 0, ""},
        {"header of two tokens", WithSignals("2.1", {"Signal_encoding_types {", "  E F {", "  }", "}"}), false, 30,
            At(12, "Check Signal Encoding Type:  Line(", "E F {")},
        {"end of the file inside an encoding type",
            WithSignals("2.1", {"Signal_encoding_types {", "  E {", "    logical_value, 1;"}), false, 0, ""},
        {"representation of an undefined encoding type",
            WithSignals("2.1", {"Signal_representation {", "  Missing: S1, S9;", "}"}), true, 0,
            At(12, "WARNING. Missing signal encoding type definition: Missing. Line(", "Missing: S1, S9;", ".\n") +
                "Signal representation uses not defined signal encoding: Missing.\r\n" +
                At(12, "WARNING. Missing signal definition: S9. Line(", "Missing: S1, S9;")},
    };
}

TEST(LdfEncodingReaders, MessagesAndResults)
{
    // Each case loads into a file object of its own, so neither log nor error code can carry over
    // from the case before.
    for (const LogCase& c : LogCases()) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(c.text), c.result) << c.name;
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
    }
}

// The value and text expected from a single row. The value is unsigned, so a negative number in
// the file shows up wrapped.
struct LogicalRow {
    uint32_t value;
    const char* text;
};

// Checks what is stored, apart from what is logged: under 2.0 some of these rows also draw a
// warning, but the entry must be there all the same.
TEST(LdfEncodingReaders, LogicalRows)
{
    // A fraction is cut off (9.5 gives 9, .5 gives 0), -1 wraps to 0xFFFFFFFF and a number beyond
    // 32 bits ends at 0xFFFFFFFF too. A row whose first token is no known keyword still gives a
    // logical entry, with the value from its second token. A fourth token makes the text
    // disappear. Inner and trailing spaces of a text are kept, while quotes are removed even when
    // escaped, which leaves the backslashes behind.
    const struct {
        const char* row;
        LogicalRow expected;
    } cases[] = {
        {"0, 1, \"On\";", {1, "On"}},
        {"logical_value, 1;", {1, ""}},
        {"logical_value, 9.5, \"x\";", {9, "x"}},
        {"logical_value, .5, \"x\";", {0, "x"}},
        {"logical_value, -1, \"neg\";", {0xFFFFFFFF, "neg"}},
        {"logical_value, 0x1F, \"two  words \";", {0x1F, "two  words "}},
        {"logical_value, 3, \"a\", 4;", {3, ""}},
        {"logical_value, 99999999999, \"x\";", {0xFFFFFFFF, "x"}},
        {"logical_value, 5, \"say \\\"hi\\\"\";", {5, "say \\hi\\"}},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        ASSERT_TRUE(file.LoadText(WithRows("2.0", {c.row}))) << c.row;
        const ILdfSignalEncodingType* encoding = file.FindSignalEncodingTypeByName("E");
        ASSERT_NE(encoding, nullptr) << c.row;
        // The count is asserted before the entry is fetched, so a row that was dropped or split
        // into two entries stops the test here.
        ASSERT_EQ(encoding->GetValuesCount(), 1u) << c.row;
        // The list hands out the common value interface. The cast proves that the object behind it
        // really is a logical entry, and it gives access to the value and text.
        const auto* value = dynamic_cast<const ILdfLogicalValue*>(encoding->GetValue(0));
        ASSERT_NE(value, nullptr) << c.row;
        EXPECT_EQ(value->GetType(), LdfValueType::Logical) << c.row;
        EXPECT_EQ(value->GetSignalValue(), c.expected.value) << c.row;
        EXPECT_STREQ(value->GetTextInfo(), c.expected.text) << c.row;
    }
}

TEST(LdfEncodingReaders, PhysicalRowsAndMarkers)
{
    NetConfigLdfFile file;
    // The second row has no spaces after its commas and writes its numbers as an exponent and in
    // hexadecimal, so it checks both the splitting into tokens and the number formats.
    ASSERT_TRUE(file.LoadText(WithRows("2.1", {"physical_value, 0, 254, 0.5, -40, \" deg C \";",
                                                  "physical_value,1,2,1e1,0x10;", "bcd_value;", "ascii_value;"})))
        << file.GetLog();
    const ILdfSignalEncodingType* encoding = file.GetSignalEncodingType(0);
    ASSERT_EQ(encoding->GetValuesCount(), 4u);
    const auto* first = dynamic_cast<const ILdfPhysicalValue*>(encoding->GetValue(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMinValue(), 0u);
    EXPECT_EQ(first->GetMaxValue(), 254u);
    // Exact comparison of floating point numbers is fine here because 0.5, -40, 10 and 16 all have
    // an exact binary form.
    EXPECT_EQ(first->GetScale(), 0.5);
    // The spelling from the file is stored next to the number, so "1e1" stays readable as written
    // although the scale is 10.
    EXPECT_STREQ(first->GetScaleText(), "0.5");
    EXPECT_EQ(first->GetOffset(), -40.0);
    EXPECT_STREQ(first->GetOffsetText(), "-40");
    // The unit loses its outer spaces, " deg C " becoming "deg C", while the text of a logical row
    // keeps them.
    EXPECT_STREQ(first->GetTextInfo(), "deg C");
    const auto* second = dynamic_cast<const ILdfPhysicalValue*>(encoding->GetValue(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetScale(), 10.0);
    EXPECT_EQ(second->GetOffset(), 16.0);
    EXPECT_STREQ(second->GetScaleText(), "1e1");
    EXPECT_STREQ(second->GetTextInfo(), "");
    // The two markers are told apart by their type alone. They carry no value, so the casts to the
    // logical and the physical interface must both give null.
    EXPECT_EQ(encoding->GetValue(2)->GetType(), LdfValueType::Bcd);
    EXPECT_EQ(dynamic_cast<const ILdfLogicalValue*>(encoding->GetValue(2)), nullptr);
    EXPECT_EQ(dynamic_cast<const ILdfPhysicalValue*>(encoding->GetValue(2)), nullptr);
    EXPECT_EQ(encoding->GetValue(3)->GetType(), LdfValueType::Ascii);
    // An index equal to the count gives null instead of reading past the list.
    EXPECT_EQ(encoding->GetValue(4), nullptr);
}

// A malformed number makes the load fail, yet the rows remain stored. Reading goes on to the end
// of the encoding type, which is why the second row is there, and stops before E2.
TEST(LdfEncodingReaders, MalformedScaleKeepsTheEntry)
{
    NetConfigLdfFile file;
    EXPECT_FALSE(file.LoadText(WithSignals("2.1", {"Signal_encoding_types {", "  E {",
                                                      "    physical_value, 0, 10, abc, 7;",
                                                      "    physical_value, 0, 10, 2, x;", "  }", "  E2 {", "  }", "}"})));
    ASSERT_EQ(file.GetSignalEncodingTypesCount(), 1u) << "the read ends after the encoding type";
    const ILdfSignalEncodingType* encoding = file.GetSignalEncodingType(0);
    ASSERT_EQ(encoding->GetValuesCount(), 2u);
    const auto* first = dynamic_cast<const ILdfPhysicalValue*>(encoding->GetValue(0));
    // The first row fails at its scale, so the scale keeps its default 1 and the readable offset 7
    // is not taken over either: it stays 0.
    EXPECT_EQ(first->GetScale(), 1.0);
    EXPECT_EQ(first->GetOffset(), 0.0);
    // The text is stored even when it is not a number.
    EXPECT_STREQ(first->GetScaleText(), "abc");
    const auto* second = dynamic_cast<const ILdfPhysicalValue*>(encoding->GetValue(1));
    // Here the scale was read before the offset failed, so 2 is kept and just the offset falls
    // back to 0.
    EXPECT_EQ(second->GetScale(), 2.0);
    EXPECT_EQ(second->GetOffset(), 0.0);
}

TEST(LdfEncodingReaders, RepresentationsBindSignals)
{
    NetConfigLdfFile file;
    // S2 is claimed by two representations, and E3 has no definition in the encoding section. Both
    // are accepted, the second with warnings.
    ASSERT_TRUE(file.LoadText(WithSignals("2.1", {"Signal_encoding_types {", "  E1 {", "    logical_value, 0;", "  }",
                                                     "  E2 {", "  }", "}", "Signal_representation {", "  E1: S1, S2;",
                                                     "  E2: S2;", "  E3: S3;", "}"})))
        << file.GetLog();
    ASSERT_EQ(file.GetSignalRepresentationsCount(), 3u);
    // Two encoding types come from their section and the third is created when the representation
    // of E3 is read.
    ASSERT_EQ(file.GetSignalEncodingTypesCount(), 3u);
    const LdfSignalEncodingType* e1 = file.LookupSignalEncodingType("E1");
    const LdfSignalEncodingType* e2 = file.LookupSignalEncodingType("E2");
    const LdfSignalEncodingType* e3 = file.LookupSignalEncodingType("E3");
    ASSERT_NE(e3, nullptr) << "an undefined encoding type is created";
    EXPECT_EQ(e3->GetValuesCount(), 0u);
    // The comparisons are between pointers: signal, representation and file must share one
    // encoding type object and not hold equal copies.
    EXPECT_EQ(file.LookupStandardSignal("S1")->GetEncodingTypeObject(), e1);
    EXPECT_EQ(file.LookupStandardSignal("S2")->GetEncodingTypeObject(), e2) << "the later representation holds";
    EXPECT_EQ(file.LookupStandardSignal("S3")->GetEncodingType(), e3);
    // Binding S2 to E2 changes the link held by the signal but does not remove S2 from the list of
    // E1. The two directions can therefore disagree, and code that walks from an encoding type to
    // its signals must expect that.
    EXPECT_EQ(e1->GetSignalsCount(), 2u) << "S2 stays listed by the first encoding type";
    EXPECT_EQ(e2->GetSignalsCount(), 1u);
    const ILdfSignalRepresentation* first = file.GetSignalRepresentation(0);
    EXPECT_EQ(first->GetEncodingType(), e1);
    ASSERT_EQ(first->GetSignalsCount(), 2u);
    EXPECT_STREQ(first->GetSignal(1)->GetName(), "S2");
    EXPECT_EQ(first->GetSignal(2), nullptr);
    EXPECT_STREQ(file.GetSignalRepresentation(1)->GetSignal(0)->GetName(), "S2");
}

TEST(LdfEncodingReaders, HasDigitNextTo)
{
    // The flag picks the side to look at: true checks the character at position - 1, false the one
    // at position + 1. For "9.5" with the point at 1, these are 9 and 5. A position equal to the
    // length is accepted when looking back, so 3 finds the 5. A negative position is refused
    // outright: -1 looking forward would otherwise find the 9 at index 0.
    const struct {
        bool before;
        int32_t position;
        const char* text;
        bool expected;
    } cases[] = {
        {true, 1, "9.5", true},
        {false, 1, "9.5", true},
        {true, 0, ".5", false},
        {false, 1, "9.", false},
        {false, 1, "9.x", false},
        {true, 2, "a.5", false},
        {true, -1, "9.5", false},
        {false, -1, "9.5", false},
        {true, 3, "9.5", true},
        {true, 9, "9.5", false},
        {false, 9, "9.5", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasDigitNextTo(c.before, c.position, c.text), c.expected)
            << c.text << " " << c.position << (c.before ? " before" : " after");
    }
}

TEST(LdfEncodingModel, ValuesAndClear)
{
    // A new physical value scales by 1 and shifts by 0, so without further settings it leaves a
    // signal value unchanged.
    LdfPhysicalValue physical;
    EXPECT_EQ(physical.GetType(), LdfValueType::Physical);
    EXPECT_EQ(physical.GetScale(), 1.0);
    EXPECT_EQ(physical.GetOffset(), 0.0);
    physical.SetMinValue(1);
    physical.SetMaxValue(2);
    physical.SetScale(3.0);
    physical.SetScaleText("3");
    physical.SetOffset(4.0);
    physical.SetOffsetText("4");
    physical.SetTextInfo("km/h");
    // Clear returns the scale to 1, not to 0, and sets the type to None. A cleared object thus
    // differs from a new one, whose type is Physical.
    physical.Clear();
    EXPECT_EQ(physical.GetType(), LdfValueType::None);
    EXPECT_EQ(physical.GetMinValue(), 0u);
    EXPECT_EQ(physical.GetMaxValue(), 0u);
    EXPECT_EQ(physical.GetScale(), 1.0);
    EXPECT_STREQ(physical.GetScaleText(), "");
    EXPECT_EQ(physical.GetOffset(), 0.0);
    EXPECT_STREQ(physical.GetOffsetText(), "");
    EXPECT_STREQ(physical.GetTextInfo(), "km/h") << "Clear keeps the unit";

    LdfLogicalValue logical;
    EXPECT_EQ(logical.GetType(), LdfValueType::Logical);
    logical.SetSignalValue(7);
    logical.SetTextInfo("seven");
    // In contrast to the physical value, Clear also empties the text here.
    logical.Clear();
    EXPECT_EQ(logical.GetType(), LdfValueType::None);
    EXPECT_EQ(logical.GetSignalValue(), 0u);
    EXPECT_STREQ(logical.GetTextInfo(), "");

    LdfValue marker(LdfValueType::Bcd);
    marker.Clear();
    EXPECT_EQ(marker.GetType(), LdfValueType::None);
}

TEST(LdfEncodingModel, EncodingTypeOwnsItsValuesOnly)
{
    // Declared outside the block so that it is still alive after the encoding type has been
    // destroyed.
    LdfStandardSignal signal("S");
    {
        LdfSignalEncodingType encoding("E");
        encoding.AddValue(std::make_unique<LdfLogicalValue>());
        // A null value or signal is ignored and takes no place in the list, hence two values and
        // one signal after these five calls.
        encoding.AddValue(nullptr);
        encoding.AddValue(std::make_unique<LdfValue>(LdfValueType::Ascii));
        // Values are handed over as unique pointers, but a signal goes in as a plain pointer to a
        // local object. If the encoding type deleted it, that would be a second destruction.
        encoding.AddSignal(&signal);
        encoding.AddSignal(nullptr);
        signal.SetEncodingType(&encoding);
        EXPECT_EQ(encoding.GetValuesCount(), 2u);
        EXPECT_EQ(encoding.GetSignalsCount(), 1u);
        EXPECT_EQ(encoding.GetSignal(0), &signal);
        EXPECT_EQ(encoding.GetSignal(1), nullptr);
        EXPECT_NE(dynamic_cast<ILdfLogicalValue*>(encoding.GetValue(0)), nullptr);
        encoding.Clear();
        EXPECT_STREQ(encoding.GetName(), "");
        EXPECT_EQ(encoding.GetValuesCount(), 0u);
        EXPECT_EQ(encoding.GetSignalsCount(), 0u);
        // Clear empties the lists of the encoding type but is not relied on to reset the link held
        // by the signal. The link is removed by hand before the encoding type goes out of scope,
        // otherwise the signal would keep a pointer to a destroyed object.
        signal.SetEncodingType(nullptr);
    }
    EXPECT_STREQ(signal.GetName(), "S") << "the signal outlives its encoding type";

    LdfSignalRepresentation representation;
    LdfSignalEncodingType encoding("E");
    representation.SetEncodingType(&encoding);
    representation.AddSignal(&signal);
    // A representation merely refers to its encoding type and signals. Both are local objects
    // here, so Clear may forget the pointers but must not delete what they point to.
    representation.Clear();
    EXPECT_EQ(representation.GetEncodingType(), nullptr);
    EXPECT_EQ(representation.GetSignalsCount(), 0u);
}

} // namespace
