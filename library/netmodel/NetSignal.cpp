/*
 * Holds the data of one signal, cuts its raw value out of a payload and answers look-ups of its
 * properties, value table and receivers. Conversions fill it through the setters. The standard
 * properties and value descriptions are first only marked in pending_, and MakePending builds them
 * when a getter or a conflicting setter needs them, so a setter that changes their inputs settles
 * the old mark first. Less common data, such as the value table and value words, sits in extras_,
 * made on demand. ExtractRawValue and Decode both read payload bits, the first into one integer
 * and the second into the value words.
 */
#include "netmodel/NetSignal.h"

#include "netmodel/NetEcu.h"
#include "netmodel/NetMessage.h"
#include "netmodel/NetNames.h"

#include "netmodel/NetNumberText.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>

namespace {

// Indexed by the value type code, so the order is part of the meaning: code 1 is "uint8_t", code
// 11 is "array".
const char* const kValueTypeNames[] = {
    "other", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "int8_t",
    "int16_t", "int32_t", "int64_t", "float32", "float64", "array",
};

const char* const kByteOrderNames[] = {"Default", "Big Endian", "Little endian"};

const char* const kSignTypeNames[] = {"undefinedType", "unsignedType", "signedType"};

// The bits of NetSignal::namedCodes_.
constexpr uint8_t kValueTypeNamed = 1;
constexpr uint8_t kByteOrderNamed = 2;
constexpr uint8_t kSignTypeNamed = 4;

// N comes from the array itself, so a table can grow without a change here. A code past the end
// gives an empty text, never null: code 3 with the three byte order names gives "".
template <size_t N>
const char* NameOf(const char* const (&names)[N], uint32_t code)
{
    return code < N ? names[code] : "";
}

// The value of get that is better than every other over the table (the
// first of equals); false, with result unchanged, for an empty table.
template <typename Value, typename Better>
bool ExtremeOfTable(const std::vector<NetVTabValue>& table, Value (NetVTabValue::*get)() const, Better better,
                    Value& result)
{
    if (table.empty()) {
        return false;
    }
    Value best = (table.front().*get)();
    for (const NetVTabValue& entry : table) {
        const Value value = (entry.*get)();
        // better has to be a strict comparison, since with <= or >= the last of equal values would
        // win.
        if (better(value, best)) {
            best = value;
        }
    }
    result = best;
    return true;
}

// The entries of count single-value descriptions, replacing those of table.
void FillValueTable(std::vector<NetVTabValue>& table, const NetValueDescription* descriptions, size_t count)
{
    // Cleared before the resize so that each entry starts as a new one; resize alone would keep
    // what existing entries hold.
    table.clear();
    table.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const int64_t value = descriptions[i].value;
        NetVTabValue& entry = table[i];
        // A negative value wraps to its 64-bit two's complement: -1 is stored as
        // 0xFFFFFFFFFFFFFFFF and casts back to -1. The double limits below keep the sign directly.
        entry.SetRangeStart(static_cast<uint64_t>(value));
        entry.SetRangeEnd(static_cast<uint64_t>(value));
        entry.SetMinimum(static_cast<double>(value));
        entry.SetMaximum(static_cast<double>(value));
        entry.ReferText(descriptions[i].text);
    }
}

// 12 bits give 0xFFF. 64 is a case of its own because shifting a 64-bit value by 64 is undefined.
uint64_t LowBitsMask(uint32_t bits)
{
    return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
}

} // namespace

// The start bit is the least significant bit, and later bytes supply higher bits. Start bit 12
// with 8 bits reads bytes 1 and 2: the upper half of byte 1 becomes bits 0 to 3, the lower half of
// byte 2 bits 4 to 7. A failure returns 0 with ok false, which is how a caller tells it from a
// real zero.
uint64_t ExtractIntelBits(const uint8_t* data, size_t size, uint32_t startBit, uint32_t bitSize, bool& ok)
{
    ok = false;
    if (data == nullptr || bitSize == 0 || bitSize > 64) {
        return 0;
    }
    const uint64_t firstByte = startBit / 8;
    // Widened to 64 bits before adding, as a large start bit could otherwise wrap around and pass
    // the size check.
    const uint64_t lastByte = (uint64_t{startBit} + bitSize - 1) / 8;
    if (lastByte >= size) {
        return 0;
    }
    const uint32_t shift = startBit % 8;
    uint64_t value = 0;
    uint32_t filled = 0;
    for (uint64_t index = firstByte; index <= lastByte && filled < 64; ++index) {
        uint64_t byte = data[index];
        uint32_t bits = 8;
        if (index == firstByte) {
            byte >>= shift;
            bits -= shift;
        }
        // A 64-bit field that starts inside a byte spans nine bytes. With shift 4 the ninth lands
        // at bit 60, where its upper four bits fall off the top as they should.
        value |= byte << filled;
        filled += bits;
    }
    ok = true;
    return value & LowBitsMask(bitSize);
}

// Start bit 3 with 12 bits takes the low four bits of byte 0 and then all of byte 1, so the bytes
// 0x0A 0xBC give 0xABC. Failures are reported as in ExtractIntelBits.
uint64_t ExtractMotorolaBits(const uint8_t* data, size_t size, uint32_t startBit, uint32_t bitSize, bool& ok)
{
    ok = false;
    if (data == nullptr || bitSize == 0 || bitSize > 64) {
        return 0;
    }
    // The start bit is the most significant bit; the bits at and below it in
    // its byte come first, then whole bytes, then the top of the last byte.
    const uint64_t firstByte = startBit / 8;
    const uint32_t bitsInFirst = startBit % 8 + 1;
    if (bitSize <= bitsInFirst) {
        if (firstByte >= size) {
            return 0;
        }
        ok = true;
        // The field ends inside its first byte: start bit 5 with 3 bits has bitsInFirst 6, so the
        // byte moves down by 3 and bits 5 to 3 remain.
        return (uint64_t{data[firstByte]} >> (bitsInFirst - bitSize)) & LowBitsMask(bitSize);
    }
    const uint32_t rest = bitSize - bitsInFirst;
    // rest is rounded up to whole bytes, so the check below covers a partly used last byte too.
    const uint64_t lastByte = firstByte + (rest + 7) / 8;
    if (lastByte >= size) {
        return 0;
    }
    uint64_t value = data[firstByte] & LowBitsMask(bitsInFirst);
    uint32_t remaining = rest;
    uint64_t index = firstByte + 1;
    for (; remaining >= 8; remaining -= 8, ++index) {
        value = (value << 8) | data[index];
    }
    if (remaining > 0) {
        // The last bits are the top ones of their byte: with 2 remaining, the byte moves down by
        // 6.
        value = (value << remaining) | (uint64_t{data[index]} >> (8 - remaining));
    }
    ok = true;
    return value;
}

// The signal is built in memory of the store, so it must not be passed to delete. inStore_ records
// that for NetSignalDelete.
NetSignal* NetSignal::MakeIn(NetStore& store)
{
    NetSignal* signal = new (store.Allocate(sizeof(NetSignal), alignof(NetSignal))) NetSignal();
    signal->inStore_ = true;
    return signal;
}

void NetSignalDelete::operator()(NetSignal* signal) const
{
    if (signal == nullptr) {
        return;
    }
    if (signal->IsInStore()) {
        // Only the destructor runs: it frees what the members own, while the memory itself stays
        // with the store.
        signal->~NetSignal();
    } else {
        delete signal;
    }
}

// Returns the fields to their defaults for reuse, but leaves inStore_ alone: it tells where the
// object lies, and losing it would make NetSignalDelete call delete on store memory.
void NetSignal::Clear()
{
    bitSize_ = 0;
    startBit_ = 0;
    name_.clear();
    description_.clear();
    minimumInteger_ = 0;
    maximumInteger_ = 0;
    unit_.clear();
    extras_.reset();
    minimum_ = 0.0;
    maximum_ = 0.0;
    factor_ = 1.0;
    offset_ = 0.0;
    std::fill(std::begin(codes_), std::end(codes_), uint8_t{0});
    // With no code marked as named, the name getters return "" again, although code 0 has a name
    // in each table.
    namedCodes_ = 0;
    message_ = nullptr;
    descriptions_ = nullptr;
    descriptionCount_ = 0;
    propertySet_ = NetSignalProperties::Full;
    // Outstanding marks are dropped, not carried out; otherwise the next getter would build
    // properties from the cleared fields.
    pending_.store(0, std::memory_order_release);
    properties_.Clear();
    attributes_.Clear();
    receivers_.clear();
}

// The marked properties are made before counting, or the count would leave them out. The other
// property getters do the same.
size_t NetSignal::GetPropertyCount() const
{
    MakeProperties();
    return properties_.Count();
}

INetAttribute* NetSignal::FindPropertyByName(const char* name) const
{
    MakeProperties();
    return properties_.Find(name);
}

INetAttribute* NetSignal::GetProperty(size_t index) const
{
    MakeProperties();
    return properties_.At(index);
}

NetAttributeList& NetSignal::Properties()
{
    MakeProperties();
    return properties_;
}

void NetSignal::SetStandardProperties(const char* byteOrderWord, const char* valueTypeWord, NetSignalProperties set)
{
    // A set marked earlier is made now, while its own words and set kind are still in place.
    MakeProperties();
    sourceByteOrderWord_ = byteOrderWord != nullptr ? byteOrderWord : "";
    sourceValueTypeWord_ = valueTypeWord != nullptr ? valueTypeWord : "";
    propertySet_ = set;
    // Set last and with release order, so that a thread seeing the bit through an acquire load
    // also sees the words and the set kind.
    pending_.fetch_or(kPropertiesPending, std::memory_order_release);
}

// Builds what one pending bit stands for, once. The mutex is shared by all signals and is not
// recursive, so the two functions called under it must not come back here; they use the fields and
// GetExtras directly instead of the public getters.
void NetSignal::MakePending(uint8_t bit) const
{
    // Readers on several threads may ask at once; the first one makes them.
    static std::mutex making;
    std::lock_guard<std::mutex> lock(making);
    // Another thread may have finished while this one waited for the lock. A relaxed load is
    // enough, as the mutex already orders the accesses.
    if ((pending_.load(std::memory_order_relaxed) & bit) == 0) {
        return;
    }
    // What is made belongs to this signal, which is never made const.
    NetSignal& self = const_cast<NetSignal&>(*this);
    if (bit == kPropertiesPending) {
        self.MakePendingProperties();
    } else {
        self.MakePendingValueTable();
    }
    // Cleared only after the work is done: a reader that finds the bit clear skips the lock and
    // must see finished data.
    pending_.fetch_and(static_cast<uint8_t>(~bit), std::memory_order_release);
}

void NetSignal::MakePendingProperties()
{
    // The number texts are named locals so that they live until AppendAll has returned.
    const std::string startBit = std::to_string(startBit_);
    const std::string bitSize = std::to_string(bitSize_);
    if (propertySet_ == NetSignalProperties::Lin) {
        const NetAttributeList::Pair pairs[] = {
            {"Name", name_.View(), true},
            {"Start bit", startBit, true},
            {"Bit size", bitSize, true},
            {"Byte order", sourceByteOrderWord_, true},
            {"Value type", sourceValueTypeWord_, true},
        };
        properties_.AppendAll(pairs, std::size(pairs));
        return;
    }
    // FormatDouble gives six decimals, so a factor of 0.5 shows as "0.500000".
    const std::string minimum = FormatDouble(minimum_);
    const std::string maximum = FormatDouble(maximum_);
    const std::string factor = FormatDouble(factor_);
    const std::string offset = FormatDouble(offset_);
    const NetAttributeList::Pair pairs[] = {
        {"Name", name_.View(), true},
        {"Start bit", startBit, true},
        {"Bit size", bitSize, true},
        {"Minimum", minimum, true},
        {"Maximum", maximum, true},
        {"Factor", factor, true},
        {"Offset", offset, true},
        {"Byte order", sourceByteOrderWord_, true},
        {"Value Type", sourceValueTypeWord_, true},
        {"Description text", description_.View(), true},
    };
    properties_.AppendAll(pairs, std::size(pairs));
}

void NetSignal::MakePendingValueTable()
{
    FillValueTable(GetExtras().valueTable, descriptions_, descriptionCount_);
    descriptions_ = nullptr;
    descriptionCount_ = 0;
}

// Replaces the value table by a list that is usually only remembered. The array is not copied
// here, so it must stay valid and unchanged until the table is first needed. A null or empty list
// just leaves the table empty.
void NetSignal::SetValueDescriptions(const NetValueDescription* descriptions, size_t count)
{
    // Settles an earlier list first, so that its pending bit cannot later be applied to the new
    // pointer and count.
    MakeValueTable();
    if (extras_ != nullptr) {
        extras_->valueTable.clear();
    }
    if (descriptions == nullptr || count == 0) {
        return;
    }
    if (count > UINT32_MAX) {
        // More than the pending count holds: made at once.
        FillValueTable(GetExtras().valueTable, descriptions, count);
        return;
    }
    // Made here, not on first use: readers look at extras_ without the lock.
    GetExtras();
    descriptions_ = descriptions;
    descriptionCount_ = static_cast<uint32_t>(count);
    pending_.fetch_or(kValueTablePending, std::memory_order_release);
}

// A signal without extras answers with a shared empty vector, so reading never allocates extras.
const std::vector<NetVTabValue>& NetSignal::GetValueTable() const
{
    MakeValueTable();
    static const std::vector<NetVTabValue> kNone;
    return extras_ != nullptr ? extras_->valueTable : kNone;
}

void NetSignal::SetMultiplexSwitch()
{
    Extras& extras = GetExtras();
    extras.multiplexRole = NetMultiplexRole::Switch;
    // Overwrites a value left by an earlier SetMultiplexed.
    extras.multiplexValue = -1;
}

void NetSignal::SetMultiplexed(int32_t value)
{
    Extras& extras = GetExtras();
    extras.multiplexRole = NetMultiplexRole::Multiplexed;
    extras.multiplexValue = value;
}

NetSignal::Extras& NetSignal::GetExtras()
{
    if (extras_ == nullptr) {
        extras_ = std::make_unique<Extras>();
    }
    return *extras_;
}

const char* NetSignal::GetExtraText() const
{
    return extras_ != nullptr ? extras_->extraText.c_str() : "";
}

void NetSignal::SetExtraText(std::string_view text)
{
    // Clearing a text that was never set needs no extras; with extras present an empty text still
    // replaces the old one.
    if (extras_ == nullptr && text.empty()) {
        return;
    }
    GetExtras().extraText.Assign(text);
}

// Makes the extras when they are missing, since the caller may fill the words; the const overload
// returns a shared empty vector instead.
std::vector<uint16_t>& NetSignal::GetValueWords()
{
    return GetExtras().valueWords;
}

const std::vector<uint16_t>& NetSignal::GetValueWords() const
{
    static const std::vector<uint16_t> kNone;
    return extras_ != nullptr ? extras_->valueWords : kNone;
}

INetVTabValue* NetSignal::GetVTabValue(size_t index) const
{
    const std::vector<NetVTabValue>& table = GetValueTable();
    // The entries belong to this signal, which is never made const.
    return index < table.size() ? const_cast<NetVTabValue*>(&table[index]) : nullptr;
}

INetMessage* NetSignal::GetMessage() const
{
    return message_;
}

// Returns the bits unscaled and without sign extension. 0 also stands for a field outside the
// payload, an unsupported size or a byte order that is neither big nor little endian, because ok
// is not passed on. startBit_ names the most significant bit for big endian and the least
// significant one for little endian.
uint64_t NetSignal::ExtractRawValue(const uint8_t* data, size_t size) const
{
    bool ok = false;
    switch (GetByteOrder()) {
    case NetByteOrder::BigEndian:
        return ExtractMotorolaBits(data, size, startBit_, bitSize_, ok);
    case NetByteOrder::LittleEndian:
        return ExtractIntelBits(data, size, startBit_, bitSize_, ok);
    default:
        return 0;
    }
}

INetEcu* NetSignal::FindReceiverByName(const char* name) const
{
    return FindFirstByName(receivers_, name);
}

INetEcu* NetSignal::GetReceiver(size_t index) const
{
    return ElementAt(receivers_, index);
}

// The bit separates a code never set from code 0: the name is "" before SetValueType and "other"
// after SetValueType(0). The two getters below work alike.
const char* NetSignal::GetValueTypeName() const
{
    return (namedCodes_ & kValueTypeNamed) != 0 ? NameOf(kValueTypeNames, Code(kValueType)) : "";
}

const char* NetSignal::GetByteOrderName() const
{
    return (namedCodes_ & kByteOrderNamed) != 0 ? NameOf(kByteOrderNames, Code(kByteOrder)) : "";
}

const char* NetSignal::GetSignTypeName() const
{
    return (namedCodes_ & kSignTypeNamed) != 0 ? NameOf(kSignTypeNames, Code(kSignType)) : "";
}

// Small codes fit in one byte of the signal. A code from kWideCode up leaves kWideCode there as a
// marker and goes in full to the extras, so no code is cut short.
void NetSignal::SetCode(CodeIndex index, uint32_t code)
{
    if (code < kWideCode) {
        codes_[index] = static_cast<uint8_t>(code);
        return;
    }
    codes_[index] = kWideCode;
    GetExtras().wideCodes[index] = code;
}

void NetSignal::SetValueType(uint32_t code)
{
    SetCode(kValueType, code);
    namedCodes_ |= kValueTypeNamed;
}

void NetSignal::SetByteOrder(uint32_t code)
{
    SetCode(kByteOrder, code);
    namedCodes_ |= kByteOrderNamed;
}

void NetSignal::SetSignType(uint32_t code)
{
    SetCode(kSignType, code);
    namedCodes_ |= kSignTypeNamed;
}

void NetSignal::ReserveVTabValues(size_t count)
{
    MakeValueTable();
    if (count > 0) {
        // count is the total capacity, entries already present included, not the number still to
        // come.
        GetExtras().valueTable.reserve(count);
    }
}

void NetSignal::AddVTabValue(std::unique_ptr<NetVTabValue> value)
{
    if (value != nullptr) {
        AddVTabValue() = std::move(*value);
    }
}

// The returned reference holds only until the vector grows again; ReserveVTabValues ahead of the
// additions avoids that move.
NetVTabValue& NetSignal::AddVTabValue()
{
    // Needed before appending, as making a pending table later would clear the entry added here.
    MakeValueTable();
    return GetExtras().valueTable.emplace_back();
}

void NetSignal::AddReceiver(NetEcu* ecu)
{
    if (ecu != nullptr) {
        receivers_.push_back(ecu);
    }
}

// An empty table leaves the field as it was. No properties are made first, because the integer
// limits are not among the standard ones.
void NetSignal::SetMinimumIntegerFromValueTable()
{
    uint64_t smallest = 0;
    if (ExtremeOfTable(GetValueTable(), &NetVTabValue::GetRangeStart, std::less<>(), smallest)) {
        minimumInteger_ = static_cast<int64_t>(smallest);
    }
}

void NetSignal::SetMaximumIntegerFromValueTable()
{
    uint64_t largest = 0;
    if (ExtremeOfTable(GetValueTable(), &NetVTabValue::GetRangeEnd, std::greater<>(), largest)) {
        maximumInteger_ = static_cast<int64_t>(largest);
    }
}

// A marked "Minimum" property is made first and so keeps the value from before this call. With an
// empty table minimum_ stays unchanged.
void NetSignal::SetMinimumFromValueTable()
{
    MakeProperties();
    ExtremeOfTable(GetValueTable(), &NetVTabValue::GetMinimum, std::less<>(), minimum_);
}

void NetSignal::SetMaximumFromValueTable()
{
    MakeProperties();
    ExtremeOfTable(GetValueTable(), &NetVTabValue::GetMaximum, std::greater<>(), maximum_);
}

// Splits the signal's bits into the value words, which must already have their number set. True
// also covers the cases with nothing to do: no extras, no words or a byte order that is neither
// big nor little endian. False means null data, an unusable word width or a payload that is too
// short.
bool NetSignal::Decode(const uint8_t* data, size_t size)
{
    if (data == nullptr) {
        return false;
    }
    if (extras_ == nullptr) {
        return true;
    }
    std::vector<uint16_t>& valueWords = extras_->valueWords;
    const size_t wordCount = valueWords.size() % 256;
    if (wordCount == 0) {
        return true;
    }
    // Bits per word: 32 bits over 4 words give 8. It is 0 when there are more words than bits, and
    // above 16 a word could not hold its share.
    const uint32_t width = bitSize_ / wordCount;
    if (width == 0 || width > 16) {
        return false;
    }
    const uint64_t firstByte = startBit_ / 8;
    const uint32_t firstBit = startBit_ % 8;
    // Counts the bytes touched from firstByte on: first bit 4 with 12 bits gives (4 + 12 + 7) / 8
    // = 2.
    if (firstByte + (uint64_t{firstBit} + bitSize_ + 7) / 8 > size) {
        return false;
    }
    const NetByteOrder byteOrder = GetByteOrder();
    if (byteOrder != NetByteOrder::BigEndian && byteOrder != NetByteOrder::LittleEndian) {
        return true;
    }
    const uint8_t* byte = data + firstByte;
    for (uint32_t j = 0; j < bitSize_; ++j) {
        const uint32_t position = (firstBit + j) % 8;
        // The next byte starts when the position wraps to 0. At j = 0 the pointer already stands
        // on the right byte, even for a signal that starts at bit 0.
        if (position == 0 && j != 0) {
            ++byte;
        }
        const size_t word = j / width;
        // Bits left over by the division belong to no word: 34 bits over 4 words leave bits 32 and
        // 33, which are skipped.
        if (word >= wordCount) {
            continue;
        }
        const uint32_t k = j % width;
        // Big endian fills a word from its top bit down, little endian from bit 0 up: with width 8
        // the first bit goes to bit 7 or to bit 0.
        const uint32_t target = byteOrder == NetByteOrder::BigEndian ? width - k - 1 : k;
        const auto mask = static_cast<uint16_t>(1u << target);
        if ((*byte >> position) & 1u) {
            valueWords[word] = static_cast<uint16_t>(valueWords[word] | mask);
        } else {
            // Zero bits are written too, so nothing of an earlier payload stays in the low width
            // bits; the bits above them are not touched.
            valueWords[word] = static_cast<uint16_t>(valueWords[word] & ~mask);
        }
    }
    return true;
}
