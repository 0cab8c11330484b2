/*
 * Parses a number text into significant digits and a decimal exponent, then fits the digits into
 * 32 bits. The digits stay text until the end, so no binary floating point can disturb them. Each
 * dropped digit raises the exponent by one, which keeps the value's scale.
 */
#include "SdfDecimalPair.h"

#include <string>

namespace {

constexpr int32_t ExponentLimit = 100000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits as a number when it stays within limit; false beyond.
bool DigitsWithin(const std::string& digits, uint64_t limit, uint64_t* value)
{
    // Ten digits always fit 64 bits, and with no leading zeros a longer text is beyond either
    // limit.
    if (digits.size() > 10) {
        return false;
    }
    uint64_t result = 0;
    for (char c : digits) {
        result = result * 10 + static_cast<uint64_t>(c - '0');
    }
    if (result > limit) {
        return false;
    }
    *value = result;
    return true;
}

// Drops the last `count` digits and rounds half away from zero.
void DropRounded(std::string& digits, size_t count)
{
    // The first dropped digit alone decides the rounding, so count must be from 1 to the number of
    // digits.
    const bool roundUp = digits[digits.size() - count] >= '5';
    digits.resize(digits.size() - count);
    if (!roundUp) {
        return;
    }
    size_t i = digits.size();
    while (i > 0) {
        --i;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    // Only nines were left, so the carry adds a digit: "999" becomes "1000".
    digits.insert(digits.begin(), '1');
}

} // namespace

bool SdfDecimalPair::FromText(const char* text, SdfDecimalPair* pair)
{
    if (text == nullptr || pair == nullptr) {
        return false;
    }
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    std::string digits; // significant digits, no leading zeros
    int64_t exponent = 0;
    bool anyDigit = false;
    for (; IsDigit(*p); ++p) {
        anyDigit = true;
        if (!digits.empty() || *p != '0') {
            digits.push_back(*p);
        }
    }
    if (*p == '.') {
        ++p;
        for (; IsDigit(*p); ++p) {
            anyDigit = true;
            if (!digits.empty() || *p != '0') {
                digits.push_back(*p);
            }
            // Zeros after the point count here even when they are not stored: "0.05" gives the
            // digit "5" and exponent -2.
            --exponent;
        }
    }
    if (!anyDigit) {
        return false;
    }
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool exponentNegative = false;
        if (*q == '+' || *q == '-') {
            exponentNegative = *q == '-';
            ++q;
        }
        // An "e" without digits after it is not an exponent, so "5e" reads as 5.
        if (IsDigit(*q)) {
            int64_t written = 0;
            for (; IsDigit(*q); ++q) {
                // Further digits are still consumed but no longer added, so written stays below
                // 1000000 however long the text is.
                if (written < ExponentLimit) {
                    written = written * 10 + (*q - '0');
                }
            }
            exponent += exponentNegative ? -written : written;
        }
    }
    if (digits.empty()) {
        pair->mantissa = 0;
        pair->exponent = 0;
        return true;
    }
    // Trailing zeros of the fraction say nothing; those of a whole number stay.
    while (exponent < 0 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // A whole number is written out while it has at most ten digits: "1.5e3" arrives as "15" with
    // exponent 2 and becomes "1500" with exponent 0.
    if (exponent > 0 && digits.size() + static_cast<size_t>(exponent) <= 10) {
        digits.append(static_cast<size_t>(exponent), '0');
        exponent = 0;
    }
    // The negative range reaches one further than the positive one.
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    // One rounding at the fewest dropped digits: rounding twice can be off by one.
    uint64_t magnitude = 0;
    // Each try starts again from the full digits. "2147483648" exceeds the limit, so one digit
    // goes and the result is 214748365 with exponent 1.
    for (size_t drop = digits.size() > 10 ? digits.size() - 10 : 0;; ++drop) {
        std::string kept = digits;
        if (drop > 0) {
            DropRounded(kept, drop);
        }
        if (DigitsWithin(kept, limit, &magnitude)) {
            exponent += static_cast<int64_t>(drop);
            break;
        }
    }
    // Rounding can create new trailing zeros: "1.9999999999" becomes 2000000000 with exponent -9,
    // and then 2 with exponent 0.
    while (exponent < 0 && magnitude != 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        ++exponent;
    }
    // Tested before the pair is written, so a false result leaves it unchanged.
    if (exponent < -ExponentLimit || exponent > ExponentLimit) {
        return false;
    }
    if (magnitude == 0) {
        exponent = 0;
    }
    // Negated in 64 bits because 2147483648 does not fit a positive int32_t.
    pair->mantissa = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    pair->exponent = static_cast<int32_t>(exponent);
    return true;
}
