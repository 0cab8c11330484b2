// The LDF signals: the base class LdfSignal that stores name and kind, and
// the class template that joins it with the interface of one signal kind.
#pragma once

#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfStandardSignal.h"

#include <string>
#include <type_traits>

class LdfSignal : public ILdfSignal {
public:
    LdfSignal() = default;
    explicit LdfSignal(std::string name) : name_(std::move(name)) {}
    LdfSignal(const LdfSignal&) = delete;
    LdfSignal& operator=(const LdfSignal&) = delete;
    ~LdfSignal() override = default;

    // Name emptied, type None.
    void Clear() override
    {
        name_.clear();
        type_ = LdfSignalType::None;
    }
    const char* GetName() const override { return name_.c_str(); }
    LdfSignalType GetType() const override { return type_; }

    // The signal as the file hands it out: the ILdfSignal part of its kind's
    // interface, so that one signal always gives one pointer.
    virtual ILdfSignal* AsInterface() { return this; }

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    void SetType(LdfSignalType type) { type_ = type; }

private:
    std::string name_;
    LdfSignalType type_ = LdfSignalType::None;
};

// LdfSignal joined with the interface I of one signal kind: the ILdfSignal
// part of I is answered by LdfSignal, and the constructor sets the kind of I.
template <class I>
class CLdfSignalImpl : public LdfSignal, public I {
public:
    CLdfSignalImpl() { SetType(kType); }
    explicit CLdfSignalImpl(std::string name) : LdfSignal(std::move(name)) { SetType(kType); }

    void Clear() override { LdfSignal::Clear(); }
    const char* GetName() const override { return LdfSignal::GetName(); }
    LdfSignalType GetType() const override { return LdfSignal::GetType(); }
    ILdfSignal* AsInterface() override { return static_cast<I*>(this); }

private:
    static constexpr LdfSignalType kType =
        std::is_same_v<I, ILdfStandardSignal> ? LdfSignalType::Standard : LdfSignalType::Diagnostic;
};
