// The driver of the LDF writer: the header statements, the section order and
// the number formats shared by the section writers.
#include "ldf/text/LdfWriter.h"

#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfWriterLines.h"
#include "util/SourceLexer.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfNode.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSignalGroup.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"

#include <charconv>
#include <cmath>

namespace {

// "kind n where" of the first listed object without a name; empty when
// every object has one.
template <class Get>
std::string FirstNameless(size_t count, Get get, const char* kind, const char* where)
{
    for (size_t i = 0; i < count; ++i) {
        const auto* item = get(i);
        // Null objects are passed over, as the section writers do not write them either. The name
        // pointer is tested before its first character is read; a null and an empty name both
        // count as nameless.
        if (item != nullptr && (item->GetName() == nullptr || item->GetName()[0] == '\0')) {
            // The number counts from one and includes null entries: a nameless node at index 2
            // gives "node 3 of the Nodes section".
            return std::string(kind) + " " + std::to_string(i + 1) + where;
        }
    }
    return {};
}

} // namespace

// WriteLdfText does not call this, so a caller has to ask before writing: the section writers join
// the names into their lines without a test, and a null name must not reach a std::string. An
// empty result means that every listed object has a name.
std::string FindUnwritableLdfObject(const NetConfigLdfFile& file)
{
    // All lists are searched while the array is built; its order decides which of several nameless
    // objects is reported.
    const std::string found[] = {
        FirstNameless(file.GetNodesCount(), [&](size_t i) { return file.GetNode(i); }, "node",
            " of the Nodes section"),
        FirstNameless(file.GetConfigurationsCount(), [&](size_t i) { return file.GetConfiguration(i); },
            "configuration", " of the composite section"),
        FirstNameless(file.GetStandardSignalsCount(), [&](size_t i) { return file.GetStandardSignal(i); }, "signal",
            " of the Signals section"),
        FirstNameless(file.GetDiagnosticSignalsCount(), [&](size_t i) { return file.GetDiagnosticSignal(i); },
            "signal", " of the Diagnostic_signals section"),
        FirstNameless(file.GetUnconditionalFramesCount(), [&](size_t i) { return file.GetUnconditionalFrame(i); },
            "frame", " of the Frames section"),
        FirstNameless(file.GetSporadicFramesCount(), [&](size_t i) { return file.GetSporadicFrame(i); }, "frame",
            " of the Sporadic_frames section"),
        FirstNameless(file.GetEventTriggeredFramesCount(), [&](size_t i) { return file.GetEventTriggeredFrame(i); },
            "frame", " of the Event_triggered_frames section"),
        FirstNameless(file.GetDiagnosticFramesCount(), [&](size_t i) { return file.GetDiagnosticFrame(i); }, "frame",
            " of the Diagnostic_frames section"),
        FirstNameless(file.GetScheduleTablesCount(), [&](size_t i) { return file.GetScheduleTable(i); },
            "schedule table", " of the Schedule_tables section"),
        FirstNameless(file.GetSignalGroupsCount(), [&](size_t i) { return file.GetSignalGroup(i); }, "signal group",
            " of the Signal_groups section"),
        FirstNameless(file.GetSignalEncodingTypesCount(), [&](size_t i) { return file.GetSignalEncodingType(i); },
            "encoding type", " of the Signal_encoding_types section"),
    };
    for (const std::string& text : found) {
        if (!text.empty()) {
            return text;
        }
    }
    return {};
}

// Writes exactly the given number of digits, padded with zeros. Higher digits are not written, so
// the caller must ask for enough: 5 with two digits gives "0x05", but 300 (0x12C) needs three.
std::string FormatHex(uint32_t value, unsigned digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (unsigned i = digits; i > 0; --i) {
        const unsigned shift = 4 * (i - 1);
        // Shifting a 32-bit value by 32 or more is undefined in C++, so a ninth digit and those
        // above it are written as 0 without a shift.
        text += shift < 32 ? kDigits[(value >> shift) & 0xF] : '0';
    }
    return text;
}

std::string FormatDoubleTrimmed(double value)
{
    // "%f" would follow the process locale; six fixed digits are the same text.
    char buffer[512];
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // still fits the buffer.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
    // The point stops the loop, so zeros of the whole part stay: "10.000000" becomes "10." here
    // and "10" below, and "19.200000" becomes "19.2".
    while (text.size() > 1 && text.back() == '0') {
        text.pop_back();
    }
    if (text.size() > 1 && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Keeps the short six-decimal text when it reads back as the same value, and else writes as many
// decimals as the value needs.
std::string FormatLdfNumber(double value)
{
    std::string text = FormatDoubleTrimmed(value);
    // Infinity and NaN have no digits to add, and a NaN would fail the comparison below, since it
    // is not equal even to itself.
    if (!std::isfinite(value)) {
        return text;
    }
    double readBack = 0.0;
    // 0.1 gives "0.1", which reads back equal. 0.00000012 gives "0", which does not, so it goes on
    // to the longer form.
    if (ParseLdfDouble(text, readBack) && readBack == value) {
        return text;
    }
    char buffer[512];
    // Without a precision, to_chars gives the shortest text that reads back to the same double;
    // the fixed format keeps an exponent out of it.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : text;
}

void WriteLdfComments(const NetConfigLdfFile& file, std::string& out)
{
    // The lines are followed as the reader will lex them: a block comment
    // still open after the last one (a comment kept without its "*/", or cut
    // short by a NUL byte) would take every statement after it, so a line
    // "*/" closes it.
    SourceLexer lexer;
    for (size_t i = 0; i < file.GetCommentsCount(); ++i) {
        std::string_view comment = file.GetComment(i);
        // A line of a comment that runs on was kept with its own line end.
        if (EndsWith(comment, "\r\n")) {
            // Shortens only the view; the stored comment stays as it is. Without this the line
            // would get a second line end.
            comment.remove_suffix(2);
        }
        AppendLdfLine(out, comment);
        for (size_t c = 0; c < comment.size(); ++c) {
            lexer.Advance(comment[c], c + 1 < comment.size() ? comment[c + 1] : '\r');
        }
        // The line end is fed as well. The lexer lives outside the loop, so a block comment opened
        // in one stored line is still open in the next.
        lexer.Advance('\r', '\n');
        lexer.Advance('\n', '\0');
    }
    if (lexer.GetState() == SourceLexer::BlockCommentState) {
        AppendLdfLine(out, "*/");
    }
}

void WriteLdfDescriptionFileHeader(const NetConfigLdfFile&, std::string& out)
{
    AppendLdfLine(out, "LIN_description_file ;");
}

void WriteLdfProtocolVersion(const NetConfigLdfFile& file, std::string& out)
{
    AppendLdfLine(out, std::string("LIN_protocol_version = \"") + file.GetProtocolVersion() + "\";");
}

void WriteLdfLanguageVersion(const NetConfigLdfFile& file, std::string& out)
{
    AppendLdfLine(out, std::string("LIN_language_version = \"") + file.GetLanguageVersion() + "\";");
}

void WriteLdfFileRevision(const NetConfigLdfFile& file, std::string& out)
{
    const std::string_view revision = file.GetFileRevision();
    if (!revision.empty()) {
        AppendLdfLine(out, "LDF_file_revision = \"" + std::string(revision) + "\";");
    }
}

void WriteLdfSpeed(const NetConfigLdfFile& file, std::string& out)
{
    // A speed of 19.2 gives "LIN_speed = 19.2 kbps;".
    AppendLdfLine(out, "LIN_speed = " + FormatLdfNumber(file.GetSpeed()) + " kbps;");
}

void WriteLdfChannelName(const NetConfigLdfFile& file, std::string& out)
{
    const std::string_view name = file.GetChannelName();
    if (!name.empty()) {
        AppendLdfLine(out, "Channel_name = \"" + std::string(name) + "\";");
    }
}

void WriteLdfByteOrder(const NetConfigLdfFile& file, std::string& out)
{
    // The statement has no value: its presence alone says big-endian, so it must be left out
    // otherwise.
    if (file.HasBigEndianSignals()) {
        AppendLdfLine(out, "LIN_sig_byte_order_big_endian;");
    }
}

std::string WriteLdfText(const NetConfigLdfFile& file)
{
    std::string out;
    // Must leave no block comment open, or the header and all that follows would be read as part
    // of it.
    WriteLdfComments(file, out);
    WriteLdfDescriptionFileHeader(file, out);
    WriteLdfProtocolVersion(file, out);
    WriteLdfLanguageVersion(file, out);
    WriteLdfFileRevision(file, out);
    WriteLdfSpeed(file, out);
    WriteLdfChannelName(file, out);
    WriteLdfByteOrder(file, out);
    // From here on names are written before they are used: the signal reader looks up nodes and
    // the group reader looks up signals, so Nodes must come before Signals, and Signals before
    // Signal_groups.
    WriteLdfNodes(file, out);
    WriteLdfComposite(file, out);
    WriteLdfDiagnosticAddresses(file, out);
    WriteLdfSignals(file, out);
    WriteLdfDiagnosticSignals(file, out);
    WriteLdfFrames(file, out);
    WriteLdfSporadicFrames(file, out);
    WriteLdfEventTriggeredFrames(file, out);
    WriteLdfDiagnosticFrames(file, out);
    WriteLdfNodeAttributes(file, out);
    WriteLdfScheduleTables(file, out);
    WriteLdfSignalGroups(file, out);
    WriteLdfSignalEncodingTypes(file, out);
    WriteLdfSignalRepresentation(file, out);
    return out;
}

void WriteLdfFile(const NetConfigLdfFile& file, TextFile& textFile)
{
    // The whole text is built in memory first and handed over in a single Write.
    textFile.Write(WriteLdfText(file));
}
