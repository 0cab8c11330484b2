// The rows of the diagnostic trees, made from the model's interfaces without
// any widget: what each item shows (the library's bytes), its icon key and
// the record behind it. The window only places the rows as tree items.
#pragma once

#include "views/TwData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class IDTC;
class IDiagnoseLib;
class IECU;
class IUDSService;

// One item of the main diagnostic tree.
struct DiagTreeRow {
    // 0 for a row placed under the given parent, 1 for a child of the last
    // row of depth 0 before it, and so on.
    uint32_t depth = 0;
    std::string text; // library bytes
    std::string iconKey;
    TwData record;
};

// The header labels of the trouble-code tree: "Name", "DTC", "Display",
// "Level", "Description", then each status-flag name met, in the order met.
// The list only grows.
class DtcHeaderLabels {
public:
    DtcHeaderLabels();

    // The column of the first label equal to name (whole texts compared);
    // a name not listed yet is appended, and added set.
    size_t ColumnOf(const std::string& name, bool& added);

    const std::vector<std::string>& Labels() const { return labels_; }

private:
    std::vector<std::string> labels_;
    std::unordered_map<std::string, size_t> columns_; // the first column of each label
};

class DiagTreeRows {
public:
    // The display settings the texts follow.
    DiagTreeRows(bool showServiceIds, bool valuesInHex);

    // The ECU's name, then " (Base variant)" for a base variant, else " - "
    // and the variant name when it has one; empty for null.
    static std::string EcuItemText(const IECU* ecu);

    // "%02X " + " " + the name when service ids are shown and the id is not
    // 0, else the name alone; empty for null.
    std::string ServiceItemText(IUDSService* service) const;

    // The top-level row of an ECU: icon "ecu", the ECU as record.
    static DiagTreeRow EcuRow(IECU* ecu);

    // The functional classes of one ECU at depth 0 (icon "fc"), each followed
    // by its services at depth 1 (icon "uds"), in the library's order; null
    // classes and services get no row.
    std::vector<DiagTreeRow> FunctionalClassRows(IECU* ecu) const;

    // The whole main tree: every ECU at depth 0 with its classes and services
    // one level deeper; empty for a null library.
    std::vector<DiagTreeRow> UdsMainTreeRows(IDiagnoseLib* library) const;

    // A trouble code's number: "0x" and at least two upper-case hex digits
    // with values in hex, else decimal.
    std::string TroubleCodeText(uint32_t code) const;

    // The texts of a trouble code's item by column: name, number, display
    // text, level, text, then each status flag's description in the column
    // of its name, which header gains when it is new (headerGrew set); the
    // columns in between stay empty. Empty for null.
    std::vector<std::string> DtcCells(IDTC* code, DtcHeaderLabels& header, bool& headerGrew) const;

private:
    bool showServiceIds_;
    bool valuesInHex_;
};
