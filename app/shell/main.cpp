// Entry of the desktop program: without arguments the window (splash screen,
// main window, event loop); with arguments the command-line converter, which
// needs no display and starts no Qt application.
#include "CommandLineConverter.h"
#include "ConfigurationFile.h"
#include "KVO.h"
#include "NanoLogger.h"
#include "ProgramInfo.h"
#include "Resources.h"

#include "util/Platform.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QSplashScreen>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int SplashMilliseconds = 2000;

int RunWindow(QApplication& application, ConfigurationFile* configuration)
{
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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2) {
        return RunConverterProgram(std::vector<std::string>(argv + 1, argv + argc));
    }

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

    return RunWindow(application, configuration);
}
