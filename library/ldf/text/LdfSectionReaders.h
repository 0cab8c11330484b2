// The section readers of the LDF reader, one per top-level statement or
// section; each follows the section-reader contract of LdfReader.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class LdfLineReader;
class NetConfigLdfFile;

// ---- Header ----
// Keeps the comment text (markers and line ends included) as a header
// comment; one holding "Network:" names the network by its second piece
// when split at "/", "*", ":", blank, tab, LF and CR. Always true.
bool ReadLdfComment(NetConfigLdfFile& file, std::string_view comment);
bool ReadLdfProtocolVersion(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfLanguageVersion(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfFileRevision(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfSpeed(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
bool ReadLdfChannelName(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);

// ---- Nodes and composite configurations ----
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

// ---- Sections read without storing anything ----
// Consumes a section from its keyword line up to the line on which its
// braces close again (quoted text not counted) and stores nothing. True
// once closed; false at the end of the file inside it.
bool ReadLdfSkippedSection(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines);
