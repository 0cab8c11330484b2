// Physical constants and defaults coded through their data object property,
// the way ODX defines the inverse of each computation method.
#include "diag/odx/OdxPhysicalValue.h"

#include "xml/NanoXML.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const NanoXML* Child(const NanoXML* element, std::string_view name)
{
    return element != nullptr ? element->FindChild(name) : nullptr;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text as a number: exact for integers, else a real number.
struct Number {
    bool integer = false;
    int64_t whole = 0;
    double real = 0;
};

bool ParseNumber(std::string_view text, Number& number)
{
    text = Trimmed(text);
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    int64_t whole = 0;
    const auto asInteger = std::from_chars(text.data(), end, whole, 10);
    if (asInteger.ec == std::errc() && asInteger.ptr == end) {
        number.integer = true;
        number.whole = whole;
        number.real = static_cast<double>(whole);
        return true;
    }
    double real = 0;
    const auto asReal = std::from_chars(text.data(), end, real);
    if (asReal.ec != std::errc() || asReal.ptr != end || !std::isfinite(real)) {
        return false;
    }
    number.real = real;
    return true;
}

// The coded data types, by what their bytes hold.
enum class CodedKind { Integer, Unsigned, Float32, Float64, Text, Unicode, Bytes, Unknown };

CodedKind KindOf(std::string_view baseType)
{
    if (baseType == "A_INT32") {
        return CodedKind::Integer;
    }
    if (baseType == "A_UINT32") {
        return CodedKind::Unsigned;
    }
    if (baseType == "A_FLOAT32") {
        return CodedKind::Float32;
    }
    if (baseType == "A_FLOAT64") {
        return CodedKind::Float64;
    }
    if (baseType == "A_ASCIISTRING" || baseType == "A_UTF8STRING") {
        return CodedKind::Text;
    }
    if (baseType == "A_UNICODE2STRING") {
        return CodedKind::Unicode;
    }
    if (baseType == "A_BYTEFIELD") {
        return CodedKind::Bytes;
    }
    return CodedKind::Unknown;
}

// What the DIAG-CODED-TYPE says of the coded value.
struct CodedType {
    CodedKind kind = CodedKind::Unknown;
    std::string baseType;
    uint64_t bits = 0; // 0: not stated (lengths of other kinds)
    bool highLow = true;
};

CodedType ReadCodedType(const NanoXML* dop)
{
    CodedType coded;
    const NanoXML* type = Child(dop, "DIAG-CODED-TYPE");
    if (type == nullptr) {
        return coded;
    }
    coded.baseType = type->GetAttribute("BASE-DATA-TYPE");
    coded.kind = KindOf(coded.baseType);
    coded.highLow = type->GetAttribute("IS-HIGHLOW-BYTE-ORDER") != "false";
    if (const NanoXML* length = Child(type, "BIT-LENGTH")) {
        uint64_t bits = 0;
        const std::string text = length->GetText();
        const std::string_view view = Trimmed(text);
        if (std::from_chars(view.data(), view.data() + view.size(), bits).ec == std::errc()) {
            coded.bits = bits;
        }
    }
    return coded;
}

// The linear function of a COMPU-SCALE: physical = (offset + factor * internal) / denominator.
struct Linear {
    double offset = 0;
    double factor = 0;
    double denominator = 1;
};

std::vector<double> Coefficients(const NanoXML* list)
{
    std::vector<double> values;
    if (list == nullptr) {
        return values;
    }
    for (const NanoXML* value : list->GetChildren()) {
        Number number;
        if (value->GetName() == "V") {
            values.push_back(ParseNumber(value->GetText(), number) ? number.real : 0.0);
        }
    }
    return values;
}

bool ReadLinear(const NanoXML* scale, Linear& linear)
{
    const NanoXML* coefficients = Child(scale, "COMPU-RATIONAL-COEFFS");
    const std::vector<double> numerator = Coefficients(Child(coefficients, "COMPU-NUMERATOR"));
    const std::vector<double> denominator = Coefficients(Child(coefficients, "COMPU-DENOMINATOR"));
    if (numerator.size() != 2) {
        return false;
    }
    linear.offset = numerator[0];
    linear.factor = numerator[1];
    if (!denominator.empty()) {
        linear.denominator = denominator[0];
    }
    return linear.factor != 0 && linear.denominator != 0;
}

double Inverse(const Linear& linear, double physical)
{
    return (physical * linear.denominator - linear.offset) / linear.factor;
}

bool Limit(const NanoXML* scale, const char* name, double& value)
{
    Number number;
    const NanoXML* limit = Child(scale, name);
    if (limit == nullptr || !ParseNumber(limit->GetText(), number)) {
        return false;
    }
    value = number.real;
    return true;
}

// The internal value that a SCALE-LINEAR method gives physical: through the
// first COMPU-SCALE whose internal limits hold the inverse of its function.
bool InverseOfScales(const NanoXML* scales, double physical, double& internal)
{
    for (const NanoXML* scale : scales->GetChildren()) {
        Linear linear;
        if (scale->GetName() != "COMPU-SCALE" || !ReadLinear(scale, linear)) {
            continue;
        }
        const double candidate = Inverse(linear, physical);
        double bound = 0;
        if (Limit(scale, "LOWER-LIMIT", bound) && candidate < bound) {
            continue;
        }
        if (Limit(scale, "UPPER-LIMIT", bound) && candidate > bound) {
            continue;
        }
        internal = candidate;
        return true;
    }
    return false;
}

std::string HexLiteral(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

template <typename Bits>
std::string HexOfBits(Bits bits)
{
    std::string bytes;
    for (int shift = int(sizeof(Bits) * 8) - 8; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((bits >> shift) & 0xFF);
    }
    return HexLiteral(bytes);
}

// The number as the coded value of an integer or float type.
bool CodeNumber(const CodedType& type, double value, bool exact, int64_t whole, std::string& coded,
                std::string& problem)
{
    if (type.kind == CodedKind::Float32) {
        const float single = static_cast<float>(value);
        uint32_t bits = 0;
        std::memcpy(&bits, &single, sizeof bits);
        coded = HexOfBits(bits);
        return true;
    }
    if (type.kind == CodedKind::Float64) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        coded = HexOfBits(bits);
        return true;
    }
    if (!exact) {
        // To the nearest integer, halves to the even one.
        const double rounded = std::nearbyint(value);
        if (!(rounded >= -9.2e18 && rounded <= 9.2e18)) {
            problem = "is outside the range of the coded type";
            return false;
        }
        whole = static_cast<int64_t>(rounded);
    }
    const uint64_t bits = type.bits;
    if (bits > 0 && bits < 64) {
        const bool isSigned = type.kind == CodedKind::Integer;
        const int64_t lowest = isSigned ? -(int64_t(1) << (bits - 1)) : 0;
        const int64_t highest = isSigned ? (int64_t(1) << (bits - 1)) - 1 : int64_t((uint64_t(1) << bits) - 1);
        if (whole < lowest || whole > highest) {
            problem = "gives " + std::to_string(whole) + ", outside the " + std::to_string(bits) + "-bit range of " +
                      type.baseType;
            return false;
        }
    } else if (bits == 0 && type.kind == CodedKind::Unsigned && whole < 0) {
        problem = "gives " + std::to_string(whole) + ", below 0 for " + type.baseType;
        return false;
    }
    coded = std::to_string(whole);
    return true;
}

// UTF-16 units of UTF-8 text, each in the given byte order; false for text
// that is no UTF-8.
bool Utf16Bytes(std::string_view text, bool highLow, std::string& bytes)
{
    const auto put = [&](uint32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += highLow ? high : low;
        bytes += highLow ? low : high;
    };
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            return false;
        }
        uint32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= text.size()) {
                return false;
            }
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        i += size_t(extra) + 1;
        if (point >= 0x10000) {
            point -= 0x10000;
            put(0xD800 + (point >> 10));
            put(0xDC00 + (point & 0x3FF));
        } else {
            put(point);
        }
    }
    return true;
}

bool HexBytes(std::string_view text, std::string& bytes)
{
    text = Trimmed(text);
    if (text.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto result = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (result.ec != std::errc() || result.ptr != text.data() + i + 2) {
            return false;
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

// A string or byte field as the coded value: its bytes, padded with zeros to
// the coded length, in the order they are sent.
bool CodeBytes(const CodedType& type, std::string_view physical, std::string& coded, std::string& problem)
{
    std::string bytes;
    if (type.kind == CodedKind::Text) {
        bytes = physical;
    } else if (type.kind == CodedKind::Unicode) {
        if (!Utf16Bytes(physical, type.highLow, bytes)) {
            problem = "is no UTF-8 text";
            return false;
        }
    } else if (!HexBytes(physical, bytes)) {
        problem = "is no even number of hex digits";
        return false;
    }
    if (type.bits > 0) {
        const uint64_t fieldBytes = type.bits / 8;
        if (bytes.size() > fieldBytes) {
            problem = "takes " + std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(type.bits) +
                      "-bit field";
            return false;
        }
        bytes.append(static_cast<size_t>(fieldBytes - bytes.size()), '\0');
    }
    if (bytes.empty()) {
        problem = "holds no bytes";
        return false;
    }
    // The encoder turns a low-high field around; the bytes of a string go in order.
    if (!type.highLow) {
        bytes.assign(bytes.rbegin(), bytes.rend());
    }
    coded = HexLiteral(bytes);
    return true;
}

} // namespace

bool CodeOdxPhysicalValue(const NanoXML* dop, std::string_view physical, std::string& coded, std::string& problem)
{
    coded.clear();
    problem.clear();
    if (dop == nullptr) {
        problem = "has no DATA-OBJECT-PROP";
        return false;
    }
    const CodedType type = ReadCodedType(dop);
    if (type.kind == CodedKind::Unknown) {
        problem = "has the coded type \"" + type.baseType + "\", which is not coded here";
        return false;
    }
    const NanoXML* method = Child(dop, "COMPU-METHOD");
    const NanoXML* categoryElement = Child(method, "CATEGORY");
    const std::string category = method == nullptr             ? std::string("IDENTICAL")
                                 : categoryElement != nullptr ? categoryElement->GetText()
                                                              : std::string();
    const bool isString =
        type.kind == CodedKind::Text || type.kind == CodedKind::Unicode || type.kind == CodedKind::Bytes;
    if (category == "IDENTICAL") {
        if (isString) {
            return CodeBytes(type, physical, coded, problem);
        }
        Number number;
        if (!ParseNumber(physical, number)) {
            problem = "is no number";
            return false;
        }
        return CodeNumber(type, number.real, number.integer, number.whole, coded, problem);
    }
    if (category != "LINEAR" && category != "SCALE-LINEAR") {
        problem = "has a COMPU-METHOD of category \"" + category + "\", which is not coded here";
        return false;
    }
    if (isString) {
        problem = "is a " + category + " value of the string type " + type.baseType;
        return false;
    }
    Number number;
    if (!ParseNumber(physical, number)) {
        problem = "is no number";
        return false;
    }
    const NanoXML* toPhysical = Child(method, "COMPU-INTERNAL-TO-PHYS");
    const NanoXML* scales = Child(toPhysical, "COMPU-SCALES");
    if (scales == nullptr) {
        problem = "has a " + category + " COMPU-METHOD without COMPU-SCALES";
        return false;
    }
    double internal = 0;
    if (category == "LINEAR") {
        const NanoXML* scale = Child(scales, "COMPU-SCALE");
        Linear linear;
        if (!ReadLinear(scale, linear)) {
            problem = "has a LINEAR COMPU-METHOD without two numerator coefficients, a factor other than 0 and a "
                      "denominator other than 0";
            return false;
        }
        internal = Inverse(linear, number.real);
    } else if (!InverseOfScales(scales, number.real, internal)) {
        problem = "lies in no COMPU-SCALE of its SCALE-LINEAR COMPU-METHOD";
        return false;
    }
    return CodeNumber(type, internal, false, 0, coded, problem);
}
