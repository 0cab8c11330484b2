// The request and response trees beside the diagnostic tree, the service
// display that fills them, the session boxes and the tree of negative
// response codes. The rows come from ParamTreeRows and NrcTable; this file
// places them.
#include "KVO.h"

#include "LibraryText.h"
#include "views/DiagnosticSessions.h"
#include "views/NrcTable.h"
#include "views/ParamTreeRows.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"
#include "quarvel/IUDSService.h"
#include "quarvel/IVTabValue.h"

#include "util/TextUtilDesktop.h"

#include <QCheckBox>
#include <QPalette>
#include <QSpacerItem>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Writes the texts of a row into an item: every column of a parameter, the
// text and the value of an entry.
void WriteRowTexts(QTreeWidgetItem* item, const ParamTreeRow& row)
{
    const size_t columns = row.kind == ParamTreeRow::Kind::Param ? ParamColumnCount : ParamValue + 1;
    for (size_t column = 0; column < columns; ++column) {
        const int c = static_cast<int>(column);
        item->setText(c, TextFromBytes(row.columns[column]));
        if (ParamTreeRows::IsRightAligned(column)) {
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// The item and every item below it, depth first: the order in which the
// parameter builder creates them.
void CollectItems(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& items)
{
    items.push_back(item);
    for (int i = 0; i < item->childCount(); ++i) {
        CollectItems(item->child(i), items);
    }
}

} // namespace

void KVO::ShowUdsFunction(IUDSService* service)
{
    // Clearing a tree moves its current item, which commits an open edit:
    // the edit must end before its item goes.
    DropParamEdit();
    for (QTreeWidget* tree : paramTrees_) {
        tree->clear();
    }
    // setText, unlike clear, keeps no undo step for each character of a
    // long message.
    ui_.lineEdit_Req->setText(QString());
    ui_.lineEdit_Pos->setText(QString());
    ui_.lineEdit_Neg->setText(QString());
    paramTreeRecords_.clear();
    shownRequest_ = shownPositiveResponse_ = shownNegativeResponse_ = nullptr;
    if (service == nullptr) {
        return;
    }
    if (service->GetRequestCount() > 0) {
        ShowFunctionParams(service->GetRequest(0), ui_.treeWidget_Req, ui_.lineEdit_Req);
        shownRequest_ = service->GetRequest(0);
    }
    if (service->GetPositiveResponseCount() > 0) {
        ShowFunctionParams(service->GetPositiveResponse(0), ui_.treeWidget_Pos, ui_.lineEdit_Pos);
        shownPositiveResponse_ = service->GetPositiveResponse(0);
    }
    if (service->GetNegativeResponseCount() > 0) {
        ShowFunctionParams(service->GetNegativeResponse(0), ui_.treeWidget_Neg, ui_.lineEdit_Neg);
        shownNegativeResponse_ = service->GetNegativeResponse(0);
    }
    for (const auto& [box, id] : sessionBoxes_) {
        box->setChecked(service->IsSessionAllowed(static_cast<uint8_t>(id)));
    }
}

void KVO::ShowFunctionParams(IUDSFunction* function, QTreeWidget* tree, QLineEdit* lineEdit)
{
    if (function == nullptr || tree == nullptr) {
        return;
    }
    ShowFunctionRawData(function, lineEdit);
    const size_t count = function->GetParamCount();
    for (size_t i = 0; i < count; ++i) {
        BuildParamItem(function->GetParam(i), new QTreeWidgetItem(tree, 0));
    }
    FitParamValueColumn(tree);
}

void KVO::FitParamValueColumn(QTreeWidget* tree)
{
    // The narrow default width would cut a hex value to "0x..."; a value cut
    // to its first 1024 characters still stays within a screen.
    constexpr int DefaultWidth = 50;
    constexpr int WidestValue = 600;
    if (tree == nullptr) {
        return;
    }
    tree->resizeColumnToContents(ParamValue);
    tree->setColumnWidth(ParamValue, std::clamp(tree->columnWidth(ParamValue), DefaultWidth, WidestValue));
}

void KVO::BuildParamItem(IParam* param, QTreeWidgetItem* item)
{
    if (item == nullptr) {
        return;
    }
    const ParamTreeRows rows(settings_.ValuesInHex, settings_.ShowIcons);
    // parents[d] is the item that rows of depth d go under.
    std::vector<QTreeWidgetItem*> parents;
    for (const ParamTreeRow& row : rows.Rows(param)) {
        if (row.depth > parents.size()) {
            continue;
        }
        parents.resize(row.depth);
        QTreeWidgetItem* placed = row.depth == 0 ? item : new QTreeWidgetItem(parents.back(), 0);
        WriteRowTexts(placed, row);
        if (!row.iconKey.empty()) {
            placed->setIcon(0, TreeIcon(row.iconKey));
        }
        paramTreeRecords_.push_back(row.record);
        placed->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(paramTreeRecords_.size() - 1));
        parents.push_back(placed);
    }
}

void KVO::RefreshParamTreeValues(IUDSFunction* function, QTreeWidget* tree)
{
    if (function == nullptr || tree == nullptr) {
        return;
    }
    const size_t count = std::min(function->GetParamCount(), static_cast<size_t>(tree->topLevelItemCount()));
    for (size_t i = 0; i < count; ++i) {
        RefreshParamItem(function->GetParam(i), tree->topLevelItem(static_cast<int>(i)));
    }
    FitParamValueColumn(tree);
}

void KVO::RefreshParamItem(IParam* param, QTreeWidgetItem* item)
{
    if (param == nullptr || item == nullptr) {
        return;
    }
    const std::vector<ParamTreeRow> rows = ParamTreeRows(settings_.ValuesInHex, settings_.ShowIcons).Rows(param);
    std::vector<QTreeWidgetItem*> items;
    CollectItems(item, items);
    const size_t count = std::min(rows.size(), items.size());
    for (size_t i = 0; i < count; ++i) {
        WriteRowTexts(items[i], rows[i]);
    }
}

void KVO::FormatParamItem(IParam* param, QTreeWidgetItem* item)
{
    if (param == nullptr || item == nullptr) {
        return;
    }
    ParamTreeRow row;
    row.columns = ParamTreeRows(settings_.ValuesInHex, settings_.ShowIcons).ParamColumns(param);
    WriteRowTexts(item, row);
}

std::string KVO::GetParamValueHex(IParam* param)
{
    return ParamTreeRows::GetParamValueHex(param);
}

void KVO::ShowFunctionRawData(IUDSFunction* function, QLineEdit* lineEdit)
{
    if (function != nullptr && lineEdit != nullptr) {
        const QString text = QString::fromLatin1(EncodeShownMessage(function).c_str());
        // A line edit keeps 32,767 characters by default, about 10,900 bytes
        // of a message: a longer message is shown whole, never cut.
        if (text.size() > lineEdit->maxLength()) {
            lineEdit->setMaxLength(text.size());
        }
        lineEdit->setText(text);
    }
}

std::string KVO::EncodeShownMessage(IUDSFunction* function)
{
    IDiagnoseLib* library = GetDiagnoseLib();
    if (library == nullptr || function == nullptr) {
        return FormatParamRawData(function);
    }
    // The library appends its lines to its log; those this message adds are
    // the user's to see while the value is still in view. It writes each
    // line once, so showing the same message again adds nothing.
    // One encoding into a buffer that holds the longest message the library
    // encodes; its pages past the message are never touched.
    constexpr size_t LongestMessage = size_t(1) << 20;
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[LongestMessage]);
    const size_t logged = std::strlen(library->GetLog());
    const size_t written = std::min(library->EncodeFunction(function, bytes.get(), LongestMessage), LongestMessage);
    const std::string_view log = library->GetLog();
    NanoLogger& logger = NanoLogger::Instance();
    for (const std::string& line : AddedLogLines(std::string_view(), log.substr(std::min(logged, log.size())))) {
        switch (LevelOfLibraryLine(line)) {
        case LibraryLineLevel::Error:
            logger.LogError(line);
            break;
        case LibraryLineLevel::Warning:
            logger.LogWarning(line);
            break;
        case LibraryLineLevel::Other:
            logger.LogInfo(line);
            break;
        }
    }
    return BytesToHexSpaced(bytes.get(), written);
}

void KVO::SelectValueTableEntry(QTreeWidgetItem* item, IUDSFunction* function, QLineEdit* lineEdit)
{
    if (item == nullptr) {
        return;
    }
    QTreeWidget* tree = item->treeWidget();
    const uint64_t index = GetItemDataValue(item);
    if (index >= paramTreeRecords_.size()) {
        RefreshParamTreeValues(function, tree);
        return;
    }
    const TwData record = paramTreeRecords_[index];
    // An entry of no value (a case that no key value selects) sets nothing.
    const std::string chosen = ParamTreeRows::EntryChoiceText(record.param, record.vtabValue);
    if (chosen.empty()) {
        ShowFunctionRawData(function, lineEdit);
        RefreshParamTreeValues(function, tree);
        return;
    }
    // A choice is an edit like a typed value. The number held already,
    // however it was written, changes nothing and keeps its text.
    const ParamTreeRows held(true, false);
    const std::string heldText = record.param->GetValueStr() != nullptr ? record.param->GetValueStr() : "";
    const std::string heldNumber = held.ValueText(record.param);
    record.param->SetValueStr(chosen.c_str());
    if (held.ValueText(record.param) == heldNumber) {
        record.param->SetValueStr(heldText.c_str());
    } else {
        UpdateWindowTitle(true);
    }
    ShowFunctionRawData(function, lineEdit);
    if (QTreeWidgetItem* parent = item->parent()) {
        for (int i = 0; i < parent->childCount(); ++i) {
            SetItemFontBold(parent->child(i), false);
        }
    }
    SetItemFontBold(item, true);
    if (record.param->IsKey()) {
        SetCaseBoldFromParamKey(record.param, function, tree);
    }
    RefreshParamTreeValues(function, tree);
}

void KVO::on_treeWidget_Req_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    (void)column;
    SelectValueTableEntry(item, shownRequest_, ui_.lineEdit_Req);
}

void KVO::on_treeWidget_Pos_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    (void)column;
    SelectValueTableEntry(item, shownPositiveResponse_, ui_.lineEdit_Pos);
}

void KVO::on_treeWidget_Neg_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    (void)column;
    SelectValueTableEntry(item, shownNegativeResponse_, ui_.lineEdit_Neg);
}

QLineEdit* KVO::ParamLineEdit(QTreeWidget* tree) const
{
    return tree == ui_.treeWidget_Req   ? ui_.lineEdit_Req
           : tree == ui_.treeWidget_Pos ? ui_.lineEdit_Pos
           : tree == ui_.treeWidget_Neg ? ui_.lineEdit_Neg
                                        : nullptr;
}

IUDSFunction* KVO::ShownFunction(QTreeWidget* tree) const
{
    return tree == ui_.treeWidget_Req   ? shownRequest_
           : tree == ui_.treeWidget_Pos ? shownPositiveResponse_
           : tree == ui_.treeWidget_Neg ? shownNegativeResponse_
                                        : nullptr;
}

void KVO::RefreshParamTree(QTreeWidget* tree)
{
    IUDSFunction* function = ShownFunction(tree);
    RefreshParamTreeValues(function, tree);
    ShowFunctionRawData(function, ParamLineEdit(tree));
}

bool KVO::IsOnlyVisibleParamTree(QTreeWidget* tree) const
{
    if (tree == nullptr || ParamLineEdit(tree) == nullptr || tree->isHidden()) {
        return false;
    }
    for (QTreeWidget* other : paramTrees_) {
        if (other != tree && !other->isHidden()) {
            return false;
        }
    }
    return true;
}

void KVO::ShowOnlyParamTree(QTreeWidget* tree)
{
    if (tree == nullptr || ParamLineEdit(tree) == nullptr) {
        return;
    }
    for (QTreeWidget* other : paramTrees_) {
        other->hide();
    }
    tree->show();
}

void KVO::ShowAllParamTrees()
{
    for (QTreeWidget* tree : paramTrees_) {
        tree->show();
    }
}

void KVO::ToggleParamTree(QTreeWidget* tree)
{
    if (!IsOnlyVisibleParamTree(tree)) {
        ShowOnlyParamTree(tree);
    } else {
        ShowAllParamTrees();
    }
}

void KVO::on_pushButton_HideReq_clicked()
{
    ToggleParamTree(ui_.treeWidget_Req);
}

void KVO::on_pushButton_HidePos_clicked()
{
    ToggleParamTree(ui_.treeWidget_Pos);
}

void KVO::on_pushButton_HideNeg_clicked()
{
    ToggleParamTree(ui_.treeWidget_Neg);
}

void KVO::SetDiagnosticSessionMap()
{
    diagnosticSessionNames_ = DiagnosticSessions::Names();
    for (const auto& [id, name] : diagnosticSessionNames_) {
        auto* box = new QCheckBox(QString::fromUtf8(DiagnosticSessions::BoxText(id, name).c_str()));
        box->setMinimumSize(0, 0);
        box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Only the service display checks and unchecks the boxes. Disabled,
        // they keep the colours of enabled text: the style's disabled grey
        // on the grey window is too faint to read.
        box->setEnabled(false);
        QPalette palette = box->palette();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        }
        box->setPalette(palette);
        sessionBoxes_[box] = id;
        ui_.horizontalLayout_Sessions_1->addWidget(box);
    }
    ui_.horizontalLayout_Sessions_1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void KVO::SetNRCTree()
{
    QTreeWidget* tree = ui_.treeWidget_NRC;
    const std::vector<NrcRow>& rows = NrcTable::Rows();
    const auto makeItem = [&rows](size_t row) {
        auto* item = new QTreeWidgetItem(0);
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(row));
        item->setText(0, QString::fromLatin1(NrcTable::CodeText(rows[row].code).c_str()));
        item->setText(1, QString::fromLatin1(rows[row].name.c_str()));
        return item;
    };
    for (const NrcRun& run : NrcTable::Runs()) {
        QTreeWidgetItem* item = makeItem(run.first);
        if (run.last != run.first) {
            for (size_t row = run.first; row <= run.last; ++row) {
                item->addChild(makeItem(row));
            }
            item->setText(0, QString::fromLatin1(NrcTable::RunText(run).c_str()));
        }
        tree->addTopLevelItem(item);
    }
    // The codes read upwards, as the table lists them.
    tree->sortByColumn(0, Qt::AscendingOrder);
    tree->resizeColumnToContents(0);
}

void KVO::on_treeWidget_NRC_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    (void)previous;
    if (current == nullptr) {
        return;
    }
    const uint64_t index = GetItemDataValue(current);
    const std::vector<NrcRow>& rows = NrcTable::Rows();
    if (index >= rows.size()) {
        return;
    }
    ui_.label_NRC->setText(current->text(0) + QLatin1Char(' ') + QString::fromLatin1(rows[index].name.c_str()));
    ui_.NRCDescr->setPlainText(QString::fromLatin1(rows[index].description.c_str()));
}
