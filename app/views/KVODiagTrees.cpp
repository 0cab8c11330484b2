// The first two tabs: the diagnostic tree (ECUs, functional classes and
// services) and the trouble-code tree, and the rebuild of every view after
// the model changed. The rows come from DiagTreeRows; this file places them.
#include "KVO.h"

#include "LibraryText.h"
#include "views/DiagNameUniqueness.h"

#include "quarvel/IDTC.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/INetConfig.h"

#include "util/Platform.h"
#include "util/Stopwatch.h"

#include <QProgressBar>

namespace {

// The shortest time between two repaints of the window during a build.
constexpr uint32_t ProgressPaintIntervalMs = 100;

// The library's byte-order code of the "ByteOrder" setting: 1 high-low
// (Motorola) for 0, 2 low-high (Intel) otherwise.
uint32_t LibraryByteOrder(int32_t setting)
{
    return setting != 0 ? 2 : 1;
}

} // namespace

void KVO::RebuildViews()
{
    NanoLogger& logger = NanoLogger::Instance();
    IDiagnoseLib* library = GetDiagnoseLib();
    if (library == nullptr) {
        logger.LogError("ERROR: DiagnoseLib.dll is required!");
        return;
    }
    library->SortParams();
    // Renaming keeps every object the trees point at; the trees are rebuilt next.
    DiagNameUniqueness::MakeModelNamesUnique(library);

    Stopwatch stopwatch;
    BuildUdsMainTree(false);
    BuildDtcTree();
    stopwatch.Stop();
    logger.LogInfo("UDS View build time: " + stopwatch.GetElapsedText());

    stopwatch.Start();
    ClearExtendedTree();
    stopwatch.Stop();
    if (ui_.tabWidget->currentIndex() == TabExtended) {
        logger.LogInfo("Expert View build time: " + stopwatch.GetElapsedText());
    }

    if (GetNetConfig() != nullptr) {
        stopwatch.Start();
        BuildNetworkTree();
        stopwatch.Stop();
        logger.LogInfo("NetConfig View build time: " + stopwatch.GetElapsedText());
    }
}

void KVO::ClearUdsTrees()
{
    // An open edit ends before its item goes; clearing a tree would commit it.
    DropMainEdit();
    DropParamEdit();
    ClearFindResults();
    ShowUdsFunction(nullptr);
    ui_.treeWidget_Main->clear();
    mainTreeRecords_.clear();
}

void KVO::BuildUdsMainTree(bool expand)
{
    // Regrouping deletes the grouped classes the items point at, so nothing
    // may refer to them any more.
    ClearUdsTrees();
    IDiagnoseLib* library = GetDiagnoseLib();
    if (library == nullptr) {
        return;
    }
    library->SetGroupingAndByteOrder(settings_.ServiceSortingSID, LibraryByteOrder(settings_.ByteOrder));

    QTreeWidget* tree = ui_.treeWidget_Main;
    const size_t ecuCount = library->GetEcuCount();
    for (size_t e = 0; e < ecuCount; ++e) {
        IECU* ecu = library->GetEcu(e);
        if (ecu == nullptr) {
            continue;
        }
        const DiagTreeRow row = DiagTreeRows::EcuRow(ecu);
        QTreeWidgetItem* ecuItem = AddTopLevelItemWithTwData(tree, row.record, row.text, row.iconKey, expand);
        AddFunctionalClassItems(ecuItem, ecu, expand);
        ShowBuildProgress(e + 1, ecuCount);
    }
}

void KVO::AddFunctionalClassItems(QTreeWidgetItem* ecuItem, IECU* ecu, bool expand)
{
    if (ecuItem == nullptr) {
        return;
    }
    const DiagTreeRows rows(settings_.ShowServiceIDs, settings_.ValuesInHex);
    // parents[d] is the item that rows of depth d go under.
    std::vector<QTreeWidgetItem*> parents{ecuItem};
    for (const DiagTreeRow& row : rows.FunctionalClassRows(ecu)) {
        if (row.depth >= parents.size()) {
            continue;
        }
        QTreeWidgetItem* item = AddChildItemWithTwData(parents[row.depth], row.record, row.text, row.iconKey, expand);
        parents.resize(row.depth + 1);
        parents.push_back(item);
    }
}

void KVO::BuildDtcTree()
{
    ClearFindResults();
    QTreeWidget* tree = ui_.treeWidget_DTCS;
    tree->clear();
    IDiagnoseLib* library = GetDiagnoseLib();
    if (library == nullptr) {
        return;
    }
    // Sorted once at the end instead of at every item placed.
    const bool sorting = tree->isSortingEnabled();
    tree->setSortingEnabled(false);

    NanoLogger& logger = NanoLogger::Instance();
    const DiagTreeRows rows(settings_.ShowServiceIDs, settings_.ValuesInHex);
    const size_t ecuCount = library->GetEcuCount();
    for (size_t e = 0; e < ecuCount; ++e) {
        IECU* ecu = library->GetEcu(e);
        if (ecu == nullptr) {
            continue;
        }
        const std::string text = GetEcuItemText(ecu);
        QTreeWidgetItem* ecuItem = AddTopLevelItem(tree, text, "ecu", true);
        const size_t codeCount = ecu->GetDTCCount();
        logger.LogInfo(text + " DTCS: " + std::to_string(codeCount));
        for (size_t c = 0; c < codeCount; ++c) {
            bool headerGrew = false;
            const std::vector<std::string> cells = rows.DtcCells(ecu->GetDTC(c), dtcHeader_, headerGrew);
            if (cells.empty()) {
                continue;
            }
            if (headerGrew) {
                ApplyDtcHeaderLabels();
            }
            QTreeWidgetItem* item = AddChildItem(ecuItem, cells.front(), std::string(), false);
            for (size_t column = 1; column < cells.size(); ++column) {
                if (!cells[column].empty()) {
                    item->setText(static_cast<int>(column), TextFromBytes(cells[column]));
                }
            }
        }
        ShowBuildProgress(e + 1, ecuCount);
    }
    tree->setSortingEnabled(sorting);
}

void KVO::ApplyDtcHeaderLabels()
{
    QStringList labels;
    for (const std::string& label : dtcHeader_.Labels()) {
        // A label that is no UTF-8 cannot be a translation's source text.
        labels << (IsValidUtf8(label) ? tr(label.c_str(), "EN") : TextFromBytes(label));
    }
    ui_.treeWidget_DTCS->setHeaderLabels(labels);
}

void KVO::ShowBuildProgress(size_t done, size_t total)
{
    if (progressBar_ == nullptr || total == 0) {
        return;
    }
    const uint32_t now = platform::GetTickCount();
    if (done < total && now - lastProgressPaint_ < ProgressPaintIntervalMs) {
        return;
    }
    lastProgressPaint_ = now;
    SetProgress(static_cast<int>(done * 100 / total));
    RepaintNow();
}

std::string KVO::GetEcuItemText(IECU* ecu) const
{
    return DiagTreeRows::EcuItemText(ecu);
}

std::string KVO::GetServiceItemText(IUDSService* service) const
{
    return DiagTreeRows(settings_.ShowServiceIDs, settings_.ValuesInHex).ServiceItemText(service);
}

bool KVO::MakeEcuNameUnique(IECU* ecu, const std::string& baseName, uint32_t counter)
{
    return DiagNameUniqueness::MakeEcuNameUnique(GetDiagnoseLib(), ecu, baseName, counter);
}

bool KVO::MakeFunctionalClassNameUnique(IECU* ecu, IFunctionalClass* functionalClass, const std::string& baseName,
                                        uint32_t counter)
{
    return GetDiagnoseLib() != nullptr &&
           DiagNameUniqueness::MakeFunctionalClassNameUnique(ecu, functionalClass, baseName, counter);
}

bool KVO::MakeServiceNameUnique(IFunctionalClass* functionalClass, IUDSService* service, const std::string& baseName,
                                uint32_t counter)
{
    return GetDiagnoseLib() != nullptr &&
           DiagNameUniqueness::MakeServiceNameUnique(functionalClass, service, baseName, counter);
}

bool KVO::MakeParamNameUnique(IUDSFunction* function, IParam* param, const std::string& baseName, uint32_t counter)
{
    return GetDiagnoseLib() != nullptr && DiagNameUniqueness::MakeParamNameUnique(function, param, baseName, counter);
}

bool KVO::MakeChildParamNameUnique(IParam* parent, IParam* param, const std::string& baseName, uint32_t counter)
{
    return GetDiagnoseLib() != nullptr &&
           DiagNameUniqueness::MakeChildParamNameUnique(parent, param, baseName, counter);
}

bool KVO::MakeVTabTextUnique(IParam* param, IVTabValue* entry, const std::string& baseText, uint32_t counter)
{
    return GetDiagnoseLib() != nullptr && DiagNameUniqueness::MakeVTabTextUnique(param, entry, baseText, counter);
}
