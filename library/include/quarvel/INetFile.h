// Common base of the network file objects (DBC, LDF, ARXML).
#pragma once

#include "quarvel/NetTypes.h"

class INetFile {
public:
    virtual ~INetFile() = default;

    // Empties the object: model, log, status and path.
    virtual void Clear() = 0;
    // Warnings and errors of the last load or save, one per line.
    virtual const char* GetLog() const = 0;
    // A human-readable listing of the whole file; valid until the next call.
    virtual const char* Dump() = 0;
    // Reads the file at the path; false when it could not be opened or read to its end.
    virtual bool Load(const wchar_t* path) = 0;
    // As the wide Load, the path widened one byte per unit.
    virtual bool Load(const char* path) = 0;
    // Writes the file to the stored path.
    virtual bool Save() = 0;
    // Writes the file to the path; false when nothing could be written. A
    // file object whose last load failed holds at most a part of its file
    // and writes nothing: Save and SaveAs give false with a line in the log.
    virtual bool SaveAs(const wchar_t* path) = 0;
    // As the wide SaveAs, the path widened one byte per unit.
    virtual bool SaveAs(const char* path) = 0;
    // Path of the file last loaded or set; empty when none.
    virtual const wchar_t* GetPath() const = 0;
    // Stores the path (copied up to its terminating zero; null empties it).
    virtual void SetPath(const wchar_t* path) = 0;
    // Version of the reader and writer of this file kind.
    virtual const char* GetVersion() const = 0;
    virtual NetFileType GetType() const = 0;
};
