// The getter, notifier and setter of a field deployment share one layout:
// a name, an id (the method id of a getter or setter, the event id of a
// notifier) and a transport protocol text, "UDP" unless set otherwise.
#pragma once

#include "quarvel/IFieldGet.h"
#include "quarvel/IFieldNotifier.h"
#include "quarvel/IFieldSet.h"

#include <cstdint>
#include <string>
#include <utility>

class CFieldAccessorBase {
public:
    void SetName(std::string name) { name_ = std::move(name); }
    void SetId(uint16_t id) { id_ = id; }
    void SetTransportProtocol(std::string protocol) { protocol_ = std::move(protocol); }

protected:
    void ClearAccessor()
    {
        name_.clear();
        id_ = 0;
        protocol_ = "UDP";
    }

    std::string name_;
    uint16_t id_ = 0;
    std::string protocol_ = "UDP";
};

class CFieldGet final : public IFieldGet, public CFieldAccessorBase {
public:
    void Clear() override { ClearAccessor(); }
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetMethodId() const override { return id_; }
    const char* GetTransportProtocol() const override { return protocol_.c_str(); }
};

class CFieldNotifier final : public IFieldNotifier, public CFieldAccessorBase {
public:
    void Clear() override { ClearAccessor(); }
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetEventId() const override { return id_; }
    const char* GetTransportProtocol() const override { return protocol_.c_str(); }
};

class CFieldSet final : public IFieldSet, public CFieldAccessorBase {
public:
    void Clear() override { ClearAccessor(); }
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetMethodId() const override { return id_; }
    const char* GetTransportProtocol() const override { return protocol_.c_str(); }
};
