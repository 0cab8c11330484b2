// The edit mode of the diagnostic trees: renaming ECUs, functional classes,
// services, parameters and value-table entries, changing values, and
// creating ECUs. Every change goes through the model's setters, keeps the
// names unique among their siblings, marks the database modified and is
// logged; an edit whose item goes is dropped without writing anything.
#include "KVO.h"

#include "LibraryText.h"
#include "views/ParamTreeRows.h"
#include "views/ParamValueEdit.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSService.h"
#include "quarvel/IVTabValue.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>


namespace {

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

void KVO::on_treeWidget_Main_itemClicked(QTreeWidgetItem* item, int column)
{
    (void)column;
    if (item == nullptr) {
        return;
    }
    // A click's press makes its item current, which shows it already.
    if (item == mainItemShownOnPress_) {
        mainItemShownOnPress_ = nullptr;
        return;
    }
    const uint64_t index = GetItemDataValue(item);
    if (index < mainTreeRecords_.size()) {
        ShowUdsFunction(mainTreeRecords_[index].service);
    }
}

void KVO::on_treeWidget_Main_itemPressed(QTreeWidgetItem* item, int column)
{
    (void)column;
    // The press of a click makes its item current first, in the same event.
    mainItemShownOnPress_ = item != nullptr && item == mainItemMadeCurrent_ ? item : nullptr;
    mainItemMadeCurrent_ = nullptr;
}

void KVO::on_treeWidget_Main_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    (void)previous;
    mainItemShownOnPress_ = nullptr;
    on_treeWidget_Main_itemClicked(current, 0);
    mainItemMadeCurrent_ = current;
    // A change of the keyboard or of the program is no press: a later
    // click on the item shows it anew.
    QTimer::singleShot(0, this, [this, current] {
        if (mainItemMadeCurrent_ == current) {
            mainItemMadeCurrent_ = nullptr;
        }
    });
}

void KVO::on_treeWidget_Main_itemSelectionChanged()
{
    // The service display that follows clears the parameter trees.
    DropParamEdit();
    CommitItemEdit();
}

void KVO::on_treeWidget_Req_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (current != previous) {
        CommitItemEdit();
    }
}

void KVO::on_treeWidget_Pos_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    on_treeWidget_Req_currentItemChanged(current, previous);
}

void KVO::on_treeWidget_Neg_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    on_treeWidget_Req_currentItemChanged(current, previous);
}

void KVO::on_actionEditMode_triggered()
{
    settings_.EditMode = ui_.actionEditMode->isChecked();
    ui_.actionCreate_ECU->setVisible(settings_.EditMode);
}

bool KVO::RefuseEditWhileGrouped()
{
    if (!settings_.ServiceSortingSID) {
        return false;
    }
    NanoLogger::Instance().LogWarning("Warning: switch off ServiceSortingSID to edit services");
    return true;
}

void KVO::OpenItemEditor(QTreeWidget* tree, QTreeWidgetItem* item, int column, const QString& text)
{
    auto* editor = new QLineEdit(text);
    tree->setItemWidget(item, column, editor);
    tree->scrollToItem(item);
    editor->selectAll();
    editor->setFocus();
}

QString KVO::CloseItemEditor(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    auto* editor = qobject_cast<QLineEdit*>(tree->itemWidget(item, column));
    const QString text = editor != nullptr ? editor->text() : item->text(column);
    // The view deletes the editor later, so this also works from its own signal.
    tree->removeItemWidget(item, column);
    return text;
}

void KVO::DropMainEdit()
{
    const ItemEdit edit = mainEdit_;
    mainEdit_ = ItemEdit();
    if (edit.item != nullptr) {
        CloseItemEditor(ui_.treeWidget_Main, edit.item, edit.column);
        edit.item->setText(edit.column, edit.savedText);
    }
}

void KVO::DropParamEdit()
{
    const ItemEdit edit = paramEdit_;
    paramEdit_ = ItemEdit();
    paramEditFunction_ = nullptr;
    if (edit.item != nullptr && edit.item->treeWidget() != nullptr) {
        CloseItemEditor(edit.item->treeWidget(), edit.item, edit.column);
        edit.item->setText(edit.column, edit.savedText);
    }
}

void KVO::on_actionEditName()
{
    QTreeWidget* tree = ui_.treeWidget_Main;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    if (selected.isEmpty() || RefuseEditWhileGrouped()) {
        return;
    }
    QTreeWidgetItem* item = selected.front();
    const TwData record = GetTwDataPtrFromTreeWidgetItem(item);
    // An item of no model object has nothing an edit could be written to.
    if (record.ecu == nullptr && record.functionalClass == nullptr && record.service == nullptr) {
        return;
    }
    DropMainEdit();
    mainEdit_.item = item;
    mainEdit_.column = 0;
    mainEdit_.savedText = item->text(0);
    // The editor shows the bare name, without variant or service id.
    if (record.ecu != nullptr) {
        item->setText(0, TextFromBytes(Text(record.ecu->GetName())));
    } else if (record.service != nullptr) {
        item->setText(0, TextFromBytes(Text(record.service->GetName())));
    }
    mainEdit_.startText = item->text(0);
    OpenItemEditor(tree, item, 0, mainEdit_.startText);
}

void KVO::on_actionEditParam(QTreeWidget* editTreeParam, IUDSFunction* functionParent, int column)
{
    if (editTreeParam == nullptr || (column != 0 && column != 1)) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = editTreeParam->selectedItems();
    if (selected.isEmpty() || RefuseEditWhileGrouped()) {
        return;
    }
    QTreeWidgetItem* item = selected.front();
    const uint64_t index = GetItemDataValue(item);
    if (index >= paramTreeRecords_.size() || paramTreeRecords_[index].param == nullptr) {
        return;
    }
    DropParamEdit();
    paramEdit_.item = item;
    paramEdit_.column = column;
    paramEdit_.savedText = item->text(column);
    paramEdit_.startText = paramEdit_.savedText;
    if (column == 1) {
        std::string shown = BytesFromText(item->text(1));
        bool valuesInHex = settings_.ValuesInHex;
        // A floating-point value is typed as a decimal number, and in hex its
        // cell shows bytes: the editor starts from the number.
        const TwData& record = paramTreeRecords_[index];
        if (valuesInHex && record.vtabValue == nullptr &&
            ParamValueEdit::KindOf(record.param->GetDataTypeCode()) == ParamValueEdit::Kind::Float) {
            shown = Text(record.param->GetValueStr());
            valuesInHex = false;
        }
        const std::string start = ParamValueEdit::EditorStartText(shown, valuesInHex);
        paramEdit_.startText = QString::fromUtf8(start.c_str());
    }
    paramEditFunction_ = functionParent;
    OpenItemEditor(editTreeParam, item, column, paramEdit_.startText);
}

bool KVO::ValidateValueParam(QTreeWidgetItem* item, int column)
{
    // What the user types is never rewritten while typing: the commit takes
    // it as it is or refuses it with the typed text in the warning.
    (void)item;
    (void)column;
    return false;
}

void KVO::CommitItemEdit()
{
    CommitMainEdit();
    CommitParamEdit();
}

void KVO::CommitMainEdit()
{
    const ItemEdit edit = mainEdit_;
    mainEdit_ = ItemEdit();
    if (edit.item == nullptr) {
        return;
    }
    QTreeWidgetItem* item = edit.item;
    const QString text = CloseItemEditor(ui_.treeWidget_Main, item, 0);
    IDiagnoseLib* library = GetDiagnoseLib();
    const uint64_t index = GetItemDataValue(item);
    // An empty or unchanged text writes nothing, so an unedited name keeps its bytes.
    if (text.isEmpty() || text == edit.startText || library == nullptr || index >= mainTreeRecords_.size()) {
        item->setText(0, edit.savedText);
        return;
    }
    const TwData record = mainTreeRecords_[index];
    const std::string name = BytesFromText(text);
    std::string kind;
    if (record.ecu != nullptr) {
        IECU* ecu = record.ecu;
        ecu->SetName(name.c_str());
        MakeEcuNameUnique(ecu, Text(ecu->GetName()), 1);
        item->setText(0, TextFromBytes(GetEcuItemText(ecu)));
        kind = "ECU";
    } else if (record.functionalClass != nullptr) {
        IFunctionalClass* functionalClass = record.functionalClass;
        functionalClass->SetName(name.c_str());
        const TwData parent = GetTwDataPtrFromTreeWidgetItem(item->parent());
        if (parent.ecu != nullptr) {
            MakeFunctionalClassNameUnique(parent.ecu, functionalClass, Text(functionalClass->GetName()), 1);
        }
        item->setText(0, TextFromBytes(Text(functionalClass->GetName())));
        kind = "Functional Class";
    } else if (record.service != nullptr) {
        IUDSService* service = record.service;
        service->SetName(name.c_str());
        const TwData parent = GetTwDataPtrFromTreeWidgetItem(item->parent());
        if (parent.functionalClass != nullptr) {
            MakeServiceNameUnique(parent.functionalClass, service, Text(service->GetName()), 1);
        }
        item->setText(0, TextFromBytes(GetServiceItemText(service)));
        kind = "Service";
    } else {
        item->setText(0, edit.savedText);
        return;
    }
    UpdateWindowTitle(true);
    NanoLogger::Instance().LogNotice(kind + " name changed to: " + BytesFromText(item->text(0)));
}

void KVO::CommitParamEdit()
{
    // The state stays set while the value is written back into the cell, so
    // that the validation knows the cell as the edited one.
    const ItemEdit edit = paramEdit_;
    if (edit.item == nullptr) {
        paramEditFunction_ = nullptr;
        return;
    }
    QTreeWidgetItem* item = edit.item;
    QTreeWidget* tree = item->treeWidget();
    const QString typed = CloseItemEditor(tree, item, edit.column);
    const uint64_t index = GetItemDataValue(item);
    const bool written = !typed.isEmpty() && typed != edit.startText && GetDiagnoseLib() != nullptr &&
                         index < paramTreeRecords_.size() && paramTreeRecords_[index].param != nullptr;
    if (!written) {
        item->setText(edit.column, edit.savedText);
        paramEdit_ = ItemEdit();
        paramEditFunction_ = nullptr;
        return;
    }
    const TwData record = paramTreeRecords_[index];
    NanoLogger& logger = NanoLogger::Instance();

    if (edit.column == 0) {
        const std::string name = BytesFromText(typed);
        if (record.vtabValue == nullptr) {
            IParam* param = record.param;
            param->SetName(name.c_str());
            if (param->GetParent() == nullptr) {
                if (paramEditFunction_ != nullptr) {
                    MakeParamNameUnique(paramEditFunction_, param, Text(param->GetName()), 1);
                }
            } else {
                MakeChildParamNameUnique(param->GetParent(), param, Text(param->GetName()), 1);
            }
            item->setText(0, TextFromBytes(Text(param->GetName())));
        } else {
            record.vtabValue->SetText(name.c_str());
            MakeVTabTextUnique(record.param, record.vtabValue, Text(record.vtabValue->GetText()), 1);
            item->setText(0, TextFromBytes(Text(record.vtabValue->GetText())));
        }
        paramEdit_ = ItemEdit();
        paramEditFunction_ = nullptr;
        UpdateWindowTitle(true);
        logger.LogNotice("Param name changed to: " + BytesFromText(item->text(0)));
        return;
    }

    paramEdit_ = ItemEdit();
    paramEditFunction_ = nullptr;
    // A text that is not a number of the parameter's type, or one its bits
    // cannot hold, is refused as typed: nothing is dropped from it or cut.
    // A value-table range holds unsigned 32-bit numbers.
    const ParamValueEdit::Kind kind = record.vtabValue != nullptr
                                          ? ParamValueEdit::Kind::Unsigned
                                          : ParamValueEdit::KindOf(record.param->GetDataTypeCode());
    const uint32_t bits = record.vtabValue != nullptr ? 32 : record.param->GetBitLength();
    // A field's number of items is no value of its item's bits.
    const uint32_t maxItems = record.vtabValue != nullptr ? 0 : record.param->GetMaxItemCount();
    const ParamValueEdit::Result checked =
        maxItems != 0 ? ParamValueEdit::CheckCount(BytesFromText(typed), maxItems, settings_.ValuesInHex)
                      : ParamValueEdit::Check(BytesFromText(typed), kind, bits, settings_.ValuesInHex);
    if (!checked.Accepted()) {
        item->setText(1, edit.savedText);
        logger.LogWarning("Warning: value not changed, " + checked.reason);
        return;
    }
    // The number the parameter holds already, typed in another form ("0"
    // over "0x00"), changes nothing.
    if (record.vtabValue == nullptr && kind != ParamValueEdit::Kind::Float) {
        const bool negative = kind == ParamValueEdit::Kind::Signed && checked.integer < 0;
        const std::string typedHex =
            ParamTreeRows::IntegerHexText(static_cast<uint64_t>(checked.integer), negative, bits);
        if (typedHex == ParamTreeRows(true, false).ValueText(record.param)) {
            item->setText(1, edit.savedText);
            return;
        }
    }
    const std::string& value = checked.value;
    if (record.vtabValue == nullptr) {
        record.param->SetValueStr(value.c_str());
        logger.LogNotice("Param value changed to: " + value);
    } else {
        const auto entryValue = static_cast<uint32_t>(checked.integer);
        record.vtabValue->SetRange(entryValue, entryValue);
        logger.LogNotice("ValueTable value changed to: " + value);
    }
    UpdateWindowTitle(true);
    // The new value shows at once, in every column and in the message's bytes.
    RefreshParamTree(tree);
}

void KVO::on_actionCreate_ECU_triggered()
{
    on_actionCreateNewEcu();
}

void KVO::on_actionCreateNewEcu()
{
    QInputDialog dialog(this, windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setWindowTitle(QStringLiteral("Name of ECU"));
    dialog.setLabelText(QStringLiteral("ECU's Name:"));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(QString());
    if (RunDialog(dialog) != QDialog::Accepted) {
        return;
    }
    IDiagnoseLib* library = GetDiagnoseLib();
    const QString name = dialog.textValue();
    if (library == nullptr || name.isEmpty() || !library->AddEcu(BytesFromText(name).c_str())) {
        return;
    }
    const size_t count = library->GetEcuCount();
    IECU* ecu = count > 0 ? library->GetEcu(count - 1) : nullptr;
    if (ecu == nullptr) {
        return;
    }
    MakeEcuNameUnique(ecu, Text(ecu->GetName()), 1);
    RebuildViews();
    // A new ECU is an unsaved change like any other edit.
    UpdateWindowTitle(true);
    NanoLogger::Instance().LogNotice("New ECU Added: " + Text(ecu->GetName()));
}
