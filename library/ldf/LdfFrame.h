// The LDF frames: the base class LdfFrame that stores name and kind, and the
// class template that joins it with the interface of one frame kind.
#pragma once

#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "quarvel/ILdfUnconditionalFrame.h"

#include <string>
#include <type_traits>

class LdfFrame : public ILdfFrame {
public:
    LdfFrame() = default;
    explicit LdfFrame(std::string name) : name_(std::move(name)) {}
    LdfFrame(const LdfFrame&) = delete;
    LdfFrame& operator=(const LdfFrame&) = delete;
    ~LdfFrame() override = default;

    // Name emptied, type None.
    void Clear() override
    {
        name_.clear();
        type_ = LdfFrameType::None;
    }
    const char* GetName() const override { return name_.c_str(); }
    LdfFrameType GetType() const override { return type_; }

    // The frame as the file hands it out: the ILdfFrame part of its kind's
    // interface, so that one frame always gives one pointer.
    virtual ILdfFrame* AsInterface() { return this; }

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    void SetType(LdfFrameType type) { type_ = type; }

private:
    std::string name_;
    LdfFrameType type_ = LdfFrameType::None;
};

// The frame kind of each frame interface.
template <class I>
constexpr LdfFrameType kLdfFrameTypeOf = std::is_same_v<I, ILdfUnconditionalFrame> ? LdfFrameType::Unconditional
                                         : std::is_same_v<I, ILdfSporadicFrame>    ? LdfFrameType::Sporadic
                                         : std::is_same_v<I, ILdfEventTriggeredFrame>
                                             ? LdfFrameType::EventTriggered
                                             : LdfFrameType::Diagnostic;

// LdfFrame joined with the interface I of one frame kind: the ILdfFrame part
// of I is answered by LdfFrame, and the constructor sets the kind of I.
template <class I>
class CLdfFrameImpl : public LdfFrame, public I {
public:
    CLdfFrameImpl() { SetType(kLdfFrameTypeOf<I>); }
    explicit CLdfFrameImpl(std::string name) : LdfFrame(std::move(name)) { SetType(kLdfFrameTypeOf<I>); }

    void Clear() override { LdfFrame::Clear(); }
    const char* GetName() const override { return LdfFrame::GetName(); }
    LdfFrameType GetType() const override { return LdfFrame::GetType(); }
    ILdfFrame* AsInterface() override { return static_cast<I*>(this); }
};
