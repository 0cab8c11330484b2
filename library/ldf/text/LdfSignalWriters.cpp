// The writers of the Nodes, composite, Diagnostic_addresses, signal and frame
// sections; the mirror of the node, composite, signal and frame readers.
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfWriter.h"
#include "ldf/text/LdfWriterLines.h"

#include "quarvel/ICompositeNodeGroup.h"
#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfNode.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"

#include <cstdio>

namespace {

// Appends the text of the node, signal and frame sections to the caller's string, line by line
// through AppendLdfLine. The functions only read the file and share no state, so the order of the
// sections is that of the calls in WriteLdfText. Null objects are skipped. Signals and Frames are
// written even when they are empty, while the other sections are left out when there is nothing to
// base them on. Where an entry needs a token that the object lacks, a stand-by such as 0 or
// kLdfNoPublisher keeps the later tokens at their places.
constexpr uint32_t kNoBitLength = 0xFFFFFFFF;
constexpr uint8_t kNoTolerance = 0xFF;
// Marks a node without an address. HasDiagnosticAddress and WriteLdfDiagnosticAddresses must test
// the same value, or the section could come out empty.
constexpr uint32_t kNoDiagnosticAddress = 0xFFFFFFFF;
// The frame id of the slave response in LIN; here it only decides the white space before the
// brace.
constexpr uint8_t kSlaveResponseId = 61;

// Widens the 8-bit sizes and ids to 32 bits first: appended to a string as they are, they would be
// taken as characters.
std::string Decimal(uint32_t value)
{
    return std::to_string(value);
}

std::string LowerHex(uint32_t value)
{
    // Eight hex digits and the closing NUL are the longest text for 32 bits, so 16 bytes are
    // enough. There is no padding: 26 becomes "0x1a" and 5 becomes "0x5".
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%x", static_cast<unsigned>(value));
    return std::string("0x") + buffer;
}

// The publisher a signal is written with: its own, else that of its frame
// (the reader would take the first subscriber), else the placeholder.
std::string PublisherName(const ILdfStandardSignal& signal)
{
    if (const ILdfNode* publisher = signal.GetPublisher()) {
        return publisher->GetName();
    }
    if (const ILdfUnconditionalFrame* frame = signal.GetFrame()) {
        // A frame without a publisher falls through to the placeholder as well.
        if (const ILdfNode* publisher = frame->GetPublisher()) {
            return publisher->GetName();
        }
    }
    return kLdfNoPublisher;
}

// "v," for one value, "{a,b,...}," for several; a signal without initial
// values is written with 0, since the entry needs its initial-value token.
std::string InitialValueText(const ILdfStandardSignal& signal)
{
    const size_t count = signal.GetInitialValuesCount();
    // The text brings its own comma, as the caller adds only a space: no value gives "0,", the
    // value 7 gives "7,", and 1, 2, 3 give "{1,2,3},".
    if (count <= 1) {
        return Decimal(count == 1 ? signal.GetInitialValue(0) : 0) + ",";
    }
    std::string text = "{";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ",";
        }
        text += Decimal(signal.GetInitialValue(i));
    }
    return text + "},";
}

// Answers before anything is appended whether the section has an entry, so that its header is not
// written for nothing. One node with an address is enough.
bool HasDiagnosticAddress(const NetConfigLdfFile& file)
{
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        const ILdfNode* node = file.GetNode(i);
        if (node != nullptr && node->GetDiagnosticAddress() != kNoDiagnosticAddress) {
            return true;
        }
    }
    return false;
}

} // namespace

void WriteLdfNodes(const NetConfigLdfFile& file, std::string& out)
{
    // Without a master the whole section is left out, the slaves included.
    const ILdfMasterNode* master = file.GetMasterNode();
    if (master == nullptr) {
        return;
    }
    AppendLdfLine(out, "Nodes {");
    // The std::string around the first literal makes the chain a string concatenation; two C
    // strings cannot be added. A time base of 5 and a jitter of 0.1 give "Master: M, 5 ms, 0.1
    // ms".
    std::string line = std::string("\tMaster: ") + master->GetName() + ", " + FormatLdfNumber(master->GetTimeBase()) +
                       " ms, " + FormatLdfNumber(master->GetJitter()) + " ms";
    // LIN tools take the tolerance only behind a bit length: a tolerance
    // without one is left out (the bit length alone is written as given).
    if (master->GetBitLength() != kNoBitLength) {
        line += ", " + Decimal(master->GetBitLength()) + " bits";
        if (master->GetTolerant() != kNoTolerance) {
            line += ", " + Decimal(master->GetTolerant()) + " %";
        }
    }
    AppendLdfLine(out, line + ";");
    // A Slaves statement names at least one node: without slaves it is left out.
    std::string slaves;
    for (size_t i = 0; i < file.GetSlaveNodesCount(); ++i) {
        if (const ILdfSlaveNode* slave = file.GetSlaveNode(i)) {
            // The comma goes before each name but the first, told by the text still being empty.
            // Two slaves A and B give "A, B".
            slaves += (slaves.empty() ? "" : ", ") + std::string(slave->GetName());
        }
    }
    if (!slaves.empty()) {
        AppendLdfLine(out, "\tSlaves: " + slaves + ";");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfComposite(const NetConfigLdfFile& file, std::string& out)
{
    if (file.GetConfigurationsCount() == 0) {
        return;
    }
    AppendLdfLine(out, "composite {");
    for (size_t i = 0; i < file.GetConfigurationsCount(); ++i) {
        const ILdfConfiguration* configuration = file.GetConfiguration(i);
        if (configuration == nullptr) {
            continue;
        }
        AppendLdfLine(out, std::string("\tconfiguration ") + configuration->GetName() + " {");
        for (size_t g = 0; g < configuration->GetCompositeNodeGroupsCount(); ++g) {
            const ICompositeNodeGroup* group = configuration->GetCompositeNodeGroup(g);
            // The composite node names the block, so a group without one is dropped together with
            // its logical nodes.
            if (group == nullptr || group->GetCompositeNode() == nullptr) {
                continue;
            }
            AppendLdfLine(out, std::string("\t\t") + group->GetCompositeNode()->GetName() + " {");
            std::string logical;
            for (size_t n = 0; n < group->GetLogicalNodesCount(); ++n) {
                if (const ILdfNode* node = group->GetLogicalNode(n)) {
                    // The separator must be added before the name: afterwards the text would no
                    // longer be empty for the first node.
                    logical += logical.empty() ? "" : ", ";
                    logical += node->GetName();
                }
            }
            AppendLdfLine(out, logical + ";");
            AppendLdfLine(out, "\t\t}");
        }
        AppendLdfLine(out, "\t}");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfDiagnosticAddresses(const NetConfigLdfFile& file, std::string& out)
{
    if (!HasDiagnosticAddress(file)) {
        return;
    }
    AppendLdfLine(out, "Diagnostic_addresses {");
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        const ILdfNode* node = file.GetNode(i);
        if (node != nullptr && node->GetDiagnosticAddress() != kNoDiagnosticAddress) {
            // The address is lower-case hex without padding, unlike the upper-case, fixed-width
            // ids of the event-triggered frames: 26 is written as "Name:0x1a;".
            AppendLdfLine(out, std::string("\t") + node->GetName() + ":" + LowerHex(node->GetDiagnosticAddress()) + ";");
        }
    }
    AppendLdfLine(out, "}");
}

void WriteLdfSignals(const NetConfigLdfFile& file, std::string& out)
{
    // Written without a look at the count, so a file without signals still gets the empty section.
    AppendLdfLine(out, "Signals {");
    for (size_t i = 0; i < file.GetStandardSignalsCount(); ++i) {
        const ILdfStandardSignal* signal = file.GetStandardSignal(i);
        if (signal == nullptr) {
            continue;
        }
        // Size 8, no initial value, publisher M and subscribers A and B give "S: 8, 0, M, A, B;".
        // The comma after the 0 comes from InitialValueText, and PublisherName returns a name in
        // any case, so the first subscriber cannot slip into the publisher's place.
        std::string line = std::string("\t") + signal->GetName() + ": " + Decimal(signal->GetSize()) + ", " +
                           InitialValueText(*signal) + " " + PublisherName(*signal);
        // Without this test a signal without subscribers would end in a comma with no name behind
        // it.
        if (signal->GetSubscribersCount() > 0) {
            line += ", " + LdfNameList([&] { return signal->GetSubscribersCount(); },
                               [&](size_t s) { return signal->GetSubscriber(s); });
        }
        AppendLdfLine(out, line + ";");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfDiagnosticSignals(const NetConfigLdfFile& file, std::string& out)
{
    if (file.GetDiagnosticSignalsCount() == 0) {
        return;
    }
    AppendLdfLine(out, "Diagnostic_signals {");
    for (size_t i = 0; i < file.GetDiagnosticSignalsCount(); ++i) {
        const ILdfDiagnosticSignal* signal = file.GetDiagnosticSignal(i);
        if (signal == nullptr) {
            continue;
        }
        // The entry holds exactly one initial value: the reader refuses any other count.
        const uint16_t initial = signal->GetInitialValuesCount() > 0 ? signal->GetInitialValue(0) : 0;
        // Three tokens, as ReadLdfDiagnosticSignals demands: size 8 without an initial value gives
        // "Name:8,0;".
        AppendLdfLine(out, std::string("\t\t") + signal->GetName() + ":" + Decimal(signal->GetSize()) + "," +
                               Decimal(initial) + ";");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfFrames(const NetConfigLdfFile& file, std::string& out)
{
    AppendLdfLine(out, "Frames {");
    for (const auto& owned : file.GetUnconditionalFrameList()) {
        const LdfUnconditionalFrame* frame = owned.get();
        if (frame == nullptr) {
            continue;
        }
        // Without a publisher token the reader would take the length for the publisher.
        const ILdfNode* publisher = frame->GetPublisher();
        // The id is decimal here: id 16, publisher M and size 8 give "F: 16, M, 8 {".
        AppendLdfLine(out, std::string("\t") + frame->GetName() + ": " + Decimal(frame->GetId()) + ", " +
                               (publisher != nullptr ? publisher->GetName() : kLdfNoPublisher) + ", " +
                               Decimal(frame->GetSize()) + " {");
        // Each signal at its place in this frame: one signal mapped into two
        // frames may stand at another offset in each.
        const size_t count = frame->GetSignalsCount();
        // The index s serves for both the signal and its offset, so a null signal is passed over
        // without shifting the offsets of those behind it.
        for (size_t s = 0; s < count; ++s) {
            if (const ILdfStandardSignal* signal = frame->GetSignal(s)) {
                AppendLdfLine(out,
                    std::string("\t\t") + signal->GetName() + ", " + Decimal(frame->GetSignalOffset(s)) + ";");
            }
        }
        AppendLdfLine(out, "\t}");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfSporadicFrames(const NetConfigLdfFile& file, std::string& out)
{
    if (file.GetSporadicFramesCount() == 0) {
        return;
    }
    AppendLdfLine(out, "Sporadic_frames {");
    for (size_t i = 0; i < file.GetSporadicFramesCount(); ++i) {
        const ILdfSporadicFrame* frame = file.GetSporadicFrame(i);
        if (frame == nullptr) {
            continue;
        }
        // The entry is only the frame's name and the names of its frames; no id or size is written
        // for it.
        AppendLdfLine(out, std::string("\t") + frame->GetName() + ": " +
                               LdfNameList([&] { return frame->GetFramesCount(); },
                                   [&](size_t f) { return frame->GetFrame(f); }) +
                               ";");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfEventTriggeredFrames(const NetConfigLdfFile& file, std::string& out)
{
    if (file.GetEventTriggeredFramesCount() == 0) {
        return;
    }
    AppendLdfLine(out, "Event_triggered_frames {");
    for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(i);
        if (frame == nullptr) {
            continue;
        }
        std::string line = std::string("\t") + frame->GetName() + ": ";
        // The table name is optional. Without one the id follows the colon directly, and no empty
        // token is left in its place.
        if (const ILdfScheduleTable* table = frame->GetCollisionResolvingScheduleTable()) {
            line += std::string(table->GetName()) + ", ";
        }
        // Two upper-case hex digits: id 42 with the table T and the frames F1 and F2 gives "E: T,
        // 0x2A, F1, F2;".
        line += FormatHex(frame->GetId(), 2) + ", " +
                LdfNameList([&] { return frame->GetFramesCount(); }, [&](size_t f) { return frame->GetFrame(f); });
        AppendLdfLine(out, line + ";");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfDiagnosticFrames(const NetConfigLdfFile& file, std::string& out)
{
    // A frame without signals is left out: a schedule entry that names it
    // makes it again when the file is read.
    const size_t count = file.GetDiagnosticFramesCount();
    // Gives the frame when it is to be written and null otherwise. The search for the first frame
    // and the writing loop both use it, so the header appears just when at least one frame
    // follows.
    const auto written = [&file](size_t i) {
        const ILdfDiagnosticFrame* frame = file.GetDiagnosticFrame(i);
        return frame != nullptr && frame->GetSignalsCount() > 0 ? frame : nullptr;
    };
    // With three frames that have 0, 0 and 2 signals this stops at index 2, and the writing loop
    // starts there.
    size_t first = 0;
    while (first < count && written(first) == nullptr) {
        ++first;
    }
    // Nothing to write: no frames at all, or none with signals.
    if (first == count) {
        return;
    }
    AppendLdfLine(out, "Diagnostic_frames {");
    for (size_t i = first; i < count; ++i) {
        const ILdfDiagnosticFrame* frame = written(i);
        if (frame == nullptr) {
            continue;
        }
        // Id 61 gets a tab before its brace, other ids a space; the rest of the line is built
        // alike.
        AppendLdfLine(out, std::string("\t") + frame->GetName() + ": " + Decimal(frame->GetId()) +
                               (frame->GetId() == kSlaveResponseId ? "\t{" : " {"));
        const size_t signals = frame->GetSignalsCount();
        for (size_t s = 0; s < signals; ++s) {
            if (const ILdfDiagnosticSignal* signal = frame->GetSignal(s)) {
                // The offset comes from the signal, not from the frame as in WriteLdfFrames, so a
                // signal that stands in two diagnostic frames is written with the same offset in
                // both.
                AppendLdfLine(out, std::string("\t\t") + signal->GetName() + ", " + Decimal(signal->GetOffset()) + ";");
            }
        }
        AppendLdfLine(out, "\t}");
    }
    AppendLdfLine(out, "}");
}
