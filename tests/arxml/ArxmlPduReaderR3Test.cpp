// The release-3 PDU and signal readers: the PDUS package, timing
// specifications, signals and signal groups with the lines they log.
#include "ArxmlTestSupport.h"

#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlSignal.h"
#include "quarvel/IArxmlSignalGroup.h"

#include <gtest/gtest.h>

#include <string>

using arxmltest::Autosar3;
using arxmltest::LoadText;
using arxmltest::Named;
using arxmltest::Package;
using arxmltest::Ref;

namespace {

// A mapping of the I-SIGNAL of that name, with further content.
std::string Mapping(const std::string& iSignal, const std::string& content = "")
{
    // The target path is always built below /ISignals, so a name that File() does not declare
    // there yields a dangling reference; the "Missing" case below relies on that.
    return "<I-SIGNAL-TO-I-PDU-MAPPING>" + Ref("I-SIGNAL-REF", "I-SIGNAL", "/ISignals/" + iSignal) + content +
           "</I-SIGNAL-TO-I-PDU-MAPPING>";
}

// A file whose PDU P holds the content, with the I-SIGNALs A, B (system
// signals SysA, SysB) and Grp (the group SysGrp of SysA and SysB).
std::string File(const std::string& pduContent, const std::string& pduPackage = "PDUS")
{
    // The groups come in through the same SYSTEM-SIGNAL-REF element as plain signals: Grp differs
    // from A and B only in the kind of its target. Lonely has no reference at all, so a mapping to
    // it resolves to an I-SIGNAL that leads to no system signal.
    const std::string iSignals =
        Named("I-SIGNAL", "A", Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/SysA")) +
        Named("I-SIGNAL", "B", Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/SysB")) +
        Named("I-SIGNAL", "Grp", Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL-GROUP", "/SystemSignals/SysGrp")) +
        Named("I-SIGNAL", "Lonely");
    // In release 3 the bit size stands at the system signal. SysA has 4 bits, while SysB has no
    // LENGTH on purpose, so each test that maps B must expect the line about its missing bit size.
    const std::string systemSignals =
        Named("SYSTEM-SIGNAL", "SysA", "<LENGTH>4</LENGTH>") + Named("SYSTEM-SIGNAL", "SysB") +
        Named("SYSTEM-SIGNAL-GROUP", "SysGrp",
              "<SYSTEM-SIGNAL-REFS>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/SysA") +
                  Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/SystemSignals/SysB") + "</SYSTEM-SIGNAL-REFS>");
    // The package name of the PDU can vary freely because no reference in this document points to
    // P; the paths to ISignals and SystemSignals are fixed and must keep these names.
    return Autosar3(Package(pduPackage, Named("SIGNAL-I-PDU", "P", "<LENGTH>8</LENGTH>" + pduContent)) +
                    Package("ISignals", iSignals) + Package("SystemSignals", systemSignals));
}

// The tests compare the complete log text, so this line has to end each expected log, after the
// lines about PDUs and signals. An additional or reordered line fails the comparison.
const std::string kNoClusters = "No communication cluster in the file: no clusters read.\r\n";

TEST(ArxmlPduReaderR3, PdusByKindWhateverTheirPackage)
{
    // The log field holds just the lines that come before the one about clusters; it is empty when
    // the PDUs are read without a complaint.
    struct Case {
        const char* name;
        std::string text;
        size_t pdus;
        const char* log;
    };
    const std::string pdu = Named("SIGNAL-I-PDU", "P", "<LENGTH>8</LENGTH>");
    // The spelling of the package, its depth and the number of packages must not matter: Q is an
    // N-PDU in a package named More and still counts, which makes 2. An I-SIGNAL alone is no PDU,
    // so that file gives 0 and the line about it.
    const Case cases[] = {
        {"PDUS", File(""), 1, ""},
        {"Pdus: by kind", File("", "Pdus"), 1, ""},
        {"PDU: by kind", File("", "PDU"), 1, ""},
        {"a sub-package of PDUS",
         Autosar3("<AR-PACKAGE><SHORT-NAME>PDUS</SHORT-NAME><SUB-PACKAGES>" + Package("Inner", pdu) +
                  "</SUB-PACKAGES></AR-PACKAGE>"),
         1, ""},
        {"PDUS and another package", Autosar3(Package("PDUS", pdu) + Package("More", Named("N-PDU", "Q", "<LENGTH>8</LENGTH>"))), 2, ""},
        {"no PDU in any package", Autosar3(Package("Signals", Named("I-SIGNAL", "S"))), 0,
         "No PDU element in the file: no PDUs read.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, c.text));
        EXPECT_EQ(file.GetPduCount(), c.pdus);
        EXPECT_EQ(std::string(file.GetLog()), c.log + kNoClusters);
    }
}

TEST(ArxmlPduReaderR3, SignalsCarryNameSizeStartBitAndByteOrder)
{
    NetConfigArxmlFile file;
    ASSERT_TRUE(LoadText(file, File("<SIGNAL-TO-PDU-MAPPINGS>" + Mapping("A", "<START-POSITION>3</START-POSITION>") +
                                    "</SIGNAL-TO-PDU-MAPPINGS>")));
    ASSERT_EQ(file.GetPduCount(), 1u);
    // The assertion on the count comes first because the reference is bound by dereferencing
    // GetPdu(0).
    const IArxmlPdu& pdu = *file.GetPdu(0);
    EXPECT_STREQ(pdu.GetName(), "P");
    EXPECT_EQ(pdu.GetLength(), 8u);
    ASSERT_EQ(pdu.GetSignalCount(), 1u);
    const IArxmlSignal& signal = *pdu.GetSignal(0);
    // The mapping names the I-SIGNAL A, but the signal takes the name of the system signal behind
    // it.
    EXPECT_STREQ(signal.GetName(), "SysA");
    EXPECT_EQ(signal.GetBitSize(), 4u);
    EXPECT_EQ(signal.GetStartBit(), 3u);
    // Four bits from bit 3 stay within one byte: either order places them alike.
    EXPECT_EQ(signal.GetByteOrder(), '1');
    // Nothing in the document gives limits, texts or a value table, so the getters must return
    // zeros and empty strings, not null pointers, for the strings.
    EXPECT_EQ(signal.GetMinimum(), 0u);
    EXPECT_EQ(signal.GetMaximum(), 0u);
    EXPECT_STREQ(signal.GetDescription(), "");
    EXPECT_STREQ(signal.GetUnit(), "");
    EXPECT_EQ(signal.GetValueCount(), 0u);
    // The signal's PDU must be the very object that the file hands out, hence the comparison of
    // addresses.
    EXPECT_EQ(signal.GetPdu(), &pdu);
    EXPECT_EQ(pdu.GetSignalGroupCount(), 0u);
    EXPECT_EQ(std::string(file.GetLog()), kNoClusters);
}

// Release-3 mappings as other tools write them carry PACKING-BYTE-ORDER.
TEST(ArxmlPduReaderR3, ByteOrderOfTheMapping)
{
    // The order is a character: '0' for most significant byte first, '1' for last, and the number
    // 0, not the digit, when the order is unknown.
    struct Case {
        const char* mapping;
        char order;
        const char* log;
    };
    // The last case needs an order that it lacks: the 4 bits of SysA from bit 6 cover bits 6 to 9
    // and so cross from byte 0 into byte 1. From bit 3, as in the test above, they would end at
    // bit 6 and need none.
    const Case cases[] = {
        {"<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-FIRST</PACKING-BYTE-ORDER><START-POSITION>7</START-POSITION>",
         '0', ""},
        {"<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER><START-POSITION>6</START-POSITION>",
         '1', ""},
        {"<START-POSITION>6</START-POSITION>", 0, "Missing byte order of signal: SysA.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapping);
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, File("<SIGNAL-TO-PDU-MAPPINGS>" + Mapping("A", c.mapping) +
                                        "</SIGNAL-TO-PDU-MAPPINGS>")));
        ASSERT_EQ(file.GetPduCount(), 1u);
        ASSERT_EQ(file.GetPdu(0)->GetSignalCount(), 1u);
        EXPECT_EQ(file.GetPdu(0)->GetSignal(0)->GetByteOrder(), c.order);
        EXPECT_EQ(std::string(file.GetLog()), c.log + kNoClusters);
    }
}

TEST(ArxmlPduReaderR3, MappingsAndTheirLines)
{
    // The members are counted apart from the signals of the PDU, because a group may be present
    // while none of its members has been assigned to it.
    struct Case {
        const char* name;
        std::string mappings;
        size_t signals;
        size_t groups;
        size_t groupMembers;
        std::string log;
    };
    const std::string start = "<START-POSITION>0</START-POSITION>";
    // A group takes in the signals that were mapped before it. With Grp first it has 0 members,
    // with Grp last it has 2, though the PDU has 2 signals in both cases. A missing size or start
    // is logged but the signal stays; a dangling reference or an absent system signal drops it.
    const Case cases[] = {
        {"group before its members", Mapping("Grp") + Mapping("A", start) + Mapping("B", start), 2, 1, 0,
         "Missing bit size of signal: SysB.\r\n"},
        {"group after its members", Mapping("A", start) + Mapping("B", start) + Mapping("Grp"), 2, 1, 2,
         "Missing bit size of signal: SysB.\r\n"},
        {"signal without start", Mapping("A"), 1, 0, 0, "Missing start bit of signal: SysA.\r\n"},
        {"unresolved reference", Mapping("Missing", start), 0, 0, 0,
         "Signal reference without target: /ISignals/Missing in pdu: P.\r\n"},
        {"no system signal", Mapping("Lonely", start), 0, 0, 0, "No system signal or system signal group for: Lonely.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, File("<SIGNAL-TO-PDU-MAPPINGS>" + c.mappings + "</SIGNAL-TO-PDU-MAPPINGS>")));
        ASSERT_EQ(file.GetPduCount(), 1u);
        const IArxmlPdu& pdu = *file.GetPdu(0);
        EXPECT_EQ(pdu.GetSignalCount(), c.signals);
        ASSERT_EQ(pdu.GetSignalGroupCount(), c.groups);
        // Index 0 is valid only with a group present, and the assertion above has already stopped
        // the case if the counts differ.
        if (c.groups != 0) {
            EXPECT_STREQ(pdu.GetSignalGroup(0)->GetName(), "SysGrp");
            EXPECT_EQ(pdu.GetSignalGroup(0)->GetSignalCount(), c.groupMembers);
            EXPECT_EQ(pdu.GetSignalGroup(0)->GetPdu(), &pdu);
        }
        EXPECT_EQ(std::string(file.GetLog()), c.log + kNoClusters);
    }
}

TEST(ArxmlPduReaderR3, EmptyGroupIsLogged)
{
    // The group has no SYSTEM-SIGNAL-REFS, unlike SysGrp in File(), so this document is built by
    // hand. The line counts the references of the group itself; a group that merely precedes its
    // members does not log it.
    const std::string text =
        Autosar3(Package("PDUS", Named("SIGNAL-I-PDU", "P",
                                       "<LENGTH>8</LENGTH><SIGNAL-TO-PDU-MAPPINGS>" + Mapping("G") +
                                           "</SIGNAL-TO-PDU-MAPPINGS>")) +
                 Package("ISignals", Named("I-SIGNAL", "G", Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL-GROUP", "/Sys/Empty"))) +
                 Package("Sys", Named("SYSTEM-SIGNAL-GROUP", "Empty")));
    NetConfigArxmlFile file;
    ASSERT_TRUE(LoadText(file, text));
    EXPECT_EQ(std::string(file.GetLog()), "0 system signals for system signal group: Empty.\r\n" + kNoClusters);
}

TEST(ArxmlPduReaderR3, TimingSpecification)
{
    // Each flag is checked beside its value, since a time of 0 alone could not tell an absent
    // element from a written zero.
    struct Case {
        const char* name;
        std::string timing;
        bool repeating;
        double repeatingTime;
        bool starting;
        bool repetitions;
        bool delay;
    };
    // The minimum delay stands beside the event timing, not inside it, and both must be found
    // without any cyclic timing.
    const std::string event = "<EVENT-CONTROLLED-TIMING><NUMBER-OF-REPEATS>3</NUMBER-OF-REPEATS>"
                              "</EVENT-CONTROLLED-TIMING><MINIMUM-DELAY>0.01</MINIMUM-DELAY>";
    // Text that is no number counts as absent: "fast" leaves the flag false and the time at 0.
    const Case cases[] = {
        {"cyclic", "<CYCLIC-TIMING><REPEATING-TIME><VALUE>0.5</VALUE></REPEATING-TIME>"
                   "<STARTING-TIME><VALUE>0.1</VALUE></STARTING-TIME></CYCLIC-TIMING>",
         true, 0.5, true, false, false},
        {"event only", event, false, 0, false, true, true},
        {"not a number", "<CYCLIC-TIMING><REPEATING-TIME><VALUE>fast</VALUE></REPEATING-TIME></CYCLIC-TIMING>", false,
         0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, File("<I-PDU-TIMING-SPECIFICATION>" + c.timing + "</I-PDU-TIMING-SPECIFICATION>")));
        ASSERT_EQ(file.GetPduCount(), 1u);
        const IArxmlPdu& pdu = *file.GetPdu(0);
        EXPECT_EQ(pdu.HasRepeatingTime(), c.repeating);
        // Exact equality is intended: 0.5 has an exact binary form, and the 0.01 below is compared
        // with the double of the same literal.
        EXPECT_EQ(pdu.GetRepeatingTime(), c.repeatingTime);
        EXPECT_EQ(pdu.HasStartingTime(), c.starting);
        EXPECT_EQ(pdu.HasNumberOfRepetitions(), c.repetitions);
        // The 3 is the NUMBER-OF-REPEATS in the event text above; change both together.
        EXPECT_EQ(pdu.GetNumberOfRepetitions(), c.repetitions ? 3u : 0u);
        EXPECT_EQ(pdu.HasMinimumDelay(), c.delay);
        EXPECT_EQ(pdu.GetMinimumDelay(), c.delay ? 0.01 : 0.0);
    }
}

} // namespace
