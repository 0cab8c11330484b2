// The find bar of the main window, the look-ups and highlighting it uses,
// and the numeric ordering of table cells.
#include "ConfigurationFile.h"
#include "FakeDiagnosticModel.h"
#include "TestWindow.h"
#include "views/KvoTwItem.h"

#include "xml/NanoXML.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// KVO_SAMPLE_DBC has to expand to a string literal, because QStringLiteral builds the string at
// compile time. findAddFileFindAgain loads this file and then a copy of it under another name.
const QString SampleDbc = QStringLiteral(KVO_SAMPLE_DBC);

// Reads column 0 only, the column whose font SetWeight changes. The tests compare the result with
// 50 and 75, normal and bold on the Qt 5 scale; Qt 6 uses 400 and 700 for these.
int Weight(QTreeWidgetItem* item)
{
    return item->font(0).weight();
}

void SetWeight(QTreeWidgetItem* item, int weight)
{
    // font() returns a copy, so the changed font has to be written back with setFont. The other
    // font attributes stay as they were.
    QFont font = item->font(0);
    font.setWeight(weight);
    item->setFont(0, font);
}

// Regroups as the library does: every grouping deletes the classes and
// services handed out before and makes new ones.
class RegroupingLibrary : public FakeDiagnoseLib {
public:
    void SetGroupingAndByteOrder(bool groupBySid, uint32_t byteOrder) override
    {
        FakeDiagnoseLib::SetGroupingAndByteOrder(groupBySid, byteOrder);
        // The cast holds only while the ECU at index 0 was added as a FakeEcu, so a test has to
        // call AddEcu before anything that triggers a grouping.
        auto* ecu = static_cast<FakeEcu*>(GetEcu(0));
        ecu->ClearClasses();
        // The class name decides how many items a search for "Read" finds. Ungrouped, the class is
        // "Data" and only the service matches; grouped by SID, the class name contains "Read" too
        // and there are two matches.
        FakeService* service = ecu->AddClass(groupBySid ? "22  Read Data By Identifier" : "Data")->AddService("Read", 0x22);
        service->AddRequest({0x22, 0xF1, 0x90})->AddParam("Sid", 8, "0x22");
        service->AddPositiveResponse({0x62})->AddParam("Sid", 8, "0x62");
    }
};

// An item of a parameter tree (under parent, or at the top when null) with
// its record appended to the window's parameter records.
QTreeWidgetItem* AddParamItem(KVO& window, QTreeWidget* tree, QTreeWidgetItem* parent, const QString& name,
                              const QString& value, IParam* param, IVTabValue* entry = nullptr)
{
    // Either constructor appends the item and hands it to the tree, so callers never delete it.
    // The order of the calls is therefore the order of the items.
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, name);
    item->setText(1, value);
    std::vector<TwData>& records = window.ParamTreeRecords();
    TwData record;
    record.param = param;
    record.vtabValue = entry;
    records.push_back(record);
    // The item stores the index of its record, not a pointer, so the vector may reallocate as it
    // grows. The record must be pushed first: if two records were there before, the new size is 3
    // and the item gets 2.
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(records.size() - 1));
    return item;
}

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each data row, so
// no row sees the folder contents of another. Each slot ending in _data supplies the rows for the
// slot of the same name. QObject has to stay the first base, because moc requires that with
// multiple inheritance.
class FindTest : public QObject, public WindowTestBase {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cellOrdering_data();
    void cellOrdering();
    void tableSortsByNumber();
    void findBarShowsAndHides();
    void findsAndWrapsAround();
    void fullMatchAndCase_data();
    void fullMatchAndCase();
    void noMatchMarksTheFieldUntilTyping();
    void emptyTextAndTabWithoutTree();
    void optionsAreStoredWhenChanged();
    void valuesColumnAndScopedRoot();
    void troubleCodeTabSearchesEveryColumn();
    void otherTabsDoNotShowServices();
    void findAddFileFindAgain();
    void rawDataFindInTheWindow();
    void boldValueTableEntryAfterRawMatch();
    void caseOfKeyParameter_data();
    void caseOfKeyParameter();
    void lookUps();
    void rebuildForgetsWhatPointsIntoTheTrees();
};

void FindTest::init()
{
    // A failed QVERIFY in init makes Qt Test skip the test function, so no test runs without its
    // folder.
    QVERIFY(SetUpFolder());
}

void FindTest::cleanup()
{
    TearDownFolder();
}

// Each row gives two cell texts and their expected order. A cell is read as an unsigned 64-bit
// integer where possible, with the base taken from its prefix, otherwise as floating point, and as
// plain text when it holds no number.
void FindTest::cellOrdering_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("order"); // -1 left first, 0 equal, 1 right first

    QTest::newRow("10 after 9") << "10" << "9" << 1;
    QTest::newRow("9 before 10") << "9" << "10" << -1;
    QTest::newRow("hex equals decimal") << "0x10" << "16" << 0;
    QTest::newRow("upper-case hex prefix") << "0X1f" << "31" << 0;
    // The prefix rules are those of C literals: 0x means hexadecimal and a leading 0 means octal,
    // so "010" is 1 * 8 + 0 = 8 and equals "8".
    QTest::newRow("leading zero is octal") << "010" << "8" << 0;
    // Reading stops at the point, so both sides give 1 and neither sorts before the other.
    QTest::newRow("fractions read to their whole part") << "1.5" << "1.2" << 0;
    // As an unsigned 64-bit value, -1 becomes 18446744073709551615, one more than the right side.
    // Negative numbers therefore sort after the ordinary positive ones, as the next row shows with
    // 5.
    QTest::newRow("minus one wraps to the largest") << "-1" << "18446744073709551614" << 1;
    QTest::newRow("minus one after five") << "-1" << "5" << 1;
    // The largest 64-bit value is 18446744073709551615, which has 20 digits. This text has 21, so
    // it can only be compared as a floating-point number.
    QTest::newRow("too large for 64 bits: floating point") << "123456789012345678901" << "5" << 1;
    // An integer read finds no digits before the point, so the values 0.5 and 0.4 are compared
    // with their fractions, unlike "1.5" and "1.2" above.
    QTest::newRow("no integer digits: floating point") << ".5" << "0.4" << 1;
    QTest::newRow("leading blanks") << " 7" << "8" << -1;
    QTest::newRow("trailing text") << "12 ms" << "3 ms" << 1;
    QTest::newRow("numbers before texts") << "abc" << "5" << 1;
    QTest::newRow("empty after numbers") << "" << "1" << 1;
    QTest::newRow("texts in text order") << "abc" << "abd" << -1;
    QTest::newRow("equal texts") << "same" << "same" << 0;
}

void FindTest::cellOrdering()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, order);
    const KvoTwItem leftItem(left);
    const KvoTwItem rightItem(right);
    // Both directions are checked because sorting needs a consistent order. For an expected order
    // of 0, neither item may be less than the other; for 1, only the second comparison may be
    // true.
    QCOMPARE(leftItem < rightItem, order < 0);
    QCOMPARE(rightItem < leftItem, order > 0);
}

void FindTest::tableSortsByNumber()
{
    QTableWidget table(5, 1);
    // The numeric values are 10, 2, 9, the wrapped -1 and 1. A text sort would put "10" before
    // "9", so the expected list can only come from the numeric comparison.
    const QStringList texts{"10", "0x2", "9", "-1", "1"};
    for (int row = 0; row < texts.size(); ++row) {
        // The table takes ownership of the items, and sortItems orders them through their
        // operator<, so the rule of the data rows above also applies inside a real table.
        table.setItem(row, 0, new KvoTwItem(texts[row]));
    }
    table.sortItems(0, Qt::AscendingOrder);
    QStringList sorted;
    for (int row = 0; row < table.rowCount(); ++row) {
        sorted << table.item(row, 0)->text();
    }
    QCOMPARE(sorted, (QStringList{"1", "0x2", "9", "10", "-1"}));
}

void FindTest::findBarShowsAndHides()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    const QList<QWidget*> bar{form.pushButton_Find, form.lineEdit_Find, form.checkBox_findByRawData,
        form.checkBox_FindCaseSensitive, form.checkBox_FindFullMatch};
    // The bar is shown at the start, so the first trigger hides it and the second brings it back.
    form.actionFind->trigger();
    for (QWidget* widget : bar) {
        // isHidden asks whether the widget itself was hidden. isVisible would also depend on its
        // parents and could be false for other reasons.
        QVERIFY(widget->isHidden());
    }
    // The values option is checked apart from the list because its visibility also depends on the
    // current tab, as the end of this test shows.
    QVERIFY(form.checkBox_FindValues->isHidden());
    QVERIFY(!form.actionFind->isChecked());
    form.actionFind->trigger();
    for (QWidget* widget : bar) {
        QVERIFY(!widget->isHidden());
    }
    QVERIFY(!form.checkBox_FindValues->isHidden());
    QVERIFY(form.actionFind->isChecked());
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    // Two triggers hide the bar and show it again. On this tab the values option has to stay
    // hidden even when the bar comes back.
    form.actionFind->trigger();
    form.actionFind->trigger();
    QVERIFY(form.checkBox_FindValues->isHidden());
}

void FindTest::findsAndWrapsAround()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QTreeWidget* tree = form.treeWidget_Extended;
    QTreeWidgetItem* first = window->AddTopLevelItem(tree, "abc", "", false);
    // This item does not match itself but has a matching child, so the search has to go below
    // items that fail. The matches come in tree order: first, then second.
    QTreeWidgetItem* other = window->AddTopLevelItem(tree, "zzz", "", false);
    QTreeWidgetItem* second = window->AddChildItem(other, "xabcx", "", false);
    form.lineEdit_Find->setText(QStringLiteral("abc"));

    form.pushButton_Find->click();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Found 2 items containing \"abc\" phrase"));
    QCOMPARE(tree->currentItem(), first);
    QVERIFY(first->isSelected());
    // The position is that of the next result, not of the current one: after the first of two
    // matches it is 1.
    QCOMPARE(window->FindPosition(), uint64_t(1));
    form.pushButton_Find->click();
    QCOMPARE(tree->currentItem(), second);
    QVERIFY(window->shownMessageBoxes.isEmpty());

    // The answer has to be queued before the press, because the third press runs past the last of
    // the two results and asks through a message box while it is being handled.
    window->messageBoxAnswers.enqueue(QMessageBox::Ok);
    form.pushButton_Find->click();
    QCOMPARE(window->shownMessageBoxes.size(), 1);
    QCOMPARE(window->shownMessageBoxes.front().text,
        QStringLiteral("Reached last matching entry, starting from beginning"));
    QCOMPARE(window->shownMessageBoxes.front().title, QString());
    QCOMPARE(window->shownMessageBoxes.front().buttons, QStringList{"OK"});
    QCOMPARE(tree->currentItem(), first);
    // Wrapping starts again at position 0 and steps at once, so a single press both shows the box
    // and selects the first match.
    QCOMPARE(window->FindPosition(), uint64_t(1));

    // Return in the field steps on like the button.
    QTest::keyClick(form.lineEdit_Find, Qt::Key_Return);
    QCOMPARE(tree->currentItem(), second);
}

void FindTest::fullMatchAndCase_data()
{
    QTest::addColumn<bool>("fullMatch");
    QTest::addColumn<bool>("caseSensitive");
    // The texts are expected in tree order, not sorted, which is why "ABC" comes last.
    QTest::addColumn<QStringList>("found");
    QTest::newRow("contains") << false << false << QStringList{"abc", "xabcx", "ABC"};
    QTest::newRow("contains, case") << false << true << QStringList{"abc", "xabcx"};
    QTest::newRow("full match") << true << false << QStringList{"abc", "ABC"};
    QTest::newRow("full match, case") << true << true << QStringList{"abc"};
}

void FindTest::fullMatchAndCase()
{
    QFETCH(bool, fullMatch);
    QFETCH(bool, caseSensitive);
    QFETCH(QStringList, found);
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    // "zzz" matches in none of the rows and shows that the list is really filtered.
    for (const char* text : {"abc", "xabcx", "ABC", "zzz"}) {
        window->AddTopLevelItem(form.treeWidget_NetCfg, text, "", false);
    }
    // The options and the text have to be set before PrepareFindResult, which collects the matches
    // by the current state of the bar. It is called directly here, so the results are checked
    // without stepping to one of them.
    form.checkBox_FindFullMatch->setChecked(fullMatch);
    form.checkBox_FindCaseSensitive->setChecked(caseSensitive);
    form.lineEdit_Find->setText(QStringLiteral("abc"));
    KvoTestAccess::PrepareFindResult(*window, form.treeWidget_NetCfg);
    QStringList texts;
    for (QTreeWidgetItem* item : window->FindResults()) {
        texts << item->text(0);
    }
    QCOMPARE(texts, found);
}

void FindTest::noMatchMarksTheFieldUntilTyping()
{
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    window->AddTopLevelItem(form.treeWidget_NetCfg, "abc", "", false);
    form.lineEdit_Find->setText(QStringLiteral("nothing"));
    form.pushButton_Find->click();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Found 0 items containing \"nothing\" phrase"));
    QCOMPARE(form.lineEdit_Find->styleSheet(), QStringLiteral("border: 1px solid red"));

    // A programmatic change keeps the mark; typing removes it.
    form.lineEdit_Find->setText(QStringLiteral("ab"));
    QCOMPARE(form.lineEdit_Find->styleSheet(), QStringLiteral("border: 1px solid red"));
    // setText emits textChanged only, while typed keys also emit textEdited, which is what sets
    // the two cases apart. The cursor stands after "ab", so the typed letter makes "abc" and the
    // next find has one match.
    QTest::keyClicks(form.lineEdit_Find, QStringLiteral("c"));
    QCOMPARE(form.lineEdit_Find->styleSheet(), QString());
    form.pushButton_Find->click();
    QCOMPARE(window->FindResults().size(), 1);
    QCOMPARE(form.lineEdit_Find->styleSheet(), QString());
}

void FindTest::emptyTextAndTabWithoutTree()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    window->AddTopLevelItem(form.treeWidget_NetCfg, "abc", "", false);
    form.lineEdit_Find->clear();
    // The status line is emptied first, so the empty message afterwards shows that the press with
    // no text wrote nothing there. The field is marked all the same.
    window->statusBar()->clearMessage();
    form.pushButton_Find->click();
    QCOMPARE(window->statusBar()->currentMessage(), QString());
    QCOMPARE(form.lineEdit_Find->styleSheet(), QStringLiteral("border: 1px solid red"));

    form.tabWidget->setCurrentIndex(KVO::TabAutosar);
    form.lineEdit_Find->setText(QStringLiteral("abc"));
    form.pushButton_Find->click();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Please enter some text to find"));
    QCOMPARE(form.lineEdit_Find->styleSheet(), QStringLiteral("border: 1px solid red"));
}

void FindTest::optionsAreStoredWhenChanged()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    window->AddTopLevelItem(form.treeWidget_NetCfg, "abc", "", false);
    // The text is stored on each change, without a press of the button. The non-ASCII letter
    // checks the encoding: U+00E7 has to arrive as the two UTF-8 bytes C3 A7.
    form.lineEdit_Find->setText(QStringLiteral("ab\u00e7"));
    QCOMPARE(config_->GetSettingText("Find", "Text"), std::string("ab\xC3\xA7"));

    const std::pair<QCheckBox*, const char*> options[] = {{form.checkBox_FindCaseSensitive, "CaseSensitive"},
        {form.checkBox_FindFullMatch, "FullMatch"}, {form.checkBox_FindValues, "Values"},
        {form.checkBox_findByRawData, "ByRawData"}};
    for (const auto& [box, key] : options) {
        // The text left from the check above does not match the item "abc", so it is replaced.
        // Each round needs a result first, or the check that a changed option empties the list
        // would prove nothing.
        form.lineEdit_Find->setText(QStringLiteral("abc"));
        form.pushButton_Find->click();
        QCOMPARE(window->FindResults().size(), 1);
        // The new state is derived from the present one, so the test does not depend on the
        // defaults of the boxes, and setChecked is sure to be a real change that emits its signal.
        const bool on = !box->isChecked();
        box->setChecked(on);
        QCOMPARE(config_->GetSettingText("Find", key), std::string(on ? "1" : "0"));
        // A changed option makes the next press search anew.
        QVERIFY(window->FindResults().isEmpty());
        QCOMPARE(window->FindPosition(), uint64_t(0));
        // The box goes back to its earlier state, so the next round searches with the same options
        // and finds its one item again.
        box->setChecked(!on);
        QCOMPARE(config_->GetSettingText("Find", key), std::string(on ? "0" : "1"));
    }
}

void FindTest::valuesColumnAndScopedRoot()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QTreeWidget* tree = form.treeWidget_Extended;
    QTreeWidgetItem* root = window->AddTopLevelItem(tree, "key", "", false);
    // The value differs from the search text, so the root can be found by its name only. The other
    // two items are the reverse: only their values contain "key".
    root->setText(1, QStringLiteral("none"));
    QTreeWidgetItem* inside = window->AddChildItem(root, "inner", "", false);
    inside->setText(1, QStringLiteral("key value"));
    QTreeWidgetItem* outside = window->AddTopLevelItem(tree, "outer", "", false);
    outside->setText(1, QStringLiteral("key too"));
    form.lineEdit_Find->setText(QStringLiteral("key"));

    form.checkBox_FindValues->setChecked(false);
    KvoTestAccess::PrepareFindResult(*window, tree);
    QCOMPARE(window->FindResults(), (QList<QTreeWidgetItem*>{root}));

    form.checkBox_FindValues->setChecked(true);
    KvoTestAccess::PrepareFindResult(*window, tree);
    QCOMPARE(window->FindResults(), (QList<QTreeWidgetItem*>{root, inside, outside}));

    // Strictly below the root: the root itself is dropped.
    KvoTestAccess::SetScopedFindRoot(*window, root);
    KvoTestAccess::PrepareFindResult(*window, tree);
    QCOMPARE(window->FindResults(), (QList<QTreeWidgetItem*>{inside}));
}

void FindTest::troubleCodeTabSearchesEveryColumn()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.tabWidget->setTabVisible(KVO::TabDtc, true);
    form.tabWidget->setCurrentIndex(KVO::TabDtc);
    QTreeWidget* tree = form.treeWidget_DTCS;
    // The values option is off, yet the second item has to be found through its fifth column. On
    // this tab the option does not limit the search to the first column.
    form.checkBox_FindValues->setChecked(false);
    auto* byName = new QTreeWidgetItem(tree, QStringList{"P0100", "1", "x"});
    auto* byText = new QTreeWidgetItem(tree, QStringList{"B2000", "2", "x", "0", "P0100 mass air flow"});
    new QTreeWidgetItem(tree, QStringList{"U0001", "3"});
    form.lineEdit_Find->setText(QStringLiteral("P0100"));
    KvoTestAccess::PrepareFindResult(*window, tree);
    QCOMPARE(window->FindResults(), (QList<QTreeWidgetItem*>{byName, byText}));
}

void FindTest::otherTabsDoNotShowServices()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    FakeService service("ReadVin", 0x22);
    TwData record;
    record.service = &service;
    window->AddTopLevelItemWithTwData(form.treeWidget_Main, record, "ReadVin", "uds", false);
    // A marker: showing a service empties this tree first, so the item survives only when no
    // service was shown.
    auto* shown = new QTreeWidgetItem(form.treeWidget_Req, QStringList{"shown"});
    (void)shown;

    // A network item keeps its kind where diagnostic items keep an index.
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    auto* network = new QTreeWidgetItem(form.treeWidget_NetCfg, QStringList{"CAN: net"});
    // The kind 0 could also be read as the index of a record. If the find did so here, it could
    // reach the ReadVin record and empty the request tree, and the marker would be gone.
    network->setData(0, Qt::UserRole, QVariant::fromValue<uint>(0));
    form.lineEdit_Find->setText(QStringLiteral("net"));
    form.pushButton_Find->click();
    QCOMPARE(form.treeWidget_NetCfg->currentItem(), network);
    QCOMPARE(form.treeWidget_Req->topLevelItemCount(), 1);

    // On the diagnostic tab the record's service is shown (the trees are emptied first).
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    form.lineEdit_Find->setText(QStringLiteral("Read"));
    form.pushButton_Find->click();
    // The fake service has no request or response, so nothing refills the tree after it is emptied
    // and the count falls from 1 to 0.
    QCOMPARE(form.treeWidget_Req->topLevelItemCount(), 0);
}

void FindTest::findAddFileFindAgain()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // A copy gives the second add a path of its own, different from the one already loaded.
    const QString second = Path("second.dbc");
    QFile::copy(SampleDbc, second);

    // The network tab: its items go with the rebuild after the added file.
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    window->AddTopLevelItem(form.treeWidget_NetCfg, "Sample one", "", false);
    window->AddTopLevelItem(form.treeWidget_NetCfg, "Sample two", "", false);
    form.lineEdit_Find->setText(QStringLiteral("Sample"));
    form.pushButton_Find->click();
    QCOMPARE(window->FindResults().size(), 2);

    // The file dialog takes its answer from this queue, so the names have to be there before the
    // action is triggered.
    window->openFileNames.enqueue({SampleDbc});
    form.actionAdd->trigger();
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QVERIFY(window->FindResults().isEmpty());
    form.tabWidget->setCurrentIndex(KVO::TabNetConfig);
    // Two presses, so that both the new search and a further step run after the rebuild. The old
    // results pointed to deleted items and must not be used by either.
    form.pushButton_Find->click();
    form.pushButton_Find->click();

    // The diagnostic tab and the Extended view with a scoped root, likewise.
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    FakeService service("Sample service", 0x22);
    TwData record;
    record.service = &service;
    window->AddTopLevelItemWithTwData(form.treeWidget_Main, record, "Sample service", "uds", false);
    form.pushButton_Find->click();
    QCOMPARE(window->FindResults().size(), 1);
    window->openFileNames.enqueue({second});
    form.actionAdd->trigger();
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    form.pushButton_Find->click();
    // The item added by hand went with the rebuild, so the same text no longer finds anything
    // here.
    QVERIFY(window->FindResults().isEmpty());

    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    QTreeWidgetItem* root = window->AddTopLevelItem(form.treeWidget_Extended, "Sample root", "", false);
    window->AddChildItem(root, "Sample child", "", false);
    KvoTestAccess::SetScopedFindRoot(*window, root);
    form.pushButton_Find->click();
    // The root matches "Sample" too, but a scoped search leaves its root out, so the count is 1
    // and not 2.
    QCOMPARE(window->FindResults().size(), 1);
    window->ClearDatabase();
    // The scoped root is a plain pointer to a tree item. It has to be reset when the trees are
    // cleared, or the next find would compare against a deleted item.
    QVERIFY(window->ScopedFindRoot() == nullptr);
    form.tabWidget->setCurrentIndex(KVO::TabExtended);
    form.pushButton_Find->click();
    QVERIFY(window->FindResults().isEmpty());
}

void FindTest::rawDataFindInTheWindow()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // The library is declared after the window and so destroyed before it. That is why the window
    // is unbound from it at the end of the test.
    FakeDiagnoseLib library;
    FakeEcu* ecu = library.AddEcu(std::make_unique<FakeEcu>("Engine"));
    FakeFunctionalClass* functionalClass = ecu->AddClass("Identification");
    FakeService* readVin = functionalClass->AddService("ReadVin", 0x22);
    readVin->AddRequest({0x22, 0xF1, 0x90})->AddParam("ReqSid", 8, "0x22");
    FakeService* session = functionalClass->AddService("Session", 0x10);
    session->AddRequest({0x10, 0x03})->AddParam("SessionSid", 8, "0x10");
    KvoTestAccess::SetDiagnoseLib(*window, &library);

    // The items repeat the nesting of the library: ECU, class, services. Each record points to the
    // model object that its item stands for.
    TwData ecuRecord;
    ecuRecord.ecu = ecu;
    TwData classRecord;
    classRecord.functionalClass = functionalClass;
    TwData vinRecord;
    vinRecord.service = readVin;
    TwData sessionRecord;
    sessionRecord.service = session;
    QTreeWidget* tree = form.treeWidget_Main;
    QTreeWidgetItem* ecuItem = window->AddTopLevelItemWithTwData(tree, ecuRecord, "Engine", "ecu", false);
    QTreeWidgetItem* classItem = window->AddChildItemWithTwData(ecuItem, classRecord, "Identification", "fc", false);
    QTreeWidgetItem* vinItem = window->AddChildItemWithTwData(classItem, vinRecord, "22  ReadVin", "uds", false);
    window->AddChildItemWithTwData(classItem, sessionRecord, "10  Session", "uds", false);

    form.tabWidget->setCurrentIndex(KVO::TabUds);
    form.checkBox_findByRawData->setChecked(true);
    // The text names the three request bytes of ReadVin, 22 F1 90, in lower case. Session has the
    // request 10 03 and must not match.
    form.lineEdit_Find->setText(QStringLiteral("22 f1 90"));
    form.pushButton_Find->click();
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Found 1 items containing \"22 f1 90\" phrase"));
    QCOMPARE(tree->currentItem(), vinItem);
    // The two lists run in parallel, one parameter entry for each result, so they must have the
    // same length. A text search leaves the parameter list empty, as checked below.
    QCOMPARE(window->RawDataParams().size(), window->FindResults().size());

    // The same text without the raw-data option is a text search.
    form.checkBox_findByRawData->setChecked(false);
    form.lineEdit_Find->setText(QStringLiteral("Session"));
    form.pushButton_Find->click();
    QCOMPARE(window->FindResults().size(), 1);
    QVERIFY(window->RawDataParams().isEmpty());
    KvoTestAccess::SetDiagnoseLib(*window, nullptr);
}

void FindTest::boldValueTableEntryAfterRawMatch()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidget* tree = form.treeWidget_Req;
    FakeParam did("Did", 16, "0xF190");
    FakeVTabValue* vin = did.AddVTabValue("VIN", 0xF190, 0xF190);
    // The value 0xF190 lies in the range of VIN only. Serial, from 0xF18C to 0xF18C, gets the
    // first child item below, so simply taking the first entry would give the wrong one.
    FakeVTabValue* serial = did.AddVTabValue("Serial", 0xF18C, 0xF18C);
    FakeParam unknown("Unknown", 8, "0");

    QTreeWidgetItem* didItem = AddParamItem(*window, tree, nullptr, "Did", "0xF190", &did);
    QTreeWidgetItem* serialItem = AddParamItem(*window, tree, didItem, "Serial", "0xF18C", &did, serial);
    QTreeWidgetItem* vinItem = AddParamItem(*window, tree, didItem, "VIN", "0xF190", &did, vin);

    // No record in the tree holds this parameter, so the call reports failure.
    QVERIFY(!KvoTestAccess::SetBoldAfterFindAction(*window, tree, &unknown));
    QVERIFY(KvoTestAccess::SetBoldAfterFindAction(*window, tree, &did));
    QCOMPARE(tree->currentItem(), vinItem);
    QCOMPARE(Weight(vinItem), 75);
    QCOMPARE(Weight(serialItem), 50);
    // All three records hold the same parameter. The look-up has to return the item of the
    // parameter itself, not one of its value table entries.
    QVERIFY(KvoTestAccess::FindParam(*window, tree, &did) == didItem);
}

void FindTest::caseOfKeyParameter_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<int>("selectedCase"); // as the library reports it
    // There are three cases, numbered from 0, so a reported 3 is out of range and expects -1: all
    // weights stay as they are.
    QTest::addColumn<int>("boldCase");     // -1: no case is touched
    QTest::newRow("case 1") << false << 1 << 1;
    QTest::newRow("case 2") << false << 2 << 2;
    QTest::newRow("case 0") << false << 0 << 0;
    QTest::newRow("no such case") << false << 3 << -1;
    QTest::newRow("under a structure") << true << 2 << 2;
    QTest::newRow("under a structure, case 1") << true << 1 << 1;
    QTest::newRow("under a structure, no such case") << true << 3 << -1;
}

void FindTest::caseOfKeyParameter()
{
    QFETCH(bool, withParent);
    QFETCH(int, selectedCase);
    QFETCH(int, boldCase);

    auto window = ShownWindow();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Req;
    FakeFunction function({0x31, 0x01});
    function.AddParam("Sid", 8, "0x31");
    FakeParam* owner = withParent ? function.AddParam("Record", 16, "") : nullptr;
    // The value 3 lies in the entry Range, 2 to 5. Rows that report case 0 or 1 still expect that
    // case, so the choice follows the library's report and not the key's value.
    auto keyParam = std::make_unique<FakeParam>("Key", 8, "3");
    keyParam->SetKey(true);
    keyParam->AddVTabValue("Zero", 0, 0);
    keyParam->AddVTabValue("One", 1, 1);
    keyParam->AddVTabValue("Range", 2, 5);
    auto muxParam = std::make_unique<FakeParam>("Mux", 8, "");
    QList<FakeParam*> cases;
    for (int i = 0; i < 3; ++i) {
        // AddCase returns a plain pointer to the case that muxParam now owns. These pointers stay
        // valid when muxParam is moved below, because only the ownership changes hands.
        cases << muxParam->AddCase(std::make_unique<FakeParam>("Case" + std::to_string(i), 8, ""));
    }
    muxParam->SetSelectedCase(static_cast<size_t>(selectedCase));
    // Key and multiplexer always share one parent, the structure or the function itself. Both rows
    // are needed because the search for the multiplexer starts from a different list in each.
    FakeParam* key = owner != nullptr ? owner->AddChild(std::move(keyParam)) : function.AddParam(std::move(keyParam));
    FakeParam* mux = owner != nullptr ? owner->AddChild(std::move(muxParam)) : function.AddParam(std::move(muxParam));

    const auto addItem = [&](QTreeWidgetItem* parent, IParam* param) {
        return AddParamItem(*window, tree, parent, QString::fromLatin1(param->GetName()), QString(), param);
    };
    QTreeWidgetItem* parentItem = owner != nullptr ? addItem(nullptr, owner) : nullptr;
    addItem(parentItem, key);
    QTreeWidgetItem* muxItem = addItem(parentItem, mux);
    QList<QTreeWidgetItem*> caseItems;
    for (FakeParam* selected : cases) {
        caseItems << addItem(muxItem, selected);
        // All cases start bold. A selected case then shows by the others falling to 50, and a
        // reported case that does not exist shows by all of them staying at 75.
        SetWeight(caseItems.back(), 75);
    }

    // The case the library reports is bold; the others are not.
    KvoTestAccess::SetCaseBoldFromParamKey(*window, key, &function, tree);
    for (int i = 0; i < caseItems.size(); ++i) {
        // The condition groups as (boldCase < 0 || i == boldCase) ? 75 : 50. With boldCase 2 the
        // weights are 50, 50, 75; with -1 they are all 75.
        QCOMPARE(Weight(caseItems[i]), boldCase < 0 || i == boldCase ? 75 : 50);
    }

    // Not a key: nothing changes.
    SetWeight(caseItems[0], 75);
    KvoTestAccess::SetCaseBoldFromParamKey(*window, mux, &function, tree);
    QCOMPARE(Weight(caseItems[0]), 75);
}

void FindTest::lookUps()
{
    auto window = ShownWindow();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Extended;
    NanoXML root("Root", "", false);
    NanoXML* child = root.NewChild("Child", "", 0);
    QTreeWidgetItem* rootItem = window->AddTopLevelItem(tree, "Root", "", false);
    // The item keeps the address of the XML node as a number, and FindXPathResult compares that
    // number with the node it is given. The nodes belong to root, so root has to live as long as
    // the look-ups run.
    rootItem->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(&root)));
    QTreeWidgetItem* childItem = window->AddChildItem(rootItem, "Child", "", false);
    childItem->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(child)));
    QTreeWidgetItem* plain = window->AddChildItem(rootItem, "Plain", "", false);

    // The search covers the start item and what lies below it, but does not go up or sideways:
    // from "Plain", a sibling of the child's item, nothing is found.
    QCOMPARE(KvoTestAccess::FindXPathResult(*window, rootItem, child), childItem);
    QCOMPARE(KvoTestAccess::FindXPathResult(*window, rootItem, &root), rootItem);
    QVERIFY(KvoTestAccess::FindXPathResult(*window, plain, child) == nullptr);
    QVERIFY(KvoTestAccess::FindXPathResult(*window, nullptr, child) == nullptr);

    // The ancestor comes first and the supposed descendant second. An item does not count as its
    // own descendant, and a null ancestor gives false.
    QVERIFY(KVO::IsDescendantOf(rootItem, childItem));
    QVERIFY(!KVO::IsDescendantOf(childItem, rootItem));
    QVERIFY(!KVO::IsDescendantOf(rootItem, rootItem));
    QVERIFY(!KVO::IsDescendantOf(nullptr, childItem));

    QCOMPARE(KVO::GetItemDataValue(nullptr), uint64_t(0));
    plain->setData(0, Qt::UserRole, QStringLiteral("text"));
    // Text that is not a number reads as 0, the same as a null item. A caller cannot tell these
    // from a stored 0, while a numeric string such as "12" is converted.
    QCOMPARE(KVO::GetItemDataValue(plain), uint64_t(0));
    plain->setData(0, Qt::UserRole, QStringLiteral("12"));
    QCOMPARE(KVO::GetItemDataValue(plain), uint64_t(12));
}

void FindTest::rebuildForgetsWhatPointsIntoTheTrees()
{
    auto window = ShownWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    RegroupingLibrary library;
    // The ECU has to be there before the first rebuild, because the grouping in RegroupingLibrary
    // fills the ECU at index 0.
    library.AddEcu(std::make_unique<FakeEcu>("Engine"));
    // Kept so that the window can be bound to its own library again before the local one is
    // destroyed.
    IDiagnoseLib* bound = window->GetDiagnoseLib();
    KvoTestAccess::SetDiagnoseLib(*window, &library);
    window->RebuildViews();

    // A found service shows its messages; the trees then point at the model.
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    form.lineEdit_Find->setText(QStringLiteral("Read"));
    KvoTestAccess::FindNext(*window);
    // The class is still called "Data" here, so "Read" matches the service alone.
    QCOMPARE(window->FindResults().size(), 1);
    QVERIFY(KvoTestAccess::ShownRequest(*window) != nullptr);
    KvoTestAccess::SetShownFunctions(*window, KvoTestAccess::ShownRequest(*window), nullptr, nullptr);

    // Sorting by SID regroups: the old classes and services are gone.
    window->ApplyServiceSorting(true);
    QVERIFY(window->FindResults().isEmpty());
    QVERIFY(KvoTestAccess::ShownRequest(*window) == nullptr);
    QCOMPARE(form.treeWidget_Main->topLevelItem(0)->child(0)->text(0), QStringLiteral("22  Read Data By Identifier"));
    // Nothing stale is touched by the next find, a click, or a change of the value format.
    KvoTestAccess::FindNext(*window);
    QCOMPARE(window->FindResults().size(), 2); // the new class and its service
    // A parent comes before its children in the results, so the last of the two is the service.
    QTreeWidgetItem* service = window->FindResults().back();
    // Comparing addresses shows that the item's record was rebuilt and refers to the service the
    // library holds now, not to the deleted one of the same name.
    QCOMPARE(KvoTestAccess::RecordOf(*window, service).service,
        library.GetEcu(0)->GetFunctionalClass(0)->GetService(0));
    // The click goes to the viewport, because visualItemRect gives viewport coordinates and the
    // view receives its mouse events there.
    QTest::mouseClick(form.treeWidget_Main->viewport(), Qt::LeftButton, {},
        form.treeWidget_Main->visualItemRect(service).center());
    // Changing the value format makes the window display its values again, which would reach any
    // function pointer left over from before the regrouping.
    config_->SetSetting(*ConfigurationFile::FindSettingInfo("Display", "ValuesInHex"), "0");
    window->ApplySettings();

    // A rebuild of the trouble codes drops their find results as well.
    form.tabWidget->setTabVisible(KVO::TabDtc, true);
    form.tabWidget->setCurrentIndex(KVO::TabDtc);
    form.lineEdit_Find->setText(QStringLiteral("Engine"));
    KvoTestAccess::FindNext(*window);
    QCOMPARE(window->FindResults().size(), 1);
    window->RebuildViews();
    QVERIFY(window->FindResults().isEmpty());
    KvoTestAccess::FindNext(*window);
    // The find after the rebuild has to select the item that is in the tree now, not the one it
    // had found before.
    QCOMPARE(form.treeWidget_DTCS->currentItem(), form.treeWidget_DTCS->topLevelItem(0));
    KvoTestAccess::SetDiagnoseLib(*window, bound);
}

// QTEST_MAIN supplies main() with the QApplication that widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FindTest)
#include "FindTest.moc"
