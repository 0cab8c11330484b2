/*
 * Owns an ordered list of services and fans layout and byte order settings out to each function in
 * them. Pointers returned by AddService and GetService stay owned by the class, until
 * RemoveService hands the service over or DeleteService destroys it.
 */
#include "diag/CFunctionalClass.h"

#include "diag/RemoveFromList.h"

#include <utility>

// The name copies the text before odxId takes it by move; this relies on name being declared
// first, as members initialise in declaration order.
CFunctionalClass::CFunctionalClass(std::string className) : name(className), odxId(std::move(className)) {}

CFunctionalClass::~CFunctionalClass() = default;

IUDSService* CFunctionalClass::GetService(size_t index) const
{
    return ElementAt(services_, index);
}

void CFunctionalClass::SetName(const char* newName)
{
    name = newName != nullptr ? newName : "";
}

CUDSService* CFunctionalClass::AddService(std::unique_ptr<CUDSService> service)
{
    if (!service) {
        return nullptr;
    }
    services_.push_back(std::move(service));
    return services_.back().get();
}

std::unique_ptr<CUDSService> CFunctionalClass::RemoveService(const IUDSService* service)
{
    return TakeFromList(services_, service);
}

bool CFunctionalClass::DeleteService(const IUDSService* service)
{
    return TakeFromList(services_, service) != nullptr;
}

void CFunctionalClass::SetByteOrder(uint32_t code)
{
    for (const auto& service : services_) {
        service->ForEachFunction([code](CUDSFunction& function) { function.SetByteOrder(code); });
    }
}

void CFunctionalClass::ComputeParamLayouts()
{
    for (const auto& service : services_) {
        service->ForEachFunction([](CUDSFunction& function) { function.ComputeLayout(); });
    }
}
