// The driver of the LDF writer: the header statements, the section order and
// the number formats shared by the section writers.
#include "ldf/text/LdfWriter.h"

#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfWriterLines.h"
#include "util/TextFile.h"

#include <charconv>
#include <cmath>

std::string FormatHex(uint32_t value, unsigned digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (unsigned i = digits; i > 0; --i) {
        const unsigned shift = 4 * (i - 1);
        text += shift < 32 ? kDigits[(value >> shift) & 0xF] : '0';
    }
    return text;
}

std::string FormatDoubleTrimmed(double value)
{
    // "%f" would follow the process locale; six fixed digits are the same text.
    char buffer[512];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
    while (text.size() > 1 && text.back() == '0') {
        text.pop_back();
    }
    if (text.size() > 1 && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string FormatLdfNumber(double value)
{
    std::string text = FormatDoubleTrimmed(value);
    if (!std::isfinite(value)) {
        return text;
    }
    double readBack = 0.0;
    if (ParseLdfDouble(text, readBack) && readBack == value) {
        return text;
    }
    char buffer[512];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : text;
}

void WriteLdfComments(const NetConfigLdfFile& file, std::string& out)
{
    for (size_t i = 0; i < file.GetCommentsCount(); ++i) {
        AppendLdfLine(out, file.GetComment(i));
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
    if (file.HasBigEndianSignals()) {
        AppendLdfLine(out, "LIN_sig_byte_order_big_endian;");
    }
}

std::string WriteLdfText(const NetConfigLdfFile& file)
{
    std::string out;
    WriteLdfComments(file, out);
    WriteLdfDescriptionFileHeader(file, out);
    WriteLdfProtocolVersion(file, out);
    WriteLdfLanguageVersion(file, out);
    WriteLdfFileRevision(file, out);
    WriteLdfSpeed(file, out);
    WriteLdfChannelName(file, out);
    WriteLdfByteOrder(file, out);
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
    textFile.Write(WriteLdfText(file));
}
