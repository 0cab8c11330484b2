// Pictures of the program on the current display, taken the way the program
// starts: the splash screen, then the main window maximised after a DBC file
// was opened through the file road.
//   kvo_window_screenshot <splash.png> <window.png> <file.dbc>
// Not a test; run under a virtual X server to look at the program.
#include "ConfigurationFile.h"
#include "KVO.h"
#include "ProgramInfo.h"
#include "Resources.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kvo_window_screenshot <splash.png> <window.png> <file.dbc>\n");
        return 2;
    }
    QApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    InitKvoResources();
    QTemporaryDir folder;
    ConfigurationFile configuration(folder.filePath("KVO.xCfg").toStdString());

    // As the program starts: the splash, then the window built behind it.
    QSplashScreen splash(QPixmap(QStringLiteral(":KVO/KVO-splash")));
    splash.show();
    splash.showMessage(QStringLiteral("version ") + QString::fromLatin1(KvoVersion), Qt::AlignRight | Qt::AlignTop,
        Qt::black);
    KVO window(&configuration, KVO::WindowMode, nullptr);

    const QString splashOut = QString::fromLocal8Bit(argv[1]);
    const QString windowOut = QString::fromLocal8Bit(argv[2]);
    const QString dbc = QString::fromLocal8Bit(argv[3]);
    bool saved = true;
    QTimer::singleShot(1000, &window, [&]() {
        saved = window.screen()->grabWindow(0).save(splashOut, "PNG") && saved;
        // A bare X server has no window manager to honour "maximised".
        window.setGeometry(window.screen()->availableGeometry());
        window.setWindowState(Qt::WindowMaximized);
        window.show();
        splash.finish(&window);
        window.OpenFileList({dbc});
    });
    QTimer::singleShot(3000, &window, [&]() {
        saved = window.screen()->grabWindow(0).save(windowOut, "PNG") && saved;
        application.quit();
    });
    application.exec();
    return saved ? 0 : 1;
}
