#include "dbc/DbcTokens.h"

#include <cstring>

namespace dbc {

void SplitByChars(std::string_view text, const CharSet& delimiters, Tokens& tokens)
{
    tokens.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (delimiters.Has(text[i])) {
            if (i > start) {
                tokens.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        tokens.push_back(text.substr(start));
    }
}

void SplitQuoted(std::string_view text, const CharSet& delimiters, Tokens& tokens)
{
    tokens.clear();
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (quoted) {
            // Inside quotes only the closing quote matters: jump to the next quote.
            const void* quote = std::memchr(text.data() + i, '"', text.size() - i);
            if (!quote) {
                break;
            }
            i = static_cast<size_t>(static_cast<const char*>(quote) - text.data());
            if (text[i - 1] != '\\') {
                quoted = false;
            }
            continue;
        }
        const char c = text[i];
        if (c == '"') {
            if (i == 0 || text[i - 1] != '\\') {
                quoted = true;
            }
            continue;
        }
        if (!quoted && delimiters.Has(c)) {
            if (i > start) {
                tokens.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        tokens.push_back(text.substr(start));
    }
}

namespace {

// Appends the text with every escaped quote (backslash, quote) as a quote;
// other quotes are dropped when dropQuotes is set.
void AppendUnescaped(std::string& out, std::string_view text, bool dropQuotes)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            out.push_back('"');
            ++i;
        } else if (c != '"' || !dropQuotes) {
            out.push_back(c);
        }
    }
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
    buffer.clear();
    if (token.find('"') == std::string_view::npos) {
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
            quoted = !quoted;
        } else if (c == ':' && !quoted) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace dbc
