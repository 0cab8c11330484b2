/*
 * Keeps a group's signals in the order added, duplicates included; a search by name returns the
 * first match.
 */
#include "ldf/LdfSignalGroup.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfStandardSignal.h"

void LdfSignalGroup::Clear()
{
    name_.clear();
    size_ = 0;
    signals_.clear();
}

ILdfStandardSignal* LdfSignalGroup::GetSignal(size_t index) const
{
    return ldf::ItemAt(signals_, index);
}

ILdfStandardSignal* LdfSignalGroup::FindSignalByName(const char* name) const
{
    return ldf::FindByName(signals_, name);
}

void LdfSignalGroup::AddSignal(LdfStandardSignal* signal)
{
    // The size is not touched here: it changes only through SetSize and Clear.
    if (signal != nullptr) {
        signals_.push_back(signal);
    }
}
