// One row of the network file-format table: everything the generic model and
// the workspace file need to know of a file format. Each format fills its row
// in its own module, by one function (DbcFileFormat, LdfFileFormat, ...); the
// layer above all formats (core) puts the rows into one NetFileFormats table.
// Shared code asks the row and never names a format itself.
#pragma once

#include "quarvel/INetFile.h"
#include "quarvel/NetTypes.h"

#include <memory>
#include <string>
#include <vector>

class NanoXML;
class NanoXmlStreamWriter;
class NetConfig;
class NetDataBase;
class NetFileXmlStream;

struct NetFileFormat {
    NetFileType type = NetFileType::Ldf;
    // The format's name in messages ("DBC").
    const char* name = "";
    // The element that holds one file of the format in a workspace "NetConfig"
    // element ("DBC"); null when workspace files do not store the format.
    const char* elementName = nullptr;
    // Networks of this protocol take the format as their file form (they are
    // saved, dumped and stored in workspace files in it); None: no network does.
    NetProtocol protocol = NetProtocol::None;
    // The network configuration keeps the file objects of its loads (failed
    // ones too); when false, a file object lives only while it is converted.
    bool keptAfterLoad = true;
    // A load takes the file's size from the load budget of the network
    // configurations before it reads the file: a text format whose file
    // object and networks take many times the file's size. (An XML format
    // is bounded by its parser instead.)
    bool loadBudgeted = false;

    // A new, empty file object of the format; null (or a null result) when the
    // format cannot be read yet.
    std::unique_ptr<INetFile> (*create)() = nullptr;
    // The load result of a file whose Load gave false, from the file's own
    // status; null: NetLoadResult::Failed.
    NetLoadResult (*failedLoadResult)(const INetFile& file) = nullptr;
    // Frees everything a failed load put into a file object of the format
    // but its log, status and path, for which alone the network
    // configuration keeps it; null: the object is kept whole.
    void (*releaseFailedLoad)(INetFile& file) = nullptr;
    // True when a successful load left references unresolved (the load then
    // gives NetLoadResult::OkWithUnresolvedReferences); null: never.
    bool (*leftUnresolvedReferences)(const INetFile& file) = nullptr;
    // Appends the generic network(s) of a file read successfully to the
    // configuration and gives the load's result; null: the format's files
    // cannot be converted into networks yet.
    NetLoadResult (*toNet)(NetConfig& config, INetFile& file) = nullptr;
    // A new file object of the format built from a generic network of the
    // format's protocol; null when it cannot be converted.
    std::unique_ptr<INetFile> (*fromNet)(NetDataBase& database) = nullptr;
    // The workspace element (named elementName) of a file object of the
    // format; null when the file cannot be stored.
    std::unique_ptr<NanoXML> (*writeXml)(const INetFile& file) = nullptr;
    // Writes the same element as the next child of the writer's open element
    // without building it as one tree; false, with nothing written, when the
    // file cannot be stored. Null: writeXml's element is written instead.
    bool (*streamXml)(const INetFile& file, NanoXmlStreamWriter& writer) = nullptr;
    // Why the workspace element of a file object of the format would not be
    // read back whole by readXml (in the words its log would use); empty when
    // it would. Null: it always would.
    std::string (*readBackProblem)(const INetFile& file) = nullptr;
    // What every save of a file object of the format tells, whatever it is
    // saved into: what its conversion from a network made up or left out,
    // one note per line, without the level word the format's own log puts
    // before it and without line end (a workspace save puts its own words
    // before each). Null: the format's files tell none.
    std::vector<std::string> (*saveNotes)(const INetFile& file) = nullptr;
    // True when the last load of a file object of the format failed, so that
    // it holds at most a part of its file; such a file is not stored. Null:
    // a load of the format never leaves a file object behind it.
    bool (*loadFailed)(const INetFile& file) = nullptr;
    // Fills an empty file object of the format from its workspace element.
    // False, with a line in the file's log for each piece that could not be
    // read, when anything was left out; what was read stays in the file.
    bool (*readXml)(INetFile& file, const NanoXML& element) = nullptr;
    // Makes a file object filled from a workspace element that was not read
    // whole (readXml gave false, or the element was cut off) a failed load,
    // with line (without its line end; empty for none) in its log: like
    // a file object whose own load failed, it then writes nothing. Null: the
    // format's file objects cannot be written anyway.
    void (*failRead)(INetFile& file, const std::string& line) = nullptr;
    // A reader that fills an empty file object of the format from its
    // workspace element while the element is parsed, with readXml's result
    // and log lines; null (or a null result): the element is read whole.
    std::unique_ptr<NetFileXmlStream> (*readXmlStream)(INetFile& file) = nullptr;
    // The human-readable listing of a file object; null: the format has none.
    std::string (*dump)(INetFile& file) = nullptr;
};

// The file object as the format's own class, for the functions of a row;
// null when it is of another class.
template <typename File>
File* AsFormatFile(INetFile& file)
{
    return dynamic_cast<File*>(&file);
}

template <typename File>
const File* AsFormatFile(const INetFile& file)
{
    return dynamic_cast<const File*>(&file);
}

// The create function of a format whose file class is default-constructible.
template <typename File>
std::unique_ptr<INetFile> CreateFormatFile()
{
    return std::make_unique<File>();
}

// The releaseFailedLoad function of a format whose file class gives back its
// model by ReleaseModel.
template <typename File>
void ReleaseFormatFileModel(INetFile& file)
{
    if (File* own = AsFormatFile<File>(file)) {
        own->ReleaseModel();
    }
}
