// The LDF text writer: the mirror of the reader, one function per header
// statement and per section, called in the fixed writer order. Every line
// ends with CR LF; no blank line of its own and no end-of-file byte. What it
// writes reads back into the same network: numbers read back to the same
// doubles, and an entry that the reader would refuse or misread is written in
// the nearest form that reads back (a missing initial value as 0, a missing
// publisher as the frame's publisher or the placeholder "NoPublisher").
#pragma once

#include <cstdint>
#include <string>

class NetConfigLdfFile;
class TextFile;

// The placeholder written where a signal or a frame has no publisher to name:
// it names no node, so it reads back as no publisher.
inline constexpr const char* kLdfNoPublisher = "NoPublisher";

// Writes the whole database into the open text file (its result is what the
// file's Close reports). Changes nothing in the file object.
void WriteLdfFile(const NetConfigLdfFile& file, TextFile& textFile);

// The whole database as LDF text.
std::string WriteLdfText(const NetConfigLdfFile& file);

// True when the file is one of LIN 2.0 or later: its protocol or language
// version text names no LIN 1.x ("2.1", "ISO17987:2015", "J2602_1_1.0").
// The grammar of such files requires the Node_attributes section.
bool IsLdfVersionTwoOrLater(const NetConfigLdfFile& file);

// The first object that the writer cannot write so that it reads back, named
// by its kind and its place ("signal 3 of the Signals section"): an object
// without a name, whose entry the reader would refuse or misread. Empty when
// there is none.
std::string FindUnwritableLdfObject(const NetConfigLdfFile& file);

// The header and section writers below append their lines, each ended by
// CR LF, to out.

// "0x" and exactly digits upper-case hex digits of the low 4 * digits bits.
std::string FormatHex(uint32_t value, unsigned digits);

// printf's "%f" text (in the C locale) with trailing zero digits removed and
// then a trailing point: 19.2 gives "19.2", 20 gives "20", 1e-7 gives "0".
std::string FormatDoubleTrimmed(double value);

// The writer's number text: FormatDoubleTrimmed when that text reads back to
// the same double, else the shortest fixed-notation text that does
// (0.00390625 stays "0.00390625", 1e-7 gives "0.0000001").
std::string FormatLdfNumber(double value);

// ---- Header ----
// The kept comment lines, each as the file had it (a line kept with its own
// line end gets no second one); a line "*/" after them when they leave a
// block comment open, so that no statement after them becomes comment.
void WriteLdfComments(const NetConfigLdfFile& file, std::string& out);
void WriteLdfDescriptionFileHeader(const NetConfigLdfFile& file, std::string& out);
void WriteLdfProtocolVersion(const NetConfigLdfFile& file, std::string& out);
void WriteLdfLanguageVersion(const NetConfigLdfFile& file, std::string& out);
// Left out when the file revision is empty.
void WriteLdfFileRevision(const NetConfigLdfFile& file, std::string& out);
void WriteLdfSpeed(const NetConfigLdfFile& file, std::string& out);
// Left out when the channel name is empty.
void WriteLdfChannelName(const NetConfigLdfFile& file, std::string& out);
// Only when the file holds big-endian signals.
void WriteLdfByteOrder(const NetConfigLdfFile& file, std::string& out);

// ---- Nodes, composite configurations, diagnostic addresses ----
// Left out without a master node. No Slaves statement without slaves; the
// tolerance only behind a bit length (LIN tools refuse either).
void WriteLdfNodes(const NetConfigLdfFile& file, std::string& out);
// Left out without configurations.
void WriteLdfComposite(const NetConfigLdfFile& file, std::string& out);
// Left out when no node has a diagnostic address.
void WriteLdfDiagnosticAddresses(const NetConfigLdfFile& file, std::string& out);

// ---- Signals and frames ----
void WriteLdfSignals(const NetConfigLdfFile& file, std::string& out);
// Left out without diagnostic signals.
void WriteLdfDiagnosticSignals(const NetConfigLdfFile& file, std::string& out);
void WriteLdfFrames(const NetConfigLdfFile& file, std::string& out);
// Left out without sporadic frames.
void WriteLdfSporadicFrames(const NetConfigLdfFile& file, std::string& out);
// Left out without event-triggered frames.
void WriteLdfEventTriggeredFrames(const NetConfigLdfFile& file, std::string& out);
// The diagnostic frames that hold signals; left out when none does.
void WriteLdfDiagnosticFrames(const NetConfigLdfFile& file, std::string& out);

// ---- Node attributes and schedule tables ----
// Blocks only for the slaves of a database with a master node that have
// attributes (a block was read for them, or one differs from its value after
// construction). Written, empty when there is no such slave, for every file
// of LIN 2.0 or later (by its protocol or language version), whose grammar
// requires the section; left out for LIN 1.x and unknown versions without
// such a slave. No LIN_protocol statement without its text.
void WriteLdfNodeAttributes(const NetConfigLdfFile& file, std::string& out);
void WriteLdfScheduleTables(const NetConfigLdfFile& file, std::string& out);

// ---- Signal groups, encodings, representations ----
// Left out without signal groups.
void WriteLdfSignalGroups(const NetConfigLdfFile& file, std::string& out);
// Left out without encoding types.
void WriteLdfSignalEncodingTypes(const NetConfigLdfFile& file, std::string& out);
// Left out without a representation that names its encoding type.
void WriteLdfSignalRepresentation(const NetConfigLdfFile& file, std::string& out);
