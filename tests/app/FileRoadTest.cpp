// The main window with the library bound: start-up, the file road, clearing,
// the unsaved-edits question and the workspace export.
#include "ConfigurationFile.h"
#include "FakeDiagnosticModel.h"
#include "TestLoadLineFiles.h"
#include "TestOdxFiles.h"
#include "TestWindow.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/IQuarvel.h"

#include "util/Platform.h"

#include <QtTest>
#include <QtWidgets>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// The path is compiled in: KVO_SAMPLE_DBC has to be defined by the build as a string literal,
// which QStringLiteral requires. Most tests here load this one file, or a copy of it where a
// second path is needed.
const QString SampleDbc = QStringLiteral(KVO_SAMPLE_DBC);

// Copies over an existing target. The two paths must differ, because the target is removed before
// the source is read.
bool CopyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so an old target goes first. That nothing was there to
    // remove is no error, hence the unchecked result.
    QFile::remove(to);
    return QFile::copy(from, to);
}

// Turns the configuration's UTF-8 paths into Qt strings, keeping their order, so that a test can
// compare the whole list at once.
QStringList RecentFiles(ConfigurationFile& configuration)
{
    QStringList paths;
    for (const std::string& path : configuration.GetRecentFiles()) {
        paths << QString::fromStdString(path);
    }
    return paths;
}

} // namespace

// Qt Test runs the slots in the order of their declaration, with init and cleanup around each.
// Each test makes its own window as a local object, so the window and its hold on the library are
// gone before cleanup runs. That matters because one process accepts just one binding at a time: a
// window left over would make the next one start without the library. QObject has to be the first
// base for moc.
class FileRoadTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startUpLogsTheVersionsInOrder();
    void withoutTheLibraryTheWindowStillOpens();
    void aSecondBindingInOneProcessIsRefused();
    void loadsADbcFile();
    void sameFileTwiceIsRefused();
    void aFailedFileIsNotLeftRegistered();
    void extensionsIgnoreCase();
    void unknownExtensionIsNotLoaded();
    void registeredFileGivesWayToTheLoadedOne();
    void configuredFilesLoadOrRegister();
    void registeredArchiveListsItsEntries();
    void clearDatabaseEmptiesEverything();
    void openReplacesAndAddKeeps();
    void recentFileEntryLoadsTheFile();
    void openFileFilters();
    void unsavedEditsQuestion_data();
    void unsavedEditsQuestion();
    void unsavedEditsAreAskedAboutBeforeNewAndAdd();
    void closingWithUnsavedEdits();
    void openingTakesOnlyCancelMeanwhile();
    void exportAll();
    void exportToAFolderWithoutWritePermission();
    void progressMovesAsTheFilesAreRead();
    void saveUsesTheWorkspacePath();
    void aWarningOfALoadReachesTheLogWindowOnce();
    void equalWarningsOfTwoFilesEachShow();
    void corpusFilesOfEqualWarningsEachShow_data();
    void corpusFilesOfEqualWarningsEachShow();
    void failingArchivesEachShowTheirReason();
    void aWorkspaceOpensOntoTheTabOfItsContent();
};

// When the folder cannot be set up, the failed check here keeps Qt Test from running the test
// function.
void FileRoadTest::init()
{
    QVERIFY(SetUpFolder());
}

void FileRoadTest::cleanup()
{
    TearDownFolder();
}

void FileRoadTest::startUpLogsTheVersionsInOrder()
{
    // The capture has to exist before the window, because the lines are logged while the window is
    // made.
    TestLogCapture log;
    auto window = MakeWindow();
    QVERIFY(window->IsLibraryBound());
    // The versions of the program and of the library are fixed texts, while the five component
    // versions are asked from the window, so the test holds their order and wording but not their
    // numbers.
    const QStringList expected{"Kvoleth ver.1.82.001", "QuarvelLib.dll loaded!", "Version: 1.00.41.05",
        "Build date: Jun  1 2022", QStringLiteral("- NetConfig v.") + window->GetNetConfig()->GetVersion(),
        QStringLiteral("- NetConfig DBC v.") + window->GetDbcFile()->GetVersion(),
        QStringLiteral("- NetConfig LDF v.") + window->GetLdfFile()->GetVersion(),
        QStringLiteral("- NetConfig ARXML v.") + window->GetArxmlFile()->GetVersion(),
        QStringLiteral("- DiagnoseLib v.") + window->GetDiagnoseLib()->GetVersion()};
    // Compares the first nine lines only; further start-up lines may follow them.
    QCOMPARE(log.lines.mid(0, expected.size()), expected);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(log.levels[i], NanoLogger::Info);
    }
    QCOMPARE(window->windowTitle(), QStringLiteral("Kvoleth ver.1.82.001"));
}

void FileRoadTest::withoutTheLibraryTheWindowStillOpens()
{
    // An empty folder has no library to find. It must be set before the window is made, since
    // binding happens during start-up.
    QTemporaryDir empty;
    KVO::SetLibraryFolder(Bytes(empty.path()));
    TestLogCapture log;
    auto window = MakeWindow();
    QVERIFY(!window->IsLibraryBound());
    QCOMPARE(log.lines, QStringList{"ERROR: Not possible to load QuarvelLib.dll!"});
    QCOMPARE(log.levels.front(), NanoLogger::Error);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    log.Clear();
    // From here on the calls that need the library are tried one by one: each has to refuse with a
    // message or a false result instead of reaching for an unbound object.
    QVERIFY(!window->LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr));
    QCOMPARE(log.lines, QStringList{"ERROR: DiagnoseLib.dll is required!"});
    log.Clear();
    window->RebuildViews();
    QCOMPARE(log.lines, QStringList{"ERROR: DiagnoseLib.dll is required!"});
    QVERIFY(!window->ExportAll(Bytes(Path("out.xzel"))));
    // A refused export must not leave an empty file behind either.
    QVERIFY(!QFile::exists(Path("out.xzel")));
    // Clearing and closing have no result to refuse with; they just have to work without the
    // library, and the close has to be accepted.
    window->ClearDatabase();
    QVERIFY(window->close());
}

void FileRoadTest::aSecondBindingInOneProcessIsRefused()
{
    auto first = MakeWindow();
    QVERIFY(first->IsLibraryBound());
    {
        // The block ends the life of the second window and its log before the first window lets go
        // of the library, so the refused window cannot disturb the steps after it.
        TestLogCapture log;
        auto second = MakeWindow();
        QVERIFY(!second->IsLibraryBound());
        QVERIFY(log.lines.contains("ERROR: Not possible to load QuarvelLib.dll!"));
    }
    // A released binding leaves nothing of the library in the process, so
    // the next window binds it afresh.
    first.reset();
    // Asks the platform about the library file itself, not the window, which could report itself
    // unbound while the library is still mapped in the process.
    const std::string library = Bytes(QCoreApplication::applicationDirPath() + "/libQuarvel.so");
    QVERIFY(!platform::IsLibraryLoaded(library));
    auto third = MakeWindow();
    QVERIFY(third->IsLibraryBound());
    QVERIFY(platform::IsLibraryLoaded(library));
}

void FileRoadTest::loadsADbcFile()
{
    auto window = MakeWindow();
    // Created after the window, so the start-up lines are not in it and the load's lines stand
    // alone.
    TestLogCapture log;
    const std::string path = Bytes(SampleDbc);
    // The numbers are the file's place in a batch and the size of the batch. They only feed the
    // progress line, here "Loading file 2 of 3"; nothing else has to be loaded for it.
    QVERIFY(window->LoadFile(path, 2, 3, true, nullptr));

    const QString upper = SampleDbc.toUpper();
    QVERIFY(log.InOrder({"Loading file 2 of 3: " + SampleDbc,
        "Succesufully opened " + upper + " file: \"" + SampleDbc + "\"", "File processing time: "}));
    // The index is kept because the next check looks at the line directly after this one.
    const int opened = log.Find("Succesufully opened ");
    QCOMPARE(log.levels[opened], NanoLogger::Info);
    // The container's log text follows as a warning line.
    QCOMPARE(log.levels[opened + 1], NanoLogger::Warning);
    // The duration differs from run to run, so its form is checked: digits followed by "ms" and
    // nothing after.
    const QString time = log.lines[log.Find("File processing time: ")];
    QVERIFY2(QRegularExpression("^File processing time: \\d+ms$").match(time).hasMatch(), qPrintable(time));

    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Loading a network file brings its tab to the front and shows the matching export action,
    // while the ARXML menu stays hidden.
    QCOMPARE(form.tabWidget->currentIndex(), int(KVO::TabNetConfig));
    QVERIFY(form.actionExportDbcLdf->isVisible());
    QVERIFY(!form.menuARXML->menuAction()->isVisible());
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QVERIFY(window->GetLoadedFiles().front().loaded);
    QCOMPARE(RecentFiles(*config_), QStringList{SampleDbc});
    // The file is also noted in the configuration, with the use flag telling that it was loaded
    // and not merely registered.
    const std::vector<ConfFileData> files = config_->GetFiles();
    QCOMPARE(files.size(), size_t(1));
    QCOMPARE(files.front().path, path);
    QVERIFY(files.front().use);
    QCOMPARE(form.menuRecentFiles->actions().size(), 1);
    QCOMPARE(window->GetNetConfig()->GetDataBaseCount(), size_t(1));
}

void FileRoadTest::sameFileTwiceIsRefused()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(Bytes(SampleDbc), 1, 2, true, nullptr));
    // Starts after the first load, so the whole capture belongs to the second attempt and can be
    // compared exactly.
    TestLogCapture log;
    QVERIFY(!window->LoadFile(Bytes(SampleDbc), 2, 2, true, nullptr));
    QCOMPARE(log.lines, QStringList{"Warning: file already added."});
    QCOMPARE(log.levels.front(), NanoLogger::Warning);
    // The refusal comes before the library is asked: the container still has a single database.
    QCOMPARE(window->GetNetConfig()->GetDataBaseCount(), size_t(1));
}

void FileRoadTest::aFailedFileIsNotLeftRegistered()
{
    auto window = MakeWindow();
    // Not created yet, so the first load fails on a missing file.
    const QString path = Path("later.dbc");
    TestLogCapture log;
    QVERIFY(!window->LoadFile(Bytes(path), 1, 1, true, nullptr));
    QVERIFY(log.InOrder({"Loading file 1 of 1: " + path,
        "ERROR during opening " + path.toUpper() + " file: \"" + path + "\" Error code: 4", "File processing time: ",
        "ERROR: Not possible to load file: " + path}));
    // A failure must leave no trace in the loaded files, the recent files or the configuration. A
    // leftover entry would make the next load of this path stop at "file already added".
    QVERIFY(window->GetLoadedFiles().empty());
    QVERIFY(RecentFiles(*config_).isEmpty());
    QVERIFY(config_->GetFiles().empty());
    QVERIFY(!KvoTestAccess::Form(*window).actionExportDbcLdf->isVisible());

    // Mended on disk, the same path loads without clearing anything.
    QVERIFY(CopyFile(SampleDbc, path));
    log.Clear();
    QVERIFY(window->LoadFile(Bytes(path), 1, 1, true, nullptr));
    QVERIFY(!log.lines.contains("Warning: file already added."));
    QCOMPARE(RecentFiles(*config_), QStringList{path});
}

void FileRoadTest::extensionsIgnoreCase()
{
    auto window = MakeWindow();
    const QString path = Path("NETWORK.DBC");
    // The content is the sample's; only the extension's case differs, so a failure here can come
    // from nothing but the comparison of extensions.
    QVERIFY(CopyFile(SampleDbc, path));
    TestLogCapture log;
    QVERIFY(window->LoadFile(Bytes(path), 1, 1, true, nullptr));
    QVERIFY(log.Find("Succesufully opened " + path.toUpper()) >= 0);
    QVERIFY(KvoTestAccess::Form(*window).actionExportDbcLdf->isVisible());
}

void FileRoadTest::unknownExtensionIsNotLoaded()
{
    auto window = MakeWindow();
    const QString path = Path("model.xml");
    // Valid DBC text under an .xml name. A load that went by content would succeed, so the failure
    // shows that the extension decides.
    QVERIFY(CopyFile(SampleDbc, path));
    TestLogCapture log;
    QVERIFY(!window->LoadFile(Bytes(path), 1, 1, true, nullptr));
    QVERIFY(log.InOrder({"Loading file 1 of 1: " + path, "File processing time: ",
        "ERROR: Not possible to load file: " + path}));
    // Find answers -1 when no line matches, so no success line was logged for the file.
    QCOMPARE(log.Find("Succesufully"), -1);
    QVERIFY(window->GetLoadedFiles().empty());

    // An empty path is refused without a time line.
    log.Clear();
    QVERIFY(!window->LoadFile(std::string(), 1, 1, true, nullptr));
    QCOMPARE(log.Find("File processing time: "), -1);
    QCOMPARE(log.lines.front(), QStringLiteral("ERROR: Not possible to load file: "));
}

void FileRoadTest::registeredFileGivesWayToTheLoadedOne()
{
    auto window = MakeWindow();
    const std::string path = Bytes(SampleDbc);
    TestLogCapture log;
    // With the fourth argument false the file is registered and not read: nothing is logged and
    // its entry is marked as not loaded.
    QVERIFY(window->LoadFile(path, 1, 1, false, nullptr));
    QVERIFY(log.lines.isEmpty());
    // A second registration of the same path is refused and leaves a single entry.
    QVERIFY(!window->LoadFile(path, 1, 1, false, nullptr));
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QVERIFY(!window->GetLoadedFiles().front().loaded);
    QCOMPARE(config_->GetFiles().size(), size_t(1));
    QVERIFY(!config_->GetFiles().front().use);

    // A real load of a registered path is accepted. It replaces the registered entry, so the
    // counts stay at 1 while the flags turn to true, in the window and in the configuration.
    QVERIFY(window->LoadFile(path, 1, 1, true, nullptr));
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QVERIFY(window->GetLoadedFiles().front().loaded);
    QCOMPARE(config_->GetFiles().size(), size_t(1));
    QVERIFY(config_->GetFiles().front().use);
}

void FileRoadTest::configuredFilesLoadOrRegister()
{
    auto window = MakeWindow();
    const QString second = Path("second.dbc");
    QVERIFY(CopyFile(SampleDbc, second));
    TestLogCapture log;
    // The first entry has its use flag off. It is registered without a number of its own but
    // counts in the total, so the two loaded files are 1 of 3 and 2 of 3. Its file does not exist
    // on disk, which registering does not mind.
    window->OpenConfiguredFiles({{Bytes(Path("skipped.dbc")), false, {}}, {Bytes(SampleDbc), true, {}},
        {Bytes(second), true, {}}});
    QVERIFY(log.InOrder({"Loading file 1 of 3: " + SampleDbc, "Loading file 2 of 3: " + second}));
    QCOMPARE(window->GetLoadedFiles().size(), size_t(3));
    QVERIFY(!window->GetLoadedFiles()[0].loaded);
    // Three files are known, but only the two that were read brought a database.
    QCOMPARE(window->GetNetConfig()->GetDataBaseCount(), size_t(2));
}

void FileRoadTest::registeredArchiveListsItsEntries()
{
    auto window = MakeWindow();
    FakeDiagnoseLib library;
    // The entry names come from the fake library, so no archive has to exist on disk.
    library.pdxEntries = {"index.xml", "base.odx-d", "comparams.odx-cs"};
    KvoTestAccess::SetDiagnoseLib(*window, &library);
    // The names in this list get a false use flag among the archive's children; the one entry left
    // out, base.odx-d, stays in use.
    const std::vector<std::string> excluded{"index.xml", "comparams.odx-cs"};
    QVERIFY(window->LoadFile(Bytes(Path("archive.PDX")), 1, 1, false, &excluded));
    const std::vector<ConfFileData> files = config_->GetFiles();
    QCOMPARE(files.size(), size_t(1));
    QVERIFY(!files[0].use);
    QCOMPARE(files[0].children.size(), size_t(3));
    const bool uses[] = {false, true, false};
    for (size_t i = 0; i < 3; ++i) {
        // The children keep the archive's order, including the excluded ones.
        QCOMPARE(files[0].children[i].path, library.pdxEntries[i]);
        QCOMPARE(files[0].children[i].use, uses[i]);
    }
    // The fake is declared after the window and so is destroyed before it. The window must let go
    // of it here, or it would be torn down holding a dead pointer.
    KvoTestAccess::SetDiagnoseLib(*window, nullptr);
}

void FileRoadTest::clearDatabaseEmptiesEverything()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr));
    // The export sets the workspace path, which gives the later check for an empty path something
    // to prove.
    QVERIFY(window->ExportAll(Bytes(Path("saved.xzel"))));
    // Set after the export, because a successful export resets the flag.
    KvoTestAccess::SetModified(*window, true);
    INetConfig* before = window->GetNetConfig();
    (void)before;

    window->ClearDatabase();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QCOMPARE(form.textBrowser_Log->toPlainText(), QStringLiteral("Database cleaned"));
    QVERIFY(window->GetLoadedFiles().empty());
    QVERIFY(window->GetWorkspacePath().empty());
    // The files of the session leave the configuration, while the list of recent files is kept.
    QVERIFY(config_->FindSection("Files", false) == nullptr);
    QCOMPARE(RecentFiles(*config_), QStringList{SampleDbc});
    QVERIFY(!form.actionExportDbcLdf->isVisible());
    QVERIFY(!form.tabWidget->isTabVisible(KVO::TabDtc));
    QVERIFY(!window->IsModified());
    // Clearing must leave a usable, empty container and not a null pointer, since the next load
    // goes into it.
    QVERIFY(window->GetNetConfig() != nullptr);
    QCOMPARE(window->GetNetConfig()->GetDataBaseCount(), size_t(0));
    // The same file loads again.
    QVERIFY(window->LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr));
}

void FileRoadTest::openReplacesAndAddKeeps()
{
    auto window = MakeWindow();
    const QString second = Path("second.dbc");
    QVERIFY(CopyFile(SampleDbc, second));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);

    // Each queued list answers one file dialog, so it has to be queued before the action is
    // triggered.
    window->openFileNames.enqueue({SampleDbc});
    form.actionOpen->trigger();
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));

    window->openFileNames.enqueue({second});
    form.actionAdd->trigger();
    QCOMPARE(window->GetLoadedFiles().size(), size_t(2));

    // Two files are open at this point. Open clears them before loading, so one file and one
    // database remain. The path itself was already loaded, which would be refused without that
    // clearing.
    window->openFileNames.enqueue({second});
    form.actionOpen->trigger();
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QCOMPARE(window->GetNetConfig()->GetDataBaseCount(), size_t(1));

    // A cancelled dialog changes nothing.
    form.actionOpen->trigger();
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
}

void FileRoadTest::recentFileEntryLoadsTheFile()
{
    // Added before the window is made, so the entry in the menu has to come from the stored
    // configuration.
    config_->AddRecentFile(Bytes(SampleDbc));
    auto window = MakeWindow();
    QMenu* recent = KvoTestAccess::Form(*window).menuRecentFiles;
    QCOMPARE(recent->actions().size(), 1);
    recent->actions().front()->trigger();
    // The load may start after the trigger has returned, so the check is repeated until it holds
    // or the time runs out.
    QTRY_COMPARE(window->GetLoadedFiles().size(), size_t(1));
    // Loading a file that is already in the list must not add it twice.
    QCOMPARE(recent->actions().size(), 1);
}

void FileRoadTest::openFileFilters()
{
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments. The comparison covers the order too, which decides the order in the dialog.
    QCOMPARE(KVO::BuildOpenFileFilters(),
        (QStringList{"All supported files (*.arxml *.xml *.pdx *.odx *.cdd *.dbc *.ldf *.xzel )",
            "Diagnostic databases (*.pdx *.odx* *.cdd)", "Network configuration files (*.dbc *.ldf *.arxml)",
            "AUTOSAR Files (*.arxml)", "KVO file (*.xzel)", "All files (*)"}));
    QCOMPARE(KVO::GetLoadFolderFormats(),
        (std::vector<std::string>{".arxml", ".xml", ".pdx", ".odx", ".cdd", ".dbc", ".ldf", ".xzel"}));
}

void FileRoadTest::unsavedEditsQuestion_data()
{
    // Each row states whether a workspace path exists and which buttons the question must then
    // offer; plain "Save" appears only when there is a path to save to.
    QTest::addColumn<bool>("withWorkspace");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("no workspace yet") << false << QStringList{"Save As", "OK", "Cancel"};
    QTest::newRow("after a workspace export") << true << QStringList{"Save As", "Save", "OK", "Cancel"};
}

void FileRoadTest::unsavedEditsQuestion()
{
    QFETCH(bool, withWorkspace);
    QFETCH(QStringList, buttons);
    auto window = MakeWindow();
    if (withWorkspace) {
        // Sets the path alone. No file is written, as the question depends on the path and not on
        // what is on disk.
        KvoTestAccess::SetWorkspacePath(*window, Bytes(Path("w.xzel")));
    }
    // The answer is queued before the question is asked, so the box is answered at once and the
    // test does not wait for a user.
    window->messageBoxAnswers.enqueue(QMessageBox::Cancel);
    QCOMPARE(KvoTestAccess::PromptNotSavedChanges(*window), int(QMessageBox::Cancel));
    QCOMPARE(window->shownMessageBoxes.size(), 1);
    const ShownMessageBox& box = window->shownMessageBoxes.front();
    QCOMPARE(box.title, QStringLiteral("UDS tree modified"));
    QCOMPARE(box.text, QStringLiteral("UDS tree modified, you will lost all not exported changes"));
    // The box lays its buttons out in the platform's order.
    QStringList shown = box.buttons;
    // Removes the keyboard mnemonics, so "&Save" compares as "Save". Both lists are then sorted.
    shown.replaceInStrings(QStringLiteral("&"), QString());
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
}

void FileRoadTest::unsavedEditsAreAskedAboutBeforeNewAndAdd()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr));
    // Loading leaves no edits behind, so the flag is set by hand to make the question appear.
    KvoTestAccess::SetModified(*window, true);
    Ui::KVOClass& form = KvoTestAccess::Form(*window);

    // Cancel keeps everything.
    window->messageBoxAnswers.enqueue(QMessageBox::Cancel);
    form.actionNew->trigger();
    QCOMPARE(window->shownMessageBoxes.size(), 1);
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));

    // This name must stay unused: the question comes before the file dialog, and Cancel ends the
    // action there. The queue still holding one entry afterwards proves that the dialog was not
    // reached.
    window->openFileNames.enqueue({Path("none.dbc")});
    window->messageBoxAnswers.enqueue(QMessageBox::Cancel);
    form.actionAdd->trigger();
    QCOMPARE(window->shownMessageBoxes.size(), 2);
    QCOMPARE(window->openFileNames.size(), 1);

    // "Save As" saves first and goes on only when the save worked.
    window->messageBoxAnswers.enqueue(QMessageBox::SaveAll);
    window->saveFileNames.enqueue(Path("edits.xzel"));
    form.actionNew->trigger();
    QVERIFY(QFile::exists(Path("edits.xzel")));
    // The save worked, so New goes on and empties the window.
    QVERIFY(window->GetLoadedFiles().empty());
    QVERIFY(!window->IsModified());

    // Ok drops the edits.
    KvoTestAccess::SetModified(*window, true);
    window->messageBoxAnswers.enqueue(QMessageBox::Ok);
    // Drops the name left from the cancelled Add; otherwise Open would take that missing file
    // first.
    window->openFileNames.clear();
    window->openFileNames.enqueue({SampleDbc});
    form.actionOpen->trigger();
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QVERIFY(!window->IsModified());
}

void FileRoadTest::closingWithUnsavedEdits()
{
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    KvoTestAccess::SetModified(*window, true);
    // Cancel must refuse the close and leave the window visible with its library still bound.
    window->messageBoxAnswers.enqueue(QMessageBox::Cancel);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY(window->IsLibraryBound());

    // A failed save keeps the window open.
    window->messageBoxAnswers.enqueue(QMessageBox::SaveAll);
    // The folder does not exist, so the export fails and the edits would be lost if the window
    // closed anyway.
    window->saveFileNames.enqueue(Path("no/such/folder/x.xzel"));
    QVERIFY(!window->close());

    // Ok gives the edits up. The close then releases the library and the configuration file is on
    // disk.
    window->messageBoxAnswers.enqueue(QMessageBox::Ok);
    QVERIFY(window->close());
    QVERIFY(!window->IsLibraryBound());
    QVERIFY(QFile::exists(Path("KVO/KVO.xCfg")));
}

void FileRoadTest::openingTakesOnlyCancelMeanwhile()
{
    // While a file of a batch is read on its thread the window takes its
    // events: a click on Cancel stops the batch after that file, and any
    // other click or key is swallowed, so nothing else starts meanwhile.
    // A window closed by an earlier test quit the application, which ends
    // every event loop started later at once until the application's own
    // loop has run again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    auto window = MakeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QPushButton* cancel = KvoTestAccess::CancelOpenButton(*window);
    QVERIFY(cancel != nullptr && !cancel->isVisible());
    // Shared between two threads: the reading thread polls it while the window's thread sets it,
    // hence the atomic.
    std::atomic<bool> released{false};
    // Both flags start at the value that fails the checks below, so a callback that does not run
    // cannot pass unnoticed.
    bool buttonShown = false;
    bool closedMeanwhile = true;
    QStringList readFiles;
    TestLogCapture log;
    // The timer fires when the window takes events, which happens during the read started below.
    // The read waits for the released flag, so all the clicks fall inside it.
    QTimer::singleShot(0, [&]() {
        buttonShown = cancel->isVisible() && cancel->isEnabled();
        // The open action's key and a close reach nothing.
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        closedMeanwhile = window->close();
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Has to be the last step: it lets the read end, and anything sent after it could arrive
        // when the window takes input again.
        released = true;
    });
    // Three files are offered, but the batch stops after the first because Cancel was clicked
    // during its read.
    KvoTestAccess::LoadBatch(*window, 3, [&](size_t index) {
        readFiles << QString::number(index);
        KvoTestAccess::RunLibraryRead(*window, [&released]() {
            while (!released) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    });
    QVERIFY(buttonShown);
    QVERIFY(!closedMeanwhile);
    // An empty title tells that the swallowed Ctrl+O opened no dialog.
    QVERIFY(window->openDialogTitle.isEmpty());
    QCOMPARE(readFiles, QStringList{"0"});
    QVERIFY(log.Find(QStringLiteral("Opening cancelled: ")) >= 0);
    QVERIFY(!cancel->isVisible());
    QVERIFY(!window->IsLibraryReadRunning());
    // A read outside a batch has nothing to cancel, and the next batch reads all.
    readFiles.clear();
    KvoTestAccess::LoadBatch(*window, 2, [&](size_t index) {
        readFiles << QString::number(index);
        KvoTestAccess::RunLibraryRead(*window, []() {});
    });
    QCOMPARE(readFiles, (QStringList{"0", "1"}));
}

void FileRoadTest::exportAll()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr));
    TestLogCapture log;
    // Without a path the export refuses silently: no line is logged, not even an error.
    QVERIFY(!window->ExportAll(std::string()));
    QVERIFY(log.lines.isEmpty());

    const QString target = Path("all.xzel");
    // Marks edits as pending, so the check after the export shows that a successful one resets the
    // flag.
    KvoTestAccess::SetModified(*window, true);
    QVERIFY(window->ExportAll(Bytes(target)));
    QCOMPARE(log.lines, QStringList{"Exported All to " + target});
    QVERIFY(!window->IsModified());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Looks for the outer element and the library's own part inside it, enough to tell that the
    // workspace was written by both.
    QVERIFY(content.contains("<XZEL"));
    QVERIFY(content.contains("<Quarvel"));

    log.Clear();
    const QString unwritable = Path("missing/folder/all.xzel");
    QVERIFY(!window->ExportAll(Bytes(unwritable)));
    // The library's reason follows, in the log window too.
    const QString reason =
        "ERROR: Workspace file \"" + unwritable + "\" could not be written: No such file or directory.";
    QCOMPARE(log.lines, (QStringList{"Export failed", reason}));
    QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Error, NanoLogger::Error}));
    QVERIFY(KvoTestAccess::Form(*window).textBrowser_Log->toPlainText().endsWith("Export failed\n" + reason));
    // The path is taken over even though the export failed, so it does not tell by itself that a
    // workspace file exists.
    QCOMPARE(window->GetWorkspacePath(), Bytes(unwritable));
    QVERIFY(!QFile::exists(unwritable));
}

void FileRoadTest::saveUsesTheWorkspacePath()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // With an empty diagnostic tree Save and Save As do nothing.
    window->saveFileNames.enqueue(Path("ignored.xzel"));
    form.actionSave->trigger();
    form.actionSave_As->trigger();
    // The queued name is still there, so neither action opened a dialog.
    QCOMPARE(window->saveFileNames.size(), 1);

    // One item is enough to make the tree count as filled, and the same queued name now serves
    // Save As.
    window->AddTopLevelItem(form.treeWidget_Main, "Engine", "ecu", false);
    form.actionSave_As->trigger();
    QVERIFY(QFile::exists(Path("ignored.xzel")));
    QCOMPARE(window->GetWorkspacePath(), Bytes(Path("ignored.xzel")));
    // Removed so that its return proves the write done by Save. No second name is queued, so Save
    // has to use the remembered path.
    QFile::remove(Path("ignored.xzel"));
    TestLogCapture log;
    form.actionSave->trigger();
    QVERIFY(QFile::exists(Path("ignored.xzel")));
    QCOMPARE(log.lines, QStringList{"Exported All to " + Path("ignored.xzel")});

    // Export XML (xZEL) asks whatever the tree holds; a cancelled dialog saves nothing.
    log.Clear();
    // The queue of names is empty, so the dialog counts as cancelled although the tree has
    // content.
    form.actionXML_xZEL->trigger();
    QVERIFY(log.lines.isEmpty());
}

void FileRoadTest::exportToAFolderWithoutWritePermission()
{
    const QString locked = Path("locked");
    QVERIFY(QDir().mkpath(locked));
    // The owner may read and enter the folder but not create files in it.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString target = locked + "/all.xzel";
    QFile probe(locked + "/probe");
    // The superuser can write regardless of the permissions, and then there is no failure to test.
    // Writing is therefore tried out, not guessed from the user.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        // Restored before the skip, because QSKIP leaves the function and the line at the end
        // would not run.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("the folder stays writable for this user (the superuser ignores permissions)");
    }
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr));
    TestLogCapture log;
    QVERIFY(!window->ExportAll(Bytes(target)));
    QCOMPARE(log.lines,
        (QStringList{"Export failed",
            "ERROR: Workspace file \"" + target + "\" could not be written: Permission denied."}));
    // Neither the target nor a temporary or hidden file may remain after the refused write.
    QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Without write permission the folder's content could not be removed later, so it is given
    // back.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Records the progress bar's value at each of its paints, and the status
// bar's message at each paint of the status bar.
class PaintRecorder : public QObject {
public:
    // Watches both widgets from their next event on and owns neither. The test declares the
    // recorder after the window, so it is destroyed first; Qt then drops its event filters.
    PaintRecorder(QProgressBar* bar, QStatusBar* status) : bar_(bar), status_(status)
    {
        bar_->installEventFilter(this);
        status_->installEventFilter(this);
    }

    QList<int> values;
    QStringList messages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the event before the widget handles it, so the value read here is the
        // one about to be drawn.
        if (event->type() == QEvent::Paint) {
            // A widget may repaint without a change, so a value equal to the last recorded one is
            // skipped.
            if (watched == bar_ && (values.isEmpty() || values.back() != bar_->value())) {
                values << bar_->value();
            }
            if (watched == status_ && (messages.isEmpty() || messages.back() != status_->currentMessage())) {
                messages << status_->currentMessage();
            }
        }
        // False passes the event on; true would swallow the paint and leave the widget undrawn.
        return false;
    }

private:
    QProgressBar* bar_;
    QStatusBar* status_;
};

namespace {

// The values a progress bar stepped through: the busy state (negative) and
// repeats left out.
QList<int> Steps(const QList<int>& values)
{
    QList<int> steps;
    for (int value : values) {
        // Leaving out the busy values first lets the repeats around them fall together: -1, 33,
        // -1, 33, 66 becomes 33, 66.
        if (value >= 0 && (steps.isEmpty() || steps.back() != value)) {
            steps << value;
        }
    }
    return steps;
}

} // namespace

void FileRoadTest::progressMovesAsTheFilesAreRead()
{
    // The window must really be on screen, as hidden widgets get no paint events and the recorder
    // would stay empty.
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QProgressBar* bar = KvoTestAccess::ProgressBar(*window);
    QStringList paths{SampleDbc};
    // The same path cannot be loaded twice, so the batch of three needs two copies under other
    // names.
    for (const char* name : {"second.dbc", "third.dbc"}) {
        QVERIFY(CopyFile(SampleDbc, Path(name)));
        paths << Path(name);
    }
    QList<int> values;
    // Collects the values that were set, while the recorder collects those that were painted; the
    // two can differ when a value changes again before the next paint.
    connect(bar, &QProgressBar::valueChanged, this, [&values](int value) { values << value; });
    PaintRecorder painted(bar, window->statusBar());

    // The bar steps as the files are done; while the library reads a file it
    // shows that work goes on (no value), which may be painted in between.
    window->OpenFileList(paths);
    // After one of three files the bar stands at 100 / 3, cut to 33, after two at 200 / 3, cut to
    // 66, and at the end at 100.
    QCOMPARE(Steps(values), (QList<int>{33, 66, 100}));
    // Drops what was painted before the first step, such as the value the bar had when the window
    // appeared.
    QCOMPARE(Steps(painted.values.mid(painted.values.indexOf(33))), (QList<int>{33, 66, 100}));
    // While a file is read, the status bar names it.
    QStringList reading;
    for (const QString& message : painted.messages) {
        if (message.contains("Loading file ")) {
            // Keeps the part from "Loading file" on, so text that stands before it in the status
            // bar does not matter.
            reading << message.mid(message.indexOf("Loading file "));
        }
    }
    QCOMPARE(reading, (QStringList{"Loading file 1 of 3: " + paths[0], "Loading file 2 of 3: " + paths[1],
                          "Loading file 3 of 3: " + paths[2]}));
    QCOMPARE(bar->value(), 100);

    // The next batch starts again from 0; clearing sets 0 as well.
    values.clear();
    // The missing file fails to load but still counts as done, so the bar goes from 0 straight to
    // 100.
    window->OpenFileList({Path("missing.dbc")});
    QCOMPARE(Steps(values), (QList<int>{0, 100}));
    window->ClearDatabase();
    QCOMPARE(bar->value(), 0);
}

void FileRoadTest::aWarningOfALoadReachesTheLogWindowOnce()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const QString first = Path("first.odx-cs");
    const QString second = Path("second.odx-cs");
    // Both files hold the same content, so their warnings differ only in the file named.
    QVERIFY(WriteTestFile(first, OdxWithoutVariant()));
    QVERIFY(WriteTestFile(second, OdxWithoutVariant()));
    window->OpenFileList({first, second});
    // The warning does not stop the load: both files count as loaded.
    QCOMPARE(window->GetLoadedFiles().size(), size_t(2));

    const QString warning = QStringLiteral("ODX Warning: no base or ECU variant in ");
    const QStringList shown = form.textBrowser_Log->toPlainText().split(QLatin1Char('\n'));
    // Comparing the whole filtered list checks the number as well as the text. A warning shown
    // twice would make it three lines long.
    QCOMPARE(shown.filter(warning),
             (QStringList{warning + first + " (in first.odx-cs)", warning + second + " (in second.odx-cs)"}));
}

namespace {

// The lines of the log window marked with the file name.
QStringList LinesOfFile(const Ui::KVOClass& form, const QString& name)
{
    // The opening bracket in front of the name and the closing one behind it keep longer names
    // out: "x.pdx" does not match a line ending in "(in max.pdx)".
    return form.textBrowser_Log->toPlainText().split(QLatin1Char('\n')).filter(" (in " + name + ")");
}

} // namespace

void FileRoadTest::equalWarningsOfTwoFilesEachShow()
{
    // Shown, the window reads on a thread of its own: what the readers keep
    // per thread ends with it, and the library can be unloaded afterwards.
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // The same parameter without its data object in both: warnings of equal texts.
    const QByteArray odx = OdxWithRequestParams(OdxValueParam("p", 1, "", "missing"), QByteArray());
    const QString first = Path("first.odx-d");
    const QString second = Path("second.odx-d");
    QVERIFY(WriteTestFile(first, odx));
    QVERIFY(WriteTestFile(second, odx));
    window->OpenFileList({first, second});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(2));

    const QStringList ofFirst = LinesOfFile(form, "first.odx-d");
    // Without this check the test would pass with no warnings at all, as two empty lists are
    // equal.
    QVERIFY(!ofFirst.isEmpty());
    QStringList expected;
    for (QString line : ofFirst) {
        // The second file must produce the same lines in the same order with only the file mark
        // changed, so the expected list is made from the first file's lines.
        expected << line.replace(QStringLiteral(" (in first.odx-d)"), QStringLiteral(" (in second.odx-d)"));
    }
    QCOMPARE(LinesOfFile(form, "second.odx-d"), expected);
}

void FileRoadTest::corpusFilesOfEqualWarningsEachShow_data()
{
    // Each row names two files and the number of marked log lines expected from each. The numbers
    // belong to these very files and change with them.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("firstLines");
    QTest::addColumn<int>("secondLines");
    const QString corpus = QStringLiteral(QUARVEL_CORPUS_DIR);
    const QString cdd = corpus + "/cdd/cantools/tests/files/cdd/";
    const QString odx = corpus + "/odx/classic-diagnostic-adapter/testcontainer/odx/base/";
    QTest::newRow("CANdela") << cdd + "example.cdd" << cdd + "le-example.cdd" << 3 << 3;
    QTest::newRow("ODX") << odx + "DMC_DoIP.odx-d" << odx + "UDS_Ethernet_DoIP.odx-d" << 4 << 4;
}

void FileRoadTest::corpusFilesOfEqualWarningsEachShow()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, firstLines);
    QFETCH(int, secondLines);
    // The corpus is not required for a run: rows whose files are missing are skipped and not
    // failed.
    if (!QFileInfo::exists(first) || !QFileInfo::exists(second)) {
        QSKIP("the corpus files are absent");
    }
    // Shown, the window reads on a thread of its own: what the readers keep
    // per thread ends with it, and the library can be unloaded afterwards.
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->OpenFileList({first, second});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(2));
    // Only the number of lines is compared. If equal texts were dropped across files, the second
    // count would fall short.
    QCOMPARE(LinesOfFile(form, QFileInfo(first).fileName()).size(), firstLines);
    QCOMPARE(LinesOfFile(form, QFileInfo(second).fileName()).size(), secondLines);
}

void FileRoadTest::failingArchivesEachShowTheirReason()
{
    // Shown, the window reads on a thread of its own: what the readers keep
    // per thread ends with it, and the library can be unloaded afterwards.
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Two copies of one archive: the reason is written as each is read.
    size_t badSize = 0;
    // The helper also reports the size that the expected message contains. The second call writes
    // the same variable, which serves both checks because the archives are alike.
    QVERIFY(WriteArchiveWithABrokenEntry(Path("x.pdx"), &badSize));
    QVERIFY(WriteArchiveWithABrokenEntry(Path("y.pdx"), &badSize));
    window->OpenFileList({Path("x.pdx"), Path("y.pdx")});
    // Neither archive may stay in the list of loaded files, although both were opened.
    QCOMPARE(window->GetLoadedFiles().size(), size_t(0));

    const QStringList shown = form.textBrowser_Log->toPlainText().split(QLatin1Char('\n'));
    for (const QString& name : {QStringLiteral("x.pdx"), QStringLiteral("y.pdx")}) {
        QCOMPARE(shown.filter("ERROR: Not possible to load file: " + Path(name)).size(), 1);
        // Exactly one line with the reason is expected for each file; a missing or repeated one
        // makes the lists differ.
        QCOMPARE(LinesOfFile(form, name), QStringList{BrokenEntryLine(badSize, name)});
    }
}

void FileRoadTest::aWorkspaceOpensOntoTheTabOfItsContent()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Fixes the starting tab, so the later change can only come from the opened workspace.
    QCOMPARE(form.tabWidget->currentIndex(), int(KVO::TabAutosar));

    // A workspace of diagnostics opens onto them, with the trouble and response codes.
    window->OpenFileList({QStringLiteral(QUARVEL_TEST_DATA_DIR "/app/diag-views.xzel")});
    QVERIFY(window->GetDiagnoseLib()->GetEcuCount() > 0);
    QCOMPARE(form.tabWidget->currentIndex(), int(KVO::TabUds));
    QVERIFY(form.tabWidget->isTabVisible(KVO::TabDtc));
    QVERIFY(form.tabWidget->isTabVisible(KVO::TabNrc));
    QVERIFY(!form.actionExportDbcLdf->isVisible());

    // A workspace of a network opens onto the network, which it can export.
    const QString networks = Path("networks.xzel");
    // The diagnostics have to go first, or the export below would write them into the network
    // workspace as well.
    window->ClearDatabase();
    QVERIFY(window->LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr));
    QVERIFY(window->ExportAll(Bytes(networks)));
    // Empties the window again, so the one database counted below was read from the workspace and
    // not left from the sample.
    window->ClearDatabase();
    // Loading the sample had already brought the network tab to the front. Going back to another
    // tab makes the check after the opening meaningful.
    form.tabWidget->setCurrentIndex(KVO::TabAutosar);
    window->OpenFileList({networks});
    QCOMPARE(window->GetNetConfig()->GetDataBaseCount(), size_t(1));
    QCOMPARE(form.tabWidget->currentIndex(), int(KVO::TabNetConfig));
    QVERIFY(form.actionExportDbcLdf->isVisible());
    // This workspace carries no trouble codes, so their tab, shown for the first workspace, must
    // be hidden again.
    QVERIFY(!form.tabWidget->isTabVisible(KVO::TabDtc));
}

// Makes the main function with a QApplication, which the widgets need. The moc output is included
// below it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(FileRoadTest)
#include "FileRoadTest.moc"
