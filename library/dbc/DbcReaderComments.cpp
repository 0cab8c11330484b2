// Statement readers of environment variables and comments: EV_, ENVVAR_DATA_, CM_.
#include <cstring>
#include <string>

#include <memory>

#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcReader.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

using dbc::CharSet;

namespace {

constexpr CharSet kVariableDelimiters(" :;,\t\r\n");
constexpr CharSet kVariableDataDelimiters(" :;\t\r\n");
constexpr CharSet kCommentDelimiters(" \t\n\r;");

// The object forms of CM_: keyword, tokens of the statement, kind named in messages.
struct CommentForm {
    std::string_view keyword;
    size_t tokens;
    const char* kind;
};

constexpr CommentForm kCommentForms[] = {
    {"SG_", 5, "signal"},
    {"EV_", 4, "environment variable"},
    {"BO_", 4, "message"},
    {"BU_", 4, "node"},
};

bool IsQuote(std::string_view text, size_t i)
{
    return text[i] == '"' && (i == 0 || text[i - 1] != '\\');
}

// Position of the next quote at or behind from, and inside quotes that of
// the next ';' as well, whichever comes first; npos when there is none.
size_t NextQuoteOrSemicolon(std::string_view line, size_t from, bool quoted)
{
    if (from >= line.size()) {
        return std::string_view::npos;
    }
    const char* begin = line.data() + from;
    const size_t length = line.size() - from;
    const void* quote = std::memchr(begin, '"', length);
    size_t end = quote ? static_cast<size_t>(static_cast<const char*>(quote) - begin) : length;
    if (!quoted) {
        if (const void* semicolon = std::memchr(begin, ';', end)) {
            end = static_cast<size_t>(static_cast<const char*>(semicolon) - begin);
        }
    }
    return end == length ? std::string_view::npos : from + end;
}

// Follows the quotes of a comment line on from the state it is given. With
// stopAtSemicolon, the position of a ";" outside quotes that is not the last
// character, which ends the statement; else (and without one) npos.
size_t ScanCommentLine(std::string_view line, bool& quoted, bool& endsOnClosingQuote, bool stopAtSemicolon)
{
    if (line.empty()) {
        return std::string_view::npos;
    }
    for (size_t i = NextQuoteOrSemicolon(line, 0, quoted); i != std::string_view::npos;
         i = NextQuoteOrSemicolon(line, i + 1, quoted)) {
        if (line[i] == ';') {
            if (stopAtSemicolon && i + 1 < line.size()) {
                endsOnClosingQuote = false;
                return i;
            }
        } else if (IsQuote(line, i)) {
            quoted = !quoted;
        }
    }
    // Only a quote as the last character leaves the line on a closing quote.
    endsOnClosingQuote = IsQuote(line, line.size() - 1) && !quoted;
    return std::string_view::npos;
}

// The position of a ";" outside quotes behind which, after blanks, a "//"
// line comment follows; npos when there is none.
size_t FindLineCommentBehindStatement(std::string_view line)
{
    bool quoted = false;
    for (size_t i = NextQuoteOrSemicolon(line, 0, quoted); i != std::string_view::npos;
         i = NextQuoteOrSemicolon(line, i + 1, quoted)) {
        if (line[i] == ';') {
            const std::string_view rest = TrimmedView(line.substr(i + 1));
            if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
                return i;
            }
        } else if (IsQuote(line, i)) {
            quoted = !quoted;
        }
    }
    return std::string_view::npos;
}

// True when the token is a whole quoted text.
bool IsQuotedText(std::string_view token)
{
    return token.size() >= 2 && token.front() == '"' && IsQuote(token, token.size() - 1);
}

} // namespace

bool DbcReader::ReadDbcEnvironmentVariable(std::string_view statement)
{
    dbc::SplitQuoted(statement, kVariableDelimiters, tokens_);
    if (tokens_.size() < 9) {
        return Fail(DbcLoadStatus::BadEnvironmentVariable, "Check Dbc Environment Variable. Line(", statement);
    }
    auto owned = std::make_unique<DbcEnvironmentVariable>();
    DbcEnvironmentVariable* variable = owned.get();
    bool result = true;
    variable->SetName(std::string(tokens_[1]));
    const std::string_view type = tokens_[2];
    variable->SetType(type == "0" ? 0 : type == "1" ? 1 : type == "2" ? 2 : -1);

    // The range [minimum|maximum].
    const std::string_view range = tokens_[3].size() > 1 ? tokens_[3].substr(1) : std::string_view();
    const size_t bar = range.find('|');
    const std::string_view minimumText = range.substr(0, bar);
    std::string_view maximumText;
    if (bar != std::string_view::npos) {
        maximumText = range.substr(bar + 1);
        maximumText = maximumText.substr(0, maximumText.find(']'));
    }
    double minimum = 0.0;
    double maximum = 0.0;
    const bool minimumOk = dbc::ParseReal(minimumText, &minimum);
    const bool maximumOk = minimumOk && dbc::ParseReal(maximumText, &maximum);
    variable->SetMinimum(minimumOk ? minimum : 0.0);
    variable->SetMaximum(maximumOk ? maximum : 0.0);
    if (!maximumOk) {
        result = Fail(DbcLoadStatus::BadEnvironmentVariable,
                      "Check Min or Max inside Dbc Environment Variable. Line(", statement);
    }

    variable->SetUnit(dbc::Unquote(tokens_[4]));
    double initialValue = 0.0;
    if (!dbc::ParseReal(tokens_[5], &initialValue)) {
        initialValue = 0.0;
        result = Fail(DbcLoadStatus::BadEnvironmentVariable,
                      "Check Initial value inside Dbc Environment Variable. Line(", statement);
    }
    variable->SetInitialValue(initialValue);
    variable->SetId(dbc::ParseUnsigned32(tokens_[6]));
    variable->SetAccessTypeKeyword(std::string(tokens_[7]));
    for (size_t i = 8; i < tokens_.size(); ++i) {
        variable->AddAccessNode(std::string(tokens_[i]));
    }
    file_.AddEnvironmentVariable(std::move(owned));
    variablesByName_.emplace(variable->GetNameText(), variable);
    return result;
}

bool DbcReader::ReadDbcEnvironmentVariableData(std::string_view statement)
{
    dbc::SplitByChars(statement, kVariableDataDelimiters, tokens_);
    if (tokens_.size() < 3) {
        return Fail(DbcLoadStatus::BadEnvironmentVariableData, "Malformed environment variable data section. Line(",
                    statement);
    }
    DbcEnvironmentVariable* variable = FindEnvironmentVariable(tokens_[1]);
    if (!variable) {
        LogMissing("Missing environment variable definition: ", tokens_[1], statement);
        return true;
    }
    variable->SetIsDataVariable();
    variable->SetDataSize(dbc::ParseUnsigned32(tokens_[2]));
    return true;
}

bool DbcReader::JoinDbcComment(std::string& statement, std::string_view lineTail)
{
    // A ";" outside quotes that is not the last character of a later line
    // ends the statement; the rest of that line is read as the next line.
    auto pushBackRest = [this](std::string_view rest) {
        rest = TrimmedView(rest);
        if (!rest.empty()) {
            lines_.PushBackLine(std::string(rest));
        }
    };
    // The first line counts whole, also behind a ";", except for a line
    // comment there, which is read as a line of its own.
    const size_t lineComment = FindLineCommentBehindStatement(statement);
    if (lineComment != std::string_view::npos) {
        pushBackRest(std::string_view(statement).substr(lineComment + 1));
        statement.resize(lineComment);
        return true;
    }
    bool quoted = false;
    bool endsOnClosingQuote = false;
    ScanCommentLine(statement, quoted, endsOnClosingQuote, false);
    if (quoted) {
        // Blanks at the end of the line belong to the quoted text.
        statement.append(lineTail.data(), lineTail.size());
    }
    bool result = true;
    std::string_view line;
    while (quoted || endsOnClosingQuote) {
        // Inside the quoted text lines are taken as they stand, empty ones too.
        const bool lineStartsQuoted = quoted;
        result = quoted ? longStatementLine_ == 0 && lines_.ReadLineView(line, false) : NextLine(line);
        if (!result) {
            break;
        }
        if (!lineStartsQuoted) {
            if (line.empty()) {
                continue;
            }
            if (ClassifyDbcStatement(line).kind != DbcStatementKind::Unknown) {
                lines_.UnreadLine();
                break;
            }
        }
        const size_t end = ScanCommentLine(line, quoted, endsOnClosingQuote, true);
        const std::string_view taken = line.substr(0, end);
        if (!taken.empty() || lineStartsQuoted) {
            statement += "\r\n";
        }
        statement.append(taken.data(), taken.size());
        if (StatementTooLong(statement)) {
            result = false;
            break;
        }
        if (end != std::string_view::npos) {
            pushBackRest(line.substr(end + 1));
            break;
        }
    }
    return result;
}

bool DbcReader::ReadDbcComment(std::string_view statement)
{
    const uint64_t firstLine = lines_.GetLineCount();
    joined_.assign(statement.data(), statement.size());
    JoinDbcComment(joined_, lineTail_);
    dbc::SplitQuoted(joined_, kCommentDelimiters, tokens_);
    if (tokens_.size() < 2) {
        return Fail(DbcLoadStatus::BadComment, "Malformed description field section. Line(", joined_);
    }
    const std::string_view form = tokens_[1];
    const CommentForm* target = nullptr;
    for (const CommentForm& candidate : kCommentForms) {
        if (form == candidate.keyword) {
            target = &candidate;
            break;
        }
    }
    const size_t required = target ? target->tokens : 2;
    if (tokens_.size() != required) {
        if (!target) {
            return Fail(DbcLoadStatus::BadComment, "Malformed description field section. Line(", joined_);
        }
        const std::string prefix = "Malformed description field section. There should be " +
                                   std::to_string(required) + " elements for " + target->kind +
                                   " description field section, but there is: " + std::to_string(tokens_.size()) +
                                   " elements. Line(";
        return Fail(DbcLoadStatus::BadComment, prefix, joined_);
    }
    // A comment is a quoted text; anything else would store a cut text.
    const std::string_view text = tokens_.back();
    if (!IsQuotedText(text)) {
        return Fail(DbcLoadStatus::BadComment, "Malformed description field section. Line(", joined_);
    }
    std::string comment = dbc::UnescapeQuotes(text.substr(1, text.size() - 2));
    // A comment about an object the file lacks is kept as written.
    auto store = [&](auto* owner, std::string_view missing, std::string_view ownerName) {
        if (owner) {
            owner->SetComment(std::move(comment));
        } else {
            LogMissing(missing, ownerName, joined_);
            KeepUnresolved(joined_, "CM_", firstLine);
        }
    };
    const dbc::Tokens& t = tokens_;
    if (form == "SG_") {
        store(FindSignal(dbc::ParseUnsigned32(t[2]), t[3]), "Missing signal definition: ", t[3]);
    } else if (form == "EV_") {
        store(FindEnvironmentVariable(t[2]), "Missing environment variable definition: ", t[2]);
    } else if (form == "BO_") {
        store(FindMessage(dbc::ParseUnsigned32(t[2])), "Missing message definition: ", t[2]);
    } else if (form == "BU_") {
        store(FindNode(t[2]), "Missing node definition: ", t[2]);
    } else {
        file_.SetComment(std::move(comment));
    }
    return true;
}
