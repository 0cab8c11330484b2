/*
 * Turns the diagnostic model into plain rows and cells for the trees. UdsMainTreeRows builds on
 * EcuRow and FunctionalClassRows and returns a flat list in which order and depth together give
 * the nesting. Trouble codes take another path: DtcCells fills one text per column and asks a
 * DtcHeaderLabels where each status flag goes. That header is state shared between calls, so the
 * codes of one tree need the same object, or their columns would not match.
 */
#include "DiagTreeRows.h"

#include "quarvel/IDTC.h"
#include "quarvel/IDTCStatusFlag.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "quarvel/IUDSService.h"

#include "util/TextUtil.h"

#include <utility>

namespace {

// The columns of a trouble code before those of its status flags.
enum DtcColumn : size_t { DtcName, DtcNumber, DtcDisplay, DtcLevel, DtcDescription, DtcBaseColumns };

// Must keep the order of DtcColumn: DtcCells addresses cells by the enum value, while the header
// takes its columns from the positions here.
const char* const DtcBaseLabels[DtcBaseColumns] = {"Name", "DTC", "Display", "Level", "Description"};

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

// Fills the empty list with the base labels, so that they take columns 0 to 4 and the first new
// flag name gets column 5.
DtcHeaderLabels::DtcHeaderLabels()
{
    for (const char* label : DtcBaseLabels) {
        bool added = false;
        ColumnOf(label, added);
    }
}

size_t DtcHeaderLabels::ColumnOf(const std::string& name, bool& added)
{
    // The size before the insertion is the index that push_back fills next, which keeps map and
    // list in step. For a known name try_emplace changes nothing and the stored column is
    // returned.
    const auto [found, inserted] = columns_.try_emplace(name, labels_.size());
    added = inserted;
    if (inserted) {
        labels_.push_back(name);
    }
    return found->second;
}

DiagTreeRows::DiagTreeRows(bool showServiceIds, bool valuesInHex)
    : showServiceIds_(showServiceIds), valuesInHex_(valuesInHex)
{
}

std::string DiagTreeRows::EcuItemText(const IECU* ecu)
{
    if (ecu == nullptr) {
        return std::string();
    }
    std::string text = Text(ecu->GetName());
    const std::string variant = Text(ecu->GetVariantName());
    if (ecu->IsBaseVariant()) {
        text += " (Base variant)";
    } else if (!variant.empty()) {
        text += " - " + variant;
    }
    return text;
}

std::string DiagTreeRows::ServiceItemText(IUDSService* service) const
{
    if (service == nullptr) {
        return std::string();
    }
    const uint8_t serviceId = service->GetServiceId();
    std::string text = showServiceIds_ && serviceId != 0 ? ByteToHex(serviceId) + " " : std::string();
    return text + Text(service->GetName());
}

DiagTreeRow DiagTreeRows::EcuRow(IECU* ecu)
{
    DiagTreeRow row{0, EcuItemText(ecu), "ecu", {}};
    row.record.ecu = ecu;
    return row;
}

std::vector<DiagTreeRow> DiagTreeRows::FunctionalClassRows(IECU* ecu) const
{
    std::vector<DiagTreeRow> rows;
    if (ecu == nullptr) {
        return rows;
    }
    const size_t classCount = ecu->GetFunctionalClassCount();
    for (size_t c = 0; c < classCount; ++c) {
        IFunctionalClass* functionalClass = ecu->GetFunctionalClass(c);
        if (functionalClass == nullptr) {
            continue;
        }
        DiagTreeRow classRow{0, Text(functionalClass->GetName()), "fc", {}};
        classRow.record.functionalClass = functionalClass;
        rows.push_back(std::move(classRow));
        const size_t serviceCount = functionalClass->GetServiceCount();
        for (size_t s = 0; s < serviceCount; ++s) {
            IUDSService* service = functionalClass->GetService(s);
            if (service == nullptr) {
                continue;
            }
            DiagTreeRow serviceRow{1, ServiceItemText(service), "uds", {}};
            serviceRow.record.service = service;
            rows.push_back(std::move(serviceRow));
        }
    }
    return rows;
}

std::vector<DiagTreeRow> DiagTreeRows::UdsMainTreeRows(IDiagnoseLib* library) const
{
    std::vector<DiagTreeRow> rows;
    if (library == nullptr) {
        return rows;
    }
    const size_t ecuCount = library->GetEcuCount();
    for (size_t e = 0; e < ecuCount; ++e) {
        IECU* ecu = library->GetEcu(e);
        // A null ECU still gets a row, with empty text and a null record, but no children, as
        // FunctionalClassRows returns nothing for it.
        rows.push_back(EcuRow(ecu));
        for (DiagTreeRow& row : FunctionalClassRows(ecu)) {
            // Classes move from depth 0 to 1 and services from 1 to 2, which puts them below the
            // ECU row just added.
            ++row.depth;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::string DiagTreeRows::TroubleCodeText(uint32_t code) const
{
    return valuesInHex_ ? ToHexByteText(code) : std::to_string(code);
}

std::vector<std::string> DiagTreeRows::DtcCells(IDTC* code, DtcHeaderLabels& header, bool& headerGrew) const
{
    headerGrew = false;
    std::vector<std::string> cells;
    if (code == nullptr) {
        return cells;
    }
    cells.resize(DtcBaseColumns);
    cells[DtcName] = Text(code->GetName());
    cells[DtcNumber] = TroubleCodeText(code->GetTroubleCode());
    cells[DtcDisplay] = Text(code->GetDisplayTroubleCode());
    cells[DtcLevel] = std::to_string(code->GetLevel());
    cells[DtcDescription] = Text(code->GetText());
    const size_t flagCount = code->GetStatusFlagCount();
    for (size_t f = 0; f < flagCount; ++f) {
        const IDTCStatusFlag* flag = code->GetStatusFlag(f);
        if (flag == nullptr) {
            continue;
        }
        bool added = false;
        const size_t column = header.ColumnOf(Text(flag->GetName()), added);
        // Stays true once set, so that a known flag after a new one does not hide that the header
        // grew.
        headerGrew = headerGrew || added;
        // Grows only as far as this flag needs: with 5 cells and a flag in column 7 the size
        // becomes 8, and columns 5 and 6 stay empty. A flag in a lower column finds its cell
        // already there.
        if (column >= cells.size()) {
            cells.resize(column + 1);
        }
        cells[column] = Text(flag->GetDescription());
    }
    return cells;
}
