/*
 * Fills in what a file left open: default diagnostic signals, frame lengths, and signals that node
 * attributes named early. A missing frame length is first sought through the identifier, and the
 * end of the last signal decides only when that gives nothing usable. The results go straight into
 * the file or frame object passed in.
 */
#include "ldf/text/LdfPasses.h"

#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "util/LogExcerpt.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

void AddDefaultDiagnosticSignals(NetConfigLdfFile& file)
{
    for (const char* prefix : {"MasterReqB", "SlaveRespB"}) {
        for (char digit = '0'; digit <= '7'; ++digit) {
            auto signal = std::make_unique<LdfDiagnosticSignal>(std::string(prefix) + digit);
            signal->SetSize(8);
            file.AddSignal(file.AddDiagnosticSignal(std::move(signal)));
        }
    }
}

void ComputeFrameSize(LdfUnconditionalFrame& frame)
{
    const LdfStandardSignal* last = frame.GetLastSignalObject();
    if (last == nullptr) {
        return;
    }
    // With offset 10 and size 4 the signal ends at bit 14, and (14 + 7) / 8 gives 2 bytes.
    const uint32_t endBit =
        uint32_t{frame.GetSignalOffset(frame.GetSignalList().size() - 1)} + last->GetSize();
    frame.SetSize(static_cast<uint8_t>((endBit + 7) / 8));
}

uint8_t LdfFrameSizeOfId(uint8_t id)
{
    if (id < 32) {
        return 2;
    }
    if (id < 48) {
        return 4;
    }
    return id < 64 ? 8 : 0;
}

bool SetUndeclaredFrameSize(LdfUnconditionalFrame& frame)
{
    const uint8_t byId = LdfFrameSizeOfId(frame.GetId());
    uint32_t endBit = 0;
    const auto& signals = frame.GetSignalList();
    for (size_t i = 0; i < signals.size(); ++i) {
        // The furthest end is taken over the whole list, so signals need not be sorted by offset;
        // null entries are passed over.
        if (signals[i] != nullptr) {
            endBit = std::max(endBit, uint32_t{frame.GetSignalOffset(i)} + signals[i]->GetSize());
        }
    }
    // Id 10 implies 2 bytes: signals ending at bit 16 still fit, an end at 17 does not. A frame
    // without signals fits too.
    if (byId != 0 && endBit <= 8u * byId) {
        frame.SetSize(byId);
        return true;
    }
    ComputeFrameSize(frame);
    // An id above 63 implies no length that could be too short, so it counts as success.
    return byId == 0;
}

void ResolveLdfNodeAttributeSignals(NetConfigLdfFile& file)
{
    const auto warnMissing = [&file](const std::vector<LdfPendingSignal>& pending, const char* what) {
        for (const LdfPendingSignal& reference : pending) {
            if (reference.target != nullptr && file.LookupStandardSignal(reference.name) == nullptr) {
                file.AppendLog(std::string("WARNING. Missing ") + what + " definition: " + LogQuote(reference.name) +
                               " for node: " + LogQuote(reference.target->GetNameText()) + ".\r\n");
            }
        }
    };
    // The warnings go through the pending lists before the resolve calls below work on them;
    // references without a target node are not reported.
    warnMissing(file.GetPendingResponseErrorSignals(), "response error");
    warnMissing(file.GetPendingFaultStateSignals(), "fault state signal");
    file.ResolveResponseErrorSignals();
    file.ResolveFaultStateSignals();
}
