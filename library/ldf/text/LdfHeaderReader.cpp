// The header of an LDF file: its comments and the statements
// LIN_protocol_version, LIN_language_version, LDF_file_revision, LIN_speed
// and Channel_name.
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/TextUtil.h"

namespace {

constexpr std::string_view kVersionSeparators = "\" =\t;\r\n";
constexpr std::string_view kSpeedSeparators = " =\t;\r\n";
constexpr std::string_view kChannelSeparators = " =;\"\r\n";
constexpr std::string_view kNetworkSeparators = "/*: \t\n\r";
constexpr std::string_view kChannelKeyword = "Channel_name";

// True when the rest of a statement gives an empty quoted text: '= "";'
// with any blanks or tabs between its parts.
bool IsEmptyQuotedValue(std::string_view rest)
{
    std::string compact;
    for (const char c : rest) {
        if (c != ' ' && c != '\t') {
            compact += c;
        }
    }
    return compact == "=\"\";" || compact == "=\"\"";
}

// The value piece of a header statement; empty when the statement has none.
std::string ValuePiece(const std::string& line, std::string_view separators)
{
    StringList pieces = SplitByChars(line, separators);
    return pieces.size() >= 2 ? std::move(pieces[1]) : std::string();
}

// A text header statement: the second piece of the statement is stored.
template <void (NetConfigLdfFile::*Store)(std::string)>
bool ReadTextStatement(NetConfigLdfFile& file, std::string& line, const LdfLineReader& lines,
    std::string_view keyword, LdfReadError code, std::string_view refusal)
{
    if (!StartsWith(line, keyword)) {
        return RefuseLdfSection(file, code, refusal, lines, line);
    }
    (file.*Store)(ValuePiece(line, kVersionSeparators));
    return true;
}

} // namespace

bool ReadLdfComment(NetConfigLdfFile& file, std::string_view comment)
{
    file.AddComment(std::string(comment));
    if (comment.find("Network:") != std::string_view::npos) {
        StringList pieces = SplitByChars(comment, kNetworkSeparators);
        if (pieces.size() >= 2) {
            file.SetNetworkName(std::move(pieces[1]));
        }
    }
    return true;
}

bool ReadLdfProtocolVersion(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    return ReadTextStatement<&NetConfigLdfFile::SetProtocolVersion>(file, line, lines, "LIN_protocol_version",
        LdfReadError::ProtocolVersion, "Check LIN_protocol_version. Line(");
}

bool ReadLdfLanguageVersion(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    return ReadTextStatement<&NetConfigLdfFile::SetLanguageVersion>(file, line, lines, "LIN_language_version",
        LdfReadError::LanguageVersion, "Check LIN_language_version. Line(");
}

bool ReadLdfFileRevision(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    return ReadTextStatement<&NetConfigLdfFile::SetFileRevision>(file, line, lines, "LDF_file_revision",
        LdfReadError::FileRevision, "Check LDF_file_revision. Line(");
}

bool ReadLdfSpeed(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    if (!StartsWith(line, "LIN_speed")) {
        return RefuseLdfSection(file, LdfReadError::Speed, "Check LIN_speed. Line(", lines, line);
    }
    double speed = 0.0;
    // A statement without a value piece is a speed that is no number.
    if (!ParseLdfDouble(ValuePiece(line, kSpeedSeparators), speed)) {
        LogLdfLine(file, "Malformed LDF speed. Line(", lines, line);
        file.SetSpeed(0.0);
        return false;
    }
    file.SetSpeed(speed);
    return true;
}

bool ReadLdfChannelName(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    if (!StartsWith(line, kChannelKeyword)) {
        LogLdfLine(file, "No channel_name Line(", lines, line);
        return true;
    }
    StringList pieces = SplitByChars(line, kChannelSeparators);
    if (pieces.size() == 1 && IsEmptyQuotedValue(std::string_view(line).substr(kChannelKeyword.size()))) {
        file.SetChannelName(std::string());
        return true;
    }
    if (pieces.size() != 2) {
        return RefuseLdfSection(file, LdfReadError::ChannelName, "Check Channel_name. Line(", lines, line);
    }
    file.SetChannelName(std::move(pieces[1]));
    return true;
}
