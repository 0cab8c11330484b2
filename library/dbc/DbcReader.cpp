// Driver of the DBC reader: dispatch, joining, reporting, look-ups, and the
// header statements VERSION, NS_, BS_, BU_ and VAL_TABLE_.
#include "dbc/DbcReader.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>

#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcValueTable.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/CallWithoutThrow.h"
#include "util/Stopwatch.h"
#include "util/LogExcerpt.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

using dbc::CharSet;

namespace {

// One keyword of the dispatch table. A prefix that ends in a blank already excludes longer words
// ("BA_ " does not match "BA_DEF_ "); the others use wholeWord where that matters.
struct KeywordRow {
    std::string_view prefix;
    DbcStatementKind kind;
    // The keyword must not run on into a longer word ("NS_DESC_" is no "NS_").
    bool wholeWord;
};

// Dispatch order: the read statements first, then the keywords that are
// recognised and kept as text.
constexpr KeywordRow kKeywordRows[] = {
    {"VERSION", DbcStatementKind::Version, true},
    {"NS_", DbcStatementKind::NewSymbols, true},
    {"BS_", DbcStatementKind::BitTiming, true},
    {"BU_:", DbcStatementKind::Nodes, false},
    {"BU_ :", DbcStatementKind::Nodes, false},
    {"VAL_TABLE_", DbcStatementKind::ValueTable, false},
    {"BO_ ", DbcStatementKind::Message, false},
    {"SG_ ", DbcStatementKind::Signal, false},
    {"BO_TX_BU_ ", DbcStatementKind::MessageTransmitters, false},
    {"EV_ ", DbcStatementKind::EnvironmentVariable, false},
    {"ENVVAR_DATA_ ", DbcStatementKind::EnvironmentVariableData, false},
    {"CM_", DbcStatementKind::Comment, true},
    {"BA_DEF_ ", DbcStatementKind::AttributeDefinition, false},
    {"BA_DEF_REL_ ", DbcStatementKind::RelationAttributeDefinition, false},
    {"BA_DEF_DEF_ ", DbcStatementKind::AttributeDefault, false},
    {"BA_DEF_DEF_REL_ ", DbcStatementKind::RelationAttributeDefault, false},
    {"BA_ ", DbcStatementKind::AttributeValue, false},
    {"BA_REL_ ", DbcStatementKind::RelationAttributeValue, false},
    {"VAL_ ", DbcStatementKind::ValueDescriptions, false},
    {"SIG_VALTYPE_ ", DbcStatementKind::SignalValueType, false},
    {"SIG_GROUP_ ", DbcStatementKind::SignalGroup, false},
    {"NS_DESC_ ", DbcStatementKind::Kept, false},
    {"CAT_DEF_ ", DbcStatementKind::Kept, false},
    {"CAT_ ", DbcStatementKind::Kept, false},
    {"FILTER", DbcStatementKind::Kept, true},
    {"EV_DATA_", DbcStatementKind::Kept, true},
    {"SGTYPE_ ", DbcStatementKind::Kept, false},
    {"SGTYPE_VAL_ ", DbcStatementKind::Kept, false},
    {"BA_DEF_SGTYPE_ ", DbcStatementKind::Kept, false},
    {"BA_SGTYPE_ ", DbcStatementKind::Kept, false},
    {"SIGTYPE_REF_ ", DbcStatementKind::Kept, false},
    {"SIGTYPE_VALTYPE_", DbcStatementKind::Kept, true},
    {"SG_MUL_VAL_ ", DbcStatementKind::Kept, false},
    {"SIG_TYPE_REF_ ", DbcStatementKind::Kept, false},
    {"//", DbcStatementKind::LineComment, false},
};

// The symbols a NS_ list usually names; a line of these alone continues the list.
constexpr std::string_view kNewSymbolNames[] = {
    "NS_DESC_", "CM_", "BA_DEF_", "BA_", "VAL_", "CAT_DEF_", "CAT_", "FILTER", "BA_DEF_DEF_", "EV_DATA_",
    "ENVVAR_DATA_", "SGTYPE_", "SGTYPE_VAL_", "BA_DEF_SGTYPE_", "BA_SGTYPE_", "SIG_TYPE_REF_", "VAL_TABLE_",
    "SIG_GROUP_", "SIG_VALTYPE_", "SIGTYPE_VALTYPE_", "BO_TX_BU_", "BA_DEF_REL_", "BA_REL_", "BA_DEF_DEF_REL_",
    "BU_SG_REL_", "BU_EV_REL_", "BU_BO_REL_", "SG_MUL_VAL_", "SIGTYPE_REF_", "BA_SGTYPE_REL_",
    "BA_DEF_SGTYPE_REL_", "BA_DEF_DEF_SGTYPE_REL_"};

// Exact comparison of a whole token; "CM_" is known, "CM_:" is not.
bool IsKnownNewSymbol(std::string_view token)
{
    for (std::string_view name : kNewSymbolNames) {
        if (token == name) {
            return true;
        }
    }
    return false;
}

constexpr CharSet kBlanks(" \t\r\n");
constexpr CharSet kBitTimingDelimiters(" :,\t\r\n");
// The colon is a delimiter, so "BU_:" and "BU_ :" both split into the token "BU_" followed by the
// names.
constexpr CharSet kNodeDelimiters(" :\n\t\r");
constexpr CharSet kValueTableDelimiters(" :;,\t\r\n");

// The keyword as it is stored and compared: "BO_ " gives "BO_", while "BU_ :" stays as it is
// because it ends in a colon.
std::string_view KeywordOf(std::string_view prefix)
{
    while (!prefix.empty() && prefix.back() == ' ') {
        prefix.remove_suffix(1);
    }
    return prefix;
}

// The rows of each first byte, in dispatch order: a line is tried only
// against the keywords that begin with its first byte.
struct RowsByFirstByte {
    // The fullest first byte is B with 13 rows. A 17th row for one byte would write outside the
    // array, which stops the build because the table is computed at compile time.
    static constexpr size_t kMaxRows = 16;
    uint8_t count[256] = {};
    // Indexes into kKeywordRows. Unused places hold 0, which is also a real row, so a reader must
    // stop at count.
    uint8_t rows[256][kMaxRows] = {};

    constexpr RowsByFirstByte()
    {
        for (size_t i = 0; i < std::size(kKeywordRows); ++i) {
            const auto first = static_cast<unsigned char>(kKeywordRows[i].prefix[0]);
            // Going through the table from the front keeps its order within each first byte, so
            // the first match here is the first match of the whole table.
            rows[first][count[first]++] = static_cast<uint8_t>(i);
        }
    }
};

constexpr RowsByFirstByte kRowsByFirstByte;
static_assert(std::size(kKeywordRows) < 256, "row numbers fit a byte");

} // namespace

// Tries the rows of the line's first byte and returns the first that matches, or the default match
// for an empty or unmatched line. Prefixes are compared from byte 0, so the caller must strip the
// indentation first, as NextLine does. The returned keyword points into the constant table and
// stays valid after the line is gone.
DbcStatementMatch ClassifyDbcStatement(std::string_view line)
{
    DbcStatementMatch match;
    if (line.empty()) {
        return match;
    }
    const auto first = static_cast<unsigned char>(line[0]);
    for (size_t r = 0; r < kRowsByFirstByte.count[first]; ++r) {
        const KeywordRow& row = kKeywordRows[kRowsByFirstByte.rows[first][r]];
        if (!StartsWith(line, row.prefix)) {
            continue;
        }
        // A rejected row does not end the search: "NS_DESC_ x" fails at "NS_" and goes on to its
        // own row. A line that ends right behind the keyword, such as "CM_" alone, is accepted.
        if (row.wholeWord && line.size() > row.prefix.size() && dbc::IsWordChar(line[row.prefix.size()])) {
            continue;
        }
        match.kind = row.kind;
        match.keyword = KeywordOf(row.prefix);
        return match;
    }
    return match;
}

// True for the keywords that are kept as text without being interpreted; a "//" line has its own
// kind and gives false.
bool IsRefusedDbcKeyword(std::string_view line)
{
    return ClassifyDbcStatement(line).kind == DbcStatementKind::Kept;
}

// ---- Load ----------------------------------------------------------------------

bool NetConfigDbcFile::Load(const wchar_t* path)
{
    // A read that fails half way (not enough memory) keeps nothing of the
    // file, and its status keeps the model from being saved over the file.
    return CallWithoutThrow(false, [&] { return ReadFile(path); }, [this, path](const char* reason) {
        // The status is set after Clear, so that the failure is what remains of this load.
        Clear();
        status_ = DbcLoadStatus::FileNotOpened;
        lastLoadResult_ = false;
        FailureLine(log_, "loading", path, "\n")(reason);
    });
}

// Opens the file, reads it and logs the time taken. Clear runs only once the file is open, so a
// path that cannot be opened changes the log, status and last result but leaves the loaded model
// in place. A null path is tried as an empty one.
bool NetConfigDbcFile::ReadFile(const wchar_t* path)
{
    TextFile lines;
    const std::wstring widePath = path != nullptr ? path : L"";
    if (!lines.Open(widePath, false)) {
        log_ += CannotReadFileLine("DBC", ToNarrowString(widePath), lines.GetError(), "\n");
        status_ = DbcLoadStatus::FileNotOpened;
        lastLoadResult_ = false;
        return false;
    }
    Clear();
    // Started after the file is open, so the logged time does not include Open.
    Stopwatch stopwatch;
    SetPath(path);
    const bool result = DbcReader(*this, lines).ReadStatements();
    stopwatch.Stop();
    log_ += "Dbc parser measured time: ";
    log_ += stopwatch.GetElapsedText();
    log_ += "\n";
    return FinishLoad(result);
}

bool NetConfigDbcFile::Load(const char* path)
{
    // A null path fails as a file that cannot be opened.
    return CallWithoutThrow(
        false, [&] { return path ? Load(ToWideString(path).c_str()) : Load(static_cast<const wchar_t*>(nullptr)); },
        FailureLine(log_, "loading", path, "\n"));
}

// Reads DBC text from memory through the same reader as a file, without setting a path or logging
// a time.
bool NetConfigDbcFile::LoadText(std::string_view text)
{
    TextFile lines;
    lines.OpenText(text);
    Clear();
    return FinishLoad(DbcReader(*this, lines).ReadStatements());
}

// Last step of both kinds of load. NotLoaded means that no statement reported a problem, so it
// becomes Loaded; a status set while reading is left alone. The network name is brought up to date
// whether or not the load succeeded.
bool NetConfigDbcFile::FinishLoad(bool result)
{
    if (status_ == DbcLoadStatus::NotLoaded) {
        status_ = DbcLoadStatus::Loaded;
    }
    lastLoadResult_ = result;
    UpdateNetworkName();
    return result;
}

// ---- Driver ----------------------------------------------------------------------

DbcReader::DbcReader(NetConfigDbcFile& file, TextFile& lines) : file_(file), lines_(lines)
{
    // The token and piece lists are reused from statement to statement, so room reserved once
    // saves repeated growth.
    tokens_.reserve(64);
    pieces_.reserve(16);
}

// Takes one line at a time, hands it to the reader of its statement and goes on until the input
// ends or the status rises above 2. A statement reader may consume further lines itself. The
// result is that of the statement read last; an earlier problem that let reading continue is
// recorded in the status. A line or statement over the length limit makes the whole read fail.
bool DbcReader::ReadStatements()
{
    bool result = true;
    std::string_view line;
    while (NextLine(line)) {
        if (line.empty()) {
            continue;
        }
        const DbcStatementMatch match = ClassifyDbcStatement(line);
        switch (match.kind) {
        case DbcStatementKind::Version: result = ReadDbcVersion(line); break;
        case DbcStatementKind::NewSymbols: result = ReadDbcNewSymbols(line); break;
        case DbcStatementKind::BitTiming: result = ReadDbcBitTiming(line); break;
        case DbcStatementKind::Nodes: result = ReadDbcNodes(line); break;
        case DbcStatementKind::ValueTable: result = ReadDbcValueTable(line); break;
        case DbcStatementKind::Message: result = ReadDbcMessage(line); break;
        case DbcStatementKind::Signal: result = ReadDbcSignal(line); break;
        case DbcStatementKind::MessageTransmitters: result = ReadDbcMessageTransmitters(line); break;
        case DbcStatementKind::EnvironmentVariable: result = ReadDbcEnvironmentVariable(line); break;
        case DbcStatementKind::EnvironmentVariableData: result = ReadDbcEnvironmentVariableData(line); break;
        case DbcStatementKind::Comment: result = ReadDbcComment(line); break;
        case DbcStatementKind::AttributeDefinition: result = ReadDbcAttributeDefinition(line); break;
        case DbcStatementKind::RelationAttributeDefinition: result = ReadDbcRelationAttributeDefinition(line); break;
        case DbcStatementKind::AttributeDefault: result = ReadDbcAttributeDefault(line, false); break;
        case DbcStatementKind::RelationAttributeDefault: result = ReadDbcAttributeDefault(line, true); break;
        case DbcStatementKind::AttributeValue: result = ReadDbcAttributeValue(line); break;
        case DbcStatementKind::RelationAttributeValue: result = ReadDbcRelationAttributeValue(line); break;
        case DbcStatementKind::ValueDescriptions: result = ReadDbcValueDescriptions(line); break;
        case DbcStatementKind::SignalValueType: result = ReadDbcSignalValueType(line); break;
        case DbcStatementKind::SignalGroup: result = ReadDbcSignalGroup(line); break;
        case DbcStatementKind::Kept: result = KeepStatement(line, match.keyword); break;
        case DbcStatementKind::LineComment: result = KeepLineComment(line); break;
        case DbcStatementKind::Unknown:
            result = Fail(DbcLoadStatus::UndefinedTag, "Possible undefined tag, check this line: Line(", line);
            break;
        }
        // Kept statements, line comments and unknown lines do not count as a previous statement,
        // so several kept lines in a row all name the same read keyword before them. The update
        // follows the statement's reader, so KeepUnresolved, when called while a statement is
        // read, still sees the one before it.
        if (match.kind != DbcStatementKind::Kept && match.kind != DbcStatementKind::LineComment
            && match.kind != DbcStatementKind::Unknown) {
            previousKeyword_.assign(match.keyword.data(), match.keyword.size());
        }
        if (static_cast<uint32_t>(Status()) > 2) {
            break;
        }
    }
    // NextLine returns false for an overlong line just as at the end of the input, so the two
    // cases are told apart only here, after the loop.
    if (const TextFile::LongLine* longLine = lines_.GetLongLine()) {
        // The line is never held whole: its start and length are all there is to report.
        file_.AppendLog("Line(" + std::to_string(longLine->number) + ") is too long: " +
                        std::to_string(longLine->length) + " bytes, lines of at most " +
                        std::to_string(lines_.GetLineLimit()) + " bytes are read; reading stopped there. It begins: " +
                        LogShownBytes(longLine->start) + "\n");
        file_.SetStatus(DbcLoadStatus::UndefinedTag);
        return false;
    }
    // Set by StatementTooLong, which also makes NextLine deliver nothing more.
    if (longStatementLine_ != 0) {
        file_.AppendLog("Line(" + std::to_string(longStatementLine_) + ") makes its statement too long: " +
                        std::to_string(longStatementLength_) + " bytes without its end, statements of at most " +
                        std::to_string(lines_.GetLineLimit()) + " bytes are read; reading stopped there. It begins: " +
                        LogShownBytes(longStatementStart_) + "\n");
        file_.SetStatus(DbcLoadStatus::UndefinedTag);
        return false;
    }
    return result;
}

// ---- Lines ----------------------------------------------------------------------

bool DbcReader::NextLine(std::string_view& line)
{
    std::string_view raw;
    if (longStatementLine_ != 0 || !lines_.ReadLineView(raw, false)) {
        return false;
    }
    if (lines_.GetLineCount() == 1) {
        // Windows editors begin a UTF-8 file with a byte-order mark.
        SkipUtf8ByteOrderMark(raw);
    }
    // Has to be taken from the raw line, since trimming removes the evidence. The NS_ and BU_
    // lists use it to recognise their continuation lines.
    lineIndented_ = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
    line = TrimmedView(raw);
    // The trimmed view lies inside raw, so the distance of their starts is the width of the
    // indentation. For "  BO_ 1  " the line starts at 2 and has 5 bytes, so the tail begins at 7.
    lineTail_ = raw.substr(static_cast<size_t>(line.data() - raw.data()) + line.size());
    return true;
}

// Looks for a second statement that runs on behind the first without a line of its own. The tokens
// from first on must be views into statement, since offsets come from their addresses. Returns
// where the keyword starts, or npos. In "BO_ 1 A: 8 X BO_ 2 B: 8 X", searched from the second
// token, it returns 13.
size_t DbcReader::FindNextStatement(std::string_view statement, size_t first) const
{
    // Drops the colon as well, so the keyword "BU_:" equals the token "BU_" that a split at colons
    // leaves.
    auto keywordWord = [](std::string_view word) {
        while (!word.empty() && (word.back() == ' ' || word.back() == ':')) {
            word.remove_suffix(1);
        }
        return word;
    };
    for (size_t i = first; i < tokens_.size(); ++i) {
        const std::string_view token = tokens_[i];
        // Keywords begin with a capital: most names and numbers are passed at once.
        if (token.size() < 3 || token[0] < 'A' || token[0] > 'Z' || token.back() == '"') {
            continue;
        }
        const size_t at = static_cast<size_t>(token.data() - statement.data());
        const std::string_view rest = statement.substr(at);
        // A keyword with nothing behind it cannot begin a statement.
        if (rest.size() <= token.size()) {
            continue;
        }
        // Classifies from the token to the end of the statement, as most prefixes include the
        // blank behind the keyword and would not match the token alone.
        const DbcStatementMatch match = ClassifyDbcStatement(rest);
        // The keyword must be the whole token: "VAL_TABLE_X" matches the prefix "VAL_TABLE_" but
        // is a different word. A node may carry a keyword as its name, and a known node name wins.
        if (match.kind != DbcStatementKind::Unknown && match.kind != DbcStatementKind::LineComment &&
            keywordWord(match.keyword) == keywordWord(token) && FindNode(token) == nullptr) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Splits a statement at a position found by FindNextStatement: the part from there on goes back to
// the input as a line of its own, and the part before it is returned. The position must not be
// npos, for which substr throws. The returned view refers to the caller's text.
std::string_view DbcReader::CutAtNextStatement(std::string_view statement, size_t at)
{
    lines_.PushBackLine(std::string(statement.substr(at)));
    return TrimmedView(statement.substr(0, at));
}

// ---- Joining ----------------------------------------------------------------------

bool DbcReader::JoinDbcStatement(std::string& statement)
{
    std::string_view line;
    while (!statement.empty() && statement.back() != ';') {
        if (!NextLine(line)) {
            return false;
        }
        if (line.empty()) {
            continue;
        }
        if (ClassifyDbcStatement(line).kind != DbcStatementKind::Unknown) {
            // The line belongs to the next statement, so it is put back for the driver.
            lines_.UnreadLine();
            return true;
        }
        statement += ' ';
        statement.append(line.data(), line.size());
        if (StatementTooLong(statement)) {
            return false;
        }
    }
    return true;
}

// Applies the length limit of single lines to a joined text too, so a missing ";" cannot gather
// the rest of a large file. Exactly the limit is still accepted. On excess it records the line,
// the length and the beginning for the driver's report.
bool DbcReader::StatementTooLong(std::string_view statement)
{
    if (statement.size() <= lines_.GetLineLimit()) {
        return false;
    }
    // Also serves as the flag: lines count from 1, so 0 means that no statement was too long.
    longStatementLine_ = lines_.GetLineCount();
    longStatementLength_ = statement.size();
    longStatementStart_ = std::string(statement.substr(0, TextFile::kLongLineStartSize));
    return true;
}

// ---- Reporting ----------------------------------------------------------------------

void DbcReader::LogLine(std::string_view prefix, std::string_view statement, std::string_view ending)
{
    message_.clear();
    message_.append(prefix);
    EndLine(statement, ending);
}

// Completes the line begun in message_ and logs it. The number is that of the line read last,
// which for a joined statement is not its first.
void DbcReader::EndLine(std::string_view statement, std::string_view ending)
{
    // A 64-bit number has at most 20 digits, so it fits with its terminator.
    char number[24];
    const int length = std::snprintf(number, sizeof number, "%llu",
                                     static_cast<unsigned long long>(lines_.GetLineCount()));
    message_.append(number, static_cast<size_t>(length));
    message_.append(") ");
    AppendLogQuote(message_, statement);
    message_.append(ending);
    file_.AppendLog(message_);
}

// Logs a name that a statement refers to but that was not found, and marks the load as unresolved
// instead of failing the statement.
void DbcReader::LogMissing(std::string_view what, std::string_view name, std::string_view statement)
{
    // One line built in place: a file may log a line for each of thousands of names.
    message_.clear();
    message_.append(what);
    AppendLogQuote(message_, name);
    message_.append(". Line(");
    EndLine(statement, ".\n");
    SetUnresolved();
}

// Records a failed statement and returns false, so that a reader can end with "return Fail(...)".
// The status is set even when the log line is held back.
bool DbcReader::Fail(DbcLoadStatus status, std::string_view prefix, std::string_view statement,
                     std::string_view ending)
{
    // A statement cut short by a line or a joined statement too long to be
    // read is not malformed: the driver reports it as too long.
    if (longStatementLine_ == 0 && lines_.GetLongLine() == nullptr) {
        LogLine(prefix, statement, ending);
    }
    file_.SetStatus(status);
    return false;
}

void DbcReader::SetUnresolved()
{
    // Only a status below 2 is replaced, so a missing reference does not hide a problem recorded
    // earlier.
    if (static_cast<uint32_t>(Status()) < 2) {
        file_.SetStatus(DbcLoadStatus::UnresolvedReference);
    }
}

DbcLoadStatus DbcReader::Status() const
{
    return file_.GetStatus();
}

// ---- Look-ups ----------------------------------------------------------------------

size_t DbcMessageIndex::SlotOf(uint32_t id) const
{
    // Fibonacci hashing spreads identifiers that differ only in high bits.
    return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
}

// Doubles the table and places its entries anew, because a slot depends on the table size. The
// size must stay a power of two, since SlotOf masks with size - 1. Identifiers in the old table
// are distinct, so only a free slot has to be found.
void DbcMessageIndex::Grow()
{
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 1024 : old.size() * 2);
    for (const Slot& slot : old) {
        if (slot.message) {
            size_t index = SlotOf(slot.id);
            while (slots_[index].message) {
                index = (index + 1) & (slots_.size() - 1);
            }
            slots_[index] = slot;
        }
    }
}

// Enters a message under its identifier; a second one with the same identifier is ignored. The
// message must not be null, as a null pointer marks a free slot.
void DbcMessageIndex::Add(uint32_t id, DbcMessage* message)
{
    // Keeps the table at most half full, so that probing ends at a free slot. With 1024 slots, 512
    // entries fit, and the next call finds 1026 > 1024 and grows to 2048. This must precede
    // SlotOf, whose mask needs a table that is not empty.
    if ((count_ + 1) * 2 > slots_.size()) {
        Grow();
    }
    size_t index = SlotOf(id);
    while (slots_[index].message) {
        if (slots_[index].id == id) {
            return;
        }
        index = (index + 1) & (slots_.size() - 1);
    }
    slots_[index].id = id;
    slots_[index].message = message;
    ++count_;
}

// Walks from the identifier's slot to the first free one, wrapping at the end of the table;
// reaching a free slot proves that the identifier is absent.
DbcMessage* DbcMessageIndex::Find(uint32_t id) const
{
    // Before the first Add there is no table to mask into.
    if (slots_.empty()) {
        return nullptr;
    }
    size_t index = SlotOf(id);
    while (slots_[index].message) {
        if (slots_[index].id == id) {
            return slots_[index].message;
        }
        index = (index + 1) & (slots_.size() - 1);
    }
    return nullptr;
}

DbcNode* DbcReader::FindNode(std::string_view name) const
{
    const auto it = nodesByName_.find(name);
    return it == nodesByName_.end() ? nullptr : it->second;
}

DbcMessage* DbcReader::FindMessage(uint32_t id) const
{
    // The index keeps the first message of an identifier, so a found one stays valid.
    if (lastMessage_ && lastMessageId_ == id) {
        return lastMessage_;
    }
    DbcMessage* message = messagesById_.Find(id);
    // Only a hit is remembered, so a message added after a failed look-up is still found.
    if (message) {
        lastMessageId_ = id;
        lastMessage_ = message;
    }
    return message;
}

// Returns the first signal of that name in the message, or null, also for a null message.
// Successive look-ups in one message continue from the signal found last, so names asked for in
// list order need few comparisons.
DbcSignal* DbcReader::FindSignal(DbcMessage* message, std::string_view name)
{
    if (!message) {
        return nullptr;
    }
    const dbc::PointerList<DbcSignal> signals = message->GetSignalList();
    // With the names A, B, A and the last hit at B, a search for A from there would give index 2
    // instead of 0, so messages with repeated names are searched from the front.
    if (hintMessage_ == message
        && (messagesWithRepeatedNames_.empty() || messagesWithRepeatedNames_.count(message) == 0)) {
        // Without repeated names any match is the first one, so the search
        // may start at the signal found last.
        for (size_t index = hintIndex_; index < signals.size(); ++index) {
            if (signals[index]->GetNameText() == name) {
                hintIndex_ = index;
                return signals[index];
            }
        }
    }
    // Reached without a usable hint, or when the name stands before it: with the hint at 3, a
    // signal at 1 is found here and the hint moves back to 1.
    for (size_t index = 0; index < signals.size(); ++index) {
        if (signals[index]->GetNameText() == name) {
            hintMessage_ = message;
            hintIndex_ = index;
            return signals[index];
        }
    }
    return nullptr;
}

// Tells FindSignal which messages may repeat a signal name. The hashes of one message are compared
// with each other and dropped when another message comes, so the signals of a message should be
// noted together.
void DbcReader::NoteSignalName(const DbcMessage* message, std::string_view name)
{
    if (hashedMessage_ != message) {
        hashedMessage_ = message;
        signalNameHashes_.clear();
    }
    // 64-bit FNV-1a. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended
    // where char is signed.
    uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    for (uint64_t seen : signalNameHashes_) {
        if (seen == hash) {
            // A hash seen before: the name may be repeated; scanning from the front stays right.
            messagesWithRepeatedNames_.insert(message);
            break;
        }
    }
    // Added after the comparison, as the name would otherwise match itself.
    signalNameHashes_.push_back(hash);
}

// An unknown identifier gives a null message, which the other overload answers with null.
DbcSignal* DbcReader::FindSignal(uint32_t messageId, std::string_view name)
{
    return FindSignal(FindMessage(messageId), name);
}

DbcAttributeDefinition* DbcReader::FindDefinition(std::string_view name) const
{
    const auto it = definitionsByName_.find(name);
    return it == definitionsByName_.end() ? nullptr : it->second;
}

DbcEnvironmentVariable* DbcReader::FindEnvironmentVariable(std::string_view name) const
{
    const auto it = variablesByName_.find(name);
    return it == variablesByName_.end() ? nullptr : it->second;
}

// ---- VERSION, NS_, BS_, BU_, VAL_TABLE_ ----------------------------------------------

bool DbcReader::ReadDbcVersion(std::string_view statement)
{
    // 7 is the length of "VERSION".
    std::string_view rest = TrimmedView(statement.substr(7));
    if (rest.empty()) {
        return Fail(DbcLoadStatus::BadVersion, "Check Dbc Version. Line(", statement);
    }
    if (rest.front() == '"') {
        // The quoted text is kept whole, blanks included.
        size_t close = 1;
        // Stops at the first quote without a backslash before it. For "1.0" in quotes close ends
        // at 4 and three characters are taken; without a closing quote the text runs to the end of
        // the line.
        while (close < rest.size() && !(rest[close] == '"' && rest[close - 1] != '\\')) {
            ++close;
        }
        file_.SetDbcVersion(dbc::UnescapeQuotes(rest.substr(1, close - 1)));
        return true;
    }
    // Without a leading quote only the first word counts. The rest is trimmed and not empty, so
    // there is a first token.
    dbc::SplitByChars(rest, kBlanks, tokens_);
    file_.SetDbcVersion(dbc::Unquote(tokens_.front()));
    return true;
}

// Collects symbols from the NS_ line and the lines below it, up to an empty line or a line that is
// no part of the list.
bool DbcReader::ReadDbcNewSymbols(std::string_view statement)
{
    // Symbols may stand on the NS_ line itself, behind the colon.
    std::string_view rest = statement.substr(3);
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        dbc::SplitByChars(rest.substr(colon + 1), kBlanks, tokens_);
        for (std::string_view token : tokens_) {
            file_.AddNewSymbol(std::string(token));
        }
    }
    // Then the indented lines below it, or lines that hold known symbols only.
    std::string_view line;
    while (NextLine(line)) {
        if (line.empty()) {
            return true;
        }
        dbc::SplitByChars(line, kBlanks, tokens_);
        bool symbolsOnly = true;
        for (std::string_view token : tokens_) {
            symbolsOnly = symbolsOnly && IsKnownNewSymbol(token);
        }
        // An unindented "CM_" alone also classifies as a statement but counts as a symbol, while
        // "CM_" with a text behind it ends the list. An indented word that is neither symbol nor
        // statement is taken as a symbol.
        const bool statementStart = ClassifyDbcStatement(line).kind != DbcStatementKind::Unknown;
        const bool symbolLine = symbolsOnly || (lineIndented_ && !statementStart);
        if (!symbolLine) {
            lines_.UnreadLine();
            return true;
        }
        for (std::string_view token : tokens_) {
            file_.AddNewSymbol(std::string(token));
        }
    }
    return true;
}

bool DbcReader::ReadDbcBitTiming(std::string_view statement)
{
    dbc::SplitByChars(statement, kBitTimingDelimiters, tokens_);
    // "BS_: 500 : 1,2" splits into BS_, 500, 1 and 2. With any other count, as for the usual empty
    // "BS_:", no bit timing is set and the statement still succeeds.
    if (tokens_.size() == 4) {
        auto bitTiming = std::make_unique<DbcBitTiming>();
        bitTiming->SetBaudrate(dbc::ParseUnsigned32(tokens_[1]));
        bitTiming->SetBtr1(dbc::ParseUnsigned32(tokens_[2]));
        bitTiming->SetBtr2(dbc::ParseUnsigned32(tokens_[3]));
        file_.SetBitTiming(std::move(bitTiming));
    }
    return true;
}

// Adds a node for each name on the BU_ line and its continuation lines, and enters it in the index
// that FindNode searches.
bool DbcReader::ReadDbcNodes(std::string_view statement)
{
    if (!StartsWith(statement, "BU_:") && !StartsWith(statement, "BU_ :")) {
        return Fail(DbcLoadStatus::BadNodes, "Malformed CAN-Nodes section. Line(", statement);
    }
    auto addNodes = [this](size_t first) {
        for (size_t i = first; i < tokens_.size(); ++i) {
            auto owned = std::make_unique<DbcNode>(file_.MakeRelationAttributeHandler());
            owned->SetName(std::string(tokens_[i]));
            // The file takes ownership, so the node is reached through the returned pointer from
            // here on. The index key likewise comes from the node's own name, not from the token,
            // whose text belongs to the line.
            DbcNode* node = file_.AddNode(std::move(owned));
            nodesByName_.emplace(node->GetNameText(), node);
        }
    };
    dbc::SplitByChars(statement, kNodeDelimiters, tokens_);
    // Token 0 is the keyword "BU_"; continuation lines have none and start at 0.
    addNodes(1);
    // Blanks and line ends separate names alike: indented lines below that
    // start no statement continue the list, as they continue NS_.
    std::string_view line;
    while (NextLine(line)) {
        if (line.empty() || !lineIndented_ || ClassifyDbcStatement(line).kind != DbcStatementKind::Unknown) {
            lines_.UnreadLine();
            break;
        }
        dbc::SplitByChars(line, kNodeDelimiters, tokens_);
        addNodes(0);
    }
    return true;
}

// Reads a table name followed by pairs of a number and a quoted text, over as many lines as the
// statement takes.
bool DbcReader::ReadDbcValueTable(std::string_view statement)
{
    // The dispatch prefix has no blank, so "VAL_TABLE_X" arrives here and is refused.
    if (statement.size() < 11 || !StartsWith(statement, "VAL_TABLE_ ")) {
        return Fail(DbcLoadStatus::BadValueTable, "Malformed val table section. Line(", statement);
    }
    // Joining reads further lines, so the statement is first copied into a string of its own.
    joined_.assign(statement.data(), statement.size());
    // The result is not needed: a last table without ";" is still accepted when its tokens pair
    // up, and the driver reports one that is too long.
    JoinDbcStatement(joined_);
    dbc::SplitQuoted(joined_, kValueTableDelimiters, tokens_);
    // Keyword and name make two tokens and each entry two more, so the count must be even:
    // VAL_TABLE_ Gear 0 "P" 1 "R" ; gives six tokens and two entries.
    if (tokens_.size() < 2 || tokens_.size() % 2 != 0) {
        return Fail(DbcLoadStatus::BadValueTable, "Malformed val table section. Line(", joined_);
    }
    auto table = std::make_unique<DbcValueTable>();
    table->SetName(std::string(tokens_[1]));
    std::vector<DbcValueDescriptions::Entry> entries;
    entries.reserve((tokens_.size() - 2) / 2);
    for (size_t i = 2; i + 1 < tokens_.size(); i += 2) {
        entries.emplace_back(dbc::ParseRawValue64(tokens_[i]), dbc::Unquote(tokens_[i + 1]));
    }
    table->GetValueDescriptions().Assign(std::move(entries));
    file_.AddValueTable(std::move(table));
    return true;
}

// Stores a statement that is recognised but not interpreted, with its line and the keyword read
// before it, and logs it. This counts as success.
bool DbcReader::KeepStatement(std::string_view statement, std::string_view keyword)
{
    LogLine("Not supported DBC keyword, check this line: Line(", statement);
    DbcKeptStatement kept;
    kept.keyword.assign(keyword.data(), keyword.size());
    // Taken before any continuation line is read, so it is the line where the statement begins.
    kept.line = lines_.GetLineCount();
    kept.previousKeyword = previousKeyword_;
    kept.text.assign(statement.data(), statement.size());
    // A statement without its ";" runs on over lines that start no statement.
    std::string_view line;
    // The end of the text is tested before NextLine, so a statement that is already complete takes
    // no further line.
    while (!kept.text.empty() && kept.text.back() != ';' && NextLine(line)) {
        if (line.empty()) {
            break;
        }
        if (ClassifyDbcStatement(line).kind != DbcStatementKind::Unknown) {
            lines_.UnreadLine();
            break;
        }
        // Line ends are kept as such, unlike in JoinDbcStatement, which joins with a blank.
        kept.text += "\r\n";
        kept.text.append(line.data(), line.size());
        if (StatementTooLong(kept.text)) {
            break;
        }
    }
    file_.AddKeptStatement(std::move(kept));
    return true;
}

// Stores a statement that was understood but refers to something not found. The caller passes the
// first line, because joining may have moved the line count on.
void DbcReader::KeepUnresolved(std::string_view statement, std::string_view keyword, uint64_t firstLine)
{
    DbcKeptStatement kept;
    kept.keyword.assign(keyword.data(), keyword.size());
    kept.line = firstLine;
    kept.previousKeyword = previousKeyword_;
    kept.unresolved = true;
    kept.text.assign(statement.data(), statement.size());
    // A statement that ended at the next statement, or whose ";" the
    // comment joiner took off, is written back with it.
    if (kept.text.empty() || kept.text.back() != ';') {
        kept.text += ';';
    }
    file_.AddKeptStatement(std::move(kept));
}

// Stores a "//" line like a kept statement but without a log entry; it is one line and needs no
// ";".
bool DbcReader::KeepLineComment(std::string_view statement)
{
    DbcKeptStatement kept;
    kept.keyword = "//";
    kept.line = lines_.GetLineCount();
    kept.previousKeyword = previousKeyword_;
    kept.text.assign(statement.data(), statement.size());
    file_.AddKeptStatement(std::move(kept));
    return true;
}
