// The Diagnostic_addresses and Node_attributes sections:
//   Diagnostic_addresses {
//     NODE: ADDRESS;
//   }
//   Node_attributes {
//     SLAVE {
//       LIN_protocol = "2.1";
//       configured_NAD = 0x10;  initial_NAD = 0x01;
//       product_id = SUPPLIER, FUNCTION [, VARIANT];
//       response_error = SIGNAL;  fault_state_signals = SIGNAL, ...;
//       P2_min = 50 ms;  ST_min = 0 ms;  N_As_timeout = 1000 ms;  N_Cr_timeout = 1000 ms;
//       response_tolerance = 40 %;
//       wakeup_time = 100 ms;  poweron_time = 200 ms;           (SAE J2602)
//       configurable_frames {
//         FRAME [= MESSAGE_ID]; ...
//       }
//     }
//   }
#include "ldf/ConfigurableFrame.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/ProductId.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfSectionFrame.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

#include <array>
#include <memory>
#include <unordered_map>

namespace {

// Reads the diagnostic addresses and the slaves' attributes into the node objects that the file
// already holds. An address entry goes from ReadLdfSection to one AddressEntryReader, which keeps
// its count of slaves per address for the whole section. The attributes have a loop of their own:
// it finds the slave a header names, ReadSlaveBlock takes that slave's lines, and
// SetLdfNodeAttribute or SetTiming stores the values. Nodes must be defined before either section
// is read; signals and frames may follow later, so their names are then queued in the file as
// pending.
constexpr LdfSectionRules kDiagnosticAddressesSection{
    "Diagnostic_addresses", "Check diagnostic addresses section Line(", LdfReadError::DiagnosticAddresses, true};
constexpr LdfSectionRules kNodeAttributesSection{
    "Node_attributes", "Check node attributes section. Line(", LdfReadError::NodeAttributes, false};

constexpr std::string_view kAddressSeparators = " :\t;{\r\n";
constexpr std::string_view kNodeHeaderSeparators = " {\t\r\n";
// With "%" and "," among the separators, "response_tolerance = 40 %;" gives two tokens and a
// signal list gives one token per name. A unit such as "ms" stays a token of its own. The double
// quote is no separator, so a quoted value is passed on with its quotes.
constexpr std::string_view kAttributeSeparators = " =;,{%\t\r\n";
constexpr std::string_view kConfigurableFrameSeparators = " ={\t\r\n";

// The attribute texts in the order of LdfNodeAttribute.
constexpr std::array<std::string_view, 11> kAttributeNames = {{
    "LIN_protocol",
    "configured_NAD",
    "initial_NAD",
    "product_id",
    "response_error",
    "fault_state_signals",
    "P2_min",
    "ST_min",
    "N_As_timeout",
    "N_Cr_timeout",
    "response_tolerance",
}};

// One Diagnostic_addresses entry; the slaves counted by their address are
// taken once per section and kept up to date, so that an entry costs no walk.
class AddressEntryReader {
public:
    // The protocol version is looked at once, here, so it must be in the file before the section
    // is read. With versions other than these two, entries are still checked for form and for
    // known nodes, but no address is stored.
    AddressEntryReader(NetConfigLdfFile& file, std::string& line, const LdfLineReader& lines)
        : file_(file), line_(line), lines_(lines),
          applied_(file.GetProtocolVersionText() == "1.3" || file.GetProtocolVersionText() == "2.2")
    {
    }

    // Refuses only an entry that does not split into a name and an address. An unknown node, a
    // repeated address and a shared one are logged, and the entry still counts as read.
    bool operator()(const std::string& statement)
    {
        SplitByChars(statement, kAddressSeparators, tokens_);
        if (tokens_.empty()) {
            return true;
        }
        // "S1: 0x10;" splits into "S1" and "0x10"; a missing address or a third word makes the
        // entry malformed.
        if (tokens_.size() != 2) {
            return RefuseLdfSection(file_, LdfReadError::DiagnosticAddresses,
                "Malformed diagnostic addresses section. Line(", lines_, line_);
        }
        const std::string& name = tokens_[0];
        LdfNode* node = file_.LookupNode(name);
        if (node == nullptr) {
            LogLdfLine(file_, "Missing node definition: " + LogQuote(name) + ". Line(", lines_, line_);
            return true;
        }
        // Stands after the lookup, so that an undefined node is reported whatever the protocol
        // version.
        if (!applied_) {
            return true;
        }
        // 0xFFFFFFFF stands for "no address yet". The first address given to a node stays: after
        // "S1: 1;" an entry "S1: 2;" is logged and dropped, and so is a repeated "S1: 1;".
        if (node->GetDiagnosticAddress() != 0xFFFFFFFF) {
            LogLdfLine(file_,
                "WARNING. Two different diagnostic addresses applied to the same slave node " + LogQuote(name) +
                    ". Warning for line(",
                lines_, line_, "\r\n");
            return true;
        }
        const uint32_t address = ParseLdfUnsigned(tokens_[1]);
        // Must come before SetDiagnosticAddress. The first call counts the slaves that already
        // have an address; were this node's address set earlier, the node would be counted there
        // and again by the increment below, and a slave alone at its address would show as 2.
        std::unordered_map<uint32_t, size_t>& slavesByAddress = SlavesByAddress();
        node->SetDiagnosticAddress(address);
        if (address == 0) {
            LogLdfLine(file_,
                "WARNING. Diagnostic address node is reserved. NAD of node named " + LogQuote(name) + " = 0. Warning for line(",
                lines_, line_, "\r\n");
        }
        // Number of slaves at this address, this node included if it is a slave. The second slave
        // given address 5 raises the count to 2 and brings the warning. A node that is no slave is
        // not counted, so it brings the warning only where two slaves or more already share the
        // address.
        size_t shared = 0;
        if (node->IsSlave()) {
            shared = ++slavesByAddress[address];
        } else {
            const auto found = slavesByAddress.find(address);
            shared = found != slavesByAddress.end() ? found->second : 0;
        }
        if (shared > 1) {
            file_.AppendLog("WARNING. The same diagnostic address is applied to at least two different nodes. Slave "
                            "nodes have same diagnostic addresses = " +
                            std::to_string(address) + ". Warning for line(" + std::to_string(lines_.GetLineNumber()) +
                            ")\r\n");
        }
        return true;
    }

private:
    std::unordered_map<uint32_t, size_t>& SlavesByAddress()
    {
        // A flag rather than a test for an empty map, since an empty map is also the right result
        // when no slave has an address. After this one walk the map is kept current by the entry
        // reader.
        if (!counted_) {
            counted_ = true;
            for (const LdfSlaveNode* slave : file_.GetSlaveNodeList()) {
                if (slave->GetDiagnosticAddress() != 0xFFFFFFFF) {
                    ++slavesByAddress_[slave->GetDiagnosticAddress()];
                }
            }
        }
        return slavesByAddress_;
    }

    NetConfigLdfFile& file_;
    std::string& line_;
    const LdfLineReader& lines_;
    const bool applied_;
    StringList tokens_;
    bool counted_ = false;
    std::unordered_map<uint32_t, size_t> slavesByAddress_;
};

// A timing value in milliseconds; false when token 1 is no number.
bool SetTiming(const StringList& tokens, void (LdfSlaveNode::*set)(double), void (LdfSlaveNode::*flag)(),
    LdfSlaveNode& slave)
{
    // Two tokens are a name and a number, three add a unit: "P2_min = 50 ms" gives "P2_min", "50"
    // and "ms". The unit is not examined. Other counts are accepted without storing anything.
    if (tokens.size() != 2 && tokens.size() != 3) {
        return true;
    }
    double value = 0.0;
    // A failed parse leaves before both setters, so the slave keeps its earlier value and flag.
    if (!ParseLdfDouble(tokens[1], value)) {
        return false;
    }
    (slave.*set)(value);
    (slave.*flag)();
    return true;
}

// The SAE J2602 timing attributes, read like the diagnostic timing ones.
struct J2602Timing {
    std::string_view name;
    void (LdfSlaveNode::*set)(double);
    void (LdfSlaveNode::*flag)();
};

// Kept apart from kAttributeNames, whose positions must match LdfNodeAttribute; ReadSlaveBlock
// searches here once a name is not found there.
constexpr std::array<J2602Timing, 2> kJ2602Timings = {{
    {"wakeup_time", &LdfSlaveNode::SetWakeupTime, &LdfSlaveNode::SetHasWakeupTime},
    {"poweron_time", &LdfSlaveNode::SetPowerOnTime, &LdfSlaveNode::SetHasPowerOnTime},
}};

const J2602Timing* FindJ2602Timing(std::string_view name)
{
    for (const J2602Timing& timing : kJ2602Timings) {
        if (timing.name == name) {
            return &timing;
        }
    }
    return nullptr;
}

// The node-attributes reader's message for a failed attribute, up to "Line(".
std::string AttributeFailure(LdfNodeAttribute attribute, const LdfSlaveNode& slave)
{
    switch (attribute) {
    case LdfNodeAttribute::ResponseError:
        return "Missing response error definition. Line(";
    case LdfNodeAttribute::FaultStateSignals:
        return "Missing fault state signal definition. Line(";
    default:
        return "Malformed " + std::string(kAttributeNames[static_cast<size_t>(attribute)]) +
               " for node: " + slave.GetNameText() + " Line(";
    }
}

// One line of a configurable_frames block; each entry of the line ("F1;",
// "F1 = 0x10;") is read on its own. False when an entry names no frame.
bool ReadConfigurableFrameLine(NetConfigLdfFile& file, LdfSlaveNode& slave, const std::string& code,
    const std::string& line, const LdfLineReader& lines)
{
    StringList tokens;
    bool anyToken = false;
    for (const std::string& part : SplitByChars(code, ";", true)) {
        SplitByChars(part, kConfigurableFrameSeparators, tokens);
        // An entry of more than two tokens is passed over without being added, but it still counts
        // as content for the warning below.
        if (tokens.empty() || tokens.size() > 2) {
            anyToken = anyToken || !tokens.empty();
            continue;
        }
        anyToken = true;
        auto entry = std::make_unique<ConfigurableFrame>();
        if (tokens.size() == 2) {
            // The cast keeps the low 16 bits: 0x12345 would be stored as 0x2345.
            entry->SetMessageId(static_cast<uint16_t>(ParseLdfUnsigned(tokens[1])));
            entry->SetHasMessageId();
        }
        // The slave takes ownership of the entry; the returned pointer is used to fill in the
        // frame, now or later.
        ConfigurableFrame* added = slave.AddConfigurableFrame(std::move(entry));
        // No frames at all is taken to mean that their section is still to come. The name then
        // waits together with a pointer to the entry, which must stay valid until the name is
        // resolved.
        if (file.GetFramesCount() == 0) {
            file.AddPendingConfigurableFrame(LdfPendingFrame(std::move(tokens[0]), added));
            continue;
        }
        LdfFrame* frame = file.LookupFrame(tokens[0]);
        if (frame == nullptr) {
            return RefuseLdfSection(file, LdfReadError::NodeAttributes,
                "Missing frame definition: " + LogQuote(tokens[0]) + ". Line(", lines, line);
        }
        added->SetFrame(frame);
    }
    // Reached with no token when the line held only separators; the warning does not end the
    // block.
    if (!anyToken) {
        file.AppendLog("WARNING. Missing right parenthesis in line " + std::to_string(lines.GetLineNumber()) +
                       ".\r\n");
    }
    return true;
}

// The lines of a block that is not read, up to the one that closes it.
void SkipBlock(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    std::string code;
    while (ReadLdfBlockLine(file, line, code, lines) == LdfBlockLine::Member) {
    }
}

// The lines of a configurable_frames block up to the one that closes it.
bool ReadConfigurableFrames(NetConfigLdfFile& file, LdfSlaveNode& slave, std::string& line, LdfLineReader& lines)
{
    std::string code;
    // Whatever result other than Member ends the loop counts as success here; only an entry naming
    // an unknown frame makes the block fail.
    while (ReadLdfBlockLine(file, line, code, lines) == LdfBlockLine::Member) {
        if (!ReadConfigurableFrameLine(file, slave, code, line, lines)) {
            return false;
        }
    }
    return true;
}

// The attribute lines of one slave's block up to the line that closes it.
bool ReadSlaveBlock(NetConfigLdfFile& file, LdfSlaveNode& slave, std::string& line, LdfLineReader& lines)
{
    std::string code;
    StringList tokens;
    while (ReadLdfBlockLine(file, line, code, lines) == LdfBlockLine::Member) {
        if (!ReadLdfStatement(line, code, lines)) {
            return false;
        }
        SplitByChars(code, kAttributeSeparators, tokens);
        if (tokens.empty()) {
            continue;
        }
        // The nested block is read to its end here. Left to the loop, its closing brace would be
        // taken for the end of the slave's block.
        if (tokens[0] == "configurable_frames") {
            if (!ReadConfigurableFrames(file, slave, line, lines)) {
                return false;
            }
            continue;
        }
        // The position found is the enum value: "initial_NAD" stops at index 2, which is cast to
        // LdfNodeAttribute below. A new name must therefore be added at the same place in both.
        size_t index = 0;
        while (index < kAttributeNames.size() && tokens[0] != kAttributeNames[index]) {
            ++index;
        }
        if (index == kAttributeNames.size()) {
            if (const J2602Timing* timing = FindJ2602Timing(tokens[0])) {
                if (!SetTiming(tokens, timing->set, timing->flag, slave)) {
                    return RefuseLdfSection(file, LdfReadError::NodeAttributes,
                        "Malformed " + std::string(timing->name) + " for node: " + slave.GetNameText() + " Line(",
                        lines, line);
                }
                continue;
            }
            // An attribute of another LIN dialect: what it holds is not kept,
            // and the node's other attributes are still read.
            LogLdfLine(file,
                "WARNING. Unknown node attribute " + LogQuote(tokens[0]) + " of node " + LogQuote(slave.GetNameText()) +
                    " is skipped. Line(",
                lines, line);
            // An unknown attribute may open a block of its own, which has to be consumed so that
            // its "}" does not close the slave's block. There was at least one token, so code is
            // not empty.
            if (code.back() == '{') {
                SkipBlock(file, line, lines);
            }
            continue;
        }
        const auto attribute = static_cast<LdfNodeAttribute>(index);
        // The call stands first in the condition, so the attribute is stored whichever it is; the
        // second test only exempts response_tolerance from refusing the section.
        if (!SetLdfNodeAttribute(file, attribute, slave, tokens) &&
            attribute != LdfNodeAttribute::ResponseTolerance) {
            return RefuseLdfSection(file, LdfReadError::NodeAttributes, AttributeFailure(attribute, slave), lines,
                line);
        }
    }
    return true;
}

} // namespace

// Token 0 is the attribute's name and the values start at token 1. A token count that does not fit
// the attribute stores nothing and still gives true. False means a timing that is no number, or a
// signal name not found although signals have been read.
bool SetLdfNodeAttribute(NetConfigLdfFile& file, LdfNodeAttribute attribute, LdfSlaveNode& slave,
    const std::vector<std::string>& tokens)
{
    const size_t count = tokens.size();
    switch (attribute) {
    case LdfNodeAttribute::LinProtocol:
        if (count == 2) {
            slave.SetLinProtocol(tokens[1]);
        }
        return true;
    case LdfNodeAttribute::ConfiguredNad:
        if (count == 2) {
            // Only the low 8 bits are kept, so 0x110 would become 0x10.
            slave.SetConfiguredNad(static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])));
        }
        return true;
    case LdfNodeAttribute::InitialNad:
        if (count == 2) {
            slave.SetInitialNad(static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])));
            slave.SetHasInitialNad();
        }
        return true;
    case LdfNodeAttribute::ProductId:
        // Supplier and function are required: "product_id = 1, 2;" makes three tokens. The variant
        // is taken only when there are exactly four; with more, the product is stored without one.
        if (count >= 3) {
            auto product = std::make_unique<ProductId>(static_cast<uint16_t>(ParseLdfUnsigned(tokens[1])),
                static_cast<uint16_t>(ParseLdfUnsigned(tokens[2])));
            if (count == 4) {
                product->SetVariant(static_cast<uint8_t>(ParseLdfUnsigned(tokens[3])));
                product->SetHasVariant();
            }
            slave.SetProductId(std::move(product));
        }
        return true;
    case LdfNodeAttribute::ResponseError:
        if (count == 2 && file.GetStandardSignalsCount() == 0) {
            // The Signals section comes later: the name waits for it.
            file.AddPendingResponseErrorSignal(LdfPendingSignal(std::string(tokens[1]), &slave));
        } else if (count == 2) {
            LdfStandardSignal* signal = file.LookupStandardSignal(tokens[1]);
            if (signal == nullptr) {
                return false;
            }
            slave.SetResponseErrorSignal(signal);
        }
        return true;
    case LdfNodeAttribute::FaultStateSignals: {
        bool allFound = true;
        // Asked once before the loop, so all names of the list are treated alike: all queued or
        // all looked up.
        const bool signalsRead = file.GetStandardSignalsCount() > 0;
        for (size_t i = 1; i < count; ++i) {
            if (!signalsRead) {
                file.AddPendingFaultStateSignal(LdfPendingSignal(std::string(tokens[i]), &slave));
                continue;
            }
            LdfStandardSignal* signal = file.LookupStandardSignal(tokens[i]);
            if (signal != nullptr) {
                slave.AddFaultStateSignal(signal);
            } else {
                // The loop goes on after an unknown name, so the known signals of the list are
                // added before the failure is returned.
                allFound = false;
            }
        }
        // Set as soon as one name is given, even if it is unknown or still pending.
        if (count >= 2) {
            slave.SetHasFaultStateSignals();
        }
        return allFound;
    }
    case LdfNodeAttribute::P2Min:
        return SetTiming(tokens, &LdfSlaveNode::SetP2Min, &LdfSlaveNode::SetP2MinGiven, slave);
    case LdfNodeAttribute::StMin:
        return SetTiming(tokens, &LdfSlaveNode::SetStMin, &LdfSlaveNode::SetHasStMin, slave);
    case LdfNodeAttribute::NAsTimeout:
        return SetTiming(tokens, &LdfSlaveNode::SetNAsTimeout, &LdfSlaveNode::SetHasNAsTimeout, slave);
    case LdfNodeAttribute::NCrTimeout:
        return SetTiming(tokens, &LdfSlaveNode::SetNCrTimeout, &LdfSlaveNode::SetHasNCrTimeout, slave);
    case LdfNodeAttribute::ResponseTolerance:
        if (count == 2) {
            slave.SetResponseTolerance(static_cast<uint8_t>(ParseLdfUnsigned(tokens[1])));
            slave.SetHasResponseTolerance();
        }
        return true;
    default:
        return true;
    }
}

bool ReadLdfDiagnosticAddresses(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    // A new reader per section means a fresh count of addresses. It holds references to line and
    // lines, so its messages quote the line being read at that moment.
    return ReadLdfSection(file, line, lines, kDiagnosticAddressesSection, AddressEntryReader(file, line, lines));
}

bool ReadLdfNodeAttributes(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    std::string code;
    const LdfSectionStart start = OpenLdfSection(file, line, lines, kNodeAttributesSection, code);
    // Entry means that code already holds the first line to handle; Closed is a section that ended
    // without one, which is a success. Other results fail.
    if (start != LdfSectionStart::Entry) {
        return start == LdfSectionStart::Closed;
    }
    StringList tokens;
    // The line is handled first and the next one read at the bottom, because OpenLdfSection has
    // already delivered the first; reading at the top would lose it.
    for (;;) {
        SplitByChars(code, kNodeHeaderSeparators, tokens);
        if (tokens.size() > 1) {
            return RefuseLdfSection(file, LdfReadError::NodeAttributes, "Check Node attributes for node: . Line(",
                lines, line);
        }
        // A line without tokens, blank or with only a brace "{", is passed over.
        if (tokens.size() == 1) {
            LdfSlaveNode* slave = file.LookupSlaveNode(tokens[0]);
            if (slave == nullptr) {
                // Looked at only to choose the message: a block for the master is refused just as
                // one for an unknown name is.
                const LdfMasterNode* master = file.GetMasterNodeObject();
                if (master != nullptr && master->GetNameText() == tokens[0]) {
                    return RefuseLdfSection(file, LdfReadError::NodeAttributes,
                        "WARNING. Node attributes is not for master node. Only slave nodes can be configured. Line(",
                        lines, line);
                }
                return RefuseLdfSection(file, LdfReadError::NodeAttributes,
                    "WARNING. Missing slave node definition: " + LogQuote(tokens[0]) + ". Line(", lines, line);
            }
            // Set before the block is read, so a slave with an empty block is marked too.
            slave->SetHasAttributes();
            if (!ReadSlaveBlock(file, *slave, line, lines)) {
                return false;
            }
        }
        // The input ended before the section's closing brace; this gives false without a message
        // from here.
        if (!lines.ReadLine(line, code)) {
            return false;
        }
        // ReadSlaveBlock has consumed the brace of each slave's block, so one met here closes the
        // section.
        if (!code.empty() && code[0] == '}') {
            return true;
        }
    }
}
