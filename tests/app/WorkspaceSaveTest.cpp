// The window's saves of the workspace (Save, Save As and the xZEL export)
// and of single diagnostic objects: when they act, the path remembered, the
// log lines, and files that XML tools read.
#include "FakeDiagnosticModel.h"
#include "TestWindow.h"

#include <QFile>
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

} // namespace

class WorkspaceSaveTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }
    void saveWithOnlyNetworks_data();
    void saveWithOnlyNetworks();
    void nothingLoadedSavesNothing();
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
