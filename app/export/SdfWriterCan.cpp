// The CAN section of an .sdf file, walked through the DBC file object.
#include "SdfWriter.h"

#include "SdfDecimalPair.h"
#include "SdfPositionTable.h"

#include "util/NumberParsing.h"

#include "quarvel/IDbcAttributeDefinition.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/INetConfigDbcFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <unordered_map>

namespace {

const char* NameOf(const char* name)
{
    return name == nullptr ? "" : name;
}

// The default of the file's attribute definition read as a base-10 integer;
// none without a definition, a default or one that fits 32 bits.
std::optional<int32_t> DefinitionDefault(INetConfigDbcFile* file, const char* definitionName)
{
    IDbcAttributeDefinition* definition = file->FindAttributeDefinitionByName(definitionName);
    if (definition == nullptr || definition->GetDefaultValue() == nullptr || definition->GetDefaultValue()[0] == '\0') {
        return std::nullopt;
    }
    uint64_t bits = 0;
    if (!ParseDecimalUnsigned64(definition->GetDefaultValue(), &bits)) {
        return std::nullopt;
    }
    const auto value = static_cast<int64_t>(bits);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// A time of the message, or when it has none (negative) the definition's
// default, when there is one.
int32_t TimeOrDefault(int32_t time, const std::optional<int32_t>& fallback)
{
    return time < 0 && fallback.has_value() ? *fallback : time;
}

bool FitsInt16(int64_t value)
{
    return value >= -32768 && value <= 32767;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Signal flags: bit 0 little endian, bit 1 signed, bit 2 float, bit 3
// double, bit 5 multiplexer switch, else bit 6 multiplexed signal.
int32_t SignalFlags(IDbcSignal* signal)
{
    int32_t flags = 0;
    if (signal->GetByteOrder() == DbcByteOrder::LittleEndian) {
        flags |= 1;
    }
    if (signal->GetValueType() == DbcValueType::Signed) {
        flags |= 2;
    }
    if (signal->HasExtendedValueType()) {
        if (signal->GetExtendedValueType() == DbcExtendedValueType::Float32) {
            flags |= 4;
        } else if (signal->GetExtendedValueType() == DbcExtendedValueType::Double64) {
            flags |= 8;
        }
    }
    if (signal->IsMultiplexerSwitch()) {
        flags |= 32;
    } else if (signal->IsMultiplexedSignal()) {
        flags |= 64;
    }
    return flags;
}

// A factor other than 1 or an offset other than 0.
bool IsScaled(IDbcSignal* signal)
{
    return signal->GetFactor() != 1.0 || signal->GetOffset() != 0.0;
}

// The text of a number as the file wrote it; without one (a signal converted
// from another format) the value in its shortest form that reads back the same.
std::string NumberText(const char* text, double value)
{
    if (text != nullptr && *text != '\0') {
        return text;
    }
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}

} // namespace

// Positions in the file's signal and node lists by object, the first one
// where an object is listed twice: the file object's own look-ups search the
// list, which makes a large network quadratic.
// Also the encoding of each signal by its position, looked up once.
class SdfCanIndexes {
public:
    SdfCanIndexes(INetConfigDbcFile* file, const SdfCanEncodingTable& table)
        : signals_(file->GetSignalsCount()), nodes_(file->GetNodesCount())
    {
        const size_t signals = file->GetSignalsCount();
        encodings_.resize(signals, nullptr);
        for (size_t i = 0; i < signals; ++i) {
            IDbcSignal* signal = file->GetSignal(i);
            signals_.Add(signal, static_cast<int32_t>(i));
            if (signal != nullptr) {
                auto found = table.find(NameOf(signal->GetName()));
                encodings_[i] = found == table.end() ? nullptr : &found->second;
            }
        }
        const size_t nodes = file->GetNodesCount();
        for (size_t i = 0; i < nodes; ++i) {
            nodes_.Add(file->GetNode(i), static_cast<int32_t>(i));
        }
    }

    // -1 for null or an object of no list.
    int32_t Signal(IDbcSignal* signal) const { return signals_.Find(signal); }
    int32_t Node(IDbcNode* node) const { return nodes_.Find(node); }
    // The encoding of the signal at that position; null when its name has none.
    const SdfCanEncoding* Encoding(size_t position) const
    {
        return position < encodings_.size() ? encodings_[position] : nullptr;
    }

private:
    SdfPositionTable signals_;
    SdfPositionTable nodes_;
    std::vector<const SdfCanEncoding*> encodings_;
};

void SdfWriter::CollectDbcEncodings(SdfCanEncodingTable& table, INetConfigDbcFile* file)
{
    if (file == nullptr) {
        return;
    }
    const size_t count = file->GetSignalsCount();
    table.reserve(table.size() + count);
    for (size_t i = 0; i < count; ++i) {
        IDbcSignal* signal = file->GetSignal(i);
        // A scaled signal needs its physical encoding also without a unit:
        // without one the raw value would be taken for the physical value.
        if (signal == nullptr || (!signal->HasEncoding() && !IsScaled(signal))) {
            continue;
        }
        const std::string_view name = NameOf(signal->GetName());
        auto inserted = table.try_emplace(name);
        if (!inserted.second) {
            continue; // a name keeps the entries of its first signal
        }
        SdfCanEncoding& encoding = inserted.first->second;
        // The value descriptions, then the physical values: alone, or behind
        // the descriptions of a scaled signal (a linear range with a table).
        const bool described = !signal->IsValueDescriptionsEmpty();
        if (described) {
            const size_t descriptions = signal->GetValueDescriptionsCount();
            for (size_t j = 0; j < descriptions; ++j) {
                int64_t value = 0;
                if (!signal->TryGetValueDescriptionValue(j, &value)) {
                    continue;
                }
                if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<uint32_t>::max()) {
                    LogWarning("SDF record \"denctype\" of \"" + std::string(name) + "\": the value description " +
                               std::to_string(value) + " does not fit 32 bits and is left out");
                    continue;
                }
                SdfEncodingEntry entry;
                entry.kind = 0;
                entry.numbers[0] = static_cast<int32_t>(static_cast<uint32_t>(value));
                entry.SetText(signal->GetValueDescription(j));
                encoding.entries.push_back(std::move(entry));
            }
        }
        if (!described || IsScaled(signal)) {
            // A signal converted from another format has its numbers without their texts.
            const std::string numbers[] = {NumberText(signal->GetMinimumText(), signal->GetMinimum()),
                                           NumberText(signal->GetMaximumText(), signal->GetMaximum()),
                                           NumberText(signal->GetFactorText(), signal->GetFactor()),
                                           NumberText(signal->GetOffsetText(), signal->GetOffset())};
            const char* texts[] = {numbers[0].c_str(), numbers[1].c_str(), numbers[2].c_str(), numbers[3].c_str()};
            SdfEncodingEntry entry;
            entry.kind = 1;
            bool readable = true;
            for (size_t n = 0; n < 4 && readable; ++n) {
                SdfDecimalPair pair;
                readable = SdfDecimalPair::FromText(texts[n], &pair);
                entry.numbers[2 * n] = pair.mantissa;
                entry.numbers[2 * n + 1] = pair.exponent;
            }
            if (readable) {
                entry.SetText(signal->GetUnit());
                encoding.entries.push_back(std::move(entry));
            } else {
                LogWarning("SDF record \"denctype\" of \"" + std::string(name) + "\": minimum \"" + NameOf(texts[0]) +
                           "\", maximum \"" + NameOf(texts[1]) + "\", factor \"" + NameOf(texts[2]) +
                           "\" or offset \"" + NameOf(texts[3]) + "\" is no number; the physical value is left out");
            }
        }
    }
    int32_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        IDbcSignal* signal = file->GetSignal(i);
        if (signal == nullptr) {
            continue;
        }
        auto found = table.find(NameOf(signal->GetName()));
        if (found != table.end() && found->second.codingNumber < 0) {
            found->second.codingNumber = next++;
        }
    }
}

void SdfWriter::WriteCanSection(uint8_t sectionNumber, INetConfigDbcFile* file)
{
    network_ = NameOf(file->GetNetworkName());
    WriteSectionBegin(sectionNumber, file->GetNetworkName(), "Description of CAN section", 1, 0, -1);
    WriteBareRecord("dbc_simple_begin");
    const int32_t baudrate = file->GetBaudrate();
    WriteCanHeader(file->GetDbcVersion(), baudrate < 0 ? 1 : baudrate, file->IsHighSpeed() ? 1 : 0, -1, -1, -1, -1,
                   -1);

    const size_t nodes = file->GetNodesCount();
    WriteCanNodeCount(static_cast<int32_t>(nodes));
    for (size_t i = 0; i < nodes; ++i) {
        if (IDbcNode* node = file->GetNode(i)) {
            WriteCanNode(static_cast<int32_t>(i), node->GetName());
        }
    }

    SdfCanEncodingTable table;
    CollectDbcEncodings(table, file);
    const SdfCanIndexes indexes(file, table);
    WriteCanSignals(file, indexes);
    WriteCanFrames(file, indexes);
    WriteCanEncodingTypes(file, table.size(), indexes);
    WriteBareRecord("dbc_simple_end");
    WriteBareRecord("sdf_section_end");
}

void SdfWriter::WriteCanSignals(INetConfigDbcFile* file, const SdfCanIndexes& indexes)
{
    const size_t count = file->GetSignalsCount();
    const auto maxNodes = static_cast<int32_t>(file->GetNodesCount());
    WriteCanSignalCount(static_cast<int32_t>(count));
    std::vector<int32_t> receivers;
    for (size_t i = 0; i < count; ++i) {
        IDbcSignal* signal = file->GetSignal(i);
        if (signal == nullptr) {
            continue;
        }
        const SdfCanEncoding* encoding = indexes.Encoding(i);
        const int32_t coding = encoding == nullptr ? -1 : encoding->codingNumber;
        int32_t reference = -1;
        int64_t multiplexValue = 0;
        if (signal->IsMultiplexedSignal() && signal->GetMultiplexerSwitch() != nullptr) {
            reference = indexes.Signal(signal->GetMultiplexerSwitch());
            multiplexValue = signal->GetMultiplexValue();
        }
        receivers.clear();
        for (size_t r = 0; r < signal->GetReceiversCount(); ++r) {
            receivers.push_back(indexes.Node(signal->GetReceiver(r)));
        }
        WriteCanSignal(static_cast<int32_t>(i), signal->GetName(), signal->GetBitSize(), SignalFlags(signal),
                       signal->GetStartValue(), coding, reference, multiplexValue, maxNodes, receivers);
    }
}

void SdfWriter::WriteCanFrames(INetConfigDbcFile* file, const SdfCanIndexes& indexes)
{
    const size_t count = file->GetMessagesCount();
    const size_t fileSignals = file->GetSignalsCount();
    WriteCanFrameCount(static_cast<int32_t>(count), static_cast<int32_t>(fileSignals));
    // The definitions are looked up once: the file object searches its list.
    const std::optional<int32_t> cycleTimeDefault = DefinitionDefault(file, "GenMsgCycleTime");
    const std::optional<int32_t> delayTimeDefault = DefinitionDefault(file, "GenMsgDelayTime");
    std::vector<SdfSignalPair> pairs;
    for (size_t i = 0; i < count; ++i) {
        IDbcMessage* message = file->GetMessage(i);
        if (message == nullptr) {
            continue;
        }
        pairs.clear();
        const size_t messageSignals = message->GetSignalsCount();
        for (size_t s = 0; s < messageSignals; ++s) {
            IDbcSignal* signal = message->GetSignal(s);
            const int32_t index = indexes.Signal(signal);
            if (index != -1) {
                pairs.push_back({index, signal->GetStartBit()});
            }
        }
        const int32_t cycleTime = TimeOrDefault(message->GetCycleTime(), cycleTimeDefault);
        const int32_t timeout = TimeOrDefault(message->GetDelayTime(), delayTimeDefault);
        const uint32_t id = message->GetId();

        // The record keeps these in 16 bits, as the reading tool expects.
        std::string cut;
        if (id > 0xFFFF) {
            cut += "\"frame_id\" " + Hex(id) + " is written as " + Hex(id & 0xFFFF);
        }
        const std::pair<const char*, int32_t> times[] = {{"cycle_time", cycleTime}, {"timeout", timeout}};
        for (const auto& time : times) {
            if (!FitsInt16(time.second)) {
                cut += std::string(cut.empty() ? "" : "; ") + "\"" + time.first + "\" " + std::to_string(time.second) +
                       " is written as " + std::to_string(static_cast<int16_t>(time.second & 0xFFFF));
            }
        }
        if (!cut.empty()) {
            LogWarning("SDF record \"dframe\" of \"" + std::string(NameOf(message->GetName())) +
                       "\" keeps 16 bits: " + cut);
        }

        const int32_t sender = indexes.Node(message->GetSender());
        WriteCanFrame(static_cast<int32_t>(i), message->GetName(), static_cast<int32_t>(id & 0xFFFF), sender,
                      message->GetSize(), static_cast<int32_t>(std::min(fileSignals, messageSignals)), 0, cycleTime,
                      timeout, pairs);
    }
}

void SdfWriter::WriteCanEncodingTypes(INetConfigDbcFile* file, size_t types, const SdfCanIndexes& indexes)
{
    WriteCanEncodingTypeCount(static_cast<int32_t>(types));
    // One record per name, in the order of the coding numbers.
    std::vector<bool> written(types, false);
    const size_t count = file->GetSignalsCount();
    for (size_t i = 0; i < count; ++i) {
        const SdfCanEncoding* encoding = indexes.Encoding(i);
        if (encoding == nullptr) {
            continue;
        }
        const auto number = static_cast<size_t>(encoding->codingNumber);
        if (number >= written.size() || written[number]) {
            continue;
        }
        written[number] = true;
        WriteCanEncodingType(encoding->codingNumber, file->GetSignal(i)->GetName(), encoding->entries);
    }
}
