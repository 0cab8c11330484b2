// Fuzz target of the workspace readers: any bytes parsed as an XML document;
// a "DBC" element among the first four levels is read into a DBC file object,
// whose workspace element must then read back without a piece left out; a
// "NetConfig" element is read into a network configuration.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/NetFileFormatTable.h"
#include "dbc/DbcWorkspace.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "xml/NanoXML.h"

namespace {

void ReadDbc(const NanoXML& element)
{
    NetConfigDbcFile file;
    DbcWorkspace::ReadXml(file, element);
    std::unique_ptr<NanoXML> written = DbcWorkspace::WriteXml(file);
    NetConfigDbcFile again;
    if (!DbcWorkspace::ReadXml(again, *written)) {
        __builtin_trap();
    }
}

// Looks for the pieces down to the depth of a workspace file's "DBC" elements.
void ReadPieces(NanoXML* element, int depth)
{
    if (element->GetName() == "DBC") {
        ReadDbc(*element);
        return;
    }
    if (element->GetName() == "NetConfig") {
        NetConfig config(&StandardNetFileFormats());
        config.ReadXml(element);
        return;
    }
    if (depth == 0) {
        return;
    }
    // A copy of the list: a configuration takes the elements it reads.
    const std::vector<NanoXML*> children(element->GetChildren().begin(), element->GetChildren().end());
    for (NanoXML* child : children) {
        ReadPieces(child, depth - 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    NanoXML document;
    document.Parse(text.c_str(), false, text.size(), 0, 0);
    ReadPieces(&document, 3);
    return 0;
}
