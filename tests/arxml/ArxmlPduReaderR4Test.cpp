// The release-4 PDU and signal readers: packages, PDU values, timing, signal
// mappings, system signals with limits, unit, description and value table,
// and the lines they log.
#include "ArxmlTestSupport.h"

#include "arxml/ArxmlSignal.h"
#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlSignal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using arxmltest::Autosar4;
using arxmltest::LoadText;
using arxmltest::Named;
using arxmltest::Package;
using arxmltest::Ref;
using arxmltest::SignalsOf;

namespace {

// Every PDU that is not meant to test its length needs this element, or the log gains a line about
// the missing length.
const std::string kPduLength = "<LENGTH>8</LENGTH>";
// The line of a file without cluster packages, which each file here is.
const std::string kNoClusters = "No communication cluster in the file: no clusters read.\r\n";

// The pieces of a document with one PDU that maps one I-SIGNAL, whose
// SYSTEM-SIGNAL has a data constraint and a computation method.
struct SignalParts {
    // The order is given by default because the 12 bits of the default I-SIGNAL, from bit 16 to
    // bit 27, cross the byte boundary at bit 24 and would otherwise cause a log line.
    std::string mapping = "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER>"
                          "<START-POSITION>16</START-POSITION>";
    // The name goes into both the I-SIGNAL and the reference of the mapping, so changing it keeps
    // the two in step.
    std::string iSignalName = "ISig";
    // In release 4 the bit size is read from here, not from the system signal. The path repeats
    // the default of systemSignalName, so a test that changes that name has to change this text
    // too.
    std::string iSignal = "<LENGTH>12</LENGTH>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/Sys");
    std::string systemSignalName = "Sys";
    std::string systemSignal; // further children of the SYSTEM-SIGNAL
    // The unit of the signal normally comes from this constraint. A test that replaces the text
    // without a UNIT-REF thereby exposes the units found elsewhere.
    std::string constraint = "<PHYS-CONSTRS><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>255</UPPER-LIMIT>" +
                             Ref("UNIT-REF", "UNIT", "/Units/Kmh") + "</PHYS-CONSTRS>";
    // These scales are used only while method is empty; a method text replaces them together with
    // the element around them.
    std::string scales;
    std::string properties; // further children of the system signal's SW-DATA-DEF-PROPS-CONDITIONAL
    std::string method;     // the computation method's content after its SHORT-NAME; empty: the scales
    std::string celsius = "&#176;C"; // the DISPLAY-NAME of the unit Celsius
};

// A scale with rational coefficients: the V elements of the numerator and
// of the denominator (none when empty).
std::string Linear(const std::string& numerator, const std::string& denominator)
{
    // The V elements are coefficients in rising power: first the constant, then the factor.
    // "<V>40</V><V>10</V>" over "<V>4</V>" therefore means (40 + 10 * x) / 4, an offset of 10 and
    // a factor of 2.5.
    return "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR>" + numerator + "</COMPU-NUMERATOR>" +
           (denominator.empty() ? std::string() : "<COMPU-DENOMINATOR>" + denominator + "</COMPU-DENOMINATOR>") +
           "</COMPU-RATIONAL-COEFFS></COMPU-SCALE>";
}

std::string SignalDocument(const SignalParts& parts)
{
    // The properties always refer to Method and Constr, so parts change what these hold, not
    // whether they are reached. Extra properties follow the references and can add a unit of the
    // signal's own.
    const std::string properties =
        "<PHYSICAL-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" +
        Ref("COMPU-METHOD-REF", "COMPU-METHOD", "/CompuMethods/Method") +
        Ref("DATA-CONSTR-REF", "DATA-CONSTR", "/DataConstrs/Constr") + parts.properties +
        "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></PHYSICAL-PROPS>";
    // A method text has to bring its own COMPU-INTERNAL-TO-PHYS or COMPU-PHYS-TO-INTERNAL element,
    // since nothing is wrapped around it. That also lets it place a UNIT-REF before the scales.
    const std::string method =
        parts.method.empty() ? "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + parts.scales + "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>"
                             : parts.method;
    // The PDU stands first, and the elements it leads to follow in later packages, so each
    // reference points forward and can be resolved only once the whole document is known. The
    // method OnTheBus and the spare units are in every document but have no effect until a test
    // refers to them.
    return Autosar4(
        Package("PDU", Named("I-SIGNAL-I-PDU", "Pdu",
                             kPduLength + "<I-SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING>" +
                                 Ref("I-SIGNAL-REF", "I-SIGNAL", "/ISignals/" + parts.iSignalName) + parts.mapping +
                                 "</I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>")) +
        Package("ISignals", Named("I-SIGNAL", parts.iSignalName, parts.iSignal)) +
        Package("SystemSignals", Named("SYSTEM-SIGNAL", parts.systemSignalName, parts.systemSignal + properties)) +
        Package("DataConstrs", Named("DATA-CONSTR", "Constr",
                                     "<DATA-CONSTR-RULES><DATA-CONSTR-RULE>" + parts.constraint +
                                         "</DATA-CONSTR-RULE></DATA-CONSTR-RULES>")) +
        Package("CompuMethods", Named("COMPU-METHOD", "Method", method) +
                                    Named("COMPU-METHOD", "OnTheBus", "<UNIT-REF DEST=\"UNIT\">/Units/Volt</UNIT-REF>"
                                                                      "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
                                                                          Linear("<V>-1</V><V>0.5</V>", "") +
                                                                          "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>")) +
        Package("Units", Named("UNIT", "Kmh", "<DISPLAY-NAME>km/h</DISPLAY-NAME>") +
                             Named("UNIT", "Volt", "<DISPLAY-NAME>V</DISPLAY-NAME>") +
                             Named("UNIT", "Degree", "<DISPLAY-NAME>deg</DISPLAY-NAME>") +
                             Named("UNIT", "Celsius", "<DISPLAY-NAME>" + parts.celsius + "</DISPLAY-NAME>")));
}

std::string Scale(const std::string& upper, const std::string& content)
{
    // One number serves as both limits, so the scale covers exactly one raw value and can name it
    // in a value table.
    return "<COMPU-SCALE><LOWER-LIMIT>" + upper + "</LOWER-LIMIT><UPPER-LIMIT>" + upper + "</UPPER-LIMIT>" + content +
           "</COMPU-SCALE>";
}

std::string Vt(const std::string& text)
{
    // The text goes in as written: a caller that wants & or < in the value has to pass the XML
    // reference for it.
    return "<COMPU-CONST><VT>" + text + "</VT></COMPU-CONST>";
}

std::string Desc(const std::string& entries)
{
    // The caller supplies the language elements, since system signals use L-2 here and scales
    // mostly L-4.
    return "<DESC>" + entries + "</DESC>";
}

// The value table of a signal, key by key.
std::map<uint64_t, std::string> Values(const IArxmlSignal& signal)
{
    // The keys come by index and the texts by key, so both ways into the table are exercised. Each
    // listed key must have a text, because a null pointer must not be turned into a string. The
    // map sorts by key, which leaves the order of the table out of the comparison.
    std::map<uint64_t, std::string> values;
    for (size_t i = 0; i < signal.GetValueCount(); ++i) {
        const uint64_t key = signal.GetValue(i);
        values[key] = signal.GetValueText(key);
    }
    return values;
}

// Loads the document; the one signal of its one PDU (null when there is none).
const IArxmlSignal* LoadSignal(NetConfigArxmlFile& file, const SignalParts& parts)
{
    // The order of the two conditions matters: the count says something only after the file has
    // loaded. A null result lets the test fail at its own assertion and name its case.
    if (!LoadText(file, SignalDocument(parts)) || file.GetPduCount() != 1) {
        return nullptr;
    }
    // The pointer comes out of the file object, so the tests keep that object alive for as long as
    // they use the signal.
    return file.GetPdu(0)->GetSignal(0);
}

TEST(ArxmlPduReaderR4, CompleteSignal)
{
    // Only the description and the scales are set; the other expected values are the defaults of
    // SignalParts.
    SignalParts parts;
    // The texts of both languages are joined in document order without a separator, and the
    // quotation marks are dropped, which gives "EngineMotor" below.
    parts.systemSignal = Desc("<L-2 L=\"EN\">Engine</L-2><L-2 L=\"DE\">\"Motor\"</L-2>");
    parts.scales = Scale("0", Vt("Off")) + Scale("1", Vt("On"));
    NetConfigArxmlFile file;
    const IArxmlSignal* signal = LoadSignal(file, parts);
    ASSERT_NE(signal, nullptr);
    EXPECT_STREQ(signal->GetName(), "Sys") << "the system signal's name wins";
    EXPECT_EQ(signal->GetBitSize(), 12u);
    EXPECT_EQ(signal->GetStartBit(), 16u);
    EXPECT_EQ(signal->GetByteOrder(), '1');
    EXPECT_EQ(signal->GetPdu(), file.GetPdu(0));
    EXPECT_EQ(signal->GetMinimum(), 0u);
    EXPECT_EQ(signal->GetMaximum(), 255u);
    EXPECT_STREQ(signal->GetUnit(), "km/h");
    EXPECT_STREQ(signal->GetDescription(), "EngineMotor");
    EXPECT_EQ(Values(*signal), (std::map<uint64_t, std::string>{{0, "Off"}, {1, "On"}}));
    EXPECT_EQ(file.GetPdu(0)->FindSignalByName("Sys"), signal);
    EXPECT_EQ(file.GetLog(), kNoClusters);
}

TEST(ArxmlPduReaderR4, TextsDecodeTheirXmlReferences)
{
    // The references appear in each kind of text a signal takes over: the description, the unit,
    // the constant text of a scale and the description of a scale. Named, decimal and raw forms
    // must all arrive as plain UTF-8, e.g. &#233; as the two bytes C3 A9.
    SignalParts parts;
    parts.systemSignal = Desc("<L-2 L=\"EN\">P&amp;Q &lt;max&gt;</L-2>");
    parts.constraint = "<PHYS-CONSTRS><UPPER-LIMIT>1</UPPER-LIMIT>" + Ref("UNIT-REF", "UNIT", "/Units/Celsius") +
                       "</PHYS-CONSTRS>";
    parts.scales = Scale("0", Vt("A&amp;B &#60;1&#62;")) + Scale("1", Desc("<L-2>Caf&#233;</L-2>"));
    NetConfigArxmlFile file;
    const IArxmlSignal* signal = LoadSignal(file, parts);
    ASSERT_NE(signal, nullptr);
    EXPECT_STREQ(signal->GetDescription(), "P&Q <max>");
    // The literal is split because C is a hex digit: written in one piece, the escape would
    // swallow it.
    EXPECT_STREQ(signal->GetUnit(), "\xC2\xB0" "C");
    EXPECT_EQ(Values(*signal), (std::map<uint64_t, std::string>{{0, "A&B <1>"}, {1, "Caf\xC3\xA9"}}));
}

// XML does not tell the case of hex digits apart: every form of U+00B0 in
// another tool's file is the character, as UTF-8 (the byte form "&#xB0;"
// belongs to the project's own workspace files).
TEST(ArxmlPduReaderR4, EveryFormOfACharacterReferenceIsTheCharacter)
{
    // The list varies the base, the case of the digits, leading zeros and the character written
    // directly. The last entry holds several references in a row and the upper end of the one-byte
    // range: U+00FF becomes C3 BF.
    for (const char* written : {"&#176;C", "&#xB0;C", "&#xb0;C", "&#x00B0;C", "\xC2\xB0" "C", "&#xB0;&#xC4;&#xFF;"}) {
        SCOPED_TRACE(written);
        SignalParts parts;
        parts.celsius = written;
        parts.constraint = "<PHYS-CONSTRS><UPPER-LIMIT>1</UPPER-LIMIT>" + Ref("UNIT-REF", "UNIT", "/Units/Celsius") +
                           "</PHYS-CONSTRS>";
        parts.systemSignal = Desc("<L-2 L=\"DE\">Au&#xDF;entemperatur</L-2>");
        NetConfigArxmlFile file;
        const IArxmlSignal* signal = LoadSignal(file, parts);
        ASSERT_NE(signal, nullptr);
        // One entry has a text of its own; the others are different spellings of the same unit and
        // share one expectation.
        const std::string expected = std::string(written) == "&#xB0;&#xC4;&#xFF;" ? "\xC2\xB0\xC3\x84\xC3\xBF"
                                                                                   : "\xC2\xB0" "C";
        EXPECT_EQ(std::string(signal->GetUnit()), expected);
        // The description contains a lower byte than the unit does, U+00DF, as C3 9F. The literal
        // is split since the e after it is a hex digit.
        EXPECT_STREQ(signal->GetDescription(), "Au\xC3\x9F" "entemperatur");
    }
}

TEST(ArxmlPduReaderR4, PackingByteOrders)
{
    struct Case {
        const char* order;
        char expected;
    };
    // Only the exact text MOST-SIGNIFICANT-BYTE-FIRST gives '0'. An order that is present but
    // reads otherwise, even by its case alone, gives '1'; the value 0 is kept for an order that is
    // absent, as the next test shows.
    const Case cases[] = {
        {"MOST-SIGNIFICANT-BYTE-FIRST", '0'},
        {"MOST-SIGNIFICANT-BYTE-LAST", '1'},
        {"OPAQUE", '1'},
        {"most-significant-byte-first", '1'},
    };
    for (const Case& c : cases) {
        SignalParts parts;
        parts.mapping = std::string("<PACKING-BYTE-ORDER>") + c.order + "</PACKING-BYTE-ORDER><START-POSITION>0</START-POSITION>";
        NetConfigArxmlFile file;
        const IArxmlSignal* signal = LoadSignal(file, parts);
        ASSERT_NE(signal, nullptr) << c.order;
        EXPECT_EQ(signal->GetByteOrder(), c.expected) << c.order;
    }
}

TEST(ArxmlPduReaderR4, MappingWithoutOrderOrStartLogsWhatIsMissing)
{
    struct Case {
        const char* mapping;
        uint16_t startBit;
        char order;
        const char* log;
    };
    // The missing start bit takes precedence: with an empty mapping the order is missing too, yet
    // only the start is logged, and both values stay 0. With a start, 12 bits from bit 4 reach bit
    // 15 and cross the boundary at bit 8, so even a signal that starts inside a byte needs its
    // order.
    const Case cases[] = {
        {"", 0, 0, "Missing start bit of signal: Sys.\r\n"},
        {"<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-FIRST</PACKING-BYTE-ORDER>", 0, '0',
         "Missing start bit of signal: Sys.\r\n"},
        // 12 bits from bit 16 cross a byte boundary: the order matters.
        {"<START-POSITION>16</START-POSITION>", 16, 0, "Missing byte order of signal: Sys.\r\n"},
        {"<START-POSITION>4</START-POSITION>", 4, 0, "Missing byte order of signal: Sys.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapping);
        SignalParts parts;
        parts.mapping = c.mapping;
        NetConfigArxmlFile file;
        const IArxmlSignal* signal = LoadSignal(file, parts);
        ASSERT_NE(signal, nullptr);
        // The expected 0 is the null character, not the digit '0' of the second case.
        EXPECT_EQ(signal->GetByteOrder(), c.order);
        EXPECT_EQ(signal->GetStartBit(), c.startBit);
        EXPECT_EQ(file.GetLog(), std::string(c.log) + kNoClusters);
    }
    // A 4-bit signal within one byte needs no order: little endian, no line.
    SignalParts parts;
    // Bits 4 to 7 fill the upper half of byte 0 exactly. With the default length of 12 the same
    // start bit is a case of the table above and does log a line.
    parts.mapping = "<START-POSITION>4</START-POSITION>";
    parts.iSignal = "<LENGTH>4</LENGTH>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/Sys");
    NetConfigArxmlFile file;
    const IArxmlSignal* signal = LoadSignal(file, parts);
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->GetByteOrder(), '1');
    EXPECT_EQ(file.GetLog(), kNoClusters);
}

TEST(ArxmlPduReaderR4, ISignalWithoutLengthOrSystemSignal)
{
    SignalParts parts;
    // This removes the length and the reference at once. The data constraint with its 255 is still
    // in the document, but it is reached through the system signal, so the maximum must stay 0 and
    // the name falls back to that of the I-SIGNAL.
    parts.iSignal = "";
    NetConfigArxmlFile file;
    const IArxmlSignal* signal = LoadSignal(file, parts);
    ASSERT_NE(signal, nullptr);
    EXPECT_STREQ(signal->GetName(), "ISig");
    EXPECT_EQ(signal->GetMaximum(), 0u);
    // Without SYSTEM-SIGNAL-REF the I-SIGNAL is all there is: no line for that.
    EXPECT_EQ(file.GetLog(), std::string("Missing bit size of signal: ISig.\r\n") + kNoClusters);

    // A reference to a system signal the file lacks: one line.
    parts.iSignal = "<LENGTH>12</LENGTH>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/Gone");
    // A second file object starts with an empty log, so the line about the bit size cannot carry
    // over into this comparison.
    NetConfigArxmlFile dangling;
    signal = LoadSignal(dangling, parts);
    ASSERT_NE(signal, nullptr);
    // What the I-SIGNAL itself says is kept although its system signal is not found: the signal
    // still exists with its 12 bits.
    EXPECT_EQ(signal->GetBitSize(), 12u);
    EXPECT_EQ(dangling.GetLog(), std::string("No system signal for signal: ISig.\r\n") + kNoClusters);
}

// A reference whose path holds blanks is read when its target resolves; one
// that leads nowhere makes no signal and one line that names it.
TEST(ArxmlPduReaderR4, SignalReferencesWithBlanksAndWithoutTarget)
{
    struct Case {
        const char* iSignalName; // as the I-SIGNAL is named
        const char* path;        // as the mapping names it
        size_t signals;
        const char* log;
    };
    // Blanks count as they are written: two blanks match two blanks, and an underscore does not
    // stand for a blank. The line in the log quotes the path from the mapping, not the name of the
    // I-SIGNAL that does exist.
    const Case cases[] = {
        {"Speed value", "/ISignals/Speed value", 1, ""},
        {"Speed  value", "/ISignals/Speed  value", 1, ""},
        {"Speed value", "/ISignals/Speed_value", 0,
         "Signal reference without target: /ISignals/Speed_value in pdu: Pdu.\r\n"},
        {"Elsewhere", "/ISignals/Gone", 0, "Signal reference without target: /ISignals/Gone in pdu: Pdu.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SignalParts parts;
        parts.iSignalName = c.iSignalName;
        std::string text = SignalDocument(parts);
        // The "<" at the end ties the search to a complete path in a reference, and size() - 1
        // leaves that character in place. The first hit is the mapping's reference, as the
        // I-SIGNAL is declared by its bare name. If nothing matched, replace() would throw.
        const std::string reference = std::string("/ISignals/") + c.iSignalName + "<";
        text.replace(text.find(reference), reference.size() - 1, c.path);
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, text));
        ASSERT_EQ(file.GetPduCount(), 1u);
        EXPECT_EQ(file.GetPdu(0)->GetSignalCount(), c.signals);
        EXPECT_EQ(file.GetLog(), c.log + kNoClusters);
    }
}

TEST(ArxmlPduReaderR4, LimitTexts)
{
    // Each limit is checked in two forms: as a 64-bit integer, and as the real number, which keeps
    // sign and fraction.
    struct Case {
        const char* lower;
        const char* upper;
        uint64_t minimum;
        uint64_t maximum;
        // A limit that could not be read has no entry, so {} means neither limit and {7} goes with
        // a lower limit alone.
        std::vector<double> values; // the real lower and upper limits read, in this order
    };
    // Negative limits wrap around in the integer form, so -40 becomes 2^64 - 40, and fractions are
    // cut towards zero: -12.75 gives -12 and 0.25 gives 0. In the sixth case both texts round to
    // the same double, 2^64, yet the integers differ: the lower does not fit and gives 0, the
    // upper is UINT64_MAX. The integers can therefore not be derived from the doubles. -INF, an
    // empty text and "x" give no limit.
    const Case cases[] = {
        {"-40", "215", static_cast<uint64_t>(-40), 215, {-40, 215}},
        {"0", "-1", 0, UINT64_MAX, {0, -1}},
        {"12.75", "1e3", 12, 1000, {12.75, 1000}},
        {"-12.75", "2.5E-1", static_cast<uint64_t>(-12), 0, {-12.75, 0.25}},
        {"-INF", "", 0, 0, {}},
        {"18446744073709551616", "18446744073709551615", 0, UINT64_MAX, {18446744073709551616.0, 18446744073709551615.0}},
        {" +7", "x", 7, 0, {7}},
    };
    for (const Case& c : cases) {
        SignalParts parts;
        parts.constraint = std::string("<PHYS-CONSTRS><LOWER-LIMIT>") + c.lower + "</LOWER-LIMIT><UPPER-LIMIT>" +
                           c.upper + "</UPPER-LIMIT></PHYS-CONSTRS>";
        NetConfigArxmlFile file;
        // The real limits and AreLimitsInternal() are reached through the class, not the
        // interface. Casting a null pointer keeps it null, so the assertion can follow the cast.
        const auto* signal = static_cast<const ArxmlSignal*>(LoadSignal(file, parts));
        ASSERT_NE(signal, nullptr) << c.lower;
        EXPECT_EQ(signal->GetMinimum(), c.minimum) << c.lower;
        EXPECT_EQ(signal->GetMaximum(), c.maximum) << c.upper;
        std::vector<double> values;
        if (signal->HasMinimumValue()) {
            values.push_back(signal->GetMinimumValue());
        }
        if (signal->HasMaximumValue()) {
            values.push_back(signal->GetMaximumValue());
        }
        EXPECT_EQ(values, c.values) << c.lower << " " << c.upper;
        EXPECT_FALSE(signal->AreLimitsInternal());
        // These constraints carry no UNIT-REF, and neither do the method and the properties, so no
        // unit may turn up.
        EXPECT_STREQ(signal->GetUnit(), "");
    }
}

TEST(ArxmlPduReaderR4, PhysicalConstraintsBeforeInternalOnes)
{
    SignalParts parts;
    // With internal constraints alone they are used, and the flag checked at the end records that
    // the limits are raw values.
    parts.constraint = "<INTERNAL-CONSTRS><LOWER-LIMIT>1</LOWER-LIMIT><UPPER-LIMIT>2</UPPER-LIMIT></INTERNAL-CONSTRS>";
    NetConfigArxmlFile file;
    const IArxmlSignal* internal = LoadSignal(file, parts);
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->GetMaximum(), 2u);
    // The physical constraints are appended after the internal ones, so their precedence cannot
    // come from the document order.
    parts.constraint += "<PHYS-CONSTRS><UPPER-LIMIT>3</UPPER-LIMIT></PHYS-CONSTRS>";
    // The first signal is still examined below, so the second document needs a file object of its
    // own.
    NetConfigArxmlFile both;
    const IArxmlSignal* physical = LoadSignal(both, parts);
    ASSERT_NE(physical, nullptr);
    EXPECT_EQ(physical->GetMaximum(), 3u);
    // The sets are not mixed: the physical one has no lower limit, and the minimum is 0, not the 1
    // of the internal set.
    EXPECT_EQ(physical->GetMinimum(), 0u);
    EXPECT_TRUE(static_cast<const ArxmlSignal*>(internal)->AreLimitsInternal());
    EXPECT_FALSE(static_cast<const ArxmlSignal*>(physical)->AreLimitsInternal());
}

TEST(ArxmlPduReaderR4, FactorOffsetAndUnitOfTheComputationMethods)
{
    struct Case {
        const char* name;
        std::string method;     // empty: the scales
        std::string scales;
        std::string constraint; // empty: limits without unit
        std::string properties;
        std::string representation; // NETWORK-REPRESENTATION-PROPS of the I-SIGNAL
        double factor;
        double offset;
        const char* unit;
    };
    // Most cases need this text, because the default constraint brings the unit km/h, which goes
    // before the other units.
    const std::string noUnit = "<PHYS-CONSTRS><UPPER-LIMIT>9</UPPER-LIMIT></PHYS-CONSTRS>";
    const std::string methodUnit = Ref("UNIT-REF", "UNIT", "/Units/Degree");
    const std::string toPhysical = "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>";
    const std::string toPhysicalEnd = "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>";
    // This points the I-SIGNAL itself at the method OnTheBus, which has the coefficients -1 and
    // 0.5 and the unit V.
    const std::string onTheBus =
        "<NETWORK-REPRESENTATION-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" +
        Ref("COMPU-METHOD-REF", "COMPU-METHOD", "/CompuMethods/OnTheBus") +
        "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></NETWORK-REPRESENTATION-PROPS>";
    // The factor and the offset are the coefficients divided by the first numeric denominator: -40
    // / 2 = -20 and 0.01 / 2 = 0.005. For the opposite direction the formula is inverted: raw =
    // -10 + 4 * x gives x = 0.25 * raw + 2.5. Of x, 5, 2, 9 over -, 4, 8 the numbers 5, 2 and 4
    // remain, giving 1.25 and 0.5. Without a factor, or with a denominator of 0, the result is the
    // neutral 1 and 0. Units are taken from the data constraint, then the properties, then the
    // method.
    const Case cases[] = {
        {"no linear scale", "", Scale("0", Vt("Off")), noUnit, "", "", 1, 0, ""},
        {"factor 0.1 without denominator", "", Linear("<V>0</V><V>0.1</V>", ""), noUnit, "", "", 0.1, 0, ""},
        {"numerator over denominator", "", Linear("<V>40</V><V>10</V>", "<V>4</V>"), noUnit, "", "", 2.5, 10, ""},
        {"exponents", "", Linear("<V>-4e1</V><V>1E-2</V>", "<V>2</V>"), noUnit, "", "", 0.005, -20, ""},
        {"linear scale after a texttable scale", "", Scale("255", Vt("Invalid")) + Linear("<V>1</V><V>2</V>", ""),
         noUnit, "", "", 2, 1, ""},
        {"only physical to internal", "<COMPU-PHYS-TO-INTERNAL><COMPU-SCALES>" + Linear("<V>-10</V><V>4</V>", "") +
                                          "</COMPU-SCALES></COMPU-PHYS-TO-INTERNAL>",
         "", noUnit, "", "", 0.25, 2.5, ""},
        {"numerator without factor", "", Linear("<V>0</V>", "<V>2</V>"), noUnit, "", "", 1, 0, ""},
        {"values that are no numbers passed over, more than two", "",
         Linear("<V>x</V><V>5</V><V>2</V><V>9</V>", "<V>-</V><V>4</V><V>8</V>"), noUnit, "", "", 0.5, 1.25, ""},
        {"denominator 0", "", Linear("<V>0</V><V>3</V>", "<V>0</V>"), noUnit, "", "", 1, 0, ""},
        {"unit of the data constraint first", methodUnit + toPhysical + Linear("<V>0</V><V>1</V>", "") + toPhysicalEnd,
         "", "", Ref("UNIT-REF", "UNIT", "/Units/Volt"), "", 1, 0, "km/h"},
        {"unit of the signal's properties", methodUnit + toPhysical + toPhysicalEnd, "", noUnit,
         Ref("UNIT-REF", "UNIT", "/Units/Volt"), "", 1, 0, "V"},
        {"unit of the computation method", methodUnit + toPhysical + toPhysicalEnd, "", noUnit, "", "", 1, 0, "deg"},
        {"network representation before the system signal", "", Linear("<V>0</V><V>3</V>", ""), noUnit, "",
         onTheBus, 0.5, -1, "V"},
    };
    for (const Case& c : cases) {
        SignalParts parts;
        parts.method = c.method;
        parts.scales = c.scales;
        // An empty field means that the default constraint stays, and with it the unit km/h that
        // the unit case expects.
        if (!c.constraint.empty()) {
            parts.constraint = c.constraint;
        }
        parts.properties = c.properties;
        // The text is appended, not assigned, because the I-SIGNAL still needs its length and its
        // reference to the system signal.
        parts.iSignal += c.representation;
        NetConfigArxmlFile file;
        const auto* signal = static_cast<const ArxmlSignal*>(LoadSignal(file, parts));
        ASSERT_NE(signal, nullptr) << c.name;
        EXPECT_DOUBLE_EQ(signal->GetFactor(), c.factor) << c.name;
        EXPECT_DOUBLE_EQ(signal->GetOffset(), c.offset) << c.name;
        EXPECT_STREQ(signal->GetUnit(), c.unit) << c.name;
        // A scale that yields no usable factor is not a reason for a log line either.
        EXPECT_EQ(file.GetLog(), kNoClusters) << c.name;
    }
}

TEST(ArxmlPduReaderR4, BinaryNumbersAsAutosarWritesThem)
{
    SignalParts parts;
    // Both prefixes are used, 0b here and 0B in the mapping: binary 1011 is 11 and binary 110 is
    // 6. Read as decimal numbers that stop at the letter, both values would be 0.
    parts.iSignal = "<LENGTH>0b1011</LENGTH>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/Sys");
    parts.mapping = "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER>"
                    "<START-POSITION>0B110</START-POSITION>";
    NetConfigArxmlFile file;
    const IArxmlSignal* signal = LoadSignal(file, parts);
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->GetBitSize(), 11u);
    EXPECT_EQ(signal->GetStartBit(), 6u);
}

TEST(ArxmlPduReaderR4, ValueTables)
{
    struct Case {
        const char* name;
        std::string scales;
        std::map<uint64_t, std::string> values;
    };
    // One upper limit can have one text, so a later scale replaces an earlier one. Within a scale
    // the VT goes before the DESC, even where the DESC is written first. Of several languages only
    // the first is used, unlike the description of a signal, which joins them. An upper limit of
    // -1, -INF or nothing names no raw value and is passed over without stopping the scales after
    // it.
    const Case cases[] = {
        {"same limit twice: the later text", Scale("3", Desc("<L-4>Off</L-4>")) + Scale("3", Desc("<L-4>Inactive</L-4>")),
         {{3, "Inactive"}}},
        {"TEXTTABLE texts from COMPU-CONST/VT", Scale("0", Vt("Closed")) + Scale("1", Vt("Open")),
         {{0, "Closed"}, {1, "Open"}}},
        {"VT before DESC", Scale("5", Desc("<L-4>Described</L-4>") + Vt("Constant")), {{5, "Constant"}}},
        {"DESC alone: its first language",
         Scale("6", Desc("<L-4 L=\"EN\">One Comment</L-4><L-4 L=\"DE\">Ein Kommentar</L-4>")), {{6, "One Comment"}}},
        {"linear scale adds nothing",
         "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>0</V><V>1</V></COMPU-NUMERATOR>"
         "</COMPU-RATIONAL-COEFFS></COMPU-SCALE>",
         {}},
        {"upper limit -1, -INF or empty adds nothing",
         Scale("-1", Vt("All")) + Scale("-INF", Vt("Minus")) + Scale("", Vt("Empty")) + Scale("2", Vt("Two")),
         {{2, "Two"}}},
        {"quotes removed", Scale("4", Vt("\"Quoted\"")), {{4, "Quoted"}}},
    };
    for (const Case& c : cases) {
        SignalParts parts;
        parts.scales = c.scales;
        NetConfigArxmlFile file;
        const IArxmlSignal* signal = LoadSignal(file, parts);
        ASSERT_NE(signal, nullptr) << c.name;
        EXPECT_EQ(Values(*signal), c.values) << c.name;
        // No case defines 99, and an unknown key has to give a null pointer, not an empty text.
        EXPECT_EQ(signal->GetValueText(99), nullptr) << c.name;
    }
}

TEST(ArxmlPduReaderR4, PduValues)
{
    struct Case {
        const char* content;
        uint16_t length;
        uint16_t unusedBitPattern;
        const char* log;
    };
    // The numbers follow their prefix: 0x10 is 16 and 010 is octal, hence 8. The length is kept in
    // 16 bits, so 65537 becomes 65537 - 65536 = 1. A LENGTH that holds no number gives 0 without a
    // log line; the line belongs to the absent element.
    const Case cases[] = {
        {"<LENGTH>8</LENGTH>", 8, 0, ""},
        {"<LENGTH>0x10</LENGTH>", 16, 0, ""},
        {"<LENGTH>010</LENGTH>", 8, 0, ""},
        {"<LENGTH>abc</LENGTH>", 0, 0, ""},
        {"<LENGTH>65537</LENGTH><UNUSED-BIT-PATTERN>0xFF</UNUSED-BIT-PATTERN>", 1, 255, ""},
        {"<UNUSED-BIT-PATTERN>1</UNUSED-BIT-PATTERN>", 0, 1, "Missing length of pdu: P.\r\n"},
    };
    for (const Case& c : cases) {
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, Autosar4(Package("PDU", Named("I-SIGNAL-I-PDU", "P", c.content)))));
        ASSERT_EQ(file.GetPduCount(), 1u) << c.content;
        const IArxmlPdu* pdu = file.GetPdu(0);
        EXPECT_EQ(pdu->GetLength(), c.length) << c.content;
        EXPECT_EQ(pdu->GetUnusedBitPattern(), c.unusedBitPattern) << c.content;
        EXPECT_EQ(file.GetLog(), std::string(c.log) + kNoClusters) << c.content;
        // The document assigns no id to the PDU, and the getter then returns a value with all 32
        // bits set, not 0.
        EXPECT_EQ(pdu->GetId(), 0xFFFFFFFFu);
    }
}

TEST(ArxmlPduReaderR4, Timing)
{
    // The cyclic text always lands inside the declaration of the transmission mode, while rest
    // follows that declaration. The values passed as rest must therefore be found at a different
    // depth from the cyclic ones.
    auto timing = [](const std::string& cyclic, const std::string& rest) {
        return kPduLength + "<I-PDU-TIMING-SPECIFICATIONS><I-PDU-TIMING><TRANSMISSION-MODE-DECLARATION>"
                            "<TRANSMISSION-MODE-TRUE-TIMING><CYCLIC-TIMING>" +
               cyclic + "</CYCLIC-TIMING></TRANSMISSION-MODE-TRUE-TIMING></TRANSMISSION-MODE-DECLARATION>" + rest +
               "</I-PDU-TIMING></I-PDU-TIMING-SPECIFICATIONS>";
    };
    {
        // The numbers come in several forms: " 2e-3 s" has a blank before it and a unit after it
        // and still reads as 0.002, and the count 0x3 is hexadecimal. The count stands in the
        // timing for the false mode and is taken although the cyclic times stand in that for the
        // true mode.
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(
            file, Autosar4(Package(
                      "PDU", Named("I-SIGNAL-I-PDU", "P",
                                   timing("<TIME-PERIOD><VALUE>0.1</VALUE></TIME-PERIOD>"
                                          "<TIME-OFFSET><VALUE> 2e-3 s</VALUE></TIME-OFFSET>",
                                          "<MINIMUM-DELAY>0.005</MINIMUM-DELAY>"
                                          "<TRANSMISSION-MODE-FALSE-TIMING><EVENT-CONTROLLED-TIMING>"
                                          "<NUMBER-OF-REPETITIONS>0x3</NUMBER-OF-REPETITIONS>"
                                          "</EVENT-CONTROLLED-TIMING></TRANSMISSION-MODE-FALSE-TIMING>"))))));
        const IArxmlPdu* pdu = file.GetPdu(0);
        ASSERT_NE(pdu, nullptr);
        EXPECT_TRUE(pdu->HasRepeatingTime());
        EXPECT_DOUBLE_EQ(pdu->GetRepeatingTime(), 0.1);
        EXPECT_TRUE(pdu->HasStartingTime());
        EXPECT_DOUBLE_EQ(pdu->GetStartingTime(), 0.002);
        EXPECT_TRUE(pdu->HasNumberOfRepetitions());
        EXPECT_EQ(pdu->GetNumberOfRepetitions(), 3u);
        EXPECT_TRUE(pdu->HasMinimumDelay());
        EXPECT_DOUBLE_EQ(pdu->GetMinimumDelay(), 0.005);
    }
    {
        // Neither text gives a usable value: "fast" is no number, and 1e999 is too large for a
        // double. Both then count as absent, with the flag false and no line in the log.
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(
            file, Autosar4(Package("PDU", Named("I-SIGNAL-I-PDU", "P",
                                                timing("<TIME-PERIOD><VALUE>fast</VALUE></TIME-PERIOD>",
                                                       "<MINIMUM-DELAY>1e999</MINIMUM-DELAY>"))))));
        const IArxmlPdu* pdu = file.GetPdu(0);
        ASSERT_NE(pdu, nullptr);
        EXPECT_FALSE(pdu->HasRepeatingTime());
        EXPECT_EQ(pdu->GetRepeatingTime(), 0.0);
        EXPECT_FALSE(pdu->HasStartingTime());
        EXPECT_FALSE(pdu->HasNumberOfRepetitions());
        EXPECT_FALSE(pdu->HasMinimumDelay()) << "out of the range of a double";
        EXPECT_EQ(file.GetLog(), kNoClusters);
    }
}

TEST(ArxmlPduReaderR4, NmPduIsAPduWithoutSignalsAndTiming)
{
    NetConfigArxmlFile file;
    // Neither element is an I-SIGNAL-I-PDU, and both must still be read as PDUs, in document
    // order, so that Nm has index 0 and Dcm index 1.
    ASSERT_TRUE(LoadText(file, Autosar4(Package("PDU", Named("NM-PDU", "Nm", "<LENGTH>8</LENGTH>") +
                                                           Named("DCM-I-PDU", "Dcm", "<LENGTH>7</LENGTH>")))));
    ASSERT_EQ(file.GetPduCount(), 2u);
    const IArxmlPdu* nm = file.GetPdu(0);
    EXPECT_STREQ(nm->GetName(), "Nm");
    EXPECT_EQ(nm->GetLength(), 8u);
    EXPECT_EQ(nm->GetSignalCount(), 0u);
    EXPECT_EQ(nm->GetSignalGroupCount(), 0u);
    EXPECT_FALSE(nm->HasRepeatingTime());
    EXPECT_FALSE(nm->HasNumberOfRepetitions());
    EXPECT_STREQ(file.GetPdu(1)->GetName(), "Dcm");
}

// A mapping of the I-SIGNAL of that name (whose system signal is Sys<name>)
// at the start position.
std::string MappingOf(const std::string& name, const std::string& start)
{
    // The order is always given, so these mappings never cause a line about it and the signals
    // read from them carry '1'.
    return "<I-SIGNAL-TO-I-PDU-MAPPING>" + Ref("I-SIGNAL-REF", "I-SIGNAL", "/ISignals/" + name) +
           "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER><START-POSITION>" + start +
           "</START-POSITION></I-SIGNAL-TO-I-PDU-MAPPING>";
}

std::string ISignals(const std::vector<std::pair<std::string, std::string>>& signals)
{
    // These I-SIGNALs have a length but no SYSTEM-SIGNAL-REF, so the signals keep the names given
    // here and the expected lists can use them directly.
    std::string elements;
    for (const auto& [name, length] : signals) {
        elements += Named("I-SIGNAL", name, "<LENGTH>" + length + "</LENGTH>");
    }
    return Package("ISignals", elements);
}

TEST(ArxmlPduReaderR4, NmPduMapsItsSignalsInItsOwnList)
{
    NetConfigArxmlFile file;
    // The list is named I-SIGNAL-TO-I-PDU-MAPPINGS here, whereas the other PDUs of these tests use
    // I-SIGNAL-TO-PDU-MAPPINGS. Both names have to lead to the signals.
    ASSERT_TRUE(LoadText(file, Autosar4(Package("PDU", Named("NM-PDU", "Nm",
                                                              "<LENGTH>1</LENGTH><I-SIGNAL-TO-I-PDU-MAPPINGS>" +
                                                                  MappingOf("Alarm", "0") +
                                                                  "</I-SIGNAL-TO-I-PDU-MAPPINGS>")) +
                                        ISignals({{"Alarm", "1"}}))));
    ASSERT_EQ(file.GetPduCount(), 1u);
    // Each text of SignalsOf gives the name, start bit, bit size and byte order of a signal: Alarm
    // starts at bit 0, has 1 bit and the order '1'.
    EXPECT_EQ(SignalsOf(*file.GetPdu(0)), (std::vector<std::string>{"Alarm 0 1 1"}));
    EXPECT_EQ(file.GetLog(), kNoClusters);
}

TEST(ArxmlPduReaderR4, MultiplexedPduCarriesTheSignalsOfItsParts)
{
    // Each alternative refers to a PDU whose signals apply for one selector code. The selector
    // field, 2 bits from bit 6, lies exactly where both alternatives map the signal Selector.
    const std::string dynamicParts =
        "<DYNAMIC-PARTS><DYNAMIC-PART><DYNAMIC-PART-ALTERNATIVES><DYNAMIC-PART-ALTERNATIVE>" +
        Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/Mux_0") +
        "<SELECTOR-FIELD-CODE>0</SELECTOR-FIELD-CODE></DYNAMIC-PART-ALTERNATIVE><DYNAMIC-PART-ALTERNATIVE>" +
        Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/Mux_1") +
        "<SELECTOR-FIELD-CODE>1</SELECTOR-FIELD-CODE></DYNAMIC-PART-ALTERNATIVE></DYNAMIC-PART-ALTERNATIVES>"
        "</DYNAMIC-PART></DYNAMIC-PARTS><SELECTOR-FIELD-LENGTH>2</SELECTOR-FIELD-LENGTH>"
        "<SELECTOR-FIELD-START-POSITION>6</SELECTOR-FIELD-START-POSITION>";
    // The static part is put after the dynamic ones in the document, while its signals are
    // expected first, so the order of the result does not simply follow the text.
    const std::string staticPart =
        "<STATIC-PARTS><STATIC-PART>" + Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/Mux_Static") + "</STATIC-PART></STATIC-PARTS>";
    auto pdu = [](const std::string& name, const std::string& mappings) {
        return Named("I-SIGNAL-I-PDU", name, kPduLength + "<I-SIGNAL-TO-PDU-MAPPINGS>" + mappings + "</I-SIGNAL-TO-PDU-MAPPINGS>");
    };
    // The multiplexed PDU stands before its parts; a reference to a PDU the
    // file does not hold adds nothing.
    const std::string text = Autosar4(
        Package("PDU", Named("MULTIPLEXED-I-PDU", "Mux", "<LENGTH>2</LENGTH>" + dynamicParts + staticPart +
                                                           Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/Gone")) +
                           pdu("Mux_0", MappingOf("Selector", "6") + MappingOf("Hello", "3")) +
                           pdu("Mux_1", MappingOf("World", "3") + MappingOf("Selector", "6")) +
                           pdu("Mux_Static", MappingOf("Static", "8"))) +
        ISignals({{"Selector", "2"}, {"Hello", "3"}, {"World", "1"}, {"Static", "8"}}));
    NetConfigArxmlFile file;
    ASSERT_TRUE(LoadText(file, text));
    const IArxmlPdu* mux = file.FindPduByName("Mux");
    ASSERT_NE(mux, nullptr);
    // Static comes first, then the alternatives in their order. Selector is mapped by both Mux_0
    // and Mux_1 but is listed once, so Mux_1 adds only World. Hello and World share start bit 3
    // and both stay, since they belong to different alternatives.
    EXPECT_EQ(SignalsOf(*mux),
              (std::vector<std::string>{"Static 8 8 1", "Selector 6 2 1", "Hello 3 3 1", "World 3 1 1"}));
    EXPECT_EQ(file.FindPduByName("Mux_0")->GetSignalCount(), 2u) << "the parts keep their own signals";
}

TEST(ArxmlPduReaderR4, SecuredPduCarriesItsPayloadFreshnessAndAuthenticator)
{
    struct Case {
        const char* name;
        std::string security; // children of the SECURED-I-PDU besides SHORT-NAME, LENGTH and PAYLOAD-REF
        std::vector<std::string> signals;
    };
    // The lengths are two references away from the PDU's own content: each reference leads to an
    // element inside the props set, with 10 bits for the authenticator and 6 for the freshness
    // value.
    const std::string props =
        Ref("AUTHENTICATION-PROPS-REF", "SECURE-COMMUNICATION-AUTHENTICATION-PROPS", "/SecOC/Set/Auth") +
        Ref("FRESHNESS-PROPS-REF", "SECURE-COMMUNICATION-FRESHNESS-PROPS", "/SecOC/Set/Fresh");
    // The two added signals follow the payload of 4 bytes and have the order '0', so the first
    // starts at the top bit of byte 4: 4 * 8 + 7 = 39. Six bits of freshness use 39 to 34, and the
    // authenticator goes on at 33. With 8 bits byte 4 is full, and the authenticator starts at the
    // top of byte 5, bit 47. The starts depend on the length of the payload PDU, not on the 6 of
    // the secured one. With a header neither signal is added.
    const Case cases[] = {
        {"lengths through the props references", props,
         {"Crc 0 8 1", "Counter 8 4 1", "Sec_Freshness 39 6 0", "Sec_Authenticator 33 10 0"}},
        {"lengths in the PDU's own props",
         "<SECURE-COMMUNICATION-PROPS><AUTH-INFO-TX-LENGTH>24</AUTH-INFO-TX-LENGTH>"
         "<FRESHNESS-VALUE-TX-LENGTH>8</FRESHNESS-VALUE-TX-LENGTH></SECURE-COMMUNICATION-PROPS>",
         {"Crc 0 8 1", "Counter 8 4 1", "Sec_Freshness 39 8 0", "Sec_Authenticator 47 24 0"}},
        {"with a header: the payload alone", props + "<SECURED-PDU-HEADER>SECURED-PDU-HEADER-16-BIT</SECURED-PDU-HEADER>",
         {"Crc 0 8 1", "Counter 8 4 1"}},
    };
    for (const Case& c : cases) {
        // The payload is reached in two steps: PAYLOAD-REF names a PDU triggering, and only that
        // names the PDU. The props set is in the document in every case but has no effect when the
        // security text does not refer to it.
        const std::string text = Autosar4(
            Package("PDU", Named("SECURED-I-PDU", "Sec",
                                 "<LENGTH>6</LENGTH>" + Ref("PAYLOAD-REF", "PDU-TRIGGERING", "/Channel/PayloadTriggering") +
                                     c.security) +
                               Named("I-SIGNAL-I-PDU", "Payload",
                                     "<LENGTH>4</LENGTH><I-SIGNAL-TO-PDU-MAPPINGS>" + MappingOf("Crc", "0") +
                                         MappingOf("Counter", "8") + "</I-SIGNAL-TO-PDU-MAPPINGS>")) +
            ISignals({{"Crc", "8"}, {"Counter", "4"}}) +
            Package("Channel", Named("PDU-TRIGGERING", "PayloadTriggering",
                                     Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/Payload"))) +
            Package("SecOC",
                    Named("SECURE-COMMUNICATION-PROPS-SET", "Set",
                          "<AUTHENTICATION-PROPSS>" +
                              Named("SECURE-COMMUNICATION-AUTHENTICATION-PROPS", "Auth",
                                    "<AUTH-INFO-TX-LENGTH>10</AUTH-INFO-TX-LENGTH>") +
                              "</AUTHENTICATION-PROPSS><FRESHNESS-PROPSS>" +
                              Named("SECURE-COMMUNICATION-FRESHNESS-PROPS", "Fresh",
                                    "<FRESHNESS-VALUE-TX-LENGTH>6</FRESHNESS-VALUE-TX-LENGTH>") +
                              "</FRESHNESS-PROPSS>")));
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, text)) << c.name;
        const IArxmlPdu* secured = file.FindPduByName("Sec");
        ASSERT_NE(secured, nullptr) << c.name;
        // The names of the added signals are formed from the name of the secured PDU, so renaming
        // Sec changes the expected texts as well.
        EXPECT_EQ(SignalsOf(*secured), c.signals) << c.name;
    }
}

TEST(ArxmlPduReaderR4, TextBetweenElementsIsNoPduMappingOrScale)
{
    SignalParts parts;
    parts.scales = Scale("0", Vt("Off")) + Scale("1", Vt("On"));
    // The tree has to be altered between parsing and reading, so this test takes the steps one by
    // one instead of calling LoadText. References are resolved while the tree is still as it was
    // parsed.
    ArxmlRefs refs;
    auto document = arxmltest::ParseIndexed(SignalDocument(parts), refs);
    refs.Resolve(document.get());
    // Mixed content: an unnamed text child in each list the readers walk.
    for (const char* list : {"ELEMENTS", "I-SIGNAL-TO-PDU-MAPPINGS", "COMPU-SCALES"}) {
        // The matching lists are collected in full before any of them gets a new child, so the
        // search never runs over a tree that is changing.
        std::vector<NanoXML*> found;
        document->FindAll(found, list, "", "");
        for (NanoXML* element : found) {
            // The new child has a text but no name, so a reader that took each child for an
            // element would meet one without a tag or a SHORT-NAME.
            element->AddChild(new NanoXML())->text = "stray text";
        }
    }
    NetConfigArxmlFile file;
    ASSERT_TRUE(file.ReadFile(document.get()));
    // The counts and the table must be the same as without the added text: one PDU, one signal,
    // two values and no further line in the log.
    ASSERT_EQ(file.GetPduCount(), 1u);
    ASSERT_EQ(file.GetPdu(0)->GetSignalCount(), 1u);
    EXPECT_EQ(Values(*file.GetPdu(0)->GetSignal(0)), (std::map<uint64_t, std::string>{{0, "Off"}, {1, "On"}}));
    EXPECT_EQ(file.GetLog(), kNoClusters);
}

TEST(ArxmlPduReaderR4, PdusByKindWhateverTheirPackage)
{
    struct Case {
        const char* name;
        std::string packages;
        // The names are joined with a comma after each, so one comparison covers the number of
        // PDUs, their names and their order.
        std::string names;
        const char* log;
    };
    // A PDU is an element of a PDU kind that has a short name and stands directly in an ELEMENTS
    // list. Inner lies inside the PDU Y and is therefore not read, and an I-SIGNAL-I-PDU-GROUP is
    // no PDU in spite of its name. The lists count at any depth and in document order, so Deep
    // comes before Second. A package named PDU without a usable element gives the same line as a
    // file without any PDU.
    const Case cases[] = {
        {"Pdus before PDU: in document order",
         Package("Pdus", Named("N-PDU", "Second", kPduLength)) + Package("PDU", Named("N-PDU", "First", kPduLength)),
         "Second,First,", ""},
        {"other package names: the PDUs by their kind",
         Package("Pdu", Named("N-PDU", "A", kPduLength)) + Package("PDUS", Named("N-PDU", "B", kPduLength)), "A,B,",
         ""},
        {"by kind: nested packages in document order, only packaged PDU elements",
         "<AR-PACKAGE><SHORT-NAME>Com</SHORT-NAME><ELEMENTS>" + Named("I-SIGNAL-I-PDU", "X", kPduLength) +
             Named("I-SIGNAL", "NoPdu") + "</ELEMENTS><AR-PACKAGES>" +
             Package("IPdus", Named("NM-PDU", "Y", kPduLength + "<X-PDU><SHORT-NAME>Inner</SHORT-NAME></X-PDU>") +
                                  Named("I-SIGNAL-I-PDU-GROUP", "Group")) +
             "</AR-PACKAGES></AR-PACKAGE>",
         "X,Y,", ""},
        {"no PDU in any package", Package("Signals", Named("I-SIGNAL", "S")), "",
         "No PDU element in the file: no PDUs read.\r\n"},
        {"a PDU package: PDUs of other packages are read all the same",
         Package("PDU", Named("N-PDU", "A", kPduLength)) + Package("More", Named("N-PDU", "B", kPduLength)), "A,B,",
         ""},
        {"element without short name: no PDU", Package("PDU", "<I-SIGNAL-I-PDU>" + kPduLength + "</I-SIGNAL-I-PDU>"),
         "", "No PDU element in the file: no PDUs read.\r\n"},
        {"package without ELEMENTS", "<AR-PACKAGE><SHORT-NAME>PDU</SHORT-NAME></AR-PACKAGE>", "",
         "No PDU element in the file: no PDUs read.\r\n"},
        {"every ELEMENTS list, also one below a sub-element",
         "<AR-PACKAGE><SHORT-NAME>PDU</SHORT-NAME><X><ELEMENTS>" + Named("N-PDU", "Deep", kPduLength) +
             "</ELEMENTS></X><ELEMENTS>" + Named("N-PDU", "Second", kPduLength) + "</ELEMENTS></AR-PACKAGE>",
         "Deep,Second,", ""},
        {"text between the elements",
         Package("PDU", Named("N-PDU", "A", kPduLength) + " stray text " + Named("N-PDU", "B", kPduLength) + "tail"),
         "A,B,", ""},
        {"nested PDU package below another package",
         "<AR-PACKAGE><SHORT-NAME>Com</SHORT-NAME><AR-PACKAGES>" + Package("PDU", Named("N-PDU", "In", kPduLength)) +
             "</AR-PACKAGES></AR-PACKAGE>",
         "In,", ""},
    };
    for (const Case& c : cases) {
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, Autosar4(c.packages))) << c.name;
        std::string names;
        for (size_t i = 0; i < file.GetPduCount(); ++i) {
            // The conversion to a string has to come first, as a pointer and a literal cannot be
            // added.
            names += std::string(file.GetPdu(i)->GetName()) + ",";
        }
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(file.GetLog(), std::string(c.log) + kNoClusters) << c.name;
    }
}

} // namespace
