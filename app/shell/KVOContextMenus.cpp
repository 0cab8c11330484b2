// The context menus of the trees, built anew on every right click and
// destroyed when they close.
#include "KVO.h"

#include "MainTreeMenu.h"

#include "quarvel/INetDataBase.h"
#include "quarvel/INetMessage.h"

#include <QMenu>

namespace {

// Builds and runs the right-click menus of the main, parameter, extended and network trees. For
// three of them a Show method hands a Fill method to RunTreeMenu, which looks up the item under
// the pointer, lets the Fill method add its entries and then runs the menu. The parameter menu is
// put together within its own Show method, because it needs the tree and the shown function as a
// pair. The entries lead to slots of the window or to lambdas that captured what was clicked.
// Expanding and collapsing share SetItemExpandedRecursive, for which this value means no limit.
constexpr uint32_t NoDepthLimit = 0xFFFFFFFFu;
// Counted from 0 at the starting item, so a limit of 5 reaches six levels: the item itself and
// five below it.
constexpr uint32_t ExtendedViewDepth = 5;

} // namespace

// Walks the subtree from the item down, the starting item being depth 0, and turns back at a null
// item or below maxDepth. With maxDepth 1 the item and its children are set, while the
// grandchildren come into view but keep the state they had. Collapsing obeys the same limit, so
// deeper items can still be open when their parent is opened again.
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

// The Fill method receives null when the click hits no item, so it must either cope with that or
// be reached through a check, as in ShowContextMenuOnBusCfgTree. The menu lives on the stack: its
// actions and their connections last until this method returns.
void KVO::RunTreeMenu(QTreeWidget* tree, const QPoint& pos, void (KVO::*fill)(QMenu&, QTreeWidgetItem*))
{
    QMenu menu(this);
    (this->*fill)(menu, tree->itemAt(pos));
    RunMenu(menu, tree->mapToGlobal(pos));
}

void KVO::ShowContextMenuOnMainTree(const QPoint& pos)
{
    // The menu belongs to the TabUds page; with another tab current the request is ignored.
    if (ui_.tabWidget->currentIndex() == TabUds) {
        RunTreeMenu(ui_.treeWidget_Main, pos, &KVO::FillMainTreeMenu);
    }
}

void KVO::FillMainTreeMenu(QMenu& menu, QTreeWidgetItem* item)
{
    QTreeWidget* tree = ui_.treeWidget_Main;
    const TwData record = GetTwDataPtrFromTreeWidgetItem(item);
    // The choice of entries is left to MainTreeMenuEntries, which gets nothing but this request. A
    // new condition for showing an entry therefore needs a field here, while the switch below only
    // connects the entries it is given.
    MainTreeMenuRequest request;
    request.onItem = item != nullptr;
    request.kind = DiagnosticItemKindOf(record);
    request.treeHasItems = tree->topLevelItemCount() > 0;
    request.editMode = settings_.EditMode;
    request.sortBySid = settings_.ServiceSortingSID;
    if (request.onItem && request.kind != DiagnosticItemKind::None && request.editMode) {
        RefuseEditWhileGrouped();
    }

    const auto setAllExpanded = [tree](bool expand) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            SetItemExpandedRecursive(tree->topLevelItem(i), expand, NoDepthLimit, 0);
        }
    };
    // Every action belongs to the menu and ends with it.
    for (const MainTreeMenuEntry entry : MainTreeMenuEntries(request)) {
        if (entry == MainTreeMenuEntry::Separator) {
            menu.addSeparator();
            // A separator has no text and no slot, so it must not reach the code that adds an
            // action.
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(MainTreeMenuText(entry)));
        // The slot parameter is generic, so the same helper takes member functions of the window
        // and lambdas. It holds the action by value, as each turn of the loop makes a new one.
        const auto onTrigger = [this, action](auto slot) { connect(action, &QAction::triggered, this, slot); };
        switch (entry) {
        case MainTreeMenuEntry::Separator:
        case MainTreeMenuEntry::ImportFile:
            break;
        case MainTreeMenuEntry::EditName: onTrigger(&KVO::on_actionEditName); break;
        // The lambda keeps its own copy of the record, so it does not depend on this method's
        // local variable when it runs. The export entries below do the same and pass on just the
        // member that fits their kind.
        case MainTreeMenuEntry::CopyToClipboard: onTrigger([this, record]() { CopyToClipBoard(record); }); break;
        case MainTreeMenuEntry::PasteFromClipboard: onTrigger(&KVO::PasteShortcutHandler); break;
        case MainTreeMenuEntry::CreateEcu: onTrigger(&KVO::on_actionCreateNewEcu); break;
        case MainTreeMenuEntry::CreateFunctionalClass: onTrigger(&KVO::on_actionCreateNewFunctionalClass); break;
        case MainTreeMenuEntry::CreateService: onTrigger(&KVO::on_actionCreateNewService); break;
        case MainTreeMenuEntry::ExportAll: onTrigger(&KVO::on_actionXML_xZEL_triggered); break;
        case MainTreeMenuEntry::ExportEcu: onTrigger([this, record]() { SaveXML_xZEL_triggered(record.ecu); }); break;
        case MainTreeMenuEntry::ExportFunctionalClass:
            onTrigger([this, record]() { SaveXML_xZEL_triggered(record.functionalClass); });
            break;
        case MainTreeMenuEntry::ExportService:
            onTrigger([this, record]() { SaveXML_xZEL_triggered(record.service); });
            break;
        case MainTreeMenuEntry::ExpandAll: onTrigger([setAllExpanded]() { setAllExpanded(true); }); break;
        case MainTreeMenuEntry::ExpandThis:
            onTrigger([item]() { SetItemExpandedRecursive(item, true, NoDepthLimit, 0); });
            break;
        case MainTreeMenuEntry::CollapseAll: onTrigger([setAllExpanded]() { setAllExpanded(false); }); break;
        case MainTreeMenuEntry::CollapseThis:
            onTrigger([item]() { SetItemExpandedRecursive(item, false, NoDepthLimit, 0); });
            break;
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
    // One number selects both the tree and the function shown in it, so an edit cannot pair the
    // request tree with a response. 1 is the request, 2 the positive and 3 the negative response;
    // another number opens no menu.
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
    // Comes before the menu is built, so a refusal ends the click without offering entries.
    if (RefuseEditWhileGrouped()) {
        return;
    }
    QMenu menu(this);
    // Both entries call on_actionEditParam with the same tree and function; only the last argument
    // differs, 1 for the value here and 0 for the name below.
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
    // Each top-level item starts its own walk at depth 0, so the limit counts from the top of the
    // tree here, but from the clicked item in the entries for a single item.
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
        // Each lambda captures its own depth by value, so the six entries keep the numbers 1 to 6
        // after the loop has ended. They only open items: choosing 2 after 5 leaves the deeper
        // levels open.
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
            // There is one root at a time, so setting a new one replaces the old without unsetting
            // it first.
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
    // Column 0 of an item holds its kind under Qt::UserRole and its index into netObjectRefs_
    // under the next role. Items lacking either value get no entries. The item is used without a
    // null check, which the caller has already made.
    const QVariant kindData = item->data(0, Qt::UserRole);
    const QVariant indexData = item->data(0, Qt::UserRole + 1);
    if (!kindData.isValid() || !indexData.isValid()) {
        return;
    }
    const auto kind = static_cast<NetTreeItemKind>(kindData.toUInt());
    const qulonglong index = indexData.toULongLong();
    // Keeps the lookup below in range: with ten references 9 is the last index accepted, and 10
    // leaves the menu without entries.
    if (index >= netObjectRefs_.size()) {
        return;
    }
    // A copy, which the lambdas capture by value, so they need neither the index nor the list when
    // an entry is chosen.
    const NetObjectRef reference = netObjectRefs_[index];
    // The three message kinds share one entry. Export is offered only for a network whose
    // reference yields an INetDataBase, and other kinds add nothing.
    if (kind == NetTreeItemKind::Message || kind == NetTreeItemKind::TxMessage || kind == NetTreeItemKind::RxMessage) {
        connect(menu.addAction(QStringLiteral("Pdu Layout")), &QAction::triggered, this,
            [this, reference]() { ShowPduLayout(reference.Get<INetMessage>()); });
    } else if (kind == NetTreeItemKind::Network && reference.Get<INetDataBase>() != nullptr) {
        connect(menu.addAction(QStringLiteral("Export")), &QAction::triggered, this,
            [this, reference]() { ExportBusNetwork(reference.Get<INetDataBase>()); });
    }
}
