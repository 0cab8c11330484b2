// An ECU of the SOME/IP service database: its SOME/IP services and its PDU groups, both owned.
#pragma once

#include <cstddef>
#include <cstdint>

class INode;
class IPdu;
class ISignal;
class ISomeIpServiceCfg;

class IEcu {
public:
    virtual ~IEcu() = default;

    // Name emptied, services and PDU groups deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetServiceCount() const = 0;
    // Service at index; null when out of range.
    virtual ISomeIpServiceCfg* GetService(size_t index) const = 0;
    // First service of exactly that name; null when none.
    virtual ISomeIpServiceCfg* FindServiceByName(const char* name) const = 0;
    virtual size_t GetPduGroupCount() const = 0;
    virtual INode* GetPduGroup(size_t index) const = 0;
    virtual INode* FindPduGroupByName(const char* name) const = 0;
    // The first PDU of that name in the last group that holds one; null when none.
    virtual IPdu* FindPduByName(const char* name) const = 0;
    // The first signal of that system-signal name in the last PDU that holds one; null when none.
    virtual ISignal* FindSignalByName(const char* name) const = 0;
};
