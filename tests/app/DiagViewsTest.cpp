// The diagnostic and trouble-code trees of the main window, the rebuild of
// the views, the settings that reach them, the item factories and the
// column headers.
#include "ConfigurationFile.h"
#include "FakeDiagnosticModel.h"
#include "TestWindow.h"

#include <QtTest>
#include <QtWidgets>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    // Atomic because the window's thread counts up while the read thread polls the value in
    // libraryReadKeepsTheWindowPainting.
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False lets the event travel on to the widget. Returning true would swallow the paint and
        // the bar would never be drawn.
        return false;
    }
};

// Waits (on a library read's thread) until done is set, at most five seconds.
void WaitFor(const std::function<bool()>& done)
{
    // 500 rounds of 10 ms give the five seconds. Running out of time is not reported: the function
    // just returns, so the caller has to check its condition again afterwards.
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The items of a tree, depth first, two blanks per level before the text of
// each column (empty trailing columns left out), joined by " | ".
QStringList Lines(QTreeWidgetItem* parent, int depth)
{
    QStringList lines;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* item = parent->child(i);
        QStringList columns;
        for (int column = 0; column < item->columnCount(); ++column) {
            columns << item->text(column);
        }
        // Stops at one column, so an item with no text at all still gives a line. Blanks between
        // filled columns stay, which keeps positions readable: "Wheel |  |  | lamp" says that two
        // columns before the last one are empty.
        while (columns.size() > 1 && columns.back().isEmpty()) {
            columns.removeLast();
        }
        lines << QString(depth * 2, QLatin1Char(' ')) + columns.join(QStringLiteral(" | "));
        // The children follow their parent directly, so the list reads like the fully expanded
        // tree.
        lines << Lines(item, depth + 1);
    }
    return lines;
}

QStringList Lines(QTreeWidget* tree)
{
    // The invisible root is the parent of the top-level items, so these come out at depth 0
    // without indentation.
    return Lines(tree->invisibleRootItem(), 0);
}

QStringList HeaderLabels(QTreeWidget* tree)
{
    QStringList labels;
    for (int column = 0; column < tree->columnCount(); ++column) {
        labels << tree->headerItem()->text(column);
    }
    return labels;
}

// Reads the first count columns, which may be fewer than the tree has. The header checks use this
// to leave out the last column of the parameter trees and the hidden source-file column.
QList<int> ColumnWidths(QTreeWidget* tree, int count)
{
    QList<int> widths;
    for (int column = 0; column < count; ++column) {
        widths << tree->columnWidth(column);
    }
    return widths;
}

// Every item below parent (the parent excluded), depth first.
QList<QTreeWidgetItem*> AllItems(QTreeWidgetItem* parent)
{
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < parent->childCount(); ++i) {
        // A parent comes before its children. rebuildShowsTheModel relies on this order: position
        // i in the list has to be the item that holds record number i.
        items << parent->child(i) << AllItems(parent->child(i));
    }
    return items;
}

// Looks at the top level only, because the match flags do not ask for a recursive search. Gives
// the first match, or null if there is none, so callers check the result before they use it.
QTreeWidgetItem* TopLevelItem(QTreeWidget* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace

// Most tests follow one pattern: make a window, fill a FakeDiagnoseLib, put it into the window
// with LibraryInPlace, build, then compare the trees as text. The order of the locals matters. The
// library is declared before the LibraryInPlace that takes its address, and the window before
// both, so they are destroyed in the opposite order.
class DiagViewsTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rebuildShowsTheModel();
    void workspaceModelAsReadAndBySid();
    void rebuildMakesNamesUnique();
    void rebuildWithoutLibrary();
    void modelWithoutEcus();
    void expertViewLineOnlyOnItsTab();
    void serviceIdsAndIconsSettings();
    void byteOrderSetting_data();
    void byteOrderSetting();
    void serviceSortingSetting();
    void troubleCodeTree();
    void troubleCodeNumbers_data();
    void troubleCodeNumbers();
    void itemFactories();
    void itemTexts_data();
    void itemTexts();
    void columnHeaders();
    void progressBar();
    void clearDatabaseEndsWithItsLine();
    void libraryReadKeepsTheWindowPainting();
    void libraryReadOfAHiddenWindow();

private:
    // Changes the configuration and nothing else. A window that is already open has to be told
    // with ApplySettings. The key must be a known one of the "Display" section, since the result
    // of the lookup is dereferenced directly.
    void SetDisplay(const char* key, const std::string& value)
    {
        config_->SetSetting(*ConfigurationFile::FindSettingInfo("Display", key), value);
    }
};

// Qt Test runs this before each test function and before each data row, so settings made by one
// row do not reach the next. If the check fails, the test function itself is not run.
void DiagViewsTest::init()
{
    QVERIFY(SetUpFolder());
}

// Runs after a failed test too, so the folder is taken down in either case.
void DiagViewsTest::cleanup()
{
    TearDownFolder();
}

// Covers the label forms in one small model: an ECU with a variant name, a base variant, a class
// without services, a service with an ID and one without.
void DiagViewsTest::rebuildShowsTheModel()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeDiagnoseLib library;
    FakeEcu* gateway = library.AddEcu(std::make_unique<FakeEcu>("Gateway", "GW_V2"));
    FakeFunctionalClass* identification = gateway->AddClass("Identification");
    FakeService* read = identification->AddService("ReadDataByIdentifier", 0x22);
    // A null entry in the service list has to be passed over: three services are added to this
    // class, but two lines are expected under it.
    identification->AddNullService();
    // An ID of 0 means that there is no number to show, so the expected line is the bare name and
    // not "00  Unknown".
    identification->AddService("Unknown", 0x00);
    gateway->AddClass("Empty");
    // For a base variant the label says so in brackets and leaves out the variant name, here
    // "BCM_1".
    library.AddEcu(std::make_unique<FakeEcu>("Body", "BCM_1", true));
    const LibraryInPlace inPlace(*window, &library);

    TestLogCapture log;
    window->RebuildViews();

    QTreeWidget* tree = form.treeWidget_Main;
    QCOMPARE(Lines(tree), (QStringList{"Gateway - GW_V2", "  Identification", "    22  ReadDataByIdentifier",
                              "    Unknown", "  Empty", "Body (Base variant)"}));
    // The parameters are sorted before the grouping is set. In the second call 0 stands for
    // services not grouped by ID and 1 for the byte order that belongs to the setting "0";
    // byteOrderSetting and serviceSortingSetting show the other values.
    QCOMPARE(library.calls, (std::vector<std::string>{"SortParams", "SetGroupingAndByteOrder 0 1"}));
    QVERIFY2(log.InOrder({"UDS View build time: ", "NetConfig View build time: "}), qPrintable(log.lines.join('\n')));
    // The expert view reports its time only while its tab is in front, which is not the case here.
    QCOMPARE(log.Find(QStringLiteral("Expert View build time: ")), -1);

    // Records in creation order, icons whatever "ShowIcons" says, all collapsed.
    const QList<QTreeWidgetItem*> items = AllItems(tree->invisibleRootItem());
    // One record per item, with none for the null service. A surplus record would shift the
    // numbers of the items behind it.
    QCOMPARE(window->MainTreeRecords().size(), size_t(items.size()));
    const char* const icons[] = {"ecu", "fc", "uds", "uds", "fc", "ecu"};
    for (int i = 0; i < items.size(); ++i) {
        // The item stores the index of its record, not a pointer. Six items in depth-first order
        // therefore carry 0 to 5.
        QCOMPARE(KVO::GetItemDataValue(items[i]), uint64_t(i));
        // QIcon has no comparison operator. Equal cache keys show that the item got a copy of the
        // very icon in the table.
        QCOMPARE(items[i]->icon(0).cacheKey(), window->TreeIcon(icons[i]).cacheKey());
        QVERIFY(!items[i]->isExpanded());
    }
    // The casts give both sides the interface type, because QCOMPARE wants two arguments of the
    // same type.
    QCOMPARE(KvoTestAccess::RecordOf(*window, items[0]).ecu, static_cast<IECU*>(gateway));
    QCOMPARE(KvoTestAccess::RecordOf(*window, items[1]).functionalClass,
        static_cast<IFunctionalClass*>(identification));
    QCOMPARE(KvoTestAccess::RecordOf(*window, items[2]).service, static_cast<IUDSService*>(read));
}

// Reads a workspace file through the window's own library instead of a fake, so it also covers the
// way from the file to the trees.
void DiagViewsTest::workspaceModelAsReadAndBySid()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->OpenFileList({QStringLiteral(QUARVEL_TEST_DATA_DIR "/app/diag-views.xzel")});
    // Without ECUs there is nothing to compare, so the test is skipped and does not fail.
    if (window->GetDiagnoseLib()->GetEcuCount() == 0) {
        QSKIP("this build of the library makes no diagnostic model from a workspace");
    }
    // Two variants of one ECU keep their name.
    QCOMPARE(Lines(form.treeWidget_Main),
        (QStringList{"Gateway (Base variant)", "  Identification", "    22  ReadIdentification",
            "    2E  WriteFingerprint", "  Sessions", "    10  DefaultSession", "    10  ExtendedSession",
            "    11  HardReset", "  Routines", "    31  CheckMemory", "    19  ReadDTCs", "    BA  VendorSpecific",
            "Gateway - GW_V2", "  Sessions", "    10  DefaultSession"}));

    window->ApplyServiceSorting(true);
    QCOMPARE(Lines(form.treeWidget_Main),
        (QStringList{"Gateway (Base variant)", "  10  Diagnostic Session Control", "    10  DefaultSession",
            "    10  ExtendedSession", "  11  ECU Reset", "    11  HardReset", "  19  Read DTC Information",
            "    19  ReadDTCs", "  22  Read Data By Identifier", "    22  0xF18C Serial", "    22  0xF190 VIN",
            "    22  0xF193 Hardware", "  2E  Write Data By Identifier", "    2E  0xF15A WriteFingerprint",
            "  31  Routine Control", "    31  0xFF00 Erase memory", "    31  0xFF01 Check memory",
            "  Unclassified services", "    BA  VendorSpecific", "Gateway - GW_V2",
            "  10  Diagnostic Session Control", "    10  DefaultSession"}));

    // Switching back has to restore the classes as read, so the grouping must not have lost them.
    window->ApplyServiceSorting(false);
    QCOMPARE(form.treeWidget_Main->topLevelItem(0)->child(0)->text(0), QStringLiteral("Identification"));
    // The variant is looked up by its label, because the base variant shares the name "Gateway"
    // and only the suffix tells them apart.
    QTreeWidgetItem* second = TopLevelItem(form.treeWidget_DTCS, QStringLiteral("Gateway - GW_V2"));
    QVERIFY(second != nullptr);
    // Columns six and seven are empty because this code lacks those flags; the column set is
    // shared by the whole tree. The description also shows that text outside ASCII survives the
    // way from the file.
    QCOMPARE(Lines(second, 0),
        QStringList{"B1000 | 0x9000 | B1000 | 3 | Temperatur \u00FCber 90 \u00B0C |  |  | lamp"});
}

// Equal names are told apart by a number in brackets, but variants of one ECU are not, since their
// variant name already separates them.
void DiagViewsTest::rebuildMakesNamesUnique()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeDiagnoseLib library;
    for (int i = 0; i < 3; ++i) {
        FakeEcu* ecu = library.AddEcu(std::make_unique<FakeEcu>("X"));
        FakeFunctionalClass* functionalClass = ecu->AddClass("Data");
        functionalClass->AddService("Read", 0x22);
        functionalClass->AddService("Read", 0x22);
        // Only the first "X" gets a second "Data". It is expected as "Data(2)" while the first one
        // keeps its plain name, although the other ECUs have a "Data" too: names have to be unique
        // among siblings, not across the tree.
        if (i == 0) {
            ecu->AddClass("Data");
        }
    }
    // The variants of one CANdela ECU share its name.
    for (const char* variant : {"V1", "V2", "V3"}) {
        library.AddEcu(std::make_unique<FakeEcu>("Brake", variant));
    }
    const LibraryInPlace inPlace(*window, &library);

    window->RebuildViews();

    QStringList ecus;
    for (int i = 0; i < form.treeWidget_Main->topLevelItemCount(); ++i) {
        ecus << form.treeWidget_Main->topLevelItem(i)->text(0);
    }
    // The numbers do not follow the position: the second "X" gets 3 and the third gets 2. Code
    // that looks up an ECU by such a label must not take the number for an index.
    QCOMPARE(ecus, (QStringList{"X", "X(3)", "X(2)", "Brake - V1", "Brake - V2", "Brake - V3"}));
    QCOMPARE(Lines(form.treeWidget_Main->topLevelItem(0), 0),
        (QStringList{"Data", "  22  Read", "  22  Read(2)", "Data(2)"}));
    // Indexes 3 to 5 are the three "Brake" variants, behind the three "X". Their long names must
    // have no number added either.
    for (size_t i = 3; i < 6; ++i) {
        QCOMPARE(std::string(library.GetEcu(i)->GetLongName()), std::string("Long Brake"));
    }
}

// Tells two cases apart: the full rebuild stops early and leaves the old trees alone, while a tree
// builder called directly clears its tree first.
void DiagViewsTest::rebuildWithoutLibrary()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->AddTopLevelItem(form.treeWidget_Main, "kept", "ecu", false);
    window->AddTopLevelItem(form.treeWidget_DTCS, "kept", "ecu", false);
    const LibraryInPlace inPlace(*window, nullptr);

    TestLogCapture log;
    window->RebuildViews();
    // The whole log is compared, so this also shows that no build time was reported and no builder
    // ran.
    QCOMPARE(log.lines, QStringList{"ERROR: DiagnoseLib.dll is required!"});
    QCOMPARE(log.levels.front(), NanoLogger::LogLevel::Error);
    QCOMPARE(Lines(form.treeWidget_Main), QStringList{"kept"});
    QCOMPARE(Lines(form.treeWidget_DTCS), QStringList{"kept"});

    // The tree builders alone leave empty trees.
    window->BuildUdsMainTree(false);
    window->BuildDtcTree();
    QCOMPARE(form.treeWidget_Main->topLevelItemCount(), 0);
    QCOMPARE(form.treeWidget_DTCS->topLevelItemCount(), 0);
    // The records go together with the items. Left behind, they would no longer match the numbers
    // that new items get.
    QVERIFY(window->MainTreeRecords().empty());
}

// A library without ECUs is a valid, empty model. Unlike with a missing library, the old items
// have to go from all three trees.
void DiagViewsTest::modelWithoutEcus()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->AddTopLevelItem(form.treeWidget_Main, "old", "ecu", false);
    window->AddTopLevelItem(form.treeWidget_DTCS, "old", "ecu", false);
    window->AddTopLevelItem(form.treeWidget_Extended, "old", "xml-tag", false);
    FakeDiagnoseLib library;
    const LibraryInPlace inPlace(*window, &library);

    TestLogCapture log;
    window->RebuildViews();
    QCOMPARE(form.treeWidget_Main->topLevelItemCount(), 0);
    QCOMPARE(form.treeWidget_DTCS->topLevelItemCount(), 0);
    QCOMPARE(form.treeWidget_Extended->topLevelItemCount(), 0);
    // The " DTCS: " lines are written per ECU, so none may appear, while the build time is still
    // reported.
    QCOMPARE(log.Find(QStringLiteral(" DTCS: ")), -1);
    QVERIFY(log.Find(QStringLiteral("UDS View build time: ")) >= 0);
}

void DiagViewsTest::expertViewLineOnlyOnItsTab()
{
    auto window = MakeWindow();
    FakeDiagnoseLib library;
    const LibraryInPlace inPlace(*window, &library);
    // The tab has to be in front before the rebuild, because the rebuild decides by the current
    // tab whether it reports the expert view.
    KvoTestAccess::Form(*window).tabWidget->setCurrentIndex(KVO::TabExtended);
    // Capturing starts after the tab switch, so the lines checked come from the rebuild alone.
    TestLogCapture log;
    window->RebuildViews();
    QVERIFY2(log.InOrder({"UDS View build time: ", "Expert View build time: ", "NetConfig View build time: "}),
        qPrintable(log.lines.join('\n')));
}

void DiagViewsTest::serviceIdsAndIconsSettings()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeDiagnoseLib library;
    library.AddEcu(std::make_unique<FakeEcu>("Engine"))->AddClass("Data")->AddService("ReadDataByIdentifier", 0x22);
    const LibraryInPlace inPlace(*window, &library);
    window->RebuildViews();
    QCOMPARE(Lines(form.treeWidget_Main), (QStringList{"Engine", "  Data", "    22  ReadDataByIdentifier"}));

    // Both settings wait for the next build; the main tree shows its icons anyway.
    SetDisplay("ShowServiceIDs", "0");
    SetDisplay("ShowIcons", "0");
    window->ApplySettings();
    QCOMPARE(Lines(form.treeWidget_Main), (QStringList{"Engine", "  Data", "    22  ReadDataByIdentifier"}));
    window->RebuildViews();
    QCOMPARE(Lines(form.treeWidget_Main), (QStringList{"Engine", "  Data", "    ReadDataByIdentifier"}));
    // The rebuild has just run with "ShowIcons" at 0, and the ECU still has its icon.
    QVERIFY(!form.treeWidget_Main->topLevelItem(0)->icon(0).isNull());
}

// Each row gives the text of the setting and the library calls it should cause. The library counts
// one higher than the setting: "0" becomes 1 and "1" becomes 2. An empty list stands for a value
// that changes nothing.
void DiagViewsTest::byteOrderSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("1 is Intel") << "1" << QStringList{"SetByteOrder 2", "SetGroupingAndByteOrder 0 2"};
    QTest::newRow("5 is ignored") << "5" << QStringList{};
    QTest::newRow("text is ignored") << "intel" << QStringList{};
    // A valid value, but the one the window already holds, so no call and no rebuild may follow.
    QTest::newRow("0 is the value held") << "0" << QStringList{};
}

void DiagViewsTest::byteOrderSetting()
{
    QFETCH(QString, value);
    QFETCH(QStringList, calls);
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeDiagnoseLib library;
    library.AddEcu(std::make_unique<FakeEcu>("Engine"));
    const LibraryInPlace inPlace(*window, &library);
    // A marker that a rebuild would remove. It tells "nothing happened" apart from "rebuilt with
    // the same result".
    window->AddTopLevelItem(form.treeWidget_Main, "before", "ecu", false);

    SetDisplay("ByteOrder", value.toStdString());
    window->ApplySettings();
    QStringList made;
    for (const std::string& call : library.calls) {
        made << QString::fromStdString(call);
    }
    QCOMPARE(made, calls);
    // With calls expected, the marker has given way to the model's ECU; without them it is still
    // there.
    QCOMPARE(Lines(form.treeWidget_Main), calls.isEmpty() ? QStringList{"before"} : QStringList{"Engine"});

    // Back to Motorola.
    if (!calls.isEmpty()) {
        library.calls.clear();
        SetDisplay("ByteOrder", "0");
        window->ApplySettings();
        QCOMPARE(library.calls, (std::vector<std::string>{"SetByteOrder 1", "SetGroupingAndByteOrder 0 1"}));
    }
}

void DiagViewsTest::serviceSortingSetting()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeDiagnoseLib library;
    library.AddEcu(std::make_unique<FakeEcu>("Engine"))->AddClass("Data")->AddService("Read", 0x22);
    const LibraryInPlace inPlace(*window, &library);
    window->RebuildViews();
    // The search works on the tab in front, so the main tree's tab is chosen first. A result has
    // to exist before the setting changes, or its removal could not be seen.
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    form.lineEdit_Find->setText(QStringLiteral("Engine"));
    KvoTestAccess::FindNext(*window);
    QCOMPARE(window->FindResults().size(), 1);
    // Forgets the calls of the first build, so what follows belongs to the setting.
    library.calls.clear();

    SetDisplay("ServiceSortingSID", "1");
    window->ApplySettings();
    QVERIFY(window->FindResults().isEmpty());
    QCOMPARE(window->FindPosition(), uint64_t(0));
    // A single call: grouping goes to 1 and the byte order is passed on unchanged as 1. There is
    // no "SetByteOrder", because that setting did not change.
    QCOMPARE(library.calls, std::vector<std::string>{"SetGroupingAndByteOrder 1 1"});
    // The fake only records the grouping call and does not regroup, so the class "Data" stays
    // where a real model would show a service ID.
    QCOMPARE(Lines(form.treeWidget_Main), (QStringList{"Engine", "  Data", "    22  Read"}));
    // A cursor set for the time of the build must be taken back, since Qt keeps override cursors
    // on a stack for the whole application.
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // The same value again builds nothing.
    library.calls.clear();
    window->ApplySettings();
    QVERIFY(library.calls.empty());
}

// Covers the table of trouble codes: the columns made from flags, the number format, the order
// before and after sorting, and the columns that outlive the model.
void DiagViewsTest::troubleCodeTree()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeDiagnoseLib library;
    library.AddEcu(std::make_unique<FakeEcu>("Quiet", "Q_1"));
    FakeEcu* engine = library.AddEcu(std::make_unique<FakeEcu>("Engine", "", true));
    FakeDTC* first = engine->AddDTC("P0100", 18, "P0100", 2, "Mass air flow");
    first->AddFlag("Confirmed", "yes");
    first->AddFlag("Pending", "no");
    FakeDTC* second = engine->AddDTC("P0200", 0x0200, "P0200", 1, "Injector");
    // The second code has its flags in the other order. Values must be placed by flag name, not by
    // position, or "maybe" would land under "Confirmed".
    second->AddFlag("Pending", "maybe");
    second->AddFlag("Confirmed", "no");
    // This flag has the name of a fixed column. It gets no column of its own: its value takes the
    // place of the numeric level, so the row shows "high" and not 1.
    second->AddFlag("Level", "high");
    FakeDTC* other = library.AddEcu(std::make_unique<FakeEcu>("Brakes"))->AddDTC("C0035", 0x35, "C0035", 0, "Wheel");
    other->AddFlag("Warning", "lamp");
    library.AddEcu(std::make_unique<FakeEcu>("Zeta"));
    const LibraryInPlace inPlace(*window, &library);

    TestLogCapture log;
    window->BuildDtcTree();

    QTreeWidget* tree = form.treeWidget_DTCS;
    // Five fixed columns, then one per flag name found in the whole model. "Confirmed" and
    // "Pending" occur on two codes but appear once, and "Warning" comes from another ECU.
    const QStringList labels{"Name", "DTC", "Display", "Level", "Description", "Confirmed", "Pending", "Warning"};
    QCOMPARE(HeaderLabels(tree), labels);
    QCOMPARE(window->DtcHeader().size(), size_t(labels.size()));
    // BuildDtcTree is called on its own, so the log holds one line per ECU and can be compared
    // whole. ECUs without codes are reported with 0.
    QCOMPARE(log.lines,
        (QStringList{"Quiet - Q_1 DTCS: 0", "Engine (Base variant) DTCS: 2", "Brakes DTCS: 1", "Zeta DTCS: 0"}));
    QTreeWidgetItem* quiet = TopLevelItem(tree, QStringLiteral("Quiet - Q_1"));
    QTreeWidgetItem* engineItem = TopLevelItem(tree, QStringLiteral("Engine (Base variant)"));
    QTreeWidgetItem* brakes = TopLevelItem(tree, QStringLiteral("Brakes"));
    QVERIFY(quiet != nullptr && engineItem != nullptr && brakes != nullptr);
    QCOMPARE(quiet->childCount(), 0);
    // Until the user sorts, the ECUs and their codes come in the library's
    // order (neither upwards nor downwards by name here).
    QCOMPARE(tree->indexOfTopLevelItem(quiet), 0);
    QCOMPARE(tree->indexOfTopLevelItem(engineItem), 1);
    QCOMPARE(tree->indexOfTopLevelItem(brakes), 2);
    QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Zeta"));
    // 18 is shown as 0x12, and 0x0200 loses its leading zero because the padding stops at two
    // digits.
    QCOMPARE(Lines(engineItem, 0), (QStringList{"P0100 | 0x12 | P0100 | 2 | Mass air flow | yes | no",
                                       "P0200 | 0x200 | P0200 | high | Injector | no | maybe"}));
    QCOMPARE(Lines(brakes, 0), (QStringList{"C0035 | 0x35 | C0035 | 0 | Wheel |  |  | lamp"}));
    for (QTreeWidgetItem* ecuItem : {quiet, engineItem, brakes}) {
        QCOMPARE(ecuItem->icon(0).cacheKey(), window->TreeIcon("ecu").cacheKey());
        // Trouble-code items carry no record index. The records belong to the main tree, and an
        // index here would point to a record of some other item.
        QVERIFY(ecuItem->data(0, Qt::UserRole).isNull());
    }
    QVERIFY(engineItem->isExpanded());
    QVERIFY(engineItem->child(0)->icon(0).isNull());
    QVERIFY(engineItem->child(0)->data(0, Qt::UserRole).isNull());
    QVERIFY(tree->isSortingEnabled());
    // A click on a title sorts, and a rebuild keeps the order the user chose.
    tree->sortByColumn(0, Qt::AscendingOrder);
    window->BuildDtcTree();
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Brakes"));
    QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("Quiet - Q_1"));
    QCOMPARE(tree->topLevelItem(3)->text(0), QStringLiteral("Zeta"));

    // The columns stay after the model is gone.
    FakeDiagnoseLib empty;
    KvoTestAccess::SetDiagnoseLib(*window, &empty);
    window->BuildDtcTree();
    QCOMPARE(tree->topLevelItemCount(), 0);
    // All eight labels remain, the three flag columns included, although no code uses them any
    // more.
    QCOMPARE(HeaderLabels(tree), labels);
}

// Hex numbers have at least two digits and grow as needed: 7 gives "0x07", 18 gives "0x12", and
// 0x9A0B1C keeps its six digits. In decimal there is neither prefix nor padding.
void DiagViewsTest::troubleCodeNumbers_data()
{
    QTest::addColumn<QString>("valuesInHex");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("18 in hex") << "1" << 18u << "0x12";
    QTest::newRow("18 in decimal") << "0" << 18u << "18";
    QTest::newRow("above 0xFF in hex") << "1" << 0x9A0B1Cu << "0x9A0B1C";
    QTest::newRow("empty setting is hex") << "" << 7u << "0x07";
}

void DiagViewsTest::troubleCodeNumbers()
{
    QFETCH(QString, valuesInHex);
    QFETCH(uint, code);
    QFETCH(QString, text);
    // Written before the window is made, so the value is in place from the start and no
    // ApplySettings is needed.
    SetDisplay("ValuesInHex", valuesInHex.toStdString());
    auto window = MakeWindow();
    FakeDiagnoseLib library;
    library.AddEcu(std::make_unique<FakeEcu>("Engine"))->AddDTC("Code", code);
    const LibraryInPlace inPlace(*window, &library);
    window->BuildDtcTree();
    QCOMPARE(KvoTestAccess::Form(*window).treeWidget_DTCS->topLevelItem(0)->child(0)->text(1), text);
}

// Follows the helpers that create items, and the way back from an item to its record, including
// items that have none.
void DiagViewsTest::itemFactories()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const std::vector<std::string> keys = KvoTestAccess::TreeIconKeys(*window);
    QCOMPARE(keys.size(), size_t(18));

    // An unknown key gives no icon and joins the table; an empty key changes nothing.
    QTreeWidgetItem* item = window->AddTopLevelItem(form.treeWidget_Main, "item", "no-such-icon", true);
    QVERIFY(item->icon(0).isNull());
    // Looking up the unknown key has added an entry, so 18 becomes 19. The later calls with "ecu"
    // and an empty key must leave it at 19.
    QCOMPARE(KvoTestAccess::TreeIconKeys(*window).size(), size_t(19));
    window->SetItemTextAndIcon(item, "item", "ecu", false);
    QVERIFY(!item->icon(0).isNull());
    // The text changes while the icon set one step before stays.
    window->SetItemTextAndIcon(item, "again", "", false);
    QCOMPARE(item->text(0), QStringLiteral("again"));
    QCOMPARE(item->icon(0).cacheKey(), window->TreeIcon("ecu").cacheKey());
    QCOMPARE(KvoTestAccess::TreeIconKeys(*window).size(), size_t(19));

    // The data convention and the record read back.
    QCOMPARE(KVO::GetItemDataValue(nullptr), uint64_t(0));
    item->setData(0, Qt::UserRole, QStringLiteral("text"));
    // Data that is no number reads as 0, as does a null item. But 0 is also the index of the first
    // record, so the value alone does not tell whether an item has one.
    QCOMPARE(KVO::GetItemDataValue(item), uint64_t(0));
    FakeEcu ecu("Engine");
    TwData record;
    record.ecu = &ecu;
    QTreeWidgetItem* top = window->AddTopLevelItemWithTwData(form.treeWidget_Main, record, "Engine", "ecu", false);
    QTreeWidgetItem* child = window->AddChildItemWithTwData(top, record, "Engine", "ecu", false);
    // Records count from 0 although "item" was added earlier: an item made without a record takes
    // no number.
    QCOMPARE(KVO::GetItemDataValue(top), uint64_t(0));
    QCOMPARE(KVO::GetItemDataValue(child), uint64_t(1));
    QCOMPARE(KvoTestAccess::RecordOf(*window, child).ecu, static_cast<IECU*>(&ecu));
    // The child still holds index 1, but the table is now empty. An index beyond the end has to
    // give a record of null pointers, not an access outside the table.
    window->MainTreeRecords().clear();
    const TwData none = KvoTestAccess::RecordOf(*window, child);
    QVERIFY(none.ecu == nullptr && none.functionalClass == nullptr && none.service == nullptr &&
            none.param == nullptr && none.vtabValue == nullptr);
    const TwData ofNull = KvoTestAccess::RecordOf(*window, nullptr);
    QVERIFY(ofNull.ecu == nullptr);
    // Made without a record, so its data stays null and is not set to 0, which would name the
    // first record.
    QTreeWidgetItem* plain = window->AddChildItem(top, "plain", "", false);
    QVERIFY(plain->data(0, Qt::UserRole).isNull());
    QCOMPARE(top->childCount(), 2);
}

// Bytes that form valid UTF-8 are read as such: C3 A4 is one letter. Others are read as
// Windows-1252: a lone B0 is no valid UTF-8 and becomes the degree sign.
void DiagViewsTest::itemTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("Engine") << QStringLiteral("Engine");
    QTest::newRow("UTF-8 from an ODX file") << QByteArray("Ger\xC3\xA4t") << QStringLiteral("Ger\u00E4t");
    // The literal is split because a hex escape takes all hex digits that follow; in one piece the
    // "C" would be read as part of the number.
    QTest::newRow("Windows-1252 from a CANdela file") << QByteArray("20 \xB0" "C") << QStringLiteral("20 \u00B0C");
    // 0x80 separates Windows-1252 from Latin-1: the first has the euro sign there, the second a
    // control character.
    QTest::newRow("Windows-1252 euro") << QByteArray("\x80 5") << QStringLiteral("\u20AC 5");
}

void DiagViewsTest::itemTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeDiagnoseLib library;
    FakeEcu* ecu = library.AddEcu(std::make_unique<FakeEcu>(bytes.toStdString()));
    // The same bytes serve as the name of the ECU, class, service, trouble code and flag, so a
    // place that skips the conversion shows up as a difference.
    ecu->AddClass(bytes.toStdString())->AddService(bytes.toStdString(), 0x10);
    ecu->AddDTC(bytes.toStdString(), 1, bytes.toStdString(), 0, bytes.toStdString())
        ->AddFlag(bytes.toStdString(), bytes.toStdString());
    const LibraryInPlace inPlace(*window, &library);
    window->RebuildViews();
    QCOMPARE(Lines(form.treeWidget_Main), (QStringList{text, "  " + text, "    10  " + text}));
    const QString code = form.treeWidget_DTCS->topLevelItem(0)->child(0)->text(0);
    QCOMPARE(code, text);
    QCOMPARE(form.treeWidget_DTCS->topLevelItem(0)->child(0)->text(4), text);
    // Column 5 is the first one behind the fixed columns, so it holds the flag's value, and its
    // header holds the flag's name. Both come from the library and need the conversion.
    QCOMPARE(form.treeWidget_DTCS->topLevelItem(0)->child(0)->text(5), text);
    QCOMPARE(form.treeWidget_DTCS->headerItem()->text(5), text);
}

void DiagViewsTest::columnHeaders()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const QStringList paramLabels{"Name", "Value", "Start bit[b]", "Len[b]", "Bit pos", "Byte pos", "Type",
        "Byte order", "Array"};
    for (QTreeWidget* tree : {form.treeWidget_Req, form.treeWidget_Pos, form.treeWidget_Neg}) {
        QCOMPARE(HeaderLabels(tree), paramLabels);
        QCOMPARE(ColumnWidths(tree, 8), (QList<int>{300, 50, 100, 50, 75, 75, 100, 100}));
    }
    QCOMPARE(HeaderLabels(form.treeWidget_DTCS), (QStringList{"Name", "DTC", "Display", "Level", "Description"}));
    QCOMPARE(ColumnWidths(form.treeWidget_DTCS, 5), (QList<int>{250, 100, 100, 50, 500}));
    QCOMPARE(HeaderLabels(form.treeWidget_Extended), (QStringList{"Name", "Value", "Source file"}));
    QCOMPARE(ColumnWidths(form.treeWidget_Extended, 2), (QList<int>{500, 500}));
    QVERIFY(!form.treeWidget_Extended->isHeaderHidden());
    // Hidden, not absent: the tree has three columns either way, and code that fills the third
    // need not ask for the setting.
    QVERIFY(form.treeWidget_Extended->isColumnHidden(2));
    QTableWidget* table = form.tableWidget_Extended;
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Nr"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
    QCOMPARE(table->columnWidth(0), 100);
    QCOMPARE(table->columnWidth(1), 380);

    // The source-file column follows the setting at the time the header is set up.
    window.reset();
    SetDisplay("ShowSourceFiles", "1");
    auto withSources = MakeWindow();
    QVERIFY(!KvoTestAccess::Form(*withSources).treeWidget_Extended->isColumnHidden(2));
}

void DiagViewsTest::progressBar()
{
    auto window = MakeWindow();
    QProgressBar* bar = KvoTestAccess::ProgressBar(*window);
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->maximumWidth(), 400);
    // The mask drops the vertical part of the alignment, which is not what is checked here.
    QCOMPARE(bar->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
    QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(window->statusBar()));

    // A build moves it to the end.
    FakeDiagnoseLib library;
    for (int i = 0; i < 4; ++i) {
        library.AddEcu(std::make_unique<FakeEcu>("E" + std::to_string(i)));
    }
    const LibraryInPlace inPlace(*window, &library);
    window->BuildUdsMainTree(false);
    // The bar stays at 100 after the build and does not go back to 0. ClearDatabase is what resets
    // it.
    QCOMPARE(bar->value(), 100);
}

// Everything is filled first, so each emptiness check below has something that had to be removed.
void DiagViewsTest::clearDatabaseEndsWithItsLine()
{
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->AddTopLevelItem(form.treeWidget_Main, "old", "ecu", false);
    window->AddTopLevelItem(form.treeWidget_DTCS, "old", "ecu", false);
    window->AddTopLevelItem(form.treeWidget_Autosar, "old", "xml-tag", false);
    form.tableWidget_Autosar->setRowCount(2);
    form.tableWidget_Autosar->setColumnCount(2);
    form.lineEdit_FileInfoAutosar->setText(QStringLiteral("info"));
    KvoTestAccess::ProgressBar(*window)->setValue(40);

    TestLogCapture log;
    window->ClearDatabase();
    QCOMPARE(log.lines.back(), QStringLiteral("Database cleaned"));
    QCOMPARE(log.levels.back(), NanoLogger::LogLevel::Notice);
    // The log view holds this line and nothing else, so it has to be emptied before the line is
    // written. The other way round, the message would be lost.
    QCOMPARE(form.textBrowser_Log->toPlainText(), QStringLiteral("Database cleaned"));
    QCOMPARE(form.treeWidget_Main->topLevelItemCount(), 0);
    QCOMPARE(form.treeWidget_DTCS->topLevelItemCount(), 0);
    QCOMPARE(form.treeWidget_Autosar->topLevelItemCount(), 0);
    QCOMPARE(form.tableWidget_Autosar->rowCount(), 0);
    QCOMPARE(form.tableWidget_Autosar->columnCount(), 0);
    QVERIFY(form.lineEdit_FileInfoAutosar->text().isEmpty());
    QCOMPARE(KvoTestAccess::ProgressBar(*window)->value(), 0);
}

// While a visible window waits for a library read, the read runs on a second thread and the
// window's thread goes on handling events.
void DiagViewsTest::libraryReadKeepsTheWindowPainting()
{
    auto window = ShownWindow();
    // A window that is not yet exposed gets no paint events, and the read would then wait out its
    // full time.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QProgressBar* bar = KvoTestAccess::ProgressBar(*window);
    // A value that is neither the minimum nor the maximum, to show afterwards that it was
    // restored.
    bar->setValue(30);
    PaintCounter counter;
    bar->installEventFilter(&counter);

    std::atomic<bool> handled{false};
    int maximumDuringRead = -1;
    bool visibleAfterClose = false;
    // A zero timer fires only when events are handled. Nothing handles them between here and
    // RunLibraryRead, so the function runs in the middle of the read.
    QTimer::singleShot(0, window.get(), [&]() {
        maximumDuringRead = bar->maximum();
        // The library is busy: closing has to wait.
        window->close();
        visibleAfterClose = window->isVisible();
        handled = true;
    });
    std::thread::id readThread;
    KvoTestAccess::RunLibraryRead(*window, [&]() {
        readThread = std::this_thread::get_id();
        // The read ends once both things have been seen: the timer function ran and the bar was
        // painted. If events were not handled, the wait would time out and the checks below would
        // fail, so the test cannot hang.
        WaitFor([&]() { return handled && counter.paints > 0; });
    });
    QVERIFY(handled);
    QVERIFY(readThread != std::this_thread::get_id());
    // With minimum and maximum both 0, Qt draws the bar as a moving busy sign. The old maximum and
    // value must be back afterwards.
    QCOMPARE(maximumDuringRead, 0);
    QVERIFY(visibleAfterClose);
    QVERIFY(counter.paints > 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 30);
    bar->removeEventFilter(&counter);
}

// A window that is not shown has nothing to keep painting, so the read runs directly on the
// calling thread. A default thread ID equals no running thread, so the comparison also fails if
// the read never ran.
void DiagViewsTest::libraryReadOfAHiddenWindow()
{
    auto window = MakeWindow();
    std::thread::id readThread;
    KvoTestAccess::RunLibraryRead(*window, [&]() { readThread = std::this_thread::get_id(); });
    QVERIFY(readThread == std::this_thread::get_id());
}

// Makes the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(DiagViewsTest)
#include "DiagViewsTest.moc"
