// The program's window mode, in the module that the program loads when it
// starts without arguments: splash screen, main window and event loop.
#include "ConfigurationFile.h"
#include "KVO.h"
#include "NanoLogger.h"
#include "ProgramInfo.h"
#include "Resources.h"
#include "WindowMain.h"

#include "util/Platform.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSplashScreen>
#include <QTimer>

namespace {

constexpr int SplashMilliseconds = 2000;

} // namespace

extern "C" __attribute__((visibility("default"))) int RunKvoWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Slots named after objects that the form does not have (the context
    // menus' entries) are bound by hand; the by-name binding need not say so.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    InitKvoResources();

    // Not deleted: the window saves it when it closes, and it lives until the process ends.
    auto* configuration = new ConfigurationFile();

    NanoLogger& logger = NanoLogger::Instance();
    logger.SetTimestamps(true);
    logger.SetConsoleOutput(true);
    logger.OpenLogFile("KVO.log", false);

    // Neither is deleted: both live until the process ends.
    auto* splash = new QSplashScreen(QPixmap(QStringLiteral(":KVO/KVO-splash")));
    platform::HideConsole();
    splash->show();
    splash->showMessage(QStringLiteral("version ") + QString::fromLatin1(KvoVersion), Qt::AlignRight | Qt::AlignTop,
        Qt::black);

    auto* window = new KVO(configuration, KVO::WindowMode, nullptr);

    // A timer rather than a sleep, so that the splash keeps painting.
    QTimer::singleShot(SplashMilliseconds, window, [window, splash]() {
        window->setWindowState(Qt::WindowMaximized);
        window->show();
        splash->finish(window);
    });
    return application.exec();
}
