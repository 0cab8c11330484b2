// Every DBC file of the corpus, read, written and read again, still says
// everything it said about senders, further transmitters (BO_TX_BU_),
// receivers, comments and value descriptions, also where these name nodes, messages, signals or variables
// that the file does not declare. What a text says is taken from the text by
// a scanner of this test, not by the reader under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "DbcCorpus.h"
#include "DbcTestUtil.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"

namespace {

// What a DBC text says, in comparable form.
struct StatementFacts {
    std::vector<std::string> senders;   // "id sender" of each BO_, in file order
    // Message id to the nodes that send it, as DBC tools list them: the BO_
    // sender, then each further name of its BO_TX_BU_ statements once.
    std::map<std::string, std::vector<std::string>> transmitters;
    std::vector<std::string> receivers; // "id signal: receiver,..." of each SG_, in file order
    // Target ("BO_ 100", "SG_ 100 S", "" for the network ...) to text; a later
    // comment of the same target replaces an earlier one, as in the model.
    std::map<std::string, std::string> comments;
    // Target ("100 S" or a variable name) to value to text; later entries win.
    std::map<std::string, std::map<uint64_t, std::string>> values;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole number as DBC writes it: decimal, or hex after "0x"; a minus negates
// modulo 2^64.
uint64_t Number(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    uint64_t value = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        value = std::stoull(std::string(text.substr(2)), nullptr, 16);
    } else if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        value = std::stoull(std::string(text), nullptr, 10);
    }
    return negative ? 0 - value : value;
}

std::string NumberText(std::string_view text)
{
    return std::to_string(Number(text));
}

// True when the line from pos begins, after blanks, with a keyword such as
// CM_, BA_DEF_ or VAL_: capitals and underscores ending in an underscore.
bool StartsStatement(std::string_view text, size_t pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    size_t end = pos;
    while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') || text[end] == '_')) {
        ++end;
    }
    return end > pos + 1 && text[end - 1] == '_' && (end == text.size() || IsBlank(text[end]));
}

// Tokens of a statement from pos up to its ";" outside quotes, the start of
// the next statement or the end: words split at blanks, ":" and ",", quoted
// texts whole with their quotes. pos ends behind the ";" (or at that start).
std::vector<std::string> StatementTokens(std::string_view text, size_t& pos)
{
    std::vector<std::string> tokens;
    std::string token;
    bool quoted = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (quoted) {
            token += c;
            if (c == '"' && text[pos - 1] != '\\') {
                quoted = false;
                tokens.push_back(token);
                token.clear();
            }
            continue;
        }
        if (c == '"') {
            if (!token.empty()) {
                tokens.push_back(token);
                token.clear();
            }
            token += c;
            quoted = true;
        } else if (c == ';' || IsBlank(c) || c == ':' || c == ',') {
            if (!token.empty()) {
                tokens.push_back(token);
                token.clear();
            }
            if (c == ';') {
                ++pos;
                return tokens;
            }
            if (c == '\n' && StartsStatement(text, pos + 1)) {
                ++pos;
                return tokens;
            }
        } else {
            token += c;
        }
    }
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return tokens;
}

// A quoted token without its quotes, line breaks as LF.
std::string QuotedText(const std::string& token)
{
    std::string text;
    for (size_t i = 1; i + 1 < token.size(); ++i) {
        if (token[i] == '\r' && i + 1 < token.size() && token[i + 1] == '\n') {
            continue;
        }
        text += token[i];
    }
    return text;
}

// The line from pos, without its line end; pos moves to the next line.
std::string_view NextLine(std::string_view text, size_t& pos)
{
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

StatementFacts ScanFacts(std::string_view text)
{
    StatementFacts facts;
    std::string messageId;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t lineStart = pos;
        const std::string_view raw = NextLine(text, pos);
        size_t indent = 0;
        while (indent < raw.size() && (raw[indent] == ' ' || raw[indent] == '\t')) {
            ++indent;
        }
        const std::string_view line = raw.substr(indent);
        if (StartsWith(line, "BO_ ")) {
            size_t at = 0;
            const std::vector<std::string> tokens = StatementTokens(line, at);
            if (tokens.size() >= 5) {
                messageId = NumberText(tokens[1]);
                facts.senders.push_back(messageId + " " + tokens[4]);
                if (tokens[4] != "Vector__XXX") {
                    facts.transmitters[messageId].insert(facts.transmitters[messageId].begin(), tokens[4]);
                }
            }
        } else if (StartsWith(line, "BO_TX_BU_ ")) {
            size_t at = 0;
            const std::vector<std::string> tokens = StatementTokens(line, at);
            if (tokens.size() > 2) {
                std::vector<std::string>& names = facts.transmitters[NumberText(tokens[1])];
                for (size_t i = 2; i < tokens.size(); ++i) {
                    if (tokens[i] != "Vector__XXX" && std::find(names.begin(), names.end(), tokens[i]) == names.end()) {
                        names.push_back(tokens[i]);
                    }
                }
            }
        } else if (StartsWith(line, "SG_ ")) {
            // The receivers stand behind the quoted unit.
            const size_t unitEnd = line.rfind('"');
            const size_t colon = line.find(':');
            if (unitEnd == std::string_view::npos || colon == std::string_view::npos) {
                continue;
            }
            size_t at = 0;
            const std::vector<std::string> head = StatementTokens(line.substr(0, colon), at);
            at = 0;
            std::string names;
            for (const std::string& name : StatementTokens(line.substr(unitEnd + 1), at)) {
                if (name != "Vector__XXX") {
                    names += name + ",";
                }
            }
            facts.receivers.push_back(messageId + " " + (head.size() > 1 ? head[1] : "") + ": " + names);
        } else if (StartsWith(line, "CM_") && line.size() > 3 && (IsBlank(line[3]) || line[3] == '"') &&
                   line.find_first_not_of(" \t", 3) != std::string_view::npos) {
            // (A "CM_" alone on its line is a symbol of the NS_ list.)
            size_t at = lineStart + indent + 3;
            std::vector<std::string> tokens = StatementTokens(text, at);
            pos = std::max(pos, at);
            if (tokens.empty() || tokens.back().front() != '"') {
                continue;
            }
            std::string target;
            for (size_t i = 0; i + 1 < tokens.size(); ++i) {
                const bool numbered = i == 1 && (tokens[0] == "BO_" || tokens[0] == "SG_");
                target += (i > 0 ? " " : "") + (numbered ? NumberText(tokens[i]) : tokens[i]);
            }
            // An empty comment is no comment, as in the model.
            const std::string comment = QuotedText(tokens.back());
            if (comment.empty()) {
                facts.comments.erase(target);
            } else {
                facts.comments[target] = comment;
            }
        } else if (StartsWith(line, "VAL_ ")) {
            size_t at = lineStart + indent + 4;
            std::vector<std::string> tokens = StatementTokens(text, at);
            pos = std::max(pos, at);
            if (tokens.empty()) {
                continue;
            }
            const bool signalForm = tokens[0][0] >= '0' && tokens[0][0] <= '9';
            const size_t first = signalForm ? 2 : 1;
            if (tokens.size() < first) {
                continue;
            }
            const std::string target = signalForm ? NumberText(tokens[0]) + " " + tokens[1] : tokens[0];
            for (size_t i = first; i + 1 < tokens.size(); i += 2) {
                facts.values[target][Number(tokens[i])] = QuotedText(tokens[i + 1]);
            }
        }
    }
    return facts;
}

template <class Container, class Describe>
std::string Differences(const char* what, const Container& expected, const Container& actual, Describe describe)
{
    std::string text;
    auto a = expected.begin();
    auto b = actual.begin();
    size_t shown = 0;
    for (; (a != expected.end() || b != actual.end()) && shown < 10; ++shown) {
        if (a != expected.end() && b != actual.end() && describe(*a) == describe(*b)) {
            ++a;
            ++b;
            --shown;
            continue;
        }
        text += std::string(what) + ": expected [" + (a != expected.end() ? describe(*a) : "-") + "], got [" +
                (b != actual.end() ? describe(*b) : "-") + "]\n";
        if (a != expected.end()) {
            ++a;
        }
        if (b != actual.end()) {
            ++b;
        }
    }
    if (expected.size() != actual.size()) {
        text += std::string(what) + ": " + std::to_string(expected.size()) + " expected, " +
                std::to_string(actual.size()) + " written\n";
    }
    return text;
}

std::string Describe(const std::string& text)
{
    return text;
}

std::string Describe(const std::pair<const std::string, std::string>& entry)
{
    return entry.first + " \"" + entry.second + "\"";
}

std::string Describe(const std::pair<const std::string, std::vector<std::string>>& entry)
{
    std::string text = entry.first + ":";
    for (const std::string& name : entry.second) {
        text += " " + name;
    }
    return text;
}

std::string Describe(const std::pair<const std::string, std::map<uint64_t, std::string>>& entry)
{
    std::string text = entry.first;
    for (const auto& [value, description] : entry.second) {
        text += " " + std::to_string(value) + " \"" + description + "\"";
    }
    return text;
}

class DbcStatementFactsCorpus : public dbctest::DbcCorpusFileTest {};

TEST_P(DbcStatementFactsCorpus, SendersTransmittersReceiversCommentsAndValuesComeBack)
{
    const std::string original = dbctest::ReadBytes(GetParam());
    NetConfigDbcFile first;
    first.Load(GetParam().c_str());
    ASSERT_LE(static_cast<uint32_t>(first.GetStatus()), 2u) << first.GetLog();

    NetConfigDbcFile second;
    ASSERT_TRUE(second.LoadText(WriteDbcText(first))) << second.GetLog();
    ASSERT_LE(static_cast<uint32_t>(second.GetStatus()), 2u) << second.GetLog();
    const std::string written = WriteDbcText(second);

    const StatementFacts expected = ScanFacts(original);
    const StatementFacts actual = ScanFacts(written);
    auto describe = [](const auto& item) { return Describe(item); };
    std::string differences = Differences("sender", expected.senders, actual.senders, describe);
    differences += Differences("transmitters", expected.transmitters, actual.transmitters, describe);
    differences += Differences("receivers", expected.receivers, actual.receivers, describe);
    differences += Differences("comment", expected.comments, actual.comments, describe);
    differences += Differences("value descriptions", expected.values, actual.values, describe);
    EXPECT_EQ(differences, "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcStatementFactsCorpus, ::testing::ValuesIn(dbctest::CorpusDbcFiles()),
                         dbctest::CorpusCaseName);

} // namespace
