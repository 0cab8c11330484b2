// The socket-adapter configuration of an Ethernet physical channel: its
// socket-connection bundles (owned).
#pragma once

#include <cstddef>

class ISocketConnectionBundle;

class ISoAdConfig {
public:
    virtual ~ISoAdConfig() = default;

    // Bundles deleted.
    virtual void Clear() = 0;
    virtual size_t GetConnectionBundleCount() const = 0;
    virtual ISocketConnectionBundle* GetConnectionBundle(size_t index) const = 0;
};
