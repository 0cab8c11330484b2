// The build of the AUTOSAR View in steps, so that the window can take input
// between them: the element tree is walked depth first, and the elements
// that get an item of their own (see XmlViewRows' AutosarRule) get one. The
// items are made detached from the view; each item that goes directly below
// the build's parent joins the view with its whole subtree when that is
// complete, in document order.
#pragma once

#include "util/Platform.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class NanoXML;
class QTreeWidget;
class QTreeWidgetItem;

class AutosarTreeBuild {
public:
    // Makes the item of an element that gets one (text, icon, element, colour).
    using MakeItem = std::function<QTreeWidgetItem*(NanoXML* element)>;

    // A build of start's subtree (start not null) below parent, an item of
    // tree, or at the top level of tree when parent is null.
    AutosarTreeBuild(QTreeWidget* tree, QTreeWidgetItem* parent, NanoXML* start, MakeItem makeItem);
    // Deletes the items that have not joined the view.
    ~AutosarTreeBuild();
    AutosarTreeBuild(const AutosarTreeBuild&) = delete;
    AutosarTreeBuild& operator=(const AutosarTreeBuild&) = delete;

    // Walks up to elements more elements; true once every item is in the view.
    bool Step(uint64_t elements);
    bool IsDone() const { return started_ && stack_.empty(); }
    uint64_t Walked() const { return walked_; }

private:
    struct Frame {
        NanoXML* element;
        QTreeWidgetItem* item;        // its own item, or null
        QTreeWidgetItem* childParent; // where its children's items go; null: the build's parent
        size_t next;                  // the next child to walk
    };

    // Classifies an element, makes its item where it gets one and pushes its
    // frame when its children are to be walked.
    void Open(NanoXML* element, QTreeWidgetItem* parentItem);

    QTreeWidget* tree_;
    QTreeWidgetItem* parent_; // not owned; null: the top level
    NanoXML* start_;
    MakeItem makeItem_;
    std::vector<Frame> stack_;
    // Items for the build's parent whose subtrees are not complete yet (owned
    // until they join, the last one the deepest open).
    QList<QTreeWidgetItem*> pending_;
    uint64_t walked_ = 0;
    bool started_ = false;
    // The items of a large document are many small heap objects.
    platform::HeapHugePages hugePages_;
};
