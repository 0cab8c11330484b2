// Common interface of the LDF master and slave nodes.
#pragma once

#include <cstddef>
#include <cstdint>

// Lets callers treat master and slave nodes alike: the published and subscribed lists are each
// walked by count and index or searched by name, and the kind queries tell which derived
// interface, ILdfMasterNode or ILdfSlaveNode, holds the rest.
class ILdfStandardSignal;
class ILdfUnconditionalFrame;

class ILdfNode {
public:
    // Virtual so that deleting a node through an ILdfNode pointer also runs the derived
    // destructor.
    virtual ~ILdfNode() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual uint32_t GetDiagnosticAddress() const = 0;
    // Ask this or IsSlave before a static downcast, since a cast to the wrong derived interface is
    // undefined behaviour.
    virtual bool IsMaster() const = 0;
    virtual bool IsSlave() const = 0;

    virtual size_t GetPublishedFramesCount() const = 0;
    // Indexes start at 0, so a loop runs while index is below GetPublishedFramesCount.
    virtual ILdfUnconditionalFrame* GetPublishedFrame(size_t index) const = 0;
    virtual ILdfUnconditionalFrame* FindPublishedFrameByName(const char* name) const = 0;

    virtual size_t GetSubscribedFramesCount() const = 0;
    virtual ILdfUnconditionalFrame* GetSubscribedFrame(size_t index) const = 0;
    virtual ILdfUnconditionalFrame* FindSubscribedFrameByName(const char* name) const = 0;

    virtual size_t GetSubscribedSignalsCount() const = 0;
    virtual ILdfStandardSignal* GetSubscribedSignal(size_t index) const = 0;
    virtual ILdfStandardSignal* FindSubscribedSignalByName(const char* name) const = 0;
};
