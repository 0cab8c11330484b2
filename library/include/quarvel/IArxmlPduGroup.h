// A PDU group of an ECU: its direction and mode and the PDUs it lists (not
// owned).
#pragma once

#include "quarvel/ArxmlTypes.h"

#include <cstddef>

class IArxmlPdu;

class IArxmlPduGroup {
public:
    virtual ~IArxmlPduGroup() = default;

    // Texts and list emptied, direction and mode Undefined.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual ArxmlCommunicationDirection GetCommunicationDirection() const = 0;
    // "out", "in" or empty.
    virtual const char* GetCommunicationDirectionText() const = 0;
    virtual ArxmlCommunicationMode GetCommunicationMode() const = 0;
    // "normal", "measurement" or empty.
    virtual const char* GetCommunicationModeText() const = 0;
    virtual size_t GetPduCount() const = 0;
    // PDU at index; null when out of range.
    virtual IArxmlPdu* GetPdu(size_t index) const = 0;
    // First PDU of exactly that name; null when none.
    virtual IArxmlPdu* FindPduByName(const char* name) const = 0;
};
