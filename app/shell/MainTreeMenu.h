// The entries of the diagnostic tree's context menu, decided without a
// window: which entries a right click offers depends only on the item that
// was hit, whether the tree holds anything and the edit and sorting modes.
#pragma once

#include "views/TwData.h"

#include <vector>

// The kinds of diagnostic-tree items that the menu tells apart.
enum class DiagnosticItemKind { None, Ecu, FunctionalClass, Service };

// The kind of an item by its record (an ECU before a class before a service).
DiagnosticItemKind DiagnosticItemKindOf(const TwData& record);

enum class MainTreeMenuEntry {
    Separator,
    EditName,
    CopyToClipboard,
    PasteFromClipboard,
    CreateEcu,
    CreateFunctionalClass,
    CreateService,
    ImportFile,
    ExportAll,
    ExportEcu,
    ExportFunctionalClass,
    ExportService,
    ExpandAll,
    ExpandThis,
    CollapseAll,
    CollapseThis,
};

// What a right click on the diagnostic tree hit and in which modes.
struct MainTreeMenuRequest {
    bool onItem = false;                               // the click hit an item
    DiagnosticItemKind kind = DiagnosticItemKind::None; // the kind of that item
    bool treeHasItems = false;
    bool editMode = false;
    bool sortBySid = false;
};

// The menu's entries in order, separators included.
std::vector<MainTreeMenuEntry> MainTreeMenuEntries(const MainTreeMenuRequest& request);

// The text an entry shows (empty for a separator).
const char* MainTreeMenuText(MainTreeMenuEntry entry);
