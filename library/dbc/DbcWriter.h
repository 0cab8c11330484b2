// The DBC text writer: the mirror of the reader, one function per section,
// called in the fixed section order. Every line ends with CR LF. What it
// writes reads back into the same model: texts are quoted with their quotes
// escaped, numbers read back to the same doubles, and the statements that the
// reader kept unread are written back unchanged: a refused statement after
// the section of the statement that stood before it, one about an object the
// file lacks at the end of its own section.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcSignal.h"

class DbcAttribute;
class DbcAttributeDefinition;
class DbcMessage;
class DbcNode;
class NetConfigDbcFile;
class TextFile;
struct DbcKeptStatement;

// Writes the whole database into the open text file (its result is what the
// file's Close reports).
void WriteDbcFile(const NetConfigDbcFile& file, TextFile& textFile);

// The whole database as DBC text.
std::string WriteDbcText(const NetConfigDbcFile& file);

// What a save asks before it writes. The writer leaves out every message,
// signal and node without a name: one that Clear emptied is counted in
// emptied; any other object whose name its statement cannot read back as
// one name (none, or a byte that ends a name there) is the first such
// object named in refusal ("message 2 of the BO_ section has no name"),
// and the file is not to be written.
struct DbcWriteCheck {
    std::string refusal; // empty when the file can be written
    size_t emptied = 0;
};
DbcWriteCheck CheckDbcWrite(const NetConfigDbcFile& file);

class DbcWriter {
public:
    // textFile (not owned) receives the text in large pieces; without one the
    // text stays in the writer.
    DbcWriter(const NetConfigDbcFile& file, TextFile* textFile);

    // Writes every section; returns the text when there is no text file.
    std::string WriteAll();

private:
    // ---- Section writers, in calling order ----
    void WriteDbcVersion();
    void WriteDbcNewSymbols();
    void WriteDbcBitTiming();
    void WriteDbcNodes();
    void WriteDbcValueTables();
    void WriteDbcMessages();
    void WriteDbcSignal(const DbcSignal& signal);
    void WriteDbcMessageTransmitters();
    void WriteDbcEnvironmentVariables();
    void WriteDbcEnvironmentVariableData();
    void WriteDbcComments();
    void WriteDbcAttributeDefinitions();
    void WriteDbcAttributeDefaults();
    void WriteDbcAttributeValues();
    void WriteDbcRelationAttributeValues();
    void WriteDbcValueDescriptions();
    void WriteDbcSignalValueTypes();
    void WriteDbcSignalGroups();

    // ---- Lines and sections ----
    // A section's blank lines wait until it writes a statement: statements
    // kept after an earlier section go before them, where the reader will
    // find them again after that section.
    void BeginSection(int section);
    // Starts a statement line: writes what waits before it.
    void StartLine();
    void EndLine();
    void BlankLine();
    // A blank line after the section, only when it wrote a statement.
    void BlankLineIfWritten();
    void WriteKeptUpTo(int section);
    void WriteKept(const DbcKeptStatement& statement);
    // The statements about missing objects of the sections up to this one.
    void WriteUnresolvedUpTo(int section);
    void Flush(bool always);

    // ---- Pieces of lines ----
    void Append(std::string_view text) { out_.append(text); }
    void Append(char c) { out_.push_back(c); }
    void AppendUnsigned(uint64_t value);
    void AppendSigned(int64_t value);
    // The text between double quotes with its quotes escaped; line breaks
    // become CR LF when multiLine, else blanks (no such statement spans lines).
    void AppendQuoted(std::string_view text, bool multiLine = false);
    // A value token of BA_, BA_REL_ or BA_DEF_DEF_: quoted as its definition's
    // type asks, and always when it would not stay one token otherwise.
    void AppendAttributeValue(std::string_view value, const DbcAttributeDefinition* definition, bool isDefault);
    // " value "text"" for every entry in ascending value order, each followed by a blank.
    template <class Described>
    void AppendValueDescriptions(const Described& object);
    // A CM_ line unless the comment is empty; writeObject writes what it describes.
    template <class WriteObject>
    void WriteComment(std::string_view comment, WriteObject writeObject);
    // A scaling number of SG_ as read while it still reads back to its value.
    void AppendSignalNumber(const DbcSignal& signal, DbcSignal::Number which);
    // The names of a list of nodes (the file's own or a view) with the separator between them.
    template <class Nodes>
    void AppendNodeNames(const Nodes& nodes, std::string_view separator);
    // The receivers of SG_, undeclared names at their places, separated by
    // commas; "Vector__XXX" when there is none.
    void AppendReceivers(const DbcSignal& signal);

    const NetConfigDbcFile& file_;
    TextFile* textFile_; // not owned
    std::string out_;
    int section_ = 0;
    bool sectionHasLines_ = false;
    size_t pendingBlankLines_ = 0;
    // The kept statements ordered by the section they follow.
    std::vector<std::pair<int, const DbcKeptStatement*>> kept_;
    size_t keptWritten_ = 0;
    // The statements about missing objects ordered by the section they end.
    std::vector<std::pair<int, const DbcKeptStatement*>> unresolved_;
    size_t unresolvedWritten_ = 0;
};
