/*
 * Keeps the functions of one service in a single list, which two indexes split into requests,
 * positive responses and negative responses, and answers lookups by kind, service ID and session.
 * Functions are added through one insertion that sets the owner, keeps the three groups contiguous
 * and moves the indexes; the range views and the place lookup depend on that order. Copying
 * rebuilds the list function by function under the new owner. A rename counter shared by the whole
 * process tells when results worked out from names are stale.
 */
#include "diag/CUDSService.h"

#include "diag/RemoveFromList.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <utility>

// A large ODX load holds over 10,000 services, each taking its size in block
// storage: a guard that the service does not grow unnoticed.
static_assert(sizeof(CUDSService) <= 160, "a service takes 160 bytes");

CUDSService::CUDSService(std::string serviceName) : name(serviceName) {}

CUDSService::CUDSService(const CUDSService& source)
    : IUDSService(),
      name(source.name),
      longName(source.longName),
      description(source.description),
      type(source.type),
      odxIdRef(source.odxIdRef),
      qualifier(source.qualifier),
      xmlLocation(source.xmlLocation),
      securityExecLevels(source.securityExecLevels),
      serviceIdCache(source.serviceIdCache),
      isMandatory(source.isMandatory),
      isActive(source.isActive),
      requestSeen(source.requestSeen),
      allowedSessions(source.allowedSessions)
{
    functions_.reserve(source.functions_.size());
    for (const auto& function : source.functions_) {
        functions_.push_back(CUDSFunction::Copy(this, *function));
    }
    // Both indexes can be taken over as they stand, because the loop above keeps the number and
    // order of the functions.
    positiveStart_ = source.positiveStart_;
    negativeStart_ = source.negativeStart_;
}

CUDSService::~CUDSService() = default;

std::unique_ptr<CUDSService> CUDSService::Copy(const CUDSService& source)
{
    // The copy constructor is protected, so std::make_unique could not reach it.
    return std::unique_ptr<CUDSService>(new CUDSService(source));
}

uint8_t CUDSService::GetServiceId()
{
    // Zero doubles as "not computed", so an ID of 0 is worked out again on each call. Without a
    // request, front() below would be a response or an access to an empty list.
    if (serviceIdCache != 0 || positiveStart_ == 0) {
        return serviceIdCache;
    }
    if (IParam* first = functions_.front()->GetParam(0)) {
        // Only the low byte stays: a value of 0x122 gives 0x22. Once kept, a nonzero ID no longer
        // follows changes to the parameter.
        serviceIdCache = static_cast<uint8_t>(first->GetValue(0) & 0xFF);
    }
    return serviceIdCache;
}

IUDSFunction* CUDSService::GetRequest(size_t index) const
{
    return ElementAt(GetRequests(), index);
}

IUDSFunction* CUDSService::GetPositiveResponse(size_t index) const
{
    return ElementAt(GetPositiveResponses(), index);
}

IUDSFunction* CUDSService::GetNegativeResponse(size_t index) const
{
    return ElementAt(GetNegativeResponses(), index);
}

uint8_t CUDSService::GetAllowedSession(size_t index) const
{
    return index < allowedSessions.size() ? allowedSessions[index] : 255;
}

bool CUDSService::IsSessionAllowed(uint8_t sessionId) const
{
    return std::find(allowedSessions.begin(), allowedSessions.end(), sessionId) != allowedSessions.end();
}

namespace {

std::atomic<uint64_t> nameChanges{0};

} // namespace

void CUDSService::SetName(const char* newName)
{
    // Null gives an empty name. The change is counted even when the new name equals the old one.
    name = newName != nullptr ? newName : "";
    NoteNameChange();
}

uint64_t CUDSService::NameChanges()
{
    return nameChanges.load(std::memory_order_relaxed);
}

void CUDSService::NoteNameChange()
{
    // Relaxed order is enough: the increment must be atomic, but the counter publishes no other
    // data.
    nameChanges.fetch_add(1, std::memory_order_relaxed);
}

CUDSService::FunctionRange CUDSService::GetFunctions(Kind kind) const
{
    switch (kind) {
    case Kind::Request:
        return GetRequests();
    case Kind::PositiveResponse:
        return GetPositiveResponses();
    case Kind::NegativeResponse:
        break;
    }
    return GetNegativeResponses();
}

const char* CUDSService::KindWord(Kind kind)
{
    switch (kind) {
    case Kind::Request:
        return "request";
    case Kind::PositiveResponse:
        return "positive response";
    case Kind::NegativeResponse:
        break;
    }
    return "negative response";
}

std::optional<CUDSService::FunctionPlace> CUDSService::PlaceOf(const CUDSFunction& function) const
{
    // Compares addresses, so an equal copy is not found. With positiveStart_ 1 and negativeStart_
    // 3, list index 2 is positive response 1.
    for (size_t at = 0; at < functions_.size(); ++at) {
        if (functions_[at].get() == &function) {
            if (at < positiveStart_) {
                return FunctionPlace{Kind::Request, at};
            }
            if (at < negativeStart_) {
                return FunctionPlace{Kind::PositiveResponse, at - positiveStart_};
            }
            return FunctionPlace{Kind::NegativeResponse, at - negativeStart_};
        }
    }
    return std::nullopt;
}

CUDSFunction* CUDSService::Append(Kind kind, std::unique_ptr<CUDSFunction> function)
{
    if (!function) {
        return nullptr;
    }
    // The two start indexes have 32 bits, so the list must not outgrow them.
    if (functions_.size() >= UINT32_MAX) {
        throw std::length_error("CUDSService: too many functions");
    }
    function->SetOwner(this);
    const size_t position = kind == Kind::Request            ? positiveStart_
                            : kind == Kind::PositiveResponse ? negativeStart_
                                                             : functions_.size();
    CUDSFunction* added = functions_.insert(functions_.begin() + static_cast<std::ptrdiff_t>(position),
                                            std::move(function))
                              ->get();
    // Each group after the insertion moves up by one. With starts 1 and 3, a new positive response
    // goes in at index 3 and only negativeStart_ grows, to 4; a new request would go in at 1 and
    // give 2 and 4.
    if (kind == Kind::Request) {
        ++positiveStart_;
    }
    if (kind != Kind::NegativeResponse) {
        ++negativeStart_;
    }
    return added;
}

CUDSFunction* CUDSService::AddRequest(std::unique_ptr<CUDSFunction> function)
{
    return Append(Kind::Request, std::move(function));
}

CUDSFunction* CUDSService::AddPositiveResponse(std::unique_ptr<CUDSFunction> function)
{
    return Append(Kind::PositiveResponse, std::move(function));
}

CUDSFunction* CUDSService::AddNegativeResponse(std::unique_ptr<CUDSFunction> function)
{
    return Append(Kind::NegativeResponse, std::move(function));
}
