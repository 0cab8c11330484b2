// The main window's exports: the whole workspace through the library's root
// object, single diagnostic objects through the diagnostic library, and the
// entries of the export dialogs.
#include "KVO.h"

#include "LibraryText.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IQuarvel.h"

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
    bool result = false;
    if (root_ != nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = root_->SaveWorkspace(path.c_str());
        QApplication::restoreOverrideCursor();
    }
    workspacePath_ = path;
    NanoLogger& logger = NanoLogger::Instance();
    if (result) {
        logger.LogInfo("Exported All to " + path);
        UpdateWindowTitle(false);
    } else {
        logger.LogError("Export failed");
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
    if (workspacePath_.empty()) {
        ExportXZEL();
    } else {
        ExportAll(workspacePath_);
    }
}

template <typename Object>
void KVO::SaveDiagnosticObject(Object* object, bool (IDiagnoseLib::*save)(const char*, Object*))
{
    const std::string path = BytesFromText(AskSaveFileName(SaveTitle, SaveFilter));
    // A cancelled dialog writes nothing.
    if (diagnoseLib_ == nullptr || path.empty()) {
        return;
    }
    if (!(diagnoseLib_->*save)(path.c_str(), object)) {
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

bool KVO::ExportMergedArxmlFile()
{
    // The ARXML exports come with the export views; nothing is written before.
    return false;
}

bool KVO::ExportUnresolvedRefs()
{
    return false;
}

void KVO::ExportBusNetwork(INetDataBase* dataBase)
{
    // The bus export comes with the export views.
    (void)dataBase;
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
