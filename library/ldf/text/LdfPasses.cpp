#include "ldf/text/LdfPasses.h"

#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"

#include <memory>
#include <string>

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
    const uint32_t endBit = uint32_t{last->GetOffset()} + last->GetSize();
    frame.SetSize(static_cast<uint8_t>((endBit + 7) / 8));
}
