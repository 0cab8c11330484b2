// A PDU group of an ARXML ECU. The ECU owns it; the PDUs belong to the file
// object.
#pragma once

#include "quarvel/IArxmlPduGroup.h"

#include <string>
#include <utility>
#include <vector>

class ArxmlPdu;

class ArxmlPduGroup final : public IArxmlPduGroup {
public:
    ArxmlPduGroup() = default;
    ArxmlPduGroup(const ArxmlPduGroup&) = delete;
    ArxmlPduGroup& operator=(const ArxmlPduGroup&) = delete;
    ~ArxmlPduGroup() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    ArxmlCommunicationDirection GetCommunicationDirection() const override { return direction_; }
    const char* GetCommunicationDirectionText() const override { return directionText_.c_str(); }
    ArxmlCommunicationMode GetCommunicationMode() const override { return mode_; }
    const char* GetCommunicationModeText() const override { return modeText_.c_str(); }
    size_t GetPduCount() const override { return pdus_.size(); }
    IArxmlPdu* GetPdu(size_t index) const override;
    IArxmlPdu* FindPduByName(const char* name) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Sets the code with its text ("out", "in"; empty for Undefined).
    void SetCommunicationDirection(ArxmlCommunicationDirection direction);
    // Sets the code with its text ("normal", "measurement"; empty for Undefined).
    void SetCommunicationMode(ArxmlCommunicationMode mode);
    // Appends a non-null PDU, also one listed already; null is ignored.
    void AddPdu(ArxmlPdu* pdu);

private:
    std::string name_;
    ArxmlCommunicationDirection direction_ = ArxmlCommunicationDirection::Undefined;
    std::string directionText_;
    ArxmlCommunicationMode mode_ = ArxmlCommunicationMode::Undefined;
    std::string modeText_;
    std::vector<ArxmlPdu*> pdus_; // not owned
};
