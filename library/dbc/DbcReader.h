// The DBC text reader: a line loop that dispatches each statement by its
// leading keyword to one function per statement kind. Every statement reader
// reports in the file's log ("... Line(n) statement.\n") and returns false
// when the statement is malformed, after setting the stopping status of its
// kind; a name that the file does not define gives status 2 and reading goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dbc/DbcTokens.h"
#include "dbc/DbcValueDescriptions.h"
#include "quarvel/DbcTypes.h"

class DbcAttributeDefinition;
class DbcEnvironmentVariable;
class DbcMessage;
class DbcNode;
class DbcSignal;
class NetConfigDbcFile;
class TextFile;

// Statement kinds in the order the driver tests their keywords.
enum class DbcStatementKind {
    Version,
    NewSymbols,
    BitTiming,
    Nodes,
    ValueTable,
    Message,
    Signal,
    MessageTransmitters,
    EnvironmentVariable,
    EnvironmentVariableData,
    Comment,
    AttributeDefinition,
    RelationAttributeDefinition,
    AttributeDefault,
    RelationAttributeDefault,
    AttributeValue,
    RelationAttributeValue,
    ValueDescriptions,
    SignalValueType,
    SignalGroup,
    Kept,        // recognised but not read: kept as text
    LineComment, // "//" and the rest of the line: kept as text
    Unknown, // no keyword
};

struct DbcStatementMatch {
    DbcStatementKind kind = DbcStatementKind::Unknown;
    std::string_view keyword; // the keyword as matched, without a trailing blank
};

// Which statement a line begins with.
DbcStatementMatch ClassifyDbcStatement(std::string_view line);

// True when one of the refused keywords (kept as text) begins the line.
bool IsRefusedDbcKeyword(std::string_view line);

// Identifier -> first message with it: an open-addressing table, one memory
// access per look-up for the large files this reader is made for.
class DbcMessageIndex {
public:
    // Adds the message unless the identifier is taken (the first one stays).
    void Add(uint32_t id, DbcMessage* message);
    DbcMessage* Find(uint32_t id) const;

private:
    struct Slot {
        uint32_t id = 0;
        DbcMessage* message = nullptr;
    };
    size_t SlotOf(uint32_t id) const;
    void Grow();

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

class DbcReader {
public:
    DbcReader(NetConfigDbcFile& file, TextFile& lines);

    // Reads every line; the result of the last statement reader (false when
    // a statement stopped the reading).
    bool ReadStatements();

private:
    // ---- Statement readers, one per kind ----
    bool ReadDbcVersion(std::string_view statement);
    bool ReadDbcNewSymbols(std::string_view statement);
    bool ReadDbcBitTiming(std::string_view statement);
    bool ReadDbcNodes(std::string_view statement);
    bool ReadDbcValueTable(std::string_view statement);
    bool ReadDbcMessage(std::string_view statement);
    bool ReadDbcSignal(std::string_view statement);
    bool ReadDbcMessageTransmitters(std::string_view statement);
    bool ReadDbcEnvironmentVariable(std::string_view statement);
    bool ReadDbcEnvironmentVariableData(std::string_view statement);
    bool ReadDbcComment(std::string_view statement);
    bool ReadDbcAttributeDefinition(std::string_view statement);
    bool ReadDbcRelationAttributeDefinition(std::string_view statement);
    bool ReadDbcAttributeDefault(std::string_view statement, bool relation);
    bool KeepUnknownValueType(std::string_view statement, size_t nameIndex, int32_t objectType);
    // Adds the definition whose name is token nameIndex, followed by its
    // value-type keyword and its values; valueType -1 keeps the keyword as written.
    void AddAttributeDefinition(size_t nameIndex, int32_t objectType, int32_t valueType);
    bool ReadDbcAttributeValue(std::string_view statement);
    bool ReadDbcRelationAttributeValue(std::string_view statement);
    bool ReadDbcValueDescriptions(std::string_view statement);
    bool ReadDbcSignalValueType(std::string_view statement);
    bool ReadDbcSignalGroup(std::string_view statement);
    bool KeepStatement(std::string_view statement, std::string_view keyword);
    bool KeepLineComment(std::string_view statement);
    // Keeps a statement about an object the file lacks, to be written back
    // in its section; firstLine is the number of its first line.
    void KeepUnresolved(std::string_view statement, std::string_view keyword, uint64_t firstLine);

    // ---- Lines ----
    // Where, among the tokens of the statement from index first on, a token
    // begins the next statement on the same line (a keyword such as SG_ or
    // BO_ followed by more, not the name of a node); npos when none does.
    size_t FindNextStatement(std::string_view statement, size_t first) const;
    // Cuts the statement at that place: the rest is read as the next line,
    // with the line number of this one.
    std::string_view CutAtNextStatement(std::string_view statement, size_t at);
    // The next line, trimmed; notes whether it began with a blank or a tab.
    // False at the end of the file, and after a statement grew too long.
    bool NextLine(std::string_view& line);
    // True when the statement joined over lines has grown longer than the
    // line limit: reading then stops (no line is read after it).
    bool StatementTooLong(std::string_view statement);

    // ---- Joining statements over lines ----
    // Appends following lines (one blank before each) until the statement
    // ends with ";"; a line that begins with a statement keyword ends the
    // statement without being taken. False at the end of the file.
    bool JoinDbcStatement(std::string& statement);
    // Completes a comment: lines inside its quoted text are taken whole
    // (empty lines, indentation and blanks at their ends included) and joined
    // with CR LF. A comment complete on its first line is that whole line,
    // up to a "//" line comment behind its ";". lineTail is what trimming
    // took off the end of the first line.
    bool JoinDbcComment(std::string& statement, std::string_view lineTail);

    // ---- Reporting ----
    // Appends prefix (ending with "Line(") + line + ") " + statement + ending.
    void LogLine(std::string_view prefix, std::string_view statement, std::string_view ending = ".\n");
    // Appends the line number, ") ", the statement quoted and ending to the
    // text begun in message_, and logs it.
    void EndLine(std::string_view statement, std::string_view ending);
    // Appends what + name + ". Line(" ... and sets status 2 unless a stopping status is set.
    void LogMissing(std::string_view what, std::string_view name, std::string_view statement);
    // Logs the message (unless reading stopped at a line or statement too
    // long, which the driver reports) and sets the stopping status; false.
    bool Fail(DbcLoadStatus status, std::string_view prefix, std::string_view statement,
              std::string_view ending = ".\n");
    void SetUnresolved();
    DbcLoadStatus Status() const;

    // ---- Look-ups: first match in file order, through indexes built while reading ----
    DbcNode* FindNode(std::string_view name) const;
    DbcMessage* FindMessage(uint32_t id) const;
    DbcSignal* FindSignal(DbcMessage* message, std::string_view name);
    DbcSignal* FindSignal(uint32_t messageId, std::string_view name);
    DbcAttributeDefinition* FindDefinition(std::string_view name) const;
    DbcEnvironmentVariable* FindEnvironmentVariable(std::string_view name) const;
    // Notes the name of a signal added to the message being read.
    void NoteSignalName(const DbcMessage* message, std::string_view name);

    NetConfigDbcFile& file_;
    TextFile& lines_;
    bool lineIndented_ = false; // the line last read by NextLine began with a blank or a tab
    std::string_view lineTail_; // what trimming took off the end of that line; valid until the next read
    dbc::Tokens tokens_;
    dbc::Tokens pieces_;
    std::vector<DbcValueDescriptions::ViewEntry> valueEntries_;
    std::string joined_;
    std::string nameBuffer_;
    std::string valueBuffer_;
    std::string message_;
    // The statement that grew too long: the line that made it so, its
    // length then and its start; line 0 while there is none.
    uint64_t longStatementLine_ = 0;
    uint64_t longStatementLength_ = 0;
    std::string longStatementStart_;
    std::string previousKeyword_;
    std::unordered_map<std::string_view, DbcNode*> nodesByName_;
    DbcMessageIndex messagesById_;
    std::unordered_map<std::string_view, DbcAttributeDefinition*> definitionsByName_;
    std::unordered_map<std::string_view, DbcEnvironmentVariable*> variablesByName_;
    // Statements about messages and signals mostly follow the file order:
    // the message found last and the position of the signal found last
    // are tried first.
    mutable uint32_t lastMessageId_ = 0;
    mutable DbcMessage* lastMessage_ = nullptr;
    const DbcMessage* hintMessage_ = nullptr;
    size_t hintIndex_ = 0;
    // Name hashes of the signals of the message being read, to notice a
    // name given twice in one message; look-ups in such a message scan from
    // the front so that the first signal of the name wins.
    const DbcMessage* hashedMessage_ = nullptr;
    std::vector<uint64_t> signalNameHashes_;
    std::unordered_set<const DbcMessage*> messagesWithRepeatedNames_;
};
