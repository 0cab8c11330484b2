#include "someip/CEcu.h"

#include "someip/SomeIpModelLookup.h"

CEcu::~CEcu()
{
    Clear();
}

void CEcu::Clear()
{
    name_.clear();
    groups_.clear();
    services_.clear();
}

ISomeIpServiceCfg* CEcu::GetService(size_t index) const
{
    return someip::ItemAt(services_, index);
}

ISomeIpServiceCfg* CEcu::FindServiceByName(const char* name) const
{
    return someip::FindByName(services_, name);
}

INode* CEcu::GetPduGroup(size_t index) const
{
    return someip::ItemAt(groups_, index);
}

INode* CEcu::FindPduGroupByName(const char* name) const
{
    return someip::FindByName(groups_, name);
}

IPdu* CEcu::FindPduByName(const char* name) const
{
    IPdu* found = nullptr;
    for (const auto& group : groups_) {
        if (IPdu* pdu = group->FindPduByName(name)) {
            found = pdu;
        }
    }
    return found;
}

ISignal* CEcu::FindSignalByName(const char* name) const
{
    ISignal* found = nullptr;
    for (const auto& group : groups_) {
        for (size_t i = 0; i < group->GetPduCount(); ++i) {
            if (ISignal* signal = group->GetPdu(i)->FindSignalByName(name)) {
                found = signal;
            }
        }
    }
    return found;
}

void CEcu::AddPduGroup(CNode* group)
{
    someip::AppendOwned(groups_, group);
}

void CEcu::AddService(ISomeIpServiceCfg* service)
{
    someip::AppendOwned(services_, service);
}
