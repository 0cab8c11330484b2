// A slave node of a LIN cluster with its node attributes.
#pragma once

#include "quarvel/ILdfNode.h"

class IConfigurableFrame;
class ILdfFrame;
class ILdfStandardSignal;
class IProductId;

class ILdfSlaveNode : public ILdfNode {
public:
    ~ILdfSlaveNode() override = default;

    virtual const char* GetLinProtocol() const = 0;
    virtual uint8_t GetConfiguredNad() const = 0;
    virtual bool HasInitialNad() const = 0;
    virtual uint8_t GetInitialNad() const = 0;
    virtual IProductId* GetProductId() const = 0;
    virtual ILdfStandardSignal* GetResponseErrorSignal() const = 0;
    virtual bool HasFaultStateSignals() const = 0;
    virtual size_t GetFaultStateSignalsCount() const = 0;
    virtual ILdfStandardSignal* GetFaultStateSignal(size_t index) const = 0;
    virtual ILdfStandardSignal* FindFaultStateSignalByName(const char* name) const = 0;
    virtual bool IsP2MinGiven() const = 0;
    virtual double GetP2Min() const = 0;
    virtual bool HasStMin() const = 0;
    virtual double GetStMin() const = 0;
    virtual bool HasNAsTimeout() const = 0;
    virtual double GetNAsTimeout() const = 0;
    virtual bool HasNCrTimeout() const = 0;
    virtual double GetNCrTimeout() const = 0;
    virtual bool HasResponseTolerance() const = 0;
    virtual uint8_t GetResponseTolerance() const = 0;
    virtual size_t GetConfigurableFramesCount() const = 0;
    virtual IConfigurableFrame* GetConfigurableFrame(size_t index) const = 0;
    // Configured message id of the frame; 0xFFFF when none.
    virtual uint16_t GetMessageIdOfFrame(const ILdfFrame* frame) const = 0;
    // Configured message id of the frame of that name; 0xFFFF when none.
    virtual uint16_t GetMessageIdOfFrameName(const char* name) const = 0;
};
