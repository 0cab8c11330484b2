// One UDS service: its requests, positive and negative responses and the
// diagnostic sessions it may run in.
#pragma once

#include "diag/CUDSFunction.h"
#include "diag/DiagBlockStored.h"
#include "diag/DiagSparseText.h"
#include "diag/DiagXmlLocation.h"
#include "quarvel/IUDSService.h"
#include "xml/NanoXmlString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class NanoXML;
struct OdxReadContext;

// Not final: the services of the grouped view are CGroupedService (CECU.h).
class CUDSService : public IUDSService, public DiagBlockStored {
public:
    using FunctionList = std::vector<std::unique_ptr<CUDSFunction>>;

    // The functions of one kind (the requests, the positive or the negative
    // responses) in order: a view into the service's one list of functions,
    // valid until the next function is added.
    class FunctionRange {
    public:
        using value_type = std::unique_ptr<CUDSFunction>;
        using const_iterator = const value_type*;
        using iterator = const_iterator;

        FunctionRange(const_iterator first, const_iterator last) : first_(first), last_(last) {}
        const_iterator begin() const { return first_; }
        const_iterator end() const { return last_; }
        size_t size() const { return static_cast<size_t>(last_ - first_); }
        bool empty() const { return first_ == last_; }
        const value_type& operator[](size_t index) const { return first_[index]; }
        // As operator[], with std::out_of_range for an index past the end.
        const value_type& at(size_t index) const
        {
            if (index >= size()) {
                throw std::out_of_range("CUDSService::FunctionRange::at");
            }
            return first_[index];
        }
        const value_type& front() const { return *first_; }
        const value_type& back() const { return last_[-1]; }

    private:
        const_iterator first_;
        const_iterator last_;
    };

    // The name; every other text empty, id cache 0, the three flags true, no
    // functions and no sessions.
    explicit CUDSService(std::string serviceName);
    CUDSService& operator=(const CUDSService&) = delete;
    ~CUDSService() override;

    // A deep copy: the texts, the id cache, the flags and the sessions, and a
    // copy of every function naming the new service as its owner; a service
    // of its own, also where the source belongs to the grouped view.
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
    size_t GetRequestCount() const override { return positiveStart_; }
    IUDSFunction* GetRequest(size_t index) const override;
    size_t GetPositiveResponseCount() const override { return negativeStart_ - positiveStart_; }
    IUDSFunction* GetPositiveResponse(size_t index) const override;
    size_t GetNegativeResponseCount() const override { return functions_.size() - negativeStart_; }
    IUDSFunction* GetNegativeResponse(size_t index) const override;
    uint8_t GetAllowedSession(size_t index) const override;
    size_t GetAllowedSessionCount() const override { return allowedSessions.size(); }
    bool IsSessionAllowed(uint8_t sessionId) const override;
    const char* GetXmlLocation() const override { return xmlLocation.c_str(); }
    void SetName(const char* newName) override;
    // How many times a service or an ECU of any library was renamed through
    // SetName: what was worked out from their names (the places of services
    // of one name) is worked out again once it changed.
    static uint64_t NameChanges();
    static void NoteNameChange();

    // A service of the grouped view (CGroupedService, CECU.h): a copy of a
    // service as read, on which a value set on the copy is set too.
    bool IsGroupedCopy() const { return groupedCopy_; }

    // ---- Functions ----------------------------------------------------------------------
    // Each appends a function and makes this service its owner; null is
    // ignored (null returned).
    CUDSFunction* AddRequest(std::unique_ptr<CUDSFunction> function);
    CUDSFunction* AddPositiveResponse(std::unique_ptr<CUDSFunction> function);
    CUDSFunction* AddNegativeResponse(std::unique_ptr<CUDSFunction> function);
    FunctionRange GetRequests() const { return Range(0, positiveStart_); }
    FunctionRange GetPositiveResponses() const { return Range(positiveStart_, negativeStart_); }
    FunctionRange GetNegativeResponses() const { return Range(negativeStart_, functions_.size()); }

    // The service's three lists of functions, in their order.
    enum class Kind : uint8_t { Request, PositiveResponse, NegativeResponse };
    static constexpr size_t kKinds = 3;
    FunctionRange GetFunctions(Kind kind) const;
    // "request", "positive response" or "negative response".
    static const char* KindWord(Kind kind);
    // Where a function stands: its list and its index there.
    struct FunctionPlace {
        Kind kind;
        size_t index;
    };
    // The place of function among this service's functions; none where the
    // service does not hold it.
    std::optional<FunctionPlace> PlaceOf(const CUDSFunction& function) const;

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
        for (const auto& function : functions_) {
            visit(*function);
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

protected:
    // Set by CGroupedService alone, so that the mark and the type agree; it
    // takes the room after the flags, so the service keeps its size.
    bool groupedCopy_ = false;

public:
    std::vector<uint8_t> allowedSessions; // in the order read; duplicates stay

protected:
    // Copies everything but the grouped view's mark: a copy is a service of
    // the grouped view only where CGroupedService makes it one.
    CUDSService(const CUDSService& source);

private:
    // Adds the function after the last one of its kind and makes this
    // service its owner; null is ignored (null returned).
    CUDSFunction* Append(Kind kind, std::unique_ptr<CUDSFunction> function);
    FunctionRange Range(size_t first, size_t last) const
    {
        return FunctionRange(functions_.data() + first, functions_.data() + last);
    }

    // The requests, then the positive, then the negative responses: one
    // list, so that the few functions of a service take one block.
    FunctionList functions_;
    uint32_t positiveStart_ = 0; // index of the first positive response
    uint32_t negativeStart_ = 0; // index of the first negative response
};
