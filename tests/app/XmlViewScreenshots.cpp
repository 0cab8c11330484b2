// Pictures and timings of the AUTOSAR View and the Extended View.
//   kvo_xml_view_screenshots autosar <out.png> <file.arxml> <element short name>
//       the AUTOSAR View with that element selected (its tables shown)
//   kvo_xml_view_screenshots extended <out.png> <file>
//       the Extended View of the file, its first levels expanded
//   kvo_xml_view_screenshots time <file>
//       loads the file, shows the Extended View and prints the log lines
// Not a test; run it under a (virtual) display to look at the tabs.
#include "ConfigurationFile.h"
#include "Resources.h"
#include "TestWindow.h"

#include "util/Stopwatch.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <cstdio>

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool time = mode == QStringLiteral("time") && argc == 3;
    if (!time && !(mode == QStringLiteral("autosar") && argc == 5) && !(mode == QStringLiteral("extended") && argc == 4)) {
        std::fprintf(stderr, "usage: kvo_xml_view_screenshots autosar <out.png> <file> <name> | extended <out.png> "
                             "<file> | time <file>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    InitKvoResources();
    QTemporaryDir folder;
    ConfigurationFile configuration(folder.filePath("KVO.xCfg").toStdString());
    TestWindow window(&configuration, KVO::WindowMode, nullptr);
    window.resize(1600, 900);
    window.show();
    application.processEvents();
    TestLogCapture log;
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    const QString file = QString::fromLocal8Bit(argv[time ? 2 : 3]);
    Stopwatch stopwatch;
    window.OpenFileList({file});
    stopwatch.Stop();
    const uint32_t loadMs = stopwatch.GetElapsed();
    // A large Extended View is built in slices: its tree is whole once the build ends.
    const auto showExtended = [&]() {
        form.tabWidget->setCurrentIndex(KVO::TabExtended);
        while (window.IsExpertBuildRunning()) {
            application.processEvents();
        }
    };
    if (time) {
        stopwatch.Start();
        showExtended();
        stopwatch.Stop();
        const uint32_t extendedMs = stopwatch.GetElapsed();
        stopwatch.Start();
        form.tabWidget->setCurrentIndex(KVO::TabAutosar);
        stopwatch.Stop();
        for (const QString& line : log.lines) {
            if (line.contains(QStringLiteral("time")) || line.startsWith(QStringLiteral("Building tree"))) {
                std::printf("%s\n", qPrintable(line.trimmed()));
            }
        }
        std::printf("open (library read and views): %ums\nExtended View tab (parse and build): %ums\n"
                    "AUTOSAR View tab: %ums\n",
            loadMs, extendedMs, stopwatch.GetElapsed());
        return 0;
    }
    if (mode == QStringLiteral("autosar")) {
        form.tabWidget->setCurrentIndex(KVO::TabAutosar);
        const QString name = QString::fromLocal8Bit(argv[4]);
        for (QTreeWidgetItemIterator it(form.treeWidget_Autosar); *it != nullptr; ++it) {
            if ((*it)->text(0) == name) {
                for (QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent()) {
                    up->setExpanded(true);
                }
                (*it)->setExpanded(true);
                form.treeWidget_Autosar->setCurrentItem(*it);
                form.treeWidget_Autosar->scrollToItem(*it);
                break;
            }
        }
    } else {
        showExtended();
        QTreeWidget* tree = form.treeWidget_Extended;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent()) {
                ++depth;
            }
            (*it)->setExpanded(depth < 3);
        }
        QTreeWidgetItemIterator first(tree);
        for (int i = 0; i < 6 && *first != nullptr; ++i) {
            ++first;
        }
        if (*first != nullptr) {
            tree->setCurrentItem(*first);
        }
    }
    application.processEvents();
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG");
    return saved ? 0 : 1;
}
