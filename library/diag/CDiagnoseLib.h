// The diagnostic library object. It owns its source element "DiagnoseLib",
// under which loaded descriptions are parked, and the diagnostic model built
// from them. The description readers come with the diagnostics subsystem;
// until then every load reports failure with a log line and the model stays
// empty.
#pragma once

#include "quarvel/IDiagnoseLib.h"

#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <string_view>

class CDiagnoseLib final : public IDiagnoseLib {
public:
    CDiagnoseLib();
    ~CDiagnoseLib() override;

    CDiagnoseLib(const CDiagnoseLib&) = delete;
    CDiagnoseLib& operator=(const CDiagnoseLib&) = delete;

    // Detaches the source element from its parent and resets it; empties the
    // log and the model. The source-format text stays.
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    const char* GetSourceFormatVersion() const override { return sourceFormat_.c_str(); }
    const char* GetVersion() const override { return "03.10"; }
    const char* GetBuildDate() const override;

    bool LoadOdxFile(const char* path, bool build) override;
    bool LoadPdxFile(const char* path, bool build, const char* const* skipNames, size_t skipCount) override;
    bool LoadCandelaFile(const char* path, bool build) override;
    bool LoadFolder(const char* searchPattern, bool recursive, bool build) override;
    // Nothing is parked that could be built: true, and the model stays empty.
    bool Build() override;
    void SetByteOrder(uint32_t byteOrder) override;

    bool SaveService(const char* path, IUDSService* service) override;
    bool SaveFunctionalClass(const char* path, IFunctionalClass* functionalClass) override;
    bool SaveEcu(const char* path, IECU* ecu) override;
    bool SaveAll(const char* path) override;

    uint32_t GetPdxEntryCount(const char* path) override;
    const char* GetPdxEntryName(const char* path, uint32_t index) override;

    void SortParams() override;
    void SetGroupingAndByteOrder(bool groupBySid, uint32_t byteOrder) override;
    void SetGroupBySid(bool groupBySid) override;

    size_t GetEcuCount() const override { return 0; }
    IECU* GetEcu(size_t) const override { return nullptr; }
    bool AddEcu(const char* name) override;
    size_t GetExtDocumentCount() const override { return 0; }
    IExtDocument* GetExtDocument(size_t) const override { return nullptr; }

    const char* GetServiceName(uint8_t serviceId) const override;

    // The source element; the root object hangs it under its own element.
    NanoXML& GetSourceElement() { return source_; }
    // Moves the children of a "DiagnoseLib" element, first child first, under
    // the source element; its attributes are not taken. Always true.
    bool AdoptDiagnoseLibElement(NanoXML* element);
    // A new "DiagnoseLib" workspace element, owned by the caller. Until the
    // diagnostic model is built from parked documents it holds copies of the
    // parked "ECU" and "ExtDocument" elements, so that a workspace read and
    // saved again keeps them.
    std::unique_ptr<NanoXML> CreateDiagnoseLibXml() const;
    // Appends lines of a caller's operation that concern this library (the
    // workspace load) to the log.
    void AppendLog(std::string_view text) { log_.append(text); }

private:
    // Appends the line of a load that this build cannot do; false.
    bool RefuseLoad(const char* kind, const char* path);

    std::string log_;
    std::string sourceFormat_;
    std::string pdxEntryName_;
    NanoXML source_;
};
