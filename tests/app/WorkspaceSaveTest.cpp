// The window's saves of the workspace (Save, Save As and the xZEL export)
// and of single diagnostic objects: when they act, the path remembered, the
// log lines, and files that XML tools read.
#include "FakeDiagnosticModel.h"
#include "TestLoadLineFiles.h"
#include "TestOdxFiles.h"
#include "TestWindow.h"

#include <QFile>
#include <QInputDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Empty when xmllint accepts the file (or is not installed), else its complaint.
QString XmlLintComplaint(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (tool.isEmpty()) {
        return QString();
    }
    QProcess process;
    process.start(tool, {QStringLiteral("--noout"), path});
    if (!process.waitForFinished(30000)) {
        return QStringLiteral("xmllint did not finish");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QString::fromLocal8Bit(process.readAllStandardError());
    }
    return QString();
}

// A copy of the archive at source, every entry deflated, with the entry
// named cut cut to its first half; false when the source cannot be read.
bool WriteWithACutEntry(const QString& source, const QString& target, const std::string& cut)
{
    int error = 0;
    zip_t* archive = zip_open(source.toStdString().c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return false;
    }
    std::vector<diagtest::ArchiveEntry> entries;
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_file_t* file = zip_stat_index(archive, index, 0, &stat) == 0 ? zip_fopen_index(archive, index, 0) : nullptr;
        if (file == nullptr) {
            ok = false;
            break;
        }
        std::string data(static_cast<size_t>(stat.size), '\0');
        ok = zip_fread(file, data.data(), data.size()) == static_cast<zip_int64_t>(data.size());
        zip_fclose(file);
        if (stat.name == cut) {
            data.resize(data.size() / 2);
        }
        entries.push_back({stat.name, data, diagtest::ArchiveEntry::Kind::Deflated});
    }
    zip_close(archive);
    return ok && diagtest::WriteArchive(target.toStdString(), entries);
}

// The bytes of the file at path; empty when there is none.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loads the file at broken into a window that holds nothing else, and the
// load fails: there is nothing to save, and each action asks for no path
// (target stays queued), leaves the file at target as it was and names the
// failed load.
void ExpectAFailedLoadAloneSavesNothing(TestWindow& window, const QString& broken, const QString& target,
                                        const QList<QAction*>& actions)
{
    QVERIFY(!window.LoadFile(Bytes(broken), 1, 1, true, nullptr));
    QVERIFY(!window.HasContentToSave());
    const bool existed = QFile::exists(target);
    const QByteArray before = FileBytes(target);
    window.saveFileNames.enqueue(target);
    TestLogCapture log;
    QStringList expected;
    for (QAction* action : actions) {
        action->trigger();
        expected << "Warning: Nothing saved: the load of \"" + broken + "\" failed";
    }
    QCOMPARE(log.lines, expected);
    QCOMPARE(window.saveFileNames.size(), 1);
    QCOMPARE(QFile::exists(target), existed);
    QCOMPARE(FileBytes(target), before);
}

} // namespace

class WorkspaceSaveTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }
    void saveWithOnlyNetworks_data();
    void saveWithOnlyNetworks();
    void nothingLoadedSavesNothing();
    void failedLoadBesideAGoodOneIsNamed_data();
    void failedLoadBesideAGoodOneIsNamed();
    void onlyFailedLoadsSaveNothingAndSaySo();
    void everyFailedFormatIsNamed_data();
    void everyFailedFormatIsNamed();
    void aMendedFileLoadedAgainIsNoFailedLoad();
    void aFileMendedAndAddedThroughALinkIsNoFailedLoad();
    void whatIsMadeAfterAFailedLoadIsSaved_data();
    void whatIsMadeAfterAFailedLoadIsSaved();
    void aCutDiagnosticPartIsNamedAndNotSaved();
    void aPartlyFailedArchiveIsNamedByTheEntriesLeftOut_data();
    void aPartlyFailedArchiveIsNamedByTheEntriesLeftOut();
    void saveOverAFailedWorkspaceIsRefused_data();
    void saveOverAFailedWorkspaceIsRefused();
    void cancelledSaveAsKeepsThePath();
    void failedSaveAsRemembersThePath();
    void singleObjectSaves();
};

void WorkspaceSaveTest::saveWithOnlyNetworks_data()
{
    QTest::addColumn<bool>("imported");
    QTest::newRow("opened") << false;
    QTest::newRow("imported") << true;
}

void WorkspaceSaveTest::saveWithOnlyNetworks()
{
    QFETCH(bool, imported);
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    if (imported) {
        window->openFileNames.enqueue({QStringLiteral(KVO_SAMPLE_DBC)});
        KvoTestAccess::ImportBusConfiguration(*window);
        QVERIFY(window->GetLoadedFiles().empty());
    } else {
        QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
    }
    QCOMPARE(form.treeWidget_Main->topLevelItemCount(), 0);
    QVERIFY(window->HasContentToSave());

    // Save without a path asks; a name typed without extension gets ".xzel".
    TestLogCapture log;
    window->saveFileNames.enqueue(Path(QStringLiteral("work")));
    form.actionSave->trigger();
    const QString target = Path(QStringLiteral("work.xzel"));
    QVERIFY(QFile::exists(target));
    QCOMPARE(window->saveDialogTitle, QStringLiteral("Save file (xZEL)"));
    QCOMPARE(window->saveDialogFilter, QStringLiteral("xZEL files (*.xzel)"));
    QCOMPARE(log.lines, QStringList{QStringLiteral("Exported All to ") + target});
    QCOMPARE(window->GetWorkspacePath(), Bytes(target));
    const QString complaint = XmlLintComplaint(target);
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));

    // Save with a path writes it again without asking.
    QVERIFY(QFile::remove(target));
    log.Clear();
    window->saveFileNames.enqueue(Path(QStringLiteral("unused.xzel")));
    form.actionSave->trigger();
    QCOMPARE(window->saveFileNames.size(), 1);
    QVERIFY(QFile::exists(target));
    QCOMPARE(log.lines, QStringList{QStringLiteral("Exported All to ") + target});

    // Save As always asks.
    window->saveFileNames.clear();
    window->saveFileNames.enqueue(Path(QStringLiteral("other.xzel")));
    form.actionSave_As->trigger();
    QVERIFY(QFile::exists(Path(QStringLiteral("other.xzel"))));
    QCOMPARE(window->GetWorkspacePath(), Bytes(Path(QStringLiteral("other.xzel"))));
    const QString otherComplaint = XmlLintComplaint(Path(QStringLiteral("other.xzel")));
    QVERIFY2(otherComplaint.isEmpty(), qPrintable(otherComplaint));
}

void WorkspaceSaveTest::nothingLoadedSavesNothing()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QVERIFY(!window->HasContentToSave());
    window->saveFileNames.enqueue(Path(QStringLiteral("ignored.xzel")));
    TestLogCapture log;
    form.actionSave->trigger();
    form.actionSave_As->trigger();
    QCOMPARE(window->saveFileNames.size(), 1);
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!QFile::exists(Path(QStringLiteral("ignored.xzel"))));
}

// A DBC and an LDF file that fail to load at their first line.
void AddFailingFileRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::newRow("DBC") << QStringLiteral("broken.dbc") << QByteArray("BO_ x\n") << QStringLiteral("DBC");
    QTest::newRow("LDF") << QStringLiteral("broken.ldf") << QByteArray("garbage;\n") << QStringLiteral("LDF");
}

void WorkspaceSaveTest::failedLoadBesideAGoodOneIsNamed_data()
{
    AddFailingFileRows();
}

// The workspace holds the network that loaded; the line after the
// export's names the file whose load failed, which it does not hold.
void WorkspaceSaveTest::failedLoadBesideAGoodOneIsNamed()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 2, true, nullptr));
    const QString broken = Path(name);
    QVERIFY(WriteTestFile(broken, bytes));
    QVERIFY(!window->LoadFile(Bytes(broken), 2, 2, true, nullptr));
    const QString target = Path(QStringLiteral("work.xzel"));
    window->saveFileNames.enqueue(target);
    TestLogCapture log;
    KvoTestAccess::Form(*window).actionSave->trigger();
    QCOMPARE(log.lines, (QStringList{QStringLiteral("Exported All to ") + target,
                                     "Warning: The " + format + " file \"" + broken +
                                         "\" was not saved in the workspace file: its load failed."}));
    QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Info, NanoLogger::Warning}));
    QFile stored(target);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray content = stored.readAll();
    QCOMPARE(content.count("<DBC "), 1);
    QCOMPARE(content.count("<LDF"), 0);
}

// With only failed loads open, Save and Save As ask for no path, write
// nothing and name the files; once cleared, they say nothing again.
void WorkspaceSaveTest::onlyFailedLoadsSaveNothingAndSaySo()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const QString dbc = Path(QStringLiteral("broken.dbc"));
    const QString ldf = Path(QStringLiteral("broken.ldf"));
    QVERIFY(WriteTestFile(dbc, "BO_ x\n"));
    QVERIFY(WriteTestFile(ldf, "garbage;\n"));
    QVERIFY(!window->LoadFile(Bytes(dbc), 1, 1, true, nullptr));
    QVERIFY(!window->HasContentToSave());
    window->saveFileNames.enqueue(Path(QStringLiteral("ignored.xzel")));
    {
        TestLogCapture log;
        form.actionSave->trigger();
        form.actionSave_As->trigger();
        const QString line = "Warning: Nothing saved: the load of \"" + dbc + "\" failed";
        QCOMPARE(log.lines, (QStringList{line, line}));
        QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Warning, NanoLogger::Warning}));
    }
    QVERIFY(!window->LoadFile(Bytes(ldf), 1, 1, true, nullptr));
    {
        TestLogCapture log;
        form.actionSave->trigger();
        QCOMPARE(log.lines, QStringList{"Warning: Nothing saved: the loads of \"" + dbc + "\", \"" + ldf + "\" failed"});
    }
    // A failed load of a format the library keeps no object of is named alike.
    const QString arxml = Path(QStringLiteral("broken.arxml"));
    QVERIFY(WriteTestFile(arxml, "<AUTOSAR><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>P"));
    QVERIFY(!window->LoadFile(Bytes(arxml), 1, 1, true, nullptr));
    {
        TestLogCapture log;
        form.actionSave->trigger();
        QCOMPARE(log.lines, QStringList{"Warning: Nothing saved: the loads of \"" + dbc + "\", \"" + ldf + "\", \"" +
                                        arxml + "\" failed"});
    }
    QCOMPARE(window->saveFileNames.size(), 1);
    QVERIFY(!QFile::exists(Path(QStringLiteral("ignored.xzel"))));
    QVERIFY(window->GetWorkspacePath().empty());

    window->ClearDatabase();
    TestLogCapture log;
    form.actionSave->trigger();
    form.actionSave_As->trigger();
    QVERIFY(log.lines.isEmpty());
}

void WorkspaceSaveTest::everyFailedFormatIsNamed_data()
{
    // A file of each format that fails to load: corpus files cut short,
    // where the corpus is there, else a few bytes of their kind.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("cutAt");
    QTest::addColumn<QByteArray>("bytes");
    const QString corpus = QStringLiteral(QUARVEL_CORPUS_DIR);
    QTest::newRow("ARXML") << QStringLiteral("bad.arxml")
                           << corpus + "/arxml/cantools/tests/files/arxml/system-4.2.arxml" << 3000
                           << QByteArray("<AUTOSAR><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>P");
    QTest::newRow("CANdela") << QStringLiteral("bad.cdd") << corpus + "/cdd/cantools/tests/files/cdd/example.cdd"
                             << 20000 << QByteArray("<CANDELA><ECUDOC><ECU>");
    QTest::newRow("ODX") << QStringLiteral("bad.odx-d") << QString() << 0 << QByteArray("<ODX><DIAG-LAYER-CONTAINER>");
    QTest::newRow("PDX") << QStringLiteral("bad.pdx") << QString() << 0 << QByteArray("no archive");
    QTest::newRow("DBC") << QStringLiteral("bad.dbc") << QString() << 0 << QByteArray("BO_ x\n");
    QTest::newRow("LDF") << QStringLiteral("bad.ldf") << QString() << 0 << QByteArray("garbage;\n");
}

// Every failed load alike: alone, Save and Save As write nothing and name
// it; beside a good network, the workspace is written and a warning names
// it (the library's for the DBC and LDF files it keeps, the window's for
// the others).
void WorkspaceSaveTest::everyFailedFormatIsNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(int, cutAt);
    QFETCH(QByteArray, bytes);
    if (!source.isEmpty()) {
        QFile file(source);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll().left(cutAt);
        }
    }
    const QString broken = Path(name);
    QVERIFY(WriteTestFile(broken, bytes));
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const QString ignored = Path(QStringLiteral("ignored.xzel"));
    ExpectAFailedLoadAloneSavesNothing(*window, broken, ignored, {form.actionSave, form.actionSave_As});
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(!QFile::exists(ignored));

    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
    const QString target = Path(QStringLiteral("work.xzel"));
    window->saveFileNames.clear();
    window->saveFileNames.enqueue(target);
    TestLogCapture log;
    form.actionSave_As->trigger();
    const bool kept = name.endsWith(QStringLiteral(".dbc")) || name.endsWith(QStringLiteral(".ldf"));
    const QString named = kept ? "Warning: The " + name.mid(4).toUpper() + " file \"" + broken +
                                     "\" was not saved in the workspace file: its load failed."
                               : "Warning: \"" + broken + "\" was not saved in the workspace file: its load failed.";
    QCOMPARE(log.lines, (QStringList{QStringLiteral("Exported All to ") + target, named}));
    QVERIFY(QFile::exists(target));
}

// A file whose load failed, mended and loaded again, is no failed load: the
// workspace holds its network and no save names it.
void WorkspaceSaveTest::aMendedFileLoadedAgainIsNoFailedLoad()
{
    QFile sample(QStringLiteral(KVO_SAMPLE_DBC));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray good = sample.readAll();
    const QByteArray ldf = "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nLIN_language_version = \"2.1\";\n"
                           "LIN_speed = 19.2 kbps;\nNodes { Master: M, 5 ms, 0.1 ms; Slaves: S1; }\n"
                           "Signals { A: 8, 0, S1, M; }\nFrames { F1: 0x10, S1, 1 { A, 0; } }\n";
    for (const auto& [name, mended] : {std::pair<QString, QByteArray>{QStringLiteral("m.dbc"), good},
                                       std::pair<QString, QByteArray>{QStringLiteral("m.ldf"), ldf}}) {
        const QString path = Path(name);
        QVERIFY(WriteTestFile(path, "garbage;\n"));
        auto window = MakeWindow();
        QVERIFY(!window->LoadFile(Bytes(path), 1, 1, true, nullptr));
        QVERIFY(WriteTestFile(path, mended));
        QVERIFY(window->LoadFile(Bytes(path), 1, 1, true, nullptr));
        const QString target = Path(QStringLiteral("work.xzel"));
        window->saveFileNames.enqueue(target);
        TestLogCapture log;
        KvoTestAccess::Form(*window).actionSave->trigger();
        KvoTestAccess::Form(*window).actionSave->trigger();
        const QString exported = QStringLiteral("Exported All to ") + target;
        QCOMPARE(log.lines, (QStringList{exported, exported}));
    }
}

// The same file as the library judges it: a CANdela file that failed as
// dir/m.cdd, mended and added through a link to its folder, is no failed load.
void WorkspaceSaveTest::aFileMendedAndAddedThroughALinkIsNoFailedLoad()
{
    QFile source(QStringLiteral(QUARVEL_CORPUS_DIR) + "/cdd/cantools/tests/files/cdd/example.cdd");
    if (!source.open(QIODevice::ReadOnly)) {
        QSKIP("the corpus file example.cdd is not there");
    }
    const QByteArray good = source.readAll();
    const QString path = Path(QStringLiteral("m.cdd"));
    const QString linked = Path(QStringLiteral("link/m.cdd"));
    QVERIFY(QFile::link(Path(QString()), Path(QStringLiteral("link"))));
    QVERIFY(WriteTestFile(path, good.left(20000)));
    auto window = MakeWindow();
    QVERIFY(!window->LoadFile(Bytes(path), 1, 1, true, nullptr));
    QVERIFY(WriteTestFile(path, good));
    QVERIFY(window->LoadFile(Bytes(linked), 1, 1, true, nullptr));
    const QString target = Path(QStringLiteral("work.xzel"));
    window->saveFileNames.enqueue(target);
    TestLogCapture log;
    KvoTestAccess::Form(*window).actionSave_As->trigger();
    qInfo().noquote() << "Save As after the mended file was added through a link:" << log.lines.join(" | ");
    QCOMPARE(log.lines, QStringList{QStringLiteral("Exported All to ") + target});
    QFile stored(target);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll().count("<Service "), 32);
}

void WorkspaceSaveTest::whatIsMadeAfterAFailedLoadIsSaved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    QTest::newRow("CANdela") << QStringLiteral("broken.cdd") << QByteArray("<CANDELA><ECUDOC><ECU>") << QString();
    QTest::newRow("DBC") << QStringLiteral("broken.dbc") << QByteArray("BO_ x\n") << QStringLiteral("DBC");
}

// Only failed loads, and nothing saved; an ECU made by Create ECU since is
// the user's: Save As writes it, and names the failed load, of which nothing
// is written.
void WorkspaceSaveTest::whatIsMadeAfterAFailedLoadIsSaved()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    const QString broken = Path(name);
    QVERIFY(WriteTestFile(broken, bytes));
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const QString target = Path(QStringLiteral("work.xzel"));
    ExpectAFailedLoadAloneSavesNothing(*window, broken, target, {form.actionSave_As});
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(!QFile::exists(target));
    window->saveFileNames.clear();

    window->dialogRunner = [](QDialog& dialog) {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        if (input == nullptr) {
            return int(QDialog::Rejected);
        }
        input->setTextValue(QStringLiteral("E1"));
        return int(QDialog::Accepted);
    };
    form.actionCreate_ECU->trigger();
    QVERIFY(window->HasContentToSave());
    window->saveFileNames.enqueue(target);
    TestLogCapture log;
    form.actionSave_As->trigger();
    qInfo().noquote() << "Save As after Create ECU:" << log.lines.join(" | ");
    const QString line = named.isEmpty() ? "Warning: \"" + broken + "\" was not saved in the workspace file: its load failed."
                                         : "Warning: The " + named + " file \"" + broken +
                                               "\" was not saved in the workspace file: its load failed.";
    QCOMPARE(log.lines, (QStringList{QStringLiteral("Exported All to ") + target, line}));
    QFile stored(target);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray content = stored.readAll();
    QCOMPARE(content.count("<ECU "), 1);
    QVERIFY(content.contains("<ECU shortName=\"E1\""));
    QCOMPARE(content.count("<DBC"), 0);
}

// A workspace cut inside its diagnostic part (that of example.cdd, cut at 30
// % of its bytes) beside a good DBC: Save As writes the network and no
// service of the cut part, and names the part left out, not the workspace.
void WorkspaceSaveTest::aCutDiagnosticPartIsNamedAndNotSaved()
{
    const QString corpus = QStringLiteral(QUARVEL_CORPUS_DIR);
    const QString cdd = corpus + "/cdd/cantools/tests/files/cdd/example.cdd";
    const QString dbc = corpus + "/dbc/EcuBus-Pro/test/dbc/ID200.dbc";
    if (!QFile::exists(cdd) || !QFile::exists(dbc)) {
        QSKIP("the corpus files example.cdd and ID200.dbc are not there");
    }
    const QString whole = Path(QStringLiteral("whole.xzel"));
    {
        auto writer = MakeWindow();
        QVERIFY(writer->LoadFile(Bytes(cdd), 1, 1, true, nullptr));
        QVERIFY(writer->ExportAll(Bytes(whole)));
    }
    QFile wholeFile(whole);
    QVERIFY(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = wholeFile.readAll();
    QCOMPARE(bytes.count("<Service "), 32);
    const QString cut = Path(QStringLiteral("cut.xzel"));
    QVERIFY(WriteTestFile(cut, bytes.left(bytes.size() * 30 / 100)));

    auto window = MakeWindow();
    QVERIFY(window->LoadFile(Bytes(dbc), 1, 2, true, nullptr));
    QVERIFY(!window->LoadFile(Bytes(cut), 2, 2, true, nullptr));
    const QString target = Path(QStringLiteral("work.xzel"));
    for (QAction* action : {KvoTestAccess::Form(*window).actionSave_As, KvoTestAccess::Form(*window).actionSave}) {
        window->saveFileNames.enqueue(target);
        TestLogCapture log;
        action->trigger();
        QFile stored(target);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray content = stored.readAll();
        qInfo().noquote() << action->text() << "beside ID200.dbc:" << log.lines.join(" | ") << "; services written:"
                          << content.count("<Service ") << "; DBC elements:" << content.count("<DBC ");
        QCOMPARE(log.lines, (QStringList{QStringLiteral("Exported All to ") + target,
                                         "Warning: The \"DiagnoseLib\" element of workspace file \"" + cut +
                                             "\" was not saved: its load failed, and only what stood before the cut "
                                             "was read."}));
        QCOMPARE(content.count("<Service "), 0);
        QCOMPARE(content.count("<DBC "), 1);
    }
}

void WorkspaceSaveTest::aPartlyFailedArchiveIsNamedByTheEntriesLeftOut_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("ecus");
    QTest::newRow("corpus somersault.pdx with an entry cut in half") << QStringLiteral("corpus") << -1;
    QTest::newRow("an entry stating more bytes than it holds") << QStringLiteral("stated size") << 1;
    QTest::newRow("its only ODX entry broken") << QStringLiteral("only entry") << 0;
}

// A PDX archive of which one entry fails to load, beside a good DBC: the
// ECUs of the entries that loaded are whole documents' and are written, and
// the line names the entries left out, not the archive as not saved; an
// archive of which nothing loaded is not saved, and says so. Alone, as any
// failed load, it saves nothing.
void WorkspaceSaveTest::aPartlyFailedArchiveIsNamedByTheEntriesLeftOut()
{
    QFETCH(QString, kind);
    QFETCH(int, ecus);
    const QString archive = Path(QStringLiteral("part.pdx"));
    if (kind == QLatin1String("corpus")) {
        const QString source = QStringLiteral(QUARVEL_CORPUS_DIR) + "/pdx/odxtools/examples/somersault.pdx";
        if (!QFile::exists(source)) {
            QSKIP("the corpus file somersault.pdx is not there");
        }
        QVERIFY(WriteWithACutEntry(source, archive, "ISO_15765_2.odx-cs"));
        // As many ECUs as the whole archive gives.
        auto whole = MakeWindow();
        QVERIFY(whole->LoadFile(Bytes(source), 1, 1, true, nullptr));
        ecus = int(whole->GetDiagnoseLib()->GetEcuCount());
        QVERIFY(ecus > 0);
    } else if (kind == QLatin1String("stated size")) {
        size_t badSize = 0;
        QVERIFY(WriteArchiveWithABrokenEntry(archive, &badSize));
    } else {
        QVERIFY(diagtest::WriteArchive(Bytes(archive), {{"only.odx-d", "<ODX><DIAG-LAYER-CONTAINER>",
                                                         diagtest::ArchiveEntry::Kind::Deflated}}));
    }
    const QString target = Path(QStringLiteral("work.xzel"));
    {
        auto alone = MakeWindow();
        ExpectAFailedLoadAloneSavesNothing(*alone, archive, target, {KvoTestAccess::Form(*alone).actionSave_As});
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(!QFile::exists(target));
    }
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 2, true, nullptr));
    QVERIFY(!window->LoadFile(Bytes(archive), 2, 2, true, nullptr));
    QCOMPARE(int(window->GetDiagnoseLib()->GetEcuCount()), ecus);
    for (QAction* action : {KvoTestAccess::Form(*window).actionSave_As, KvoTestAccess::Form(*window).actionSave}) {
        window->saveFileNames.enqueue(target);
        TestLogCapture log;
        action->trigger();
        QFile stored(target);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray content = stored.readAll();
        qInfo().noquote() << kind << action->text() << "beside sample.dbc:" << log.lines.join(" | ")
                          << "; ECUs written:" << content.count("<ECU ");
        const QString named =
            ecus > 0 ? "Warning: The entries of \"" + archive +
                           "\" whose load failed were not saved in the workspace file; the ECUs of its other "
                           "entries were."
                     : "Warning: \"" + archive + "\" was not saved in the workspace file: its load failed.";
        QCOMPARE(log.lines, (QStringList{QStringLiteral("Exported All to ") + target, named}));
        QCOMPARE(int(content.count("<ECU ")), ecus);
        QCOMPARE(content.count("<DBC "), 1);
    }
}

void WorkspaceSaveTest::saveOverAFailedWorkspaceIsRefused_data()
{
    // Where the workspace a save of the sample network wrote is cut: the
    // text before the mark, or up to the end of it.
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<bool>("withMark");
    QTest::newRow("cut inside the DBC element") << QByteArray("<Signal_groups/>") << false;
    QTest::newRow("cut right after the DBC element's end tag") << QByteArray("</DBC>") << true;
}

// Opening a broken workspace and saving over it would put the part that was
// read in the place of the whole file: the save is refused with the library's
// line, in the log pane too, and the file keeps its bytes until Clear.
void WorkspaceSaveTest::saveOverAFailedWorkspaceIsRefused()
{
    QFETCH(QByteArray, mark);
    QFETCH(bool, withMark);
    const QString workspace = Path(QStringLiteral("broken.xzel"));
    QByteArray broken;
    {
        auto writer = MakeWindow();
        QVERIFY(writer->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
        QVERIFY(writer->ExportAll(Bytes(workspace)));
        QFile written(workspace);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray whole = written.readAll();
        const int at = whole.indexOf(mark, whole.indexOf("<DBC"));
        QVERIFY(at > 0);
        broken = whole.left(at + (withMark ? mark.size() : 0));
    }
    QVERIFY(WriteTestFile(workspace, broken));

    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Alone, what the failed load read is not saved anywhere.
    ExpectAFailedLoadAloneSavesNothing(*window, workspace, workspace, {form.actionSave_As});
    if (QTest::currentTestFailed()) {
        return;
    }
    window->saveFileNames.clear();
    // Beside a good network, the save over it is refused.
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
    QVERIFY(window->HasContentToSave());
    form.textBrowser_Log->clear();
    const QString refusal = "ERROR: Workspace file \"" + workspace +
                            "\" was not saved: its load failed, and saving over it would put the part that was read "
                            "in the place of the whole file.";
    {
        TestLogCapture log;
        window->saveFileNames.enqueue(workspace);
        form.actionSave->trigger();
        QCOMPARE(window->saveFileNames.size(), 0);
        QCOMPARE(log.lines, (QStringList{QStringLiteral("Export failed"), refusal}));
        QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Error, NanoLogger::Error}));
        QCOMPARE(FileBytes(workspace), broken);
        const QString pane = form.textBrowser_Log->toPlainText();
        QVERIFY2(pane.contains(refusal), qPrintable(pane));

        // The path is remembered: the next Save tries it again without asking.
        log.Clear();
        form.actionSave->trigger();
        QCOMPARE(log.lines, (QStringList{QStringLiteral("Export failed"), refusal}));
        QCOMPARE(FileBytes(workspace), broken);
    }

    // Cleared, the failed load is forgotten: the file may be written again.
    window->ClearDatabase();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
    TestLogCapture log;
    window->saveFileNames.enqueue(workspace);
    form.actionSave->trigger();
    QCOMPARE(log.lines, QStringList{QStringLiteral("Exported All to ") + workspace});
    QVERIFY(FileBytes(workspace) != broken);
    QVERIFY(FileBytes(workspace).trimmed().endsWith("</XZEL>"));
}

void WorkspaceSaveTest::cancelledSaveAsKeepsThePath()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
    const QString target = Path(QStringLiteral("kept.xzel"));
    QVERIFY(window->ExportAll(Bytes(target)));
    TestLogCapture log;
    QVERIFY(!KvoTestAccess::ExportXZEL(*window));
    KvoTestAccess::Form(*window).actionSave_As->trigger();
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(window->GetWorkspacePath(), Bytes(target));
}

void WorkspaceSaveTest::failedSaveAsRemembersThePath()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
    const QString unwritable = Path(QStringLiteral("missing-folder/work.xzel"));
    window->saveFileNames.enqueue(unwritable);
    TestLogCapture log;
    QVERIFY(!KvoTestAccess::ExportXZEL(*window));
    QVERIFY(!log.lines.isEmpty());
    QCOMPARE(log.lines.front(), QStringLiteral("Export failed"));
    QCOMPARE(log.levels.front(), NanoLogger::Error);
    QCOMPARE(window->GetWorkspacePath(), Bytes(unwritable));
    QVERIFY(!QFile::exists(unwritable));

    // The next plain Save tries the same path without asking.
    log.Clear();
    window->saveFileNames.enqueue(Path(QStringLiteral("unused.xzel")));
    KvoTestAccess::Form(*window).actionSave->trigger();
    QCOMPARE(window->saveFileNames.size(), 1);
    QCOMPARE(log.lines.front(), QStringLiteral("Export failed"));
}

void WorkspaceSaveTest::singleObjectSaves()
{
    auto window = MakeWindow();
    FakeDiagnoseLib library;
    LibraryInPlace inPlace(*window, &library);
    FakeEcu ecu("Engine");
    FakeFunctionalClass functionalClass("Body");
    FakeService* service = functionalClass.AddService("ReadDataByIdentifier", 0x22);
    const std::vector<std::function<void()>> saves = {
        [&]() { KvoTestAccess::SaveObject(*window, static_cast<IECU*>(&ecu)); },
        [&]() { KvoTestAccess::SaveObject(*window, static_cast<IFunctionalClass*>(&functionalClass)); },
        [&]() { KvoTestAccess::SaveObject(*window, static_cast<IUDSService*>(service)); },
    };
    TestLogCapture log;
    // A cancelled dialog calls no save at all.
    for (const auto& save : saves) {
        save();
    }
    QVERIFY(library.savedPaths.empty());
    QVERIFY(log.lines.isEmpty());

    // A name typed without extension is saved as an .xzel file; a failed save is logged with its path.
    for (size_t i = 0; i < saves.size(); ++i) {
        window->saveFileNames.enqueue(Path(QStringLiteral("object")));
        saves[i]();
        QCOMPARE(window->saveDialogTitle, QStringLiteral("Save file (xZEL)"));
    }
    const std::string expected = Bytes(Path(QStringLiteral("object.xzel")));
    QCOMPARE(library.savedPaths, (std::vector<std::string>{expected, expected, expected}));
    const QString failed = QStringLiteral("Export failed: ") + Path(QStringLiteral("object.xzel"));
    QCOMPARE(log.lines, (QStringList{failed, failed, failed}));
}

QTEST_MAIN(WorkspaceSaveTest)
#include "WorkspaceSaveTest.moc"
