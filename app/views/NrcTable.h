// The negative response codes of UDS: one row per response code 0x00 to
// 0xFF with its name and a description of when an ECU answers with it, and
// the runs of consecutive codes that share a name, as the code tree groups
// them. No widget is involved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct NrcRow {
    uint32_t code = 0;
    std::string name;
    std::string description;
};

// A maximal sequence of consecutive codes with the same name; first == last
// for a code that stands alone.
struct NrcRun {
    size_t first = 0;
    size_t last = 0;
};

class NrcTable {
public:
    static constexpr size_t RowCount = 256;

    // Row i for response code i; the table is made once, on first use.
    static const std::vector<NrcRow>& Rows();

    // The runs in code order.
    static std::vector<NrcRun> Runs();

    // "0x%02X" of a code ("0x7F").
    static std::string CodeText(uint32_t code);

    // The code of a single run, else the first code, " - " and the last
    // ("0x01 - 0x0F").
    static std::string RunText(const NrcRun& run);
};
