// One special-data entry of a trouble code (ODX and DiagnoseLib "SDG" > "SD").
#pragma once

#include "quarvel/IDTCStatusFlag.h"

#include <memory>
#include <string>

class NanoXML;

class CDTCStatusFlag final : public IDTCStatusFlag {
public:
    // Both texts empty.
    CDTCStatusFlag() = default;
    CDTCStatusFlag(const CDTCStatusFlag&) = default;
    CDTCStatusFlag& operator=(const CDTCStatusFlag&) = delete;
    ~CDTCStatusFlag() override = default;

    const char* GetName() const override { return name.c_str(); }
    const char* GetDescription() const override { return description.c_str(); }

    // A new "SD" element; the caller owns it.
    std::unique_ptr<NanoXML> WriteXml() const;
    // Reads an "SD" element; false, and nothing changed, for null or another name.
    bool ReadXml(const NanoXML* element);
    // Reads an ODX "SD": name from its "SI", description from its text;
    // false, and nothing changed, without an "SI" text.
    bool ReadOdxSd(const NanoXML* element);

    // Fields the readers fill directly.
    std::string name;
    std::string description;
};
