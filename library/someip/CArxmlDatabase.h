// The SOME/IP service database. Its ARXML readers come with the SOME/IP
// subsystem; until then a load of any file reports failure with a log line
// and the database stays empty.
#pragma once

#include "quarvel/IArxmlDatabase.h"

#include "someip/ArxmlReaderContext.h"

#include <memory>
#include <string>
#include <vector>

class CArxmlDatabase final : public IArxmlDatabase {
public:
    CArxmlDatabase();

    CArxmlDatabase(const CArxmlDatabase&) = delete;
    CArxmlDatabase& operator=(const CArxmlDatabase&) = delete;

    const char* GetVersion() const override { return "1.51"; }
    const char* GetBuildDate() const override;
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    bool Load(const char* const* paths, size_t count) override;
    size_t GetLoadedFileCount() const override { return loadedFiles_.size(); }
    const char* GetLoadedFileName(size_t index) const override;
    size_t GetEcuCount() const override { return 0; }
    IEcu* GetEcu(size_t) const override { return nullptr; }
    IEcu* FindEcuByName(const char*) const override { return nullptr; }
    ICluster* GetCluster() const override { return nullptr; }
    ITzoConfig* GetTzoConfig() const override { return nullptr; }
    size_t GetExtraItemCount() const override { return 0; }
    void* GetExtraItem(size_t) const override { return nullptr; }

    ArxmlReaderContext* GetReaderContext() const { return context_.get(); }

private:
    std::unique_ptr<ArxmlReaderContext> context_; // owned
    std::vector<std::string> loadedFiles_;
    std::string log_;
};
