#include "ParamTreeRows.h"

#include "quarvel/IParam.h"
#include "quarvel/IVTabValue.h"

#include "util/TextUtilDesktop.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace {

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// A decimal number as strtoull with base 10 reads it: an optional "-" (the
// number then wraps around), digits, and a suffix that ends the number; a
// lone "-" reads as 0. None for any other text without digits or a number
// beyond 64 bits.
std::optional<uint64_t> DecimalValue(std::string_view text)
{
    size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
    const bool negative = i == 1;
    const size_t digitsStart = i;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (i == digitsStart) {
        return text == "-" ? std::optional<uint64_t>(0) : std::nullopt;
    }
    return negative ? 0 - value : value;
}

// The index of the case that a conditional parameter encodes: the first
// entry of the first key among its parent's children whose range holds the
// key's value; 0 when there is no such key, value or entry.
size_t SelectedCaseIndex(IParam* param)
{
    IParam* parent = param->GetParent();
    if (parent == nullptr) {
        return 0;
    }
    IParam* key = nullptr;
    for (size_t i = 0; i < parent->GetChildCount() && key == nullptr; ++i) {
        IParam* child = parent->GetChild(i);
        if (child != nullptr && child->IsKey()) {
            key = child;
        }
    }
    if (key == nullptr || Text(key->GetValueStr()).empty()) {
        return 0;
    }
    const uint32_t value = key->GetValue(0);
    for (size_t i = 0; i < key->GetVTabValueCount(); ++i) {
        const IVTabValue* entry = key->GetVTabValue(i);
        if (entry != nullptr && entry->GetRangeStart() <= value && value <= entry->GetRangeEnd()) {
            return i;
        }
    }
    return 0;
}

// Selecting a case gives a conditional parameter that case's bit length.
// Showing the cases must not change what the next refresh shows, so the
// length goes back to what it was.
class KeptBitLength {
public:
    explicit KeptBitLength(IParam* param) : param_(param), bitLength_(param->GetBitLength()) {}
    ~KeptBitLength()
    {
        if (param_->GetBitLength() != bitLength_) {
            param_->SetBitLength(bitLength_);
        }
    }
    KeptBitLength(const KeptBitLength&) = delete;
    KeptBitLength& operator=(const KeptBitLength&) = delete;

private:
    IParam* param_;
    uint32_t bitLength_;
};

} // namespace

ParamTreeRows::ParamTreeRows(bool valuesInHex, bool showIcons) : valuesInHex_(valuesInHex), showIcons_(showIcons) {}

std::array<std::string, ParamColumnCount> ParamTreeRows::ParamColumns(IParam* param) const
{
    std::array<std::string, ParamColumnCount> columns;
    if (param == nullptr) {
        return columns;
    }
    columns[ParamName] = Text(param->GetName());
    columns[ParamValue] = ValueText(param);
    columns[ParamStartBit] = std::to_string(param->GetStartBit());
    columns[ParamBitLength] = std::to_string(static_cast<int32_t>(param->GetBitLength()));
    columns[ParamBitPosition] = std::to_string(static_cast<int32_t>(param->GetBitPosition()));
    columns[ParamBytePosition] = std::to_string(static_cast<int32_t>(param->GetBytePosition()));
    columns[ParamType] = Text(param->GetBaseDataType());
    columns[ParamByteOrder] = ByteOrderText(param->GetByteOrder());
    columns[ParamArray] = ArrayText(param->GetArraySizeMin(), param->GetArraySizeMax());
    return columns;
}

std::string ParamTreeRows::ValueText(IParam* param) const
{
    if (param == nullptr) {
        return std::string();
    }
    const std::string value = Text(param->GetValueStr());
    if (!valuesInHex_) {
        return value.empty() ? "0" : value;
    }
    if (IsDecimalNumber(value)) {
        if (const std::optional<uint64_t> number = DecimalValue(value)) {
            return ToHexByteText(*number);
        }
    }
    return GetParamValueHex(param);
}

std::string ParamTreeRows::EntryValueText(const IVTabValue* entry) const
{
    if (entry == nullptr) {
        return std::string();
    }
    const uint32_t start = entry->GetRangeStart();
    const uint32_t end = entry->GetRangeEnd();
    if (end != start) {
        return std::to_string(start) + " - " + std::to_string(end);
    }
    return valuesInHex_ ? ToHexByteText(start) : std::to_string(start);
}

std::string ParamTreeRows::IconKey(const IParam* param) const
{
    if (!showIcons_ || param == nullptr) {
        return std::string();
    }
    return param->IsKey() ? "key" : param->IsConditional() ? "cond" : "param";
}

std::vector<ParamTreeRow> ParamTreeRows::Rows(IParam* param) const
{
    std::vector<ParamTreeRow> rows;
    if (param != nullptr) {
        AppendRows(param, 0, rows);
    }
    return rows;
}

void ParamTreeRows::AppendRows(IParam* param, uint32_t depth, std::vector<ParamTreeRow>& rows) const
{
    ParamTreeRow row;
    row.depth = depth;
    row.columns = ParamColumns(param);
    row.iconKey = IconKey(param);
    row.record.param = param;
    rows.push_back(std::move(row));
    if (depth + 1 >= MaxDepth) {
        return;
    }

    for (size_t i = 0; i < param->GetChildCount(); ++i) {
        IParam* child = param->GetChild(i);
        if (child != nullptr && child != param) {
            AppendRows(child, depth + 1, rows);
        }
    }
    for (size_t i = 0; i < param->GetVTabValueCount(); ++i) {
        IVTabValue* entry = param->GetVTabValue(i);
        if (entry == nullptr) {
            continue;
        }
        ParamTreeRow entryRow;
        entryRow.depth = depth + 1;
        entryRow.kind = ParamTreeRow::Kind::Entry;
        entryRow.columns[ParamName] = Text(entry->GetText());
        entryRow.columns[ParamValue] = EntryValueText(entry);
        entryRow.iconKey = "vtab-val";
        entryRow.record.param = param;
        entryRow.record.vtabValue = entry;
        rows.push_back(std::move(entryRow));
    }
    // A key's cases are its entries, and selecting one would overwrite its
    // value: only a parameter that is conditional and no key has cases to show.
    if (!param->IsConditional() || param->IsKey()) {
        return;
    }
    const KeptBitLength kept(param);
    const size_t caseCount = param->GetCaseCount();
    for (size_t i = 0; i < caseCount; ++i) {
        IParam* selected = param->SelectCase(i);
        if (selected != nullptr && selected != param) {
            AppendRows(selected, depth + 1, rows);
        }
    }
}

std::string ParamTreeRows::ArrayText(uint32_t arraySizeMin, uint32_t arraySizeMax)
{
    std::string text;
    if (arraySizeMin > 1) {
        text = std::to_string(arraySizeMin);
    }
    if (arraySizeMax != arraySizeMin) {
        if (text.empty()) {
            text = std::to_string(arraySizeMin);
        }
        text += ":" + std::to_string(arraySizeMax);
    }
    return text;
}

const char* ParamTreeRows::ByteOrderText(uint32_t byteOrder)
{
    switch (byteOrder) {
    case 1: return "Motorola";
    case 2: return "Intel";
    default: return "Default";
    }
}

std::string ParamTreeRows::GetParamValueHex(IParam* param)
{
    if (param == nullptr) {
        return std::string();
    }
    uint64_t bits = param->GetBitLength();
    if (param->GetArraySizeMin() > 1) {
        bits *= param->GetArraySizeMin();
    }
    const uint64_t byteCount = (bits + 7) / 8;
    if (byteCount == 0 || byteCount > MaxHexBytes) {
        return std::string();
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(byteCount), 0);
    const KeptBitLength kept(param);
    IParam* encoded = param;
    // A key that is conditional selects itself, and selecting would set its value.
    if (param->IsConditional() && !param->IsKey()) {
        IParam* selected = param->SelectCase(SelectedCaseIndex(param));
        if (selected != nullptr) {
            encoded = selected;
        }
    }
    size_t byteIndex = 0;
    encoded->Encode(buffer.data(), &byteIndex, buffer.size());
    std::string hex = BytesToHexSpaced(buffer.data(), buffer.size());
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    return hex;
}

bool ParamTreeRows::IsRightAligned(size_t column)
{
    return column >= ParamValue && column <= ParamBytePosition;
}
