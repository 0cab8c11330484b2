// Pictures of the "Universal Diagnostic Services" tab after a diagnostic
// file was opened through the file road: the services as the file groups
// them, then sorted by service id.
//   kvo_diag_screenshots <file> <as-read.png> <by-sid.png>
// Not a test; run under a virtual X server to look at the program.
#include "ConfigurationFile.h"
#include "KVO.h"
#include "Resources.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Opens every ECU and class, and selects the first service that has a
// request, so the parameter trees show something.
void ExpandAndSelect(KVO& window)
{
    if (auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabWidget"))) {
        tabs->setCurrentIndex(KVO::TabUds);
    }
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget_Main"));
    if (tree == nullptr) {
        return;
    }
    tree->expandToDepth(1);
    QTreeWidgetItem* chosen = nullptr;
    for (int e = 0; e < tree->topLevelItemCount() && chosen == nullptr; ++e) {
        QTreeWidgetItem* ecu = tree->topLevelItem(e);
        for (int c = 0; c < ecu->childCount() && chosen == nullptr; ++c) {
            if (ecu->child(c)->childCount() > 0) {
                chosen = ecu->child(c)->child(0);
            }
        }
    }
    if (chosen != nullptr) {
        tree->setCurrentItem(chosen);
        emit tree->itemClicked(chosen, 0);
    }
}

bool Grab(KVO& window, const QString& path)
{
    return window.screen()->grabWindow(0).save(path, "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kvo_diag_screenshots <file> <as-read.png> <by-sid.png>\n");
        return 2;
    }
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    InitKvoResources();
    QTemporaryDir folder;
    ConfigurationFile configuration(folder.filePath("KVO.xCfg").toStdString());
    KVO window(&configuration, KVO::WindowMode, nullptr);

    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString asRead = QString::fromLocal8Bit(argv[2]);
    const QString bySid = QString::fromLocal8Bit(argv[3]);
    bool saved = true;
    QTimer::singleShot(500, &window, [&]() {
        // A bare X server has no window manager to honour "maximised".
        window.setGeometry(window.screen()->availableGeometry());
        window.show();
        window.OpenFileList({file});
        ExpandAndSelect(window);
    });
    QTimer::singleShot(2000, &window, [&]() {
        saved = Grab(window, asRead) && saved;
        window.ApplyServiceSorting(true);
        ExpandAndSelect(window);
    });
    QTimer::singleShot(3500, &window, [&]() {
        saved = Grab(window, bySid) && saved;
        application.quit();
    });
    application.exec();
    return saved ? 0 : 1;
}
