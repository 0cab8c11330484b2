/*
 * Stores what was read of one signal, above all its value table. The table is a list in order of
 * first setting plus an index from key to list position, and the two must change together. Readers
 * walk the list by position for the keys, then ask for each key's text.
 */
#include "arxml/ArxmlSignal.h"

#include "arxml/ArxmlPdu.h"

#include <algorithm>

namespace {

void RemoveDoubleQuotes(std::string& text)
{
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
}

} // namespace

ArxmlSignal::~ArxmlSignal()
{
    Clear();
}

void ArxmlSignal::Clear()
{
    name_.clear();
    description_.clear();
    maximum_ = 0;
    minimum_ = 0;
    unit_.clear();
    // Both go together: a position left behind would point past the emptied list.
    values_.clear();
    valuePositions_.clear();
    bitSize_ = 0;
    startBit_ = 0;
    byteOrder_ = 0;
    pdu_ = nullptr;
    factor_ = 1.0;
    offset_ = 0.0;
    minimumValue_ = 0.0;
    maximumValue_ = 0.0;
    hasMinimumValue_ = false;
    hasMaximumValue_ = false;
    limitsInternal_ = false;
    encoding_ = ArxmlValueEncoding::Unknown;
}

std::unique_ptr<ArxmlSignal> ArxmlSignal::Copy() const
{
    auto copy = std::make_unique<ArxmlSignal>();
    copy->name_ = name_;
    copy->description_ = description_;
    copy->maximum_ = maximum_;
    copy->minimum_ = minimum_;
    copy->unit_ = unit_;
    copy->values_ = values_;
    // Positions are plain indexes, not pointers, so they hold for the copied list too.
    copy->valuePositions_ = valuePositions_;
    copy->bitSize_ = bitSize_;
    copy->startBit_ = startBit_;
    copy->byteOrder_ = byteOrder_;
    copy->factor_ = factor_;
    copy->offset_ = offset_;
    copy->minimumValue_ = minimumValue_;
    copy->maximumValue_ = maximumValue_;
    copy->hasMinimumValue_ = hasMinimumValue_;
    copy->hasMaximumValue_ = hasMaximumValue_;
    copy->limitsInternal_ = limitsInternal_;
    copy->encoding_ = encoding_;
    return copy;
}

IArxmlPdu* ArxmlSignal::GetPdu() const
{
    return pdu_;
}

uint64_t ArxmlSignal::GetValue(size_t index) const
{
    // A stored key may equal this end mark, so loops should stop at GetValueCount.
    return index < values_.size() ? values_[index].first : UINT64_MAX;
}

// Null means an unknown key, unlike an empty text. Setting further texts can invalidate the
// pointer.
const char* ArxmlSignal::GetValueText(uint64_t value) const
{
    const auto found = valuePositions_.find(value);
    return found != valuePositions_.end() ? values_[found->second].second.c_str() : nullptr;
}

void ArxmlSignal::SetDescription(std::string description)
{
    description_ = std::move(description);
    RemoveDoubleQuotes(description_);
}

void ArxmlSignal::SetValueText(uint64_t value, std::string text)
{
    RemoveDoubleQuotes(text);
    // The list's size is the position a new key is about to get. Keys 5, 3, 5 give two entries;
    // the third call replaces the text at position 0.
    const auto [position, added] = valuePositions_.emplace(value, values_.size());
    if (added) {
        values_.emplace_back(value, std::move(text));
    } else {
        values_[position->second].second = std::move(text);
    }
}
