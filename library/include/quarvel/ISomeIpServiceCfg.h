// One SOME/IP service instance: identifiers, versions, role, service-discovery timing, and its field deployments, event groups, structures and socket-adapter configurations (all owned).
#pragma once

#include "quarvel/SomeIpTypes.h"

#include <cstddef>
#include <cstdint>

class IEventGroup;
class IFieldDeployment;
class ISomeIpSoAdCfg;
class IStructDatatype;

class ISomeIpServiceCfg {
public:
    virtual ~ISomeIpServiceCfg() = default;

    // Deletes the four lists' elements; name, role, numbers and generated texts stay.
    virtual void Clear() = 0;
    virtual SomeIpServiceRole GetRole() const = 0;
    // "undefined", "required", "provided" or empty.
    virtual const char* GetRoleText() const = 0;
    virtual const char* GetName() const = 0;
    virtual uint16_t GetServiceInstanceId() const = 0;
    virtual uint16_t GetServiceInterfaceId() const = 0;
    virtual uint8_t GetMajorVersion() const = 0;
    virtual uint32_t GetMinorVersion() const = 0;
    virtual uint32_t GetTimeToLive() const = 0;
    virtual double GetInitialDelayMax() const = 0;
    virtual double GetInitialDelayMin() const = 0;
    virtual double GetInitialRepetitionsBaseDelay() const = 0;
    virtual uint32_t GetInitialRepetitionsMax() const = 0;
    virtual double GetCyclicDelay() const = 0;
    virtual double GetRequestResponseDelayMin() const = 0;
    virtual double GetRequestResponseDelayMax() const = 0;
    // GetRole() is Required.
    virtual bool IsRequired() const = 0;
    // GetRole() is Provided.
    virtual bool IsProvided() const = 0;
    virtual size_t GetFieldDeploymentCount() const = 0;
    virtual IFieldDeployment* GetFieldDeployment(size_t index) const = 0;
    virtual size_t GetEventGroupCount() const = 0;
    virtual IEventGroup* GetEventGroup(size_t index) const = 0;
    virtual size_t GetStructCount() const = 0;
    virtual IStructDatatype* GetStruct(size_t index) const = 0;
    virtual IStructDatatype* FindStructByName(const char* name) const = 0;
    virtual size_t GetSoAdConfigCount() const = 0;
    virtual ISomeIpSoAdCfg* GetSoAdConfig(size_t index) const = 0;
    // Field deployments that have a notifier.
    virtual size_t GetNotifierFieldCount() const = 0;
    // The compatibility defines of the generated declarations; valid until the next call.
    virtual const char* GetCompatibilityDefines() = 0;
    // The C++ declarations of the service's structures; valid until the next call.
    virtual const char* GetStructDeclarations() = 0;
};
