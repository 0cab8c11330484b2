#include "FileRoad.h"

#include "util/TextUtil.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

FileKind FileKindFromPath(const std::string& path)
{
    const std::string extension = ToLower(GetFileExtension(path));
    if (extension == "pdx") {
        return FileKind::Pdx;
    }
    if (extension == "cdd") {
        return FileKind::Candela;
    }
    if (StartsWith(extension, "odx")) {
        return FileKind::Odx;
    }
    if (extension == "xzel") {
        return FileKind::Workspace;
    }
    if (extension == "ldf") {
        return FileKind::Ldf;
    }
    if (extension == "dbc") {
        return FileKind::Dbc;
    }
    if (StartsWith(extension, "arxml")) {
        return FileKind::Arxml;
    }
    return FileKind::Unknown;
}

bool IsDiagnosticFile(FileKind kind)
{
    return kind == FileKind::Pdx || kind == FileKind::Candela || kind == FileKind::Odx;
}

QStringList OpenFileFilters()
{
    std::vector<std::string> patterns;
    for (const char* pattern :
        {"*.arxml", "*.xml", "*.pdx", "*.odx", "*.cdd", "*.dbc", "*.ldf", "*.arxml", "*.arxml", "*.xzel"}) {
        AddUnique(patterns, pattern);
    }
    QString all = QStringLiteral("All supported files (");
    for (const std::string& pattern : patterns) {
        all += QString::fromStdString(pattern) + QLatin1Char(' ');
    }
    all += QLatin1Char(')');
    return {all,
        QStringLiteral("Diagnostic databases (*.pdx *.odx* *.cdd)"),
        QStringLiteral("Network configuration files (*.dbc *.ldf *.arxml)"),
        QStringLiteral("AUTOSAR Files (*.arxml)"),
        QStringLiteral("KVO file (*.xzel)"),
        QStringLiteral("All files (*)")};
}

std::vector<std::string> LoadFolderFormats()
{
    std::vector<std::string> formats;
    for (const char* format : {".arxml", ".xml", ".pdx", ".odx", ".cdd", ".dbc", ".ldf", ".xzel"}) {
        AddUnique(formats, format);
    }
    return formats;
}
