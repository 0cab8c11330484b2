// The physical values in .sdf exports: a network read from an ARXML system
// description carries the factor and offset of each signal's computation
// method (skipped with a message when the corpus is absent), and a scaled
// signal keeps its scale also without a unit or with value descriptions.
#include "SdfTestDataBase.h"
#include "SdfTestReadBack.h"
#include "SdfTestReader.h"
#include "SdfWriter.h"

#include "arxml/ArxmlSystemFixtures.h"
#include "support/CorpusFiles.h"
#include "support/TemporaryFolder.h"

#include "arxml/ArxmlFileFormat.h"
#include "dbc/DbcFileFormat.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/INetSignal.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The decimal pair (mantissa, exponent) as a number.
double Decimal(int64_t mantissa, int64_t exponent)
{
    return static_cast<double>(mantissa) * std::pow(10.0, static_cast<double>(exponent));
}

// The last entry of the encoding is physical, with that factor, offset and unit.
void ExpectPhysical(const sdftest::Record& encoding, double factor, double offset, const std::string& unit)
{
    const std::vector<std::string> flags = encoding.Flags();
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.back(), "physical");
    const std::vector<int64_t> numbers = encoding.BareInts();
    ASSERT_GE(numbers.size(), 8u);
    const size_t at = numbers.size() - 8;
    EXPECT_DOUBLE_EQ(Decimal(numbers[at + 4], numbers[at + 5]), factor);
    EXPECT_DOUBLE_EQ(Decimal(numbers[at + 6], numbers[at + 7]), offset);
    const std::vector<std::string> texts = encoding.BareTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), unit);
}

TEST(SdfArxml, SystemDescriptionExportsItsSignalsFactorsAndOffsets)
{
    const fs::path path = corpus::Folder("arxml") / "cantools/tests/files/arxml/system-4.2.arxml";
    if (!fs::is_regular_file(path)) {
        GTEST_SKIP() << path << " is absent";
    }
    // The network goes to the writer as a DBC file object.
    static const NetFileFormats formats{DbcFileFormat(), ArxmlFileFormat()};
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(path.string().c_str()), NetLoadResult::Ok);
    NanoXML::TakeLog();
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    SdfWriter writer;
    writer.Build({config.GetDataBase(0)});
    for (const std::string& line : writer.GetLogLines()) {
        EXPECT_EQ(line.find("denctype"), std::string::npos) << line;
    }
    sdftest::File file;
    ASSERT_NO_FATAL_FAILURE(sdftest::ReadBack(writer, &file));
    EXPECT_TRUE(sdftest::CheckCounts(file).empty());
    struct Expected {
        const char* signal;
        double factor;
        double offset;
        const char* unit;
    };
    // What the system description's computation methods say (the
    // independent reader reads the same factors and offsets).
    const Expected expected[] = {
        {"Signal1", 5, 0, "m"},
        {"Signal6", 0.1, 0, "wp"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.signal);
        const sdftest::Record* signal = file.Entity("dsignal", e.signal);
        ASSERT_NE(signal, nullptr);
        const sdftest::Record* encoding = file.Entity("denctype", e.signal);
        ASSERT_NE(encoding, nullptr);
        EXPECT_EQ(signal->Int("coding_nr"), encoding->Int("coding_nr"));
        ExpectPhysical(*encoding, e.factor, e.offset, e.unit);
    }
    // Every scaled signal of the network is written with its scale.
    const INetDataBase& database = *config.GetDataBase(0);
    size_t scaled = 0;
    for (size_t i = 0; i < database.GetSignalCount(); ++i) {
        const INetSignal& signal = *database.GetSignal(i);
        if (signal.GetFactor() == 1 && signal.GetOffset() == 0) {
            continue;
        }
        ++scaled;
        SCOPED_TRACE(signal.GetName());
        const sdftest::Record* encoding = file.Entity("denctype", signal.GetName());
        ASSERT_NE(encoding, nullptr);
        ExpectPhysical(*encoding, signal.GetFactor(), signal.GetOffset(), signal.GetUnit());
    }
    EXPECT_GE(scaled, 2u);
}

// A signal whose base type is two's complement is flagged signed (bit 1),
// one of the encoding NONE or without base type not, an IEEE754 one of 32
// bits float (bit 2); as cantools reads them.
TEST(SdfArxml, SignedAndFloatingBaseTypesGiveTheirFlags)
{
    static const NetFileFormats formats{DbcFileFormat(), ArxmlFileFormat()};
    NetConfig config(&formats);
    testsupport::TemporaryFolder folder;
    ASSERT_EQ(config.LoadArxml(folder.Write("encodings.arxml", arxmlsystem::SignalEncodings()).c_str()),
              NetLoadResult::Ok);
    NanoXML::TakeLog();
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    SdfWriter writer;
    writer.Build({config.GetDataBase(0)});
    sdftest::File file;
    ASSERT_NO_FATAL_FAILURE(sdftest::ReadBack(writer, &file));
    const std::pair<const char*, int64_t> expected[] = {{"S2C", 3},  {"SNone", 1},   {"S1C", 3},
                                                        {"SSm", 3}, {"SNoType", 1}, {"SFloat", 5}};
    for (const auto& signal : expected) {
        SCOPED_TRACE(signal.first);
        const sdftest::Record* record = file.Entity("dsignal", signal.first);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Int("flags"), signal.second);
    }
}

// A scaled signal without unit, and one with value descriptions, get their
// physical values too (the descriptions first).
TEST(SdfArxml, ScaledSignalsWithoutUnitOrWithDescriptionsKeepTheirScale)
{
    NetConfigDbcFile dbc;
    ASSERT_TRUE(dbc.LoadText("VERSION \"\"\n\nBU_: A\n\nBO_ 1 M: 8 A\n"
                             " SG_ Plain : 0|8@1+ (1,0) [0|255] \"\" A\n"
                             " SG_ Scaled : 8|8@1+ (0.5,-10) [-10|117.5] \"\" A\n"
                             " SG_ Table : 16|8@1+ (0.25,0) [0|63.75] \"bar\" A\n\n"
                             "VAL_ 1 Table 0 \"Off\" 255 \"Error\" ;\n"))
        << dbc.GetLog();
    SdfTestDataBase can{NetProtocol::Can, &dbc, nullptr};
    SdfWriter writer;
    writer.Build({&can});
    sdftest::File file;
    ASSERT_NO_FATAL_FAILURE(sdftest::ReadBack(writer, &file));
    EXPECT_EQ(file.Entity("denctype", "Plain"), nullptr) << "no unit, no scale, no descriptions";
    ASSERT_NE(file.Entity("denctype", "Scaled"), nullptr);
    ExpectPhysical(*file.Entity("denctype", "Scaled"), 0.5, -10, "");
    const sdftest::Record* table = file.Entity("denctype", "Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Flags(), (std::vector<std::string>{"logical", "logical", "physical"}));
    ExpectPhysical(*table, 0.25, 0, "bar");
    EXPECT_TRUE(sdftest::CheckCounts(file).empty());
}

} // namespace
