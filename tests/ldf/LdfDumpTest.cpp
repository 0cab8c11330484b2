// The text dump of an LDF file: its unconditional frames, their signals and
// the encodings of the signals.
#include "ldf/NetConfigLdfFile.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ldftest::Lines;

TEST(LdfDump, FramesSignalsAndEncodings)
{
    // The fixture puts the cases the dump must tell apart side by side: a frame with no signals
    // (Cmd), two signals with an encoding, one without (Code), and physical, logical, bcd and
    // ascii rows together in SpeedEnc. E1 is an event-triggered frame, so it must leave no trace
    // in the expected text.
    const std::string text = Lines({
        "LIN_protocol_version = \"2.1\";",
        "Nodes {",
        "  Master: M, 5 ms, 0.1 ms;",
        "  Slaves: Slave1;",
        "}",
        "Signals {",
        "  Speed: 8, 0, Slave1, M;",
        "  Mode: 2, 0, Slave1, M;",
        "  Code: 4, 0, Slave1, M;",
        "}",
        "Frames {",
        "  Cmd: 0x3C, M, 8 {",
        "  }",
        "  State: 0x21, Slave1, 2 {",
        "    Speed, 0;",
        "    Mode, 8;",
        "    Code, 12;",
        "  }",
        "}",
        "Event_triggered_frames {",
        "  E1: 0x3A, State;",
        "}",
        "Signal_encoding_types {",
        "  SpeedEnc {",
        "    physical_value, 0, 254, 0.5, 0, \"km/h\";",
        "    logical_value, 255, \"invalid\";",
        "    bcd_value;",
        "    ascii_value;",
        "  }",
        "  ModeEnc {",
        "    logical_value, 0, \"off\";",
        "  }",
        "}",
        "Signal_representation {",
        "  SpeedEnc: Speed;",
        "  ModeEnc: Mode;",
        "}",
    });
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(text)) << file.GetLog();
    // Identifiers are printed in decimal: 0x3C becomes 60 and 0x21 becomes 33. A physical row
    // shows its range and unit but neither its scale 0.5 nor its offset 0. Code has no
    // representation, yet its "Encoding: " heading stays, trailing space included, with nothing
    // below it.
    const std::string expected = "Msg[0]: Cmd\n"
                                 "\tID: 60\n"
                                 "\tByte length: 8\n"
                                 "\tSender: M\n"
                                 "\tSignals:\n"
                                 "Msg[1]: State\n"
                                 "\tID: 33\n"
                                 "\tByte length: 2\n"
                                 "\tSender: Slave1\n"
                                 "\tSignals:\n"
                                 "\t\tSignal[0]: Speed\n"
                                 "\t\t\tBit length: 8\n"
                                 "\t\t\tBit offset: 0\n"
                                 "\t\t\tEncoding: \n"
                                 "\t\t\t\tName: SpeedEnc\n"
                                 "\t\t\t\t[0..254] km/h\n"
                                 "\t\t\t\t[255] invalid\n"
                                 "\t\t\t\tbcd value\n"
                                 "\t\t\t\tascii value\n"
                                 "\t\tSignal[1]: Mode\n"
                                 "\t\t\tBit length: 2\n"
                                 "\t\t\tBit offset: 8\n"
                                 "\t\t\tEncoding: \n"
                                 "\t\t\t\tName: ModeEnc\n"
                                 "\t\t\t\t[0] off\n"
                                 "\t\tSignal[2]: Code\n"
                                 "\t\t\tBit length: 4\n"
                                 "\t\t\tBit offset: 12\n"
                                 "\t\t\tEncoding: \n";
    EXPECT_EQ(file.Dump(), expected);
    EXPECT_EQ(file.Dump(), expected) << "each call starts from an empty text";
}

// Nobody is not declared as a node, and the load still succeeds: the frame is simply left without
// a publisher.
TEST(LdfDump, FrameWithoutPublisherOrSignals)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"Frames {", "  Cmd: 0x3C, Nobody, 8 {", "  }", "}"})));
    // The sender line is dropped as a whole instead of standing empty, while the "Signals:"
    // heading is printed even with nothing to list.
    EXPECT_STREQ(file.Dump(), "Msg[0]: Cmd\n\tID: 60\n\tByte length: 8\n\tSignals:\n");
}

// A file that loads but has no frame must give an empty string and not a null pointer, since
// EXPECT_STREQ treats the two as different.
TEST(LdfDump, FileWithoutUnconditionalFrames)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "}"})));
    EXPECT_STREQ(file.Dump(), "");
}

} // namespace
