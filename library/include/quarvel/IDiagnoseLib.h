// The diagnostic library: loads ODX, PDX and CANdela descriptions, builds the
// diagnostic model from them and writes it as DiagnoseLib XML.
#pragma once

#include <cstddef>
#include <cstdint>

class IECU;
class IExtDocument;
class IFunctionalClass;
class IUDSFunction;
class IUDSService;

class IDiagnoseLib {
public:
    virtual ~IDiagnoseLib() = default;

    // Empties the model, the parked documents and the log.
    virtual void Clear() = 0;
    // Warning and error lines of the last operations.
    virtual const char* GetLog() const = 0;
    // Format and version of the last description read ("ODX_..." or "CANDELA_...").
    virtual const char* GetSourceFormatVersion() const = 0;
    // "03.10".
    virtual const char* GetVersion() const = 0;
    // The library's build date, "Jun  1 2022".
    virtual const char* GetBuildDate() const = 0;

    virtual bool LoadOdxFile(const char* path, bool build) = 0;
    // Loads the ODX entries of a PDX archive except those named in skipNames.
    virtual bool LoadPdxFile(const char* path, bool build, const char* const* skipNames,
                             size_t skipCount) = 0;
    virtual bool LoadCandelaFile(const char* path, bool build) = 0;
    virtual bool LoadFolder(const char* searchPattern, bool recursive, bool build) = 0;
    // Builds the model from every parked document.
    virtual bool Build() = 0;
    // 1 high-low (Motorola), 2 low-high (Intel).
    virtual void SetByteOrder(uint32_t byteOrder) = 0;

    virtual bool SaveService(const char* path, IUDSService* service) = 0;
    virtual bool SaveFunctionalClass(const char* path, IFunctionalClass* functionalClass) = 0;
    virtual bool SaveEcu(const char* path, IECU* ecu) = 0;
    virtual bool SaveAll(const char* path) = 0;

    // Number of entries of the ZIP archive at path.
    virtual uint32_t GetPdxEntryCount(const char* path) = 0;
    // Name of entry index of that archive; valid until the next call.
    virtual const char* GetPdxEntryName(const char* path, uint32_t index) = 0;

    virtual void SortParams() = 0;
    virtual void SetGroupingAndByteOrder(bool groupBySid, uint32_t byteOrder) = 0;
    virtual void SetGroupBySid(bool groupBySid) = 0;

    virtual size_t GetEcuCount() const = 0;
    // ECU at index; null when out of range.
    virtual IECU* GetEcu(size_t index) const = 0;
    // Creates an empty ECU of that name.
    virtual bool AddEcu(const char* name) = 0;
    virtual size_t GetExtDocumentCount() const = 0;
    virtual IExtDocument* GetExtDocument(size_t index) const = 0;

    // ISO 14229 name of a service identifier; null when it has none.
    virtual const char* GetServiceName(uint8_t serviceId) const = 0;

    // Encodes the message as IUDSFunction::Encode does and appends to the log
    // a line for each value that goes out other than as set: a text or byte
    // value longer than its field holds is sent as its first bytes, a number
    // its bits cannot hold as its low bits, a text that is no number as 0, a
    // number of items beyond what its field sends as the most it sends.
    // Each line names the message's service and ECU, and is appended once
    // for each value, however often and in whatever order messages are
    // encoded, built, grouped or read from a workspace, until Clear; at most
    // 16 for one parameter of one message (of its ECU, its service, request
    // or response: never shared with another message of the same name), then
    // one line that its further ones are not listed. A message that Encode
    // leaves unencoded (0, nothing written) gets one line that says why,
    // once until its values change.
    virtual size_t EncodeFunction(IUDSFunction* function, unsigned char* buffer, size_t size) = 0;

    // True for an ECU of this library that AddEcu made: no load brought it
    // (it lasts until the next Build or Clear); false for null, for an ECU
    // any load brought and for one of another library.
    virtual bool IsAddedEcu(IECU* ecu) const = 0;
};
