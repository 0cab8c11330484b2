// The tick rule shared by the files and load-folder dialogs: a tick goes down
// to every row beneath and up to the parent row, an untick only down.
#pragma once

class QTreeWidget;
class QTreeWidgetItem;

// Applies the rule after item changed in column (only column 0 counts): a
// row with children gives each child its own check state (each child's change
// passes through the rule again); a row without children that is now checked
// checks its parent row with the tree's signals blocked, so it stops there.
void PropagateCheckState(QTreeWidget* tree, QTreeWidgetItem* item, int column);
