// The Nodes section: the master node with its timing and the slave nodes.
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/TextUtil.h"

#include <algorithm>

namespace {

constexpr std::string_view kNodesSeparators = " ,:;{\t\r\n";

// True when the last piece of a statement is a percentage: the unit "%"
// on its own or glued to its number ("40%").
bool EndsWithPercent(const StringList& pieces)
{
    return !pieces.empty() && !pieces.back().empty() && pieces.back().back() == '%';
}

// Reads "Master: name, time base, jitter[, bit length][, tolerant]" from
// pieces without unit tokens (4 to 6 of them); false when the time base or
// the jitter is no number, the master then added all the same. Of five
// pieces the last is the tolerant value when it is given in percent, else
// the bit length.
bool ReadMaster(NetConfigLdfFile& file, const StringList& pieces, bool percentLast)
{
    auto master = std::make_unique<LdfMasterNode>(pieces[1]);
    double timeBase = 0.0;
    double jitter = 0.0;
    const bool timeBaseRead = ParseLdfDouble(pieces[2], timeBase);
    const bool jitterRead = ParseLdfDouble(pieces[3], jitter);
    master->SetTimeBase(timeBase);
    master->SetJitter(jitter);
    if (pieces.size() == 5 && percentLast) {
        master->SetTolerant(static_cast<uint8_t>(ParseLdfUnsigned(pieces[4])));
    } else if (pieces.size() >= 5) {
        master->SetBitLength(ParseLdfUnsigned(pieces[4]));
    }
    if (pieces.size() == 6) {
        master->SetTolerant(static_cast<uint8_t>(ParseLdfUnsigned(pieces[5])));
    }
    file.AddNode(std::move(master));
    return timeBaseRead && jitterRead;
}

// Removes a "}" that closes the section at the end of a statement holding
// entries ("Slaves: A, B; }"); true when there was one.
bool TakeClosingBrace(std::string& statement)
{
    Trim(statement);
    if (statement.size() < 2 || statement.back() != '}') {
        return false;
    }
    statement.pop_back();
    return true;
}

} // namespace

bool IsLdfUnitToken(std::string_view token)
{
    return token == "ms" || token == "bits" || token == "%";
}

void RemoveLdfUnitTokens(std::vector<std::string>& tokens)
{
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(), [](const std::string& token) {
        return IsLdfUnitToken(token);
    }), tokens.end());
}

bool ReadLdfNodes(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    if (line.compare(0, 5, "Nodes") != 0) {
        return RefuseLdfSection(file, LdfReadError::Nodes, "Check Nodes section Line(", lines, line);
    }
    WarnLdfKeywordLineEntries(file, "Nodes", lines, line);
    if (!line.empty() && line.back() == '}') {
        return true;
    }
    std::string statement;
    if (!lines.ReadLine(line, statement)) {
        return false;
    }
    // A section closed before any entry has no master: its "}" is read as an
    // entry and refused with its line.
    StringList pieces;
    for (;;) {
        if (!ReadLdfStatement(line, statement, lines)) {
            return false;
        }
        const bool closes = TakeClosingBrace(statement);
        SplitByChars(statement, kNodesSeparators, pieces);
        const bool percentLast = EndsWithPercent(pieces);
        RemoveLdfUnitTokens(pieces);
        if (pieces.empty()) {
            // Nothing to read.
        } else if (pieces[0] == "Master" && pieces.size() >= 4 && pieces.size() <= 6) {
            if (!ReadMaster(file, pieces, percentLast)) {
                return RefuseLdfSection(file, LdfReadError::Nodes, "Malformed time base or jitter Line(", lines,
                    line);
            }
        } else if (pieces[0] == "Slaves") {
            for (size_t i = 1; i < pieces.size(); ++i) {
                file.AddNode(std::make_unique<LdfSlaveNode>(std::move(pieces[i])));
            }
        } else {
            return RefuseLdfSection(file, LdfReadError::Nodes, "Malformed Nodes section from : Line(", lines, line);
        }
        if (closes) {
            return true;
        }
        if (!lines.ReadLine(line, statement)) {
            return false;
        }
        if (!statement.empty() && statement[0] == '}') {
            return true;
        }
    }
}
