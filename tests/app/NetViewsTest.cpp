// The "NetConfig" tab of the window: the network tree as placed, the detail
// tables a click shows and the import of network description files.
#include "FakeNetModel.h"
#include "TestWindow.h"
#include "views/KvoTwItem.h"
#include "views/NetTreeRows.h"

#include "quarvel/INetConfigLdfFile.h"

#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <string>

namespace {

// Puts a network container of the test in place of the bound one.
class NetConfigInPlace {
public:
    // Takes over the window's container for the lifetime of the object. The bound container is
    // read in the initialiser list, before the body swaps it; read afterwards, it would be the
    // test's own. A null config is allowed and stands for "no container". The swap by itself does
    // not fill the tree, so each test calls BuildNetworkTree() next.
    NetConfigInPlace(KVO& window, INetConfig* config) : window_(window), bound_(window.GetNetConfig())
    {
        KvoTestAccess::SetNetConfig(window_, config);
    }
    ~NetConfigInPlace()
    {
        // The tree refers to the test's objects: it goes with them.
        window_.BuildNetworkTree();
        KvoTestAccess::SetNetConfig(window_, bound_);
    }
    // A copy would run the destructor's rebinding a second time, so copying is ruled out.
    NetConfigInPlace(const NetConfigInPlace&) = delete;
    NetConfigInPlace& operator=(const NetConfigInPlace&) = delete;

private:
    KVO& window_;
    INetConfig* bound_; // not owned
};

// The first item of that text, searched depth first below item.
QTreeWidgetItem* FindItem(QTreeWidgetItem* item, const QString& text)
{
    // The item itself counts as a match, and the first hit in tree order wins. A null item comes
    // back as null, so searches can be nested: FindItem(FindItem(root, "Dash"), "Tx Pdus") gives
    // null when there is no "Dash".
    if (item == nullptr || item->text(0) == text) {
        return item;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem* found = FindItem(item->child(i), text)) {
            return found;
        }
    }
    return nullptr;
}

// Texts of the direct children only, in tree order. A null item gives an empty list, so a FindItem
// that found nothing shows up as a failed comparison and not as a crash.
QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; item != nullptr && i < item->childCount(); ++i) {
        texts << item->child(i)->text(0);
    }
    return texts;
}

// Leaves out the state of the item itself and needs a non-null item. It also descends into
// collapsed children, because an item can keep its expanded state below a collapsed parent.
bool AnyExpandedBelow(const QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->isExpanded() || AnyExpandedBelow(item->child(i))) {
            return true;
        }
    }
    return false;
}

// Rows of a table, cells joined by " | ", "-" for an empty place.
QStringList Rows(const QTableWidget* table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            // item() is null where no cell was ever set. The "-" keeps such a place apart from a
            // cell that exists with an empty text.
            const QTableWidgetItem* item = table->item(r, c);
            cells << (item != nullptr ? item->text() : QStringLiteral("-"));
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// Each column needs a header item, since horizontalHeaderItem() is null for a column without one.
// A table with no columns gives an empty list.
QStringList Titles(const QTableWidget* table)
{
    QStringList titles;
    for (int c = 0; c < table->columnCount(); ++c) {
        titles << table->horizontalHeaderItem(c)->text();
    }
    return titles;
}

// Replaces an existing file but does not create folders, so the parent must be there. Without the
// Text flag the bytes reach the disk unchanged, which the Windows-1252 texts depend on. A short
// write counts as failure. The file is closed on return, so a loader called next sees the whole
// content.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A CAN network with three messages sent by Gateway (ids, sizes, a cycle-time
// attribute), signals with a value table and a cp1252 unit.
const QByteArray BodyDbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Gateway Dash\n\n"
                           "BO_ 291 Door: 8 Gateway\n"
                           " SG_ Lock : 12|4@1+ (0.1,-40) [0|1.5] \"\xB0" "C\" Dash\n"
                           " SG_ Open : 0|1@1+ (1,0) [0|1] \"\" Dash\n"
                           " SG_ Light : 8|4@1+ (1,0) [0|15] \"\" Dash\n\n"
                           "BO_ 5 Alarm: 2 Gateway\n"
                           " SG_ Siren : 0|8@1+ (1,0) [0|255] \"\" Dash\n\n"
                           "BO_ 1000 Trunk: 4 Gateway\n"
                           " SG_ Hatch : 0|8@1+ (1,0) [0|255] \"\" Dash\n\n"
                           "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
                           "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n"
                           "BA_ \"GenMsgCycleTime\" BO_ 291 20;\n"
                           "VAL_ 291 Open 0 \"Closed\" 1 \"Opened \xB0" "C\" ;\n";

} // namespace

// QtTest finds the tests as private slots and runs init() and cleanup() around each one, and
// around each data row. Every test makes its own window, so no tree, table or loaded network
// carries over. QObject has to stay the first base class, as moc requires.
class NetViewsTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    // A failed check here keeps the test function from running without its folder.
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }

    void noContainerNoRoot();
    void emptyContainerShowsTheRootExpanded();
    void builtTreeItems();
    void ldfDiagnosticFrames();
    void clicksFillTheTables();
    void groupTableFilledWithSortingOn();
    void cp1252TextsShowRight();

    void importThreeFilesInOrder();
    void importOutcomes_data();
    void importOutcomes();
    void importCancelled();
};

// The window starts with its own container, so null is put in its place before the build. Without
// a container there is not even a root item, unlike the case of a container that holds no
// networks.
void NetViewsTest::noContainerNoRoot()
{
    auto window = MakeWindow();
    NetConfigInPlace none(*window, nullptr);
    window->BuildNetworkTree();
    QCOMPARE(KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItemCount(), 0);
    QVERIFY(window->NetObjectRefs().empty());
}

void NetViewsTest::emptyContainerShowsTheRootExpanded()
{
    auto window = MakeWindow();
    // Makes sure the container comes from the library. Without it, the test would be looking at
    // the case of no container.
    QVERIFY(window->IsLibraryBound());
    window->BuildNetworkTree();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_NetCfg;
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("Networks"));
    QCOMPARE(root->childCount(), 0);
    QVERIFY(root->isExpanded());
    QCOMPARE(root->data(0, Qt::UserRole).toUInt(), 1u);
    // The root stands for no network object, so its index role is left unset. Readers of that role
    // have to check isValid() before using it as an index.
    QVERIFY(!root->data(0, Qt::UserRole + 1).isValid());
}

// Builds the tree from fakes, so names, order and object addresses are known exactly. Gateway only
// sends Door and Dash only receives it, so "Tx signals" and "Rx signals" each lead to one ECU.
void NetViewsTest::builtTreeItems()
{
    auto window = MakeWindow();
    FakeNetConfig config;
    FakeNetDataBase* net = config.AddDataBase("Body", NetProtocol::Can);
    FakeNetMessage* door = net->AddMessage("Door");
    net->AddSignal(door, "Lock", 12);
    net->AddSignal(door, "Open", 0);
    net->AddSignal(door, "Light", 8);
    FakeNetEcu* gateway = net->AddEcu("Gateway");
    gateway->AddTx(door);
    FakeNetEcu* dash = net->AddEcu("Dash");
    dash->AddRx(door);
    // Declared after the window and the fake container, so it is destroyed before them and its
    // destructor still finds both alive.
    NetConfigInPlace inPlace(*window, &config);
    window->BuildNetworkTree();

    QTreeWidgetItem* root = KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItem(0);
    QVERIFY(root->isExpanded());
    QVERIFY(!AnyExpandedBelow(root));
    QTreeWidgetItem* network = root->child(0);
    QCOMPARE(network->text(0), QStringLiteral("CAN: Body"));
    // In a CAN network the message group comes before the ECUs, which keep the order they were
    // added in. The LIN network in ldfDiagnosticFrames() has its ECUs first and the groups last.
    QCOMPARE(ChildTexts(network), (QStringList{"PDUs (all)", "Gateway", "Dash"}));
    // Signals below a message are ordered by the number given to AddSignal: Open 0, Light 8, Lock
    // 12. The Tx and Rx lists checked next keep the order of adding: Lock, Open, Light.
    QCOMPARE(ChildTexts(FindItem(root, "Signals")), (QStringList{"Signal: Open", "Signal: Light", "Signal: Lock"}));
    QCOMPARE(ChildTexts(FindItem(root, "Tx signals")), (QStringList{"Tx sig: Lock", "Tx sig: Open", "Tx sig: Light"}));
    QCOMPARE(ChildTexts(FindItem(root, "Rx signals")), (QStringList{"Rx sig: Lock", "Rx sig: Open", "Rx sig: Light"}));

    // The item data: kind as uint, indexes as qulonglong, the second only on "Rx signals".
    QTreeWidgetItem* rxSignals = FindItem(root, "Rx signals");
    // The stored type is checked apart from the value, because toUInt() and toULongLong() also
    // convert from other number types and would hide a change.
    QCOMPARE(rxSignals->data(0, Qt::UserRole).userType(), static_cast<int>(QMetaType::UInt));
    QCOMPARE(rxSignals->data(0, Qt::UserRole).toUInt(), 14u);
    QCOMPARE(rxSignals->data(0, Qt::UserRole + 1).userType(), static_cast<int>(QMetaType::ULongLong));
    const auto& refs = window->NetObjectRefs();
    // The roles hold positions in NetObjectRefs(), not pointers. "Rx signals" needs two of them,
    // the ECU first and the message second. The casts turn the fakes into the interface types that
    // the references are compared by.
    QVERIFY(refs[rxSignals->data(0, Qt::UserRole + 1).toULongLong()] == NetObjectRef(static_cast<INetEcu*>(dash)));
    QVERIFY(refs[rxSignals->data(0, Qt::UserRole + 2).toULongLong()] == NetObjectRef(static_cast<INetMessage*>(door)));
    QVERIFY(!FindItem(root, "Tx signals")->data(0, Qt::UserRole + 2).isValid());
    QVERIFY(!network->icon(0).isNull());
}

void NetViewsTest::ldfDiagnosticFrames()
{
    // The bound library's LDF file object as the container's current file;
    // its collections come from the bound container.
    auto window = MakeWindow();
    // Two sources meet in this test: networks and ECUs come from the fakes, the diagnostic frames
    // from this LDF file.
    INetConfigLdfFile* ldf = window->GetLdfFile();
    QVERIFY(ldf->Load(QUARVEL_TEST_DATA_DIR "/ldf/body.ldf"));
    FakeNetConfig config;
    config.currentLdfFile = ldf;
    config.collectionsFrom = window->GetNetConfig();
    FakeNetDataBase* lin = config.AddDataBase("Body", NetProtocol::Lin);
    lin->AddEcu("BCM", true, false);
    lin->AddEcu("DoorFL", false, true);
    config.AddDataBase("Chassis", NetProtocol::Can);
    NetConfigInPlace inPlace(*window, &config);
    window->BuildNetworkTree();
    window->BuildNetworkTree(); // the first build's collection is freed

    QTreeWidgetItem* root = KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItem(0);
    QCOMPARE(ChildTexts(root->child(0)), (QStringList{"BCM (Master)", "DoorFL", "PDUs (diagnostic)", "PDUs (all)"}));
    // The CAN network gets no diagnostic group although the container has a current LDF file: the
    // group belongs to the LIN network.
    QCOMPARE(ChildTexts(root->child(1)), QStringList{"PDUs (all)"});
    QTreeWidgetItem* frames = FindItem(root, "PDUs (diagnostic)");
    QCOMPARE(ChildTexts(frames), (QStringList{"MasterReq", "SlaveResp"}));
    QCOMPARE(frames->data(0, Qt::UserRole).toUInt(), 17u);
    QCOMPARE(frames->child(0)->data(0, Qt::UserRole).toUInt(), 16u);

    const Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::ClickNetworkItem(*window, frames);
    QCOMPARE(Titles(form.tableWidget_NetCfg), (QStringList{"Type", "Publishing Node", "Frame ID"}));
    // The collection orders its nodes by address: the names in any order.
    QStringList rows = Rows(form.tableWidget_NetCfg);
    QCOMPARE(rows.size(), 2);
    // Each node name is followed by a comma and a space, the last one too. Joined with " | " this
    // leaves two spaces before the bar.
    QCOMPARE(rows[0], QStringLiteral("Master | BCM,  | 60"));
    QVERIFY2(rows[1].startsWith(QStringLiteral("Slave | ")) && rows[1].endsWith(QStringLiteral(",  | 61")),
        qPrintable(rows[1]));
    // Cuts out the names: "Slave | " takes 8 characters in front and ",  | 61" takes 7 at the end.
    // What remains is split at ", " and sorted, so the comparison does not depend on the order of
    // the nodes.
    QStringList slaves = rows[1].mid(8, rows[1].size() - 8 - 7).split(QStringLiteral(", "));
    slaves.sort();
    // DoorFR and Seat are not among the fake ECUs, so the publishers must come from the LDF file
    // and not from the tree's network.
    QCOMPARE(slaves, (QStringList{"DoorFL", "DoorFR", "Seat"}));

    // Clicking a single frame reuses the same table, so the three group columns must give way to
    // the signal columns.
    KvoTestAccess::ClickNetworkItem(*window, frames->child(0));
    QCOMPARE(Titles(form.tableWidget_NetCfg), (QStringList{"name", "size(byte)", "startBit"}));
    QCOMPARE(form.tableWidget_NetCfg->rowCount(), 1); // the fixture's request has one signal
    QCOMPARE(form.tableWidget_NetCfg->item(0, 0)->text(), QStringLiteral("MasterReqB0"));
    QVERIFY(!(form.tableWidget_NetCfg->item(0, 0)->flags() & Qt::ItemIsEditable));
}

// All clicks share the same two tables, so each step also checks that nothing of the previous
// click is left. The order of the clicks matters for that reason.
void NetViewsTest::clicksFillTheTables()
{
    auto window = MakeWindow();
    const QString path = Path("Body.dbc");
    QVERIFY(WriteFile(path, BodyDbc));
    QCOMPARE(window->GetNetConfig()->LoadDbc(Bytes(path).c_str()), NetLoadResult::Ok);
    window->BuildNetworkTree();
    const Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Fetched after the build, since building replaces the items and older pointers would no
    // longer be valid.
    QTreeWidgetItem* root = form.treeWidget_NetCfg->topLevelItem(0);
    QTableWidget* table = form.tableWidget_NetCfg;
    QTableWidget* values = form.tableWidget_NetCfgVT;

    // A signal with a value table shows it; a message hides it again.
    KvoTestAccess::ClickNetworkItem(*window, FindItem(root, "Signal: Open"));
    QVERIFY(!values->isHidden());
    QCOMPARE(Titles(values), (QStringList{"Min value", "Max value", "Description"}));
    // A single value fills both range columns, so entry 0 reads "0 | 0". The literal is split
    // before "C" because C is a hex digit and would otherwise become part of the escape.
    QCOMPARE(Rows(values), (QStringList{"0 | 0 | Closed", QString::fromUtf8("1 | 1 | Opened \xC2\xB0" "C")}));
    KvoTestAccess::ClickNetworkItem(*window, FindItem(root, "Pdu: Door"));
    QVERIFY(values->isHidden());
    QCOMPARE(Titles(table), (QStringList{"Name", "Value"}));
    // The ID follows the display setting, so both forms are accepted: 291 is 1*256 + 2*16 + 3, or
    // 0x123.
    const bool hex = window->DisplaySettings().ValuesInHex;
    QVERIFY2(Rows(table).contains(hex ? QStringLiteral("ID | 0x123") : QStringLiteral("ID | 291")),
        qPrintable(Rows(table).join('\n')));
    QVERIFY(Rows(table).contains(QStringLiteral("Size | 8(byte)")));

    // The root empties the table and hides the value table.
    KvoTestAccess::ClickNetworkItem(*window, FindItem(root, "Signal: Open"));
    KvoTestAccess::ClickNetworkItem(*window, root);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 0);
    QVERIFY(values->isHidden());

    // An ECU that sends nothing: no rows, no columns.
    KvoTestAccess::ClickNetworkItem(*window, FindItem(FindItem(root, "Dash"), "Tx Pdus"));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->columnCount(), 0);

    // "Signals" comes sorted by its second column.
    KvoTestAccess::ClickNetworkItem(*window, FindItem(FindItem(root, "Pdu: Door"), "Signals"));
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);
    QStringList sorted;
    for (int r = 0; r < table->rowCount(); ++r) {
        sorted << table->item(r, 1)->text();
    }
    QStringList expected = sorted;
    // Sorting a copy by the items' own comparison must change nothing if the column is already in
    // order. The sort is stable, so texts that compare equal stay where they are and cannot fail
    // the test.
    std::stable_sort(expected.begin(), expected.end(), KvoTwItem::TextLess);
    QCOMPARE(sorted, expected);
}

// With sorting on, a QTableWidget moves a row as soon as its cell in the sort column is set, and
// cells written afterwards by row number land in another message's row. The test sets up that
// state and checks that each row still belongs together.
void NetViewsTest::groupTableFilledWithSortingOn()
{
    auto window = MakeWindow();
    const QString path = Path("Body.dbc");
    QVERIFY(WriteFile(path, BodyDbc));
    QCOMPARE(window->GetNetConfig()->LoadDbc(Bytes(path).c_str()), NetLoadResult::Ok);
    window->BuildNetworkTree();
    const Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidgetItem* root = form.treeWidget_NetCfg->topLevelItem(0);
    QTableWidget* table = form.tableWidget_NetCfg;

    // The user sorted some table by its first column, descending, before.
    KvoTestAccess::ClickNetworkItem(*window, FindItem(root, "Tx Pdus"));
    table->sortByColumn(0, Qt::DescendingOrder);
    KvoTestAccess::ClickNetworkItem(*window, FindItem(root, "PDUs (all)"));
    const QStringList titles = Titles(table);
    const int name = titles.indexOf(QStringLiteral("Name"));
    const int id = titles.indexOf(QStringLiteral("ID"));
    const int size = titles.indexOf(QStringLiteral("Size(byte)"));
    // Columns are looked up by title, so the test does not depend on their position. indexOf()
    // gives -1 for a missing title.
    QVERIFY(name >= 0 && id >= 0 && size >= 0);
    const bool hex = window->DisplaySettings().ValuesInHex;
    // Hex IDs are padded to two digits, so 5 becomes 0x05, while 1000 = 3*256 + 14*16 + 8 becomes
    // 0x3E8.
    const QMap<QString, QPair<QString, QString>> expected{{"Door", {hex ? "0x123" : "291", "8"}},
        {"Alarm", {hex ? "0x05" : "5", "2"}}, {"Trunk", {hex ? "0x3E8" : "1000", "4"}}};
    QCOMPARE(table->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        // The name selects the expected values, so a row with mixed cells fails wherever it
        // stands.
        const QString message = table->item(r, name)->text();
        QVERIFY2(expected.contains(message), qPrintable(message));
        QCOMPARE(table->item(r, id)->text(), expected[message].first);
        QCOMPARE(table->item(r, size)->text(), expected[message].second);
    }
    // The rows keep the network's order and the table still sorts on a click.
    QCOMPARE(table->item(0, name)->text(), QStringLiteral("Door"));
    QVERIFY(table->isSortingEnabled());
}

void NetViewsTest::cp1252TextsShowRight()
{
    auto window = MakeWindow();
    const QString path = Path("Body.dbc");
    QVERIFY(WriteFile(path, BodyDbc));
    QCOMPARE(window->GetNetConfig()->LoadDbc(Bytes(path).c_str()), NetLoadResult::Ok);
    window->BuildNetworkTree();
    const Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::ClickNetworkItem(*window, FindItem(form.treeWidget_NetCfg->topLevelItem(0), "Signal: Lock"));
    const QStringList rows = Rows(form.tableWidget_NetCfg);
    // Lock is declared with (0.1,-40) in BodyDbc: factor first, then offset.
    QVERIFY2(rows.contains(QStringLiteral("Factor | 0.1")), qPrintable(rows.join('\n')));
    QVERIFY2(rows.contains(QStringLiteral("Offset | -40")), qPrintable(rows.join('\n')));
    // A value-table text in Windows-1252.
    KvoTestAccess::ClickNetworkItem(*window, FindItem(form.treeWidget_NetCfg->topLevelItem(0), "Signal: Open"));
    // Row 1 is the second entry of the value table and column 2 its description. The single byte
    // B0 in the file has to arrive as the degree sign, which is C2 B0 in UTF-8.
    QCOMPARE(form.tableWidget_NetCfgVT->item(1, 2)->text(), QString::fromUtf8("Opened \xC2\xB0" "C"));
}

// One import of a good file, an unsupported one and another good file: the failure in the middle
// must neither stop the import nor disturb its neighbours. The upper-case ending of Body.DBC has
// to be recognised too.
void NetViewsTest::importThreeFilesInOrder()
{
    auto window = MakeWindow();
    QVERIFY(WriteFile(Path("Body.DBC"), BodyDbc));
    QVERIFY(WriteFile(Path("notes.txt"), "text"));
    QVERIFY(QFile::copy(QUARVEL_TEST_DATA_DIR "/ldf/body.ldf", Path("lin.ldf")));
    // Queues the answer to the next open dialog, so the import runs without a user.
    window->openFileNames.enqueue({Path("Body.DBC"), Path("notes.txt"), Path("lin.ldf")});
    int builds = 0;
    // Clearing a QTreeWidget resets its model, so counting resets counts the rebuilds.
    QObject::connect(KvoTestAccess::Form(*window).treeWidget_NetCfg->model(), &QAbstractItemModel::modelReset,
        [&builds]() { ++builds; });
    TestLogCapture log;
    KvoTestAccess::ImportBusConfiguration(*window);

    QCOMPARE(window->openDialogTitle, QStringLiteral("Open Bus Configuration"));
    QCOMPARE(window->openDialogFilters,
        (QStringList{"Bus Configuration Databases (*.dbc *.ldf *.arxml)", "DBC file (*.dbc)", "LDF file (*.ldf)",
            "ARXML file (*.arxml)", "All files (*)"}));
    // The expected text stops before the elapsed time, which differs from run to run; only the
    // "ms" at the end is checked further down. The wording is compared literally, spelling
    // included.
    const QString first = "Succesufuly opened DBC file: \"" + Path("Body.DBC") + "\" in  ";
    const QString second = "ERROR during opening TXT file: \"" + Path("notes.txt") + "\" Error code: 9";
    const QString third = "Succesufuly opened LDF file: \"" + Path("lin.ldf") + "\" in  ";
    QVERIFY2(log.InOrder({first, second, third}), qPrintable(log.lines.join('\n')));
    QVERIFY(log.lines[log.Find(first)].endsWith(QStringLiteral("ms")));
    QCOMPARE(log.levels[log.Find(first)], NanoLogger::Info);
    QCOMPARE(log.levels[log.Find(second)], NanoLogger::Error);
    // A failure takes two lines, both at error level: the outcome with its code, then the reason.
    QCOMPARE(log.levels[log.Find(second) + 1], NanoLogger::Error);
    // The reason is that file's own, not the log of the file read before it.
    QCOMPARE(log.lines[log.Find(second) + 1],
        QStringLiteral("Not read, not a DBC, LDF or ARXML file by its ending: ") + Path("notes.txt"));
    // One rebuild, after the last file, holding both networks.
    QCOMPARE(builds, 1);
    QTreeWidgetItem* root = KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItem(0);
    // The text file adds no network, and the other two appear in the order in which they were
    // chosen.
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->text(0), QStringLiteral("CAN: Body"));
    QVERIFY(root->child(1)->text(0).startsWith(QStringLiteral("LIN: ")));
    // The action lists nothing as loaded.
    QVERIFY(window->GetLoadedFiles().empty());
}

// Each row is one run of importOutcomes(), which QtTest pairs with this function by name. In
// "line", %1 stands for the full path of the file, and "networks" is the number of networks in the
// tree afterwards.
void NetViewsTest::importOutcomes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("networks");
    // The added line sets an attribute that was never defined. The load reports error 1, yet the
    // network it has read stays in the tree.
    QTest::newRow("unresolved reference") << "Body.dbc" << (BodyDbc + "BA_ \"Undefined\" 5;\n")
                                          << "ERROR during opening DBC file: \"%1\" Error code: 1" << 1;
    // The ending is whatever follows the last dot of the whole path, in upper case. Here that dot
    // is in the folder name, which gives "2/README". The content is a valid DBC text, so the
    // ending alone decides.
    QTest::newRow("dot in a folder name") << "v1.2/readme" << BodyDbc
                                          << "ERROR during opening 2/README file: \"%1\" Error code: 9" << 0;
    // The path has to survive the way to the loader and into the log with its non-ASCII letter
    // intact.
    QTest::newRow("non-ASCII name") << QString::fromUtf8("Motor_\xC3\x96l.dbc") << BodyDbc
                                    << "Succesufuly opened DBC file: \"%1\" in  " << 1;
    // An ending that merely starts with "arxml" must not be taken for one.
    QTest::newRow("arxml ending is exact") << "body.arxmlx" << QByteArray("<AUTOSAR/>")
                                           << "ERROR during opening ARXMLX file: \"%1\" Error code: 9" << 0;
}

void NetViewsTest::importOutcomes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    QFETCH(int, networks);
    auto window = MakeWindow();
    // WriteFile() creates no folders, and the row with "v1.2/readme" needs one. For a folder that
    // already exists mkpath() simply succeeds.
    QVERIFY(QDir(Path(QString())).mkpath(QFileInfo(Path(name)).path()));
    QVERIFY(WriteFile(Path(name), content));
    window->openFileNames.enqueue({Path(name)});
    TestLogCapture log;
    KvoTestAccess::ImportBusConfiguration(*window);
    QVERIFY2(log.Find(line.arg(Path(name))) >= 0, qPrintable(log.lines.join('\n')));
    // The root item is there even without networks, so its child count can be read in the rows
    // that expect 0.
    QCOMPARE(KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItem(0)->childCount(), networks);
}

void NetViewsTest::importCancelled()
{
    // Nothing is queued in openFileNames, so the dialog returns no files, as if it had been
    // cancelled.
    auto window = MakeWindow();
    window->BuildNetworkTree();
    QTreeWidgetItem* root = KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItem(0);
    TestLogCapture log;
    KvoTestAccess::ImportBusConfiguration(*window);
    QCOMPARE(window->openDialogTitle, QStringLiteral("Open Bus Configuration"));
    QVERIFY(log.lines.isEmpty());
    // A rebuild would have replaced the root item, so finding the same pointer shows that the tree
    // was left alone.
    QCOMPARE(KvoTestAccess::Form(*window).treeWidget_NetCfg->topLevelItem(0), root);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(NetViewsTest)
#include "NetViewsTest.moc"
