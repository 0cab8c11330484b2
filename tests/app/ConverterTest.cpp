// The program as a command-line converter: a run that saves a workspace,
// every error of the argument reading with its log text and exit status, a
// program without its library, the library's reason for a failed save or a
// refused archive, the lines of what the saved workspace holds that its
// networks did not give, and a run that builds no window, starts no Qt
// application and loads no Qt library.
// What concerns the process as a whole runs the built program; the argument
// cases run the converter mode in this process, which is the same code
// without a process start each.
#include "CommandLineConverter.h"
#include "ConverterProcess.h"
#include "NanoLogger.h"
#include "TestLoadLineFiles.h"
#include "TestOdxFiles.h"

#include <QtTest>
#include <QtWidgets>

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the converter in a fresh temporary folder per test and judges it by exit status, KVO.log,
// console text and the files left behind. RunConverter starts the built program, while
// RunConverterHere calls the converter mode inside the test process; both return a
// ConverterResult. The tests then use LogTexts where the order of log lines matters and
// HasLogEntry where the level tag and the full text matter. Because the folder is the working
// directory of the run, relative paths in the arguments and the log itself end up there.
const QString Program = QStringLiteral(KVO_PROGRAM_PATH);
const QString SampleDbc = QStringLiteral(KVO_SAMPLE_DBC);
// Compared in full with the logged entry, so a change to the program's help must be repeated here.
// The text spans several lines, which is why the tests look it up with HasLogEntry and not in
// LogTexts, which keeps just the first line of an entry.
const QString HelpText =
    QStringLiteral("Help:\n \"-i\":input file path.\n\"-o\": output file path (only 1)\n\"?\" or \"-h\": Help");

} // namespace

// Qt Test calls init before each test and each data row, so the log and output of one run cannot
// be taken for those of another.
class ConverterTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void convertsADbcFile();
    void helpAfterASuccessfulRun();
    void outputMayComeFirst();
    void errors_data();
    void errors();
    void helpAlone_data();
    void helpAlone();
    void refusesToOverwriteAnInput();
    void brokenWorkspaceInputChangesNoFile();
    void everyStartEmptiesTheLog();
    void withoutTheLibrary();
    void failedSaveCarriesTheLibrarysReason();
    void refusedArchiveBombCarriesTheParsersLine();
    void warningsOfTheLoadsArePrintedOnce();
    void cutValuesOfEachWorkspaceArePrinted();
    void madeUpValuesOfALinNetworkArePrinted();
    void madeUpNamesOfACanNetworkArePrintedAtEverySave();
    void folderWithoutWritePermission();
    void startsNoGuiApplication();
    void loadsNoQtLibrary();
    void buildsNoWindowAndNoWidget();

private:
    // Joins a name to the folder without creating anything, so it serves for expected outputs as
    // well as inputs.
    QString Path(const QString& name) const { return folder_->filePath(name); }
    // Replacing the pointer deletes the previous folder with everything the last test wrote into
    // it.
    std::unique_ptr<QTemporaryDir> folder_;
};

void ConverterTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

// Follows one normal conversion from start to finish and checks the saved workspace for XML form
// and for a name taken from the sample.
void ConverterTest::convertsADbcFile()
{
    const QString out = Path("out.xzel");
    const ConverterResult run = RunConverter(Program, {"-i", SampleDbc, "-o", out}, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QStringList texts = LogTexts(run.log);
    // These are prefixes, because the line with the processing time ends in a value that changes
    // from run to run. The spelling and the path in capitals must match the program's line letter
    // for letter.
    QStringList expected{"Loading file 1 of 1: " + SampleDbc,
        "Succesufully opened " + SampleDbc.toUpper() + " file: \"" + SampleDbc + "\"", "File processing time: ",
        "Exported All to " + out, "The file was saved correctly"};
    // The position moves forward and never back. A found line is passed over before the next
    // prefix is searched, so the lines must come in this order, one line cannot serve two
    // prefixes, and other lines may stand between them.
    int position = 0;
    for (const QString& prefix : expected) {
        while (position < texts.size() && !texts[position].startsWith(prefix)) {
            ++position;
        }
        QVERIFY2(position < texts.size(), qPrintable(prefix + "\n--- log:\n" + run.log));
        ++position;
    }
    QVERIFY(QFile::exists(out));
    QString messages;
    QVERIFY2(PassesXmllint(out, &messages), qPrintable(messages));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("<XZEL"));
    QVERIFY(content.contains("EngineStatus"));
    // Without a help option a successful run must not print the help, in contrast to the next
    // test.
    QVERIFY(!run.log.contains(HelpText));
}

// A help option beside a complete command does not replace the conversion: the file is saved, the
// status stays 0 and the help is logged after the save.
void ConverterTest::helpAfterASuccessfulRun()
{
    const QString out = Path("out.xzel");
    const ConverterResult run = RunConverterHere({"-i", SampleDbc, "-o", out, "-h"}, folder_->path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(out));
    QVERIFY(HasLogEntry(run.log, "TRC", HelpText));
    QVERIFY(run.log.indexOf("The file was saved correctly") < run.log.indexOf(HelpText));
}

// The options are not bound to an order, so an output named before its input gives the same
// result.
void ConverterTest::outputMayComeFirst()
{
    const QString out = Path("first.xzel");
    const ConverterResult run = RunConverterHere({"-o", out, "-i", SampleDbc}, folder_->path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(out));
}

// The rows use placeholders because Qt Test calls this function before init makes the folder for a
// row, so no path inside that folder is known yet.
void ConverterTest::errors_data()
{
    QTest::addColumn<QStringList>("arguments"); // "{dbc}" and "{out}" stand for the sample and the output
    QTest::addColumn<QString>("error");

    // The second output is a relative name, so a file written by mistake would appear in the run's
    // folder, where errors() looks for it.
    QTest::newRow("two outputs") << QStringList{"-i", "{dbc}", "-o", "{out}", "-o", "other.xzel"}
                                 << "Error(s): \nPlease set only one output path\n";
    QTest::newRow("-o last") << QStringList{"-i", "{dbc}", "-o"} << "Error(s): \nNo output path was given after \"-o\"\n";
    QTest::newRow("no output") << QStringList{"-i", "{dbc}"} << "Error(s): \nNo output path was given after \"-o\"\n";
    QTest::newRow("stray argument") << QStringList{"-i", "{dbc}", "extra.dbc", "-o", "{out}"}
                                    << "Invalid command: extra.dbc\n";
    // A relative input is looked up in the run's working directory, and the message repeats it as
    // it was typed.
    QTest::newRow("missing file") << QStringList{"-i", "missing.dbc", "-o", "{out}"}
                                  << "Error(s): \nFile missing.dbc doesn't exists\n";
    // A path that exists but is no file says what it is.
    QTest::newRow("folder") << QStringList{"-i", "{dir}", "-o", "{out}"}
                            << "Error(s): \nFile {dir} cannot be read: Is a directory\n";
    QTest::newRow("FIFO") << QStringList{"-i", "{fifo}", "-o", "{out}"}
                          << "Error(s): \nFile {fifo} cannot be read: not a regular file\n";
    QTest::newRow("device") << QStringList{"-i", "/dev/null", "-o", "{out}"}
                            << "Error(s): \nFile /dev/null cannot be read: not a regular file\n";
    // This message stands alone, without the "Error(s): " heading that the missing output path
    // gets.
    QTest::newRow("-i without a file") << QStringList{"-o", "{out}", "-i"} << "No path was given after \"-i\"\n";
    // The word after "-i" is taken as a path even when it looks like an option, so the run looks
    // for a file named "-o".
    QTest::newRow("-i before -o") << QStringList{"-i", "-o", "{out}"} << "Error(s): \nFile -o doesn't exists\n";
    QTest::newRow("no input") << QStringList{"-o", "{out}"} << "No entry/input was given\n";
    // The first load of the sample succeeds; the second is refused because the file is already
    // loaded, and the whole run then fails without an output.
    QTest::newRow("same file twice") << QStringList{"-i", "{dbc}", "-i", "{dbc}", "-o", "{out}"}
                                     << "Unknown error while loading a file\n";
    QTest::newRow("unsupported extension") << QStringList{"-i", "{txt}", "-o", "{out}"}
                                           << "Unknown error while loading a file\n";
    // The input is valid here, so this row reaches the save and fails there.
    QTest::newRow("unwritable output") << QStringList{"-i", "{dbc}", "-o", "no/such/folder/out.xzel"}
                                       << "Unknown Error while saving .xzel file\n";
}

// Fills in the placeholders, runs the converter in this process and expects the same outcome for
// each row: status 1, the error tagged ERR, the help after it, and no output file.
void ConverterTest::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const QString out = Path("out.xzel");
    const QString text = Path("notes.txt");
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("plain text\n");
    notes.close();
    arguments.replaceInStrings("{dbc}", SampleDbc);
    arguments.replaceInStrings("{out}", out);
    arguments.replaceInStrings("{txt}", text);
    // The name has a blank in it, so the row also shows that such a path reaches the message
    // whole.
    const QString dir = Path("a folder");
    QVERIFY(QDir().mkpath(dir));
    const QString fifo = Path("pipe.dbc");
    // Opening a FIFO for reading waits until something opens it for writing. The converter must
    // recognise the file type before it opens the path, since a run inside the test process has no
    // time-out that would end the wait.
    QVERIFY(QFile::exists(fifo) || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    arguments.replaceInStrings("{dir}", dir);
    arguments.replaceInStrings("{fifo}", fifo);
    // The expected text names the same folder and FIFO, so it needs the same replacement as the
    // arguments.
    error.replace("{dir}", dir).replace("{fifo}", fifo);

    const ConverterResult run = RunConverterHere(arguments, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(HasLogEntry(run.log, "ERR", error), qPrintable(run.log));
    // The help follows the error as a notice.
    QVERIFY(HasLogEntry(run.log, "TRC", HelpText));
    QVERIFY(run.log.indexOf(error) < run.log.lastIndexOf(HelpText));
    QVERIFY(!QFile::exists(out));
    // Belongs to the row with two outputs: neither of the two may be written.
    QVERIFY(!QFile::exists(Path("other.xzel")));
    QVERIFY(!run.log.contains("The file was saved correctly"));
}

void ConverterTest::helpAlone_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-h") << "-h";
    QTest::newRow("?") << "?";
}

// Help alone ends with status 0 although the missing input is still logged as an error. Without
// the help option, the "no input" row of errors_data gives status 1 for the same message.
void ConverterTest::helpAlone()
{
    QFETCH(QString, option);
    const ConverterResult run = RunConverter(Program, {option}, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(HasLogEntry(run.log, "TRC", HelpText));
    QVERIFY(HasLogEntry(run.log, "ERR", "No entry/input was given\n"));
    QVERIFY(run.console.contains(HelpText));
}

// An output that is also an input must be refused before any load begins, and the input must keep
// its bytes.
void ConverterTest::refusesToOverwriteAnInput()
{
    const QString input = Path("network.dbc");
    QVERIFY(QFile::copy(SampleDbc, input));
    QFile original(input);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    // The second spelling leads to the same file through "/./", so comparing the two texts is not
    // enough to notice it. The message still shows the path as it was given.
    for (const QString& output : {input, folder_->path() + "/./network.dbc"}) {
        const ConverterResult run = RunConverterHere({"-i", input, "-o", output}, folder_->path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(HasLogEntry(run.log, "ERR", "Error(s): \nThe output file " + output + " is one of the input files\n"),
            qPrintable(run.log));
        QVERIFY(!run.log.contains("Loading file"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
        original.close();
    }
}

void ConverterTest::brokenWorkspaceInputChangesNoFile()
{
    // A workspace cut inside its DBC element, and one whose DBC element holds
    // a size that is no number: the load fails, nothing is written, and the
    // broken workspace keeps its bytes.
    const QString good = Path("good.xzel");
    // The program itself writes the sound workspace that is then damaged, so the input follows the
    // current file format.
    QCOMPARE(RunConverter(Program, {"-i", SampleDbc, "-o", good}, folder_->path()).exitCode, 0);
    QFile goodFile(good);
    QVERIFY(goodFile.open(QIODevice::ReadOnly));
    const QByteArray text = goodFile.readAll();
    goodFile.close();
    const int messages = text.indexOf("<Messages>");
    QVERIFY(messages > 0);
    QByteArray noNumber = text;
    const int size = noNumber.indexOf("<Size>", messages);
    QVERIFY(size > 0);
    // The tag "<Size>" is six characters long, so the letter lands at the start of the number:
    // "<Size>8" would become "<Size>q8". The XML stays well-formed and just the value is bad.
    noNumber.insert(size + 6, "q");
    // The cut lies 40 bytes after the start of "<Messages>", which is 30 bytes past that
    // ten-character tag, so the elements around it are never closed.
    for (const QByteArray& broken : {text.left(messages + 40), noNumber}) {
        const QString input = Path("broken.xzel");
        QFile::remove(input);
        QVERIFY(WriteTestFile(input, broken));
        // Taken after the broken input is written, so any other new name in the later listing
        // comes from the run itself.
        const QStringList before = QDir(folder_->path()).entryList(QDir::Files, QDir::Name);
        const ConverterResult run = RunConverter(Program, {"-i", input, "-o", Path("out.xzel")}, folder_->path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.log.contains("Unknown error while loading a file"), qPrintable(run.log));
        QFile kept(input);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), broken);
        QVERIFY(!QFile::exists(Path("out.xzel")));
        QStringList after = QDir(folder_->path()).entryList(QDir::Files, QDir::Name);
        // The log is rewritten by each run and is no sign of a fault, so it is left out of both
        // lists.
        after.removeAll(QStringLiteral("KVO.log"));
        QStringList expected = before;
        expected.removeAll(QStringLiteral("KVO.log"));
        QCOMPARE(after, expected);
    }
}

// Puts old text into the log and expects it gone after the next start, with an information entry
// at the very beginning of the file.
void ConverterTest::everyStartEmptiesTheLog()
{
    QFile log(Path("KVO.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("left from an earlier run\n");
    log.close();
    const ConverterResult run = RunConverterHere({"-h"}, folder_->path());
    QVERIFY(!run.log.contains("left from an earlier run"));
    QVERIFY(run.log.startsWith("INF "));
}

// A missing library must not crash the program. It logs the reason, goes on to the load, which
// fails, and ends with status 1.
void ConverterTest::withoutTheLibrary()
{
    // A copy of the program in a folder without libQuarvel.so.
    const QString alone = Path("KVO");
    QVERIFY(QFile::copy(Program, alone));
    QVERIFY(QFile::setPermissions(alone, QFile::permissions(Program)));
    const QString out = Path("out.xzel");
    const ConverterResult run = RunConverter(alone, {"-i", SampleDbc, "-o", out}, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    const QStringList texts = LogTexts(run.log);
    // value(0) gives an empty string for an empty log, so the comparison fails with a message
    // instead of stopping the test program.
    QCOMPARE(texts.value(0), QStringLiteral("ERROR: Not possible to load QuarvelLib.dll!"));
    QVERIFY(!run.log.contains("QuarvelLib.dll loaded!"));
    QVERIFY(HasLogEntry(run.log, "ERR", "ERROR: DiagnoseLib.dll is required!"));
    QVERIFY(HasLogEntry(run.log, "ERR", "Unknown error while loading a file\n"));
    QVERIFY(!QFile::exists(out));

    // Without arguments the program needs its window module, which is not there either.
    const ConverterResult window = RunConverter(alone, {}, folder_->path());
    QVERIFY(window.finished);
    QCOMPARE(window.exitCode, 1);
    // What follows the colon is the dynamic loader's own wording, so just the part before it is
    // compared.
    QVERIFY2(window.console.startsWith("KVO: the window module " + Path("libKvoWindow.so") + " cannot be loaded: "),
        qPrintable(window.console));
}

// The folder of the output does not exist. The log must give the library's reason between the
// general failure and the converter's closing error, and the console must show it too.
void ConverterTest::failedSaveCarriesTheLibrarysReason()
{
    const QString out = Path("no/such/folder/out.xzel");
    const ConverterResult run = RunConverter(Program, {"-i", SampleDbc, "-o", out}, folder_->path());
    QCOMPARE(run.exitCode, 1);
    const QStringList texts = LogTexts(run.log);
    const int failed = texts.indexOf("Export failed");
    QVERIFY2(failed >= 0, qPrintable(run.log));
    // Three neighbouring entries are compared, so nothing may come between them. The last has no
    // line end here, although errors_data lists one, because LogTexts splits the log at line ends.
    QCOMPARE(texts.mid(failed, 3),
        (QStringList{"Export failed",
            "ERROR: Workspace file \"" + out + "\" could not be written: No such file or directory.",
            "Unknown Error while saving .xzel file"}));
    QVERIFY(HasLogEntry(run.log, "ERR",
        "ERROR: Workspace file \"" + out + "\" could not be written: No such file or directory."));
    // The console shows it as well.
    QVERIFY(run.console.contains(
        "ERROR: Workspace file \"" + out + "\" could not be written: No such file or directory."));
}

void ConverterTest::refusedArchiveBombCarriesTheParsersLine()
{
    // A few kilobytes whose ODX entry expands into a quarter of a million empty elements.
    std::string content = "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\">";
    // 250000 elements of four bytes make about one million bytes, all alike, so the entry packs
    // down to a small part of that.
    for (int i = 0; i < 250000; ++i) {
        content += "<a/>";
    }
    content += "</ODX>";
    const QString bomb = Path("bomb.pdx");
    int error = 0;
    zip_t* archive = zip_open(bomb.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive != nullptr);
    // The last argument 0 leaves the buffer with the caller, and libzip reads it when the archive
    // is closed. content must therefore live until zip_close has returned.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    QVERIFY(zip_file_add(archive, "bomb.odx-d", source, 0) >= 0);
    QCOMPARE(zip_close(archive), 0);
    // Makes sure the archive really is small, since the test is about a small file with a large
    // content.
    QVERIFY(QFileInfo(bomb).size() < 16384);

    const QString out = Path("out.xzel");
    const ConverterResult run = RunConverter(Program, {"-i", bomb, "-o", out}, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    const QString line = "ERROR: XML refused in file: \"" + bomb +
                         "/bomb.odx-d\": the document holds more elements and attributes than its size warrants "
                         "(element \"ODX\", line 2, column ";
    QVERIFY2(run.log.contains(line), qPrintable(run.log));
    QVERIFY(run.console.contains(line));
    QVERIFY(!QFile::exists(out));
}

// If each load printed its whole log, three files would give 1 + 2 + 3 = 6 warnings. Three are
// expected, one per file and in load order, in the log as well as on the console.
void ConverterTest::warningsOfTheLoadsArePrintedOnce()
{
    // Each file gives no ECU, which the library warns about; every load
    // builds all files loaded so far, and its log repeats the earlier warnings.
    QStringList arguments;
    QStringList paths;
    for (const char* name : {"first.odx-cs", "second.odx-cs", "third.odx-cs"}) {
        paths << Path(name);
        QVERIFY(WriteTestFile(paths.back(), OdxWithoutVariant()));
        arguments << "-i" << paths.back();
    }
    const QString out = Path("out.xzel");
    arguments << "-o" << out;
    const ConverterResult run = RunConverter(Program, arguments, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QString warning = QStringLiteral("ODX Warning: no base or ECU variant in ");
    QStringList marked;
    for (const QString& path : paths) {
        marked << warning + path + " (in " + QFileInfo(path).fileName() + ")";
    }
    // Filtering by the common start of the warning and comparing the whole list catches a repeated
    // line, a missing one and a wrong order.
    QCOMPARE(LogTexts(run.log).filter(warning), marked);
    for (const QString& path : paths) {
        QVERIFY(HasLogEntry(run.log, "WRN", warning + path + " (in " + QFileInfo(path).fileName() + ")"));
        QCOMPARE(run.console.count(warning + path), 1);
    }
    QVERIFY(QFile::exists(out));
}

// The counterpart of the previous test: dropping repeats must not go so far that the second
// workspace loses its line.
void ConverterTest::cutValuesOfEachWorkspaceArePrinted()
{
    // Two workspaces holding the same value cut to its field: each load
    // prints its own line, as in the window.
    QStringList arguments;
    QStringList marked;
    for (const char* name : {"a.xzel", "b.xzel"}) {
        QVERIFY(WriteTestFile(Path(name), WorkspaceWithACutValue({"E"})));
        arguments << "-i" << Path(name);
        marked << CutValueLine(name);
    }
    const QString out = Path("out.xzel");
    arguments << "-o" << out;
    const ConverterResult run = RunConverter(Program, arguments, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // Two lines are expected, in the order of the inputs, each built from the name of its own
    // workspace.
    QCOMPARE(LogTexts(run.log).filter(QStringLiteral("takes 9 bytes")), marked);
    for (const QString& line : marked) {
        QCOMPARE(run.console.count(line), 1);
    }
}

void ConverterTest::madeUpValuesOfALinNetworkArePrinted()
{
    // The workspace holds the LDF form of the ARXML network, which makes up
    // a NAD for S1 (none given) and S2 (only its initial NAD given): the save
    // prints the lines the LDF export prints, and the workspace stores the
    // NADs as it stores any. S3 keeps its own NAD, without a line.
    const QString arxml = QStringLiteral(QUARVEL_TEST_DATA_DIR "/app/lin-nads.arxml");
    const QString out = Path("lin.xzel");
    const ConverterResult run = RunConverter(Program, {"-i", arxml, "-o", out}, folder_->path());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // The lines show the numbers in hexadecimal with two digits, while the workspace below stores
    // them in decimal.
    const QStringList madeUp{
        QStringLiteral("Warning: network \"Lin\": The network gives slave S1 no NAD: configured_NAD 0x03 is written."),
        QStringLiteral("Warning: network \"Lin\": The network gives slave S2 no NAD: configured_NAD 0x04 is written.")};
    const QStringList texts = LogTexts(run.log);
    const int exported = texts.indexOf("Exported All to " + out);
    QVERIFY2(exported >= 0, qPrintable(run.log));
    // Four neighbouring entries are compared, which places the warnings after the export line and
    // before the line that reports the save.
    QCOMPARE(texts.mid(exported, 4), QStringList{"Exported All to " + out} + madeUp +
                                         QStringList{QStringLiteral("The file was saved correctly")});
    // Searches the whole log, so a warning about S3 or a repeated line elsewhere would be found as
    // well.
    QCOMPARE(texts.filter(QStringLiteral("Warning: network ")), madeUp);
    for (const QString& line : madeUp) {
        QVERIFY(HasLogEntry(run.log, "WRN", line));
        QCOMPARE(run.console.count(line), 1);
    }
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Three slaves give three values: 3 and 4 are the ones made up for S1 and S2, so the 2 below
    // is the one S3 brought along.
    QCOMPARE(content.count("<Configured_NAD>"), 3);
    for (const char* stored : {"<Configured_NAD>3</Configured_NAD>", "<Configured_NAD>4</Configured_NAD>",
             "<Configured_NAD>2</Configured_NAD>", "<Initial_NAD>1</Initial_NAD>"}) {
        QVERIFY2(content.contains(stored), stored);
    }
}

void ConverterTest::madeUpNamesOfACanNetworkArePrintedAtEverySave()
{
    // The workspace holds the DBC form of the ARXML CAN network, which writes
    // a signal name with a blank and the second signals of a message that
    // share a name under names of its own: the save prints the lines the DBC
    // export prints, the network's name in place of the file's path, and so
    // does the save of the reopened workspace.
    const QString arxml = QStringLiteral(QUARVEL_CORPUS_DIR "/arxml/canmatrix/tests/files/arxml/test.arxml");
    if (!QFile::exists(arxml)) {
        QSKIP(qPrintable("The corpus file " + arxml + " is absent"));
    }
    QStringList madeUp{QStringLiteral("Warning: network \"CAN\": the signal name \"RealPower command\" of message "
                                      "\"PDU_CommandPower\" is no DBC name: written as \"RealPower_command\"")};
    // Two messages with three signals each give six lines; with the line about the blank, seven
    // are expected. FreqLo, for example, is written as "FreqLo_2".
    for (const char* message : {"PDU_CommandSetNVParam", "PDU_StatusNVParam"}) {
        for (const char* signal : {"FreqVeryLo", "FreqLo", "FreqHi"}) {
            madeUp << QStringLiteral("Warning: network \"CAN\": the signal name \"%1\" of message \"%2\" is taken: "
                                     "written as \"%1_2\"")
                          .arg(QLatin1String(signal), QLatin1String(message));
        }
    }
    QString input = arxml;
    // The first round converts the ARXML file and the second converts the workspace just saved,
    // and both must pass the same checks.
    for (const QString& name : {QStringLiteral("cm.xzel"), QStringLiteral("again.xzel")}) {
        const QString out = Path(name);
        const ConverterResult run = RunConverter(Program, {"-i", input, "-o", out}, folder_->path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QStringList texts = LogTexts(run.log);
        const int exported = texts.indexOf("Exported All to " + out);
        QVERIFY2(exported >= 0, qPrintable(run.log));
        // Nine neighbouring entries: the export line, the seven warnings and the line that reports
        // the save.
        QCOMPARE(texts.mid(exported, madeUp.size() + 2), QStringList{"Exported All to " + out} + madeUp +
                                                             QStringList{QStringLiteral("The file was saved correctly")});
        for (const QString& line : madeUp) {
            QVERIFY(HasLogEntry(run.log, "WRN", line));
            QCOMPARE(run.console.count(line), 1);
        }
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.contains("<Name>RealPower_command</Name>"));
        // Also holds after the second round, so saving a reopened workspace must not add another
        // block of notes to the one it was loaded with.
        QCOMPARE(content.count("<Save_notes>"), 1);
        // Feeds this output to the next round. From then on the changed names are already in the
        // input, and the warnings must still appear.
        input = out;
    }
}

void ConverterTest::folderWithoutWritePermission()
{
    const QString locked = Path("locked");
    QVERIFY(QDir().mkpath(locked));
    // Read and execute stay allowed, so the path can still be followed and the save fails for lack
    // of permission and not because the folder cannot be found.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(locked + "/probe");
    // Tries a real write instead of looking at the permission bits, as these do not bind every
    // user.
    const bool writable = probe.open(QIODevice::WriteOnly);
    probe.remove();
    if (writable) {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSKIP("the folder stays writable for this user (the superuser ignores permissions)");
    }
    const QString out = locked + "/out.xzel";
    const ConverterResult run = RunConverter(Program, {"-i", SampleDbc, "-o", out}, folder_->path());
    // Done before the checks, because a failed check leaves the function at once and the folder
    // would stay locked when the temporary folder is deleted.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.exitCode, 1);
    const QStringList texts = LogTexts(run.log);
    const int failed = texts.indexOf("Export failed");
    QVERIFY2(failed >= 0, qPrintable(run.log));
    QCOMPARE(texts.value(failed + 1),
        "ERROR: Workspace file \"" + out + "\" could not be written: Permission denied.");
    // Hidden files are listed too, so a temporary file under a name with a leading dot would be
    // noticed.
    QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void ConverterTest::startsNoGuiApplication()
{
    // A Qt application would stop the process on a platform that does not exist.
    const QString out = Path("out.xzel");
    // RunConverter first removes this variable from the environment and then applies the given
    // settings, so the made-up platform does reach the program.
    const ConverterResult run = RunConverter(Program, {"-i", SampleDbc, "-o", out}, folder_->path(),
        {QStringLiteral("QT_QPA_PLATFORM=no-such-platform")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(out));
    QVERIFY(!run.console.contains("platform plugin"));
}

// Has the loader write its messages to files in the run's folder and searches them for library
// names.
void ConverterTest::loadsNoQtLibrary()
{
    // The dynamic loader lists every library the process loads.
    const ConverterResult run = RunConverter(Program, {"-i", SampleDbc, "-o", Path("out.xzel")}, folder_->path(),
        {QStringLiteral("LD_DEBUG=files"), QStringLiteral("LD_DEBUG_OUTPUT=") + Path("loader")});
    QCOMPARE(run.exitCode, 0);
    QString loaded;
    // The loader adds the process number to the given file name, and each process writes a file of
    // its own, so all matching files are read together.
    for (const QString& name : QDir(folder_->path()).entryList({QStringLiteral("loader*")}, QDir::Files)) {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        loaded += QString::fromUtf8(file.readAll());
    }
    // Checked first, to prove that the loader's messages were captured. With empty text the check
    // for Qt below would pass without showing anything.
    QVERIFY2(loaded.contains("libQuarvel.so"), qPrintable(loaded.left(2000)));
    QVERIFY2(!loaded.contains("libQt5"), qPrintable(loaded.left(2000)));
}

void ConverterTest::buildsNoWindowAndNoWidget()
{
    // The converter mode as main runs it, in this process: at every line it
    // logs, no widget exists.
    QVERIFY(QApplication::allWidgets().isEmpty());
    int lines = 0;
    QStringList widgetsSeen;
    NanoLogger& logger = NanoLogger::Instance();
    // The callback refers to local variables of this test, so it has to be removed before the
    // function ends.
    logger.SetCallback(
        [&](const char*, NanoLogger::LogLevel, bool, const NanoLogger::Colour&) {
            ++lines;
            for (QWidget* widget : QApplication::allWidgets()) {
                widgetsSeen << QString::fromLatin1(widget->metaObject()->className());
            }
        },
        NanoLogger::ToCallback3);
    const QString out = Path("in-process.xzel");
    const ConverterResult run = RunConverterHere({"-i", SampleDbc, "-o", out}, folder_->path());
    // Comes before the checks, since a failed one returns at once and would leave the logger with
    // references to variables that no longer exist.
    logger.SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback3);

    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFile::exists(out));
    // Shows that the callback was really called during the run; otherwise the empty widget list
    // would mean nothing.
    QVERIFY(lines > 10);
    QCOMPARE(widgetsSeen, QStringList());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());

    const QStringList texts = LogTexts(run.log);
    // The log opens with exactly these three lines, both version numbers included, so a new
    // version of the program or the library needs a change here.
    QCOMPARE(texts.mid(0, 3), (QStringList{"Kvoleth ver.1.82.001", "QuarvelLib.dll loaded!", "Version: 1.00.41.05"}));
    // The build times of two views are expected even though no window exists, so that work is also
    // done in converter mode. Each entry is a prefix, as the times vary.
    const QStringList expected{"Loading file 1 of 1: " + SampleDbc,
        "Succesufully opened " + SampleDbc.toUpper() + " file: \"" + SampleDbc + "\"", "File processing time: ",
        "UDS View build time: ", "NetConfig View build time: ", "Exported All to " + out,
        "The file was saved correctly"};
    // The same forward search as in convertsADbcFile: the order counts, and other lines in between
    // are allowed.
    int position = 0;
    for (const QString& prefix : expected) {
        while (position < texts.size() && !texts[position].startsWith(prefix)) {
            ++position;
        }
        QVERIFY2(position < texts.size(), qPrintable(prefix + "\n--- log:\n" + texts.join('\n')));
        ++position;
    }
}

// With QtWidgets included, this creates a QApplication, which the test process needs for the
// widget checks, while the converter itself does without one.
QTEST_MAIN(ConverterTest)
#include "ConverterTest.moc"
