/*
 * Holds a value table's limits and owned values, and finds values by index or text. Clear destroys
 * the values, ending pointers handed out before.
 */
#include "someip/CValueTableEntry.h"

#include "someip/SomeIpModelLookup.h"

void CValueTableEntry::Clear()
{
    name_.clear();
    lowerLimit_ = 0;
    upperLimit_ = 0;
    values_.clear();
}

IPhysicalValue* CValueTableEntry::GetValue(size_t index) const
{
    return someip::ItemAt(values_, index);
}

IPhysicalValue* CValueTableEntry::FindValueByText(const char* text) const
{
    if (text == nullptr) {
        return nullptr;
    }
    // Searches in the order of adding, so the first of several matches wins.
    for (const auto& value : values_) {
        if (someip::TextIs(value->GetText(), text)) {
            return value.get();
        }
    }
    return nullptr;
}

void CValueTableEntry::AddValue(CPhysicalValue* value)
{
    someip::AppendOwned(values_, value);
}
