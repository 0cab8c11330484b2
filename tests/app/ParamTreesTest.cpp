// The request and response trees of the diagnostic tab, the service display
// that fills them, the session boxes and the tree of negative response codes.
#include "ColourContrast.h"
#include "GatewayModel.h"
#include "TestOdxFiles.h"
#include "views/NrcTable.h"

#include "quarvel/IDiagnoseLib.h"

#include <QtTest>
#include <QtWidgets>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testcolour::ContrastRatio;
using testcolour::Luminance;

// Reads the font of column 0 only, where the tests look for the mark of a chosen entry. The
// numbers compared with it are those of Qt 5's weight scale: 50 is normal and 75 is bold.
int Weight(QTreeWidgetItem* item)
{
    return item->font(0).weight();
}

} // namespace

// Each private slot below is run by Qt Test as a test of its own, except init and cleanup, which
// run around each of them, and the slot ending in _data, which supplies rows to the test of the
// same name. QObject has to stay the first base class, because moc requires it with multiple
// inheritance.
class ParamTreesTest : public QObject, public GatewayWindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void serviceShowsItsMessages();
    void columnsAlignedAndIcons();
    void hideButtons();
    void entryDoubleClickSelectsItsValue();
    void keyDoubleClickMarksItsCase();
    void parameterDoubleClickChangesNoValue();
    void iconsOff();
    void conditionalShowsTheSameAfterRefresh();
    void keyAndConditionalBuilds();
    void valuesInHexRefreshesNegativeFirst();
    void sessionBoxes();
    void functionalClassEmptiesTheTrees();
    void serviceWithTwoRequestsShowsTheFirst();
    void negativeResponseCodeTree();
    void negativeResponseCodeSelection_data();
    void negativeResponseCodeSelection();
    void multiplexerKeyEntriesByTheKeysType_data();
    void multiplexerKeyEntriesByTheKeysType();
    void aClickShowsTheServiceOnceEncodingEachMessageOnce();

};

// Runs before each test and before each data row. When the check fails, Qt Test skips the test
// function, so no test works without its folder.
void ParamTreesTest::init()
{
    QVERIFY(SetUpFolder());
}

void ParamTreesTest::cleanup()
{
    TearDownFolder();
}

void ParamTreesTest::serviceShowsItsMessages()
{
    // The returned object holds both the model and the window. It has to stay in scope for the
    // whole test, since the references and pointers taken from it below do not keep anything
    // alive.
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QCOMPARE(form.label_Req->text(), QStringLiteral("Request:"));
    QCOMPARE(form.label_Pos->text(), QStringLiteral("Positive response:"));
    QCOMPARE(form.label_Neg->text(), QStringLiteral("Negative reponse:"));

    // Children are indented by two spaces for each level. With ValuesInHex off the values are
    // decimal: SID 34 is the byte 0x22 and Mode 1 is the byte 0x01 in the request text checked
    // further down. A table entry has only a name and a value, and a range such as 4 to 9 is one
    // row.
    QCOMPARE(Lines(form.treeWidget_Req), (QStringList{
                                             "SID | 34 | 0 | 8 | 7 | 0 | A_UINT32 | Motorola",
                                             "Mode | 1 | 8 | 8 | 7 | 1 |  | Motorola",
                                             "  One | 1",
                                             "  Two | 2",
                                             "  Three | 3",
                                             "  Many | 4 - 9",
                                             "Data | 0 | 0 | 8 | 0 | 0 |  | Motorola",
                                             "  A | 0 | 0 | 8 | 0 | 0 |  | Motorola",
                                             "  B | 0 | 0 | 16 | 0 | 0 |  | Motorola",
                                             "  C | 0 | 0 | 24 | 0 | 0 |  | Motorola",
                                             "  D | 0 | 0 | 32 | 0 | 0 |  | Motorola",
                                             "Record | 0 | 0 | 16 | 0 | 0 |  | Motorola | 1:4",
                                             "  Id | 7 | 0 | 8 | 0 | 0 |  | Motorola",
                                             "  Extra | 9 | 0 | 8 | 0 | 0 |  | Motorola",
                                         }));
    QCOMPARE(Lines(form.treeWidget_Pos),
        (QStringList{"SID | 98 | 0 | 8 | 0 | 0 |  | Motorola", "Vin | 0 | 0 | 24 | 0 | 0 |  | Motorola"}));
    // 127 and 49 are the decimal forms of 7F and 31, the two bytes expected in the negative
    // response's line edit.
    QCOMPARE(Lines(form.treeWidget_Neg), (QStringList{"SID | 127 | 0 | 8 | 0 | 0 |  | Motorola",
                                             "NRC | 49 | 0 | 8 | 0 | 0 |  | Motorola", "  requestOutOfRange | 49"}));
    // Each byte is written as two upper-case hex digits followed by a space, the last byte
    // included, so the trailing space is part of the expected text.
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 01 00 00 "));
    QCOMPARE(form.lineEdit_Pos->text(), QStringLiteral("62 00 "));
    QCOMPARE(form.lineEdit_Neg->text(), QStringLiteral("7F 31 "));
    // Compares addresses: the window must hold the model's own request object, not an equal one.
    QVERIFY(KvoTestAccess::ShownRequest(*window) == model.request);

    // Every item holds its record: parameters their parameter, entries the entry too.
    const std::vector<TwData>& records = window->ParamTreeRecords();
    QTreeWidgetItem* many = ItemAt(form.treeWidget_Req, {"Mode", "Many"});
    const uint64_t manyIndex = KVO::GetItemDataValue(many);
    // The item stores an index into the records, so the range is checked before the index is used.
    QVERIFY(manyIndex < records.size());
    QVERIFY(records[manyIndex].param == model.mode);
    // Entries count from 0, so 3 is the fourth one, Many. A parameter's own row, such as Id below,
    // has no entry in its record, and that is how the two kinds of row are told apart.
    QVERIFY(records[manyIndex].vtabValue == model.mode->GetVTabValue(3));
    const uint64_t idIndex = KVO::GetItemDataValue(ItemAt(form.treeWidget_Req, {"Record", "Id"}));
    QVERIFY(records[idIndex].param == model.id && records[idIndex].vtabValue == nullptr);
}

void ParamTreesTest::columnsAlignedAndIcons()
{
    const auto shown = ShowReadVin();
    TestWindow* window = shown->window.get();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Req;
    QTreeWidgetItem* sid = ItemAt(tree, {"SID"});
    // The tree has nine columns, 0 to 8. Columns 1 to 5 are right-aligned, while the name in
    // column 0 and the texts from column 6 on are not. The flags are turned into a bool because
    // QCOMPARE needs both sides to have the same type.
    for (int column = 0; column < 9; ++column) {
        const bool right = column >= 1 && column <= 5;
        QCOMPARE(bool(sid->textAlignment(column) & Qt::AlignRight), right);
    }
    QTreeWidgetItem* entry = ItemAt(tree, {"Mode", "One"});
    QVERIFY(entry->textAlignment(1) & Qt::AlignRight);

    // Icons by kind: the tree icons are the same QIcon objects as the table's.
    const auto iconOf = [&](const QStringList& path) { return ItemAt(tree, path)->icon(0).cacheKey(); };
    // QIcon has no equality operator, so the cache keys are compared. Copies of one icon share a
    // key, whereas an icon loaded a second time from the same picture would have another.
    QCOMPARE(iconOf({"SID"}), window->TreeIcon("param").cacheKey());
    QCOMPARE(iconOf({"Mode"}), window->TreeIcon("key").cacheKey());
    QCOMPARE(iconOf({"Data"}), window->TreeIcon("cond").cacheKey());
    QCOMPARE(iconOf({"Mode", "Two"}), window->TreeIcon("vtab-val").cacheKey());
}

void ParamTreesTest::hideButtons()
{
    const auto shown = ShowReadVin();
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Asks isHidden rather than isVisible, because isVisible is also false for each child of a
    // window that is not on screen. The names come in the fixed order request, positive, negative,
    // so lists can be compared directly.
    const auto visible = [&form]() {
        QStringList trees;
        for (QTreeWidget* tree : {form.treeWidget_Req, form.treeWidget_Pos, form.treeWidget_Neg}) {
            if (!tree->isHidden()) {
                trees << tree->objectName();
            }
        }
        return trees;
    };
    QCOMPARE(visible(), (QStringList{"treeWidget_Req", "treeWidget_Pos", "treeWidget_Neg"}));
    QVERIFY(!window->IsOnlyVisibleParamTree(form.treeWidget_Req));

    form.pushButton_HideReq->click();
    // The button works as a switch: the first click leaves only its own tree, and the next click
    // on the same button brings all three back.
    QCOMPARE(visible(), QStringList{"treeWidget_Req"});
    QVERIFY(window->IsOnlyVisibleParamTree(form.treeWidget_Req));
    form.pushButton_HideReq->click();
    QCOMPARE(visible(), (QStringList{"treeWidget_Req", "treeWidget_Pos", "treeWidget_Neg"}));

    form.pushButton_HideReq->click();
    form.pushButton_HidePos->click();
    // Clicking another tree's button while one tree stands alone moves the single view to that
    // tree at once, without first showing all three.
    QCOMPARE(visible(), QStringList{"treeWidget_Pos"});
    form.pushButton_HideNeg->click();
    QCOMPARE(visible(), QStringList{"treeWidget_Neg"});

    // A rebuild keeps what the buttons chose; other trees are not parameter trees.
    window->RebuildViews();
    QCOMPARE(visible(), QStringList{"treeWidget_Neg"});
    QVERIFY(!window->IsOnlyVisibleParamTree(form.treeWidget_Main));
    QVERIFY(!window->IsOnlyVisibleParamTree(nullptr));
    // A tree that is not one of the three must be ignored here. Otherwise all three would be
    // hidden, as none of them matches.
    window->ShowOnlyParamTree(form.treeWidget_Main);
    QCOMPARE(visible(), QStringList{"treeWidget_Neg"});
    window->ShowAllParamTrees();
    QCOMPARE(visible().size(), 3);
}

void ParamTreesTest::entryDoubleClickSelectsItsValue()
{
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidget* tree = form.treeWidget_Req;
    QTreeWidgetItem* three = ItemAt(tree, {"Mode", "Three"});
    emit tree->itemDoubleClicked(three, 0);

    // One double click has to reach four places: the value in the model, the encoded bytes (the
    // second byte becomes 03), the value column of the parent row, and the bold font of the chosen
    // entry in both of its columns.
    QCOMPARE(QString::fromLatin1(model.mode->GetValueStr()), QStringLiteral("3"));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 03 00 00 "));
    QCOMPARE(ItemAt(tree, {"Mode"})->text(1), QStringLiteral("3"));
    QCOMPARE(Weight(three), 75);
    QCOMPARE(three->font(1).weight(), 75);
    for (const char* sibling : {"One", "Two", "Many"}) {
        QCOMPARE(Weight(ItemAt(tree, {"Mode", sibling})), 50);
    }

    // A range selects its start; the earlier choice becomes normal again.
    QTreeWidgetItem* many = ItemAt(tree, {"Mode", "Many"});
    // Sent for column 1 this time, while the earlier one was for column 0: the column that is
    // clicked must make no difference. The range 4 to 9 gives 4, so the second byte becomes 04.
    emit tree->itemDoubleClicked(many, 1);
    QCOMPARE(QString::fromLatin1(model.mode->GetValueStr()), QStringLiteral("4"));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 04 00 00 "));
    QCOMPARE(Weight(many), 75);
    QCOMPARE(Weight(three), 50);
    // A range text is never taken for a typed value.
    QCOMPARE(many->text(1), QStringLiteral("4 - 9"));

    // The negative response's entry in its own tree and line edit.
    model.nrc->SetValueStr("0");
    // The code was set to 0 directly in the model just before, so 31 can only appear if the double
    // click writes the entry's 49 (0x31) back. The request's text must keep its 04, since the
    // positive and negative trees have their own line edits.
    emit form.treeWidget_Neg->itemDoubleClicked(ItemAt(form.treeWidget_Neg, {"NRC", "requestOutOfRange"}), 0);
    QCOMPARE(form.lineEdit_Neg->text(), QStringLiteral("7F 31 "));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 04 00 00 "));
}

void ParamTreesTest::keyDoubleClickMarksItsCase()
{
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    TestWindow* window = shown->window.get();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Req;
    // The case marked is the one the library reports for the key's new
    // value: value 3, the third entry, selects case C.
    model.data->SetSelectedCase(2);
    // The selected case is set by hand before the signal is sent, because the handler looks at it
    // while it deals with the double click. Cases count from 0, so 2 is C in the row A, B, C, D.
    emit tree->itemDoubleClicked(ItemAt(tree, {"Mode", "Three"}), 0);
    QCOMPARE(QString::fromLatin1(model.mode->GetValueStr()), QStringLiteral("3"));
    QCOMPARE(Weight(ItemAt(tree, {"Data", "C"})), 75);
    for (const char* other : {"A", "B", "D"}) {
        QCOMPARE(Weight(ItemAt(tree, {"Data", other})), 50);
    }
    model.data->SetSelectedCase(0);
    // Choosing One with case 0 must make A bold and also take the bold font from C, so at most one
    // case is marked at a time.
    emit tree->itemDoubleClicked(ItemAt(tree, {"Mode", "One"}), 0);
    QCOMPARE(Weight(ItemAt(tree, {"Data", "A"})), 75);
    QCOMPARE(Weight(ItemAt(tree, {"Data", "C"})), 50);
}

void ParamTreesTest::parameterDoubleClickChangesNoValue()
{
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    form.lineEdit_Req->setText(QStringLiteral("stale"));
    // The text "stale" was put into the line edit first. It disappears only if the handler writes
    // the bytes again, which shows that a refresh took place although no value changed.
    emit form.treeWidget_Req->itemDoubleClicked(ItemAt(form.treeWidget_Req, {"Mode"}), 0);
    QCOMPARE(QString::fromLatin1(model.mode->GetValueStr()), QStringLiteral("1"));
    // The bytes are shown anew all the same.
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 01 00 00 "));
    // An item without a record only refreshes.
    auto* loose = new QTreeWidgetItem(form.treeWidget_Req, QStringList{"loose"});
    // 9999 is far beyond the records that the few rows of this model need, so the handler has to
    // check the index before it uses it. The tree owns the item and deletes it.
    loose->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(9999));
    emit form.treeWidget_Req->itemDoubleClicked(loose, 0);
    QCOMPARE(QString::fromLatin1(model.mode->GetValueStr()), QStringLiteral("1"));
}

void ParamTreesTest::iconsOff()
{
    // Set before the window is made, so that the trees are already built with the setting. A
    // window that exists would need ApplySettings to take it up.
    SetDisplay("ShowIcons", "0");
    const auto shown = ShowReadVin();
    TestWindow* window = shown->window.get();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Req;
    for (const QStringList& path : {QStringList{"SID"}, QStringList{"Mode"}, QStringList{"Data"},
             QStringList{"Data", "B"}, QStringList{"Record", "Id"}}) {
        QVERIFY2(ItemAt(tree, path)->icon(0).isNull(), qPrintable(path.join('/')));
    }
    // The setting covers parameters at each level, but a value-table entry keeps its icon even
    // with ShowIcons off.
    QCOMPARE(ItemAt(tree, {"Mode", "One"})->icon(0).cacheKey(), window->TreeIcon("vtab-val").cacheKey());
}

void ParamTreesTest::conditionalShowsTheSameAfterRefresh()
{
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    TestWindow* window = shown->window.get();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_Req;
    // Column 3 holds the length. The cases A to D are 8, 16, 24 and 32 long, so a case left
    // selected after its row was filled would show here as a length other than 8.
    QCOMPARE(ItemAt(tree, {"Data"})->text(3), QStringLiteral("8"));
    // Showing the cases leaves the length as it was: a refresh shows the same.
    window->RefreshParamTreeValues(model.request, tree);
    QCOMPARE(ItemAt(tree, {"Data"})->text(3), QStringLiteral("8"));
    // A refresh creates no items.
    QCOMPARE(Lines(tree).size(), 14);
}

void ParamTreesTest::keyAndConditionalBuilds()
{
    FakeParam* both = nullptr;
    const auto shown = ShowReadVin([&both](GatewayModel& model) {
        // The callback gets the model before the service is looked up in the main tree. The
        // pointer is kept for the checks below and belongs to the model, so it is valid only as
        // long as the object returned by ShowReadVin.
        both = model.identification->AddService("Odd", 0x31)->AddRequest({0x31})->AddParam("Both", 8, "6");
        // The parameter is made a key and is also given a case, so it fits both kinds of row. The
        // expected lines show that only the table entries become children and that the case Never
        // gets no row.
        both->SetKey(true);
        both->AddVTabValue("Low", 1, 5);
        both->AddVTabValue("High", 6, 9);
        both->AddCase(std::make_unique<FakeParam>("Never", 8, ""));
    });
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    emit form.treeWidget_Main->itemClicked(
        ItemAt(form.treeWidget_Main, {"Gateway (Base variant)", "Identification", "31  Odd"}), 0);
    QCOMPARE(Lines(form.treeWidget_Req),
        (QStringList{"Both | 6 | 0 | 8 | 0 | 0 |  | Motorola", "  Low | 1 - 5", "  High | 6 - 9"}));
    // Building the rows must not leave another value behind. The value 6 is the start of High, so
    // a build that tried the entries and stopped at Low would leave 1 here. The refresh below has
    // to keep the same rule.
    QCOMPARE(QString::fromLatin1(both->GetValueStr()), QStringLiteral("6"));
    window->RefreshParamTreeValues(KvoTestAccess::ShownRequest(*window), form.treeWidget_Req);
    QCOMPARE(QString::fromLatin1(both->GetValueStr()), QStringLiteral("6"));
}

void ParamTreesTest::valuesInHexRefreshesNegativeFirst()
{
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    std::vector<std::string> reads;
    // One parameter stands for each message: Mode for the request, Vin for the positive and NRC
    // for the negative response. The log is attached after the service has been shown, so it holds
    // no reads from the first build.
    for (FakeParam* param : {model.mode, model.vin, model.nrc}) {
        param->SetValueReadLog(&reads);
    }
    SetDisplay("ValuesInHex", "1");
    window->ApplySettings();

    // A parameter may be read several times in one refresh, so the log is reduced to the first
    // time each name appears. For example, NRC, NRC, Vin, Mode, Vin becomes NRC, Vin, Mode.
    std::vector<std::string> order;
    for (const std::string& name : reads) {
        if (std::find(order.begin(), order.end(), name) == order.end()) {
            order.push_back(name);
        }
    }
    QCOMPARE(order, (std::vector<std::string>{"NRC", "Vin", "Mode"}));
    // The decimal 34 becomes 0x22, and a single table value gets two digits as well. A range keeps
    // its decimal text, as the row Many shows.
    QCOMPARE(ItemAt(form.treeWidget_Req, {"SID"})->text(1), QStringLiteral("0x22"));
    QCOMPARE(ItemAt(form.treeWidget_Req, {"Mode", "Two"})->text(1), QStringLiteral("0x02"));
    QCOMPARE(ItemAt(form.treeWidget_Req, {"Mode", "Many"})->text(1), QStringLiteral("4 - 9"));
    // A value without text shows its encoded bytes.
    QCOMPARE(ItemAt(form.treeWidget_Pos, {"Vin"})->text(1), QStringLiteral("000000"));
    QCOMPARE(ItemAt(form.treeWidget_Neg, {"NRC"})->text(1), QStringLiteral("0x31"));
    // The value column is as wide as its texts: no hex value is cut.
    for (QTreeWidget* tree : {form.treeWidget_Req, form.treeWidget_Pos, form.treeWidget_Neg}) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QString text = tree->topLevelItem(i)->text(1);
            // The width must be greater than the text, not equal to it, because a cell also needs
            // room for its margins. The text is given as the message so that a failure names the
            // value that was cut.
            QVERIFY2(tree->columnWidth(1) > tree->fontMetrics().horizontalAdvance(text), qPrintable(text));
        }
    }
    model.vin->SetValueStr("12345678901");
    // The value was lengthened in the model only, so the column can grow only through this
    // refresh. This checks that the width is worked out again each time and not just when the tree
    // is built.
    window->RefreshParamTreeValues(model.positive, form.treeWidget_Pos);
    const QString wide = ItemAt(form.treeWidget_Pos, {"Vin"})->text(1);
    QVERIFY(form.treeWidget_Pos->columnWidth(1) > form.treeWidget_Pos->fontMetrics().horizontalAdvance(wide));

    // The same value again refreshes nothing.
    reads.clear();
    window->ApplySettings();
    QVERIFY(reads.empty());
}

void ParamTreesTest::sessionBoxes()
{
    GatewayModel model;
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QHBoxLayout* layout = form.horizontalLayout_Sessions_1;
    QStringList texts;
    QList<QCheckBox*> boxes;
    for (int i = 0; i < layout->count(); ++i) {
        // The layout also holds a spacer, for which widget() returns null. The cast passes null
        // on, so the spacer is left out of the lists.
        if (auto* box = qobject_cast<QCheckBox*>(layout->itemAt(i)->widget())) {
            boxes << box;
            texts << box->text();
            QVERIFY(!box->isEnabled());
            QVERIFY(!box->isChecked());
            QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            QCOMPARE(box->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        }
    }
    QCOMPARE(texts,
        (QStringList{"1 Default", "2 Programming", "3 Extended", "40 EOL", "4F Development", "60 ECU manufacturer"}));
    // Six boxes and the spacer after them, which therefore has index 6. Its expanding policy takes
    // the spare width and keeps the boxes together on the left.
    QCOMPARE(layout->count(), 7);
    QSpacerItem* spacer = layout->itemAt(6)->spacerItem();
    QVERIFY(spacer != nullptr);
    QCOMPARE(spacer->sizeHint(), QSize(40, 20));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(window->DiagnosticSessionNames().size(), static_cast<size_t>(6));
    // The map is keyed by the session's number, and the box text shows the same number in hex: key
    // 0x4F belongs to "4F Development".
    QCOMPARE(window->DiagnosticSessionNames().at(0x4F), std::string("Development"));

    // Declared after the model and the window, so it is destroyed before both of them. The views
    // have to be rebuilt after it, because the window was made before this library was put in
    // place.
    const LibraryInPlace inPlace(*window, &model.library);
    window->RebuildViews();
    emit form.treeWidget_Main->itemClicked(ItemAt(form.treeWidget_Main, ReadVinPath()), 0);
    QStringList checked;
    for (QCheckBox* box : boxes) {
        if (box->isChecked()) {
            checked << box->text();
        }
    }
    QCOMPARE(checked, (QStringList{"1 Default", "3 Extended"}));

    // Disabled, every box stays readable: its text and the darkest pixel of
    // its picture stand out from the window at least 3 to 1.
    window->resize(1200, 800);
    window->show();
    // The boxes get their final size only when the window has been laid out and shown, and the
    // pictures taken below depend on that size.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (QCheckBox* box : boxes) {
        const QColor background = box->palette().color(QPalette::Disabled, QPalette::Window);
        const QColor text = box->palette().color(QPalette::Disabled, QPalette::WindowText);
        QVERIFY2(ContrastRatio(text, background) >= 3.0, qPrintable(box->text()));
        const QImage shown = box->grab().toImage();
        // 1.0 is the luminance of white, the highest there is, so the first pixel looked at can
        // only lower it or leave it.
        double darkest = 1.0;
        for (int y = 0; y < shown.height(); ++y) {
            // The left third is skipped so that the frame of the check mark is not measured in
            // place of the text. For a box 90 pixels wide the search starts at x = 30.
            for (int x = shown.width() / 3; x < shown.width(); ++x) {
                darkest = std::min(darkest, Luminance(shown.pixelColor(x, y)));
            }
        }
        // The usual contrast formula with the background as the lighter side, so it expects dark
        // text on a light window. With a background of 1.0 and a darkest pixel of 0.30 it gives
        // 1.05 / 0.35 = 3.0, which just passes.
        const double ratio = (Luminance(background) + 0.05) / (darkest + 0.05);
        QVERIFY2(ratio >= 3.0, qPrintable(box->text() + QStringLiteral(": ") + QString::number(ratio)));
    }

    // A service of no session unchecks them all.
    emit form.treeWidget_Main->itemClicked(
        ItemAt(form.treeWidget_Main, {"Gateway (Base variant)", "Identification", "2E  WriteVin"}), 0);
    QVERIFY(std::none_of(boxes.begin(), boxes.end(), [](QCheckBox* box) { return box->isChecked(); }));
}

void ParamTreesTest::functionalClassEmptiesTheTrees()
{
    const auto shown = ShowReadVin();
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Makes sure there is something to remove. Without it the checks for empty trees would also
    // pass if the service had never been shown.
    QVERIFY(form.treeWidget_Req->topLevelItemCount() > 0);
    emit form.treeWidget_Main->itemClicked(ItemAt(form.treeWidget_Main, {"Gateway (Base variant)", "Identification"}), 0);
    for (QTreeWidget* tree : {form.treeWidget_Req, form.treeWidget_Pos, form.treeWidget_Neg}) {
        QCOMPARE(tree->topLevelItemCount(), 0);
    }
    for (QLineEdit* edit : {form.lineEdit_Req, form.lineEdit_Pos, form.lineEdit_Neg}) {
        QVERIFY(edit->text().isEmpty());
    }
    // The records have to go together with the rows, since the rows hold indexes into them. The
    // shown request is set to null for the same reason: nothing on the tab refers to a message any
    // more.
    QVERIFY(window->ParamTreeRecords().empty());
    QVERIFY(KvoTestAccess::ShownRequest(*window) == nullptr);
    // The boxes keep showing the last service's sessions.
    QStringList checked;
    for (QCheckBox* box : form.tab_UDS->findChildren<QCheckBox*>()) {
        if (box->isChecked()) {
            checked << box->text();
        }
    }
    // Sorted because findChildren follows the order of the object tree, which need not be the
    // order of the boxes on the screen.
    checked.sort();
    QCOMPARE(checked, (QStringList{"1 Default", "3 Extended"}));
}

void ParamTreesTest::serviceWithTwoRequestsShowsTheFirst()
{
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    TestWindow* window = shown->window.get();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Keyboard navigation shows the service as a click does.
    form.treeWidget_Main->setCurrentItem(
        ItemAt(form.treeWidget_Main, {"Gateway (Base variant)", "Identification", "11  Reset"}));
    // Only the first request appears, as a single row whose value 1 is the second byte of "11 01".
    // The positive tree must be empty here, although ReadVin had filled it just before.
    QCOMPARE(Lines(form.treeWidget_Req), QStringList{"ResetType | 1 | 0 | 8 | 0 | 0 |  | Motorola"});
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("11 01 "));
    QCOMPARE(form.treeWidget_Pos->topLevelItemCount(), 0);
    QVERIFY(KvoTestAccess::ShownRequest(*window) == model.reset->GetRequest(0));
}

void ParamTreesTest::negativeResponseCodeTree()
{
    auto window = MakeWindow();
    QTreeWidget* tree = KvoTestAccess::Form(*window).treeWidget_NRC;
    // The 256 codes from 0x00 to 0xFF are shown as 53 rows. The eight runs listed below cover 15 +
    // 12 + 12 + 24 + 32 + 4 + 5 + 107 = 211 codes, which leaves 45 single ones, and 45 + 8 = 53.
    QCOMPARE(tree->topLevelItemCount(), 53);
    QStringList runs;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        if (item->childCount() > 0) {
            runs << item->text(0);
        }
    }
    QCOMPARE(runs, (QStringList{"0x01 - 0x0F", "0x15 - 0x20", "0x25 - 0x30", "0x38 - 0x4F", "0x50 - 0x6F",
                       "0x74 - 0x77", "0x79 - 0x7D", "0x94 - 0xFE"}));
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("0x00"));
    QTreeWidgetItem* first = ItemAt(tree, {"0x01 - 0x0F"});
    // The run 0x01 to 0x0F includes both ends, hence 15 children. Child 4 is the fifth, code 0x05.
    QCOMPARE(first->childCount(), 15);
    QCOMPARE(first->child(4)->text(0), QStringLiteral("0x05"));
    QCOMPARE(first->child(4)->text(1), QStringLiteral("ISOSAEReserved"));
    // A run carries the number of its first code, and a child carries its own. The number is also
    // the row in the code table, which is how a run finds its description.
    QCOMPARE(KVO::GetItemDataValue(first), uint64_t(1));
    QCOMPARE(KVO::GetItemDataValue(first->child(4)), uint64_t(5));
    QTreeWidgetItem* last = ItemAt(tree, {"0xFF"});
    QVERIFY(last != nullptr);
    QCOMPARE(last->childCount(), 0);
    QCOMPARE(ItemAt(tree, {"0x21"})->text(1), QStringLiteral("busyRepeatReques"));
    QCOMPARE(KvoTestAccess::Form(*window).label_NRC->text(), QStringLiteral("NRC"));
}

void ParamTreesTest::negativeResponseCodeSelection_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("label");
    // The row in the table whose description is expected. It equals the code, and for a run it is
    // the first code: 0x94, row 148.
    QTest::addColumn<int>("row");
    QTest::newRow("child of a run") << QStringList{"0x01 - 0x0F", "0x05"} << "0x05 ISOSAEReserved" << 5;
    QTest::newRow("run") << QStringList{"0x94 - 0xFE"} << "0x94 - 0xFE reservedForSpecificConditionsNotCorrect"
                         << 0x94;
    QTest::newRow("single") << QStringList{"0x78"} << "0x78 requestCorrectlyReceived - ResponsePending" << 0x78;
}

void ParamTreesTest::negativeResponseCodeSelection()
{
    QFETCH(QStringList, path);
    QFETCH(QString, label);
    QFETCH(int, row);
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    // Making the item current is enough to fill the label and the description; no click is needed.
    // An item inside a run that is still collapsed can be selected this way too.
    form.treeWidget_NRC->setCurrentItem(ItemAt(form.treeWidget_NRC, path));
    QCOMPARE(form.label_NRC->text(), label);
    QCOMPARE(form.NRCDescr->toPlainText(),
        QString::fromStdString(NrcTable::Rows()[static_cast<size_t>(row)].description));
}

// A request of two multiplexers read from ODX: one of a signed 8-bit key
// whose cases are -2 to 3, -3, and a limit that is no number (a case that no
// key value selects), and one of an unsigned key. Each case is a structure
// of one 16-bit member (C1 C1, 22 22, 33 33); the default case one byte DD.
QByteArray MultiplexerRequest()
{
    const auto structure = [](const QByteArray& id, const QByteArray& value, const QByteArray& dataObject) {
        return OdxStructure(id, OdxValueParam("v", 0, value, dataObject));
    };
    const QByteArray dataObjects = OdxIdenticalDataObject("I8", "A_INT32", 8) +
                                   OdxIdenticalDataObject("U8", "A_UINT32", 8) +
                                   OdxIdenticalDataObject("U16", "A_UINT32", 16);
    // The member values are written in decimal: 49601 is C1C1, 8738 is 2222, 13107 is 3333 and 221
    // is DD. Each case therefore leaves its own pattern in the request, and the bytes show which
    // one was encoded.
    const QByteArray dictionary =
        "<STRUCTURES>" + structure("First", "49601", "U16") + structure("Second", "8738", "U16") +
        structure("Third", "13107", "U16") + structure("Other", "221", "U8") + "</STRUCTURES><MUXS>" +
        OdxMux("MS", "I8",
               OdxMuxCase("span", "First", "-2", "3") + OdxMuxCase("minus", "Second", "-3", "-3") +
                   OdxMuxCase("none", "Third", "x", "x")) +
        OdxMux("MU", "U8", OdxMuxCase("low", "First", "0", "3") + OdxMuxCase("high", "Second", "250", "255")) +
        "</MUXS>";
    // The first multiplexer starts at byte 1, after the service byte, and takes one key byte and
    // two case bytes. The second one therefore starts at byte 4, and the whole request is 7 bytes
    // long.
    return OdxWithRequestParams(OdxValueParam("Signed", 1, "", "MS") + OdxValueParam("Unsigned", 4, "", "MU"),
                                dataObjects, dictionary);
}

void ParamTreesTest::multiplexerKeyEntriesByTheKeysType_data()
{
    QTest::addColumn<bool>("hex");
    QTest::newRow("decimal") << false;
    QTest::newRow("hex") << true;
}

// The entries of a multiplexer's key show their values as the key's type
// reads them, a double click sets the key to its entry's first value as it
// is typed, and an entry of a case that no key value selects shows no value
// and changes nothing when chosen.
void ParamTreesTest::multiplexerKeyEntriesByTheKeysType()
{
    QFETCH(bool, hex);
    SetDisplay("ValuesInHex", hex ? "1" : "0");
    const QString path = Path(QStringLiteral("mux.odx-d"));
    QVERIFY(WriteTestFile(path, MultiplexerRequest()));
    // Shown, the window reads on a thread of its own, whose per-thread
    // state of the library ends with it.
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QTreeWidgetItem* service = ItemAt(form.treeWidget_Main, {"ECU (Base variant)", "Others", "22  Read"});
    QVERIFY(service != nullptr);
    form.treeWidget_Main->setCurrentItem(service);
    QTreeWidget* tree = form.treeWidget_Req;
    const QStringList signedKey{"Signed", "???", "MuxSwitchKey"};
    const QStringList unsignedKey{"Unsigned", "???", "MuxSwitchKey"};
    // Looks the key up anew on each call. When the key is not found the list stays empty, so the
    // comparison fails with a readable message instead of following a null pointer.
    const auto entryLines = [tree](const QStringList& key) {
        QStringList lines;
        QTreeWidgetItem* item = ItemAt(tree, key);
        for (int i = 0; item != nullptr && i < item->childCount(); ++i) {
            lines << item->child(i)->text(0) + " | " + item->child(i)->text(1);
        }
        return lines;
    };
    // Returns the text in the tree and the value in the library side by side. In hex mode they
    // differ, for example "0xFE" and "-2": the display changes, but the stored value stays decimal
    // with its sign.
    const auto keyValue = [&](const QStringList& key) {
        QTreeWidgetItem* item = ItemAt(tree, key);
        IParam* param = window->ParamTreeRecords().at(KVO::GetItemDataValue(item)).param;
        return QStringList{item->text(1), QString::fromLatin1(param->GetValueStr())};
    };
    const auto choose = [&](const QStringList& key, const char* entry) {
        emit tree->itemDoubleClicked(ItemAt(tree, key + QStringList{entry}), 0);
    };
    // In 8 bits -3 is 256 - 3 = 253, which is FD. In the same way -2 is FE.
    const QString minusThree = hex ? "0xFD" : "-3";
    // In hex mode only the single value of Case 1 changes; ranges stay decimal. Case 2 has limits
    // that are no number, so its value column is empty.
    QCOMPARE(entryLines(signedKey), (QStringList{"Case 0 | -2 - 3", "Case 1 | " + minusThree, "Case 2 | "}));
    QCOMPARE(entryLines(unsignedKey), (QStringList{"Case 0 | 0 - 3", "Case 1 | 250 - 255"}));
    // As loaded, the signed key holds the first value of its first case.
    QCOMPARE(keyValue(signedKey), (QStringList{hex ? "0xFE" : "-2", "-2"}));
    // 22 is the service, FE the signed key -2 with C1 C1 from its first case, and 00 the unsigned
    // key with C1 C1 from its own first case.
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 FE C1 C1 00 C1 C1 "));

    // A case that no key value selects: nothing is set, nothing marked.
    const auto marked = [&window]() { return window->windowTitle().endsWith(QLatin1Char('*')); };
    choose(signedKey, "Case 2");
    QCOMPARE(keyValue(signedKey), (QStringList{hex ? "0xFE" : "-2", "-2"}));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 FE C1 C1 00 C1 C1 "));
    QVERIFY(!marked());
    QCOMPARE(ItemAt(tree, signedKey + QStringList{"Case 2"})->font(0).weight(), 50);

    choose(signedKey, "Case 1");
    // Key and case move together: FD is followed by 22 22 from the second case, while the last
    // three bytes, which belong to the other multiplexer, stay as they were.
    QCOMPARE(keyValue(signedKey), (QStringList{minusThree, "-3"}));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 FD 22 22 00 C1 C1 "));
    // The value goes out as set: the library's encoding writes no line.
    IDiagnoseLib* library = window->GetDiagnoseLib();
    std::vector<unsigned char> bytes(16);
    // The buffer has room for 16 bytes, and the returned length must be the 7 bytes shown in the
    // line edit. The call comes before the log is read, so a complaint from this encoding would be
    // in it.
    QCOMPARE(library->EncodeFunction(KvoTestAccess::ShownRequest(*window), bytes.data(), bytes.size()), size_t(7));
    QVERIFY2(!QString::fromUtf8(library->GetLog()).contains("does not fit"), library->GetLog());

    // The value chosen is an edit; the case of no value still sets nothing.
    QVERIFY(marked());
    choose(signedKey, "Case 2");
    QCOMPARE(keyValue(signedKey), (QStringList{minusThree, "-3"}));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 FD 22 22 00 C1 C1 "));
    // The choice without a value must leave the bold font on the entry whose value is still set.
    QCOMPARE(ItemAt(tree, signedKey + QStringList{"Case 1"})->font(0).weight(), 75);

    choose(signedKey, "Case 0");
    QCOMPARE(keyValue(signedKey), (QStringList{hex ? "0xFE" : "-2", "-2"}));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 FE C1 C1 00 C1 C1 "));

    // An unsigned key as before: the first value of the range.
    choose(unsignedKey, "Case 1");
    // 250 is FA, the start of 250 to 255. As a signed byte it would read -6, so this also shows
    // that each key is read with its own type.
    QCOMPARE(keyValue(unsignedKey), (QStringList{hex ? "0xFA" : "250", "250"}));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 FE C1 C1 FA 22 22 "));
}

// Supplies main with a QApplication and runs the slots declared in the class, so the test defined
// below is run as well.
QTEST_MAIN(ParamTreesTest)
// A click on a service shows it once (its press makes the item current, its
// release clicks it), and each show encodes each message once.
void ParamTreesTest::aClickShowsTheServiceOnceEncodingEachMessageOnce()
{
    const auto shown = ShowReadVin();
    GatewayModel& model = shown->model;
    Ui::KVOClass& form = KvoTestAccess::Form(*shown->window);
    QTreeWidget* tree = form.treeWidget_Main;
    // As a click does: its press makes the item current and presses it, its
    // release clicks it.
    const auto click = [&](const QStringList& path) {
        QTreeWidgetItem* item = ItemAt(tree, path);
        // A QVERIFY that fails in here leaves only the lambda. The failure is recorded, but the
        // test itself goes on with its next line.
        QVERIFY(item != nullptr);
        tree->setCurrentItem(item);
        emit tree->itemPressed(item, 0);
        // Lets work that was queued by the press run before the release, as the event loop would
        // between the two halves of a real click. A second show put off until then would be
        // counted.
        QCoreApplication::processEvents();
        emit tree->itemClicked(item, 0);
    };
    // Showing ReadVin at the start has already encoded its messages, so the count starts anew
    // here. It is not reset again, and later checks compare with the running total.
    model.library.encodeCalls = 0;
    click({"Gateway (Base variant)", "Identification"});
    QCOMPARE(model.library.encodeCalls, size_t(0));
    QVERIFY(form.lineEdit_Req->text().isEmpty());
    click(ReadVinPath());
    // One encoding each for the request, the positive and the negative response. If the press and
    // the release both showed the service, the count would be 6.
    QCOMPARE(model.library.encodeCalls, size_t(3));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 01 00 00 "));
    // A click on the service shown shows it again, once.
    click(ReadVinPath());
    // The three from before and three more. The press changes nothing here, as the item is already
    // the current one, so the repeated show has to come from the rest of the click.
    QCOMPARE(model.library.encodeCalls, size_t(6));
    QCOMPARE(form.lineEdit_Pos->text(), QStringLiteral("62 00 "));
}

#include "ParamTreesTest.moc"
