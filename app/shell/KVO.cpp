#include "KVO.h"

#include "ConfigurationFile.h"
#include "LibraryText.h"
#include "ProgramInfo.h"
#include "Resources.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <charconv>
#include <cstdint>

namespace {

// A whole number with its base told by its prefix: "0x" hexadecimal, a
// leading "0" octal, else decimal; an optional sign. False unless the whole
// text is the number.
bool ParseWholeNumber(const std::string& text, int64_t& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    bool negative = false;
    if (first != last && (*first == '-' || *first == '+')) {
        negative = *first == '-';
        ++first;
    }
    int base = 10;
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        base = 16;
        first += 2;
    } else if (last - first > 1 && first[0] == '0') {
        base = 8;
        ++first;
    }
    if (first == last) {
        return false;
    }
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude, base);
    if (error != std::errc() || end != last || magnitude > static_cast<uint64_t>(INT64_MAX)) {
        return false;
    }
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

const char* OnOff(bool on)
{
    return on ? "1" : "0";
}

QString WindowTitle(bool modified)
{
    QString title = QString::fromLatin1(KvoProductName) + QStringLiteral(" ver.") + QString::fromLatin1(KvoVersion);
    if (modified) {
        title += QLatin1Char('*');
    }
    return title;
}

} // namespace

KVO::KVO(ConfigurationFile* configuration, int launchMode, QWidget* parent)
    : QMainWindow(parent), configuration_(configuration), launchMode_(launchMode)
{
    InitKvoResources();
    ui_.setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/KVO/KVO-logo")));

    NanoLogger::Instance().SetCallback(
        [this](const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour) {
            AppendLogLine(text, level, useColour, colour);
        },
        NanoLogger::ToCallback1);

    ApplyConfiguration();
    setWindowTitle(WindowTitle(false));

    ui_.menuBusConfig->menuAction()->setVisible(false);
    ui_.menuARXML->menuAction()->setVisible(false);
    ui_.tabWidget->setTabVisible(1, false);
    ui_.tabWidget->setTabVisible(2, false);
    ui_.actionCreate_ECU->setVisible(ui_.actionEditMode->isChecked());
    connect(ui_.actionEditMode, &QAction::toggled, ui_.actionCreate_ECU, &QAction::setVisible);
    // Straight to the action: the dock also reports while the window is being destroyed.
    connect(ui_.dockWidget_Log, &QDockWidget::visibilityChanged, ui_.actionLog_info, &QAction::setChecked);
    ui_.menuRecentFiles->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    ui_.menuRecentFiles->setToolTipsVisible(true);

    // Each run starts with an empty file list.
    if (configuration_ != nullptr) {
        configuration_->ClearFiles();
    }
}

KVO::~KVO()
{
    // The sink captures this window; it must not outlive it.
    NanoLogger::Instance().SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback1);
}

void KVO::UpdateWindowTitle(bool modified)
{
    setWindowTitle(WindowTitle(modified));
    modified_ = modified;
}

void KVO::ApplyConfiguration()
{
    if (configuration_ == nullptr) {
        return;
    }
    ConfigurationFile& config = *configuration_;

    ui_.checkBox_FindCaseSensitive->setChecked(config.GetSettingFlag("Find", "CaseSensitive", false));
    ui_.checkBox_FindFullMatch->setChecked(config.GetSettingFlag("Find", "FullMatch", false));
    ui_.checkBox_FindValues->setChecked(config.GetSettingFlag("Find", "Values", true));
    ui_.lineEdit_Find->setText(TextFromBytes(config.GetSettingText("Find", "Text")));
    ui_.checkBox_findByRawData->setChecked(config.GetSettingFlag("Find", "ByRawData", false));

    settings_.ValuesInHex = config.GetSettingFlag("Display", "ValuesInHex", true);
    settings_.ShowFullPaths = config.GetSettingFlag("Display", "ShowFullPaths", false);
    settings_.ShowIcons = config.GetSettingFlag("Display", "ShowIcons", true);
    settings_.ShowServiceIDs = config.GetSettingFlag("Display", "ShowServiceIDs", true);
    settings_.ShowSourceFiles = config.GetSettingFlag("Display", "ShowSourceFiles", false);

    // Only the two known byte orders are taken; any other text is ignored.
    int64_t byteOrder = 0;
    if (ParseWholeNumber(config.GetSettingText("Display", "ByteOrder"), byteOrder) && (byteOrder == 0 || byteOrder == 1)) {
        settings_.ByteOrder = static_cast<int32_t>(byteOrder);
    }

    SetServiceSortingBySid(config.GetSettingFlag("Display", "ServiceSortingSID", false));

    settings_.CompactArxmls = config.GetSettingFlag("ExpertMode", "CompactArxmls", true);
    settings_.ShowUnresolvedRefs = config.GetSettingFlag("ExpertMode", "ShowUnresolvedRefs", false);
    settings_.UseInternalBasicTypesStub = config.GetSettingFlag("ExpertMode", "UseInternalBasicTypesStub", false);
    ui_.lineEdit_XPath->setText(TextFromBytes(config.GetSettingText("ExpertMode", "XPath")));

    settings_.EditMode = config.GetSettingFlag("EditMode", "EditMode", false);
    ui_.actionEditMode->setChecked(settings_.EditMode);

    const bool sourceColumnHidden = ui_.treeWidget_Extended->isColumnHidden(2);
    if (sourceColumnHidden == settings_.ShowSourceFiles) {
        ui_.treeWidget_Extended->setColumnHidden(2, !settings_.ShowSourceFiles);
    }

    RebuildRecentFilesMenu();
}

void KVO::CollectConfiguration()
{
    if (configuration_ == nullptr) {
        return;
    }
    for (const ConfigurationSetting& setting : ConfigurationFile::Settings()) {
        const std::string section = setting.section;
        const std::string key = setting.key;
        std::string value;
        if (section == "Find") {
            if (key == "CaseSensitive") {
                value = OnOff(ui_.checkBox_FindCaseSensitive->isChecked());
            } else if (key == "FullMatch") {
                value = OnOff(ui_.checkBox_FindFullMatch->isChecked());
            } else if (key == "Values") {
                value = OnOff(ui_.checkBox_FindValues->isChecked());
            } else if (key == "ByRawData") {
                value = OnOff(ui_.checkBox_findByRawData->isChecked());
            } else if (key == "Text") {
                value = BytesFromText(ui_.lineEdit_Find->text());
            }
        } else if (section == "Display") {
            if (key == "ValuesInHex") {
                value = OnOff(settings_.ValuesInHex);
            } else if (key == "ShowFullPaths") {
                value = OnOff(settings_.ShowFullPaths);
            } else if (key == "ShowIcons") {
                value = OnOff(settings_.ShowIcons);
            } else if (key == "ShowServiceIDs") {
                value = OnOff(settings_.ShowServiceIDs);
            } else if (key == "ServiceSortingSID") {
                value = OnOff(settings_.ServiceSortingSID);
            } else if (key == "ShowSourceFiles") {
                value = OnOff(settings_.ShowSourceFiles);
            } else if (key == "ByteOrder") {
                value = std::to_string(settings_.ByteOrder);
            }
        } else if (section == "ExpertMode") {
            if (key == "CompactArxmls") {
                value = OnOff(settings_.CompactArxmls);
            } else if (key == "ShowUnresolvedRefs") {
                value = OnOff(settings_.ShowUnresolvedRefs);
            } else if (key == "UseInternalBasicTypesStub") {
                value = OnOff(settings_.UseInternalBasicTypesStub);
            } else if (key == "XPath") {
                value = BytesFromText(ui_.lineEdit_XPath->text());
            }
        } else if (section == "EditMode" && key == "EditMode") {
            value = OnOff(settings_.EditMode);
        }
        configuration_->SetSetting(setting, value);
    }
}

bool KVO::SaveConfiguration()
{
    if (configuration_ == nullptr) {
        return false;
    }
    CollectConfiguration();
    return configuration_->Save(KvoVersion, KvoConfigurationRoot);
}

void KVO::SetServiceSortingBySid(bool on)
{
    settings_.ServiceSortingSID = on;
}

void KVO::RebuildRecentFilesMenu()
{
    ui_.menuRecentFiles->clear();
    if (configuration_ == nullptr) {
        return;
    }
    for (const std::string& path : configuration_->GetRecentFiles()) {
        const QString fullPath = TextFromBytes(path);
        QAction* action = ui_.menuRecentFiles->addAction(QFileInfo(fullPath).fileName());
        action->setToolTip(fullPath);
        action->setData(QByteArray(path.data(), static_cast<int>(path.size())));
    }
}

void KVO::Shutdown()
{
    SaveConfiguration();
    QCoreApplication::quit();
}

void KVO::closeEvent(QCloseEvent* event)
{
    Shutdown();
    event->accept();
}

void KVO::on_actionLog_info_triggered()
{
    QDockWidget* dock = ui_.dockWidget_Log;
    if (dock->isVisible()) {
        dock->hide();
        ui_.actionLog_info->setChecked(false);
    } else {
        dock->setWidget(ui_.dockWidgetContents);
        dock->setFloating(false);
        dock->show();
        ui_.actionLog_info->setChecked(true);
    }
    addDockWidget(Qt::BottomDockWidgetArea, dock);
}

void KVO::AppendLogLine(const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour)
{
    const NanoLogger::Colour rgb = useColour ? colour : NanoLogger::WindowColour(level);
    const QColor lineColour(rgb[0], rgb[1], rgb[2]);
    const QString line = TextFromBytes(text);

    // Inserted as plain text: a library text such as "<b>" must show as written.
    QTextBrowser* log = ui_.textBrowser_Log;
    log->setTextColor(lineColour);
    QTextCursor cursor(log->document());
    cursor.movePosition(QTextCursor::End);
    if (!log->document()->isEmpty()) {
        cursor.insertBlock();
    }
    QTextCharFormat format;
    format.setForeground(lineColour);
    cursor.insertText(line, format);
    log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());

    statusBar()->showMessage(line);
}
