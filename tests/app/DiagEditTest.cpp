// The edit mode of the diagnostic trees: names and values edited in place,
// written through the model, kept unique, logged and marked as unsaved; an
// edit whose item goes ends without writing anything; new ECUs.
#include "GatewayModel.h"
#include "TestLoadLineFiles.h"
#include "TestOdxFiles.h"

#include "quarvel/DiagTypes.h"
#include "quarvel/IDiagnoseLib.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>
#include <string>

namespace {

// Gives the line edit sitting in a cell, or null when there is no item, the item is in no tree, or
// the cell holds no line edit. The tests use both answers: non-null after an edit was opened, null
// as the proof that Return or a refusal ended it. The item must still exist; after a rebuild of
// the tree it has to be looked up again first.
QLineEdit* Editor(QTreeWidgetItem* item, int column)
{
    return item != nullptr && item->treeWidget() != nullptr
               ? qobject_cast<QLineEdit*>(item->treeWidget()->itemWidget(item, column))
               : nullptr;
}

// The lines logged that contain text.
QStringList LinesWith(const TestLogCapture& log, const QString& text)
{
    return log.lines.filter(text);
}

// Unsaved changes are read off the window title, whose last character is then an asterisk. The
// tests compare this with the log, since a value that was refused or left alone must not mark the
// window.
bool TitleMarked(const KVO& window)
{
    return window.windowTitle().endsWith(QLatin1Char('*'));
}

// The name and value of each top-level parameter row, joined by " | ".
QStringList NamesAndValues(const QTreeWidget* tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        rows << tree->topLevelItem(i)->text(0) + QStringLiteral(" | ") + tree->topLevelItem(i)->text(1);
    }
    return rows;
}

// The first item below parent, depth first, whose column-0 text ends with text.
QTreeWidgetItem* FindItem(QTreeWidgetItem* parent, const QString& text)
{
    // A child is tested before its own children, and these before the next sibling, so the first
    // match from the top wins. Comparing the end of the text lets callers leave out what stands
    // before a name, such as the service id in "22  PlusOne". The parent itself is not tested,
    // which is why callers pass the invisible root item to search a whole tree.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->text(0).endsWith(text)) {
            return child;
        }
        if (QTreeWidgetItem* found = FindItem(child, text)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// The tests follow one path: show a service, open an editor with EditName or EditParam, put a text
// into it, and end the edit with Return or CommitItemEdit. They then compare the places an edit
// reaches: the cell, the model, the message line, the log and the title. Tests starting with
// ShowReadVin work on a fake model whose objects they can inspect and prepare, while those calling
// OpenFileList send a file through the library itself. The slots run in the order declared here,
// and that order matters for the last ones.
class DiagEditTest : public QObject, public GatewayWindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainTreeNames_data();
    void mainTreeNames();
    void paramNames_data();
    void paramNames();
    void paramValues_data();
    void paramValues();
    void valuesByParamType_data();
    void valuesByParamType();
    void editedValueKeepsItsForm_data();
    void editedValueKeepsItsForm();
    void valueEditorStartsFromZero_data();
    void valueEditorStartsFromZero();
    void hexShowsTheBitsHeld();
    void fieldItemCountShownAndEdited_data();
    void fieldItemCountShownAndEdited();
    void countedFieldEditedInHex();
    void numberOfItemsBoundByTheCount_data();
    void numberOfItemsBoundByTheCount();
    void corpusCountRow_data();
    void corpusCountRow();
    void valueSentOtherThanSetIsLoggedAtOnce_data();
    void valueSentOtherThanSetIsLoggedAtOnce();
    void workspaceValueSentOtherThanSetIsSaidOnce();
    void workspaceOfManyValuesSaysSixteenAndItsClosingLine();
    void rawDataFindLogsNothing();
    void validationTouchesOnlyTheEditedCell();
    void secondEditorRestoresTheFirst();
    void valuesInHexChangeDropsTheValueEdit();
    void returnWithoutEditorChangesNothing();
    void rebuildWithMainEditOpen();
    void clickOnShownServiceWithParamEditOpen();
    void selectionChangeDropsParamEditAndCommitsMainEdit();
    void groupedServicesAreNotEdited();
    void editModeAction();
    void createEcu_data();
    void createEcu();
    void chosenEntryIsAnEdit_data();
    void chosenEntryIsAnEdit();
    // Before the tests whose windows read on the test's own thread: the
    // library they bind stays in the process, and a later window binds none.
    void chosenEntryOfALoadedFileIsAnEdit_data();
    void chosenEntryOfALoadedFileIsAnEdit();
    void inheritedServiceEditStaysInItsVariant();
};

void DiagEditTest::init()
{
    // Qt Test calls init and cleanup around each data row, not once for a whole test, so rows
    // cannot see each other's files. When the check fails here, Qt Test does not run the row.
    QVERIFY(SetUpFolder());
}

void DiagEditTest::cleanup()
{
    TearDownFolder();
}

void DiagEditTest::mainTreeNames_data()
{
    // editorText is what the editor must hold on opening, itemText what the row shows after
    // Return. An empty logLine stands for an edit that changes nothing: the test then expects no
    // line, no mark in the title and the old text in the row.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<QString>("logLine");

    const QStringList ecu{"Gateway (Base variant)"};
    const QStringList functionalClass = ecu + QStringList{"Identification"};
    const QStringList service = ReadVinPath();
    // The row shows more than the name. The editor opens with "Gateway" alone, without " (Base
    // variant)", and after typing "Body" the suffix stands behind the new name again. Were the
    // whole row text offered for editing, the suffix would end up in the ECU's name.
    QTest::newRow("ECU shown with its variant")
        << ecu << "Body" << "Gateway" << "Body (Base variant)" << "ECU name changed to: Body (Base variant)";
    QTest::newRow("functional class") << functionalClass << "Diagnosis" << "Identification" << "Diagnosis"
                                      << "Functional Class name changed to: Diagnosis";
    // "WriteVin" is taken by a sibling, so the name gets "(2)" appended. The service id in front
    // belongs to the row and the log line only; the model is checked further down to hold
    // "WriteVin(2)" without it.
    QTest::newRow("service named like a sibling")
        << service << "WriteVin" << "ReadVin" << "22  WriteVin(2)" << "Service name changed to: 22  WriteVin(2)";
    QTest::newRow("UTF-8 name") << ecu << QString::fromUtf8("Ger\xC3\xA4t") << "Gateway"
                                << QString::fromUtf8("Ger\xC3\xA4t (Base variant)")
                                << QString::fromUtf8("ECU name changed to: Ger\xC3\xA4t (Base variant)");
    // An emptied editor counts as no edit: the row gets its former text back, with its suffix, and
    // nothing is logged. The same holds for Return on an unchanged name in the next row.
    QTest::newRow("emptied editor") << ecu << "" << "Gateway" << "Gateway (Base variant)" << "";
    QTest::newRow("unchanged name") << service << "ReadVin" << "ReadVin" << "22  ReadVin" << "";
}

void DiagEditTest::mainTreeNames()
{
    QFETCH(QStringList, path);
    QFETCH(QString, typed);
    QFETCH(QString, editorText);
    QFETCH(QString, itemText);
    QFETCH(QString, logLine);

    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Main;
    QTreeWidgetItem* item = ItemAt(tree, path);
    QVERIFY(item != nullptr);
    tree->setCurrentItem(item);
    KvoTestAccess::EditName(window);
    QLineEdit* editor = Editor(item, 0);
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), editorText);

    // The capture begins after the service is shown and the editor is open, so what it holds comes
    // from the commit alone.
    TestLogCapture log;
    editor->setText(typed);
    // Return in the editor reaches the window's key handler.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(item->text(0), itemText);
    QVERIFY(Editor(item, 0) == nullptr);
    QCOMPARE(LinesWith(log, QStringLiteral("name changed to: ")),
        logLine.isEmpty() ? QStringList() : QStringList{logLine});
    // The title and the log must agree: the window is marked exactly when a change was logged.
    QCOMPARE(TitleMarked(window), !logLine.isEmpty());
    // Row and model are separate: the row could look right while the service kept its old name, so
    // the service is asked directly. Its name must lack the "22  " that the row puts in front.
    if (path == ReadVinPath() && !logLine.isEmpty()) {
        QCOMPARE(QString::fromLatin1(shown->model.readVin->GetName()), QStringLiteral("WriteVin(2)"));
    }
    // Compared as raw bytes, since the model holds names in UTF-8: the a-umlaut must arrive as the
    // two bytes C3 A4. A name written in Latin-1 would show up here as one byte E4.
    if (typed.startsWith(QStringLiteral("Ger"))) {
        QCOMPARE(QByteArray(shown->model.gateway->GetName()), QByteArray("Ger\xC3\xA4t"));
    }
}

void DiagEditTest::paramNames_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<bool>("logged");

    // Names are kept unique among siblings only. "SID" typed for the top-level "Mode" meets the
    // top-level "SID" and becomes "SID(2)", while the same text typed for "Id" below "Record"
    // stays as it is, because that "SID" is on another level. Entries of a value table follow the
    // same rule among themselves.
    QTest::newRow("top-level parameter like a sibling") << QStringList{"Mode"} << "SID" << "SID(2)" << true;
    QTest::newRow("child parameter like a sibling") << QStringList{"Record", "Id"} << "Extra" << "Extra(2)" << true;
    QTest::newRow("child parameter like a top-level one") << QStringList{"Record", "Id"} << "SID" << "SID" << true;
    QTest::newRow("entry like a sibling") << QStringList{"Mode", "One"} << "Two" << "Two(2)" << true;
    QTest::newRow("case") << QStringList{"Data", "B"} << "Long" << "Long" << true;
    QTest::newRow("emptied editor") << QStringList{"SID"} << "" << "SID" << false;
}

void DiagEditTest::paramNames()
{
    QFETCH(QStringList, path);
    QFETCH(QString, typed);
    QFETCH(QString, itemText);
    QFETCH(bool, logged);

    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Req;
    QTreeWidgetItem* item = ItemAt(tree, path);
    QVERIFY(item != nullptr);
    tree->setCurrentItem(item);
    // The last argument is the column to edit, 0 for the name and 1 for the value. The same column
    // is passed to Editor, since the line edit is placed in just that cell. The function passed
    // along must be the one the tree shows, here the request.
    KvoTestAccess::EditParam(window, tree, shown->model.request, 0);
    QLineEdit* editor = Editor(item, 0);
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), path.back());

    TestLogCapture log;
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(item->text(0), itemText);
    QVERIFY(Editor(item, 0) == nullptr);
    QCOMPARE(LinesWith(log, QStringLiteral("name changed to: ")),
        logged ? QStringList{QStringLiteral("Param name changed to: ") + itemText} : QStringList());
    QCOMPARE(TitleMarked(window), logged);

    // The model holds what the item shows.
    const uint64_t index = KVO::GetItemDataValue(item);
    // A row carries a number that is an index into the window's records. A record with a vtabValue
    // stands for an entry of a value table, whose name is its text; otherwise the row stands for
    // the parameter itself. The vtabValue has to be asked first, as the parameter's name would be
    // the wrong one for an entry.
    const TwData record = window.ParamTreeRecords().at(index);
    const char* name = record.vtabValue != nullptr ? record.vtabValue->GetText() : record.param->GetName();
    QCOMPARE(QString::fromUtf8(name), itemText);
}

void DiagEditTest::paramValues_data()
{
    // cell is the value shown after Return, bytes the request's message line, logLine the one line
    // about the edit. In refused rows the cell keeps its old number and the bytes stay "22 01 00
    // 00 ", with a warning that says why. A log line starting with "Warning" also tells the test
    // that the title must stay unmarked.
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("logLine");

    // The parameter starts at 34, which is 0x22 and the first byte of the message. An accepted
    // edit is therefore seen in the first byte: typing "0x1F" turns "22 01 00 00 " into "1F 01 00
    // 00 ".
    const QStringList sid{"SID"};
    // What is typed is kept or refused as typed, never filtered into another number.
    QTest::newRow("decimal: hex prefix read as hex")
        << false << sid << "0x1F" << "0x1F" << "1F 01 00 00 " << "Param value changed to: 0x1F";
    QTest::newRow("decimal: letters refused")
        << false << sid << "12a" << "34" << "22 01 00 00 " << "Warning: value not changed, \"12a\" is not a number";
    QTest::newRow("decimal: minus one refused") << false << sid << "-1" << "34" << "22 01 00 00 "
                                                << "Warning: value not changed, \"-1\" is negative and the "
                                                   "parameter is unsigned";
    QTest::newRow("hex: minus one refused") << true << sid << "-1" << "0x22" << "22 01 00 00 "
                                            << "Warning: value not changed, \"-1\" is negative and the "
                                               "parameter is unsigned";
    QTest::newRow("decimal: fraction refused") << false << sid << "1.5" << "34" << "22 01 00 00 "
                                               << "Warning: value not changed, \"1.5\" is not a whole number";
    QTest::newRow("decimal: decimal comma refused") << false << sid << "2,5" << "34" << "22 01 00 00 "
                                                    << "Warning: value not changed, \"2,5\" is not a whole number";
    // An edited number keeps the form of the numbers shown: "0x" and its digits.
    QTest::newRow("hex: prefix added") << true << sid << "1f" << "0x1F" << "1F 01 00 00 "
                                       << "Param value changed to: 0x1f";
    // Cell and log treat the text differently. The log keeps the digits in the case they were
    // typed and evens out only the prefix, so "0X1F" is logged as "0x1F" and "1f" as "0x1f", while
    // the cell shows "0x1F" for both.
    QTest::newRow("hex: upper-case prefix") << true << sid << "0X1F" << "0x1F" << "1F 01 00 00 "
                                            << "Param value changed to: 0x1F";
    QTest::newRow("hex: no digits") << true << sid << "zz" << "0x22" << "22 01 00 00 "
                                    << "Warning: value not changed, \"zz\" is not a number";
    // A value the parameter's 8 bits cannot hold is refused, not cut.
    QTest::newRow("hex: beyond the parameter's bits")
        << true << sid << "12a" << "0x22" << "22 01 00 00 "
        << "Warning: value not changed, \"12a\": the parameter holds 8 bits (0x00 to 0xFF); the digits are read as hex";
    // 256 is the first number past 8 bits. Cut to its low bits it would be sent as 00, so the row
    // expects the old 34 and its byte 22. In hex the limits in the warning are written as hex
    // numbers, together with a hint on how the digits were read.
    QTest::newRow("decimal: beyond the parameter's bits")
        << false << sid << "256" << "34" << "22 01 00 00 "
        << "Warning: value not changed, \"256\": the parameter holds 8 bits (0 to 255)";
    QTest::newRow("hex: the largest that fits") << true << sid << "0xff" << "0xFF" << "FF 01 00 00 "
                                                << "Param value changed to: 0xff";
    // Nine hex digits need more than 32 bits, but the warning still names the 8 bits of the
    // parameter: the limit told to the user is always that of the edited value, not of the type
    // used for reading it.
    QTest::newRow("hex: beyond 32 bits")
        << true << sid << "123456789" << "0x22" << "22 01 00 00 "
        << "Warning: value not changed, \"123456789\": the parameter holds 8 bits (0x00 to 0xFF); the digits are read "
           "as hex";
    QTest::newRow("child parameter") << false << QStringList{"Record", "Id"} << "8" << "8" << "22 01 00 00 "
                                     << "Param value changed to: 8";
    // An entry's number belongs to the value table, not to what the parameter holds. The edit is
    // logged as a ValueTable change and marks the window, yet the message bytes stay "22 01 00 00
    // ", because "Mode" still holds its former value.
    QTest::newRow("entry, hex") << true << QStringList{"Mode", "Two"} << "0x1f" << "0x1F" << "22 01 00 00 "
                                << "ValueTable value changed to: 0x1f";
    // A single number typed over the range "4 - 9" replaces the range: the cell shows 12 alone.
    // For the entry "Two" the test also checks the model, where start and end of the range must
    // both be the typed number.
    QTest::newRow("range entry, decimal") << false << QStringList{"Mode", "Many"} << "12" << "12"
                                          << "22 01 00 00 " << "ValueTable value changed to: 12";
    // Entries have a limit of their own, 32 bits, whatever the size of the parameter. 4294967296
    // is 2^32, the first number past it, and the hex row types the same number as 100000000. After
    // the refusal the range must stand as it was.
    QTest::newRow("entry beyond 32 bits") << false << QStringList{"Mode", "Many"} << "4294967296" << "4 - 9"
                                          << "22 01 00 00 "
                                          << "Warning: value not changed, \"4294967296\": the parameter holds 32 "
                                             "bits (0 to 4294967295)";
    QTest::newRow("entry beyond 32 bits, hex") << true << QStringList{"Mode", "Many"} << "100000000" << "4 - 9"
                                               << "22 01 00 00 "
                                               << "Warning: value not changed, \"100000000\": the parameter holds 32 "
                                                  "bits (0x00 to 0xFFFFFFFF); the digits are read as hex";
}

void DiagEditTest::paramValues()
{
    QFETCH(bool, hex);
    QFETCH(QStringList, path);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(QString, bytes);
    QFETCH(QString, logLine);

    // The empty first argument leaves the fake model as it is built; the second chooses whether
    // values are shown, and typed digits read, as hex.
    const auto shown = ShowReadVin({}, hex);
    TestWindow& window = *shown->window;
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    QTreeWidget* tree = form.treeWidget_Req;
    QTreeWidgetItem* item = ItemAt(tree, path);
    QVERIFY(item != nullptr);
    tree->setCurrentItem(item);
    KvoTestAccess::EditParam(window, tree, shown->model.request, 1);
    QLineEdit* editor = Editor(item, 1);
    QVERIFY(editor != nullptr);
    // The editor opens with the text of the cell, so Return without typing offers the number
    // already held.
    QCOMPARE(editor->text(), item->text(1));

    TestLogCapture log;
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(Editor(item, 1) == nullptr);
    QCOMPARE(item->text(1), cell);
    // The bytes follow the new value at once.
    QCOMPARE(form.lineEdit_Req->text(), bytes);
    // The expression matches accepted and refused edits alike, and the whole list is compared. An
    // edit that logs both a change and a warning, or either of them twice, fails.
    QCOMPARE(log.lines.filter(QRegularExpression(QStringLiteral("changed to: |not changed"))), QStringList{logLine});
    QCOMPARE(TitleMarked(window), !logLine.startsWith(QStringLiteral("Warning")));
    if (path == QStringList{"Mode", "Two"}) {
        // Typed as 0x1f, the entry must hold 31 at both ends; a commit that set only the start
        // would leave a range behind.
        const IVTabValue* entry = shown->model.mode->GetVTabValue(1);
        QCOMPARE(entry->GetRangeStart(), 31u);
        QCOMPARE(entry->GetRangeEnd(), 31u);
    }
    if (path == QStringList{"Mode", "Many"} && logLine.startsWith(QStringLiteral("Warning"))) {
        // The cell alone could hide a half-done write, so the end of the range is read from the
        // model: a refused number must leave the 9 in place.
        QCOMPARE(shown->model.mode->GetVTabValue(3)->GetRangeEnd(), 9u);
    }
}

void DiagEditTest::valuesByParamType_data()
{
    // modelValue is the text the parameter holds afterwards, read from the fake model and not from
    // the cell. Each parameter starts at "0", so a refused row expects "0" again.
    QTest::addColumn<QString>("param");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("modelValue");
    QTest::addColumn<QString>("logLine");

    // For a signed parameter the sign is accepted in decimal and in hex. The model gets "-1" in
    // both cases, not the bit pattern 0xFF, so the number keeps its sign whichever way it is
    // shown.
    QTest::newRow("signed takes -1") << "Offset" << false << "-1" << "-1" << "Param value changed to: -1";
    QTest::newRow("signed takes -1 in hex") << "Offset" << true << "-1" << "-1" << "Param value changed to: -1";
    QTest::newRow("signed refuses 1.5") << "Offset" << false << "1.5" << "0"
                                        << "Warning: value not changed, \"1.5\" is not a whole number";
    QTest::newRow("signed refuses 128")
        << "Offset" << false << "128" << "0"
        << "Warning: value not changed, \"128\": the parameter holds signed 8-bit values (-128 to 127)";
    QTest::newRow("float takes 1.5") << "Gain" << false << "1.5" << "1.5" << "Param value changed to: 1.5";
    QTest::newRow("float takes 1.5 in hex") << "Gain" << true << "1.5" << "1.5" << "Param value changed to: 1.5";
    // The comma is refused for a floating-point parameter as well, but with another reason than
    // for whole numbers: 2.5 would be welcome here, so the warning explains which decimal mark is
    // expected.
    QTest::newRow("float refuses 2,5")
        << "Gain" << false << "2,5" << "0"
        << "Warning: value not changed, \"2,5\" is not a number (the decimal mark is a point)";
    QTest::newRow("16-bit unsigned refuses -1")
        << "Count" << false << "-1" << "0" << "Warning: value not changed, \"-1\" is negative and the parameter is unsigned";
    QTest::newRow("16-bit unsigned takes 65535") << "Count" << false << "65535" << "65535"
                                                  << "Param value changed to: 65535";
    // 18446744073709551615 is 2^64 - 1 and lies above the signed 64-bit range. The model must hold
    // all of its digits, so the value may pass neither through a signed number nor through a
    // double, which would round it.
    QTest::newRow("64-bit unsigned takes the largest number") << "Big" << false << "18446744073709551615"
                                                             << "18446744073709551615"
                                                             << "Param value changed to: 18446744073709551615";
    // In hex the same digits are a number of 80 bits.
    QTest::newRow("64-bit unsigned refuses its decimal digits in hex")
        << "Big" << true << "18446744073709551615" << "0"
        << "Warning: value not changed, \"18446744073709551615\": the parameter holds 64 bits (0x00 to "
           "0xFFFFFFFFFFFFFFFF); the digits are read as hex";
    // Seventeen hex digits starting with 1 make 2^64, one past the largest 64-bit pattern. The
    // warning gives two ranges because a signed parameter can be typed in hex either with a sign
    // or as its plain bits.
    QTest::newRow("64-bit signed refuses a pattern beyond its bits in hex")
        << "Wide" << true << "10000000000000000" << "0"
        << "Warning: value not changed, \"10000000000000000\": the parameter holds signed 64-bit values "
           "(-0x8000000000000000 to 0x7FFFFFFFFFFFFFFF, as bits 0x00 to 0xFFFFFFFFFFFFFFFF); the digits are read as "
           "hex";
}

void DiagEditTest::valuesByParamType()
{
    QFETCH(QString, param);
    QFETCH(bool, hex);
    QFETCH(QString, typed);
    QFETCH(QString, modelValue);
    QFETCH(QString, logLine);

    // ShowReadVin runs the lambda while it builds the model, and the lambda stores the new
    // parameters here. The array is captured by reference so that the test can ask them for their
    // values after the edit.
    FakeParam* params[5] = {};
    const auto shown = ShowReadVin(
        [&params](GatewayModel& model) {
            params[0] = model.positive->AddParam("Offset", 8, "0");
            params[0]->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Int8));
            params[1] = model.positive->AddParam("Gain", 32, "0");
            params[1]->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Float32));
            params[2] = model.positive->AddParam("Count", 16, "0");
            params[2]->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Uint16));
            params[3] = model.positive->AddParam("Big", 64, "0");
            params[3]->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Uint64));
            params[4] = model.positive->AddParam("Wide", 64, "0");
            params[4]->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Int64));
        },
        hex);
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Pos;
    QTreeWidgetItem* item = ItemAt(tree, {param});
    QVERIFY(item != nullptr);
    tree->setCurrentItem(item);
    KvoTestAccess::EditParam(window, tree, shown->model.positive, 1);
    QLineEdit* editor = Editor(item, 1);
    QVERIFY(editor != nullptr);

    TestLogCapture log;
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(log.lines.filter(QRegularExpression(QStringLiteral("changed to: |not changed"))), QStringList{logLine});
    // This list must keep the order in which the parameters were stored above, since the position
    // of the name picks the object to check. A parameter added in one place only would make the
    // test look at the wrong one.
    const QStringList names{"Offset", "Gain", "Count", "Big", "Wide"};
    FakeParam* edited = params[names.indexOf(param)];
    QCOMPARE(QString::fromLatin1(edited->GetValueStr()), modelValue);
    QCOMPARE(TitleMarked(window), !logLine.startsWith(QStringLiteral("Warning")));
}

void DiagEditTest::editedValueKeepsItsForm_data()
{
    // shown is the cell before the edit, editorText what the editor opens with, after the cell
    // once Return was pressed. The first two differ only for the floating-point value in hex.
    QTest::addColumn<QString>("param");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    // The same number looks the same before and after an edit.
    QTest::newRow("u16 hex: 1 typed") << "Count" << true << "0x01" << "0x01" << "1" << "0x01";
    // Leading zeros are not kept: "0x0001" ends up as "0x01", the form the cell had before. The
    // number of digits shown does not follow the 16 bits of the parameter; small numbers get two
    // digits.
    QTest::newRow("u16 hex: 0x0001 typed") << "Count" << true << "0x01" << "0x01" << "0x0001" << "0x01";
    QTest::newRow("u16 hex: 2 typed") << "Count" << true << "0x01" << "0x01" << "2" << "0x02";
    QTest::newRow("u16 decimal: 2 typed") << "Count" << false << "1" << "1" << "2" << "2";
    // 64-bit parameters take and show their whole range.
    QTest::newRow("u64 hex: above 32 bits") << "Big" << true << "0x00" << "0x00" << "100000000" << "0x100000000";
    // The largest 64-bit number has to pass through editor, model and cell without loss of digits.
    // The rows before and after this one cross the 32-bit limit for the same reason.
    QTest::newRow("u64 decimal: largest") << "Big" << false << "0" << "0" << "18446744073709551615"
                                          << "18446744073709551615";
    QTest::newRow("s64 decimal: below 32 bits") << "Wide" << false << "0" << "0" << "-2147483649" << "-2147483649";
    // The typed text is minus 0x80000001, which is -2147483649, one below the 32-bit signed range.
    // Shown as 64 bits in two's complement it is 2^64 - 0x80000001 = 0xFFFFFFFF7FFFFFFF, so the
    // cell shows the bits while the editor accepted a sign.
    QTest::newRow("s64 hex: below 32 bits") << "Wide" << true << "0x00" << "0x00" << "-80000001"
                                            << "0xFFFFFFFF7FFFFFFF";
    // A floating-point value shows its bytes in hex and is typed as a number.
    QTest::newRow("f32 hex: the editor holds the number") << "Gain" << true << "40E00000" << "7" << "7" << "40E00000";
    QTest::newRow("f32 decimal") << "Gain" << false << "7" << "7" << "1.5" << "1.5";
}

void DiagEditTest::editedValueKeepsItsForm()
{
    QFETCH(QString, param);
    QFETCH(bool, hex);
    QFETCH(QString, shown);
    QFETCH(QString, editorText);
    QFETCH(QString, typed);
    QFETCH(QString, after);

    const auto shownService = ShowReadVin(
        [](GatewayModel& model) {
            model.positive->AddParam("Count", 16, "1")->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Uint16));
            model.positive->AddParam("Big", 64, "0")->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Uint64));
            model.positive->AddParam("Wide", 64, "0")->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Int64));
            // 40 E0 00 00 is the number 7 as a 32-bit IEEE 754 value: sign 0, exponent 129 - 127 =
            // 2 and fraction 1.75, so 1.75 x 4 = 7. The fake is given its bytes here along with
            // the text "7", and the hex cell is expected to show those bytes.
            FakeParam* gain = model.positive->AddParam("Gain", 32, "7");
            gain->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Float32));
            gain->SetEncoding({0x40, 0xE0, 0x00, 0x00});
        },
        hex);
    TestWindow& window = *shownService->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Pos;
    QTreeWidgetItem* item = ItemAt(tree, {param});
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(1), shown);
    tree->setCurrentItem(item);
    KvoTestAccess::EditParam(window, tree, shownService->model.positive, 1);
    QLineEdit* editor = Editor(item, 1);
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), editorText);

    TestLogCapture log;
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(Editor(item, 1) == nullptr);
    // Checked before the cell, so that a refusal shows up with its reason in the failure and not
    // merely as an unexpected text.
    QCOMPARE(log.lines.filter(QStringLiteral("not changed")), QStringList());
    QCOMPARE(item->text(1), after);
}

void DiagEditTest::valueEditorStartsFromZero_data()
{
    // In hex the cell is empty but the editor opens with "0x0", so here the editor's starting text
    // is not the cell's. This is the case where leaving the editor untouched could easily be
    // mistaken for an edit.
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("editorText");
    QTest::newRow("decimal") << false << "0" << "0";
    QTest::newRow("hex") << true << "" << "0x0";
}

void DiagEditTest::valueEditorStartsFromZero()
{
    QFETCH(bool, hex);
    QFETCH(QString, cell);
    QFETCH(QString, editorText);

    // A parameter without value or length shows "0" in decimal and nothing in hex.
    const auto shown = ShowReadVin([](GatewayModel& model) { model.positive->AddParam("Nothing", 0, ""); }, hex);
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Pos;
    QTreeWidgetItem* item = ItemAt(tree, {"Nothing"});
    QCOMPARE(item->text(1), cell);
    tree->setCurrentItem(item);
    KvoTestAccess::EditParam(window, tree, shown->model.positive, 1);
    QCOMPARE(Editor(item, 1)->text(), editorText);

    // Left as it opened, the editor writes nothing.
    TestLogCapture log;
    window.CommitItemEdit();
    QCOMPARE(item->text(1), cell);
    QVERIFY(log.lines.filter(QStringLiteral("changed to: ")).isEmpty());
    QVERIFY(!TitleMarked(window));
}

void DiagEditTest::hexShowsTheBitsHeld()
{
    FakeParam* untyped = nullptr;
    const auto shown = ShowReadVin(
        [&untyped](GatewayModel& model) {
            // -1 has all its bits set, so the digits shown tell how many bits were used: 8 bits
            // give 0xFF, 12 bits 0xFFF and 16 bits 0xFFFF. "S12" is the telling case, as its type
            // has 16 bits and its length only 12; the length must win.
            const struct {
                const char* name;
                uint32_t bits;
                ParamDataType type;
            } negatives[] = {
                {"S8", 8, ParamDataType::Int8},
                {"S12", 12, ParamDataType::Int16},
                {"S16", 16, ParamDataType::Int16},
            };
            for (const auto& negative : negatives) {
                model.positive->AddParam(negative.name, negative.bits, "-1")
                    ->SetDataTypeCode(static_cast<uint32_t>(negative.type));
            }
            // This parameter has a type and a length but an empty value. In hex it shows "0x00",
            // unlike a parameter without length, whose cell stays empty.
            untyped = model.positive->AddParam("Untyped", 16, "");
            untyped->SetDataTypeCode(static_cast<uint32_t>(ParamDataType::Uint16));
        },
        true);
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Pos;
    const QStringList names{"S8", "S12", "S16", "Untyped"};
    const QStringList texts{"0xFF", "0xFFF", "0xFFFF", "0x00"};
    for (int i = 0; i < names.size(); ++i) {
        QTreeWidgetItem* item = ItemAt(tree, {names[i]});
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(1), texts[i]);
    }

    // The number held, typed in another form, changes nothing.
    QTreeWidgetItem* item = ItemAt(tree, {"Untyped"});
    tree->setCurrentItem(item);
    KvoTestAccess::EditParam(window, tree, shown->model.positive, 1);
    QLineEdit* editor = Editor(item, 1);
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("0x00"));
    TestLogCapture log;
    // "0" and the "0x00" shown are one number in two forms. The comparison must be of numbers:
    // comparing texts would count this as an edit, log it and mark the window. The model is
    // checked below to hold the empty text it began with, not "0".
    editor->setText(QStringLiteral("0"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(Editor(item, 1) == nullptr);
    QCOMPARE(item->text(1), QStringLiteral("0x00"));
    QVERIFY(log.lines.filter(QStringLiteral("changed to: ")).isEmpty());
    QCOMPARE(QString::fromLatin1(untyped->GetValueStr()), QString());
    QVERIFY(!TitleMarked(window));
}

namespace {

// A base variant "ECU" whose two services send the service id 0x22 and a
// field "Items" of items: "ToTheEnd" an END-OF-PDU-FIELD of at least one
// item of two bytes (0x77 0x88), "Marked" a DYNAMIC-ENDMARKER-FIELD ended by
// 0xFF, whose items are one byte (0x99).
QByteArray OdxWithFieldsOfItems()
{
    // The service points to its request through the id "RQ." plus its name, which the next lambda
    // gives to the request. Both must be called with the same name, or the service would have no
    // request to show.
    const auto service = [](const QByteArray& name) {
        return "<DIAG-SERVICE ID=\"S." + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME><REQUEST-REF ID-REF=\"RQ." +
               name + "\"/></DIAG-SERVICE>";
    };
    // "Items" starts at byte 1, right behind the service id in byte 0. The field parameter is "P"
    // or "E", the id of one of the two fields defined in the dictionary below.
    const auto request = [](const QByteArray& name, const QByteArray& field) {
        return "<REQUEST ID=\"RQ." + name + "\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>" +
               OdxServiceIdParam() + OdxValueParam("Items", 1, "", field) + "</PARAMS></REQUEST>";
    };
    // The file writes its values in decimal: 119 and 136 are 0x77 and 0x88, the two bytes of a
    // "Pair"; 153 is 0x99, the byte of a "One"; 255 is the ending 0xFF. Having a minimum only for
    // the first field makes the two start with different numbers of items.
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\">"
           "<SHORT-NAME>C</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>ECU</SHORT-NAME>"
           "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>" +
           OdxIdenticalDataObject("U8", "A_UINT32", 8) + "</DATA-OBJECT-PROPS><STRUCTURES>" +
           OdxStructure("Pair", OdxValueParam("a", 0, "119", "U8") + OdxValueParam("b", 1, "136", "U8")) +
           OdxStructure("One", OdxValueParam("v", 0, "153", "U8")) +
           "</STRUCTURES><END-OF-PDU-FIELDS><END-OF-PDU-FIELD ID=\"P\"><SHORT-NAME>P</SHORT-NAME>"
           "<BASIC-STRUCTURE-REF ID-REF=\"Pair\"/><MIN-NUMBER-OF-ITEMS>1</MIN-NUMBER-OF-ITEMS></END-OF-PDU-FIELD>"
           "</END-OF-PDU-FIELDS><DYNAMIC-ENDMARKER-FIELDS><DYNAMIC-ENDMARKER-FIELD ID=\"E\"><SHORT-NAME>E"
           "</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"One\"/><DYN-END-DOP-REF ID-REF=\"U8\"><TERMINATION-VALUE>"
           "255</TERMINATION-VALUE></DYN-END-DOP-REF></DYNAMIC-ENDMARKER-FIELD></DYNAMIC-ENDMARKER-FIELDS>"
           "</DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS>" +
           service("ToTheEnd") + service("Marked") + "</DIAG-COMMS><REQUESTS>" + request("ToTheEnd", "P") +
           request("Marked", "E") + "</REQUESTS></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
}

// A base variant "ECU" whose service "Counted" sends 0x22 and a
// DYNAMIC-LENGTH-FIELD "Items" of one-byte items 0x99, counted by 8 bits.
QByteArray OdxWithCountedItems()
{
    // The field starts at byte 1 of the message. Its count stands at byte 0 of the field and
    // OFFSET 1 puts the first item right behind it, so three items go out as 22 03 99 99 99.
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\">"
           "<SHORT-NAME>C</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>ECU</SHORT-NAME>"
           "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>" +
           OdxIdenticalDataObject("U8", "A_UINT32", 8) + "</DATA-OBJECT-PROPS><STRUCTURES>" +
           OdxStructure("One", OdxValueParam("v", 0, "153", "U8")) +
           "</STRUCTURES><DYNAMIC-LENGTH-FIELDS><DYNAMIC-LENGTH-FIELD ID=\"D\"><SHORT-NAME>D</SHORT-NAME>"
           "<BASIC-STRUCTURE-REF ID-REF=\"One\"/><OFFSET>1</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>0"
           "</BYTE-POSITION><DATA-OBJECT-PROP-REF ID-REF=\"U8\"/></DETERMINE-NUMBER-OF-ITEMS>"
           "</DYNAMIC-LENGTH-FIELD></DYNAMIC-LENGTH-FIELDS></DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS>"
           "<DIAG-SERVICE ID=\"S.Counted\"><SHORT-NAME>Counted</SHORT-NAME><REQUEST-REF ID-REF=\"RQ.Counted\"/>"
           "</DIAG-SERVICE></DIAG-COMMS><REQUESTS><REQUEST ID=\"RQ.Counted\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>" +
           OdxServiceIdParam() + OdxValueParam("Items", 1, "", "D") +
           "</PARAMS></REQUEST></REQUESTS></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
}

// A base variant "ECU" whose services each send 0x22 and a field "Items"
// of one-byte items 0x99 in byte 1 on: "Count4", "Count8" and "Count16" a
// DYNAMIC-LENGTH-FIELD counted by 4, 8 and 16 bits, "PlusOne" one counted by
// 8 bits that code one item less than they count (physical = coded + 1),
// "AtMostFive" an END-OF-PDU-FIELD of one to five items, "Half" one counted
// by 8 bits that code twice the items (physical = coded / 2), and
// "FarOffset" one counted by 16 bits of physical = coded + 10^19, and
// "Wide" one counted by 16 bits of items of 17 bytes 0x99, so that 61,681 of
// them pass the 1,048,576 bytes a message holds, and "Bits" one counted by
// 16 bits of items of 128 one-bit members, so that 65,535 of them would take
// more steps than an encoding takes.
QByteArray OdxWithCountsOfEveryWidth()
{
    // Gives two pieces for each service, its entry under DIAG-COMMS and its request, since they
    // belong in different sections of the file. Made in one call, they share the name that links
    // them.
    const auto service = [](const QByteArray& name, const QByteArray& field) {
        return std::make_pair("<DIAG-SERVICE ID=\"S." + name + "\"><SHORT-NAME>" + name +
                                  "</SHORT-NAME><REQUEST-REF ID-REF=\"RQ." + name + "\"/></DIAG-SERVICE>",
                              "<REQUEST ID=\"RQ." + name + "\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>" +
                                  OdxServiceIdParam() + OdxValueParam("Items", 1, "", field) +
                                  "</PARAMS></REQUEST>");
    };
    // offset is where the first item starts, counted from the start of the field. It has to leave
    // room for the count: 1 for counts of up to 8 bits, 2 for those of 16 bits. A smaller offset
    // would lay the first item over the count.
    const auto counted = [](const QByteArray& id, const QByteArray& count, int offset) {
        return "<DYNAMIC-LENGTH-FIELD ID=\"" + id + "\"><SHORT-NAME>" + id +
               "</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"One\"/><OFFSET>" + QByteArray::number(offset) +
               "</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>0</BYTE-POSITION><DATA-OBJECT-PROP-REF ID-REF=\"" +
               count + "\"/></DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>";
    };
    // physical = (coded + offset) / denominator on bits bits.
    const auto linear = [](const QByteArray& id, const QByteArray& offset, const QByteArray& denominator,
                           const QByteArray& bits) {
        return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + id +
               "</SHORT-NAME><COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
               "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>" +
               offset + "</V><V>1</V></COMPU-NUMERATOR><COMPU-DENOMINATOR><V>" + denominator +
               "</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES>"
               "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" "
               "xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>" +
               bits + "</BIT-LENGTH></DIAG-CODED-TYPE><PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/></DATA-OBJECT-PROP>";
    };
    const QByteArray plusOne = linear("P1", "1", "1", "8");
    const std::pair<QByteArray, QByteArray> services[] = {
        service("Count4", "D4"),   service("Count8", "D8"),         service("Count16", "D16"),
        service("PlusOne", "DP"),  service("AtMostFive", "E5"),     service("Half", "DH"),
        service("FarOffset", "DF"), service("Wide", "DW"),         service("Bits", "DB")};
    QByteArray wideItem;
    // Seventeen bytes an item are chosen for the arithmetic: 61,681 x 17 = 1,048,577, one more
    // than the 1,048,576 bytes a message holds, even before the service id and the count are
    // added. 61,680 items with these three bytes would make 1,048,563 and fit.
    for (int byte = 0; byte < 17; ++byte) {
        wideItem += OdxValueParam("v" + QByteArray::number(byte), byte, "153", "U8");
    }
    QByteArray bitsItem;
    // Bit 13, for example, goes to byte 1, bit 5. An item of 128 members takes only 16 bytes, so
    // 65,535 of them make 1,048,560 bytes and stay within the size of a message. Their 8,388,480
    // members come so close to the 8,388,608 steps named in the expected warning that whatever is
    // counted beyond one step a member passes it. Thus this service meets the limit of steps and
    // not that of size.
    for (int bit = 0; bit < 128; ++bit) {
        bitsItem += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>b" + QByteArray::number(bit) +
                    "</SHORT-NAME><BYTE-POSITION>" + QByteArray::number(bit / 8) + "</BYTE-POSITION><BIT-POSITION>" +
                    QByteArray::number(bit % 8) +
                    "</BIT-POSITION><PHYSICAL-DEFAULT-VALUE>1</PHYSICAL-DEFAULT-VALUE><DOP-REF ID-REF=\"U1\"/></PARAM>";
    }
    QByteArray comms;
    QByteArray requests;
    for (const auto& [comm, request] : services) {
        comms += comm;
        requests += request;
    }
    // The helper for counted fields refers to the structure "One" in each field it writes. For
    // "DW" and "DB" that reference is replaced afterwards; the search text includes the quotes and
    // the attribute name, so the reference to the count's data object is left alone.
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\">"
           "<SHORT-NAME>C</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>ECU</SHORT-NAME>"
           "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>" +
           OdxIdenticalDataObject("U1", "A_UINT32", 1) + OdxIdenticalDataObject("U4", "A_UINT32", 4) +
           OdxIdenticalDataObject("U8", "A_UINT32", 8) +
           OdxIdenticalDataObject("U16", "A_UINT32", 16) + plusOne + linear("PH", "0", "2", "8") +
           linear("PF", "10000000000000000000", "1", "16") + "</DATA-OBJECT-PROPS><STRUCTURES>" +
           OdxStructure("One", OdxValueParam("v", 0, "153", "U8")) + OdxStructure("Wide17", wideItem) +
           OdxStructure("Bits128", bitsItem) +
           "</STRUCTURES><END-OF-PDU-FIELDS><END-OF-PDU-FIELD ID=\"E5\"><SHORT-NAME>E5</SHORT-NAME>"
           "<BASIC-STRUCTURE-REF ID-REF=\"One\"/><MIN-NUMBER-OF-ITEMS>1</MIN-NUMBER-OF-ITEMS><MAX-NUMBER-OF-ITEMS>5"
           "</MAX-NUMBER-OF-ITEMS></END-OF-PDU-FIELD></END-OF-PDU-FIELDS><DYNAMIC-LENGTH-FIELDS>" +
           counted("D4", "U4", 1) + counted("D8", "U8", 1) + counted("D16", "U16", 2) + counted("DP", "P1", 1) +
           counted("DH", "PH", 1) + counted("DF", "PF", 2) +
           counted("DW", "U16", 2).replace("ID-REF=\"One\"", "ID-REF=\"Wide17\"") +
           counted("DB", "U16", 2).replace("ID-REF=\"One\"", "ID-REF=\"Bits128\"") +
           "</DYNAMIC-LENGTH-FIELDS></DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS>" + comms + "</DIAG-COMMS><REQUESTS>" +
           requests + "</REQUESTS></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
}

// A message line told briefly: the bytes before its last run of the item
// byte, then the number of items of that byte ("22 0F + 15 x 99").
QString ItemsOfLine(QString line, const QString& item)
{
    // Works from the end, so "22 03 99 99 99 " with the item "99 " becomes "22 03 + 3 x 99", and
    // an empty line becomes " + 0 x 99". The check for an empty item prevents an endless loop, as
    // every text ends with an empty one. A count byte equal to the item byte would be taken for an
    // item, so rows with the item 99 must avoid a count of 153.
    int items = 0;
    while (!item.isEmpty() && line.endsWith(item)) {
        line.chop(item.size());
        ++items;
    }
    return line.trimmed() + QStringLiteral(" + ") + QString::number(items) + QStringLiteral(" x ") + item.trimmed();
}

// What typing into a parameter row gave, told in one text: the row's text
// after the edit, the message line told by ItemsOfLine, and the lines logged,
// each part after " | " and the lines joined by " / ".
QString TypeIntoRow(TestWindow& window, QTreeWidget* tree, QTreeWidgetItem* row, const QString& typed,
                    const QString& item)
{
    // Captured from before the editor opens until after Return, so a warning given on opening is
    // part of the result too. The function to edit is asked from the window for the given tree,
    // which lets one helper serve requests and responses.
    TestLogCapture log;
    tree->setCurrentItem(row);
    KvoTestAccess::EditParam(window, tree, KvoTestAccess::ShownFunction(window, tree), 1);
    QLineEdit* editor = Editor(row, 1);
    // A text is returned because QVERIFY cannot be used here: it leaves the function with a plain
    // return, which a function with a result does not allow. The caller's comparison then fails
    // with "no editor" in its output.
    if (editor == nullptr) {
        return QStringLiteral("no editor");
    }
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The row is read again after the commit, so it must survive the edit; a commit that rebuilt
    // the tree would leave this pointer dangling. Putting all parts into one text makes a failing
    // row show value, bytes and log together.
    return row->text(1) + QStringLiteral(" | ") + ItemsOfLine(KvoTestAccess::ParamLineEdit(window, tree)->text(), item) +
           QStringLiteral(" | ") + log.lines.join(QStringLiteral(" / "));
}

} // namespace

void DiagEditTest::fieldItemCountShownAndEdited_data()
{
    // minimum is the number of items before any edit: 1 where the file gives a minimum, 0 where it
    // gives none. item is the bytes of one item as the message line shows them, with the blank at
    // the end, so that it can be repeated.
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("item");
    // odxtools 11.4 sends 22 77 88 77 88 77 88 and 22 99 99 99 for three items.
    QTest::newRow("END-OF-PDU-FIELD") << "22  ToTheEnd" << "1" << "77 88 ";
    QTest::newRow("DYNAMIC-ENDMARKER-FIELD") << "22  Marked" << "0" << "99 ";
}

// The number of items of an END-OF-PDU or DYNAMIC-ENDMARKER field is the
// field row's value: it starts at the field's minimum, is edited in edit
// mode, and that many items go out. The editor takes up to the 65535 items
// the library sends, whatever the bits of one item.
void DiagEditTest::fieldItemCountShownAndEdited()
{
    QFETCH(QString, service);
    QFETCH(QString, minimum);
    QFETCH(QString, item);
    // Set before the window is made, so that the window starts with it. A change made later takes
    // effect through ApplySettings, as valuesInHexChangeDropsTheValueEdit does it.
    SetDisplay("ValuesInHex", "0");
    const QString path = Path(QStringLiteral("fields.odx-d"));
    QVERIFY(WriteTestFile(path, OdxWithFieldsOfItems()));
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->OpenFileList({path});
    // Asked right after the call: opening is complete when OpenFileList returns, even though a
    // shown window reads on a thread of its own.
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QTreeWidgetItem* serviceItem = ItemAt(form.treeWidget_Main, {"ECU (Base variant)", "Others", service});
    QVERIFY(serviceItem != nullptr);
    form.treeWidget_Main->setCurrentItem(serviceItem);
    QTreeWidget* tree = form.treeWidget_Req;
    QTreeWidgetItem* field = ItemAt(tree, {"Items"});
    QVERIFY(field != nullptr);
    // The parameter behind the row is kept for the checks of the model below. It is read once more
    // after all the edits, where it must hold 300, the last number accepted.
    IParam* param = window->ParamTreeRecords().at(KVO::GetItemDataValue(field)).param;
    QCOMPARE(field->text(1), minimum);
    QCOMPARE(QString::fromLatin1(param->GetValueStr()), minimum);
    // The minimum is sent as well as shown: one item gives "22 77 88 ", no item leaves the service
    // id alone.
    QCOMPARE(form.lineEdit_Req->text(), "22 " + item.repeated(minimum.toInt()));

    // Opens the row's editor, checks that it begins with the number shown, and commits. A failed
    // check in here only leaves the lambda, and the test goes on to the comparison after the call,
    // which then fails as well.
    const auto typeCount = [&](const QString& typed) {
        tree->setCurrentItem(field);
        KvoTestAccess::EditParam(*window, tree, KvoTestAccess::ShownRequest(*window), 1);
        QLineEdit* editor = Editor(field, 1);
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), field->text(1));
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    TestLogCapture log;
    typeCount("3");
    QCOMPARE(field->text(1), QStringLiteral("3"));
    QCOMPARE(form.lineEdit_Req->text(), "22 " + item.repeated(3));
    QCOMPARE(LinesWith(log, QStringLiteral("changed to: ")), QStringList{"Param value changed to: 3"});
    IDiagnoseLib* library = window->GetDiagnoseLib();
    // Encodes the request once more through the library and compares it with the message line, so
    // that the window cannot show other bytes than the library gives out. 16 bytes are enough,
    // since three items of two bytes and the service id make 7.
    std::vector<unsigned char> bytes(16);
    const size_t length = library->EncodeFunction(KvoTestAccess::ShownRequest(*window), bytes.data(), bytes.size());
    QCOMPARE(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(length)).toHex(' ')),
             ("22 " + item.repeated(3)).trimmed().toLower());
    // The library's own log must not complain about the number of items either. Its text is the
    // failure message, so the complaint would be seen at once.
    QVERIFY2(!QString::fromUtf8(library->GetLog()).contains("number of items"), library->GetLog());

    // More items than one item's bits can count, up to the library's most.
    log.Clear();
    // 300 is past the 255 that the 8 bits of an item's member could hold. It must be taken,
    // because nothing in these two fields codes the number of items.
    typeCount("300");
    QCOMPARE(field->text(1), QStringLiteral("300"));
    QCOMPARE(form.lineEdit_Req->text(), "22 " + item.repeated(300));
    // One item too many for the library. The row must go back to 300 and not to the minimum: a
    // refusal restores the last accepted number.
    typeCount("65536");
    QCOMPARE(field->text(1), QStringLiteral("300"));
    QCOMPARE(LinesWith(log, QStringLiteral("value")),
             (QStringList{"Param value changed to: 300",
                          "Warning: value not changed, \"65536\": the field sends at most 65535 items"}));
    QCOMPARE(QString::fromLatin1(param->GetValueStr()), QStringLiteral("300"));
}

// A field of counted items and its count hold one number, edited on either
// row; with values in hex the editor reads the digits as hex and a number
// beyond the most items its 8-bit count holds is refused in hex, as every
// other value is.
void DiagEditTest::countedFieldEditedInHex()
{
    SetDisplay("ValuesInHex", "1");
    const QString path = Path(QStringLiteral("counted.odx-d"));
    QVERIFY(WriteTestFile(path, OdxWithCountedItems()));
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QTreeWidgetItem* serviceItem = ItemAt(form.treeWidget_Main, {"ECU (Base variant)", "Others", "22  Counted"});
    QVERIFY(serviceItem != nullptr);
    form.treeWidget_Main->setCurrentItem(serviceItem);
    QTreeWidget* tree = form.treeWidget_Req;
    QTreeWidgetItem* field = ItemAt(tree, {"Items"});
    // The count is a row below the field's own row. Both rows are looked up once and used through
    // all the edits, so a commit may change their texts but must not replace them.
    QTreeWidgetItem* count = ItemAt(tree, {"Items", "NumberOfItems"});
    QVERIFY(field != nullptr);
    QVERIFY(count != nullptr);
    // Without a minimum the field starts with no item, and the count says so: the service id is
    // followed by 00 and nothing else.
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 00 "));

    const auto type = [&](QTreeWidgetItem* item, const QString& typed) {
        tree->setCurrentItem(item);
        KvoTestAccess::EditParam(*window, tree, KvoTestAccess::ShownRequest(*window), 1);
        QLineEdit* editor = Editor(item, 1);
        QVERIFY(editor != nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    TestLogCapture log;
    // Each row is edited once, and both times count byte and items must change together. 3 typed
    // on the count's row adds three items; 2 typed on the field's row lowers the count byte to 02.
    type(count, "3");
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 03 99 99 99 "));
    type(field, "2");
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 02 99 99 "));
    const IParam* countParam = window->ParamTreeRecords().at(KVO::GetItemDataValue(count)).param;
    // The count holds what was typed on the field's row, with the prefix put before it: the "2"
    // became "0x2". In the tree both rows show the same text, whichever of them was edited.
    QCOMPARE(QString::fromLatin1(const_cast<IParam*>(countParam)->GetValueStr()), QStringLiteral("0x2"));
    QCOMPARE(count->text(1), field->text(1));

    // The decimal digits of the most are a larger hex number.
    type(field, "255");
    // Both numbers are read as hex: 255 is 597 and 100 is 256, the first number past 0xFF. The
    // bytes compared next are still those of two items, so neither attempt has reached the count
    // or the items.
    type(count, "100");
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 02 99 99 "));
    QCOMPARE(LinesWith(log, QStringLiteral("value")),
             (QStringList{"Param value changed to: 0x3", "Param value changed to: 0x2",
                          "Warning: value not changed, \"255\": the field sends at most 0xFF items; the digits "
                          "are read as hex",
                          "Warning: value not changed, \"100\": the field sends at most 0xFF items; the digits "
                          "are read as hex"}));
}

void DiagEditTest::numberOfItemsBoundByTheCount_data()
{
    // outcome is the whole text that TypeIntoRow gives: the row's value, the message in short form
    // and the log. countRow chooses between the row "NumberOfItems" and that of the field, as both
    // must refuse and accept the same numbers.
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("countRow");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("outcome");

    // The row keeps its text, the message its bytes, and the log says why.
    const auto refused = [](const QString& kept, const QString& line, const QString& typed, const QString& most,
                            bool hex) {
        return kept + " | " + line + " | Warning: value not changed, \"" + typed + "\": the field sends at most " +
               most + " items" + (hex ? "; the digits are read as hex" : "");
    };
    // The cell and the log show the number in the same form here, so one argument serves both. For
    // 15 items on a 4-bit count the text is "15 | 22 0F + 15 x 99 | Param value changed to: 15".
    const auto taken = [](const QString& value, const QString& line) {
        return value + " | " + line + " | Param value changed to: " + value;
    };
    // A count of 4 bits holds 15 items, of 8 bits 255, of 16 bits 65535.
    QTest::newRow("4 bits, count row, the most") << "Count4" << true << false << "15" << taken("15", "22 0F + 15 x 99");
    QTest::newRow("4 bits, count row, one more")
        << "Count4" << true << false << "16" << refused("0", "22 00 + 0 x 99", "16", "15", false);
    QTest::newRow("4 bits, field row, 17")
        << "Count4" << false << false << "17" << refused("0", "22 00 + 0 x 99", "17", "15", false);
    // 10 in hex is 16, one more than 4 bits hold. With no item the field's row shows "00" in hex,
    // while the count's row shows "0x00"; a refused edit must bring back the exact text of its own
    // row.
    QTest::newRow("4 bits, field row, one more, hex")
        << "Count4" << false << true << "10" << refused("00", "22 00 + 0 x 99", "10", "0x0F", true);
    QTest::newRow("8 bits, count row, the most") << "Count8" << true << false << "255"
                                                 << taken("255", "22 FF + 255 x 99");
    QTest::newRow("8 bits, count row, 300")
        << "Count8" << true << false << "300" << refused("0", "22 00 + 0 x 99", "300", "255", false);
    QTest::newRow("8 bits, field row, 257")
        << "Count8" << false << false << "257" << refused("0", "22 00 + 0 x 99", "257", "255", false);
    QTest::newRow("8 bits, count row, the most, hex") << "Count8" << true << true << "FF"
                                                      << taken("0xFF", "22 FF + 255 x 99");
    // The same digits as in the decimal row mean 768 here. The limit in the warning is then given
    // as 0xFF, so that it can be compared with what was typed.
    QTest::newRow("8 bits, count row, 300, hex")
        << "Count8" << true << true << "300" << refused("0x00", "22 00 + 0 x 99", "300", "0xFF", true);
    QTest::newRow("8 bits, field row, 0x100, hex")
        << "Count8" << false << true << "100" << refused("00", "22 00 + 0 x 99", "100", "0xFF", true);
    // 300 is 0x012C, so the two count bytes are 01 and 2C, the high one first.
    QTest::newRow("16 bits, count row, 300") << "Count16" << true << false << "300"
                                             << taken("300", "22 01 2C + 300 x 99");
    // 196,608 characters, past the 32,767 a line edit keeps by default.
    QTest::newRow("16 bits, count row, the most") << "Count16" << true << false << "65535"
                                                  << taken("65535", "22 FF FF + 65535 x 99");
    QTest::newRow("16 bits, field row, one more")
        << "Count16" << false << false << "65536" << refused("0", "22 00 00 + 0 x 99", "65536", "65535", false);
    QTest::newRow("16 bits, count row, one more, hex")
        << "Count16" << true << true << "10000" << refused("0x00", "22 00 00 + 0 x 99", "10000", "0xFFFF", true);
    // Coded one less than counted: 8 bits count 1 to 256 items; the 0 items
    // the field starts with go out as 1.
    QTest::newRow("coded + 1, count row, the most") << "PlusOne" << true << false << "256"
                                                    << taken("256", "22 FF + 256 x 99");
    // Three items are coded as 2, so the count byte is 02 while three items follow. Reading the
    // byte as the plain number of items would expect two.
    QTest::newRow("coded + 1, count row, 3") << "PlusOne" << true << false << "3" << taken("3", "22 02 + 3 x 99");
    QTest::newRow("coded + 1, field row, one more")
        << "PlusOne" << false << false << "257" << refused("0", "22 00 + 1 x 99", "257", "256", false);
    // 101 in hex is 257. The most is shown as 0x100, a number of nine bits for an 8-bit count: the
    // limit is in items, not in the values of the count byte.
    QTest::newRow("coded + 1, count row, one more, hex")
        << "PlusOne" << true << true << "101" << refused("0x00", "22 00 + 1 x 99", "101", "0x100", true);
    // Twice the items coded: 128 would be coded 256, past the 8 bits.
    QTest::newRow("coded / 2, count row, the most") << "Half" << true << false << "127"
                                                   << taken("127", "22 FE + 127 x 99");
    QTest::newRow("coded / 2, field row, one more")
        << "Half" << false << false << "128" << refused("0", "22 00 + 0 x 99", "128", "127", false);
    // 200 would fit 8 bits as it stands but is coded as 400. The row shows that the number is
    // measured after its coding, not before.
    QTest::newRow("coded / 2, count row, 200")
        << "Half" << true << false << "200" << refused("0", "22 00 + 0 x 99", "200", "127", false);
    // No number of items up to 65535 is coded in 16 bits past an offset of
    // 10^19: the count could say no number the message sends, so the
    // message is not encoded, whatever the number set; the log says why.
    QTest::newRow("offset 10^19, count row, 1")
        << "FarOffset" << true << false << "1"
        << taken("1", " + 0 x 99") +
               " / Warning: the request \"rq\" of service \"FarOffset\" of ECU \"ECU\" is not encoded: its count "
               "\"Items.NumberOfItems\" codes no number of items from 0 to 65535";
    // At its default of none the message is empty too: the number it holds
    // changes nothing, and the show already said the line.
    QTest::newRow("offset 10^19, field row, 0") << "FarOffset" << false << false << "0" << "0 |  + 0 x 99 | ";
    // A message past the 1,048,576 bytes it may hold is not encoded: its
    // line is empty, and the log says why, once.
    QTest::newRow("past the bound of a message")
        << "Wide" << true << false << "61681"
        << taken("61681", " + 0 x 99") +
               " / Warning: the request \"rq\" of service \"Wide\" of ECU \"ECU\" would pass the 1048576 bytes a "
               "message holds; it is not encoded";
    // Nor is a message that would take more steps than an encoding takes.
    QTest::newRow("past the steps of an encoding")
        << "Bits" << true << false << "65535"
        << taken("65535", " + 0 x 99") +
               " / Warning: the request \"rq\" of service \"Bits\" of ECU \"ECU\" would take more than the 8388608 "
               "steps an encoding takes; it is not encoded";
    // A field the file gives one to five items.
    QTest::newRow("file maximum, the most") << "AtMostFive" << false << false << "5" << taken("5", "22 + 5 x 99");
    // This field has no count, so only the file's maximum bounds it. The kept message has one
    // item, since the file also gives a minimum of 1.
    QTest::newRow("file maximum, one more")
        << "AtMostFive" << false << false << "6" << refused("1", "22 + 1 x 99", "6", "5", false);
    QTest::newRow("file maximum, one more, hex")
        << "AtMostFive" << false << true << "6" << refused("0x01", "22 + 1 x 99", "6", "0x05", true);
}

// The most items a field sends is what its count's bits hold through its
// coding, and what its file allows: the window refuses more on the field's
// row and on the count's row alike, and sends what it takes.
void DiagEditTest::numberOfItemsBoundByTheCount()
{
    // Each row writes the file and opens a window of its own, so the numbers always start at the
    // field's default. An edit left over from another row would change both the kept value and the
    // kept bytes that a refusal expects.
    QFETCH(QString, service);
    QFETCH(bool, countRow);
    QFETCH(bool, hex);
    QFETCH(QString, typed);
    QFETCH(QString, outcome);

    SetDisplay("ValuesInHex", hex ? "1" : "0");
    const QString path = Path(QStringLiteral("counts.odx-d"));
    QVERIFY(WriteTestFile(path, OdxWithCountsOfEveryWidth()));
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QTreeWidgetItem* serviceItem = ItemAt(form.treeWidget_Main, {"ECU (Base variant)", "Others", "22  " + service});
    QVERIFY(serviceItem != nullptr);
    form.treeWidget_Main->setCurrentItem(serviceItem);
    QTreeWidget* tree = form.treeWidget_Req;
    QTreeWidgetItem* row = countRow ? ItemAt(tree, {"Items", "NumberOfItems"}) : ItemAt(tree, {"Items"});
    QVERIFY(row != nullptr);

    QCOMPARE(TypeIntoRow(*window, tree, row, typed, QStringLiteral("99 ")), outcome);
}

void DiagEditTest::corpusCountRow_data()
{
    // Here an item is the three bytes 90 01 00, and the response starts with one item. The second
    // byte of the message is the count.
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("300") << false << "300"
                         << "1 | 58 01 + 1 x 90 01 00 | Warning: value not changed, \"300\": the field sends at most "
                            "255 items";
    // 257 is 0x101, whose low 8 bits are 01, the count already there. Were it cut and not refused,
    // the message would look unchanged, and only the log and the cell could tell.
    QTest::newRow("257") << false << "257"
                         << "1 | 58 01 + 1 x 90 01 00 | Warning: value not changed, \"257\": the field sends at most "
                            "255 items";
    QTest::newRow("300 in hex") << true << "300"
                                << "0x01 | 58 01 + 1 x 90 01 00 | Warning: value not changed, \"300\": the field "
                                   "sends at most 0xFF items; the digits are read as hex";
    QTest::newRow("255") << false << "255" << "255 | 58 FF + 255 x 90 01 00 | Param value changed to: 255";
}

// The 8-bit count of the positive response of a CANdela service counts at
// most 255 items: more is refused, and what it takes goes out.
void DiagEditTest::corpusCountRow()
{
    QFETCH(bool, hex);
    QFETCH(QString, typed);
    QFETCH(QString, outcome);

    const QString file = QStringLiteral(QUARVEL_CORPUS_DIR) + "/cdd/cantools/tests/files/cdd/example.cdd";
    // The corpus is not required for the tests: without the file the row is reported as skipped,
    // which keeps it apart from a pass and from a failure.
    if (!QFileInfo::exists(file)) {
        QSKIP("the corpus file is absent");
    }
    SetDisplay("ValuesInHex", hex ? "1" : "0");
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->OpenFileList({file});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidgetItem* serviceItem = FindItem(form.treeWidget_Main->invisibleRootItem(),
                                            QStringLiteral("Fehlerspeicher Lesen (identifizierte Fehler)"));
    QVERIFY(serviceItem != nullptr);
    form.treeWidget_Main->setCurrentItem(serviceItem);
    QTreeWidget* tree = form.treeWidget_Pos;
    QTreeWidgetItem* row = FindItem(tree->invisibleRootItem(), QStringLiteral("NUMBER OF DTC"));
    QVERIFY(row != nullptr);
    // The message before the edit is checked first, since the refused rows expect exactly this
    // state afterwards: service id 58, count 01 and one item.
    QCOMPARE(form.lineEdit_Pos->text(), QStringLiteral("58 01 90 01 00 "));

    QCOMPARE(TypeIntoRow(*window, tree, row, typed, QStringLiteral("90 01 00 ")), outcome);
}

void DiagEditTest::valueSentOtherThanSetIsLoggedAtOnce_data()
{
    // An empty row means that showing the service is the whole action, and an empty chosen means
    // that the row is double-clicked. All parts in lineHolds must be found in one and the same log
    // line, so the exact wording is left open.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("lineHolds");
    QTest::addColumn<QString>("bytes");

    // An 8-bit value whose table names 356 "Far", past its bits.
    const auto scale = [](const QByteArray& value, const QByteArray& text) {
        // Both limits are the same number, so each text of the table stands for one value and not
        // for a range.
        return "<COMPU-SCALE><LOWER-LIMIT>" + value + "</LOWER-LIMIT><UPPER-LIMIT>" + value +
               "</UPPER-LIMIT><COMPU-CONST><VT>" + text + "</VT></COMPU-CONST></COMPU-SCALE>";
    };
    // The table allows 356 although the value has 8 bits. 356 is 0x164, so the byte sent is 0x64,
    // and the expected message is 22 64.
    const QByteArray table =
        "<DATA-OBJECT-PROP ID=\"Table\"><SHORT-NAME>Table</SHORT-NAME><COMPU-METHOD><CATEGORY>TEXTTABLE"
        "</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
        scale("1", "One") + scale("356", "Far") +
        "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" "
        "xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE><PHYSICAL-TYPE "
        "BASE-DATA-TYPE=\"A_UNICODE2STRING\"/></DATA-OBJECT-PROP>";
    QTest::newRow("a table entry past its bits, chosen")
        << OdxWithRequestParams(OdxValueParam("Mode", 1, "", "Table"), table) << "Read" << QStringList{"Mode", "Far"}
        << "" << QStringList{"\"356\"", "\"Mode\"", "only its low 8 bits are sent"} << "22 64 ";
    // No row: the message as it is shown. Its field starts with no item,
    // which a count of physical = coded + 1 cannot code.
    QTest::newRow("no item on a count coded one less, shown")
        << OdxWithCountsOfEveryWidth() << "PlusOne" << QStringList() << "" << QStringList{"\"Items\"", "1 is sent"}
        << "22 00 99 ";
}

// A value that goes out other than as it is set says so in the log as soon
// as its message is encoded anew, once however often that happens.
void DiagEditTest::valueSentOtherThanSetIsLoggedAtOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, service);
    QFETCH(QStringList, row);
    QFETCH(QString, chosen);
    QFETCH(QStringList, lineHolds);
    QFETCH(QString, bytes);

    SetDisplay("ValuesInHex", "0");
    const QString path = Path(QStringLiteral("cut.odx-d"));
    QVERIFY(WriteTestFile(path, file));
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidgetItem* serviceItem = ItemAt(form.treeWidget_Main, {"ECU (Base variant)", "Others", "22  " + service});
    QVERIFY(serviceItem != nullptr);
    // The capture has to start before the service is selected: in the row without an edit it is
    // the showing of the message that logs the line.
    TestLogCapture log;
    form.treeWidget_Main->setCurrentItem(serviceItem);
    QTreeWidget* tree = form.treeWidget_Req;
    QTreeWidgetItem* item = row.isEmpty() ? nullptr : ItemAt(tree, row);
    QVERIFY(row.isEmpty() || item != nullptr);

    // An entry is chosen by a double-click, anything else typed.
    const auto act = [&]() {
        if (item == nullptr) {
            return;
        }
        if (chosen.isEmpty()) {
            emit tree->itemDoubleClicked(item, 0);
        } else {
            (void)TypeIntoRow(*window, tree, item, chosen, QString());
        }
    };
    act();
    QCOMPARE(form.lineEdit_Req->text(), bytes);
    // Filtering by one part after another leaves the lines that hold them all. Exactly one may
    // remain, though the message is encoded for the display more than once.
    QStringList lines = log.lines;
    for (const QString& part : lineHolds) {
        lines = lines.filter(part);
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith(QStringLiteral("Warning: ")), qPrintable(lines.front()));
    // The level is looked up at the position of the line, as the two lists run in parallel. It
    // must be a warning by its level too, not only by its first word.
    QCOMPARE(log.levels.at(log.lines.indexOf(lines.front())), NanoLogger::Warning);

    // The same again, and the service shown anew, add no second line.
    log.Clear();
    act();
    // Another item has to be made current in between, since selecting the current item again
    // changes nothing and would not show the service anew.
    form.treeWidget_Main->setCurrentItem(form.treeWidget_Main->topLevelItem(0));
    form.treeWidget_Main->setCurrentItem(serviceItem);
    QCOMPARE(form.lineEdit_Req->text(), bytes);
    QCOMPARE(log.lines.filter(lineHolds.front()), QStringList());
}

// A workspace's value that goes out other than set is said by its read, and
// not again when its message is shown and encoded.
void DiagEditTest::workspaceValueSentOtherThanSetIsSaidOnce()
{
    const QString path = Path(QStringLiteral("cut.xzel"));
    QVERIFY(WriteTestFile(path, WorkspaceWithACutValue({"E"})));
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The capture starts before the file is opened because the line is expected from the read, not
    // from showing the service.
    TestLogCapture log;
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidgetItem* serviceItem = FindItem(form.treeWidget_Main->invisibleRootItem(), QStringLiteral("svc"));
    QVERIFY(serviceItem != nullptr);
    form.treeWidget_Main->setCurrentItem(serviceItem);
    // These are the eight bytes that fit into the message. The library's log says that the value
    // takes 9, so the last one is not sent, and that is what the line is about.
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("41 42 43 44 45 46 47 48 "));
    form.treeWidget_Main->setCurrentItem(form.treeWidget_Main->topLevelItem(0));
    form.treeWidget_Main->setCurrentItem(serviceItem);
    // The service was shown twice by now, so a line said at each encoding would appear several
    // times. The whole list is compared, which also fixes that the line names the file it came
    // from.
    QCOMPARE(log.lines.filter(QStringLiteral("\"s\"")), QStringList{CutValueLine(QStringLiteral("cut.xzel"))});
    const std::string libraryLog = window->GetDiagnoseLib()->GetLog();
    // The library keeps a log of its own besides the window's. It is checked separately, since a
    // repetition could be held back in one and still pile up in the other.
    QCOMPARE(QString::fromStdString(libraryLog).count(QStringLiteral("takes 9 bytes")), 1);
}

// A workspace whose request "Many" holds 18 values its 8-bit fields cannot
// hold, after a request of 3 such values: the read says 16 lines about
// "Many" and its closing line, which names it; showing the service, again
// and again, says nothing more about it.
void DiagEditTest::workspaceOfManyValuesSaysSixteenAndItsClosingLine()
{
    // Value i is first + i and stands in byte i + 1, behind the service id 0x2E. With first = 256
    // the 18 values are 256 to 273, all past 255, and their low bytes are 00 to 11 in hex.
    const auto values = [](int count, int first) {
        QByteArray params = "<Param name=\"SID\" valueStr=\"0x2E\" bitLength=\"8\"/>";
        for (int i = 0; i < count; ++i) {
            params += "<Param name=\"v" + QByteArray::number(i) + "\" valueStr=\"" + QByteArray::number(first + i) +
                      "\" bitLength=\"8\" bytePosition=\"" + QByteArray::number(i + 1) + "\"/>";
        }
        return params;
    };
    const QString path = Path(QStringLiteral("vt18.xzel"));
    QVERIFY(WriteTestFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XZEL><Quarvel><DiagnoseLib>"
                                "<ECU shortName=\"E\"><FunctionalClass name=\"C\"><Service name=\"Few\"><Requests>"
                                "<Function name=\"rq\">" +
                                    values(3, 300) +
                                    "</Function></Requests></Service><Service name=\"Lots\"><Requests>"
                                    "<Function name=\"Many\">" +
                                    values(18, 256) +
                                    "</Function></Requests></Service></FunctionalClass></ECU></DiagnoseLib>"
                                    "</Quarvel></XZEL>"));
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TestLogCapture log;
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidgetItem* serviceItem = FindItem(form.treeWidget_Main->invisibleRootItem(), QStringLiteral("Lots"));
    QVERIFY(serviceItem != nullptr);
    // Each round leaves the service and comes back, so its message is shown and encoded three
    // times. None of this may add to the lines of the read.
    for (int show = 0; show < 3; ++show) {
        form.treeWidget_Main->setCurrentItem(form.treeWidget_Main->topLevelItem(0));
        form.treeWidget_Main->setCurrentItem(serviceItem);
    }
    // Four bytes of the line are compared, three characters for each. 00 01 02 are the low 8 bits
    // of 256, 257 and 258, so the values are cut as the log says.
    QCOMPARE(form.lineEdit_Req->text().left(12), QStringLiteral("2E 00 01 02 "));
    QStringList expected;
    for (int i = 0; i < 16; ++i) {
        expected << "Warning: the value \"" + QString::number(256 + i) + "\" of \"v" + QString::number(i) +
                        "\" in message \"Many\" of service \"Lots\" of ECU \"E\" does not fit its 8 bits (0 to 255); "
                        "only its low 8 bits are sent (in vt18.xzel)";
    }
    // The 17th and the 18th value get no line of their own; this one stands for both. It is last
    // in the list, and the comparison includes the order.
    expected << QStringLiteral("Warning: more values of message \"Many\" of service \"Lots\" of ECU \"E\" did not fit; "
                               "only the first 16 are listed (in vt18.xzel)");
    QCOMPARE(log.lines.filter(QStringLiteral("message \"Many\"")), expected);
    // The earlier request gets all its three lines, and "Many" still has its full 16: the limit is
    // counted for each message and not for the file.
    QCOMPARE(log.lines.filter(QStringLiteral("in message \"rq\"")).size(), 3);
}

// The find by raw data encodes every message without the lines of values
// sent other than set: they are for the message the user looks at.
void DiagEditTest::rawDataFindLogsNothing()
{
    const QString path = Path(QStringLiteral("counts.odx-d"));
    QVERIFY(WriteTestFile(path, OdxWithCountsOfEveryWidth()));
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    IDiagnoseLib* library = window->GetDiagnoseLib();
    // Copied into a string, so that the comparison after the search is with the text as it was
    // before it.
    const std::string before = library->GetLog();

    TestLogCapture log;
    // 22 00 99 is "PlusOne" as loaded: its field is set to no item, but the count cannot code that
    // and one item goes out. Showing this message logs a line, as
    // valueSentOtherThanSetIsLoggedAtOnce checks, so the search meets a message that would have
    // something to say.
    QVERIFY(KvoTestAccess::FindDataByRaw(*window, "22 00 99", KvoTestAccess::Form(*window).treeWidget_Main));
    QVERIFY(!window->FindResults().isEmpty());
    QCOMPARE(window->FindResults().front()->text(0), QStringLiteral("22  PlusOne"));
    QCOMPARE(std::string(library->GetLog()), before);
    QCOMPARE(log.lines.filter(QStringLiteral("is sent")), QStringList());
}

void DiagEditTest::validationTouchesOnlyTheEditedCell()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Req;
    QTreeWidgetItem* many = ItemAt(tree, {"Mode", "Many"});
    QTreeWidgetItem* sid = ItemAt(tree, {"SID"});

    // Builder texts stay as written, with and without a value editor open.
    QVERIFY(!KvoTestAccess::ValidateValueParam(window, many, 1));
    QCOMPARE(many->text(1), QStringLiteral("4 - 9"));
    tree->setCurrentItem(sid);
    KvoTestAccess::EditParam(window, tree, shown->model.request, 1);
    // The refresh runs while the editor of "SID" is open. The range "4 - 9" is not a number, so a
    // refresh that checked or rewrote each cell would damage it.
    window.RefreshParamTreeValues(shown->model.request, tree);
    QCOMPARE(many->text(1), QStringLiteral("4 - 9"));

    // Nor is the edited cell rewritten while it changes: what was typed is
    // checked when the edit is committed.
    sid->setText(1, QStringLiteral("-1.5x"));
    QCOMPARE(sid->text(1), QStringLiteral("-1.5x"));
    // False is the answer in both columns of the edited row. Together with the unchanged text it
    // shows that the check leaves the cell alone even while an editor is open on it.
    QVERIFY(!KvoTestAccess::ValidateValueParam(window, sid, 1));
    QVERIFY(!KvoTestAccess::ValidateValueParam(window, sid, 0));
    window.CommitItemEdit();
}

void DiagEditTest::secondEditorRestoresTheFirst()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Req;
    QTreeWidgetItem* sid = ItemAt(tree, {"SID"});
    QTreeWidgetItem* mode = ItemAt(tree, {"Mode"});
    tree->setCurrentItem(sid);
    KvoTestAccess::EditParam(window, tree, shown->model.request, 1);
    Editor(sid, 1)->setText(QStringLiteral("99"));
    // Opening another editor from the menu drops the first edit.
    sid->setSelected(false);
    // Only the selection is moved, not the current item. A new current item would commit the first
    // edit, and the test would no longer see what opening a second editor does to it.
    mode->setSelected(true);
    KvoTestAccess::EditParam(window, tree, shown->model.request, 0);
    QVERIFY(Editor(sid, 1) == nullptr);
    QCOMPARE(sid->text(1), QStringLiteral("34"));
    QVERIFY(Editor(mode, 0) != nullptr);

    TestLogCapture log;
    // This ends the second edit, whose name was not changed, so it logs nothing. If the dropped
    // "99" had been kept anywhere, it would be written now; the parameter must still hold 34.
    window.CommitItemEdit();
    QVERIFY(log.lines.filter(QStringLiteral("changed to: ")).isEmpty());
    QCOMPARE(QString::fromLatin1(shown->model.sid->GetValueStr()), QStringLiteral("34"));
}

void DiagEditTest::valuesInHexChangeDropsTheValueEdit()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Req;
    QTreeWidgetItem* sid = ItemAt(tree, {"SID"});
    tree->setCurrentItem(sid);
    KvoTestAccess::EditParam(window, tree, shown->model.request, 1);
    Editor(sid, 1)->setText(QStringLiteral("35"));

    // Typed as a decimal number, the text would be taken for hex digits now.
    SetDisplay("ValuesInHex", "1");
    // The setting takes effect here, with the edit still open. Read as hex, the typed 35 would
    // mean 53, so the edit is dropped; the cell then shows the model's 34 in its new form, 0x22.
    window.ApplySettings();
    QVERIFY(Editor(sid, 1) == nullptr);
    QCOMPARE(sid->text(1), QStringLiteral("0x22"));
    TestLogCapture log;
    // No edit is left, so the commit must find nothing to do. A text remembered past the change of
    // the setting would be written at this point.
    window.CommitItemEdit();
    QVERIFY(log.lines.isEmpty());
    QCOMPARE(QString::fromLatin1(shown->model.sid->GetValueStr()), QStringLiteral("34"));
}

void DiagEditTest::returnWithoutEditorChangesNothing()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    const QStringList before = Lines(KvoTestAccess::Form(window).treeWidget_Main);
    TestLogCapture log;
    // Return and Enter are different keys in Qt, and both are tried. Sent to the window itself,
    // they reach its key handler with no edit open.
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Enter);
    QVERIFY(log.lines.isEmpty());
    QVERIFY(!TitleMarked(window));
    QCOMPARE(Lines(KvoTestAccess::Form(window).treeWidget_Main), before);
}

void DiagEditTest::rebuildWithMainEditOpen()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    QTreeWidget* tree = KvoTestAccess::Form(window).treeWidget_Main;
    QTreeWidgetItem* ecu = ItemAt(tree, {"Gateway (Base variant)"});
    tree->setCurrentItem(ecu);
    KvoTestAccess::EditName(window);
    Editor(ecu, 0)->setText(QStringLiteral("Body"));

    // The rebuild deletes the edited item; the edit ends with it.
    window.RebuildViews();
    TestLogCapture log;
    // The item that was edited no longer exists, so ecu must not be used from here on; the last
    // check looks the row up anew. Return and the direct commit are both tried, since either could
    // touch the deleted item or write "Body" to the model.
    QTest::keyClick(&window, Qt::Key_Return);
    window.CommitItemEdit();
    QVERIFY(log.lines.filter(QStringLiteral("changed to: ")).isEmpty());
    QCOMPARE(QString::fromLatin1(shown->model.gateway->GetName()), QStringLiteral("Gateway"));
    QVERIFY(!TitleMarked(window));
    QVERIFY(ItemAt(tree, {"Gateway (Base variant)"}) != nullptr);
}

void DiagEditTest::clickOnShownServiceWithParamEditOpen()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    QTreeWidgetItem* service = ItemAt(form.treeWidget_Main, ReadVinPath());
    QTreeWidgetItem* sid = ItemAt(form.treeWidget_Req, {"SID"});
    form.treeWidget_Req->setCurrentItem(sid);
    KvoTestAccess::EditParam(window, form.treeWidget_Req, shown->model.request, 1);
    Editor(sid, 1)->setText(QStringLiteral("5"));

    // A click on the service already selected shows it anew: the edited item goes.
    emit form.treeWidget_Main->itemClicked(service, 0);
    TestLogCapture log;
    QTest::keyClick(&window, Qt::Key_Return);
    QVERIFY(log.lines.filter(QStringLiteral("changed to: ")).isEmpty());
    QCOMPARE(QString::fromLatin1(shown->model.sid->GetValueStr()), QStringLiteral("34"));
    // The click filled the tree anew, so the old sid pointer is not used again and the row is
    // looked up by its path. Cell and model must both show 34, not the typed 5.
    QCOMPARE(ItemAt(form.treeWidget_Req, {"SID"})->text(1), QStringLiteral("34"));
    QVERIFY(!TitleMarked(window));
}

void DiagEditTest::selectionChangeDropsParamEditAndCommitsMainEdit()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    QTreeWidgetItem* service = ItemAt(form.treeWidget_Main, ReadVinPath());
    // A new current parameter item commits, so the parameter edit opens first.
    QTreeWidgetItem* sid = ItemAt(form.treeWidget_Req, {"SID"});
    form.treeWidget_Req->setCurrentItem(sid);
    KvoTestAccess::EditParam(window, form.treeWidget_Req, shown->model.request, 1);
    Editor(sid, 1)->setText(QStringLiteral("5"));
    // The name editor opens in the main tree while the parameter edit is still open in the other.
    // From here two edits wait, and the next step has to treat them differently.
    KvoTestAccess::EditName(window);
    Editor(service, 0)->setText(QStringLiteral("ReadIdentity"));

    TestLogCapture log;
    // The functional class becomes current. The name edit belongs to the tree whose current item
    // changes and is committed; the parameter's tree is emptied, as a class has no request, and
    // its edit goes with the row.
    form.treeWidget_Main->setCurrentItem(ItemAt(form.treeWidget_Main, {"Gateway (Base variant)", "Identification"}));
    // Only one change is logged. Had the parameter edit been committed as well, there would be a
    // second line, and the model would hold 5.
    QCOMPARE(log.lines.filter(QStringLiteral("changed to: ")),
        QStringList{QStringLiteral("Service name changed to: 22  ReadIdentity")});
    QCOMPARE(QString::fromLatin1(shown->model.sid->GetValueStr()), QStringLiteral("34"));
    QCOMPARE(form.treeWidget_Req->topLevelItemCount(), 0);
    QVERIFY(TitleMarked(window));
}

void DiagEditTest::groupedServicesAreNotEdited()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    // With the services sorted by their ids, editing is refused both for the service's name and
    // for its parameters. The editors must not open at all, rather than being refused on commit.
    window.ApplyServiceSorting(true);
    QTreeWidgetItem* service = ItemAt(form.treeWidget_Main, ReadVinPath());
    form.treeWidget_Main->setCurrentItem(service);
    const QString warning = QStringLiteral("Warning: switch off ServiceSortingSID to edit services");

    TestLogCapture log;
    KvoTestAccess::EditName(window);
    QVERIFY(Editor(service, 0) == nullptr);
    QTreeWidgetItem* sid = ItemAt(form.treeWidget_Req, {"SID"});
    form.treeWidget_Req->setCurrentItem(sid);
    KvoTestAccess::EditParam(window, form.treeWidget_Req, KvoTestAccess::ShownRequest(window), 1);
    QVERIFY(Editor(sid, 1) == nullptr);
    // Each of the two attempts gives its own warning, so the user gets an answer every time.
    QCOMPARE(log.lines, (QStringList{warning, warning}));

    // The parameter trees offer no menu; the main tree's menu has no "Edit name".
    form.actionEditMode->setChecked(true);
    log.Clear();
    KvoTestAccess::ShowParamsTreeMenu(window, QPoint(2, 2), 1);
    QVERIFY(window.shownMenus.isEmpty());
    QCOMPARE(log.lines, QStringList{warning});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    form.tabWidget->setCurrentIndex(KVO::TabUds);
    // The menu is asked for at a position, so the row must have a place on the screen: the window
    // is exposed, its tab is in front and the branches are open. A row in a closed branch has an
    // empty rectangle, and its centre would hit something else.
    form.treeWidget_Main->expandAll();
    log.Clear();
    KvoTestAccess::ShowMainTreeMenu(window, form.treeWidget_Main->visualItemRect(service).center());
    QCOMPARE(window.shownMenus.size(), 1);
    QVERIFY(window.shownMenus.front().contains(QStringLiteral("Export selected UDS Service (xZEL)")));
    // The menu itself still appears, with entries such as the export; just the one for editing is
    // left out, and the log says why.
    QVERIFY(!window.shownMenus.front().contains(QStringLiteral("Edit name")));
    QCOMPARE(log.lines, QStringList{warning});
}

void DiagEditTest::editModeAction()
{
    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    // Triggering a checkable action flips its check mark first. Starting from checked, the first
    // trigger therefore switches edit mode off and the second one on again; setChecked alone does
    // not send the triggered signal.
    form.actionEditMode->setChecked(true);
    form.actionEditMode->trigger();
    QVERIFY(!window.DisplaySettings().EditMode);
    QVERIFY(!form.actionCreate_ECU->isVisible());
    form.actionEditMode->trigger();
    QVERIFY(window.DisplaySettings().EditMode);
    QVERIFY(form.actionCreate_ECU->isVisible());
}

void DiagEditTest::createEcu_data()
{
    // accepted is the answer to the name dialog, libraryAccepts whether the fake library takes a
    // new ECU. ecus lists the names expected afterwards, and an empty logLine again means that
    // nothing may change.
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("libraryAccepts");
    QTest::addColumn<QStringList>("ecus");
    QTest::addColumn<QString>("logLine");

    const QStringList before{"Gateway", "Body"};
    // Names of ECUs are made unique like those of services: "Body" exists, so the new one becomes
    // "Body(2)", in the library and in the log.
    QTest::newRow("named like an existing ECU")
        << true << "Body" << true << before + QStringList{"Body(2)"} << "New ECU Added: Body(2)";
    QTest::newRow("new name") << true << "Brakes" << true << before + QStringList{"Brakes"}
                              << "New ECU Added: Brakes";
    QTest::newRow("cancelled") << false << "Brakes" << true << before << "";
    QTest::newRow("empty name") << true << "" << true << before << "";
    // The user has done everything right and the library still says no. Then neither a log line
    // nor a mark in the title may claim that an ECU was added.
    QTest::newRow("refused by the library") << true << "Brakes" << false << before << "";
}

void DiagEditTest::createEcu()
{
    QFETCH(bool, accepted);
    QFETCH(QString, name);
    QFETCH(bool, libraryAccepts);
    QFETCH(QStringList, ecus);
    QFETCH(QString, logLine);

    const auto shown = ShowReadVin();
    TestWindow& window = *shown->window;
    shown->model.library.acceptNewEcus = libraryAccepts;
    QStringList asked;
    // Answers the dialog in place of a user. A dialog of another kind is rejected, so that the
    // test goes on and fails in its comparisons. Both results are turned into int because all
    // returns of a lambda must have the same type.
    window.dialogRunner = [&](QDialog& dialog) {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        if (input == nullptr) {
            return int(QDialog::Rejected);
        }
        // The texts are noted before the name is filled in, so the third one shows what the dialog
        // opened with: an empty field.
        asked << input->windowTitle() << input->labelText() << input->textValue();
        input->setTextValue(name);
        return int(accepted ? QDialog::Accepted : QDialog::Rejected);
    };
    TestLogCapture log;
    KvoTestAccess::Form(window).actionCreate_ECU->trigger();

    QCOMPARE(asked, (QStringList{"Name of ECU", "ECU's Name:", ""}));
    QStringList names;
    for (size_t i = 0; i < shown->model.library.GetEcuCount(); ++i) {
        names << QString::fromUtf8(shown->model.library.GetEcu(i)->GetName());
    }
    QCOMPARE(names, ecus);
    QCOMPARE(log.lines.filter(QStringLiteral("New ECU Added: ")),
        logLine.isEmpty() ? QStringList() : QStringList{logLine});
    QCOMPARE(TitleMarked(window), !logLine.isEmpty());
    if (!logLine.isEmpty()) {
        // The trees were rebuilt with the new ECU.
        QVERIFY(ItemAt(KvoTestAccess::Form(window).treeWidget_Main, {ecus.back()}) != nullptr);
    }
}

// An ECU variant's inherited service, loaded from a file through the bound
// library: shown, edited (a value and the service's name) and saved with
// its ECU, while the base variant and the other ECU variant keep what they
// inherited, as shown and as saved.
void DiagEditTest::inheritedServiceEditStaysInItsVariant()
{
    SetDisplay("ValuesInHex", "0");
    const QString path = Path(QStringLiteral("variants.odx-d"));
    QVERIFY(WriteTestFile(path, OdxWithInheritingVariants()));
    // The window is made but not shown, so it reads on the test's own thread. This is why the slot
    // is declared last, after the tests that need to bind the library in a shown window.
    auto window = MakeWindow();
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    window->OpenFileList({path});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    QTreeWidget* tree = form.treeWidget_Main;
    // The service is written once for the base variant and inherited by "Front" and "Rear", yet
    // each ECU lists it. Equal rows do not show whether the ECUs share one object; the edits below
    // do.
    QCOMPARE(Lines(tree), (QStringList{"Base (Base variant)", "  Others", "    22  ReadLevel", "Front", "  Others",
                                       "    22  ReadLevel", "Rear", "  Others", "    22  ReadLevel"}));

    QTreeWidgetItem* service = ItemAt(tree, {"Front", "Others", "22  ReadLevel"});
    QVERIFY(service != nullptr);
    tree->setCurrentItem(service);
    QCOMPARE(NamesAndValues(form.treeWidget_Req), (QStringList{"SID | 34", "Level | 5"}));
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 05 "));

    QTreeWidgetItem* level = ItemAt(form.treeWidget_Req, {"Level"});
    QVERIFY(level != nullptr);
    form.treeWidget_Req->setCurrentItem(level);
    // The value is edited first and the name afterwards, both on "Front". The two reach different
    // objects, the parameter of the request and the service, and both must belong to this variant
    // alone.
    KvoTestAccess::EditParam(*window, form.treeWidget_Req, KvoTestAccess::ShownRequest(*window), 1);
    QLineEdit* editor = Editor(level, 1);
    QVERIFY(editor != nullptr);
    editor->setText(QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 09 "));

    tree->setCurrentItem(service);
    KvoTestAccess::EditName(*window);
    editor = Editor(service, 0);
    QVERIFY(editor != nullptr);
    editor->setText(QStringLiteral("ReadFront"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(service->text(0), QStringLiteral("22  ReadFront"));
    QVERIFY(TitleMarked(*window));

    // The other variants show what they inherited.
    for (const QString& ecu : {QStringLiteral("Base (Base variant)"), QStringLiteral("Rear")}) {
        // The service is still found under its old name, so the new one did not spread. Selecting
        // it shows its request, whose "Level" must be 5 and not the 9 set for "Front".
        QTreeWidgetItem* other = ItemAt(tree, {ecu, "Others", "22  ReadLevel"});
        QVERIFY2(other != nullptr, qPrintable(ecu));
        tree->setCurrentItem(other);
        QCOMPARE(NamesAndValues(form.treeWidget_Req), (QStringList{"SID | 34", "Level | 5"}));
        QCOMPARE(form.lineEdit_Req->text(), QStringLiteral("22 05 "));
    }

    // Saved, each ECU holds its own.
    IDiagnoseLib* library = window->GetDiagnoseLib();
    QVERIFY(library != nullptr && library->GetEcuCount() == 3);
    const QStringList names{QStringLiteral("base.xzel"), QStringLiteral("front.xzel"), QStringLiteral("rear.xzel")};
    QStringList saved;
    for (int e = 0; e < 3; ++e) {
        // The queued name answers the file dialog that the save opens, so it must be in place
        // before SaveObject is called.
        window->saveFileNames.enqueue(Path(names[e]));
        KvoTestAccess::SaveObject(*window, library->GetEcu(size_t(e)));
        QFile file(Path(names[e]));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(names[e]));
        saved << QString::fromUtf8(file.readAll());
    }
    // [^>]* keeps the match within one element, so a valueStr of some other parameter cannot
    // satisfy it. The blank before valueStr prevents a match inside a longer attribute name.
    const auto savedLevel = [](const char* value) {
        return QRegularExpression(QStringLiteral("name=\"Level\"[^>]* valueStr=\"") + value + "\"");
    };
    QVERIFY(saved[1].contains(QStringLiteral("\"ReadFront\"")));
    QVERIFY(!saved[1].contains(QStringLiteral("\"ReadLevel\"")));
    QVERIFY(saved[1].contains(savedLevel("9")));
    // 0 and 2 are the base variant and "Rear". They must hold the old name and value and no trace
    // of the new name, which would show that the save had taken the service from the wrong ECU.
    for (int e : {0, 2}) {
        QVERIFY(saved[e].contains(QStringLiteral("\"ReadLevel\"")));
        QVERIFY(!saved[e].contains(QStringLiteral("ReadFront")));
        QVERIFY(saved[e].contains(savedLevel("5")));
    }
}

void DiagEditTest::chosenEntryIsAnEdit_data()
{
    // held is the text the parameter has before an entry is chosen, edited whether the choice
    // counts as a change. The bytes are the same either way, so only the title, the model's text
    // and the question on opening tell the two apart.
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<bool>("edited");

    const QStringList three{"Mode", "Three"};
    QTest::newRow("another entry") << false << "1" << three << "22 03 00 00 " << true;
    QTest::newRow("another entry, hex") << true << "1" << three << "22 03 00 00 " << true;
    QTest::newRow("the entry held") << false << "3" << three << "22 03 00 00 " << false;
    // "0x03" and the entry's 3 are the same number, so choosing it is no edit. The parameter must
    // still hold "0x03" afterwards; writing "3" would change the model without a mark in the
    // title.
    QTest::newRow("the entry held, written in hex") << false << "0x03" << three << "22 03 00 00 " << false;
    QTest::newRow("the entry held, hex") << true << "3" << three << "22 03 00 00 " << false;
    // Choosing a range writes its first number. 9 lies within 4 to 9, but the value becomes 4, so
    // this is an edit; with 4 already held, as in the next row, it is none.
    QTest::newRow("a range's start") << false << "9" << QStringList{"Mode", "Many"} << "22 04 00 00 " << true;
    QTest::newRow("a range whose start is held") << false << "4" << QStringList{"Mode", "Many"} << "22 04 00 00 "
                                                 << false;
}

void DiagEditTest::chosenEntryIsAnEdit()
{
    QFETCH(bool, hex);
    QFETCH(QString, held);
    QFETCH(QStringList, path);
    QFETCH(QString, bytes);
    QFETCH(bool, edited);

    const auto shown =
        ShowReadVin([&held](GatewayModel& model) { model.mode->SetValueStr(held.toLatin1().constData()); }, hex);
    TestWindow& window = *shown->window;
    Ui::KVOClass& form = KvoTestAccess::Form(window);
    QTreeWidget* tree = form.treeWidget_Req;
    QTreeWidgetItem* entry = ItemAt(tree, path);
    QVERIFY(entry != nullptr);
    emit tree->itemDoubleClicked(entry, 0);
    QCOMPARE(form.lineEdit_Req->text(), bytes);
    // The chosen entry is shown in bold, which is weight 75 in Qt 5. It is bold also where it was
    // held before, since the font marks the current value and not a change.
    QCOMPARE(entry->font(0).weight(), 75);
    QCOMPARE(TitleMarked(window), edited);
    // What was held stays as it was written.
    if (!edited) {
        QCOMPARE(QString::fromLatin1(shown->model.mode->GetValueStr()), held);
    }

    // File > Open asks about the choice as about a typed value; Cancel keeps it.
    window.messageBoxAnswers.enqueue(QMessageBox::Cancel);
    form.actionOpen->trigger();
    // A question is asked only when something would be lost. In the rows without a change the box
    // must not appear, and the queued answer is simply not used.
    QCOMPARE(window.shownMessageBoxes.size(), edited ? 1 : 0);
    if (edited) {
        QCOMPARE(window.shownMessageBoxes.front().title, QStringLiteral("UDS tree modified"));
        QCOMPARE(window.shownMessageBoxes.front().text,
                 QStringLiteral("UDS tree modified, you will lost all not exported changes"));
        // So does File > New, and Cancel leaves the model shown.
        window.messageBoxAnswers.enqueue(QMessageBox::Cancel);
        form.actionNew->trigger();
        QCOMPARE(window.shownMessageBoxes.size(), 2);
        // The bytes still stand in the line, so Cancel has really kept the model and not only
        // closed the question.
        QCOMPARE(form.lineEdit_Req->text(), bytes);
    }
}

void DiagEditTest::chosenEntryOfALoadedFileIsAnEdit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("bytes");

    const QString corpus = QStringLiteral(QUARVEL_CORPUS_DIR);
    // The number in the entry's name, 0x4000, can be seen in the message: 18 02 is followed by 40
    // 00. The other rows choose entries of other kinds, which must all count as edits in the same
    // way.
    QTest::newRow("CANdela entry") << corpus + "/cdd/cantools/tests/files/cdd/example.cdd"
                                   << "Fehlerspeicher Lesen (identifizierte Fehler)" << "Req"
                                   << "Chassis ('C', 0x4000)" << "18 02 40 00 ";
    QTest::newRow("ODX table key") << corpus + "/odx/odxtools/extracted-from-pdx/somersault.odx-d" << "report_status"
                                   << "Pos" << "Backward Flips" << "62 00 00 0A FB 00 00 ";
    // Empty: the file is written by the test.
    QTest::newRow("multiplexer case by its text") << "" << "Read" << "Req" << "Two" << "22 02 22 ";
}

void DiagEditTest::chosenEntryOfALoadedFileIsAnEdit()
{
    QFETCH(QString, file);
    QFETCH(QString, service);
    QFETCH(QString, tree);
    QFETCH(QString, entry);
    QFETCH(QString, bytes);

    // An empty name asks for a file made on the spot, so this row runs even where the corpus is
    // absent and the other two are skipped.
    if (file.isEmpty()) {
        file = Path(QStringLiteral("mux.odx-d"));
        QVERIFY(WriteTestFile(file, OdxTextKeyMultiplexer()));
    } else if (!QFileInfo::exists(file)) {
        QSKIP("the corpus file is absent");
    }
    // Shown, the window reads on a thread of its own: what the readers keep
    // per thread ends with it, and the library can be unloaded afterwards.
    auto window = ShownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->OpenFileList({file});
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));
    Ui::KVOClass& form = KvoTestAccess::Form(*window);
    QTreeWidgetItem* serviceItem = FindItem(form.treeWidget_Main->invisibleRootItem(), service);
    QVERIFY(serviceItem != nullptr);
    form.treeWidget_Main->setCurrentItem(serviceItem);
    // Tree and message line must belong together: the request's for "Req", the positive response's
    // otherwise. Mixing them would compare the choice with the bytes of the other message.
    QTreeWidget* params = tree == QLatin1String("Req") ? form.treeWidget_Req : form.treeWidget_Pos;
    QLineEdit* line = tree == QLatin1String("Req") ? form.lineEdit_Req : form.lineEdit_Pos;
    QTreeWidgetItem* entryItem = FindItem(params->invisibleRootItem(), entry);
    QVERIFY(entryItem != nullptr);

    emit params->itemDoubleClicked(entryItem, 0);
    QCOMPARE(line->text(), bytes);
    QVERIFY(TitleMarked(*window));
    window->messageBoxAnswers.enqueue(QMessageBox::Cancel);
    form.actionNew->trigger();
    QCOMPARE(window->shownMessageBoxes.size(), 1);
    QCOMPARE(window->shownMessageBoxes.front().title, QStringLiteral("UDS tree modified"));
    // After Cancel the file is still loaded. The last check of this test expects the opposite,
    // once the choice is saved.
    QCOMPARE(window->GetLoadedFiles().size(), size_t(1));

    // Saved, the choice is no longer an unsaved edit; the same choice again
    // changes nothing, and New asks nothing.
    QVERIFY(window->ExportAll(Bytes(Path(QStringLiteral("chosen.xzel")))));
    QVERIFY(!TitleMarked(*window));
    // Looked up again, so that the test does not rest on the rows outliving the save.
    entryItem = FindItem(params->invisibleRootItem(), entry);
    QVERIFY(entryItem != nullptr);
    emit params->itemDoubleClicked(entryItem, 0);
    QCOMPARE(line->text(), bytes);
    QVERIFY(!TitleMarked(*window));
    form.actionNew->trigger();
    // The number of questions is still 1, the one from before the save. With no file left
    // afterwards, New has done its work without asking.
    QCOMPARE(window->shownMessageBoxes.size(), 1);
    QCOMPARE(window->GetLoadedFiles().size(), size_t(0));
}

// Widgets need a full QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(DiagEditTest)
#include "DiagEditTest.moc"
