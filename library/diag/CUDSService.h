// One UDS service: its requests, positive and negative responses and the
// diagnostic sessions it may run in.
#pragma once

#include "diag/CUDSFunction.h"
#include "diag/DiagSparseText.h"
#include "diag/DiagXmlLocation.h"
#include "quarvel/IUDSService.h"
#include "xml/NanoXmlString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NanoXML;
struct OdxReadContext;

class CUDSService final : public IUDSService {
public:
    using FunctionList = std::vector<std::unique_ptr<CUDSFunction>>;

    // The name; every other text empty, id cache 0, the three flags true, no
    // functions and no sessions.
    explicit CUDSService(std::string serviceName);
    CUDSService& operator=(const CUDSService&) = delete;
    ~CUDSService() override;

    // A deep copy: the texts, the id cache, the flags and the sessions, and a
    // copy of every function naming the new service as its owner.
    static std::unique_ptr<CUDSService> Copy(const CUDSService& source);

    // ---- IUDSService -------------------------------------------------------------------
    const char* GetName() const override { return name.c_str(); }
    const char* GetLongName() const override { return longName.c_str(); }
    const char* GetType() const override { return type.c_str(); }
    const char* GetDescription() const override { return description.c_str(); }
    const char* GetQualifier() const override { return qualifier.c_str(); }
    const char* GetSecurityExecLevels() const override { return securityExecLevels.c_str(); }
    bool IsMandatory() const override { return isMandatory; }
    bool IsActive() const override { return isActive; }
    // The low byte of the value of request 0's first parameter, computed once
    // it is not 0 and then kept; 0 while there is none.
    uint8_t GetServiceId() override;
    size_t GetRequestCount() const override { return requests_.size(); }
    IUDSFunction* GetRequest(size_t index) const override;
    size_t GetPositiveResponseCount() const override { return positiveResponses_.size(); }
    IUDSFunction* GetPositiveResponse(size_t index) const override;
    size_t GetNegativeResponseCount() const override { return negativeResponses_.size(); }
    IUDSFunction* GetNegativeResponse(size_t index) const override;
    uint8_t GetAllowedSession(size_t index) const override;
    size_t GetAllowedSessionCount() const override { return allowedSessions.size(); }
    bool IsSessionAllowed(uint8_t sessionId) const override;
    const char* GetXmlLocation() const override { return xmlLocation.c_str(); }
    void SetName(const char* newName) override;

    // ---- Functions ----------------------------------------------------------------------
    // Each appends a function and makes this service its owner; null is
    // ignored (null returned).
    CUDSFunction* AddRequest(std::unique_ptr<CUDSFunction> function);
    CUDSFunction* AddPositiveResponse(std::unique_ptr<CUDSFunction> function);
    CUDSFunction* AddNegativeResponse(std::unique_ptr<CUDSFunction> function);
    const FunctionList& GetRequests() const { return requests_; }
    const FunctionList& GetPositiveResponses() const { return positiveResponses_; }
    const FunctionList& GetNegativeResponses() const { return negativeResponses_; }

    // ---- CANdela reader (CandelaServiceReader.cpp) -----------------------------------------
    // A new service from a "SERVICE" of the "DIAGINST" instance, with the
    // request and responses of its protocol service; null for null or once
    // the build's object limit is reached.
    static std::unique_ptr<CUDSService> ReadCandelaService(const NanoXML* serviceElement, const NanoXML* instance);

    // ---- DiagnoseLib XML (DiagnoseLibXml.cpp) ---------------------------------------
    // A new "Service" element: "Requests", "PositiveResponses" and
    // "NegativeResponses" when not empty, then "SessionsAllowed"; the caller
    // owns it.
    std::unique_ptr<NanoXML> WriteXml();
    // A new "SessionsAllowed" element with one "Session" per allowed session.
    std::unique_ptr<NanoXML> WriteSessionsAllowedXml() const;
    // Reads a "Service" element, replacing the functions (and the sessions
    // when it has "SessionsAllowed"); false, and nothing changed, for null or
    // another name.
    bool ReadXml(const NanoXML* element);

    // Calls visit for every request, positive and negative response, in that order.
    template <typename Visit>
    void ForEachFunction(Visit&& visit) const
    {
        for (const FunctionList* list : {&requests_, &positiveResponses_, &negativeResponses_}) {
            for (const auto& function : *list) {
                visit(*function);
            }
        }
    }

    // ---- ODX (odx/OdxServiceReader.cpp) ----------------------------------------------
    // Fills the service from a DIAG-SERVICE element: names, description,
    // request and responses, allowed sessions; requestSeen tells whether it
    // has a REQUEST-REF. A reference without target gives an empty request
    // or response named "ID-REF:" and the missing ID.
    void ReadOdxService(const NanoXML* element, OdxReadContext& context);

    // Fields the readers fill directly.
    // Up to 15 bytes in place, longer ones in the XML layer's block storage.
    NanoXmlString name;
    NanoXmlString longName;
    NanoXmlString description;
    // Texts most services leave empty take one pointer each while empty.
    DiagSparseText type;
    DiagSparseText odxIdRef;
    DiagSparseText qualifier;
    DiagXmlLocation xmlLocation; // the source element, its path worked out when asked for
    DiagSparseText securityExecLevels;
    uint8_t serviceIdCache = 0; // 0: not computed yet
    bool isMandatory = true;
    bool isActive = true;
    bool requestSeen = true;    // scratch flag of the ODX reader
    std::vector<uint8_t> allowedSessions; // in the order read; duplicates stay

private:
    CUDSService(const CUDSService& source);

    CUDSFunction* Append(FunctionList& list, std::unique_ptr<CUDSFunction> function);

    FunctionList requests_;
    FunctionList positiveResponses_;
    FunctionList negativeResponses_;
};
