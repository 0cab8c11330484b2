// One message of a UDS service (a request, a positive or a negative
// response): an ordered list of parameters with its bit layout and encoder.
#pragma once

#include "diag/CParam.h"
#include "diag/DiagBlockStored.h"
#include "diag/DiagSparseText.h"
#include "diag/DiagXmlLocation.h"
#include "quarvel/IUDSFunction.h"
#include "xml/NanoXmlString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUDSService;
class DiagNotes;
class NanoXML;
struct OdxReadContext;

class CUDSFunction final : public IUDSFunction, public DiagBlockStored {
public:
    // Every text empty, no parameters; owner is the service whose list will
    // hold the function.
    explicit CUDSFunction(CUDSService* owner);
    CUDSFunction(const CUDSFunction&) = delete;
    CUDSFunction& operator=(const CUDSFunction&) = delete;
    ~CUDSFunction() override;

    // A deep copy of source that names owner as its owner; each parameter
    // copy names the new function.
    static std::unique_ptr<CUDSFunction> Copy(CUDSService* owner, const CUDSFunction& source);

    // ---- IUDSFunction ----------------------------------------------------------------
    const char* GetType() const override { return type.c_str(); }
    const char* GetName() const override { return name.c_str(); }
    const char* GetDescription() const override { return description.c_str(); }
    const char* GetQualifier() const override { return qualifier.c_str(); }
    size_t GetParamCount() const override { return params_.size(); }
    IParam* GetParam(size_t index) const override;
    IParam* FindParamByName(const char* paramName) const override;
    // The message length in bytes; with a buffer also the bytes, never more
    // than size (or the length when size is 0) and never past the length.
    // A message whose bytes would pass diag_limits::MaxEncodedMessageBytes,
    // that would take more than diag_limits::MaxEncodeSteps, or whose count
    // codes no number of items its field may send, is not encoded: 0, and
    // nothing written. Refreshes value texts and selects the case of every
    // conditional parameter.
    size_t Encode(unsigned char* buffer, size_t size) override { return Encode(buffer, size, nullptr); }
    // Encode that also appends to notes, when given, a line for each value
    // that goes out other than as set (a text longer than its field holds),
    // and notes a message it leaves unencoded for its length.
    size_t Encode(unsigned char* buffer, size_t size, DiagNotes* notes);
    const char* GetXmlLocation() const override { return xmlLocation.c_str(); }

    // ---- Parameters ---------------------------------------------------------------------
    // Appends the parameter and makes this function its owner; null is
    // ignored (null returned).
    CParam* AddParam(std::unique_ptr<CParam> param);
    const CParam::ParamList& GetParams() const { return params_; }
    CParam::ParamList& Params() { return params_; }
    // CParam::LinkItemCounts of the parameters: for a message built or
    // changed otherwise than by a reader and SortParamsByPosition.
    void LinkItemCounts() { CParam::LinkItemCounts(params_); }
    CUDSService* GetOwner() const { return owner_; }
    void SetOwner(CUDSService* owner) { owner_ = owner; }

    // The first value-table entry named text among the parameters of the
    // owning service's requests (requests, parameters and entries in order):
    // its range in start and end, and true; false without owner or match.
    bool FindVTabRangeByText(const std::string& text, uint32_t& start, uint32_t& end) const;
    // A digest of the value texts of every parameter, child and case: equal
    // for equal values, so that a line about the message as set is said
    // once until its values change.
    uint64_t ValuesDigest() const;

    // ---- CANdela reader (CandelaServiceReader.cpp) -----------------------------------------
    // A new request or response of service from one part ("REQ", "POS" or
    // "NEG") of its protocol service, filled from the instance that holds the
    // "SERVICE" element; null for null or once the build's object limit is reached.
    static std::unique_ptr<CUDSFunction> ReadCandelaTemplate(CUDSService* service, const NanoXML* serviceElement,
                                                             const NanoXML* part);

    // ---- DiagnoseLib XML (DiagnoseLibXml.cpp) ---------------------------------------
    // A new "Function" element with its parameters; the caller owns it.
    std::unique_ptr<NanoXML> WriteXml();
    // Reads a "Function" element, replacing the parameters; false, and
    // nothing changed, for null or another name.
    bool ReadXml(const NanoXML* element);

    // ---- Layout (CUDSFunctionLayout.cpp) --------------------------------------------------
    // Orders the parameters, and the children and cases at every depth, by
    // byte position × 8 + bit position; equal positions keep their order.
    // Then links the counts of items to their fields, as the order decides.
    void SortParamsByPosition();
    // Sorts, then computes the start bit of every parameter, child and case.
    void ComputeLayout();
    // Gives every top-level parameter the byte order code, then ComputeLayout.
    void SetByteOrder(uint32_t code);

    // ---- ODX (odx/OdxServiceReader.cpp) ----------------------------------------------
    // Fills the function from a REQUEST, POS-RESPONSE or NEG-RESPONSE
    // element and appends one parameter per child of its PARAMS.
    void ReadOdxFunction(const NanoXML* element, OdxReadContext& context);

    // Fields the readers fill directly.
    DiagSparseText type;        // most messages have none
    NanoXmlString name;         // up to 15 bytes in place, as most names are
    DiagSparseText description; // most messages have none
    NanoXmlString odxId;
    DiagSparseText qualifier;   // most messages have none
    DiagXmlLocation xmlLocation; // the source element, its path worked out when asked for

private:
    CParam::ParamList params_;
    CUDSService* owner_; // not owned
};

// Lays out the children of param at their declared positions, in an
// occupancy of their own, then the children and cases below them; a child
// whose bits are taken keeps its start bit. Under a first child named
// "MuxSwitchKey" every other child takes that child's start bit.
void ComputeChildLayout(CParam& param);
