/*
 * Keeps a group's name, repetition count and member pointers; clearing it or looking up a member
 * leaves the signals themselves untouched.
 */
#include "dbc/DbcSignalGroup.h"

#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcSignal.h"

void DbcSignalGroup::Clear()
{
    name_.clear();
    signals_.clear();
    // message_ is kept, so a cleared group still knows its message.
    repetitions_ = 0;
}

IDbcMessage* DbcSignalGroup::GetMessage() const
{
    return message_;
}

IDbcSignal* DbcSignalGroup::GetSignal(size_t index) const
{
    return dbc::ItemAt(signals_, index);
}

IDbcSignal* DbcSignalGroup::FindSignalByName(const char* name) const
{
    return dbc::FindByName(signals_, name);
}

void DbcSignalGroup::AddSignal(DbcSignal* signal)
{
    if (signal) {
        signals_.push_back(signal);
    }
}
