// The main window's actions, key handling, view set-up and context menus.
#include "ConfigurationFile.h"
#include "FakeDiagnosticModel.h"
#include "TestWindow.h"

#include "quarvel/INetDataBase.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Exercises the main window by triggering its actions and menus and then reading what the window
// recorded. The tests reach private members through KvoTestAccess. Answers, file names and menu
// choices are placed in the window before the trigger, because no user is there to give them;
// shownMessageBoxes and shownMenus are read afterwards. Most menu tests add tree items, turn their
// position into a point and ask for the menu at that point, so the tree must be laid out and the
// right tab current first.
QStringList HeaderLabels(QTreeWidget* tree)
{
    QStringList labels;
    for (int i = 0; i < tree->headerItem()->columnCount(); ++i) {
        labels << tree->headerItem()->text(i);
    }
    return labels;
}

// The centre of an item in its tree's viewport.
QPoint PointOf(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // An item under a collapsed parent has an empty rectangle, so the point would miss it. Callers
    // need the parents open and the window laid out.
    return tree->visualItemRect(item).center();
}

// A point of the viewport below every item.
QPoint EmptySpot(QTreeWidget* tree)
{
    // Three pixels above the bottom edge. This is empty only while the rows don't fill the
    // viewport, so tests keep their trees short.
    return QPoint(5, tree->viewport()->height() - 3);
}

} // namespace

// QObject has to be the first base class, as moc requires; WindowTestBase adds the folder and
// window helpers.
class ActionsTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exitQuestion_data();
    void exitQuestion();
    void exitAsksAboutUnsavedEdits();
    void fimExportLogsTwoLines();
    void actionsThatDoNothing();
    void everyFormActionHasItsSlot();
    void returnCommitsAndOtherKeysAreTaken();
    void shortcutsOnlyInTheWindow();
    void viewSetUp();
    void valuesBoxFollowsTheTab();
    void netConfigTabWithoutLibraryLogs();
    void dialogsOpenFromTheirActions();
    void mainTreeMenu_data();
    void mainTreeMenu();
    void mainTreeMenuOnlyOnItsTab();
    void mainTreeMenuExpandsAndCollapses();
    void singleObjectExportFromTheMenu();
    void paramsTreeMenu_data();
    void paramsTreeMenu();
    void rawTreeMenu();
    void rawTreeMenuExpandsByDepth();
    void busCfgTreeMenu_data();
    void busCfgTreeMenu();
    void menusEndWhenTheyClose();
};

// Runs before each test function and each data row, so no row sees files that an earlier one
// saved. A failure here keeps the test itself from running.
void ActionsTest::init()
{
    QVERIFY(SetUpFolder());
}

void ActionsTest::cleanup()
{
    TearDownFolder();
}

// Qt Test pairs this with exitQuestion by name. The answers are stored as int, a type that test
// data can hold without registering the enum.
void ActionsTest::exitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void ActionsTest::exitQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, ends);
    auto window = ShownWindow();
    // The answer must be queued before the trigger, since the question is asked and answered
    // inside that call.
    window->messageBoxAnswers.enqueue(answer);
    KvoTestAccess::Form(*window).actionExit->trigger();
    QCOMPARE(window->shownMessageBoxes.size(), 1);
    const ShownMessageBox& box = window->shownMessageBoxes.front();
    QCOMPARE(box.title, QStringLiteral("Kvoleth"));
    QCOMPARE(box.text, QStringLiteral("Are you sure to close application?\n"));
    QStringList buttons = box.buttons;
    // Some styles mark a shortcut letter in button texts, as in "&Yes". The marks are removed so
    // that the comparison doesn't depend on the platform.
    buttons.replaceInStrings(QStringLiteral("&"), QString());
    QCOMPARE(buttons, (QStringList{"Yes", "No"}));
    // Yes shuts down: the configuration is saved and the library unloaded.
    QCOMPARE(!window->IsLibraryBound(), ends);
    // The "no" row also proves that merely opening a window does not write the configuration file.
    QCOMPARE(QFile::exists(Path("KVO/KVO.xCfg")), ends);
}

void ActionsTest::exitAsksAboutUnsavedEdits()
{
    auto window = ShownWindow();
    // The modified mark is what brings up the second question; exitQuestion runs without it and
    // sees one box.
    KvoTestAccess::SetModified(*window, true);
    window->messageBoxAnswers.enqueue(QMessageBox::Yes);
    // The first Yes confirms closing, and Cancel then stops it at the question about the edits.
    // The library staying bound shows that the shutdown never began.
    window->messageBoxAnswers.enqueue(QMessageBox::Cancel);
    KvoTestAccess::Exit(*window);
    QCOMPARE(window->shownMessageBoxes.size(), 2);
    QCOMPARE(window->shownMessageBoxes[1].title, QStringLiteral("UDS tree modified"));
    QVERIFY(window->IsLibraryBound());

    window->messageBoxAnswers.enqueue(QMessageBox::Yes);
    // The same path with Ok in place of Cancel goes through to the end and unloads the library.
    window->messageBoxAnswers.enqueue(QMessageBox::Ok);
    KvoTestAccess::Exit(*window);
    QVERIFY(!window->IsLibraryBound());
}

void ActionsTest::fimExportLogsTwoLines()
{
    auto window = ShownWindow();
    // Created after the window, so lines logged while the window was being built are not among
    // those compared.
    TestLogCapture log;
    KvoTestAccess::Form(*window).actionExport_FiM_to_CSV->trigger();
    QCOMPARE(log.lines, (QStringList{"FiM export started", "FiM export finished"}));
    QCOMPARE(log.levels, (QList<NanoLogger::LogLevel>{NanoLogger::Info, NanoLogger::Info}));
}

void ActionsTest::actionsThatDoNothing()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    TestLogCapture log;
    // The title is taken before the triggers, so any change to it would show as well as a log line
    // or a message box.
    const QString before = window->windowTitle();
    for (QAction* action : {form.actionXML_RAW, form.actionExport_DEM_to_CSV, form.actionExport_RTE_Runnables}) {
        action->trigger();
    }
    form.pushButton_XPath->click();
    QVERIFY(log.lines.isEmpty());
    QVERIFY(window->shownMessageBoxes.isEmpty());
    QCOMPARE(window->windowTitle(), before);
}

void ActionsTest::everyFormActionHasItsSlot()
{
    auto window = ShownWindow();
    // Names that are allowed to have no slot. An action that gains a slot can leave this list; a
    // new action without one must join it or the test fails.
    const QStringList unbound{"actionImport", "actionImport_xZEL", "actionXML_UnresolvedRefs",
        "actionXML_Merged_arxml_file", "actionMerged_arxml_file"};
    for (QAction* action : window->findChildren<QAction*>()) {
        // Separators and the actions that stand for whole menus usually carry no object name, so
        // no slot name can be built for them.
        if (action->objectName().isEmpty() || unbound.contains(action->objectName())) {
            continue;
        }
        // Qt connects slots by name in the form on_object_signal, and a misspelt one only gives a
        // warning at run time. The lookup compares the full signature, so a slot that can only be
        // called with an argument would not be found here.
        const QByteArray slot = "on_" + action->objectName().toLatin1() + "_triggered()";
        QVERIFY2(window->metaObject()->indexOfSlot(slot.constData()) >= 0, slot.constData());
    }
    for (const char* slot : {"on_pushButton_Find_clicked()", "on_pushButton_XPath_clicked()",
             "on_lineEdit_Find_returnPressed()", "on_tabWidget_currentChanged(int)"}) {
        QVERIFY2(window->metaObject()->indexOfSlot(slot) >= 0, slot);
    }
}

void ActionsTest::returnCommitsAndOtherKeysAreTaken()
{
    auto window = ShownWindow();
    TestLogCapture log;
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_A, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The event goes straight to the window and not to the focused child, so the window's own
        // key handling is what runs.
        QApplication::sendEvent(window.get(), &press);
    }
    QVERIFY(log.lines.isEmpty());
    // Escape is among the keys, and it must not close the window.
    QVERIFY(window->isVisible());
}

void ActionsTest::shortcutsOnlyInTheWindow()
{
    const auto shortcuts = [](KVO& window) {
        QStringList keys;
        // Reads only the actions attached to the window itself, in the order they were added.
        // Shortcuts of actions that sit elsewhere are not listed.
        for (QAction* action : window.actions()) {
            if (!action->shortcut().isEmpty()) {
                keys << action->shortcut().toString();
            }
        }
        return keys;
    };
    auto window = ShownWindow();
    QCOMPARE(shortcuts(*window), (QStringList{"Ctrl+C", "Ctrl+V", "Ctrl+S"}));
    window.reset();
    auto converter = MakeWindow(KVO::ConverterMode);
    QVERIFY(shortcuts(*converter).isEmpty());

    // Ctrl+C with a selected diagnostic item changes nothing.
    auto other = ShownWindow();
    // The key press below goes to a widget in this window, so the test waits until the window is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(other.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*other);
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    QTreeWidgetItem* item = other->AddTopLevelItemWithTwData(form.treeWidget_Main, TwData(), "Engine", "ecu", false);
    item->setSelected(true);
    QTest::keyClick(form.treeWidget_Main, Qt::Key_C, Qt::ControlModifier);
    // A copy followed by an unwanted paste would change the number of items.
    QCOMPARE(form.treeWidget_Main->topLevelItemCount(), 1);
}

void ActionsTest::viewSetUp()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const QStringList parameterColumns{"Name", "Value", "Start bit[b]", "Len[b]", "Bit pos", "Byte pos", "Type",
        "Byte order", "Array"};
    for (QTreeWidget* tree : {form.treeWidget_Req, form.treeWidget_Pos, form.treeWidget_Neg}) {
        QCOMPARE(HeaderLabels(tree), parameterColumns);
        QCOMPARE(tree->columnWidth(0), 300);
        // Column 7 is "Byte order", counted from 0 in the list above.
        QCOMPARE(tree->columnWidth(7), 100);
        QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    QCOMPARE(HeaderLabels(form.treeWidget_DTCS), (QStringList{"Name", "DTC", "Display", "Level", "Description"}));
    QCOMPARE(form.treeWidget_DTCS->columnWidth(4), 500);
    QCOMPARE(HeaderLabels(form.treeWidget_Extended), (QStringList{"Name", "Value", "Source file"}));
    // The source file column exists and has its header text, but the user does not see it; code
    // that fills rows can still write to it.
    QVERIFY(form.treeWidget_Extended->isColumnHidden(2));
    QVERIFY(!form.treeWidget_Extended->isHeaderHidden());
    QCOMPARE(form.tableWidget_Extended->horizontalHeaderItem(0)->text(), QStringLiteral("Nr"));
    QCOMPARE(form.tableWidget_Extended->columnWidth(1), 380);
    QVERIFY(form.treeWidget_NetCfg->isHeaderHidden());
    QVERIFY(form.treeWidget_Autosar->isHeaderHidden());
    QVERIFY(form.tableWidget_AutosarVT->isHidden());
    QVERIFY(form.tableWidget_NetCfgVT->isHidden());
    QVERIFY(form.tableWidget_NetCfg->isSortingEnabled());
    QCOMPARE(form.tableWidget_Autosar->styleSheet(),
        QStringLiteral("QTableWidget::item { padding: 0px 20px; border: 0; }"));
    for (QTreeWidget* tree : {form.treeWidget_Main, form.treeWidget_NetCfg, form.treeWidget_Extended}) {
        QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    auto* progress = window->statusBar()->findChild<QProgressBar*>();
    // The pointer is checked before use because QVERIFY leaves the test on failure, where a null
    // pointer would end the whole program.
    QVERIFY(progress != nullptr);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->maximumWidth(), 400);
    window->SetProgress(40);
    QCOMPARE(progress->value(), 40);
    QVERIFY(!window->TreeIcon("ecu").isNull());
    QVERIFY(!window->TreeIcon("network").isNull());
    // An unknown key gives an empty icon and no error, so callers can pass any key.
    QVERIFY(window->TreeIcon("no such key").isNull());
}

void ActionsTest::valuesBoxFollowsTheTab()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // The NRC tab is made visible first so that the loop can switch to it like any other tab.
    form.tabWidget->setTabVisible(KVO::TabNrc, true);
    // The order matters at the end: the loop leaves Autosar current, so the later switch to
    // Extended is a real change. Setting the index that is already current sends no signal, and
    // the slot would not run.
    const std::pair<int, bool> expected[] = {{KVO::TabUds, false}, {KVO::TabNrc, true}, {KVO::TabNetConfig, false},
        {KVO::TabExtended, true}, {KVO::TabAutosar, false}};
    for (const auto& [tab, visible] : expected) {
        form.tabWidget->setCurrentIndex(tab);
        QVERIFY2(form.checkBox_FindValues->isVisible() == visible, qPrintable(QString::number(tab)));
    }
    // Hiding the find bar hides the box; the Extended tab leaves it so.
    form.actionFind->trigger();
    QVERIFY(form.pushButton_Find->isHidden());
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QVERIFY(!form.checkBox_FindValues->isVisible());
}

void ActionsTest::netConfigTabWithoutLibraryLogs()
{
    auto window = ShownWindow();
    // Taking the library away before the switch is what leads to the error; the check runs when
    // the tab becomes current.
    KvoTestAccess::SetDiagnoseLib(*window, nullptr);
    TestLogCapture log;
    KvoTestAccess::Form(*window).tabWidget->setCurrentIndex(KVO::TabNetConfig);
    QCOMPARE(log.lines,
        QStringList{"ERROR: At least one of required libraries (DiagnoseLib or NetConfig) is not available!"});
}

void ActionsTest::dialogsOpenFromTheirActions()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    const auto visibleDialogs = []() {
        QStringList names;
        // These dialogs are windows of their own, so they are looked for among the top-level
        // widgets. The list has no fixed order, which is why the names are sorted before they are
        // compared.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) != nullptr && widget->isVisible()) {
                names << widget->metaObject()->className();
            }
        }
        names.sort();
        return names;
    };
    form.actionAbout->trigger();
    form.actionLegend->trigger();
    form.actionLoad_folder->trigger();
    QVERIFY(config_->AddFile("/data/a.dbc", true));
    form.actionFiles->trigger();
    QCOMPARE(visibleDialogs(), (QStringList{"AboutDialog", "DialogFiles", "DialogLoadFolder", "Legend"}));
    // The second trigger of the same action closes the legend again, so the action works as a
    // switch.
    form.actionLegend->trigger();
    QVERIFY(!visibleDialogs().contains("Legend"));

    // Settings run modally; a dialog closed without saving changes nothing.
    bool ran = false;
    // Runs in place of the modal loop, which would wait for a user. It notes whether the dialog
    // handed over is the settings dialog and returns 0, the code of a rejected dialog.
    window->dialogRunner = [&ran](QDialog& dialog) {
        ran = QString::fromLatin1(dialog.metaObject()->className()) == QStringLiteral("DlgSettings");
        return 0;
    };
    form.actionConfiguration->trigger();
    QVERIFY(ran);
}

void ActionsTest::mainTreeMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("sortBySid");
    QTest::addColumn<QStringList>("entries");

    // These entries close the menu of each item. The texts, with their spelling and the blank at
    // the end of "Create New Function Class ", are compared exactly, so a change in the menu needs
    // the same change here.
    const QStringList tail{"-", "Expand All", "Expand this", "Colapse All", "Colapse this"};
    // An empty item name stands for a click below the rows. The list starts with a separator
    // because the entries for an item, which would come before it, are absent, as are the two
    // "this" entries at the end.
    QTest::newRow("empty space, edit mode")
        << "" << true << false
        << QStringList{"-", "Create New Ecu", "-", "Import Entire File (xZEL)", "-", "Export All (xZEL)", "-",
               "Expand All", "Colapse All"};
    QTest::newRow("empty space")
        << "" << false << false
        << QStringList{"-", "Import Entire File (xZEL)", "-", "Export All (xZEL)", "-", "Expand All", "Colapse All"};
    QTest::newRow("ECU, edit mode")
        << "ecu" << true << false
        << QStringList{"Edit name", "Copy to clipboard", "Paste from clipboard", "-", "Create New Ecu",
               "Create New Function Class ", "-", "Import Entire File (xZEL)", "-", "Export All (xZEL)",
               "Export selected ECU (xZEL)"} + tail;
    // Without edit mode the entries that change the tree, "Edit name" and the "Create New" ones,
    // are gone. Copy, paste, import and export remain.
    QTest::newRow("ECU")
        << "ecu" << false << false
        << QStringList{"Copy to clipboard", "Paste from clipboard", "-", "Import Entire File (xZEL)", "-",
               "Export All (xZEL)", "Export selected ECU (xZEL)"} + tail;
    // Sorting by SID takes away "Edit name" and the entry that creates a child, even in edit mode,
    // but "Create New Ecu" stays.
    QTest::newRow("ECU, edit mode, sorted by SID")
        << "ecu" << true << true
        << QStringList{"Copy to clipboard", "Paste from clipboard", "-", "Create New Ecu", "-",
               "Import Entire File (xZEL)", "-", "Export All (xZEL)", "Export selected ECU (xZEL)"} + tail;
    QTest::newRow("functional class, edit mode")
        << "class" << true << false
        << QStringList{"Edit name", "Copy to clipboard", "Paste from clipboard", "-", "Create New Ecu",
               "Create New Service", "-", "Import Entire File (xZEL)", "-", "Export All (xZEL)",
               "Export selected functional class (xZEL)"} + tail;
    QTest::newRow("functional class, edit mode, sorted by SID")
        << "class" << true << true
        << QStringList{"Copy to clipboard", "Paste from clipboard", "-", "Create New Ecu", "-",
               "Import Entire File (xZEL)", "-", "Export All (xZEL)", "Export selected functional class (xZEL)"} +
               tail;
    // A service offers the same "Create New Service" as a functional class; only the last export
    // entry differs.
    QTest::newRow("service, edit mode")
        << "service" << true << false
        << QStringList{"Edit name", "Copy to clipboard", "Paste from clipboard", "-", "Create New Ecu",
               "Create New Service", "-", "Import Entire File (xZEL)", "-", "Export All (xZEL)",
               "Export selected UDS Service (xZEL)"} + tail;
    QTest::newRow("service")
        << "service" << false << false
        << QStringList{"Copy to clipboard", "Paste from clipboard", "-", "Import Entire File (xZEL)", "-",
               "Export All (xZEL)", "Export selected UDS Service (xZEL)"} + tail;
}

void ActionsTest::mainTreeMenu()
{
    QFETCH(QString, item);
    QFETCH(bool, editMode);
    QFETCH(bool, sortBySid);
    QFETCH(QStringList, entries);

    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.actionEditMode->setChecked(editMode);
    window->ApplyServiceSorting(sortBySid);
    // The menu opens only while the UDS tab is current, as mainTreeMenuOnlyOnItsTab checks.
    form.tabWidget->setCurrentIndex(KVO::TabUds);

    FakeEcu ecu("Engine");
    FakeFunctionalClass functionalClass("Identification");
    FakeService service("ReadVin", 0x22);
    QTreeWidget* tree = form.treeWidget_Main;
    // Each record has one pointer set, so ECU, functional class and service differ by which one it
    // is.
    TwData ecuRecord;
    ecuRecord.ecu = &ecu;
    TwData classRecord;
    classRecord.functionalClass = &functionalClass;
    TwData serviceRecord;
    serviceRecord.service = &service;
    QTreeWidgetItem* ecuItem = window->AddTopLevelItemWithTwData(tree, ecuRecord, "Engine", "ecu", true);
    QTreeWidgetItem* classItem = window->AddChildItemWithTwData(ecuItem, classRecord, "Identification", "fc", true);
    QTreeWidgetItem* serviceItem = window->AddChildItemWithTwData(classItem, serviceRecord, "ReadVin", "uds", false);

    // Computed after all three items are in place, since adding rows moves the ones below. The
    // empty spot is the default and serves the rows without an item.
    QPoint pos = EmptySpot(tree);
    if (item == "ecu") {
        pos = PointOf(tree, ecuItem);
    } else if (item == "class") {
        pos = PointOf(tree, classItem);
    } else if (item == "service") {
        pos = PointOf(tree, serviceItem);
    }
    KvoTestAccess::ShowMainTreeMenu(*window, pos);
    QCOMPARE(window->shownMenus.size(), 1);
    QCOMPARE(window->shownMenus.front(), entries);
}

void ActionsTest::mainTreeMenuOnlyOnItsTab()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    // The point lies inside the tree, so the missing menu is due to the current tab alone.
    KvoTestAccess::ShowMainTreeMenu(*window, QPoint(1, 1));
    QVERIFY(window->shownMenus.isEmpty());

    // Without items there is no "Export All".
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    form.actionEditMode->setChecked(false);
    KvoTestAccess::ShowMainTreeMenu(*window, QPoint(1, 1));
    // The separator around "Export All" stays when the entry is left out, which gives two in a
    // row.
    QCOMPARE(window->shownMenus.front(),
        (QStringList{"-", "Import Entire File (xZEL)", "-", "-", "Expand All", "Colapse All"}));
}

void ActionsTest::mainTreeMenuExpandsAndCollapses()
{
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    QTreeWidget* tree = form.treeWidget_Main;
    // Four levels, so that the checks reach below the direct children. The leaf is not checked
    // because it has nothing to open.
    QTreeWidgetItem* top = window->AddTopLevelItem(tree, "Top", "", false);
    QTreeWidgetItem* child = window->AddChildItem(top, "Child", "", false);
    QTreeWidgetItem* grandChild = window->AddChildItem(child, "GrandChild", "", false);
    window->AddChildItem(grandChild, "Leaf", "", false);

    window->menuChoice = QStringLiteral("Expand All");
    KvoTestAccess::ShowMainTreeMenu(*window, EmptySpot(tree));
    QVERIFY(top->isExpanded() && child->isExpanded() && grandChild->isExpanded());

    // The choice is made on the top item, yet its descendants must close too. If only the top item
    // closed, opening it again would show the old state below.
    window->menuChoice = QStringLiteral("Colapse this");
    KvoTestAccess::ShowMainTreeMenu(*window, PointOf(tree, top));
    QVERIFY(!top->isExpanded() && !child->isExpanded() && !grandChild->isExpanded());
}

void ActionsTest::singleObjectExportFromTheMenu()
{
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    FakeDiagnoseLib library;
    // Has to be set before the menu is used, as the export goes through this library object, which
    // notes each path it is asked to save.
    KvoTestAccess::SetDiagnoseLib(*window, &library);
    FakeEcu ecu("Engine");
    TwData record;
    record.ecu = &ecu;
    QTreeWidget* tree = form.treeWidget_Main;
    QTreeWidgetItem* item = window->AddTopLevelItemWithTwData(tree, record, "Engine", "ecu", false);
    window->menuChoice = QStringLiteral("Export selected ECU (xZEL)");
    TestLogCapture log;

    // A cancelled file dialog saves nothing.
    KvoTestAccess::ShowMainTreeMenu(*window, PointOf(tree, item));
    QVERIFY(library.savedPaths.empty());

    // A failed save is logged; a successful one is not.
    const std::string path = Bytes(Path("engine.xzel"));
    // The first save is made before saveResult is set to true, so it fails. The path is noted all
    // the same, and the failure appears as one log line with the file name.
    window->saveFileNames.enqueue(Path("engine.xzel"));
    KvoTestAccess::ShowMainTreeMenu(*window, PointOf(tree, item));
    QCOMPARE(library.savedPaths, std::vector<std::string>{path});
    QCOMPARE(log.lines, QStringList{QStringLiteral("Export failed: ") + Path("engine.xzel")});
    QCOMPARE(log.levels.front(), NanoLogger::Error);

    // Removes the error from the first save, so the check for an empty log below covers only the
    // second one.
    log.Clear();
    library.saveResult = true;
    window->saveFileNames.enqueue(Path("engine.xzel"));
    KvoTestAccess::ShowMainTreeMenu(*window, PointOf(tree, item));
    // Two attempts in total, the failed one included; without this count a save that never ran
    // would look like a silent success.
    QCOMPARE(library.savedPaths.size(), size_t(2));
    QVERIFY(log.lines.isEmpty());
    // The library is declared after the window and so is destroyed before it. The window must let
    // go of the pointer first.
    KvoTestAccess::SetDiagnoseLib(*window, nullptr);
}

void ActionsTest::paramsTreeMenu_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("shown");
    QTest::newRow("request, edit mode") << 1 << true << true;
    QTest::newRow("positive response, edit mode") << 2 << true << true;
    QTest::newRow("negative response, edit mode") << 3 << true << true;
    QTest::newRow("request") << 1 << false << false;
    QTest::newRow("negative response") << 3 << false << false;
    // Edit mode is on in this row, so the absent menu can only come from the unknown kind. In the
    // two rows above, the kind is known and the missing edit mode is the cause.
    QTest::newRow("no such tree") << 4 << true << false;
}

void ActionsTest::paramsTreeMenu()
{
    QFETCH(int, kind);
    QFETCH(bool, editMode);
    QFETCH(bool, shown);
    auto window = ShownWindow();
    KvoTestAccess::Form(*window).actionEditMode->setChecked(editMode);
    // The menu is asked for by kind and not by item, so the trees can stay empty.
    KvoTestAccess::ShowParamsTreeMenu(*window, QPoint(2, 2), kind);
    QCOMPARE(window->shownMenus.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(window->shownMenus.front(), (QStringList{"Edit value", "Edit name"}));
    }
}

void ActionsTest::rawTreeMenu()
{
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QTreeWidget* tree = form.treeWidget_Extended;
    QTreeWidgetItem* item = window->AddTopLevelItem(tree, "ECU", "xml-tag", false);
    // A submenu is recorded as its title followed by its entries in brackets, so one string covers
    // the whole submenu.
    const QString depths = QStringLiteral("Expand to depth [Expand to 1 depth, Expand to 2 depth, Expand to 3 depth, "
                                          "Expand to 4 depth, Expand to 5 depth, Expand to 6 depth]");
    const QStringList onItem{"Expand All (depth 5)", "Expand this (depth 5)", depths, "Colapse All", "Colapse this",
        "-", "Set as scoped find root"};

    KvoTestAccess::ShowRawTreeMenu(*window, EmptySpot(tree));
    // Taking the record out leaves the list empty, so the next check sees only its own menu. The
    // entry to unset the root is offered here although no root has been set.
    QCOMPARE(window->shownMenus.takeFirst(),
        (QStringList{"Expand All (depth 5)", "Colapse All", "-", "Unset as scoped find root"}));

    window->menuChoice = QStringLiteral("Set as scoped find root");
    KvoTestAccess::ShowRawTreeMenu(*window, PointOf(tree, item));
    // The entries are those from before the choice took effect, so the last one still says "Set";
    // the root itself is already changed.
    QCOMPARE(window->shownMenus.takeFirst(), onItem);
    QCOMPARE(window->ScopedFindRoot(), item);

    window->menuChoice = QStringLiteral("Unset as scoped find root");
    KvoTestAccess::ShowRawTreeMenu(*window, PointOf(tree, item));
    // On the item that is the root, the last entry turns from "Set" into "Unset".
    QCOMPARE(window->shownMenus.takeFirst().last(), QStringLiteral("Unset as scoped find root"));
    QVERIFY(window->ScopedFindRoot() == nullptr);

    // A rebuild of the views forgets the root with the items.
    KvoTestAccess::SetScopedFindRoot(*window, item);
    window->RebuildViews();
    QVERIFY(window->ScopedFindRoot() == nullptr);
    QCOMPARE(tree->topLevelItemCount(), 0);
}

void ActionsTest::rawTreeMenuExpandsByDepth()
{
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QTreeWidget* tree = form.treeWidget_Extended;
    // A chain of eight levels below the top item.
    QList<QTreeWidgetItem*> chain{window->AddTopLevelItem(tree, "L0", "", false)};
    for (int level = 1; level <= 8; ++level) {
        chain << window->AddChildItem(chain.back(), "L" + std::to_string(level), "", false);
    }
    const auto expanded = [&chain]() {
        QList<bool> states;
        for (QTreeWidgetItem* item : chain) {
            states << item->isExpanded();
        }
        return states;
    };

    window->menuChoice = QStringLiteral("Expand to 1 depth");
    KvoTestAccess::ShowRawTreeMenu(*window, PointOf(tree, chain[0]));
    // Depth counts the levels below the chosen item: depth 1 opens L0 and also L1.
    QCOMPARE(expanded(), (QList<bool>{true, true, false, false, false, false, false, false, false}));

    window->menuChoice = QStringLiteral("Expand All (depth 5)");
    KvoTestAccess::ShowRawTreeMenu(*window, EmptySpot(tree));
    // By the same count, depth 5 opens six levels, L0 to L5. The chain is longer than that so that
    // the limit can be seen.
    QCOMPARE(expanded(), (QList<bool>{true, true, true, true, true, true, false, false, false}));

    // Everything is opened first, since levels that were never open could not show where
    // collapsing stops.
    for (QTreeWidgetItem* item : chain) {
        item->setExpanded(true);
    }
    window->menuChoice = QStringLiteral("Colapse All");
    KvoTestAccess::ShowRawTreeMenu(*window, EmptySpot(tree));
    // Only the first six levels collapse.
    QCOMPARE(expanded(), (QList<bool>{false, false, false, false, false, false, true, true, true}));
}

void ActionsTest::busCfgTreeMenu_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QStringList>("entries");
    // reference: 0 a network, 1 a message, -1 an index outside the table
    QTest::newRow("network") << uint(NetTreeItemKind::Network) << 0 << QStringList{"Export"};
    QTest::newRow("PDU") << uint(NetTreeItemKind::Message) << 1 << QStringList{"Pdu Layout"};
    QTest::newRow("transmitted PDU") << uint(NetTreeItemKind::TxMessage) << 1 << QStringList{"Pdu Layout"};
    QTest::newRow("received PDU") << uint(NetTreeItemKind::RxMessage) << 1 << QStringList{"Pdu Layout"};
    // The kind and the table entry must agree. Here the item says network while its index leads to
    // a message, so the menu opens without entries.
    QTest::newRow("network of a message entry") << uint(NetTreeItemKind::Network) << 1 << QStringList{};
    QTest::newRow("signal") << uint(NetTreeItemKind::Signal) << 1 << QStringList{};
    QTest::newRow("index outside") << uint(NetTreeItemKind::Message) << -1 << QStringList{};
}

void ActionsTest::busCfgTreeMenu()
{
    QFETCH(uint, kind);
    QFETCH(int, reference);
    QFETCH(QStringList, entries);
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    QTreeWidget* tree = form.treeWidget_NetCfg;

    // Stand-ins: only their addresses are kept and compared.
    alignas(8) static char network[8];
    alignas(8) static char message[8];
    // The pointer's type decides whether the entry counts as a network or a message. The order
    // fixes the indexes that the data rows use: 0 is the network, 1 the message.
    window->NetObjectRefs().push_back(NetObjectRef(reinterpret_cast<INetDataBase*>(network)));
    window->NetObjectRefs().push_back(NetObjectRef(reinterpret_cast<INetMessage*>(message)));
    auto* item = new QTreeWidgetItem(tree, QStringList{"Item"});
    // An item carries its kind in the first user role and its index into the table in the next
    // one.
    item->setData(0, Qt::UserRole, QVariant::fromValue<uint>(kind));
    // The stored index is unsigned, so -1 is replaced by 99, which lies far beyond the two
    // entries.
    item->setData(0, Qt::UserRole + 1, QVariant::fromValue<qulonglong>(reference < 0 ? 99 : reference));

    KvoTestAccess::ShowBusCfgTreeMenu(*window, PointOf(tree, item));
    // A menu is recorded in each row, even when it has no entries; the rows differ only in the
    // list.
    QCOMPARE(window->shownMenus.size(), 1);
    QCOMPARE(window->shownMenus.front(), entries);

    // No item under the cursor: no menu.
    KvoTestAccess::ShowBusCfgTreeMenu(*window, EmptySpot(tree));
    QCOMPARE(window->shownMenus.size(), 1);
}

void ActionsTest::menusEndWhenTheyClose()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Needed for the parameter menu, which does not open outside edit mode.
    form.actionEditMode->setChecked(true);
    // The bus menu opens only over an item, so the tree needs one.
    QTreeWidgetItem* netItem = new QTreeWidgetItem(form.treeWidget_NetCfg, QStringList{"Network"});
    (void)netItem;
    // The search covers children at every depth, so a menu or an entry left behind anywhere under
    // the window raises the count.
    const auto count = [&window]() {
        return window->findChildren<QMenu*>().size() + window->findChildren<QAction*>().size();
    };
    // Taken after the set-up, so that only what the menus add can make a difference.
    const int before = count();
    for (int i = 0; i < 3; ++i) {
        form.tabWidget->setCurrentIndex(KVO::TabUds);
        KvoTestAccess::ShowMainTreeMenu(*window, QPoint(1, 1));
        KvoTestAccess::ShowParamsTreeMenu(*window, QPoint(1, 1), 2);
        KvoTestAccess::ShowRawTreeMenu(*window, QPoint(1, 1));
        KvoTestAccess::ShowBusCfgTreeMenu(*window, form.treeWidget_NetCfg->visualItemRect(netItem).center());
    }
    // Three rounds of four menus give 12. This proves that each menu really opened, without which
    // an unchanged count would mean nothing. It also shows that the last three open while the UDS
    // tab is current.
    QCOMPARE(window->shownMenus.size(), 12);
    // No event loop runs between the last menu and this line, so menus that were only marked for
    // later deletion would still be counted.
    QCOMPARE(count(), before);
}

QTEST_MAIN(ActionsTest)
#include "ActionsTest.moc"
