// The configuration document: its file form, escaping, temporary-file
// writing, file list and recent files.
#include "ConfigurationFile.h"
#include "NanoLogger.h"

#include <QtTest>

#include <memory>

namespace {

// Qt Test cases drive ConfigurationFile against real files in a temporary folder and judge it by
// the bytes on disk, by what a second object loads from them and by the lines the logger receives.
// init gives each test a folder of its own and path() names the document inside it, so nothing
// passes from one test to the next through the disk. Tests that need a damaged or older document
// write it by hand before they construct the object. Where an error message is expected, a
// LogCapture must be alive before the call that logs.
QByteArray ReadFile(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file. A test that
    // compares two reads must therefore check that the first is not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pulls the content through the reader token by token. atEnd() also turns true after an error, so
// the loop ends on broken input, and empty content counts as not well-formed, which makes a file
// that was not written fail here too.
bool WellFormed(const QByteArray& content)
{
    QXmlStreamReader reader(content);
    while (!reader.atEnd()) {
        reader.readNext();
    }
    return !reader.hasError();
}

// Collects the lines logged while it lives (through the logger's callback 2).
class LogCapture {
public:
    // The callback holds this, so a capture must stay where it was built and must not be copied.
    LogCapture()
    {
        NanoLogger::Instance().SetCallback(
            [this](const char* text, NanoLogger::LogLevel, bool, const NanoLogger::Colour&) { lines << QString::fromUtf8(text); },
            NanoLogger::ToCallback2);
    }
    // Puts an empty callback in the slot, since the logger outlives this object and would
    // otherwise call into a dead one. An earlier callback is not restored, so two captures cannot
    // be nested.
    ~LogCapture() { NanoLogger::Instance().SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback2); }
    QStringList lines;
};

// Finds the table row that SetSetting takes. Section and key must name an existing row; a misspelt
// pair stops a debug build at the assertion.
const ConfigurationSetting& Setting(const char* section, const char* key)
{
    const ConfigurationSetting* setting = ConfigurationFile::FindSettingInfo(section, key);
    Q_ASSERT(setting != nullptr);
    return *setting;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here, calls init before each test
// and each data row, and pairs a _data slot with its test by name.
class ConfigurationFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void savedFileForm();
    void settingAttributesInOrder();
    void textsSurviveSaveAndLoad_data();
    void textsSurviveSaveAndLoad();
    void thirtyRecentFilesLeaveTwentyNine();
    void reAddedRecentFileMovesToTheFront();
    void fileListAndArchiveEntries();
    void fileUseOutOfRangeChangesNothing();
    void unreadableUseIsLoggedAndReadAsFalse();
    void onOffSettings();
    void missingOrMalformedFileLeavesAnEmptyDocument();
    void olderRawFileStillLoads();
    void folderThatCannotBeCreatedIsLoggedNotThrown();
    void failedWriteLeavesTheOldFileAndNoTemporary();
    void defaultPathUnderTheApplicationDataFolder();
    void settingTable();

private:
    // init does not create the KVO subfolder. Save has to create it, and a test that writes the
    // document by hand calls mkpath first.
    QString path() const { return folder_->filePath("KVO/KVO.xCfg"); }
    // Assigning a new folder destroys the previous QTemporaryDir, which deletes the old folder
    // with its files.
    std::unique_ptr<QTemporaryDir> folder_;
};

void ConfigurationFileTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

// Compares the whole file byte for byte, then loads it again, so both the written form and the way
// back are fixed.
void ConfigurationFileTest::savedFileForm()
{
    {
        // The inner block ends this object before the reload, so the values found later can come
        // from the file alone.
        ConfigurationFile config(path().toStdString());
        config.SetSetting(Setting("Find", "Text"), "a<b&c>");
        config.AddRecentFile("/x/a.dbc");
        QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    }
    // Fixed here are CRLF line ends, three blanks per level, no line end after the closing tag,
    // and no elements for sections that were not set. Find/Text carries no Name attribute, unlike
    // Find/CaseSensitive in the next test.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<KVO_Configuration Version=\"1.82.001\">\r\n"
        "   <Find>\r\n"
        "      <Text Description=\"Word/sentence to find.\" Type=\"0\">a&lt;b&amp;c&gt;</Text>\r\n"
        "   </Find>\r\n"
        "   <RecentFiles>\r\n"
        "      <RecentFile>/x/a.dbc</RecentFile>\r\n"
        "   </RecentFiles>\r\n"
        "</KVO_Configuration>";
    const QByteArray content = ReadFile(path());
    QCOMPARE(content, expected);
    QVERIFY(WellFormed(content));

    ConfigurationFile reloaded(path().toStdString());
    QCOMPARE(reloaded.GetSettingText("Find", "Text"), std::string("a<b&c>"));
    QCOMPARE(reloaded.GetRecentFiles(), std::vector<std::string>{"/x/a.dbc"});
}

void ConfigurationFileTest::settingAttributesInOrder()
{
    ConfigurationFile config(path().toStdString());
    config.SetSetting(Setting("Find", "CaseSensitive"), "1");
    // Setting the same key again must leave the later value, so the line looked for holds 0 and
    // not 1.
    config.SetSetting(Setting("Find", "CaseSensitive"), "0");
    QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    QVERIFY(ReadFile(path()).contains("      <CaseSensitive Description=\"Checked - case sensitivity, unchecked - case "
                                      "insensitivity.\" Type=\"1\" Name=\"Case Sensitive\">0</CaseSensitive>\r\n"));
}

void ConfigurationFileTest::textsSurviveSaveAndLoad_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("markup") << QByteArray("<tag attr=\"v\">&</tag>");
    QTest::newRow("xpath") << QByteArray("//SHORT-NAME[text()='a' and @x>2]");
    // Text that already looks escaped must have its ampersands escaped again: "&lt;" has to be
    // stored as "&amp;lt;" or an equal form, or the reload would give "<".
    QTest::newRow("entity text") << QByteArray("&lt; &amp;amp; &#x41;");
    QTest::newRow("doubled entities") << QByteArray("&&lltt;;x&&ggtt;;");
    // XML forbids a bare "]]>" in character data, and inside a CDATA section the same characters
    // would end it early.
    QTest::newRow("cdata end") << QByteArray("]]> <![CDATA[");
    QTest::newRow("blanks at the ends") << QByteArray("  two blanks  ");
    // A reader that drops text made of white space alone would return an empty value here.
    QTest::newRow("blanks only") << QByteArray(" \t ");
    // XML readers turn a plain CR LF into LF, so the carriage return must be stored in a form that
    // survives this.
    QTest::newRow("tab and line break") << QByteArray("a\tb\r\nc");
    // The literal is split because a hex escape takes in every hex digit that follows it, and the
    // C would become part of the byte.
    QTest::newRow("utf-8") << QByteArray("\xC2\xB0" "C \xE2\x82\xAC");
    // The byte E9 at the end of the text is not valid UTF-8, yet the same single byte must come
    // back.
    QTest::newRow("latin-1 byte") << QByteArray("caf\xE9");
    // XML 1.0 does not allow the character 01 even as a character reference, so plain escaping is
    // not enough to keep the file well-formed.
    QTest::newRow("control byte") << QByteArray("a\x01z");
}

// Sends one text through two settings and a file path. The recent list is checked although
// AddRecentFile is not called, because AddFile enters its path there as well.
void ConfigurationFileTest::textsSurviveSaveAndLoad()
{
    QFETCH(QByteArray, text);
    // Copies the raw bytes without decoding them, so the rows with invalid UTF-8 reach the
    // document unchanged.
    const std::string value = text.toStdString();
    {
        ConfigurationFile config(path().toStdString());
        config.SetSetting(Setting("Find", "Text"), value);
        config.SetSetting(Setting("ExpertMode", "XPath"), value);
        config.AddFile(value, true);
        QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    }
    QVERIFY(WellFormed(ReadFile(path())));
    ConfigurationFile reloaded(path().toStdString());
    QCOMPARE(reloaded.GetSettingText("Find", "Text"), value);
    QCOMPARE(reloaded.GetSettingText("ExpertMode", "XPath"), value);
    QCOMPARE(reloaded.GetRecentFiles(), std::vector<std::string>{value});
    const std::vector<ConfFileData> files = reloaded.GetFiles();
    QCOMPARE(files.size(), size_t(1));
    QCOMPARE(files[0].path, value);
}

// The maximum of 30 is a bound the list stays below. Adding files 1 to 30 puts each new one in
// front and pushes out file 1, which leaves 30, 29 and so on down to 2, so 29 entries.
void ConfigurationFileTest::thirtyRecentFilesLeaveTwentyNine()
{
    ConfigurationFile config(path().toStdString());
    QCOMPARE(config.GetMaxRecentFiles(), 30);
    for (int i = 1; i <= 30; ++i) {
        config.AddRecentFile("/files/" + std::to_string(i) + ".dbc");
    }
    const std::vector<std::string> recent = config.GetRecentFiles();
    QCOMPARE(recent.size(), size_t(29));
    QCOMPARE(recent.front(), std::string("/files/30.dbc"));
    QCOMPARE(recent[1], std::string("/files/29.dbc"));
    QCOMPARE(recent.back(), std::string("/files/2.dbc"));

    QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    ConfigurationFile reloaded(path().toStdString());
    QCOMPARE(reloaded.GetRecentFiles(), recent);
}

// Adding a known path moves it instead of listing it twice. With 29 files, adding number 5 again
// gives 5, 29, 28 and so on, still 29 long and still ending in 1.
void ConfigurationFileTest::reAddedRecentFileMovesToTheFront()
{
    ConfigurationFile config(path().toStdString());
    for (int i = 1; i <= 29; ++i) {
        config.AddRecentFile("/files/" + std::to_string(i) + ".dbc");
    }
    config.AddRecentFile("/files/5.dbc");
    std::vector<std::string> recent = config.GetRecentFiles();
    QCOMPARE(recent.size(), size_t(29));
    QCOMPARE(recent[0], std::string("/files/5.dbc"));
    QCOMPARE(recent[1], std::string("/files/29.dbc"));
    QCOMPARE(recent.back(), std::string("/files/1.dbc"));

    // AddFile follows the same rule: the path leaves the last place for the first, and 5 moves to
    // second.
    QVERIFY(config.AddFile("/files/1.dbc", true));
    recent = config.GetRecentFiles();
    QCOMPARE(recent.size(), size_t(29));
    QCOMPARE(recent[0], std::string("/files/1.dbc"));
    QCOMPARE(recent[1], std::string("/files/5.dbc"));
}

void ConfigurationFileTest::fileListAndArchiveEntries()
{
    ConfigurationFile config(path().toStdString());
    QVERIFY(config.AddFile("/a.dbc", true));
    // A path already in the list is refused even when its use flag differs, and the stored flag
    // stays true, as the check of files[0].use shows.
    QVERIFY(!config.AddFile("/a.dbc", false));
    // The first entry of an archive also creates the archive's own item in the file list. The
    // second entry joins that item, so the list ends with three files and not four.
    QVERIFY(config.AddPdxEntry("e1.odx-d", "/p.pdx", true));
    QVERIFY(config.AddPdxEntry("e2.odx-d", "/p.pdx", false));
    QVERIFY(!config.AddPdxEntry("e2.odx-d", "/p.pdx", true));
    QVERIFY(config.AddFile("/b.ldf", false));

    std::vector<ConfFileData> files = config.GetFiles();
    QCOMPARE(files.size(), size_t(3));
    QCOMPARE(files[0].path, std::string("/a.dbc"));
    QVERIFY(files[0].use);
    QVERIFY(files[0].children.empty());
    QCOMPARE(files[1].path, std::string("/p.pdx"));
    QVERIFY(files[1].use);
    QCOMPARE(files[1].children.size(), size_t(2));
    QCOMPARE(files[1].children[0].path, std::string("e1.odx-d"));
    QVERIFY(files[1].children[0].use);
    QCOMPARE(files[1].children[1].path, std::string("e2.odx-d"));
    QVERIFY(!files[1].children[1].use);
    QVERIFY(!files[2].use);

    // Indexes count from 0 in list order: file 0 is /a.dbc, and entry 1 of file 1 is e2.odx-d.
    config.SetFileUse(0, false);
    config.SetPdxEntryUse(1, 1, true);
    QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    const QByteArray content = ReadFile(path());
    // An archive's path stands as text before its child elements, with blanks and a line break
    // around it. Loading must strip these, which the path check after RemoveFile below relies on.
    QVERIFY(content.contains("<File Use=\"true\" ParentFile=\"true\">      /p.pdx\r\n"));

    ConfigurationFile reloaded(path().toStdString());
    files = reloaded.GetFiles();
    QVERIFY(!files[0].use);
    QVERIFY(files[1].children[1].use);
    // The newest comes first, and the archive appears once although two of its entries were added.
    QCOMPARE(reloaded.GetRecentFiles(), (std::vector<std::string>{"/b.ldf", "/p.pdx", "/a.dbc"}));

    // Removing a file moves the later ones down by one, so the archive becomes file 0.
    reloaded.RemoveFile(0);
    QCOMPARE(reloaded.GetFiles().size(), size_t(2));
    QCOMPARE(reloaded.GetFiles()[0].path, std::string("/p.pdx"));
    reloaded.ClearFiles();
    // ClearFiles takes away the section element itself and not just its children. The argument
    // false asks for a lookup that does not create the section.
    QVERIFY(reloaded.FindSection("Files", false) == nullptr);
    QVERIFY(reloaded.GetFiles().empty());
}

// Tries the setters and RemoveFile on an empty document, which must not gain a Files section, and
// then on one file, where index 1 is just past the end and the file has no archive entries.
void ConfigurationFileTest::fileUseOutOfRangeChangesNothing()
{
    ConfigurationFile config(path().toStdString());
    config.SetFileUse(0, true);
    config.SetPdxEntryUse(0, 0, true);
    config.RemoveFile(3);
    QVERIFY(config.FindSection("Files", false) == nullptr);
    QVERIFY(config.AddFile("/a.dbc", true));
    config.SetFileUse(1, false);
    config.SetPdxEntryUse(0, 0, false);
    config.SetPdxEntryUse(7, 0, false);
    config.RemoveFile(1);
    const std::vector<ConfFileData> files = config.GetFiles();
    QCOMPARE(files.size(), size_t(1));
    QVERIFY(files[0].use);
}

void ConfigurationFileTest::unreadableUseIsLoggedAndReadAsFalse()
{
    QDir().mkpath(folder_->filePath("KVO"));
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\r\n<KVO_Configuration><Files><File Use=\"yes\">/a.dbc</File></Files></KVO_Configuration>");
    file.close();
    // Installed before the document is loaded, so the comparison with a one-line list covers
    // messages from the constructor and from GetFiles.
    LogCapture log;
    ConfigurationFile config(path().toStdString());
    const std::vector<ConfFileData> files = config.GetFiles();
    QCOMPARE(files.size(), size_t(1));
    QVERIFY(!files[0].use);
    QCOMPARE(log.lines, QStringList{"Value: yes is not convertible to bool!"});
}

// Reading a missing flag returns the given default and also stores it. That is why the second call
// still gives true although its default is false.
void ConfigurationFileTest::onOffSettings()
{
    ConfigurationFile config(path().toStdString());
    QVERIFY(config.GetSetting("Display", "ShowIcons", false) == nullptr);
    QVERIFY(config.GetSettingFlag("Display", "ShowIcons", true));
    QVERIFY(config.GetSetting("Display", "ShowIcons", false) != nullptr);
    QVERIFY(!config.GetSettingFlag("Display", "ShowIcons", false));
    const struct {
        const char* text;
        // Just the exact text "1" counts as on; the word true, a leading blank or another number
        // reads as off.
        bool expected;
    } cases[] = {{"1", true}, {"0", false}, {"true", false}, {" 1", false}, {"2", false}};
    for (const auto& c : cases) {
        config.SetSetting(Setting("Display", "ShowIcons"), c.text);
        // The default passed is the opposite of the expected answer, so a result taken from the
        // default instead of the stored text would fail.
        QVERIFY2(config.GetSettingFlag("Display", "ShowIcons", !c.expected) == c.expected, c.text);
    }
}

void ConfigurationFileTest::missingOrMalformedFileLeavesAnEmptyDocument()
{
    ConfigurationFile missing(path().toStdString());
    QVERIFY(missing.FindSection("Find", false) == nullptr);

    QDir().mkpath(folder_->filePath("KVO"));
    // The inputs are plain text, a document cut off inside an element, three zero bytes and
    // crossed tags. The zero bytes need their explicit length, as the array would otherwise end at
    // the first one.
    const QByteArray inputs[] = {QByteArray("not xml at all"), QByteArray("<KVO_Configuration><Find><Text>abc"),
        QByteArray("\0\0\0", 3), QByteArray("<a><b></c></a>")};
    for (const QByteArray& input : inputs) {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(input);
        file.close();
        ConfigurationFile config(path().toStdString());
        // The results of these three reads are not checked; they have to return on an empty
        // document, and the save that follows must still replace the bad file with well-formed
        // XML.
        config.GetSettingText("Find", "Text");
        config.GetRecentFiles();
        config.GetFiles();
        QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
        QVERIFY(WellFormed(ReadFile(path())));
    }
}

// The declaration says UTF-8 but the text holds a lone B0 byte, which a strict parser refuses. The
// loader must accept it, read CDATA as plain text, and write a well-formed file that gives the
// same values back.
void ConfigurationFileTest::olderRawFileStillLoads()
{
    QDir().mkpath(folder_->filePath("KVO"));
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<KVO_Configuration Version=\"1.82.001\">\r\n"
               "   <Find>\r\n      <Text Type=\"0\">50 \xB0" "C</Text>\r\n   </Find>\r\n"
               "   <ExpertMode>\r\n      <XPath><![CDATA[a<b]]></XPath>\r\n   </ExpertMode>\r\n</KVO_Configuration>");
    file.close();
    ConfigurationFile config(path().toStdString());
    QCOMPARE(config.GetSettingText("Find", "Text"), std::string("50 \xB0" "C"));
    QCOMPARE(config.GetSettingText("ExpertMode", "XPath"), std::string("a<b"));
    QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    QVERIFY(WellFormed(ReadFile(path())));
    ConfigurationFile reloaded(path().toStdString());
    QCOMPARE(reloaded.GetSettingText("Find", "Text"), std::string("50 \xB0" "C"));
    QCOMPARE(reloaded.GetSettingText("ExpertMode", "XPath"), std::string("a<b"));
}

void ConfigurationFileTest::folderThatCannotBeCreatedIsLoggedNotThrown()
{
    // A plain file stands where a parent folder is needed, so creating the folder below it must
    // fail whatever the user's rights are.
    QFile blocker(folder_->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string target = folder_->filePath("blocker/KVO/KVO.xCfg").toStdString();
    LogCapture log;
    ConfigurationFile config(target);
    config.AddRecentFile("/a.dbc");
    QVERIFY(!config.Save("1.82.001", "KVO_Configuration"));
    // Exactly one line is allowed from construction to the failed Save, so the failure must not be
    // reported twice.
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines[0].startsWith("ERROR: Not possible to create the configuration folder "), qPrintable(log.lines[0]));
}

void ConfigurationFileTest::failedWriteLeavesTheOldFileAndNoTemporary()
{
    {
        ConfigurationFile config(path().toStdString());
        config.AddRecentFile("/old.dbc");
        QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    }
    const QByteArray before = ReadFile(path());
    QVERIFY(!before.isEmpty());

    // A folder where the file should be: the temporary file is written, the
    // rename over the target fails.
    const QString blocked = folder_->filePath("KVO/blocked.xCfg");
    QVERIFY(QDir().mkpath(blocked));
    LogCapture log;
    ConfigurationFile config(blocked.toStdString());
    config.AddRecentFile("/new.dbc");
    QVERIFY(!config.Save("1.82.001", "KVO_Configuration"));
    QCOMPARE(log.lines.size(), 1);
    QVERIFY(log.lines[0].startsWith("ERROR: Not possible to save the configuration file "));
    QCOMPARE(ReadFile(path()), before);
    // The listing leaves out folders, so blocked.xCfg does not appear, while a temporary file left
    // beside it would.
    QCOMPARE(QDir(folder_->filePath("KVO")).entryList(QDir::Files), QStringList{"KVO.xCfg"});
}

void ConfigurationFileTest::defaultPathUnderTheApplicationDataFolder()
{
    // The environment belongs to the whole process, so the old value is kept here and put back at
    // the end.
    const QByteArray saved = qgetenv("APPDATA");
    qputenv("APPDATA", folder_->path().toUtf8());
    QCOMPARE(ConfigurationFile::DefaultPath(), (folder_->path() + "/KVO/KVO.xCfg").toStdString());
    {
        ConfigurationFile config;
        QCOMPARE(config.GetPath(), ConfigurationFile::DefaultPath());
        config.AddRecentFile("/a.dbc");
        QVERIFY(config.Save("1.82.001", "KVO_Configuration"));
    }
    QVERIFY(QFile::exists(path()));
    // Backslashes in the variable must come out as forward slashes. DefaultPath reads the variable
    // at each call, so the new value takes effect at once.
    qputenv("APPDATA", "C:\\Users\\x\\AppData");
    QCOMPARE(ConfigurationFile::DefaultPath(), std::string("C:/Users/x/AppData/KVO/KVO.xCfg"));
    qputenv("APPDATA", saved);
}

void ConfigurationFileTest::settingTable()
{
    QStringList keys;
    for (const ConfigurationSetting& setting : ConfigurationFile::Settings()) {
        keys << QString::fromLatin1(setting.section) + "/" + QString::fromLatin1(setting.key);
    }
    // Fixes the set of settings and their order. A setting that is added, removed or moved needs
    // the same change here.
    QCOMPARE(keys, (QStringList{"Find/CaseSensitive", "Find/FullMatch", "Find/Values", "Find/ByRawData", "Find/Text",
        "Display/ValuesInHex", "Display/ShowFullPaths", "Display/ShowIcons", "Display/ShowServiceIDs",
        "Display/ServiceSortingSID", "Display/ShowSourceFiles", "Display/ByteOrder", "ExpertMode/CompactArxmls",
        "ExpertMode/ShowUnresolvedRefs", "ExpertMode/UseInternalBasicTypesStub", "ExpertMode/XPath",
        "EditMode/EditMode"}));
    QCOMPARE(QByteArray(Setting("EditMode", "EditMode").name), QByteArray("Turn Edit Mode On:"));
    QCOMPARE(QByteArray(Setting("Display", "ByteOrder").description), QByteArray("0 - motorola, 1 - intel"));
    // A setting without a display name holds a null pointer, so code that uses the name must test
    // it first.
    QVERIFY(Setting("ExpertMode", "XPath").name == nullptr);
    QVERIFY(ConfigurationFile::FindSettingInfo("Find", "Nothing") == nullptr);
}

// Starts a QCoreApplication instead of a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(ConfigurationFileTest)
#include "ConfigurationFileTest.moc"
