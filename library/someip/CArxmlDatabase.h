// The SOME/IP service database: any number of ARXML files parsed into one
// document, its references linked by the context's index, and the readers
// run over it in a fixed order. The database owns everything they create.
#pragma once

#include "quarvel/IArxmlDatabase.h"
#include "quarvel/ICluster.h"
#include "quarvel/ITzoConfig.h"

#include "someip/ArxmlReaderContext.h"
#include "someip/CEcu.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArxmlDatabase final : public IArxmlDatabase {
public:
    CArxmlDatabase();
    ~CArxmlDatabase() override;

    CArxmlDatabase(const CArxmlDatabase&) = delete;
    CArxmlDatabase& operator=(const CArxmlDatabase&) = delete;

    const char* GetVersion() const override { return "1.51"; }
    const char* GetBuildDate() const override;
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    bool Load(const char* const* paths, size_t count) override;
    size_t GetLoadedFileCount() const override { return loadedFiles_.size(); }
    const char* GetLoadedFileName(size_t index) const override;
    size_t GetEcuCount() const override { return ecus_.size(); }
    IEcu* GetEcu(size_t index) const override;
    IEcu* FindEcuByName(const char* name) const override;
    ICluster* GetCluster() const override { return cluster_.get(); }
    ITzoConfig* GetTzoConfig() const override { return tzoConfig_.get(); }
    size_t GetExtraItemCount() const override { return extraItems_.size(); }
    void* GetExtraItem(size_t index) const override;

    ArxmlReaderContext* GetReaderContext() const { return context_.get(); }
    // Takes ownership of a non-null ECU and appends it.
    void AddEcu(CEcu* ecu);
    // Takes ownership. A cluster replaced by a later read is kept until
    // Clear: PDUs of earlier reads may still refer to its triggerings.
    void SetCluster(ICluster* cluster);
    // Takes ownership, deleting the configuration held before.
    void SetTzoConfig(ITzoConfig* configuration) { tzoConfig_.reset(configuration); }
    // Appends a copy of a non-null path.
    void AddLoadedFileName(const char* path);
    // The ECUs in list order (the database keeps owning them).
    std::vector<CEcu*> CopyEcuList() const;

private:
    bool LoadPaths(const char* const* paths, size_t count);
    void AppendLoadError(const char* path);

    std::unique_ptr<ArxmlReaderContext> context_; // owned
    std::vector<std::unique_ptr<CEcu>> ecus_;      // owned
    std::unique_ptr<ICluster> cluster_;            // owned
    std::vector<std::unique_ptr<ICluster>> replacedClusters_; // owned, kept until Clear
    std::unique_ptr<ITzoConfig> tzoConfig_;        // owned
    std::vector<std::string> loadedFiles_;
    std::vector<void*> extraItems_;                // never filled
    std::string log_;
};
