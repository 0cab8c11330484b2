/*
 * Owns the root scope and the services, whose pointers lead into that scope. Whenever the root
 * goes and the services stay, they must forget those pointers.
 */
#include "someip/CTzoConfig.h"

#include "someip/SomeIpModelLookup.h"

CTzoConfig::~CTzoConfig()
{
    root_.reset();
    services_.clear();
}

void CTzoConfig::Clear()
{
    root_.reset();
    for (const auto& service : services_) {
        service->ForgetDataTypes();
    }
}

void CTzoConfig::Reset()
{
    root_.reset();
    services_.clear();
}

ITzoService* CTzoConfig::GetService(size_t index) const
{
    return someip::ItemAt(services_, index);
}

ITzoService* CTzoConfig::FindServiceByName(const char* name) const
{
    return someip::FindByName(services_, name);
}

void CTzoConfig::AddService(CTzoService* service)
{
    someip::AppendOwned(services_, service);
}

void CTzoConfig::SetGlobalDataType(CGlobalConfigDataType* scope)
{
    // Resetting to the pointer already held would destroy the scope and keep a dangling pointer.
    if (scope == root_.get()) {
        return;
    }
    root_.reset(scope);
    // Services need their scope and structures set again after this.
    for (const auto& service : services_) {
        service->ForgetDataTypes();
    }
}
