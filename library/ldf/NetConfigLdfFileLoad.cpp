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
#include "util/LogExcerpt.h"
#include "util/Stopwatch.h"
#include "util/TextUtil.h"

#include <exception>

// Both load paths run their read through here, so they start from a cleared object and end with
// errorCode_ and loaded_ set. No exception from the read reaches the caller; it turns into a false
// result.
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
        // Appending to the log allocates too and may throw again when memory is short, so that
        // second failure is swallowed and the message may stay incomplete.
        try {
            log_ += "ERROR. Reading stopped: ";
            log_ += error.what();
            log_ += ".\r\n";
        } catch (...) {
        }
    } catch (...) {
        result = false;
    }
    // Only an untouched code becomes Ok; one set during the read stays. An exception can leave Ok
    // beside a false result, so success is told by the return value and loaded_, not by the code.
    if (errorCode_ == LdfReadError::NotSet) {
        errorCode_ = LdfReadError::Ok;
    }
    loaded_ = result ? 1 : 0;
    return result;
}

// Runs the statement loop, then lets the reader's own findings turn the result to false. The
// passes at the end run after a failed read too, so the names and ids gathered up to the stop are
// still resolved and their lists emptied.
bool NetConfigLdfFile::ReadLines(LdfLineReader& lines, bool opened)
{
    section_ = LdfSection::None;
    bool result = opened && ReadLdfStatements(*this, lines);
    if (const TextFile::LongLine* longLine = lines.GetLongLine()) {
        // The line is never held whole: its start and length are all there is to report.
        log_ += "Line(" + std::to_string(longLine->number) + ") is too long: " + std::to_string(longLine->length) +
                " bytes, lines of at most " + std::to_string(lines.GetLineLimit()) +
                " bytes are read; reading stopped there. It begins: " + LogShownBytes(longLine->start) + "\r\n";
        result = false;
    }
    if (const TextFile::LongLine* statement = lines.GetLongStatement()) {
        log_ += "Line(" + std::to_string(statement->number) + ") makes its statement too long: " +
                std::to_string(statement->length) + " bytes without its end, statements of at most " +
                std::to_string(lines.GetLineLimit()) + " bytes are read; reading stopped there. It begins: " +
                LogShownBytes(statement->start) + "\r\n";
        result = false;
    }
    // Being inside a comment counts only at the end of the input: a read that stopped earlier may
    // stand in a comment that is closed further down.
    if (opened && lines.IsAtEnd() && lines.IsInsideBlockComment()) {
        // Whatever follows its "/*" is comment: the statements meant to stand
        // there are not in the model, and a writer would keep it unclosed.
        log_ += "Block comment without its end: it opens in line " + std::to_string(lines.GetOpenCommentLine()) +
                " and runs to the end of the file.\r\n";
        result = false;
    }
    ResolveConfigurableFrames();
    ResolveLdfNodeAttributeSignals(*this);
    MarkDynamicFrames();
    // A name already set is kept; the path only fills the gap, which is why Load calls SetPath
    // before ReadLines.
    if (networkName_.empty()) {
        SetNetworkNameFromPath();
    }
    return result;
}

// A null path is handled as an empty one. A file that can't be opened still passes through
// ReadLines, which then skips the statements, and the log gets its time line either way.
bool NetConfigLdfFile::Load(const wchar_t* path)
{
    return RunRead([this, path] {
        LdfLineReader lines;
        const std::wstring widePath = path != nullptr ? path : L"";
        const bool opened = lines.Open(widePath);
        if (!opened) {
            errorCode_ = LdfReadError::FileNotOpened;
            log_ += CannotReadFileLine("LDF", ToNarrowString(widePath), lines.GetOpenError(), "\r\n");
        }
        Stopwatch watch;
        SetPath(widePath.c_str());
        // Taken after the open error is logged, so that growth beyond this size means ReadLines
        // itself told a reason.
        const size_t logged = log_.size();
        const bool result = ReadLines(lines, opened);
        if (opened && !result && log_.size() == logged) {
            // A refusal that the section readers left without a line still gets one.
            log_ += "ERROR: LDF file \"" + ToNarrowString(widePath) + "\" was not read completely: " +
                    StopReason() + ".\r\n";
        }
        watch.Stop();
        log_ += "Measure time: ";
        log_ += watch.GetElapsedText();
        return result;
    });
}

// Names the section in which the statement loop left section_, using the first table entry for it.
// With section_ at None, or without an entry, the text falls back to the number of errorCode_.
std::string NetConfigLdfFile::StopReason() const
{
    for (const LdfKeyword& keyword : LdfKeywordTable) {
        if (keyword.section == section_ && section_ != LdfSection::None) {
            return "reading stopped in the section \"" + std::string(keyword.text) + "\"";
        }
    }
    return "reading stopped with error code " + std::to_string(static_cast<uint32_t>(errorCode_));
}

bool NetConfigLdfFile::LoadText(std::string_view text)
{
    return RunRead([this, text] {
        LdfLineReader lines;
        lines.OpenText(text);
        return ReadLines(lines, true);
    });
}

// Frames are looked up by name only after the loop, so an entry may name a frame that is declared
// further down. Emptying the list keeps a later call from using these targets again.
void NetConfigLdfFile::ResolveConfigurableFrames()
{
    for (const LdfPendingFrame& pending : pendingConfigurableFrames_) {
        if (pending.target != nullptr) {
            pending.target->SetFrame(LookupFrame(pending.name));
        }
    }
    pendingConfigurableFrames_.clear();
}

// Here a name without a signal leaves the target as it was, whereas ResolveConfigurableFrames
// hands on the lookup's result unchecked.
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

// An id that no unconditional frame has is passed over without a log line.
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
    // Cuts the name at its first NUL byte; without one, find gives npos and substr keeps the whole
    // name.
    networkName_ = name.substr(0, name.find('\0'));
}
