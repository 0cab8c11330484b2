// The SOME/IP service database: any number of ARXML files parsed into one
// document, its references linked by the context's index, and the readers
// run over it in a fixed order. The database owns everything they create.
// Every Load that parses a file reads the whole document again into the
// model: its ECUs, their services and the data-type configuration stay the
// same objects, everything read into them is made anew, so loading files in
// several calls gives what one call with all of them gives.
#pragma once

#include "quarvel/IArxmlDatabase.h"
#include "quarvel/ICluster.h"
#include "quarvel/ITzoConfig.h"

#include "someip/ArxmlReaderContext.h"
#include "someip/CEcu.h"
#include "someip/ServiceStructureReader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct NanoXmlParseResult;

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
    // The bound on the members and values the structure reader makes in one
    // read (tests and benchmarks lower it).
    const StructureObjectLimits& GetStructureObjectLimits() const { return structureLimits_; }
    void SetStructureObjectLimits(const StructureObjectLimits& limits) { structureLimits_ = limits; }
    // Takes ownership of a non-null ECU and appends it.
    void AddEcu(CEcu* ecu);
    // Takes ownership. A cluster replaced within a read is kept until the
    // next read or Clear, which delete it with the PDUs that refer to its
    // triggerings.
    void SetCluster(ICluster* cluster);
    // Takes ownership, deleting the configuration held before.
    void SetTzoConfig(ITzoConfig* configuration) { tzoConfig_.reset(configuration); }
    // Appends a copy of a non-null path.
    void AddLoadedFileName(const char* path);
    // The ECUs in list order (the database keeps owning them).
    std::vector<CEcu*> CopyEcuList() const;
    // The ECU of exactly that name that an earlier read made and the
    // current read has not met yet, listed again (at the end); null when
    // there is none.
    CEcu* TakeBackEcu(std::string_view name);

private:
    bool LoadPaths(const char* const* paths, size_t count);
    // Links the references and runs the readers over the whole document.
    void ReadDocument();
    // Sets the ECUs aside, emptied of what was read, for the readers to take
    // back by name; deletes the cluster and empties the data-type
    // configuration.
    void SetModelAside();
    // Deletes what the read did not take back.
    void DropSetAside();
    // The load-error line; with the parser's reason when the file was read
    // but not parsed whole.
    void AppendLoadError(const char* path, const NanoXmlParseResult& outcome);

    std::unique_ptr<ArxmlReaderContext> context_; // owned
    std::vector<std::unique_ptr<CEcu>> ecus_;      // owned
    std::unique_ptr<ICluster> cluster_;            // owned
    std::vector<std::unique_ptr<ICluster>> replacedClusters_; // owned, kept until Clear
    std::unique_ptr<ITzoConfig> tzoConfig_;        // owned
    std::vector<std::unique_ptr<CEcu>> setAsideEcus_; // owned, during a read
    std::vector<std::string> loadedFiles_;
    std::vector<void*> extraItems_;                // never filled
    std::string log_;
    StructureObjectLimits structureLimits_;
    // The readers have run over the document since the last Clear.
    bool documentRead_ = false;
};
