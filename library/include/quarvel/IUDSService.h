// One UDS service: its requests, positive and negative responses (each an
// IUDSFunction) and the diagnostic sessions it is allowed in. The diagnostic
// library owns it.
#pragma once

#include <cstddef>
#include <cstdint>

class IUDSFunction;

class IUDSService {
public:
    virtual ~IUDSService() = default;

    virtual const char* GetName() const = 0;
    virtual const char* GetLongName() const = 0;
    // The service's kind as written by the source file.
    virtual const char* GetType() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual const char* GetQualifier() const = 0;
    // Security access levels as read, unparsed.
    virtual const char* GetSecurityExecLevels() const = 0;
    virtual bool IsMandatory() const = 0;
    virtual bool IsActive() const = 0;
    // The service identifier (first byte of its requests); 0 when unknown.
    virtual uint8_t GetServiceId() = 0;
    virtual size_t GetRequestCount() const = 0;
    // Message at index of its list; null when out of range.
    virtual IUDSFunction* GetRequest(size_t index) const = 0;
    virtual size_t GetPositiveResponseCount() const = 0;
    virtual IUDSFunction* GetPositiveResponse(size_t index) const = 0;
    virtual size_t GetNegativeResponseCount() const = 0;
    virtual IUDSFunction* GetNegativeResponse(size_t index) const = 0;
    // Session id at index; 255 when out of range.
    virtual uint8_t GetAllowedSession(size_t index) const = 0;
    virtual size_t GetAllowedSessionCount() const = 0;
    // True when the id is in the session list.
    virtual bool IsSessionAllowed(uint8_t sessionId) const = 0;
    virtual const char* GetXmlLocation() const = 0;
    virtual void SetName(const char* name) = 0;
};
