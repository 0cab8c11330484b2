// A signal group of a DBC message (SIG_GROUP_).
#pragma once

#include <cstddef>
#include <cstdint>

class IDbcMessage;
class IDbcSignal;

class IDbcSignalGroup {
public:
    virtual ~IDbcSignalGroup() = default;

    // Empties name and members, repetitions 0; keeps the message link.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // The message that owns the group.
    virtual IDbcMessage* GetMessage() const = 0;
    // Member signals in statement order (not owned by the group).
    virtual size_t GetSignalsCount() const = 0;
    virtual IDbcSignal* GetSignal(size_t index) const = 0;
    virtual IDbcSignal* FindSignalByName(const char* name) const = 0;
    virtual uint32_t GetRepetitions() const = 0;
};
