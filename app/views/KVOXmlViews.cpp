// The AUTOSAR View and the Extended View: the two trees of XML elements built
// from the session's document root, their detail tables and the expansion of
// references on double-click. What an element shows comes from XmlViewRows.
#include "KVO.h"

#include "KvoTwItem.h"
#include "LibraryText.h"
#include "XmlViewRows.h"
#include "views/AutosarTreeBuild.h"
#include "views/ExpertTreeBuild.h"

#include "util/Platform.h"
#include "util/Stopwatch.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <QApplication>
#include <QBrush>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Stores the bare address of the element, which the item does not own. Items must therefore be
// gone before the document changes, which is what ClearXmlTrees is for. The main tree uses the
// same role for a record index, so GetItemElement must not be used on its items.
void SetItemElement(QTreeWidgetItem* item, const NanoXML* element)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<uintptr_t>(element)));
}

void PaintRed(QTreeWidgetItem* item)
{
    const QBrush red(Qt::red, Qt::SolidPattern);
    item->setForeground(0, red);
    item->setForeground(1, red);
}

} // namespace

// An item without stored data reads as 0 and so gives a null pointer, like a null item. Callers
// need a single check for both.
NanoXML* KVO::GetItemElement(QTreeWidgetItem* item)
{
    if (item == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<NanoXML*>(static_cast<uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
}

std::string KVO::GetElementSourceFile(const NanoXML* element)
{
    return xmlview::GetElementSourceFile(element);
}

std::vector<std::pair<std::string, std::string>> KVO::CollectElementProperties(const NanoXML* element)
{
    return xmlview::CollectElementProperties(element);
}

// The way that blocks: files still pending are parsed before the root is returned, and both XML
// trees are emptied first. With nothing pending the trees stay as they are. Null means that there
// is no document.
NanoXML* KVO::PrepareDocumentRoot()
{
    XmlDocumentRoot* document = session_.GetDocumentRoot();
    if (document == nullptr) {
        return nullptr;
    }
    if (document->HasPendingFiles()) {
        // The document changes: no item may point into it meanwhile.
        ClearXmlTrees();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SetProgress(0);
        std::string errors;
        // The parse itself runs through RunLibraryRead; the second callback turns the counts into
        // a percentage, for example 3 of 8 into 300 / 8 = 37, and repaints, as the event loop is
        // not running normally here.
        document->Fill(settings_.CompactArxmls,
            [this](const std::function<void()>& parse) { RunLibraryRead(parse); },
            [this](size_t done, size_t total) {
                SetProgress(static_cast<int>(done * 100 / total));
                RepaintNow();
            },
            &errors);
        // Errors are logged but do not stop the view: the root is still returned with what the
        // document holds.
        if (!errors.empty()) {
            NanoLogger::Instance().LogError(errors);
        }
        QApplication::restoreOverrideCursor();
    }
    return document->GetRoot();
}

// True tells the caller to build nothing now, since PollViewParse shows the current view once the
// parse has ended. False tells it to go on to PrepareDocumentRoot, which parses at once or takes a
// waiting result.
bool KVO::StartViewParse(XmlDocumentRoot* document)
{
    if (viewParseRunning_) {
        return true;
    }
    // A hidden window, a read under way or a result still to take: at once.
    if (!isVisible() || readRunning_ || document->IsBackgroundParseRunning()) {
        return false;
    }
    // The document changes when the result is taken: no item may point into
    // it meanwhile.
    ClearXmlTrees();
    // If the start fails the trees are already empty, which does no harm: the caller then parses
    // at once and builds them anew.
    if (!document->StartBackgroundParse()) {
        return false;
    }
    // From here on the flag, the cursor, the bar and the button belong together, and EndViewParse
    // undoes them together. A return between them would leave the window looking busy.
    viewParseRunning_ = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (progressBar_ != nullptr) {
        // How long a parse takes is unknown: the bar shows that work goes on.
        progressBar_->setRange(0, 0);
    }
    if (cancelParseButton_ != nullptr) {
        cancelParseButton_->show();
    }
    // Shown here once so that the message does not wait for the first tick of the timer.
    ShowViewParseProgress(*document);
    viewParseTimer_->start();
    return true;
}

// Names the file being worked on, which is one more than those parsed: 0 of 5 parsed shows "1 of
// 5". When all 5 are parsed the cap keeps it at "5 of 5".
void KVO::ShowViewParseProgress(const XmlDocumentRoot& document)
{
    const size_t total = document.BackgroundFileCount();
    const size_t file = std::min(document.BackgroundParsedCount() + 1, total);
    statusBar()->showMessage(QStringLiteral("Parsing the files of the XML views: %1 of %2").arg(file).arg(total));
}

// The timer serves two things, the parse under way and a cancelled one whose remains are still to
// be dropped. It stops when neither is left, which is why the cancelled one is looked at first on
// each tick.
void KVO::PollViewParse()
{
    XmlDocumentRoot* document = session_.GetDocumentRoot();
    const bool cancelledLeft = document != nullptr && !document->DropCancelledParse(false);
    if (!viewParseRunning_) {
        if (!cancelledLeft) {
            viewParseTimer_->stop();
        }
        return;
    }
    // A read that waits for the parse takes its result itself.
    if (readRunning_) {
        return;
    }
    if (document != nullptr && document->IsBackgroundParseRunning() && !document->IsBackgroundParseDone()) {
        ShowViewParseProgress(*document);
        return;
    }
    // Done, taken meanwhile (an export waits for it) or gone with the files.
    EndViewParse();
    // Must follow EndViewParse: while viewParseRunning_ is set, StartViewParse answers true and
    // the view would wait for a parse that is already over.
    ShowCurrentXmlView();
}

// The check at the top makes a second call harmless. Without it the override cursor would be
// restored twice, and Qt keeps those cursors on a stack, so another operation's cursor would be
// taken off.
void KVO::EndViewParse()
{
    if (!viewParseRunning_) {
        return;
    }
    viewParseRunning_ = false;
    QApplication::restoreOverrideCursor();
    if (progressBar_ != nullptr) {
        // Leaves the busy mode of range 0 to 0; SetProgress passes percentages and needs 0 to 100.
        progressBar_->setRange(0, 100);
        progressBar_->setValue(0);
    }
    if (cancelParseButton_ != nullptr) {
        cancelParseButton_->hide();
    }
    statusBar()->clearMessage();
}

// Ends the display at once without waiting for the thread. The trees that StartViewParse emptied
// are not rebuilt here.
void KVO::CancelViewParse()
{
    if (!viewParseRunning_) {
        return;
    }
    if (XmlDocumentRoot* document = session_.GetDocumentRoot()) {
        document->CancelBackgroundParse();
    }
    EndViewParse();
    // The timer goes on until the cancelled parse's thread has ended.
}

void KVO::ShowCurrentXmlView()
{
    switch (ui_.tabWidget->currentIndex()) {
    case TabAutosar:
        ShowAutosarView();
        break;
    case TabExtended:
        ShowExtendedView();
        break;
    default:
        // The document holds the result; the trees are built when shown.
        PrepareDocumentRoot();
        break;
    }
}

// To be called before anything changes the document. Besides emptying the trees it cancels both
// sliced builds, which would otherwise go on walking elements of the old document.
void KVO::ClearXmlTrees()
{
    ClearExtendedTree();
    ui_.tableWidget_Extended->setRowCount(0);
    ClearAutosarDetails();
    ui_.tableWidget_AutosarVT->hide();
    ClearAutosarTree();
}

void KVO::ClearAutosarTree()
{
    // Cancelled first, because the build adds items to the very tree that is emptied next.
    CancelAutosarBuild();
    ui_.treeWidget_Autosar->clear();
}

// QTableWidget::clear removes cells and headers but keeps the number of rows and columns, so both
// are set to 0 as well.
void KVO::ClearAutosarDetails()
{
    QTableWidget* table = ui_.tableWidget_Autosar;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(0);
    QTableWidget* values = ui_.tableWidget_AutosarVT;
    values->clear();
    values->setRowCount(0);
    values->setColumnCount(0);
    ui_.lineEdit_FileInfoAutosar->clear();
}

// The element must not be null. The returned item has no parent yet, and whoever calls this must
// put it into a tree or delete it. An element without a label of its own shows its tag name.
QTreeWidgetItem* KVO::MakeAutosarItem(NanoXML* element)
{
    auto* item = new QTreeWidgetItem();
    const std::string label = xmlview::AutosarLabel(element);
    item->setText(0, TextFromBytes(label.empty() ? element->GetName().str() : label));
    SetItemElement(item, element);
    item->setIcon(0, TreeIcon(xmlview::AutosarIconKey(element)));
    if (element->IsUnresolvedReference()) {
        PaintRed(item);
    }
    return item;
}

// A skipped or hidden element takes its whole subtree with it. An element that gets no item for
// another reason passes its children on to the nearest item above: with A shown, B below it not
// shown and C below B shown, C lands directly under A. References are not followed here, so
// elements that refer to each other cannot cause an endless walk.
void KVO::BuildAutosarTree(NanoXML* element, QTreeWidgetItem* parent)
{
    const xmlview::AutosarRule rule = xmlview::ClassifyAutosarElement(element);
    if (rule == xmlview::AutosarRule::Skipped || rule == xmlview::AutosarRule::Hidden) {
        return;
    }
    QTreeWidgetItem* childParent = parent;
    if (rule == xmlview::AutosarRule::Item) {
        QTreeWidgetItem* item = MakeAutosarItem(element);
        if (parent != nullptr) {
            parent->addChild(item);
        } else {
            ui_.treeWidget_Autosar->addTopLevelItem(item);
        }
        childParent = item;
    }
    for (NanoXML* child : element->GetChildren()) {
        BuildAutosarTree(child, childParent);
    }
}

void KVO::StartAutosarBuild(NanoXML* root)
{
    if (root == nullptr || autosarBuild_ != nullptr) {
        return;
    }
    // A small document at once, as the Extended View builds it.
    if (root->CountDescendants() <= autosarSliceLimit_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BuildAutosarTree(root, nullptr);
        QApplication::restoreOverrideCursor();
        return;
    }
    // The sliced build makes its items through MakeAutosarItem as well, so labels, icons and red
    // references match those of the direct build.
    autosarBuild_ = std::make_unique<AutosarTreeBuild>(
        ui_.treeWidget_Autosar, nullptr, root, [this](NanoXML* element) { return MakeAutosarItem(element); });
    autosarSliceTimer_->start();
}

namespace {

// One slice of a tree build that runs while the window takes input: sets the
// busy cursor at the first slice (busyCursor tells it is set), then takes
// steps of the given number of elements until the build is done or the
// slice's time is up. True when the build is done.
template <typename Build>
bool StepForOneSlice(Build& build, uint64_t elements, uint32_t sliceMs, bool& busyCursor)
{
    if (!busyCursor) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor = true;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    const uint32_t start = platform::GetTickCount();
    bool done = false;
    // The step comes before the time check, so even a slice time of 0 moves the build forward.
    do {
        done = build.Step(elements);
    } while (!done && platform::GetTickCount() - start < sliceMs);
    return done;
}

} // namespace

void KVO::RunAutosarSlice()
{
    if (autosarBuild_ == nullptr) {
        return;
    }
    if (StepForOneSlice(*autosarBuild_, 4096, expertSliceMs_, autosarBusyCursor_)) {
        // A finished build is put away by the same call as a cancelled one, which stops the timer,
        // frees the build and restores the cursor.
        CancelAutosarBuild();
    } else {
        autosarSliceTimer_->start();
    }
}

void KVO::CancelAutosarBuild()
{
    // The timer is created in SetupExtendedView, and a tree may be cleared before that.
    if (autosarSliceTimer_ != nullptr) {
        autosarSliceTimer_->stop();
    }
    // Items that have not joined the view go with the build.
    autosarBuild_.reset();
    if (autosarBusyCursor_) {
        autosarBusyCursor_ = false;
        QApplication::restoreOverrideCursor();
    }
}

// Reuses the newest look if it fits the present settings, and otherwise adds one. Older looks are
// kept because pointers to them have been handed out; they are freed in ClearExtendedTree. Each
// sits in its own allocation, so its address holds when the list grows. Switching the icons on,
// off and on again between builds makes three looks, as only the last is compared.
const ExpertLook* KVO::CurrentExpertLook()
{
    if (!expertLooks_.empty() && expertLooks_.back()->showIcons == settings_.ShowIcons &&
        expertLooks_.back()->showSourceFiles == settings_.ShowSourceFiles) {
        return expertLooks_.back().get();
    }
    auto look = std::make_unique<ExpertLook>();
    look->showIcons = settings_.ShowIcons;
    look->showSourceFiles = settings_.ShowSourceFiles;
    for (const char* key : xmlview::ExpertIconKeys) {
        look->icons.emplace(key, TreeIcon(key));
    }
    expertLooks_.push_back(std::move(look));
    return expertLooks_.back().get();
}

// The count passed in is that of one build, and builtBefore adds what earlier builds of the same
// total have done: 5000 before and 1000 now make 6000.
std::function<void(uint64_t)> KVO::ExpertBuildProgress(uint64_t builtBefore)
{
    return [this, builtBefore](uint64_t built) {
        expertBuilt_ = builtBefore + built;
        const uint64_t total = expertTotal_ != 0 ? expertTotal_ : 1;
        // Limits the updates to full thousands and the end. With a total of 2500 the bar is set at
        // 1000, 2000 and 2500, to 40, 80 and 100.
        if (expertBuilt_ % 1000 != 0 && expertBuilt_ != total) {
            return;
        }
        const int value = static_cast<int>(expertBuilt_ * 100 / total);
        // Between the slices of a long build the window paints by itself.
        if (expertBuild_ != nullptr && progressBar_ != nullptr) {
            progressBar_->setValue(value);
        } else {
            SetProgress(value);
        }
    };
}

// Small trees are built before this returns, larger ones in slices by the timer. Afterwards
// expertBuild_ tells the caller which it was: it is null when the tree is already complete.
void KVO::StartExpertBuild(NanoXML* element, QTreeWidgetItem* parent)
{
    if (element == nullptr) {
        return;
    }
    if (expertBuild_ != nullptr) {
        if (expertBuild_->Start() == element && expertBuild_->Parent() == parent) {
            return; // that very build is under way
        }
        // Another build is still under way: it is completed in one go, not dropped, so that its
        // part of the tree is not left half filled. FinishExpertBuild then clears expertBuild_ for
        // the new one.
        expertBuild_->Step(UINT64_MAX);
        FinishExpertBuild();
    }
    const size_t count = element->CountDescendants();
    // At least 1, as the progress divides by it.
    expertTotal_ = count != 0 ? count : 1;
    expertBuilt_ = 0;
    if (expertTotal_ <= expertSliceLimit_) {
        BuildExpertTree(element, parent);
        return;
    }
    NanoLogger::Instance().LogInfo("Building tree (" + std::to_string(expertTotal_) + " elements) from: ");
    SetProgress(0);
    expertBuild_ = std::make_unique<ExpertTreeBuild>(
        ui_.treeWidget_Extended, parent, element, CurrentExpertLook(), ExpertBuildProgress(0));
    // Off for the expansion of a reference. ShowExtendedView turns it on after this call when the
    // whole tree is being built.
    expertBuildLogsTime_ = false;
    expertBuildStart_ = platform::GetTickCount();
    expertSliceTimer_->start();
}

// Builds in one go, in a local build that expertBuild_ does not know of. It relies on expertTotal_
// having been set by StartExpertBuild. The log line comes when the count is still 0; a further
// call on the same count carries on from expertBuilt_.
void KVO::BuildExpertTree(NanoXML* element, QTreeWidgetItem* parent)
{
    if (element == nullptr) {
        return;
    }
    if (expertBuilt_ == 0) {
        NanoLogger::Instance().LogInfo("Building tree (" + std::to_string(expertTotal_) + " elements) from: ");
        SetProgress(0);
    }
    ExpertTreeBuild build(ui_.treeWidget_Extended, parent, element, CurrentExpertLook(),
        ExpertBuildProgress(expertBuilt_));
    build.Step(UINT64_MAX);
}

void KVO::RunExpertSlice()
{
    if (expertBuild_ == nullptr) {
        return;
    }
    // The clock is read after every 1000 elements, so a slice can run over its time by about one
    // such step.
    if (StepForOneSlice(*expertBuild_, 1000, expertSliceMs_, expertBusyCursor_)) {
        FinishExpertBuild();
    } else {
        expertSliceTimer_->start();
    }
}

void KVO::FinishExpertBuild()
{
    // Does nothing for an unfinished build; stopping one early is the task of CancelExpertBuild,
    // which logs no time.
    if (expertBuild_ == nullptr || !expertBuild_->IsDone()) {
        return;
    }
    expertSliceTimer_->stop();
    expertBuild_.reset();
    RestoreExpertCursor();
    if (expertBuildLogsTime_) {
        NanoLogger::Instance().LogInfo(
            "Expert View build time: " + std::to_string(platform::GetTickCount() - expertBuildStart_) + "ms");
    }
}

void KVO::CancelExpertBuild()
{
    // A build under way implies that the timer exists, since StartExpertBuild has started it, so
    // the timer needs no null check here.
    if (expertBuild_ == nullptr) {
        return;
    }
    expertSliceTimer_->stop();
    // Items that have joined the view stay until the tree is emptied.
    expertBuild_.reset();
    RestoreExpertCursor();
}

void KVO::RestoreExpertCursor()
{
    // The flag is set by the first slice. A build that ends before any slice has run has put no
    // cursor on the stack and must not take one off.
    if (expertBusyCursor_) {
        expertBusyCursor_ = false;
        QApplication::restoreOverrideCursor();
    }
}

void KVO::ShowAutosarView()
{
    // Files loaded since the last build change the document: the tree is
    // then emptied and built anew.
    XmlDocumentRoot* document = session_.GetDocumentRoot();
    const bool changed = document != nullptr && document->HasPendingFiles();
    // A running build counts as shown even if none of its items has joined the tree yet; coming
    // back to the tab must not start it again.
    const bool shown = ui_.treeWidget_Autosar->topLevelItemCount() != 0 || autosarBuild_ != nullptr;
    if (shown && !changed) {
        return;
    }
    // The tree is built when the parse has ended.
    if (changed && StartViewParse(document)) {
        return;
    }
    NanoXML* root = PrepareDocumentRoot();
    // Asked again after PrepareDocumentRoot, which empties the tree if it had files to parse.
    if (root != nullptr && ui_.treeWidget_Autosar->topLevelItemCount() == 0) {
        StartAutosarBuild(root);
    }
}

// Goes the same way as ShowAutosarView, and also measures the time. A tree built at once is timed
// here, a sliced one in FinishExpertBuild.
void KVO::ShowExtendedView()
{
    // Files loaded since the last build change the document: the tree is
    // then emptied and built anew.
    XmlDocumentRoot* document = session_.GetDocumentRoot();
    const bool changed = document != nullptr && document->HasPendingFiles();
    const bool shown = ui_.treeWidget_Extended->topLevelItemCount() != 0 || expertBuild_ != nullptr;
    if (shown && !changed) {
        return;
    }
    // The tree is built when the parse has ended.
    if (changed && StartViewParse(document)) {
        return;
    }
    NanoXML* root = PrepareDocumentRoot();
    if (root != nullptr && ui_.treeWidget_Extended->topLevelItemCount() == 0 && expertBuild_ == nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Stopwatch stopwatch;
        const uint32_t startTick = platform::GetTickCount();
        StartExpertBuild(root, nullptr);
        QApplication::restoreOverrideCursor();
        if (expertBuild_ != nullptr) {
            // A build in slices logs its time when its tree is in place.
            expertBuildLogsTime_ = true;
            // Moves the start back to before the elements were counted, so that the logged time
            // covers that as well.
            expertBuildStart_ = startTick;
            return;
        }
        stopwatch.Stop();
        NanoLogger::Instance().LogInfo("Expert View build time: " + stopwatch.GetElapsedText());
    }
}

void KVO::on_treeWidget_Autosar_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    NanoXML* element = GetItemElement(current);
    if (element == nullptr) {
        return;
    }
    // Cleared before the new element is read, so an element without properties leaves an empty
    // table and not the previous one's rows.
    ClearAutosarDetails();
    ui_.tableWidget_AutosarVT->hide();
    ui_.lineEdit_FileInfoAutosar->setText(TextFromBytes(xmlview::ElementSourceFilesText(element)));
    const xmlview::ElementProperties properties = xmlview::CollectElementProperties(element);
    if (properties.empty()) {
        return;
    }
    QTableWidget* table = ui_.tableWidget_Autosar;
    table->clear();
    table->setRowCount(static_cast<int>(properties.size()));
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    for (size_t i = 0; i < properties.size(); ++i) {
        table->setItem(static_cast<int>(i), 0, new QTableWidgetItem(TextFromBytes(properties[i].first)));
        table->setItem(static_cast<int>(i), 1, new QTableWidgetItem(TextFromBytes(properties[i].second)));
    }
    QTreeWidgetItem* parent = current->parent();
    // Goes by the text the parent item shows, so a change to the labels from AutosarLabel also
    // decides whether the value table appears.
    if (parent != nullptr && parent->text(0).contains(QStringLiteral("COMPUMETHODS"), Qt::CaseSensitive)) {
        ShowCompuMethodTable(current, element);
    }
}

// Makes one row for each child item, and its columns are all property names met, in the order
// first seen. If the first child has A and B and the second B and C, the columns are A, B, C and
// the second row leaves A empty.
void KVO::ShowCompuMethodTable(QTreeWidgetItem* item, NanoXML* element)
{
    if (item == nullptr || element == nullptr) {
        return;
    }
    StringList columns;
    std::vector<xmlview::ElementProperties> rows;
    for (int i = 0; i < item->childCount(); ++i) {
        rows.push_back(xmlview::CollectElementProperties(GetItemElement(item->child(i))));
        for (const auto& property : rows.back()) {
            AddUnique(columns, property.first);
        }
    }
    QTableWidget* table = ui_.tableWidget_AutosarVT;
    table->clear();
    table->setRowCount(item->childCount());
    table->setColumnCount(static_cast<int>(columns.size()));
    QStringList labels;
    for (const std::string& column : columns) {
        labels << TextFromBytes(column);
    }
    table->setHorizontalHeaderLabels(labels);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (const auto& property : rows[row]) {
            // The search finds its column because the first loop entered the names of all rows. If
            // a row has a name twice, the later value replaces the earlier.
            const auto column = std::find(columns.begin(), columns.end(), property.first) - columns.begin();
            table->setItem(static_cast<int>(row), static_cast<int>(column),
                new KvoTwItem(TextFromBytes(property.second)));
        }
    }
    // Without children the table stays hidden, as the caller has hidden it before.
    if (item->childCount() > 0) {
        table->show();
    }
}

void KVO::on_treeWidget_Autosar_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    ui_.tableWidget_Autosar->setRowCount(0);
    NanoXML* element = GetItemElement(item);
    // An item that has children was expanded before or has content of its own, so a second
    // double-click adds nothing twice. One double-click opens one reference; references inside the
    // target wait for their own, which keeps circular ones finite.
    if (element != nullptr && element->GetLink() != nullptr && item->childCount() == 0) {
        BuildAutosarTree(element->GetLink(), item);
    }
}

void KVO::on_treeWidget_Extended_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    QTableWidget* table = ui_.tableWidget_Extended;
    // Emptied before the null check, so that losing the current item also removes the attributes
    // of the last one.
    table->setRowCount(0);
    NanoXML* element = GetItemElement(current);
    if (element == nullptr) {
        return;
    }
    ui_.lineEdit_xmlLocation->setText(TextFromBytes(element->GetXPath(std::string())));
    table->setRowCount(static_cast<int>(element->GetAttributeCount()));
    ui_.lineEdit_FileInfoExtended->setText(TextFromBytes(xmlview::ElementSourceFilesText(element)));
    for (size_t i = 0; i < element->GetAttributeCount(); ++i) {
        table->setItem(static_cast<int>(i), 0, new QTableWidgetItem(TextFromBytes(element->GetAttributeName(i))));
        table->setItem(static_cast<int>(i), 1, new QTableWidgetItem(TextFromBytes(element->GetAttributeValue(i))));
    }
}

void KVO::on_treeWidget_Extended_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    ui_.tableWidget_Extended->setRowCount(0);
    NanoXML* element = GetItemElement(item);
    if (element != nullptr && element->GetLink() != nullptr && item->childCount() == 0) {
        // The target may be large and arrive in slices, so the item can still be without children
        // at a further double-click. StartExpertBuild recognises the same element and parent and
        // lets the running build go on.
        StartExpertBuild(element->GetLink(), item);
    }
}
