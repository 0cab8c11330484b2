// Physical constants and defaults coded through their data object property,
// the way ODX defines the inverse of each computation method.
#include "diag/odx/OdxPhysicalValue.h"

#include "diag/MessageWriter.h"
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

// The whole text as a number: exact for integers (within 64 bits, with
// their sign), else a real number. A leading "+" is taken as ODX's
// xsd:decimal and xsd:double allow it.
struct Number {
    bool integer = false;
    bool negative = false;
    uint64_t magnitude = 0;
    double real = 0;
};

bool ParseNumber(std::string_view text, Number& number)
{
    text = Trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const bool negative = text.front() == '-';
    const char* digits = text.data() + (negative ? 1 : 0);
    uint64_t magnitude = 0;
    const auto asInteger = std::from_chars(digits, end, magnitude, 10);
    if (digits != end && asInteger.ec == std::errc() && asInteger.ptr == end &&
        (!negative || magnitude <= uint64_t(1) << 63)) {
        number.integer = true;
        number.negative = negative && magnitude != 0;
        number.magnitude = magnitude;
        number.real = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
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
    // The 64-bit names are no ODX 2.2 types, but files of other tools use them.
    if (baseType == "A_INT32" || baseType == "A_INT64") {
        return CodedKind::Integer;
    }
    if (baseType == "A_UINT32" || baseType == "A_UINT64") {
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
    // A string or byte field whose length its value decides: its bytes lie
    // within the bounds, the upper one counted in bits (a byte count's
    // length) or in bytes (a maximum length).
    bool varying = false;
    uint64_t minBytes = 0;
    uint64_t maxBytes = 0;     // 0: none
    uint64_t countBits = 0;    // of a leading byte count; 0: none
    std::string encoding;      // "BASE-TYPE-ENCODING"; empty: the type's own
};

// The unsigned decimal text of an element; false when it has none.
bool ReadUnsigned(const NanoXML* element, uint64_t& value)
{
    if (element == nullptr) {
        return false;
    }
    const std::string text = element->GetText();
    const std::string_view view = Trimmed(text);
    return std::from_chars(view.data(), view.data() + view.size(), value).ec == std::errc();
}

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
    coded.encoding = type->GetAttribute("BASE-TYPE-ENCODING");
    uint64_t bits = 0;
    const bool hasBits = ReadUnsigned(Child(type, "BIT-LENGTH"), bits);
    const std::string layout = type->GetAttribute("xsi:type");
    if (layout == "MIN-MAX-LENGTH-TYPE") {
        coded.varying = true;
        ReadUnsigned(Child(type, "MIN-LENGTH"), coded.minBytes);
        ReadUnsigned(Child(type, "MAX-LENGTH"), coded.maxBytes);
    } else if (layout == "LEADING-LENGTH-INFO-TYPE") {
        coded.varying = true;
        coded.countBits = hasBits ? bits : 0;
    } else if (layout == "PARAM-LENGTH-INFO-TYPE") {
        // As long as the value: its length key says how long.
        coded.varying = true;
    } else if (hasBits) {
        coded.bits = bits;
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

// The internal value that physical stands for through a LINEAR method (its
// first COMPU-SCALE) or a SCALE-LINEAR method (InverseOfScales) of the
// COMPU-SCALES scales, not null; false, with problem saying why, when there
// is none.
bool InverseOfMethod(const NanoXML* scales, const std::string& category, double physical, double& internal,
                     std::string& problem)
{
    if (category == "LINEAR") {
        Linear linear;
        if (!ReadLinear(Child(scales, "COMPU-SCALE"), linear)) {
            problem = "has a LINEAR COMPU-METHOD without two numerator coefficients, a factor other than 0 and a "
                      "denominator other than 0";
            return false;
        }
        internal = Inverse(linear, physical);
        return true;
    }
    if (!InverseOfScales(scales, physical, internal)) {
        problem = "lies in no COMPU-SCALE of its SCALE-LINEAR COMPU-METHOD";
        return false;
    }
    return true;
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

// The number as the coded value of an integer or float type: exact for an
// integer text, else rounded. An integer type takes it when it lies in the
// range of the coded length, 64 bits at most.
bool CodeNumber(const CodedType& type, const Number& number, std::string& coded, std::string& problem)
{
    if (type.kind == CodedKind::Float32) {
        const float single = static_cast<float>(number.real);
        uint32_t bits = 0;
        std::memcpy(&bits, &single, sizeof bits);
        coded = HexOfBits(bits);
        return true;
    }
    if (type.kind == CodedKind::Float64) {
        uint64_t bits = 0;
        std::memcpy(&bits, &number.real, sizeof bits);
        coded = HexOfBits(bits);
        return true;
    }
    bool negative = number.negative;
    uint64_t magnitude = number.magnitude;
    if (!number.integer) {
        // To the nearest integer, halves to the even one.
        const double rounded = std::nearbyint(number.real);
        if (!(rounded >= -9223372036854775808.0 && rounded < 18446744073709551616.0)) {
            problem = "is outside the range of the coded type";
            return false;
        }
        negative = rounded < 0;
        magnitude = static_cast<uint64_t>(negative ? -rounded : rounded);
    }
    const std::string whole = (negative ? "-" : "") + std::to_string(magnitude);
    const bool isSigned = type.kind == CodedKind::Integer;
    const uint64_t bits = type.bits == 0 || type.bits > 64 ? 64 : type.bits;
    // The largest magnitude of each sign.
    uint64_t highest = isSigned ? LowBitsMask(bits - 1) : LowBitsMask(bits);
    uint64_t lowest = isSigned ? LowBitsMask(bits - 1) + 1 : 0;
    if (isSigned && (type.encoding == "1C" || type.encoding == "SM")) {
        // Both forms have two zeros and no room for -2^(bits-1).
        lowest = highest;
    }
    if (!isSigned && (type.encoding == "BCD-P" || type.encoding == "BCD-UP")) {
        const uint64_t digits = bits / (type.encoding == "BCD-P" ? 4 : 8);
        uint64_t largest = 0;
        for (uint64_t k = 0; k < digits && largest < 1000000000000000000ull; ++k) {
            largest = largest * 10 + 9;
        }
        if (!negative && magnitude > largest) {
            problem = "gives " + whole + ", more than the " + std::to_string(digits) + " digits of its " +
                      type.encoding + " coding";
            return false;
        }
    }
    if (negative ? magnitude > lowest : magnitude > highest) {
        if (type.bits == 0 && !isSigned && negative) {
            problem = "gives " + whole + ", below 0 for " + type.baseType;
        } else {
            problem = "gives " + whole + ", outside the " + std::to_string(bits) + "-bit range of " + type.baseType;
        }
        return false;
    }
    coded = whole;
    return true;
}

// The code points of UTF-8 text; false for text that is no UTF-8.
bool DecodeUtf8(std::string_view text, std::vector<uint32_t>& points)
{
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
        points.push_back(point);
    }
    return true;
}

// UTF-16 units of code points, each in the given byte order.
void Utf16Bytes(const std::vector<uint32_t>& points, bool highLow, std::string& bytes)
{
    const auto put = [&](uint32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += highLow ? high : low;
        bytes += highLow ? low : high;
    };
    for (uint32_t point : points) {
        if (point >= 0x10000) {
            point -= 0x10000;
            put(0xD800 + (point >> 10));
            put(0xDC00 + (point & 0x3FF));
        } else {
            put(point);
        }
    }
}

// The characters of ISO 8859-2 from 0xA0 on.
constexpr uint16_t kLatin2High[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// The characters of Windows-1252 from 0x80 to 0x9F (0: none).
constexpr uint16_t kWindows1252Middle[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178};

// The byte of a code point in a one-byte character set; false when the set
// has no such character.
bool SingleByte(uint32_t point, std::string_view set, char& byte)
{
    const auto table = [&](const uint16_t* points, unsigned first, unsigned count) {
        for (unsigned k = 0; k < count; ++k) {
            if (points[k] != 0 && points[k] == point) {
                byte = static_cast<char>(first + k);
                return true;
            }
        }
        return false;
    };
    if (set == "ISO-8859-2") {
        if (point < 0xA0) {
            byte = static_cast<char>(point);
            return true;
        }
        return table(kLatin2High, 0xA0, 96);
    }
    if (set == "WINDOWS-1252" && (point >= 0x100 || (point >= 0x80 && point < 0xA0))) {
        return table(kWindows1252Middle, 0x80, 32);
    }
    if (point >= 0x100) {
        return false;
    }
    byte = static_cast<char>(point);
    return true;
}

// The bytes of a text value in the character encoding that the coded type
// names, else in that of its type (ISO 8859-1 for A_ASCIISTRING, UTF-8 for
// A_UTF8STRING, UCS-2 for A_UNICODE2STRING). Text read from the file is
// UTF-8; a text that is none is taken as the bytes of a one-byte set.
bool TextBytes(const CodedType& type, std::string_view text, std::string& bytes, std::string& problem)
{
    std::string encoding = type.encoding;
    if (encoding.empty() || encoding == "NONE") {
        encoding = type.kind == CodedKind::Unicode         ? "UCS-2"
                   : type.baseType == "A_UTF8STRING" ? "UTF-8"
                                                     : "ISO-8859-1";
    }
    const bool wide = encoding == "UCS-2" || encoding == "UTF-16";
    if (!wide && encoding != "UTF-8" && encoding != "ISO-8859-1" && encoding != "ISO-8859-2" &&
        encoding != "WINDOWS-1252") {
        problem = "has the BASE-TYPE-ENCODING \"" + encoding + "\", which no text is coded in here";
        return false;
    }
    std::vector<uint32_t> points;
    if (!DecodeUtf8(text, points)) {
        if (wide) {
            problem = "is no UTF-8 text";
            return false;
        }
        bytes = text;
        return true;
    }
    if (wide) {
        Utf16Bytes(points, type.highLow, bytes);
        return true;
    }
    if (encoding == "UTF-8") {
        bytes = text;
        return true;
    }
    for (const uint32_t point : points) {
        char byte = 0;
        if (!SingleByte(point, encoding, byte)) {
            problem = "has a character that " + encoding + " cannot code";
            return false;
        }
        bytes += byte;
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
bool CodeBytes(const CodedType& type, std::string_view physical, std::string& coded, std::string& problem,
               bool physicalBytes = false)
{
    std::string bytes;
    if (physicalBytes) {
        // A physical byte field is written in hex digits, whatever it is coded as.
        if (!HexBytes(physical, bytes)) {
            problem = "is no even number of hex digits";
            return false;
        }
    } else if (type.kind == CodedKind::Text || type.kind == CodedKind::Unicode) {
        if (!TextBytes(type, physical, bytes, problem)) {
            return false;
        }
    } else if (!HexBytes(physical, bytes)) {
        problem = "is no even number of hex digits";
        return false;
    }
    const std::string taken = "takes " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes");
    if (type.varying) {
        if (type.countBits > 0 && type.countBits < 64 && bytes.size() > LowBitsMask(type.countBits)) {
            problem = taken + ", more than its " + std::to_string(type.countBits) + "-bit byte count can count";
            return false;
        }
        if (type.maxBytes > 0 && bytes.size() > type.maxBytes) {
            problem = taken + ", more than its MAX-LENGTH of " + std::to_string(type.maxBytes);
            return false;
        }
        if (bytes.size() < type.minBytes) {
            problem = taken + ", fewer than its MIN-LENGTH of " + std::to_string(type.minBytes);
            return false;
        }
    } else if (type.bits > 0) {
        const uint64_t fieldBytes = type.bits / 8;
        if (bytes.size() > fieldBytes) {
            problem = taken + ", more than the " + std::to_string(type.bits) + "-bit field";
            return false;
        }
        bytes.append(static_cast<size_t>(fieldBytes - bytes.size()), '\0');
    }
    if (bytes.empty() && !type.varying) {
        problem = "holds no bytes";
        return false;
    }
    // The encoder turns a low-high field around; the bytes of a string go in order.
    if (!type.highLow) {
        bytes.assign(bytes.rbegin(), bytes.rend());
    }
    // No bytes of a field that may be empty: an empty value text.
    coded = bytes.empty() ? std::string() : HexLiteral(bytes);
    return true;
}

// Whether values of the kind are runs of bytes: text or a byte field.
bool IsByteRun(CodedKind kind)
{
    return kind == CodedKind::Text || kind == CodedKind::Unicode || kind == CodedKind::Bytes;
}

// A value coded as it stands: the bytes of a string or byte field, else a
// number in the coded type's range.
bool CodeAsItStands(const CodedType& type, std::string_view text, std::string& coded, std::string& problem,
                    bool physicalBytes = false)
{
    if (IsByteRun(type.kind)) {
        return CodeBytes(type, text, coded, problem, physicalBytes);
    }
    Number number;
    if (!ParseNumber(text, number)) {
        problem = "is no number";
        return false;
    }
    return CodeNumber(type, number, coded, problem);
}

// The coded type of owner's DIAG-CODED-TYPE; false with problem set when
// its base type is none that is coded here.
bool ReadKnownCodedType(const NanoXML* owner, CodedType& type, std::string& problem)
{
    type = ReadCodedType(owner);
    if (type.kind == CodedKind::Unknown) {
        problem = "has the coded type \"" + type.baseType + "\", which is not coded here";
        return false;
    }
    return true;
}

// The CATEGORY of a COMPU-METHOD; "IDENTICAL" without a method.
std::string MethodCategory(const NanoXML* method)
{
    const NanoXML* category = Child(method, "CATEGORY");
    return method == nullptr ? std::string("IDENTICAL") : category != nullptr ? category->GetText() : std::string();
}

} // namespace

bool CodeOdxCodedValue(const NanoXML* owner, std::string_view text, std::string& coded, std::string& problem)
{
    coded.clear();
    problem.clear();
    CodedType type;
    return ReadKnownCodedType(owner, type, problem) && CodeAsItStands(type, text, coded, problem);
}

bool ReadOdxLinearMethod(const NanoXML* dop, double& factor, double& divisor, double& offset, std::string& category)
{
    factor = 1;
    divisor = 1;
    offset = 0;
    const NanoXML* method = Child(dop, "COMPU-METHOD");
    category = MethodCategory(method);
    if (category == "IDENTICAL") {
        return true;
    }
    if (category != "LINEAR") {
        return false;
    }
    Linear linear;
    if (!ReadLinear(Child(Child(Child(method, "COMPU-INTERNAL-TO-PHYS"), "COMPU-SCALES"), "COMPU-SCALE"), linear)) {
        return false;
    }
    factor = linear.factor;
    divisor = linear.denominator;
    offset = linear.offset / linear.denominator;
    return true;
}

bool OdxInternalOfPhysical(const NanoXML* dop, std::string_view physical, double& internal, std::string& category)
{
    const NanoXML* method = Child(dop, "COMPU-METHOD");
    category = MethodCategory(method);
    Number number;
    if ((category != "IDENTICAL" && category != "LINEAR" && category != "SCALE-LINEAR") ||
        !ParseNumber(physical, number)) {
        return false;
    }
    if (category == "IDENTICAL") {
        internal = number.real;
        return true;
    }
    const NanoXML* scales = Child(Child(method, "COMPU-INTERNAL-TO-PHYS"), "COMPU-SCALES");
    std::string problem;
    return scales != nullptr && InverseOfMethod(scales, category, number.real, internal, problem);
}

bool CodeOdxPhysicalValue(const NanoXML* dop, std::string_view physical, std::string& coded, std::string& problem)
{
    coded.clear();
    problem.clear();
    if (dop == nullptr) {
        problem = "has no DATA-OBJECT-PROP";
        return false;
    }
    CodedType type;
    if (!ReadKnownCodedType(dop, type, problem)) {
        return false;
    }
    const NanoXML* method = Child(dop, "COMPU-METHOD");
    const std::string category = MethodCategory(method);
    const bool isString = IsByteRun(type.kind);
    if (category == "IDENTICAL") {
        // The physical value is written as its own type says: a byte field
        // in hex digits, a text in characters, a number in digits.
        const NanoXML* physicalTypeElement = Child(dop, "PHYSICAL-TYPE");
        const std::string physicalType =
            physicalTypeElement != nullptr ? physicalTypeElement->GetAttribute("BASE-DATA-TYPE") : std::string();
        const CodedKind physicalKind = KindOf(physicalType);
        const bool physicalText = physicalKind == CodedKind::Text || physicalKind == CodedKind::Unicode;
        const bool physicalNumber = physicalKind != CodedKind::Unknown && !physicalText &&
                                    physicalKind != CodedKind::Bytes;
        if (isString && (physicalNumber || (physicalText && type.kind == CodedKind::Bytes))) {
            problem = "is of the PHYSICAL-TYPE " + physicalType + ", which an IDENTICAL COMPU-METHOD does not code as " +
                      type.baseType;
            return false;
        }
        return CodeAsItStands(type, physical, coded, problem, physicalKind == CodedKind::Bytes);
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
    if (!InverseOfMethod(scales, category, number.real, internal, problem)) {
        return false;
    }
    Number coding;
    coding.real = internal;
    return CodeNumber(type, coding, coded, problem);
}
