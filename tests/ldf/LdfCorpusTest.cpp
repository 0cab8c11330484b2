// Every LDF file of the corpus, read by the reader and, for comparison, by a
// plain reading of its text in the test: its protocol version, its nodes and
// the entries of its three signal sections with the publishers and
// subscribers of its standard signals.
#include "LdfCorpus.h"

#include "ldf/NetConfigLdfFile.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfNode.h"
#include "quarvel/ILdfSignalGroup.h"
#include "quarvel/ILdfStandardSignal.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using ldftest::SectionBody;
using ldftest::WithoutComments;

// Checks the reader against a second, independent reading of the same text made with regular
// expressions. ReadPlainly extracts the version and node names, while PlainSignals and PlainGroups
// turn section bodies into simple records. The tests build the same records from the loaded
// NetConfigLdfFile and compare the two, order included. Whether a file should load, and how far
// its text counts, comes from ExpectedCorpusLoad and CorpusTextAsRead, which use the table in
// LdfCorpusTableTest.cpp.
struct PlainReading {
    std::string protocolVersion;
    std::vector<std::string> nodes; // the master first, then the slaves
};

// Fields whose text isn't found stay empty, so the comparison then expects the reader to report
// nothing for them as well.
PlainReading ReadPlainly(const std::string& path)
{
    size_t size = 0;
    const auto bytes = ReadFileContents(path, size);
    // Comments go first, so that a version or node list that is commented out can't be matched.
    const std::string code = WithoutComments(std::string(bytes.get(), size));
    PlainReading reading;
    std::smatch match;
    if (std::regex_search(code, match, std::regex("LIN_protocol_version\\s*=\\s*\"([^\"]*)\""))) {
        reading.protocolVersion = match[1];
    }
    // The body runs to the first closing brace, across line breaks, which is enough because the
    // section has no inner braces.
    if (!std::regex_search(code, match, std::regex("\\bNodes\\s*\\{([^}]*)\\}"))) {
        return reading;
    }
    // Copied into a string of its own, because the matches made on it below hold iterators into it
    // and not text.
    const std::string nodes = match[1];
    std::smatch part;
    // Stops at the comma, so "Master: M, 5 ms, 0.1 ms;" gives just M and leaves the timing out.
    if (std::regex_search(nodes, part, std::regex("Master\\s*:\\s*([^,\\s]+)"))) {
        reading.nodes.push_back(part[1]);
    }
    // Takes all up to the semicolon, which is then split at commas and white space: "Slaves: A,
    // B;" adds A and B in that order.
    if (std::regex_search(nodes, part, std::regex("Slaves\\s*:([^;]*);"))) {
        const std::string slaves = part[1];
        const std::regex name("[^,\\s]+");
        for (auto it = std::sregex_iterator(slaves.begin(), slaves.end(), name);
             it != std::sregex_iterator(); ++it) {
            reading.nodes.push_back(it->str());
        }
    }
    return reading;
}

class LdfCorpusTest : public ldftest::LdfCorpusFileTest {};

TEST_P(LdfCorpusTest, ReadsProtocolVersionAndNodes)
{
    const PlainReading expected = ReadPlainly(GetParam());
    NetConfigLdfFile file;
    const bool loaded = file.Load(GetParam().c_str());
    EXPECT_EQ(file.IsLoaded(), loaded);
    // Neither 255 nor 254 is accepted for any corpus file, whatever its row in the table says.
    EXPECT_NE(file.GetErrorCode(), 255);
    EXPECT_NE(file.GetErrorCode(), 254) << file.GetLog();
    EXPECT_STREQ(file.GetProtocolVersion(), expected.protocolVersion.c_str());
    std::vector<std::string> nodes;
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        nodes.emplace_back(file.GetNode(i)->GetName());
    }
    // With a master present, it must be the first node and the slaves must make up all the rest.
    // This is the order in which ReadPlainly collects the names, so the lists can be compared
    // directly.
    if (file.GetMasterNode() != nullptr) {
        EXPECT_EQ(file.GetMasterNodeIndex(), 0);
        EXPECT_EQ(file.GetSlaveNodesCount() + 1, file.GetNodesCount());
    }
    EXPECT_EQ(nodes, expected.nodes);
    bool expectedLoaded = true;
    uint8_t expectedCode = 0;
    // Fails for a file that has no row. The checks below then run against the initial values, a
    // load with code 0.
    EXPECT_TRUE(ldftest::ExpectedCorpusLoad(GetParam(), expectedLoaded, expectedCode));
    EXPECT_EQ(loaded, expectedLoaded) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), expectedCode) << file.GetLog();
}

INSTANTIATE_TEST_SUITE_P(Corpus, LdfCorpusTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

// One signal as written: name, size and initial values; for a standard
// signal also its publisher and subscribers among the file's nodes ("" for a
// publisher that is no node).
struct PlainSignal {
    std::string name;
    unsigned size = 0;
    std::vector<unsigned> values;
    std::string publisher;
    std::vector<std::string> subscribers;

    // Values and subscribers are compared in order, so the same names in another sequence count as
    // a difference.
    bool operator==(const PlainSignal& other) const
    {
        return name == other.name && size == other.size && values == other.values &&
               publisher == other.publisher && subscribers == other.subscribers;
    }
};

// Lets GoogleTest print a signal readably on a mismatch, for example "S:8{3,} A->B,". The arrow
// part is left out when there is neither publisher nor subscriber, as for diagnostic signals.
std::ostream& operator<<(std::ostream& out, const PlainSignal& signal)
{
    out << signal.name << ":" << signal.size << "{";
    for (const unsigned value : signal.values) {
        out << value << ",";
    }
    out << "}";
    if (!signal.publisher.empty() || !signal.subscribers.empty()) {
        out << " " << signal.publisher << "->";
        for (const std::string& subscriber : signal.subscribers) {
            out << subscriber << ",";
        }
    }
    return out;
}

struct PlainGroup {
    std::string name;
    unsigned size = 0;
    std::vector<std::string> members;

    bool operator==(const PlainGroup& other) const
    {
        return name == other.name && size == other.size && members == other.members;
    }
};

std::ostream& operator<<(std::ostream& out, const PlainGroup& group)
{
    out << group.name << ":" << group.size << "{";
    for (const std::string& member : group.members) {
        out << member << ",";
    }
    return out << "}";
}

// Base 0 lets the prefix choose the notation: "16" and "0x10" both give 16, while "010" is octal
// and gives 8. Text that doesn't start with a number gives 0.
unsigned Number(const std::string& text)
{
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 0));
}

// The entries "name: size, value or {values}, publisher, subscriber, ..." of
// a signal section, each ended by ";"; sizes kept in 8 bits and values in
// valueBits bits. The names after the initial value that are among nodes
// give the publisher (the first name) and the subscribers (the others).
std::vector<PlainSignal> PlainSignals(const std::string& body, unsigned valueBits,
    const std::vector<std::string>& nodes = {})
{
    // The third group takes either a whole braced list or a single value. What follows it is left
    // for the publisher and subscribers.
    static const std::regex entry("^\\s*([^\\s:]+)\\s*:\\s*([^,\\s]+)\\s*,\\s*(\\{[^}]*\\}|[^,;\\s]+)");
    static const std::regex number("[^,{}\\s]+");
    static const std::regex name("[^,\\s]+");
    // With the default empty node list this is false for any name, so publisher and subscribers
    // stay empty.
    const auto isNode = [&nodes](const std::string& text) {
        return std::find(nodes.begin(), nodes.end(), text) != nodes.end();
    };
    std::vector<PlainSignal> signals;
    std::smatch match;
    for (const std::string& statement : SplitByChars(body, ";")) {
        // Skips the blank piece that remains after the last semicolon.
        if (TrimmedView(statement).empty()) {
            continue;
        }
        if (!std::regex_search(statement, match, entry)) {
            // A statement that doesn't fit the pattern becomes an entry of its own, so that it
            // shows up as a mismatch with its text instead of vanishing from the expected list.
            signals.push_back({"<unreadable: " + statement + ">", 0, {}, {}, {}});
            continue;
        }
        // Keeps the low 8 bits of the size: a written 300 becomes 44.
        PlainSignal signal{match[1], Number(match[2]) % 256, {}, {}, {}};
        const std::string values = match[3];
        for (auto it = std::sregex_iterator(values.begin(), values.end(), number); it != std::sregex_iterator();
             ++it) {
            // The shift gives the modulus, 65536 for 16 bits and 256 for 8, so 0x1FF in 8 bits
            // becomes 255. valueBits must stay below the width of unsigned.
            signal.values.push_back(Number(it->str()) % (1u << valueBits));
        }
        const std::string rest = match.suffix();
        bool first = true;
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), name); it != std::sregex_iterator(); ++it) {
            // The first name takes the publisher's place even if it is no node. With nodes A and
            // B, the rest ", X, A, B" gives an empty publisher and the subscribers A and B; X must
            // not let A move up.
            if (first) {
                signal.publisher = isNode(it->str()) ? it->str() : "";
                first = false;
            } else if (isNode(it->str())) {
                signal.subscribers.push_back(it->str());
            }
        }
        signals.push_back(signal);
    }
    return signals;
}

// Reads entries such as "G: 16 { A, 0; B, 8; }" into the name G, the size 16 and the members A and
// B. The offset after a member must be there for the pattern to match but is not kept or compared.
std::vector<PlainGroup> PlainGroups(const std::string& body)
{
    static const std::regex group("([^\\s:{}]+)\\s*:\\s*([^\\s{]+)\\s*\\{([^}]*)\\}");
    static const std::regex member("([^,\\s;]+)\\s*,\\s*[^;\\s]+\\s*;");
    std::vector<PlainGroup> groups;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), group); it != std::sregex_iterator(); ++it) {
        PlainGroup plain{(*it)[1], Number((*it)[2]) % 256, {}};
        // The member iterators point into this string, so it has to outlive the inner loop.
        const std::string members = (*it)[3];
        for (auto m = std::sregex_iterator(members.begin(), members.end(), member); m != std::sregex_iterator();
             ++m) {
            plain.members.push_back((*m)[1]);
        }
        groups.push_back(plain);
    }
    return groups;
}

class LdfCorpusSignalsTest : public ldftest::LdfCorpusFileTest {};

TEST_P(LdfCorpusSignalsTest, SignalSectionsAsWritten)
{
    size_t size = 0;
    const auto bytes = ReadFileContents(GetParam(), size);
    ASSERT_NE(bytes, nullptr);
    // The text is cut before comments are removed, since the stop line counts lines of the file as
    // it stands.
    const std::string code = WithoutComments(ldftest::CorpusTextAsRead(GetParam(), std::string(bytes.get(), size)));
    const std::vector<std::string> nodes = ReadPlainly(GetParam()).nodes;
    // Standard signals keep 16 bits per value and are matched against the node names. Diagnostic
    // ones keep 8 bits and get no nodes, as the records built from the reader below have no
    // publisher or subscribers for them.
    std::vector<PlainSignal> standard = PlainSignals(SectionBody(code, "Signals"), 16, nodes);
    std::vector<PlainSignal> diagnostic = PlainSignals(SectionBody(code, "Diagnostic_signals"), 8);
    std::vector<PlainGroup> groups = PlainGroups(SectionBody(code, "Signal_groups"));

    NetConfigLdfFile file;
    // The result of the load is not checked here: the sections are compared as far as they were
    // read, and the other test of this file checks the result.
    file.Load(GetParam().c_str());
    std::vector<PlainSignal> readStandard;
    for (size_t i = 0; i < file.GetStandardSignalsCount(); ++i) {
        const ILdfStandardSignal* signal = file.GetStandardSignal(i);
        PlainSignal plain{signal->GetName(), signal->GetSize(), {}, {}, {}};
        for (size_t v = 0; v < signal->GetInitialValuesCount(); ++v) {
            plain.values.push_back(signal->GetInitialValue(v));
        }
        // A null publisher stays "", the same form PlainSignals gives to a publisher that is no
        // node.
        if (signal->GetPublisher() != nullptr) {
            plain.publisher = signal->GetPublisher()->GetName();
        }
        for (size_t n = 0; n < signal->GetSubscribersCount(); ++n) {
            plain.subscribers.emplace_back(signal->GetSubscriber(n)->GetName());
        }
        readStandard.push_back(plain);
    }
    std::vector<PlainSignal> readDiagnostic;
    for (size_t i = 0; i < file.GetDiagnosticSignalsCount(); ++i) {
        const ILdfDiagnosticSignal* signal = file.GetDiagnosticSignal(i);
        PlainSignal plain{signal->GetName(), signal->GetSize(), {}, {}, {}};
        for (size_t v = 0; v < signal->GetInitialValuesCount(); ++v) {
            plain.values.push_back(signal->GetInitialValue(v));
        }
        readDiagnostic.push_back(plain);
    }
    std::vector<PlainGroup> readGroups;
    for (size_t i = 0; i < file.GetSignalGroupsCount(); ++i) {
        const ILdfSignalGroup* group = file.GetSignalGroup(i);
        PlainGroup plain{group->GetName(), group->GetSize(), {}};
        for (size_t m = 0; m < group->GetSignalsCount(); ++m) {
            plain.members.emplace_back(group->GetSignal(m)->GetName());
        }
        readGroups.push_back(plain);
    }
    // The sizes are compared separately so that a missing or extra signal is reported as a plain
    // number beside the long list output.
    EXPECT_EQ(readStandard.size(), standard.size());
    EXPECT_EQ(readStandard, standard);
    EXPECT_EQ(readDiagnostic.size(), diagnostic.size());
    EXPECT_EQ(readDiagnostic, diagnostic);
    EXPECT_EQ(readGroups, groups);
    // The total must be the sum of the two kinds, with no signal counted twice or left out.
    EXPECT_EQ(file.GetSignalsCount(), readStandard.size() + readDiagnostic.size());
}

INSTANTIATE_TEST_SUITE_P(Corpus, LdfCorpusSignalsTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

} // namespace
