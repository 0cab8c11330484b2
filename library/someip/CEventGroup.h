// An event group of a SOME/IP service: its id, the event references as
// written and the services that list it (not owned).
#pragma once

#include "quarvel/IEventGroup.h"

#include <string>
#include <utility>
#include <vector>

class CEventGroup final : public IEventGroup {
public:
    CEventGroup() = default;
    CEventGroup(const CEventGroup&) = delete;
    CEventGroup& operator=(const CEventGroup&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetEventGroupId() const override { return id_; }
    size_t GetEventRefCount() const override { return eventRefs_.size(); }
    const char* GetEventRef(size_t index) const override;
    size_t GetServiceCount() const override { return services_.size(); }
    ISomeIpServiceCfg* GetService(size_t index) const override;
    ISomeIpServiceCfg* FindServiceByName(const char* name) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    void SetEventGroupId(uint16_t id) { id_ = id; }
    // Appends a copy of a non-null text.
    void AddEventRef(const char* reference);
    // Appends a service (not owned); null is ignored.
    void AddItem(ISomeIpServiceCfg* service);

private:
    std::string name_;
    uint16_t id_ = 0;
    std::vector<std::string> eventRefs_;
    std::vector<ISomeIpServiceCfg*> services_; // not owned
};
