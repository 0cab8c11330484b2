// Token splitting and unquoting of the DBC reader, on views of the statement
// text: no allocation per token.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dbc {

// A set of delimiter bytes.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view chars) : bits_{}
    {
        for (char c : chars) {
            bits_[static_cast<unsigned char>(c)] = true;
        }
    }
    constexpr bool Has(char c) const { return bits_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> bits_;
};

using Tokens = std::vector<std::string_view>;

// Cuts at every delimiter byte; empty pieces are dropped.
void SplitByChars(std::string_view text, const CharSet& delimiters, Tokens& tokens);

// As SplitByChars, but delimiters between double quotes do not cut. A quote
// preceded by a backslash (not at the start of the text) neither opens nor
// closes; the quotes stay in the pieces.
void SplitQuoted(std::string_view text, const CharSet& delimiters, Tokens& tokens);

// The token without its double quotes; an escaped quote (backslash, quote)
// becomes a plain quote. Nothing else changes.
std::string Unquote(std::string_view token);
// As Unquote, into a buffer that the caller reuses; returns a view of it.
std::string_view UnquoteInto(std::string& buffer, std::string_view token);

// The text with every escaped quote (backslash, quote) turned into a quote.
std::string UnescapeQuotes(std::string_view text);

// Position of the first ':' outside double quotes; npos when none.
size_t FindColonOutsideQuotes(std::string_view text);

// True for a name that stays one name where a BO_ or SG_ statement names a
// node: not empty, without blanks, line ends, commas, colons, semicolons and
// double quotes.
constexpr bool IsNodeNameToken(std::string_view name)
{
    return !name.empty() && name.find_first_of(" \t\r\n,:;\"") == std::string_view::npos;
}

// True for a word that DBC text reserves as a keyword (SG_, BO_TX_BU_,
// NS_DESC_ ...): a reader takes it for the keyword, never for a name.
bool IsDbcKeyword(std::string_view word);

// True for a letter, digit or underscore.
constexpr bool IsWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace dbc
