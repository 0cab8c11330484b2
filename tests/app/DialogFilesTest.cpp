// The files dialog: its list, check propagation, the path switch and the one
// callback on a real change.
#include "ConfigurationFile.h"
#include "DialogFiles.h"

#include "xml/NanoXML.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Three files: a DBC file in use, a PDX archive not in use with two entries
// (the second in use), and an LDF file in use.
std::unique_ptr<ConfigurationFile> MakeConfiguration()
{
    auto configuration = std::make_unique<ConfigurationFile>(std::string());
    configuration->AddFile("/data/body.dbc", true);
    configuration->AddPdxEntry("engine.odx-d", "/data/vehicle/ecu.pdx", false);
    // The same archive path as in the line before, so both entries go under one file, at index 1.
    configuration->AddPdxEntry("gearbox.odx-c", "/data/vehicle/ecu.pdx", true);
    // Switches off the archive but not its entries. A file that is off with an entry that is on
    // makes it visible whether a flag was copied up or down.
    configuration->SetFileUse(1, false);
    configuration->AddFile("/data/lin.ldf", true);
    return configuration;
}

// The "Use" attributes in document order: files, each followed by its entries.
QStringList UseFlags(ConfigurationFile& configuration)
{
    // For the configuration above this gives "1", "0", "  0", "  1", "1".
    QStringList flags;
    for (const ConfFileData& file : configuration.GetFiles()) {
        flags << QString::number(file.use);
        for (const ConfFileData& entry : file.children) {
            flags << QStringLiteral("  ") + QString::number(entry.use);
        }
    }
    return flags;
}

// The rows as "check text", children indented.
QStringList Rows(QTreeWidget* tree)
{
    QStringList rows;
    const auto row = [](const QTreeWidgetItem* item, const QString& indent) {
        // The check box is in column 0 and the name in column 1. Any state other than checked
        // counts as "-".
        return indent + (item->checkState(0) == Qt::Checked ? QStringLiteral("x ") : QStringLiteral("- ")) +
               item->text(1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* file = tree->topLevelItem(i);
        rows << row(file, QString());
        for (int j = 0; j < file->childCount(); ++j) {
            rows << row(file->child(j), QStringLiteral("  "));
        }
    }
    return rows;
}

// Rows clicked in order: (file, entry or -1 for the file itself); each click toggles.
using Clicks = QList<QPair<int, int>>;

// The configuration is declared before the dialog and is therefore destroyed after it, as the
// dialog is handed a plain pointer to it. The constructor finds the widgets by object name; a
// renamed one would leave its pointer null.
struct Fixture {
    Fixture()
    {
        tree = dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget_FileInfo"));
        withPath = dialog.findChild<QCheckBox*>(QStringLiteral("checkBox_FileInfoWithPath"));
        ok = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_OK"));
        cancel = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Cancel"));
    }
    void Show()
    {
        // The callback keeps a pointer to the fixture, so the fixture must stay where it is while
        // the dialog is open.
        dialog.ShowFiles(configuration.get(), [this](std::vector<ConfFileData> files) {
            ++calls;
            received = std::move(files);
        });
    }

    std::unique_ptr<ConfigurationFile> configuration = MakeConfiguration();
    DialogFiles dialog;
    QTreeWidget* tree = nullptr;
    QCheckBox* withPath = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    int calls = 0;
    std::vector<ConfFileData> received;
};

} // namespace

class DialogFilesTest : public QObject {
    Q_OBJECT

private slots:
    void form();
    void noConfigurationShowsNothing();
    void listsTheFilesWithTheirFlags();
    void pathSwitchCoversFilesAndEntries();
    void checkPropagation_data();
    void checkPropagation();
    void okWithoutChangeCallsNothing();
    void okWithChangeWritesEveryRowAndCallsOnce();
    void cancelAndCloseLeaveTheConfiguration();
    void shorterListIsMatchedByPosition();
    void showingTwiceListsEachFileOnce();
    void callbackMayShowTheDialogAgain();
};

void DialogFilesTest::form()
{
    Fixture f;
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Files"));
    QCOMPARE(f.dialog.size(), QSize(911, 652));
    QCOMPARE(f.tree->columnCount(), 2);
    QCOMPARE(f.tree->headerItem()->text(0), QStringLiteral("Include"));
    QCOMPARE(f.tree->headerItem()->text(1), QStringLiteral("Names"));
    QCOMPARE(f.withPath->text(), QStringLiteral("File info with path"));
    QVERIFY(!f.withPath->isChecked());
    QCOMPARE(f.ok->text(), QStringLiteral("OK"));
    QCOMPARE(f.cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(f.dialog.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_2")) != nullptr);
}

// A null configuration leaves the dialog closed. The path switch and OK must then cope with an
// empty list, and the callback must not run.
void DialogFilesTest::noConfigurationShowsNothing()
{
    Fixture f;
    f.dialog.ShowFiles(nullptr, [&f](std::vector<ConfFileData>) { ++f.calls; });
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    f.withPath->setChecked(true);
    f.ok->click();
    QCOMPARE(f.calls, 0);
}

void DialogFilesTest::listsTheFilesWithTheirFlags()
{
    Fixture f;
    f.Show();
    QVERIFY(f.dialog.isVisible());
    QVERIFY(!f.dialog.isModal());
    QCOMPARE(Rows(f.tree), (QStringList{"x body.dbc", "- ecu.pdx", "  - engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"}));
    const QTreeWidgetItem* archive = f.tree->topLevelItem(1);
    QVERIFY(archive->flags() & Qt::ItemIsUserCheckable);
    // Beside the check state, each row keeps its flag in the user data, as an unsigned char and
    // not as a bool, so readers have to ask for that type.
    QCOMPARE(archive->data(0, Qt::UserRole).value<unsigned char>(), static_cast<unsigned char>(0));
    QCOMPARE(f.tree->topLevelItem(0)->data(0, Qt::UserRole).value<unsigned char>(), static_cast<unsigned char>(1));
}

void DialogFilesTest::pathSwitchCoversFilesAndEntries()
{
    Fixture f;
    f.Show();
    f.withPath->setChecked(true);
    // Only the files change. An entry has no path of its own, just its name inside the archive.
    QCOMPARE(Rows(f.tree), (QStringList{"x /data/body.dbc", "- /data/vehicle/ecu.pdx", "  - engine.odx-d",
                                        "  x gearbox.odx-c", "x /data/lin.ldf"}));
    f.withPath->setChecked(false);
    QCOMPARE(Rows(f.tree), (QStringList{"x body.dbc", "- ecu.pdx", "  - engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"}));

    // Shown anew with the box checked, the rows start with full paths.
    f.withPath->setChecked(true);
    // Cancel closes the dialog but leaves the box as it is, which is why the next showing still
    // uses it.
    f.cancel->click();
    f.Show();
    QCOMPARE(f.tree->topLevelItem(0)->text(1), QStringLiteral("/data/body.dbc"));
}

// Each row starts from "- ecu.pdx" with its first entry off and its second on. A file passes its
// state down both ways; an entry passes it up only when it is checked.
void DialogFilesTest::checkPropagation_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("checking a file checks its entries")
        << Clicks{{1, -1}} << QStringList{"x body.dbc", "x ecu.pdx", "  x engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"};
    // The second entry was on at the start and ends off: unchecking the file does not bring back
    // the earlier state of its entries.
    QTest::newRow("unchecking a file unchecks its entries")
        << Clicks{{1, -1}, {1, -1}}
        << QStringList{"x body.dbc", "- ecu.pdx", "  - engine.odx-d", "  - gearbox.odx-c", "x lin.ldf"};
    QTest::newRow("checking an entry checks its file")
        << Clicks{{1, 0}} << QStringList{"x body.dbc", "x ecu.pdx", "  x engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"};
    // The file stays checked when an entry goes off. Switching the file off would take the other
    // entry, still in use, with it.
    QTest::newRow("unchecking that entry leaves the file checked")
        << Clicks{{1, 0}, {1, 0}}
        << QStringList{"x body.dbc", "x ecu.pdx", "  - engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"};
    QTest::newRow("a file without entries changes alone")
        << Clicks{{0, -1}} << QStringList{"- body.dbc", "- ecu.pdx", "  - engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"};
}

void DialogFilesTest::checkPropagation()
{
    QFETCH(Clicks, clicks);
    QFETCH(QStringList, rows);
    Fixture f;
    f.Show();
    for (const auto& click : clicks) {
        QTreeWidgetItem* file = f.tree->topLevelItem(click.first);
        QTreeWidgetItem* item = click.second < 0 ? file : file->child(click.second);
        // Setting the state from code emits the same itemChanged signal as a click, so the
        // dialog's own handling runs.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QCOMPARE(Rows(f.tree), rows);
}

void DialogFilesTest::okWithoutChangeCallsNothing()
{
    Fixture f;
    const QStringList before = UseFlags(*f.configuration);
    f.Show();
    f.ok->click();
    QCOMPARE(f.calls, 0);
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.tree->topLevelItemCount(), 0);

    // Checked and unchecked back: no change either.
    f.Show();
    // Fetched anew because the rows of the first showing were removed when the dialog closed.
    QTreeWidgetItem* dbc = f.tree->topLevelItem(0);
    dbc->setCheckState(0, Qt::Unchecked);
    // What counts is the state at OK compared with the configuration, not whether a row was
    // touched in between.
    dbc->setCheckState(0, Qt::Checked);
    f.ok->click();
    QCOMPARE(f.calls, 0);
    QCOMPARE(UseFlags(*f.configuration), before);
}

void DialogFilesTest::okWithChangeWritesEveryRowAndCallsOnce()
{
    Fixture f;
    f.Show();
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    f.tree->topLevelItem(1)->child(0)->setCheckState(0, Qt::Checked);
    f.ok->click();
    QCOMPARE(f.calls, 1);
    // The third file is untouched. The archive is on because its first entry was checked, so the
    // result of the propagation is written too, not just the two rows set here.
    QCOMPARE(UseFlags(*f.configuration), (QStringList{"0", "1", "  1", "  1", "1"}));
    // The flag reaches the XML as well, as the word "false", so that it is there when the
    // configuration is saved.
    QCOMPARE(f.configuration->FindSection("Files", false)->GetChild(0)->GetAttribute("Use"), std::string("false"));
    // The callback gets the full list with its new flags, not just the changed files.
    QCOMPARE(f.received.size(), size_t(3));
    QCOMPARE(f.received[0].path, std::string("/data/body.dbc"));
    QVERIFY(!f.received[0].use);
    QVERIFY(f.received[1].use);
    QVERIFY(f.received[1].children[0].use);
    QVERIFY(!f.dialog.isVisible());

    // The callback is gone with the showing.
    f.ok->click();
    QCOMPARE(f.calls, 1);
}

void DialogFilesTest::cancelAndCloseLeaveTheConfiguration()
{
    Fixture f;
    const QStringList before = UseFlags(*f.configuration);
    f.Show();
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    f.cancel->click();
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.calls, 0);
    QCOMPARE(UseFlags(*f.configuration), before);

    f.Show();
    // Rows are filled from the configuration at each showing, so the change dropped by Cancel does
    // not come back.
    QCOMPARE(Rows(f.tree), (QStringList{"x body.dbc", "- ecu.pdx", "  - engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"}));
    f.tree->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    QVERIFY(f.dialog.close());
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    // The rows are gone and the callback was dropped on closing, so a late OK has nothing to
    // write.
    f.ok->click();
    QCOMPARE(f.calls, 0);
    QCOMPARE(UseFlags(*f.configuration), before);
}

void DialogFilesTest::shorterListIsMatchedByPosition()
{
    Fixture f;
    f.Show();
    // The list loses its last file while the dialog is open.
    f.configuration->RemoveFile(2);
    f.tree->topLevelItem(2)->setCheckState(0, Qt::Unchecked); // no entry to compare with
    f.withPath->setChecked(true);
    // With the file gone from the list there is no path to look up, so the row keeps its short
    // name although the box is checked.
    QCOMPARE(f.tree->topLevelItem(2)->text(1), QStringLiteral("lin.ldf"));
    f.ok->click();
    // Row 2 differs but has no partner, and rows 0 and 1 are unchanged, so there is no change to
    // report.
    QCOMPARE(f.calls, 0);

    f.Show();
    // The list had two files left and now has one, while the dialog still shows two rows. Row 0 is
    // compared with file 0 and written; row 1 is passed over.
    f.configuration->RemoveFile(1);
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    f.ok->click();
    QCOMPARE(f.calls, 1);
    QCOMPARE(UseFlags(*f.configuration), (QStringList{"0"}));
    QCOMPARE(f.received.size(), size_t(1));
}

void DialogFilesTest::showingTwiceListsEachFileOnce()
{
    Fixture f;
    f.Show();
    // The second call has to clear the rows first, or six would be listed.
    f.Show();
    QCOMPARE(f.tree->topLevelItemCount(), 3);
    QCOMPARE(Rows(f.tree), (QStringList{"x body.dbc", "- ecu.pdx", "  - engine.odx-d", "  x gearbox.odx-c", "x lin.ldf"}));
}

void DialogFilesTest::callbackMayShowTheDialogAgain()
{
    Fixture f;
    f.dialog.ShowFiles(f.configuration.get(), [&f](std::vector<ConfFileData>) {
        ++f.calls;
        // This installs the fixture's plain counting callback in place of the current one. The
        // dialog therefore has to let go of the old callback and close before it calls it;
        // otherwise it would drop the new one or hide the new showing.
        f.Show();
    });
    f.tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    f.ok->click();
    QCOMPARE(f.calls, 1);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.tree->topLevelItemCount(), 3);
    // The flag was written before the callback ran, so the new showing already starts with it off.
    QCOMPARE(f.tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

QTEST_MAIN(DialogFilesTest)
#include "DialogFilesTest.moc"
