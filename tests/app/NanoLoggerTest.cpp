// The logger: file lines with tag and time stamp, console output without
// escape codes when it is not a terminal, callbacks and their bits.
#include "NanoLogger.h"

#include <QtTest>

#include "util/Platform.h"

#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A file that can't be opened gives the same empty array as an empty file, so a test that expects
// no content must first make sure that the file was opened.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return file.readAll();
}

// Sends standard output into a file for one scope, so that the test sees
// exactly what the logger writes and standard output is not a terminal.
class CapturedStdout {
public:
    explicit CapturedStdout(const QString& path) : path_(path)
    {
        // Text already waiting in the stdio buffer belongs to the old destination. Without this
        // flush it would come out later, in the capture file, and spoil the exact comparison.
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int file = open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // From here descriptor 1 refers to the opened file by itself, so the extra descriptor can
        // be closed at once.
        dup2(file, STDOUT_FILENO);
        close(file);
    }
    // Covers a test that leaves early, as a failed QCOMPARE returns from the function. After
    // Take() it does nothing, because saved_ is already -1.
    ~CapturedStdout() { Restore(); }

    // Restores standard output and returns what was written meanwhile.
    QByteArray Take()
    {
        // Restoring comes before reading because it flushes the stdio buffer into the file. Text
        // still in that buffer would be missing from the result.
        Restore();
        return ReadFile(path_);
    }

private:
    void Restore()
    {
        // The check lets Take() and the destructor both call this; the second call finds -1 and
        // leaves the descriptors alone.
        if (saved_ >= 0) {
            // Must run while descriptor 1 still points to the capture file, otherwise the last
            // lines would go to the real standard output.
            std::fflush(stdout);
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    QString path_;
    // Duplicate of the original standard output, owned by this object; -1 means that there is
    // nothing to restore.
    int saved_ = -1;
};

// Sends standard output to a pseudo terminal for one scope, so that the
// logger writes its colour codes, and reads back what arrived.
class CapturedTerminal {
public:
    CapturedTerminal()
    {
        termios raw{};
        // Raw mode turns off output processing. Otherwise the terminal would turn "\n" into "\r\n"
        // and the comparisons byte by byte would fail.
        cfmakeraw(&raw);
        if (openpty(&master_, &slave_, nullptr, &raw, nullptr) != 0) {
            // On failure standard output has not been touched and saved_ is still -1, so the
            // destructor has nothing to undo and IsOpen() tells the test to skip.
            master_ = slave_ = -1;
            return;
        }
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        dup2(slave_, STDOUT_FILENO);
    }
    ~CapturedTerminal()
    {
        // Standard output is pointed away from the terminal before the master side closes, so
        // nothing is written to a terminal without a reader.
        Restore();
        if (master_ >= 0) {
            close(master_);
        }
    }

    bool IsOpen() const { return master_ >= 0; }

    // Restores standard output and returns what was written meanwhile.
    QByteArray Take()
    {
        // Flushes the pending text into the terminal and closes the slave side, so that everything
        // written is waiting at the master when the loop starts.
        Restore();
        QByteArray received;
        if (master_ < 0) {
            return received;
        }
        // Without O_NONBLOCK a read with nothing left could wait forever. Nothing reads the master
        // before this point, so a test's output has to fit into the terminal's buffer, or the
        // writer would block.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        char buffer[4096];
        ssize_t count = 0;
        // Ends on 0 as well as on -1: an empty or hung-up terminal is the normal end here and is
        // not reported as an error.
        while ((count = read(master_, buffer, sizeof buffer)) > 0) {
            received.append(buffer, static_cast<int>(count));
        }
        return received;
    }

private:
    void Restore()
    {
        // Same order as for the file: flush into the terminal, point descriptor 1 back, then drop
        // the duplicate.
        if (saved_ >= 0) {
            std::fflush(stdout);
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
            saved_ = -1;
        }
        // Checked apart from saved_, because the slave descriptor is a resource of its own.
        // Setting it to -1 keeps a second call from closing a number that may have been reused.
        if (slave_ >= 0) {
            close(slave_);
            slave_ = -1;
        }
    }

    int master_ = -1;
    int slave_ = -1;
    int saved_ = -1;
};

} // namespace

// QtTest runs the private slots as test functions, with init() before each one and before each row
// of a _data function. The tests build their own logger and share nothing but the temporary
// folder.
class NanoLoggerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void infoLineInTheFileHasTagAndTimeStamp();
    void everyLevelHasItsTag_data();
    void everyLevelHasItsTag();
    void openingEmptiesOrAppends();
    void consoleOutputHasNoEscapeCodesWhenNotATerminal();
    void consoleAttributes_data();
    void consoleAttributes();
    void terminalLinesCarryTheirColour();
    void unwritableLogPathStillPrintsToTheConsole();
    void callbacksReceiveLineLevelAndColour();
    void callbackBitsAreChecked();
    void explicitOutputsOverrideTheDefault();
    void bellWritesTheBellCharacter();
    void windowColours();

private:
    // Lives as long as the test object, so files stay between tests. A test needs a file name of
    // its own or must open the log with false to start empty.
    QTemporaryDir folder_;
};

void NanoLoggerTest::init()
{
    // A failure in init() makes QtTest skip the test function, so no test runs without a usable
    // folder.
    QVERIFY(folder_.isValid());
}

void NanoLoggerTest::infoLineInTheFileHasTagAndTimeStamp()
{
    NanoLogger logger;
    logger.SetTimestamps(true);
    const QString path = folder_.filePath("KVO.log");
    QVERIFY(logger.OpenLogFile(path.toStdString(), false));
    logger.LogInfo("abc");
    // Read while the logger still exists: the line must have reached the file when LogInfo
    // returns, not only when the log is closed.
    const QByteArray content = ReadFile(path);
    // Fixes the order tag, date, time, text and the single blanks between them. The digits are
    // checked for their form, not against the clock.
    const QRegularExpression line(QStringLiteral("^INF \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d abc\\n$"));
    QVERIFY2(line.match(QString::fromUtf8(content)).hasMatch(), content.constData());
}

void NanoLoggerTest::everyLevelHasItsTag_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("notice") << 2 << QByteArray("TRC m\n");
    QTest::newRow("debug") << 4 << QByteArray("DBG m\n");
    QTest::newRow("info") << 8 << QByteArray("INF m\n");
    QTest::newRow("warning") << 16 << QByteArray("WRN m\n");
    QTest::newRow("error") << 32 << QByteArray("ERR m\n");
    QTest::newRow("critical") << 64 << QByteArray("CRI m\n");
    // The blank after the tag is written even when there is no tag, so the line starts with it.
    // Levels 1 and 128 lie on either side of the tagged range 2 to 64.
    QTest::newRow("level 1 has no tag") << 1 << QByteArray(" m\n");
    QTest::newRow("level 128 has no tag") << 128 << QByteArray(" m\n");
}

void NanoLoggerTest::everyLevelHasItsTag()
{
    QFETCH(int, level);
    QFETCH(QByteArray, line);
    NanoLogger logger;
    const QString path = folder_.filePath("levels.log");
    // All rows use the same file name. Opening with false empties it, so the line of the previous
    // row does not show up in this one.
    QVERIFY(logger.OpenLogFile(path.toStdString(), false));
    logger.Log("m", static_cast<NanoLogger::LogLevel>(level));
    QCOMPARE(ReadFile(path), line);
}

void NanoLoggerTest::openingEmptiesOrAppends()
{
    const QString path = folder_.filePath("append.log");
    {
        // The inner blocks end each logger before the next one opens the same path, so the file
        // has one writer at a time.
        NanoLogger logger;
        QVERIFY(logger.OpenLogFile(path.toStdString(), false));
        logger.LogWarning("one");
    }
    {
        NanoLogger logger;
        QVERIFY(logger.OpenLogFile(path.toStdString(), true));
        logger.LogError("two");
    }
    QCOMPARE(ReadFile(path), QByteArray("WRN one\nERR two\n"));
    {
        NanoLogger logger;
        // Opening with false drops both earlier lines, including the appended one; only "three" is
        // left afterwards.
        QVERIFY(logger.OpenLogFile(path.toStdString(), false));
        logger.LogNotice("three");
    }
    QCOMPARE(ReadFile(path), QByteArray("TRC three\n"));
}

void NanoLoggerTest::consoleOutputHasNoEscapeCodesWhenNotATerminal()
{
    NanoLogger logger;
    logger.SetConsoleOutput(true);
    // Starts after the logger has been set up, so the logger has to judge whether standard output
    // is a terminal when it writes, not when console output is turned on.
    CapturedStdout captured(folder_.filePath("stdout.txt"));
    logger.LogError("red line");
    logger.LogWarning("yellow line");
    // The 0 selects the logger's default outputs. Even a colour given by the caller must not bring
    // out an escape code here, and console lines carry no tag.
    logger.Log("custom", NanoLogger::Info, 0, true, {200, 0, 200});
    QCOMPARE(captured.Take(), QByteArray("red line\nyellow line\ncustom\n"));
}

void NanoLoggerTest::consoleAttributes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("useColour");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("attribute");
    QTest::addColumn<QByteArray>("code");
    // The attribute is a sum of bits: 1 blue, 2 green, 4 red, 8 bright. The escape codes count red
    // as 1 and blue as 4, so bright blue, 8 + 1 = 9, becomes 90 + 4 = 94, and red, 4, becomes 30 +
    // 1 = 31.
    QTest::newRow("notice: bright blue") << 2 << false << 0 << 0 << 0 << 9 << QByteArray("\033[94m");
    QTest::newRow("debug: bright green") << 4 << false << 0 << 0 << 0 << 10 << QByteArray("\033[92m");
    QTest::newRow("info: grey") << 8 << false << 0 << 0 << 0 << 7 << QByteArray("\033[37m");
    QTest::newRow("warning: bright yellow") << 16 << false << 0 << 0 << 0 << 14 << QByteArray("\033[93m");
    QTest::newRow("error: red") << 32 << false << 0 << 0 << 0 << 4 << QByteArray("\033[31m");
    QTest::newRow("critical: magenta") << 64 << false << 0 << 0 << 0 << 5 << QByteArray("\033[35m");
    // A value between two named levels still gets a colour, while 1 and 128, outside the range,
    // get none.
    QTest::newRow("between the levels: bright white") << 3 << false << 0 << 0 << 0 << 15 << QByteArray("\033[97m");
    QTest::newRow("level 1: no colour") << 1 << false << 0 << 0 << 0 << NanoLogger::NoConsoleAttribute
                                        << QByteArray();
    QTest::newRow("level 128: no colour") << 128 << false << 0 << 0 << 0 << NanoLogger::NoConsoleAttribute
                                          << QByteArray();
    QTest::newRow("given red") << 8 << true << 255 << 0 << 0 << 12 << QByteArray("\033[91m");
    QTest::newRow("given green") << 8 << true << 0 << 100 << 0 << 10 << QByteArray("\033[92m");
    QTest::newRow("given blue") << 8 << true << 0 << 0 << 200 << 9 << QByteArray("\033[94m");
    // The level is error, which alone would give 4. The given colour wins: 8 + 4 + 2 = 14.
    QTest::newRow("given yellow") << 32 << true << 200 << 200 << 0 << 14 << QByteArray("\033[93m");
    QTest::newRow("given magenta") << 8 << true << 200 << 0 << 200 << 13 << QByteArray("\033[95m");
    QTest::newRow("given cyan") << 8 << true << 0 << 200 << 200 << 11 << QByteArray("\033[96m");
    // A component counts from 100 upwards. This row and the one with 99 stand on both sides of
    // that limit: 15 against 8, where just the bright bit remains.
    QTest::newRow("given white") << 8 << true << 100 << 100 << 100 << 15 << QByteArray("\033[97m");
    QTest::newRow("given dark: intensity only") << 8 << true << 99 << 99 << 99 << 8 << QByteArray("\033[90m");
}

void NanoLoggerTest::consoleAttributes()
{
    QFETCH(int, level);
    QFETCH(bool, useColour);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, attribute);
    QFETCH(QByteArray, code);
    // The columns are int because QtTest prints and compares them easily; the casts are needed
    // since braces refuse a narrowing from int to uint8_t.
    const NanoLogger::Colour colour{static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
    QCOMPARE(NanoLogger::ConsoleAttribute(static_cast<NanoLogger::LogLevel>(level), useColour, colour), attribute);
    if (attribute != NanoLogger::NoConsoleAttribute) {
        QCOMPARE(QByteArray(platform::AnsiColourCode(static_cast<uint8_t>(attribute))), code);
    }

    // On a terminal the line comes out in that colour and the colour is reset after it.
    NanoLogger logger;
    logger.SetConsoleOutput(true);
    CapturedTerminal terminal;
    // Skips after the two static conversions above have been checked, so those still count on a
    // system without pseudo terminals.
    if (!terminal.IsOpen()) {
        QSKIP("no pseudo terminal can be opened here");
    }
    logger.Log("m", static_cast<NanoLogger::LogLevel>(level), 0, useColour, colour);
    // The reset stands before the line break. A line without a colour gets no reset either.
    const QByteArray expected = code.isEmpty() ? QByteArray("m\n") : code + "m\033[0m\n";
    // Take() gives standard output back before QCOMPARE reports, so a failure message goes to the
    // real output.
    QCOMPARE(terminal.Take(), expected);
}

void NanoLoggerTest::terminalLinesCarryTheirColour()
{
    NanoLogger logger;
    logger.SetConsoleOutput(true);
    CapturedTerminal terminal;
    if (!terminal.IsOpen()) {
        QSKIP("no pseudo terminal can be opened here");
    }
    logger.LogNotice("notice");
    logger.LogInfo("info");
    logger.LogWarning("warning");
    // Every line sets its own colour and resets it, so none depends on the line before. The
    // shorthand methods must give the same codes as Log() with the level.
    QCOMPARE(terminal.Take(), QByteArray("\033[94mnotice\033[0m\n\033[37minfo\033[0m\n\033[93mwarning\033[0m\n"));
}

void NanoLoggerTest::unwritableLogPathStillPrintsToTheConsole()
{
    NanoLogger logger;
    logger.SetConsoleOutput(true);
    std::string received;
    QVERIFY(logger.SetCallback([&](const char* text, NanoLogger::LogLevel, bool, const NanoLogger::Colour&) {
        received = text;
    }, NanoLogger::ToCallback1));
    // The parent folders do not exist, so the file can't be created, whatever rights the user has.
    const std::string unwritable = folder_.filePath("missing/folder/KVO.log").toStdString();
    QVERIFY(!logger.OpenLogFile(unwritable, false));
    // A failed opening must not leave the file bit set, or later lines would be directed to a file
    // that is not open.
    QCOMPARE(logger.GetOutputs() & NanoLogger::ToFile, 0);

    CapturedStdout captured(folder_.filePath("stdout2.txt"));
    logger.LogInfo("still here");
    QCOMPARE(captured.Take(), QByteArray("still here\n"));
    // The callback gets the bare text, while the console line ends with a line break.
    QCOMPARE(received, std::string("still here"));
}

void NanoLoggerTest::callbacksReceiveLineLevelAndColour()
{
    NanoLogger logger;
    // Holds the text as a string of its own, so the checks after the calls do not depend on the
    // pointer passed to the callback.
    struct Call {
        std::string text;
        int level;
        bool useColour;
        NanoLogger::Colour colour;
    };
    std::vector<Call> first;
    std::vector<Call> fourth;
    logger.SetCallback([&](const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour) {
        first.push_back({text, level, useColour, colour});
    }, NanoLogger::ToCallback1);
    logger.SetCallback([&](const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour) {
        fourth.push_back({text, level, useColour, colour});
    }, NanoLogger::ToCallback4);
    logger.LogWarning("w");
    logger.Log("c", NanoLogger::Critical, 0, true, {1, 2, 3});
    QCOMPARE(first.size(), size_t(2));
    QCOMPARE(fourth.size(), size_t(2));
    QCOMPARE(first[0].text, std::string("w"));
    QCOMPARE(first[0].level, int(NanoLogger::Warning));
    QVERIFY(!first[0].useColour);
    QCOMPARE(first[1].level, int(NanoLogger::Critical));
    QVERIFY(first[1].useColour);
    QVERIFY((first[1].colour == NanoLogger::Colour{1, 2, 3}));

    logger.SetTimestamps(true);
    logger.LogInfo("t");
    // With time stamps on, the callback's text gets the stamp but neither the tag nor the line
    // break of the file line.
    const QRegularExpression stamped(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d t$"));
    QVERIFY(stamped.match(QString::fromStdString(first.back().text)).hasMatch());
}

void NanoLoggerTest::callbackBitsAreChecked()
{
    NanoLogger logger;
    int calls = 0;
    auto callback = [&](const char*, NanoLogger::LogLevel, bool, const NanoLogger::Colour&) { ++calls; };
    // Neither 8 nor 17 = 16 + 1 is one of the four callback bits, so both are refused, and a
    // refused call leaves the outputs at 0.
    QVERIFY(!logger.SetCallback(callback, 8));
    QVERIFY(!logger.SetCallback(callback, 17));
    QCOMPARE(int(logger.GetOutputs()), 0);
    logger.LogInfo("x");
    QCOMPARE(calls, 0);

    for (uint8_t bit : {NanoLogger::ToCallback1, NanoLogger::ToCallback2, NanoLogger::ToCallback3, NanoLogger::ToCallback4}) {
        QVERIFY(logger.SetCallback(callback, bit));
        QVERIFY((logger.GetOutputs() & bit) != 0);
    }
    logger.LogInfo("x");
    // The same callback sits in all four places, so one line counts four times.
    QCOMPARE(calls, 4);
    // An empty callback clears the place and its bit. The next line reaches the three others: 4 +
    // 3 = 7.
    QVERIFY(logger.SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback2));
    QCOMPARE(logger.GetOutputs() & NanoLogger::ToCallback2, 0);
    logger.LogInfo("x");
    QCOMPARE(calls, 7);
}

void NanoLoggerTest::explicitOutputsOverrideTheDefault()
{
    NanoLogger logger;
    const QString path = folder_.filePath("outputs.log");
    QVERIFY(logger.OpenLogFile(path.toStdString(), false));
    int calls = 0;
    logger.SetCallback([&](const char*, NanoLogger::LogLevel, bool, const NanoLogger::Colour&) { ++calls; },
        NanoLogger::ToCallback1);
    // The argument replaces the default outputs instead of adding to them: the open file stays
    // empty here, and the count stays at 1 for the line sent to the file.
    logger.LogInfo("only the window", NanoLogger::ToCallback1);
    QCOMPARE(calls, 1);
    QCOMPARE(ReadFile(path), QByteArray());
    logger.LogInfo("only the file", NanoLogger::ToFile);
    QCOMPARE(calls, 1);
    QCOMPARE(ReadFile(path), QByteArray("INF only the file\n"));
}

void NanoLoggerTest::bellWritesTheBellCharacter()
{
    NanoLogger logger;
    CapturedStdout captured(folder_.filePath("bell.txt"));
    // Console output was not turned on for this logger; the bits in the call are enough. The bell
    // character comes after the line break.
    logger.LogInfo("ding", NanoLogger::ToConsole | NanoLogger::ToBell);
    QCOMPARE(captured.Take(), QByteArray("ding\n\a"));
}

void NanoLoggerTest::windowColours()
{
    // Window colours are a separate table from the console's: debug is magenta here but bright
    // green there. The outer parentheses keep the macro from splitting its argument at the commas
    // in the braces.
    QVERIFY((NanoLogger::WindowColour(NanoLogger::Notice) == NanoLogger::Colour{0, 0, 255}));
    QVERIFY((NanoLogger::WindowColour(NanoLogger::Debug) == NanoLogger::Colour{255, 0, 255}));
    QVERIFY((NanoLogger::WindowColour(NanoLogger::Info) == NanoLogger::Colour{0, 0, 0}));
    QVERIFY((NanoLogger::WindowColour(NanoLogger::Warning) == NanoLogger::Colour{128, 128, 0}));
    QVERIFY((NanoLogger::WindowColour(NanoLogger::Error) == NanoLogger::Colour{255, 0, 0}));
    QVERIFY((NanoLogger::WindowColour(NanoLogger::Critical) == NanoLogger::Colour{128, 0, 0}));
    // A level without a colour of its own falls back to black, the same as Info.
    QVERIFY((NanoLogger::WindowColour(static_cast<NanoLogger::LogLevel>(1)) == NanoLogger::Colour{0, 0, 0}));
}

QTEST_GUILESS_MAIN(NanoLoggerTest)
#include "NanoLoggerTest.moc"
