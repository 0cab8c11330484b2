// LDF nodes and frames collected for the diagnostic-frame view.
#pragma once

#include "quarvel/INetFrameDiagnostic.h"

#include <vector>

// Gathers master nodes, slave nodes and frames through the Add methods and gives them back by name
// or index. An index follows the address order, not the order of adding, and may shift when
// another element is added.
class NetFrameDiagnostic final : public INetFrameDiagnostic {
public:
    NetFrameDiagnostic() = default;
    ~NetFrameDiagnostic() override = default;

    void Clear() override;
    void AddMasterNode(ILdfMasterNode* node) override;
    void AddSlaveNode(ILdfSlaveNode* node) override;
    void AddFrame(ILdfFrame* frame) override;

    size_t GetNodeCount() const override { return nodes_.size(); }
    ILdfNode* FindNodeByName(const char* name) const override;
    ILdfNode* GetNode(size_t index) const override;

    size_t GetFrameCount() const override { return frames_.size(); }
    ILdfFrame* FindFrameByName(const char* name) const override;
    ILdfFrame* GetFrame(size_t index) const override;

private:
    // Shared by both node adds, so masters and slaves are counted and indexed together.
    void AddNode(ILdfNode* node);

    // Sorted by address, no duplicates; not owned.
    std::vector<ILdfNode*> nodes_;
    // Kept like nodes_: by address, each frame once, not owned.
    std::vector<ILdfFrame*> frames_;
};
