/*
 * Holds an ECU's services and PDU groups and carries the services over from one read to the next.
 * SetAsideForReread moves them to a second list, TakeBackService moves those met again back by
 * name, and DropSetAside deletes the rest. Groups are not carried over, so pointers to them end
 * when a reread begins.
 */
#include "someip/CEcu.h"

#include "someip/CSomeIpServiceCfg.h"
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
    setAside_.clear();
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
    // No early exit: when several groups know the name, the match from the last group wins.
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
                // A later match overwrites an earlier one, across the PDUs of a group as well as
                // across groups.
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

void CEcu::SetAsideForReread()
{
    groups_.clear();
    for (auto& service : services_) {
        if (auto* read = dynamic_cast<CSomeIpServiceCfg*>(service.get())) {
            // TakeBackService compares names after this reset, so the reset has to leave the
            // service's name in place.
            read->ResetReadContent();
        }
        setAside_.push_back(std::move(service));
    }
    // The moves left null pointers behind, which must go before services are listed again.
    services_.clear();
}

CSomeIpServiceCfg* CEcu::TakeBackService(std::string_view name)
{
    for (auto it = setAside_.begin(); it != setAside_.end(); ++it) {
        auto* service = dynamic_cast<CSomeIpServiceCfg*>(it->get());
        if (service != nullptr && someip::TextIs(service->GetName(), name)) {
            // Moving the owner keeps the object's address, so the raw pointer taken above stays
            // good after the erase. With duplicate names, each call takes back the next one in
            // order.
            services_.push_back(std::move(*it));
            setAside_.erase(it);
            return service;
        }
    }
    return nullptr;
}

void CEcu::DropSetAside()
{
    setAside_.clear();
}
