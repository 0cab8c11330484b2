#include "diag/CUDSService.h"

#include "diag/RemoveFromList.h"

#include <algorithm>
#include <utility>

// glibc's malloc serves 216 bytes from its 224-byte chunks, 217 from its
// 240-byte ones; a large ODX load holds over 10,000 services.
static_assert(sizeof(CUDSService) <= 216, "a service fits malloc's 224-byte chunk");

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
    for (const auto& function : source.requests_) {
        AddRequest(CUDSFunction::Copy(this, *function));
    }
    for (const auto& function : source.positiveResponses_) {
        AddPositiveResponse(CUDSFunction::Copy(this, *function));
    }
    for (const auto& function : source.negativeResponses_) {
        AddNegativeResponse(CUDSFunction::Copy(this, *function));
    }
}

CUDSService::~CUDSService() = default;

std::unique_ptr<CUDSService> CUDSService::Copy(const CUDSService& source)
{
    return std::unique_ptr<CUDSService>(new CUDSService(source));
}

uint8_t CUDSService::GetServiceId()
{
    if (serviceIdCache != 0 || requests_.empty()) {
        return serviceIdCache;
    }
    if (IParam* first = requests_.front()->GetParam(0)) {
        serviceIdCache = static_cast<uint8_t>(first->GetValue(0) & 0xFF);
    }
    return serviceIdCache;
}

IUDSFunction* CUDSService::GetRequest(size_t index) const
{
    return ElementAt(requests_, index);
}

IUDSFunction* CUDSService::GetPositiveResponse(size_t index) const
{
    return ElementAt(positiveResponses_, index);
}

IUDSFunction* CUDSService::GetNegativeResponse(size_t index) const
{
    return ElementAt(negativeResponses_, index);
}

uint8_t CUDSService::GetAllowedSession(size_t index) const
{
    return index < allowedSessions.size() ? allowedSessions[index] : 255;
}

bool CUDSService::IsSessionAllowed(uint8_t sessionId) const
{
    return std::find(allowedSessions.begin(), allowedSessions.end(), sessionId) != allowedSessions.end();
}

void CUDSService::SetName(const char* newName)
{
    name = newName != nullptr ? newName : "";
}

CUDSFunction* CUDSService::Append(FunctionList& list, std::unique_ptr<CUDSFunction> function)
{
    if (!function) {
        return nullptr;
    }
    function->SetOwner(this);
    list.push_back(std::move(function));
    return list.back().get();
}

CUDSFunction* CUDSService::AddRequest(std::unique_ptr<CUDSFunction> function)
{
    return Append(requests_, std::move(function));
}

CUDSFunction* CUDSService::AddPositiveResponse(std::unique_ptr<CUDSFunction> function)
{
    return Append(positiveResponses_, std::move(function));
}

CUDSFunction* CUDSService::AddNegativeResponse(std::unique_ptr<CUDSFunction> function)
{
    return Append(negativeResponses_, std::move(function));
}
