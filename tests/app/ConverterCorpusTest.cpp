// Every DBC file of the shared corpus goes through the command-line converter:
// the conversion ends with status 0 or 1, and every workspace it reports as
// saved is well-formed XML. The files run through the converter in this
// process, on one session bound once and emptied before each file, and one
// xmllint checks all the workspaces at the end, so that a hundred files cost
// no hundred process starts (each a copy of the sanitizers' memory); the
// process as a whole is tested by the converter's own tests.
#include "ConverterProcess.h"
#include "KvoSession.h"
#include "TestLogCapture.h"

#include <QtTest>

#include <memory>

namespace {

const QString CorpusFolder = QStringLiteral(QUARVEL_CORPUS_DIR "/dbc");

} // namespace

class ConverterCorpusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void convertsEveryDbcFile_data();
    void convertsEveryDbcFile();
    void everyWorkspaceIsWellFormed();

private:
    std::unique_ptr<KvoSession> session_;
    QTemporaryDir outputs_;
    QMap<QString, QString> saved_; // workspace written -> the corpus file it came from
};

void ConverterCorpusTest::initTestCase()
{
    QVERIFY(outputs_.isValid());
    session_ = std::make_unique<KvoSession>(nullptr);
    QVERIFY(session_->Bind());
}

void ConverterCorpusTest::cleanupTestCase()
{
    session_.reset();
}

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
    const QString out = outputs_.filePath(QStringLiteral("%1.xzel").arg(saved_.size() + 1, 3, 10, QLatin1Char('0')));
    QVERIFY(!QFile::exists(out));
    session_->Clear();
    TestLogCapture log;
    const int status = RunCommandLineConverter(*session_, {"-i", path.toStdString(), "-o", out.toStdString()});
    QVERIFY2(status == 0 || status == 1, qPrintable(QString::number(status)));
    if (status != 0) {
        QVERIFY(!QFile::exists(out));
        QWARN(qPrintable("not converted: " + path));
        return;
    }
    QVERIFY(log.lines.contains("The file was saved correctly"));
    QVERIFY(log.InOrder({"Loading file 1 of 1: " + path, "File processing time: ", "Exported All to " + out}));
    saved_.insert(out, path);
}

void ConverterCorpusTest::everyWorkspaceIsWellFormed()
{
    if (saved_.isEmpty()) {
        QSKIP("no workspace was written");
    }
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        QSKIP("xmllint is not installed");
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(xmllint, QStringList{QStringLiteral("--noout")} + saved_.keys());
    QVERIFY(process.waitForFinished(300000));
    const QString messages = QString::fromUtf8(process.readAll());
    // Each message begins with the file it is about.
    QStringList refused;
    for (auto saved = saved_.cbegin(); saved != saved_.cend(); ++saved) {
        if (messages.contains(saved.key() + QLatin1Char(':'))) {
            refused << saved.value();
        }
    }
    QVERIFY2(refused.isEmpty(), qPrintable("not well-formed: " + refused.join(QStringLiteral(", ")) + "\n" + messages));
    QCOMPARE(process.exitCode(), 0);
}

QTEST_MAIN(ConverterCorpusTest)
#include "ConverterCorpusTest.moc"
