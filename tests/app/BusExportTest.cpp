// Export of bus networks: the export of one network from the network tree's
// menu (file types, the .sdf of every network, failed saves), the decisions
// behind it without widgets, and the "Export DBC/LDF" dialog with its form,
// rows, browse buttons, export and cancel.
#include "FakeNetModel.h"
#include "TestOdxFiles.h"
#include "TestWindow.h"
#include "../support/ArxmlBadDbcName.h"
#include "export/DialogExportDbcLdf.h"
#include "export/SaveTarget.h"

#include "ui_DialogExportDbcLdf.h"

#include "quarvel/INetConfig.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QtTest>

#include <string>
#include <vector>

namespace {

// Puts a network container of the test in place of the bound one.
class NetConfigInPlace {
public:
    // The window's present container is read in the initialiser list, before the body swaps it, so
    // the destructor can put the same one back. Only the pointer is passed on, so the test's
    // container has to outlive this object: declare the container first and this guard after it,
    // and C++ destroys them in the right order.
    NetConfigInPlace(KVO& window, INetConfig* config) : window_(window), bound_(window.GetNetConfig())
    {
        KvoTestAccess::SetNetConfig(window_, config);
    }
    ~NetConfigInPlace()
    {
        // The dialog lets go first, because it may still point at the test's container, as at the
        // end of dialogBrowse, where it is still filled. That container is destroyed right after
        // this guard.
        KvoTestAccess::ExportDialog(window_).Release();
        KvoTestAccess::SetNetConfig(window_, bound_);
    }
    // A copy would release the dialog and restore the container a second time, possibly in the
    // middle of a test.
    NetConfigInPlace(const NetConfigInPlace&) = delete;
    NetConfigInPlace& operator=(const NetConfigInPlace&) = delete;

private:
    KVO& window_;
    INetConfig* bound_; // not owned
};

// The tick box is not the cell's widget itself but a child of it, because the cell holds a plain
// widget whose layout centres the box. A cell without a widget gives null. The tests use the
// result unchecked, so the row has to exist.
QCheckBox* RowBox(QTableWidget* table, int row)
{
    QWidget* cell = table->cellWidget(row, 0);
    return cell != nullptr ? cell->findChild<QCheckBox*>() : nullptr;
}

// Unlike the tick box, the "..." button is itself the cell's widget, so a cast is enough. The cast
// gives null for an empty cell as well as for a widget of another type.
QPushButton* RowSearch(QTableWidget* table, int row)
{
    return qobject_cast<QPushButton*>(table->cellWidget(row, 3));
}

// Works on the text of the path alone, so the file need not exist: "/t/x" gives "/t". A relative
// path is first made absolute against the current directory.
QString Folder(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

// QObject has to stay the first base, since moc requires that of a class with several bases. Each
// private slot is run as a test, except init, cleanup and those ending in _data, which only supply
// rows.
class BusExportTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every row of a data-driven test, so files
    // written by one row are not there for the next. When the check in init fails, the test itself
    // is not run.
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }

    void classify_data();
    void classify();
    void filterSuffix_data();
    void filterSuffix();
    void exportOneNetwork_data();
    void exportOneNetwork();
    void otherProtocolAsksNothing();
    void sdfHoldsEveryNetwork();
    void failedSaveLogsTheLibrarysReason();
    void exportTellsOfNamesMadeValid();
    void ldfExportTellsWhatItMakesUp();

    void dialogForm();
    void dialogLeavesArxmlNetworksOut();
    void dialogFailedLoadLeavesNoEmptyRow();
    void dialogWritesTickedRowsWithPaths();
    void dialogBrowse();
    void dialogCancelAndCloseStartAfresh();

private:
    // A new window that loaded bytes, written to the test's folder as name,
    // and holds one network; null when it does not.
    std::unique_ptr<TestWindow> WindowOfOneNetwork(const QString& name, const QByteArray& bytes);
};

// Bundles three preconditions into one null check for the caller: the input was written, the
// window loaded it, and exactly one network came out. The tests that follow can then use
// GetDataBase(0) without looking for their network.
std::unique_ptr<TestWindow> BusExportTest::WindowOfOneNetwork(const QString& name, const QByteArray& bytes)
{
    const QString input = Path(name);
    if (!WriteTestFile(input, bytes)) {
        return nullptr;
    }
    auto window = MakeWindow();
    if (!window->LoadFile(Bytes(input), 1, 1, true, nullptr)) {
        return nullptr;
    }
    const INetConfig* config = window->GetNetConfig();
    // The move has to be spelled out: as an operand of ?: the local is an lvalue, and a unique_ptr
    // cannot be copied. When the count is not 1, the window stays in the local and is destroyed on
    // return.
    return config != nullptr && config->GetDataBaseCount() == 1 ? std::move(window) : nullptr;
}

// Enum values travel through the table as int, a type the test table can store without registering
// the enums with Qt's meta-type system. classify() turns the protocol back into the enum.
void BusExportTest::classify_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    const int network = int(SaveTarget::Kind::Network);
    const int sdf = int(SaveTarget::Kind::Sdf);
    const int invalid = int(SaveTarget::Kind::Invalid);
    QTest::newRow("CAN dbc") << int(NetProtocol::Can) << "/a/net.dbc" << network;
    // The extension is compared with case: "dbc" is a network file for CAN while "DBC" is refused.
    // The export rows below rely on the same rule for net.DBC.
    QTest::newRow("CAN DBC") << int(NetProtocol::Can) << "/a/net.DBC" << invalid;
    QTest::newRow("CAN ldf") << int(NetProtocol::Can) << "/a/net.ldf" << invalid;
    QTest::newRow("CAN sdf") << int(NetProtocol::Can) << "/a/net.sdf" << sdf;
    QTest::newRow("LIN ldf") << int(NetProtocol::Lin) << "/a/net.ldf" << network;
    QTest::newRow("LIN dbc") << int(NetProtocol::Lin) << "/a/net.dbc" << invalid;
    // A bare file name without a folder is classified like a full path.
    QTest::newRow("LIN sdf") << int(NetProtocol::Lin) << "net.sdf" << sdf;
    QTest::newRow("no dot") << int(NetProtocol::Can) << "/a/net" << invalid;
    QTest::newRow("empty") << int(NetProtocol::Can) << "" << invalid;
    // The text equals an extension but has no dot before it, so a check that merely looked at the
    // last letters would wrongly accept it.
    QTest::newRow("only the type") << int(NetProtocol::Can) << "dbc" << invalid;
    // The .sdf type is accepted for CAN and LIN only. With another protocol the same name is
    // invalid, so the protocol counts even for the file type that both share.
    QTest::newRow("Ethernet") << int(NetProtocol::Ethernet) << "net.sdf" << invalid;
}

void BusExportTest::classify()
{
    QFETCH(int, protocol);
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(int(SaveTarget::Classify(NetProtocol(protocol), path.toStdString())), kind);
}

// WithFilterSuffix completes a name only if the name has no extension and the filter offers one.
// In all other cases the path comes back unchanged, and judging it is left to Classify.
void BusExportTest::filterSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed name") << "/a/net" << "dbc files (*.dbc)" << "/a/net.dbc";
    QTest::newRow("second filter") << "/a/net" << "sdf files (*.sdf)" << "/a/net.sdf";
    // The only dot is in the folder, "/a.b". Searching the whole path for a dot would take "b/net"
    // for an extension and leave the name without ".ldf".
    QTest::newRow("dot in the folder") << "/a.b/net" << "LDF files (*.ldf)" << "/a.b/net.ldf";
    // An extension that differs from the filter's only in case is still the user's own and is
    // kept. No second one is added, so "/a/net.DBC" does not become "/a/net.DBC.dbc".
    QTest::newRow("own extension") << "/a/net.DBC" << "dbc files (*.dbc)" << "/a/net.DBC";
    QTest::newRow("other extension") << "/a/net.txt" << "dbc files (*.dbc)" << "/a/net.txt";
    // An empty path means a cancelled dialog and must stay empty. With a suffix added it would
    // turn into a file called ".dbc".
    QTest::newRow("cancelled") << "" << "dbc files (*.dbc)" << "";
    QTest::newRow("filter without extension") << "/a/net" << "All files (*)" << "/a/net";
    QTest::newRow("workspace") << "/a/work" << "xZEL files (*.xzel)" << "/a/work.xzel";
}

void BusExportTest::filterSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(SaveTarget::WithFilterSuffix(path, filter), expected);
    // This check does not depend on the row and simply repeats with each. It pins that ";;"
    // separates filters and that the first one is returned whole, with its label, ready for
    // WithFilterSuffix.
    QCOMPARE(SaveTarget::FirstFilter(QStringLiteral("dbc files (*.dbc);;sdf files (*.sdf)")),
             QStringLiteral("dbc files (*.dbc)"));
}

// Each row gives what the user answers in the save dialog and what must follow. An empty savedName
// means the network's save must not be called at all, whereas a failing save is still called and
// so has a savedName.
void BusExportTest::exportOneNetwork_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("answer"); // a name in the test's folder; "" cancels
    QTest::addColumn<QString>("chosenFilter"); // "" leaves the first filter chosen
    QTest::addColumn<bool>("saveResult");
    QTest::addColumn<QString>("savedName"); // "" when no save is expected
    QTest::addColumn<QString>("logLine");   // "%1" stands for the full path
    QTest::addColumn<bool>("result");

    const QString invalid = QStringLiteral("Export : Invalid type for file : %1");
    const QString failed = QStringLiteral("Export failed: %1");
    QTest::newRow("CAN to .DBC") << int(NetProtocol::Can) << "net.DBC" << "" << true << "" << invalid << false;
    // A cancel writes nothing and logs nothing.
    QTest::newRow("cancelled") << int(NetProtocol::Can) << "" << "" << true << "" << "" << false;
    // "All files (*)" offers no extension, so "net" stays as typed, is then classified as invalid,
    // and is logged without a suffix.
    QTest::newRow("no dot, filter without extension")
        << int(NetProtocol::Can) << "net" << "All files (*)" << true << "" << invalid << false;
    QTest::newRow("CAN to ldf") << int(NetProtocol::Can) << "net.ldf" << "" << true << "" << invalid << false;
    QTest::newRow("LIN to dbc") << int(NetProtocol::Lin) << "net.dbc" << "" << true << "" << invalid << false;
    QTest::newRow("CAN to dbc") << int(NetProtocol::Can) << "net.dbc" << "" << true << "net.dbc" << "" << true;
    QTest::newRow("LIN to ldf") << int(NetProtocol::Lin) << "net.ldf" << "" << true << "net.ldf" << "" << true;
    // With no filter chosen, the first one offered counts. For CAN that is "dbc files (*.dbc)", so
    // "net" is saved as "net.dbc".
    QTest::newRow("typed without extension") << int(NetProtocol::Can) << "net" << "" << true << "net.dbc" << ""
                                             << true;
    QTest::newRow("failing save") << int(NetProtocol::Can) << "net.dbc" << "" << false << "net.dbc" << failed
                                  << false;
    // The first filter for LIN is the ldf one, so "lin" becomes "lin.ldf", and the log line must
    // show this completed path instead of the typed one.
    QTest::newRow("failing LIN save") << int(NetProtocol::Lin) << "lin" << "" << false << "lin.ldf" << failed
                                      << false;
}

void BusExportTest::exportOneNetwork()
{
    QFETCH(int, protocol);
    QFETCH(QString, answer);
    QFETCH(QString, chosenFilter);
    QFETCH(bool, saveResult);
    QFETCH(QString, savedName);
    QFETCH(QString, logLine);
    QFETCH(bool, result);

    auto window = MakeWindow();
    FakeNetConfig config;
    FakeNetDataBase* dataBase = config.AddDataBase("Body", NetProtocol(protocol));
    dataBase->saveResult = saveResult;
    NetConfigInPlace inPlace(*window, &config);
    // For a cancel nothing is queued: a save dialog that finds no queued name answers like one the
    // user closed.
    if (!answer.isEmpty()) {
        window->saveFileNames.enqueue(Path(answer));
    }
    if (!chosenFilter.isEmpty()) {
        window->saveFileFilters.enqueue(chosenFilter);
    }
    // Capturing starts only now, so that lines logged while the window was being made do not count
    // in the exact comparison below.
    TestLogCapture log;
    QCOMPARE(window->ExportBusNetwork(dataBase), result);

    QCOMPARE(window->saveDialogTitle, QStringLiteral("Export bus network"));
    // The filter text depends on the protocol. The network's own type comes first, which makes it
    // the default for a name typed without an extension, and sdf comes second for both protocols.
    QCOMPARE(window->saveDialogFilter, NetProtocol(protocol) == NetProtocol::Can
                                           ? QStringLiteral("dbc files (*.dbc);;sdf files (*.sdf)")
                                           : QStringLiteral("ldf files (*.ldf);;sdf files (*.sdf)"));
    const std::vector<std::string> expectedSaves =
        savedName.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{Bytes(Path(savedName))};
    // Comparing the whole list also catches a second save or a save to the uncompleted name, not
    // just a missing one.
    QCOMPARE(dataBase->savedPaths, expectedSaves);
    // The path shown in the log is the one in use when the export stopped. "net.DBC" was refused
    // before any save, so the answer itself is shown; "lin" got as far as the save, so "lin.ldf"
    // is shown; a cancel has none.
    const QString shownPath = answer.isEmpty() ? QString() : (savedName.isEmpty() ? Path(answer) : Path(savedName));
    // arg() is applied only to a non-empty line, since Qt prints a warning when the text has no
    // place marker to fill.
    const QStringList expectedLines = logLine.isEmpty() ? QStringList{} : QStringList{logLine.arg(shownPath)};
    QCOMPARE(log.lines, expectedLines);
    // Rows without a log line have no level either, and front() on an empty list is undefined.
    if (!expectedLines.isEmpty()) {
        QCOMPARE(log.levels.front(), NanoLogger::Error);
    }
    // No file with "net" in its name may appear in the test's folder, even after a successful
    // save, because the fake network stands in for the writer. Path("x") serves only to find that
    // folder.
    QCOMPARE(QDir(Folder(Path("x"))).entryList(QDir::Files).filter(QStringLiteral("net")), QStringList{});
}

void BusExportTest::otherProtocolAsksNothing()
{
    auto window = MakeWindow();
    FakeNetConfig config;
    FakeNetDataBase* dataBase = config.AddDataBase("Backbone", NetProtocol::Ethernet);
    NetConfigInPlace inPlace(*window, &config);
    window->saveFileNames.enqueue(Path("net.sdf"));
    TestLogCapture log;
    QVERIFY(!window->ExportBusNetwork(dataBase));
    QVERIFY(!window->ExportBusNetwork(nullptr));
    // The queued name is the evidence that no dialog was opened: a dialog would have taken it and
    // left the queue empty.
    QCOMPARE(window->saveFileNames.size(), 1);
    QVERIFY(log.lines.isEmpty());
    QVERIFY(dataBase->savedPaths.empty());
}

void BusExportTest::sdfHoldsEveryNetwork()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 2, true, nullptr));
    QVERIFY(window->LoadFile(QUARVEL_TEST_DATA_DIR "/ldf/body.ldf", 2, 2, true, nullptr));
    INetConfig* config = window->GetNetConfig();
    QVERIFY(config != nullptr);
    INetDataBase* lin = nullptr;
    // The LIN network is found by its protocol, so the test does not depend on the order in which
    // the two loads placed them.
    for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
        if (config->GetDataBase(i)->GetProtocol() == NetProtocol::Lin) {
            lin = config->GetDataBase(i);
        }
    }
    QVERIFY(lin != nullptr);
    const QString path = Path(QStringLiteral("session.sdf"));
    window->saveFileNames.enqueue(path);
    TestLogCapture log;
    // The .sdf path reports no success of its own.
    QVERIFY(!window->ExportBusNetwork(lin));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The export was started from the LIN network, yet the CAN section has to be in the file too:
    // an .sdf takes the whole container, not the network whose menu was used.
    QVERIFY(bytes.contains(QByteArray("Description of CAN section")));
    QVERIFY(bytes.contains(QByteArray("Description of LIN section")));
    // The call returns false for a written .sdf as well as for a failed one, so only the absence
    // of this line, for which Find gives -1, tells the two apart.
    QCOMPARE(log.Find(QStringLiteral("Export failed")), -1);

    // A write that fails is reported, and nothing is left behind.
    const QString missing = Path(QStringLiteral("missing-folder/session.sdf"));
    window->saveFileNames.enqueue(missing);
    // The second export is judged by its own lines, so those of the first are dropped.
    log.Clear();
    QVERIFY(!window->ExportBusNetwork(lin));
    QCOMPARE(log.lines.back(), QStringLiteral("Export failed: ") + missing);
    QVERIFY(!QFile::exists(missing));
}

void BusExportTest::failedSaveLogsTheLibrarysReason()
{
    auto window = MakeWindow();
    QVERIFY(window->LoadFile(KVO_SAMPLE_DBC, 1, 2, true, nullptr));
    QVERIFY(window->LoadFile(QUARVEL_TEST_DATA_DIR "/ldf/body.ldf", 2, 2, true, nullptr));
    INetConfig* config = window->GetNetConfig();
    QVERIFY(config != nullptr && config->GetDataBaseCount() == 2);
    // One case per file type: the network to export, the file name, and the start of the reason
    // that the library itself gives for the failure.
    struct Case {
        NetProtocol protocol;
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {NetProtocol::Can, "net.dbc", "ERROR: DBC file not saved: cannot write "},
        {NetProtocol::Lin, "net.ldf", "ERROR: LDF file not saved: cannot write "},
    };
    for (const Case& c : cases) {
        // With two networks loaded, one CAN and one LIN, the one at index 1 is the right one
        // whenever index 0 has the other protocol.
        INetDataBase* dataBase = config->GetDataBase(0)->GetProtocol() == c.protocol ? config->GetDataBase(0)
                                                                                     : config->GetDataBase(1);
        // The folder is not created anywhere in the test, so opening the file for writing fails
        // whatever the network holds.
        const QString path = Path(QStringLiteral("missing-folder/") + QLatin1String(c.name));
        // Both ways of exporting have to log the same two lines, so the check is shared and the
        // entry text tells which one failed. A failing check returns from the lambda only: the
        // test is marked as failed, but the caller carries on.
        const auto checkLines = [&](const TestLogCapture& log, const char* entry) {
            const QString what = QLatin1String(c.name) + QLatin1String(entry);
            // The count is checked first, since the lines below index entries 0 and 1. On a
            // mismatch the message shows every line that was logged.
            QVERIFY2(log.lines.size() == 2, qPrintable(what + ": " + log.lines.join(QLatin1Char('|'))));
            QCOMPARE(log.lines[0], QStringLiteral("Export failed: ") + path);
            QVERIFY2(log.lines[1].startsWith(QLatin1String(c.reason)) && log.lines[1].contains(path),
                qPrintable(what + ": " + log.lines[1]));
            QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Error, NanoLogger::Error}));
        };
        // From the network tree's menu.
        {
            // The braces end this capture before the dialog's own capture starts, so each way of
            // exporting is checked against its own lines.
            window->saveFileNames.enqueue(path);
            TestLogCapture log;
            QVERIFY(!window->ExportBusNetwork(dataBase));
            checkLines(log, " from the menu");
        }
        // From the export dialog.
        {
            KvoTestAccess::ExportDbcLdf(*window);
            DialogExportDbcLdf& dialog = KvoTestAccess::ExportDialog(*window);
            QTableWidget* table = dialog.Form().tableWidget_NetworkEntries;
            // Both networks come from DBC and LDF files, so both are listed and a row number
            // equals the index in the container. With an ARXML network left out of the table this
            // would no longer hold.
            const int row = dataBase == config->GetDataBase(0) ? 0 : 1;
            // The dialog exports a row only if it has both a tick and a path, so the two have to
            // be set before the click.
            RowBox(table, row)->setChecked(true);
            table->item(row, 2)->setText(path);
            TestLogCapture log;
            dialog.Form().pushButton_Export->click();
            checkLines(log, " from the dialog");
        }
        QVERIFY(!QFile::exists(path));
    }
}

// A network read from ARXML whose signal name begins with a digit is written
// with a valid DBC name; the export logs a warning that says so.
void BusExportTest::exportTellsOfNamesMadeValid()
{
    const QByteArray arxml = testfixtures::kArxmlCanWithABadDbcName;
    auto window = WindowOfOneNetwork(QStringLiteral("names.arxml"), arxml);
    QVERIFY(window != nullptr);
    INetConfig* config = window->GetNetConfig();
    // The text begins with a colon because it is joined to two different openings: the network's
    // name when a workspace is saved, and the output path when a DBC file is exported.
    const QString note = QStringLiteral(": the signal name \"1bit\" of message \"P\" is no DBC name: written as \"_1bit\"");
    // The workspace holds the network's DBC form: each save tells what it made up.
    for (const QString& name : {QStringLiteral("names.xzel"), QStringLiteral("again.xzel")}) {
        const QString workspace = Path(name);
        TestLogCapture log;
        QVERIFY(window->ExportAll(Bytes(workspace)));
        // The order matters here: the line about the finished workspace comes first and the
        // warning second, matching the Info and Warning levels below. The second save must warn
        // again, not just the first one that converts the network.
        QCOMPARE(log.lines, (QStringList{QStringLiteral("Exported All to ") + workspace,
                                         QStringLiteral("Warning: network \"Can\"") + note}));
        QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Info, NanoLogger::Warning}));
    }
    const QString output = Path(QStringLiteral("names.dbc"));
    window->saveFileNames.enqueue(output);
    TestLogCapture log;
    QVERIFY(window->ExportBusNetwork(config->GetDataBase(0)));
    // A single-network export logs no success line, so the warning is the only entry. It does not
    // make the export fail: the call still returns true.
    QCOMPARE(log.lines, QStringList{QStringLiteral("Warning: ") + output + note});
    QCOMPARE(log.levels, QList<NanoLogger::LogLevel>{NanoLogger::Warning});
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The name gets an underscore in front because a DBC name may not begin with a digit. The rest
    // is unchanged: 0|1 is start bit 0 with a length of one bit, @1 is little-endian byte order,
    // and + is unsigned.
    QVERIFY(written.readAll().contains(" SG_ _1bit : 0|1@1+"));
}

// An ARXML LIN cluster whose slave gives no NAD and no product id, and
// which has no schedule table: each workspace save, which stores the
// network's LDF form, and each LDF export tell what that form makes up,
// an export also after a workspace save converted the network before it.
void BusExportTest::ldfExportTellsWhatItMakesUp()
{
    // The cluster has one frame F with identifier 16, carrying an 8-bit signal in a PDU of one
    // byte. The slave's port Out sends it and the master's port In receives it. The gaps are
    // deliberate: adding a NAD, a product id or a schedule table here would remove the matching
    // warning expected below.
    const QByteArray arxml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-2-2.xsd\"><AR-PACKAGES>"
        "<AR-PACKAGE><SHORT-NAME>P</SHORT-NAME><ELEMENTS>"
        "<I-SIGNAL-I-PDU><SHORT-NAME>Pdu</SHORT-NAME><LENGTH>1</LENGTH><I-SIGNAL-TO-PDU-MAPPINGS>"
        "<I-SIGNAL-TO-I-PDU-MAPPING><SHORT-NAME>M</SHORT-NAME><I-SIGNAL-REF DEST=\"I-SIGNAL\">/P/Sig</I-SIGNAL-REF>"
        "<START-POSITION>0</START-POSITION></I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS></I-SIGNAL-I-PDU>"
        "<I-SIGNAL><SHORT-NAME>Sig</SHORT-NAME><LENGTH>8</LENGTH></I-SIGNAL>"
        "<LIN-UNCONDITIONAL-FRAME><SHORT-NAME>F</SHORT-NAME><FRAME-LENGTH>1</FRAME-LENGTH><PDU-TO-FRAME-MAPPINGS>"
        "<PDU-TO-FRAME-MAPPING><SHORT-NAME>FM</SHORT-NAME><PDU-REF DEST=\"I-SIGNAL-I-PDU\">/P/Pdu</PDU-REF>"
        "</PDU-TO-FRAME-MAPPING></PDU-TO-FRAME-MAPPINGS></LIN-UNCONDITIONAL-FRAME>"
        "<ECU-INSTANCE><SHORT-NAME>Master</SHORT-NAME><COMM-CONTROLLERS><LIN-MASTER><SHORT-NAME>C</SHORT-NAME>"
        "<LIN-MASTER-VARIANTS><LIN-MASTER-CONDITIONAL><PROTOCOL-VERSION>2.1</PROTOCOL-VERSION>"
        "<TIME-BASE>0.005</TIME-BASE><TIME-BASE-JITTER>0.0001</TIME-BASE-JITTER></LIN-MASTER-CONDITIONAL>"
        "</LIN-MASTER-VARIANTS></LIN-MASTER></COMM-CONTROLLERS><CONNECTORS><LIN-COMMUNICATION-CONNECTOR>"
        "<SHORT-NAME>Conn</SHORT-NAME><COMM-CONTROLLER-REF DEST=\"LIN-MASTER\">/P/Master/C</COMM-CONTROLLER-REF>"
        "<ECU-COMM-PORT-INSTANCES><FRAME-PORT><SHORT-NAME>In</SHORT-NAME>"
        "<COMMUNICATION-DIRECTION>IN</COMMUNICATION-DIRECTION></FRAME-PORT></ECU-COMM-PORT-INSTANCES>"
        "</LIN-COMMUNICATION-CONNECTOR></CONNECTORS></ECU-INSTANCE>"
        "<ECU-INSTANCE><SHORT-NAME>Slave</SHORT-NAME><COMM-CONTROLLERS><LIN-SLAVE><SHORT-NAME>C</SHORT-NAME>"
        "</LIN-SLAVE></COMM-CONTROLLERS><CONNECTORS><LIN-COMMUNICATION-CONNECTOR><SHORT-NAME>Conn</SHORT-NAME>"
        "<COMM-CONTROLLER-REF DEST=\"LIN-SLAVE\">/P/Slave/C</COMM-CONTROLLER-REF><ECU-COMM-PORT-INSTANCES>"
        "<FRAME-PORT><SHORT-NAME>Out</SHORT-NAME><COMMUNICATION-DIRECTION>OUT</COMMUNICATION-DIRECTION>"
        "</FRAME-PORT></ECU-COMM-PORT-INSTANCES></LIN-COMMUNICATION-CONNECTOR></CONNECTORS></ECU-INSTANCE>"
        "<LIN-CLUSTER><SHORT-NAME>Lin</SHORT-NAME><LIN-CLUSTER-VARIANTS><LIN-CLUSTER-CONDITIONAL>"
        "<BAUDRATE>19200</BAUDRATE><PROTOCOL-VERSION>2.1</PROTOCOL-VERSION><PHYSICAL-CHANNELS>"
        "<LIN-PHYSICAL-CHANNEL><SHORT-NAME>Ch</SHORT-NAME><COMM-CONNECTORS>"
        "<COMMUNICATION-CONNECTOR-REF-CONDITIONAL><COMMUNICATION-CONNECTOR-REF DEST=\"LIN-COMMUNICATION-CONNECTOR\">"
        "/P/Master/Conn</COMMUNICATION-CONNECTOR-REF></COMMUNICATION-CONNECTOR-REF-CONDITIONAL>"
        "<COMMUNICATION-CONNECTOR-REF-CONDITIONAL><COMMUNICATION-CONNECTOR-REF DEST=\"LIN-COMMUNICATION-CONNECTOR\">"
        "/P/Slave/Conn</COMMUNICATION-CONNECTOR-REF></COMMUNICATION-CONNECTOR-REF-CONDITIONAL></COMM-CONNECTORS>"
        "<FRAME-TRIGGERINGS><LIN-FRAME-TRIGGERING><SHORT-NAME>T</SHORT-NAME><FRAME-PORT-REFS>"
        "<FRAME-PORT-REF DEST=\"FRAME-PORT\">/P/Slave/Conn/Out</FRAME-PORT-REF>"
        "<FRAME-PORT-REF DEST=\"FRAME-PORT\">/P/Master/Conn/In</FRAME-PORT-REF></FRAME-PORT-REFS>"
        "<FRAME-REF DEST=\"LIN-UNCONDITIONAL-FRAME\">/P/F</FRAME-REF><IDENTIFIER>16</IDENTIFIER>"
        "</LIN-FRAME-TRIGGERING></FRAME-TRIGGERINGS><PDU-TRIGGERINGS><PDU-TRIGGERING><SHORT-NAME>PT</SHORT-NAME>"
        "<I-PDU-REF DEST=\"I-SIGNAL-I-PDU\">/P/Pdu</I-PDU-REF></PDU-TRIGGERING></PDU-TRIGGERINGS>"
        "</LIN-PHYSICAL-CHANNEL></PHYSICAL-CHANNELS></LIN-CLUSTER-CONDITIONAL></LIN-CLUSTER-VARIANTS>"
        "</LIN-CLUSTER></ELEMENTS></AR-PACKAGE></AR-PACKAGES></AUTOSAR>\n";
    auto window = WindowOfOneNetwork(QStringLiteral("lin.arxml"), arxml);
    QVERIFY(window != nullptr);
    INetConfig* config = window->GetNetConfig();
    // These are the lines in the order in which they must be logged, as the lists are compared
    // entry by entry. The LDF export logs them in just this form; a workspace save words the
    // opening differently.
    const QStringList madeUp = {
        QStringLiteral("WARNING. The network gives slave Slave no NAD: configured_NAD 0x01 is written."),
        QStringLiteral("WARNING. The network gives slave Slave no product id: product_id 0x0000, 0x0000 is written."),
        QStringLiteral("WARNING. The network gives no schedule table: Normal_Schedule, which sends each frame once, "
                       "is written."),
    };
    // The workspace holds the network's LDF form: the first save converts it.
    for (const QString& name : {QStringLiteral("lin.xzel"), QStringLiteral("again.xzel")}) {
        const QString workspace = Path(name);
        TestLogCapture log;
        QVERIFY(window->ExportAll(Bytes(workspace)));
        QStringList told = madeUp;
        // Only the opening is exchanged: "WARNING. The network gives no schedule table" becomes
        // "Warning: network "Lin": The network gives no schedule table". The replacement works on
        // a copy, since madeUp is needed unchanged in the next round and for the LDF exports.
        told.replaceInStrings(QRegularExpression(QStringLiteral("^WARNING\\. ")),
                              QStringLiteral("Warning: network \"Lin\": "));
        // As with a DBC form, the line about the finished workspace comes first, followed here by
        // three warnings, which gives the four levels below.
        QCOMPARE(log.lines, QStringList{QStringLiteral("Exported All to ") + workspace} + told);
        QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Info, NanoLogger::Warning,
                                                           NanoLogger::Warning, NanoLogger::Warning}));
        QFile stored(workspace);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The made-up value is really stored in the workspace: 1 here is the configured_NAD 0x01
        // that the warning announces.
        QVERIFY(stored.readAll().contains("<Configured_NAD>1</Configured_NAD>"));
    }
    // Two exports in a row show that the warnings are told again once the network's LDF form
    // exists, not only when it is first built.
    for (const QString& name : {QStringLiteral("first.ldf"), QStringLiteral("second.ldf")}) {
        const QString output = Path(name);
        window->saveFileNames.enqueue(output);
        TestLogCapture log;
        QVERIFY(window->ExportBusNetwork(config->GetDataBase(0)));
        // The lines appear as they stand in madeUp, without the output path that opens the warning
        // of a DBC export.
        QCOMPARE(log.lines, madeUp);
        QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Warning, NanoLogger::Warning,
                                                           NanoLogger::Warning}));
        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        // The file is opened without text mode, so its bytes arrive unconverted on every platform
        // and the CR LF line ends are part of what is checked.
        QVERIFY(text.contains("\t\tconfigured_NAD=0x01;\r\n\t\tproduct_id=0x0000, 0x0000;\r\n"));
        // The entry carries the PDU's name, Pdu, not the frame's name F. Its delay of 5 ms equals
        // the master's time base of 0.005 s.
        QVERIFY(text.contains("\tNormal_Schedule {\r\n\t\tPdu delay 5 ms;\r\n\t}\r\n"));
    }
}

void BusExportTest::dialogForm()
{
    DialogExportDbcLdf dialog;
    Ui::DialogExportDbcLdf& form = dialog.Form();
    QCOMPARE(dialog.objectName(), QStringLiteral("DialogExportDbcLdf"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export DBC/LDF"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    // The size is read before the dialog is first shown, so it is the one set by the form and not
    // one adjusted by the window system.
    QCOMPARE(dialog.size(), QSize(1024, 755));
    QCOMPARE(form.gridLayout->itemAtPosition(0, 0)->layout(), form.horizontalLayout);
    // The table gets five shares of the width to one for the button column, as far as their
    // minimum sizes allow.
    QCOMPARE(form.horizontalLayout->stretch(0), 5);
    QCOMPARE(form.horizontalLayout->stretch(1), 1);
    QTableWidget* table = form.tableWidget_NetworkEntries;
    QCOMPARE(form.horizontalLayout->itemAt(0)->widget(), table);
    QCOMPARE(form.horizontalLayout->itemAt(1)->layout(), form.verticalLayout);
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->minimumSize(), QSize(750, 600));
    QCOMPARE(table->styleSheet(), QStringLiteral("QTableWidget::item { padding: 0px 20px; border: 0; }"));
    QCOMPARE(table->horizontalHeader()->styleSheet(),
             QStringLiteral("QHeaderView::section { padding: 0 20px; border: 0; }"));
    QCOMPARE(table->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form.verticalLayout->spacing(), 15);
    // All four margins are read by one call, but only left and right are compared.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    form.verticalLayout->getContentsMargins(&left, &top, &right, &bottom);
    QCOMPARE(left, 20);
    QCOMPARE(right, 20);
    QCOMPARE(form.verticalLayout->count(), 3);
    // The spacer is the first of the three items and the one that expands vertically, so it takes
    // up spare height and pushes both buttons to the bottom. spacerItem() gives null for a widget
    // or a layout, hence the check before it is used.
    QSpacerItem* spacer = form.verticalLayout->itemAt(0)->spacerItem();
    QVERIFY(spacer != nullptr);
    QCOMPARE(spacer->sizeHint(), QSize(20, 40));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(form.verticalLayout->itemAt(1)->widget(), form.pushButton_Export);
    QCOMPARE(form.verticalLayout->itemAt(2)->widget(), form.pushButton_Cancel);
    QCOMPARE(form.pushButton_Export->text(), QStringLiteral("Export"));
    QCOMPARE(form.pushButton_Cancel->text(), QStringLiteral("Cancel"));

    // Filled: the header labels and the resize modes.
    FakeNetConfig config;
    config.AddDataBase("Body", NetProtocol::Can);
    dialog.FillNetworkTable(&config);
    // Filling the table also shows the dialog; there is no separate call for that.
    QVERIFY(dialog.isVisible());
    const QStringList labels{"Select", "Network", "File path", "Search"};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(table->horizontalHeaderItem(c)->text(), labels[c]);
    }
    QHeaderView* header = table->horizontalHeader();
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(2), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(3), QHeaderView::ResizeToContents);
    QCOMPARE(RowSearch(table, 0)->text(), QStringLiteral("..."));
    // A default QMargins is zero on all sides. Together with the centred alignment this keeps the
    // tick box in the middle of its cell.
    QCOMPARE(table->cellWidget(0, 0)->layout()->contentsMargins(), QMargins());
    QCOMPARE(table->cellWidget(0, 0)->layout()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QVERIFY(!RowBox(table, 0)->isChecked());
    // The container was declared after the dialog and is therefore destroyed before it, so the
    // dialog has to let go of it here.
    dialog.Release();

    // Nothing without a container.
    dialog.hide();
    // The dialog was hidden just before, so if it were visible now, only this call could have
    // shown it.
    dialog.FillNetworkTable(nullptr);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(table->rowCount(), 0);
}

void BusExportTest::dialogLeavesArxmlNetworksOut()
{
    FakeNetConfig config;
    // The ARXML network is added first on purpose: it takes index 0 in the container, so the row
    // number and the index of the remaining network differ.
    config.AddDataBase("Cluster", NetProtocol::Can)->fromArxml = true;
    config.AddDataBase("Body", NetProtocol::Can);
    DialogExportDbcLdf dialog;
    dialog.FillNetworkTable(&config);
    QTableWidget* table = dialog.Form().tableWidget_NetworkEntries;
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Body"));
    // The name cell stores the network's index in the container. Body is in row 0 but has index 1;
    // code that used the row number would reach Cluster instead. The suffix ull matches the type
    // that toULongLong returns, as QCOMPARE needs equal types.
    QCOMPARE(table->item(0, 1)->data(Qt::UserRole).toULongLong(), 1ull);
    QCOMPARE(table->item(0, 2)->text(), QString());
    QCOMPARE(dialog.Container(), &config);
}

void BusExportTest::dialogFailedLoadLeavesNoEmptyRow()
{
    auto window = MakeWindow();
    QFile bad(Path(QStringLiteral("broken.dbc")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The message line has letters where numbers belong and the last string is not closed, so the
    // load cannot produce a network.
    bad.write("VERSION \"1\"\nBO_ x y z\n\"unterminated\n");
    bad.close();
    INetConfig* config = window->GetNetConfig();
    QVERIFY(config != nullptr);
    config->LoadDbc(KVO_SAMPLE_DBC);
    config->LoadDbc(Bytes(bad.fileName()).c_str());
    // The failed file still counts as a file but adds no network: two files, one network. A table
    // built from the file count would therefore show an empty second row.
    QCOMPARE(config->GetDbcFileCount(), size_t(2));
    QCOMPARE(config->GetDataBaseCount(), size_t(1));

    KvoTestAccess::ExportDbcLdf(*window);
    DialogExportDbcLdf& dialog = KvoTestAccess::ExportDialog(*window);
    QTableWidget* table = dialog.Form().tableWidget_NetworkEntries;
    QCOMPARE(table->rowCount(), 1);
    RowBox(table, 0)->setChecked(true);
    const QString target = Path(QStringLiteral("written.dbc"));
    table->item(0, 2)->setText(target);
    TestLogCapture log;
    dialog.Form().pushButton_Export->click();
    QVERIFY(QFile::exists(target));
    // A successful export from the dialog logs nothing. It then empties the table, lets go of the
    // container and hides the dialog, as the next three checks show.
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(dialog.Container(), nullptr);
    QVERIFY(!dialog.isVisible());
}

void BusExportTest::dialogWritesTickedRowsWithPaths()
{
    auto window = MakeWindow();
    FakeNetConfig config;
    // The four networks cover the combinations: tick and path, tick without a path, path without a
    // tick, and tick and path with a save that fails.
    FakeNetDataBase* ticked = config.AddDataBase("Ticked", NetProtocol::Can);
    FakeNetDataBase* noPath = config.AddDataBase("NoPath", NetProtocol::Can);
    FakeNetDataBase* unticked = config.AddDataBase("Unticked", NetProtocol::Lin);
    FakeNetDataBase* failing = config.AddDataBase("Failing", NetProtocol::Lin);
    // Only this network is told to succeed; Failing keeps the fake's default result, and its error
    // line is expected below.
    ticked->saveResult = true;
    NetConfigInPlace inPlace(*window, &config);
    KvoTestAccess::ExportDbcLdf(*window);
    DialogExportDbcLdf& dialog = KvoTestAccess::ExportDialog(*window);
    QTableWidget* table = dialog.Form().tableWidget_NetworkEntries;
    QCOMPARE(table->rowCount(), 4);
    RowBox(table, 0)->setChecked(true);
    RowBox(table, 1)->setChecked(true);
    RowBox(table, 3)->setChecked(true);
    // A path typed into the cell counts like one chosen with "...".
    table->item(0, 2)->setText(Path(QStringLiteral("ticked.dbc")));
    table->item(2, 2)->setText(Path(QStringLiteral("unticked.ldf")));
    table->item(3, 2)->setText(Path(QStringLiteral("failing.ldf")));
    TestLogCapture log;
    dialog.Form().pushButton_Export->click();
    QCOMPARE(ticked->savedPaths, std::vector<std::string>{Bytes(Path(QStringLiteral("ticked.dbc")))});
    QVERIFY(noPath->savedPaths.empty());
    QVERIFY(unticked->savedPaths.empty());
    QCOMPARE(failing->savedPaths, std::vector<std::string>{Bytes(Path(QStringLiteral("failing.ldf")))});
    // There is exactly one line: the ticked row without a path is skipped silently, and the
    // unticked one is not tried.
    QCOMPARE(log.lines, QStringList{QStringLiteral("Export failed: ") + Path(QStringLiteral("failing.ldf"))});
    QCOMPARE(log.levels.front(), NanoLogger::Error);
    // The table is emptied although one of the saves failed, so a failed row has to be filled in
    // again from the start.
    QCOMPARE(table->rowCount(), 0);

    // A second click after the export has nothing to write.
    dialog.Form().pushButton_Export->click();
    QCOMPARE(ticked->savedPaths.size(), size_t(1));
}

void BusExportTest::dialogBrowse()
{
    auto window = MakeWindow();
    FakeNetConfig config;
    config.AddDataBase("Body", NetProtocol::Can);
    config.AddDataBase("Doors", NetProtocol::Lin);
    config.AddDataBase("Backbone", NetProtocol::Ethernet);
    NetConfigInPlace inPlace(*window, &config);
    KvoTestAccess::ExportDbcLdf(*window);
    QTableWidget* table = KvoTestAccess::ExportDialog(*window).Form().tableWidget_NetworkEntries;
    // The Ethernet network has a row too, although its browse button leads nowhere. Unlike ARXML
    // networks, it is not left out.
    QCOMPARE(table->rowCount(), 3);

    window->saveFileNames.enqueue(Path(QStringLiteral("body")));
    RowSearch(table, 0)->click();
    QCOMPARE(window->saveDialogTitle, QStringLiteral("Save file (DBC)"));
    // The browse button offers only the network's own file type. The .sdf choice of the tree's
    // menu is absent here, since a row stands for one network.
    QCOMPARE(window->saveDialogFilter, QStringLiteral("DBC files (*.dbc)"));
    // A name typed without an extension is completed from the filter here too: "body" becomes
    // "body.dbc" before it reaches the cell.
    QCOMPARE(table->item(0, 2)->text(), Path(QStringLiteral("body.dbc")));
    // A cancelled dialog leaves the cell as it was.
    RowSearch(table, 0)->click();
    QCOMPARE(table->item(0, 2)->text(), Path(QStringLiteral("body.dbc")));

    window->saveFileNames.enqueue(Path(QStringLiteral("doors.ldf")));
    RowSearch(table, 1)->click();
    QCOMPARE(window->saveDialogTitle, QStringLiteral("Save file (LDF)"));
    QCOMPARE(window->saveDialogFilter, QStringLiteral("LDF files (*.ldf)"));
    QCOMPARE(table->item(1, 2)->text(), Path(QStringLiteral("doors.ldf")));

    // Another protocol asks nothing.
    window->saveDialogTitle.clear();
    // With the title cleared and a name waiting, both traces of a dialog can be checked: a dialog
    // would set the title again and take the name from the queue.
    window->saveFileNames.enqueue(Path(QStringLiteral("unused")));
    RowSearch(table, 2)->click();
    QVERIFY(window->saveDialogTitle.isEmpty());
    QCOMPARE(window->saveFileNames.size(), 1);
    QCOMPARE(table->item(2, 2)->text(), QString());
}

void BusExportTest::dialogCancelAndCloseStartAfresh()
{
    FakeNetConfig config;
    config.AddDataBase("Body", NetProtocol::Can);
    config.AddDataBase("Doors", NetProtocol::Lin);
    DialogExportDbcLdf dialog;
    QTableWidget* table = dialog.Form().tableWidget_NetworkEntries;
    // Round 0 leaves with the Cancel button and round 1 by closing the window. Both have to clear
    // the dialog in the same way.
    for (int way = 0; way < 2; ++way) {
        dialog.FillNetworkTable(&config);
        // The tick goes into one row and the path into the other, so both kinds of input are there
        // to be forgotten, while neither row is complete enough to be exported.
        RowBox(table, 0)->setChecked(true);
        table->item(1, 2)->setText(QStringLiteral("/tmp/doors.ldf"));
        if (way == 0) {
            dialog.Form().pushButton_Cancel->click();
        } else {
            dialog.close();
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(dialog.Container(), nullptr);
        // An export without a container does nothing.
        dialog.Form().pushButton_Export->click();

        dialog.FillNetworkTable(&config);
        QCOMPARE(table->rowCount(), 2);
        // The same networks are listed again, but neither the tick of row 0 nor the path of row 1
        // may have survived.
        for (int row = 0; row < 2; ++row) {
            QVERIFY(!RowBox(table, row)->isChecked());
            QCOMPARE(table->item(row, 2)->text(), QString());
        }
        // Letting go and hiding brings the dialog back to its starting state, so the second round
        // does not begin with the rows of the first.
        dialog.Release();
        dialog.hide();
    }
    for (int i = 0; i < 2; ++i) {
        // The cast holds because this container was filled only through AddDataBase, which hands
        // out fakes. An empty list for both networks shows that neither leaving the dialog nor the
        // later Export click wrote anything.
        QVERIFY(static_cast<FakeNetDataBase*>(config.GetDataBase(size_t(i)))->savedPaths.empty());
    }
}

// In a build with widgets this macro creates a QApplication, which must exist before any window or
// dialog is made. The .moc file is included below because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(BusExportTest)
#include "BusExportTest.moc"
