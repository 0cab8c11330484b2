// Pictures of the "NetConfig" tab (offscreen unless a display is set): a
// network file opened through the file road, the first message with a
// value-table signal expanded and that signal's tables shown, and for a LIN
// file its diagnostic frames; with --select, the first item of that text
// instead.
//   kvo_net_screenshots <out.png> [--select <item text>] <file> [<file>...]
// Not a test; run it to look at the tab.
#include "ConfigurationFile.h"
#include "Resources.h"
#include "TestWindow.h"

#include "quarvel/INetSignal.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool select = argc > 2 && std::strcmp(argv[2], "--select") == 0;
    const int firstFile = select ? 4 : 2;
    if (argc <= firstFile) {
        std::fprintf(stderr, "usage: kvo_net_screenshots <out.png> [--select <item text>] <file> [<file>...]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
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
    QStringList files;
    for (int i = firstFile; i < argc; ++i) {
        files << QString::fromLocal8Bit(argv[i]);
    }
    window.OpenFileList(files);
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);

    if (select) {
        const QString text = QString::fromLocal8Bit(argv[3]);
        for (QTreeWidgetItemIterator item(form.treeWidget_NetCfg); *item != nullptr; ++item) {
            if ((*item)->text(0) == text) {
                for (QTreeWidgetItem* up = (*item)->parent(); up != nullptr; up = up->parent()) {
                    up->setExpanded(true);
                }
                form.treeWidget_NetCfg->setCurrentItem(*item);
                form.treeWidget_NetCfg->scrollToItem(*item);
                break;
            }
        }
        application.processEvents();
        return window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    }

    // The first signal with value-table entries: its message expanded, the signal shown.
    QTreeWidgetItemIterator it(form.treeWidget_NetCfg);
    for (; *it != nullptr; ++it) {
        QTreeWidgetItem* item = *it;
        const QVariant index = item->data(0, Qt::UserRole + 1);
        if (item->data(0, Qt::UserRole).toUInt() != static_cast<uint>(NetTreeItemKind::Signal) || !index.isValid()) {
            continue;
        }
        const INetSignal* signal = window.NetObjectRefs()[index.toULongLong()].Get<INetSignal>();
        if (signal != nullptr && signal->GetVTabValueCount() > 0) {
            for (QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
                up->setExpanded(true);
            }
            form.treeWidget_NetCfg->setCurrentItem(item);
            form.treeWidget_NetCfg->scrollToItem(item);
            break;
        }
    }
    if (*it == nullptr) {
        // No value table: the first network expanded with its diagnostic frames, if any.
        QTreeWidgetItem* root = form.treeWidget_NetCfg->topLevelItem(0);
        if (root != nullptr && root->childCount() > 0) {
            root->child(0)->setExpanded(true);
            QTreeWidgetItem* network = root->child(0);
            for (int i = 0; i < network->childCount(); ++i) {
                QTreeWidgetItem* child = network->child(i);
                if (child->text(0) == QStringLiteral("PDUs (all)")) {
                    child->setExpanded(true);
                    form.treeWidget_NetCfg->setCurrentItem(child);
                }
            }
        }
    }
    application.processEvents();
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    return saved ? 0 : 1;
}
