/*
 * Fills and reads the two lists of an encoding type: value entries it owns and signals it only
 * points to.
 */
#include "ldf/LdfSignalEncodingType.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfStandardSignal.h"

LdfSignalEncodingType::~LdfSignalEncodingType() = default;

void LdfSignalEncodingType::Clear()
{
    name_.clear();
    values_.clear();
    signals_.clear();
}

ILdfValue* LdfSignalEncodingType::GetValue(size_t index) const
{
    // AddValue lets no null in, so checking the index is enough before the call.
    return index < values_.size() ? values_[index]->AsInterface() : nullptr;
}

ILdfStandardSignal* LdfSignalEncodingType::GetSignal(size_t index) const
{
    return ldf::ItemAt(signals_, index);
}

LdfValue* LdfSignalEncodingType::AddValue(std::unique_ptr<LdfValue> value)
{
    if (value == nullptr) {
        return nullptr;
    }
    values_.push_back(std::move(value));
    // The move has emptied value, so the pointer comes from the list.
    return values_.back().get();
}

void LdfSignalEncodingType::AddSignal(LdfStandardSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
    }
}
