// The context menus of the trees, built anew on every right click and
// destroyed when they close.
#include "KVO.h"

#include "quarvel/INetDataBase.h"
#include "quarvel/INetMessage.h"

#include <QMenu>

namespace {

constexpr uint32_t NoDepthLimit = 0xFFFFFFFFu;
constexpr uint32_t ExtendedViewDepth = 5;

} // namespace

void KVO::SetItemExpandedRecursive(QTreeWidgetItem* item, bool expand, uint32_t maxDepth, uint32_t depth)
{
    if (item == nullptr || (maxDepth != NoDepthLimit && depth > maxDepth)) {
        return;
    }
    item->setExpanded(expand);
    for (int i = 0; i < item->childCount(); ++i) {
        SetItemExpandedRecursive(item->child(i), expand, maxDepth, depth + 1);
    }
}

void KVO::RunTreeMenu(QTreeWidget* tree, const QPoint& pos, void (KVO::*fill)(QMenu&, QTreeWidgetItem*))
{
    QMenu menu(this);
    (this->*fill)(menu, tree->itemAt(pos));
    RunMenu(menu, tree->mapToGlobal(pos));
}

void KVO::ShowContextMenuOnMainTree(const QPoint& pos)
{
    if (ui_.tabWidget->currentIndex() == TabUds) {
        RunTreeMenu(ui_.treeWidget_Main, pos, &KVO::FillMainTreeMenu);
    }
}

void KVO::FillMainTreeMenu(QMenu& menu, QTreeWidgetItem* item)
{
    QTreeWidget* tree = ui_.treeWidget_Main;
    const auto setAllExpanded = [this, tree](bool expand) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            SetItemExpandedRecursive(tree->topLevelItem(i), expand, NoDepthLimit, 0);
        }
    };
    // Every action belongs to the menu and ends with it.
    auto* createEcu = new QAction(QStringLiteral("Create New Ecu"), &menu);
    auto* importFile = new QAction(QStringLiteral("Import Entire File (xZEL)"), &menu);
    auto* expandAll = new QAction(QStringLiteral("Expand All"), &menu);
    auto* collapseAll = new QAction(QStringLiteral("Colapse All"), &menu);
    connect(expandAll, &QAction::triggered, this, [setAllExpanded]() { setAllExpanded(true); });
    connect(collapseAll, &QAction::triggered, this, [setAllExpanded]() { setAllExpanded(false); });

    QAction* exportAll = nullptr;
    if (tree->topLevelItemCount() > 0) {
        exportAll = new QAction(QStringLiteral("Export All (xZEL)"), &menu);
        connect(exportAll, &QAction::triggered, this, &KVO::on_actionXML_xZEL_triggered);
    }

    QAction* exportEcu = nullptr;
    QAction* exportClass = nullptr;
    QAction* exportService = nullptr;
    QAction* createClass = nullptr;
    QAction* createService = nullptr;
    QAction* expandThis = nullptr;
    QAction* collapseThis = nullptr;
    if (item != nullptr) {
        const TwData record = GetTwDataPtrFromTreeWidgetItem(item);
        if (record.ecu != nullptr) {
            exportEcu = new QAction(QStringLiteral("Export selected ECU (xZEL)"), &menu);
            connect(exportEcu, &QAction::triggered, this, [this, record]() { SaveXML_xZEL_triggered(record.ecu); });
            createClass = new QAction(QStringLiteral("Create New Function Class "), &menu);
        } else if (record.functionalClass != nullptr) {
            exportClass = new QAction(QStringLiteral("Export selected functional class (xZEL)"), &menu);
            connect(exportClass, &QAction::triggered, this,
                [this, record]() { SaveXML_xZEL_triggered(record.functionalClass); });
            createService = new QAction(QStringLiteral("Create New Service"), &menu);
        } else if (record.service != nullptr) {
            exportService = new QAction(QStringLiteral("Export selected UDS Service (xZEL)"), &menu);
            connect(exportService, &QAction::triggered, this,
                [this, record]() { SaveXML_xZEL_triggered(record.service); });
            createService = new QAction(QStringLiteral("Create New Service"), &menu);
        }
        const bool diagnosticObject =
            record.ecu != nullptr || record.functionalClass != nullptr || record.service != nullptr;

        expandThis = new QAction(QStringLiteral("Expand this"), &menu);
        collapseThis = new QAction(QStringLiteral("Colapse this"), &menu);
        connect(expandThis, &QAction::triggered, this,
            [item]() { SetItemExpandedRecursive(item, true, NoDepthLimit, 0); });
        connect(collapseThis, &QAction::triggered, this,
            [item]() { SetItemExpandedRecursive(item, false, NoDepthLimit, 0); });

        if (diagnosticObject) {
            if (settings_.EditMode) {
                connect(menu.addAction(QStringLiteral("Edit name")), &QAction::triggered, this, &KVO::on_actionEditName);
            }
            connect(menu.addAction(QStringLiteral("Copy to clipboard")), &QAction::triggered, this,
                [this, record]() { CopyToClipBoard(record); });
            connect(menu.addAction(QStringLiteral("Paste from clipboard")), &QAction::triggered, this,
                &KVO::PasteShortcutHandler);
        }
    }

    if (settings_.EditMode) {
        menu.addSeparator();
        connect(createEcu, &QAction::triggered, this, &KVO::on_actionCreateNewEcu);
        menu.addAction(createEcu);
        // Classes and services grouped by SID are made by the library, not by hand.
        if (createClass != nullptr && !settings_.ServiceSortingSID) {
            connect(createClass, &QAction::triggered, this, &KVO::on_actionCreateNewFunctionalClass);
            menu.addAction(createClass);
        }
        if (createService != nullptr && !settings_.ServiceSortingSID) {
            connect(createService, &QAction::triggered, this, &KVO::on_actionCreateNewService);
            menu.addAction(createService);
        }
    }

    // The import entry is offered without an action behind it.
    menu.addSeparator();
    menu.addAction(importFile);

    menu.addSeparator();
    for (QAction* action : {exportAll, exportEcu, exportClass, exportService}) {
        if (action != nullptr) {
            menu.addAction(action);
        }
    }

    menu.addSeparator();
    for (QAction* action : {expandAll, expandThis, collapseAll, collapseThis}) {
        if (action != nullptr) {
            menu.addAction(action);
        }
    }
}

void KVO::ShowContextMenuOnParamsTree(const QPoint& pos, int TypeOfTreeParam)
{
    if (!settings_.EditMode) {
        return;
    }
    QTreeWidget* tree = nullptr;
    IUDSFunction* function = nullptr;
    switch (TypeOfTreeParam) {
    case 1:
        tree = ui_.treeWidget_Req;
        function = shownRequest_;
        break;
    case 2:
        tree = ui_.treeWidget_Pos;
        function = shownPositiveResponse_;
        break;
    case 3:
        tree = ui_.treeWidget_Neg;
        function = shownNegativeResponse_;
        break;
    default:
        return;
    }
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("Edit value")), &QAction::triggered, this,
        [this, tree, function]() { on_actionEditParam(tree, function, 1); });
    connect(menu.addAction(QStringLiteral("Edit name")), &QAction::triggered, this,
        [this, tree, function]() { on_actionEditParam(tree, function, 0); });
    RunMenu(menu, tree->mapToGlobal(pos));
}

void KVO::ShowContextMenuOnRawTree(const QPoint& pos)
{
    RunTreeMenu(ui_.treeWidget_Extended, pos, &KVO::FillRawTreeMenu);
}

void KVO::FillRawTreeMenu(QMenu& menu, QTreeWidgetItem* item)
{
    QTreeWidget* tree = ui_.treeWidget_Extended;
    const auto setAllExpanded = [tree](bool expand) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            SetItemExpandedRecursive(tree->topLevelItem(i), expand, ExtendedViewDepth, 0);
        }
    };
    connect(menu.addAction(QStringLiteral("Expand All (depth 5)")), &QAction::triggered, this,
        [setAllExpanded]() { setAllExpanded(true); });
    if (item != nullptr) {
        connect(menu.addAction(QStringLiteral("Expand this (depth 5)")), &QAction::triggered, this,
            [item]() { SetItemExpandedRecursive(item, true, ExtendedViewDepth, 0); });
        QMenu* depthMenu = menu.addMenu(QStringLiteral("Expand to depth"));
        for (uint32_t depth = 1; depth <= 6; ++depth) {
            connect(depthMenu->addAction(QStringLiteral("Expand to %1 depth").arg(depth)), &QAction::triggered, this,
                [item, depth]() { SetItemExpandedRecursive(item, true, depth, 0); });
        }
    }
    connect(menu.addAction(QStringLiteral("Colapse All")), &QAction::triggered, this,
        [setAllExpanded]() { setAllExpanded(false); });
    if (item != nullptr) {
        connect(menu.addAction(QStringLiteral("Colapse this")), &QAction::triggered, this,
            [item]() { SetItemExpandedRecursive(item, false, ExtendedViewDepth, 0); });
    }
    menu.addSeparator();
    // A new scope makes the next find search anew, with its parameters.
    if (item == scopedFindRoot_) {
        connect(menu.addAction(QStringLiteral("Unset as scoped find root")), &QAction::triggered, this, [this]() {
            scopedFindRoot_ = nullptr;
            ClearFindResults();
        });
    } else {
        connect(menu.addAction(QStringLiteral("Set as scoped find root")), &QAction::triggered, this, [this, item]() {
            scopedFindRoot_ = item;
            ClearFindResults();
        });
    }
}

void KVO::ShowContextMenuOnBusCfgTree(const QPoint& pos)
{
    // Only an item has a menu here.
    if (ui_.treeWidget_NetCfg->itemAt(pos) != nullptr) {
        RunTreeMenu(ui_.treeWidget_NetCfg, pos, &KVO::FillBusCfgTreeMenu);
    }
}

void KVO::FillBusCfgTreeMenu(QMenu& menu, QTreeWidgetItem* item)
{
    const QVariant kindData = item->data(0, Qt::UserRole);
    const QVariant indexData = item->data(0, Qt::UserRole + 1);
    if (!kindData.isValid() || !indexData.isValid()) {
        return;
    }
    const auto kind = static_cast<NetTreeItemKind>(kindData.toUInt());
    const qulonglong index = indexData.toULongLong();
    if (index >= netObjectRefs_.size()) {
        return;
    }
    const NetObjectRef reference = netObjectRefs_[index];
    if (kind == NetTreeItemKind::Message || kind == NetTreeItemKind::TxMessage || kind == NetTreeItemKind::RxMessage) {
        connect(menu.addAction(QStringLiteral("Pdu Layout")), &QAction::triggered, this,
            [this, reference]() { ShowPduLayout(reference.Get<INetMessage>()); });
    } else if (kind == NetTreeItemKind::Network && reference.Get<INetDataBase>() != nullptr) {
        connect(menu.addAction(QStringLiteral("Export")), &QAction::triggered, this,
            [this, reference]() { ExportBusNetwork(reference.Get<INetDataBase>()); });
    }
}
