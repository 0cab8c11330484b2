// The load-folder dialog and its folder scan: case-sensitive endings, empty
// folders pruned, symbolic links that loop, the depth limit, the filter,
// tick propagation, Confirm, Cancel and the reset.
#include "DialogLoadFolder.h"
#include "FolderScan.h"
#include "TestLogCapture.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

namespace {

// The order matters, because tests address formats by row: row 0 is ".arxml" and row 5 is ".dbc".
// The count of 8 is also written out in showOffersEveryFormatTicked, so a format added here needs
// changes there.
const std::vector<std::string> Formats = {".arxml", ".xml", ".pdx", ".odx", ".cdd", ".dbc", ".ldf", ".xzel"};

// Makes the parent folders first, because QFile::open creates a file but not the folders on its
// path. The result is true only if the single byte was written.
bool MakeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// A folder tree with a file of every kind that matters:
//   a/bus.DBC a/car.dbc a/loop -> root a/Zeta.ldf   aa.arxml   B/unit.odx B/unit.odx-d
//   c/d/e/ (empty)   config.xzel   linked -> a   notes.txt   .hidden/x.dbc
bool MakeTree(const QString& root)
{
    // Once a step fails, the short-circuit && skips the later ones and false is carried through to
    // the return value, so a QVERIFY on the result catches a half-built tree.
    bool made = true;
    for (const char* file : {"a/bus.DBC", "a/car.dbc", "a/Zeta.ldf", "aa.arxml", "B/unit.odx", "B/unit.odx-d",
                             "config.xzel", "notes.txt", ".hidden/x.dbc"}) {
        made = made && MakeFile(root + QLatin1Char('/') + QLatin1String(file));
    }
    // One mkpath makes c, d and e together. No file lies anywhere below c, so the whole branch has
    // to disappear when the tree is pruned.
    made = made && QDir().mkpath(root + QStringLiteral("/c/d/e"));
    // QFile::link takes the target first and the new link second. The links come after the files
    // because the folder a, which holds one link and is the target of the other, exists only once
    // a/bus.DBC has been made.
    made = made && QFile::link(root, root + QStringLiteral("/a/loop"));
    made = made && QFile::link(root + QStringLiteral("/a"), root + QStringLiteral("/linked"));
    return made;
}

// The scanned tree as indented names, folders ending in "/".
void Describe(const FolderScanNode& node, const QString& indent, QStringList& out)
{
    // A node is written before its children and each level adds two spaces, so one comparison of
    // lists checks names, order and nesting together. A file directly in root/a/ appears with four
    // spaces.
    out << indent + node.name + (node.isFolder ? QStringLiteral("/") : QString());
    for (const FolderScanNode& child : node.children) {
        Describe(child, indent + QStringLiteral("  "), out);
    }
}

QStringList Describe(const FolderScanNode& node)
{
    QStringList out;
    Describe(node, QString(), out);
    return out;
}

// The tree items in the same form, folders being the items with data 0.
void Describe(const QTreeWidgetItem* item, const QString& indent, QStringList& out)
{
    // An item without any data in this role also gives 0 and would be described as a folder, so
    // files must carry a value other than 0.
    const bool folder = item->data(0, Qt::UserRole).toInt() == 0;
    out << indent + item->text(0) + (folder ? QStringLiteral("/") : QString());
    for (int i = 0; i < item->childCount(); ++i) {
        Describe(item->child(i), indent + QStringLiteral("  "), out);
    }
}

QStringList Describe(const QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        Describe(tree->topLevelItem(i), QString(), out);
    }
    return out;
}

// MatchRecursive is needed to find items below the top level. The match is on the whole text, so
// "a" does not find "aa.arxml", and as each name occurs once in the sample tree, the first hit is
// the right one. Returns nullptr if there is none.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A dialog wired to a replacement folder chooser and a recording callback. The path in root is
// only a name until MakeTree or MakeFile creates it. Both lambdas hold this, so the fixture has to
// stay where it was built; the QTemporaryDir member already rules out copying it.
struct Fixture {
    Fixture()
    {
        root = folder.path() + QStringLiteral("/root");
        tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget_FilesAndDirsTree"));
        combo = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Filter"));
        path = dialog.findChild<QLineEdit*>(QStringLiteral("leSelectedPath"));
        // Stands in for the folder chooser, so no window waits for a user. It reads chosen when it
        // is called, not when it is installed, and records its arguments for searchBuildsTheItems.
        dialog.SetFolderChooser([this](QWidget* parent, const QString& caption) {
            chooserParent = parent;
            chooserCaption = caption;
            return chosen;
        });
    }
    void Show()
    {
        // The counter tells a callback that delivered an empty list from one that never ran; the
        // received list alone looks the same in both cases.
        dialog.ShowFormats(Formats, [this](const QStringList& files) {
            ++calls;
            received = files;
        });
    }
    // QPushButton::click works on any enabled button, even in a hidden dialog. The tests rely on
    // that when they press Confirm again after the dialog has closed.
    void Click(const char* button) { dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
    void Choose(const QString& folderPath)
    {
        // Must be set before the click, because the click runs the chooser, which returns this
        // value.
        chosen = folderPath;
        Click("pushButton_Path");
    }
    // Shows the dialog, chooses the folder and searches it.
    void ShowAndSearch(const QString& folderPath)
    {
        Show();
        Choose(folderPath);
        Click("pushButton_Search");
    }

    QTemporaryDir folder;
    QString root;
    DialogLoadFolder dialog;
    QTreeWidget* tree = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* path = nullptr;
    QString chosen;
    QWidget* chooserParent = nullptr;
    QString chooserCaption;
    int calls = 0;
    QStringList received;
};

// What remains of MakeTree with all formats ticked. Folders and files are sorted together without
// regard to case: a, aa.arxml, B, config.xzel. The folders c, loop and linked go because they end
// up without children, bus.DBC and unit.odx-d because their endings do not match exactly. The
// folder .hidden is missing although it holds a .dbc file, so hidden folders are not listed.
const QStringList AllFormatsTree = {
    "root/", "  a/", "    car.dbc", "    Zeta.ldf", "  aa.arxml", "  B/", "    unit.odx", "  config.xzel",
};

} // namespace

// The first four tests call ScanFolder, RemoveEmptyFolders and FolderHasEntries directly, the
// others drive the dialog through its buttons by way of Fixture. Each test that needs files makes
// its own temporary folder, so no test depends on another having run.
class DialogLoadFolderTest : public QObject {
    Q_OBJECT

private slots:
    void scanListsInterleavedByNameWithCaseSensitiveEndings();
    void pruningRemovesEmptyFoldersAtAnyDepthButKeepsTheRoot();
    void symbolicLinksNeverLoop();
    void depthLimit();
    void form();
    void showOffersEveryFormatTicked();
    void searchBuildsTheItems();
    void untickedFormatIsLeftOut();
    void tickingTheTopFolderAndConfirming();
    void tickingAFileTicksItsFolderOnly();
    void confirmWithNothingTicked();
    void cancelAndCloseResetWithoutCallback();
    void cancelledOrEmptyChoice();
    void deepFolderIsLogged();
};

void DialogLoadFolderTest::scanListsInterleavedByNameWithCaseSensitiveEndings()
{
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/root");
    QVERIFY(MakeTree(root));
    // The endings are given in another order than in Formats, and the result must still be sorted
    // by name. The three that are left out match no file in the tree, so the outcome equals
    // AllFormatsTree.
    FolderScanNode scanned = ScanFolder(root, {".dbc", ".odx", ".xzel", ".arxml", ".ldf"});
    QCOMPARE(scanned.path, root);
    RemoveEmptyFolders(scanned);
    QCOMPARE(Describe(scanned), AllFormatsTree);
    // The first child of a/ is car.dbc only after pruning has run. The path is the root as it was
    // passed in, continued with the names below it.
    QCOMPARE(scanned.children[0].children[0].path, root + QStringLiteral("/a/car.dbc"));

    // The same folder searched with the ending in capitals has to swap the two files: bus.DBC is
    // found and car.dbc is not.
    const FolderScanNode upper = ScanFolder(root, {".DBC"});
    QStringList names = Describe(upper);
    QVERIFY2(names.contains(QStringLiteral("    bus.DBC")), qPrintable(names.join('|')));
    QVERIFY(!names.contains(QStringLiteral("    car.dbc")));
    QVERIFY(FolderHasEntries(root));
    QVERIFY(!FolderHasEntries(root + QStringLiteral("/c/d/e")));
    // QDir takes an empty path as the working directory, so the empty string needs an answer of
    // its own: no entries. A folder that does not exist counts as having none either.
    QVERIFY(!FolderHasEntries(QString()));
    QVERIFY(!FolderHasEntries(root + QStringLiteral("/missing")));
}

void DialogLoadFolderTest::pruningRemovesEmptyFoldersAtAnyDepthButKeepsTheRoot()
{
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/root");
    QVERIFY(MakeTree(root));
    // No file in the tree ends in .cdd, so the scan yields folders only. The folder e lies three
    // levels below the root and is therefore listed with six spaces.
    FolderScanNode scanned = ScanFolder(root, {".cdd"});
    QVERIFY(Describe(scanned).contains(QStringLiteral("      e/")));
    // Pruning has to work from the bottom up: d becomes empty only once e is gone, and c only once
    // d is gone. The root stays even without children.
    RemoveEmptyFolders(scanned);
    QCOMPARE(Describe(scanned), QStringList{"root/"});
}

void DialogLoadFolderTest::symbolicLinksNeverLoop()
{
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/root");
    QVERIFY(MakeTree(root));
    FolderScanReport report;
    // The result is deliberately not pruned here, since the links are listed as folders without
    // children and RemoveEmptyFolders would take them away.
    const FolderScanNode scanned = ScanFolder(root, {".dbc"}, &report);
    const QStringList names = Describe(scanned);
    // a/loop leads back to the root, linked to a: both listed, neither searched.
    QVERIFY(names.contains(QStringLiteral("    loop/")));
    QVERIFY(names.contains(QStringLiteral("  linked/")));
    // If linked were searched as well, its car.dbc would stand at the same indent as the one in
    // a/, and the count would be 2.
    QCOMPARE(names.count(QStringLiteral("    car.dbc")), 1);
    // The report names the links themselves, not their targets, in the order of the visit. The
    // folder a is searched before linked, which is why linked is the one that counts as repeated.
    QCOMPARE(report.repeated, (QStringList{root + QStringLiteral("/a/loop"), root + QStringLiteral("/linked")}));
    QVERIFY(report.tooDeep.isEmpty());

    // A link to a folder outside the chosen one is followed.
    QTemporaryDir other;
    QVERIFY(MakeFile(other.path() + QStringLiteral("/far.dbc")));
    // The folder c was made by MakeTree and held no files until now. The link gives it content, so
    // c survives pruning while its child d does not.
    QVERIFY(QFile::link(other.path(), root + QStringLiteral("/c/outside")));
    FolderScanNode withLink = ScanFolder(root, {".dbc"});
    RemoveEmptyFolders(withLink);
    QCOMPARE(Describe(withLink), (QStringList{"root/", "  a/", "    car.dbc", "  c/", "    outside/", "      far.dbc"}));
    // The path runs through the link instead of being resolved to the target, so it still starts
    // with the chosen root.
    QCOMPARE(withLink.children[1].children[0].children[0].path, root + QStringLiteral("/c/outside/far.dbc"));
}

void DialogLoadFolderTest::depthLimit()
{
    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/root");
    QVERIFY(MakeFile(root + QStringLiteral("/l1/l2/top.dbc")));
    QVERIFY(MakeFile(root + QStringLiteral("/l1/l2/l3/deep.dbc")));
    FolderScanReport report;
    // With a limit of 2, the root is level 0, l1 level 1 and l2 level 2. The folder l2 is still
    // searched, so top.dbc is found, while l3 on level 3 is only reported.
    FolderScanNode scanned = ScanFolder(root, {".dbc"}, &report, 2);
    QCOMPARE(report.tooDeep, QStringList{root + QStringLiteral("/l1/l2/l3")});
    RemoveEmptyFolders(scanned);
    // Nothing below l3 was read, so pruning leaves no trace of it; the report is the only place
    // where it is still named.
    QCOMPARE(Describe(scanned), (QStringList{"root/", "  l1/", "    l2/", "      top.dbc"}));
}

// Checks the form before anything is shown or filled. The object names matter as much as the
// texts: Fixture and the screenshot program look widgets up by them, and findChild returns nullptr
// for a name that has changed.
void DialogLoadFolderTest::form()
{
    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Load folder"));
    QCOMPARE(f.dialog.size(), QSize(786, 676));
    // This flag puts the question mark button in the title bar of a dialog.
    QVERIFY(!(f.dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(f.tree->columnCount(), 1);
    QCOMPARE(f.tree->headerItem()->text(0), QStringLiteral("Directory and files tree"));
    QVERIFY(f.path->isReadOnly());
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"label", "Selected folder path:"}, {"label_2", "Selected files formats to load:"}};
    for (const auto& [name, text] : texts) {
        QCOMPARE(f.dialog.findChild<QLabel*>(QString::fromLatin1(name))->text(), QString::fromLatin1(text));
    }
    const std::vector<std::pair<const char*, const char*>> buttons = {{"pushButton_Path", "Select Path"},
        {"pushButton_Search", "Search through Path"}, {"pushButton_Cancel", "Cancel"}, {"pushButton_Select", "Confirm"}};
    for (const auto& [name, text] : buttons) {
        QCOMPARE(f.dialog.findChild<QPushButton*>(QString::fromLatin1(name))->text(), QString::fromLatin1(text));
    }
    auto* frame = f.dialog.findChild<QFrame*>(QStringLiteral("frame"));
    QCOMPARE(frame->frameShape(), QFrame::Box);
    QCOMPARE(frame->frameShadow(), QFrame::Sunken);
}

void DialogLoadFolderTest::showOffersEveryFormatTicked()
{
    Fixture f;
    f.Show();
    QVERIFY(f.dialog.isVisible());
    // The dialog is not modal, so ShowFormats returns while it is still open and the chosen files
    // can only arrive through the callback.
    QVERIFY(!f.dialog.isModal());
    // The check states are reached through QStandardItem, so the combo box has to keep a
    // QStandardItemModel.
    auto* model = qobject_cast<QStandardItemModel*>(f.combo->model());
    QVERIFY(model != nullptr);
    QCOMPARE(model->rowCount(), 8);
    for (int row = 0; row < 8; ++row) {
        const QStandardItem* item = model->item(row);
        QCOMPARE(item->text(), QString::fromStdString(Formats[static_cast<size_t>(row)]));
        QCOMPARE(item->checkState(), Qt::Checked);
        // The flags are compared as a whole, so Qt::ItemIsSelectable has to stay off: a row can be
        // ticked but not selected.
        QCOMPARE(item->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }
    // FilterEntries is the dialog's own copy of the ticks, kept in the same order as the rows of
    // the combo box.
    QCOMPARE(f.dialog.FilterEntries().size(), size_t(8));
    for (const FileFormatEntry& entry : f.dialog.FilterEntries()) {
        QVERIFY(entry.selected);
    }
}

void DialogLoadFolderTest::searchBuildsTheItems()
{
    Fixture f;
    QVERIFY(MakeTree(f.root));
    f.Show();
    f.Choose(f.root);
    QCOMPARE(f.chooserParent, static_cast<QWidget*>(&f.dialog));
    QCOMPARE(f.chooserCaption, QStringLiteral("Select directory with available file formats inside"));
    QCOMPARE(f.path->text(), f.root);
    f.Click("pushButton_Search");
    QCOMPARE(Describe(f.tree), AllFormatsTree);

    const QTreeWidgetItem* top = f.tree->topLevelItem(0);
    // Folders carry 0 in the user role and files 1. The Describe helper for tree items depends on
    // this.
    QCOMPARE(top->data(0, Qt::UserRole).toInt(), 0);
    QCOMPARE(top->checkState(0), Qt::Unchecked);
    QVERIFY(top->flags() & Qt::ItemIsUserCheckable);
    const QTreeWidgetItem* car = FindItem(f.tree, QStringLiteral("car.dbc"));
    QCOMPARE(car->data(0, Qt::UserRole).toInt(), 1);
    // The item shows only the file name; the full path is kept in its whatsThis text.
    QCOMPARE(car->whatsThis(0), f.root + QStringLiteral("/a/car.dbc"));
    QCOMPARE(car->checkState(0), Qt::Unchecked);
    QVERIFY(car->flags() & Qt::ItemIsUserCheckable);
    QVERIFY(car->flags() & Qt::ItemIsSelectable);

    // A second search starts from scratch.
    f.Click("pushButton_Search");
    QCOMPARE(Describe(f.tree), AllFormatsTree);
}

void DialogLoadFolderTest::untickedFormatIsLeftOut()
{
    Fixture f;
    QVERIFY(MakeTree(f.root));
    f.Show();
    f.Choose(f.root);
    auto* model = qobject_cast<QStandardItemModel*>(f.combo->model());
    model->item(5)->setCheckState(Qt::Unchecked); // ".dbc"
    // The entry follows the tick at once, before any search is started.
    QVERIFY(!f.dialog.FilterEntries()[5].selected);
    f.Click("pushButton_Search");
    // The folder a/ stays because Zeta.ldf is still in it; only car.dbc goes.
    QCOMPARE(Describe(f.tree),
        (QStringList{"root/", "  a/", "    Zeta.ldf", "  aa.arxml", "  B/", "    unit.odx", "  config.xzel"}));
    model->item(5)->setCheckState(Qt::Checked);
    QVERIFY(f.dialog.FilterEntries()[5].selected);
}

void DialogLoadFolderTest::tickingTheTopFolderAndConfirming()
{
    Fixture f;
    QVERIFY(MakeTree(f.root));
    f.ShowAndSearch(f.root);
    // A tick on a folder has to reach every item below it, at any depth. The iterator below visits
    // the whole tree, the top item included.
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    for (QTreeWidgetItemIterator it(f.tree); *it != nullptr; ++it) {
        QCOMPARE((*it)->checkState(0), Qt::Checked);
    }
    f.Click("pushButton_Select");
    QCOMPARE(f.calls, 1);
    const QString r = f.root;
    // All eight items are ticked but only five paths arrive: root, a and B are folders and are
    // left out. The files come in the order of the tree.
    QCOMPARE(f.received, (QStringList{r + "/a/car.dbc", r + "/a/Zeta.ldf", r + "/aa.arxml", r + "/B/unit.odx",
                                      r + "/config.xzel"}));
    QVERIFY(!f.dialog.isVisible());
    // Reset after Confirm: nothing left of the showing.
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    QCOMPARE(f.combo->count(), 0);
    QCOMPARE(f.path->text(), QString());
    QCOMPARE(f.dialog.SelectedFolder(), QString());
    QVERIFY(f.dialog.FilterEntries().empty());
    // Confirm also lets go of the callback, so a second click on the hidden dialog must not
    // deliver anything again.
    f.Click("pushButton_Select");
    QCOMPARE(f.calls, 1);

    // Unticking the top folder unticks everything again.
    f.ShowAndSearch(f.root);
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    for (QTreeWidgetItemIterator it(f.tree); *it != nullptr; ++it) {
        QCOMPARE((*it)->checkState(0), Qt::Unchecked);
    }
}

void DialogLoadFolderTest::tickingAFileTicksItsFolderOnly()
{
    Fixture f;
    QVERIFY(MakeTree(f.root));
    f.ShowAndSearch(f.root);
    QTreeWidgetItem* car = FindItem(f.tree, QStringLiteral("car.dbc"));
    car->setCheckState(0, Qt::Checked);
    // Ticking a file reaches up one level only. The tick that a/ receives this way must not spread
    // down again, or Zeta.ldf would be ticked too, and it does not climb further to the root.
    QCOMPARE(FindItem(f.tree, QStringLiteral("a"))->checkState(0), Qt::Checked);
    QCOMPARE(FindItem(f.tree, QStringLiteral("Zeta.ldf"))->checkState(0), Qt::Unchecked);
    QCOMPARE(f.tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
    car->setCheckState(0, Qt::Unchecked);
    // Unticking the file does not take the tick of its folder back.
    QCOMPARE(FindItem(f.tree, QStringLiteral("a"))->checkState(0), Qt::Checked);

    FindItem(f.tree, QStringLiteral("unit.odx"))->setCheckState(0, Qt::Checked);
    f.Click("pushButton_Select");
    // The folder a/ is still ticked at this point, yet nothing in it is delivered: only the ticks
    // on the files count.
    QCOMPARE(f.received, QStringList{f.root + QStringLiteral("/B/unit.odx")});
}

void DialogLoadFolderTest::confirmWithNothingTicked()
{
    Fixture f;
    QVERIFY(MakeTree(f.root));
    f.ShowAndSearch(f.root);
    // The list is filled beforehand so that finding it empty afterwards proves the callback
    // delivered an empty list.
    f.received = QStringList{"sentinel"};
    f.Click("pushButton_Select");
    QCOMPARE(f.calls, 1);
    QVERIFY(f.received.isEmpty());
    QVERIFY(!f.dialog.isVisible());

    // Also before any search.
    f.Show();
    f.Click("pushButton_Select");
    QCOMPARE(f.calls, 2);
    QVERIFY(f.received.isEmpty());
}

void DialogLoadFolderTest::cancelAndCloseResetWithoutCallback()
{
    Fixture f;
    QVERIFY(MakeTree(f.root));
    f.Show();
    auto* model = qobject_cast<QStandardItemModel*>(f.combo->model());
    // Unticked so that the next showing can prove the ticks start afresh and are not carried over.
    model->item(0)->setCheckState(Qt::Unchecked);
    f.Choose(f.root);
    f.Click("pushButton_Search");
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.Click("pushButton_Cancel");
    QCOMPARE(f.calls, 0);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    QCOMPARE(f.path->text(), QString());

    f.Show();
    QCOMPARE(f.path->text(), QString());
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    // Fetched again after the reset, so the test does not rely on the combo box keeping the same
    // model object.
    model = qobject_cast<QStandardItemModel*>(f.combo->model());
    QCOMPARE(model->item(0)->checkState(), Qt::Checked);
    f.Choose(f.root);
    f.Click("pushButton_Search");
    // Closing the window has to do the same reset as Cancel and must not run the callback either.
    QVERIFY(f.dialog.close());
    QCOMPARE(f.calls, 0);
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    QCOMPARE(f.combo->count(), 0);
}

void DialogLoadFolderTest::cancelledOrEmptyChoice()
{
    Fixture f;
    QVERIFY(MakeTree(f.root));
    f.Show();
    // Nothing chosen yet: a search lists nothing (not the working directory).
    f.Choose(QString());
    QCOMPARE(f.dialog.SelectedFolder(), QString());
    f.Click("pushButton_Search");
    QCOMPARE(f.tree->topLevelItemCount(), 0);

    f.Choose(f.root);
    // Cancelling after a valid choice keeps the earlier folder and its text.
    f.Choose(QString());
    QCOMPARE(f.dialog.SelectedFolder(), f.root);
    QCOMPARE(f.path->text(), f.root);

    // An empty folder: the path field keeps its text, a search shows nothing.
    const QString empty = f.root + QStringLiteral("/c/d/e");
    f.Choose(empty);
    // From here the two differ on purpose: the search uses the empty folder, while the field still
    // shows the previous one.
    QCOMPARE(f.dialog.SelectedFolder(), empty);
    QCOMPARE(f.path->text(), f.root);
    f.Click("pushButton_Search");
    // RemoveEmptyFolders would keep the root node, but the dialog shows no item at all for a
    // folder without entries.
    QCOMPARE(f.tree->topLevelItemCount(), 0);
}

void DialogLoadFolderTest::deepFolderIsLogged()
{
    Fixture f;
    QString deep = f.root;
    // Runs MaxFolderScanDepth + 2 times. With the limit of 64 that the message names, this makes
    // 66 levels and puts lost.dbc one level below the first folder that is too deep.
    for (int level = 0; level <= MaxFolderScanDepth + 1; ++level) {
        deep += QStringLiteral("/d");
    }
    QVERIFY(MakeFile(deep + QStringLiteral("/lost.dbc")));
    QVERIFY(MakeFile(f.root + QStringLiteral("/found.dbc")));
    f.Show();
    f.Choose(f.root);
    // Starts just before the search, so the comparison below sees only what the search itself
    // logs.
    TestLogCapture log;
    f.Click("pushButton_Search");
    QString tooDeep = f.root;
    // One round fewer than above gives 65 levels, the first depth beyond the limit. Only that
    // folder is reported, since the scan never gets to the one below it.
    for (int level = 0; level <= MaxFolderScanDepth; ++level) {
        tooDeep += QStringLiteral("/d");
    }
    QCOMPARE(log.lines, QStringList{QStringLiteral("Warning: folder ") + tooDeep +
                                    QStringLiteral(" lies more than 64 levels deep; it was not searched.")});
    // Reaching the limit does not end the search: found.dbc is still listed, and the chain of d
    // folders is pruned because no file was found in it.
    QCOMPARE(Describe(f.tree), (QStringList{"root/", "  found.dbc"}));
}

// Creates the application object and runs the private slots. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(DialogLoadFolderTest)
#include "DialogLoadFolderTest.moc"
