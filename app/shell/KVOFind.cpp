// The find bar: search of the current tab's tree, stepping through the
// matches, the look-ups from library objects back to tree items and the bold
// highlighting of parameters.
#include "KVO.h"

#include "LibraryText.h"
#include "RawDataSearch.h"

#include "quarvel/IParam.h"
#include "quarvel/IUDSFunction.h"

#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>

namespace {

constexpr int BoldWeight = 75;
constexpr int NormalWeight = 50;

// The item's own font is copied, changed and set back, so its family and size survive.
void SetWeight(QTreeWidgetItem* item, int weight)
{
    for (int column = 0; column < 2; ++column) {
        QFont font = item->font(column);
        font.setWeight(weight);
        item->setFont(column, font);
    }
}

} // namespace

// The AUTOSAR tab has no case of its own, so callers must be ready for nullptr: PrepareFindResult
// answers it with a status message, and the click handler returns before it touches the tree.
QTreeWidget* KVO::SearchableTree(int tab) const
{
    switch (tab) {
    case TabUds: return ui_.treeWidget_Main;
    case TabDtc: return ui_.treeWidget_DTCS;
    case TabNrc: return ui_.treeWidget_NRC;
    case TabNetConfig: return ui_.treeWidget_NetCfg;
    case TabExtended: return ui_.treeWidget_Extended;
    default: return nullptr;
    }
}

// The matches are dropped first, even with no configuration to store to, because they were found
// under the old options; the next click on the button then searches afresh. A key that
// FindSettingInfo does not know is skipped without a message.
void KVO::FindOptionChanged(const char* key, const std::string& value)
{
    ClearFindResults();
    if (configuration_ == nullptr) {
        return;
    }
    if (const ConfigurationSetting* setting = ConfigurationFile::FindSettingInfo("Find", key)) {
        configuration_->SetSetting(*setting, value);
    }
}

void KVO::on_actionFind_triggered()
{
    // Hidden, not merely unshown: the window itself may not be on screen yet.
    const bool show = ui_.pushButton_Find->isHidden();
    for (QWidget* widget : std::initializer_list<QWidget*>{ui_.pushButton_Find, ui_.lineEdit_Find,
             ui_.checkBox_findByRawData, ui_.checkBox_FindCaseSensitive, ui_.checkBox_FindFullMatch}) {
        widget->setVisible(show);
    }
    const int tab = ui_.tabWidget->currentIndex();
    ui_.checkBox_FindValues->setVisible(show && (tab == TabNrc || tab == TabAutosar || tab == TabExtended));
}

// Qt sends textChanged for changes made by code as well as by typing, so the matches are dropped
// either way. textEdited below comes from typing alone and takes away the red border of a failed
// search.
void KVO::on_lineEdit_Find_textChanged(QString arg1)
{
    FindOptionChanged("Text", BytesFromText(arg1));
}

void KVO::on_lineEdit_Find_textEdited(QString arg1)
{
    (void)arg1;
    if (!ui_.lineEdit_Find->styleSheet().isEmpty()) {
        ui_.lineEdit_Find->setStyleSheet(QString());
    }
}

void KVO::on_checkBox_FindCaseSensitive_stateChanged(int arg1)
{
    FindOptionChanged("CaseSensitive", arg1 != Qt::Unchecked ? "1" : "0");
}

void KVO::on_checkBox_FindFullMatch_stateChanged(int arg1)
{
    FindOptionChanged("FullMatch", arg1 != Qt::Unchecked ? "1" : "0");
}

void KVO::on_checkBox_FindValues_stateChanged(int arg1)
{
    FindOptionChanged("Values", arg1 != Qt::Unchecked ? "1" : "0");
}

void KVO::on_checkBox_findByRawData_stateChanged(int arg1)
{
    FindOptionChanged("ByRawData", arg1 != Qt::Unchecked ? "1" : "0");
}

void KVO::ClearFindResults()
{
    // findPosition_ indexes both lists, and rawDataParams_ pairs with findResults_ by position, so
    // the three are reset together. The matches are bare item pointers and must not outlive the
    // tree items they point to.
    findPosition_ = 0;
    findResults_.clear();
    rawDataParams_.clear();
}

void KVO::PrepareFindResult(QTreeWidget* treeW)
{
    const QString text = ui_.lineEdit_Find->text();
    if (text.isEmpty()) {
        return;
    }
    if (treeW == nullptr) {
        statusBar()->showMessage(QStringLiteral("Please enter some text to find"));
        return;
    }
    // A new search starts from empty lists, so that matches and raw-data
    // parameters stay paired.
    ClearFindResults();

    Qt::MatchFlags flags = Qt::MatchRecursive;
    if (ui_.checkBox_FindCaseSensitive->isChecked()) {
        flags |= Qt::MatchCaseSensitive;
    }
    // A whole-text match compares as text too, so that the case option
    // holds for it as well.
    flags |= ui_.checkBox_FindFullMatch->isChecked() ? Qt::MatchFixedString : Qt::MatchContains;

    const int tab = ui_.tabWidget->currentIndex();
    // One item can match in several columns and is kept once, at the place of its first match. A
    // trouble code whose columns 0 and 2 both contain the text is one step of the search, not two.
    const auto appendNew = [this](const QList<QTreeWidgetItem*>& matches) {
        for (QTreeWidgetItem* match : matches) {
            if (!findResults_.contains(match)) {
                findResults_.append(match);
            }
        }
    };
    // The trouble codes are searched in every column; the Extended and NRC
    // views also in the value column when asked, and then only below the
    // scoped find root when one is set.
    const bool withValues = (tab == TabExtended || tab == TabNrc) && ui_.checkBox_FindValues->isChecked();
    if (tab == TabUds && ui_.checkBox_findByRawData->isChecked()) {
        FindDataByRaw(BytesFromText(text), treeW);
    } else if (tab != TabAutosar) {
        // Column 0 fills the list and the other columns append to it, so the matches are grouped
        // by column and do not follow the tree's order.
        findResults_ = treeW->findItems(text, flags, 0);
        // A trouble-code tree of four columns gives 3, so columns 1 to 3 are added; the values
        // option gives 1; otherwise 0 skips the loop.
        const int lastColumn = tab == TabDtc ? ui_.treeWidget_DTCS->columnCount() - 1 : withValues ? 1 : 0;
        for (int column = 1; column <= lastColumn; ++column) {
            appendNew(treeW->findItems(text, flags, column));
        }
        // The scoped root itself is removed too, because IsDescendantOf begins at the item's
        // parent.
        if (withValues && scopedFindRoot_ != nullptr) {
            findResults_.erase(std::remove_if(findResults_.begin(), findResults_.end(),
                                   [this](QTreeWidgetItem* match) { return !IsDescendantOf(scopedFindRoot_, match); }),
                findResults_.end());
        }
    }
    statusBar()->showMessage(QStringLiteral("Found ") + QString::number(findResults_.size()) +
                             QStringLiteral(" items containing \"") + text + QStringLiteral("\" phrase"));
}

// The match list is the state of the stepping: the first click searches, later clicks advance
// until the text or an option changes. With three matches, the clicks select positions 0, 1 and 2;
// at the fourth, findPosition_ is 3, so the message box appears and position 0 is selected again.
void KVO::on_pushButton_Find_clicked()
{
    const int tab = ui_.tabWidget->currentIndex();
    QTreeWidget* tree = SearchableTree(tab);
    if (findResults_.isEmpty()) {
        PrepareFindResult(tree);
    }
    if (findResults_.isEmpty()) {
        ui_.lineEdit_Find->setStyleSheet(QStringLiteral("border: 1px solid red"));
        return;
    }
    ui_.lineEdit_Find->setStyleSheet(QString());
    if (findPosition_ >= static_cast<uint64_t>(findResults_.size())) {
        QMessageBox box(QMessageBox::Information, QString(),
            QStringLiteral("Reached last matching entry, starting from beginning"), QMessageBox::Ok, this);
        RunMessageBox(box);
        findPosition_ = 0;
    }
    const int position = static_cast<int>(findPosition_);
    QTreeWidgetItem* match = findResults_.at(position);
    // Only the diagnostic tree's items carry records of that table.
    if (tab == TabUds) {
        const uint64_t index = GetItemDataValue(match);
        if (index < mainTreeRecords_.size()) {
            ShowUdsFunction(mainTreeRecords_[index].service);
        }
    }
    if (tree == nullptr || tree->topLevelItemCount() == 0) {
        return;
    }
    tree->setCurrentItem(match);
    match->setSelected(true);
    tree->setFocus();
    // The box can still be checked after a text search on another tab, when rawDataParams_ is
    // empty, hence the bounds check. A null entry highlights nothing. The && chain stops at the
    // first tree that holds the parameter.
    if (ui_.checkBox_findByRawData->isChecked() && position < rawDataParams_.size()) {
        if (IParam* param = rawDataParams_.at(position)) {
            if (!SetBoldAfterFindAction(ui_.treeWidget_Req, param) &&
                !SetBoldAfterFindAction(ui_.treeWidget_Pos, param)) {
                SetBoldAfterFindAction(ui_.treeWidget_Neg, param);
            }
        }
    }
    ++findPosition_;
}

void KVO::on_lineEdit_Find_returnPressed()
{
    on_pushButton_Find_clicked();
}

twDataPtr_s KVO::GetTwDataPtrFromTreeWidgetItem(QTreeWidgetItem* DeeperChildItem)
{
    if (DeeperChildItem == nullptr) {
        return twDataPtr_s();
    }
    const uint64_t index = GetItemDataValue(DeeperChildItem);
    return index < mainTreeRecords_.size() ? mainTreeRecords_[index] : twDataPtr_s();
}

bool KVO::IsDescendantOf(QTreeWidgetItem* ancestor, QTreeWidgetItem* item)
{
    if (ancestor == nullptr || item == nullptr) {
        return false;
    }
    // The walk starts at the parent, so an item is not its own descendant. parent() is null for a
    // top-level item, so a tree's invisible root is never found as an ancestor.
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent()) {
        if (parent == ancestor) {
            return true;
        }
    }
    return false;
}

QTreeWidgetItem* KVO::FindParamInQTreeWidget(QTreeWidget* treeWidget, IParam* param)
{
    return treeWidget != nullptr ? FindParamInQTreeWidgetItem(treeWidget->invisibleRootItem(), param) : nullptr;
}

// Depth-first search: an item is tested before its children, and the first hit wins. Parameters
// are compared by address, not by name or value, so the pointer has to be the very object held in
// the tree's records.
QTreeWidgetItem* KVO::FindParamInQTreeWidgetItem(QTreeWidgetItem* treeWidget, IParam* param)
{
    if (treeWidget == nullptr || param == nullptr) {
        return nullptr;
    }
    // An item without a parameter record ends the descent.
    for (int i = 0; i < treeWidget->childCount(); ++i) {
        QTreeWidgetItem* item = treeWidget->child(i);
        const uint64_t index = GetItemDataValue(item);
        if (index >= paramTreeRecords_.size() || paramTreeRecords_[index].param == nullptr) {
            continue;
        }
        if (paramTreeRecords_[index].param == param) {
            return item;
        }
        if (QTreeWidgetItem* found = FindParamInQTreeWidgetItem(item, param)) {
            return found;
        }
    }
    return nullptr;
}

// An item holds its node's address as a number in column 0 under Qt::UserRole; the node is
// compared by that number and not read. An item without an address ends the descent, its children
// included.
QTreeWidgetItem* KVO::FindXPathResult(QTreeWidgetItem* treeItem, nxml* xPathResult)
{
    if (treeItem == nullptr || xPathResult == nullptr) {
        return nullptr;
    }
    bool ok = false;
    const qulonglong address = treeItem->data(0, Qt::UserRole).toULongLong(&ok);
    if (!ok || address == 0) {
        return nullptr;
    }
    if (address == reinterpret_cast<qulonglong>(xPathResult)) {
        return treeItem;
    }
    for (int i = 0; i < treeItem->childCount(); ++i) {
        if (QTreeWidgetItem* found = FindXPathResult(treeItem->child(i), xPathResult)) {
            return found;
        }
    }
    return nullptr;
}

void KVO::SetItemFontBold(QTreeWidgetItem* item, bool bold)
{
    if (item != nullptr) {
        SetWeight(item, bold ? BoldWeight : NormalWeight);
    }
}

bool KVO::SetBoldAfterFindAction(QTreeWidget* treeWidget, IParam* param)
{
    QTreeWidgetItem* item = FindParamInQTreeWidget(treeWidget, param);
    if (item == nullptr) {
        return false;
    }
    QTreeWidgetItem* shown = item;
    // When a table entry below the parameter carries the parameter's own text, that entry is
    // selected instead. For an item showing "3" in column 1 with entries "1" and "3", the second
    // entry becomes current.
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const uint64_t index = GetItemDataValue(child);
        if (child->text(1) == item->text(1) && index < paramTreeRecords_.size() &&
            paramTreeRecords_[index].vtabValue != nullptr) {
            shown = child;
            break;
        }
    }
    treeWidget->setCurrentItem(shown);
    shown->setSelected(true);
    treeWidget->setFocus();
    SetBoldForSelectedVtInParamTree(treeWidget);
    return true;
}

void KVO::SetBoldForSelectedVtInParamTree(QTreeWidget* treeWidget)
{
    if (treeWidget == nullptr) {
        return;
    }
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        SetBoldForSelectedVtInParamItem(treeWidget->topLevelItem(i));
    }
}

// Children with a vtabValue are candidates: the first whose column 1 text equals the item's is
// marked, and the return then skips the item's later children. A child without one is searched as
// an item of its own. Siblings keep the weight they had.
void KVO::SetBoldForSelectedVtInParamItem(QTreeWidgetItem* item)
{
    if (item == nullptr) {
        return;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const uint64_t index = GetItemDataValue(child);
        if (index >= paramTreeRecords_.size()) {
            continue;
        }
        if (paramTreeRecords_[index].vtabValue != nullptr) {
            if (child->text(1) == item->text(1)) {
                SetItemFontBold(child);
                return;
            }
        } else {
            SetBoldForSelectedVtInParamItem(child);
        }
    }
}

// Highlights the case that a key parameter selects. A key with a parent looks among its siblings
// and takes the first conditional one; a key without a parent goes through the message's
// parameters instead. When no case is found, the tree stays as it was.
void KVO::SetCaseBoldFromParamKey(IParam* p, IUDSFunction* udsf, QTreeWidget* treeWidget)
{
    if (p == nullptr || !p->IsKey()) {
        return;
    }
    IParam* selected = nullptr;
    if (IParam* parent = p->GetParent()) {
        IParam* conditional = nullptr;
        for (size_t i = 0; i < parent->GetChildCount() && conditional == nullptr; ++i) {
            IParam* child = parent->GetChild(i);
            if (child != nullptr && child->IsConditional()) {
                conditional = child;
            }
        }
        // The case that the library encodes, by its own rule.
        const size_t encoded = conditional != nullptr ? conditional->SelectedCaseIndex() : 0;
        // The index must lie below the case count: with three cases, 0 to 2 are taken and 3 ends
        // the method.
        if (conditional == nullptr || conditional->GetCaseCount() <= encoded) {
            return;
        }
        selected = conditional->SelectCase(encoded);
    } else {
        if (udsf == nullptr || udsf->GetParamCount() < 2) {
            return;
        }
        // The case that the message's keys choose, by the library's rule.
        for (size_t i = 1; i < udsf->GetParamCount(); ++i) {
            IParam* param = udsf->GetParam(i);
            if (param == nullptr || !param->IsConditional() || param->IsKey()) {
                continue;
            }
            const size_t encoded = param->SelectedCaseIndex();
            if (param->GetCaseCount() > encoded) {
                // There is no break, so when several conditionals have a valid case, the last
                // one's case is highlighted.
                selected = param->SelectCase(encoded);
            }
        }
    }
    if (selected == nullptr) {
        return;
    }
    QTreeWidgetItem* item = FindParamInQTreeWidget(treeWidget, selected);
    if (item == nullptr) {
        return;
    }
    // Only the selected case of its conditional stays bold.
    QTreeWidgetItem* cases = item->parent() != nullptr ? item->parent() : treeWidget->invisibleRootItem();
    // The weights are reset before the case is set, because the selected case is itself one of
    // these children; the reverse order would take its bold away again.
    for (int i = 0; i < cases->childCount(); ++i) {
        SetWeight(cases->child(i), NormalWeight);
    }
    SetWeight(item, BoldWeight);
}

bool KVO::FindDataByRaw(std::string strToFind, QTreeWidget* treeW)
{
    RawDataSearch search(GetDiagnoseLib(), mainTreeRecords_, findResults_, rawDataParams_);
    return search.FindDataByRaw(std::move(strToFind), treeW);
}

std::string KVO::FormatParamRawData(IUDSFunction* func)
{
    return RawDataSearch::FormatParamRawData(func);
}
