// Pictures of the export dialogs: the "Export DBC/LDF" dialog with the
// networks of the files given, and the payload layout of the message with
// the most signals among them.
//   kvo_export_screenshots <dialog.png> <layout.png> <file> [<file>...]
// Not a test; run it to look at the dialogs.
#include "ConfigurationFile.h"
#include "Resources.h"
#include "TestWindow.h"
#include "export/DialogExportDbcLdf.h"
#include "views/PduLayout.h"

#include "ui_DialogExportDbcLdf.h"

#include "quarvel/INetConfig.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

// Takes two pictures of live dialogs, with no checks of their content. The input files are opened
// in a test window, the export dialog is filled from them and grabbed, then every message of the
// network configuration is compared and the one with the most signals is shown in the layout
// dialog and grabbed. The files must be opened first, as both dialogs draw on what the window has
// loaded. The exit code is 0 when both pictures were saved, 1 when either failed and 2 for too few
// arguments.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kvo_export_screenshots <dialog.png> <layout.png> <file> [<file>...]\n");
        return 2;
    }
    // The platform plugin is chosen when QApplication is built, so this must come first. A
    // platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    InitKvoResources();
    // Declared before the window and its configuration, so the folder is removed after both are
    // gone.
    QTemporaryDir folder;
    ConfigurationFile configuration(folder.filePath("KVO.xCfg").toStdString());
    TestWindow window(&configuration, KVO::WindowMode, nullptr);
    QStringList files;
    for (int i = 3; i < argc; ++i) {
        files << QString::fromLocal8Bit(argv[i]);
    }
    window.OpenFileList(files);

    KvoTestAccess::ExportDbcLdf(window);
    DialogExportDbcLdf& dialog = KvoTestAccess::ExportDialog(window);
    QTableWidget* table = dialog.Form().tableWidget_NetworkEntries;
    if (table->rowCount() > 0) {
        if (QCheckBox* box = table->cellWidget(0, 0)->findChild<QCheckBox*>()) {
            box->setChecked(true);
        }
        table->item(0, 2)->setText(QStringLiteral("/home/user/export/") + table->item(0, 1)->text() +
                                   QStringLiteral(".dbc"));
    }
    application.processEvents();
    bool saved = dialog.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");

    INetMessage* widest = nullptr;
    INetConfig* config = window.GetNetConfig();
    for (size_t d = 0; config != nullptr && d < config->GetDataBaseCount(); ++d) {
        INetDataBase* dataBase = config->GetDataBase(d);
        for (size_t m = 0; m < dataBase->GetMessageCount(); ++m) {
            INetMessage* message = dataBase->GetMessage(m);
            // Strictly greater, so the first of equals wins: counts 8, 12, 12 pick the second
            // message.
            if (message != nullptr && (widest == nullptr || message->GetSignalCount() > widest->GetSignalCount())) {
                widest = message;
            }
        }
    }
    PduLayout& layout = KvoTestAccess::PduLayoutDialog(window);
    layout.ShowPdu(widest);
    layout.show();
    application.processEvents();
    // The save stands before "&& saved", so the second picture is written even when the first
    // failed.
    saved = layout.grab().save(QString::fromLocal8Bit(argv[2]), "PNG") && saved;
    dialog.Release();
    return saved ? 0 : 1;
}
