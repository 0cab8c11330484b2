// A signal representation of the Signal_representation section: the
// encoding type it binds to its signals; it owns neither.
#pragma once

#include "quarvel/ILdfSignalRepresentation.h"

#include <vector>

class LdfSignalEncodingType;
class LdfStandardSignal;

class LdfSignalRepresentation final : public ILdfSignalRepresentation {
public:
    LdfSignalRepresentation() = default;
    LdfSignalRepresentation(const LdfSignalRepresentation&) = delete;
    LdfSignalRepresentation& operator=(const LdfSignalRepresentation&) = delete;

    // No encoding type, no signals.
    void Clear() override;
    ILdfSignalEncodingType* GetEncodingType() const override;
    size_t GetSignalsCount() const override { return signals_.size(); }
    ILdfStandardSignal* GetSignal(size_t index) const override;

    LdfSignalEncodingType* GetEncodingTypeObject() const { return encodingType_; }
    void SetEncodingType(LdfSignalEncodingType* type) { encodingType_ = type; }
    // Appends the signal (null is ignored; no duplicate check).
    void AddSignal(LdfStandardSignal* signal);
    const std::vector<LdfStandardSignal*>& GetSignalList() const { return signals_; }

private:
    LdfSignalEncodingType* encodingType_ = nullptr; // not owned
    std::vector<LdfStandardSignal*> signals_;       // not owned
};
