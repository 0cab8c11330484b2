// Number texts of the DBC writer. Every text it writes reads back, through the
// DBC reader's conversion, to exactly the double it was made from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dbc {

// Fixed-point notation with exactly p digits after the point; no point for p = 0.
std::string FormatPlainNumber(double value, uint8_t precision);

// Exponent form with p mantissa decimals and an upper-case E whose exponent
// loses leading zeros ("1.5E-3", "1.5E+00"); a zero gives "0E-" and p.
std::string FormatExponentNumber(double value, uint8_t precision);

// For p not 0: the text made to end in at least p digits after its point.
std::string PadDecimals(std::string text, uint8_t precision);

// The shortest text that reads back to the same double ("0.01", "1e-05", "-0").
std::string FormatShortestNumber(double value);

// True when both are the same double: equal with the same sign, or both NaN.
bool IsSameNumber(double a, double b);

// The text of a scaling number of SG_: the text as read while it still reads
// back to the value; else the value formatted with its decimals count and
// exponent flag when that reads back to it; else the shortest text.
std::string FormatSignalNumber(double value, std::string_view textAsRead, uint8_t precision, bool exponential);

} // namespace dbc
