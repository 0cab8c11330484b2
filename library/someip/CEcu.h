// An ECU of the SOME/IP service database: its SOME/IP services and its PDU
// groups, both owned. When the database reads its document again, the ECU
// and its services stay the same objects; what was read into them is made
// anew.
#pragma once

#include "quarvel/IEcu.h"
#include "quarvel/ISomeIpServiceCfg.h"

#include "someip/CNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CSomeIpServiceCfg;

class CEcu final : public IEcu {
public:
    explicit CEcu(std::string name) : name_(std::move(name)) {}
    CEcu(const CEcu&) = delete;
    CEcu& operator=(const CEcu&) = delete;
    ~CEcu() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetServiceCount() const override { return services_.size(); }
    ISomeIpServiceCfg* GetService(size_t index) const override;
    ISomeIpServiceCfg* FindServiceByName(const char* name) const override;
    size_t GetPduGroupCount() const override { return groups_.size(); }
    INode* GetPduGroup(size_t index) const override;
    INode* FindPduGroupByName(const char* name) const override;
    IPdu* FindPduByName(const char* name) const override;
    ISignal* FindSignalByName(const char* name) const override;

    // Takes ownership of a non-null group and appends it.
    void AddPduGroup(CNode* group);
    // Takes ownership of a non-null service and appends it.
    void AddService(ISomeIpServiceCfg* service);

    // Before a new read: deletes the PDU groups and sets the services
    // aside, each emptied of what was read into it.
    void SetAsideForReread();
    // The service set aside under exactly that name, listed again (at the
    // end); null when none is.
    CSomeIpServiceCfg* TakeBackService(std::string_view name);
    // After the read: deletes the services that were not taken back.
    void DropSetAside();

private:
    std::string name_;
    std::vector<std::unique_ptr<ISomeIpServiceCfg>> services_; // owned
    std::vector<std::unique_ptr<CNode>> groups_;               // owned
    std::vector<std::unique_ptr<ISomeIpServiceCfg>> setAside_; // owned, during a read
};
