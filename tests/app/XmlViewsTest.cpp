// The AUTOSAR View and the Extended View in the window, offscreen: the tab
// switch, the trees built from the session's document root over small ARXML
// and ODX fixtures, their detail tables, the expansion of references, the
// progress of a build and the icons setting; in the shown window, the parse
// of the views' files on a thread of its own with its cancel.
// Before any Qt header: the index names a member "slots".
#include "xml/ArxmlRefs.h"

#include "TestWindow.h"

#include "XmlDocumentRoot.h"
#include "views/ExpertTreeBuild.h"

#include "xml/NanoXML.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// For the documents that tests build by hand. Tree items point at elements of such a document, so
// it has to live as long as items or a build that use it.
struct DocumentDeleter {
    void operator()(NanoXML* element) const { DeleteNanoXML(element); }
};

// Several tests depend on details of this text: the second LONG-NAME, one reference that resolves
// and one that does not, a first COMPU-SCALE without SHORT-LABEL, and two packages whose names
// differ only in case. Tests also look items up by the first match in document order, so an
// element put in front of an existing one of the same tag can change what they find.
const char* const SystemArxml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\">"
    "<ADMIN-DATA><LANGUAGE>EN</LANGUAGE><SDGS><SDG/></SDGS></ADMIN-DATA>"
    "<AR-PACKAGES>"
    "<AR-PACKAGE><SHORT-NAME>Signals</SHORT-NAME><ELEMENTS>"
    "<I-SIGNAL><SHORT-NAME>Speed</SHORT-NAME><LONG-NAME><L-4>Vehicle speed</L-4></LONG-NAME>"
    "<LONG-NAME><L-4>Second</L-4></LONG-NAME><CATEGORY>VALUE</CATEGORY>"
    "<SYSTEM-SIGNAL-REF DEST=\"SYSTEM-SIGNAL\">/Signals/SpeedSys</SYSTEM-SIGNAL-REF>"
    "<UNKNOWN-REF DEST=\"SYSTEM-SIGNAL\">/Nowhere/Gone</UNKNOWN-REF></I-SIGNAL>"
    "<SYSTEM-SIGNAL><SHORT-NAME>SpeedSys</SHORT-NAME><DYNAMIC-LENGTH>false</DYNAMIC-LENGTH></SYSTEM-SIGNAL>"
    "</ELEMENTS></AR-PACKAGE>"
    "<AR-PACKAGE><SHORT-NAME>COMPUMETHODS</SHORT-NAME><ELEMENTS>"
    "<COMPU-METHOD><SHORT-NAME>Gear</SHORT-NAME><CATEGORY>TEXTTABLE</CATEGORY>"
    "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
    "<COMPU-SCALE><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>0</UPPER-LIMIT>"
    "<COMPU-CONST><VT>Park</VT></COMPU-CONST></COMPU-SCALE>"
    "<COMPU-SCALE><SHORT-LABEL>Drive</SHORT-LABEL><LOWER-LIMIT>1</LOWER-LIMIT><UPPER-LIMIT>1</UPPER-LIMIT>"
    "<COMPU-CONST><VT>Drive</VT></COMPU-CONST></COMPU-SCALE>"
    "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>"
    "</ELEMENTS></AR-PACKAGE>"
    "<AR-PACKAGE><SHORT-NAME>CompuMethods</SHORT-NAME><ELEMENTS>"
    "<COMPU-METHOD><SHORT-NAME>Other</SHORT-NAME>"
    "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE><LOWER-LIMIT>0</LOWER-LIMIT></COMPU-SCALE>"
    "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>"
    "</ELEMENTS></AR-PACKAGE>"
    "</AR-PACKAGES></AUTOSAR>\n";

// VERSION is the only attribute written here. extendedViewValues finds two rows for this element,
// the second being the source file recorded with it. The text is also written a second time as
// more.odx-d.
const char* const DiagOdx =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<ODX VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER><SHORT-NAME>DLC</SHORT-NAME><BASE-VARIANTS>"
    "<BASE-VARIANT><SHORT-NAME>Ecu</SHORT-NAME></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>\n";

// An ARXML document of count signals, each referring to its system signal.
std::string GeneratedArxml(int count)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\"><AR-PACKAGES>"
                       "<AR-PACKAGE><SHORT-NAME>Signals</SHORT-NAME><ELEMENTS>";
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        // Pass 0 writes the signal S0, its reference to /Signals/Sys0 and then the system signal
        // Sys0. Each reference stands before its target, so it can only be linked once the target
        // has been read as well. The names do not collide with Speed and SpeedSys of the fixture,
        // whose package has the same name.
        text += "<I-SIGNAL><SHORT-NAME>S" + number + "</SHORT-NAME><LENGTH>8</LENGTH>"
                "<SYSTEM-SIGNAL-REF DEST=\"SYSTEM-SIGNAL\">/Signals/Sys" + number + "</SYSTEM-SIGNAL-REF></I-SIGNAL>"
                "<SYSTEM-SIGNAL><SHORT-NAME>Sys" + number + "</SHORT-NAME></SYSTEM-SIGNAL>";
    }
    return text + "</ELEMENTS></AR-PACKAGE></AR-PACKAGES></AUTOSAR>\n";
}

// Every item of the tree, one line each: its depth and both texts.
QStringList Outline(const QTreeWidget* tree)
{
    QStringList lines;
    // A std::function, because the lambda has to call itself. Parents come before their children
    // and each line begins with the depth, so two equal lists mean trees of the same shape and not
    // just the same texts. An AUTOSAR item at the top gives a line that starts with "0 AUTOSAR|".
    const std::function<void(const QTreeWidgetItem*, int)> add = [&](const QTreeWidgetItem* item, int depth) {
        lines << QString::number(depth) + QLatin1Char(' ') + item->text(0) + QLatin1Char('|') + item->text(1);
        for (int i = 0; i < item->childCount(); ++i) {
            add(item->child(i), depth + 1);
        }
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        add(tree->topLevelItem(i), 0);
    }
    return lines;
}

// Runs the event loop until done holds or about a minute has passed.
bool Await(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asked once more after the loop, so a condition that came true during the last pass counts,
    // while one that ran out of time gives false and fails the caller's QVERIFY.
    return done();
}

// The first item with text 0 below item (item included), depth first.
QTreeWidgetItem* FindItem(QTreeWidgetItem* item, const QString& text)
{
    // The item is tested before its children, so the first match in document order wins. In the
    // Extended View text 0 is the tag, in the AUTOSAR View the label, so the same element is
    // looked up as "I-SIGNAL" in one and as "Speed" in the other.
    if (item->text(0) == text) {
        return item;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem* found = FindItem(item->child(i), text)) {
            return found;
        }
    }
    return nullptr;
}

QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* found = FindItem(tree->topLevelItem(i), text)) {
            return found;
        }
    }
    return nullptr;
}

QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        texts << item->child(i)->text(0);
    }
    return texts;
}

QStringList Row(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* cell = table->item(row, column);
        // A cell that was never set reads as an empty text. This lets compuMethodTable expect ""
        // for the scale that has no SHORT-LABEL.
        texts << (cell != nullptr ? cell->text() : QString());
    }
    return texts;
}

QStringList HeaderLabels(const QTableWidget* table)
{
    QStringList labels;
    for (int column = 0; column < table->columnCount(); ++column) {
        // Each column needs a header item of its own here, since its text is read without a null
        // check.
        labels << table->horizontalHeaderItem(column)->text();
    }
    return labels;
}

} // namespace

class XmlViewsTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(SetUpFolder()); }
    void cleanup() { TearDownFolder(); }
    void valuesBox_data();
    void valuesBox();
    void dtcTreeOnlyWhenModified();
    void netConfigWithoutContainer();
    void autosarViewShape();
    void autosarDetails();
    void compuMethodTable_data();
    void compuMethodTable();
    void extendedViewValues();
    void treeWithItemsIsNotRebuilt();
    void referencesExpandOnce();
    void iconsOff();
    void progressOfABuild();
    void buildInSlices();
    void chunksJoinInDocumentOrder();
    void sliceBuildEndsWithItsTree();
    void autosarBuildInSlices();
    void clearingDropsTheDocument();
    void backgroundParseGivesTheSameDocument();
    void windowTakesInputWhileTheViewsParse();
    void cancelledParseStartsAgain();
    void windowGoesWhileTheViewsParse();

private:
    // A window whose document root holds the ARXML and ODX fixtures.
    std::unique_ptr<TestWindow> WindowWithFixtures()
    {
        auto window = MakeWindow();
        const QString arxml = Path(QStringLiteral("system.arxml"));
        const QString odx = Path(QStringLiteral("diag.odx-d"));
        // The stream is a temporary, so the file is written out and closed at the end of the
        // statement. That matters because the window reads the file later, when a view is first
        // shown.
        std::ofstream(arxml.toStdString(), std::ios::binary) << SystemArxml;
        std::ofstream(odx.toStdString(), std::ios::binary) << DiagOdx;
        // The order of recording is the order in the document: the tests expect the ARXML group
        // before the ODX element below the root.
        KvoTestAccess::RecordDocument(*window, Bytes(arxml), XmlDocumentRoot::Kind::Arxml);
        KvoTestAccess::RecordDocument(*window, Bytes(odx), XmlDocumentRoot::Kind::Odx);
        return window;
    }
    // A generated document of about half a megabyte; returns its path.
    QString WriteGeneratedArxml()
    {
        const QString path = Path(QStringLiteral("generated.arxml"));
        // 3000 pairs make the builds and the background parse last long enough to be seen under
        // way. With far fewer, they may be over before a test has checked that they are running.
        std::ofstream(path.toStdString(), std::ios::binary) << GeneratedArxml(3000);
        return path;
    }
    // The trees of both views as a hidden window builds them at once.
    QPair<QStringList, QStringList> TreesBuiltAtOnce(const QString& generated)
    {
        auto window = WindowWithFixtures();
        KvoTestAccess::RecordDocument(*window, Bytes(generated), XmlDocumentRoot::Kind::Arxml);
        Ui::KVOClass& form = KvoTestAccess::Form(*window);
        KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
        KvoTestAccess::TabChanged(*window, KVO::TabExtended);
        // The Extended View may still be building in slices at this size, so its outline is read
        // only after the build has ended.
        Await([&]() { return !window->IsExpertBuildRunning(); });
        // Plain strings are returned, the AUTOSAR View first and the Extended View second, so they
        // stay usable after this window and its document are gone.
        return {Outline(form.treeWidget_Autosar), Outline(form.treeWidget_Extended)};
    }
    // A shown window with the fixtures and the generated document.
    std::unique_ptr<TestWindow> ShownWindowWithFiles(const QString& generated)
    {
        auto window = WindowWithFixtures();
        KvoTestAccess::RecordDocument(*window, Bytes(generated), XmlDocumentRoot::Kind::Arxml);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            // QVERIFY returns without a value and cannot be used in this function, so a null
            // pointer tells the caller, which checks it.
            return nullptr;
        }
        return window;
    }
};

void XmlViewsTest::valuesBox_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("findBarOpen");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("shownAfter");
    // The box starts shown and the find bar open, so it can only be the switch to the tab that
    // hides it.
    for (int tab : {0, 1, 3, 4}) {
        QTest::addRow("tab %d hides", tab) << tab << true << true << false;
    }
    QTest::newRow("tab 2 shows") << 2 << false << false << true;
    // Tab 5 is the only one in this table that looks at the find bar. With the bar open the box
    // appears; without it the box keeps the state it had, which takes two rows to show.
    QTest::newRow("tab 5 with the find bar shows") << 5 << true << false << true;
    QTest::newRow("tab 5 without the find bar leaves it shown") << 5 << false << true << true;
    QTest::newRow("tab 5 without the find bar leaves it hidden") << 5 << false << false << false;
}

void XmlViewsTest::valuesBox()
{
    QFETCH(int, tab);
    QFETCH(bool, findBarOpen);
    QFETCH(bool, shownBefore);
    QFETCH(bool, shownAfter);
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Whether the find bar is open is told by its button being hidden or not.
    form.pushButton_Find->setHidden(!findBarOpen);
    form.checkBox_FindValues->setHidden(!shownBefore);
    KvoTestAccess::TabChanged(*window, tab);
    // isHidden and not isVisible: the window is never shown here, so isVisible would be false for
    // each of its children.
    QCOMPARE(!form.checkBox_FindValues->isHidden(), shownAfter);
}

void XmlViewsTest::dtcTreeOnlyWhenModified()
{
    auto window = MakeWindow();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_DTCS;
    tree->clear();
    // The marker belongs to no library entry. It outlives a switch that leaves the tree alone and
    // vanishes in one that rebuilds it.
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("marker")}));
    KvoTestAccess::TabChanged(*window, KVO::TabDtc);
    QCOMPARE(tree->topLevelItemCount(), 1);
    KvoTestAccess::SetModified(*window, true);
    KvoTestAccess::TabChanged(*window, KVO::TabDtc);
    // Rebuilt from the empty library: the marker is gone.
    QCOMPARE(tree->topLevelItemCount(), 0);
}

void XmlViewsTest::netConfigWithoutContainer()
{
    auto window = MakeWindow();
    // The container is kept aside and put back before the last switch, which must then pass
    // without the error line.
    INetConfig* bound = window->GetNetConfig();
    KvoTestAccess::SetNetConfig(*window, nullptr);
    TestLogCapture log;
    KvoTestAccess::TabChanged(*window, KVO::TabNetConfig);
    KvoTestAccess::TabChanged(*window, KVO::TabNetConfig);
    KvoTestAccess::SetNetConfig(*window, bound);
    const QString line =
        QStringLiteral("ERROR: At least one of required libraries (DiagnoseLib or NetConfig) is not available!");
    // Two switches give two lines, so the error is reported each time and not just once.
    QCOMPARE(log.lines.count(line), 2);
    log.Clear();
    KvoTestAccess::TabChanged(*window, KVO::TabNetConfig);
    QCOMPARE(log.lines.count(line), 0);
}

void XmlViewsTest::autosarViewShape()
{
    auto window = WindowWithFixtures();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    QTreeWidget* tree = form.treeWidget_Autosar;
    // "Root" and "ARXML" have no item; the ODX document is left out.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* autosar = tree->topLevelItem(0);
    QCOMPARE(autosar->text(0), QStringLiteral("AUTOSAR"));
    // The containers AR-PACKAGES and ELEMENTS have no items, so the packages hang directly below
    // AUTOSAR and the signals directly below their package. The order is that of the file, and the
    // two names that differ only in case stay apart.
    QCOMPARE(ChildTexts(autosar), (QStringList{"Signals", "COMPUMETHODS", "CompuMethods"}));
    QCOMPARE(ChildTexts(autosar->child(0)), (QStringList{"Speed", "SpeedSys"}));
    // A resolved reference shows; an unresolved leaf reference and the plain leaves do not.
    QCOMPARE(ChildTexts(autosar->child(0)->child(0)), (QStringList{"/Signals/SpeedSys"}));
    // LANGUAGE, DLC and Ecu lie deeper inside skipped elements: skipping takes the whole subtree
    // and does not move its children up. The tag goes along as the message, so a failure names it.
    for (const char* absent : {"AR-PACKAGES", "ELEMENTS", "ADMIN-DATA", "LANGUAGE", "ODX", "DLC", "Ecu"}) {
        QVERIFY2(FindItem(tree, QString::fromLatin1(absent)) == nullptr, absent);
    }
    // The Extended View shows everything, the ODX document included.
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    QTreeWidget* extended = form.treeWidget_Extended;
    QCOMPARE(extended->topLevelItemCount(), 1);
    QCOMPARE(ChildTexts(extended->topLevelItem(0)), (QStringList{"ARXML", "ODX"}));
    for (const char* present : {"AR-PACKAGES", "ELEMENTS", "ADMIN-DATA", "LANGUAGE", "ODX", "BASE-VARIANT"}) {
        QVERIFY2(FindItem(extended, QString::fromLatin1(present)) != nullptr, present);
    }
}

void XmlViewsTest::autosarDetails()
{
    auto window = WindowWithFixtures();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    QTreeWidgetItem* speed = FindItem(form.treeWidget_Autosar, QStringLiteral("Speed"));
    QVERIFY(speed != nullptr);
    KvoTestAccess::AutosarCurrentChanged(*window, speed);
    QTableWidget* table = form.tableWidget_Autosar;
    QCOMPARE(HeaderLabels(table), (QStringList{"Property", "Value"}));
    // The unresolved reference has no link: a property; the resolved one is an item.
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(Row(table, 0), (QStringList{"SHORT-NAME", "Speed"}));
    QCOMPARE(Row(table, 1), (QStringList{"LONG-NAME", "Vehicle speed"}));
    QCOMPARE(Row(table, 2), (QStringList{"CATEGORY", "VALUE"}));
    QCOMPARE(Row(table, 3), (QStringList{"UNKNOWN-REF", "/Nowhere/Gone"}));
    QCOMPARE(form.lineEdit_FileInfoAutosar->text(), Path(QStringLiteral("system.arxml")));
    // The second table is for the values of a compu method; a signal must leave it hidden.
    QVERIFY(form.tableWidget_AutosarVT->isHidden());
}

void XmlViewsTest::compuMethodTable_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("filled");
    QTest::newRow("under COMPUMETHODS") << "Gear" << true;
    QTest::newRow("under CompuMethods") << "Other" << false;
}

void XmlViewsTest::compuMethodTable()
{
    QFETCH(QString, method);
    QFETCH(bool, filled);
    auto window = WindowWithFixtures();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    QTreeWidgetItem* item = FindItem(form.treeWidget_Autosar, method);
    QVERIFY(item != nullptr);
    KvoTestAccess::AutosarCurrentChanged(*window, item);
    QTableWidget* values = form.tableWidget_AutosarVT;
    QCOMPARE(!values->isHidden(), filled);
    if (!filled) {
        return;
    }
    // The first scale has no SHORT-LABEL and shows its tag, the second one shows its label.
    QCOMPARE(ChildTexts(item), (QStringList{"COMPU-SCALE", "Drive"}));
    // Columns appear in the order in which their names are first met, scale by scale. The first
    // scale brings the two limits and COMPU-CONST; SHORT-LABEL is new in the second scale and
    // therefore comes last, although it is the first child there.
    QCOMPARE(HeaderLabels(values), (QStringList{"LOWER-LIMIT", "UPPER-LIMIT", "COMPU-CONST", "SHORT-LABEL"}));
    QCOMPARE(values->rowCount(), 2);
    QCOMPARE(Row(values, 0), (QStringList{"0", "0", "Park", ""}));
    QCOMPARE(Row(values, 1), (QStringList{"1", "1", "Drive", "Drive"}));
}

void XmlViewsTest::extendedViewValues()
{
    auto window = WindowWithFixtures();
    // The setting must come before the switch to the tab, because the source file column is filled
    // while the tree is built.
    KvoTestAccess::SetShowSourceFiles(*window, true);
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    QTreeWidget* tree = form.treeWidget_Extended;
    QTreeWidgetItem* arxml = FindItem(tree, QStringLiteral("ARXML"));
    QVERIFY(arxml != nullptr);
    const NanoXML* group = KVO::GetItemElement(arxml);
    // The value of the group is the number of all elements below it, compared here with a fresh
    // count over the same element.
    QCOMPARE(arxml->text(1), QString::number(group->CountDescendants()));
    // One child lends its value: LONG-NAME shows its L-4.
    QTreeWidgetItem* longName = FindItem(tree, QStringLiteral("LONG-NAME"));
    QCOMPARE(longName->text(1), QStringLiteral("Vehicle speed"));
    QTreeWidgetItem* autosar = FindItem(tree, QStringLiteral("AUTOSAR"));
    // The tree shows the bare file name, whereas the attribute table and the file line further
    // down show the full path.
    QCOMPARE(autosar->text(2), QStringLiteral("system.arxml"));
    QTreeWidgetItem* odx = FindItem(tree, QStringLiteral("ODX"));
    QCOMPARE(odx->text(2), QStringLiteral("diag.odx-d"));

    KvoTestAccess::ExtendedCurrentChanged(*window, odx);
    QCOMPARE(form.lineEdit_xmlLocation->text(), QStringLiteral("/Root/ODX"));
    // One row for VERSION from the file and one for the source file attribute that was added when
    // the document was read in.
    QCOMPARE(form.tableWidget_Extended->rowCount(), 2);
    QCOMPARE(form.tableWidget_Extended->item(0, 0)->text(), QStringLiteral("VERSION"));
    QCOMPARE(form.tableWidget_Extended->item(1, 1)->text(), Path(QStringLiteral("diag.odx-d")));
    QCOMPARE(form.lineEdit_FileInfoExtended->text(), Path(QStringLiteral("diag.odx-d")));
}

void XmlViewsTest::treeWithItemsIsNotRebuilt()
{
    auto window = WindowWithFixtures();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    for (int tab : {KVO::TabAutosar, KVO::TabExtended}) {
        KvoTestAccess::TabChanged(*window, tab);
    }
    // The items themselves are remembered. A rebuild would replace them and also write a "Building
    // tree (" line, so the test looks for both signs.
    QTreeWidgetItem* autosar = form.treeWidget_Autosar->topLevelItem(0);
    QTreeWidgetItem* extended = form.treeWidget_Extended->topLevelItem(0);
    TestLogCapture log;
    for (int tab : {KVO::TabAutosar, KVO::TabExtended}) {
        KvoTestAccess::TabChanged(*window, tab);
    }
    QCOMPARE(form.treeWidget_Autosar->topLevelItem(0), autosar);
    QCOMPARE(form.treeWidget_Extended->topLevelItem(0), extended);
    QCOMPARE(log.Find(QStringLiteral("Building tree (")), -1);

    // A file loaded since then is parsed in and both trees are built anew.
    const QString more = Path(QStringLiteral("more.odx-d"));
    std::ofstream(more.toStdString(), std::ios::binary) << DiagOdx;
    KvoTestAccess::RecordDocument(*window, Bytes(more), XmlDocumentRoot::Kind::Odx);
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    QCOMPARE(ChildTexts(form.treeWidget_Extended->topLevelItem(0)), (QStringList{"ARXML", "ODX", "ODX"}));
    // The new file changes the document that both views show, so this one switch also empties the
    // AUTOSAR tree. It stays empty until its own tab is shown.
    QCOMPARE(form.treeWidget_Autosar->topLevelItemCount(), 0);
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    QCOMPARE(form.treeWidget_Autosar->topLevelItemCount(), 1);
}

void XmlViewsTest::referencesExpandOnce()
{
    auto window = WindowWithFixtures();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    QTreeWidgetItem* reference = FindItem(form.treeWidget_Extended, QStringLiteral("SYSTEM-SIGNAL-REF"));
    QVERIFY(reference != nullptr);
    QCOMPARE(reference->childCount(), 0);
    QCOMPARE(reference->text(1), QStringLiteral("/Signals/SpeedSys"));
    // The second double-click must find the target already in place and not add it again.
    for (int i = 0; i < 2; ++i) {
        KvoTestAccess::ExtendedDoubleClicked(*window, reference);
        QCOMPARE(ChildTexts(reference), (QStringList{"SYSTEM-SIGNAL"}));
    }
    QCOMPARE(reference->child(0)->text(1), QStringLiteral("SpeedSys"));
    // A non-reference only empties the table.
    QTreeWidgetItem* category = FindItem(form.treeWidget_Extended, QStringLiteral("CATEGORY"));
    KvoTestAccess::ExtendedDoubleClicked(*window, category);
    QCOMPARE(category->childCount(), 0);

    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    // In the AUTOSAR View the reference is labelled with its path and the item added below it with
    // the short name of the target, where the Extended View shows the tags.
    QTreeWidgetItem* autosarReference = FindItem(form.treeWidget_Autosar, QStringLiteral("/Signals/SpeedSys"));
    QVERIFY(autosarReference != nullptr);
    for (int i = 0; i < 2; ++i) {
        KvoTestAccess::AutosarDoubleClicked(*window, autosarReference);
        QCOMPARE(ChildTexts(autosarReference), (QStringList{"SpeedSys"}));
    }
}

void XmlViewsTest::iconsOff()
{
    for (bool icons : {true, false}) {
        // A new window for each pass, since the setting takes effect during the build and a tree
        // that has items is not built again.
        auto window = WindowWithFixtures();
        KvoTestAccess::SetShowIcons(*window, icons);
        Ui::KVOClass& form = KvoTestAccess::Form(*window);
        KvoTestAccess::TabChanged(*window, KVO::TabExtended);
        QTreeWidgetItem* unresolved = FindItem(form.treeWidget_Extended, QStringLiteral("UNKNOWN-REF"));
        QVERIFY(unresolved != nullptr);
        QCOMPARE(!unresolved->icon(0).isNull(), icons);
        // The setting governs the colours too: with icons off, an unresolved reference loses its
        // red value and the brush of its name along with the icon. A foreground that was never set
        // has the style NoBrush, not SolidPattern.
        QCOMPARE(unresolved->foreground(1).color() == Qt::red, icons);
        QCOMPARE(unresolved->foreground(0).style() == Qt::SolidPattern, icons);
        // The AUTOSAR View sets its icons whatever the setting.
        KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
        QVERIFY(!form.treeWidget_Autosar->topLevelItem(0)->icon(0).isNull());
    }
}

void XmlViewsTest::progressOfABuild()
{
    auto window = MakeWindow();
    std::unique_ptr<NanoXML, DocumentDeleter> document(CreateXmlDocument("Start", "", false));
    for (int i = 0; i < 2500; ++i) {
        document->AddChild("E", "");
    }
    QProgressBar* bar = KvoTestAccess::ProgressBar(*window);
    // valueChanged is emitted only when the value differs. Starting at 7 makes the reset to 0 show
    // up in the list.
    bar->setValue(7);
    QSignalSpy spy(bar, &QProgressBar::valueChanged);
    TestLogCapture log;
    window->StartExpertBuild(document.get(), nullptr);
    QList<int> values;
    for (const QList<QVariant>& call : spy) {
        values << call.at(0).toInt();
    }
    // Progress is told after each thousand elements: 1000 of 2500 is 40 percent, 2000 is 80, and
    // the end gives 100.
    QCOMPARE(values, (QList<int>{0, 40, 80, 100}));
    QCOMPARE(bar->value(), 100);
    QCOMPARE(window->ExpertBuildTotal(), uint64_t(2500));
    // The total counts the elements below the start element, the count also includes the start
    // element itself, hence one more.
    QCOMPARE(window->ExpertBuildCount(), uint64_t(2501));
    QVERIFY(log.Find(QStringLiteral("Building tree (2500 elements) from: ")) >= 0);
    // The document is declared after the window and is therefore freed first, so the items that
    // point into it have to go before that.
    KvoTestAccess::Form(*window).treeWidget_Extended->clear();
}

void XmlViewsTest::buildInSlices()
{
    // The build of the 2500-element document above, in slices of a thousand
    // elements: the window takes input between them, the counters and the
    // bar move as in one pass, and the tree appears whole at the end.
    auto window = MakeWindow();
    // With these values StartExpertBuild returns with the work still to be done, whereas the build
    // in progressOfABuild is complete on return. They have to be set before the build starts.
    KvoTestAccess::SetExpertSlicing(*window, 100, 0);
    std::unique_ptr<NanoXML, DocumentDeleter> document(CreateXmlDocument("Start", "", false));
    for (int i = 0; i < 2500; ++i) {
        // One element in the middle carries a text, so that value, position and element can be
        // checked after the slices have been put together.
        document->AddChild("E", i == 7 ? "seven" : "");
    }
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Extended;
    QProgressBar* bar = KvoTestAccess::ProgressBar(*window);
    bar->setValue(7);
    QSignalSpy spy(bar, &QProgressBar::valueChanged);
    TestLogCapture log;
    window->StartExpertBuild(document.get(), nullptr);
    QVERIFY(window->IsExpertBuildRunning());
    // Nothing joins the view while the build is under way; the tree must not be seen half built.
    QCOMPARE(tree->topLevelItemCount(), 0);
    QVERIFY(log.Find(QStringLiteral("Building tree (2500 elements) from: ")) >= 0);

    // The first slice runs from the event loop; an event that comes after it
    // is handled before the build ends. The cursor tells that work goes on.
    QCOMPARE(window->ExpertBuildCount(), uint64_t(0));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QVERIFY(window->IsExpertBuildRunning());
    // One pass of the event loop runs a slice of at least a thousand elements and leaves the rest
    // for later passes.
    QVERIFY(window->ExpertBuildCount() >= 1000);
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    uint64_t builtWhenHandled = 0;
    // The timer is queued after the first slice has run. A count between 1 and 2500 at the moment
    // it fires proves that an event was handled between two slices.
    QTimer::singleShot(0, [&]() { builtWhenHandled = window->ExpertBuildCount(); });
    // The limit of 100 passes ends the test with a failure, not a hang, if the build never
    // finishes.
    for (int slice = 0; slice < 100 && window->IsExpertBuildRunning(); ++slice) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QVERIFY(builtWhenHandled > 0 && builtWhenHandled < 2501);
    QVERIFY(!window->IsExpertBuildRunning());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* start = tree->topLevelItem(0);
    QCOMPARE(start->childCount(), 2500);
    QCOMPARE(start->child(7)->text(1), QStringLiteral("seven"));
    QCOMPARE(KVO::GetItemElement(start->child(7)), document->GetChildren()[7]);
    QCOMPARE(window->ExpertBuildCount(), uint64_t(2501));
    QList<int> values;
    for (const QList<QVariant>& call : spy) {
        values << call.at(0).toInt();
    }
    // The same steps as in the unsliced build: the slices must not add, drop or repeat a value.
    QCOMPARE(values, (QList<int>{0, 40, 80, 100}));

    // A build under way ends without its items when the tree is emptied.
    window->ClearDatabase();
    window->StartExpertBuild(document.get(), nullptr);
    QVERIFY(window->IsExpertBuildRunning());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Clearing the database must stop the build itself. It would otherwise go on with elements of
    // a document about to disappear.
    window->ClearDatabase();
    QVERIFY(!window->IsExpertBuildRunning());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // Further passes give a slice that might still be queued the chance to run. If it did, its
    // items would show in the empty tree.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCOMPARE(tree->topLevelItemCount(), 0);

    // A window that goes while a build runs takes the build's items with it.
    window->StartExpertBuild(document.get(), nullptr);
    window.reset();
    // The override cursor belongs to the application and not to the window, so one that is not
    // restored would outlast the window.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void XmlViewsTest::chunksJoinInDocumentOrder()
{
    // Levels of different sizes, an element with one child (whose value it
    // lends) and texts: built in steps of three elements, with subtrees of at
    // most four elements joining at once, the tree equals one built in a pass.
    std::unique_ptr<NanoXML, DocumentDeleter> document(CreateXmlDocument("Doc", "", false));
    // Element a of this level gets a + 1 children B, and B number b gets a - b children C. The
    // five subtrees hold 2, 4, 7, 11 and 16 elements: with a limit of four, the first two can join
    // in one piece and the others cannot. With Single, Only and Doc the document has 43 elements.
    for (int a = 0; a < 5; ++a) {
        NanoXML* level = document->AddChild("A", "");
        for (int b = 0; b <= a; ++b) {
            NanoXML* inner = level->AddChild("B", b == 1 ? "one" : "");
            for (int c = 0; c < a - b; ++c) {
                inner->AddChild("C", std::to_string(c).c_str());
            }
        }
    }
    // Single has no text and exactly one child, so its item must show "lent". The build thus needs
    // the child's value for the parent's row, even where a step ends between the two.
    document->AddChild("Single", "")->AddChild("Only", "lent");
    const std::function<void(QTreeWidgetItem*, int, QStringList&)> outline = [&](QTreeWidgetItem* item, int depth,
                                                                                 QStringList& lines) {
        // The address of the element is part of the line. Many items have the same texts, and only
        // the address tells whether each one is tied to the right element.
        lines << QString(depth * 2, QLatin1Char(' ')) + item->text(0) + QLatin1Char('|') + item->text(1) +
                     QLatin1Char('|') + QString::number(quintptr(KVO::GetItemElement(item)));
        for (int i = 0; i < item->childCount(); ++i) {
            outline(item->child(i), depth + 1, lines);
        }
    };
    const auto treeOutline = [&](QTreeWidget& tree) {
        QStringList lines;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            outline(tree.topLevelItem(i), 0, lines);
        }
        return lines;
    };
    ExpertLook look;
    // The builds below share this look through a pointer, so it is declared before them and
    // outlives them.
    look.showIcons = false;
    QTreeWidget whole;
    // A limit far above the 43 elements lets the whole tree join in one insertion, which gives the
    // reference the stepped build is compared with.
    ExpertTreeBuild once(&whole, nullptr, document.get(), &look, nullptr, 1000000);
    // Step returns true once the build is complete; with no practical limit on the elements one
    // call is enough.
    QVERIFY(once.Step(UINT64_MAX));
    const QStringList expected = treeOutline(whole);
    QCOMPARE(expected.size(), int(document->CountDescendants()) + 1);
    QVERIFY(expected.contains(QStringLiteral("  Single|lent|") +
                              QString::number(quintptr(document->GetChildren().back()))));

    QTreeWidget stepped;
    uint64_t told = 0;
    ExpertTreeBuild build(&stepped, nullptr, document.get(), &look, [&told](uint64_t built) { told = built; }, 4);
    int steps = 0;
    // Three elements a step means about fifteen steps for 43 elements. The cap of 1000 turns a
    // build that makes no progress into a failed check instead of an endless loop.
    while (!build.Step(3) && steps < 1000) {
        ++steps;
        // Subtrees too large for one insertion join the view before their children.
        QCOMPARE(stepped.topLevelItemCount(), 1);
    }
    QVERIFY(build.IsDone());
    QVERIFY(steps > 5);
    QCOMPARE(treeOutline(stepped), expected);
    // The last number reported includes the start element, 43 here, the same as the number of
    // lines.
    QCOMPARE(told, uint64_t(expected.size()));

    // Below an item of the view, as a reference's target is built.
    QTreeWidgetItem* holder = stepped.topLevelItem(0)->child(4);
    const int before = holder->childCount();
    // The third A with its seven elements is over the limit too, so the split into pieces is also
    // tested below an existing item.
    ExpertTreeBuild below(&stepped, holder, document->GetChildren()[2], &look, nullptr, 4);
    while (!below.Step(2)) {
    }
    QCOMPARE(holder->childCount(), before + 1);
    QCOMPARE(KVO::GetItemElement(holder->child(before)), document->GetChildren()[2]);

    // A build dropped half-way leaves what joined the view to the tree and
    // frees the rest.
    QTreeWidget dropped;
    {
        ExpertTreeBuild partial(&dropped, nullptr, document.get(), &look, nullptr, 4);
        // Twelve of the 43 elements are built when the scope ends and destroys the build. The
        // checks after it look at what the tree kept.
        QVERIFY(!partial.Step(12));
    }
    QCOMPARE(dropped.topLevelItemCount(), 1);
    // Doc has six children; fewer have joined, so the build really was dropped on the way. The
    // widget owns those items, and freeing them a second time from the build would corrupt it.
    QVERIFY(size_t(dropped.topLevelItem(0)->childCount()) < document->GetChildCount());
}

void XmlViewsTest::sliceBuildEndsWithItsTree()
{
    // Through the tab: the build in slices logs its time once its tree is
    // in place, and showing the tab again meanwhile starts no second build.
    auto window = WindowWithFixtures();
    // The small fixtures already exceed this value, so their build runs in slices as well.
    KvoTestAccess::SetExpertSlicing(*window, 10, 0);
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    TestLogCapture log;
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    QVERIFY(window->IsExpertBuildRunning());
    // The switch leaves no override cursor of its own behind. The busy cursor belongs to the
    // slices, which have not begun, since no events have been processed yet.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    // Two switches, one line: the tree is still empty at the second one, so it must be the running
    // build that prevents another start.
    QCOMPARE(log.lines.filter(QStringLiteral("Building tree (")).size(), 1);
    QCOMPARE(log.Find(QStringLiteral("Expert View build time: ")), -1);
    for (int i = 0; i < 100 && window->IsExpertBuildRunning(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QVERIFY(!window->IsExpertBuildRunning());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(log.Find(QStringLiteral("Expert View build time: ")) >= 0);
    QTreeWidget* tree = form.treeWidget_Extended;
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(ChildTexts(tree->topLevelItem(0)), (QStringList{"ARXML", "ODX"}));
    // The value lent by an only child has to come out the same when the build is cut into slices.
    QCOMPARE(FindItem(tree, QStringLiteral("LONG-NAME"))->text(1), QStringLiteral("Vehicle speed"));
}

void XmlViewsTest::autosarBuildInSlices()
{
    // A large document's AUTOSAR View is built in slices: the window takes
    // input between them, and the tree is the one a build at once makes.
    const QString generated = WriteGeneratedArxml();
    // The expected tree comes from another window, gone by now, so this one parses the files
    // itself.
    const QStringList expected = TreesBuiltAtOnce(generated).first;
    auto window = WindowWithFixtures();
    KvoTestAccess::RecordDocument(*window, Bytes(generated), XmlDocumentRoot::Kind::Arxml);
    KvoTestAccess::SetExpertSlicing(*window, 10, 0);
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Autosar;
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    QVERIFY(window->IsAutosarBuildRunning());
    QCOMPARE(tree->topLevelItemCount(), 0);
    // Shown again meanwhile, the tab starts no second build.
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    bool handled = false;
    // Queued behind the first slice, the timer notes whether the build is still running when it
    // fires. It would note false if the whole build went through in one go.
    QTimer::singleShot(0, [&]() { handled = window->IsAutosarBuildRunning(); });
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The limit is only there to end a build that never finishes; it is much higher than the
    // number of passes needed.
    for (int i = 0; i < 10000 && window->IsAutosarBuildRunning(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QVERIFY(handled);
    QVERIFY(!window->IsAutosarBuildRunning());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // The outline covers depth and both texts of each item, so a subtree lost, doubled or moved at
    // the border of two slices would show.
    QCOMPARE(Outline(tree), expected);

    // A build under way ends without its items when the database is cleared,
    // and a window that goes takes a build under way with it.
    tree->clear();
    // The tree was emptied just before, because a tree that has items is not built again. The
    // document is still there, so this switch starts a build without a new file.
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    QVERIFY(window->IsAutosarBuildRunning());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    window->ClearDatabase();
    QVERIFY(!window->IsAutosarBuildRunning());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(tree->topLevelItemCount(), 0);
    // A second window is needed for this part: the first one has just lost its document with the
    // database.
    auto second = WindowWithFixtures();
    KvoTestAccess::RecordDocument(*second, Bytes(generated), XmlDocumentRoot::Kind::Arxml);
    KvoTestAccess::SetExpertSlicing(*second, 10, 0);
    KvoTestAccess::TabChanged(*second, KVO::TabAutosar);
    QVERIFY(second->IsAutosarBuildRunning());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The window goes with slices still to come. None of them may run afterwards, and the busy
    // cursor has to be taken back.
    second.reset();
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void XmlViewsTest::clearingDropsTheDocument()
{
    auto window = WindowWithFixtures();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    KvoTestAccess::TabChanged(*window, KVO::TabAutosar);
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    QVERIFY(form.treeWidget_Autosar->topLevelItemCount() > 0);
    window->ClearDatabase();
    QCOMPARE(form.treeWidget_Autosar->topLevelItemCount(), 0);
    QCOMPARE(form.treeWidget_Extended->topLevelItemCount(), 0);
    // The table of source files is shared by the process and is emptied with the document, since
    // the indices held by the elements mean nothing without it.
    QCOMPARE(NanoXmlSourceFiles::Count(), size_t(0));
    KvoTestAccess::TabChanged(*window, KVO::TabExtended);
    // The recorded files are forgotten as well: showing the tab again must not parse them back in.
    QCOMPARE(form.treeWidget_Extended->topLevelItemCount(), 0);
}

void XmlViewsTest::backgroundParseGivesTheSameDocument()
{
    // A parse on its own thread, taken or cancelled and then done at once,
    // leaves the document and its reference index as a parse at once does.
    const std::string fixture = Bytes(Path(QStringLiteral("system.arxml")));
    std::ofstream(fixture, std::ios::binary) << SystemArxml;
    const std::string generated = Bytes(WriteGeneratedArxml());
    // The small file is read in at once and the large one after it, so the background parse
    // extends a document and an index that already have content. The checks sit in a lambda: a
    // failed one leaves only the lambda, and the test goes on although it is already marked as
    // failed.
    const auto fill = [&](XmlDocumentRoot& root, bool background, bool cancel) {
        root.RecordFile(fixture, XmlDocumentRoot::Kind::Arxml);
        root.Fill(true, {}, {}, nullptr);
        root.RecordFile(generated, XmlDocumentRoot::Kind::Arxml);
        if (background) {
            QVERIFY(root.StartBackgroundParse());
            QVERIFY(root.IsBackgroundParseRunning());
            // A second start is refused while the first parse is running.
            QVERIFY(!root.StartBackgroundParse());
            if (cancel) {
                root.CancelBackgroundParse();
                QVERIFY(!root.IsBackgroundParseRunning());
                // The cancelled parse is dropped before anything else is done. The file stays
                // pending, which is what allows the Fill below to parse it again from the start.
                QVERIFY(root.DropCancelledParse(true));
                QVERIFY(root.HasPendingFiles());
            }
        }
        std::string errors;
        // One file in each of the three ways: the small one was counted by the earlier Fill, and
        // the large one counts once, whether Fill parses it itself or takes over the result of the
        // thread.
        QCOMPARE(root.Fill(true, {}, {}, &errors), size_t(1));
        QCOMPARE(errors, std::string());
        QVERIFY(!root.HasPendingFiles());
        QVERIFY(!root.IsBackgroundParseRunning());
    };
    XmlDocumentRoot expected;
    fill(expected, false, false);
    // The text shows whether the elements are the same. The index is not part of it, so names,
    // references and unresolved ones are compared by their numbers below.
    const std::string expectedText = expected.GetRoot()->ToXmlString();
    for (const bool cancel : {false, true}) {
        const char* name = cancel ? "cancelled" : "taken";
        XmlDocumentRoot root;
        fill(root, true, cancel);
        QVERIFY2(root.GetRoot()->ToXmlString() == expectedText, name);
        QVERIFY2(root.GetRefs().GetCollectedNameCount() == expected.GetRefs().GetCollectedNameCount(), name);
        QVERIFY2(root.GetRefs().GetReferenceCount() == expected.GetRefs().GetReferenceCount(), name);
        QVERIFY2(root.GetRefs().GetUnresolved().size() == expected.GetRefs().GetUnresolved().size(), name);
        // The last reference of the index must have its link, so that equal numbers alone are not
        // taken for resolved references.
        const NanoXML* reference = root.GetRefs().GetReference(root.GetRefs().GetReferenceCount() - 1);
        QVERIFY2(reference->GetLink() != nullptr, name);
    }
    // A root that goes while its parse runs waits for the thread.
    XmlDocumentRoot going;
    going.RecordFile(generated, XmlDocumentRoot::Kind::Arxml);
    // The root is destroyed at the end of the function with the thread possibly still at work. Its
    // destructor has to wait for the thread, which would otherwise write into freed memory.
    QVERIFY(going.StartBackgroundParse());
}

void XmlViewsTest::windowTakesInputWhileTheViewsParse()
{
    const QString generated = WriteGeneratedArxml();
    const QPair<QStringList, QStringList> expected = TreesBuiltAtOnce(generated);
    auto window = ShownWindowWithFiles(generated);
    QVERIFY(window != nullptr);
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    XmlDocumentRoot* document = KvoTestAccess::DocumentRoot(*window);
    QProgressBar* bar = KvoTestAccess::ProgressBar(*window);

    // The switch returns at once; the parse runs on while the window takes
    // timers and the user's input, with a busy bar and a cancel button.
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QVERIFY(window->IsViewParseRunning());
    QCOMPARE(form.treeWidget_Extended->topLevelItemCount(), 0);
    // With a minimum and maximum of 0 a QProgressBar shows its busy animation, as no share of the
    // work is known yet.
    QCOMPARE(bar->maximum(), 0);
    QVERIFY(KvoTestAccess::CancelParseButton(*window)->isVisible());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY(document->IsBackgroundParseRunning());
    int ticksWhileParsing = 0;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, [&]() {
        // Only ticks during the parse count. A switch that blocked the event loop until the parse
        // had ended would leave the number at 0.
        if (window->IsViewParseRunning()) {
            ++ticksWhileParsing;
        }
    });
    timer.start();
    // A click on the AUTOSAR View's tab: that view is built when the parse ends.
    QTabBar* tabs = form.tabWidget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(KVO::TabAutosar).center());
    QCOMPARE(form.tabWidget->currentIndex(), int(KVO::TabAutosar));
    // Changing to the other view neither stops the parse nor waits for it, because both views are
    // built from the same document.
    QVERIFY(window->IsViewParseRunning());
    QVERIFY(Await([&]() { return !window->IsViewParseRunning(); }));
    timer.stop();
    QVERIFY(ticksWhileParsing > 0);
    // The usual range is back, so the percentages of a build can be shown again.
    QCOMPARE(bar->maximum(), 100);
    QVERIFY(!KvoTestAccess::CancelParseButton(*window)->isVisible());
    QCOMPARE(Outline(form.treeWidget_Autosar), expected.first);

    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    // The document is complete by now, so the second view goes straight to its build and needs no
    // parse.
    QVERIFY(!window->IsViewParseRunning());
    QVERIFY(Await([&]() { return !window->IsExpertBuildRunning(); }));
    QCOMPARE(Outline(form.treeWidget_Extended), expected.second);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void XmlViewsTest::cancelledParseStartsAgain()
{
    const QString generated = WriteGeneratedArxml();
    const QPair<QStringList, QStringList> expected = TreesBuiltAtOnce(generated);
    auto window = ShownWindowWithFiles(generated);
    QVERIFY(window != nullptr);
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    TestLogCapture log;
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QVERIFY(window->IsViewParseRunning());
    QTest::mouseClick(KvoTestAccess::CancelParseButton(*window), Qt::LeftButton);
    // The state changes with the click itself, before any further events are processed; the
    // cursor, the bar and the button are checked at the same moment.
    QVERIFY(!window->IsViewParseRunning());
    QVERIFY(log.Find(QStringLiteral("Parsing of the XML views' files cancelled")) >= 0);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(KvoTestAccess::ProgressBar(*window)->maximum(), 100);
    QVERIFY(!KvoTestAccess::CancelParseButton(*window)->isVisible());
    XmlDocumentRoot* document = KvoTestAccess::DocumentRoot(*window);
    // The files stay pending after a cancel, otherwise the views could not be filled later.
    QVERIFY(document->HasPendingFiles());
    // Nothing is built from a cancelled parse.
    for (int i = 0; i < 20; ++i) {
        // A late message from the stopped parse would arrive in these passes and could start a
        // build. The tree must stay empty and the files pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCOMPARE(form.treeWidget_Extended->topLevelItemCount(), 0);
    QVERIFY(document->HasPendingFiles());

    // A click on the tab that stays shown parses anew, and the views show
    // what a parse at once shows.
    QTabBar* tabs = form.tabWidget->tabBar();
    // The index does not change with this click, so the tab widget sends no currentChanged. The
    // window has to react to the click itself for the parse to start again.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(KVO::TabExtended).center());
    QCOMPARE(form.tabWidget->currentIndex(), int(KVO::TabExtended));
    QVERIFY(window->IsViewParseRunning());
    QVERIFY(Await([&]() { return !window->IsViewParseRunning(); }));
    QVERIFY(Await([&]() { return !window->IsExpertBuildRunning(); }));
    QCOMPARE(Outline(form.treeWidget_Extended), expected.second);
    // Another click on a tab that shows its tree changes nothing.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(KVO::TabExtended).center());
    // The same click is harmless once the tree is there: no file is pending and the tree has
    // items.
    QVERIFY(!window->IsViewParseRunning());
    QCOMPARE(Outline(form.treeWidget_Extended), expected.second);
    form.tabWidget->setCurrentIndex(KVO::TabAutosar);
    QVERIFY(Await([&]() { return !window->IsAutosarBuildRunning(); }));
    // The AUTOSAR View was never shown before the cancel; it too must come out of the repeated
    // parse complete.
    QCOMPARE(Outline(form.treeWidget_Autosar), expected.first);
}

void XmlViewsTest::windowGoesWhileTheViewsParse()
{
    // Closed, emptied or destroyed while the parse runs: the thread stops
    // with the window or its document, and nothing stays behind.
    const QString generated = WriteGeneratedArxml();
    // The name of the way is passed as the message of the checks, so a failure tells which of the
    // three it was.
    for (const char* way : {"close", "clear", "destroy"}) {
        auto window = ShownWindowWithFiles(generated);
        QVERIFY2(window != nullptr, way);
        KvoTestAccess::Form(*window).tabWidget->setCurrentIndex(KVO::TabExtended);
        QVERIFY2(window->IsViewParseRunning(), way);
        if (std::string(way) == "close") {
            // The window is closed but not destroyed, so the closing itself must have ended the
            // parse.
            QVERIFY2(window->close(), way);
            QVERIFY2(!window->IsViewParseRunning(), way);
        } else if (std::string(way) == "clear") {
            window->ClearDatabase();
            // Emptying the database gives up the whole document root together with the parse that
            // was filling it.
            QVERIFY2(KvoTestAccess::DocumentRoot(*window) == nullptr, way);
            QVERIFY2(!window->IsViewParseRunning(), way);
            QVERIFY2(QApplication::overrideCursor() == nullptr, way);
            QCOMPARE(KvoTestAccess::Form(*window).treeWidget_Extended->topLevelItemCount(), 0);
        }
        // For "destroy" this is the moment that counts, with the parse still running. In the other
        // two cases the parse has ended and this only removes the window.
        window.reset();
        QVERIFY2(QApplication::overrideCursor() == nullptr, way);
    }
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(XmlViewsTest)
#include "XmlViewsTest.moc"
