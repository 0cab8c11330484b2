// Pictures of the "Universal Diagnostic Services" tab with a service shown
// in the request and response trees (bytes and session boxes included), and
// of the "Negative Response Codes" tab with a code selected.
//   kvo_param_tree_screenshots <uds.png> <nrc.png> [<file> [<service>]]
// With a file, it is opened through the file road and the first service
// whose name holds the given text (any service with a request without one)
// is shown; without a file, or when the file gives no such service, the
// small model of the widget tests is shown. Not a test; run under a virtual
// X server or offscreen to look at the program.
#include "GatewayModel.h"
#include "Resources.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtWidgets>

#include <cstdio>
#include <memory>

namespace {

// The first service item of the main tree whose text holds part and whose
// service has a request.
QTreeWidgetItem* FindService(KVO& window, const QString& part)
{
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Main;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        const TwData record = KvoTestAccess::RecordOf(window, *it);
        if (record.service != nullptr && record.service->GetRequestCount() > 0 && (*it)->text(0).contains(part)) {
            return *it;
        }
    }
    return nullptr;
}

void ShowService(KVO& window, QTreeWidgetItem* service)
{
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    for (QTreeWidgetItem* parent = service->parent(); parent != nullptr; parent = parent->parent()) {
        parent->setExpanded(true);
    }
    form.treeWidget_Main->setCurrentItem(service);
    for (QTreeWidget* tree : {form.treeWidget_Req, form.treeWidget_Pos, form.treeWidget_Neg}) {
        tree->expandAll();
    }
    // A value-table choice, so that one entry shows bold.
    QTreeWidgetItemIterator it(form.treeWidget_Req);
    for (; *it != nullptr; ++it) {
        const uint64_t index = KVO::GetItemDataValue(*it);
        if (index < window.ParamTreeRecords().size() && window.ParamTreeRecords()[index].vtabValue != nullptr) {
            emit form.treeWidget_Req->itemDoubleClicked(*it, 0);
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: kvo_param_tree_screenshots <uds.png> <nrc.png> [<file> [<service>]]\n");
        return 2;
    }
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    InitKvoResources();
    QTemporaryDir folder;
    ConfigurationFile configuration(folder.filePath("KVO.xCfg").toStdString());
    configuration.SetSetting(*ConfigurationFile::FindSettingInfo("Display", "ValuesInHex"), "0");
    TestWindow window(&configuration, KVO::WindowMode, nullptr);

    const QString udsPicture = QString::fromLocal8Bit(argv[1]);
    const QString nrcPicture = QString::fromLocal8Bit(argv[2]);
    const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString part = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    auto model = std::make_unique<GatewayModel>();
    std::unique_ptr<LibraryInPlace> inPlace;
    bool saved = true;

    // Expanding animations would still run when the picture is taken.
    for (QTreeWidget* tree : window.findChildren<QTreeWidget*>()) {
        tree->setAnimated(false);
    }
    QTimer::singleShot(300, &window, [&]() {
        window.setGeometry(0, 0, 1600, 1200);
        window.show();
        QTreeWidgetItem* service = nullptr;
        if (!file.isEmpty()) {
            window.OpenFileList({file});
            service = FindService(window, part);
            if (service == nullptr) {
                std::fprintf(stderr, "no service with a request in %s; showing the test model\n", argv[3]);
            }
        }
        if (service == nullptr) {
            inPlace = std::make_unique<LibraryInPlace>(window, &model->library);
            window.RebuildViews();
            service = FindService(window, QStringLiteral("ReadVin"));
        }
        if (service != nullptr) {
            ShowService(window, service);
        }
    });
    QTimer::singleShot(1500, &window, [&]() {
        saved = window.grab().save(udsPicture, "PNG") && saved;
        Ui::KVOClass& form = KvoTestAccess::Form(window);
        form.tabWidget->setTabVisible(KVO::TabNrc, true);
        form.tabWidget->setCurrentIndex(KVO::TabNrc);
        QTreeWidgetItem* pending = ItemAt(form.treeWidget_NRC, {"0x78"});
        QTreeWidgetItem* run = ItemAt(form.treeWidget_NRC, {"0x01 - 0x0F"});
        if (run != nullptr) {
            run->setExpanded(true);
        }
        form.treeWidget_NRC->setCurrentItem(pending);
    });
    QTimer::singleShot(2500, &window, [&]() {
        saved = window.grab().save(nrcPicture, "PNG") && saved;
        // The window lets go of the test model before it goes.
        inPlace.reset();
        application.quit();
    });
    application.exec();
    return saved ? 0 : 1;
}
