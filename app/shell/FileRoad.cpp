/*
 * Supplies the fixed lists the open dialogs offer. Both are built anew from literals on each call,
 * so a new file type has to be added to the patterns, to its group filter and to the folder
 * formats separately.
 */
#include "FileRoad.h"

#include "util/TextUtil.h"

QStringList OpenFileFilters()
{
    std::vector<std::string> patterns;
    for (const char* pattern :
        {"*.arxml", "*.xml", "*.pdx", "*.odx", "*.cdd", "*.dbc", "*.ldf", "*.arxml", "*.arxml", "*.xzel"}) {
        AddUnique(patterns, pattern);
    }
    QString all = QStringLiteral("All supported files (");
    for (const std::string& pattern : patterns) {
        // Qt splits a name filter's patterns at blanks, hence one after each.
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
