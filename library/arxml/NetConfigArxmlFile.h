// An AUTOSAR system description read into its network model. The ARXML
// readers come with their subsystem; until then a load reports failure with a
// log line.
#pragma once

#include "quarvel/INetConfigArxmlFile.h"

#include <cstdint>
#include <string>

class NetConfigArxmlFile final : public INetConfigArxmlFile {
public:
    NetConfigArxmlFile() = default;

    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    // Null: ARXML files have no text dump.
    const char* Dump() override { return nullptr; }
    bool Load(const wchar_t* path) override;
    bool Load(const char* path) override;
    // ARXML files are not written: always false.
    bool Save() override { return false; }
    bool SaveAs(const wchar_t*) override { return false; }
    bool SaveAs(const char*) override { return false; }
    const wchar_t* GetPath() const override { return path_.c_str(); }
    void SetPath(const wchar_t* path) override;
    const char* GetVersion() const override { return "1.19"; }
    NetFileType GetType() const override { return NetFileType::Arxml; }

    bool IsLoaded() const override { return loaded_ != 0; }
    size_t GetPduCount() const override { return 0; }
    IArxmlPdu* GetPdu(size_t) const override { return nullptr; }
    IArxmlPdu* FindPduByName(const char*) const override { return nullptr; }
    size_t GetClusterCount() const override { return 0; }
    IArxmlCluster* GetCluster(size_t) const override { return nullptr; }
    IArxmlCluster* FindClusterByName(const char*) const override { return nullptr; }

private:
    std::string log_;
    uint8_t loaded_ = 0;
    std::wstring path_;
};
