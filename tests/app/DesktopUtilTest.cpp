// The text, path and file functions of the program's build of the utilities,
// and the conversion of library bytes to the texts the program shows.
#include "LibraryText.h"

#include "util/TextUtilDesktop.h"
#include "xml/NanoXmlDesktop.h"

#include <QtTest>

// Checks free functions for text, paths and files against fixed expectations, a private slot for
// each group. The slots hold no common state, so none depends on another having run. Small groups
// loop over a local table and hand the input to QVERIFY2 as the failure text, while Qt Test pairs
// libraryText with libraryText_data by name and runs it once for each row. Slots that write to
// disk work in a QTemporaryDir of their own, which goes when the slot returns.
class DesktopUtilTest : public QObject {
    Q_OBJECT

private slots:
    void fileName();
    void wideExtensionSplitAndCase();
    void splitToNewList();
    void bytesToHexSpaced();
    void isDecimalNumber();
    void ensureDirectory();
    void writeStringToFile();
    void propertyTextChildTags();
    void libraryText_data();
    void libraryText();
};

void DesktopUtilTest::fileName()
{
    // The second row fixes the order of separators: a path holding a slash is cut after its last
    // slash even when a backslash follows, so "C:\dir/x\a.dbc" gives "x\a.dbc". A backslash counts
    // in the first row, where no slash occurs.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\dir\\a.dbc", "a.dbc"},
        {"C:\\dir/x\\a.dbc", "x\\a.dbc"},
        {"/home/u/b.ldf", "b.ldf"},
        {"/home/u/", ""},
        {"plain.arxml", "plain.arxml"},
        {"", ""},
    };
    for (const auto& c : cases) {
        QVERIFY2(GetFileName(c.path) == c.name, c.path);
    }
}

void DesktopUtilTest::wideExtensionSplitAndCase()
{
    QVERIFY(GetFileExtensionWide(L"a.b.odx-d") == L"odx-d");
    QVERIFY(GetFileExtensionWide(L"noext") == L"noext");
    QVERIFY(GetFileExtensionWide(L"dot.") == L"");
    // The last argument says whether empty parts are kept: "a,,b" gives three parts with 1 and two
    // with 0. The extra parentheses are needed because the preprocessor would split the macro's
    // argument at the commas of the braced list.
    QVERIFY((SplitByStringW(L"a,,b", L",", 1) == std::vector<std::wstring>{L"a", L"", L"b"}));
    QVERIFY((SplitByStringW(L"a,,b", L",", 0) == std::vector<std::wstring>{L"a", L"b"}));
    QVERIFY((SplitByStringW(L"", L",", 1) == std::vector<std::wstring>{L""}));
    QVERIFY((SplitByStringW(L"ab", L"", 0) == std::vector<std::wstring>{L"ab"}));
    QVERIFY(ToLowerWide(L"AbC.DBC") == L"abc.dbc");
    QVERIFY(ToUpperWide(L"AbC.dbc") == L"ABC.DBC");
}

void DesktopUtilTest::splitToNewList()
{
    const std::unique_ptr<StringList> list = SplitToNewList("a;b;;c", ";", 0);
    QVERIFY(list != nullptr);
    QVERIFY((*list == StringList{"a", "b", "c"}));
}

void DesktopUtilTest::bytesToHexSpaced()
{
    // Each byte becomes two upper-case digits and a blank, the last one included, so four bytes
    // give 12 characters.
    const uint8_t bytes[] = {0x00, 0x0A, 0xFF, 0x3c};
    QCOMPARE(BytesToHexSpaced(bytes, 4), std::string("00 0A FF 3C "));
    QCOMPARE(BytesToHexSpaced(bytes, 0), std::string());
}

void DesktopUtilTest::isDecimalNumber()
{
    const struct {
        const char* text;
        bool number;
        bool suffix;
    } cases[] = {
        {"", false, false},
        {"0", true, false},
        {"1234567890", true, false},
        {"-42", true, false},
        {"-", true, false},
        {"42u", true, true},
        {"42UL", true, true},
        {"42uLl", true, true},
        {"-7L", true, true},
        {"7ll", true, true},
        {"7LU", false, false},
        {"7ULLL", false, false},
        {"U", false, false},
        {"-U", false, false},
        {"--1", false, false},
        {"+1", false, false},
        {"1.5", false, false},
        {"0x10", false, false},
        {" 1", false, false},
        {"1 ", false, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected answer forces the function to write the flag
        // for refused texts too; one that left it alone would fail the second check.
        bool suffix = !c.suffix;
        QVERIFY2(IsDecimalNumber(c.text, &suffix) == c.number, c.text);
        QVERIFY2(suffix == c.suffix, c.text);
        QVERIFY2(IsDecimalNumber(c.text) == c.number, c.text);
    }
}

void DesktopUtilTest::ensureDirectory()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string nested = folder.filePath("a/b/c").toStdString();
    QVERIFY(!EnsureDirectory(nested, false));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(nested)));
    QVERIFY(EnsureDirectory(nested, true));
    QVERIFY(QFileInfo(QString::fromStdString(nested)).isDir());
    QVERIFY(EnsureDirectory(nested, false));

    QFile file(folder.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(EnsureDirectory(folder.filePath("file").toStdString(), false));
    // Below a regular file nothing can be created, and nothing is thrown.
    QVERIFY(!EnsureDirectory(folder.filePath("file/sub").toStdString(), true));
    QVERIFY(!EnsureDirectory(folder.filePath("file/sub").toStdString(), false));
}

void DesktopUtilTest::writeStringToFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("out.txt");
    // The explicit length 7 covers "first", the zero byte and "x"; without it the text would end
    // at the zero. The later "second" has 6 bytes, so a write that did not drop the old content
    // would leave a byte behind.
    QVERIFY(WriteStringToFile(path.toStdString(), std::string("first\0x", 7)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("first\0x", 7));
    file.close();
    QVERIFY(WriteStringToFile(path.toStdString(), "second"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
    file.close();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.txt"});

    QVERIFY(!WriteStringToFile(folder.filePath("missing/out.txt").toStdString(), "x"));
    // A folder in the way: the old content stays and no temporary file is left.
    QVERIFY(QDir().mkpath(folder.filePath("dir")));
    QVERIFY(!WriteStringToFile(folder.filePath("dir").toStdString(), "x"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.txt"});
}

void DesktopUtilTest::propertyTextChildTags()
{
    const std::map<std::string, std::string> expected{{"COMPU-CONST", "VT"}, {"DESC", "L-2"}, {"LONG-NAME", "L-4"}};
    QVERIFY(PropertyTextChildTags == expected);
}

void DesktopUtilTest::libraryText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("abc") << true << QStringLiteral("abc");
    // The literal is split before the "C" because a hex escape takes every hex digit that follows
    // it, and C is one.
    QTest::newRow("two-byte") << QByteArray("\xC2\xB0" "C") << true << QStringLiteral("\u00B0C");
    QTest::newRow("three-byte") << QByteArray("\xE2\x82\xAC") << true << QStringLiteral("\u20AC");
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << true << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("U+FFFE is UTF-8") << QByteArray("\xEF\xBF\xBE") << true << QString(QChar(0xFFFE));
    QTest::newRow("Windows-1252 degree") << QByteArray("\xB0" "C") << false << QStringLiteral("\u00B0C");
    QTest::newRow("Windows-1252 euro and unassigned") << QByteArray("\x80\x81") << false
                                                      << QStringLiteral("\u20AC\u0081");
    QTest::newRow("overlong two-byte") << QByteArray("\xC0\x80") << false << QStringLiteral("\u00C0\u20AC");
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\x80") << false
                                         << QStringLiteral("\u00E0\u20AC\u20AC");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false << QStringLiteral("\u00ED\u00A0\u20AC");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false
                                     << QStringLiteral("\u00F4\u0090\u20AC\u20AC");
    // The last sequence lacks its third byte, which makes the whole text fall back to
    // Windows-1252, where 0xE2 and 0x82 are a character each.
    QTest::newRow("cut sequence") << QByteArray("a\xE2\x82") << false << QStringLiteral("a\u00E2\u201A");
}

void DesktopUtilTest::libraryText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QString, text);
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    QCOMPARE(IsValidUtf8(view), utf8);
    QCOMPARE(TextFromBytes(view), text);
    // Valid UTF-8 goes back as the same bytes.
    if (utf8) {
        // The other rows cannot make this round trip: 0xB0 read as Windows-1252 becomes the degree
        // sign, which UTF-8 writes as C2 B0.
        QCOMPARE(BytesFromText(text), bytes.toStdString());
    }
}

QTEST_GUILESS_MAIN(DesktopUtilTest)
#include "DesktopUtilTest.moc"
