// A socket connection of a bundle: its flags and texts, its socket address
// and its PDU identifiers (all owned).
#pragma once

#include "quarvel/ISocketConnection.h"

#include "someip/CPduIdentifier.h"
#include "someip/CSocketAddress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Sits at the head of an ownership chain: the connection owns its identifiers and each identifier
// owns its triggering, but a triggering only points at its PDU. Destroying a connection therefore
// unlinks PDUs without destroying them.
class CSocketConnection final : public ISocketConnection {
public:
    CSocketConnection() = default;
    // Copying is ruled out because the address and the identifiers have a single owner.
    CSocketConnection(const CSocketConnection&) = delete;
    CSocketConnection& operator=(const CSocketConnection&) = delete;

    void Clear() override;
    // The byte comes back as it was set, not reduced to 0 or 1: a flag set to 2 reads as 2.
    uint8_t IsClientIpAddrFromConnectionRequest() const override { return clientIpFromRequest_; }
    uint8_t IsClientPortFromConnectionRequest() const override { return clientPortFromRequest_; }
    uint8_t GetPduCollectionMaxBufferSize() const override { return maxBufferSize_; }
    // Null until an address is set and again after Clear.
    ISocketAddress* GetSocketAddress() const override { return socketAddress_.get(); }
    size_t GetPduIdentifierCount() const override { return pduIdentifiers_.size(); }
    IPduIdentifier* GetPduIdentifier(size_t index) const override;
    // The text getters point into the members, so a result holds only until that text is set again
    // or cleared.
    const char* GetRuntimeIpAddressConfiguration() const override { return runtimeIpConfiguration_.c_str(); }
    const char* GetRuntimePortConfiguration() const override { return runtimePortConfiguration_.c_str(); }
    const char* GetShortLabel() const override { return shortLabel_.c_str(); }

    void SetClientIpAddrFromConnectionRequest(uint8_t flag) { clientIpFromRequest_ = flag; }
    void SetClientPortFromConnectionRequest(uint8_t flag) { clientPortFromRequest_ = flag; }
    // The size is one byte, so 255 is the largest it can hold; a wider argument is narrowed on the
    // way in, 256 arriving as 0.
    void SetPduCollectionMaxBufferSize(uint8_t size) { maxBufferSize_ = size; }
    // Takes ownership, deleting the address held before.
    void SetSocketAddress(CSocketAddress* address) { socketAddress_.reset(address); }
    // Takes ownership of a non-null identifier and appends it.
    void AddPduIdentifier(CPduIdentifier* identifier);
    void SetRuntimeIpAddressConfiguration(std::string text) { runtimeIpConfiguration_ = std::move(text); }
    void SetRuntimePortConfiguration(std::string text) { runtimePortConfiguration_ = std::move(text); }
    void SetShortLabel(std::string label) { shortLabel_ = std::move(label); }

private:
    uint8_t clientIpFromRequest_ = 0;
    uint8_t clientPortFromRequest_ = 0;
    uint8_t maxBufferSize_ = 0;
    std::unique_ptr<CSocketAddress> socketAddress_;                // owned
    // Members are destroyed in reverse order of declaration, so the identifiers go before the
    // socket address.
    std::vector<std::unique_ptr<CPduIdentifier>> pduIdentifiers_; // owned
    std::string runtimeIpConfiguration_;
    std::string runtimePortConfiguration_;
    std::string shortLabel_;
};
