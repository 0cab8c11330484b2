/*
 * Pins the text that dumping a DBC model gives. The tests start from an untouched file object or a
 * loaded fixture and compare the dump as a whole or by fragments. The whole comparison fixes the
 * order of blocks, the tabs and the number format, while the fragments pick single cases out of a
 * larger network. The text is reached through DumpDbcFile and through the Dump method, and both
 * must agree.
 */
#include "dbc/DbcDump.h"

#include "dbc/NetConfigDbcFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Fixture(const char* name)
{
    return std::string(QUARVEL_TEST_DATA_DIR) + "/netmodel/" + name;
}

TEST(DbcDump, EmptyDatabase)
{
    // The value table heading is printed even without tables; node, message and variable blocks
    // leave no trace when empty.
    NetConfigDbcFile file;
    EXPECT_STREQ(file.Dump(), "Global value table:\n");
}

TEST(DbcDump, EveryBlock)
{
    NetConfigDbcFile file;
    ASSERT_TRUE(file.Load(Fixture("dump.dbc").c_str())) << file.GetLog();
    // Details pinned here: a switch shows multiplex value -1, m2 shows 2, Quiet has no Sender
    // line, and an empty unit or description prints as two quotes while an empty encoding prints
    // nothing.
    const char* const expected =
        "Node[0]: A\n"
        "Node[1]: B\n"
        "Global value table:\n"
        "\tName: Onoff\n"
        "\t\t[0]  \"Off\"\n"
        "\t\t[1]  \"On\"\n"
        "Msg[0]: Mux\n"
        "\tID: 1024\n"
        "\tByte length: 8\n"
        "\tSender: A\n"
        "\tSignals:\n"
        "\t\tSignal[0]: Sel\n"
        "\t\t\tMux signal type: multiplexerSwitch\n"
        "\t\t\tMultiplex value: -1\n"
        "\t\t\tMux indicator: M\n"
        "\t\t\tBit length: 4\n"
        "\t\t\tStart bit: 0\n"
        "\t\t\tMin value: 0.000000\n"
        "\t\t\tMax value: 15.000000\n"
        "\t\t\tFactor: 1.000000\n"
        "\t\t\tOffset: 0.000000\n"
        "\t\t\tByte order: littleEndian\n"
        "\t\t\tExtended value type: undefined\n"
        "\t\t\tEncoding: \n"
        "\t\t[2]  \"Two\"\n"
        "\t\tSignal[1]: Val\n"
        "\t\t\tMux signal type: multiplexedSignal\n"
        "\t\t\tMultiplex value: 2\n"
        "\t\t\tMux indicator: m2\n"
        "\t\t\tBit length: 8\n"
        "\t\t\tStart bit: 8\n"
        "\t\t\tMin value: 0.000000\n"
        "\t\t\tMax value: 0.000000\n"
        "\t\t\tFactor: 0.010000\n"
        "\t\t\tOffset: 0.000000\n"
        "\t\t\tByte order: littleEndian\n"
        "\t\t\tExtended value type: undefined\n"
        "\t\t\tEncoding: \n"
        "Msg[1]: Quiet\n"
        "\tID: 5\n"
        "\tByte length: 0\n"
        "\tSignals:\n"
        "Ev[0]: Ev1\n"
        "\tType: integer\n"
        "\tMinimum: -1.000000\n"
        "\tMaximum: 1.000000\n"
        "\tUnit: \"V\"\n"
        "\tInitial value: 0.500000\n"
        "\tId: 7\n"
        "\tAccess type: read\n"
        "\tAccess nodes: A B \n"
        "\tData size: 4\n"
        "\tDescription text: \"An env var\"\n"
        "\tValue table: \n"
        "\t\t[-1]  \"Minus\"\n"
        "\t\t[0]  \"Zero\"\n"
        "Ev[1]: Ev2\n"
        "\tType: float\n"
        "\tMinimum: 0.000000\n"
        "\tMaximum: 10.000000\n"
        "\tUnit: \"\"\n"
        "\tInitial value: 0.000000\n"
        "\tId: 8\n"
        "\tAccess type: unrestricted\n"
        "\tAccess nodes: Vector__XXX \n"
        "\tData size: 0\n"
        "\tDescription text: \"\"\n"
        "\tValue table: \n";
    EXPECT_EQ(DumpDbcFile(file), expected);
    EXPECT_STREQ(file.Dump(), expected);
}

TEST(DbcDump, PlainSignalsHaveAnEmptyIndicator)
{
    NetConfigDbcFile file;
    ASSERT_TRUE(file.Load(Fixture("network.dbc").c_str())) << file.GetLog();
    const std::string dump = file.Dump();
    EXPECT_NE(dump.find("\t\tSignal[0]: Mode\n"
                        "\t\t\tMux signal type: notMultiplexed\n"
                        "\t\t\tMultiplex value: -1\n"
                        "\t\t\tMux indicator: \n"),
              std::string::npos);
    EXPECT_NE(dump.find("\tID: 291\n"), std::string::npos);
    // The key is 2^32 - 1; held in a signed 32-bit integer it would print as -1 and the search
    // would miss it.
    EXPECT_NE(dump.find("\t\t[4294967295]  \"Invalid\"\n"), std::string::npos);
    // A message without signals still prints the Signals heading.
    EXPECT_NE(dump.find("Msg[3]: Orphan\n\tID: 300\n\tByte length: 1\n\tSignals:\n"), std::string::npos);
}

TEST(DbcDump, RepeatedDumpsGiveTheSameText)
{
    NetConfigDbcFile file;
    ASSERT_TRUE(file.Load(Fixture("network.dbc").c_str()));
    const char* first = file.Dump();
    // The copy must be taken before the second call, as the returned pointer may refer to a buffer
    // that call rewrites.
    const std::string copy = first;
    const char* second = file.Dump();
    EXPECT_EQ(copy, second);
}

} // namespace
