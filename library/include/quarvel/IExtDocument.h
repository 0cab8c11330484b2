// A document carried inside a CANdela file. The diagnostic library owns it.
#pragma once

#include <cstddef>

class IExtDocument {
public:
    virtual ~IExtDocument() = default;

    virtual const char* GetFileName() const = 0;
    virtual bool IsJobFile() const = 0;
    virtual const char* GetCreationDateTime() const = 0;
    virtual const char* GetChangedDateTime() const = 0;
    virtual const char* GetSyntax() const = 0;
    virtual const char* GetVersion() const = 0;
    virtual const char* GetUsage() const = 0;
    virtual size_t GetContentLength() const = 0;
    // The content bytes; null when there is none.
    virtual const unsigned char* GetContent() const = 0;
    virtual const char* GetId() const = 0;
};
