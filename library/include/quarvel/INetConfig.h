// The generic network container: loads network files by path, keeps the DBC
// and LDF file objects it read and the generic databases made from them.
#pragma once

#include "quarvel/NetTypes.h"

#include <cstddef>

class INetConfigDbcFile;
class INetConfigLdfFile;
class INetDataBase;
class INetFile;
class INetFrameDiagnostic;

class INetConfig {
public:
    virtual ~INetConfig() = default;

    // Destroys every database and kept file; empties the log.
    virtual void Clear() = 0;
    // Log text of the file object of the last load; empty before any load.
    virtual const char* GetLog() const = 0;

    // Each load appends the databases of a file read successfully. DBC and LDF
    // file objects are kept, failed ones too; narrow paths are bytes, wide
    // paths carry one byte per unit (sign-extended).
    virtual NetLoadResult LoadLdf(const wchar_t* path) = 0;
    virtual NetLoadResult LoadLdf(const char* path) = 0;
    virtual NetLoadResult LoadDbc(const wchar_t* path) = 0;
    virtual NetLoadResult LoadDbc(const char* path) = 0;
    virtual NetLoadResult LoadArxml(const wchar_t* path) = 0;
    virtual NetLoadResult LoadArxml(const char* path) = 0;
    // Always NetLoadResult::NotSupported.
    virtual NetLoadResult LoadOtherFormat(const wchar_t* path) = 0;
    virtual NetLoadResult LoadOtherFormat(const char* path) = 0;

    // Kept file object at index (failed loads included); null when out of range.
    virtual INetFile* GetFile(size_t index) const = 0;
    // Number of kept DBC file objects, failed loads included.
    virtual size_t GetDbcFileCount() const = 0;
    // First kept DBC file object whose load succeeded; null when none.
    virtual INetConfigDbcFile* GetDbcFile() const = 0;
    // Always null.
    virtual INetConfigDbcFile* GetCurrentDbcFile() const = 0;
    virtual size_t GetLdfFileCount() const = 0;
    virtual INetConfigLdfFile* GetLdfFile() const = 0;
    // Always null.
    virtual INetConfigLdfFile* GetCurrentLdfFile() const = 0;

    // Writes the LIN database at index as LDF text; false with a log line when
    // there is none, saving is not allowed or the writer fails.
    virtual bool SaveDataBaseAsLdf(const char* path, size_t index) = 0;
    // Writes the CAN database at index as DBC text; as SaveDataBaseAsLdf.
    virtual bool SaveDataBaseAsDbc(const char* path, size_t index) = 0;
    // Text dump of the last database in its DBC or LDF form; empty when none.
    virtual const char* DumpLastDataBase() = 0;

    virtual size_t GetDataBaseCount() const = 0;
    virtual INetDataBase* GetDataBase(size_t index) const = 0;
    virtual INetDataBase* GetFirstDataBase() const = 0;
    virtual INetDataBase* GetLastDataBase() const = 0;
    // First database of exactly that name; null when none.
    virtual INetDataBase* FindDataBaseByName(const char* name) const = 0;

    // A new, empty collection; the caller owns and destroys it.
    virtual INetFrameDiagnostic* CreateFrameDiagnostic() = 0;
    // "1.66".
    virtual const char* GetVersion() const = 0;
    // Always "".
    virtual const char* GetText() = 0;
};
