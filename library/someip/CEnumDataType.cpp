/*
 * Keeps an enumeration's symbols in a sorted map, so indexes follow symbol order, not the order of
 * insertion.
 */
#include "someip/CEnumDataType.h"

#include "someip/CTrivialDataType.h"

#include <iterator>

void CEnumDataType::Clear()
{
    CDataType::Clear();
    text_.clear();
    baseType_ = nullptr;
    enumerators_.clear();
}

ITrivialDataType* CEnumDataType::GetBaseType() const
{
    return baseType_;
}

const char* CEnumDataType::GetEnumeratorName(size_t index) const
{
    // Stepping an iterator past the end is undefined, so the index is checked first. With "B" then
    // "A" added, index 0 gives "A".
    if (index >= enumerators_.size()) {
        return nullptr;
    }
    return std::next(enumerators_.begin(), static_cast<std::ptrdiff_t>(index))->first.c_str();
}

uint32_t CEnumDataType::GetEnumeratorValue(const char* symbol) const
{
    if (symbol == nullptr) {
        return 0xFFFFFFFFu;
    }
    auto found = enumerators_.find(symbol);
    return found != enumerators_.end() ? found->second : 0xFFFFFFFFu;
}
