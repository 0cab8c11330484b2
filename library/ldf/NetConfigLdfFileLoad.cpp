// The frame of an LDF read around the statement loop: the file object made
// empty, the lines opened, the loop, the passes after it and the timing.
#include "ldf/NetConfigLdfFile.h"

#include "ldf/ConfigurableFrame.h"
#include "ldf/LdfFrame.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfPasses.h"
#include "ldf/text/LdfReader.h"
#include "util/Stopwatch.h"
#include "util/TextUtil.h"

#include <exception>

template <class Read>
bool NetConfigLdfFile::RunRead(Read read)
{
    Clear();
    log_.clear();
    bool result = false;
    try {
        result = read();
    } catch (const std::exception& error) {
        // Only running out of memory is left to throw; the read ends there.
        result = false;
        try {
            log_ += "ERROR. Reading stopped: ";
            log_ += error.what();
            log_ += ".\r\n";
        } catch (...) {
        }
    } catch (...) {
        result = false;
    }
    if (errorCode_ == LdfReadError::NotSet) {
        errorCode_ = LdfReadError::Ok;
    }
    loaded_ = result ? 1 : 0;
    return result;
}

bool NetConfigLdfFile::ReadLines(LdfLineReader& lines, bool opened)
{
    section_ = LdfSection::None;
    const bool result = opened && ReadLdfStatements(*this, lines);
    ResolveConfigurableFrames();
    ResolveLdfNodeAttributeSignals(*this);
    MarkDynamicFrames();
    if (networkName_.empty()) {
        SetNetworkNameFromPath();
    }
    return result;
}

bool NetConfigLdfFile::Load(const wchar_t* path)
{
    return RunRead([this, path] {
        LdfLineReader lines;
        const std::wstring widePath = path != nullptr ? path : L"";
        const bool opened = lines.Open(widePath);
        if (!opened) {
            errorCode_ = LdfReadError::FileNotOpened;
        }
        Stopwatch watch;
        SetPath(widePath.c_str());
        const bool result = ReadLines(lines, opened);
        watch.Stop();
        log_ += "Measure time: ";
        log_ += watch.GetElapsedText();
        return result;
    });
}

bool NetConfigLdfFile::LoadText(std::string_view text)
{
    return RunRead([this, text] {
        LdfLineReader lines;
        lines.OpenText(text);
        return ReadLines(lines, true);
    });
}

void NetConfigLdfFile::ResolveConfigurableFrames()
{
    for (const LdfPendingFrame& pending : pendingConfigurableFrames_) {
        if (pending.target != nullptr) {
            pending.target->SetFrame(LookupFrame(pending.name));
        }
    }
    pendingConfigurableFrames_.clear();
}

void NetConfigLdfFile::ResolveResponseErrorSignals()
{
    for (const LdfPendingSignal& pending : pendingResponseErrorSignals_) {
        LdfStandardSignal* signal = LookupStandardSignal(pending.name);
        if (pending.target != nullptr && signal != nullptr) {
            pending.target->SetResponseErrorSignal(signal);
        }
    }
    pendingResponseErrorSignals_.clear();
}

void NetConfigLdfFile::ResolveFaultStateSignals()
{
    for (const LdfPendingSignal& pending : pendingFaultStateSignals_) {
        if (pending.target != nullptr) {
            pending.target->AddFaultStateSignal(LookupStandardSignal(pending.name));
        }
    }
    pendingFaultStateSignals_.clear();
}

void NetConfigLdfFile::MarkDynamicFrames()
{
    for (const uint8_t id : pendingDynamicFrames_) {
        if (LdfUnconditionalFrame* frame = LookupUnconditionalFrame(id)) {
            frame->SetDynamic();
        }
    }
    pendingDynamicFrames_.clear();
}

void NetConfigLdfFile::SetNetworkNameFromPath()
{
    const std::string name = ToNarrowString(StripExtensionW(GetFileNameW(path_)));
    networkName_ = name.substr(0, name.find('\0'));
}
