// The main window: title, start-up state, the configuration's window side
// and the log window.
#include "ConfigurationFile.h"
#include "KVO.h"
#include "NanoLogger.h"
#include "WindowMain.h"

#include "util/Platform.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Opens without the Text flag, so the CRLF line ends reach the checks unchanged. A file that can't
// be opened gives an empty array, which then fails the content checks.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches all descendants of the window by object name, so the names used in the tests must match
// those set on the window's widgets and actions. An object of another type counts as not found and
// trips the assertion.
template <typename T>
T* Find(QWidget* window, const char* name)
{
    T* object = window->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(object != nullptr);
    return object;
}

// The section and key must be a pair that FindSettingInfo knows, because its result is
// dereferenced straight away.
const ConfigurationSetting& Setting(const char* section, const char* key)
{
    return *ConfigurationFile::FindSettingInfo(section, key);
}

} // namespace

// Every test gets a fresh folder and configuration from init, prepares the configuration if it
// needs to, and then builds a window on it. NanoLogger is the exception to this isolation: its
// single instance is shared by all tests in the process.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void titleAndModifiedMark();
    void startUpHidesMenusAndTabs();
    void createEcuFollowsEditMode();
    void firstStartUsesDefaultsAndWritesEverySetting();
    void appliesTheConfiguration();
    void byteOrderTakesOnlyKnownValues_data();
    void byteOrderTakesOnlyKnownValues();
    void collectsChangedSettings();
    void startDropsTheFileList();
    void recentFilesMenu();
    void logWindowShowsLibraryTextAsPlainText();
    void logWindowColoursByLevel();
    void logInfoTogglesTheDock();
    void closingSavesTheConfiguration();
    void destroyedWindowLeavesNoSink();
    void windowModuleBesideTheProgramHasItsEntry();

private:
    // The temporary folder starts out empty and the tests don't create the KVO subfolder, so a
    // successful save also shows that the missing folder gets made.
    QString configPath() const { return folder_->filePath("KVO/KVO.xCfg"); }
    std::unique_ptr<KVO> MakeWindow();

    // Declared before config_ so that, even without cleanup, the configuration would be destroyed
    // before the folder that holds its file.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ConfigurationFile> config_;
};

// Qt Test calls this before each test function and also before each data row, so rows can't
// influence each other through a saved file.
void MainWindowTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    config_ = std::make_unique<ConfigurationFile>(configPath().toStdString());
}

void MainWindowTest::cleanup()
{
    // The configuration goes first, while its folder still exists; resetting folder_ deletes the
    // directory with everything in it.
    config_.reset();
    folder_.reset();
}

// The window gets a plain pointer while config_ keeps the ownership, so the window must be
// destroyed first. Settings are applied during construction, which is why tests change config_
// before calling this.
std::unique_ptr<KVO> MainWindowTest::MakeWindow()
{
    return std::make_unique<KVO>(config_.get(), KVO::WindowMode, nullptr);
}

void MainWindowTest::titleAndModifiedMark()
{
    auto window = MakeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Kvoleth ver.1.82.001"));
    QVERIFY(!window->IsModified());
    // The argument drives both the asterisk in the title and the result of IsModified, so the two
    // can't drift apart.
    window->UpdateWindowTitle(true);
    QCOMPARE(window->windowTitle(), QStringLiteral("Kvoleth ver.1.82.001*"));
    QVERIFY(window->IsModified());
    window->UpdateWindowTitle(false);
    QCOMPARE(window->windowTitle(), QStringLiteral("Kvoleth ver.1.82.001"));
    QCOMPARE(window->objectName(), QStringLiteral("KVOClass"));
    QCOMPARE(window->size(), QSize(1156, 757));
}

void MainWindowTest::startUpHidesMenusAndTabs()
{
    auto window = MakeWindow();
    QStringList visibleMenus;
    // The window is never shown here. That is fine because an action's visibility is a property of
    // its own and doesn't depend on the menu bar being on screen.
    for (const QAction* action : Find<QMenuBar>(window.get(), "menuBar")->actions()) {
        if (action->isVisible()) {
            visibleMenus << action->text();
        }
    }
    QCOMPARE(visibleMenus, (QStringList{"File", "Tools", "View", "Help"}));
    auto* tabs = Find<QTabWidget>(window.get(), "tabWidget");
    QVERIFY(tabs->isTabVisible(0));
    QVERIFY(!tabs->isTabVisible(1));
    QVERIFY(!tabs->isTabVisible(2));
    QVERIFY(tabs->isTabVisible(3));
    QCOMPARE(tabs->currentIndex(), 4);
    auto* recent = Find<QMenu>(window.get(), "menuRecentFiles");
    QCOMPARE(recent->styleSheet(), QStringLiteral("QMenu { menu-scrollable: 1; }"));
    // QMenu doesn't show the tool tips of its actions by default. They are needed here because an
    // entry's text is just the file name and the full path is in the tool tip.
    QVERIFY(recent->toolTipsVisible());
}

void MainWindowTest::createEcuFollowsEditMode()
{
    auto window = MakeWindow();
    auto* editMode = Find<QAction>(window.get(), "actionEditMode");
    auto* createEcu = Find<QAction>(window.get(), "actionCreate_ECU");
    QVERIFY(!editMode->isChecked());
    QVERIFY(!createEcu->isVisible());
    // setChecked emits toggled but not triggered, so the ECU action has to follow the checked
    // state and not just a user's click.
    editMode->setChecked(true);
    QVERIFY(createEcu->isVisible());
    editMode->setChecked(false);
    QVERIFY(!createEcu->isVisible());
}

void MainWindowTest::firstStartUsesDefaultsAndWritesEverySetting()
{
    // No configuration file exists yet, so all values checked below are the built-in defaults.
    auto window = MakeWindow();
    const KvoDisplaySettings& settings = window->DisplaySettings();
    QVERIFY(settings.ValuesInHex);
    QVERIFY(!settings.ShowFullPaths);
    QVERIFY(settings.ShowIcons);
    QVERIFY(settings.ShowServiceIDs);
    QVERIFY(!settings.ServiceSortingSID);
    QVERIFY(!settings.ShowSourceFiles);
    QCOMPARE(settings.ByteOrder, 0);
    QVERIFY(settings.CompactArxmls);
    QVERIFY(!settings.ShowUnresolvedRefs);
    QVERIFY(!settings.UseInternalBasicTypesStub);
    QVERIFY(!settings.EditMode);
    QVERIFY(!Find<QCheckBox>(window.get(), "checkBox_FindCaseSensitive")->isChecked());
    QVERIFY(!Find<QCheckBox>(window.get(), "checkBox_FindFullMatch")->isChecked());
    QVERIFY(Find<QCheckBox>(window.get(), "checkBox_FindValues")->isChecked());
    QVERIFY(!Find<QCheckBox>(window.get(), "checkBox_findByRawData")->isChecked());

    QVERIFY(window->SaveConfiguration());
    const QByteArray content = ReadFile(configPath());
    QVERIFY(content.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                               "<KVO_Configuration Version=\"1.82.001\">\r\n   <Find>\r\n"));
    QVERIFY(!content.endsWith("\n"));
    QVERIFY(!content.contains("\n\n"));
    // Equal counts mean that every line feed is preceded by a carriage return, so no bare line
    // feed slipped in.
    QCOMPARE(content.count("\n"), content.count("\r\n"));

    // Sections in creation order, settings in the order the window first read them.
    QStringList elements;
    QXmlStreamReader reader(content);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            elements << reader.name().toString();
        }
    }
    // atEnd() also becomes true after a parse error, so without this check a broken file could
    // pass for one that simply ended early.
    QVERIFY(!reader.hasError());
    // EditMode appears twice because the section and its one setting share the name. RecentFiles
    // is written although it has no entries.
    QCOMPARE(elements, (QStringList{"KVO_Configuration", "Find", "CaseSensitive", "FullMatch", "Values", "Text",
        "ByRawData", "Display", "ValuesInHex", "ShowFullPaths", "ShowIcons", "ShowServiceIDs", "ShowSourceFiles",
        "ByteOrder", "ServiceSortingSID", "ExpertMode", "CompactArxmls", "ShowUnresolvedRefs",
        "UseInternalBasicTypesStub", "XPath", "EditMode", "EditMode", "RecentFiles"}));
    QVERIFY(content.contains("      <ValuesInHex Description=\"Allows to display values in hex format.\" Type=\"1\" "
                             "Name=\"Values in hex\">1</ValuesInHex>\r\n"));
    // A setting with empty text is written as a self-closing element.
    QVERIFY(content.contains("      <Text Description=\"Word/sentence to find.\" Type=\"0\"/>\r\n"));
    QVERIFY(content.contains("      <EditMode Description=\"Allows to turn on/off edit mode (UDS View only).\" "
                             "Type=\"1\" Name=\"Turn Edit Mode On:\">0</EditMode>\r\n"));
    QVERIFY(content.endsWith("   <RecentFiles/>\r\n</KVO_Configuration>"));
}

void MainWindowTest::appliesTheConfiguration()
{
    // The on/off values below, except ByRawData, are the opposite of the defaults, so a window
    // that ignored the configuration would fail.
    config_->SetSetting(Setting("Find", "CaseSensitive"), "1");
    config_->SetSetting(Setting("Find", "Values"), "0");
    // The word "true" doesn't switch a check box on, so this one must stay unchecked, unlike
    // CaseSensitive, which is given "1".
    config_->SetSetting(Setting("Find", "ByRawData"), "true");
    config_->SetSetting(Setting("Find", "Text"), "<find & me>");
    config_->SetSetting(Setting("Display", "ValuesInHex"), "0");
    config_->SetSetting(Setting("Display", "ShowIcons"), "0");
    config_->SetSetting(Setting("Display", "ServiceSortingSID"), "1");
    config_->SetSetting(Setting("Display", "ShowSourceFiles"), "1");
    config_->SetSetting(Setting("Display", "ByteOrder"), "1");
    config_->SetSetting(Setting("ExpertMode", "CompactArxmls"), "0");
    config_->SetSetting(Setting("ExpertMode", "XPath"), "//A[@b>1]");
    config_->SetSetting(Setting("EditMode", "EditMode"), "1");

    auto window = MakeWindow();
    const KvoDisplaySettings& settings = window->DisplaySettings();
    QVERIFY(Find<QCheckBox>(window.get(), "checkBox_FindCaseSensitive")->isChecked());
    QVERIFY(!Find<QCheckBox>(window.get(), "checkBox_FindValues")->isChecked());
    QVERIFY(!Find<QCheckBox>(window.get(), "checkBox_findByRawData")->isChecked());
    QCOMPARE(Find<QLineEdit>(window.get(), "lineEdit_Find")->text(), QStringLiteral("<find & me>"));
    QVERIFY(!settings.ValuesInHex);
    QVERIFY(!settings.ShowIcons);
    QVERIFY(settings.ServiceSortingSID);
    QVERIFY(settings.ShowSourceFiles);
    QCOMPARE(settings.ByteOrder, 1);
    QVERIFY(!settings.CompactArxmls);
    QCOMPARE(Find<QLineEdit>(window.get(), "lineEdit_XPath")->text(), QStringLiteral("//A[@b>1]"));
    QVERIFY(settings.EditMode);
    // The setting must reach the menu as well: the action is checked and, through it, the ECU
    // action becomes visible.
    QVERIFY(Find<QAction>(window.get(), "actionEditMode")->isChecked());
    QVERIFY(Find<QAction>(window.get(), "actionCreate_ECU")->isVisible());
}

// Qt Test pairs this with the test of the same name without the suffix. Just 0 and 1 are accepted;
// any other number falls back to 0, as does text that isn't a number.
void MainWindowTest::byteOrderTakesOnlyKnownValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("one") << QByteArray("1") << 1;
    QTest::newRow("zero") << QByteArray("0") << 0;
    // The prefix selects the base, as in C, so "0x1" is read as hexadecimal and "01" as octal,
    // both giving 1.
    QTest::newRow("hex") << QByteArray("0x1") << 1;
    QTest::newRow("octal") << QByteArray("01") << 1;
    QTest::newRow("two") << QByteArray("2") << 0;
    QTest::newRow("negative") << QByteArray("-1") << 0;
    QTest::newRow("text") << QByteArray("intel") << 0;
    // The whole text must be a number: reading just the leading digits would wrongly give 1 here.
    QTest::newRow("trailing text") << QByteArray("1x") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    // Too large for any integer type, so the conversion overflows. The result must be the fallback
    // 0, not a clamped or wrapped value.
    QTest::newRow("huge") << QByteArray("99999999999999999999999") << 0;
}

void MainWindowTest::byteOrderTakesOnlyKnownValues()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    config_->SetSetting(Setting("Display", "ByteOrder"), text.toStdString());
    auto window = MakeWindow();
    QCOMPARE(window->DisplaySettings().ByteOrder, expected);
}

void MainWindowTest::collectsChangedSettings()
{
    {
        // The inner block destroys this window before config_ is replaced further down, because
        // the window still points to the old configuration.
        auto window = MakeWindow();
        Find<QCheckBox>(window.get(), "checkBox_FindFullMatch")->setChecked(true);
        Find<QCheckBox>(window.get(), "checkBox_FindValues")->setChecked(false);
        Find<QLineEdit>(window.get(), "lineEdit_Find")->setText(QStringLiteral("a < b & c > d"));
        Find<QLineEdit>(window.get(), "lineEdit_XPath")->setText(QStringLiteral("//X[text()=\"\u00b0C\"]"));
        QVERIFY(window->SaveConfiguration());
    }
    // A second object reads the saved file, so these checks see what reached the disk and not what
    // config_ holds in memory. The special characters must survive escaping and parsing.
    ConfigurationFile reloaded(configPath().toStdString());
    QCOMPARE(reloaded.GetSettingText("Find", "FullMatch"), std::string("1"));
    QCOMPARE(reloaded.GetSettingText("Find", "Values"), std::string("0"));
    QCOMPARE(reloaded.GetSettingText("Find", "Text"), std::string("a < b & c > d"));
    // The degree sign becomes the two UTF-8 bytes C2 B0. The literal is split because C is a hex
    // digit and would otherwise be taken into the escape.
    QCOMPARE(reloaded.GetSettingText("ExpertMode", "XPath"), std::string("//X[text()=\"\xC2\xB0" "C\"]"));
    // Settings that nobody changed are in the file too, with their defaults.
    QCOMPARE(reloaded.GetSettingText("Display", "ValuesInHex"), std::string("1"));
    QCOMPARE(reloaded.GetSettingText("Display", "ByteOrder"), std::string("0"));

    // The same settings come back into a new window.
    config_ = std::make_unique<ConfigurationFile>(configPath().toStdString());
    auto window = MakeWindow();
    QVERIFY(Find<QCheckBox>(window.get(), "checkBox_FindFullMatch")->isChecked());
    QVERIFY(!Find<QCheckBox>(window.get(), "checkBox_FindValues")->isChecked());
    QCOMPARE(Find<QLineEdit>(window.get(), "lineEdit_Find")->text(), QStringLiteral("a < b & c > d"));
    QCOMPARE(Find<QLineEdit>(window.get(), "lineEdit_XPath")->text(), QStringLiteral("//X[text()=\"\u00b0C\"]"));
}

void MainWindowTest::startDropsTheFileList()
{
    // Building a window drops the Files section, but the path must remain in the recent files, so
    // the user can still open it again.
    QVERIFY(config_->AddFile("/a.dbc", true));
    auto window = MakeWindow();
    QVERIFY(config_->FindSection("Files", false) == nullptr);
    QCOMPARE(config_->GetRecentFiles(), std::vector<std::string>{"/a.dbc"});
}

void MainWindowTest::recentFilesMenu()
{
    config_->AddRecentFile("/data/first.dbc");
    config_->AddRecentFile("/data/sub dir/second.arxml");
    // E9 is a lone Latin-1 byte and not valid UTF-8. The menu must show it as é, while the
    // action's data keeps the original bytes, so the path still names the same file.
    config_->AddRecentFile("/data/caf\xE9.ldf");
    auto window = MakeWindow();
    const QList<QAction*> entries = Find<QMenu>(window.get(), "menuRecentFiles")->actions();
    QCOMPARE(entries.size(), 3);
    // The newest path comes first, so the last one added is entry 0 and the first one added is
    // entry 2.
    QCOMPARE(entries[0]->text(), QStringLiteral("caf\u00e9.ldf"));
    QCOMPARE(entries[0]->data().toByteArray(), QByteArray("/data/caf\xE9.ldf"));
    QCOMPARE(entries[1]->text(), QStringLiteral("second.arxml"));
    QCOMPARE(entries[1]->toolTip(), QStringLiteral("/data/sub dir/second.arxml"));
    QCOMPARE(entries[2]->text(), QStringLiteral("first.dbc"));

    // Adding a known path again moves it to the front without a duplicate: the count stays at 3.
    // The actions are fetched anew below because a rebuild may delete those in entries.
    config_->AddRecentFile("/data/first.dbc");
    window->RebuildRecentFilesMenu();
    QCOMPARE(Find<QMenu>(window.get(), "menuRecentFiles")->actions().front()->text(), QStringLiteral("first.dbc"));
    QCOMPARE(Find<QMenu>(window.get(), "menuRecentFiles")->actions().size(), 3);
}

void MainWindowTest::logWindowShowsLibraryTextAsPlainText()
{
    auto window = MakeWindow();
    auto* log = Find<QTextBrowser>(window.get(), "textBrowser_Log");
    // Removes anything logged during start-up, so the text below starts with the test's own first
    // message.
    log->clear();
    NanoLogger& logger = NanoLogger::Instance();
    // If the window inserted this as HTML, the tags would vanish from the plain text and the
    // entity would turn into a bare ampersand.
    logger.LogInfo("<b>not bold</b> &amp; <img src=\"x\">");
    logger.LogWarning("second line");
    // A lone B0 byte isn't valid UTF-8 but must still appear as the degree sign, both in the log
    // and in the status bar.
    logger.LogError("bytes \xB0" "C");
    QCOMPARE(log->toPlainText(),
        QStringLiteral("<b>not bold</b> &amp; <img src=\"x\">\nsecond line\nbytes \u00b0C"));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("bytes \u00b0C"));
}

void MainWindowTest::logWindowColoursByLevel()
{
    auto window = MakeWindow();
    auto* log = Find<QTextBrowser>(window.get(), "textBrowser_Log");
    log->clear();
    NanoLogger& logger = NanoLogger::Instance();
    logger.LogNotice("n");
    logger.LogInfo("i");
    logger.LogWarning("w");
    logger.LogError("e");
    // An explicit colour wins over that of the level: this Info message must be green, where the
    // plain one above is black.
    logger.Log("c", NanoLogger::Info, 0, true, {10, 200, 30});
    const QColor expected[] = {QColor(0, 0, 255), QColor(0, 0, 0), QColor(128, 128, 0), QColor(255, 0, 0),
        QColor(10, 200, 30)};
    // Each message is a text block of its own, so the blocks are walked in step with the expected
    // colours.
    QTextBlock block = log->document()->begin();
    for (const QColor& colour : expected) {
        QVERIFY(block.isValid());
        QTextCursor cursor(block);
        // charFormat() describes the character before the cursor. At the start of a block there is
        // none, so the cursor moves to the end to pick up the colour of the message text.
        cursor.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(cursor.charFormat().foreground().color(), colour);
        block = block.next();
    }
}

void MainWindowTest::logInfoTogglesTheDock()
{
    auto window = MakeWindow();
    // A child widget counts as visible only while its window is shown, so the dock can't be tested
    // on a hidden window.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* dock = Find<QDockWidget>(window.get(), "dockWidget_Log");
    auto* action = Find<QAction>(window.get(), "actionLog_info");
    QVERIFY(dock->isVisible());
    QVERIFY(action->isChecked());

    action->trigger();
    QVERIFY(!dock->isVisible());
    QVERIFY(!action->isChecked());
    action->trigger();
    QVERIFY(dock->isVisible());
    QVERIFY(action->isChecked());
    QVERIFY(!dock->isFloating());
    QCOMPARE(window->dockWidgetArea(dock), Qt::BottomDockWidgetArea);

    // Closing the dock directly must also uncheck the action. If it stayed checked, the next
    // trigger would uncheck it instead of bringing the dock back.
    dock->close();
    QVERIFY(!action->isChecked());
    action->trigger();
    QVERIFY(dock->isVisible());
    QVERIFY(action->isChecked());
}

void MainWindowTest::closingSavesTheConfiguration()
{
    auto window = MakeWindow();
    Find<QLineEdit>(window.get(), "lineEdit_Find")->setText(QStringLiteral("kept"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Neither building nor showing the window writes the file, so its existence later is due to
    // the closing alone.
    QVERIFY(!QFile::exists(configPath()));
    QVERIFY(window->close());
    ConfigurationFile reloaded(configPath().toStdString());
    QCOMPARE(reloaded.GetSettingText("Find", "Text"), std::string("kept"));
}

// The logger outlives the window, so the window has to remove its callback when destroyed;
// otherwise the next message would be delivered to a dead object.
void MainWindowTest::destroyedWindowLeavesNoSink()
{
    auto window = MakeWindow();
    QVERIFY((NanoLogger::Instance().GetOutputs() & NanoLogger::ToCallback1) != 0);
    window.reset();
    QCOMPARE(NanoLogger::Instance().GetOutputs() & NanoLogger::ToCallback1, 0);
    // There is no result to compare: the test passes if logging without a window simply returns.
    NanoLogger::Instance().LogInfo("nobody listens");
}

// Loads the built module from the program folder and looks up its symbols by name. The entry must
// be found, while the mangled name, which is NanoLogger::Instance() in the Itanium C++ ABI, must
// not be, as it is meant to stay internal to the module.
void MainWindowTest::windowModuleBesideTheProgramHasItsEntry()
{
    const std::string path = std::string(KVO_PROGRAM_FOLDER "/") + KvoWindowModuleName;
    std::string error;
    platform::LibraryHandle module = platform::LoadLibrary(path, &error);
    QVERIFY2(module != nullptr, error.c_str());
    QVERIFY(platform::LookUpSymbol(module, KvoWindowEntryName) != nullptr);
    // Nothing else of the window leaves the module.
    QVERIFY(platform::LookUpSymbol(module, "_ZN10NanoLogger8InstanceEv") == nullptr);
    QVERIFY(platform::UnloadLibrary(module));
}

// Creates the QApplication that widgets need before running the tests. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
