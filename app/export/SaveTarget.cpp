/*
 * Turns a protocol, a typed path and a filter text into the path and kind of file to write. The
 * functions keep no state: WithFilterSuffix completes the path first, then Classify judges its
 * extension.
 */
#include "export/SaveTarget.h"

#include <QRegularExpression>

QString SaveTarget::BusExportFilter(NetProtocol protocol)
{
    switch (protocol) {
    case NetProtocol::Can: return QStringLiteral("dbc files (*.dbc);;sdf files (*.sdf)");
    case NetProtocol::Lin: return QStringLiteral("ldf files (*.ldf);;sdf files (*.sdf)");
    default: return QString();
    }
}

std::string SaveTarget::FileType(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

SaveTarget::Kind SaveTarget::Classify(NetProtocol protocol, const std::string& path)
{
    // A path without any "." names no type, even when it reads like one.
    if (path.find('.') == std::string::npos) {
        // Without this test a file named just "dbc" would pass, because FileType returns the whole
        // path when there is no dot.
        return Kind::Invalid;
    }
    const std::string type = FileType(path);
    if ((protocol == NetProtocol::Can && type == "dbc") || (protocol == NetProtocol::Lin && type == "ldf")) {
        return Kind::Network;
    }
    if (type == "sdf" && (protocol == NetProtocol::Can || protocol == NetProtocol::Lin)) {
        return Kind::Sdf;
    }
    return Kind::Invalid;
}

QString SaveTarget::WithFilterSuffix(const QString& path, const QString& selectedFilter)
{
    if (path.isEmpty()) {
        return path;
    }
    // With no slash the index is -1, so mid(0) takes the whole path. Dots in folders do not count:
    // "/a.b/net" still gets a suffix.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) {
        return path;
    }
    // Captures "dbc" from "dbc files (*.dbc)"; "*.*" does not match and leaves the path unchanged.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)*?]+)"));
    const QRegularExpressionMatch match = pattern.match(selectedFilter);
    if (!match.hasMatch()) {
        return path;
    }
    return path + QLatin1Char('.') + match.captured(1);
}

QString SaveTarget::FirstFilter(const QString& filters)
{
    return filters.section(QStringLiteral(";;"), 0, 0);
}
