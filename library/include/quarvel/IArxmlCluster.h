// A communication cluster (bus) of an AUTOSAR system description with the
// ECUs connected to it and the PDUs triggered on its channels. The cluster
// owns its ECUs; the PDUs belong to the file object.
#pragma once

#include "quarvel/ArxmlTypes.h"

#include <cstddef>
#include <cstdint>

class IArxmlEcu;
class IArxmlPdu;

class IArxmlCluster {
public:
    virtual ~IArxmlCluster() = default;

    // Empties texts and lists (ECUs destroyed), type Undefined, baud rates 0.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual ArxmlClusterType GetClusterType() const = 0;
    // Baud rate in bit/s as written in the file.
    virtual uint64_t GetBaudrate() const = 0;
    // CAN FD baud rate in bit/s; 0 when absent.
    virtual uint64_t GetCanFdBaudrate() const = 0;
    virtual const char* GetProtocolName() const = 0;
    virtual const char* GetProtocolVersion() const = 0;

    virtual size_t GetEcuCount() const = 0;
    // ECU at index; null when out of range.
    virtual IArxmlEcu* GetEcu(size_t index) const = 0;
    // First ECU of exactly that name; null when none.
    virtual IArxmlEcu* FindEcuByName(const char* name) const = 0;
    virtual size_t GetPduCount() const = 0;
    virtual IArxmlPdu* GetPdu(size_t index) const = 0;
    virtual IArxmlPdu* FindPduByName(const char* name) const = 0;
};
