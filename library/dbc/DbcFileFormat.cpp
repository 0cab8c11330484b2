/*
 * Connects DBC files to code that knows them just as INetFile, by filling a table of functions.
 * Apart from FromNet, which creates a file, the adapters here first recover the NetConfigDbcFile
 * with AsFormatFile. When that gives null, they answer with a failure, false, null or an empty
 * result, or do nothing. The work itself is done by the file object, the two converters,
 * DbcWorkspace and DumpDbcFile.
 */
#include "dbc/DbcFileFormat.h"

#include "dbc/DbcDump.h"
#include "dbc/DbcToNet.h"
#include "dbc/DbcWorkspace.h"
#include "dbc/NetConfigDbcFile.h"
#include "dbc/NetToDbc.h"
#include "netmodel/NetFileXmlStream.h"
#include "xml/NanoXML.h"

#include <string>
#include <vector>

namespace {

NetLoadResult FailedLoadResult(const INetFile& file)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    // A null cast counts as NotLoaded, which has no case of its own and ends as Failed, like the
    // other statuses not named here. A new status needs a case if callers are to tell it apart.
    switch (dbc != nullptr ? dbc->GetStatus() : DbcLoadStatus::NotLoaded) {
    case DbcLoadStatus::FileNotOpened:
        return NetLoadResult::FileNotOpened;
    case DbcLoadStatus::UnsupportedKeyword:
        return NetLoadResult::UnsupportedKeyword;
    case DbcLoadStatus::UndefinedTag:
        return NetLoadResult::UndefinedTag;
    default:
        return NetLoadResult::Failed;
    }
}

bool LeftUnresolvedReferences(const INetFile& file)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    // Unresolved references are asked for separately, because FailedLoadResult would report this
    // status as a plain Failed.
    return dbc != nullptr && dbc->GetStatus() == DbcLoadStatus::UnresolvedReference;
}

NetLoadResult ToNet(NetConfig& config, INetFile& file)
{
    auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    // The check comes before the conversion, so a file that is not a NetConfigDbcFile leaves the
    // network configuration untouched.
    if (dbc == nullptr) {
        return NetLoadResult::Failed;
    }
    ConvertDbcToNet(&config, dbc);
    return NetLoadResult::Ok;
}

std::unique_ptr<INetFile> FromNet(NetDataBase& database)
{
    return ConvertNetToDbc(&database);
}

std::vector<std::string> SaveNotes(const INetFile& file)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    return dbc != nullptr ? dbc->CurrentSaveNotes() : std::vector<std::string>();
}

bool LoadFailed(const INetFile& file)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    return dbc != nullptr && dbc->LoadStoppedEarly();
}

std::unique_ptr<NanoXML> WriteXml(const INetFile& file)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    return dbc != nullptr ? DbcWorkspace::WriteXml(*dbc) : nullptr;
}

bool StreamXml(const INetFile& file, NanoXmlStreamWriter& writer)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    if (dbc == nullptr) {
        // False means that nothing was sent to the writer; true means that DbcWorkspace was given
        // the file to write.
        return false;
    }
    DbcWorkspace::WriteXml(*dbc, writer);
    return true;
}

std::string ReadBackProblem(const INetFile& file)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    return dbc != nullptr ? DbcWorkspace::ReadBackProblem(*dbc) : std::string();
}

bool ReadXml(INetFile& file, const NanoXML& element)
{
    auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    // The short circuit keeps a null pointer from being dereferenced, and the result of ReadXml is
    // passed on as it is.
    return dbc != nullptr && DbcWorkspace::ReadXml(*dbc, element);
}

std::unique_ptr<NetFileXmlStream> ReadXmlStream(INetFile& file)
{
    auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    return dbc != nullptr ? DbcWorkspace::ReadXmlStream(*dbc) : nullptr;
}

std::string Dump(INetFile& file)
{
    const auto* dbc = AsFormatFile<NetConfigDbcFile>(file);
    return dbc != nullptr ? DumpDbcFile(*dbc) : std::string();
}

void FailRead(INetFile& file, const std::string& line)
{
    // Marks the load as failed with the given line as its detail; there is no return value to tell
    // that the cast gave null.
    if (auto* own = AsFormatFile<NetConfigDbcFile>(file)) {
        own->FailLoad(line);
    }
}

} // namespace

NetFileFormat DbcFileFormat()
{
    // Returned by value: the table holds pointers to functions, not to a file object, so one table
    // serves any number of files.
    NetFileFormat format;
    format.type = NetFileType::Dbc;
    format.name = "DBC";
    format.elementName = "DBC";
    format.protocol = NetProtocol::Can;
    format.loadBudgeted = true;
    format.create = &CreateFormatFile<NetConfigDbcFile>;
    format.failedLoadResult = &FailedLoadResult;
    format.releaseFailedLoad = &ReleaseFormatFileModel<NetConfigDbcFile>;
    format.leftUnresolvedReferences = &LeftUnresolvedReferences;
    format.toNet = &ToNet;
    format.fromNet = &FromNet;
    format.writeXml = &WriteXml;
    format.streamXml = &StreamXml;
    format.readBackProblem = &ReadBackProblem;
    format.saveNotes = &SaveNotes;
    format.loadFailed = &LoadFailed;
    format.readXml = &ReadXml;
    format.failRead = &FailRead;
    format.readXmlStream = &ReadXmlStream;
    format.dump = &Dump;
    return format;
}
