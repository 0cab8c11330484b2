// The ECU reader of the SOME/IP service database: which ECU package is read,
// ECUs met twice, group direction and mode texts, PDUs listed directly or
// through conditional wrappers, signals with base type, system signal and
// value table, and the look-ups of the last match.
#include "SomeIpTestSupport.h"

#include "quarvel/IEcu.h"
#include "quarvel/INode.h"
#include "quarvel/IPdu.h"
#include "quarvel/IPhysicalValue.h"
#include "quarvel/ISignal.h"
#include "quarvel/IValueTableEntry.h"
#include "someip/CEcu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using someiptest::Autosar4;
using someiptest::Ecu;
using someiptest::Group;
using someiptest::GroupNames;
using someiptest::LoadTexts;
using someiptest::Named;
using someiptest::Package;
using someiptest::PduNames;
using someiptest::Ref;

namespace {

// Wraps the PDU reference in the conditional element, the second way a group can list a PDU. The
// bare reference inside is what Ref builds for the direct form, so the two forms differ by the
// wrapper alone.
std::string Conditional(const std::string& path)
{
    return "<I-SIGNAL-I-PDU-REF-CONDITIONAL>" + Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", path) +
           "</I-SIGNAL-I-PDU-REF-CONDITIONAL>";
}

// Both property blocks of a signal share this nesting. SignalPackage puts the base type reference
// into it for the I-SIGNAL, and the compu method and constraint references for the SYSTEM-SIGNAL.
std::string SignalProps(const std::string& references)
{
    return "<SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" + references +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS>";
}

// The limits are passed as text so that a test can write them in decimal or hexadecimal.
// Scale("1", "0x20", "Slow") is expected to read back as the range 1 to 32.
std::string Scale(const std::string& lower, const std::string& upper, const std::string& text)
{
    return "<COMPU-SCALE><LOWER-LIMIT>" + lower + "</LOWER-LIMIT><UPPER-LIMIT>" + upper +
           "</UPPER-LIMIT><COMPU-CONST><VT>" + text + "</VT></COMPU-CONST></COMPU-SCALE>";
}

// An I-SIGNAL of that name mapped into a PDU, with its system signal, whose
// system signal refers to the given compu method and data constraint paths
// (none when empty).
std::string SignalPackage(const std::string& iSignal, const std::string& systemSignal,
                          const std::string& methodPath, const std::string& constraintPath)
{
    std::string references;
    // An empty path leaves the whole reference element out, which is not the same as a reference
    // that leads nowhere. NoCompuMethodStillGivesTheConstraintTable relies on this.
    if (!methodPath.empty()) {
        references += Ref("COMPU-METHOD-REF", "COMPU-METHOD", methodPath);
    }
    if (!constraintPath.empty()) {
        references += Ref("DATA-CONSTR-REF", "DATA-CONSTR", constraintPath);
    }
    // The package must keep the name Signals, because both the reference to the system signal here
    // and the I-SIGNAL-REF in PduPackage are built with the prefix "/Signals/". The base type
    // comes from the I-SIGNAL, while the method and the constraint come from the system signal
    // behind it.
    return Package("Signals",
                   Named("I-SIGNAL", iSignal,
                         "<DATA-TYPE-POLICY>LEGACY</DATA-TYPE-POLICY><INIT-VALUE><NUMERICAL-VALUE-SPECIFICATION>"
                         "<VALUE>0x10</VALUE></NUMERICAL-VALUE-SPECIFICATION></INIT-VALUE><LENGTH>16</LENGTH>"
                         "<NETWORK-REPRESENTATION-PROPS>" +
                             SignalProps(Ref("BASE-TYPE-REF", "SW-BASE-TYPE", "/Types/uint16")) +
                             "</NETWORK-REPRESENTATION-PROPS>" +
                             Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/Signals/" + systemSignal)) +
                       Named("SYSTEM-SIGNAL", systemSignal,
                             "<PHYSICAL-PROPS>" + SignalProps(references) + "</PHYSICAL-PROPS>"));
}

// P1 carries every value the tests read back, and P2 has just a length, so that P2 shows the
// defaults for a missing mapping and missing timing. The argument must be the I-SIGNAL name given
// to SignalPackage, or the mapping of P1 finds no signal.
std::string PduPackage(const std::string& iSignal)
{
    return Package(
        "Pdus",
        Named("I-SIGNAL-I-PDU", "P1",
              "<LENGTH>8</LENGTH><UNUSED-BIT-PATTERN>0xFF</UNUSED-BIT-PATTERN><I-SIGNAL-TO-PDU-MAPPINGS>"
              "<I-SIGNAL-TO-PDU-MAPPING><SHORT-NAME>m1</SHORT-NAME>" +
                  Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/" + iSignal) +
                  "<START-POSITION>12</START-POSITION></I-SIGNAL-TO-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>"
                  "<I-PDU-TIMING-SPECIFICATIONS><I-PDU-TIMING><TRANSMISSION-MODE-DECLARATION>"
                  "<TRANSMISSION-MODE-TRUE-TIMING><CYCLIC-TIMING><TIME-OFFSET><VALUE>0.5</VALUE></TIME-OFFSET>"
                  "<TIME-PERIOD><VALUE>0.1</VALUE></TIME-PERIOD></CYCLIC-TIMING></TRANSMISSION-MODE-TRUE-TIMING>"
                  "</TRANSMISSION-MODE-DECLARATION></I-PDU-TIMING></I-PDU-TIMING-SPECIFICATIONS>") +
            Named("I-SIGNAL-I-PDU", "P2", "<LENGTH>2</LENGTH>"));
}

// One ECU "Head" with one group "Tx" listing P1 through a wrapper and P2 directly.
std::string FullFixture(const std::string& iSignal = "CAN_Speed", const std::string& method = "/Methods/SpeedMethod",
                        const std::string& methodPackage = "")
{
    // The paths written here and the package names must agree: the ECU leads to /Groups/Tx, the
    // group to /Pdus/P1 and /Pdus/P2, P1 to the signal, and the signal to /Types, /Methods and
    // /Constraints. A methodPackage that is not empty replaces the standard Methods package as a
    // whole, so it must define the element that the method path names. The constraint gives an
    // internal range of 1 to 100 and a physical upper limit of -1 without a physical lower limit,
    // so that a test can see which of the two wins for each limit.
    return Autosar4(
        Package("ECU", Ecu("Head", {"/Groups/Tx"})) +
        Package("Groups", Named("I-SIGNAL-I-PDU-GROUP", "Tx",
                                "<COMMUNICATION-DIRECTION>OUT</COMMUNICATION-DIRECTION>"
                                "<COMMUNICATION-MODE>CAN_Transmit_All</COMMUNICATION-MODE><I-SIGNAL-I-PDUS>" +
                                    Conditional("/Pdus/P1") + Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdus/P2") +
                                    "</I-SIGNAL-I-PDUS>")) +
        PduPackage(iSignal) + SignalPackage(iSignal, "Speed", method, "/Constraints/SpeedRange") +
        Package("Types", Named("SW-BASE-TYPE", "uint16",
                               "<CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-ENCODING>NONE</BASE-TYPE-ENCODING>"
                               "<BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</BYTE-ORDER>")) +
        (methodPackage.empty()
             ? Package("Methods", Named("COMPU-METHOD", "SpeedMethod",
                                        "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + Scale("0", "0", "Stop") +
                                            Scale("1", "0x20", "Slow") + "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>"))
             : methodPackage) +
        Package("Constraints",
                Named("DATA-CONSTR", "SpeedRange",
                      "<DATA-CONSTR-RULES><DATA-CONSTR-RULE><INTERNAL-CONSTRS><LOWER-LIMIT>1</LOWER-LIMIT>"
                      "<UPPER-LIMIT>100</UPPER-LIMIT></INTERNAL-CONSTRS><PHYS-CONSTRS><UPPER-LIMIT>-1</UPPER-LIMIT>"
                      "</PHYS-CONSTRS></DATA-CONSTR-RULE></DATA-CONSTR-RULES>")));
}

// Follows the first entry at each level: ECU 0, group 0, PDU 0, signal 0. It gives null when the
// ECU, the group or the PDU is absent, so callers assert on the result before they use it.
const ISignal* FirstSignal(const CArxmlDatabase& database)
{
    const IEcu* ecu = database.GetEcu(0);
    if (ecu == nullptr || ecu->GetPduGroupCount() == 0 || ecu->GetPduGroup(0)->GetPduCount() == 0) {
        return nullptr;
    }
    return ecu->GetPduGroup(0)->GetPdu(0)->GetSignal(0);
}

TEST(ReadEcus, FullFixture)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {FullFixture()}));
    // An empty log shows that a complete description is read without a single message, not just
    // that Load returned true.
    EXPECT_STREQ(database.GetLog(), "");
    // ASSERT rather than EXPECT, because the lines below dereference the ECU, and a null pointer
    // there would end the whole test program.
    ASSERT_EQ(database.GetEcuCount(), 1u);
    const IEcu* ecu = database.GetEcu(0);
    EXPECT_STREQ(ecu->GetName(), "Head");
    ASSERT_EQ(ecu->GetPduGroupCount(), 1u);
    const INode* group = ecu->GetPduGroup(0);
    EXPECT_STREQ(group->GetName(), "Tx");
    // The code and its text are separate getters. The text is the model's own spelling: "OUT" in
    // the file becomes "out", and "CAN_Transmit_All" becomes "canTransmitAll".
    EXPECT_EQ(group->GetCommunicationDirection(), CommunicationDirection::Out);
    EXPECT_STREQ(group->GetCommunicationDirectionText(), "out");
    EXPECT_EQ(group->GetCommunicationMode(), CommunicationMode::CanTransmitAll);
    EXPECT_STREQ(group->GetCommunicationModeText(), "canTransmitAll");
    // P1 comes through the wrapper and P2 directly, and the list keeps the order of the file
    // across both forms.
    EXPECT_EQ(PduNames(group), "P1 P2");

    const IPdu* pdu = group->GetPdu(0);
    EXPECT_EQ(pdu->GetLength(), 8u);
    // The pattern is written as 0xFF in the fixture, so 255 shows that hexadecimal text is
    // understood.
    EXPECT_EQ(pdu->GetUnusedBitPattern(), 255u);
    EXPECT_EQ(pdu->GetTimeOffset(), 0.5);
    // Comparing doubles exactly works here because the text 0.1 and the literal 0.1 are expected
    // to round to the same double.
    EXPECT_EQ(pdu->GetTimePeriod(), 0.1);
    EXPECT_EQ(pdu->GetPduKind(), PduKind::ISignalIPdu);
    EXPECT_STREQ(pdu->GetPduKindName(), "I-SIGNAL-I-PDU");
    // The fixture has no PDU triggering element, so the PDU has none to point to.
    EXPECT_EQ(pdu->GetPduTriggering(), nullptr);
    // P2 gives nothing but its length. A missing mapping reads as zero signals and a missing
    // timing as 0.0.
    EXPECT_EQ(group->GetPdu(1)->GetLength(), 2u);
    EXPECT_EQ(group->GetPdu(1)->GetSignalCount(), 0u);
    EXPECT_EQ(group->GetPdu(1)->GetTimePeriod(), 0.0);

    ASSERT_EQ(pdu->GetSignalCount(), 1u);
    const ISignal* signal = pdu->GetSignal(0);
    // The signal goes by the name of its system signal. The name of the I-SIGNAL that the PDU maps
    // is kept apart, and the network kind is derived from that second name.
    EXPECT_STREQ(signal->GetName(), "Speed");
    EXPECT_STREQ(signal->GetISignalName(), "CAN_Speed");
    EXPECT_EQ(signal->GetNetworkKind(), SignalNetworkKind::Can);
    EXPECT_STREQ(signal->GetNetworkKindText(), "can");
    EXPECT_STREQ(signal->GetDataTypePolicy(), "LEGACY");
    // The initial value is written as 0x10, hence 16. It equals the length of 16 bits by
    // coincidence, so the two checks do not tell these fields apart.
    EXPECT_EQ(signal->GetInitValue(), 16u);
    EXPECT_EQ(signal->GetLength(), 16u);
    EXPECT_STREQ(signal->GetBaseTypeName(), "uint16");
    EXPECT_EQ(signal->GetBaseTypeCategory(), BaseTypeCategory::FixedLength);
    EXPECT_STREQ(signal->GetBaseTypeCategoryText(), "fixedLength");
    EXPECT_STREQ(signal->GetBaseTypeEncoding(), "NONE");
    // MOST-SIGNIFICANT-BYTE-LAST means that the least significant byte comes first, which the
    // model calls Lsb.
    EXPECT_EQ(signal->GetByteOrder(), SignalByteOrder::Lsb);
    EXPECT_STREQ(signal->GetByteOrderText(), "lsb");
    EXPECT_EQ(signal->GetStartPosition(), 12u);
    EXPECT_EQ(signal->GetExtraByte(), 0u);
    EXPECT_EQ(signal->GetExtraValueCount(), 0u);
    // An index past the end gives 0 here, not an error, so a caller has to look at the count to
    // tell a missing value from a real zero.
    EXPECT_EQ(signal->GetExtraValue(0), 0u);

    const IValueTableEntry* table = signal->GetValueTable();
    ASSERT_NE(table, nullptr);
    // The table is named after the data constraint, not after the compu method that supplies its
    // entries.
    EXPECT_STREQ(table->GetName(), "SpeedRange");
    // The physical constraint has no lower limit, so the internal 1 stays. Each limit is therefore
    // overridden on its own, not as a pair.
    EXPECT_EQ(table->GetLowerLimit(), 1u);
    EXPECT_EQ(table->GetUpperLimit(), UINT64_MAX); // the physical "-1" wrapped, over the internal 100
    ASSERT_EQ(table->GetValueCount(), 2u);
    EXPECT_STREQ(table->GetValue(0)->GetText(), "Stop");
    EXPECT_STREQ(table->GetValue(1)->GetText(), "Slow");
    EXPECT_EQ(table->GetValue(1)->GetLowerLimit(), 1u);
    EXPECT_EQ(table->GetValue(1)->GetUpperLimit(), 32u);
    // The table has two entries, so index 2 is the first one out of range and gives null.
    EXPECT_EQ(table->GetValue(2), nullptr);
    // Compared as pointers: the look-up hands out the table's own entry, not an equal one. The
    // next line shows that upper and lower case matter.
    EXPECT_EQ(table->FindValueByText("Slow"), table->GetValue(1));
    EXPECT_EQ(table->FindValueByText("slow"), nullptr);

    EXPECT_EQ(ecu->FindPduByName("P2"), group->GetPdu(1));
    // Signals are found by the system signal name. The I-SIGNAL name "CAN_Speed" finds nothing,
    // although the same signal reports it through GetISignalName.
    EXPECT_EQ(ecu->FindSignalByName("Speed"), signal);
    EXPECT_EQ(ecu->FindSignalByName("CAN_Speed"), nullptr);
}

// A package named ECU counts only directly below the AR-PACKAGES of the document. The one nested
// in Outer holds the ECU Deep, which must not appear, whether it stands alone or beside a package
// at the right level.
TEST(ReadEcus, EcuPackageOnlyTwoLevelsBelowTheDocument)
{
    const std::string nested = "<AR-PACKAGE><SHORT-NAME>Outer</SHORT-NAME><AR-PACKAGES>" +
                               Package("ECU", Ecu("Deep", {})) + "</AR-PACKAGES></AR-PACKAGE>";
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {Autosar4(nested)}));
    EXPECT_EQ(database.GetEcuCount(), 0u);
    // Without Clear the first document would stay and the second text would be merged into it.
    // Clearing makes the count below depend on the second text alone.
    database.Clear();
    ASSERT_TRUE(LoadTexts(database, folder, {Autosar4(nested + Package("ECU", Ecu("Top", {})))}));
    ASSERT_EQ(database.GetEcuCount(), 1u);
    EXPECT_STREQ(database.GetEcu(0)->GetName(), "Top");
}

// G3 lists the PDUs in the opposite order to their definition in Pdus, so a test can tell the
// order of the references from the order of the package.
std::string GroupsPackage()
{
    return Package("Groups", Group("G1", "OUT", {"/Pdus/P1"}) + Group("G2", "IN", {"/Pdus/P2"}) +
                                  Group("G3", "IN", {"/Pdus/P2", "/Pdus/P1"})) +
           Package("Pdus", Named("I-SIGNAL-I-PDU", "P1") + Named("I-SIGNAL-I-PDU", "P2"));
}

// The two Head elements are separated by Tail, so joining them cannot depend on their being
// neighbours. The groups of the second are appended to those of the first, which gives "G1 G2",
// and Tail gets none of them.
TEST(ReadEcus, SameEcuTwiceInOneFileIsOneEcu)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder,
                          {Autosar4(Package("ECU", Ecu("Head", {"/Groups/G1"}) + Ecu("Tail", {}) +
                                                       Ecu("Head", {"/Groups/G2"})) +
                                    GroupsPackage())}));
    ASSERT_EQ(database.GetEcuCount(), 2u);
    EXPECT_EQ(GroupNames(database.FindEcuByName("Head")), "G1 G2");
    EXPECT_EQ(GroupNames(database.FindEcuByName("Tail")), "");
}

// The second file holds nothing but the ECU package. Its reference to /Groups/G3 can be resolved
// only through the groups of the first file, so references have to work across all files of one
// call.
TEST(ReadEcus, SameEcuInTwoFilesIsOneEcu)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder,
                          {Autosar4(Package("ECU", Ecu("Head", {"/Groups/G1"})) + GroupsPackage()),
                           Autosar4(Package("ECU", Ecu("Head", {"/Groups/G3"})))}));
    ASSERT_EQ(database.GetEcuCount(), 1u);
    const IEcu* head = database.GetEcu(0);
    EXPECT_EQ(GroupNames(head), "G1 G3");
    // The PDUs of G3 follow its own references, P2 before P1, not their order in the package.
    EXPECT_EQ(PduNames(head->GetPduGroup(1)), "P2 P1");
}

// The nameless element carries a reference that does resolve. It must neither become an ECU nor
// hand its group G1 to Head, which follows it; the empty group list at the end checks the latter.
TEST(ReadEcus, EcuElementWithoutShortNameIsSkipped)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(
        database, folder,
        {Autosar4(Package("ECU", "<ECU-INSTANCE><ASSOCIATED-COM-I-PDU-GROUP-REFS>" +
                                     Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", "/Groups/G1") +
                                     "</ASSOCIATED-COM-I-PDU-GROUP-REFS></ECU-INSTANCE>" + Ecu("Head", {})) +
                  GroupsPackage())}));
    ASSERT_EQ(database.GetEcuCount(), 1u);
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "");
}

// One text from the file with the numeric code and the text the model must give for it. The code
// 0xFFFFFFFF together with an empty text stands for a text that is not recognised.
struct CodeCase {
    const char* text;
    uint32_t code;
    const char* codeText;
};

TEST(ReadPduGroup, DirectionAndModeTexts)
{
    // Only the exact upper-case words count. "in" is refused even though it is the text the model
    // itself returns for "IN", so the output of the text getter cannot be used as input. An empty
    // text is treated like an unknown one.
    const CodeCase directions[] = {
        {"OUT", 0, "out"}, {"IN", 1, "in"}, {"in", 0xFFFFFFFFu, ""}, {"Out", 0xFFFFFFFFu, ""}, {"", 0xFFFFFFFFu, ""}};
    const CodeCase modes[] = {{"CAN_Transmit_All", 0, "canTransmitAll"},
                              {"CAN_Receive_All", 1, "canReceiveAll"},
                              {"can_transmit_all", 0xFFFFFFFFu, ""}};
    for (const CodeCase& c : directions) {
        // Folder and database are made anew for each case. Every case uses the same names Head and
        // G, and a shared database would merge the group of one case with that of the next.
        testsupport::TemporaryFolder folder;
        CArxmlDatabase database;
        ASSERT_TRUE(LoadTexts(database, folder,
                              {Autosar4(Package("ECU", Ecu("Head", {"/Groups/G"})) +
                                        Package("Groups", Group("G", c.text, {})))}));
        const INode* group = database.GetEcu(0)->GetPduGroup(0);
        // An unknown direction does not drop the group: it is still listed, with just its code and
        // text unset.
        ASSERT_NE(group, nullptr) << c.text;
        EXPECT_EQ(static_cast<uint32_t>(group->GetCommunicationDirection()), c.code) << c.text;
        EXPECT_STREQ(group->GetCommunicationDirectionText(), c.codeText) << c.text;
        // These groups have no COMMUNICATION-MODE element at all, and a missing mode reads as
        // None.
        EXPECT_EQ(group->GetCommunicationMode(), CommunicationMode::None) << c.text;
    }
    for (const CodeCase& c : modes) {
        testsupport::TemporaryFolder folder;
        CArxmlDatabase database;
        // The group is built with Named because this half needs a mode element in the body and no
        // direction.
        ASSERT_TRUE(LoadTexts(database, folder,
                              {Autosar4(Package("ECU", Ecu("Head", {"/Groups/G"})) +
                                        Package("Groups", Named("I-SIGNAL-I-PDU-GROUP", "G",
                                                                std::string("<COMMUNICATION-MODE>") + c.text +
                                                                    "</COMMUNICATION-MODE>")))}));
        const INode* group = database.GetEcu(0)->GetPduGroup(0);
        ASSERT_NE(group, nullptr) << c.text;
        EXPECT_EQ(static_cast<uint32_t>(group->GetCommunicationMode()), c.code) << c.text;
        EXPECT_STREQ(group->GetCommunicationModeText(), c.codeText) << c.text;
    }
}

TEST(ReadPduGroup, ConditionalWrappersAndDirectReferences)
{
    // A wrapper whose reference leads nowhere, and one around a direct
    // element of another kind, give no PDU; the others keep their order.
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(
        database, folder,
        {Autosar4(Package("ECU", Ecu("Head", {"/Groups/G"})) +
                  Package("Groups", Named("I-SIGNAL-I-PDU-GROUP", "G",
                                          "<I-SIGNAL-I-PDUS>" + Conditional("/Pdus/P2") + Conditional("/Pdus/Gone") +
                                              Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdus/P1") +
                                              "<I-SIGNAL-I-PDU-REF-CONDITIONAL><OTHER/></I-SIGNAL-I-PDU-REF-CONDITIONAL>" +
                                              Conditional("/Pdus/P1") + "</I-SIGNAL-I-PDUS>")) +
                  Package("Pdus", Named("I-SIGNAL-I-PDU", "P1") + Named("I-SIGNAL-I-PDU", "P2")))}));
    // Five entries go in: P2, the missing Gone, P1 directly, the wrapper around OTHER, and P1
    // again. Three come out, and P1 appears twice because a PDU listed twice in one group is not
    // reduced to one.
    EXPECT_EQ(PduNames(database.GetEcu(0)->GetPduGroup(0)), "P2 P1 P1");
}

// The name is that of the I-SIGNAL; kind and text are what must be derived from it, with
// 0xFFFFFFFF and an empty text for a name that fits neither network.
struct KindCase {
    const char* name;
    uint32_t kind;
    const char* text;
};

TEST(ReadPdu, NetworkKindFromTheISignalName)
{
    // CAN_Infotainment_Speed fits both patterns and has to count as can, so the CAN_ prefix must
    // win over Infotainment_. Upper and lower case matter: can_Speed gives no kind.
    const KindCase cases[] = {{"CAN_Infotainment_Speed", 0, "can"},
                              {"Infotainment_Speed", 1, "ethernet"},
                              {"can_Speed", 0xFFFFFFFFu, ""},
                              {"Speed", 0xFFFFFFFFu, ""}};
    for (const KindCase& c : cases) {
        testsupport::TemporaryFolder folder;
        CArxmlDatabase database;
        // FullFixture uses the name for the I-SIGNAL and for the reference in P1 alike, so the
        // signal is still found. In the last case the I-SIGNAL and its system signal are both
        // /Signals/Speed, and only the element kind tells them apart.
        ASSERT_TRUE(LoadTexts(database, folder, {FullFixture(c.name)}));
        const ISignal* signal = FirstSignal(database);
        ASSERT_NE(signal, nullptr) << c.name;
        EXPECT_STREQ(signal->GetISignalName(), c.name);
        EXPECT_EQ(static_cast<uint32_t>(signal->GetNetworkKind()), c.kind) << c.name;
        EXPECT_STREQ(signal->GetNetworkKindText(), c.text) << c.name;
    }
}

// The method exists and is referenced, but its scale list is empty. That suppresses the whole
// table, including the limits of the constraint, which the signal still refers to. The next test
// is the counterpart: with no method reference at all, the constraint alone does give a table.
TEST(ReadSignal, EmptyCompuScalesGiveNoValueTable)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder,
                          {FullFixture("CAN_Speed", "/Methods/SpeedMethod",
                                       Package("Methods", Named("COMPU-METHOD", "SpeedMethod",
                                                                "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
                                                                "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>")))}));
    const ISignal* signal = FirstSignal(database);
    ASSERT_NE(signal, nullptr);
    // Only the table is missing; the signal itself is read as usual.
    EXPECT_STREQ(signal->GetName(), "Speed");
    EXPECT_EQ(signal->GetValueTable(), nullptr);
}

TEST(ReadSignal, NoCompuMethodStillGivesTheConstraintTable)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    // The empty method path makes SignalPackage leave out the reference, while the Methods package
    // stays in the document with nothing pointing to it.
    ASSERT_TRUE(LoadTexts(database, folder, {FullFixture("CAN_Speed", "")}));
    const ISignal* signal = FirstSignal(database);
    ASSERT_NE(signal, nullptr);
    const IValueTableEntry* table = signal->GetValueTable();
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetName(), "SpeedRange");
    EXPECT_EQ(table->GetLowerLimit(), 1u);
    EXPECT_EQ(table->GetUpperLimit(), UINT64_MAX);
    // The table carries the name and the limits of the constraint but no texts, so a table that is
    // not null does not mean that it has entries.
    EXPECT_EQ(table->GetValueCount(), 0u);
}

TEST(CEcu, FindPduAndSignalTakeTheLastMatch)
{
    CEcu ecu("Head");
    for (const char* name : {"A", "B", "C"}) {
        auto* group = new CNode();
        group->SetName(name);
        ecu.AddPduGroup(group);
    }
    // Adds a PDU with one signal to a group and returns it, so that the look-ups can be compared
    // by pointer among PDUs of the same name. The cast is valid because every group was created as
    // a CNode above. The index must be below 3, as GetPduGroup gives null beyond that.
    auto addPdu = [&ecu](size_t groupIndex, const char* name, const char* signalName) {
        auto* pdu = new CPdu();
        pdu->SetName(name);
        auto* signal = new CSignal();
        signal->SetName(signalName);
        pdu->AddSignal(signal);
        static_cast<CNode*>(ecu.GetPduGroup(groupIndex))->AddPdu(pdu);
        return pdu;
    };
    // Group A holds Other with S, group B holds P with S and then P with T, and group C holds P
    // with S. The name P thus occurs three times, twice within one group, and S occurs in all
    // three groups.
    addPdu(0, "Other", "S");
    CPdu* second = addPdu(1, "P", "S");
    CPdu* secondAgain = addPdu(1, "P", "T");
    CPdu* third = addPdu(2, "P", "S");
    EXPECT_EQ(ecu.FindPduByName("P"), third);
    // The group takes its first match while the ECU takes the match of the last group. In group B
    // that is the P with S, not the one with T added after it.
    EXPECT_EQ(ecu.GetPduGroup(1)->FindPduByName("P"), second);
    EXPECT_EQ(ecu.FindSignalByName("S"), third->GetSignal(0));
    // T exists only in the second P of group B, a PDU that neither look-up of the name P returned.
    // The signal search therefore has to go through all PDUs, not just through those found by
    // name.
    EXPECT_EQ(ecu.FindSignalByName("T"), secondAgain->GetSignal(0));
    EXPECT_EQ(ecu.FindPduByName("p"), nullptr);
    // A null name is accepted and finds nothing.
    EXPECT_EQ(ecu.FindPduByName(nullptr), nullptr);
    EXPECT_EQ(ecu.FindPduGroupByName("C"), ecu.GetPduGroup(2));
    EXPECT_EQ(ecu.GetPduGroup(3), nullptr);
    // Clear also empties the name given to the constructor, not just the groups.
    ecu.Clear();
    EXPECT_STREQ(ecu.GetName(), "");
    EXPECT_EQ(ecu.GetPduGroupCount(), 0u);
}

TEST(ModelClear, CodesBackToNone)
{
    // Each field is first set to something other than its cleared value, so that the checks after
    // Clear cannot pass by default.
    CSignal signal;
    signal.SetNetworkKind(SignalNetworkKind::Ethernet);
    signal.SetBaseTypeCategory(BaseTypeCategory::VariableLength);
    signal.SetByteOrder(SignalByteOrder::Msb);
    signal.SetStartPosition(3);
    signal.SetValueTable(new CValueTableEntry());
    EXPECT_STREQ(signal.GetBaseTypeCategoryText(), "variableLength");
    EXPECT_STREQ(signal.GetByteOrderText(), "msb");
    signal.Clear();
    EXPECT_EQ(signal.GetNetworkKind(), SignalNetworkKind::None);
    EXPECT_STREQ(signal.GetNetworkKindText(), "");
    EXPECT_EQ(signal.GetBaseTypeCategory(), BaseTypeCategory::None);
    EXPECT_EQ(signal.GetByteOrder(), SignalByteOrder::None);
    EXPECT_EQ(signal.GetStartPosition(), 0u);
    EXPECT_EQ(signal.GetValueTable(), nullptr);

    CPdu pdu;
    EXPECT_EQ(pdu.GetPduKind(), PduKind::None);
    // The known names have the codes 0 to 12. The last two entries are near misses, one with a
    // suffix and one in lower case, and show that the whole name must match exactly.
    const struct {
        const char* name;
        uint32_t kind;
    } kinds[] = {{"I-SIGNAL-I-PDU", 0},          {"NM-PDU", 1},           {"N-PDU", 2},
                 {"MULTIPLEXED-I-PDU", 3},       {"XCP-PDU", 4},          {"CONTAINER-I-PDU", 5},
                 {"DCM-I-PDU", 6},               {"USER-DEFINED-PDU", 7}, {"USER-DEFINED-I-PDU", 8},
                 {"GENERAL-PURPOSE-PDU", 9},     {"GENERAL-PURPOSE-I-PDU", 10}, {"J1939-DCM-I-PDU", 11},
                 {"SECURED-I-PDU", 12},          {"I-SIGNAL-I-PDU-X", 0xFFFFFFFFu}, {"nm-pdu", 0xFFFFFFFFu}};
    for (const auto& k : kinds) {
        // The same object is used for all names, so an unknown name must also replace the code
        // left by the one before it.
        pdu.SetKindFromName(k.name);
        EXPECT_EQ(static_cast<uint32_t>(pdu.GetPduKind()), k.kind) << k.name;
        // The name is kept as given even when its kind is unknown: "I-SIGNAL-I-PDU-X" has the code
        // 0xFFFFFFFF and still returns its own text. A reader can thus report an element the model
        // has no code for.
        EXPECT_STREQ(pdu.GetPduKindName(), k.name);
    }
    pdu.SetLength(4);
    pdu.SetTimePeriod(1.0);
    pdu.Clear();
    EXPECT_EQ(pdu.GetPduKind(), PduKind::None);
    // The loop left "nm-pdu" as the name, so an empty text here is the work of Clear.
    EXPECT_STREQ(pdu.GetPduKindName(), "");
    EXPECT_EQ(pdu.GetLength(), 0u);
    EXPECT_EQ(pdu.GetTimePeriod(), 0.0);

    CNode group;
    group.SetCommunicationDirection(CommunicationDirection::In);
    group.SetCommunicationMode(CommunicationMode::CanReceiveAll);
    group.Clear();
    EXPECT_EQ(group.GetCommunicationDirection(), CommunicationDirection::None);
    EXPECT_STREQ(group.GetCommunicationDirectionText(), "");
    EXPECT_EQ(group.GetCommunicationMode(), CommunicationMode::None);
    EXPECT_STREQ(group.GetCommunicationModeText(), "");
}

} // namespace
