// The main window's views as the shell uses them: the tree-item factories
// and records, the icons, the column headers and the table styles. The
// builders empty their trees (and with them the find results that point
// into them).
#include "KVO.h"

#include "LibraryText.h"
#include "views/ExpertTreeBuild.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QTimer>

#include <iterator>

namespace {

// The tree icon table: key and resource.
constexpr const char* TreeIconResources[][2] = {
    {"xml-ref", ":/KVO/xml-ref"},
    {"xml-ref-un", ":/KVO/xml-ref-un"},
    {"xml-tag", ":/KVO/xml-tag"},
    {"xml-item", ":/KVO/xml-item"},
    {"network", ":/KVO/net"},
    {"networks", ":/KVO/nets"},
    {"can", ":/KVO/can"},
    {"lin", ":/KVO/lin"},
    {"eth", ":/KVO/eth"},
    {"ecu", ":/KVO/ecu"},
    {"uds", ":/KVO/uds"},
    {"fc", ":/KVO/fc"},
    {"msg", ":/KVO/msg"},
    {"sig", ":/KVO/sig"},
    {"key", ":/KVO/key"},
    {"cond", ":/KVO/cond"},
    {"param", ":/KVO/param"},
    {"vtab-val", ":/KVO/vtab-val"},
};

// Widths go to the columns from 0 upwards, and there may be fewer of them than labels: the columns
// left over keep the width the header gives them.
void SetHeader(QTreeWidget* tree, const QStringList& labels, std::initializer_list<int> widths)
{
    // Setting the count first also takes columns away; setHeaderLabels by itself would add missing
    // ones but keep a surplus.
    tree->setColumnCount(labels.size());
    tree->setHeaderLabels(labels);
    int column = 0;
    for (int width : widths) {
        tree->setColumnWidth(column++, width);
    }
}

// Cells and header sections get the same 20 px at the sides, so that titles stand above their
// values. ResizeToContents lets the header work out the widths, so a setColumnWidth on such a
// table would not last.
void StyleTable(QTableWidget* table)
{
    table->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px 20px; border: 0; }"));
    table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 0 20px; border: 0; }"));
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace

// The order matters. The find results and the scoped root point to items of this tree, so they are
// dropped before clear deletes those items. The build is cancelled before that too, or its next
// slice would add to a tree that has been emptied. The looks go last, because a build works with a
// raw pointer into expertLooks_.
void KVO::ClearExtendedTree()
{
    ClearFindResults();
    scopedFindRoot_ = nullptr;
    CancelExpertBuild();
    ui_.treeWidget_Extended->clear();
    expertLooks_.clear();
}

void KVO::LoadTreeIcons()
{
    for (const auto& row : TreeIconResources) {
        treeIcons_[row[0]] = QIcon(QString::fromLatin1(row[1]));
    }
}

// The lookup with [] adds an empty icon for a key that LoadTreeIcons did not enter, so an unknown
// key gives an item without a picture and no error. LoadTreeIcons has to run before the first item
// is made.
QIcon KVO::TreeIcon(const std::string& key)
{
    return treeIcons_[key];
}

// Callers use this during work that keeps the event loop waiting. A plain setValue would then show
// up late, so repaint draws the bar at once.
void KVO::SetProgress(int value)
{
    if (progressBar_ != nullptr) {
        progressBar_->setValue(value);
        progressBar_->repaint();
    }
}

// Nine labels but eight widths: the "Array" column takes what the header gives it. The 50 for
// "Value" is also the lower bound in FitParamValueColumn, which widens the column once there are
// values to measure.
void KVO::SetupParamTreeHeaders()
{
    const QStringList labels{QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Start bit[b]"),
        QStringLiteral("Len[b]"), QStringLiteral("Bit pos"), QStringLiteral("Byte pos"), QStringLiteral("Type"),
        QStringLiteral("Byte order"), QStringLiteral("Array")};
    for (QTreeWidget* tree : {ui_.treeWidget_Req, ui_.treeWidget_Pos, ui_.treeWidget_Neg}) {
        SetHeader(tree, labels, {300, 50, 100, 50, 75, 75, 100, 100});
    }
}

void KVO::SetupDtcTableHeader()
{
    ApplyDtcHeaderLabels();
    const int widths[] = {250, 100, 100, 50, 500};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column) {
        ui_.treeWidget_DTCS->setColumnWidth(column, widths[column]);
    }
    // Sorting stays on for a click on a title, but until the user asks for an
    // order the ECUs and their codes come in the library's order (the
    // header's own default would sort the first column downwards).
    ui_.treeWidget_DTCS->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

// The source file column is always created and merely hidden when the setting is off. Hiding comes
// after SetHeader, as column 2 must exist by then.
void KVO::SetupExpertViewHeader()
{
    QTreeWidget* tree = ui_.treeWidget_Extended;
    SetHeader(tree, {QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Source file")}, {500, 500});
    tree->setHeaderHidden(false);
    tree->setColumnHidden(2, !settings_.ShowSourceFiles);
}

void KVO::SetupNameValueHeader()
{
    QTableWidget* table = ui_.tableWidget_Extended;
    // These labels name columns the table already has; the call does not add any.
    table->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("Value")});
    table->setColumnWidth(0, 100);
    table->setColumnWidth(1, 380);
}

void KVO::SetDetailTableStyle()
{
    for (QTableWidget* table : {ui_.tableWidget_NetCfg, ui_.tableWidget_NetCfgVT}) {
        StyleTable(table);
        // With sorting on, setting an item in the sorted column can move its row at once. Code
        // that fills these tables by row number has to allow for that.
        table->setSortingEnabled(true);
    }
    ui_.tableWidget_NetCfgVT->hide();
}

// The shared last step of AddChildItem and AddTopLevelItem. The item must already hang in a tree
// when expand is set, because setExpanded has no effect on an item without a view. An empty key
// leaves the icon as it is.
QTreeWidgetItem* KVO::SetItemTextAndIcon(QTreeWidgetItem* item, const std::string& text, const std::string& iconKey,
                                         bool expand)
{
    item->setText(0, TextFromBytes(text));
    if (!iconKey.empty()) {
        item->setIcon(0, TreeIcon(iconKey));
    }
    if (expand) {
        item->setExpanded(true);
    }
    return item;
}

// The item keeps the record's position in mainTreeRecords_, not its address, so the list may grow
// and move. The first record gets 0, the second 1. Removing or reordering records while items
// exist would make the items point to the wrong ones.
QTreeWidgetItem* KVO::AttachMainTreeRecord(QTreeWidgetItem* item, const TwData& record)
{
    mainTreeRecords_.push_back(record);
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(mainTreeRecords_.size() - 1));
    return item;
}

QTreeWidgetItem* KVO::AddChildItemWithTwData(QTreeWidgetItem* parent, const TwData& record, const std::string& text,
                                             const std::string& iconKey, bool expand)
{
    return AttachMainTreeRecord(AddChildItem(parent, text, iconKey, expand), record);
}

QTreeWidgetItem* KVO::AddChildItem(QTreeWidgetItem* parent, const std::string& text, const std::string& iconKey,
                                   bool expand)
{
    // Built with its parent, the item belongs to it and is deleted with it.
    auto* item = new QTreeWidgetItem(parent, 0);
    return SetItemTextAndIcon(item, text, iconKey, expand);
}

QTreeWidgetItem* KVO::AddTopLevelItemWithTwData(QTreeWidget* tree, const TwData& record, const std::string& text,
                                                const std::string& iconKey, bool expand)
{
    return AttachMainTreeRecord(AddTopLevelItem(tree, text, iconKey, expand), record);
}

QTreeWidgetItem* KVO::AddTopLevelItem(QTreeWidget* tree, const std::string& text, const std::string& iconKey,
                                      bool expand)
{
    auto* item = new QTreeWidgetItem(tree, 0);
    return SetItemTextAndIcon(item, text, iconKey, expand);
}

// Gives 0 for a null item and for data that is not a number. As 0 is also the index of a first
// record, a caller that needs to know the difference must check the item itself, as the NRC tree's
// handler does.
uint64_t KVO::GetItemDataValue(QTreeWidgetItem* item)
{
    if (item == nullptr) {
        return 0;
    }
    bool ok = false;
    const qulonglong value = item->data(0, Qt::UserRole).toULongLong(&ok);
    return ok ? value : 0;
}

void KVO::SetupUdsView()
{
    // Filled before anything else, since clearing, hiding and showing the parameter trees all walk
    // this array.
    paramTrees_[0] = ui_.treeWidget_Req;
    paramTrees_[1] = ui_.treeWidget_Pos;
    paramTrees_[2] = ui_.treeWidget_Neg;
    SetupParamTreeHeaders();
    SetupDtcTableHeader();

    ui_.treeWidget_Main->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the coordinates of the tree's viewport, not of the screen.
    connect(ui_.treeWidget_Main, &QTreeWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { ShowContextMenuOnMainTree(pos); });
    // The numbers tell ShowContextMenuOnParamsTree which tree was clicked: 1 request, 2 positive
    // response, 3 negative response.
    const std::pair<QTreeWidget*, int> parameterTrees[] = {
        {ui_.treeWidget_Neg, 3}, {ui_.treeWidget_Pos, 2}, {ui_.treeWidget_Req, 1}};
    for (const auto& [tree, kind] : parameterTrees) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        const int treeKind = kind; // a structured binding cannot be captured
        connect(tree, &QTreeWidget::customContextMenuRequested, this,
            [this, treeKind](const QPoint& pos) { ShowContextMenuOnParamsTree(pos, treeKind); });
        // itemChanged is sent for texts written by code as well as for the user's edits, so
        // filling or refreshing a tree reaches ValidateValueParam too.
        connect(tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { ValidateValueParam(item, column); });
        QTreeWidget* fitted = tree;
        // Opening an item brings rows into view whose values may be wider than those measured so
        // far.
        connect(tree, &QTreeWidget::itemExpanded, this, [fitted]() { FitParamValueColumn(fitted); });
    }
}

void KVO::SetupNetConfigView()
{
    SetDetailTableStyle();
    ui_.treeWidget_NetCfg->setHeaderHidden(true);
    ui_.treeWidget_NetCfg->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.treeWidget_NetCfg, &QTreeWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { ShowContextMenuOnBusCfgTree(pos); });
}

// Unlike SetDetailTableStyle, this turns no sorting on: the AUTOSAR tables are filled by row
// number.
void KVO::SetupAutosarView()
{
    StyleTable(ui_.tableWidget_Autosar);
    StyleTable(ui_.tableWidget_AutosarVT);
    ui_.tableWidget_AutosarVT->hide();
    ui_.treeWidget_Autosar->setHeaderHidden(true);
}

void KVO::SetupExtendedView()
{
    SetupExpertViewHeader();
    SetupNameValueHeader();
    expertSliceTimer_ = new QTimer(this);
    // A single shot of 0 ms fires when the event loop gets its turn again, so input and painting
    // come between two slices. RunExpertSlice starts the timer anew as long as work is left; the
    // AUTOSAR timer below works the same way.
    expertSliceTimer_->setSingleShot(true);
    expertSliceTimer_->setInterval(0);
    connect(expertSliceTimer_, &QTimer::timeout, this, [this]() { RunExpertSlice(); });
    autosarSliceTimer_ = new QTimer(this);
    autosarSliceTimer_->setSingleShot(true);
    autosarSliceTimer_->setInterval(0);
    connect(autosarSliceTimer_, &QTimer::timeout, this, [this]() { RunAutosarSlice(); });
    ui_.treeWidget_Extended->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.treeWidget_Extended, &QTreeWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { ShowContextMenuOnRawTree(pos); });
}
