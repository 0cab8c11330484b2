// A LIN description file held in memory. Reading and writing LDF text come
// with the LDF reader and writer; until then a load and a save report failure
// with a log line.
#pragma once

#include "quarvel/INetConfigLdfFile.h"

#include "netmodel/NetFileFormats.h"

#include <cstdint>
#include <memory>
#include <string>

class NanoXML;

class NetConfigLdfFile final : public INetConfigLdfFile {
public:
    NetConfigLdfFile() = default;

    // Empties the database and the path; keeps the log and dump texts.
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    const char* Dump() override;
    bool Load(const wchar_t* path) override;
    bool Load(const char* path) override;
    bool Save() override;
    bool SaveAs(const wchar_t* path) override;
    bool SaveAs(const char* path) override;
    const wchar_t* GetPath() const override { return path_.c_str(); }
    void SetPath(const wchar_t* path) override;
    const char* GetVersion() const override { return "1.44"; }
    NetFileType GetType() const override { return NetFileType::Ldf; }
    uint8_t GetErrorCode() const override { return errorCode_; }

    // Result of the last load; true before any load.
    bool IsLoaded() const { return loaded_ != 0; }

    // A new workspace element "LDF", owned by the caller, holding the
    // database; it stays empty until the LDF model holds frames and signals.
    std::unique_ptr<NanoXML> WriteXml() const;
    // Fills the file object from an "LDF" workspace element. An element with
    // content gives false and a log line, since the LDF model cannot hold it
    // yet; null or an element of another name gives false.
    static bool ReadXml(NetConfigLdfFile* file, const NanoXML* element);

private:
    std::string log_;
    std::string dumpText_;
    uint8_t errorCode_ = 255;
    std::wstring path_;
    uint8_t loaded_ = 1;
};

// The LDF entry of the network configuration's format table.
NetFileFormat LdfNetFileFormat();
