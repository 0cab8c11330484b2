// One message of a UDS service (a request, a positive or a negative
// response): an ordered list of parameters that encodes to the message bytes.
// The diagnostic library owns it.
#pragma once

#include <cstddef>

class IParam;

class IUDSFunction {
public:
    virtual ~IUDSFunction() = default;

    virtual const char* GetType() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual const char* GetQualifier() const = 0;
    // Top-level parameters in message order.
    virtual size_t GetParamCount() const = 0;
    // Parameter at index; null when out of range.
    virtual IParam* GetParam(size_t index) const = 0;
    // First parameter whose name equals the text exactly; null when none.
    virtual IParam* FindParamByName(const char* name) const = 0;
    // The message length in bytes; with a buffer of size bytes also writes
    // the encoded message into it. With no buffer and size 0 only measures.
    // 0, and nothing written, for a message whose bytes would pass 1,048,576,
    // that would take more steps than an encoding takes, or whose count
    // codes no number of items its field may send.
    virtual size_t Encode(unsigned char* buffer, size_t size) = 0;
    virtual const char* GetXmlLocation() const = 0;
};
