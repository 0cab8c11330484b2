#include "netmodel/NetNumberText.h"

#include <array>
#include <charconv>
#include <cmath>

std::string FormatDouble(double value)
{
    // The C library's "%f" spellings of the values that have no digits.
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The largest double has 309 integer digits; six decimals, a sign and a
    // point make 317 characters at most.
    std::array<char, 330> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return std::string();
    }
    return std::string(buffer.data(), result.ptr);
}

std::string FormatFloat(float value)
{
    return FormatDouble(static_cast<double>(value));
}
