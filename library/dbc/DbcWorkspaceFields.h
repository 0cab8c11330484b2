// The fields of the "DBC" workspace element's messages and signals, the
// elements a workspace holds most of: the first child of each field name
// found in one pass, and the texts and numbers of fields read as views of the
// element unless they need decoding. Used by DbcWorkspaceReader.cpp only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "netmodel/WorkspaceXml.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

enum class DbcWorkspaceField : uint8_t {
    Name,
    StartBit,
    Size,
    ByteOrder,
    ValueType,
    Factor,
    Offset,
    Minimum,
    Maximum,
    Unit,
    Receivers,
    DescriptionText,
    Values,
    MultiplexIndicator,
    MultiplexType,
    MultiplexValue,
    ExtendedValueType,
    HasEncoding,
    Attributes,
    CanId,
    Extended,
    Transmitter,
    Signals,
    SignalGroups,
    Transmitters,
    Count
};

namespace dbc::fields {

inline constexpr size_t kFieldCount = static_cast<size_t>(DbcWorkspaceField::Count);

// The element names, in the order of DbcWorkspaceField.
inline constexpr std::string_view kFieldNames[kFieldCount] = {
    "Name",         "Start_bit",      "Size",        "Byte_order",          "Value_type",
    "Factor",       "Offset",         "Minimum",     "Maximum",             "Unit",
    "Receivers",    "Description_text", "Values",    "Multiplex_indicator", "Multiplex_type",
    "Multiplex_value", "Extended_value_type", "Has_encoding", "Attributes", "Can_ID",
    "Extended",     "Transmitter",    "Signals",     "Signal_groups",       "Transmitters",
};

// The field of each name length and key of the first two letters (no two
// fields share both), so that a name is compared with one field name at most.
inline constexpr size_t kShortestField = 4;
inline constexpr size_t kLongestField = 19;

constexpr size_t StartKey(std::string_view name)
{
    return (static_cast<unsigned char>(name[0]) + 3u * static_cast<unsigned char>(name[1])) & 127u;
}

struct FieldsByStart {
    uint8_t fields[kLongestField + 1][128] = {};
};

constexpr FieldsByStart MakeFieldsByStart()
{
    FieldsByStart table;
    for (auto& row : table.fields) {
        for (uint8_t& field : row) {
            field = static_cast<uint8_t>(DbcWorkspaceField::Count);
        }
    }
    for (size_t field = 0; field < kFieldCount; ++field) {
        const std::string_view name = kFieldNames[field];
        uint8_t& slot = table.fields[name.size()][StartKey(name)];
        // A second field of the same start would be a compile-time error here.
        slot = slot == static_cast<uint8_t>(DbcWorkspaceField::Count) ? static_cast<uint8_t>(field)
                                                                       : throw "shared start";
    }
    return table;
}

inline constexpr FieldsByStart kFieldsByStart = MakeFieldsByStart();

// Bytes of two names of the same length, 4 to 19 bytes, compared in a few
// words.
inline bool SameFieldName(const char* a, const char* b, size_t size)
{
    const auto word = [](const char* at, auto& out) { std::memcpy(&out, at, sizeof out); };
    if (size <= 8) {
        uint32_t a0 = 0, b0 = 0, a1 = 0, b1 = 0;
        word(a, a0);
        word(b, b0);
        word(a + size - 4, a1);
        word(b + size - 4, b1);
        return a0 == b0 && a1 == b1;
    }
    uint64_t a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    word(a, a0);
    word(b, b0);
    word(a + size - 8, a1);
    word(b + size - 8, b1);
    if (a0 != b0 || a1 != b1) {
        return false;
    }
    if (size <= 16) {
        return true;
    }
    word(a + 8, a0);
    word(b + 8, b0);
    return a0 == b0;
}

// The fields of an element kind in the order the writer puts them, and the
// place of each field in that order.
struct FieldOrder {
    DbcWorkspaceField fields[kFieldCount] = {};
    uint8_t count = 0;
    uint8_t place[kFieldCount] = {};
};

template <size_t N>
constexpr FieldOrder MakeFieldOrder(const DbcWorkspaceField (&fields)[N])
{
    FieldOrder order;
    for (auto& place : order.place) {
        place = static_cast<uint8_t>(N);
    }
    for (size_t i = 0; i < N; ++i) {
        order.fields[i] = fields[i];
        order.place[static_cast<size_t>(fields[i])] = static_cast<uint8_t>(i);
    }
    order.count = static_cast<uint8_t>(N);
    return order;
}

using Field = DbcWorkspaceField;

inline constexpr Field kSignalFieldList[] = {
    Field::Name,    Field::StartBit, Field::Size,    Field::ByteOrder,       Field::ValueType,
    Field::Factor,  Field::Offset,   Field::Minimum, Field::Maximum,         Field::Unit,
    Field::Receivers, Field::DescriptionText, Field::Values, Field::MultiplexIndicator, Field::MultiplexType,
    Field::MultiplexValue, Field::ExtendedValueType, Field::HasEncoding, Field::Attributes};
inline constexpr Field kMessageFieldList[] = {Field::CanId,       Field::Extended,     Field::Name,
                                              Field::Size,        Field::Transmitter,  Field::DescriptionText,
                                              Field::Signals,     Field::SignalGroups, Field::Transmitters,
                                              Field::Attributes};
inline constexpr FieldOrder kSignalFields = MakeFieldOrder(kSignalFieldList);
inline constexpr FieldOrder kMessageFields = MakeFieldOrder(kMessageFieldList);

} // namespace dbc::fields

// The first child of each field name, found in one pass over the children:
// what FindChild gives for that name. Each child is first compared with the
// field that follows the last one found in the writer's order.
class DbcWorkspaceFields {
public:
    DbcWorkspaceFields(const NanoXML& element, const dbc::fields::FieldOrder& order)
    {
        namespace detail = dbc::fields;
        size_t next = 0;
        for (const NanoXML* child : element.GetChildren()) {
            const std::string_view name = child->name;
            if (next < order.count) {
                const auto expected = static_cast<size_t>(order.fields[next]);
                const std::string_view expectedName = detail::kFieldNames[expected];
                if (name.size() == expectedName.size() &&
                    detail::SameFieldName(name.data(), expectedName.data(), name.size())) {
                    Keep(expected, child);
                    ++next;
                    continue;
                }
            }
            if (name.size() < detail::kShortestField || name.size() > detail::kLongestField) {
                continue;
            }
            const uint8_t field = detail::kFieldsByStart.fields[name.size()][detail::StartKey(name)];
            if (field < detail::kFieldCount && name.size() == detail::kFieldNames[field].size() &&
                detail::SameFieldName(name.data(), detail::kFieldNames[field].data(), name.size())) {
                Keep(field, child);
                next = order.place[field] + 1u;
            }
        }
    }

    const NanoXML* operator[](DbcWorkspaceField field) const { return children_[static_cast<size_t>(field)]; }

    // The decoded text of an element, as workspace::DecodedText gives it; the
    // usual text without a reference is taken without a call.
    static std::string_view Text(const NanoXML& element, std::string& scratch)
    {
        const NanoXmlString& text = element.text;
        if (text.empty() ? element.GetChildCount() == 0 : !workspace::HoldsReference(text)) {
            return text;
        }
        return workspace::DecodedText(element, scratch);
    }

    // Decimal digits without a leading zero up to max, as the writer puts them
    // and as workspace::ParseUnsigned reads them; false for any other text.
    static bool PlainUnsigned(const NanoXML& element, uint64_t max, uint64_t& value)
    {
        const std::string_view stored = element.text;
        if (stored.empty() || stored.size() > 19 || (stored[0] == '0' && stored.size() > 1) ||
            element.GetChildCount() != 0) {
            return false;
        }
        uint64_t digits = 0;
        for (const char c : stored) {
            if (c < '0' || c > '9') {
                return false;
            }
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
        }
        if (digits > max) {
            return false;
        }
        value = digits;
        return true;
    }

    // A signed decimal number as the writer puts it (digits without a leading
    // zero, a "-" before them), read as workspace::ParseSigned reads it; false
    // for any other text.
    static bool PlainSigned(std::string_view text, int64_t& value)
    {
        const bool negative = !text.empty() && text[0] == '-';
        const std::string_view digits = text.substr(negative ? 1 : 0);
        if (digits.empty() || digits.size() > 18 || (digits[0] == '0' && digits.size() > 1)) {
            return false;
        }
        int64_t magnitude = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                return false;
            }
            magnitude = magnitude * 10 + (c - '0');
        }
        value = negative ? -magnitude : magnitude;
        return true;
    }

    // The decoded value of a stored attribute value: a view of it, or of its
    // decoding in scratch when it holds a reference.
    static std::string_view AttributeText(const NanoXmlString& stored, std::string& scratch)
    {
        if (!workspace::HoldsReference(stored)) {
            return stored;
        }
        scratch = DecodeXmlText(stored);
        return scratch;
    }

private:
    void Keep(size_t field, const NanoXML* child)
    {
        if (children_[field] == nullptr) {
            children_[field] = child;
        }
    }

    std::array<const NanoXML*, dbc::fields::kFieldCount> children_{};
};
