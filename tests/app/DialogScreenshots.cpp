// Shows each dialog of the program's shell in turn with sample content and
// saves a picture of it from the screen: kvo_dialog_screenshots <out folder>.
// Not a test; run under a virtual X server to look at the dialogs.
#include "AboutDialog.h"
#include "ConfigurationFile.h"
#include "DialogFiles.h"
#include "DialogLoadFolder.h"
#include "DlgSettings.h"
#include "Legend.h"
#include "Resources.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Waits for the window to paint, then saves the screen area it covers; where
// the screen cannot be read (the offscreen platform), the window's own picture.
bool Capture(QWidget& window, const QString& path)
{
    // A running event loop is needed because paint events are only handled there; merely sleeping
    // for the 700 ms would leave the window unpainted.
    QEventLoop loop;
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
    // The frame geometry includes the title bar and border, which only a picture taken from the
    // screen can show.
    const QRect frame = window.frameGeometry();
    QPixmap picture = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    // A grab that yields nothing usable may be null or a single black area, and black counts as
    // gray. The fallback draws the widget itself, without the window frame.
    if (picture.isNull() || picture.toImage().allGray()) {
        picture = window.grab();
    }
    return picture.save(path, "PNG");
}

void MakeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("x");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Checked before QApplication takes out its own options, so an option such as -platform cannot
    // be given here; the environment has to choose the platform. Exit code 2 means wrong usage, 1
    // that a picture was not saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvo_dialog_screenshots <out folder>\n");
        return 2;
    }
    QApplication application(argc, argv);
    InitKvoResources();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QTemporaryDir folder;
    bool saved = true;

    ConfigurationFile configuration(std::string{});
    for (const ConfigurationSetting& setting : ConfigurationFile::Settings()) {
        configuration.SetSetting(setting, setting.defaultText);
    }
    configuration.SetSetting(*ConfigurationFile::FindSettingInfo("Find", "Text"), "EngineSpeed");
    configuration.AddFile("/data/vehicle/body.dbc", true);
    configuration.AddPdxEntry("engine.odx-d", "/data/vehicle/ecu.pdx", true);
    configuration.AddPdxEntry("gearbox.odx-c", "/data/vehicle/ecu.pdx", false);
    configuration.AddFile("/data/vehicle/comfort.ldf", false);

    {
        // Each dialog lives in its own block and is destroyed before the next one opens, so no
        // earlier window covers the spot being photographed.
        DlgSettings dialog;
        dialog.SetConfiguration(configuration.GetRoot(), {"RecentFiles"});
        dialog.move(10, 10);
        dialog.show();
        // Capture stands to the left of && so that it runs even when an earlier picture failed;
        // the failure is still remembered for the exit code.
        saved = Capture(dialog, out.filePath(QStringLiteral("dialog-settings.png"))) && saved;
    }
    {
        DialogFiles dialog;
        dialog.move(10, 10);
        dialog.ShowFiles(&configuration, [](std::vector<ConfFileData>) {});
        saved = Capture(dialog, out.filePath(QStringLiteral("dialog-files.png"))) && saved;
    }
    {
        const QString root = folder.filePath(QStringLiteral("vehicle"));
        for (const char* file : {"body/body.dbc", "body/doors.ldf", "body/Body_old.DBC", "powertrain/engine.pdx",
                                 "powertrain/gearbox/gearbox.cdd", "system.arxml", "project.xzel", "readme.txt"}) {
            MakeFile(root + QLatin1Char('/') + QLatin1String(file));
        }
        QDir().mkpath(root + QStringLiteral("/empty/deeper"));
        // A link back to the top folder, so the sample also contains a loop for the search to cope
        // with.
        QFile::link(root, root + QStringLiteral("/body/back-to-vehicle"));
        DialogLoadFolder dialog;
        // Answers at once with the sample folder, since a real chooser would wait for a user.
        dialog.SetFolderChooser([root](QWidget*, const QString&) { return root; });
        dialog.move(10, 10);
        dialog.ShowFormats({".arxml", ".xml", ".pdx", ".odx", ".cdd", ".dbc", ".ldf", ".xzel"}, [](const QStringList&) {});
        // The order counts: ShowFormats fills the filter, this click sets the folder, and the next
        // one searches it.
        dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Path"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Search"))->click();
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget_FilesAndDirsTree"));
        // Opens every folder, so that the files inside show in the picture.
        tree->expandAll();
        const QList<QTreeWidgetItem*> body = tree->findItems(QStringLiteral("body"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!body.isEmpty()) {
            // Ticking the folder ticks the files in it too, so the picture shows both states of
            // the check boxes.
            body.first()->setCheckState(0, Qt::Checked);
        }
        saved = Capture(dialog, out.filePath(QStringLiteral("dialog-load-folder.png"))) && saved;
    }
    {
        AboutDialog dialog;
        dialog.move(10, 10);
        dialog.ShowAbout();
        saved = Capture(dialog, out.filePath(QStringLiteral("dialog-about.png"))) && saved;
    }
    {
        Legend legend;
        legend.Toggle();
        saved = Capture(legend, out.filePath(QStringLiteral("dialog-legend.png"))) && saved;
    }
    return saved ? 0 : 1;
}
