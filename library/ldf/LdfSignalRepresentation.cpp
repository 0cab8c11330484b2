/*
 * Ties one encoding type to a list of signals, holding plain pointers to both.
 */
#include "ldf/LdfSignalRepresentation.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfStandardSignal.h"

void LdfSignalRepresentation::Clear()
{
    encodingType_ = nullptr;
    signals_.clear();
}

ILdfSignalEncodingType* LdfSignalRepresentation::GetEncodingType() const
{
    // Null before SetEncodingType and after Clear; converting to the interface needs the full
    // class included above.
    return encodingType_;
}

ILdfStandardSignal* LdfSignalRepresentation::GetSignal(size_t index) const
{
    return ldf::ItemAt(signals_, index);
}

void LdfSignalRepresentation::AddSignal(LdfStandardSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
    }
}
