// An unconditional frame of the Frames section: id, publisher, length and
// the signals it carries, none of which it owns.
#pragma once

#include "ldf/LdfFrame.h"

#include <cstdint>
#include <vector>

class LdfNode;
class LdfStandardSignal;

class LdfUnconditionalFrame final : public CLdfFrameImpl<ILdfUnconditionalFrame> {
public:
    LdfUnconditionalFrame() = default;
    explicit LdfUnconditionalFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}

    // As LdfFrame::Clear, then id 0, no publisher, size 0, not dynamic, no signals.
    void Clear() override;
    uint8_t GetId() const override { return id_; }
    ILdfNode* GetPublisher() const override;
    uint8_t GetSize() const override { return size_; }
    bool IsDynamic() const override { return dynamic_ != 0; }
    size_t GetSignalsCount() const override { return signals_.size(); }
    ILdfStandardSignal* GetSignal(size_t index) const override;
    ILdfStandardSignal* GetFirstSignal() const override;
    ILdfStandardSignal* GetLastSignal() const override;
    ILdfStandardSignal* FindSignalByName(const char* name) const override;

    void SetId(uint8_t id) { id_ = id; }
    LdfNode* GetPublisherObject() const { return publisher_; }
    void SetPublisher(LdfNode* publisher) { publisher_ = publisher; }
    void SetSize(uint8_t size) { size_ = size; }
    // Marks the frame as dynamic; there is no way back but Clear.
    void SetDynamic() { dynamic_ = 1; }
    // Appends the signal (null is ignored) at the signal's own offset,
    // whatever it is when asked; the signal is not told.
    void AddSignal(LdfStandardSignal* signal);
    // Appends the signal at a bit offset of its own in this frame: a signal
    // mapped into several frames may stand at another offset in each.
    void AddSignal(LdfStandardSignal* signal, uint16_t offset);
    // The bit offset of the signal at the index in this frame; 0 beyond the count.
    uint16_t GetSignalOffset(size_t index) const;
    // The bit offset of the signal's first place in this frame; its own
    // offset when the frame does not carry it.
    uint16_t GetOffsetOf(const LdfStandardSignal* signal) const;
    // Moves the signal's places in this frame to the offset.
    void SetSignalOffset(const LdfStandardSignal* signal, uint16_t offset);
    LdfStandardSignal* GetLastSignalObject() const { return signals_.empty() ? nullptr : signals_.back(); }
    const std::vector<LdfStandardSignal*>& GetSignalList() const { return signals_; }

private:
    uint8_t id_ = 0;
    LdfNode* publisher_ = nullptr; // not owned
    uint8_t size_ = 0;             // bytes
    uint8_t dynamic_ = 0;
    std::vector<LdfStandardSignal*> signals_; // not owned, file order
    // The bit offset of each signal in this frame; kSignalsOwnOffset where
    // the signal's own offset holds.
    static constexpr int32_t kSignalsOwnOffset = -1;
    std::vector<int32_t> offsets_;
};
