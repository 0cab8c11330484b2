// The text, path and file functions of the program's build of the utilities.
#include "util/TextUtilDesktop.h"
#include "xml/NanoXmlDesktop.h"

#include <QtTest>

class DesktopUtilTest : public QObject {
    Q_OBJECT

private slots:
    void fileName();
    void wideExtensionSplitAndCase();
    void splitToNewList();
    void bytesToHexSpaced();
    void ensureDirectory();
    void writeStringToFile();
    void arxmlTextChildNames();
};

void DesktopUtilTest::fileName()
{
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
    const uint8_t bytes[] = {0x00, 0x0A, 0xFF, 0x3c};
    QCOMPARE(BytesToHexSpaced(bytes, 4), std::string("00 0A FF 3C "));
    QCOMPARE(BytesToHexSpaced(bytes, 0), std::string());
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

void DesktopUtilTest::arxmlTextChildNames()
{
    const std::map<std::string, std::string> expected{{"COMPU-CONST", "VT"}, {"DESC", "L-2"}, {"LONG-NAME", "L-4"}};
    QVERIFY(ArxmlTextChildNames == expected);
}

QTEST_GUILESS_MAIN(DesktopUtilTest)
#include "DesktopUtilTest.moc"
