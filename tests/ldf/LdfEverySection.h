// An LDF file with every section kind once, line by line: the fixture of the
// LDF conformance suite and of the failed loads into a network configuration.
// The expected logs of the latter name its line numbers.
#pragma once

#include <string>

namespace ldftest {

inline constexpr const char* kEverySectionLines[] = {
    "LIN_description_file;",
    "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";",
    "LIN_speed = 19.2 kbps;",
    "Nodes { Master: M, 5 ms, 0.1 ms; Slaves: S1, S2; }",
    "composite { configuration C { S1 { S2 } } }",
    "Signals { A: 8, 0, S1, M, S2; B: 4, {1, 2}, M, S1; R: 1, 0, S1, M; }",
    "Diagnostic_signals { MasterReqB0: 8, 0; SlaveRespB0: 8, 0; }",
    "Frames { F1: 0x10, S1, 2 { A, 0; R, 8; } F2: 0x11, M, 1 { B, 0; } }",
    "Sporadic_frames { SP: F2; }",
    "Event_triggered_frames { ET: 0x3A, F1; }",
    "Diagnostic_frames { MasterReq: 0x3C { MasterReqB0, 0; } SlaveResp: 0x3D { SlaveRespB0, 0; } }",
    ("Node_attributes { S1 { LIN_protocol = \"2.1\"; configured_NAD = 0x02; product_id = 0x1E, 0x01; "
     "response_error = R; P2_min = 50 ms; configurable_frames { F1; F2; } } }"),
    "Schedule_tables { T { F1 delay 10 ms; AssignNAD { S1 } delay 20 ms; } }",
    "Signal_groups { G: 16 { A, 0; } }",
    "Signal_encoding_types { E { logical_value, 0, \"Off\"; physical_value, 1, 254, 0.5, 1, \"V\"; } }",
    "Signal_representation { E: A; }",
};

// The file's text, one line end after each line.
inline std::string EverySectionText()
{
    std::string text;
    for (const char* line : kEverySectionLines) {
        text += std::string(line) + "\n";
    }
    return text;
}

} // namespace ldftest
