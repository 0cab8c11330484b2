/*
 * Builds tree items for an XML element and its descendants depth first, with an explicit stack so
 * that the walk can pause between Step calls. Open classifies an element and pushes a frame if it
 * has children; Step advances the top frame and closes it when they run out. An item with no
 * parent item waits in pending_ until its subtree is complete.
 */
#include "views/AutosarTreeBuild.h"

#include "views/XmlViewRows.h"

#include "xml/NanoXML.h"

#include <QTreeWidget>

AutosarTreeBuild::AutosarTreeBuild(QTreeWidget* tree, QTreeWidgetItem* parent, NanoXML* start, MakeItem makeItem)
    : tree_(tree), parent_(parent), start_(start), makeItem_(std::move(makeItem))
{
}

AutosarTreeBuild::~AutosarTreeBuild()
{
    // Waiting items belong to no tree yet, so an abandoned build must free them.
    qDeleteAll(pending_);
}

void AutosarTreeBuild::Open(NanoXML* element, QTreeWidgetItem* parentItem)
{
    // The heap grew by what the items before took; the next ones go behind.
    hugePages_.Step();
    ++walked_;
    const xmlview::AutosarRule rule = xmlview::ClassifyAutosarElement(element);
    if (rule == xmlview::AutosarRule::Skipped || rule == xmlview::AutosarRule::Hidden) {
        // No frame is pushed, so everything beneath the element is left out too.
        return;
    }
    QTreeWidgetItem* item = nullptr;
    // An element without an item of its own passes its children to the nearest item above.
    QTreeWidgetItem* childParent = parentItem;
    if (rule == xmlview::AutosarRule::Item) {
        item = makeItem_(element);
        if (parentItem != nullptr) {
            parentItem->addChild(item);
        } else {
            pending_.append(item);
        }
        childParent = item;
    }
    if (element->GetChildCount() == 0) {
        if (item != nullptr && parentItem == nullptr) {
            pending_.removeLast();
            if (parent_ != nullptr) {
                parent_->addChild(item);
            } else {
                tree_->addTopLevelItem(item);
            }
        }
        return;
    }
    stack_.push_back({element, item, childParent, 0});
}

bool AutosarTreeBuild::Step(uint64_t elements)
{
    if (!started_) {
        started_ = true;
        if (start_ != nullptr) {
            Open(start_, nullptr);
        }
    }
    uint64_t done = 0;
    // Only opened children count: with two leaf children, Step(2) opens both and leaves their
    // parent's frame for the next call to close.
    while (!stack_.empty() && done < elements) {
        Frame& top = stack_.back();
        if (top.next < top.element->GetChildCount()) {
            NanoXML* child = top.element->GetChildren()[top.next++];
            Open(child, top.childParent);
            ++done;
            continue;
        }
        const Frame closed = top;
        stack_.pop_back();
        // An item for the build's parent joins the view with its whole subtree.
        if (closed.item != nullptr && closed.item->parent() == nullptr && !pending_.isEmpty() &&
            pending_.back() == closed.item) {
            pending_.removeLast();
            if (parent_ != nullptr) {
                parent_->addChild(closed.item);
            } else {
                tree_->addTopLevelItem(closed.item);
            }
        }
    }
    return IsDone();
}
