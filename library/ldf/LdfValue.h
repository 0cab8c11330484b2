// The value entries of an LDF encoding type: the base class LdfValue that
// stores the kind (and is the whole of a BCD or ASCII marker), and the class
// template that joins it with the interface of a logical or physical entry.
#pragma once

#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfPhysicalValue.h"

#include <type_traits>

class LdfValue : public ILdfValue {
public:
    LdfValue() = default;
    // A marker entry of the given kind (Bcd, Ascii).
    explicit LdfValue(LdfValueType type) : type_(type) {}
    LdfValue(const LdfValue&) = delete;
    LdfValue& operator=(const LdfValue&) = delete;
    ~LdfValue() override = default;

    // Type None.
    void Clear() override { type_ = LdfValueType::None; }
    LdfValueType GetType() const override { return type_; }

    // The entry as the encoding type hands it out: the ILdfValue part of its
    // kind's interface, so that a caller may cast it to that interface.
    virtual ILdfValue* AsInterface() { return this; }

    void SetType(LdfValueType type) { type_ = type; }

private:
    LdfValueType type_ = LdfValueType::None;
};

// LdfValue joined with the interface I of one entry kind: the ILdfValue part
// of I is answered by LdfValue, and the constructor sets the kind of I.
template <class I>
class CLdfValueImpl : public LdfValue, public I {
public:
    CLdfValueImpl() : LdfValue(kType) {}

    void Clear() override { LdfValue::Clear(); }
    LdfValueType GetType() const override { return LdfValue::GetType(); }
    ILdfValue* AsInterface() override { return static_cast<I*>(this); }

private:
    static constexpr LdfValueType kType =
        std::is_same_v<I, ILdfLogicalValue> ? LdfValueType::Logical : LdfValueType::Physical;
};
