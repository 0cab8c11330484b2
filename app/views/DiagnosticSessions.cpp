/*
 * Supplies the session names by id and builds the check box texts from id and name.
 */
#include "DiagnosticSessions.h"

#include <charconv>

std::map<int, std::string> DiagnosticSessions::Names()
{
    return {{0x01, "Default"}, {0x02, "Programming"}, {0x03, "Extended"}, {0x40, "EOL"}, {0x4F, "Development"},
        {0x60, "ECU manufacturer"}};
}

std::string DiagnosticSessions::BoxText(int id, const std::string& name)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(id), 16);
    // to_chars writes lower-case digits and no terminating zero, so the end pointer gives the
    // length.
    std::string text(digits, result.ptr);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text + " " + name;
}
