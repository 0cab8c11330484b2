// Every DBC file of the shared corpus converts from the command line: the
// program ends by itself with status 0 or 1, and a workspace it reports as
// saved is well-formed XML.
#include "ConverterProcess.h"

#include <QtTest>

namespace {

const QString Program = QStringLiteral(KVO_PROGRAM_PATH);
const QString CorpusFolder = QStringLiteral(QUARVEL_CORPUS_DIR "/dbc");

} // namespace

class ConverterCorpusTest : public QObject {
    Q_OBJECT

private slots:
    void convertsEveryDbcFile_data();
    void convertsEveryDbcFile();
};

void ConverterCorpusTest::convertsEveryDbcFile_data()
{
    QTest::addColumn<QString>("path");
    // Without the corpus one row remains, which skips: a data function
    // without rows would fail the test.
    if (!QFileInfo::exists(CorpusFolder)) {
        QTest::newRow("no corpus") << QString();
        return;
    }
    QDirIterator files(CorpusFolder, {QStringLiteral("*.dbc"), QStringLiteral("*.DBC")}, QDir::Files,
        QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext()) {
        paths << files.next();
    }
    paths.sort();
    for (const QString& path : paths) {
        QTest::newRow(qPrintable(QDir(CorpusFolder).relativeFilePath(path))) << path;
    }
}

void ConverterCorpusTest::convertsEveryDbcFile()
{
    QFETCH(QString, path);
    if (path.isEmpty()) {
        QSKIP(qPrintable("The corpus folder " + CorpusFolder + " is absent"));
    }
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString out = folder.filePath("out.xzel");
    const ConverterResult run = RunConverter(Program, {"-i", path, "-o", out}, folder.path());
    QVERIFY2(run.finished, "the converter crashed or hung");
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(QString::number(run.exitCode)));
    if (run.exitCode != 0) {
        QVERIFY(!QFile::exists(out));
        QWARN(qPrintable("not converted: " + path));
        return;
    }
    QVERIFY(run.log.contains("The file was saved correctly"));
    QString messages;
    QVERIFY2(PassesXmllint(out, &messages), qPrintable(messages));
}

QTEST_MAIN(ConverterCorpusTest)
#include "ConverterCorpusTest.moc"
