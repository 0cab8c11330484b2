/*
 * Walks the text statement by statement, sorting out comments and stray brackets, and hands each
 * recognised keyword to the section reader its table entry names. Section readers pull their
 * further lines from the same line reader, so when one returns, the loop goes on behind its
 * section. The first reader or driver statement to return false ends the walk, as does an unknown
 * keyword. The remaining functions serve the section readers: they gather statements that span
 * lines and write log messages with the line number.
 */
#include "ldf/text/LdfReader.h"

#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <charconv>

namespace {

// Schedule tables of "1.3" and "2.2" files without addresses for their slaves.
void WarnNoNadApplied(NetConfigLdfFile& file)
{
    // This runs before the schedule tables are read, so only addresses known by then keep the
    // warning away.
    const std::string& version = file.GetProtocolVersionText();
    if ((version == "1.3" || version == "2.2") && !file.HasDiagnosticAddresses()) {
        file.AppendLog(
            "WARNING. No NAD applied to slave node. Master request and slave response are handled by schedule table.\n");
    }
}

// Called before the section's reader, so the flag is set even when that reader then refuses the
// section.
void NoteDiagnosticAddresses(NetConfigLdfFile& file)
{
    file.SetDiagnosticAddressesSeen();
}

void NoteDiagnosticSignals(NetConfigLdfFile& file)
{
    file.SetDiagnosticSignalsSeen();
}

bool IsBeforeFirstStatement(const NetConfigLdfFile& file)
{
    return file.GetSection() == LdfSection::None || file.GetSection() == LdfSection::Comment;
}

void AppendLineNumber(NetConfigLdfFile& file, const LdfLineReader& lines)
{
    // A 64-bit integer takes at most 20 characters in decimal, so the conversion has room and its
    // error code is not looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, lines.GetLineNumber()).ptr;
    file.AppendLog(std::string_view(digits, static_cast<size_t>(end - digits)));
}

// The driver's own statements: LIN_description_file (nothing stored),
// LIN_sig_byte_order_big_endian (the byte-order flag) and
// node_capability_file (refused: such files are not read).
bool RunDriverStatement(NetConfigLdfFile& file, const LdfKeyword& keyword, const LdfLineReader& lines,
    std::string_view raw)
{
    // The choice goes by section, not by keyword text: node_capability_file carries
    // LdfSection::None and so ends in the default branch, as would a new entry without a reader.
    switch (keyword.section) {
    case LdfSection::DescriptionFile:
        return true;
    case LdfSection::ByteOrder:
        file.SetBigEndianSignals();
        return true;
    default:
        LogLdfLine(file, "Node capability file format not supported. Line(", lines, raw);
        return false;
    }
}

} // namespace

// The columns are text, section, reader, hook before the reader and hook after it. An entry with a
// null reader goes to RunDriverStatement. No text here is the start of another, so the order does
// not matter; a keyword that begins a longer one would have to stand behind it. The array size
// must match the entries, since a leftover entry with empty text would match any line.
const std::array<LdfKeyword, 23> LdfKeywordTable = {{
    {"LIN_description_file", LdfSection::DescriptionFile, nullptr, nullptr, nullptr},
    {"LIN_sig_byte_order_big_endian", LdfSection::ByteOrder, nullptr, nullptr, nullptr},
    {"node_capability_file", LdfSection::None, nullptr, nullptr, nullptr},
    {"LIN_protocol_version", LdfSection::ProtocolVersion, &ReadLdfProtocolVersion, nullptr, nullptr},
    {"LIN_language_version", LdfSection::LanguageVersion, &ReadLdfLanguageVersion, nullptr, nullptr},
    {"LDF_file_revision", LdfSection::FileRevision, &ReadLdfFileRevision, nullptr, nullptr},
    {"LIN_speed", LdfSection::Speed, &ReadLdfSpeed, nullptr, nullptr},
    {"Channel_name", LdfSection::ChannelName, &ReadLdfChannelName, nullptr, nullptr},
    {"Nodes", LdfSection::Nodes, &ReadLdfNodes, nullptr, nullptr},
    {"composite", LdfSection::Composite, &ReadLdfComposite, nullptr, nullptr},
    {"Diagnostic_addresses", LdfSection::DiagnosticAddresses, &ReadLdfDiagnosticAddresses, &NoteDiagnosticAddresses,
        nullptr},
    {"dynamic_frames", LdfSection::DynamicFrames, &ReadLdfDynamicFrames, nullptr, nullptr},
    {"Signals", LdfSection::Signals, &ReadLdfSignals, nullptr, nullptr},
    {"Diagnostic_signals", LdfSection::DiagnosticSignals, &ReadLdfDiagnosticSignals, &NoteDiagnosticSignals, nullptr},
    {"Frames", LdfSection::Frames, &ReadLdfFrames, nullptr, nullptr},
    {"Sporadic_frames", LdfSection::SporadicFrames, &ReadLdfSporadicFrames, nullptr, &CheckLdfSporadicFrames},
    {"Event_triggered_frames", LdfSection::EventTriggeredFrames, &ReadLdfEventTriggeredFrames, nullptr,
        &CheckLdfEventTriggeredFrames},
    {"Diagnostic_frames", LdfSection::DiagnosticFrames, &ReadLdfDiagnosticFrames, nullptr, nullptr},
    {"Node_attributes", LdfSection::NodeAttributes, &ReadLdfNodeAttributes, nullptr, nullptr},
    {"Schedule_tables", LdfSection::ScheduleTables, &ReadLdfScheduleTables, &WarnNoNadApplied, nullptr},
    {"Signal_groups", LdfSection::SignalGroups, &ReadLdfSignalGroups, nullptr, nullptr},
    {"Signal_encoding_types", LdfSection::SignalEncodingTypes, &ReadLdfSignalEncodingTypes, nullptr, nullptr},
    {"Signal_representation", LdfSection::SignalRepresentation, &ReadLdfSignalRepresentation, nullptr,
        nullptr},
}};

const LdfKeyword* FindLdfKeyword(std::string_view text)
{
    for (const LdfKeyword& keyword : LdfKeywordTable) {
        // Only the start is compared, with case, so "Nodes{" and "Nodes {" both match, and so does
        // a longer word that begins with a keyword. A text shorter than the keyword is no match.
        if (text.substr(0, keyword.text.size()) == keyword.text) {
            return &keyword;
        }
    }
    return nullptr;
}

bool StartsWithLdfKeyword(std::string_view text)
{
    return FindLdfKeyword(text) != nullptr;
}

// Appends further lines to the statement until its last byte is ";", "{" or "}". An empty
// statement counts as complete, and false means that the lines ran out or the statement grew too
// long. The line parameter ends up holding the last line read, which callers such as ReadLdfNodes
// quote in their messages.
bool ReadLdfStatement(std::string& line, std::string& statement, LdfLineReader& lines)
{
    std::string code;
    for (;;) {
        if (statement.empty()) {
            return true;
        }
        const char last = statement.back();
        if (last == ';' || last == '{' || last == '}') {
            return true;
        }
        if (!lines.ReadLine(line, code)) {
            return false;
        }
        // Nothing is put between the lines: "Slaves: A," and "B;" become "Slaves: A,B;".
        statement += code;
        if (statement.size() > lines.GetLineLimit()) {
            // Lines without an end of their statement are not gathered without end.
            lines.StopAtLongStatement(statement);
            return false;
        }
    }
}

bool ReadLdfStatements(NetConfigLdfFile& file, LdfLineReader& lines)
{
    bool result = true;
    std::string raw;
    // The line buffer handed to the section readers; it starts with the code
    // part of the keyword line.
    std::string line;
    // Set before the first line is read so that a stray comment end there is reported too. The
    // handler holds file and lines by reference, so both must live as long as it can be called.
    lines.SetStrayCommentEndHandler([&file, &lines](std::string_view text) {
        LogLdfLine(file, "WARNING. Comment end \"*/\" outside a comment is skipped. Line(", lines, text);
    });
    while (lines.ReadLine(raw, line)) {
        // The lines of a block comment begun on an earlier line are kept with
        // it, the blank ones too.
        const bool beganInside = lines.BeganInsideBlockComment();
        if (raw.empty() && !beganInside) {
            continue;
        }
        // A line that opens with "*" is taken as comment text even when no block comment is open.
        if (beganInside || raw.compare(0, 2, "/*") == 0 || raw[0] == '*') {
            file.SetSection(LdfSection::Comment);
            if (!lines.GetCommentPart().empty()) {
                ReadLdfComment(file, lines.GetCommentPart());
            }
            // Code behind a closed comment goes on to the keyword search, but not on a line that
            // opens with "*" outside a comment: that one is dropped whole.
            if (line.empty() || (!beganInside && raw[0] == '*')) {
                continue;
            }
            // Code behind a comment that opens the line is read as the line.
            raw = line;
        }
        if (line.empty()) {
            // A line comment alone, or a line inside a block comment. Line
            // comments before the first statement belong to the header as
            // block comments do.
            if (StartsWith(raw, "//") && IsBeforeFirstStatement(file)) {
                file.SetSection(LdfSection::Comment);
                ReadLdfComment(file, raw);
            }
            continue;
        }
        // The byte 0x1A is the old DOS end-of-file mark; its line is skipped without a message and
        // reading goes on.
        if (raw[0] == '\x1A') {
            continue;
        }
        // A bracket left over between sections is logged but does not stop the reading.
        if (raw[0] == '}' || raw[0] == '{') {
            LogLdfLine(file, "Redundant bracket. Line(", lines, raw);
            continue;
        }
        const LdfKeyword* keyword = FindLdfKeyword(raw);
        if (keyword == nullptr) {
            LogLdfLine(file, "Possible undefined tag, check this line: Line(", lines, raw, "\r\n");
            file.SetSection(LdfSection::UndefinedTag);
            return false;
        }
        // An entry with LdfSection::None leaves the current section as it was.
        if (keyword->section != LdfSection::None) {
            file.SetSection(keyword->section);
        }
        if (keyword->reader == nullptr) {
            result = RunDriverStatement(file, *keyword, lines, raw);
        } else {
            if (keyword->before != nullptr) {
                keyword->before(file);
            }
            // The reader may overwrite line with later lines of its section, while raw keeps the
            // keyword line.
            result = keyword->reader(file, line, lines);
            // The check runs even when the reader failed, and gets raw so that it still sees the
            // keyword line.
            if (keyword->after != nullptr) {
                keyword->after(file, lines, raw);
            }
        }
        if (!result) {
            return false;
        }
    }
    // Reached only when the lines run out, with result still true; an input without statements
    // therefore succeeds.
    return result;
}

void LogLdfLine(NetConfigLdfFile& file, std::string_view prefix, const LdfLineReader& lines, std::string_view text,
    std::string_view ending)
{
    // The prefix has to end in an open "Line(", which the number and ") " complete: "Redundant
    // bracket. Line(" becomes "Redundant bracket. Line(12) " before the quoted text.
    file.AppendLog(prefix);
    AppendLineNumber(file, lines);
    file.AppendLog(") ");
    file.AppendLog(LogQuote(text));
    file.AppendLog(ending);
}

// Returns false in every case, so that a section reader can log, set the error code and leave in a
// single return statement.
bool RefuseLdfSection(NetConfigLdfFile& file, LdfReadError code, std::string_view prefix,
    const LdfLineReader& lines, std::string_view text)
{
    LogLdfLine(file, prefix, lines, text);
    file.SetReadError(code);
    return false;
}

void WarnLdfKeywordLineEntries(NetConfigLdfFile& file, std::string_view keyword, const LdfLineReader& lines,
    std::string_view line)
{
    // The search begins behind the keyword, and text between the keyword and the bracket is not
    // looked at.
    const size_t open = line.find('{', std::min(keyword.size(), line.size()));
    if (open == std::string_view::npos) {
        return;
    }
    for (const char c : line.substr(open)) {
        // "Nodes { }" passes silently, while "Nodes { Master: M" warns once at the "M" and stops
        // looking.
        if (c != '{' && c != '}' && !IsAsciiSpace(c)) {
            LogLdfLine(file, "WARNING. Entries on the keyword line of a section are not read. Line(", lines, line);
            return;
        }
    }
}
