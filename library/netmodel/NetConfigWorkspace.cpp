// The network configuration's part of the workspace file: the "NetConfig"
// element with one element per network, written and read by the format that
// stands for the network's protocol.
#include "netmodel/NetConfig.h"

#include "netmodel/NetConfigWorkspaceStream.h"
#include "netmodel/NetFileXmlStream.h"
#include "netmodel/NetNames.h"
#include "netmodel/WorkspaceXml.h"
#include "util/TextUtil.h"
#include "xml/NanoXmlStreamWriter.h"
#include "util/LogExcerpt.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

void NetConfig::Warn(const std::string& warning, std::string* lines)
{
    // A save that gathers its lines hands them to every log concerned itself.
    if (lines != nullptr) {
        *lines += warning;
    } else {
        AppendLogLine(log_, warning);
    }
}

std::string NetConfig::StoredProtocols() const
{
    std::vector<NetProtocol> protocols;
    if (formats_ != nullptr) {
        for (const NetFileFormat& format : formats_->Rows()) {
            if (format.elementName != nullptr && format.protocol != NetProtocol::None) {
                protocols.push_back(format.protocol);
            }
        }
    }
    std::sort(protocols.begin(), protocols.end());
    std::string text = "neither";
    const char* joint = " ";
    for (NetProtocol protocol : protocols) {
        text += joint;
        text += NetProtocolNoun(protocol);
        joint = " nor ";
    }
    return text;
}

std::string NetConfig::NetworkNamed(const NetDataBase& database) const
{
    const std::string_view name = database.GetName() != nullptr ? database.GetName() : "";
    size_t place = 0;
    size_t count = 0;
    for (const std::unique_ptr<NetDataBase>& other : databases_) {
        if (other->GetName() != nullptr ? name == other->GetName() : name.empty()) {
            ++count;
            if (other.get() == &database) {
                place = count;
            }
        }
    }
    const std::string quoted = "\"" + LogQuote(name) + "\"";
    if (count < 2 || place == 0) {
        return quoted;
    }
    return quoted + " (" + std::to_string(place) + " of " + std::to_string(count) + ")";
}

namespace {

// "DBC file "path"", or "DBC file" for a file without path.
std::string FileNamed(const NetFileFormat& format, const INetFile& file)
{
    const wchar_t* path = file.GetPath();
    const std::string named = std::string(format.name) + " file";
    return path != nullptr && *path != L'\0' ? named + " " + Quoted(ToNarrowString(path)) : named;
}

} // namespace

void NetConfig::ForEachStoredFile(const std::function<bool(const NetFileFormat&, const INetFile*)>& store,
                                  std::string* lines)
{
    // A file that stands behind several networks is stored once.
    std::unordered_set<const INetFile*> written;
    // The files behind a network, stored or not.
    std::unordered_set<const INetFile*> behindNetworks;
    saveNotes_.clear();
    for (const std::unique_ptr<NetDataBase>& database : databases_) {
        const NetFileFormat* format = database->GetProtocolFormat();
        if (format == nullptr || format->elementName == nullptr) {
            const char* noun = NetProtocolNoun(database->GetProtocol());
            const std::string what = *noun != '\0' ? std::string(noun) : StoredProtocols();
            Warn("Warning: Network " + NetworkNamed(*database) + " is " + what +
                     " network; workspace files cannot hold it and it was not saved.\n",
                 lines);
            continue;
        }
        INetFile* file = database->GetForm(format->type);
        if (file != nullptr && written.count(file) != 0) {
            continue;
        }
        behindNetworks.insert(file);
        // The file's own Load, called after the network was made of it,
        // failed: what it holds is at most a part of some file.
        if (file != nullptr && format->loadFailed != nullptr && format->loadFailed(*file)) {
            Warn("Warning: Network " + NetworkNamed(*database) +
                     " was not saved in the workspace file: the load of its " + FileNamed(*format, *file) +
                     " failed.\n",
                 lines);
            continue;
        }
        if (!store(*format, file)) {
            Warn("Warning: Network " + NetworkNamed(*database) + " cannot be converted to " + format->name +
                     "; it was not saved in the workspace file.\n",
                 lines);
            continue;
        }
        written.insert(file);
        if (file != nullptr && format->saveNotes != nullptr) {
            // The network is named only for a note: naming it looks at every network.
            const std::vector<std::string> notes = format->saveNotes(*file);
            const std::string network = notes.empty() ? std::string() : "Warning: network " + NetworkNamed(*database) + ": ";
            for (const std::string& note : notes) {
                saveNotes_ += network + note + "\n";
            }
        }
    }
    // A failed load keeps its file object but makes no network of it; a
    // later load of the same file that succeeded stands for it.
    const std::vector<bool> loadedAgain = LoadedAgainLater();
    for (size_t index = 0; index < files_.size(); ++index) {
        const INetFile& file = *files_[index].file;
        const NetFileFormat* format = Format(file.GetType());
        if (format != nullptr && format->elementName != nullptr && format->loadFailed != nullptr &&
            behindNetworks.count(&file) == 0 && format->loadFailed(file) && !loadedAgain[index]) {
            Warn("Warning: The " + FileNamed(*format, file) + " was not saved in the workspace file: its load failed.\n",
                 lines);
        }
    }
}

std::vector<bool> NetConfig::LoadedAgainLater() const
{
    std::vector<bool> loadedAgain(files_.size(), false);
    auto failed = [this](const INetFile& file) {
        const NetFileFormat* format = Format(file.GetType());
        return format != nullptr && format->loadFailed != nullptr && format->loadFailed(file);
    };
    // The last good load of each file, by type; the files of a configuration
    // are of a few types.
    std::map<NetFileType, FileIdentityIndex> lastGood;
    for (size_t index = 0; index < files_.size(); ++index) {
        const KeptFile& kept = files_[index];
        if (kept.loaded && !failed(*kept.file)) {
            lastGood[kept.file->GetType()].Add(kept.identity, index);
        }
    }
    if (lastGood.empty()) {
        return loadedAgain;
    }
    for (size_t index = 0; index < files_.size(); ++index) {
        const KeptFile& kept = files_[index];
        const auto good = lastGood.find(kept.file->GetType());
        if (good == lastGood.end() || !failed(*kept.file)) {
            continue;
        }
        const size_t later = good->second.Find(kept.identity);
        loadedAgain[index] = later != FileIdentityIndex::None && later > index;
    }
    return loadedAgain;
}

void NetConfig::TellSaveNotes(std::string* lines)
{
    // The configuration's own: in its log, and in lines as well.
    if (!saveNotes_.empty()) {
        AppendLogLine(log_, saveNotes_);
        if (lines != nullptr) {
            *lines += saveNotes_;
        }
    }
    saveNotes_.clear();
}

bool NetConfig::CheckWorkspaceReadBack(std::string* lines)
{
    bool result = true;
    std::unordered_set<const INetFile*> checked;
    for (const std::unique_ptr<NetDataBase>& database : databases_) {
        const NetFileFormat* format = database->GetProtocolFormat();
        if (format == nullptr || format->elementName == nullptr || format->readBackProblem == nullptr) {
            continue;
        }
        // The form WriteXml writes (converted here when the network has none yet, and kept).
        const INetFile* file = database->GetForm(format->type);
        if (file == nullptr || !checked.insert(file).second ||
            (format->loadFailed != nullptr && format->loadFailed(*file))) {
            continue;
        }
        const std::string problem = format->readBackProblem(*file);
        if (!problem.empty()) {
            Warn("ERROR: Network " + NetworkNamed(*database) +
                     " cannot be stored in a workspace file that reads back: " + problem + ".\n",
                 lines);
            result = false;
        }
    }
    return result;
}

std::unique_ptr<NanoXML> NetConfig::WriteXml(std::string* lines)
{
    std::unique_ptr<NanoXML> element = workspace::NewElement("NetConfig");
    ForEachStoredFile(
        [&](const NetFileFormat& format, const INetFile* file) {
            std::unique_ptr<NanoXML> child;
            if (file != nullptr && format.writeXml != nullptr) {
                child = format.writeXml(*file);
            }
            if (child == nullptr) {
                return false;
            }
            element->AddChild(child.release());
            return true;
        },
        lines);
    return element;
}

void NetConfig::WriteXml(NanoXmlStreamWriter& writer, std::string* lines)
{
    writer.Start(*workspace::NewElement("NetConfig"));
    ForEachStoredFile(
        [&](const NetFileFormat& format, const INetFile* file) {
            if (file == nullptr) {
                return false;
            }
            if (format.streamXml != nullptr) {
                return format.streamXml(*file, writer);
            }
            std::unique_ptr<NanoXML> child = format.writeXml != nullptr ? format.writeXml(*file) : nullptr;
            if (child == nullptr) {
                return false;
            }
            writer.Element(*child);
            return true;
        },
        lines);
    writer.End();
}

bool NetConfig::ReadFileElement(const NetFileFormat& format, NanoXML* element, NetConfigWorkspaceStream* stream)
{
    const std::string elementName = format.elementName;
    if (format.create == nullptr || format.readXml == nullptr || format.toNet == nullptr) {
        AppendLogLine(log_, std::string("ERROR: ") + format.name + " networks cannot be restored from workspace files yet; a \"" +
                elementName + "\" element was left out.\n");
        return false;
    }
    // A file read while the workspace was parsed holds what the parser has
    // already let go of; the rest of the element is read into it.
    NetConfigWorkspaceStream::FileRead streamed;
    if (stream != nullptr) {
        streamed = stream->TakeFile(*element);
    }
    std::unique_ptr<INetFile> created = streamed.format == &format ? std::move(streamed.file) : format.create();
    if (created == nullptr) {
        AppendLogLine(log_, std::string("ERROR: No ") + format.name + " file object could be made; a \"" + elementName +
                "\" element was left out.\n");
        return false;
    }
    // The element changes owner: out of the parsed document, under this
    // configuration's own element.
    if (NanoXML* parent = element->GetParent()) {
        parent->RemoveChild(element);
    }
    element_.AddChild(element);
    const bool read = streamed.reader != nullptr && streamed.format == &format ? streamed.reader->Finish(*element)
                                                                              : format.readXml(*created, *element);
    streamed.reader.reset();
    INetFile& file = *KeepFile(std::move(created), true);
    NoteIdentity(file);
    const bool cut = stream != nullptr && stream->IsCut(*element);
    if (!read || cut) {
        // What was read is only a part: the file object writes nothing, as
        // after a load of its own that stopped early.
        if (format.failRead != nullptr) {
            format.failRead(file, cut ? "ERROR: Workspace element " + Quoted(elementName.c_str()) +
                                            " ends before its end tag; only what stands before the cut was read."
                                      : std::string());
        }
        AppendLogLine(log_, file.GetLog());
    }
    // What was read is converted, also when a part of the element was left out.
    const NetLoadResult converted = ConvertLoaded(format, file);
    return read && !cut && (converted == NetLoadResult::Ok || converted == NetLoadResult::OkWithUnresolvedReferences);
}

bool NetConfig::ReadXml(NanoXML* element, NetConfigWorkspaceStream* stream)
{
    if (element == nullptr) {
        return true;
    }
    if (element->GetName() != "NetConfig") {
        AppendLogLine(log_, "ERROR: A workspace element " + Quoted(element->GetName().c_str()) +
                " was given where \"NetConfig\" was expected; it was left out.\n");
        return false;
    }
    bool result = true;
    // The children of each format, the formats in table order: LIN networks
    // first, as workspace files have always been read.
    std::map<const NetFileFormat*, std::vector<NanoXML*>> byFormat;
    for (NanoXML* child : element->GetChildren()) {
        if (child->GetName().empty()) {
            continue;
        }
        const NetFileFormat* format = formats_ != nullptr ? formats_->ForElement(child->GetName()) : nullptr;
        if (format == nullptr) {
            AppendLogLine(log_, "ERROR: The workspace element " + Quoted(child->GetName().c_str()) +
                    " of \"NetConfig\" is not known; it was left out.\n");
            result = false;
            continue;
        }
        byFormat[format].push_back(child);
    }
    if (formats_ != nullptr) {
        for (const NetFileFormat& format : formats_->Rows()) {
            for (NanoXML* child : byFormat[&format]) {
                result = ReadFileElement(format, child, stream) && result;
            }
        }
    }
    return result;
}
