// Every DBC file of the shared corpus loads, and what a plain count of its
// statements finds is in the model. One test case per file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DbcCorpus.h"
#include "dbc/DbcAttribute.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"

namespace {

// Splits on whitespace and knows nothing of quotes, so a quoted text with blanks becomes several
// words. No word is ever empty, which lets callers read the first character without a check.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

std::string Trimmed(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t\r\n");
    const size_t last = line.find_last_not_of(" \t\r\n");
    // A blank line finds no first character, and substr would throw on npos, so it gives an empty
    // string here. For " SG_ S" followed by a carriage return, first is 1 and last is 5, which
    // keeps the five characters "SG_ S".
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// Reduces a name as a statement writes it to the bare name: quotes go wherever they stand, then
// closing colons and semicolons, so Ev1: gives Ev1.
std::string Unquoted(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    while (!text.empty() && (text.back() == ';' || text.back() == ':')) {
        text.pop_back();
    }
    return text;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The object a CM_ or VAL_ statement names, as words.
std::string TargetKey(const std::string& statement)
{
    const std::vector<std::string> words = Words(statement);
    if (StartsWith(statement, "CM_")) {
        // The SG prefix keeps this key apart from the one a VAL_ statement gives for the same
        // signal: CM_ SG_ 100 Gone becomes SG 100 Gone, while VAL_ 100 Gone becomes 100 Gone. An
        // unresolved comment thus does not discount value descriptions.
        if (words.size() >= 4 && words[1] == "SG_") {
            return "SG " + words[2] + " " + words[3];
        }
        if (words.size() >= 3 && (words[1] == "BO_" || words[1] == "BU_" || words[1] == "EV_")) {
            return words[1] + " " + words[2];
        }
        // Comments without an object keyword share one key, in step with the single comment text
        // the file object has.
        return "network";
    }
    // A digit after VAL_ means a message identifier and a signal name follow; otherwise the word
    // is an environment variable. The cast keeps isdigit defined for bytes above 127.
    if (words.size() >= 3 && std::isdigit(static_cast<unsigned char>(words[1][0]))) {
        return words[1] + " " + words[2];
    }
    return words.size() >= 2 ? words[1] : std::string();
}

// Messages, signals and attribute statements are counted per statement, repeats included. The map
// and the sets hold a target or name once, as the test counts an object's comment or value list
// once.
struct PlainCounts {
    size_t messages = 0;
    size_t signals = 0;
    size_t attributeStatements = 0;
    std::map<std::string, bool> commentTexts;  // target -> its last comment is not empty
    std::set<std::string> valueTargets;        // targets of VAL_ statements with pairs
    std::set<std::string> nodes;
    std::set<std::string> definitions;
    std::set<std::string> signalNames;
    std::set<std::string> variables;
    std::set<uint64_t> messageIds;
};

// Recognises a statement by how its trimmed line starts, independent of the reader under test, so
// the two can disagree. The blank in prefixes such as BO_ and BA_ matters: without it BO_TX_BU_
// and BA_DEF_ lines would be counted as well.
PlainCounts CountStatements(const std::string& path)
{
    PlainCounts counts;
    std::ifstream in(path, std::ios::binary);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = Trimmed(raw);
        const std::vector<std::string> words = Words(line);
        if (StartsWith(line, "BO_ ")) {
            ++counts.messages;
            if (words.size() > 1) {
                // Base 0 takes hexadecimal as well as decimal, so 0x64 and 100 enter the set as
                // one identifier.
                counts.messageIds.insert(std::stoull(words[1], nullptr, 0));
            }
        } else if (StartsWith(line, "SG_ ")) {
            ++counts.signals;
            if (words.size() > 1) {
                counts.signalNames.insert(words[1]);
            }
        } else if (StartsWith(line, "BA_ ")) {
            ++counts.attributeStatements;
        } else if (StartsWith(line, "CM_ ") || StartsWith(line, "CM_\"")) {
            const size_t quote = line.find('"');
            // Assignment lets a later comment on the same target replace an earlier one. The npos
            // check comes first because compare throws past the end of the line. An opening quote
            // followed directly by another means an empty text.
            counts.commentTexts[TargetKey(line)] = quote != std::string::npos && line.compare(quote, 2, "\"\"") != 0;
        } else if (StartsWith(line, "VAL_ ")) {
            if (line.find('"') != std::string::npos) {
                counts.valueTargets.insert(TargetKey(line));
            }
        } else if (StartsWith(line, "BU_:") || StartsWith(line, "BU_ :")) {
            const std::vector<std::string> names = Words(line.substr(line.find(':') + 1));
            counts.nodes.insert(names.begin(), names.end());
        } else if (StartsWith(line, "BA_DEF_ ") || StartsWith(line, "BA_DEF_REL_ ")) {
            for (size_t i = 1; i < words.size(); ++i) {
                // An object keyword may stand before the name, as in BA_DEF_ BO_ "Name" INT 0 9,
                // so the first quoted word is taken. The loop stops there because quoted words
                // after it can be enumeration values.
                if (words[i].front() == '"') {
                    counts.definitions.insert(Unquoted(words[i]));
                    break;
                }
            }
        } else if (StartsWith(line, "EV_ ") && words.size() > 1) {
            counts.variables.insert(Unquoted(words[1]));
        }
    }
    return counts;
}

// The statements of the "Missing ..." lines of the log, each with its message.
std::vector<std::pair<std::string, std::string>> MissingReports(const std::string& log)
{
    std::vector<std::pair<std::string, std::string>> reports;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (!StartsWith(line, "Missing ")) {
            continue;
        }
        const size_t reference = line.find("Line(");
        const size_t close = line.find(") ", reference);
        if (reference == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::string statement = line.substr(close + 2);
        if (!statement.empty() && statement.back() == '.') {
            statement.pop_back();
        }
        // The first part keeps the blank before Line(, which NameAfter strips. The statement has
        // lost one closing full stop and nothing else.
        reports.emplace_back(line.substr(0, reference), statement);
    }
    return reports;
}

std::string NameAfter(const std::string& report, const char* what)
{
    std::string name = report.substr(std::string(what).size());
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) {
        name.pop_back();
    }
    return name;
}

// Inherits the skip on an empty path, so the body below does not try to load a file when the
// corpus is absent.
class DbcCorpusTest : public dbctest::DbcCorpusFileTest {};

TEST_P(DbcCorpusTest, LoadsWithEveryStatementInTheModel)
{
    const std::string& path = GetParam();
    NetConfigDbcFile file;
    ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
    const DbcLoadStatus status = file.GetStatus();
    ASSERT_TRUE(status == DbcLoadStatus::Loaded || status == DbcLoadStatus::UnresolvedReference)
        << static_cast<int>(status) << "\n" << file.GetLog();

    const PlainCounts counts = CountStatements(path);
    const std::vector<std::pair<std::string, std::string>> missing = MissingReports(file.GetLog());
    EXPECT_EQ(status == DbcLoadStatus::UnresolvedReference, !missing.empty()) << file.GetLog();

    // Status 2 only where the file really names something it does not define.
    std::set<std::string> unresolvedTargets;
    size_t unresolvedAttributes = 0;
    for (const auto& [report, statement] : missing) {
        if (StartsWith(report, "Missing node definition: ")) {
            EXPECT_EQ(counts.nodes.count(NameAfter(report, "Missing node definition: ")), 0u) << report;
        } else if (StartsWith(report, "Missing attribute definition: ")) {
            EXPECT_EQ(counts.definitions.count(NameAfter(report, "Missing attribute definition: ")), 0u) << report;
        } else if (StartsWith(report, "Missing message definition: ")) {
            const std::string id = NameAfter(report, "Missing message definition: ");
            EXPECT_EQ(counts.messageIds.count(std::stoull(id, nullptr, 0)), 0u) << report;
        } else if (StartsWith(report, "Missing environment variable definition: ")) {
            EXPECT_EQ(counts.variables.count(NameAfter(report, "Missing environment variable definition: ")), 0u)
                << report;
        }
        // What the loader could not place is set aside here and taken off the plain counts below.
        // Attributes go by number of reports, comments and value descriptions by target, since a
        // target repeated in the file counts once.
        if (StartsWith(statement, "BA_ ")) {
            ++unresolvedAttributes;
        } else if (StartsWith(statement, "CM_") || StartsWith(statement, "VAL_ ")) {
            unresolvedTargets.insert(TargetKey(statement));
        }
    }

    size_t comments = file.GetCommentText().empty() ? 0 : 1;
    size_t attributes = 0;
    size_t valueDescriptions = 0;
    // Relation values also sit in these lists but come from BA_REL_ statements, which the plain
    // count leaves out, so they are left out here too.
    auto ownAttributes = [](const auto& list) {
        return static_cast<size_t>(std::count_if(list.begin(), list.end(),
                                                 [](const DbcAttribute* a) { return !a->IsRelationValue(); }));
    };
    attributes += ownAttributes(file.GetNetworkAttributeList());
    for (const DbcNode* node : file.GetNodeList()) {
        comments += node->GetCommentText().empty() ? 0 : 1;
        attributes += ownAttributes(node->GetAttributeList());
    }
    for (const DbcMessage* message : file.GetMessageList()) {
        comments += message->GetCommentText().empty() ? 0 : 1;
        attributes += ownAttributes(message->GetAttributeList());
        for (const DbcSignal* signal : message->GetSignalList()) {
            comments += signal->GetCommentText().empty() ? 0 : 1;
            attributes += ownAttributes(signal->GetAttributeList());
            valueDescriptions += signal->IsValueDescriptionsEmpty() ? 0 : 1;
        }
    }
    for (const DbcEnvironmentVariable* variable : file.GetEnvironmentVariableList()) {
        comments += variable->GetCommentText().empty() ? 0 : 1;
        attributes += ownAttributes(variable->GetAttributeList());
        valueDescriptions += variable->IsValueDescriptionsEmpty() ? 0 : 1;
    }

    size_t expectedComments = 0;
    for (const auto& [target, notEmpty] : counts.commentTexts) {
        expectedComments += notEmpty && unresolvedTargets.count(target) == 0 ? 1 : 0;
    }
    size_t expectedValueDescriptions = 0;
    for (const std::string& target : counts.valueTargets) {
        expectedValueDescriptions += unresolvedTargets.count(target) == 0 ? 1 : 0;
    }
    EXPECT_EQ(file.GetMessagesCount(), counts.messages);
    EXPECT_EQ(file.GetSignalsCount(), counts.signals);
    EXPECT_EQ(comments, expectedComments);
    EXPECT_EQ(attributes, counts.attributeStatements - unresolvedAttributes);
    EXPECT_EQ(valueDescriptions, expectedValueDescriptions);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcCorpusTest, testing::ValuesIn(dbctest::CorpusDbcFiles()),
                         dbctest::CorpusCaseName);

} // namespace
