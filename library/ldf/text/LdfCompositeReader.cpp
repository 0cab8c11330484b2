// The composite section: configurations of composite nodes and the logical
// nodes each stands for, one item per line:
//   composite {
//     configuration NAME {
//       COMPOSITE_NODE {
//         LOGICAL_NODE, LOGICAL_NODE
//       }
//     }
//   }
#include "ldf/LdfConfiguration.h"
#include "ldf/LdfNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

namespace {

// Builds the configurations of composite nodes from nested blocks. ReadLdfComposite walks the
// section and adds a configuration to the file for each well-formed header, ReadConfiguration
// fills it with groups, and ReadLogicalNodes fills a group with nodes. All three share one line
// buffer and one LdfLineReader, so each must consume its closing brace line before the caller
// reads on. Nodes are looked up by name, so they have to be in the file beforehand.
constexpr std::string_view kConfigurationSeparators = " \t{\r\n";
constexpr std::string_view kLogicalNodeSeparators = " ,;{\t\r\n";

// Reads the logical-node lines of a group, untrimmed, up to the line that
// holds "}" or the end of the file.
void ReadLogicalNodes(NetConfigLdfFile& file, CompositeNodeGroup& group, std::string& line, LdfLineReader& lines)
{
    std::string code;
    StringList pieces;
    while (lines.ReadLine(line, code, false) && code.find('}') == std::string::npos) {
        SplitByChars(code, kLogicalNodeSeparators, pieces);
        if (pieces.empty()) {
            file.AppendLog("WARNING. Missing right parenthesis in line " + std::to_string(lines.GetLineNumber()) +
                ".\r\n");
            continue;
        }
        // The lines of an undefined composite node are still consumed, so that its closing brace
        // ends this loop and not the configuration around it.
        if (group.GetCompositeNodeObject() == nullptr) {
            continue;
        }
        for (const std::string& name : pieces) {
            group.AddLogicalNode(file.LookupNode(name));
        }
    }
}

// Reads the composite-node groups of a configuration up to the line that
// holds "}" or the end of the file; false when a group line was malformed.
bool ReadConfiguration(NetConfigLdfFile& file, LdfConfiguration& configuration, std::string& line,
    LdfLineReader& lines)
{
    bool result = true;
    std::string code;
    StringList pieces;
    while (lines.ReadLine(line, code) && code.find('}') == std::string::npos) {
        SplitByChars(code, kConfigurationSeparators, pieces);
        if (pieces.empty()) {
            continue;
        }
        // A header such as "NODE {" leaves one piece. Two names set the result to false for good,
        // while the loop goes on to the end of the configuration.
        if (pieces.size() != 1) {
            result = RefuseLdfSection(file, LdfReadError::Composite, "Malformed composite section. Line(", lines,
                line);
            continue;
        }
        auto group = std::make_unique<CompositeNodeGroup>(file.LookupNode(pieces[0]));
        if (group->GetCompositeNodeObject() == nullptr) {
            LogLdfLine(file, "Missing composite node definition: " + LogQuote(pieces[0]) + ". Line(", lines, line);
        }
        ReadLogicalNodes(file, *group, line, lines);
        configuration.AddCompositeNodeGroup(std::move(group));
    }
    return result;
}

} // namespace

bool ReadLdfComposite(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    // Compares the nine letters of the keyword; a shorter line simply differs.
    if (line.compare(0, 9, "composite") != 0) {
        return RefuseLdfSection(file, LdfReadError::Composite, "Check composite section. Line(", lines, line);
    }
    WarnLdfKeywordLineEntries(file, "composite", lines, line);
    // A section closed on its keyword line has no configurations to read.
    if (!line.empty() && line.back() == '}') {
        return true;
    }
    std::string statement;
    if (!lines.ReadLine(line, statement)) {
        return false;
    }
    if (!statement.empty() && statement[0] == '}') {
        return true;
    }
    StringList pieces;
    for (;;) {
        // The line and statement were already fetched, before the loop or at its end, and are the
        // starting point here.
        if (!ReadLdfStatement(line, statement, lines)) {
            return false;
        }
        SplitByChars(statement, kConfigurationSeparators, pieces);
        if (!pieces.empty()) {
            if (pieces.size() != 2 || pieces[0] != "configuration") {
                return RefuseLdfSection(file, LdfReadError::Composite, "Malformed composite section. Line(", lines,
                    line);
            }
            // The file takes the configuration before its groups are read, so a malformed one
            // stays there with the groups read so far.
            LdfConfiguration* configuration =
                file.AddConfiguration(std::make_unique<LdfConfiguration>(std::move(pieces[1])));
            if (!ReadConfiguration(file, *configuration, line, lines)) {
                return false;
            }
        }
        if (!lines.ReadLine(line, statement)) {
            // The end of the file before the section's closing brace is a failure, though the
            // nested readers merely stop at it.
            return false;
        }
        if (!statement.empty() && statement[0] == '}') {
            return true;
        }
    }
}
