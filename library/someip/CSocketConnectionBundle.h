// A socket-connection bundle: its connections and its server socket address
// (all owned).
#pragma once

#include "quarvel/ISocketConnectionBundle.h"

#include "someip/CSocketAddress.h"
#include "someip/CSocketConnection.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSocketConnectionBundle final : public ISocketConnectionBundle {
public:
    CSocketConnectionBundle() = default;
    CSocketConnectionBundle(const CSocketConnectionBundle&) = delete;
    CSocketConnectionBundle& operator=(const CSocketConnectionBundle&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetConnectionCount() const override { return connections_.size(); }
    ISocketConnection* GetConnection(size_t index) const override;
    ISocketAddress* GetSocketAddress() const override { return socketAddress_.get(); }

    void SetName(std::string name) { name_ = std::move(name); }
    // Takes ownership of a non-null connection and appends it.
    void AddConnection(CSocketConnection* connection);
    // Takes ownership, deleting the address held before.
    void SetSocketAddress(CSocketAddress* address) { socketAddress_.reset(address); }

private:
    std::string name_;
    std::vector<std::unique_ptr<CSocketConnection>> connections_; // owned
    std::unique_ptr<CSocketAddress> socketAddress_;               // owned
};
