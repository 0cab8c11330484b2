/*
 * Orders table cells by the number their text starts with, so that "9" comes before "10" and
 * "0x1F" compares as 31. The comparison operator hands both texts to TextLess, which tries
 * ReadInteger on both, then ReadFloat on both, and otherwise puts numbers before plain text.
 * Nothing is kept between calls except the C locale handle, which is created on first use.
 */
#include "KvoTwItem.h"

#include "util/TextUtil.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// Cell texts are numbers in ASCII; other characters only end the reading.
std::string Ascii(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

std::optional<uint64_t> KvoTwItem::ReadInteger(const QString& text)
{
    const std::string bytes = Ascii(text);
    const char* first = bytes.data();
    const char* last = bytes.data() + bytes.size();
    while (first != last && IsAsciiSpace(*first)) {
        ++first;
    }
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    int base = 10;
    // std::from_chars accepts no "0x" prefix, so it is skipped by hand. It counts only with a hex
    // digit behind it: "0x" alone reads as octal 0.
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X') && IsAsciiHexDigit(first[2])) {
        base = 16;
        first += 2;
    } else if (first != last && *first == '0') {
        // The zero stays in the range, so a lone "0" still has a digit to read; "010" gives 8.
        base = 8;
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, base);
    if (error != std::errc() || end == first) {
        return std::nullopt;
    }
    return negative ? 0 - value : value;
}

std::optional<double> KvoTwItem::ReadFloat(const QString& text)
{
    // The C locale's reading whatever the process locale is: a decimal comma
    // never counts.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string bytes = Ascii(text);
    char* end = nullptr;
    const double value = strtod_l(bytes.c_str(), &end, cLocale);
    if (end == bytes.c_str()) {
        return std::nullopt;
    }
    return value;
}

bool KvoTwItem::TextLess(const QString& left, const QString& right)
{
    const std::optional<uint64_t> leftInteger = ReadInteger(left);
    const std::optional<uint64_t> rightInteger = ReadInteger(right);
    // Both sides must be read the same way: for "5" against ".5" the right side has no integer, so
    // both go on to the floating-point reading.
    if (leftInteger && rightInteger) {
        return *leftInteger < *rightInteger;
    }
    const std::optional<double> leftFloat = ReadFloat(left);
    const std::optional<double> rightFloat = ReadFloat(right);
    if (leftFloat && rightFloat) {
        return *leftFloat < *rightFloat;
    }
    // No number on one side: numbers first, then text order.
    const bool leftIsNumber = leftInteger || leftFloat;
    const bool rightIsNumber = rightInteger || rightFloat;
    if (leftIsNumber != rightIsNumber) {
        return leftIsNumber;
    }
    return left < right;
}

bool KvoTwItem::operator<(const QTableWidgetItem& other) const
{
    return TextLess(text(), other.text());
}
