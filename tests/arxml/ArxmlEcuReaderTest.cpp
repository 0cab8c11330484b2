// The ECU and PDU-group readers: ECU-INSTANCE children, flags and their
// lines, CAN, CAN FD and LIN controller values, and PDU groups of both
// releases.
#include "ArxmlNetworkFixture.h"

#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlEcu.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlPduGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace arxmltest;

namespace {

// Loads a file with one cluster of that kind whose channel connects the ECU
// E, and the PDUs P1, P2 and P3 in /PDU.
struct OneEcu {
    // Holds the loaded model that ecu points into, so a test keeps the whole OneEcu alive for as
    // long as it uses the ECU.
    NetConfigArxmlFile file;
    // Stays null unless the load gave exactly one cluster with exactly one ECU. That is why the
    // tests assert it before they read from it.
    const IArxmlEcu* ecu = nullptr;

    // Builds the document text for the chosen release, loads it and picks out the ECU. The two
    // releases differ in package names and in how the channel names the ECU, so references in
    // extraPackages or in the spec must fit the release that is asked for.
    OneEcu(const EcuSpec& spec, bool release4 = true, const std::string& clusterTag = "CAN-CLUSTER",
           const std::string& extraPackages = "")
    {
        // Read by the release 4 branch alone; the release 3 text names the ECU through a connector
        // reference instead.
        ChannelSpec channel;
        channel.ecus = {spec.name};
        std::string text;
        if (release4) {
            // The PDUs get the paths /PDU/P1 to /PDU/P3 here, which Group4 relies on. Packages of
            // a test's own go between the ECUs and the cluster.
            text = Autosar4(Package("PDU", Pdu4("P1") + Pdu4("P2") + Pdu4("P3")) + Package("ECUs", EcuInstance(spec)) +
                            extraPackages +
                            Package("Cluster", Cluster4(clusterTag, "Net", CanProperties(), Channel4(channel))));
        } else {
            const std::string pdu = "<LENGTH>8</LENGTH>";
            // In release 3 the PDU package is called PDUS, so references read /PDUS/P1 and not
            // /PDU/P1. The connector reference in the TP-NODE is the one place where the cluster's
            // text mentions the ECU, and it is built from spec.name so that it follows a renamed
            // ECU.
            text = Autosar3(
                Package("PDUS", Named("SIGNAL-I-PDU", "P1", pdu) + Named("SIGNAL-I-PDU", "P2", pdu) +
                                    Named("SIGNAL-I-PDU", "P3", pdu)) +
                Package("ECUs", EcuInstance(spec)) + extraPackages +
                Package("Clusters",
                        Named(clusterTag, "Net",
                              "<PHYSICAL-CHANNELS>" +
                                  Named("PHYSICAL-CHANNEL", "Ch",
                                        "<TP-NODES>" +
                                            Named("TP-NODE", "N",
                                                  Ref("CONNECTOR-REF", "COMMUNICATION-CONNECTOR",
                                                      "/ECUs/" + spec.name + "/Conn")) +
                                            "</TP-NODES>") +
                                  "</PHYSICAL-CHANNELS>")));
        }
        // A fatal ASSERT cannot be used in a constructor, because it returns from the function. A
        // failed load is therefore recorded here, and the test itself stops at its null check of
        // ecu.
        EXPECT_TRUE(LoadText(file, text));
        // Both counts are checked before indexing, so a cluster or ECU too many also leaves ecu
        // null instead of quietly testing the first one.
        if (file.GetClusterCount() == 1 && file.GetCluster(0)->GetEcuCount() == 1) {
            ecu = file.GetCluster(0)->GetEcu(0);
        }
    }
    // Gives a std::string so that comparisons look at the text itself, whatever type GetLog
    // returns.
    std::string Log() const { return file.GetLog(); }
};

// Makes the spec nearly every test starts from. The name E is fixed because the expected log lines
// end in "ecu: E."; a test that needs a controller sets those fields on the result afterwards.
EcuSpec WithChildren(const std::string& children)
{
    EcuSpec spec;
    spec.name = "E";
    spec.instanceChildren = children;
    return spec;
}

// Each row loads a document of its own, so neither flags nor log lines carry over from one row to
// the next.
TEST(ArxmlEcuReader, InstanceChildrenAndTheirLines)
{
    // The log is the complete expected log, so an empty string demands that nothing was reported.
    // Both flags are given in every row, which also shows that reading one leaves the other alone.
    struct Case {
        const char* name;
        std::string children;
        std::string log;
        bool sleep;
        bool wakeUp;
    };
    // Boolean text is matched by case: "true" sets the flag, while "TRUE" and "yes" leave it false
    // and are logged with value, tag and ECU name. The last row holds the release 3 group tag,
    // which a release 4 file may carry without any log line.
    const Case cases[] = {
        {"unknown child", "<ECU-TASK-PROXY-REFS/>", "Unknown property: ECU-TASK-PROXY-REFS of ecu: E.\r\n", false, false},
        {"sleep TRUE", "<SLEEP-MODE-SUPPORTED>TRUE</SLEEP-MODE-SUPPORTED>",
         "Value: TRUE is not convertible to bool! Unknown value: TRUE of SLEEP-MODE-SUPPORTED tag for ecu: E.\r\n",
         false, false},
        {"sleep true", "<SLEEP-MODE-SUPPORTED>true</SLEEP-MODE-SUPPORTED>", "", true, false},
        {"wake-up yes", "<WAKE-UP-OVER-BUS-SUPPORTED>yes</WAKE-UP-OVER-BUS-SUPPORTED>",
         "Value: yes is not convertible to bool! Unknown value: yes of WAKE-UP-OVER-BUS-SUPPORTED tag for ecu: E.\r\n",
         false, false},
        {"wake-up true", "<WAKE-UP-OVER-BUS-SUPPORTED>true</WAKE-UP-OVER-BUS-SUPPORTED>", "", false, true},
        {"ignored children", "<ADMIN-DATA/><ASSOCIATED-I-PDU-GROUP-REFS/>", "", false, false},
    };
    for (const Case& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same assertions.
        SCOPED_TRACE(c.name);
        OneEcu loaded(WithChildren(c.children));
        ASSERT_NE(loaded.ecu, nullptr);
        EXPECT_EQ(loaded.Log(), c.log);
        EXPECT_EQ(loaded.ecu->IsSleepModeSupported(), c.sleep);
        EXPECT_EQ(loaded.ecu->IsWakeUpOverBusSupported(), c.wakeUp);
    }
}

TEST(ArxmlEcuReader, NamesDescriptionAndAddress)
{
    OneEcu loaded(WithChildren("<LONG-NAME><L-4 L=\"EN\">Engine</L-4></LONG-NAME>"
                               "<DESC><L-2 L=\"EN\">Engine control</L-2></DESC>"
                               "<DIAGNOSTIC-ADDRESS>0x10</DIAGNOSTIC-ADDRESS>"));
    ASSERT_NE(loaded.ecu, nullptr);
    EXPECT_STREQ(loaded.ecu->GetName(), "E");
    // Only the element's own text counts, not its language entries.
    EXPECT_STREQ(loaded.ecu->GetLongName(), "");
    EXPECT_STREQ(loaded.ecu->GetDescription(), "");
    // The address is read with its hexadecimal prefix: 0x10 is 1 * 16 + 0 = 16. A purely decimal
    // reading would stop at the x and give 0.
    EXPECT_EQ(loaded.ecu->GetDiagnosticAddress(), 16u);
    EXPECT_EQ(loaded.Log(), "");
}

// Wraps the requirements in the nesting of a CAN controller. The wakeUp text sits one level
// further out, directly in the conditional element beside the attributes, and adds nothing when it
// is empty.
std::string CanController(const std::string& requirements, const std::string& wakeUp = "")
{
    return "<CAN-COMMUNICATION-CONTROLLER-VARIANTS><CAN-COMMUNICATION-CONTROLLER-CONDITIONAL>" + wakeUp +
           "<CAN-CONTROLLER-ATTRIBUTES><CAN-CONTROLLER-CONFIGURATION-REQUIREMENTS>" + requirements +
           "</CAN-CONTROLLER-CONFIGURATION-REQUIREMENTS></CAN-CONTROLLER-ATTRIBUTES>"
           "</CAN-COMMUNICATION-CONTROLLER-CONDITIONAL></CAN-COMMUNICATION-CONTROLLER-VARIANTS>";
}

// Each value differs from the others, so a getter that returns a neighbour's value fails.
// MIN-SAMPLE-POINT is deliberately not a number, to show what unreadable text turns into.
const std::string kClassicRequirements = "<MAX-NUMBER-OF-TIME-QUANTA-PER-BIT>20</MAX-NUMBER-OF-TIME-QUANTA-PER-BIT>"
                                         "<MAX-SAMPLE-POINT>0.875</MAX-SAMPLE-POINT>"
                                         "<MAX-SYNC-JUMP-WIDTH>0.25</MAX-SYNC-JUMP-WIDTH>"
                                         "<MIN-NUMBER-OF-TIME-QUANTA-PER-BIT>8</MIN-NUMBER-OF-TIME-QUANTA-PER-BIT>"
                                         "<MIN-SAMPLE-POINT>n/a</MIN-SAMPLE-POINT>"
                                         "<MIN-SYNC-JUMP-WIDTH>0.125</MIN-SYNC-JUMP-WIDTH>";

// Without an FD element the classic values are filled in, and the FD getters that are checked keep
// zero or false.
TEST(ArxmlEcuReader, ClassicCanControllerWithoutFd)
{
    EcuSpec spec = WithChildren("");
    spec.controllerContent = CanController(kClassicRequirements);
    OneEcu loaded(spec);
    ASSERT_NE(loaded.ecu, nullptr);
    const IArxmlEcu& ecu = *loaded.ecu;
    EXPECT_EQ(ecu.GetCanMaxNumberOfTimeQuantaPerBit(), 20u);
    EXPECT_FLOAT_EQ(ecu.GetCanMaxSamplePoint(), 0.875f);
    EXPECT_FLOAT_EQ(ecu.GetCanMaxSyncJumpWidth(), 0.25f);
    EXPECT_EQ(ecu.GetCanMinNumberOfTimeQuantaPerBit(), 8u);
    // The text "n/a" reads as zero, and the empty log at the end shows that this goes unreported,
    // unlike a bad boolean. Zero is exact in a float, so plain equality will do.
    EXPECT_EQ(ecu.GetCanMinSamplePoint(), 0.0f);
    EXPECT_FLOAT_EQ(ecu.GetCanMinSyncJumpWidth(), 0.125f);
    EXPECT_FALSE(ecu.IsCanFdSupported());
    EXPECT_EQ(ecu.GetCanFdMaxNumberOfTimeQuantaPerBit(), 0u);
    EXPECT_EQ(ecu.GetCanFdMaxSamplePoint(), 0.0f);
    EXPECT_EQ(ecu.GetCanFdMinTrcvDelayCompensationOffset(), 0.0f);
    EXPECT_FALSE(ecu.IsCanFdTxBitRateSwitch());
    EXPECT_EQ(loaded.Log(), "");
}

TEST(ArxmlEcuReader, CanFdRequirements)
{
    EcuSpec spec = WithChildren("");
    // The FD block comes first and repeats tag names of the classic block, such as
    // MAX-NUMBER-OF-TIME-QUANTA-PER-BIT with 40 against 20. A reader that searched too deep for
    // the classic value would meet the 40 first.
    spec.controllerContent = CanController(
        "<CAN-CONTROLLER-FD-REQUIREMENTS><MAX-NUMBER-OF-TIME-QUANTA-PER-BIT>40</MAX-NUMBER-OF-TIME-QUANTA-PER-BIT>"
        "<MAX-SAMPLE-POINT>0.8</MAX-SAMPLE-POINT><MAX-TRCV-DELAY-COMPENSATION-OFFSET>2.5"
        "</MAX-TRCV-DELAY-COMPENSATION-OFFSET><MIN-NUMBER-OF-TIME-QUANTA-PER-BIT>10</MIN-NUMBER-OF-TIME-QUANTA-PER-BIT>"
        "<TX-BIT-RATE-SWITCH>true</TX-BIT-RATE-SWITCH></CAN-CONTROLLER-FD-REQUIREMENTS>" +
            kClassicRequirements,
        "<WAKE-UP-OVER-CONTROLLER-SUPPORTED>true</WAKE-UP-OVER-CONTROLLER-SUPPORTED>");
    OneEcu loaded(spec);
    ASSERT_NE(loaded.ecu, nullptr);
    const IArxmlEcu& ecu = *loaded.ecu;
    // No element in the text states FD support as such; the flag follows from the FD requirements
    // being there.
    EXPECT_TRUE(ecu.IsCanFdSupported());
    EXPECT_EQ(ecu.GetCanFdMaxNumberOfTimeQuantaPerBit(), 40u);
    EXPECT_FLOAT_EQ(ecu.GetCanFdMaxSamplePoint(), 0.8f);
    EXPECT_FLOAT_EQ(ecu.GetCanFdMaxTrcvDelayCompensationOffset(), 2.5f);
    EXPECT_EQ(ecu.GetCanFdMinNumberOfTimeQuantaPerBit(), 10u);
    EXPECT_TRUE(ecu.IsCanFdTxBitRateSwitch());
    EXPECT_TRUE(ecu.IsCanWakeUpOverControllerSupported());
    // The classic value is still 20, not the 40 of the FD block nested beside it.
    EXPECT_EQ(ecu.GetCanMaxNumberOfTimeQuantaPerBit(), 20u);
}

// The digit 1 is refused like any other text that is not a known boolean word. The flag keeps its
// false, and the log names the tag and the ECU.
TEST(ArxmlEcuReader, UnknownWakeUpOverControllerTextIsLoggedAndLeavesTheFlag)
{
    EcuSpec spec = WithChildren("");
    spec.controllerContent =
        CanController("", "<WAKE-UP-OVER-CONTROLLER-SUPPORTED>1</WAKE-UP-OVER-CONTROLLER-SUPPORTED>");
    OneEcu loaded(spec);
    ASSERT_NE(loaded.ecu, nullptr);
    EXPECT_FALSE(loaded.ecu->IsCanWakeUpOverControllerSupported());
    EXPECT_EQ(loaded.Log(), "Value: 1 is not convertible to bool! Unknown value: 1 of "
                            "WAKE-UP-OVER-CONTROLLER-SUPPORTED tag for ecu: E.\r\n");
}

// The master flag is what separates the releases here: the protocol version and both time values
// are expected from the same controller text in either one.
TEST(ArxmlEcuReader, LinMasterOnlyInReleaseFour)
{
    for (const bool release4 : {true, false}) {
        SCOPED_TRACE(release4 ? "release 4" : "release 3");
        EcuSpec spec = WithChildren("");
        // The controller tag has to be changed together with the cluster tag passed below, so that
        // a LIN controller sits in a LIN cluster.
        spec.controllerTag = "LIN-MASTER";
        spec.controllerContent = "<LIN-MASTER-VARIANTS><LIN-MASTER-CONDITIONAL><PROTOCOL-VERSION>2.1</PROTOCOL-VERSION>"
                                 "<TIME-BASE>5</TIME-BASE><TIME-BASE-JITTER>0.1</TIME-BASE-JITTER>"
                                 "</LIN-MASTER-CONDITIONAL></LIN-MASTER-VARIANTS>";
        OneEcu loaded(spec, release4, "LIN-CLUSTER");
        ASSERT_NE(loaded.ecu, nullptr);
        // The loop variable is itself the expected value: true for release 4, false for release 3.
        EXPECT_EQ(loaded.ecu->IsLinMaster(), release4);
        EXPECT_STREQ(loaded.ecu->GetLinProtocolVersion(), "2.1");
        EXPECT_FLOAT_EQ(loaded.ecu->GetLinTimeBase(), 5.0f);
        EXPECT_FLOAT_EQ(loaded.ecu->GetLinTimeBaseJitter(), 0.1f);
        EXPECT_EQ(loaded.ecu->GetClusterType(), ArxmlClusterType::Lin);
    }
}

// ---- PDU groups ---------------------------------------------------------------

std::string Group4(const std::string& name, const std::string& content, const std::vector<std::string>& pdus)
{
    // Release 4 wraps each PDU reference in a conditional element of its own. The path is fixed to
    // /PDU/, so a name that is not in that package yields a reference without a target.
    std::string entries;
    for (const std::string& pdu : pdus) {
        entries += "<I-SIGNAL-I-PDU-REF-CONDITIONAL>" + Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/" + pdu) +
                   "</I-SIGNAL-I-PDU-REF-CONDITIONAL>";
    }
    // The caller's direction and mode elements are placed before the PDU list; empty content
    // leaves a group that states neither.
    return Named("I-SIGNAL-I-PDU-GROUP", name, content + "<I-SIGNAL-I-PDUS>" + entries + "</I-SIGNAL-I-PDUS>");
}

// Collects the names in the group's own order, so that one comparison checks count, order and
// identity.
std::vector<std::string> GroupPdus(const IArxmlPduGroup& group)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < group.GetPduCount(); ++i) {
        names.emplace_back(group.GetPdu(i)->GetName());
    }
    return names;
}

TEST(ArxmlPduGroupReader, DirectionsModesAndTheirLines)
{
    // The code and its text are listed separately because the group offers both; for Undefined the
    // text is empty, not null.
    struct Case {
        const char* name;
        std::string content;
        ArxmlCommunicationDirection direction;
        const char* directionText;
        ArxmlCommunicationMode mode;
        const char* modeText;
        std::string log;
    };
    const std::string normal = "<COMMUNICATION-MODE>Normal</COMMUNICATION-MODE>";
    // The words in the file are case-sensitive: "OUT" gives Out, while "out" is logged and stays
    // Undefined, although "out" is exactly what the getter returns as text. An unknown mode is
    // logged too and leaves the direction read before it intact.
    const Case cases[] = {
        {"out normal", "<COMMUNICATION-DIRECTION>OUT</COMMUNICATION-DIRECTION>" + normal,
         ArxmlCommunicationDirection::Out, "out", ArxmlCommunicationMode::Normal, "normal", ""},
        {"in measurement",
         "<COMMUNICATION-DIRECTION>IN</COMMUNICATION-DIRECTION><COMMUNICATION-MODE>Measurement</COMMUNICATION-MODE>",
         ArxmlCommunicationDirection::In, "in", ArxmlCommunicationMode::Measurement, "measurement", ""},
        {"lower case", "<COMMUNICATION-DIRECTION>out</COMMUNICATION-DIRECTION>" + normal,
         ArxmlCommunicationDirection::Undefined, "", ArxmlCommunicationMode::Normal, "normal",
         "Unknown communication direction: out for pdu group: G.\r\n"},
        // The mode is optional in the schema: only the direction is missed.
        {"missing", "", ArxmlCommunicationDirection::Undefined, "", ArxmlCommunicationMode::Undefined, "",
         "Communication direction not defined for pdu group: G.\r\n"},
        {"unknown mode", "<COMMUNICATION-DIRECTION>IN</COMMUNICATION-DIRECTION><COMMUNICATION-MODE>Fast"
                         "</COMMUNICATION-MODE>",
         ArxmlCommunicationDirection::In, "in", ArxmlCommunicationMode::Undefined, "",
         "Unknown communication mode: Fast for pdu group: G.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The group is reached through the ECU's reference to /Groups/G, so the package name and
        // the group name below must match that path. P2 exists in the file but is not referenced,
        // which shows that a group lists its own references and not the whole package.
        OneEcu loaded(WithChildren("<ASSOCIATED-COM-I-PDU-GROUP-REFS>" +
                                   Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", "/Groups/G") +
                                   "</ASSOCIATED-COM-I-PDU-GROUP-REFS>"),
                      true, "CAN-CLUSTER", Package("Groups", Group4("G", c.content, {"P1", "P3"})));
        ASSERT_NE(loaded.ecu, nullptr);
        // Must stop the test on failure, because the next line dereferences the first group.
        ASSERT_EQ(loaded.ecu->GetPduGroupCount(), 1u);
        const IArxmlPduGroup& group = *loaded.ecu->GetPduGroup(0);
        EXPECT_STREQ(group.GetName(), "G");
        EXPECT_EQ(group.GetCommunicationDirection(), c.direction);
        EXPECT_STREQ(group.GetCommunicationDirectionText(), c.directionText);
        EXPECT_EQ(group.GetCommunicationMode(), c.mode);
        EXPECT_STREQ(group.GetCommunicationModeText(), c.modeText);
        EXPECT_EQ(GroupPdus(group), (std::vector<std::string>{"P1", "P3"}));
        EXPECT_EQ(loaded.Log(), c.log);
    }
}

TEST(ArxmlPduGroupReader, PduTheFileDoesNotHoldIsLeftOutSilently)
{
    const std::string full = "<COMMUNICATION-DIRECTION>OUT</COMMUNICATION-DIRECTION>"
                             "<COMMUNICATION-MODE>Normal</COMMUNICATION-MODE>";
    // A PDU named Elsewhere is in the document, but inside another package, while Group4 refers to
    // /PDU/Elsewhere. A look-up by bare name would find it and break the expected count of zero.
    OneEcu loaded(WithChildren("<ASSOCIATED-COM-I-PDU-GROUP-REFS>" +
                               Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", "/Groups/G") +
                               "</ASSOCIATED-COM-I-PDU-GROUP-REFS>"),
                  true, "CAN-CLUSTER",
                  Package("Groups", Group4("G", full, {"Elsewhere"})) +
                      Package("Other", "<X-CONTAINER>" + Pdu4("Elsewhere") + "</X-CONTAINER>"));
    ASSERT_NE(loaded.ecu, nullptr);
    // The group itself survives a reference that leads nowhere; it merely ends up with no PDUs.
    ASSERT_EQ(loaded.ecu->GetPduGroupCount(), 1u);
    EXPECT_EQ(loaded.ecu->GetPduGroup(0)->GetPduCount(), 0u);
    EXPECT_EQ(loaded.Log(), "");
}

TEST(ArxmlPduGroupReader, ReleaseThreeGroupsListEachReferencedPdu)
{
    // Release 3 lists the references directly, without the conditional wrapper of Group4, and
    // points into /PDUS.
    const std::string group =
        Named("I-PDU-GROUP", "G",
              "<COMMUNICATION-DIRECTION>IN</COMMUNICATION-DIRECTION><COMMUNICATION-MODE>Normal</COMMUNICATION-MODE>"
              "<I-PDU-REFS>" +
                  Ref("I-PDU-REF", "SIGNAL-I-PDU", "/PDUS/P1") + Ref("I-PDU-REF", "SIGNAL-I-PDU", "/PDUS/P2") +
                  Ref("I-PDU-REF", "SIGNAL-I-PDU", "/PDUS/P3") + "</I-PDU-REFS>");
    // The release 3 tags lack the COM part of the name; the false argument selects the matching
    // document layout.
    OneEcu loaded(WithChildren("<ASSOCIATED-I-PDU-GROUP-REFS>" +
                               Ref("ASSOCIATED-I-PDU-GROUP-REF", "I-PDU-GROUP", "/Groups/G") +
                               "</ASSOCIATED-I-PDU-GROUP-REFS>"),
                  false, "CAN-CLUSTER", Package("Groups", group));
    ASSERT_NE(loaded.ecu, nullptr);
    ASSERT_EQ(loaded.ecu->GetPduGroupCount(), 1u);
    EXPECT_EQ(GroupPdus(*loaded.ecu->GetPduGroup(0)), (std::vector<std::string>{"P1", "P2", "P3"}));
    EXPECT_EQ(loaded.Log(), "");
}

// The mirror of the ignored tag in release 4: here the newer tag in an older file does get a log
// line.
TEST(ArxmlPduGroupReader, ComGroupReferencesInReleaseThreeAreLogged)
{
    // The element is empty, so the line is caused by the tag itself and not by a reference inside
    // it.
    OneEcu loaded(WithChildren("<ASSOCIATED-COM-I-PDU-GROUP-REFS/>"), false);
    ASSERT_NE(loaded.ecu, nullptr);
    EXPECT_EQ(loaded.ecu->GetPduGroupCount(), 0u);
    EXPECT_EQ(loaded.Log(),
              "ASSOCIATED-COM-I-PDU-GROUP-REFS arxml tag should be for autosar major version >= 4. Ecu: E.\r\n");
}

} // namespace
