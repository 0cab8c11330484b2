/*
 * Holds what a reader stores of one PDU and hands it out by index or by name. Signals and groups
 * arrive as unique_ptr and stay until Clear or destruction, while payload and parts are plain
 * pointers to other PDUs. Timing values are stored with a flag, so a given 0 differs from an
 * absent value.
 */
#include "arxml/ArxmlPdu.h"

#include "arxml/ArxmlModelLookup.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/ArxmlSignalGroup.h"

#include <algorithm>

// Defined here because the unique_ptr lists need the complete signal and group types, which the
// header only forward-declares.
ArxmlPdu::ArxmlPdu() = default;

ArxmlPdu::~ArxmlPdu()
{
    Clear();
}

void ArxmlPdu::Clear()
{
    name_.clear();
    // Lies outside the CAN identifiers, which have at most 29 bits.
    id_ = 0xFFFFFFFFu;
    length_ = 0;
    pduLength_ = 0;
    // Groups first: they point to signals.
    signalGroups_.clear();
    // Pointers handed out by GetSignal or FindSignal dangle from here on.
    signals_.clear();
    repeatingTime_ = 0;
    hasRepeatingTime_ = 0;
    startingTime_ = 0;
    hasStartingTime_ = 0;
    numberOfRepetitions_ = 0;
    hasNumberOfRepetitions_ = 0;
    minimumDelay_ = 0;
    hasMinimumDelay_ = 0;
    unusedBitPattern_ = 0;
    payload_ = nullptr;
    parts_.clear();
}

void ArxmlPdu::AddPart(const ArxmlPdu* part)
{
    // The linear search keeps the order of adding: A, B, A gives A, B.
    if (part == nullptr || part == this || std::find(parts_.begin(), parts_.end(), part) != parts_.end()) {
        return;
    }
    parts_.push_back(part);
}

IArxmlSignal* ArxmlPdu::GetSignal(size_t index) const
{
    return arxml::ItemAt(signals_, index);
}

ArxmlSignal* ArxmlPdu::GetArxmlSignal(size_t index) const
{
    return arxml::ItemAt(signals_, index);
}

IArxmlSignal* ArxmlPdu::FindSignalByName(const char* name) const
{
    return FindSignal(name);
}

ArxmlSignal* ArxmlPdu::FindSignal(const char* name) const
{
    // Names match byte for byte, case included; among duplicates the first added wins.
    return arxml::FindByName(signals_, name);
}

IArxmlSignalGroup* ArxmlPdu::GetSignalGroup(size_t index) const
{
    return arxml::ItemAt(signalGroups_, index);
}

IArxmlSignalGroup* ArxmlPdu::FindSignalGroupByName(const char* name) const
{
    return arxml::FindByName(signalGroups_, name);
}

void ArxmlPdu::SetCanFrameRxBehavior(const char* text)
{
    // Assigning a null pointer to a std::string is undefined, so null becomes empty text.
    canFrameRxBehavior_ = text != nullptr ? text : "";
}

void ArxmlPdu::SetCanFrameTxBehavior(const char* text)
{
    canFrameTxBehavior_ = text != nullptr ? text : "";
}

void ArxmlPdu::AddSignal(std::unique_ptr<ArxmlSignal> signal)
{
    if (signal != nullptr) {
        signals_.push_back(std::move(signal));
    }
}

void ArxmlPdu::AddSignalGroup(std::unique_ptr<ArxmlSignalGroup> group)
{
    if (group != nullptr) {
        signalGroups_.push_back(std::move(group));
    }
}

void ArxmlPdu::SetRepeatingTime(double seconds)
{
    repeatingTime_ = seconds;
    hasRepeatingTime_ = 1;
}

void ArxmlPdu::SetStartingTime(double seconds)
{
    startingTime_ = seconds;
    hasStartingTime_ = 1;
}

void ArxmlPdu::SetNumberOfRepetitions(uint8_t count)
{
    numberOfRepetitions_ = count;
    hasNumberOfRepetitions_ = 1;
}

void ArxmlPdu::SetMinimumDelay(double seconds)
{
    minimumDelay_ = seconds;
    hasMinimumDelay_ = 1;
}
