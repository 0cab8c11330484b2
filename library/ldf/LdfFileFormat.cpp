/*
 * Builds the table row through which general network code handles LDF files: fixed properties plus
 * pointers to the functions that do the work. Most helpers here receive a plain INetFile, ask
 * AsFormatFile for the LDF object and give a neutral answer when there is none.
 */
#include "ldf/LdfFileFormat.h"

#include "ldf/LdfToNet.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/NetToLdf.h"
#include "xml/NanoXML.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Only a file that could not be opened gets its own code; other read errors, and a file of another
// kind, give Failed.
NetLoadResult FailedLoadResult(const INetFile& file)
{
    const auto* ldf = AsFormatFile<NetConfigLdfFile>(file);
    if (ldf != nullptr && ldf->GetReadError() == LdfReadError::FileNotOpened) {
        return NetLoadResult::FileNotOpened;
    }
    return NetLoadResult::Failed;
}

std::unique_ptr<NanoXML> WriteXml(const INetFile& file)
{
    const auto* ldf = AsFormatFile<NetConfigLdfFile>(file);
    return ldf != nullptr ? ldf->WriteXml() : nullptr;
}

std::vector<std::string> SaveNotes(const INetFile& file)
{
    const auto* ldf = AsFormatFile<NetConfigLdfFile>(file);
    if (ldf == nullptr) {
        return {};
    }
    // The LDF log's level word stays with the LDF log.
    constexpr std::string_view level = "WARNING. ";
    std::vector<std::string> notes;
    for (const std::string& note : ldf->CurrentSaveNotes()) {
        // The prefix is nine characters long, so "WARNING. Frame skipped" becomes "Frame skipped".
        // A note that is shorter or starts differently is copied whole.
        notes.push_back(note.compare(0, level.size(), level) == 0 ? note.substr(level.size()) : note);
    }
    return notes;
}

bool LoadFailed(const INetFile& file)
{
    const auto* ldf = AsFormatFile<NetConfigLdfFile>(file);
    // A file of another kind does not count as failed; the answer is true only for an LDF object
    // that is not loaded.
    return ldf != nullptr && !ldf->IsLoaded();
}

bool ReadXml(INetFile& file, const NanoXML& element)
{
    return NetConfigLdfFile::ReadXml(AsFormatFile<NetConfigLdfFile>(file), &element);
}

std::string Dump(INetFile& file)
{
    const char* text = file.Dump();
    // A std::string must not be built from a null pointer, so null becomes an empty text.
    return text != nullptr ? text : "";
}

void FailRead(INetFile& file, const std::string& line)
{
    // For a file of another kind the line is dropped without a report.
    if (auto* own = AsFormatFile<NetConfigLdfFile>(file)) {
        own->FailLoad(line);
    }
}

} // namespace

NetFileFormat LdfFileFormat()
{
    // The row is returned by value and holds addresses of functions, so it depends on no file
    // object; each call passes the file in.
    NetFileFormat format;
    format.type = NetFileType::Ldf;
    format.name = "LDF";
    format.elementName = "LDF";
    format.protocol = NetProtocol::Lin;
    format.loadBudgeted = true;
    format.create = &CreateFormatFile<NetConfigLdfFile>;
    format.failedLoadResult = &FailedLoadResult;
    format.releaseFailedLoad = &ReleaseFormatFileModel<NetConfigLdfFile>;
    format.toNet = &ConvertLdfFileToNet;
    format.fromNet = &ConvertNetToLdfFile;
    format.writeXml = &WriteXml;
    format.saveNotes = &SaveNotes;
    format.loadFailed = &LoadFailed;
    format.readXml = &ReadXml;
    format.failRead = &FailRead;
    format.dump = &Dump;
    return format;
}
