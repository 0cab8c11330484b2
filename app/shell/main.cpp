// Entry of the desktop program: without arguments the window (splash screen,
// main window, event loop); with arguments the command-line converter.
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

#include <cstdlib>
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

int RunConverter(int argc, char** argv, ConfigurationFile* configuration)
{
    auto* window = new KVO(configuration, KVO::ConverterMode, nullptr);
    platform::ShowConsole();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = RunCommandLineConverter(*window, arguments);
    delete window;
    delete configuration;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // The converter shows nothing: it needs no display, and a display that is
    // named but cannot be reached must not stop it.
    if (argc >= 2 && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    // Slots named after objects that the form does not have (the context
    // menus' entries) are bound by hand; the by-name binding need not say so.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    InitKvoResources();

    auto* configuration = new ConfigurationFile();

    NanoLogger& logger = NanoLogger::Instance();
    logger.SetTimestamps(true);
    logger.SetConsoleOutput(true);
    logger.OpenLogFile("KVO.log", false);

    if (argc < 2) {
        return RunWindow(application, configuration);
    }
    return RunConverter(argc, argv, configuration);
}
