// One diagnostic trouble code of an ECU with its special-data entries.
#pragma once

#include "diag/CDTCStatusFlag.h"
#include "quarvel/IDTC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NanoXML;

class CDTC final : public IDTC {
public:
    // Every text empty, code and level 0, no entries.
    CDTC() = default;
    CDTC(const CDTC&) = delete;
    CDTC& operator=(const CDTC&) = delete;
    ~CDTC() override = default;

    const char* GetName() const override { return name.c_str(); }
    uint32_t GetTroubleCode() const override { return troubleCode; }
    const char* GetDisplayTroubleCode() const override { return displayTroubleCode.c_str(); }
    const char* GetText() const override { return text.c_str(); }
    uint8_t GetLevel() const override { return level; }
    size_t GetStatusFlagCount() const override { return statusFlags_.size(); }
    IDTCStatusFlag* GetStatusFlag(size_t index) const override;

    // Appends an entry; null is ignored.
    void AddStatusFlag(std::unique_ptr<CDTCStatusFlag> flag);
    const std::vector<std::unique_ptr<CDTCStatusFlag>>& GetStatusFlags() const { return statusFlags_; }

    // A new "DTC" element with "SDG" and its "SD" entries; the caller owns it.
    std::unique_ptr<NanoXML> WriteXml() const;
    // Reads a "DTC" element and appends its special data (not emptied
    // first); false, and nothing changed, for null or another name.
    bool ReadXml(const NanoXML* element);
    // Reads an ODX "DTC" element with its special data (odx/OdxDtcReader.cpp);
    // true when it is a "DTC" with a "SHORT-NAME" child.
    bool ReadOdxDtc(const NanoXML* element);

    // Fields the readers fill directly.
    std::string name;
    std::string text;
    std::string displayTroubleCode;
    uint32_t troubleCode = 0;
    uint8_t level = 0;

private:
    std::vector<std::unique_ptr<CDTCStatusFlag>> statusFlags_;
};
