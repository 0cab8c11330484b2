// A collection of LDF nodes and frames that the desktop program fills for its
// diagnostic-frame view. Both sets are ordered by object address without
// duplicates; the collection owns neither the nodes nor the frames.
#pragma once

#include <cstddef>

class ILdfFrame;
class ILdfMasterNode;
class ILdfNode;
class ILdfSlaveNode;

class INetFrameDiagnostic {
public:
    virtual ~INetFrameDiagnostic() = default;

    // Empties both sets.
    virtual void Clear() = 0;
    // Inserts the node into the node set; null is ignored.
    virtual void AddMasterNode(ILdfMasterNode* node) = 0;
    virtual void AddSlaveNode(ILdfSlaveNode* node) = 0;
    // Inserts the frame into the frame set; null is ignored.
    virtual void AddFrame(ILdfFrame* frame) = 0;

    virtual size_t GetNodeCount() const = 0;
    virtual ILdfNode* FindNodeByName(const char* name) const = 0;
    virtual ILdfNode* GetNode(size_t index) const = 0;

    virtual size_t GetFrameCount() const = 0;
    virtual ILdfFrame* FindFrameByName(const char* name) const = 0;
    virtual ILdfFrame* GetFrame(size_t index) const = 0;
};
