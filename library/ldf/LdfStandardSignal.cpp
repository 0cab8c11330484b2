/*
 * Maps signal codes to name texts and back, manages a signal's links to other objects, and
 * extracts its raw value from frame bytes. The data type and byte order setters store a code with
 * its static name text, and Clear goes through them, so the two stay in step. GetRawValue depends
 * on the size, offset and byte order set beforehand.
 */
#include "ldf/LdfStandardSignal.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalGroup.h"
#include "ldf/LdfUnconditionalFrame.h"

#include <algorithm>

const char* LdfSignalDataTypeName(LdfSignalDataType type)
{
    switch (type) {
    case LdfSignalDataType::Unsigned:
        return "unsignedType";
    case LdfSignalDataType::Signed:
        return "signedType";
    default:
        return "";
    }
}

const char* LdfByteOrderName(LdfByteOrder order)
{
    switch (order) {
    case LdfByteOrder::BigEndian:
        return "bigEndian";
    case LdfByteOrder::LittleEndian:
        return "littleEndian";
    default:
        return "";
    }
}

LdfSignalDataType LdfSignalDataTypeFromName(std::string_view name)
{
    // Compares against the texts of the function above, so each text is spelled in one place; an
    // empty name matches neither and gives None.
    for (const auto type : {LdfSignalDataType::Unsigned, LdfSignalDataType::Signed}) {
        if (name == LdfSignalDataTypeName(type)) {
            return type;
        }
    }
    return LdfSignalDataType::None;
}

LdfByteOrder LdfByteOrderFromName(std::string_view name)
{
    for (const auto order : {LdfByteOrder::BigEndian, LdfByteOrder::LittleEndian}) {
        if (name == LdfByteOrderName(order)) {
            return order;
        }
    }
    return LdfByteOrder::None;
}

void LdfStandardSignal::Clear()
{
    CLdfSignalImpl::Clear();
    size_ = 0;
    initialValues_.clear();
    SetDataType(LdfSignalDataType::Unsigned);
    SetByteOrder(LdfByteOrder::LittleEndian);
    offset_ = 0;
    groupOffset_ = 0;
    publisher_ = nullptr;
    subscribers_.clear();
    encodingType_ = nullptr;
    frame_ = nullptr;
    signalGroup_ = nullptr;
}

ILdfNode* LdfStandardSignal::GetPublisher() const
{
    return publisher_ != nullptr ? publisher_->AsInterface() : nullptr;
}

ILdfNode* LdfStandardSignal::GetSubscriber(size_t index) const
{
    LdfNode* node = ldf::ItemAt(subscribers_, index);
    return node != nullptr ? node->AsInterface() : nullptr;
}

ILdfSignalEncodingType* LdfStandardSignal::GetEncodingType() const
{
    return encodingType_;
}

ILdfUnconditionalFrame* LdfStandardSignal::GetFrame() const
{
    return frame_;
}

ILdfSignalGroup* LdfStandardSignal::GetSignalGroup() const
{
    return signalGroup_;
}

uint64_t LdfStandardSignal::GetRawValue(const uint8_t* data, size_t count) const
{
    if (data == nullptr || count == 0) {
        return 0;
    }
    // Bits are taken one at a time: a LIN frame holds at most 64 of them, and
    // the walk never touches a byte at or beyond count.
    const unsigned bits = std::min<unsigned>(size_, 64);
    uint64_t value = 0;
    if (byteOrder_ == LdfByteOrder::BigEndian) {
        // The offset is the most significant bit; the walk goes down within a
        // byte, then on to bit 7 of the next byte.
        uint64_t position = offset_;
        // For offset 1 and size 4 the walk visits positions 1, 0, 15 and 14, the step of +15
        // leading from bit 0 to bit 7 of the next byte. With bytes 0x02 0x40 the bits read are 1,
        // 0, 0, 1, so the value is 9.
        for (unsigned i = 0; i < bits; ++i) {
            value <<= 1;
            // A position past the data adds a zero but still shifts, so the bits already read keep
            // their weight.
            if (position / 8 < count) {
                value |= (data[position / 8] >> (position % 8)) & 1u;
            }
            position = position % 8 == 0 ? position + 15 : position - 1;
        }
        return value;
    }
    // Here the offset is the least significant bit. With offset 6, size 4 and bytes 0xC0 0x01,
    // positions 6 to 9 hold 1, 1, 1, 0 and fill value bits 0 to 3, giving 7.
    for (unsigned i = 0; i < bits; ++i) {
        const uint64_t position = uint64_t{offset_} + i;
        // Positions only rise, so stopping here leaves the remaining high bits zero.
        if (position / 8 >= count) {
            break;
        }
        // Widened before the shift, since i can reach 63.
        value |= uint64_t{(data[position / 8] >> (position % 8)) & 1u} << i;
    }
    return value;
}

bool LdfStandardSignal::SetInitialValue(uint16_t value, size_t index)
{
    if (index >= initialValues_.size()) {
        return false;
    }
    initialValues_[index] = value;
    return true;
}

void LdfStandardSignal::SetDataType(LdfSignalDataType type)
{
    dataType_ = type;
    dataTypeName_ = LdfSignalDataTypeName(type);
}

void LdfStandardSignal::SetByteOrder(LdfByteOrder order)
{
    byteOrder_ = order;
    byteOrderName_ = LdfByteOrderName(order);
}

void LdfStandardSignal::AddSubscriber(LdfNode* node)
{
    if (node != nullptr) {
        subscribers_.push_back(node);
    }
}
