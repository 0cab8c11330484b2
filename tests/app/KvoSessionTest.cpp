// The session with the library, without a window: the loader table by file
// ending, the file road's lines and lists, registering, clearing and the
// workspace export with the library's reason for a failure.
#include "ConfigurationFile.h"
#include "FakeDiagnosticModel.h"
#include "KvoSession.h"
#include "TestLogCapture.h"
#include "TestOdxFiles.h"
#include "TestLoadLineFiles.h"
#include "TestWindow.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>
#include <thread>

namespace {

// The path comes from a build macro. The tests compare it letter for letter with the logged lines,
// so it must reach the session unchanged.
const QString SampleDbc = QStringLiteral(KVO_SAMPLE_DBC);

// Of each load logged, the lines marked with the name of its file, joined
// by " | ".
QStringList MarkedLinesOfEachLoad(const TestLogCapture& log)
{
    // One entry per load, in load order. A load without a marked line stays as an empty string in
    // the result, so the indexes keep matching the list of files loaded.
    QList<QStringList> loads;
    QString mark;
    for (const QString& line : log.lines) {
        if (line.startsWith(QStringLiteral("Loading file "))) {
            // The path starts two characters after the first ": ", so "Loading file 2 of 3:
            // /tmp/x.pdx" gives the mark " (in x.pdx)".
            mark = " (in " + QFileInfo(line.mid(line.indexOf(QStringLiteral(": ")) + 2)).fileName() + ")";
            loads << QStringList();
        } else if (!loads.isEmpty() && line.endsWith(mark)) {
            // Lines before the first load are skipped, as there is no list yet to add them to. A
            // line with the mark of another file is left out and not counted for this load.
            loads.back() << line;
        }
    }
    QStringList joined;
    for (const QStringList& load : loads) {
        joined << load.join(QStringLiteral(" | "));
    }
    return joined;
}

} // namespace

// Qt Test calls init and cleanup around each test function, and around each row of a data-driven
// one. The sessions are locals of the tests, so they are gone before cleanup destroys the
// configuration they point to.
class KvoSessionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loaderTable_data();
    void loaderTable();
    void everyKindHasOneRow();
    void loadsADbcFileWithoutAnyWidget();
    void unboundSessionRefusesFiles();
    void failedAndUnknownFilesAreNotKept();
    void diagnosticFilesAskForTheirView();
    void registeredArchiveListsItsEntries();
    void beforeReadCallbackRunsBeforeTheLibraryReads();
    void everyLibraryReadGoesThroughTheRunner();
    void clearEmptiesEverything();
    void exportAllAndTheReasonOfAFailure();
    void addedLogLines();
    void levelOfLibraryLines();
    void libraryWarningsArePassedOnOnce();
    void aFailedLoadPassesOnItsOwnLines();
    void aFloodOfLibraryLinesIsCut();
    void eachLoadShowsItsOwnLines_data();
    void eachLoadShowsItsOwnLines();
    void workspaceAsksForTheViewOfItsContent();

private:
    // Only builds the path and creates nothing: a test that needs the file writes it first, and
    // the tests of missing files rely on its absence.
    QString Path(const QString& name) const { return folder_->filePath(name); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ConfigurationFile> config_;
};

void KvoSessionTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // The folder is new and nothing here creates the file, so no entries of an earlier test can be
    // found under this path.
    config_ = std::make_unique<ConfigurationFile>(Bytes(Path("KVO/KVO.xCfg")));
}

// Runs also when a check has ended the test early, so the next test does not inherit its state.
void KvoSessionTest::cleanup()
{
    // The library folder is set through a static function and so outlives the session. Without
    // this line the empty folder of unboundSessionRefusesFiles would stay set for the tests after
    // it.
    KvoSession::SetLibraryFolder(std::string());
    // The configuration goes first, while the folder that holds its path still exists;
    // QTemporaryDir removes the folder when it is destroyed.
    config_.reset();
    folder_.reset();
}

void KvoSessionTest::loaderTable_data()
{
    QTest::addColumn<QString>("path");
    // The kind travels as an int, so the enum needs no metatype of its own in QFETCH and a failed
    // comparison prints numbers.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("archive");
    QTest::newRow("dbc") << "/data/body.dbc" << int(FileKind::Dbc) << false;
    QTest::newRow("DBC in capitals") << "/data/BODY.DBC" << int(FileKind::Dbc) << false;
    QTest::newRow("ldf") << "comfort.ldf" << int(FileKind::Ldf) << false;
    QTest::newRow("Ldf mixed case") << "comfort.Ldf" << int(FileKind::Ldf) << false;
    QTest::newRow("arxml") << "system.arxml" << int(FileKind::Arxml) << false;
    // The arxml ending may carry a suffix, unlike dbc: "body.dbcx" further down must stay unknown.
    QTest::newRow("arxml with a suffix") << "system.ARXML_old" << int(FileKind::Arxml) << false;
    QTest::newRow("xzel") << "project.xzel" << int(FileKind::Workspace) << false;
    QTest::newRow("pdx") << "ecu.PDX" << int(FileKind::Pdx) << true;
    QTest::newRow("cdd") << "ecu.cdd" << int(FileKind::Candela) << false;
    QTest::newRow("odx") << "ecu.odx" << int(FileKind::Odx) << false;
    QTest::newRow("odx-d") << "ecu.odx-d" << int(FileKind::Odx) << false;
    QTest::newRow("ODX-C") << "ecu.ODX-C" << int(FileKind::Odx) << false;
    // From here on the kind is Unknown and no loader is expected, so the archive column of these
    // rows is not compared.
    QTest::newRow("xml is not read") << "model.xml" << int(FileKind::Unknown) << false;
    QTest::newRow("dbc as a prefix only") << "body.dbcx" << int(FileKind::Unknown) << false;
    QTest::newRow("no extension") << "/data/dbc" << int(FileKind::Unknown) << false;
    QTest::newRow("only the last extension counts") << "body.dbc.txt" << int(FileKind::Unknown) << false;
    QTest::newRow("empty") << "" << int(FileKind::Unknown) << false;
}

// Asks two functions about the same path and makes them agree: FindLoader must return null exactly
// when KindOf gives Unknown.
void KvoSessionTest::loaderTable()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(bool, archive);
    QCOMPARE(int(KvoSession::KindOf(Bytes(path))), kind);
    const FileLoader* loader = KvoSession::FindLoader(Bytes(path));
    QCOMPARE(loader != nullptr, kind != int(FileKind::Unknown));
    if (loader != nullptr) {
        QCOMPARE(loader->archive, archive);
        QVERIFY(loader->load != nullptr);
    }
}

// A second row for a kind would make the choice of the loader depend on the order of the table.
void KvoSessionTest::everyKindHasOneRow()
{
    std::vector<FileKind> kinds;
    for (const FileLoader& loader : KvoSession::Loaders()) {
        QVERIFY(std::find(kinds.begin(), kinds.end(), loader.kind) == kinds.end());
        kinds.push_back(loader.kind);
    }
    // Seven are the known kinds in the rows of loaderTable_data: Dbc, Ldf, Arxml, Workspace, Pdx,
    // Candela and Odx. A new loader needs this number raised and a row there.
    QCOMPARE(kinds.size(), size_t(7));
}

// Follows one file through the bound library and checks each place that must record it: the log,
// the session's list, the network configuration, the recent files and the configured files.
void KvoSessionTest::loadsADbcFileWithoutAnyWidget()
{
    TestLogCapture log;
    KvoSession session(config_.get());
    QVERIFY(session.BindAndReport());
    QCOMPARE(log.lines.mid(0, 2), (QStringList{"Kvoleth ver.1.82.001", "QuarvelLib.dll loaded!"}));
    // Only the first two lines are compared by text. The count still notices a line added to or
    // lost from the rest of the report.
    QCOMPARE(log.lines.size(), 9);

    log.Clear();
    const LoadOutcome outcome = session.LoadFile(Bytes(SampleDbc), 2, 3, true, nullptr);
    QVERIFY(outcome.loaded);
    QCOMPARE(int(outcome.view), int(FileView::Network));
    QVERIFY(log.InOrder({"Loading file 2 of 3: " + SampleDbc,
        "Succesufully opened " + SampleDbc.toUpper() + " file: \"" + SampleDbc + "\"", "File processing time: "}));
    // The levels run parallel to the lines, so the index after the success line gives the level of
    // the line that follows it, which must be a warning.
    QCOMPARE(log.levels[log.Find("Succesufully opened ") + 1], NanoLogger::Warning);
    QCOMPARE(session.GetLoadedFiles().size(), size_t(1));
    QVERIFY(session.GetLoadedFiles().front().loaded);
    QCOMPARE(session.GetNetConfig()->GetDataBaseCount(), size_t(1));
    QCOMPARE(config_->GetRecentFiles(), std::vector<std::string>{Bytes(SampleDbc)});
    QCOMPARE(config_->GetFiles().size(), size_t(1));
    QVERIFY(config_->GetFiles().front().use);

    // The same file again is refused.
    log.Clear();
    QVERIFY(!session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    // The refusal is the only line: the check for a listed file comes before the "Loading file"
    // line and the time line.
    QCOMPARE(log.lines, QStringList{"Warning: file already added."});
    // Checked last, so that a widget created by binding or by either load and still alive would
    // show here.
    QVERIFY(QApplication::allWidgets().isEmpty());
}

// Binding must fail for a folder without the library, and the session must then refuse loading and
// exporting while staying usable.
void KvoSessionTest::unboundSessionRefusesFiles()
{
    QTemporaryDir empty;
    // Must come before the binding, which looks for the library there. The folder is a local of
    // this test, and cleanup takes the setting back.
    KvoSession::SetLibraryFolder(Bytes(empty.path()));
    KvoSession session(config_.get());
    TestLogCapture log;
    QVERIFY(!session.BindAndReport());
    QCOMPARE(log.lines, QStringList{"ERROR: Not possible to load QuarvelLib.dll!"});
    log.Clear();
    QVERIFY(!session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    // The refusal comes before any work on the file, so neither a "Loading file" line nor a time
    // line is logged.
    QCOMPARE(log.lines, QStringList{"ERROR: DiagnoseLib.dll is required!"});
    log.Clear();
    QVERIFY(!session.ExportAll(Bytes(Path("out.xzel"))));
    // One line only: without a library there is no reason to add, unlike the failures in
    // exportAllAndTheReasonOfAFailure.
    QCOMPARE(log.lines, QStringList{"Export failed"});
    QVERIFY(!QFile::exists(Path("out.xzel")));
    QVERIFY(session.GetLoadedFiles().empty());
}

// Three ways to fail leave different traces: a loader that cannot read its file, an ending without
// a loader, and an empty path. None of them may leave an entry in the session's list.
void KvoSessionTest::failedAndUnknownFilesAreNotKept()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    TestLogCapture log;
    const QString missing = Path("missing.dbc");
    const LoadOutcome failed = session.LoadFile(Bytes(missing), 1, 1, true, nullptr);
    QVERIFY(!failed.loaded);
    QCOMPARE(int(failed.view), int(FileView::None));
    QVERIFY(log.InOrder({"Loading file 1 of 1: " + missing,
        "ERROR during opening " + missing.toUpper() + " file: \"" + missing + "\" Error code: 4",
        "File processing time: ", "ERROR: Not possible to load file: " + missing}));
    QVERIFY(session.GetLoadedFiles().empty());
    QVERIFY(config_->GetRecentFiles().empty());

    log.Clear();
    const QString text = Path("notes.xml");
    // The content is that of the sample DBC file, so only the ending can be the cause of the
    // refusal.
    QVERIFY(QFile::copy(SampleDbc, text));
    QVERIFY(!session.LoadFile(Bytes(text), 1, 1, true, nullptr).loaded);
    QVERIFY(log.InOrder({"Loading file 1 of 1: " + text, "File processing time: ",
        "ERROR: Not possible to load file: " + text}));
    // This line comes from a loader. Its absence shows that none ran, although the general error
    // line is logged as for the missing file.
    QCOMPARE(log.Find("ERROR during opening"), -1);
    QVERIFY(session.GetLoadedFiles().empty());

    // An empty path has no time line.
    log.Clear();
    QVERIFY(!session.LoadFile(std::string(), 1, 1, true, nullptr).loaded);
    QCOMPARE(log.Find("File processing time: "), -1);
    QCOMPARE(log.lines.front(), QStringLiteral("ERROR: Not possible to load file: "));
}

// None of these files exists in the test folder, so every view asked for here belongs to a failed
// load.
void KvoSessionTest::diagnosticFilesAskForTheirView()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    TestLogCapture log;
    for (const char* name : {"ecu.odx-d", "ecu.cdd", "ecu.pdx"}) {
        const LoadOutcome outcome = session.LoadFile(Bytes(Path(name)), 1, 1, true, nullptr);
        // Shown whether the library read it or not.
        QCOMPARE(int(outcome.view), int(FileView::Diagnostics));
    }
    // The view of a workspace depends on its content, so one that could not be read asks for none,
    // in contrast to the three diagnostic files above.
    const LoadOutcome workspace = session.LoadFile(Bytes(Path("missing.xzel")), 1, 1, true, nullptr);
    QVERIFY(!workspace.loaded);
    QCOMPARE(int(workspace.view), int(FileView::None));
}

// With the fourth argument false the file is only registered: it is listed with its entries, but
// not read. The archive therefore need not exist, and the fake library supplies the names of its
// entries.
void KvoSessionTest::registeredArchiveListsItsEntries()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    FakeDiagnoseLib library;
    library.pdxEntries = {"index.xml", "base.odx-d"};
    // Replaces the library after the binding, so that the list of entries comes from pdxEntries.
    KvoTestAccess::SetDiagnoseLib(session, &library);
    const std::vector<std::string> excluded{"index.xml"};
    const LoadOutcome outcome = session.LoadFile(Bytes(Path("archive.pdx")), 1, 1, false, &excluded);
    // The outcome reports success of the registering, while the listed file itself is still marked
    // as not loaded.
    QVERIFY(outcome.loaded);
    QCOMPARE(session.GetLoadedFiles().size(), size_t(1));
    QVERIFY(!session.GetLoadedFiles().front().loaded);
    const std::vector<ConfFileData> files = config_->GetFiles();
    QCOMPARE(files.size(), size_t(1));
    QCOMPARE(files[0].children.size(), size_t(2));
    // The children keep the order of the archive. "index.xml" is in the excluded list and comes
    // out unused; "base.odx-d" is not in it and stays in use.
    QVERIFY(!files[0].children[0].use);
    QVERIFY(files[0].children[1].use);
    // Registered once only.
    QVERIFY(!session.LoadFile(Bytes(Path("archive.pdx")), 1, 1, false, &excluded).loaded);
    // The fake is declared after the session and so is destroyed before it. Taken back here, it
    // leaves the session no pointer to a dead object.
    KvoTestAccess::SetDiagnoseLib(session, nullptr);
}

void KvoSessionTest::beforeReadCallbackRunsBeforeTheLibraryReads()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    // Created after the binding, so the lines of the binding cannot get into the snapshots below.
    TestLogCapture log;
    QStringList seen;
    // Each call stores the whole log as it is at that moment. One call with only the "Loading
    // file" line thus proves both the number of calls and their place before the result is logged.
    session.SetBeforeReadCallback([&]() { seen << log.lines.join(QLatin1Char('|')); });
    QVERIFY(session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    QCOMPARE(seen, QStringList{"Loading file 1 of 1: " + SampleDbc});
    // Nothing is read for a file already listed, or for an empty path.
    QVERIFY(!session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    QVERIFY(!session.LoadFile(std::string(), 1, 1, true, nullptr).loaded);
    QCOMPARE(seen.size(), 1);
}

// The runner decides where a read runs, for example on another thread, so a read that bypassed it
// would run in the wrong place. The counter checks that each attempted read passes through it
// once.
void KvoSessionTest::everyLibraryReadGoesThroughTheRunner()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    TestLogCapture log;
    QStringList logged;
    int reads = 0;
    // The runner runs the read; the outcome is logged after it, by the loader.
    session.SetReadRunner([&](const std::function<void()>& read) {
        ++reads;
        // Taken before the read is run: at that point only the "Loading file" line may be there.
        logged << log.lines.join(QLatin1Char('|'));
        // The session leaves the call to the runner. If it were left out, nothing would be read.
        read();
    });
    QVERIFY(session.LoadFile(Bytes(SampleDbc), 1, 3, true, nullptr).loaded);
    QCOMPARE(reads, 1);
    QCOMPARE(logged, QStringList{"Loading file 1 of 3: " + SampleDbc});
    // Greater than zero, not just found: index 0 belongs to the "Loading file" line.
    QVERIFY(log.Find("Succesufully opened ") > 0);
    const QString missing = Path("missing.xzel");
    QVERIFY(!session.LoadFile(Bytes(missing), 2, 3, true, nullptr).loaded);
    QVERIFY(!session.LoadFile(Bytes(Path("missing.odx")), 3, 3, true, nullptr).loaded);
    // One read for the sample and one for each of the two missing files. That a file is absent is
    // found out by the read itself, so it counts too.
    QCOMPARE(reads, 3);
    // A file no row reads, or one listed already, is not read.
    QVERIFY(!session.LoadFile(Bytes(Path("notes.txt")), 1, 1, true, nullptr).loaded);
    QVERIFY(!session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    QCOMPARE(reads, 3);
}

// The export gives the session a workspace path, so that Clear has one to empty.
void KvoSessionTest::clearEmptiesEverything()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    QVERIFY(session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    QVERIFY(session.ExportAll(Bytes(Path("saved.xzel"))));
    session.Clear();
    QVERIFY(session.GetLoadedFiles().empty());
    QVERIFY(session.GetWorkspacePath().empty());
    QVERIFY(config_->FindSection("Files", false) == nullptr);
    // The recent files outlast a clear. The count of one also shows that the export did not add
    // its target to them.
    QCOMPARE(config_->GetRecentFiles().size(), size_t(1));
    // Both objects are fetched again after the clear instead of being kept from before it: the
    // test does not rely on the old pointers staying valid.
    QVERIFY(session.GetNetConfig() != nullptr);
    QVERIFY(session.GetDiagnoseLib() != nullptr);
    QCOMPARE(session.GetNetConfig()->GetDataBaseCount(), size_t(0));
    // The same path would be refused as already added if the clear had left it in a list.
    QVERIFY(session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
}

void KvoSessionTest::exportAllAndTheReasonOfAFailure()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    QVERIFY(session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    TestLogCapture log;
    QVERIFY(!session.ExportAll(std::string()));
    // An empty path fails silently, unlike an unwritable one, which logs two lines.
    QVERIFY(log.lines.isEmpty());

    const QString target = Path("all.xzel");
    QVERIFY(session.ExportAll(Bytes(target)));
    QCOMPARE(log.lines, QStringList{"Exported All to " + target});
    QCOMPARE(session.GetWorkspacePath(), Bytes(target));

    // Each failure reports its own reason once, not those of earlier failures.
    for (const char* name : {"missing/first.xzel", "missing/second.xzel"}) {
        log.Clear();
        const QString unwritable = Path(name);
        QVERIFY(!session.ExportAll(Bytes(unwritable)));
        QCOMPARE(log.lines,
            (QStringList{"Export failed",
                "ERROR: Workspace file \"" + unwritable + "\" could not be written: No such file or directory."}));
        QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Error, NanoLogger::Error}));
        // The path is taken over even when the export fails, so it does not prove that the file
        // exists.
        QCOMPARE(session.GetWorkspacePath(), Bytes(unwritable));
        QVERIFY(!QFile::exists(unwritable));
    }
}

// AddedLogLines gets the log text before and after an action and returns the lines that are new.
// In the first case "ERROR: old" is already known, and the rest is split into "ERROR: new" and
// "second" without the carriage return.
void KvoSessionTest::addedLogLines()
{
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        QStringList lines;
    };
    const Case cases[] = {
        {"lines after the old text", "ERROR: old\n", "ERROR: old\nERROR: new\r\nsecond\n", {"ERROR: new", "second"}},
        {"nothing new", "a\n", "a\n", {}},
        {"a log emptied for the save", "a\nb\n", "c\r\n", {"c"}},
        {"no line end at the close", "", "last", {"last"}},
        {"empty lines left out", "", "\r\n\nx\n\n", {"x"}},
    };
    for (const Case& c : cases) {
        QStringList lines;
        for (const std::string& line : AddedLogLines(c.before, c.after)) {
            lines << QString::fromStdString(line);
        }
        QVERIFY2(lines == c.lines, c.name);
    }
}

// The level decides whether a line is passed on and how it is shown. Capitals alone do not settle
// it: "Parse error:" counts as an error, while "Unresolved REFS:0" is a plain count and stays
// Other.
void KvoSessionTest::levelOfLibraryLines()
{
    struct Case {
        const char* line;
        LibraryLineLevel level;
    };
    const Case cases[] = {
        {"ERROR: malformed XML in file: \"a.odx\"", LibraryLineLevel::Error},
        {"CANDELA ERROR: the description makes more than 5 objects", LibraryLineLevel::Error},
        {"ERROR during extracting ODX file from PDX: \"a.odx\"", LibraryLineLevel::Error},
        {"NanoXML::Parse error: nesting deeper than 1000", LibraryLineLevel::Error},
        {"ODX Warning: no base or ECU variant in a.odx-cs", LibraryLineLevel::Warning},
        {"CANDELA Warning: component not read: \"X\"", LibraryLineLevel::Warning},
        {"Warning: Non-numerical key value: x", LibraryLineLevel::Warning},
        {"NanoXML::LoadFile warning: more than 65535 source files", LibraryLineLevel::Warning},
        {"Unresolved REF: \"DOP-REF\" ID-REF=\"X\"", LibraryLineLevel::Warning},
        {"Unresolved: TABLE-KEY-REF : K", LibraryLineLevel::Warning},
        // Times, counts and files read report nothing of their own, also
        // where a quoted name holds such a word.
        {"ODX Refs multicore: 3ms", LibraryLineLevel::Other},
        {"NEW: Resolved REFS:12 Unresolved REFS:0", LibraryLineLevel::Other},
        {"Services collection time: 0ms", LibraryLineLevel::Other},
        {"Decompressing ODX out of PDX: \"error_warning.odx\"", LibraryLineLevel::Other},
        {"Parsed data length: 120", LibraryLineLevel::Other},
        {"", LibraryLineLevel::Other},
    };
    for (const Case& c : cases) {
        // The line itself is the failure message, as the cases have no names.
        QVERIFY2(LevelOfLibraryLine(c.line) == c.level, c.line);
    }
}

void KvoSessionTest::libraryWarningsArePassedOnOnce()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    // Every load builds all the documents loaded so far, and the library's
    // log repeats the warnings of the earlier ones.
    QStringList paths;
    for (const char* name : {"first.odx-cs", "second.odx-cs", "third.odx-cs"}) {
        paths << Path(name);
        QVERIFY(WriteTestFile(paths.back(), OdxWithoutVariant()));
    }
    TestLogCapture log;
    for (int i = 0; i < paths.size(); ++i) {
        QVERIFY(session.LoadFile(Bytes(paths[i]), size_t(i) + 1, 3, true, nullptr).loaded);
    }
    const QString warning = QStringLiteral("ODX Warning: no base or ECU variant in ");
    QStringList marked;
    for (int i = 0; i < paths.size(); ++i) {
        marked << warning + paths[i] + " (in " + QFileInfo(paths[i]).fileName() + ")";
    }
    // The comparison covers number and order. If every load repeated the earlier warnings, there
    // would be 1 + 2 + 3 = 6 lines instead of three.
    QCOMPARE(log.lines.filter(warning), marked);
    // Each after the line that ends its own file's load.
    QVERIFY(log.InOrder({"Loading file 1 of 3: ", "File processing time: ", marked[0], "Loading file 2 of 3: ",
        "File processing time: ", marked[1], "Loading file 3 of 3: ", "File processing time: ", marked[2]}));
    for (int i = 0; i < log.lines.size(); ++i) {
        if (log.lines[i].startsWith(warning)) {
            QCOMPARE(log.levels[i], NanoLogger::Warning);
        }
    }
    // Lines without a report of their own stay in the library.
    QCOMPARE(log.Find(QStringLiteral("ODX Refs multicore")), -1);

    // After a clear the library starts again, and so do the lines passed on.
    session.Clear();
    log.Clear();
    QVERIFY(session.LoadFile(Bytes(paths[1]), 1, 1, true, nullptr).loaded);
    QCOMPARE(log.lines.filter(warning), QStringList{marked[1]});
}

void KvoSessionTest::aFailedLoadPassesOnItsOwnLines()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    const QString good = Path("good.odx-cs");
    const QString broken = Path("broken.odx");
    QVERIFY(WriteTestFile(good, OdxWithoutVariant()));
    QVERIFY(WriteTestFile(broken, "<ODX><DIAG-LAYER-CONTAINER>"));
    // Loaded before the capture starts, so its warning is in the library's log but not in the
    // captured one. Found there later, it would be a repeat.
    QVERIFY(session.LoadFile(Bytes(good), 1, 2, true, nullptr).loaded);
    TestLogCapture log;
    QVERIFY(!session.LoadFile(Bytes(broken), 2, 2, true, nullptr).loaded);
    const int failed = log.Find(QStringLiteral("ERROR: Not possible to load file: ") + broken);
    // Needed before the index is used: with -1 the mid call below would start at 0 and return the
    // whole log.
    QVERIFY(failed >= 0);
    // The library's reason follows as an error line of its own; what the
    // log held before is not repeated.
    const QStringList after = log.lines.mid(failed + 1);
    QCOMPARE(after.size(), 1);
    QVERIFY2(after.front().startsWith(QStringLiteral("ERROR: malformed XML in file: \"") + broken + "\""),
        qPrintable(after.front()));
    QCOMPARE(log.levels.back(), NanoLogger::Error);
    QCOMPARE(log.Find(QStringLiteral("ODX Warning")), -1);
}

void KvoSessionTest::aFloodOfLibraryLinesIsCut()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    // The reads run on a thread of their own, as in the window: what the
    // readers keep per thread then ends with it, and the library can be
    // unloaded for the next test.
    session.SetReadRunner([](const std::function<void()>& read) { std::thread(read).join(); });
    // Every parameter refers to a data object that is not there: a warning
    // or two each.
    QByteArray params;
    for (int i = 0; i < 400; ++i) {
        // The names run from "missing0" to "missing399". They differ so that no line equals
        // another and could be dropped as a repeat.
        params += OdxValueParam("p" + QByteArray::number(i), 1, "", "missing" + QByteArray::number(i));
    }
    const QString flood = Path("flood.odx-d");
    QVERIFY(WriteTestFile(flood, OdxWithRequestParams(params, QByteArray())));
    const QString quiet = Path("quiet.odx-cs");
    QVERIFY(WriteTestFile(quiet, OdxWithoutVariant()));

    TestLogCapture log;
    QVERIFY(session.LoadFile(Bytes(flood), 1, 2, true, nullptr).loaded);
    const int time = log.Find(QStringLiteral("File processing time: "));
    QVERIFY(time >= 0);
    // The library's lines follow the time line, so everything behind it was passed on for this
    // load.
    const QStringList passed = log.lines.mid(time + 1);
    // The limit counts only the lines passed on. The line that sums up the rest comes on top,
    // hence the one more.
    QCOMPARE(passed.size(), int(KvoSession::MaxLibraryLinesPerLoad) + 1);
    const QRegularExpression rest(QStringLiteral("^Warning: (\\d+) more warning and error lines of the library$"));
    const QRegularExpressionMatch match = rest.match(passed.back());
    QVERIFY2(match.hasMatch(), qPrintable(passed.back()));
    // Lines held back are the total less the limit, so the check asks for a total of at least 400
    // plus half the limit. Two lines for each parameter make 800, which is enough for any limit up
    // to 800.
    QVERIFY(match.captured(1).toInt() >= 400 - int(KvoSession::MaxLibraryLinesPerLoad) / 2);

    // The lines held back do not come with the next load, which rebuilds the first file.
    log.Clear();
    QVERIFY(session.LoadFile(Bytes(quiet), 2, 2, true, nullptr).loaded);
    const int secondTime = log.Find(QStringLiteral("File processing time: "));
    // The whole tail is compared, so neither a held-back line of the first file nor a second
    // summary line may appear.
    QCOMPARE(log.lines.mid(secondTime + 1),
        QStringList{"ODX Warning: no base or ECU variant in " + quiet + " (in quiet.odx-cs)"});
}

// "files" are loaded in this order in one session, and "loaded" names those that must succeed.
// Repeated names stand for a second attempt at the same path.
void KvoSessionTest::eachLoadShowsItsOwnLines_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("loaded");

    // Each archive fails at an entry, the ODX file is cut short, each
    // workspace holds a value cut to its field.
    QTest::newRow("two archives with a broken entry") << QStringList{"x.pdx", "y.pdx"} << QStringList{};
    QTest::newRow("three archives") << QStringList{"x.pdx", "y.pdx", "z.pdx"} << QStringList{};
    // A failed file is not kept, so the second attempt is a real load and must report its reason
    // again, not the refusal of a listed file.
    QTest::newRow("the same archive twice") << QStringList{"x.pdx", "x.pdx"} << QStringList{};
    QTest::newRow("the same broken ODX file twice") << QStringList{"broken.odx", "broken.odx"} << QStringList{};
    QTest::newRow("two workspaces") << QStringList{"a.xzel", "b.xzel"} << QStringList{"a.xzel", "b.xzel"};
    QTest::newRow("three workspaces") << QStringList{"a.xzel", "b.xzel", "c.xzel"}
                                      << QStringList{"a.xzel", "b.xzel", "c.xzel"};
    // The equal lines of one file show once.
    QTest::newRow("a workspace with the value in two ECUs") << QStringList{"two.xzel"} << QStringList{"two.xzel"};
    // A failed load in the middle must neither swallow the line of the next workspace nor bring
    // back that of the first.
    QTest::newRow("an archive between two workspaces")
        << QStringList{"a.xzel", "x.pdx", "b.xzel"} << QStringList{"a.xzel", "b.xzel"};
    // Each build reads the copies before again: each says its line once.
    QTest::newRow("three copies of one ODX file") << QStringList{"c1.odx-d", "c2.odx-d", "c3.odx-d"}
                                                  << QStringList{"c1.odx-d", "c2.odx-d", "c3.odx-d"};
    QTest::newRow("a copy of an ODX file after an archive")
        << QStringList{"c1.odx-d", "x.pdx", "c2.odx-d"} << QStringList{"c1.odx-d", "c2.odx-d"};
}

// Every row writes all the files, used or not, and builds the expected text from the endings of
// the names it loads.
void KvoSessionTest::eachLoadShowsItsOwnLines()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, loaded);

    // One variable serves all three archives, and its last value goes into every expected archive
    // line. The archives must therefore agree in this size.
    size_t badSize = 0;
    for (const char* name : {"x.pdx", "y.pdx", "z.pdx"}) {
        QVERIFY(WriteArchiveWithABrokenEntry(Path(name), &badSize));
    }
    for (const char* name : {"a.xzel", "b.xzel", "c.xzel"}) {
        QVERIFY(WriteTestFile(Path(name), WorkspaceWithACutValue({"E"})));
    }
    QVERIFY(WriteTestFile(Path("two.xzel"), WorkspaceWithACutValue({"E", "F"})));
    QVERIFY(WriteTestFile(Path("broken.odx"), "<ODX><DIAG-LAYER-CONTAINER>"));
    for (const char* name : {"c1.odx-d", "c2.odx-d", "c3.odx-d"}) {
        // The copies are equal in content and differ only in name, so their library lines can be
        // told apart by the file mark alone.
        QVERIFY(WriteTestFile(Path(name), OdxWithRequestParams(OdxValueParam("p", 1, "", "lost"), QByteArray())));
    }

    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    // The reads run on a thread of their own, as in the window: what the
    // readers keep per thread then ends with it.
    session.SetReadRunner([](const std::function<void()>& read) { std::thread(read).join(); });
    TestLogCapture log;
    QStringList kept;
    for (int i = 0; i < files.size(); ++i) {
        if (session.LoadFile(Bytes(Path(files[i])), size_t(i) + 1, size_t(files.size()), true, nullptr).loaded) {
            kept << files[i];
        }
    }
    // Checked before the log, so that a load with the wrong outcome is reported as such and not as
    // a difference in the lines.
    QCOMPARE(kept, loaded);
    QStringList expected;
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".pdx"))) {
            expected << BrokenEntryLine(badSize, file);
        } else if (file.endsWith(QLatin1String(".odx"))) {
            expected << "ERROR: malformed XML in file: \"" + Path(file) + "\" (in " + file + ")";
        } else if (file.endsWith(QLatin1String(".odx-d"))) {
            // Two library lines for one load, joined as MarkedLinesOfEachLoad joins them. The two
            // blanks before the second mark belong to the compared text.
            expected << "Unresolved REF: \"DOP-REF\" ID=\"lost\" (in " + file +
                            ") | ODX Warning: unresolved DOP-REF of \"p\" : with ID=\"lost\"  (in " + file + ")";
        } else {
            // Each ECU's message is a message of its own, with a line of its own.
            expected << (file == QLatin1String("two.xzel")
                             ? CutValueLine(file) + " | " + CutValueLine(file, QStringLiteral("F"))
                             : CutValueLine(file));
        }
    }
    // One entry per load: a missing, repeated or misplaced line shows up at the index of the file
    // that was being loaded.
    QCOMPARE(MarkedLinesOfEachLoad(log), expected);
}

// Both files have the same ending, so the view can only come from what they hold: the first a
// network exported here, the second diagnostic data from the test folder.
void KvoSessionTest::workspaceAsksForTheViewOfItsContent()
{
    KvoSession session(config_.get());
    QVERIFY(session.Bind());
    QVERIFY(session.LoadFile(Bytes(SampleDbc), 1, 1, true, nullptr).loaded);
    const QString networks = Path("networks.xzel");
    QVERIFY(session.ExportAll(Bytes(networks)));
    // Empties the session first, so that the network comes from the workspace and not from the
    // sample loaded before.
    session.Clear();
    const LoadOutcome network = session.LoadFile(Bytes(networks), 1, 1, true, nullptr);
    QVERIFY(network.loaded);
    QCOMPARE(int(network.view), int(FileView::Network));

    session.Clear();
    const LoadOutcome diagnostics =
        session.LoadFile(QUARVEL_TEST_DATA_DIR "/app/diag-views.xzel", 1, 1, true, nullptr);
    QVERIFY(diagnostics.loaded);
    QCOMPARE(int(diagnostics.view), int(FileView::Diagnostics));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the definition.
QTEST_MAIN(KvoSessionTest)
#include "KvoSessionTest.moc"
