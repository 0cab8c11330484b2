// A socket-connection bundle: its connections and its server socket address
// (all owned).
#pragma once

#include <cstddef>

class ISocketAddress;
class ISocketConnection;

class ISocketConnectionBundle {
public:
    virtual ~ISocketConnectionBundle() = default;

    // Name emptied, connections and socket address deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetConnectionCount() const = 0;
    virtual ISocketConnection* GetConnection(size_t index) const = 0;
    // The bundle's server port; null when none.
    virtual ISocketAddress* GetSocketAddress() const = 0;
};
