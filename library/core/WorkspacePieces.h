// The table of the pieces of a workspace file below its "Quarvel" element:
// one row per kind of object of the root that stores itself there (the
// network configurations, the diagnostic libraries). The root writes and reads
// its workspace through this table only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class NanoXML;
class NanoXmlStreamWriter;
class Quarvel;

struct WorkspacePiece {
    // The element of one object of the kind ("NetConfig").
    const char* elementName = "";
    // The kind in messages ("network configuration").
    const char* ownerName = "";
    // Appends the element of every object of the kind that the root holds, in
    // creation order, to the "Quarvel" element; each thing that could not be
    // stored leaves a line in lines.
    void (*write)(Quarvel& root, NanoXML& quarvel, std::string& lines) = nullptr;
    // The same elements written one after the other as children of the
    // writer's open element; null: write's elements are written instead.
    void (*stream)(Quarvel& root, NanoXmlStreamWriter& writer, std::string& lines) = nullptr;
    // Before anything is written: false, with a line in lines for each
    // object of the kind whose element would not read back whole, when the
    // workspace file must not be written. Null: every element reads back.
    bool (*checkReadBack)(Quarvel& root, std::string& lines) = nullptr;
    // Once the workspace file is written whole: appends to lines what each
    // object of the kind tells at every save of what it stored (values its
    // elements hold that its sources did not give). Null: nothing.
    void (*written)(Quarvel& root, std::string& lines) = nullptr;
    // True when the root holds an object of the kind to take a piece.
    bool (*hasOwner)(const Quarvel& root) = nullptr;
    // Hands a piece to the root's newest object of the kind (the piece may
    // change owner); false, with a line in lines for each part left out, when
    // anything was left out.
    bool (*read)(Quarvel& root, NanoXML& piece, std::string& lines) = nullptr;
};

// The rows in writing order: the network configurations, then the diagnostic libraries.
const std::vector<WorkspacePiece>& WorkspacePieces();

// The row whose element has exactly that name; null when none.
const WorkspacePiece* FindWorkspacePiece(std::string_view elementName);
