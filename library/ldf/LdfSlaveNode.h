// A slave node of a LIN cluster with the attributes of its Node_attributes
// entry. It owns its product id and its configurable-frame entries; the
// signals it names belong to the file.
#pragma once

#include "ldf/ConfigurableFrame.h"
#include "ldf/LdfNode.h"
#include "ldf/ProductId.h"

#include <memory>

class LdfSlaveNode final : public CLdfNodeImpl<ILdfSlaveNode> {
public:
    LdfSlaveNode() = default;
    explicit LdfSlaveNode(std::string name) : CLdfNodeImpl(std::move(name)) {}
    ~LdfSlaveNode() override = default;

    // As LdfNode::Clear (so the node then answers IsMaster), then every
    // attribute back to its value after construction.
    void Clear() override;

    const char* GetLinProtocol() const override { return linProtocol_.c_str(); }
    uint8_t GetConfiguredNad() const override { return configuredNad_; }
    bool HasInitialNad() const override { return hasInitialNad_ != 0; }
    uint8_t GetInitialNad() const override { return initialNad_; }
    IProductId* GetProductId() const override { return productId_.get(); }
    ILdfStandardSignal* GetResponseErrorSignal() const override;
    bool HasFaultStateSignals() const override { return hasFaultStateSignals_ != 0; }
    size_t GetFaultStateSignalsCount() const override { return faultStateSignals_.size(); }
    ILdfStandardSignal* GetFaultStateSignal(size_t index) const override;
    // Null while HasFaultStateSignals is false, whatever the list holds.
    ILdfStandardSignal* FindFaultStateSignalByName(const char* name) const override;
    bool IsP2MinGiven() const override { return p2MinGiven_ != 0; }
    double GetP2Min() const override { return p2Min_; }
    bool HasStMin() const override { return hasStMin_ != 0; }
    double GetStMin() const override { return stMin_; }
    bool HasNAsTimeout() const override { return hasNAsTimeout_ != 0; }
    double GetNAsTimeout() const override { return nAsTimeout_; }
    bool HasNCrTimeout() const override { return hasNCrTimeout_ != 0; }
    double GetNCrTimeout() const override { return nCrTimeout_; }
    bool HasResponseTolerance() const override { return hasResponseTolerance_ != 0; }
    uint8_t GetResponseTolerance() const override { return responseTolerance_; }
    size_t GetConfigurableFramesCount() const override { return configurableFrames_.size(); }
    IConfigurableFrame* GetConfigurableFrame(size_t index) const override;
    uint16_t GetMessageIdOfFrame(const ILdfFrame* frame) const override;
    uint16_t GetMessageIdOfFrameName(const char* name) const override;

    // True once a Node_attributes entry for the node was read.
    bool HasAttributes() const { return hasAttributes_ != 0; }
    void SetHasAttributes() { hasAttributes_ = 1; }
    void SetLinProtocol(std::string protocol) { linProtocol_ = std::move(protocol); }
    void SetConfiguredNad(uint8_t nad) { configuredNad_ = nad; }
    void SetHasInitialNad() { hasInitialNad_ = 1; }
    void SetInitialNad(uint8_t nad) { initialNad_ = nad; }
    // Replaces the product id (null removes it).
    void SetProductId(std::unique_ptr<ProductId> productId) { productId_ = std::move(productId); }
    LdfStandardSignal* GetResponseErrorSignalObject() const { return responseErrorSignal_; }
    void SetResponseErrorSignal(LdfStandardSignal* signal) { responseErrorSignal_ = signal; }
    void SetHasFaultStateSignals() { hasFaultStateSignals_ = 1; }
    // Ignores null.
    void AddFaultStateSignal(LdfStandardSignal* signal);
    void SetP2MinGiven() { p2MinGiven_ = 1; }
    void SetP2Min(double milliseconds) { p2Min_ = milliseconds; }
    void SetHasStMin() { hasStMin_ = 1; }
    void SetStMin(double milliseconds) { stMin_ = milliseconds; }
    void SetHasNAsTimeout() { hasNAsTimeout_ = 1; }
    void SetNAsTimeout(double milliseconds) { nAsTimeout_ = milliseconds; }
    void SetHasNCrTimeout() { hasNCrTimeout_ = 1; }
    void SetNCrTimeout(double milliseconds) { nCrTimeout_ = milliseconds; }
    void SetHasResponseTolerance() { hasResponseTolerance_ = 1; }
    void SetResponseTolerance(uint8_t percent) { responseTolerance_ = percent; }
    // The SAE J2602 timing attributes "wakeup_time" and "poweron_time", in
    // milliseconds; each counts only while its flag is set.
    bool HasWakeupTime() const { return hasWakeupTime_ != 0; }
    double GetWakeupTime() const { return wakeupTime_; }
    void SetHasWakeupTime() { hasWakeupTime_ = 1; }
    void SetWakeupTime(double milliseconds) { wakeupTime_ = milliseconds; }
    bool HasPowerOnTime() const { return hasPowerOnTime_ != 0; }
    double GetPowerOnTime() const { return powerOnTime_; }
    void SetHasPowerOnTime() { hasPowerOnTime_ = 1; }
    void SetPowerOnTime(double milliseconds) { powerOnTime_ = milliseconds; }
    // Appends the entry (null is ignored) and returns it.
    ConfigurableFrame* AddConfigurableFrame(std::unique_ptr<ConfigurableFrame> entry);
    const std::vector<std::unique_ptr<ConfigurableFrame>>& GetConfigurableFrameList() const
    {
        return configurableFrames_;
    }
    const std::vector<LdfStandardSignal*>& GetFaultStateSignalList() const { return faultStateSignals_; }

private:
    uint8_t hasAttributes_ = 0;
    std::string linProtocol_;
    uint8_t configuredNad_ = 0;
    uint8_t hasInitialNad_ = 0;
    uint8_t initialNad_ = 0;
    std::unique_ptr<ProductId> productId_;
    LdfStandardSignal* responseErrorSignal_ = nullptr; // not owned
    uint8_t hasFaultStateSignals_ = 0;
    std::vector<LdfStandardSignal*> faultStateSignals_; // not owned
    uint8_t p2MinGiven_ = 0;
    double p2Min_ = 50.0; // milliseconds
    uint8_t hasStMin_ = 0;
    double stMin_ = 0.0;
    uint8_t hasNAsTimeout_ = 0;
    double nAsTimeout_ = 1000.0;
    uint8_t hasNCrTimeout_ = 0;
    double nCrTimeout_ = 1000.0;
    uint8_t hasResponseTolerance_ = 0;
    uint8_t responseTolerance_ = 0; // percent
    uint8_t hasWakeupTime_ = 0;
    double wakeupTime_ = 0.0;
    uint8_t hasPowerOnTime_ = 0;
    double powerOnTime_ = 0.0;
    std::vector<std::unique_ptr<ConfigurableFrame>> configurableFrames_;
};
