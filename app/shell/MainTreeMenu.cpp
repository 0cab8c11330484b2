/*
 * The context menu is worked out as plain data from the request alone, so no widget is needed.
 * DiagnosticItemKindOf turns a record into the kind that goes into a request, MainTreeMenuEntries
 * builds the ordered list from it, and MainTreeMenuText gives the label of each entry. No state is
 * kept between calls.
 */
#include "MainTreeMenu.h"

DiagnosticItemKind DiagnosticItemKindOf(const TwData& record)
{
    if (record.ecu != nullptr) {
        return DiagnosticItemKind::Ecu;
    }
    if (record.functionalClass != nullptr) {
        return DiagnosticItemKind::FunctionalClass;
    }
    if (record.service != nullptr) {
        return DiagnosticItemKind::Service;
    }
    return DiagnosticItemKind::None;
}

// Example: a class hit in edit mode, not sorted by SID, in a filled tree gives EditName,
// CopyToClipboard, PasteFromClipboard, Separator, CreateEcu, CreateService, Separator, ImportFile,
// Separator, ExportAll, ExportFunctionalClass, Separator, ExpandAll, ExpandThis, CollapseAll,
// CollapseThis.
std::vector<MainTreeMenuEntry> MainTreeMenuEntries(const MainTreeMenuRequest& request)
{
    using Entry = MainTreeMenuEntry;
    // An item of kind None still counts as hit: it gets the expand and collapse entries for one
    // item, but no clipboard, rename or export entry.
    const bool onObject = request.onItem && request.kind != DiagnosticItemKind::None;
    std::vector<Entry> entries;
    if (onObject) {
        // Grouped services are copies that no save writes: nothing to rename.
        if (request.editMode && !request.sortBySid) {
            entries.push_back(Entry::EditName);
        }
        entries.insert(entries.end(), {Entry::CopyToClipboard, Entry::PasteFromClipboard});
    }
    // CreateEcu needs no item under the click, so an ECU can be added to an empty tree.
    if (request.editMode) {
        entries.insert(entries.end(), {Entry::Separator, Entry::CreateEcu});
        // Classes and services grouped by SID are made by the library, not by hand.
        if (onObject && !request.sortBySid) {
            // An ECU offers a new class; a class and a service both offer a new service.
            entries.push_back(request.kind == DiagnosticItemKind::Ecu ? Entry::CreateFunctionalClass
                                                                       : Entry::CreateService);
        }
    }
    // The import entry is offered without an action behind it.
    entries.insert(entries.end(), {Entry::Separator, Entry::ImportFile, Entry::Separator});
    if (request.treeHasItems) {
        entries.push_back(Entry::ExportAll);
    }
    if (onObject) {
        switch (request.kind) {
        case DiagnosticItemKind::Ecu: entries.push_back(Entry::ExportEcu); break;
        case DiagnosticItemKind::FunctionalClass: entries.push_back(Entry::ExportFunctionalClass); break;
        case DiagnosticItemKind::Service: entries.push_back(Entry::ExportService); break;
        // Not reached, because onObject excludes None; the case keeps the switch complete over the
        // enum.
        case DiagnosticItemKind::None: break;
        }
    }
    entries.insert(entries.end(), {Entry::Separator, Entry::ExpandAll});
    if (request.onItem) {
        entries.push_back(Entry::ExpandThis);
    }
    entries.push_back(Entry::CollapseAll);
    if (request.onItem) {
        entries.push_back(Entry::CollapseThis);
    }
    return entries;
}

const char* MainTreeMenuText(MainTreeMenuEntry entry)
{
    switch (entry) {
    case MainTreeMenuEntry::Separator: return "";
    case MainTreeMenuEntry::EditName: return "Edit name";
    case MainTreeMenuEntry::CopyToClipboard: return "Copy to clipboard";
    case MainTreeMenuEntry::PasteFromClipboard: return "Paste from clipboard";
    case MainTreeMenuEntry::CreateEcu: return "Create New Ecu";
    case MainTreeMenuEntry::CreateFunctionalClass: return "Create New Function Class ";
    case MainTreeMenuEntry::CreateService: return "Create New Service";
    case MainTreeMenuEntry::ImportFile: return "Import Entire File (xZEL)";
    case MainTreeMenuEntry::ExportAll: return "Export All (xZEL)";
    case MainTreeMenuEntry::ExportEcu: return "Export selected ECU (xZEL)";
    case MainTreeMenuEntry::ExportFunctionalClass: return "Export selected functional class (xZEL)";
    case MainTreeMenuEntry::ExportService: return "Export selected UDS Service (xZEL)";
    case MainTreeMenuEntry::ExpandAll: return "Expand All";
    case MainTreeMenuEntry::ExpandThis: return "Expand this";
    case MainTreeMenuEntry::CollapseAll: return "Colapse All";
    case MainTreeMenuEntry::CollapseThis: return "Colapse this";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new entry has no text.
    return "";
}
