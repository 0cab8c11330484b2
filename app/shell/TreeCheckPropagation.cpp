/*
 * Moves a tick one level per call, leaving deeper levels to the calls that each child's own change
 * sets off.
 */
#include "TreeCheckPropagation.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItem>

void PropagateCheckState(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    if (tree == nullptr || item == nullptr || column != 0) {
        return;
    }
    if (item->childCount() == 0) {
        QTreeWidgetItem* parent = item->parent();
        if (parent != nullptr && item->checkState(0) == Qt::Checked) {
            // Unblocked, this change would return here with the parent as item and tick all its
            // children.
            const QSignalBlocker blocker(tree);
            parent->setCheckState(0, Qt::Checked);
        }
        return;
    }
    const Qt::CheckState state = item->checkState(0);
    for (int i = 0; i < item->childCount(); ++i) {
        item->child(i)->setCheckState(0, state);
    }
}
