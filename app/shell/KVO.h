// The program's main window: owner of the form, the configuration's window
// side (apply, collect, save) and the log window.
#pragma once

#include "NanoLogger.h"
#include "ui_KVO.h"

#include <QMainWindow>

#include <cstdint>
#include <string>

class ConfigurationFile;
class QCloseEvent;

// The window's copies of the display settings, read by the views.
struct KvoDisplaySettings {
    bool ValuesInHex = false;
    bool ShowFullPaths = false;
    bool ShowIcons = true;
    bool CompactArxmls = true;
    bool EditMode = true;
    bool ShowUnresolvedRefs = false;
    bool UseInternalBasicTypesStub = false;
    bool ShowServiceIDs = true;
    bool ShowSourceFiles = false;
    int32_t ByteOrder = 0; // 0 Motorola, 1 Intel
    bool ServiceSortingSID = false;
};

class KVO : public QMainWindow {
    Q_OBJECT

public:
    // Launch modes.
    enum LaunchMode { WindowMode = 0, ConverterMode = 1 };

    // Builds the form, installs the log-window sink and applies the
    // configuration (not owned, may be null).
    KVO(ConfigurationFile* configuration, int launchMode, QWidget* parent = nullptr);
    ~KVO() override;

    // Title "Kvoleth ver.1.82.001", with "*" when modified; stores the flag.
    void UpdateWindowTitle(bool modified);

    // True after a committed edit that was not exported since.
    bool IsModified() const { return modified_; }

    // Copies the configuration into the window's widgets and settings.
    void ApplyConfiguration();

    // Writes every setting from the window into the configuration document.
    void CollectConfiguration();

    // Collects the settings and writes the configuration file.
    bool SaveConfiguration();

    // Stores the "sort services by SID" setting.
    void SetServiceSortingBySid(bool on);

    // Refills the recent-files menu from the configuration, newest first; each
    // entry shows the file name, has the full path as tool tip and keeps the
    // path's bytes in its data.
    void RebuildRecentFilesMenu();

    // Saves the configuration and ends the event loop.
    void Shutdown();

    // The settings the views read.
    const KvoDisplaySettings& DisplaySettings() const { return settings_; }

    // The configuration (not owned), null when none was given.
    ConfigurationFile* Configuration() const { return configuration_; }

    int LaunchMode() const { return launchMode_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_actionLog_info_triggered();

private:
    // The log-window sink: colours the line, appends it as plain text and
    // shows it in the status bar.
    void AppendLogLine(const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour);

    Ui::KVOClass ui_;
    ConfigurationFile* configuration_ = nullptr; // not owned
    int launchMode_ = WindowMode;
    KvoDisplaySettings settings_;
    bool modified_ = false;
};
