// The socket-adapter configuration of an Ethernet physical channel: its
// socket-connection bundles (owned).
#pragma once

#include "quarvel/ISoAdConfig.h"

#include "someip/CSocketConnectionBundle.h"

#include <memory>
#include <vector>

class CSoAdConfig final : public ISoAdConfig {
public:
    CSoAdConfig() = default;
    CSoAdConfig(const CSoAdConfig&) = delete;
    CSoAdConfig& operator=(const CSoAdConfig&) = delete;

    void Clear() override { bundles_.clear(); }
    size_t GetConnectionBundleCount() const override { return bundles_.size(); }
    ISocketConnectionBundle* GetConnectionBundle(size_t index) const override;

    // Takes ownership of a non-null bundle and appends it.
    void AddConnectionBundle(CSocketConnectionBundle* bundle);

private:
    std::vector<std::unique_ptr<CSocketConnectionBundle>> bundles_; // owned
};
