// The section readers of the LDF reader, one per top-level statement or
// section; each follows the section-reader contract of LdfReader.h.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LdfLineReader;
class LdfSlaveNode;
class NetConfigLdfFile;
class Task;

// ---- Header ----
// Keeps the comment text (markers and line ends included) as a header
// comment; one holding "Network:" names the network by its second piece
// when split at "/", "*", ":", blank, tab, LF and CR. Always true.
bool ReadLdfComment(NetConfigLdfFile& file, std::string_view comment);
bool ReadLdfProtocolVersion(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfLanguageVersion(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfFileRevision(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfSpeed(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// The channel name: one word in quotes, or an empty text ('Channel_name = "";').
bool ReadLdfChannelName(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// ---- Nodes and composite configurations ----
// The master with its timing (a fifth value in percent is its tolerance,
// any other its bit length) and the slaves.
bool ReadLdfNodes(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfComposite(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// The unit tokens "ms", "bits" and "%" (exact, case-sensitive).
bool IsLdfUnitToken(std::string_view token);
// Removes every unit token and keeps the order of the others.
void RemoveLdfUnitTokens(std::vector<std::string>& tokens);

// ---- Signals ----
// Each entry becomes a standard signal with its initial values, publisher
// and subscribers; the signals working flag tells whether the last entry's
// initial value was an array. The size warnings of "2.0" and "2.2" files are
// logged; fewer than 4 tokens refuse the section (code Signals).
bool ReadLdfSignals(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// One diagnostic signal per line with one 8-bit initial value; an entry of
// other than 3 tokens refuses the section (code DiagnosticSignals).
bool ReadLdfDiagnosticSignals(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Each group with its member standard signals, which get their group offset
// and group; a malformed header refuses the section at once, a malformed
// member line after the group is complete (code SignalGroups).
bool ReadLdfSignalGroups(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// ---- Frames ----
// Each entry becomes an unconditional frame with its id, publisher, size
// (when not written, the size its identifier implies, or from its last
// signal when the signals do not fit in that) and signals, which are told
// their frame and whose subscribers receive it. A malformed header refuses the
// section (code Frames); a malformed signal line sets the code and is
// skipped. In "2.0" files a repeated id that no dynamic_frames section named
// before sets the frames working flag.
bool ReadLdfFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Each entry becomes a sporadic frame with the unconditional frames it
// names; an undefined frame ends the read once the entry is complete (code
// SporadicFrames).
bool ReadLdfSporadicFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Each entry becomes an event-triggered frame with its id (a hex literal in
// 1 to 59, else a decimal one), a collision-resolving table that only
// carries the name written, and its unconditional frames. An entry without
// a known frame ends the read in "1.3" and "2.0" files (code
// EventTriggeredFrames).
bool ReadLdfEventTriggeredFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Each entry becomes a diagnostic frame with its diagnostic signals;
// 'MasterReq0' names 'MasterReqB0'. A file without diagnostic signals gets
// the sixteen default ones first. A malformed signal line ends the read
// once the frame is complete (code DiagnosticFrames).
bool ReadLdfDiagnosticFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Records the ids of the section (over lines up to its "}") as pending
// dynamic frames; they are marked after the read.
bool ReadLdfDynamicFrames(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// The driver's checks after a whole Sporadic_frames section ("2.0" and
// "2.2" only): a sporadic frame that names one frame twice.
void CheckLdfSporadicFrames(NetConfigLdfFile& file, const LdfLineReader& lines, std::string_view raw);
// The driver's checks after a whole Event_triggered_frames section ("2.0"
// and "2.2" only): names shared with another id or with an unconditional
// frame, frames of different sizes ("2.0"), no collision-resolving table
// ("2.2"; the first one ends the checks). raw is the section's keyword line.
void CheckLdfEventTriggeredFrames(NetConfigLdfFile& file, const LdfLineReader& lines, std::string_view raw);

// ---- Signal encodings and representations ----
// With before: true when position is at least 1 and the byte before it is a
// decimal digit; without: true when a decimal digit follows it. A negative
// position gives false.
bool HasDigitNextTo(bool before, int32_t position, std::string_view text);
// Each entry becomes an encoding type with its logical, physical, BCD and
// ASCII rows; in "1.3", "2.0" and "2.2" files their numbers are checked for
// plausibility. A malformed header refuses the section, a malformed row or
// scale ends the read once the encoding type is complete (code
// SignalEncodingTypes).
bool ReadLdfSignalEncodingTypes(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Each entry binds its signals to its encoding type, which is created empty
// when the file has none of its name.
bool ReadLdfSignalRepresentation(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// ---- Diagnostic addresses and node attributes ----
// Each entry gives its node (master or slave) its diagnostic address; in
// "1.3" and "2.2" files only, a node keeps its first address. A malformed
// entry refuses the section (code DiagnosticAddresses).
bool ReadLdfDiagnosticAddresses(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Each slave's block sets its attributes, the SAE J2602 ones
// (response_tolerance, wakeup_time, poweron_time) included, and its
// configurable frames. Frame names wait as pending references while the file
// holds no frame, signal names while it holds no standard signal. An
// attribute of no known dialect is skipped with a warning (a block of its
// own with it). A block for no slave or an attribute that fails refuses the
// section (code NodeAttributes).
bool ReadLdfNodeAttributes(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// An attribute statement of a slave's Node_attributes block.
enum class LdfNodeAttribute : uint8_t {
    LinProtocol = 0,
    ConfiguredNad = 1,
    InitialNad = 2,
    ProductId = 3,
    ResponseError = 4,
    FaultStateSignals = 5,
    P2Min = 6,
    StMin = 7,
    NAsTimeout = 8,
    NCrTimeout = 9,
    ResponseTolerance = 10,
};

// Stores one attribute statement (tokens: the attribute's name first) in the
// slave; a token count the attribute does not take changes nothing. False
// when a named signal does not exist or a timing value is no number. While
// the file holds no standard signal, signal names are kept as pending
// references and resolved after the read.
bool SetLdfNodeAttribute(NetConfigLdfFile& file, LdfNodeAttribute attribute, LdfSlaveNode& slave,
    const std::vector<std::string>& tokens);

// ---- Schedule tables ----
// Each table with its tasks ("delay 10ms" reads as "delay 10 ms"); every
// frame entry is checked against the
// frames, signals and nodes read before, and the event-triggered and
// sporadic frames against the tables at the end. An entry naming no frame
// or command, or one that cannot be parsed, refuses the section (code
// ScheduleTables); a keyword of another section before the closing brace
// ends the read without a code.
bool ReadLdfScheduleTables(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
// Builds the command of the kind from the pieces of one entry (the first
// piece selects the kind) and stores it and its delay, as an 8-bit value and
// as written, in the task. False, with no command stored, for a kind above
// 8, an entry below its kind's minimum of pieces or one that names a node,
// frame or NAD that does not exist.
bool ParseLdfScheduleCommand(NetConfigLdfFile& file, ScheduleTableCommandType type, Task& task,
    const std::vector<std::string>& pieces);
