// Statement readers of value descriptions, extended value types and signal
// groups: VAL_, SIG_VALTYPE_ and SIG_GROUP_.
#include <string>
#include <vector>

#include <memory>

#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcReader.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/DbcValueDescriptions.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/TextFile.h"

using dbc::CharSet;

namespace {

// A colon in a VAL_ statement stays part of its token, while the two sets below split at it, so
// "Speed:1" and "Speed : 1" give the same tokens there.
constexpr CharSet kValueDelimiters(" ;\t\r\n");
constexpr CharSet kValueTypeDelimiters(" :;\t\r\n");
constexpr CharSet kGroupDelimiters(" :;\t\r\n");

} // namespace

// Joins the statement, splits it, looks up its target and then fills that target's table. A target
// that is not found is no failure: the statement is kept for later and the result is true.
bool DbcReader::ReadDbcValueDescriptions(std::string_view statement)
{
    // Taken before the join, which may read on, so that a kept statement carries the line it began
    // on.
    const uint64_t firstLine = lines_.GetLineCount();
    joined_.assign(statement.data(), statement.size());
    JoinDbcStatement(joined_);
    dbc::SplitQuoted(joined_, kValueDelimiters, tokens_);
    const char* const malformed = "Malformed value section. Line(";
    // Names cannot start with a digit, so a leading digit marks a message id: "VAL_ 100 Speed 0
    // ..." means a signal, "VAL_ Lamp 0 ..." an environment variable.
    const bool signalForm = tokens_.size() >= 2 && tokens_[1].front() >= '0' && tokens_[1].front() <= '9';
    // A statement without pairs is accepted: it names its target and no text.
    if (tokens_.size() < (signalForm ? 3u : 2u)) {
        return Fail(DbcLoadStatus::BadValueDescriptions, malformed, joined_);
    }
    DbcSignal* signal = nullptr;
    DbcEnvironmentVariable* variable = nullptr;
    size_t first = 2;
    if (signalForm) {
        signal = FindSignal(dbc::ParseUnsigned32(tokens_[1]), tokens_[2]);
        first = 3;
    } else {
        variable = FindEnvironmentVariable(tokens_[1]);
    }
    // Tested before the pairs are counted, so a statement without a known target is kept even when
    // its pairs are incomplete.
    if (!signal && !variable) {
        LogLine("Missing signal or environment variable definition. Line(", joined_);
        SetUnresolved();
        KeepUnresolved(joined_, "VAL_", firstLine);
        return true;
    }
    // Behind the target, values and texts must alternate: 100 Speed 0 "Off" 1 "On" leaves four
    // tokens from index 3, and without "On" the three left are refused before anything is stored.
    if ((tokens_.size() - first) % 2 != 0) {
        return Fail(DbcLoadStatus::BadValueDescriptions, malformed, joined_);
    }
    DbcValueDescriptions& descriptions = signal ? signal->GetValueDescriptions() : variable->GetValueDescriptions();
    if (descriptions.IsEmpty()) {
        // The texts go from the statement into the table once; only a text
        // with escaped quotes is unquoted aside first.
        std::vector<DbcValueDescriptions::ViewEntry>& entries = valueEntries_;
        // The member list is reused between statements. Its old views refer to text that is gone,
        // so it must be emptied before use.
        entries.clear();
        std::vector<std::string> unquoted;
        for (size_t i = first; i + 1 < tokens_.size(); i += 2) {
            std::string_view text = tokens_[i + 1];
            // A closing quote after a backslash is an escaped one.
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"' && text[text.size() - 2] != '\\'
                && text.substr(1, text.size() - 2).find('"') == std::string_view::npos) {
                text = text.substr(1, text.size() - 2);
            } else {
                // Each pair adds at most one string, so the pair count is enough room. Growth
                // would move the strings, and short ones can hold their characters inside the
                // object.
                if (unquoted.empty()) {
                    // Room for all at once: the views below must not move.
                    unquoted.reserve((tokens_.size() - first) / 2);
                }
                unquoted.push_back(dbc::Unquote(text));
                text = unquoted.back();
            }
            entries.emplace_back(dbc::ParseRawValue64(tokens_[i]), text);
        }
        // Must run inside this block, because some views point into unquoted, which ends with it.
        descriptions.AssignViews(entries);
    } else {
        for (size_t i = first; i + 1 < tokens_.size(); i += 2) {
            descriptions.Set(dbc::ParseRawValue64(tokens_[i]), dbc::Unquote(tokens_[i + 1]));
        }
    }
    // A statement that only names its signal leaves the flag as it was.
    if (signal && tokens_.size() > first) {
        signal->SetHasEncoding(true);
    }
    return true;
}

bool DbcReader::ReadDbcSignalValueType(std::string_view statement)
{
    dbc::SplitByChars(statement, kValueTypeDelimiters, tokens_);
    // Exactly keyword, message id, signal name and code: "SIG_VALTYPE_ 100 Speed : 1;" gives four.
    if (tokens_.size() != 4) {
        return Fail(DbcLoadStatus::BadSignalValueType, "Check Dbc Signal Extended Value Type. Line(", statement);
    }
    DbcSignal* signal = FindSignal(dbc::ParseUnsigned32(tokens_[1]), tokens_[2]);
    if (!signal) {
        LogMissing("Missing signal definition: ", tokens_[2], statement);
        return true;
    }
    signal->SetHasExtendedValueType();
    // Only the low byte counts: 257 becomes 1, while 3 is outside 0 to 2 and is stored as -1, with
    // the flag above still set.
    const uint32_t code = dbc::ParseUnsigned32(tokens_[3]) & 0xFFu;
    signal->SetExtendedValueType(code <= 2 ? static_cast<int32_t>(code) : -1);
    return true;
}

bool DbcReader::ReadDbcSignalGroup(std::string_view statement)
{
    joined_.assign(statement.data(), statement.size());
    JoinDbcStatement(joined_);
    dbc::SplitQuoted(joined_, kGroupDelimiters, tokens_);
    const char* const malformed = "Check Dbc Signal Group Type. Line(";
    uint32_t id = 0;
    uint32_t repetitions = 0;
    // The count is tested first, as the parses read tokens 1 and 3. Four tokens are enough, which
    // gives a group without signals.
    if (tokens_.size() < 4 || !dbc::ParseDecimal32(tokens_[1], &id) || !dbc::ParseDecimal32(tokens_[3], &repetitions)) {
        return Fail(DbcLoadStatus::BadSignalGroup, malformed, joined_);
    }
    DbcMessage* message = FindMessage(id);
    if (!message) {
        LogMissing("Missing message definition: ", tokens_[1], joined_);
        return true;
    }
    auto group = std::make_unique<DbcSignalGroup>();
    group->SetName(std::string(tokens_[2]));
    group->SetRepetitions(repetitions);
    group->SetMessage(message);
    for (size_t i = 4; i < tokens_.size(); ++i) {
        // Names are looked up within the group's own message; an unknown one is logged and
        // skipped, and the group keeps the others.
        if (DbcSignal* signal = FindSignal(message, tokens_[i])) {
            group->AddSignal(signal);
        } else {
            LogMissing("Missing signal definition: ", tokens_[i], joined_);
        }
    }
    // Ownership passes to the message here, so the group has to be filled before this call.
    message->AddSignalGroup(std::move(group));
    return true;
}
