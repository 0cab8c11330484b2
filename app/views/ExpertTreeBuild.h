// The items of the Extended View and the build that makes them. An item keeps
// only its element and reads what it shows (name, value, source file, icon,
// colour) from XmlViewRows when the view asks, so that a document of a
// million elements costs one small item per element. A build makes the items
// of an element's subtree a slice at a time, so that the window can take
// input between slices. Subtrees of up to a chunk of elements are made
// detached from the view and join it in one insertion; only the items above
// them join the view one by one, before their children.
#pragma once

#include "util/Platform.h"

#include <QIcon>
#include <QTreeWidgetItem>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class NanoXML;
class QTreeWidget;

// The display settings of a build and the icons by key, as they were when
// the build began.
struct ExpertLook {
    bool showIcons = true;
    bool showSourceFiles = false;
    std::map<std::string, QIcon, std::less<>> icons; // by XmlViewRows' icon keys
};

// One item of the Extended View: a plain QTreeWidgetItem of type 0 whose
// texts, icon, colour and element (column 0, Qt::UserRole) come from its
// element. A value set on the item itself wins over what the element gives.
class ExpertItem : public QTreeWidgetItem {
public:
    // lendsChildValue: the item shows its only child's value when its own is
    // empty (decided when the item is made, when its children are known).
    ExpertItem(NanoXML* element, const ExpertLook* look, bool lendsChildValue);

    QVariant data(int column, int role) const override;

private:
    NanoXML* element_;       // not owned; the document outlives the items
    const ExpertLook* look_; // not owned; kept by the window while items use it
    bool lendsChildValue_;
};

class ExpertTreeBuild {
public:
    // Told after each element with the elements built so far.
    using Progress = std::function<void(uint64_t built)>;

    // Subtrees of at most this many elements join the view in one insertion.
    static constexpr uint64_t DefaultChunk = 8192;

    // A build of start's subtree (start not null) below parent, an item of
    // tree, or at the top level of tree when parent is null. The look (not
    // owned) must outlive the items.
    ExpertTreeBuild(QTreeWidget* tree, QTreeWidgetItem* parent, NanoXML* start, const ExpertLook* look,
                    Progress progress, uint64_t chunk = DefaultChunk);
    // Deletes the items that have not joined the view.
    ~ExpertTreeBuild();
    ExpertTreeBuild(const ExpertTreeBuild&) = delete;
    ExpertTreeBuild& operator=(const ExpertTreeBuild&) = delete;

    // Makes the items of up to elements more elements, depth first, each item
    // the last child of its parent, and places what is complete; true once
    // every element has its item in the view.
    bool Step(uint64_t elements);
    bool IsDone() const { return started_ && stack_.empty(); }
    uint64_t Built() const { return built_; }
    NanoXML* Start() const { return start_; }
    QTreeWidgetItem* Parent() const { return parent_; }

private:
    struct Frame {
        NanoXML* element;
        QTreeWidgetItem* item;
        size_t next;   // the next child to make
        bool inView;   // the item has joined the view (its children join one by one)
        bool detachedTop; // the item heads a detached subtree that joins when complete
    };

    // Makes the item of an element whose parent item is parentItem (null:
    // the build's own parent), adds it where it goes and pushes its frame.
    void Open(NanoXML* element, QTreeWidgetItem* parentItem, bool parentInView);
    // Ends the frame on top of the stack.
    void Close();
    // Adds an item to the view below parentItem (null: the build's parent),
    // after the subtrees waiting for that parent.
    void Place(QTreeWidgetItem* parentItem, QTreeWidgetItem* item);
    // Adds a complete detached subtree; those of one parent join together.
    void Queue(QTreeWidgetItem* parentItem, QTreeWidgetItem* item);
    void Flush();

    QTreeWidget* tree_;
    QTreeWidgetItem* parent_; // not owned; null: the top level
    NanoXML* start_;
    const ExpertLook* look_;
    Progress progress_;
    uint64_t chunk_;
    std::vector<Frame> stack_;
    // Complete subtrees waiting to join below queuedParent_ (owned until then).
    QList<QTreeWidgetItem*> queued_;
    QTreeWidgetItem* queuedParent_ = nullptr;
    uint64_t built_ = 0;
    bool started_ = false;
    // The items of a large document are millions of small heap objects.
    platform::HeapHugePages hugePages_;
};
