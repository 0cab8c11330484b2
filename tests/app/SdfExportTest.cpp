// The window's .sdf export of the loaded networks: the file and the log lines.
#include "TestWindow.h"

#include "quarvel/INetConfig.h"

#include <QtTest>

// Exports a window's networks to an .sdf file in a fresh temporary folder, then checks both the
// result and the captured log. One test reads the written file back; the other makes the write
// fail.
class SdfExportTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }
    void writesTheLoadedNetworksAndLogsTheCuts();
    void failedWriteIsLoggedAndReported();
};

void SdfExportTest::writesTheLoadedNetworksAndLogsTheCuts()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 1, true, nullptr));
    // Created after the load, so that only lines logged from here on, the export's, are compared.
    TestLogCapture log;
    const QString path = Path(QStringLiteral("session.sdf"));
    QVERIFY(window->ExportSdf(Bytes(path)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The explicit length counts the two leading bytes and the 9 letters of "sdf_begin".
    QVERIFY(bytes.startsWith(QByteArray("\x80\x99sdf_begin", 11)));
    QVERIFY(bytes.contains(QByteArray("Description of CAN section")));
    // The low 16 bits of 0x98FF0200 are 0x0200. Comparing the whole list also rules out further
    // lines.
    QCOMPARE(log.lines, QStringList{"Warning: SDF record \"dframe\" of \"DiagnosticRequest\" keeps 16 bits: "
                                    "\"frame_id\" 0x98FF0200 is written as 0x200"});
    QCOMPARE(log.levels.front(), NanoLogger::Warning);
}

void SdfExportTest::failedWriteIsLoggedAndReported()
{
    auto window = MakeWindow();
    TestLogCapture log;
    // The new temporary folder has no such subfolder, so the file cannot be created.
    const QString path = Path(QStringLiteral("missing-folder/session.sdf"));
    QVERIFY(!window->ExportSdf(Bytes(path)));
    QVERIFY(!QFile::exists(path));
    // Leaves the test on a mismatch, before front() could be called on an empty list.
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.front().startsWith(QStringLiteral("ERROR: SDF file \"") + path + "\" not written: "),
             qPrintable(log.lines.front()));
    QCOMPARE(log.levels.front(), NanoLogger::Error);
}

QTEST_MAIN(SdfExportTest)
#include "SdfExportTest.moc"
