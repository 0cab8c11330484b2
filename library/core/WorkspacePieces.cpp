/*
 * Fills a table of function pointers, one row for network configurations and one for diagnostic
 * libraries, and finds a row by its element name. Writing goes over all objects of a kind that the
 * root holds, while reading serves only the newest one, so that object must already be in the root
 * when its piece is read. Messages are appended to the caller's string, which no function here
 * clears.
 */
#include "core/WorkspacePieces.h"

#include "core/Quarvel.h"
#include "core/WorkspaceDiagFeed.h"
#include "diag/CDiagnoseLib.h"
#include "netmodel/NetConfig.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string_view>

namespace {

void WriteNetConfigs(Quarvel& root, NanoXML& quarvel, std::string& lines)
{
    for (const std::unique_ptr<NetConfig>& config : root.GetNetConfigs()) {
        quarvel.AddChild(config->WriteXml(&lines).release());
    }
}

void StreamNetConfigs(Quarvel& root, NanoXmlStreamWriter& writer, std::string& lines)
{
    for (const std::unique_ptr<NetConfig>& config : root.GetNetConfigs()) {
        config->WriteXml(writer, &lines);
    }
}

bool CheckNetConfigs(Quarvel& root, std::string& lines)
{
    bool result = true;
    for (const std::unique_ptr<NetConfig>& config : root.GetNetConfigs()) {
        // The call stands left of the && so that each configuration is checked and can add its
        // line; the other way round, the first failure would skip the checks after it.
        result = config->CheckWorkspaceReadBack(&lines) && result;
    }
    return result;
}

void TellNetConfigSaveNotes(Quarvel& root, std::string& lines)
{
    for (const std::unique_ptr<NetConfig>& config : root.GetNetConfigs()) {
        config->TellSaveNotes(&lines);
    }
}

bool HasNetConfig(const Quarvel& root)
{
    return !root.GetNetConfigs().empty();
}

bool ReadNetConfig(Quarvel& root, NanoXML& piece, std::string& lines)
{
    // back() needs a non-empty list, so HasNetConfig must hold before this runs.
    NetConfig& config = *root.GetNetConfigs().back();
    // Marks where this read's messages begin: if the log grows from 120 to 150 characters, a
    // failed read passes on the last 30.
    const size_t before = std::string_view(config.GetLog()).size();
    if (config.ReadXml(&piece, root.GetWorkspaceStream())) {
        return true;
    }
    const std::string_view log(config.GetLog());
    // A log that is no longer than before has no new tail to cut out, so it is passed on whole.
    lines += log.size() > before ? log.substr(before) : log;
    return false;
}

WorkspacePiece NetConfigPiece()
{
    WorkspacePiece piece;
    piece.elementName = "NetConfig";
    piece.ownerName = "network configuration";
    piece.write = &WriteNetConfigs;
    piece.stream = &StreamNetConfigs;
    piece.checkReadBack = &CheckNetConfigs;
    piece.written = &TellNetConfigSaveNotes;
    piece.hasOwner = &HasNetConfig;
    piece.read = &ReadNetConfig;
    return piece;
}

void WriteDiagnoseLibs(Quarvel& root, NanoXML& quarvel, std::string& lines)
{
    // What was read of a cut part is left out, with its line.
    for (const std::unique_ptr<CDiagnoseLib>& library : root.GetDiagnoseLibs()) {
        quarvel.AddChild(library->CreateDiagnoseLibXml(&lines).release());
    }
}

bool HasDiagnoseLib(const Quarvel& root)
{
    return !root.GetDiagnoseLibs().empty();
}

bool ReadDiagnoseLib(Quarvel& root, NanoXML& piece, std::string& lines)
{
    // Its children change owner one by one, with what they took of the load
    // budget while the file was parsed; the library builds its model from
    // them at once, so the ECUs show and a later save writes them.
    CDiagnoseLib& library = *root.GetDiagnoseLibs().back();
    WorkspaceDiagFeed* feed = root.GetWorkspaceDiagFeed();
    // HandOver must come before LeftOutLine, because it may end a child cut off while being left
    // out and so raise the count the line reports. It must also precede the adoption, as it
    // recognises that child by its parent still being this piece.
    const uint64_t taken = feed != nullptr ? feed->HandOver(piece) : 0;
    const std::string leftOut = feed != nullptr ? feed->LeftOutLine(piece) : std::string();
    // A part the end of the file cut off is shown, but no save writes it.
    const bool cut = root.IsCutDiagnosticPart(piece);
    library.AdoptDiagnoseLibElement(&piece, taken, cut && feed != nullptr ? feed->GetPath() : std::string());
    const bool built = library.Build();
    lines += leftOut;
    if (cut) {
        lines += "ERROR: Workspace element \"DiagnoseLib\" ends before its end tag; only what stands before the cut "
                 "was read.\n";
    }
    return built && leftOut.empty() && !cut;
}

WorkspacePiece DiagnoseLibPiece()
{
    // stream, checkReadBack and written stay null, so the defaults described at those fields apply
    // to this kind.
    WorkspacePiece piece;
    piece.elementName = "DiagnoseLib";
    piece.ownerName = "diagnostic library";
    piece.write = &WriteDiagnoseLibs;
    piece.hasOwner = &HasDiagnoseLib;
    piece.read = &ReadDiagnoseLib;
    return piece;
}

} // namespace

const std::vector<WorkspacePiece>& WorkspacePieces()
{
    // Built on the first call and kept until the program ends, so row pointers from
    // FindWorkspacePiece stay valid.
    static const std::vector<WorkspacePiece> pieces = {
        NetConfigPiece(),
        DiagnoseLibPiece(),
    };
    return pieces;
}

const WorkspacePiece* FindWorkspacePiece(std::string_view elementName)
{
    for (const WorkspacePiece& piece : WorkspacePieces()) {
        if (elementName == piece.elementName) {
            return &piece;
        }
    }
    return nullptr;
}
