// The text dump of an LDF file: its unconditional frames with their signals
// and the encoding of each signal, for logs and quick inspection.
#include "ldf/LdfNode.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"

#include <string>

namespace {

// Writes one line for one encoding value, indented by four tabs. The type picks the branch and the
// cast must agree with it: if the cast gives null, or the type is none of the four handled, the
// line holds only its tabs.
void AppendValue(std::string& text, const ILdfValue& value)
{
    text += "\t\t\t\t";
    switch (value.GetType()) {
    case LdfValueType::Logical:
        if (const auto* logical = dynamic_cast<const ILdfLogicalValue*>(&value)) {
            text += "[" + std::to_string(logical->GetSignalValue()) + "] " + logical->GetTextInfo();
        }
        break;
    case LdfValueType::Physical:
        if (const auto* physical = dynamic_cast<const ILdfPhysicalValue*>(&value)) {
            text += "[" + std::to_string(physical->GetMinValue()) + ".." + std::to_string(physical->GetMaxValue()) +
                    "] " + physical->GetTextInfo();
        }
        break;
    case LdfValueType::Bcd:
        text += "bcd value";
        break;
    case LdfValueType::Ascii:
        text += "ascii value";
        break;
    default:
        break;
    }
    text += "\n";
}

} // namespace

// The returned pointer leads into dumpText_, so it belongs to this object and holds only until the
// next call, which clears and refills that string. Callers that need the text longer must copy it.
const char* NetConfigLdfFile::Dump()
{
    dumpText_.clear();
    std::string& text = dumpText_;
    for (size_t i = 0; i < unconditionalFrames_.size(); ++i) {
        const LdfUnconditionalFrame& frame = *unconditionalFrames_[i];
        text += "Msg[" + std::to_string(i) + "]: " + frame.GetNameText() + "\n";
        text += "\tID: " + std::to_string(frame.GetId()) + "\n";
        text += "\tByte length: " + std::to_string(frame.GetSize()) + "\n";
        if (const LdfNode* publisher = frame.GetPublisherObject()) {
            text += "\tSender: " + publisher->GetNameText() + "\n";
        }
        text += "\tSignals:\n";
        const auto& signals = frame.GetSignalList();
        // k stays the position in the frame's list even when a null entry is skipped, because
        // GetSignalOffset takes the same position. With a null at 1 in a list of three, the dump
        // shows Signal[0] and Signal[2].
        for (size_t k = 0; k < signals.size(); ++k) {
            const LdfStandardSignal* signal = signals[k];
            if (signal == nullptr) {
                continue;
            }
            text += "\t\tSignal[" + std::to_string(k) + "]: " + signal->GetNameText() + "\n";
            text += "\t\t\tBit length: " + std::to_string(signal->GetSize()) + "\n";
            text += "\t\t\tBit offset: " + std::to_string(frame.GetSignalOffset(k)) + "\n";
            text += "\t\t\tEncoding: \n";
            const LdfSignalEncodingType* encoding = signal->GetEncodingTypeObject();
            // A signal without an encoding type keeps its bare "Encoding:" heading, and the loop
            // goes on with the next signal.
            if (encoding == nullptr) {
                continue;
            }
            text += "\t\t\t\tName: " + encoding->GetNameText() + "\n";
            for (const auto& value : encoding->GetValueList()) {
                if (value != nullptr) {
                    AppendValue(text, *value->AsInterface());
                }
            }
        }
    }
    return dumpText_.c_str();
}
