// A signal of the Diagnostic_signals section, or one of the default
// master-request and slave-response bytes.
#pragma once

#include "ldf/LdfSignal.h"

#include <cstdint>
#include <vector>

class LdfDiagnosticFrame;

class LdfDiagnosticSignal final : public CLdfSignalImpl<ILdfDiagnosticSignal> {
public:
    LdfDiagnosticSignal() = default;
    explicit LdfDiagnosticSignal(std::string name) : CLdfSignalImpl(std::move(name)) {}

    // As LdfSignal::Clear, then size 0, no initial values, offset 0, no frame.
    void Clear() override;
    uint8_t GetSize() const override { return size_; }
    size_t GetInitialValuesCount() const override { return initialValues_.size(); }
    uint16_t GetInitialValue(size_t index) const override
    {
        return index < initialValues_.size() ? initialValues_[index] : 0;
    }
    void ClearInitialValues() override { initialValues_.clear(); }
    uint16_t GetOffset() const override { return offset_; }
    ILdfDiagnosticFrame* GetFrame() const override;

    void SetSize(uint8_t size) { size_ = size; }
    void AddInitialValue(uint16_t value) { initialValues_.push_back(value); }
    const std::vector<uint16_t>& GetInitialValueList() const { return initialValues_; }
    void SetOffset(uint16_t offset) { offset_ = offset; }
    LdfDiagnosticFrame* GetFrameObject() const { return frame_; }
    void SetFrame(LdfDiagnosticFrame* frame) { frame_ = frame; }

private:
    uint8_t size_ = 0; // bits
    std::vector<uint16_t> initialValues_;
    uint16_t offset_ = 0;                 // bit position in the diagnostic frame
    LdfDiagnosticFrame* frame_ = nullptr; // not owned
};
