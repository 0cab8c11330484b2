// The SOME/IP service database: SOME/IP service descriptions read from ARXML.
#pragma once

#include <cstddef>

class ICluster;
class IEcu;
class ITzoConfig;

class IArxmlDatabase {
public:
    virtual ~IArxmlDatabase() = default;

    // "1.51".
    virtual const char* GetVersion() const = 0;
    // The library's build date, "Jun  1 2022".
    virtual const char* GetBuildDate() const = 0;
    // Empties the database and starts a new reader context.
    virtual void Clear() = 0;
    virtual const char* GetLog() const = 0;
    // Reads count ARXML files into the database; false when one cannot be
    // read or parsed whole, which then adds nothing. Files loaded over
    // several calls give what one call with all of them gives.
    virtual bool Load(const char* const* paths, size_t count) = 0;
    virtual size_t GetLoadedFileCount() const = 0;
    // Path at index; null when out of range.
    virtual const char* GetLoadedFileName(size_t index) const = 0;
    virtual size_t GetEcuCount() const = 0;
    virtual IEcu* GetEcu(size_t index) const = 0;
    virtual IEcu* FindEcuByName(const char* name) const = 0;
    // Ethernet topology; null when none was read.
    virtual ICluster* GetCluster() const = 0;
    virtual ITzoConfig* GetTzoConfig() const = 0;
    // Always 0.
    virtual size_t GetExtraItemCount() const = 0;
    // Always null.
    virtual void* GetExtraItem(size_t index) const = 0;
};
