/*
 * Resets a signal, reads its extra values by index and keeps three codes in step with their texts.
 * Network kind, base type category and byte order each have a string chosen by their setter, so
 * Clear calls those setters instead of assigning the codes.
 */
#include "someip/CSignal.h"

void CSignal::Clear()
{
    name_.clear();
    iSignalName_.clear();
    SetNetworkKind(SignalNetworkKind::None);
    dataTypePolicy_.clear();
    initValue_ = 0;
    length_ = 0;
    baseTypeName_.clear();
    SetBaseTypeCategory(BaseTypeCategory::None);
    baseTypeEncoding_.clear();
    SetByteOrder(SignalByteOrder::None);
    extraByte_ = 0;
    extraValues_.clear();
    startPosition_ = 0;
    // Destroys the owned table, which ends pointers handed out by GetValueTable.
    valueTable_.reset();
}

uint16_t CSignal::GetExtraValue(size_t index) const
{
    // An index past the end reads as 0, just as a stored 0 does; GetExtraValueCount tells the two
    // apart.
    return index < extraValues_.size() ? extraValues_[index] : 0;
}

void CSignal::SetNetworkKind(SignalNetworkKind kind)
{
    networkKind_ = kind;
    switch (kind) {
    case SignalNetworkKind::Can:
        networkKindText_ = "can";
        break;
    case SignalNetworkKind::Ethernet:
        networkKindText_ = "ethernet";
        break;
    default:
        networkKindText_.clear();
        break;
    }
}

void CSignal::SetBaseTypeCategory(BaseTypeCategory category)
{
    baseTypeCategory_ = category;
    switch (category) {
    case BaseTypeCategory::FixedLength:
        baseTypeCategoryText_ = "fixedLength";
        break;
    case BaseTypeCategory::VariableLength:
        baseTypeCategoryText_ = "variableLength";
        break;
    default:
        baseTypeCategoryText_.clear();
        break;
    }
}

void CSignal::SetByteOrder(SignalByteOrder order)
{
    byteOrder_ = order;
    switch (order) {
    case SignalByteOrder::Msb:
        byteOrderText_ = "msb";
        break;
    case SignalByteOrder::Lsb:
        byteOrderText_ = "lsb";
        break;
    default:
        byteOrderText_.clear();
        break;
    }
}
