/*
 * Stores an event group's references as its own text copies but its services as bare pointers, so
 * clearing forgets the services without deleting them.
 */
#include "someip/CEventGroup.h"

#include "quarvel/ISomeIpServiceCfg.h"
#include "someip/SomeIpModelLookup.h"

void CEventGroup::Clear()
{
    name_.clear();
    id_ = 0;
    eventRefs_.clear();
    services_.clear();
}

const char* CEventGroup::GetEventRef(size_t index) const
{
    return index < eventRefs_.size() ? eventRefs_[index].c_str() : nullptr;
}

ISomeIpServiceCfg* CEventGroup::GetService(size_t index) const
{
    return someip::ItemAt(services_, index);
}

ISomeIpServiceCfg* CEventGroup::FindServiceByName(const char* name) const
{
    return someip::FindByName(services_, name);
}

void CEventGroup::AddEventRef(const char* reference)
{
    // Building a string from a null pointer is undefined, so null is skipped and adds no entry.
    if (reference != nullptr) {
        eventRefs_.emplace_back(reference);
    }
}

void CEventGroup::AddItem(ISomeIpServiceCfg* service)
{
    someip::AppendView(services_, service);
}
