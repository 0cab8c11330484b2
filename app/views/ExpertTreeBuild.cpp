#include "views/ExpertTreeBuild.h"

#include "LibraryText.h"
#include "views/XmlViewRows.h"

#include "xml/NanoXML.h"

#include <QBrush>
#include <QTreeWidget>

ExpertItem::ExpertItem(NanoXML* element, const ExpertLook* look, bool lendsChildValue)
    : QTreeWidgetItem(0), element_(element), look_(look), lendsChildValue_(lendsChildValue)
{
}

QVariant ExpertItem::data(int column, int role) const
{
    QVariant stored = QTreeWidgetItem::data(column, role);
    if (stored.isValid() || element_ == nullptr) {
        return stored;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == 0) {
            return TextFromBytes(element_->GetName());
        }
        if (column == 1) {
            const std::string value = xmlview::ExpertValue(element_);
            if (value.empty() && lendsChildValue_ && childCount() == 1) {
                return child(0)->data(1, Qt::DisplayRole);
            }
            return TextFromBytes(value);
        }
        if (column == 2 && look_->showSourceFiles) {
            return TextFromBytes(xmlview::GetElementSourceFile(element_));
        }
        break;
    case Qt::UserRole:
        if (column == 0) {
            return QVariant::fromValue<qulonglong>(reinterpret_cast<uintptr_t>(element_));
        }
        break;
    case Qt::DecorationRole:
        if (column == 0 && look_->showIcons) {
            const auto icon = look_->icons.find(std::string_view(xmlview::ExpertIconKey(element_)));
            if (icon != look_->icons.end()) {
                return icon->second;
            }
        }
        break;
    case Qt::ForegroundRole:
        if ((column == 0 || column == 1) && look_->showIcons && element_->IsUnresolvedReference()) {
            return QBrush(Qt::red, Qt::SolidPattern);
        }
        break;
    default: break;
    }
    return stored;
}

namespace {

// True when the element and its descendants are at most limit elements; the
// count stops there, so that a large subtree costs no more than a small one.
bool SubtreeFits(const NanoXML* element, uint64_t limit)
{
    uint64_t count = 0;
    std::vector<const NanoXML*> pending{element};
    while (!pending.empty()) {
        const NanoXML* next = pending.back();
        pending.pop_back();
        if (++count > limit) {
            return false;
        }
        for (const NanoXML* child : next->GetChildren()) {
            pending.push_back(child);
        }
    }
    return true;
}

} // namespace

ExpertTreeBuild::ExpertTreeBuild(QTreeWidget* tree, QTreeWidgetItem* parent, NanoXML* start, const ExpertLook* look,
                                 Progress progress, uint64_t chunk)
    : tree_(tree), parent_(parent), start_(start), look_(look), progress_(std::move(progress)),
      chunk_(chunk != 0 ? chunk : 1)
{
}

ExpertTreeBuild::~ExpertTreeBuild()
{
    // Items in the view belong to it; a detached subtree belongs to its head.
    for (const Frame& frame : stack_) {
        if (frame.detachedTop) {
            delete frame.item;
        }
    }
    qDeleteAll(queued_);
}

void ExpertTreeBuild::Open(NanoXML* element, QTreeWidgetItem* parentItem, bool parentInView)
{
    // The heap grew by what the items before took; the next ones go behind.
    hugePages_.Step();
    // Every child gets an item in this build, so an element with one child
    // ends with one child item.
    auto* item = new ExpertItem(element, look_, element->GetChildCount() == 1);
    ++built_;
    if (progress_) {
        progress_(built_);
    }
    Frame frame{element, item, 0, false, false};
    if (!parentInView) {
        // Detached from any view, adding a child costs no signal.
        parentItem->addChild(item);
    } else if (!SubtreeFits(element, chunk_)) {
        // Too large to join at once: the item joins now, its children after it.
        Place(parentItem, item);
        frame.inView = true;
    } else {
        frame.detachedTop = true;
    }
    stack_.push_back(frame);
}

void ExpertTreeBuild::Close()
{
    const Frame frame = stack_.back();
    stack_.pop_back();
    if (frame.detachedTop) {
        Queue(stack_.empty() ? parent_ : stack_.back().item, frame.item);
    }
}

void ExpertTreeBuild::Place(QTreeWidgetItem* parentItem, QTreeWidgetItem* item)
{
    Flush();
    if (parentItem != nullptr) {
        parentItem->addChild(item);
    } else {
        tree_->addTopLevelItem(item);
    }
}

void ExpertTreeBuild::Queue(QTreeWidgetItem* parentItem, QTreeWidgetItem* item)
{
    if (!queued_.isEmpty() && queuedParent_ != parentItem) {
        Flush();
    }
    queuedParent_ = parentItem;
    queued_.append(item);
}

void ExpertTreeBuild::Flush()
{
    if (queued_.isEmpty()) {
        return;
    }
    const QList<QTreeWidgetItem*> items = queued_;
    queued_.clear();
    if (queuedParent_ != nullptr) {
        queuedParent_->addChildren(items);
    } else {
        tree_->addTopLevelItems(items);
    }
}

bool ExpertTreeBuild::Step(uint64_t elements)
{
    if (!started_) {
        started_ = true;
        if (start_ == nullptr) {
            return true;
        }
        Open(start_, parent_, true);
        if (elements > 0) {
            --elements;
        }
    }
    while (!stack_.empty() && elements > 0) {
        Frame& top = stack_.back();
        if (top.next >= top.element->GetChildCount()) {
            Close();
            continue;
        }
        NanoXML* child = top.element->GetChildren()[top.next++];
        Open(child, top.item, top.inView);
        --elements;
    }
    // Subtrees complete with the slice's last element close now, and what
    // waits joins the view before the window paints.
    while (!stack_.empty() && stack_.back().next >= stack_.back().element->GetChildCount()) {
        Close();
    }
    Flush();
    return IsDone();
}
