/*
 * Cuts DBC statement text into pieces and turns quoted pieces into plain text. The splitters fill
 * a token list with views into the caller's text, so that text must stay in place while the tokens
 * are used; the unquoting functions copy a piece with its escapes resolved. For a quote to count
 * as escaped, only the single byte before it matters. A keyword lookup and a search for a colon
 * outside quotes work on the same views, and no state is kept between calls.
 */
#include "dbc/DbcTokens.h"

#include <cstring>

namespace dbc {

namespace {

constexpr std::string_view kKeywords[] = {
    "VERSION", "NS_", "BS_", "BU_", "BO_", "SG_", "EV_", "NS_DESC_", "CM_", "BA_DEF_", "BA_", "VAL_", "CAT_DEF_",
    "CAT_", "FILTER", "BA_DEF_DEF_", "EV_DATA_", "ENVVAR_DATA_", "SGTYPE_", "SGTYPE_VAL_", "BA_DEF_SGTYPE_",
    "BA_SGTYPE_", "SIG_TYPE_REF_", "VAL_TABLE_", "SIG_GROUP_", "SIG_VALTYPE_", "SIGTYPE_VALTYPE_", "BO_TX_BU_",
    "BA_DEF_REL_", "BA_REL_", "BA_DEF_DEF_REL_", "BU_SG_REL_", "BU_EV_REL_", "BU_BO_REL_", "SG_MUL_VAL_",
    "SIGTYPE_REF_", "BA_SGTYPE_REL_", "BA_DEF_SGTYPE_REL_", "BA_DEF_DEF_SGTYPE_REL_"};

} // namespace

bool IsDbcKeyword(std::string_view word)
{
    // Whole words are compared, case included: "BO_" matches, "BO_1" and "bo_" do not.
    for (std::string_view keyword : kKeywords) {
        if (word == keyword) {
            return true;
        }
    }
    return false;
}

void SplitByChars(std::string_view text, const CharSet& delimiters, Tokens& tokens)
{
    tokens.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (delimiters.Has(text[i])) {
            // Two delimiters in a row, or one at the start, leave i equal to start, so no empty
            // piece is added.
            if (i > start) {
                tokens.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    // The last piece has no delimiter after it to push it.
    if (start < text.size()) {
        tokens.push_back(text.substr(start));
    }
}

void SplitQuoted(std::string_view text, const CharSet& delimiters, Tokens& tokens)
{
    tokens.clear();
    const char* const data = text.data();
    const size_t size = text.size();
    size_t start = 0;
    size_t i = 0;
    while (i < size) {
        const char c = data[i];
        if (c == '"') {
            // The test for i == 0 comes first, since there is no byte before the text to read.
            if (i == 0 || data[i - 1] != '\\') {
                // Inside quotes only the closing quote matters: jump from quote to quote.
                size_t close = i + 1;
                for (;;) {
                    const void* quote = close < size ? std::memchr(data + close, '"', size - close) : nullptr;
                    if (!quote) {
                        // Unclosed: the rest is one token.
                        tokens.push_back(text.substr(start));
                        return;
                    }
                    close = static_cast<size_t>(static_cast<const char*>(quote) - data);
                    // An escaped quote does not close: with blanks as delimiters, 1 "a \" b" 2
                    // gives three tokens, the middle one with its quotes and backslash.
                    if (data[close - 1] != '\\') {
                        break;
                    }
                    ++close;
                }
                // start stays where it was, so text touching the quotes joins them in one token:
                // a"b c"d is not cut.
                i = close + 1;
                continue;
            }
            ++i;
            continue;
        }
        if (delimiters.Has(c)) {
            if (i > start) {
                tokens.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
        ++i;
    }
    if (start < size) {
        tokens.push_back(text.substr(start));
    }
}

namespace {

// Appends the text with every escaped quote (backslash, quote) as a quote;
// other quotes are dropped when dropQuotes is set. The runs between quotes
// are copied whole.
void AppendUnescaped(std::string& out, std::string_view text, bool dropQuotes)
{
    size_t start = 0;
    while (start < text.size()) {
        const void* found = std::memchr(text.data() + start, '"', text.size() - start);
        if (!found) {
            break;
        }
        const size_t quote = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        // At quote == start the byte before is a quote already handled or lies outside the text,
        // and the length quote - 1 - start would wrap around.
        if (quote > start && text[quote - 1] == '\\') {
            // The backslash before it is left out; the quote stays.
            out.append(text.data() + start, quote - 1 - start);
            out.push_back('"');
        } else {
            out.append(text.data() + start, quote - start);
            if (!dropQuotes) {
                out.push_back('"');
            }
        }
        start = quote + 1;
    }
    // What follows the last quote, or the whole text when it has none.
    out.append(text.data() + start, text.size() - start);
}

} // namespace

std::string Unquote(std::string_view token)
{
    std::string result;
    result.reserve(token.size());
    AppendUnescaped(result, token, true);
    return result;
}

std::string_view UnquoteInto(std::string& buffer, std::string_view token)
{
    // The buffer is emptied before the token is read, so the token must not be a view of that
    // buffer.
    buffer.clear();
    if (token.find('"') == std::string_view::npos) {
        // Without quotes nothing is copied: the view returned is the token itself and lives as
        // long as its text, while the buffer stays empty.
        return token;
    }
    AppendUnescaped(buffer, token, true);
    return buffer;
}

std::string UnescapeQuotes(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    AppendUnescaped(result, text, false);
    return result;
}

size_t FindColonOutsideQuotes(std::string_view text)
{
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && (i == 0 || text[i - 1] != '\\')) {
            // An unclosed quote hides every later colon; in a "x:y" : b the colon at 4 is passed
            // over and 8 is returned.
            quoted = !quoted;
        } else if (c == ':' && !quoted) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace dbc
