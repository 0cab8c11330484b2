// What the file road decides from a path alone: the kind of file by its
// extension (compared without regard to case), and the name filters and
// formats that the open dialogs offer.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

enum class FileKind {
    Unknown,
    Pdx,       // "pdx"
    Candela,   // "cdd"
    Odx,       // an extension that begins with "odx" (odx, odx-d, odx-c ...)
    Workspace, // "xzel"
    Ldf,       // "ldf"
    Dbc,       // "dbc"
    Arxml,     // an extension that begins with "arxml"
};

// The kind of the file by the text after the last "." of its path, lower-cased.
FileKind FileKindFromPath(const std::string& path);

// PDX, CANdela and ODX files go to the diagnostic library.
bool IsDiagnosticFile(FileKind kind);

// The open dialog's name filters: all supported files first, "All files (*)" last.
QStringList OpenFileFilters();

// The file-name endings that the load-folder dialog offers.
std::vector<std::string> LoadFolderFormats();
