// The main window's exports: the whole workspace through the library's root
// object, single diagnostic objects through the diagnostic library, and the
// entries of the export dialogs.
#include "KVO.h"

#include "LibraryText.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"

#include <QApplication>

namespace {

const QString SaveTitle = QStringLiteral("Save file (xZEL)");
const QString SaveFilter = QStringLiteral("xZEL files (*.xzel)");

} // namespace

bool KVO::ExportAll(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool result = session_.ExportAll(path);
    QApplication::restoreOverrideCursor();
    if (result) {
        UpdateWindowTitle(false);
    }
    return result;
}

bool KVO::ExportXZEL()
{
    return ExportAll(BytesFromText(AskSaveFileName(SaveTitle, SaveFilter)));
}

void KVO::on_actionXML_xZEL_triggered()
{
    ExportXZEL();
}

void KVO::on_actionSave_As_triggered()
{
    if (ui_.treeWidget_Main->topLevelItemCount() > 0) {
        ExportXZEL();
    }
}

void KVO::on_actionSave_triggered()
{
    if (ui_.treeWidget_Main->topLevelItemCount() == 0) {
        return;
    }
    if (GetWorkspacePath().empty()) {
        ExportXZEL();
    } else {
        ExportAll(GetWorkspacePath());
    }
}

template <typename Object>
void KVO::SaveDiagnosticObject(Object* object, bool (IDiagnoseLib::*save)(const char*, Object*))
{
    const std::string path = BytesFromText(AskSaveFileName(SaveTitle, SaveFilter));
    IDiagnoseLib* library = session_.GetDiagnoseLib();
    // A cancelled dialog writes nothing.
    if (library == nullptr || path.empty()) {
        return;
    }
    if (!(library->*save)(path.c_str(), object)) {
        NanoLogger::Instance().LogError("Export failed");
    }
}

void KVO::SaveXML_xZEL_triggered(IECU* ecu)
{
    SaveDiagnosticObject(ecu, &IDiagnoseLib::SaveEcu);
}

void KVO::SaveXML_xZEL_triggered(IFunctionalClass* functionalClass)
{
    SaveDiagnosticObject(functionalClass, &IDiagnoseLib::SaveFunctionalClass);
}

void KVO::SaveXML_xZEL_triggered(IUDSService* udsServices)
{
    SaveDiagnosticObject(udsServices, &IDiagnoseLib::SaveService);
}

void KVO::ExportBusNetwork(INetDataBase* dataBase)
{
    // The bus export comes with the export views.
    (void)dataBase;
}

bool KVO::ExportSdf(const std::string& path)
{
    std::vector<INetDataBase*> databases;
    if (INetConfig* config = GetNetConfig()) {
        for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
            databases.push_back(config->GetDataBase(i));
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = sdfWriter_.WriteFile(path, databases);
    QApplication::restoreOverrideCursor();
    for (const std::string& line : sdfWriter_.GetLogLines()) {
        if (line.compare(0, 5, "ERROR") == 0) {
            NanoLogger::Instance().LogError(line);
        } else {
            NanoLogger::Instance().LogWarning(line);
        }
    }
    return written;
}

void KVO::ShowDbcLdfExportDialog()
{
    // The DBC/LDF export dialog comes with the export views.
}

void KVO::ShowPduLayout(INetMessage* message)
{
    // The PDU-layout dialog comes with the network views.
    (void)message;
}

void KVO::ReleaseExportViews()
{
    // The export dialogs, which keep library objects, come with the export views.
}
