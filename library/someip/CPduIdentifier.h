// A PDU identifier of a socket connection: its header id, collection texts
// and its PDU triggering (owned).
#pragma once

#include "quarvel/IPduIdentifier.h"

#include "someip/CPduTriggering.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class CPduIdentifier final : public IPduIdentifier {
public:
    CPduIdentifier() = default;
    CPduIdentifier(const CPduIdentifier&) = delete;
    CPduIdentifier& operator=(const CPduIdentifier&) = delete;

    void Clear() override;
    uint32_t GetHeaderId() const override { return headerId_; }
    const char* GetPduCollectionSemantics() const override { return collectionSemantics_.c_str(); }
    const char* GetPduCollectionTrigger() const override { return collectionTrigger_.c_str(); }
    IPduTriggering* GetPduTriggering() const override { return triggering_.get(); }

    void SetHeaderId(uint32_t id) { headerId_ = id; }
    void SetPduCollectionSemantics(std::string text) { collectionSemantics_ = std::move(text); }
    void SetPduCollectionTrigger(std::string text) { collectionTrigger_ = std::move(text); }
    // Takes ownership, deleting the triggering held before.
    void SetPduTriggering(CPduTriggering* triggering) { triggering_.reset(triggering); }

private:
    uint32_t headerId_ = 0;
    std::string collectionSemantics_;
    std::string collectionTrigger_;
    std::unique_ptr<CPduTriggering> triggering_; // owned
};
