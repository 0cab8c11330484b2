// Saving of the LDF file object and its edit operations. A save writes the
// LDF text to a temporary file that replaces the target only when every byte
// was written; an edit stores its value, saves at once and puts the old value
// back when the save fails, so that the model and the file on disk agree.
#include "ldf/NetConfigLdfFile.h"

#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/text/LdfWriter.h"
#include "util/AtomicFileWriter.h"
#include "util/CallWithoutThrow.h"
#include "util/Platform.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"
#include "util/LogExcerpt.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// A name that stays one token in every entry that names it: not empty, no
// blank or control byte and none of the bytes that separate LDF tokens.
bool IsWritableName(std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
        switch (c) {
        case ':':
        case ';':
        case ',':
        case '{':
        case '}':
        case '"':
        case '=':
            return false;
        default:
            break;
        }
    }
    return true;
}

// A file whose last read failed is not edited; the refusal is logged as the
// save would log it.
bool IsEditable(NetConfigLdfFile& file)
{
    return !file.RefusesWriting(file.GetPath());
}

template <class Undo>
bool SaveOrUndo(NetConfigLdfFile& file, Undo undo)
{
    if (file.Save()) {
        // A note about a name that the edit changed is no longer true.
        file.ForgetStaleSaveNotes();
        return true;
    }
    undo();
    return false;
}

} // namespace

bool NetConfigLdfFile::Save()
{
    return SaveAs(path_.c_str());
}

bool NetConfigLdfFile::SaveAs(const wchar_t* path)
{
    return CallWithoutThrow(false, [&] { return WriteFile(path); }, FailureLine(log_, "saving", path));
}

bool NetConfigLdfFile::WriteFile(const wchar_t* path)
{
    if (RefusesWriting(path)) {
        return false;
    }
    const std::wstring target = path != nullptr ? path : L"";
    const std::string shownPath = ToNarrowString(target);
    const std::string refusal = WriteRefusal(shownPath);
    if (!refusal.empty()) {
        AppendLogLine(log_, refusal + "\r\n");
        return false;
    }
    std::string narrowPath;
    if (platform::NarrowPath(target, narrowPath) && IsReadOnlyFile(narrowPath)) {
        AppendLogLine(log_, "ERROR: LDF file not saved, the file is read-only: \"" + shownPath + "\".\r\n");
        return false;
    }
    const std::string unwritable = FindUnwritableLdfObject(*this);
    if (!unwritable.empty()) {
        AppendLogLine(log_, "ERROR: LDF file not saved, " + unwritable + " has no name: \"" + shownPath + "\".\r\n");
        return false;
    }
    TextFile textFile;
    if (!textFile.OpenReplacing(target)) {
        AppendLogLine(log_, "ERROR: LDF file not saved: " + textFile.GetError() + "\r\n");
        return false;
    }
    WriteLdfFile(*this, textFile);
    if (!textFile.Close()) {
        AppendLogLine(log_, "ERROR: LDF file not saved: " + textFile.GetError() + "\r\n");
        return false;
    }
    for (const std::string& note : CurrentSaveNotes()) {
        AppendLogLine(log_, note + "\r\n");
    }
    return true;
}

bool NetConfigLdfFile::RefusesWriting(const wchar_t* target)
{
    if (IsLoaded()) {
        return false;
    }
    std::string line = "ERROR: LDF file not saved, its load stopped early";
    if (errorCode_ != LdfReadError::Ok && errorCode_ != LdfReadError::NotSet) {
        line += " with error code " + std::to_string(static_cast<uint32_t>(errorCode_));
    }
    line += ": \"" + ToNarrowString(target != nullptr ? target : L"") + "\".\r\n";
    AppendLogLine(log_, line);
    return true;
}

void NetConfigLdfFile::FailLoad(std::string_view line)
{
    if (!line.empty()) {
        AppendLogLine(log_, std::string(line) + "\r\n");
    }
    loaded_ = 0;
}

bool NetConfigLdfFile::SaveAs(const char* path)
{
    return CallWithoutThrow(false, [&] { return SaveAs(ToWideString(path != nullptr ? path : "").c_str()); },
                            FailureLine(log_, "saving", path));
}

// ---- Edit operations ----

bool NetConfigLdfFile::RenameSignal(const char* oldName, const char* newName)
{
    if (oldName == nullptr || newName == nullptr || !IsEditable(*this) || !IsWritableName(newName)) {
        return false;
    }
    LdfStandardSignal* signal = LookupStandardSignal(oldName);
    if (signal == nullptr) {
        return false;
    }
    // A second signal of the name would take this one's place when read back.
    const LdfSignal* holder = LookupSignal(newName);
    if (holder != nullptr && holder != signal) {
        return false;
    }
    const std::string previous = signal->GetNameText();
    signal->SetName(newName);
    RebuildIndexes();
    return SaveOrUndo(*this, [&] {
        signal->SetName(previous);
        RebuildIndexes();
    });
}

bool NetConfigLdfFile::SetSignalSize(const char* name, uint8_t size)
{
    LdfStandardSignal* signal = name != nullptr && IsEditable(*this) ? LookupStandardSignal(name) : nullptr;
    if (signal == nullptr) {
        return false;
    }
    const uint8_t previous = signal->GetSize();
    signal->SetSize(size);
    return SaveOrUndo(*this, [&] { signal->SetSize(previous); });
}

bool NetConfigLdfFile::SetSignalInitialValues(const char* name, const uint16_t* values, size_t count)
{
    if (values == nullptr && count > 0) {
        return false;
    }
    LdfStandardSignal* signal = name != nullptr && IsEditable(*this) ? LookupStandardSignal(name) : nullptr;
    if (signal == nullptr) {
        return false;
    }
    const std::vector<uint16_t> previous = signal->GetInitialValueList();
    const auto assign = [signal](const uint16_t* first, size_t n) {
        signal->ClearInitialValues();
        for (size_t i = 0; i < n; ++i) {
            signal->AddInitialValue(first[i]);
        }
    };
    assign(values, count);
    return SaveOrUndo(*this, [&] { assign(previous.data(), previous.size()); });
}

bool NetConfigLdfFile::SetSignalInitialValue(const char* name, uint16_t value, size_t index)
{
    LdfStandardSignal* signal = name != nullptr && IsEditable(*this) ? LookupStandardSignal(name) : nullptr;
    if (signal == nullptr || index >= signal->GetInitialValuesCount()) {
        return false;
    }
    const uint16_t previous = signal->GetInitialValue(index);
    signal->SetInitialValue(value, index);
    return SaveOrUndo(*this, [&] { signal->SetInitialValue(previous, index); });
}

bool NetConfigLdfFile::SetSignalOffset(const char* name, uint16_t offset)
{
    LdfStandardSignal* signal = name != nullptr && IsEditable(*this) ? LookupStandardSignal(name) : nullptr;
    if (signal == nullptr) {
        return false;
    }
    // The signal's offset is its place in the frame it names; places in other
    // frames stay.
    LdfUnconditionalFrame* frame = signal->GetFrameObject();
    const uint16_t previous = signal->GetOffset();
    const uint16_t previousPlace = frame != nullptr ? frame->GetOffsetOf(signal) : previous;
    signal->SetOffset(offset);
    if (frame != nullptr) {
        frame->SetSignalOffset(signal, offset);
    }
    return SaveOrUndo(*this, [&] {
        signal->SetOffset(previous);
        if (frame != nullptr) {
            frame->SetSignalOffset(signal, previousPlace);
        }
    });
}

bool NetConfigLdfFile::RenameFrame(const char* oldName, const char* newName)
{
    if (oldName == nullptr || newName == nullptr || !IsEditable(*this) || !IsWritableName(newName)) {
        return false;
    }
    LdfUnconditionalFrame* frame = LookupUnconditionalFrame(std::string_view(oldName));
    if (frame == nullptr) {
        return false;
    }
    // A second frame of the name would take this one's place when read back.
    const LdfFrame* holder = LookupFrame(newName);
    if (holder != nullptr && holder != frame) {
        return false;
    }
    const std::string previous = frame->GetNameText();
    frame->SetName(newName);
    RebuildIndexes();
    return SaveOrUndo(*this, [&] {
        frame->SetName(previous);
        RebuildIndexes();
    });
}

bool NetConfigLdfFile::SetFrameSize(const char* name, uint8_t size)
{
    LdfUnconditionalFrame* frame =
        name != nullptr && IsEditable(*this) ? LookupUnconditionalFrame(std::string_view(name)) : nullptr;
    if (frame == nullptr) {
        return false;
    }
    const uint8_t previous = frame->GetSize();
    frame->SetSize(size);
    return SaveOrUndo(*this, [&] { frame->SetSize(previous); });
}

bool NetConfigLdfFile::SetFrameId(const char* name, uint8_t id)
{
    LdfUnconditionalFrame* frame =
        name != nullptr && IsEditable(*this) ? LookupUnconditionalFrame(std::string_view(name)) : nullptr;
    if (frame == nullptr) {
        return false;
    }
    const uint8_t previous = frame->GetId();
    frame->SetId(id);
    RebuildIndexes();
    return SaveOrUndo(*this, [&] {
        frame->SetId(previous);
        RebuildIndexes();
    });
}
