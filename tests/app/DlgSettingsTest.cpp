// The settings dialog: the tree it shows, check boxes and text rows, editing,
// Save and Cancel, and hand-edited configurations it must survive.
#include "ConfigurationFile.h"
#include "DlgSettings.h"
#include "TestLogCapture.h"

#include "xml/NanoXML.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// A configuration in memory with every setting, two recent files and a file.
std::unique_ptr<ConfigurationFile> MakeConfiguration()
{
    auto configuration = std::make_unique<ConfigurationFile>(std::string());
    for (const ConfigurationSetting& setting : ConfigurationFile::Settings()) {
        configuration->SetSetting(setting, setting.defaultText);
    }
    // The angle brackets are there on purpose: they have to survive in a document that is written
    // as XML.
    configuration->SetSetting(*ConfigurationFile::FindSettingInfo("Find", "Text"), "wheel <speed>");
    // AddFile enters the file in the recent list as well, and AddRecentFile then puts its own file
    // ahead of it. This is why savingKeepsFilesAndMovesRecentFilesLast expects new.dbc before
    // old.dbc.
    configuration->AddFile("/data/old.dbc", true);
    configuration->AddRecentFile("/data/new.dbc");
    return configuration;
}

// The document in its file form, to compare whole documents.
std::string Form(const NanoXML* root)
{
    return root->Serialize(0, 0, 0);
}

QStringList ChildNames(const NanoXML* root)
{
    QStringList names;
    // Names come in document order, which is what the tests on the position of RecentFiles
    // compare.
    for (const NanoXML* child : root->children) {
        names << QString::fromStdString(child->name.str());
    }
    return names;
}

QTreeWidget* Tree(DlgSettings& dialog)
{
    return dialog.findChild<QTreeWidget*>(QStringLiteral("treeWidget_Settings"));
}

QTreeWidgetItem* TopRow(QTreeWidget* tree, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0) == name) {
            return tree->topLevelItem(i);
        }
    }
    return nullptr;
}

// The row below section whose name (text or check box) is key.
QTreeWidgetItem* SettingRow(QTreeWidget* tree, const QString& section, const QString& key)
{
    QTreeWidgetItem* sectionRow = TopRow(tree, section);
    if (sectionRow == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < sectionRow->childCount(); ++i) {
        QTreeWidgetItem* row = sectionRow->child(i);
        // A check-box row keeps its name in the widget and not in the text of the item, so both
        // places are tried. For a text row itemWidget returns null, and the cast passes that on.
        auto* box = qobject_cast<QCheckBox*>(tree->itemWidget(row, 0));
        if (row->text(0) == key || (box != nullptr && box->text() == key)) {
            return row;
        }
    }
    return nullptr;
}

// Gives nullptr for a missing row and also for a text row, so the tests can use it to tell the two
// kinds of row apart.
QCheckBox* CheckBox(QTreeWidget* tree, const QString& section, const QString& key)
{
    QTreeWidgetItem* row = SettingRow(tree, section, key);
    return row != nullptr ? qobject_cast<QCheckBox*>(tree->itemWidget(row, 0)) : nullptr;
}

// What a user does to change a value: a double click on the cell, then the
// editor's text committed.
void EditValue(QTreeWidget* tree, QTreeWidgetItem* row, int column, const QString& text)
{
    // Emitting the signal runs the dialog's handler without a visible window. The column goes only
    // to the signal; the text below always lands in the value column, so a test can pretend the
    // double click was on the name.
    emit tree->itemDoubleClicked(row, column);
    row->setText(1, text);
}

void Click(DlgSettings& dialog, const char* button)
{
    dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

} // namespace

// Most tests fill a dialog from a configuration, change rows, press a button and compare the
// configuration. The dialog works on the document it was given and not on a copy, so each test
// creates the configuration first, which makes it outlive the dialog.
class DlgSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void form();
    void treeShowsSectionsButNotFilesOrRecentFiles();
    void onOffSettingsAreCheckBoxesOthersTextRows();
    void uncheckingAndSavingWritesZero();
    void savingKeepsFilesAndMovesRecentFilesLast();
    void editedTextIsSavedAsUtf8();
    void doubleClickOpensTheValueEditor();
    void cancelLeavesTheConfigurationUnchanged();
    void doubleClickOnTheNameStartsNoEditing();
    void checkBoxRowValueCellIsNotEditable();
    void fillingWritesNothingBack();
    void handEditedSettingsDoNotBreakTheTree_data();
    void handEditedSettingsDoNotBreakTheTree();
    void runsModallyAndReportsSaved();
    void nullRootDoesNothing();
};

void DlgSettingsTest::form()
{
    DlgSettings dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgSettings"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("KVO Settings"));
    QCOMPARE(dialog.size(), QSize(1000, 800));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QTreeWidget* tree = Tree(dialog);
    QCOMPARE(tree->columnCount(), 3);
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Item"));
    QCOMPARE(tree->headerItem()->text(1), QStringLiteral("Value"));
    QCOMPARE(tree->headerItem()->text(2), QStringLiteral("Description"));
    QVERIFY(tree->alternatingRowColors());
    QCOMPARE(tree->columnWidth(0), 300);
    QCOMPARE(tree->columnWidth(1), 200);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Save"))->text(), QStringLiteral("Save settings"));
    // The object name has two underscores, and Click has to use the same spelling.
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("pushButton__Cancel"))->text(), QStringLiteral("Cancel"));
}

void DlgSettingsTest::treeShowsSectionsButNotFilesOrRecentFiles()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    // The second argument names sections to hide. Files is not listed there and still must not
    // appear, so the dialog leaves it out by itself.
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QTreeWidget* tree = Tree(dialog);
    QStringList sections;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        sections << tree->topLevelItem(i)->text(0);
    }
    QCOMPARE(sections, (QStringList{"Find", "Display", "ExpertMode", "EditMode"}));
    QTreeWidgetItem* display = TopRow(tree, QStringLiteral("Display"));
    QCOMPARE(display->text(1), QString());
    QVERIFY(!(display->flags() & Qt::ItemIsEditable));
    QVERIFY(display->isExpanded());
    // Counts the settings of this section, so a setting added to Display changes the number.
    QCOMPARE(display->childCount(), 7);
}

void DlgSettingsTest::onOffSettingsAreCheckBoxesOthersTextRows()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QTreeWidget* tree = Tree(dialog);

    QCheckBox* icons = CheckBox(tree, "Display", "ShowIcons");
    QVERIFY(icons != nullptr);
    QVERIFY(icons->isChecked());
    QVERIFY(!CheckBox(tree, "Display", "ShowFullPaths")->isChecked());
    QTreeWidgetItem* iconsRow = SettingRow(tree, "Display", "ShowIcons");
    // The state is shown by the box alone; the value cell stays empty instead of showing 1.
    QCOMPARE(iconsRow->text(1), QString());
    QCOMPARE(iconsRow->text(2), QStringLiteral("Allows to show icons in trees."));

    QTreeWidgetItem* text = SettingRow(tree, "Find", "Text");
    QVERIFY(tree->itemWidget(text, 0) == nullptr);
    QCOMPARE(text->text(1), QStringLiteral("wheel <speed>"));
    QCOMPARE(text->text(2), QStringLiteral("Word/sentence to find."));
    QVERIFY(text->flags() & Qt::ItemIsEditable);
    // The value is 0, as it could be for an on/off setting, yet the row is text: the value does
    // not decide which kind of row appears.
    QTreeWidgetItem* byteOrder = SettingRow(tree, "Display", "ByteOrder");
    QVERIFY(tree->itemWidget(byteOrder, 0) == nullptr);
    QCOMPARE(byteOrder->text(1), QStringLiteral("0"));
}

void DlgSettingsTest::uncheckingAndSavingWritesZero()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    CheckBox(Tree(dialog), "Display", "ShowIcons")->setChecked(false);
    CheckBox(Tree(dialog), "Display", "ShowFullPaths")->setChecked(true);
    // Changes stay in the dialog until Save, so the document must still hold the old value here.
    QCOMPARE(configuration->GetSettingText("Display", "ShowIcons"), std::string("1"));
    Click(dialog, "pushButton_Save");
    QVERIFY(dialog.IsSaved());
    QCOMPARE(configuration->GetSettingText("Display", "ShowIcons"), std::string("0"));
    QCOMPARE(configuration->GetSettingText("Display", "ShowFullPaths"), std::string("1"));
    QVERIFY(!configuration->GetSettingFlag("Display", "ShowIcons", true));
}

void DlgSettingsTest::savingKeepsFilesAndMovesRecentFilesLast()
{
    auto configuration = MakeConfiguration();
    NanoXML* root = configuration->GetRoot();
    // Both sections are kept as text before saving, so that a change anywhere inside them would
    // show up afterwards.
    const std::string files = Form(configuration->FindSection("Files", false));
    const std::string recent = Form(configuration->FindSection("RecentFiles", false));
    QCOMPARE(ChildNames(root), (QStringList{"Find", "Display", "ExpertMode", "EditMode", "Files", "RecentFiles"}));

    DlgSettings dialog;
    dialog.SetConfiguration(root, {"RecentFiles"});
    Click(dialog, "pushButton_Save");

    QCOMPARE(ChildNames(root), (QStringList{"Find", "Display", "ExpertMode", "EditMode", "Files", "RecentFiles"}));
    QCOMPARE(Form(configuration->FindSection("Files", false)), files);
    QCOMPARE(Form(configuration->FindSection("RecentFiles", false)), recent);
    QCOMPARE(configuration->GetRecentFiles(), (std::vector<std::string>{"/data/new.dbc", "/data/old.dbc"}));

    // RecentFiles ahead of Files in the document still ends up last.
    NanoXML* files2 = configuration->FindSection("Files", false);
    // Taking Files out and adding it again moves it behind RecentFiles. RemoveChild has to leave
    // the element alive, as the same pointer goes back in on the next line.
    root->RemoveChild(files2);
    root->AddChild(files2);
    QCOMPARE(ChildNames(root).last(), QStringLiteral("Files"));
    // The dialog is filled again so that it works from the changed order. Saving then moves the
    // hidden section RecentFiles back to the end.
    dialog.SetConfiguration(root, {"RecentFiles"});
    Click(dialog, "pushButton_Save");
    QCOMPARE(ChildNames(root), (QStringList{"Find", "Display", "ExpertMode", "EditMode", "Files", "RecentFiles"}));
}

void DlgSettingsTest::editedTextIsSavedAsUtf8()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QTreeWidget* tree = Tree(dialog);
    EditValue(tree, SettingRow(tree, "Find", "Text"), 1, QStringLiteral("Drehzahl °C & <x>"));
    EditValue(tree, SettingRow(tree, "Display", "ByteOrder"), 1, QStringLiteral("1"));
    Click(dialog, "pushButton_Save");
    // The degree sign is the two bytes C2 B0 in UTF-8. The literal is split because C is also a
    // hex digit and would otherwise be read as part of the escape. The characters & and < are held
    // unescaped in memory.
    QCOMPARE(configuration->GetSettingText("Find", "Text"), std::string("Drehzahl \xC2\xB0" "C & <x>"));
    QCOMPARE(configuration->GetSettingText("Display", "ByteOrder"), std::string("1"));
}

void DlgSettingsTest::doubleClickOpensTheValueEditor()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    dialog.show();
    // The test sends real mouse events, so the window has to be on screen and laid out before
    // positions are read from it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* tree = Tree(dialog);
    QTreeWidgetItem* row = SettingRow(tree, "ExpertMode", "XPath");
    // Brings the row into view first, because the rectangle below is in viewport coordinates and
    // the click has to fall inside the visible part.
    tree->scrollToItem(row);
    const QRect rowRect = tree->visualItemRect(row);
    // The point lies 20 pixels into the value column, halfway down the row. A click in the name
    // column would not open an editor.
    const QPoint cell(tree->header()->sectionViewportPosition(1) + 20, rowRect.center().y());
    // A view takes a double click only on the row that the button went down on.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    // An item view creates its editor as a child of the viewport, so it can be found there without
    // knowing the delegate.
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QVERIFY(editor->isVisible());
    // The typed text has to replace the old value and not be added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("//SHORT-NAME"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text through a queued call.
    QTRY_COMPARE(row->text(1), QStringLiteral("//SHORT-NAME"));
    Click(dialog, "pushButton_Save");
    QCOMPARE(configuration->GetSettingText("ExpertMode", "XPath"), std::string("//SHORT-NAME"));
}

void DlgSettingsTest::cancelLeavesTheConfigurationUnchanged()
{
    auto configuration = MakeConfiguration();
    const std::string before = Form(configuration->GetRoot());
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QTreeWidget* tree = Tree(dialog);
    // One text row and one check box are changed, so that both kinds of edit are shown to be
    // dropped.
    EditValue(tree, SettingRow(tree, "Find", "Text"), 1, QStringLiteral("changed"));
    CheckBox(tree, "Display", "ShowIcons")->setChecked(false);
    Click(dialog, "pushButton__Cancel");
    QVERIFY(!dialog.IsSaved());
    QCOMPARE(Form(configuration->GetRoot()), before);
}

void DlgSettingsTest::doubleClickOnTheNameStartsNoEditing()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QTreeWidget* tree = Tree(dialog);
    QTreeWidgetItem* row = SettingRow(tree, "Find", "Text");
    // The double click goes to column 0 while the text is put into the value cell. As no editing
    // was started for that cell, Save must not write the text.
    EditValue(tree, row, 0, QStringLiteral("typed"));
    // The view opens no editor by itself; editing starts only from the dialog's own handling of a
    // double click on a value.
    QVERIFY(tree->editTriggers() == QAbstractItemView::NoEditTriggers);
    Click(dialog, "pushButton_Save");
    QCOMPARE(configuration->GetSettingText("Find", "Text"), std::string("wheel <speed>"));
}

void DlgSettingsTest::checkBoxRowValueCellIsNotEditable()
{
    // The value cell of a check-box row has no element of its own: text typed
    // there must not land in another setting.
    auto configuration = MakeConfiguration();
    const std::string before = Form(configuration->GetRoot());
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QTreeWidget* tree = Tree(dialog);
    EditValue(tree, SettingRow(tree, "Find", "CaseSensitive"), 1, QStringLiteral("typed"));
    Click(dialog, "pushButton_Save");
    QCOMPARE(Form(configuration->GetRoot()), before);
}

void DlgSettingsTest::fillingWritesNothingBack()
{
    auto configuration = MakeConfiguration();
    const std::string before = Form(configuration->GetRoot());
    DlgSettings dialog;
    // The tree is fetched before the first fill, so the test also relies on the same widget being
    // kept when the dialog is filled again.
    QTreeWidget* tree = Tree(dialog);
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    // An editor opened and left without a change, then a new fill.
    emit tree->itemDoubleClicked(SettingRow(tree, "Find", "Text"), 1);
    // Filling replaces the rows while an editor may still be open on one of them. Neither that nor
    // the setting of cell texts during the fill may count as an edit.
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    Click(dialog, "pushButton_Save");
    QCOMPARE(Form(configuration->GetRoot()), before);
}

void DlgSettingsTest::handEditedSettingsDoNotBreakTheTree_data()
{
    // Each row gives the type and value as found in the document, then the kind of row expected,
    // its check state and the warning. An empty warning means that nothing may be logged.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("logged");

    // A null QString stands for a missing Type attribute, which the test tells apart with isNull.
    QTest::newRow("no type") << QString() << "1" << false << false << QString();
    QTest::newRow("type zero") << "0" << "1" << false << false << QString();
    QTest::newRow("type not a number")
        << "abc" << "1" << false << false
        << "Warning: setting Custom/Flag has the type \"abc\", which is not a number; it is shown as text.";
    // The number is larger than the greatest 32-bit int, 2147483647, and is treated like text that
    // is no number at all.
    QTest::newRow("type beyond int")
        << "99999999999" << "1" << false << false
        << "Warning: setting Custom/Flag has the type \"99999999999\", which is not a number; it is shown as text.";
    // Leading blanks and trailing characters are ignored, so " 1x" is read as 1 and gives a check
    // box without a warning.
    QTest::newRow("type with blanks and tail") << " 1x" << "1" << true << true << QString();
    // Any number other than zero shows as checked, not only 1.
    QTest::newRow("value two") << "1" << "2" << true << true << QString();
    QTest::newRow("value zero") << "1" << "0" << true << false << QString();
    QTest::newRow("value not a number")
        << "1" << "yes" << true << false
        << "Warning: setting Custom/Flag has the value \"yes\", which is not a number; it is shown unchecked.";
    QTest::newRow("value beyond int")
        << "1" << "-99999999999" << true << false
        << "Warning: setting Custom/Flag has the value \"-99999999999\", which is not a number; it is shown unchecked.";
    // An empty value shows as unchecked like "yes" does, but without a warning.
    QTest::newRow("empty value of an unknown setting") << "1" << "" << true << false << QString();
}

void DlgSettingsTest::handEditedSettingsDoNotBreakTheTree()
{
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(bool, checkBox);
    QFETCH(bool, checked);
    QFETCH(QString, logged);

    auto configuration = MakeConfiguration();
    // Passing true creates the section and the setting, neither of which is part of the program's
    // own settings.
    NanoXML* flag = configuration->GetSetting("Custom", "Flag", true);
    flag->SetText(value.toStdString());
    if (!type.isNull()) {
        flag->SetAttribute("Type", type.toUtf8().constData());
    }
    // A setting after the odd one, so a tree that stopped early would miss it.
    configuration->GetSetting("Custom", "After", true)->SetText("next");

    // Has to exist before SetConfiguration, because the warnings are logged while the tree is
    // being filled.
    TestLogCapture log;
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QTreeWidget* tree = Tree(dialog);
    QCheckBox* box = CheckBox(tree, "Custom", "Flag");
    QCOMPARE(box != nullptr, checkBox);
    if (box != nullptr) {
        QCOMPARE(box->isChecked(), checked);
    } else {
        QCOMPARE(SettingRow(tree, "Custom", "Flag")->text(1), value);
    }
    QCOMPARE(SettingRow(tree, "Custom", "After")->text(1), QStringLiteral("next"));
    // The whole list is compared, so a second warning or an unexpected one fails the test as well.
    QCOMPARE(log.lines, logged.isEmpty() ? QStringList() : QStringList{logged});

    // Nothing changes without a user action.
    Click(dialog, "pushButton_Save");
    // The original text has to come back unchanged: a "2" or "yes" must not turn into 1 or 0 just
    // because it was shown as a check box.
    QCOMPARE(configuration->GetSetting("Custom", "Flag", false)->text, value.toStdString());
}

void DlgSettingsTest::runsModallyAndReportsSaved()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    // Queued before exec because exec blocks until the dialog ends; the timer fires as soon as its
    // event loop runs.
    QTimer::singleShot(0, &dialog, [&dialog]() { Click(dialog, "pushButton_Save"); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.IsSaved());

    // A new showing starts unsaved; closing it by other means keeps it so.
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    QVERIFY(!dialog.IsSaved());
    QTimer::singleShot(0, &dialog, [&dialog]() { dialog.close(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!dialog.IsSaved());
}

void DlgSettingsTest::nullRootDoesNothing()
{
    auto configuration = MakeConfiguration();
    DlgSettings dialog;
    dialog.SetConfiguration(configuration->GetRoot(), {"RecentFiles"});
    const int rows = Tree(dialog)->topLevelItemCount();
    // A null root is ignored as a whole: the rows of the earlier fill stay, and the Save below
    // still completes and reports saved.
    dialog.SetConfiguration(nullptr, {"RecentFiles"});
    QCOMPARE(Tree(dialog)->topLevelItemCount(), rows);
    Click(dialog, "pushButton_Save");
    QVERIFY(dialog.IsSaved());
}

QTEST_MAIN(DlgSettingsTest)
#include "DlgSettingsTest.moc"
