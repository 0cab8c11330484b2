// The network configuration's part of the workspace file: the "NetConfig"
// element with one "DBC" or "LDF" element per network.
#include "netmodel/NetConfig.h"

#include "netmodel/WorkspaceXml.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

const char* ElementName(NetFileType type)
{
    return type == NetFileType::Dbc ? "DBC" : "LDF";
}

std::string Quoted(const char* text)
{
    return std::string("\"") + (text != nullptr ? text : "") + "\"";
}

} // namespace

std::unique_ptr<NanoXML> NetConfig::WriteXml(std::string* lines)
{
    std::unique_ptr<NanoXML> element = workspace::NewElement("NetConfig");
    // A file that stands behind several networks is stored once.
    std::unordered_set<const INetFile*> written;
    for (const std::unique_ptr<NetDataBase>& database : databases_) {
        const NetProtocol protocol = database->GetProtocol();
        std::string warning;
        if (protocol == NetProtocol::Ethernet) {
            warning = "Warning: Network " + Quoted(database->GetName()) +
                      " is an Ethernet network; workspace files cannot hold it and it was not saved.\n";
        } else if (protocol != NetProtocol::Can && protocol != NetProtocol::Lin) {
            warning = "Warning: Network " + Quoted(database->GetName()) +
                      " is neither a CAN nor a LIN network; workspace files cannot hold it and it was not saved.\n";
        } else {
            const NetFileType type = protocol == NetProtocol::Can ? NetFileType::Dbc : NetFileType::Ldf;
            INetFile* file = database->GetProtocolFile();
            if (file != nullptr && written.count(file) != 0) {
                continue;
            }
            const NetFileFormat* format = Format(type);
            std::unique_ptr<NanoXML> child;
            if (file != nullptr && format != nullptr && format->writeXml != nullptr) {
                child = format->writeXml(*file);
            }
            if (child == nullptr) {
                warning = "Warning: Network " + Quoted(database->GetName()) + " cannot be converted to " +
                          ElementName(type) + "; it was not saved in the workspace file.\n";
            } else {
                element->AddChild(child.release());
                written.insert(file);
            }
        }
        if (!warning.empty()) {
            log_ += warning;
            if (lines != nullptr) {
                *lines += warning;
            }
        }
    }
    return element;
}

bool NetConfig::ReadFileElement(NetFileType type, NanoXML* element)
{
    const NetFileFormat* format = Format(type);
    if (format == nullptr || format->create == nullptr || format->readXml == nullptr ||
        format->toNet == nullptr) {
        log_ += std::string("ERROR: ") + ElementName(type) +
                " networks cannot be restored from workspace files yet; a \"" + ElementName(type) +
                "\" element was left out.\n";
        return false;
    }
    std::unique_ptr<INetFile> created = format->create();
    if (created == nullptr) {
        log_ += std::string("ERROR: No ") + ElementName(type) + " file object could be made; a \"" +
                ElementName(type) + "\" element was left out.\n";
        return false;
    }
    // The element changes owner: out of the parsed document, under this
    // configuration's own element.
    if (NanoXML* parent = element->GetParent()) {
        parent->RemoveChild(element);
    }
    element_.AddChild(element);
    const bool read = format->readXml(*created, *element);
    INetFile& file = *KeepFile(std::move(created), true);
    if (!read) {
        log_ += file.GetLog();
    }
    // What was read is converted, also when a part of the element was left out.
    const NetLoadResult converted = ConvertLoaded(*format, file);
    return read && (converted == NetLoadResult::Ok || converted == NetLoadResult::OkWithUnresolvedReferences);
}

bool NetConfig::ReadXml(NanoXML* element)
{
    if (element == nullptr) {
        return true;
    }
    if (element->GetName() != "NetConfig") {
        log_ += "ERROR: A workspace element " + Quoted(element->GetName().c_str()) +
                " was given where \"NetConfig\" was expected; it was left out.\n";
        return false;
    }
    bool result = true;
    std::vector<NanoXML*> ldfElements;
    std::vector<NanoXML*> dbcElements;
    for (NanoXML* child : element->GetChildren()) {
        if (child->GetName() == "LDF") {
            ldfElements.push_back(child);
        } else if (child->GetName() == "DBC") {
            dbcElements.push_back(child);
        } else if (!child->GetName().empty()) {
            log_ += "ERROR: The workspace element " + Quoted(child->GetName().c_str()) +
                    " of \"NetConfig\" is not known; it was left out.\n";
            result = false;
        }
    }
    // LIN networks first, as workspace files have always been read.
    for (NanoXML* child : ldfElements) {
        result = ReadFileElement(NetFileType::Ldf, child) && result;
    }
    for (NanoXML* child : dbcElements) {
        result = ReadFileElement(NetFileType::Dbc, child) && result;
    }
    return result;
}
