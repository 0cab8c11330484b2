// The benchmarks' own large ARXML network: blocks of computation methods,
// data constraints, system signals, I-SIGNALs and CAN frames, all PDUs in
// one package "PDU" and a CAN cluster in a package "Cluster", so that the
// PDU and cluster readers have work; and a network of many PDUs on one
// cluster. Written at bench time, never committed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace benchgen {

// Writes indented XML line by line through a memory buffer to a file. Open, Close and Leaf build
// the tags and pass them to Line, which indents by the current depth and counts the bytes. Tags,
// attributes and texts go out exactly as given, so callers escape special characters themselves
// and pair each Open with a Close.
class ArxmlNetworkWriter {
public:
    // The writer borrows the file and never closes it; the caller must keep it open until the
    // writer is gone.
    explicit ArxmlNetworkWriter(FILE* out) : out_(out) {}
    // Writes what is left in the buffer, but the result is lost here; a caller who needs it calls
    // Flush first.
    ~ArxmlNetworkWriter() { Flush(); }
    // A copy would hold the same buffered text and write it a second time.
    ArxmlNetworkWriter(const ArxmlNetworkWriter&) = delete;
    ArxmlNetworkWriter& operator=(const ArxmlNetworkWriter&) = delete;

    // Counts the text still in the buffer too, so WriteArxmlNetwork can steer by it without
    // flushing.
    uint64_t Bytes() const { return bytes_; }

    void Line(const std::string& text)
    {
        buffer_.append(2 * depth_, ' ');
        buffer_ += text;
        buffer_ += '\n';
        // Indentation, text and line end: "<A>" at depth 3 counts 6 + 3 + 1 = 10 bytes.
        bytes_ += 2 * depth_ + text.size() + 1;
        // Writing out only past 1 MiB keeps the number of fwrite calls small.
        if (buffer_.size() > (1u << 20)) {
            Flush();
        }
    }
    void Open(const std::string& tag, const std::string& attributes = "")
    {
        // The attributes follow the tag name directly, so a caller's attribute text must begin
        // with a blank.
        Line("<" + tag + attributes + ">");
        ++depth_;
    }
    void Close(const std::string& tag)
    {
        // The depth drops before the line is written, which puts the end tag under its start tag.
        // The depth is unsigned, so a Close without its Open would wrap around to a huge
        // indentation.
        --depth_;
        Line("</" + tag + ">");
    }
    void Leaf(const std::string& tag, const std::string& text, const std::string& attributes = "")
    {
        Line("<" + tag + attributes + ">" + text + "</" + tag + ">");
    }
    bool Flush()
    {
        // An empty buffer counts as success and makes no call.
        const bool written = buffer_.empty() || std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size();
        // The buffer is emptied even after a failed write, so a later Flush does not try the same
        // text again.
        buffer_.clear();
        return written;
    }

private:
    FILE* out_;
    std::string buffer_;
    uint64_t bytes_ = 0;
    size_t depth_ = 0;
};

// A fixed-seed generator, so that every run writes the same file.
class Random {
public:
    uint32_t Next()
    {
        // A linear congruential step; the unsigned product wraps at 64 bits by design of the
        // method.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The upper bits of such a generator vary better than the lower ones. A shift by 33 leaves
        // 31 bits, so the result is below 2^31.
        return static_cast<uint32_t>(state_ >> 33);
    }
    // The bound must not be 0; Below(5) gives 0 to 4.
    uint32_t Below(uint32_t bound) { return Next() % bound; }
    std::string Uuid()
    {
        // The text takes 32 hex digits and 4 hyphens, 36 characters, plus the terminating zero.
        // Each call draws six numbers, so an added or removed Uuid shifts all random values after
        // it.
        char text[40];
        std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", Next(), Next() & 0xFFFF, Next() & 0xFFFF,
                      Next() & 0xFFFF, Next() & 0xFFFF, Next());
        return text;
    }

private:
    uint64_t state_ = 0x853C49E6748FEA9Bull;
};

inline const char* Word(Random& random)
{
    static const char* const words[] = {"Engine", "Brake", "Steer", "Wheel", "Door", "Light", "Battery", "Gear",
                                        "Speed", "Torque", "Temp", "Press", "Status", "Req", "Ack", "Fan"};
    // The bound comes from the array itself, so words can be added without changing a count.
    return words[random.Below(sizeof words / sizeof words[0])];
}

// Must stay a multiple of kSignalsPerPdu, so that the PDUs use up the signals of a block: 400 / 8
// gives 50 PDUs.
constexpr int kSignalsPerBlock = 400;
constexpr int kSignalsPerPdu = 8;

// Writes five packages for one block: computation methods, data constraints, system signals,
// I-SIGNALs and frames. They refer to each other by paths made from the block and item number, so
// a name changed in one place must change in each reference to it. The frames point to PDUs which
// WritePdus writes later, under the same numbers.
inline void WriteBlock(ArxmlNetworkWriter& w, Random& random, int block)
{
    const std::string b = "B" + std::to_string(block);
    // The text begins with a blank because Open adds it directly after the tag name.
    auto uuid = [&random] { return " UUID=\"" + random.Uuid() + "\""; };
    w.Open("AR-PACKAGE", uuid());
    w.Leaf("SHORT-NAME", "CompuMethods_" + b);
    w.Open("ELEMENTS");
    for (int i = 0; i < kSignalsPerBlock; ++i) {
        const std::string n = b + "_" + std::to_string(i);
        w.Open("COMPU-METHOD", uuid());
        w.Leaf("SHORT-NAME", "CM_" + n);
        // Every third method is a text table and the others are linear, so that a reader meets
        // both forms.
        const bool table = i % 3 == 0;
        w.Leaf("CATEGORY", table ? "TEXTTABLE" : "LINEAR");
        w.Open("COMPU-INTERNAL-TO-PHYS");
        w.Open("COMPU-SCALES");
        if (table) {
            // Two to six entries, with the values counting up from 0.
            const int count = 2 + static_cast<int>(random.Below(5));
            for (int v = 0; v < count; ++v) {
                const std::string value = std::to_string(v);
                w.Open("COMPU-SCALE");
                // Equal closed limits make a scale cover exactly one value.
                w.Leaf("LOWER-LIMIT", value, " INTERVAL-TYPE=\"CLOSED\"");
                w.Leaf("UPPER-LIMIT", value, " INTERVAL-TYPE=\"CLOSED\"");
                w.Open("COMPU-CONST");
                // Leaf does not escape, so the entities are spelled out here; a reader gets a text
                // such as "Fan_0 & state <0>" and has to decode them.
                w.Leaf("VT", std::string(Word(random)) + "_" + value + " &amp; state &lt;" + value + "&gt;");
                w.Close("COMPU-CONST");
                w.Close("COMPU-SCALE");
            }
        } else {
            w.Open("COMPU-SCALE");
            w.Open("COMPU-RATIONAL-COEFFS");
            w.Open("COMPU-NUMERATOR");
            // In ARXML the numerator lists the coefficients by rising power, so the offset comes
            // first and the factor second. With -40 and 0.5 over the denominator 1, an internal
            // value of 100 means -40 + 0.5 * 100 = 10.
            w.Leaf("V", random.Below(2) ? "0" : "-40");
            w.Leaf("V", random.Below(2) ? "0.5" : "0.01");
            w.Close("COMPU-NUMERATOR");
            w.Open("COMPU-DENOMINATOR");
            w.Leaf("V", "1");
            w.Close("COMPU-DENOMINATOR");
            w.Close("COMPU-RATIONAL-COEFFS");
            w.Close("COMPU-SCALE");
        }
        w.Close("COMPU-SCALES");
        w.Close("COMPU-INTERNAL-TO-PHYS");
        w.Close("COMPU-METHOD");
    }
    w.Close("ELEMENTS");
    w.Close("AR-PACKAGE");

    w.Open("AR-PACKAGE", uuid());
    w.Leaf("SHORT-NAME", "DataConstrs_" + b);
    w.Open("ELEMENTS");
    // Four signals share one constraint, which gives 100 per block; i / 4 numbers them without
    // gaps from 0 to 99.
    for (int i = 0; i < kSignalsPerBlock; i += 4) {
        w.Open("DATA-CONSTR", uuid());
        w.Leaf("SHORT-NAME", "DC_" + b + "_" + std::to_string(i / 4));
        w.Open("DATA-CONSTR-RULES");
        w.Open("DATA-CONSTR-RULE");
        w.Open("PHYS-CONSTRS");
        // As i advances by 4, the lower limit alternates between -40 and 0.
        w.Leaf("LOWER-LIMIT", i % 8 == 0 ? "-40" : "0", " INTERVAL-TYPE=\"CLOSED\"");
        w.Leaf("UPPER-LIMIT", std::to_string(100 + i), " INTERVAL-TYPE=\"CLOSED\"");
        // The remainder stays below the 16 units that WriteClusterAndUnits defines, so the
        // reference has a target.
        w.Leaf("UNIT-REF", "/Units/Unit_" + std::to_string(i % 16), " DEST=\"UNIT\"");
        w.Close("PHYS-CONSTRS");
        w.Close("DATA-CONSTR-RULE");
        w.Close("DATA-CONSTR-RULES");
        w.Close("DATA-CONSTR");
    }
    w.Close("ELEMENTS");
    w.Close("AR-PACKAGE");

    w.Open("AR-PACKAGE", uuid());
    w.Leaf("SHORT-NAME", "SystemSignals_" + b);
    w.Open("ELEMENTS");
    for (int i = 0; i < kSignalsPerBlock; ++i) {
        const std::string n = b + "_" + std::to_string(i);
        w.Open("SYSTEM-SIGNAL", uuid());
        w.Leaf("SHORT-NAME", "SysSig_" + n);
        w.Open("DESC");
        w.Leaf("L-2", "System signal " + std::to_string(i) + " of block " + std::to_string(block) + ": " +
                          Word(random) + " value",
               " L=\"EN\"");
        w.Close("DESC");
        w.Leaf("DYNAMIC-LENGTH", "false");
        w.Open("PHYSICAL-PROPS");
        w.Open("SW-DATA-DEF-PROPS-VARIANTS");
        w.Open("SW-DATA-DEF-PROPS-CONDITIONAL");
        // Signal 5 of block 0 refers to "/CompuMethods_B0/CM_B0_5", the method with its own
        // number.
        w.Leaf("COMPU-METHOD-REF", "/CompuMethods_" + b + "/CM_" + n, " DEST=\"COMPU-METHOD\"");
        // The same division as in the constraint names: signals 4 to 7 all refer to number 1.
        w.Leaf("DATA-CONSTR-REF", "/DataConstrs_" + b + "/DC_" + b + "_" + std::to_string(i / 4),
               " DEST=\"DATA-CONSTR\"");
        w.Close("SW-DATA-DEF-PROPS-CONDITIONAL");
        w.Close("SW-DATA-DEF-PROPS-VARIANTS");
        w.Close("PHYSICAL-PROPS");
        w.Close("SYSTEM-SIGNAL");
    }
    w.Close("ELEMENTS");
    w.Close("AR-PACKAGE");

    w.Open("AR-PACKAGE", uuid());
    w.Leaf("SHORT-NAME", "ISignals_" + b);
    w.Open("ELEMENTS");
    for (int i = 0; i < kSignalsPerBlock; ++i) {
        const std::string n = b + "_" + std::to_string(i);
        w.Open("I-SIGNAL", uuid());
        w.Leaf("SHORT-NAME", "ISig_" + n);
        w.Leaf("DATA-TYPE-POLICY", "LEGACY");
        w.Open("INIT-VALUE");
        w.Open("NUMERICAL-VALUE-SPECIFICATION");
        w.Leaf("VALUE", "0");
        w.Close("NUMERICAL-VALUE-SPECIFICATION");
        w.Close("INIT-VALUE");
        // A length of 1 to 16 bits.
        w.Leaf("LENGTH", std::to_string(1 + random.Below(16)));
        // Each I-SIGNAL has the system signal of the same number as its partner.
        w.Leaf("SYSTEM-SIGNAL-REF", "/SystemSignals_" + b + "/SysSig_" + n, " DEST=\"SYSTEM-SIGNAL\"");
        w.Close("I-SIGNAL");
    }
    w.Close("ELEMENTS");
    w.Close("AR-PACKAGE");

    w.Open("AR-PACKAGE", uuid());
    w.Leaf("SHORT-NAME", "Frames_" + b);
    w.Open("ELEMENTS");
    // One frame for each PDU of the block, 50 in all, with the PDU's number in its name.
    for (int p = 0; p < kSignalsPerBlock / kSignalsPerPdu; ++p) {
        const std::string n = b + "_" + std::to_string(p);
        w.Open("CAN-FRAME", uuid());
        w.Leaf("SHORT-NAME", "Frame_" + n);
        w.Leaf("FRAME-LENGTH", "8");
        w.Open("PDU-TO-FRAME-MAPPINGS");
        w.Open("PDU-TO-FRAME-MAPPING", uuid());
        w.Leaf("SHORT-NAME", "PduMap_" + n);
        w.Leaf("PACKING-BYTE-ORDER", "MOST-SIGNIFICANT-BYTE-LAST");
        // The target lies in the common package "PDU", not in a package of this block, so a reader
        // meets the reference before the PDU itself.
        w.Leaf("PDU-REF", "/PDU/Pdu_" + n, " DEST=\"I-SIGNAL-I-PDU\"");
        w.Leaf("START-POSITION", "0");
        w.Close("PDU-TO-FRAME-MAPPING");
        w.Close("PDU-TO-FRAME-MAPPINGS");
        w.Close("CAN-FRAME");
    }
    w.Close("ELEMENTS");
    w.Close("AR-PACKAGE");
}

// Writes the PDUs of all blocks into one package. The blocks argument must be the number of blocks
// written with WriteBlock before, since the signal references here and the frames' PDU references
// there rely on the same numbering.
inline void WritePdus(ArxmlNetworkWriter& w, Random& random, int blocks)
{
    w.Open("AR-PACKAGE", " UUID=\"" + random.Uuid() + "\"");
    w.Leaf("SHORT-NAME", "PDU");
    w.Open("ELEMENTS");
    // Cycle times in seconds, as ARXML gives them: "0.01" is 10 ms.
    static const char* const periods[] = {"0.01", "0.02", "0.1", "0.5", "1"};
    for (int block = 0; block < blocks; ++block) {
        const std::string b = "B" + std::to_string(block);
        for (int p = 0; p < kSignalsPerBlock / kSignalsPerPdu; ++p) {
            w.Open("I-SIGNAL-I-PDU", " UUID=\"" + random.Uuid() + "\"");
            w.Leaf("SHORT-NAME", "Pdu_" + b + "_" + std::to_string(p));
            w.Leaf("LENGTH", "8");
            w.Open("I-SIGNAL-TO-PDU-MAPPINGS");
            for (int k = 0; k < kSignalsPerPdu; ++k) {
                // Gives each PDU its own eight signals: PDU 0 takes 0 to 7, and PDU 49 takes 392
                // to 399, the last of the block.
                const std::string n = b + "_" + std::to_string(p * kSignalsPerPdu + k);
                w.Open("I-SIGNAL-TO-I-PDU-MAPPING", " UUID=\"" + random.Uuid() + "\"");
                w.Leaf("SHORT-NAME", "Map_" + n);
                w.Leaf("I-SIGNAL-REF", "/ISignals_" + b + "/ISig_" + n, " DEST=\"I-SIGNAL\"");
                w.Leaf("PACKING-BYTE-ORDER", "MOST-SIGNIFICANT-BYTE-LAST");
                // Signals start on byte borders, at bits 0, 8 and so on to 56 in the 8-byte PDU.
                w.Leaf("START-POSITION", std::to_string(k * 8));
                w.Leaf("TRANSFER-PROPERTY", "TRIGGERED-ON-CHANGE");
                w.Close("I-SIGNAL-TO-I-PDU-MAPPING");
            }
            w.Close("I-SIGNAL-TO-PDU-MAPPINGS");
            w.Open("I-PDU-TIMING-SPECIFICATIONS");
            w.Open("I-PDU-TIMING");
            w.Open("TRANSMISSION-MODE-DECLARATION");
            w.Open("TRANSMISSION-MODE-TRUE-TIMING");
            w.Open("CYCLIC-TIMING");
            w.Open("TIME-PERIOD");
            // The bound is the number of entries in periods and must change with it.
            w.Leaf("VALUE", periods[random.Below(5)]);
            w.Close("TIME-PERIOD");
            w.Close("CYCLIC-TIMING");
            w.Close("TRANSMISSION-MODE-TRUE-TIMING");
            w.Close("TRANSMISSION-MODE-DECLARATION");
            w.Close("I-PDU-TIMING");
            w.Close("I-PDU-TIMING-SPECIFICATIONS");
            w.Close("I-SIGNAL-I-PDU");
        }
    }
    w.Close("ELEMENTS");
    w.Close("AR-PACKAGE");
}

// The PDU triggerings of the open CAN channel, "PT_<name>" for the PDU
// "/PDU/Pdu_<name>" of each of the count names nameOf gives, then the ends of
// the channel, its cluster and the cluster's package.
template <class NameOf>
void WritePduTriggeringsAndCloseCluster(ArxmlNetworkWriter& w, int count, const NameOf& nameOf)
{
    w.Open("PDU-TRIGGERINGS");
    for (int i = 0; i < count; ++i) {
        const std::string n = nameOf(i);
        w.Open("PDU-TRIGGERING");
        w.Leaf("SHORT-NAME", "PT_" + n);
        w.Leaf("I-PDU-REF", "/PDU/Pdu_" + n, " DEST=\"I-SIGNAL-I-PDU\"");
        w.Close("PDU-TRIGGERING");
    }
    w.Close("PDU-TRIGGERINGS");
    // Closes what the caller opened, innermost element first. The writer does not check names, so
    // a level added or removed by a caller must be matched here.
    for (const char* name : {"CAN-PHYSICAL-CHANNEL", "PHYSICAL-CHANNELS", "CAN-CLUSTER-CONDITIONAL",
                             "CAN-CLUSTER-VARIANTS", "CAN-CLUSTER", "ELEMENTS", "AR-PACKAGE"}) {
        w.Close(name);
    }
}

// Writes the units the constraints refer to, then the CAN cluster with its channel and frame
// triggerings. The call at the end closes the channel, the cluster and the package, so nothing is
// closed after it here.
inline void WriteClusterAndUnits(ArxmlNetworkWriter& w, Random& random, int blocks)
{
    w.Open("AR-PACKAGE");
    w.Leaf("SHORT-NAME", "Units");
    w.Open("ELEMENTS");
    for (int u = 0; u < 16; ++u) {
        w.Open("UNIT");
        w.Leaf("SHORT-NAME", "Unit_" + std::to_string(u));
        w.Leaf("DISPLAY-NAME", "u" + std::to_string(u));
        w.Close("UNIT");
    }
    w.Close("ELEMENTS");
    w.Close("AR-PACKAGE");

    w.Open("AR-PACKAGE");
    w.Leaf("SHORT-NAME", "Cluster");
    w.Open("ELEMENTS");
    w.Open("CAN-CLUSTER", " UUID=\"" + random.Uuid() + "\"");
    w.Leaf("SHORT-NAME", "CAN_Bus_1");
    w.Open("CAN-CLUSTER-VARIANTS");
    w.Open("CAN-CLUSTER-CONDITIONAL");
    w.Leaf("BAUDRATE", "500000");
    w.Open("PHYSICAL-CHANNELS");
    w.Open("CAN-PHYSICAL-CHANNEL");
    w.Leaf("SHORT-NAME", "CAN_Bus_1_Channel");
    w.Open("FRAME-TRIGGERINGS");
    const int perBlock = kSignalsPerBlock / kSignalsPerPdu;
    // At 50 frames a block, the limit of 2000 is reached with 40 blocks; frames of later blocks
    // exist but are not triggered.
    const int frames = blocks * perBlock < 2000 ? blocks * perBlock : 2000;
    for (int f = 0; f < frames; ++f) {
        // Turns the running number back into block and index: 73 gives "B1_23", the name
        // WriteBlock gave that frame.
        const std::string n = "B" + std::to_string(f / perBlock) + "_" + std::to_string(f % perBlock);
        w.Open("CAN-FRAME-TRIGGERING", " UUID=\"" + random.Uuid() + "\"");
        w.Leaf("SHORT-NAME", "FT_" + n);
        w.Leaf("FRAME-REF", "/Frames_B" + std::to_string(f / perBlock) + "/Frame_" + n, " DEST=\"CAN-FRAME\"");
        // Frames 0, 3, 6 and so on are extended, the others standard.
        w.Leaf("CAN-ADDRESSING-MODE", f % 3 ? "STANDARD" : "EXTENDED");
        // The running number keeps identifiers unique, and its largest value of 1999 still fits
        // the 11 bits (up to 2047) of a standard CAN identifier.
        w.Leaf("IDENTIFIER", std::to_string(f));
        w.Close("CAN-FRAME-TRIGGERING");
    }
    w.Close("FRAME-TRIGGERINGS");
    // Uses the same naming as the loop above, so each triggered frame has the triggering of its
    // PDU on the same channel.
    WritePduTriggeringsAndCloseCluster(w, frames, [perBlock](int f) {
        return "B" + std::to_string(f / perBlock) + "_" + std::to_string(f % perBlock);
    });
}

// Writes about megabytes MB to path; false when the file cannot be written.
inline bool WriteArxmlNetwork(const std::string& path, double megabytes)
{
    // Binary mode keeps a line end at one byte on Windows too, so the file size agrees with
    // Bytes().
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    Random random;
    bool written = true;
    {
        // The inner block ends the writer's life before fclose, because its destructor may still
        // write to the file.
        ArxmlNetworkWriter w(out);
        w.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        w.Line("<!-- generated ARXML network for the load benchmarks -->");
        w.Open("AUTOSAR", " xmlns=\"http://autosar.org/schema/r4.0\""
                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                          " xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-2-2.xsd\"");
        w.Open("AR-PACKAGES");
        // The PDU package at the end adds about 0.23 of the blocks before it.
        const double target = megabytes * 1024 * 1024 / 1.23;
        int blocks = 0;
        // The size is checked only between blocks, so the loop stops 200000 bytes early to limit
        // the overshoot of the last one. For a very small size no block is written, and the PDU
        // and triggering lists stay empty.
        while (static_cast<double>(w.Bytes()) < target - 200000) {
            // The increment numbers the blocks from 0 and leaves their count for the two calls
            // below.
            WriteBlock(w, random, blocks++);
        }
        WritePdus(w, random, blocks);
        // Must come after the blocks are counted, as it names frames and PDUs by that count.
        WriteClusterAndUnits(w, random, blocks);
        w.Close("AR-PACKAGES");
        w.Close("AUTOSAR");
        // Flushed by hand to learn the result; the destructor then finds an empty buffer.
        written = w.Flush();
    }
    // fclose stands first so that the file is closed even after a failed write; its own result
    // counts because it may still write buffered data.
    return std::fclose(out) == 0 && written;
}

// Writes a network of count PDUs on one CAN cluster: each PDU with one
// signal, carried by a frame of its own whose triggering and PDU triggering
// stand on the cluster's one channel; packages "PDU" and "Cluster" as the
// readers look for them. False when the file cannot be written.
inline bool WriteArxmlClusterPdus(const std::string& path, int count)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written = true;
    {
        // As in WriteArxmlNetwork, the writer must be gone before the file is closed.
        ArxmlNetworkWriter w(out);
        w.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        w.Open("AUTOSAR", " xmlns=\"http://autosar.org/schema/r4.0\""
                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                          " xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-2-2.xsd\"");
        w.Open("AR-PACKAGES");
        w.Open("AR-PACKAGE");
        // Signals, system signals and frames share this package, hence the paths "/Signals/ISig_",
        // "/Signals/Sys_" and "/Signals/Frame_" used further down.
        w.Leaf("SHORT-NAME", "Signals");
        w.Open("ELEMENTS");
        for (int i = 0; i < count; ++i) {
            // The plain number i ties the signal, frame, PDU and triggerings of one set together.
            // Nothing here is random and no UUIDs are written, so the content depends on count
            // alone.
            const std::string n = std::to_string(i);
            w.Open("I-SIGNAL");
            w.Leaf("SHORT-NAME", "ISig_" + n);
            w.Leaf("LENGTH", "8");
            w.Leaf("SYSTEM-SIGNAL-REF", "/Signals/Sys_" + n, " DEST=\"SYSTEM-SIGNAL\"");
            w.Close("I-SIGNAL");
            w.Open("SYSTEM-SIGNAL");
            w.Leaf("SHORT-NAME", "Sys_" + n);
            w.Close("SYSTEM-SIGNAL");
            w.Open("CAN-FRAME");
            w.Leaf("SHORT-NAME", "Frame_" + n);
            w.Leaf("FRAME-LENGTH", "8");
            w.Open("PDU-TO-FRAME-MAPPINGS");
            w.Open("PDU-TO-FRAME-MAPPING");
            w.Leaf("SHORT-NAME", "Map_" + n);
            w.Leaf("PDU-REF", "/PDU/Pdu_" + n, " DEST=\"I-SIGNAL-I-PDU\"");
            w.Close("PDU-TO-FRAME-MAPPING");
            w.Close("PDU-TO-FRAME-MAPPINGS");
            w.Close("CAN-FRAME");
        }
        w.Close("ELEMENTS");
        w.Close("AR-PACKAGE");
        w.Open("AR-PACKAGE");
        w.Leaf("SHORT-NAME", "PDU");
        w.Open("ELEMENTS");
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            w.Open("I-SIGNAL-I-PDU");
            w.Leaf("SHORT-NAME", "Pdu_" + n);
            w.Leaf("LENGTH", "8");
            w.Open("I-SIGNAL-TO-PDU-MAPPINGS");
            w.Open("I-SIGNAL-TO-I-PDU-MAPPING");
            w.Leaf("SHORT-NAME", "SigMap_" + n);
            w.Leaf("I-SIGNAL-REF", "/Signals/ISig_" + n, " DEST=\"I-SIGNAL\"");
            w.Leaf("PACKING-BYTE-ORDER", "MOST-SIGNIFICANT-BYTE-LAST");
            // The single 8-bit signal starts at bit 0 and fills the first of the PDU's 8 bytes.
            w.Leaf("START-POSITION", "0");
            w.Close("I-SIGNAL-TO-I-PDU-MAPPING");
            w.Close("I-SIGNAL-TO-PDU-MAPPINGS");
            w.Close("I-SIGNAL-I-PDU");
        }
        w.Close("ELEMENTS");
        w.Close("AR-PACKAGE");
        w.Open("AR-PACKAGE");
        w.Leaf("SHORT-NAME", "Cluster");
        w.Open("ELEMENTS");
        w.Open("CAN-CLUSTER");
        w.Leaf("SHORT-NAME", "Bus");
        w.Open("CAN-CLUSTER-VARIANTS");
        w.Open("CAN-CLUSTER-CONDITIONAL");
        w.Leaf("BAUDRATE", "500000");
        w.Open("PHYSICAL-CHANNELS");
        w.Open("CAN-PHYSICAL-CHANNEL");
        w.Leaf("SHORT-NAME", "Channel");
        w.Open("FRAME-TRIGGERINGS");
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            w.Open("CAN-FRAME-TRIGGERING");
            w.Leaf("SHORT-NAME", "FT_" + n);
            w.Leaf("FRAME-REF", "/Signals/Frame_" + n, " DEST=\"CAN-FRAME\"");
            // Extended addressing allows 29-bit identifiers, so the running number may go past the
            // 2047 of a standard one when count is large.
            w.Leaf("CAN-ADDRESSING-MODE", "EXTENDED");
            w.Leaf("IDENTIFIER", n);
            w.Close("CAN-FRAME-TRIGGERING");
        }
        w.Close("FRAME-TRIGGERINGS");
        // Also closes the elements from the channel out to the cluster's AR-PACKAGE, which leaves
        // only the two outermost for the lines below.
        WritePduTriggeringsAndCloseCluster(w, count, [](int i) { return std::to_string(i); });
        w.Close("AR-PACKAGES");
        w.Close("AUTOSAR");
        written = w.Flush();
    }
    return std::fclose(out) == 0 && written;
}

} // namespace benchgen
