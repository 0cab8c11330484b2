// DBC files in the conformance suite of the network file formats. The
// truncation sweep also checks that a statement cut short gives the status of
// its own statement kind.
#include "support/NetFileConformance.h"

#include "dbc/DbcFileFormat.h"
#include "dbc/DbcModelCompare.h"
#include "dbc/NetConfigDbcFile.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// One statement of the fixture: its text, the length of the keyword that
// sends it to its reader, counted in the trimmed line (a cut before its end
// leaves a word no reader takes), and the status its reader gives the
// statement when the cut leaves it malformed.
struct FixtureStatement {
    std::string_view text;
    size_t keywordLength;
    DbcLoadStatus malformed;
};

// Every statement kind the reader reads, each once; every name refers back,
// so each statement boundary loads completely. The indented lines after NS_
// continue its list: a cut inside one leaves a shorter symbol.
constexpr FixtureStatement kStatements[] = {
    {"VERSION \"1.0\"\n", 7, DbcLoadStatus::BadVersion},
    {"\n", 0, DbcLoadStatus::Loaded},
    {"NS_ :\n", 3, DbcLoadStatus::BadNewSymbols},
    {"\tCM_\n", 0, DbcLoadStatus::BadNewSymbols},
    {"\tBA_\n", 0, DbcLoadStatus::BadNewSymbols},
    {"\n", 0, DbcLoadStatus::Loaded},
    {"BS_: 500 : 1,2\n", 3, DbcLoadStatus::BadBitTiming},
    {"\n", 0, DbcLoadStatus::Loaded},
    {"BU_: A B\n", 4, DbcLoadStatus::BadNodes},
    {"VAL_TABLE_ T 0 \"Off\" 1 \"On\" ;\n", 10, DbcLoadStatus::BadValueTable},
    {"BO_ 100 M: 8 A\n", 4, DbcLoadStatus::BadMessage},
    {" SG_ Mux M : 0|4@1+ (1,0) [0|15] \"\" B\n", 4, DbcLoadStatus::BadSignal},
    {" SG_ S m1 : 8|8@0- (0.5,-1E-05) [-64|63.5] \"u:v\" A,B\n", 4, DbcLoadStatus::BadSignal},
    {"BO_TX_BU_ 100 : A,B;\n", 10, DbcLoadStatus::BadMessageTransmitters},
    {"EV_ V: 0 [0|10] \"\" 1 2 DUMMY_NODE_VECTOR0 A;\n", 4, DbcLoadStatus::BadEnvironmentVariable},
    {"ENVVAR_DATA_ V: 4;\n", 13, DbcLoadStatus::BadEnvironmentVariableData},
    {"CM_ \"net\";\n", 3, DbcLoadStatus::BadComment},
    {"CM_ SG_ 100 S \"two\r\nlines \\\"q\\\"\";\n", 3, DbcLoadStatus::BadComment},
    {"BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 100;\n", 8, DbcLoadStatus::BadAttributeDefinition},
    {"BA_DEF_REL_ BU_SG_REL_ \"R\" INT 0 1;\n", 12, DbcLoadStatus::BadRelationAttributeDefinition},
    {"BA_DEF_DEF_ \"GenMsgCycleTime\" 10;\n", 12, DbcLoadStatus::BadAttributeDefault},
    {"BA_DEF_DEF_REL_ \"R\" 0;\n", 16, DbcLoadStatus::BadRelationAttributeDefault},
    {"BA_ \"GenMsgCycleTime\" BO_ 100 20;\n", 4, DbcLoadStatus::BadAttribute},
    {"BA_REL_ \"R\" BU_SG_REL_ B SG_ 100 S 1;\n", 8, DbcLoadStatus::BadRelationAttribute},
    {"VAL_ 100 S 1 \"one\" 2 \"two\";\n", 5, DbcLoadStatus::BadValueDescriptions},
    {"SIG_VALTYPE_ 100 S : 1;\n", 13, DbcLoadStatus::BadSignalValueType},
    {"SIG_GROUP_ 100 G 1 : Mux S;\n", 11, DbcLoadStatus::BadSignalGroup},
};

std::string FixtureText()
{
    std::string text;
    for (const FixtureStatement& statement : kStatements) {
        text += statement.text;
    }
    return text;
}

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The statuses a load of the prefix may end with: a cut between statements
// reads completely; a cut inside a keyword leaves a word no reader takes; any
// other cut gives the status of the statement's kind, or reads the statement
// as far as it goes (possibly naming something the file does not hold).
std::string CheckStatus(DbcLoadStatus status, size_t length)
{
    size_t start = 0;
    for (const FixtureStatement& statement : kStatements) {
        const size_t end = start + statement.text.size();
        if (length > start && length < end) {
            // The reader sees the statement trimmed.
            const std::string whole = Trimmed(statement.text.substr(0, length - start));
            if (whole.empty()) {
                return status == DbcLoadStatus::Loaded ? "" : "a blank cut must read completely";
            }
            if (whole.size() < statement.keywordLength) {
                return status == DbcLoadStatus::UndefinedTag ? "" : "a cut keyword must give UndefinedTag";
            }
            const bool allowed = status == statement.malformed || status == DbcLoadStatus::Loaded ||
                                 status == DbcLoadStatus::UnresolvedReference;
            return allowed ? "" : "a cut statement must give the status of its kind (" +
                                      std::to_string(static_cast<uint32_t>(statement.malformed)) + ")";
        }
        start = end;
    }
    return status == DbcLoadStatus::Loaded ? "" : "a cut between statements must read completely";
}

struct DbcConformance {
    using File = NetConfigDbcFile;
    static constexpr NetLoadResult kMissingFileResult = NetLoadResult::FileNotOpened;
    static constexpr NetLoadResult kEmptyFileResult = NetLoadResult::Ok;
    static constexpr NetFileChecks kChecks = NetFileChecks::All;

    static NetFileFormat Format() { return DbcFileFormat(); }
    static NetLoadResult LoadInto(NetConfig& config, const char* path) { return config.LoadDbc(path); }
    static std::string Fixture() { return FixtureText(); }

    static std::string Differences(const File& expected, const File& actual, NetFileTrip trip)
    {
        return dbctest::DbcModelDifferences(expected, actual,
                                            trip == NetFileTrip::FileText ? dbctest::DbcTrip::DbcText
                                                                          : dbctest::DbcTrip::Exact);
    }

    static void CheckPrefix(File& file, bool loaded, const std::string& prefix)
    {
        const DbcLoadStatus status = file.GetStatus();
        EXPECT_EQ(loaded, status == DbcLoadStatus::Loaded || status == DbcLoadStatus::UnresolvedReference)
            << file.GetLog();
        EXPECT_EQ(CheckStatus(status, prefix.size()), "")
            << "status " << static_cast<uint32_t>(status) << "\n"
            << file.GetLog();
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Dbc, NetFileConformance, ::testing::Types<DbcConformance>);

TEST(DbcConformanceFixture, EveryStatementKindStandsOnceAndTheWholeReads)
{
    NetConfigDbcFile file;
    ASSERT_TRUE(file.LoadText(FixtureText())) << file.GetLog();
    EXPECT_EQ(file.GetStatus(), DbcLoadStatus::Loaded);
    EXPECT_EQ(file.GetMessagesCount(), 1u);
    EXPECT_EQ(file.GetSignalsCount(), 2u);
    EXPECT_EQ(file.GetNodesCount(), 2u);
    // Each reader's status stands once in the table.
    for (uint32_t code = static_cast<uint32_t>(DbcLoadStatus::BadVersion);
         code <= static_cast<uint32_t>(DbcLoadStatus::BadSignalGroup); ++code) {
        bool found = false;
        for (const FixtureStatement& statement : kStatements) {
            found = found || static_cast<uint32_t>(statement.malformed) == code;
        }
        EXPECT_TRUE(found) << "no statement of the kind with status " << code;
    }
}

TEST(DbcConformanceFixture, ACutStatementGivesTheStatusOfItsKind)
{
    struct Case {
        const char* name;
        std::string text;
        DbcLoadStatus status;
    };
    const std::string message = "BU_: A\nBO_ 100 M: 8 A\n SG_ S : 8|8@1+ (1,0) [0|1] \"\" A\n";
    const Case cases[] = {
        {"message without its size", "BU_: A\nBO_ 100 M:", DbcLoadStatus::BadMessage},
        {"signal cut in its layout", "BU_: A\nBO_ 100 M: 8 A\n SG_ S : 8|8@", DbcLoadStatus::BadSignal},
        {"transmitters without names", "BU_: A\nBO_ 100 M: 8 A\nBO_TX_BU_ 100 :",
         DbcLoadStatus::BadMessageTransmitters},
        {"variable cut in its range", "EV_ V: 0 [0|1", DbcLoadStatus::BadEnvironmentVariable},
        {"variable data without its size", "ENVVAR_DATA_ V", DbcLoadStatus::BadEnvironmentVariableData},
        {"comment cut in its text", "CM_ \"net", DbcLoadStatus::BadComment},
        {"default cut in its name", "BA_DEF_DEF_ \"X", DbcLoadStatus::BadAttributeDefault},
        {"relation default cut in its name", "BA_DEF_DEF_REL_ \"R", DbcLoadStatus::BadRelationAttributeDefault},
        {"value cut in its name", "BA_ \"X", DbcLoadStatus::BadAttribute},
        {"relation value cut in its name", "BA_REL_ \"R", DbcLoadStatus::BadRelationAttribute},
        {"value type without its code", message + "SIG_VALTYPE_ 100 S :", DbcLoadStatus::BadSignalValueType},
        {"signal group without members", message + "SIG_GROUP_ 100 G", DbcLoadStatus::BadSignalGroup},
        {"keyword cut short", "BU_: A\nBO_TX", DbcLoadStatus::UndefinedTag},
    };
    for (const Case& c : cases) {
        NetConfigDbcFile file;
        file.LoadText(c.text);
        EXPECT_EQ(file.GetStatus(), c.status) << c.name << "\n" << file.GetLog();
    }
}

} // namespace
