// Shows the main window maximised on the current display with a few log
// lines and saves a picture of the screen: kvo_window_screenshot <out.png>.
// Not a test; run under a virtual X server to look at the window.
#include "ConfigurationFile.h"
#include "KVO.h"
#include "NanoLogger.h"
#include "Resources.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvo_window_screenshot <out.png>\n");
        return 2;
    }
    QApplication application(argc, argv);
    InitKvoResources();
    QTemporaryDir folder;
    ConfigurationFile configuration(folder.filePath("KVO.xCfg").toStdString());
    configuration.AddRecentFile("/data/vehicle/body.dbc");
    KVO window(&configuration, KVO::WindowMode, nullptr);
    // A bare X server has no window manager to honour "maximised".
    window.setGeometry(window.screen()->availableGeometry());
    window.setWindowState(Qt::WindowMaximized);
    window.show();

    NanoLogger& logger = NanoLogger::Instance();
    logger.LogInfo("Kvoleth ver.1.82.001");
    logger.LogNotice("Database cleaned");
    logger.LogWarning("Warning: file already added.");
    logger.LogError("ERROR: Not possible to load file: /data/vehicle/<missing>.dbc");

    const QString out = QString::fromLocal8Bit(argv[1]);
    int result = 1;
    QTimer::singleShot(1500, &window, [&]() {
        const QPixmap picture = window.screen()->grabWindow(0);
        result = picture.save(out, "PNG") ? 0 : 1;
        application.quit();
    });
    application.exec();
    return result;
}
