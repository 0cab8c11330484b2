// The two ARXML exports of the session's document root: the merged file of
// every loaded ARXML document and the skeleton of the unresolved references.
#include "KVO.h"

#include "LibraryText.h"

#include <QApplication>

namespace {

const QString ArxmlFilter = QStringLiteral("arxml files (*.arxml)");

// Writes through save and logs a failure; a cancelled dialog (empty path) writes nothing.
bool WriteArxmlExport(const std::string& path, const std::function<bool()>& save)
{
    if (path.empty()) {
        return false;
    }
    const bool saved = save();
    if (!saved) {
        NanoLogger::Instance().LogError("Export failed: " + path);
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
