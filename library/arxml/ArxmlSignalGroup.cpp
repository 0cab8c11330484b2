/*
 * Groups signals that it does not own, found by position or by name; clearing it drops only the
 * pointers, and the signals must live as long as the group uses them.
 */
#include "arxml/ArxmlSignalGroup.h"

#include "arxml/ArxmlModelLookup.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlSignal.h"

void ArxmlSignalGroup::Clear()
{
    name_.clear();
    signals_.clear();
    pdu_ = nullptr;
}

IArxmlSignal* ArxmlSignalGroup::GetSignal(size_t index) const
{
    return arxml::ItemAt(signals_, index);
}

IArxmlSignal* ArxmlSignalGroup::FindSignalByName(const char* name) const
{
    return arxml::FindByName(signals_, name);
}

IArxmlPdu* ArxmlSignalGroup::GetPdu() const
{
    return pdu_;
}

void ArxmlSignalGroup::AddSignal(ArxmlSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
    }
}
