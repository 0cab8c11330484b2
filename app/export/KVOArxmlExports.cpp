// The two ARXML exports of the session's document root: the merged file of
// every loaded ARXML document and the skeleton of the unresolved references.
#include "KVO.h"

#include "LibraryText.h"

#include "util/LogExcerpt.h"
#include "xml/NanoXML.h"

#include <QApplication>

namespace {

const QString ArxmlFilter = QStringLiteral("arxml files (*.arxml)");

// Writes through save and logs a failure with the XML layer's reason; a
// cancelled dialog (empty path) writes nothing.
bool WriteArxmlExport(const std::string& path, const std::function<bool()>& save)
{
    if (path.empty()) {
        return false;
    }
    // The lines of this save only: a parse of the views on its own thread
    // keeps its lines to itself.
    NanoXmlLogScope scope;
    const bool saved = save();
    const std::string reason = NanoXmlLog::Take();
    if (!saved) {
        NanoLogger& logger = NanoLogger::Instance();
        logger.LogError("Export failed: " + LogShownBytes(path));
        for (const std::string& line : AddedLogLines(std::string(), reason)) {
            logger.LogError(line);
        }
    }
    return saved;
}

} // namespace

bool KVO::ExportMergedArxmlFile()
{
    const std::string path = BytesFromText(AskSaveFileName(QStringLiteral("Save merged arxml file"), ArxmlFilter));
    if (path.empty() || session_.GetDocumentRoot() == nullptr) {
        return false;
    }
    PrepareDocumentRoot();
    XmlDocumentRoot* document = session_.GetDocumentRoot();
    const bool compact = settings_.CompactArxmls;
    return WriteArxmlExport(path, [document, &path, compact]() { return document->SaveMergedFile(path, compact); });
}

bool KVO::ExportUnresolvedRefs()
{
    const std::string path =
        BytesFromText(AskSaveFileName(QStringLiteral("Save file with unresolved refs"), ArxmlFilter));
    if (path.empty() || session_.GetDocumentRoot() == nullptr) {
        return false;
    }
    PrepareDocumentRoot();
    XmlDocumentRoot* document = session_.GetDocumentRoot();
    return WriteArxmlExport(path, [document, &path]() { return document->SaveUnresolvedFile(path); });
}
