#include "ParamTreeRows.h"

#include "views/ParamValueEdit.h"

#include "quarvel/DiagTypes.h"
#include "quarvel/IParam.h"
#include "quarvel/IVTabValue.h"

#include "util/TextUtil.h"
#include "util/TextUtilDesktop.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace {

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// The first and last value of a value-table entry as numbers of signedBits
// (VTabLimitNumber); none for an entry that holds no value, whose end lies
// below its start.
std::optional<std::pair<int64_t, int64_t>> EntryLimits(const IVTabValue& entry, uint32_t signedBits)
{
    const int64_t start = VTabLimitNumber(entry.GetRangeStart(), signedBits);
    const int64_t end = VTabLimitNumber(entry.GetRangeEnd(), signedBits);
    if (end < start) {
        return std::nullopt;
    }
    return std::make_pair(start, end);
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

// A hex literal as the library reads a value ("0x" and hex digits); none
// for any other text and for a number beyond 64 bits.
std::optional<uint64_t> HexLiteralValue(std::string_view text)
{
    if (!IsHexLiteral(text)) {
        return std::nullopt;
    }
    text.remove_prefix(2);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// An integer data type of 8 to 64 bits, signed or not.
bool IsWholeNumberType(uint32_t dataTypeCode)
{
    return dataTypeCode >= static_cast<uint32_t>(ParamDataType::Uint8) &&
           dataTypeCode <= static_cast<uint32_t>(ParamDataType::Int64);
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
    // The hex digits of a floating-point number would read as another
    // number: its bytes say what it is.
    if (ParamValueEdit::KindOf(param->GetDataTypeCode()) == ParamValueEdit::Kind::Float) {
        return GetParamValueHex(param);
    }
    // A whole number without a value shows in the form of one with a value
    // when its bytes say 0.
    const uint32_t bitLength = param->GetBitLength();
    if (value.empty() && IsWholeNumberType(param->GetDataTypeCode()) && bitLength >= 1 && bitLength <= 64 &&
        param->GetArraySizeMin() <= 1 && !param->IsConditional() && param->GetChildCount() == 0) {
        const std::string bytes = GetParamValueHex(param);
        if (!bytes.empty() && bytes.find_first_not_of('0') == std::string::npos) {
            return IntegerHexText(0, false, bitLength);
        }
        return bytes;
    }
    // A number shows in one form however it was written: "1", "0x1" and
    // "0x0001" all give "0x01".
    if (IsDecimalNumber(value)) {
        if (const std::optional<uint64_t> number = DecimalValue(value)) {
            const bool negative = value.front() == '-' && *number != 0;
            return IntegerHexText(*number, negative, param->GetBitLength());
        }
    } else if (const std::optional<uint64_t> number = HexLiteralValue(value)) {
        return IntegerHexText(*number, false, param->GetBitLength());
    }
    return GetParamValueHex(param);
}

std::string ParamTreeRows::IntegerHexText(uint64_t number, bool negative, uint32_t bitLength)
{
    const uint32_t bits = bitLength == 0 ? 32 : std::min<uint32_t>(bitLength, 64);
    if (negative && bits < 64) {
        const uint64_t smallest = uint64_t(0) - (uint64_t(1) << (bits - 1));
        if (number >= smallest) {
            number &= (uint64_t(1) << bits) - 1;
        }
    }
    return ToHexByteText64(number);
}

std::string ParamTreeRows::EntryValueText(const IVTabValue* entry, const IParam* param) const
{
    if (entry == nullptr) {
        return std::string();
    }
    const uint32_t signedBits = EntrySignedBits(param);
    const std::optional<std::pair<int64_t, int64_t>> limits = EntryLimits(*entry, signedBits);
    if (!limits) {
        return std::string();
    }
    const auto [start, end] = *limits;
    if (end != start) {
        return std::to_string(start) + " - " + std::to_string(end);
    }
    if (!valuesInHex_) {
        return std::to_string(start);
    }
    return signedBits == 0 ? ToHexByteText(entry->GetRangeStart())
                           : IntegerHexText(static_cast<uint64_t>(start), start < 0, param->GetBitLength());
}

uint32_t ParamTreeRows::EntrySignedBits(const IParam* param)
{
    if (param == nullptr || ParamValueEdit::KindOf(param->GetDataTypeCode()) != ParamValueEdit::Kind::Signed) {
        return 0;
    }
    return std::min<uint32_t>(param->GetBitLength(), 32);
}

std::string ParamTreeRows::EntryChoiceText(const IParam* param, const IVTabValue* entry)
{
    if (param == nullptr || entry == nullptr) {
        return std::string();
    }
    const std::optional<std::pair<int64_t, int64_t>> limits = EntryLimits(*entry, EntrySignedBits(param));
    return limits ? std::to_string(limits->first) : std::string();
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
        entryRow.columns[ParamValue] = EntryValueText(entry, param);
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
    const KeptBitLength kept(param);
    IParam* encoded = param;
    // A key that is conditional selects itself, and selecting would set its value.
    if (param->IsConditional() && !param->IsKey()) {
        IParam* selected = param->SelectCase(param->SelectedCaseIndex());
        if (selected != nullptr) {
            encoded = selected;
        }
    }
    // A string, a byte field or a field of items may take more bytes than
    // its length says: first room for a few more, then for the most shown.
    std::vector<unsigned char> buffer;
    size_t reached = 0;
    for (const uint64_t room : {byteCount + SpareHexBytes, uint64_t(MaxHexBytes) + 1}) {
        if (room <= buffer.size()) {
            continue;
        }
        buffer.assign(static_cast<size_t>(room), 0);
        size_t byteIndex = 0;
        encoded->Encode(buffer.data(), &byteIndex, buffer.size());
        reached = byteIndex;
        if (reached < buffer.size()) {
            break;
        }
    }
    if (reached >= buffer.size()) {
        return std::string();
    }
    // Past the index there may still be bytes of the field: the end mark of
    // end-marked items, which what follows starts on.
    const auto nonZero = std::find_if(buffer.rbegin(), buffer.rend(), [](unsigned char byte) { return byte != 0; });
    const size_t written = std::max(reached, static_cast<size_t>(buffer.rend() - nonZero));
    // Fewer bytes than the length says only where the writer would have
    // passed over every byte of a fixed field of whole bytes: a field whose
    // value takes fewer (a number of keyed length, an empty string).
    const bool wholeBytes = param->GetBitLength() % 8 == 0 && param->GetBitPosition() % 8 == 0 &&
                            param->GetArraySizeMin() <= 1 && encoded == param;
    const size_t shown = written >= byteCount || wholeBytes ? written : static_cast<size_t>(byteCount);
    std::string hex = BytesToHexSpaced(buffer.data(), shown);
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    return hex;
}

bool ParamTreeRows::IsRightAligned(size_t column)
{
    return column >= ParamValue && column <= ParamBytePosition;
}
