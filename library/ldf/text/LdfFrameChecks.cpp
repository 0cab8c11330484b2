// The checks that the driver runs over a whole Sporadic_frames or
// Event_triggered_frames section once it has been read ("2.0" and "2.2"
// files only). They log warnings and never change the result of the read.
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfSectionFrame.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The first frame of the list whose name occurs twice in it; null when none.
const LdfUnconditionalFrame* FirstRepeatedFrame(const std::vector<LdfUnconditionalFrame*>& frames)
{
    std::unordered_map<std::string_view, size_t> counts;
    for (const LdfUnconditionalFrame* frame : frames) {
        ++counts[frame->GetNameText()];
    }
    for (const LdfUnconditionalFrame* frame : frames) {
        if (counts[frame->GetNameText()] > 1) {
            return frame;
        }
    }
    return nullptr;
}

// Each event-triggered frame that shares its name with a frame of another id
// not reported yet is reported, once. Counts per name and per name and id of
// the frames not reported make this one pass.
void WarnSameNameOtherId(NetConfigLdfFile& file)
{
    const size_t count = file.GetEventTriggeredFramesCount();
    std::unordered_map<std::string_view, size_t> unreported;
    std::unordered_map<std::string, size_t> unreportedWithId;
    const auto withId = [](const LdfEventTriggeredFrame& frame) {
        return frame.GetNameText() + '\0' + static_cast<char>(frame.GetId());
    };
    std::vector<const LdfEventTriggeredFrame*> frames;
    frames.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const auto* frame = static_cast<const LdfEventTriggeredFrame*>(file.GetEventTriggeredFrame(i));
        frames.push_back(frame);
        ++unreported[frame->GetNameText()];
        ++unreportedWithId[withId(*frame)];
    }
    for (const LdfEventTriggeredFrame* frame : frames) {
        size_t& sameName = unreported[frame->GetNameText()];
        size_t& sameId = unreportedWithId[withId(*frame)];
        if (sameName > sameId) {
            --sameName;
            --sameId;
            file.AppendLog("WARNING. At least two of event triggered frames have the same name but different IDs: " +
                           frame->GetNameText() + ".\r\n");
        }
    }
}

// True when a frame of the list has another length than the first one.
bool HasFramesOfDifferentSize(const std::vector<LdfUnconditionalFrame*>& frames)
{
    for (const LdfUnconditionalFrame* frame : frames) {
        if (frame->GetSize() != frames.front()->GetSize()) {
            return true;
        }
    }
    return false;
}

} // namespace

void CheckLdfSporadicFrames(NetConfigLdfFile& file, const LdfLineReader&, std::string_view)
{
    if (!IsLdfVersion20Or22(file)) {
        return;
    }
    for (size_t i = 0; i < file.GetSporadicFramesCount(); ++i) {
        const auto* sporadic = static_cast<const LdfSporadicFrame*>(file.GetSporadicFrame(i));
        if (const LdfUnconditionalFrame* repeated = FirstRepeatedFrame(sporadic->GetFrameList())) {
            file.AppendLog("WARNING. Sporadic frame: " + sporadic->GetNameText() +
                           " with two applied frames using same name: " + repeated->GetNameText() + ".\r\n");
        }
    }
}

void CheckLdfEventTriggeredFrames(NetConfigLdfFile& file, const LdfLineReader& lines, std::string_view raw)
{
    if (!IsLdfVersion20Or22(file)) {
        return;
    }
    WarnSameNameOtherId(file);
    const std::string& version = file.GetProtocolVersionText();
    for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
        const auto* frame = static_cast<const LdfEventTriggeredFrame*>(file.GetEventTriggeredFrame(i));
        const std::string& name = frame->GetNameText();
        if (file.LookupUnconditionalFrame(name) != nullptr) {
            file.AppendLog("WARNING. An event triggered frame has same name as an unconditional frame: " + LogQuote(name) +
                           ".\r\n");
        }
        if (version == "2.0" && HasFramesOfDifferentSize(frame->GetFrameList())) {
            LogLdfLine(file, "WARNING. An event triggered frame " + LogQuote(name) +
                                 " uses two frames with different size. Warning for line(",
                lines, raw);
        }
        if (version == "2.2" && frame->GetCollisionResolvingScheduleTable() == nullptr) {
            LogLdfLine(file, "WARNING. An event triggered frame " + LogQuote(name) +
                                 " do not refers to any schedule table. Warning for line(",
                lines, raw);
            return;
        }
    }
}
