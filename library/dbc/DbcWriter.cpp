// The DBC writer: driver, line and section handling, the header sections,
// messages with their signals, and every section that follows them.
#include "dbc/DbcWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <unordered_set>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcKeptStatement.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumberFormat.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/DbcValueTable.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/TextFile.h"

namespace {

// Placeholder node name for the places where the format needs a node but none can be named: a BO_
// line without a sender, an SG_ line without receivers, an EV_ line without access nodes.
constexpr std::string_view kNoNode = "Vector__XXX";
constexpr std::string_view kLineEnd = "\r\n";
// 1 MiB, or 1,048,576 bytes. Flush compares the buffer with it after each finished line, so a
// block handed to the file during the run ends at a line end and may be somewhat longer than this.
constexpr size_t kFlushSize = size_t(1) << 20;

// Sections in writing order.
enum Section {
    // The numeric order matters: kept and unresolved statements are sorted and compared by these
    // values, and WriteAll must call the section methods in the same order. A new section needs
    // its place here, in WriteAll and in kKeywordSections.
    StartOfFile = 0,
    VersionSection,
    NewSymbolsSection,
    BitTimingSection,
    NodesSection,
    ValueTablesSection,
    MessagesSection,
    TransmittersSection,
    EnvironmentVariablesSection,
    EnvironmentVariableDataSection,
    CommentsSection,
    DefinitionsSection,
    DefaultsSection,
    AttributeValuesSection,
    RelationValuesSection,
    ValueDescriptionsSection,
    ValueTypesSection,
    // Must stay the last value. WriteAll uses it as the bound that lets out all remaining
    // statements, and DbcWriterSectionOfKeyword returns it for unknown keywords.
    SignalGroupsSection,
};

// One row maps a statement keyword to the section that writes it. Several keywords may share a
// section, as BO_ and SG_ do.
struct KeywordSection {
    std::string_view keyword;
    int section;
};

// Keywords are compared whole, never by prefix, so the order of the rows does not matter:
// BA_DEF_DEF_ cannot be taken for BA_. For the same reason each spelling of BU_ with its colon
// needs a row of its own.
constexpr KeywordSection kKeywordSections[] = {
    {"VERSION", VersionSection},
    {"NS_", NewSymbolsSection},
    {"BS_", BitTimingSection},
    {"BU_:", NodesSection},
    {"BU_ :", NodesSection},
    {"BU_", NodesSection},
    {"VAL_TABLE_", ValueTablesSection},
    {"BO_", MessagesSection},
    {"SG_", MessagesSection},
    {"BO_TX_BU_", TransmittersSection},
    {"EV_", EnvironmentVariablesSection},
    {"ENVVAR_DATA_", EnvironmentVariableDataSection},
    {"CM_", CommentsSection},
    {"BA_DEF_", DefinitionsSection},
    {"BA_DEF_REL_", DefinitionsSection},
    {"BA_DEF_DEF_", DefaultsSection},
    {"BA_DEF_DEF_REL_", DefaultsSection},
    {"BA_", AttributeValuesSection},
    {"BA_REL_", RelationValuesSection},
    {"VAL_", ValueDescriptionsSection},
    {"SIG_VALTYPE_", ValueTypesSection},
    {"SIG_GROUP_", SignalGroupsSection},
};

// A byte that can stand behind the "@" of SG_ and read back as itself.
bool IsLayoutChar(char c)
{
    // Accepts 0x21 to 0x7E except the quote. Blanks, control bytes and bytes from 0x7F up are
    // refused, and WriteDbcSignal then writes its substitute.
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && c != '"';
}

// The integer at the start of a text as strtol with base 10 reads it.
long LeadingInteger(std::string_view text)
{
    // strtol needs a terminated string, which a view does not promise, hence the copy. Text
    // without leading digits gives 0, and "12abc" gives 12, so a caller cannot tell "0" from "abc"
    // by the result alone.
    const std::string copy(text);
    return std::strtol(copy.c_str(), nullptr, 10);
}

// A value that a statement reader would cut into several tokens, or take for
// a quoted text or for an object keyword, must be written in quotes.
bool NeedsQuotes(std::string_view value)
{
    // An empty value has to become "" or the statement would lack its value token. The four
    // keywords are matched whole, so a value such as BU_1 stays bare.
    if (value.empty() || value == "BU_" || value == "BO_" || value == "SG_" || value == "EV_") {
        return true;
    }
    for (char c : value) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == '"' || c == ',') {
            return true;
        }
    }
    return false;
}

bool IsEnumeratorOf(std::string_view value, const DbcAttributeDefinition& definition)
{
    // The comparison is exact, including case and blanks.
    const std::vector<std::string>& values = definition.GetDefinitionValueList();
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Section of the writer that writes statements of the keyword; the start of
// the file for the empty keyword, the last section for a keyword that no
// section writes.
int DbcWriterSectionOfKeyword(std::string_view keyword)
{
    if (keyword.empty()) {
        return StartOfFile;
    }
    // A linear search is enough, as it runs once per kept or unresolved statement when the writer
    // is built.
    for (const KeywordSection& row : kKeywordSections) {
        if (row.keyword == keyword) {
            return row.section;
        }
    }
    return SignalGroupsSection;
}

// A message, signal or node without a name is one that Clear emptied (a
// save refuses any other, NetConfigDbcFile::WriteFile): it is left out, and
// so is every reference to it.
template <class Object>
bool IsLeftOut(const Object* object)
{
    return object->GetNameText().empty();
}

// True when a message has transmitters beside the sender that BO_ names.
bool HasFurtherTransmitters(const DbcMessage& message)
{
    const std::vector<DbcNode*>& transmitters = message.GetTransmitterList();
    const DbcNode* sender = message.GetSenderNode();
    // The sender is discounted only when it stands first in the list. With sender A, the list {A}
    // leaves 1 - 1 = 0 and no BO_TX_BU_ line, {A, B} leaves 1, and {B} leaves 1 as nothing is
    // discounted. The check for an empty list also keeps the unsigned subtraction below from
    // wrapping.
    const size_t senderListed = sender != nullptr && !transmitters.empty() && transmitters.front() == sender ? 1 : 0;
    return transmitters.size() - senderListed + message.GetUndeclaredTransmitterList().size() > 0;
}

} // namespace

void WriteDbcFile(const NetConfigDbcFile& file, TextFile& textFile)
{
    // The returned string can be ignored here: with a text file set, the last Flush has already
    // handed over everything and emptied the buffer.
    DbcWriter writer(file, &textFile);
    writer.WriteAll();
}

std::string WriteDbcText(const NetConfigDbcFile& file)
{
    // Without a text file Flush does nothing, so the whole text gathers in out_ and comes back
    // from WriteAll.
    DbcWriter writer(file, nullptr);
    return writer.WriteAll();
}

DbcWriter::DbcWriter(const NetConfigDbcFile& file, TextFile* textFile) : file_(file), textFile_(textFile)
{
    // Splits the file's kept statements in two. Unresolved ones are filed under the section of
    // their own keyword, to be written among statements of that kind. The others are filed under
    // the section of the keyword that stood before them, to be written after that section. Both
    // lists hold pointers, so the file's statements must stay in place until WriteAll is done.
    for (const DbcKeptStatement& statement : file_.GetKeptStatements()) {
        if (statement.unresolved) {
            unresolved_.emplace_back(DbcWriterSectionOfKeyword(statement.keyword), &statement);
        } else {
            kept_.emplace_back(DbcWriterSectionOfKeyword(statement.previousKeyword), &statement);
        }
    }
    const auto bySection = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The sort must be stable: statements of the same section keep the order in which the file
    // lists them. Sorted lists also let the write methods move forward with one index each.
    std::stable_sort(kept_.begin(), kept_.end(), bySection);
    std::stable_sort(unresolved_.begin(), unresolved_.end(), bySection);
}

std::string DbcWriter::WriteAll()
{
    // When writing to a file, the 4096 spare bytes leave room for the line that carries the buffer
    // past kFlushSize, so an ordinary line causes no reallocation. In text mode the string grows
    // as needed.
    out_.reserve(textFile_ ? kFlushSize + 4096 : 4096);
    // The calls follow the order of the Section values, on which the forward-only indexes of kept
    // and unresolved statements rely. A writer is good for one run, because those indexes are not
    // reset and out_ is moved away at the end.
    WriteDbcVersion();
    WriteDbcNewSymbols();
    WriteDbcBitTiming();
    WriteDbcNodes();
    WriteDbcValueTables();
    WriteDbcMessages();
    WriteDbcMessageTransmitters();
    WriteDbcEnvironmentVariables();
    WriteDbcEnvironmentVariableData();
    WriteDbcComments();
    WriteDbcAttributeDefinitions();
    WriteDbcAttributeDefaults();
    WriteDbcAttributeValues();
    WriteDbcRelationAttributeValues();
    WriteDbcValueDescriptions();
    WriteDbcSignalValueTypes();
    WriteDbcSignalGroups();
    // Takes the unresolved statements that no earlier call let out, such as those of SIG_VALTYPE_
    // and SIG_GROUP_. It runs while the signal group section is still current, so its StartLine
    // first writes the kept statements of earlier sections.
    WriteUnresolvedUpTo(SignalGroupsSection);
    // WriteKeptUpTo excludes its bound, so one more than the last section is needed to let out
    // statements that follow the signal groups or an unknown keyword.
    WriteKeptUpTo(SignalGroupsSection + 1);
    // Blank lines asked for by sections that wrote nothing are still owed here, as no further
    // StartLine will write them.
    for (; pendingBlankLines_ > 0; --pendingBlankLines_) {
        Append(kLineEnd);
    }
    Flush(true);
    return std::move(out_);
}

// ---- Lines and sections ----------------------------------------------------------

void DbcWriter::BeginSection(int section)
{
    // Writes nothing by itself. A section that turns out empty leaves no trace but the blank lines
    // it asks for, and kept statements wait for the next section that has a line.
    section_ = section;
    sectionHasLines_ = false;
}

void DbcWriter::StartLine()
{
    // Must run before any text of a line is appended. The first line of a section lets out the
    // kept statements that belong after earlier sections, then the owed blank lines; if text were
    // already in the buffer, these would land in the middle of it.
    if (!sectionHasLines_) {
        sectionHasLines_ = true;
        WriteKeptUpTo(section_);
        for (; pendingBlankLines_ > 0; --pendingBlankLines_) {
            Append(kLineEnd);
        }
    }
}

void DbcWriter::EndLine()
{
    Append(kLineEnd);
    // Flushing only between lines keeps the size check to one per line. The buffer goes to the
    // file only once it has reached kFlushSize.
    Flush(false);
}

void DbcWriter::BlankLine()
{
    // In a section with lines the break is written at once; otherwise it is only counted, so that
    // kept statements come before it. Without messages, transmitters, environment variables,
    // comments and unresolved statements, the message section owes 1, the transmitters 1 and the
    // comments 4: six blank lines before the next line written.
    if (sectionHasLines_) {
        Append(kLineEnd);
    } else {
        ++pendingBlankLines_;
    }
}

void DbcWriter::BlankLineIfWritten()
{
    // For optional sections: unlike BlankLine, an empty section owes nothing.
    if (sectionHasLines_) {
        Append(kLineEnd);
    }
}

void DbcWriter::WriteKeptUpTo(int section)
{
    // The bound is excluded because a kept statement follows its section: one filed under
    // MessagesSection (6) comes out when section 7 or a later one writes its first line. One filed
    // under StartOfFile (0) comes out before the VERSION line.
    while (keptWritten_ < kept_.size() && kept_[keptWritten_].first < section) {
        WriteKept(*kept_[keptWritten_].second);
        ++keptWritten_;
    }
}

void DbcWriter::WriteKept(const DbcKeptStatement& statement)
{
    // The text goes out as stored, without quoting or change of line breaks; only the closing line
    // end is added. It does not call StartLine, as StartLine itself gets here through
    // WriteKeptUpTo.
    Append(statement.text);
    EndLine();
}

void DbcWriter::WriteUnresolvedUpTo(int section)
{
    // The bound is included, unlike in WriteKeptUpTo, since these statements belong inside their
    // section. Sections without a call of their own are served by the next call: an unresolved
    // BA_DEF_ statement (11) comes out at the end of the attribute values (13).
    for (; unresolvedWritten_ < unresolved_.size() && unresolved_[unresolvedWritten_].first <= section;
         ++unresolvedWritten_) {
        StartLine();
        WriteKept(*unresolved_[unresolvedWritten_].second);
    }
}

void DbcWriter::Flush(bool always)
{
    // Pass true at the end of the run, or the remainder below kFlushSize would never reach the
    // file. Without a text file the buffer must be left alone, as it is the result.
    if (textFile_ && (always || out_.size() >= kFlushSize)) {
        textFile_->Write(out_);
        out_.clear();
    }
}

// ---- Pieces of lines ----------------------------------------------------------

void DbcWriter::AppendUnsigned(uint64_t value)
{
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room. It adds no
    // terminator, hence the append up to result.ptr, and it ignores the locale, so no digit
    // grouping can slip in.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void DbcWriter::AppendSigned(int64_t value)
{
    // The longest case is the smallest 64-bit value with 19 digits and a minus sign, 20 characters
    // in all.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

// Writes a text as one quoted token. Inner quotes get a backslash; line breaks become CR LF when
// multiLine is set, as for comments, and a single blank otherwise, so the statement stays on one
// line.
void DbcWriter::AppendQuoted(std::string_view text, bool multiLine)
{
    Append('"');
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            Append("\\\"");
        } else if (c == '\r' || c == '\n') {
            // One break of any form: CR LF, LF or CR alone.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                // Steps over the LF so that the pair counts once: CR LF CR LF gives two breaks,
                // not four.
                ++i;
            }
            if (multiLine) {
                Append(kLineEnd);
            } else {
                Append(' ');
            }
        } else {
            Append(c);
        }
    }
    // The reader knows no escape for a backslash: one before the closing
    // quote would hide it, so a blank stands between them.
    if (!text.empty() && text.back() == '\\') {
        Append(' ');
    }
    Append('"');
}

void DbcWriter::AppendAttributeValue(std::string_view value, const DbcAttributeDefinition* definition,
                                     bool isDefault)
{
    bool quoted = false;
    // Without a definition the type is -1 and only NeedsQuotes decides. Type 3 is a string and
    // always quoted; type 4 is an enumeration; the numeric types stay bare unless NeedsQuotes
    // objects.
    const int32_t valueType = definition ? definition->GetValueType() : -1;
    if (valueType == 3) {
        quoted = true;
    } else if (valueType == 4) {
        // LeadingInteger gives 0 both for "0" and for a name, so "0" is tested by its text. "3"
        // and "0" count as numbers; "Cyclic", "-1" and "00" do not and are quoted.
        const bool numberLike = LeadingInteger(value) >= 1 || value == "0";
        if (!numberLike) {
            quoted = true;
        } else if (isDefault) {
            // A default that looks like a number is quoted only if the enumeration has a value
            // spelled just so: with the values "1" and "2", the default 2 is written as "2", but 5
            // stays bare.
            quoted = IsEnumeratorOf(value, *definition);
        }
    }
    // The general check still applies to number-like values: "10 ms" starts with an integer but is
    // quoted for its blank.
    if (quoted || NeedsQuotes(value)) {
        AppendQuoted(value);
    } else {
        Append(value);
    }
}

void DbcWriter::AppendSignalNumber(const DbcSignal& signal, DbcSignal::Number which)
{
    // The number goes to the formatter with its stored text, precision and exponent flag, so the
    // same four properties must be kept in step on the signal for factor, offset, minimum and
    // maximum.
    Append(dbc::FormatSignalNumber(signal.GetNumberValue(which), signal.GetNumberText(which),
                                   signal.GetNumberPrecision(which), signal.IsNumberExponential(which)));
}

template <class Nodes>
void DbcWriter::AppendNodeNames(const Nodes& nodes, std::string_view separator)
{
    // A flag rather than an index decides on the separator, because skipped nodes must not leave a
    // leading or doubled one.
    bool first = true;
    for (const DbcNode* node : nodes) {
        if (IsLeftOut(node)) {
            continue;
        }
        if (!first) {
            Append(separator);
        }
        Append(node->GetNameText());
        first = false;
    }
}

void DbcWriter::AppendReceivers(const DbcSignal& signal)
{
    bool first = true;
    signal.ForEachReceiverName([&](std::string_view name, bool) {
        // A receiver without a name is passed over before the comma is considered, so no empty
        // entry appears between commas.
        if (name.empty()) {
            return;
        }
        if (!first) {
            Append(',');
        }
        Append(name);
        first = false;
    });
    // Still true when no name was written, whether the signal has no receivers or only nameless
    // ones; the line then needs the placeholder.
    if (first) {
        Append(kNoNode);
    }
}

template <class Described>
void DbcWriter::AppendValueDescriptions(const Described& object)
{
    int64_t value = 0;
    // The object itself ends the loop by refusing an index. Each pair closes with a blank, so the
    // caller's semicolon follows one: 0 "Off" 1 "On" ;
    for (size_t i = 0; object.TryGetValueDescriptionValue(i, &value); ++i) {
        const char* text = object.GetValueDescription(i);
        AppendSigned(value);
        Append(' ');
        // A null description becomes an empty quoted text, which keeps every number paired with a
        // text.
        AppendQuoted(text ? std::string_view(text) : std::string_view());
        Append(' ');
    }
}

// ---- VERSION, NS_, BS_, BU_ ----------------------------------------------------------

void DbcWriter::WriteDbcVersion()
{
    BeginSection(VersionSection);
    // This line is written for every file, even with an empty version. Its StartLine lets out the
    // statements that stood before the first keyword.
    StartLine();
    Append("VERSION ");
    AppendQuoted(file_.GetDbcVersionText());
    EndLine();
    BlankLine();
    BlankLine();
}

void DbcWriter::WriteDbcNewSymbols()
{
    BeginSection(NewSymbolsSection);
    StartLine();
    Append("NS_ : ");
    EndLine();
    for (const std::string& symbol : file_.GetNewSymbolList()) {
        Append('\t');
        Append(symbol);
        EndLine();
    }
    BlankLine();
}

void DbcWriter::WriteDbcBitTiming()
{
    BeginSection(BitTimingSection);
    StartLine();
    Append("BS_:");
    // The reader takes the record only from all three numbers.
    if (const DbcBitTiming* bitTiming = file_.GetBitTimingObject()) {
        AppendUnsigned(bitTiming->GetBaudrate());
        Append(" : ");
        AppendUnsigned(bitTiming->GetBtr1());
        Append(" , ");
        AppendUnsigned(bitTiming->GetBtr2());
    }
    EndLine();
    BlankLine();
}

void DbcWriter::WriteDbcNodes()
{
    BeginSection(NodesSection);
    StartLine();
    Append("BU_: ");
    AppendNodeNames(file_.GetNodeList(), " ");
    EndLine();
    BlankLine();
    BlankLine();
}

// ---- VAL_TABLE_ ----------------------------------------------------------

void DbcWriter::WriteDbcValueTables()
{
    BeginSection(ValueTablesSection);
    for (const DbcValueTable* table : file_.GetValueTableList()) {
        StartLine();
        Append("VAL_TABLE_ ");
        Append(table->GetName());
        Append(' ');
        AppendValueDescriptions(*table);
        Append(';');
        EndLine();
    }
    // A file without value tables owes no blank lines here, whereas BlankLine alone would carry
    // two over to the next section.
    if (!file_.GetValueTableList().empty()) {
        BlankLine();
        BlankLine();
    }
}

// ---- BO_ and SG_ ----------------------------------------------------------

void DbcWriter::WriteDbcMessages()
{
    BeginSection(MessagesSection);
    for (const DbcMessage* message : file_.GetMessageList()) {
        if (IsLeftOut(message)) {
            continue;
        }
        StartLine();
        Append("BO_ ");
        AppendUnsigned(message->GetId());
        Append(' ');
        Append(message->GetName());
        Append(": ");
        AppendUnsigned(message->GetSize());
        Append(' ');
        // Three choices in order: the declared sender if it still has a name, then the undeclared
        // sender kept by name, then the placeholder.
        if (const DbcNode* sender = message->GetSenderNode(); sender != nullptr && !IsLeftOut(sender)) {
            Append(sender->GetNameText());
        } else {
            const std::string& undeclared = message->GetUndeclaredSender();
            Append(undeclared.empty() ? kNoNode : std::string_view(undeclared));
        }
        EndLine();
        for (const DbcSignal* signal : message->GetSignalList()) {
            if (!IsLeftOut(signal)) {
                WriteDbcSignal(*signal);
            }
        }
        // Each message block ends with a blank line, and the one after the loop makes two behind
        // the last message. If no message is written, only the latter is owed.
        BlankLine();
    }
    BlankLine();
}

void DbcWriter::WriteDbcSignal(const DbcSignal& signal)
{
    StartLine();
    Append(" SG_ ");
    Append(signal.GetName());
    Append(' ');
    const std::string_view indicator = signal.GetMultiplexIndicator();
    // The stored indicator is reused only when it is a single token. This flag also guards the
    // front() and substr(1) calls below against an empty text.
    const bool blankFree = !indicator.empty() && indicator.find_first_of(" \t") == std::string_view::npos;
    if (signal.IsMultiplexerSwitch()) {
        Append(blankFree && indicator.front() == 'M' ? indicator : std::string_view("M"));
        Append("  ");
    } else if (signal.IsMultiplexedSignal()) {
        // The stored spelling is kept only while its number still agrees with the current
        // multiplex value. If "m3" is stored and the value is now 5, the text is dropped and "m5"
        // is built instead.
        if (blankFree && indicator.front() != 'M'
            && dbc::ParseSigned32(indicator.substr(1)) == signal.GetMultiplexValue()) {
            Append(indicator);
        } else {
            Append('m');
            AppendSigned(signal.GetMultiplexValue());
        }
        Append("  ");
    }
    Append(": ");
    AppendUnsigned(signal.GetStartBit());
    Append('|');
    AppendUnsigned(signal.GetBitSize());
    Append('@');
    // A byte order or sign that DBC text cannot hold is written as little
    // endian and unsigned, never as a raw control byte.
    const char byteOrder = signal.GetByteOrderChar();
    const char valueType = signal.GetValueTypeChar();
    // The byte order character comes first, then the sign: the substitutes give @1+.
    Append(IsLayoutChar(byteOrder) ? byteOrder : '1');
    Append(IsLayoutChar(valueType) ? valueType : '+');
    Append(" (");
    AppendSignalNumber(signal, DbcSignal::Factor);
    Append(',');
    AppendSignalNumber(signal, DbcSignal::Offset);
    Append(") [");
    AppendSignalNumber(signal, DbcSignal::Minimum);
    Append('|');
    AppendSignalNumber(signal, DbcSignal::Maximum);
    Append("] ");
    AppendQuoted(signal.GetUnit());
    Append(' ');
    AppendReceivers(signal);
    EndLine();
}

// ---- BO_TX_BU_ ----------------------------------------------------------

void DbcWriter::WriteDbcMessageTransmitters()
{
    BeginSection(TransmittersSection);
    for (const DbcMessage* message : file_.GetMessageList()) {
        // A message whose only transmitter is its sender needs no line, as BO_ already names it.
        if (IsLeftOut(message) || !HasFurtherTransmitters(*message)) {
            continue;
        }
        // A line that would name no transmitter is not written.
        bool named = message->GetSenderNode() == nullptr && !message->GetUndeclaredSender().empty();
        message->ForEachTransmitterName([&](std::string_view name, bool) { named = named || !name.empty(); });
        if (!named) {
            continue;
        }
        StartLine();
        Append("BO_TX_BU_ ");
        AppendUnsigned(message->GetId());
        Append(" :");
        // A sender that BU_ does not declare leads, as a declared sender leads
        // the transmitters; undeclared names stay out of BU_.
        bool first = true;
        const auto appendName = [&](std::string_view name) {
            if (name.empty()) {
                return;
            }
            if (!first) {
                Append(',');
            }
            Append(name);
            first = false;
        };
        if (message->GetSenderNode() == nullptr && !message->GetUndeclaredSender().empty()) {
            appendName(message->GetUndeclaredSender());
        }
        message->ForEachTransmitterName([&](std::string_view name, bool) { appendName(name); });
        Append(';');
        EndLine();
    }
    // Also lets out unresolved statements of earlier sections, such as those of BO_, since this is
    // the first such call of a run.
    WriteUnresolvedUpTo(TransmittersSection);
    BlankLine();
}

// ---- EV_, ENVVAR_DATA_ ----------------------------------------------------------

void DbcWriter::WriteDbcEnvironmentVariables()
{
    BeginSection(EnvironmentVariablesSection);
    for (const DbcEnvironmentVariable* variable : file_.GetEnvironmentVariableList()) {
        StartLine();
        Append("EV_ ");
        Append(variable->GetName());
        Append(": ");
        // A type the reader knows no code for reads back as -1.
        const auto type = static_cast<int32_t>(variable->GetType());
        AppendSigned(type >= 0 && type <= 2 ? type : -1);
        Append(" [");
        Append(dbc::FormatShortestNumber(variable->GetMinimum()));
        Append('|');
        Append(dbc::FormatShortestNumber(variable->GetMaximum()));
        Append("] ");
        AppendQuoted(variable->GetUnit());
        Append(' ');
        Append(dbc::FormatShortestNumber(variable->GetInitialValue()));
        Append(' ');
        AppendUnsigned(variable->GetId());
        Append(' ');
        std::string_view keyword = variable->GetAccessTypeKeyword();
        // The line is read by position, so the access type must not be missing; otherwise the
        // first access node would stand in its place.
        if (keyword.empty()) {
            keyword = "DUMMY_NODE_VECTOR0";
        }
        Append(keyword);
        Append(' ');
        // The reader needs at least one access node.
        const std::vector<std::string>& nodes = variable->GetAccessNodeList();
        if (nodes.empty()) {
            Append(kNoNode);
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (i > 0) {
                Append(", ");
            }
            Append(nodes[i]);
        }
        Append(';');
        EndLine();
    }
    BlankLineIfWritten();
}

void DbcWriter::WriteDbcEnvironmentVariableData()
{
    BeginSection(EnvironmentVariableDataSection);
    for (const DbcEnvironmentVariable* variable : file_.GetEnvironmentVariableList()) {
        if (!variable->IsDataVariable()) {
            continue;
        }
        StartLine();
        Append("ENVVAR_DATA_ ");
        Append(variable->GetName());
        Append(": ");
        AppendUnsigned(variable->GetDataSize());
        Append(';');
        EndLine();
    }
    BlankLineIfWritten();
}

// ---- CM_ ----------------------------------------------------------

void DbcWriter::WriteDbcComments()
{
    BeginSection(CommentsSection);
    // The comment on the file itself names no object, so the callback writes nothing: CM_ "text";
    WriteComment(file_.GetCommentText(), [] {});
    for (const DbcNode* node : file_.GetNodeList()) {
        WriteComment(node->GetCommentText(), [&] {
            Append("BU_ ");
            Append(node->GetName());
            Append(' ');
        });
    }
    // Sets the node comments apart from those of messages. If nothing has been written in this
    // section yet, the lines are only owed and come before its first comment.
    BlankLine();
    BlankLine();
    for (const DbcMessage* message : file_.GetMessageList()) {
        WriteComment(message->GetCommentText(), [&] {
            Append("BO_ ");
            AppendUnsigned(message->GetId());
            Append(' ');
        });
    }
    // Signals through their messages: a file restored from a workspace keeps
    // no list of all signals.
    uint32_t lastCommentedId = 0;
    for (const DbcMessage* message : file_.GetMessageList()) {
        for (const DbcSignal* signal : message->GetSignalList()) {
            if (signal->GetCommentText().empty()) {
                continue;
            }
            // The gap is written when the message id differs from the last one that had a
            // commented signal, so the signals of one message stay together and messages without
            // commented signals add no gaps.
            if (message->GetId() != lastCommentedId) {
                BlankLine();
                BlankLine();
                lastCommentedId = message->GetId();
            }
            WriteComment(signal->GetCommentText(), [&] {
                Append("SG_ ");
                AppendUnsigned(message->GetId());
                Append(' ');
                Append(signal->GetName());
                Append(' ');
            });
        }
    }
    for (const DbcEnvironmentVariable* variable : file_.GetEnvironmentVariableList()) {
        WriteComment(variable->GetCommentText(), [&] {
            Append("EV_ ");
            Append(variable->GetName());
            Append(' ');
        });
    }
    WriteUnresolvedUpTo(CommentsSection);
    BlankLine();
    BlankLine();
}

template <class WriteObject>
void DbcWriter::WriteComment(std::string_view comment, WriteObject writeObject)
{
    // The check has to come before StartLine: an empty comment must not open the section, which
    // would let out kept statements and owed blank lines too early.
    if (comment.empty()) {
        return;
    }
    StartLine();
    Append("CM_ ");
    writeObject();
    // Comments are the only texts written with multiLine set, so their line breaks survive, all in
    // the form CR LF.
    AppendQuoted(comment, true);
    Append(';');
    EndLine();
}

// ---- BA_DEF_, BA_DEF_REL_, BA_DEF_DEF_, BA_DEF_DEF_REL_ --------------------------------

void DbcWriter::WriteDbcAttributeDefinitions()
{
    BeginSection(DefinitionsSection);
    for (const DbcAttributeDefinition* definition : file_.GetAttributeDefinitionList()) {
        const int32_t objectType = definition->GetObjectType();
        const bool relation = definition->IsRelation();
        StartLine();
        Append(relation ? "BA_DEF_REL_ " : "BA_DEF_ ");
        Append(DbcAttributeDefinition::ObjectTypeToKeyword(objectType));
        Append(' ');
        AppendQuoted(definition->GetName());
        Append(' ');
        const std::vector<std::string>& values = definition->GetDefinitionValueList();
        switch (definition->GetValueType()) {
        case 0:
        case 1:
        case 2:
            // The reader needs both bounds.
            Append(DbcAttributeDefinition::ValueTypeToKeyword(definition->GetValueType()));
            // Missing or empty bounds become 0: an INT definition with the single value 5 is
            // written as INT 5 0;
            for (size_t i = 0; i < 2; ++i) {
                Append(' ');
                Append(i < values.size() && !values[i].empty() ? std::string_view(values[i]) : "0");
            }
            Append(';');
            break;
        case 3:
            Append("STRING;");
            break;
        case 4:
            Append("ENUM");
            // Handled apart because the loop below writes the semicolon with the last value and
            // would write none for an empty list.
            if (values.empty()) {
                // A network or relation enumeration must name one value to read back.
                if (objectType == 0 || objectType == -1 || relation) {
                    Append(" \"\"");
                }
                Append(';');
                break;
            }
            for (size_t i = 0; i < values.size(); ++i) {
                Append(' ');
                AppendQuoted(values[i]);
                Append(i + 1 < values.size() ? ',' : ';');
            }
            break;
        default: {
            // A type the reader keeps by its keyword, with its values as written.
            const std::string& keyword = definition->GetValueTypeKeyword();
            // These values go out bare, not quoted, and a definition without a keyword still gets
            // a word in the type's place.
            Append(keyword.empty() ? std::string_view("UNDEFINED") : std::string_view(keyword));
            for (const std::string& value : values) {
                Append(' ');
                Append(value);
            }
            Append(';');
            break;
        }
        }
        EndLine();
    }
}

void DbcWriter::WriteDbcAttributeDefaults()
{
    BeginSection(DefaultsSection);
    // The reader gives a default to the first definition of its name only.
    std::unordered_set<std::string_view> names;
    for (const DbcAttributeDefinition* definition : file_.GetAttributeDefinitionList()) {
        // The insert comes first on purpose: a definition without a default still claims its name,
        // so a later one of the same name gets no line even if it has a default. Otherwise the
        // reader would give that default to the first definition. The set holds views, so names
        // must not change during the loop.
        if (!names.insert(definition->GetName()).second || !definition->HasDefaultValue()) {
            continue;
        }
        StartLine();
        Append(definition->IsRelation() ? "BA_DEF_DEF_REL_  " : "BA_DEF_DEF_  ");
        AppendQuoted(definition->GetName());
        Append(' ');
        AppendAttributeValue(definition->GetDefaultValue(), definition, true);
        Append(';');
        EndLine();
    }
}

// ---- BA_, BA_REL_ ----------------------------------------------------------

void DbcWriter::WriteDbcAttributeValues()
{
    BeginSection(AttributeValuesSection);
    // One line per own value with a definition: the keyword, the name, the
    // object as writeObject writes it, the value.
    auto writeValues = [this](std::string_view keyword, const auto& attributes, auto writeObject) {
        for (const DbcAttribute* attribute : attributes) {
            // Relation values are left to WriteDbcRelationAttributeValues, which needs a node and
            // a target for each.
            if (attribute->IsRelationValue() || !attribute->GetDefinitionObject()) {
                continue;
            }
            StartLine();
            Append(keyword);
            AppendQuoted(attribute->GetName());
            Append(' ');
            writeObject();
            AppendAttributeValue(attribute->GetValue(), attribute->GetDefinitionObject(), false);
            Append(';');
            EndLine();
        }
    };
    writeValues("BA_  ", file_.GetNetworkAttributeList(), [] {});
    for (const DbcNode* node : file_.GetNodeList()) {
        writeValues("BA_ ", node->GetAttributeList(), [&] {
            Append("BU_ ");
            Append(node->GetName());
            Append(' ');
        });
    }
    for (const DbcMessage* message : file_.GetMessageList()) {
        writeValues("BA_ ", message->GetAttributeList(), [&] {
            Append("BO_ ");
            AppendUnsigned(message->GetId());
            Append(' ');
        });
    }
    // A second pass over the messages, so that all message values come before the first signal
    // value.
    for (const DbcMessage* message : file_.GetMessageList()) {
        for (const DbcSignal* signal : message->GetSignalList()) {
            writeValues("BA_ ", signal->GetAttributeList(), [&] {
                Append("SG_ ");
                AppendUnsigned(message->GetId());
                Append(' ');
                Append(signal->GetName());
                Append(' ');
            });
        }
    }
    for (const DbcEnvironmentVariable* variable : file_.GetEnvironmentVariableList()) {
        writeValues("BA_ ", variable->GetAttributeList(), [&] {
            Append("EV_ ");
            Append(variable->GetName());
            Append(' ');
        });
    }
    // Besides unresolved BA_ statements this lets out those of BA_DEF_ and BA_DEF_DEF_, whose
    // sections have no call of their own.
    WriteUnresolvedUpTo(AttributeValuesSection);
}

void DbcWriter::WriteDbcRelationAttributeValues()
{
    BeginSection(RelationValuesSection);
    // One line per value: the name, the relation, the node, the target as
    // writeTarget writes it, the value.
    auto writeValue = [this](const DbcNode& node, const DbcAttribute& attribute, std::string_view relation,
                             auto writeTarget) {
        StartLine();
        Append("BA_REL_ ");
        AppendQuoted(attribute.GetName());
        Append(relation);
        Append(node.GetName());
        writeTarget();
        Append(' ');
        AppendAttributeValue(attribute.GetValue(), attribute.GetDefinitionObject(), false);
        Append(';');
        EndLine();
    };
    for (const DbcNode* node : file_.GetNodeList()) {
        for (const DbcAttribute* attribute : node->GetAttributeList()) {
            if (!attribute->IsRelationValue() || !attribute->GetDefinitionObject()) {
                continue;
            }
            // The target is the object the value is linked to, so renamed
            // signals and changed identifiers are written as they are now;
            // a value without a target is not written.
            if (const auto* txMessage = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(attribute)) {
                if (const DbcMessage* message = txMessage->GetTargetMessage(); message && !IsLeftOut(message)) {
                    writeValue(*node, *attribute, " BU_BO_REL_ ", [&] {
                        Append(' ');
                        AppendUnsigned(message->GetId());
                    });
                }
            } else if (const auto* rxSignal = dynamic_cast<const DbcNodeRxSigRelAttribute*>(attribute)) {
                const DbcSignal* signal = rxSignal->GetTargetSignal();
                const DbcMessage* message = signal ? signal->GetMessageObject() : nullptr;
                // The message is null when the signal is, so testing it first guards both
                // dereferences that follow.
                if (message && !IsLeftOut(signal) && !IsLeftOut(message)) {
                    writeValue(*node, *attribute, " BU_SG_REL_ ", [&] {
                        Append(" SG_ ");
                        AppendUnsigned(message->GetId());
                        Append(' ');
                        Append(signal->GetName());
                    });
                }
            } else if (const auto* variableValue = dynamic_cast<const DbcNodeEnvVarRelAttribute*>(attribute)) {
                if (const DbcEnvironmentVariable* variable = variableValue->GetTargetEnvironmentVariable()) {
                    writeValue(*node, *attribute, " BU_EV_REL_ ", [&] {
                        Append(' ');
                        Append(variable->GetName());
                    });
                }
            }
        }
    }
}

// ---- VAL_, SIG_VALTYPE_, SIG_GROUP_ ----------------------------------------------------

void DbcWriter::WriteDbcValueDescriptions()
{
    BeginSection(ValueDescriptionsSection);
    for (const DbcMessage* message : file_.GetMessageList()) {
        for (const DbcSignal* signal : message->GetSignalList()) {
            if (signal->IsValueDescriptionsEmpty()) {
                continue;
            }
            StartLine();
            Append("VAL_ ");
            AppendUnsigned(message->GetId());
            Append(' ');
            Append(signal->GetName());
            Append(' ');
            AppendValueDescriptions(*signal);
            Append(';');
            EndLine();
        }
    }
    // Environment variables are named without a message id, so after VAL_ a number starts a
    // signal's statement and a name starts a variable's.
    for (const DbcEnvironmentVariable* variable : file_.GetEnvironmentVariableList()) {
        if (variable->IsValueDescriptionsEmpty()) {
            continue;
        }
        StartLine();
        Append("VAL_ ");
        Append(variable->GetName());
        Append(' ');
        AppendValueDescriptions(*variable);
        Append(';');
        EndLine();
    }
    WriteUnresolvedUpTo(ValueDescriptionsSection);
    BlankLine();
}

void DbcWriter::WriteDbcSignalValueTypes()
{
    BeginSection(ValueTypesSection);
    for (const DbcMessage* message : file_.GetMessageList()) {
        for (const DbcSignal* signal : message->GetSignalList()) {
            if (!signal->HasExtendedValueType()) {
                continue;
            }
            StartLine();
            Append("SIG_VALTYPE_ ");
            AppendUnsigned(message->GetId());
            Append(' ');
            Append(signal->GetName());
            Append(" : ");
            // The cast to uint8_t keeps only the low byte, so -1 would be written as 255.
            // AppendUnsigned widens it again and writes digits, not a character.
            AppendUnsigned(static_cast<uint8_t>(static_cast<int32_t>(signal->GetExtendedValueType())));
            Append(';');
            EndLine();
        }
    }
    BlankLineIfWritten();
}

void DbcWriter::WriteDbcSignalGroups()
{
    BeginSection(SignalGroupsSection);
    for (const DbcMessage* message : file_.GetMessageList()) {
        if (IsLeftOut(message)) {
            continue;
        }
        for (const DbcSignalGroup* group : message->GetSignalGroupList()) {
            StartLine();
            Append("SIG_GROUP_ ");
            AppendUnsigned(message->GetId());
            Append(' ');
            Append(group->GetName());
            Append(' ');
            AppendUnsigned(group->GetRepetitions());
            Append(" :");
            // Names are separated by blanks and emptied signals dropped. A group left without
            // signals still gets its line, ending in " :;", so its name and repetitions are kept.
            for (const DbcSignal* signal : group->GetSignalList()) {
                if (IsLeftOut(signal)) {
                    continue;
                }
                Append(' ');
                Append(signal->GetName());
            }
            Append(';');
            EndLine();
        }
    }
}
