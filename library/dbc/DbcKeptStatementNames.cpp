#include "dbc/DbcKeptStatementNames.h"

#include "dbc/DbcKeptStatement.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcTokens.h"

namespace dbc {

namespace {

// Every delimiter the reader's statements of these kinds cut at; quoted
// texts stay whole.
constexpr CharSet kDelimiters(" \t\r\n;:,");

// Whether the token begins as the reader's value descriptions of a signal
// begin: with a digit.
bool StartsWithDigit(std::string_view token)
{
    return !token.empty() && token.front() >= '0' && token.front() <= '9';
}

} // namespace

bool KeptStatementNames::NamesMessage(uint32_t id) const
{
    // The identifier as the reader reads it ("0x64" and "100" name one
    // message), so that an edit carries and refuses what a reload would find.
    return !messageId.empty() && ParseUnsigned32(messageId) == id;
}

bool KeptStatementNames::NamesSignal(uint32_t id, std::string_view name) const
{
    return NamesMessage(id) && (signalNames[0] == name || signalNames[1] == name);
}

KeptStatementNames NamesOf(const DbcKeptStatement& statement)
{
    KeptStatementNames names;
    const std::string_view keyword = statement.keyword;
    const bool multiplexed = keyword == "SG_MUL_VAL_";
    const bool typed = keyword == "SIG_TYPE_REF_";
    const bool unresolved =
        statement.unresolved && (keyword == "CM_" || keyword == "VAL_" || keyword == "BA_" || keyword == "BO_TX_BU_");
    if (!multiplexed && !typed && !unresolved) {
        return names;
    }
    Tokens tokens;
    SplitQuoted(statement.text, kDelimiters, tokens);
    // The place of the identifier and how many signal names follow it.
    size_t at = 0;
    size_t signals = 0;
    if (multiplexed) {
        at = 1;
        signals = 2;
    } else if (typed) {
        at = 1;
        signals = 1;
    } else if (keyword == "CM_" && tokens.size() > 1 && (tokens[1] == "BO_" || tokens[1] == "SG_")) {
        at = 2;
        signals = tokens[1] == "SG_" ? 1 : 0;
    } else if (keyword == "VAL_" && tokens.size() > 1 && StartsWithDigit(tokens[1])) {
        at = 1;
        signals = 1;
    } else if (keyword == "BA_" && tokens.size() > 2 && (tokens[2] == "BO_" || tokens[2] == "SG_")) {
        at = 3;
        signals = tokens[2] == "SG_" ? 1 : 0;
    } else if (keyword == "BO_TX_BU_") {
        at = 1;
    }
    if (at == 0 || tokens.size() <= at + signals || tokens[0] != keyword) {
        return names;
    }
    names.messageId = tokens[at];
    for (size_t i = 0; i < signals; ++i) {
        names.signalNames[i] = tokens[at + 1 + i];
    }
    return names;
}

} // namespace dbc
