// The Diagnostic_addresses and Node_attributes sections: the addresses and
// attributes they store, their warnings by protocol version and where they
// stop.
#include "ldf/ConfigurableFrame.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfSectionReaders.h"
#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfStandardSignal.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// A file of the version: the master M and the slaves Slave1 and Slave2 on
// lines 2 to 5 and the signals F1sig, Err and Fault on lines 6 to 10; the
// given lines follow from line 11.
std::string WithNodes(const char* version, std::initializer_list<const char*> lines)
{
    return "LIN_protocol_version = \"" + std::string(version) + "\";\r\n" +
           Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: Slave1, Slave2;", "}", "Signals {",
               "  F1sig: 8, 0, Slave1, M;", "  Err: 1, 0, Slave1, M;", "  Fault: 1, 0, Slave1, M;", "}"}) +
           Lines(lines);
}

// A "2.1" file whose Node_attributes section, holding the given lines,
// comes before the Signals section of WithNodes.
std::string BeforeSignals(std::initializer_list<const char*> lines)
{
    return Lines({"LIN_protocol_version = \"2.1\";", "Nodes {", "  Master: M, 5 ms, 0.1 ms;",
               "  Slaves: Slave1, Slave2;", "}", "Node_attributes {"}) +
           Lines(lines) +
           Lines({"}", "Signals {", "  F1sig: 8, 0, Slave1, M;", "  Err: 1, 0, Slave1, M;", "  Fault: 1, 0, Slave1, M;",
               "}"});
}

// As WithNodes, with the frames F1 (0x10) and F2 (0x11) of Slave1 on lines
// 11 to 16; the given lines follow from line 17.
std::string WithFrames(const char* version, std::initializer_list<const char*> lines)
{
    return WithNodes(version, {"Frames {", "  F1: 0x10, Slave1, 1 {", "  }", "  F2: 0x11, Slave1, 1 {", "  }", "}"}) +
           Lines(lines);
}

// One load and what it must give: the return value of LoadText, the error code and the complete
// log. In the rows below a load that succeeds has code 0 even when it logs warnings, and a failed
// one has 19 for the address section or 27 for the node attributes.
struct LogCase {
    const char* name;
    std::string text;
    bool result;
    uint8_t code;
    std::string log;
};

// The logs are compared as whole strings, so a change to a message, its line number or its final
// \r\n needs the same change in its row. A log that begins with WARNING does not by itself mean
// success: a block for the master or for an undeclared slave logs one and still fails with 27.
std::vector<LogCase> LogCases()
{
    return {
        {"addresses in 2.1 set nothing",
            WithNodes("2.1", {"Diagnostic_addresses {", "  Slave1: 0x10;", "  Slave1: 0x11;", "  Nobody: 0x12;", "}"}),
            true, 0, "Missing node definition: Nobody. Line(14) Nobody: 0x12;.\r\n"},
        {"address given twice in 1.3",
            WithNodes("1.3", {"Diagnostic_addresses {", "  Slave1: 0x10;", "  Slave1: 0x11;", "}"}), true, 0,
            "WARNING. Two different diagnostic addresses applied to the same slave node Slave1. Warning for line(13) "
            "Slave1: 0x11;\r\n"},
        {"reserved address in 2.2", WithNodes("2.2", {"Diagnostic_addresses {", "  Slave1: 0;", "}"}), true, 0,
            "WARNING. Diagnostic address node is reserved. NAD of node named Slave1 = 0. Warning for line(12) Slave1: "
            "0;\r\n"},
        {"shared address in 1.3",
            WithNodes("1.3", {"Diagnostic_addresses {", "  Slave1: 0x10;", "  Slave2: 0x10;", "  M: 0x10;", "}"}),
            true, 0,
            "WARNING. The same diagnostic address is applied to at least two different nodes. Slave nodes have same "
            "diagnostic addresses = 16. Warning for line(13)\r\n"
            "WARNING. The same diagnostic address is applied to at least two different nodes. Slave nodes have same "
            "diagnostic addresses = 16. Warning for line(14)\r\n"},
        {"malformed address entry", WithNodes("1.3", {"Diagnostic_addresses {", "  Slave1 0x10 1;", "}"}), false, 19,
            "Malformed diagnostic addresses section. Line(12) Slave1 0x10 1;.\r\n"},
        {"malformed timing value",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    P2_min = abc ms;", "  }", "}"}), false, 27,
            "Malformed P2_min for node: Slave1 Line(13) P2_min = abc ms;.\r\n"},
        {"malformed N_Cr_timeout",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    N_Cr_timeout = ms;", "  }", "}"}), false, 27,
            "Malformed N_Cr_timeout for node: Slave1 Line(13) N_Cr_timeout = ms;.\r\n"},
        {"undefined response error signal",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    response_error = Undefined;", "  }", "}"}), false,
            27, "Missing response error definition. Line(13) response_error = Undefined;.\r\n"},
        {"response error of three tokens is ignored",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    response_error = A, B;", "  }", "}"}), true, 0,
            ""},
        {"undefined fault state signal",
            WithNodes("2.1",
                {"Node_attributes {", "  Slave1 {", "    fault_state_signals = Fault, Undefined;", "  }", "}"}),
            false, 27, "Missing fault state signal definition. Line(13) fault_state_signals = Fault, Undefined;.\r\n"},
        {"block for the master", WithNodes("2.1", {"Node_attributes {", "  M {", "  }", "}"}), false, 27,
            "WARNING. Node attributes is not for master node. Only slave nodes can be configured. Line(12) M {.\r\n"},
        {"block for no node", WithNodes("2.1", {"Node_attributes {", "  Slave9 {", "  }", "}"}), false, 27,
            "WARNING. Missing slave node definition: Slave9. Line(12) Slave9 {.\r\n"},
        {"attributes on the header line",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 { LIN_protocol = \"2.1\"; }", "}"}), true, 0, ""},
        {"SAE J2602 attributes",
            WithNodes("J2602_1_1.0", {"Node_attributes {", "  Slave1 {", "    response_tolerance = 38 % ;",
                                         "    wakeup_time = 100 ms;", "    poweron_time = 60 ms;", "  }", "}"}),
            true, 0, ""},
        {"malformed wakeup_time",
            WithNodes("J2602_1_1.0", {"Node_attributes {", "  Slave1 {", "    wakeup_time = soon;", "  }", "}"}),
            false, 27, "Malformed wakeup_time for node: Slave1 Line(13) wakeup_time = soon;.\r\n"},
        {"unknown attribute",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    vendor_delay = 100 ms;",
                                 "    configured_NAD = 0x10;", "  }", "}"}),
            true, 0,
            "WARNING. Unknown node attribute vendor_delay of node Slave1 is skipped. Line(13) vendor_delay = 100 "
            "ms;.\r\n"},
        {"unknown attribute block",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    vendor_block {", "      F1sig;", "    }",
                                 "    configured_NAD = 0x10;", "  }", "}"}),
            true, 0, "WARNING. Unknown node attribute vendor_block of node Slave1 is skipped. Line(13) vendor_block {.\r\n"},
        {"signals named before the Signals section",
            BeforeSignals({"  Slave1 {", "    response_error = Err;", "    fault_state_signals = Fault, F1sig;",
                "  }"}),
            true, 0, ""},
        {"undefined signals named before the Signals section",
            BeforeSignals({"  Slave1 {", "    response_error = Undefined;", "    fault_state_signals = Fault, Nowhere;",
                "  }"}),
            true, 0,
            "WARNING. Missing response error definition: Undefined for node: Slave1.\r\n"
            "WARNING. Missing fault state signal definition: Nowhere for node: Slave1.\r\n"},
        {"configurable frame naming no frame",
            WithFrames("2.1", {"Node_attributes {", "  Slave1 {", "    configurable_frames {", "      F9;", "    }",
                                  "  }", "}"}),
            false, 27, "Missing frame definition: F9. Line(20) F9;.\r\n"},
        {"empty line in configurable frames",
            WithFrames("2.1", {"Node_attributes {", "  Slave1 {", "    configurable_frames {", "      ;", "    }",
                                  "  }", "}"}),
            true, 0, "WARNING. Missing right parenthesis in line 20.\r\n"},
        {"configurable frames before the Frames section",
            WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    configurable_frames {", "      F9;", "    }",
                                 "  }", "}"}),
            true, 0, ""},
    };
}

// Holds no state; each row of LogCases becomes a separate test with a file object of its own.
class NodeAttributesLog : public testing::TestWithParam<LogCase> {};

TEST_P(NodeAttributesLog, ResultCodeAndLog)
{
    const LogCase& c = GetParam();
    NetConfigLdfFile file;
    // The log is added to the failure message, since it tells why a load ended differently than
    // expected.
    EXPECT_EQ(file.LoadText(c.text), c.result) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), c.code);
    EXPECT_EQ(file.GetLog(), c.log);
}

// Makes a test name from the row name, because GoogleTest accepts no spaces or dots there:
// "addresses in 2.1 set nothing" becomes "addresses_in_2_1_set_nothing". The names must stay
// unique after this change, so two rows may not differ in punctuation alone.
std::string CaseName(const testing::TestParamInfo<LogCase>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name)) {
        // The cast is needed because std::isalnum is undefined for a negative char value.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeAttributesLog, testing::ValuesIn(LogCases()), CaseName);

// Gives access to the getters of the concrete class. The cast is unchecked and most callers
// dereference the result at once, so the name must be that of a slave declared in the loaded text.
const LdfSlaveNode* Slave(const NetConfigLdfFile& file, const char* name)
{
    return static_cast<const LdfSlaveNode*>(file.FindSlaveNodeByName(name));
}

// The same section is read under four versions. The addresses reach the nodes in 1.3 and 2.2; in
// 2.1 and 2.0 each node keeps 0xFFFFFFFF, the value for no address.
TEST(LdfDiagnosticAddresses, AppliedIn13And22Only)
{
    const char* const versions[] = {"1.3", "2.2", "2.1", "2.0"};
    for (const char* version : versions) {
        NetConfigLdfFile file;
        // The repeated address for Slave1 and the reserved 0 for Slave2 are warnings at most, so
        // the load must succeed in every version.
        ASSERT_TRUE(file.LoadText(WithNodes(version, {"Diagnostic_addresses {", "  Slave1: 0x10;", "  Slave1: 0x11;",
                                                         "  M: 0x01;", "  Slave2: 0;", "}"})));
        const bool applied = std::string(version) == "1.3" || std::string(version) == "2.2";
        // Slave1 is given 0x10 and then 0x11, and the first one stays.
        EXPECT_EQ(file.FindNodeByName("Slave1")->GetDiagnosticAddress(), applied ? 0x10u : 0xFFFFFFFFu) << version;
        EXPECT_EQ(file.FindNodeByName("M")->GetDiagnosticAddress(), applied ? 0x01u : 0xFFFFFFFFu) << version;
        // The reserved address 0 is stored all the same, which is why "no address" cannot be 0.
        EXPECT_EQ(file.FindNodeByName("Slave2")->GetDiagnosticAddress(), applied ? 0u : 0xFFFFFFFFu) << version;
        // True in all four versions: the file records that the section was there even when its
        // addresses are not applied.
        EXPECT_TRUE(file.HasDiagnosticAddresses());
    }
}

// Loads one block with the attributes of a 2.1 slave in varied spellings and reads each back; the
// wakeup and power-on times have a test of their own. A second, shorter block for Slave2 shows
// that values do not carry over from one node to the next.
TEST(LdfNodeAttributes, StoresEveryAttribute)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithFrames("2.1",
        {"Node_attributes {", "  Slave1 {", "    LIN_protocol = \"2.1\";", "    configured_NAD = 0x10A;",
            "    initial_NAD = 0x01;", "    product_id = 0x1E, 0x01, 3;", "    response_error = Err;",
            "    fault_state_signals = Fault, F1sig;", "    P2_min = 50 ms;", "    ST_min = 0.5 ms;",
            "    N_As_timeout = 1000 ms;", "    N_Cr_timeout = 900;", "    response_tolerance = 40 %;",
            "    configurable_frames {", "      F1 = 0x10;", "      F2;", "      F1 = 0x10 extra;",
            "      F2 = 0x11; F1 = 0x12;", "    }", "  }", "  Slave2 {", "    configured_NAD = 0x0A;",
            "    product_id = 0x1E, 0x01;", "  }", "}"})))
        << file.GetLog();
    // The oversized NAD and the malformed configurable frame line in the text are accepted without
    // a warning.
    EXPECT_STREQ(file.GetLog(), "");
    const LdfSlaveNode* slave = Slave(file, "Slave1");
    EXPECT_TRUE(slave->HasAttributes());
    EXPECT_STREQ(slave->GetLinProtocol(), "\"2.1\"") << "the quotes stay";
    // The text gives 0x10A, which is 266. The low byte is kept: 266 - 256 = 10, or 0x0A.
    EXPECT_EQ(slave->GetConfiguredNad(), 0x0A);
    EXPECT_TRUE(slave->HasInitialNad());
    EXPECT_EQ(slave->GetInitialNad(), 1);
    // An ASSERT, because the lines after it dereference the pointer; a failure ends this test
    // instead of crashing the whole run.
    ASSERT_NE(slave->GetProductId(), nullptr);
    EXPECT_EQ(slave->GetProductId()->GetSupplierId(), 0x1E);
    EXPECT_EQ(slave->GetProductId()->GetFunctionId(), 1);
    EXPECT_TRUE(slave->GetProductId()->HasVariant());
    EXPECT_EQ(slave->GetProductId()->GetVariant(), 3);
    EXPECT_STREQ(slave->GetResponseErrorSignal()->GetName(), "Err");
    EXPECT_TRUE(slave->HasFaultStateSignals());
    ASSERT_EQ(slave->GetFaultStateSignalsCount(), 2u);
    EXPECT_STREQ(slave->GetFaultStateSignal(1)->GetName(), "F1sig");
    EXPECT_TRUE(slave->IsP2MinGiven());
    EXPECT_EQ(slave->GetP2Min(), 50.0);
    EXPECT_TRUE(slave->HasStMin());
    EXPECT_EQ(slave->GetStMin(), 0.5);
    EXPECT_TRUE(slave->HasNAsTimeout());
    EXPECT_EQ(slave->GetNAsTimeout(), 1000.0);
    EXPECT_TRUE(slave->HasNCrTimeout());
    // The text says 900 without a unit, and it is taken like a value with ms.
    EXPECT_EQ(slave->GetNCrTimeout(), 900.0);
    EXPECT_TRUE(slave->HasResponseTolerance());
    EXPECT_EQ(slave->GetResponseTolerance(), 40);
    // The text gives F1 = 0x10, then F2, then a line with an extra token that is dropped, then two
    // entries on one line, F2 = 0x11 and F1 = 0x12. That leaves four.
    ASSERT_EQ(slave->GetConfigurableFramesCount(), 4u) << "the line of three tokens is ignored";
    // The expected entries in the order of the text. A frame named again adds another entry and
    // does not replace the first, and an entry without an id reads as 0 with its flag false.
    const struct {
        const char* frame;
        bool hasId;
        uint16_t id;
    } frames[] = {{"F1", true, 0x10}, {"F2", false, 0}, {"F2", true, 0x11}, {"F1", true, 0x12}};
    for (size_t i = 0; i < 4; ++i) {
        const IConfigurableFrame* entry = slave->GetConfigurableFrame(i);
        ASSERT_NE(entry->GetFrame(), nullptr) << i;
        EXPECT_STREQ(entry->GetFrame()->GetName(), frames[i].frame) << i;
        EXPECT_EQ(entry->HasMessageId(), frames[i].hasId) << i;
        EXPECT_EQ(entry->GetMessageId(), frames[i].id) << i;
    }

    const LdfSlaveNode* other = Slave(file, "Slave2");
    EXPECT_TRUE(other->HasAttributes());
    EXPECT_EQ(other->GetConfiguredNad(), 10);
    EXPECT_EQ(other->GetProductId()->GetSupplierId(), 0x1E);
    EXPECT_EQ(other->GetProductId()->GetFunctionId(), 1);
    // The product id of Slave2 has two numbers, so the variant flag is false although Slave1 has a
    // variant.
    EXPECT_FALSE(other->GetProductId()->HasVariant());
    EXPECT_FALSE(other->IsP2MinGiven());
}

// Covers spellings the parser must take: a space between the percent sign and the semicolon, and a
// power-on time without a unit.
TEST(LdfNodeAttributes, StoresTheJ2602Attributes)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithNodes("J2602_1_1.0",
        {"Node_attributes {", "  Slave1 {", "    LIN_protocol = \"J2602_1_1.0\";", "    response_tolerance = 38 % ;",
            "    wakeup_time = 50 ms;", "    poweron_time = 60.5;", "  }", "}"})))
        << file.GetLog();
    const LdfSlaveNode* slave = Slave(file, "Slave1");
    EXPECT_TRUE(slave->HasResponseTolerance());
    EXPECT_EQ(slave->GetResponseTolerance(), 38);
    EXPECT_TRUE(slave->HasWakeupTime());
    EXPECT_EQ(slave->GetWakeupTime(), 50.0);
    EXPECT_TRUE(slave->HasPowerOnTime());
    EXPECT_EQ(slave->GetPowerOnTime(), 60.5);
    // Slave2 has no block, so the flags must be false for it; they tell a missing time from a
    // given one.
    EXPECT_FALSE(Slave(file, "Slave2")->HasWakeupTime());
    EXPECT_FALSE(Slave(file, "Slave2")->HasPowerOnTime());
}

// The names are kept while the attributes are read and looked up once the signals are known.
// Unknown names then cost a warning and not the load, unlike the same names after the Signals
// section.
TEST(LdfNodeAttributes, SignalsNamedBeforeTheSignalsSectionAreResolvedAfterTheRead)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(BeforeSignals({"  Slave1 {", "    response_error = Err;",
        "    fault_state_signals = Fault, Nowhere, F1sig;", "  }", "  Slave2 {", "    response_error = Nothing;",
        "  }"})))
        << file.GetLog();
    const LdfSlaveNode* slave = Slave(file, "Slave1");
    ASSERT_NE(slave->GetResponseErrorSignal(), nullptr);
    EXPECT_STREQ(slave->GetResponseErrorSignal()->GetName(), "Err");
    EXPECT_TRUE(slave->HasFaultStateSignals());
    // Nowhere stands between the two known names and is left out without a gap, so F1sig moves up
    // to index 1.
    ASSERT_EQ(slave->GetFaultStateSignalsCount(), 2u);
    EXPECT_STREQ(slave->GetFaultStateSignal(0)->GetName(), "Fault");
    EXPECT_STREQ(slave->GetFaultStateSignal(1)->GetName(), "F1sig");
    // Nothing is not a declared signal, so the link stays null.
    EXPECT_EQ(Slave(file, "Slave2")->GetResponseErrorSignal(), nullptr);
    // Both waiting lists must be empty afterwards, including the names that were not found, so
    // that no name is left waiting after the load.
    EXPECT_TRUE(file.GetPendingResponseErrorSignals().empty());
    EXPECT_TRUE(file.GetPendingFaultStateSignals().empty());
}

// Here the signals are already known, so Undefined stops the load. Names are stored one at a time
// as they are checked, so Fault, which comes first, is already in the slave when the failure
// occurs.
TEST(LdfNodeAttributes, FaultStateSignalsFoundBeforeTheFailureStay)
{
    NetConfigLdfFile file;
    EXPECT_FALSE(file.LoadText(
        WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    fault_state_signals = Fault, Undefined;", "  }", "}"})));
    const LdfSlaveNode* slave = Slave(file, "Slave1");
    EXPECT_TRUE(slave->HasFaultStateSignals());
    ASSERT_EQ(slave->GetFaultStateSignalsCount(), 1u);
    EXPECT_STREQ(slave->GetFaultStateSignal(0)->GetName(), "Fault");
}

// Frame names wait in the same way when the Frames section comes later, but an unknown one is
// treated differently from a signal: its entry stays in the list with a null frame and nothing is
// logged.
TEST(LdfNodeAttributes, ConfigurableFramesBeforeTheFramesWaitForThem)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    configurable_frames {",
                                                  "      F2 = 0x10; Nowhere;", "    }", "  }", "}", "Frames {",
                                                  "  F2: 0x11, Slave1, 1 {", "  }", "}"})))
        << file.GetLog();
    EXPECT_STREQ(file.GetLog(), "") << "names are not checked during the read";
    const LdfSlaveNode* slave = Slave(file, "Slave1");
    ASSERT_EQ(slave->GetConfigurableFramesCount(), 2u);
    ASSERT_NE(slave->GetConfigurableFrame(0)->GetFrame(), nullptr);
    EXPECT_STREQ(slave->GetConfigurableFrame(0)->GetFrame()->GetName(), "F2");
    // The id comes from the configurable frame entry, 0x10, and not from the frame itself, whose
    // own id is 0x11.
    EXPECT_EQ(slave->GetConfigurableFrame(0)->GetMessageId(), 0x10);
    EXPECT_EQ(slave->GetConfigurableFrame(1)->GetFrame(), nullptr);
    EXPECT_TRUE(file.GetPendingConfigurableFrames().empty());
}

// Under a locale with a decimal comma, a parser that follows the locale would stop at the point
// and read 2.5 as 2.
TEST(LdfNodeAttributes, TimingValuesIgnoreTheProcessLocale)
{
    // A null locale argument asks for the current setting and changes nothing.
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string, because a later setlocale call may overwrite the returned buffer.
    const std::string saved = previous != nullptr ? previous : "C";
    // Gives null and leaves the locale as it was when the German one is not installed; the test
    // then still runs, under the locale already in force.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    NetConfigLdfFile file;
    const bool loaded =
        file.LoadText(WithNodes("2.1", {"Node_attributes {", "  Slave1 {", "    ST_min = 2.5 ms;", "  }", "}"}));
    // Restored before the first ASSERT, which returns from the test when it fails and would leave
    // the changed locale to the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Slave(file, "Slave1")->GetStMin(), 2.5) << (german ? "with a decimal comma locale" : "C locale");
}

// Calls the setter without loading a text. The token list starts with the attribute name, so its
// size is one more than the number of values. The result separates input that is ignored, which
// gives true, from a malformed value, which gives false.
TEST(LdfNodeAttributes, SetAttributeDirectly)
{
    NetConfigLdfFile file;
    LdfSlaveNode slave("S");
    EXPECT_TRUE(SetLdfNodeAttribute(file, static_cast<LdfNodeAttribute>(11), slave, {"x", "1"}));
    // Two values where one is expected: the call reports success and the NAD stays 0.
    EXPECT_TRUE(SetLdfNodeAttribute(file, LdfNodeAttribute::ConfiguredNad, slave, {"configured_NAD", "1", "2"}));
    EXPECT_EQ(slave.GetConfiguredNad(), 0) << "a count the attribute does not take changes nothing";
    // 1e999 is beyond the largest double, about 1.8e308, so it is refused as malformed and the
    // flag for a given time stays false.
    EXPECT_TRUE(SetLdfNodeAttribute(file, LdfNodeAttribute::P2Min, slave, {"P2_min", "1e999"}) == false);
    EXPECT_FALSE(slave.IsP2MinGiven());
    // A product id needs at least two numbers. One number is ignored, and no product object is
    // created.
    EXPECT_TRUE(SetLdfNodeAttribute(file, LdfNodeAttribute::ProductId, slave, {"product_id", "1"}));
    EXPECT_EQ(slave.GetProductId(), nullptr);
}

} // namespace
