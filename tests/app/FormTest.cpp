// The main window form on its own: object names and classes, menus, tool bar,
// tabs, texts, properties and icons.
#include "Resources.h"
#include "ui_KVO.h"

#include <QtTest>

#include <memory>

namespace {

// The entries of a menu or tool bar: object names, "-" for a separator,
// the submenu's name for a submenu.
QStringList EntryNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* action : actions) {
        // The separator test comes before the menu test, so a separator becomes "-" and not the
        // object name of an action that the form gives no name.
        if (action->isSeparator()) {
            names << QStringLiteral("-");
        } else if (action->menu() != nullptr) {
            // The action that opens a submenu is made by QMenu itself and doesn't carry the menu's
            // object name, so the name is read from the menu.
            names << action->menu()->objectName();
        } else {
            names << action->objectName();
        }
    }
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, in the order of declaration, except init() and
// cleanup(), which it calls before and after each one. One FormTest object serves the whole run,
// so what a test changes in the form must not outlive it; a new window per test ensures that. A
// failed QVERIFY2 or QCOMPARE returns from the slot at once, and the tests use this: a check can
// guard the lines after it.
class FormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowSizeAndTitle();
    void everyObjectHasItsNameAndClass();
    void menuBarShowsTheMenusInOrder();
    void menusHoldTheirEntries();
    void toolBarOrder();
    void tabsAndCurrentTab();
    void actionTextsAndStates();
    void actionIconsLoad();
    void findButtonIconDoesNotLoad();
    void findBarAndLabels();
    void treesAndTables();
    void logDock();
    void resourcePictures();

private:
    // Owns the window and, through Qt's parent and child tree, the widgets, layouts and actions
    // that setupUi creates in it.
    std::unique_ptr<QMainWindow> window_;
    // Holds plain pointers into the tree of window_ and owns nothing. They are valid from setupUi
    // in init() until cleanup() destroys the window, so they can't be kept from one test to the
    // next.
    Ui::KVOClass ui_;
};

// The window is built but never shown. The tests therefore see the values that setupUi assigned,
// before showing it could let the layout change them.
void FormTest::init()
{
    // Comes before setupUi because the form's icons and several tests read pictures through ":/"
    // resource paths.
    InitKvoResources();
    window_ = std::make_unique<QMainWindow>();
    ui_.setupUi(window_.get());
}

void FormTest::cleanup()
{
    // Deletes the window with all its children. The pointers in ui_ dangle from here until the
    // next init() fills them again.
    window_.reset();
}

void FormTest::windowSizeAndTitle()
{
    QCOMPARE(window_->objectName(), QStringLiteral("KVOClass"));
    QCOMPARE(window_->size(), QSize(1156, 757));
    QCOMPARE(window_->windowTitle(), QStringLiteral("KVO"));
    // The menu bar is as wide as the window, 1156 pixels. This is the geometry stored in the form;
    // once the window is shown, its layout places the menu bar and sets the height from the font
    // and style.
    QCOMPARE(ui_.menuBar->geometry(), QRect(0, 0, 1156, 21));
    // The next three checks show that the widgets are installed in their main window roles and are
    // not merely children of the window.
    QCOMPARE(window_->centralWidget(), ui_.centralWidget);
    QCOMPARE(window_->menuBar(), ui_.menuBar);
    QCOMPARE(window_->statusBar(), ui_.statusBar);
}

// Looks each name up in the object tree instead of using the members of ui_, because code that
// searches by object name, such as findChild or automatic slot connection, depends on these
// strings. Layouts and actions are QObjects too, so the same search finds them.
void FormTest::everyObjectHasItsNameAndClass()
{
    struct Expected {
        const char* name;
        const char* className;
    };
    // Can be static because it holds nothing but string literals, unlike the tables in the later
    // tests that hold pointers into the current window.
    static const Expected objects[] = {
        {"actionNew", "QAction"}, {"actionOpen", "QAction"}, {"actionExit", "QAction"}, {"actionAdd", "QAction"},
        {"actionXML_RAW", "QAction"}, {"actionXML_xZEL", "QAction"}, {"actionFind", "QAction"},
        {"actionLegend", "QAction"}, {"actionConfiguration", "QAction"}, {"actionImport", "QAction"},
        {"actionImport_xZEL", "QAction"}, {"actionCreate_ECU", "QAction"}, {"actionSave_As", "QAction"},
        {"actionSave", "QAction"}, {"actionEditMode", "QAction"}, {"actionXML_UnresolvedRefs", "QAction"},
        {"actionXML_Merged_arxml_file", "QAction"}, {"actionMerged_arxml_file", "QAction"},
        {"actionExport_ECU_Extract_file", "QAction"}, {"actionExport_missing_references", "QAction"},
        {"actionLoad_folder", "QAction"}, {"actionExport_DEM_to_CSV", "QAction"}, {"actionImport_DBC", "QAction"},
        {"actionExport_RTE_Runnables", "QAction"}, {"actionExport_FiM_to_CSV", "QAction"},
        {"actionAbout", "QAction"}, {"actionExportDbcLdf", "QAction"}, {"actionFiles", "QAction"},
        {"actionLog_info", "QAction"},
        {"centralWidget", "QWidget"}, {"horizontalLayout_5", "QHBoxLayout"}, {"verticalLayout_2", "QVBoxLayout"},
        {"horizontalLayout_4", "QHBoxLayout"}, {"pushButton_Find", "QPushButton"}, {"lineEdit_Find", "QLineEdit"},
        {"checkBox_findByRawData", "QCheckBox"}, {"checkBox_FindValues", "QCheckBox"},
        {"checkBox_FindCaseSensitive", "QCheckBox"}, {"checkBox_FindFullMatch", "QCheckBox"},
        {"tabWidget", "QTabWidget"},
        {"tab_UDS", "QWidget"}, {"verticalLayout_3", "QVBoxLayout"}, {"splitter_3", "QSplitter"},
        {"splitter_2", "QSplitter"}, {"treeWidget_Main", "QTreeWidget"}, {"layoutWidget", "QWidget"},
        {"verticalLayout", "QVBoxLayout"}, {"horizontalLayout_Sessions_1", "QHBoxLayout"},
        {"horizontalLayout", "QHBoxLayout"}, {"label_Req", "QLabel"}, {"lineEdit_Req", "QLineEdit"},
        {"pushButton_HideReq", "QPushButton"}, {"treeWidget_Req", "QTreeWidget"},
        {"horizontalLayout_2", "QHBoxLayout"}, {"label_Pos", "QLabel"}, {"lineEdit_Pos", "QLineEdit"},
        {"pushButton_HidePos", "QPushButton"}, {"treeWidget_Pos", "QTreeWidget"},
        {"horizontalLayout_3", "QHBoxLayout"}, {"label_Neg", "QLabel"}, {"lineEdit_Neg", "QLineEdit"},
        {"pushButton_HideNeg", "QPushButton"}, {"treeWidget_Neg", "QTreeWidget"},
        {"tab", "QWidget"}, {"horizontalLayout_7", "QHBoxLayout"}, {"treeWidget_DTCS", "QTreeWidget"},
        {"tab_NRC", "QWidget"}, {"gridLayout_3", "QGridLayout"}, {"treeWidget_NRC", "QTreeWidget"},
        {"label_NRC", "QLabel"}, {"NRCDescr", "QTextEdit"},
        {"tab_NetConfig", "QWidget"}, {"horizontalLayout_8", "QHBoxLayout"}, {"treeWidget_NetCfg", "QTreeWidget"},
        {"tableWidget_NetCfg", "QTableWidget"}, {"tableWidget_NetCfgVT", "QTableWidget"},
        {"tab_Autosar", "QWidget"}, {"gridLayout_2", "QGridLayout"}, {"horizontalLayout_6", "QHBoxLayout"},
        {"treeWidget_Autosar", "QTreeWidget"}, {"verticalLayout_7", "QVBoxLayout"}, {"formLayout", "QFormLayout"},
        {"label_2", "QLabel"}, {"lineEdit_FileInfoAutosar", "QLineEdit"}, {"tableWidget_Autosar", "QTableWidget"},
        {"tableWidget_AutosarVT", "QTableWidget"},
        {"tab_Extended", "QWidget"}, {"verticalLayout_6", "QVBoxLayout"}, {"verticalLayout_4", "QVBoxLayout"},
        {"gridLayout", "QGridLayout"}, {"label", "QLabel"}, {"lineEdit_xmlLocation", "QLineEdit"},
        {"pushButton_XPath", "QPushButton"}, {"lineEdit_XPath", "QLineEdit"}, {"label_3", "QLabel"},
        {"horizontalLayout_9", "QHBoxLayout"}, {"treeWidget_Extended", "QTreeWidget"},
        {"verticalLayout_8", "QVBoxLayout"}, {"formLayout_2", "QFormLayout"}, {"label_4", "QLabel"},
        {"lineEdit_FileInfoExtended", "QLineEdit"}, {"tableWidget_Extended", "QTableWidget"},
        {"menuBar", "QMenuBar"}, {"menuHelp", "QMenu"}, {"menuView", "QMenu"}, {"menuFile", "QMenu"},
        {"menuExport", "QMenu"}, {"menuRecentFiles", "QMenu"}, {"menuARXML", "QMenu"}, {"menuBusConfig", "QMenu"},
        {"menuView_2", "QMenu"},
        {"mainToolBar", "QToolBar"}, {"statusBar", "QStatusBar"}, {"dockWidget_Log", "QDockWidget"},
        {"dockWidgetContents", "QWidget"}, {"verticalLayout_5", "QVBoxLayout"}, {"textBrowser_Log", "QTextBrowser"},
    };
    for (const Expected& expected : objects) {
        // findChildren searches the whole tree below the window, not just its direct children, so
        // the nesting of a widget doesn't matter here.
        const QList<QObject*> found = window_->findChildren<QObject*>(QString::fromLatin1(expected.name));
        // Exactly one match is required: 0 means the object is missing or renamed, 2 means a
        // duplicate name. On failure the macro leaves the function, so front() on the next line
        // never meets an empty list.
        QVERIFY2(found.size() == 1, expected.name);
        // className() gives the most derived class that has Q_OBJECT, so a QFrame in place of a
        // "QWidget" would fail although it inherits from it. Wrapping one side in QByteArray makes
        // == compare the characters; two plain char pointers would be compared by address.
        QVERIFY2(QByteArray(found.front()->metaObject()->className()) == expected.className, expected.name);
    }
}

void FormTest::menuBarShowsTheMenusInOrder()
{
    QStringList titles;
    for (const QAction* action : ui_.menuBar->actions()) {
        titles << action->text();
    }
    // The list stands in parentheses because the preprocessor would otherwise take the commas
    // inside the braces as separators between macro arguments.
    QCOMPARE(titles, (QStringList{"File", "Tools", "Arxml", "BusConfig", "View", "Help"}));
    // Object names and titles don't match one to one, so both are checked. At position 1 menuView
    // is titled "Tools", and at position 4 menuView_2 is the one titled "View".
    QCOMPARE(EntryNames(ui_.menuBar->actions()),
        (QStringList{"menuFile", "menuView", "menuARXML", "menuBusConfig", "menuView_2", "menuHelp"}));
    // These two menus hang below File, so their titles are not in the list read from the menu bar.
    QCOMPARE(ui_.menuExport->title(), QStringLiteral("Export"));
    QCOMPARE(ui_.menuRecentFiles->title(), QStringLiteral("Recent Files"));
}

// actions() also returns hidden entries and separators at the edges of a menu, which a user may
// not see. So actionExportDbcLdf is expected in the Export menu although it is invisible, and the
// File list keeps its closing "-".
void FormTest::menusHoldTheirEntries()
{
    QCOMPARE(EntryNames(ui_.menuFile->actions()),
        (QStringList{"actionNew", "-", "actionAdd", "actionOpen", "menuRecentFiles", "actionSave", "actionSave_As", "-",
            "actionLoad_folder", "menuExport", "-", "actionExit", "-"}));
    QCOMPARE(EntryNames(ui_.menuView->actions()), (QStringList{"actionConfiguration", "actionEditMode"}));
    QCOMPARE(EntryNames(ui_.menuARXML->actions()),
        (QStringList{"-", "actionExport_missing_references", "actionExport_DEM_to_CSV", "actionExport_RTE_Runnables",
            "actionExport_FiM_to_CSV"}));
    QCOMPARE(EntryNames(ui_.menuBusConfig->actions()), (QStringList{"actionImport_DBC"}));
    QCOMPARE(EntryNames(ui_.menuView_2->actions()), (QStringList{"actionFind", "actionLog_info", "actionLegend"}));
    QCOMPARE(EntryNames(ui_.menuHelp->actions()), (QStringList{"actionAbout", "actionFiles"}));
    QCOMPARE(EntryNames(ui_.menuExport->actions()),
        (QStringList{"actionXML_RAW", "actionXML_xZEL", "actionExportDbcLdf", "actionExport_ECU_Extract_file"}));
    // The form supplies no entries here; the menu starts empty.
    QVERIFY(ui_.menuRecentFiles->actions().isEmpty());
    QCOMPARE(ui_.menuRecentFiles->maximumSize(), QSize(5000, 495));
    QVERIFY(ui_.menuBusConfig->isEnabled());
    QVERIFY(!ui_.menuBusConfig->toolTipsVisible());
    // QMenu declares no property of this name, so the value is a dynamic property stored on the
    // object and has to be read by its string name.
    QCOMPARE(ui_.menuBusConfig->property("iconVisibleInMenu"), QVariant(false));

    // Created, but placed in no menu and no tool bar.
    const QList<QAction*> unplaced{ui_.actionImport, ui_.actionImport_xZEL, ui_.actionXML_UnresolvedRefs,
        ui_.actionXML_Merged_arxml_file, ui_.actionMerged_arxml_file};
    for (QAction* action : unplaced) {
        // An action is associated with a widget once it is added there, be it a menu, a tool bar
        // or another widget. An empty list therefore shows that it was placed nowhere, which is
        // more than its absence from the lists above would show.
        QVERIFY2(action->associatedWidgets().isEmpty(), qPrintable(action->objectName()));
    }
}

void FormTest::toolBarOrder()
{
    // The tool bar shares its action objects with the menus, so disabling actionNew, for instance,
    // affects both places. actionCreate_ECU is in none of the menu lists, which makes the tool bar
    // its one place in the form.
    QCOMPARE(EntryNames(ui_.mainToolBar->actions()),
        (QStringList{"-", "actionNew", "actionAdd", "actionOpen", "actionSave", "-", "actionFind", "-",
            "actionCreate_ECU", "actionLegend", "actionConfiguration", "-", "actionExit"}));
    QCOMPARE(ui_.mainToolBar->windowTitle(), QStringLiteral("ToolBar"));
    QCOMPARE(window_->toolBarArea(ui_.mainToolBar), Qt::TopToolBarArea);
    QVERIFY(ui_.mainToolBar->autoFillBackground());
    QCOMPARE(ui_.mainToolBar->inputMethodHints(), Qt::ImhNone);
    QCOMPARE(ui_.mainToolBar->iconSize(), QSize(32, 32));
    QCOMPARE(ui_.mainToolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

void FormTest::tabsAndCurrentTab()
{
    // Parallel lists: entry i of both describes the tab at index i, so they must be kept in the
    // same order.
    const QStringList pages{"tab_UDS", "tab", "tab_NRC", "tab_NetConfig", "tab_Autosar", "tab_Extended"};
    const QStringList texts{"Universal Diagnostic Services", "Diagnostic Trouble Codes", "Negative Response Codes",
        "NetConfig", "AUTOSAR View", "Extended View"};
    // Guards the loop, since widget(i) returns null for an index that doesn't exist and the
    // objectName() call would then crash.
    QCOMPARE(ui_.tabWidget->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(ui_.tabWidget->widget(i)->objectName(), pages[i]);
        QCOMPARE(ui_.tabWidget->tabText(i), texts[i]);
    }
    // Index 4 is tab_Autosar, so the form opens on "AUTOSAR View". Inserting or moving a tab
    // before it changes this number.
    QCOMPARE(ui_.tabWidget->currentIndex(), 4);
}

void FormTest::actionTextsAndStates()
{
    struct Expected {
        QAction* action;
        const char* text;
        bool checkable;
        bool checked;
        bool enabled;
        bool visible;
    };
    // Not static, because the action pointers belong to the window of the current test. The flags
    // in each row are checkable, checked, enabled and visible, in this order.
    const Expected actions[] = {
        {ui_.actionNew, "New", false, false, true, true},
        {ui_.actionOpen, "Open", false, false, true, true},
        {ui_.actionExit, "Exit", false, false, true, true},
        {ui_.actionAdd, "Add", false, false, true, true},
        {ui_.actionXML_RAW, "XML (RAW)", false, false, true, true},
        {ui_.actionXML_xZEL, "XML (xZEL)", false, false, true, true},
        {ui_.actionFind, "Find", true, true, true, true},
        {ui_.actionLegend, "Legend", false, false, true, true},
        {ui_.actionConfiguration, "Settings", false, false, true, true},
        {ui_.actionImport, "Import", false, false, true, true},
        {ui_.actionImport_xZEL, "Import xZEL", false, false, true, true},
        {ui_.actionCreate_ECU, "Create ECU", false, false, true, true},
        {ui_.actionSave_As, "Save As", false, false, true, true},
        {ui_.actionSave, "Save", false, false, true, true},
        {ui_.actionEditMode, "EditMode", true, true, true, true},
        {ui_.actionXML_UnresolvedRefs, "XML (UnresolvedRefs)", false, false, true, true},
        {ui_.actionXML_Merged_arxml_file, "Merged arxml file", false, false, true, true},
        {ui_.actionMerged_arxml_file, "Merged arxml file", false, false, true, true},
        {ui_.actionExport_ECU_Extract_file, "ECU Extract file", false, false, true, true},
        {ui_.actionExport_missing_references, "Export missing references", false, false, true, true},
        {ui_.actionLoad_folder, "Load folder", false, false, true, true},
        {ui_.actionExport_DEM_to_CSV, "Export DTC Dem to CSV", false, false, true, true},
        {ui_.actionImport_DBC, "Import DBC / LDF", false, false, false, false},
        {ui_.actionExport_RTE_Runnables, "Export RTE Runnables", false, false, true, true},
        {ui_.actionExport_FiM_to_CSV, "Export FiM to CSV", false, false, true, true},
        {ui_.actionAbout, "About", false, false, true, true},
        {ui_.actionExportDbcLdf, "DBC/LDF", false, false, false, false}, // an invisible action is disabled
        {ui_.actionFiles, "Files", false, false, true, true},
        {ui_.actionLog_info, "Log info", true, false, true, true},
    };
    for (const Expected& expected : actions) {
        const char* name = expected.text;
        QVERIFY2(expected.action->text() == QString::fromLatin1(expected.text), name);
        QVERIFY2(expected.action->isCheckable() == expected.checkable, name);
        // Being checkable doesn't imply a checked start: Find and EditMode begin checked, while
        // Log info is checkable and begins unchecked.
        QVERIFY2(expected.action->isChecked() == expected.checked, name);
        QVERIFY2(expected.action->isEnabled() == expected.enabled, name);
        QVERIFY2(expected.action->isVisible() == expected.visible, name);
        // The form assigns no shortcuts; giving an action one means changing this check as well.
        QVERIFY2(expected.action->shortcut().isEmpty(), name);
        // Without a tool tip of its own, QAction derives one from the text and strips "&"
        // mnemonics and a trailing "...". The two are equal here because the texts contain
        // neither; "&New" would yield the tool tip "New".
        QVERIFY2(expected.action->toolTip() == expected.action->text(), name);
    }
    // The flag is set on this action itself. Left unset, it would follow the application-wide
    // setting for icons in menus.
    QVERIFY(!ui_.actionImport_DBC->isIconVisibleInMenu());
}

// Compares what each icon draws with the picture file read separately, because an icon that merely
// exists may point to the wrong picture or to none.
void FormTest::actionIconsLoad()
{
    struct Expected {
        QAction* action;
        const char* icon; // null: the action has no icon
    };
    // These two paths are shared: Open and Import use the first, Save and Save As the second.
    const char* open = ":/Graphics/32x32/DB-up_32x32.png";
    const char* save = ":/Graphics/32x32/DB-dn_32x32.png";
    // Actions missing from this table, such as actionFiles, have no icon expectation here.
    const Expected actions[] = {
        {ui_.actionNew, ":/Graphics/32x32/DB-new_32x32.png"},
        {ui_.actionOpen, open},
        {ui_.actionExit, ":/Graphics/32x32/Exit_32x32.png"},
        {ui_.actionAdd, ":/Graphics/32x32/DB-add_32x32.png"},
        {ui_.actionXML_RAW, nullptr},
        {ui_.actionXML_xZEL, nullptr},
        {ui_.actionFind, ":/Graphics/32x32/DB-find_32x32.png"},
        {ui_.actionLegend, ":/Graphics/32x32/VTab_32x32.png"},
        {ui_.actionConfiguration, ":/Graphics/32x32/Settings_32x32.png"},
        {ui_.actionImport, open},
        {ui_.actionImport_xZEL, nullptr},
        {ui_.actionCreate_ECU, ":/Graphics/32x32/ECU_32x32.png"},
        {ui_.actionSave_As, save},
        {ui_.actionSave, save},
        {ui_.actionEditMode, nullptr},
        {ui_.actionExport_ECU_Extract_file, nullptr},
        {ui_.actionImport_DBC, nullptr},
        {ui_.actionAbout, nullptr},
        {ui_.actionLog_info, nullptr},
    };
    for (const Expected& expected : actions) {
        const QString name = expected.action->objectName();
        const QIcon icon = expected.action->icon();
        if (expected.icon == nullptr) {
            QVERIFY2(icon.isNull(), qPrintable(name));
            // Has to skip the rest, which would otherwise use the null path as a file name.
            continue;
        }
        // The file is checked separately because a QIcon built from a missing path still reports
        // that it isn't null.
        QVERIFY2(QFile::exists(QString::fromLatin1(expected.icon)), expected.icon);
        QVERIFY2(!icon.isNull(), qPrintable(name));
        // QIcon scales a picture down to the requested size but not up, so a result of 32 by 32
        // also shows that the source is at least that large.
        const QImage shown = icon.pixmap(32, 32).toImage();
        const QImage file(QString::fromLatin1(expected.icon));
        QVERIFY2(!shown.isNull() && shown.size() == QSize(32, 32), qPrintable(name));
        // A picture that went through a pixmap can have another pixel format than the one decoded
        // from the file. Both are converted to ARGB32 so that the comparison depends on the pixels
        // and not on how they are stored.
        QVERIFY2(shown.convertToFormat(QImage::Format_ARGB32) == file.convertToFormat(QImage::Format_ARGB32),
            qPrintable(name));
    }
    const QIcon expand(QStringLiteral(":/Graphics/32x32/Expand_32x32.png"));
    for (QPushButton* button : {ui_.pushButton_HideReq, ui_.pushButton_HidePos, ui_.pushButton_HideNeg}) {
        QVERIFY(!button->icon().isNull());
        // No format conversion is needed here, as both images take the same way from icon to
        // pixmap to image.
        QCOMPARE(button->icon().pixmap(32, 32).toImage(), expand.pixmap(32, 32).toImage());
        // With no text and no border, the picture is all that these buttons show.
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->styleSheet(), QStringLiteral("border:0;"));
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->minimumSize(), QSize(0, 0));
    }
    QVERIFY(!ui_.menuRecentFiles->icon().isNull());
}

// Records the current behaviour: the button has text but no drawable icon. Adding a picture under
// this resource path makes the test fail, and the expectations then have to change with it.
void FormTest::findButtonIconDoesNotLoad()
{
    QVERIFY(!QFile::exists(QStringLiteral(":/KVO/icons/search.png")));
    // The form names the icon, but nothing can be drawn from it.
    QVERIFY(ui_.pushButton_Find->icon().availableSizes().isEmpty());
    // Asking for a pixmap is what reveals the missing file; isNull() on the icon itself would not.
    QVERIFY(ui_.pushButton_Find->icon().pixmap(32, 32).isNull());
    QCOMPARE(ui_.pushButton_Find->text(), QStringLiteral("Find"));
}

void FormTest::findBarAndLabels()
{
    QCOMPARE(ui_.checkBox_findByRawData->text(), QStringLiteral("By Raw Data"));
    QCOMPARE(ui_.checkBox_FindValues->text(), QStringLiteral("Values"));
    QVERIFY(ui_.checkBox_FindValues->isEnabled());
    QCOMPARE(ui_.checkBox_FindCaseSensitive->text(), QStringLiteral("Case Sensitive"));
    QCOMPARE(ui_.checkBox_FindFullMatch->text(), QStringLiteral("Full Match"));
    // indexOf returns -1 for a widget outside the layout, so these checks cover membership as well
    // as order. Positions 2 to 4, between the line edit and Full Match, are not checked here.
    QCOMPARE(ui_.horizontalLayout_4->indexOf(ui_.pushButton_Find), 0);
    QCOMPARE(ui_.horizontalLayout_4->indexOf(ui_.lineEdit_Find), 1);
    QCOMPARE(ui_.horizontalLayout_4->indexOf(ui_.checkBox_FindFullMatch), 5);

    QCOMPARE(ui_.label_Req->text(), QStringLiteral("Request:"));
    QCOMPARE(ui_.label_Pos->text(), QStringLiteral("Positive response:"));
    QCOMPARE(ui_.label_Neg->text(), QStringLiteral("Negative reponse:"));
    for (QLabel* label : {ui_.label_Req, ui_.label_Pos, ui_.label_Neg}) {
        QCOMPARE(label->minimumWidth(), 100);
    }
    QCOMPARE(ui_.label_NRC->text(), QStringLiteral("NRC"));
    // pointSize() would be -1 for a font whose size was set in pixels, so the check also fixes the
    // unit.
    QCOMPARE(ui_.label_NRC->font().pointSize(), 10);
    QCOMPARE(ui_.label_NRC->alignment(), Qt::AlignCenter);
    // Texts are compared exactly, blanks included: this label ends with a space, while label_4 has
    // "File info:" without one.
    QCOMPARE(ui_.label_2->text(), QStringLiteral("File info: "));
    QCOMPARE(ui_.label->text(), QStringLiteral("Location:"));
    QCOMPARE(ui_.label_3->text(), QStringLiteral("Data:"));
    QCOMPARE(ui_.label_4->text(), QStringLiteral("File info:"));
    QCOMPARE(ui_.pushButton_XPath->text(), QStringLiteral("XPath"));
    QCOMPARE(ui_.pushButton_XPath->maximumWidth(), 50);
    // The location and file info fields display values and reject typing, whereas the XPath field
    // below must accept input.
    QVERIFY(ui_.lineEdit_FileInfoAutosar->isReadOnly());
    QVERIFY(ui_.lineEdit_xmlLocation->isReadOnly());
    QVERIFY(ui_.lineEdit_FileInfoExtended->isReadOnly());
    QVERIFY(!ui_.lineEdit_XPath->isReadOnly());
    QVERIFY(ui_.NRCDescr->isReadOnly());
    QCOMPARE(ui_.NRCDescr->font().pointSize(), 10);
}

void FormTest::treesAndTables()
{
    QCOMPARE(ui_.treeWidget_Main->columnCount(), 1);
    QVERIFY(ui_.treeWidget_Main->isHeaderHidden());
    QCOMPARE(ui_.treeWidget_Main->maximumSize(), QSize(800, 4000));
    QCOMPARE(ui_.treeWidget_Main->midLineWidth(), 2);
    QCOMPARE(ui_.treeWidget_Main->iconSize(), QSize(16, 16));
    QVERIFY(ui_.treeWidget_Main->isAnimated());
    for (QTreeWidget* tree : {ui_.treeWidget_Req, ui_.treeWidget_Pos, ui_.treeWidget_Neg}) {
        QCOMPARE(tree->columnCount(), 4);
        QVERIFY(tree->isAnimated());
        // The captions are column numbers counted from one, while text() counts from zero: column
        // 0 reads "1" and column 3 reads "4".
        QCOMPARE(tree->headerItem()->text(0), QStringLiteral("1"));
        QCOMPARE(tree->headerItem()->text(3), QStringLiteral("4"));
    }
    QCOMPARE(ui_.treeWidget_DTCS->columnCount(), 5);
    // While sorting is on, Qt may move a row as soon as it is inserted or its text changes, so
    // code that fills this tree can't rely on a row keeping its index.
    QVERIFY(ui_.treeWidget_DTCS->isSortingEnabled());
    QCOMPARE(ui_.treeWidget_DTCS->headerItem()->text(4), QStringLiteral("5"));
    QCOMPARE(ui_.treeWidget_NRC->columnCount(), 2);
    QCOMPARE(ui_.treeWidget_NRC->headerItem()->text(0), QStringLiteral("Code Value"));
    QCOMPARE(ui_.treeWidget_NRC->headerItem()->text(1), QStringLiteral("Code Name"));
    QVERIFY(ui_.treeWidget_NRC->isSortingEnabled());
    QCOMPARE(ui_.treeWidget_NetCfg->columnCount(), 1);
    QCOMPARE(ui_.treeWidget_Autosar->columnCount(), 1);
    QCOMPARE(ui_.treeWidget_Autosar->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(ui_.treeWidget_Extended->columnCount(), 1);
    QCOMPARE(ui_.tableWidget_Extended->columnCount(), 2);
    QVERIFY(ui_.tableWidget_AutosarVT->isEnabled());

    // Splitter panes and grid positions.
    QCOMPARE(ui_.splitter_3->orientation(), Qt::Horizontal);
    // The cast gives both sides the type QWidget*, since splitter_2 is a QSplitter* and widget()
    // returns a QWidget*.
    QCOMPARE(ui_.splitter_3->widget(0), static_cast<QWidget*>(ui_.splitter_2));
    QCOMPARE(ui_.splitter_3->widget(1), ui_.layoutWidget);
    QCOMPARE(ui_.splitter_2->orientation(), Qt::Vertical);
    QCOMPARE(ui_.verticalLayout->spacing(), 1);
    // getItemPosition leaves these untouched for an index that isn't in the grid, so values can
    // carry over from the call before. Each expectation differs from what would be left over: 3
    // against the initial row span 0, then {2, 1} against {0, 0}, then {1, 1} against {2, 1}. A
    // widget missing from its grid therefore still fails.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    ui_.gridLayout_3->getItemPosition(ui_.gridLayout_3->indexOf(ui_.treeWidget_NRC), &row, &column, &rowSpan, &columnSpan);
    // The tree starts at row 0, column 0 and spans 3 rows, 0 to 2. The description in the next
    // check sits beside its last row, at row 2, column 1.
    QCOMPARE(QVector<int>({row, column, rowSpan}), QVector<int>({0, 0, 3}));
    ui_.gridLayout_3->getItemPosition(ui_.gridLayout_3->indexOf(ui_.NRCDescr), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QVector<int>({row, column}), QVector<int>({2, 1}));
    ui_.gridLayout->getItemPosition(ui_.gridLayout->indexOf(ui_.lineEdit_XPath), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QVector<int>({row, column}), QVector<int>({1, 1}));
    // Items 0 and 2 have the same stretch factor, so neither is favoured when spare width is
    // shared out. Item 1 between them is not checked.
    QCOMPARE(ui_.horizontalLayout_6->stretch(0), 1);
    QCOMPARE(ui_.horizontalLayout_6->stretch(2), 1);
}

void FormTest::logDock()
{
    QCOMPARE(ui_.dockWidget_Log->windowTitle(), QStringLiteral("Log"));
    QVERIFY(!ui_.dockWidget_Log->isFloating());
    // Compares the whole set of flags, so an additional one fails just as a missing one does. The
    // vertical title bar flag puts the dock's title along its side instead of on top.
    QCOMPARE(ui_.dockWidget_Log->features(),
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
            | QDockWidget::DockWidgetVerticalTitleBar);
    QCOMPARE(window_->dockWidgetArea(ui_.dockWidget_Log), Qt::BottomDockWidgetArea);
    QCOMPARE(ui_.dockWidget_Log->widget(), ui_.dockWidgetContents);
    QCOMPARE(ui_.textBrowser_Log->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // A fixed vertical policy holds the log at the height of its size hint, but not below the
    // minimum of 60 set next; the width may grow.
    QCOMPARE(ui_.textBrowser_Log->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(ui_.textBrowser_Log->minimumSize(), QSize(0, 60));
    QCOMPARE(ui_.textBrowser_Log->maximumSize(), QSize(65535, 65535));
    QCOMPARE(ui_.textBrowser_Log->baseSize(), QSize(0, 120));
}

// Loads the pictures straight from the resources, including ones that the form tests above don't
// compare, such as the tree icons and the 16 pixel versions.
void FormTest::resourcePictures()
{
    const char* treeIcons[] = {"xml-ref", "xml-ref-un", "xml-tag", "xml-item", "net", "nets", "can", "lin", "eth",
        "ecu", "uds", "fc", "msg", "sig", "key", "cond", "param", "vtab-val"};
    for (const char* name : treeIcons) {
        // These resource names have no file extension, so Qt recognises the image format from the
        // data. A missing or unreadable picture gives a null image of size 0 by 0 and fails the
        // size check, which makes a separate existence check unnecessary.
        const QImage image(QStringLiteral(":/KVO/") + QString::fromLatin1(name));
        QVERIFY2(image.size() == QSize(16, 16), name);
    }
    const char* toolBarIcons[] = {"DB-new", "DB-up", "DB-add", "DB-dn", "DB-find", "Exit", "VTab", "Settings", "ECU",
        "Expand"};
    for (const char* name : toolBarIcons) {
        for (int size : {16, 32}) {
            // The first arg() replaces every %1 and the second replaces %2: size 16 with "DB-new"
            // gives ":/Graphics/16x16/DB-new_16x16.png". Ten names in two sizes make 20 pictures.
            const QString path = QStringLiteral(":/Graphics/%1x%1/%2_%1x%1.png").arg(size).arg(QString::fromLatin1(name));
            QVERIFY2(QImage(path).size() == QSize(size, size), qPrintable(path));
        }
    }
    // Unlike the other paths, this one has no slash after the colon; it is loaded exactly as
    // written.
    QVERIFY(!QPixmap(QStringLiteral(":KVO/KVO-splash")).isNull());
    QVERIFY(!QIcon(QStringLiteral(":/KVO/KVO-logo")).isNull());
}

// Supplies main() and, in a build with Qt Widgets, creates the QApplication that must exist before
// any window or pixmap. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(FormTest)
#include "FormTest.moc"
