// A signal group of a PDU (release 3): its member signals, which belong to
// the PDU.
#pragma once

#include <cstddef>

class IArxmlPdu;
class IArxmlSignal;

class IArxmlSignalGroup {
public:
    virtual ~IArxmlSignalGroup() = default;

    // Name and list emptied, PDU link null.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetSignalCount() const = 0;
    // Member at index; null when out of range.
    virtual IArxmlSignal* GetSignal(size_t index) const = 0;
    // First member of exactly that name; null when none.
    virtual IArxmlSignal* FindSignalByName(const char* name) const = 0;
    // The PDU that owns the group.
    virtual IArxmlPdu* GetPdu() const = 0;
};
