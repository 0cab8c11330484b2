/*
 * Manages a field's owned accessors and its list of services that belong to others.
 */
#include "someip/CFieldDeployment.h"

#include "quarvel/ISomeIpServiceCfg.h"
#include "someip/SomeIpModelLookup.h"

void CFieldDeployment::Clear()
{
    getter_.reset();
    notifier_.reset();
    setter_.reset();
    // Only the pointers are dropped; the services live on with their owner, unlike the three
    // accessors deleted above.
    services_.clear();
}

ISomeIpServiceCfg* CFieldDeployment::GetService(size_t index) const
{
    return someip::ItemAt(services_, index);
}

ISomeIpServiceCfg* CFieldDeployment::FindServiceByName(const char* name) const
{
    return someip::FindByName(services_, name);
}

void CFieldDeployment::AddItem(ISomeIpServiceCfg* service)
{
    someip::AppendView(services_, service);
}
