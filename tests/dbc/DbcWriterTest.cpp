// The DBC writer: exact bytes of the file layout, the statement syntax of each
// section, the number formats, the kept statements, and saving.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "dbc/DbcAttribute.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcKeptStatement.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumberFormat.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"

namespace {

using dbctest::DbcModelDifferences;
using dbctest::DbcTrip;
using dbctest::ReadBytes;
using dbctest::TempFolder;

// Splits at CRLF and nothing else, so a bare LF stays inside its entry and makes a line comparison
// fail. Blank lines between two breaks come back as empty strings: "a\r\n\r\nb" gives "a", "" and
// "b".
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // Keeps a last line that has no break behind it. A text that ends in CRLF leaves start equal
    // to its size, so it gets no extra empty entry.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Compares whole lines, so a missing or doubled blank makes it false and a longer line does not
// count: "BS_:" is not found in a text whose line is "BS_:0 : 0 , 0".
bool HasLine(const std::string& text, const std::string& line)
{
    for (const std::string& candidate : LinesOf(text)) {
        if (candidate == line) {
            return true;
        }
    }
    return false;
}

// Loads from memory, so the object has no path afterwards. The outcome of the load is not checked
// here; a test that depends on a full load asks GetStatus, and GetLog for the reason. The caller
// owns the object.
std::unique_ptr<NetConfigDbcFile> Read(const std::string& text)
{
    auto file = std::make_unique<NetConfigDbcFile>();
    file->LoadText(text);
    return file;
}

// A database of every statement kind the writer writes.
const char* const kRichDbc = R"(VERSION "1.0 beta"

NS_ :
	NS_DESC_
	CM_
	BA_DEF_

BS_: 500 : 12,34

BU_: Dash Gateway Engine

VAL_TABLE_ Gear 0 "Park" 1 "Drive" ;
VAL_TABLE_ Empty ;

BO_ 100 Speed: 8 Engine
 SG_ Speed : 0|16@1+ (0.01,0) [0|655.35] "km/h" Dash,Gateway
 SG_ Mode M : 16|2@1+ (1,0) [0|3] "" Dash
 SG_ Temp m2 : 24|8@1- (0.5,-40) [-40|87.5] "degC" Gateway
 SG_ Tiny : 32|8@1+ (1.5E-3,0E-05) [0|1e-05] "" Vector__XXX
 SG_ Wide : 40|8@1+ (0.010,+2) [-0|18446744073709551615] "a:b" Dash

BO_ 2147484648 Ext: 8 Gateway
 SG_ Flag : 7|1@0+ (1,0) [0|1] "" Engine

BO_ 200 Quiet: 0 Vector__XXX

BO_TX_BU_ 100 : Engine,Gateway;

EV_ Volume: 0 [0|100] "%" 5 3 DUMMY_NODE_VECTOR0 Vector__XXX;
EV_ Odd: 3 [0.5|1.25] "" 0.1 4 DUMMY_NODE_VECTOR1 Dash,Engine;

ENVVAR_DATA_ Volume: 8;

CM_ "Network \"main\" comment";
CM_ BU_ Dash "Dashboard";
CM_ BO_ 100 "Vehicle speed";
CM_ SG_ 100 Speed "Line one
  line two

line four";
CM_ SG_ 2147484648 Flag "Flag";
CM_ EV_ Volume "Volume";
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 65535;
BA_DEF_  "DBName" STRING;
BA_DEF_ BU_ "Kind" ENUM "Sensor","Actuator";
BA_DEF_ SG_ "Scale" FLOAT 0 1;
BA_DEF_ EV_ "EvAttr" HEX 0 255;
BA_DEF_REL_ BU_SG_REL_ "RxRel" INT 0 10;
BA_DEF_REL_ BU_BO_REL_ "TxRel" ENUM "No","Yes";
BA_DEF_REL_ BU_EV_REL_ "EvRel" STRING;
BA_DEF_ BO_ "NoDefault" STRING;
BA_DEF_DEF_ "GenMsgCycleTime" 100;
BA_DEF_DEF_ "DBName" "";
BA_DEF_DEF_ "Kind" "Sensor";
BA_DEF_DEF_REL_ "TxRel" "No";
BA_ "DBName" "Power \"train\"";
BA_ "Kind" BU_ Dash 1;
BA_ "Kind" BU_ Engine "Actuator";
BA_ "GenMsgCycleTime" BO_ 100 50;
BA_ "NoDefault" BO_ 2147484648 "two words";
BA_ "Scale" SG_ 100 Speed 0.5;
BA_ "EvAttr" EV_ Volume 16;
BA_REL_ "RxRel" BU_SG_REL_ Dash SG_ 100 Speed 3;
BA_REL_ "TxRel" BU_BO_REL_ Engine 100 "Yes";
BA_REL_ "EvRel" BU_EV_REL_ Dash Volume "rw";
VAL_ 100 Mode 2 "Boost" 0 "Off" 1 "On" ;
VAL_ 100 Temp -1 "Invalid" ;
VAL_ Volume 0 "Mute" 100 "Max" ;
SIG_VALTYPE_ 100 Tiny : 1;
SIG_GROUP_ 100 Group1 1 : Speed Mode;
SG_MUL_VAL_ 100 Temp Mode 2-2;
)";

// ---- Layout -------------------------------------------------------------------

TEST(DbcWriterLayoutTest, EmptyDatabaseBytes)
{
    // Nothing is loaded or set, so this pins down the frame the writer puts out for a model
    // without content: the four leading keywords, then the bare line breaks of the empty sections.
    // The blanks behind "NS_ :" and "BU_:" count too.
    NetConfigDbcFile file;
    EXPECT_EQ(WriteDbcText(file), "VERSION \"\"\r\n\r\n\r\nNS_ : \r\n\r\nBS_:\r\n\r\nBU_: \r\n"
                                  "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(DbcWriterLayoutTest, SectionsInOrderWithTheirBlankLines)
{
    // The input has LF breaks and few blank lines, so the CRLF breaks and the extra blank lines of
    // the result come from the writer. Comparing the whole text catches a section that moves or a
    // blank line that goes missing, which HasLine cannot. Spacing is the writer's own as well: one
    // blank after BA_DEF_DEF_ is read, two are written.
    const auto file = Read("VERSION \"7\"\n\nNS_ :\n\tCM_\n\nBS_:\n\nBU_: A B\n"
                           "BO_ 1 M: 2 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" B\n"
                           "CM_ BO_ 1 \"c\";\nBA_DEF_ BO_ \"T\" INT 0 9;\nBA_DEF_DEF_ \"T\" 3;\n"
                           "BA_ \"T\" BO_ 1 4;\nVAL_ 1 S 0 \"zero\" ;\n");
    EXPECT_EQ(WriteDbcText(*file), "VERSION \"7\"\r\n\r\n\r\n"
                                   "NS_ : \r\n\tCM_\r\n\r\n"
                                   "BS_:\r\n\r\n"
                                   "BU_: A B\r\n\r\n\r\n"
                                   "BO_ 1 M: 2 A\r\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" B\r\n\r\n\r\n"
                                   "\r\n"
                                   "\r\n\r\n"
                                   "CM_ BO_ 1 \"c\";\r\n\r\n\r\n"
                                   "BA_DEF_ BO_ \"T\" INT 0 9;\r\n"
                                   "BA_DEF_DEF_  \"T\" 3;\r\n"
                                   "BA_ \"T\" BO_ 1 4;\r\n"
                                   "VAL_ 1 S 0 \"zero\" ;\r\n\r\n");
}

// ---- Statements ------------------------------------------------------------------

struct LineCase {
    const char* name;
    const char* input; // DBC text read before writing
    const char* line;  // a whole line the output must hold
};

// Where line differs from input, the writer normalizes. BS_ gets its own spacing, a multiplexer
// mark is followed by two blanks, the sender A is put before the transmitter B, and value
// descriptions are sorted by value. Codes outside the known set change: environment variable type
// 3 becomes -1 and SIG_VALTYPE_ 3 becomes 255. An enumeration index of 3 stays a bare number,
// while -1 comes out in quotes.
const LineCase kLineCases[] = {
    {"version with blanks", "VERSION \"1.0 beta\"\n", "VERSION \"1.0 beta\""},
    {"bit timing", "BS_: 500 : 12,34\n", "BS_:500 : 12 , 34"},
    {"bit timing without registers", "BS_: 500 : 0,0\n", "BS_:500 : 0 , 0"},
    {"nodes", "BU_: A B C\n", "BU_: A B C"},
    {"one node", "BU_: A\n", "BU_: A"},
    {"value table", "VAL_TABLE_ Gear 0 \"Park\" 1 \"Drive\" ;\n", "VAL_TABLE_ Gear 0 \"Park\" 1 \"Drive\" ;"},
    {"value table of -1", "VAL_TABLE_ T -1 \"none\" ;\n", "VAL_TABLE_ T -1 \"none\" ;"},
    {"message", "BU_: E\nBO_ 100 M: 8 E\n", "BO_ 100 M: 8 E"},
    {"extended message", "BO_ 2147483940 X: 8 Vector__XXX\n", "BO_ 2147483940 X: 8 Vector__XXX"},
    {"message of an undeclared sender", "BO_ 5 M: 1 Nobody\n", "BO_ 5 M: 1 Nobody"},
    {"signal", "BU_: Dash Gateway\nBO_ 1 M: 8 Vector__XXX\n SG_ Speed : 0|16@1+ (0.01,0) [0|655.35] \"km/h\" Dash,Gateway\n",
     " SG_ Speed : 0|16@1+ (0.01,0) [0|655.35] \"km/h\" Dash,Gateway"},
    {"multiplexer switch", "BO_ 1 M: 8 Vector__XXX\n SG_ Mux M : 0|2@1+ (1,0) [0|3] \"\" Vector__XXX\n",
     " SG_ Mux M  : 0|2@1+ (1,0) [0|3] \"\" Vector__XXX"},
    {"multiplexed signal", "BO_ 1 M: 8 Vector__XXX\n SG_ S m2 : 8|8@0- (1,0) [0|3] \"\" Vector__XXX\n",
     " SG_ S m2  : 8|8@0- (1,0) [0|3] \"\" Vector__XXX"},
    {"extended multiplexing", "BO_ 1 M: 8 Vector__XXX\n SG_ S m1M : 8|8@1+ (1,0) [0|3] \"\" Vector__XXX\n",
     " SG_ S m1M  : 8|8@1+ (1,0) [0|3] \"\" Vector__XXX"},
    {"unit with a quote", "BO_ 1 M: 8 Vector__XXX\n SG_ S : 0|8@1+ (1,0) [0|3] \"in\\\"\" Vector__XXX\n",
     " SG_ S : 0|8@1+ (1,0) [0|3] \"in\\\"\" Vector__XXX"},
    {"transmitters", "BU_: A B\nBO_ 100 M: 8 A\nBO_TX_BU_ 100 : B;\n", "BO_TX_BU_ 100 :A,B;"},
    {"environment variable", "EV_ V: 0 [0|100] \"km\" 5 3 DUMMY_NODE_VECTOR0 Vector__XXX;\n",
     "EV_ V: 0 [0|100] \"km\" 5 3 DUMMY_NODE_VECTOR0 Vector__XXX;"},
    {"environment variable of an undefined type", "EV_ W: 3 [0.5|1.25] \"\" 0.1 4 DUMMY_NODE_VECTOR1 A,B;\n",
     "EV_ W: -1 [0.5|1.25] \"\" 0.1 4 DUMMY_NODE_VECTOR1 A, B;"},
    {"environment variable data", "EV_ V: 2 [0|0] \"\" 0 0 DUMMY_NODE_VECTOR3 X;\nENVVAR_DATA_ V: 8;\n",
     "ENVVAR_DATA_ V: 8;"},
    {"network comment with a quote", "CM_ \"say \\\"hi\\\"\";\n", "CM_ \"say \\\"hi\\\"\";"},
    {"node comment", "BU_: A\nCM_ BU_ A \"node\";\n", "CM_ BU_ A \"node\";"},
    {"signal comment", "BO_ 7 M: 8 Vector__XXX\n SG_ S : 0|8@1+ (1,0) [0|3] \"\" Vector__XXX\nCM_ SG_ 7 S \"sig\";\n",
     "CM_ SG_ 7 S \"sig\";"},
    {"network definition", "BA_DEF_  \"DBName\" STRING;\n", "BA_DEF_  \"DBName\" STRING;"},
    {"enumeration", "BA_DEF_ BU_ \"E\" ENUM \"A\",\"B\";\n", "BA_DEF_ BU_ \"E\" ENUM \"A\", \"B\";"},
    {"enumeration without values", "BA_DEF_ BO_ \"E\" ENUM;\n", "BA_DEF_ BO_ \"E\" ENUM;"},
    {"float definition", "BA_DEF_ SG_ \"F\" FLOAT -1.5 2.5;\n", "BA_DEF_ SG_ \"F\" FLOAT -1.5 2.5;"},
    {"relation definition", "BA_DEF_REL_ BU_SG_REL_ \"R\" INT 0 10;\n", "BA_DEF_REL_ BU_SG_REL_ \"R\" INT 0 10;"},
    {"type kept by its keyword", "BA_DEF_ BO_ \"B\" BOOL 0 1;\n", "BA_DEF_ BO_ \"B\" BOOL 0 1;"},
    {"default", "BA_DEF_ BO_ \"C\" INT 0 9;\nBA_DEF_DEF_ \"C\" 100;\n", "BA_DEF_DEF_  \"C\" 100;"},
    {"string default", "BA_DEF_ \"S\" STRING;\nBA_DEF_DEF_ \"S\" \"x y\";\n", "BA_DEF_DEF_  \"S\" \"x y\";"},
    {"empty default", "BA_DEF_ \"S\" STRING;\nBA_DEF_DEF_ \"S\" \"\";\n", "BA_DEF_DEF_  \"S\" \"\";"},
    {"enumeration default text", "BA_DEF_ \"E\" ENUM \"Cyclic\";\nBA_DEF_DEF_ \"E\" \"Cyclic\";\n",
     "BA_DEF_DEF_  \"E\" \"Cyclic\";"},
    {"enumeration default number", "BA_DEF_ \"E\" ENUM \"A\";\nBA_DEF_DEF_ \"E\" 2;\n", "BA_DEF_DEF_  \"E\" 2;"},
    {"relation default", "BA_DEF_REL_ BU_BO_REL_ \"R\" STRING;\nBA_DEF_DEF_REL_ \"R\" \"x\";\n",
     "BA_DEF_DEF_REL_  \"R\" \"x\";"},
    {"network value", "BA_DEF_ \"N\" STRING;\nBA_ \"N\" \"v\";\n", "BA_  \"N\" \"v\";"},
    {"network value that is a keyword", "BA_DEF_ \"N\" INT 0 1;\nBA_ \"N\" \"BO_\";\n", "BA_  \"N\" \"BO_\";"},
    {"node value", "BU_: A\nBA_DEF_ BU_ \"N\" INT 0 9;\nBA_ \"N\" BU_ A 3;\n", "BA_ \"N\" BU_ A 3;"},
    {"enumeration value by index", "BU_: A\nBA_DEF_ BU_ \"E\" ENUM \"X\";\nBA_ \"E\" BU_ A 3;\n",
     "BA_ \"E\" BU_ A 3;"},
    {"enumeration value -1", "BU_: A\nBA_DEF_ BU_ \"E\" ENUM \"X\";\nBA_ \"E\" BU_ A -1;\n",
     "BA_ \"E\" BU_ A \"-1\";"},
    {"enumeration value text", "BU_: A\nBA_DEF_ BU_ \"E\" ENUM \"Off\";\nBA_ \"E\" BU_ A \"Off\";\n",
     "BA_ \"E\" BU_ A \"Off\";"},
    {"message value", "BO_ 9 M: 8 Vector__XXX\nBA_DEF_ BO_ \"C\" INT 0 9;\nBA_ \"C\" BO_ 9 5;\n",
     "BA_ \"C\" BO_ 9 5;"},
    {"value with blanks", "BO_ 9 M: 8 Vector__XXX\nBA_DEF_ BO_ \"C\" HEX 0 9;\nBA_ \"C\" BO_ 9 \"a b\";\n",
     "BA_ \"C\" BO_ 9 \"a b\";"},
    {"signal value", "BO_ 9 M: 8 Vector__XXX\n SG_ S : 0|8@1+ (1,0) [0|3] \"\" Vector__XXX\n"
                     "BA_DEF_ SG_ \"F\" FLOAT 0 1;\nBA_ \"F\" SG_ 9 S 0.5;\n",
     "BA_ \"F\" SG_ 9 S 0.5;"},
    {"variable value", "EV_ V: 0 [0|1] \"\" 0 0 DUMMY_NODE_VECTOR0 X;\nBA_DEF_ EV_ \"A\" STRING;\nBA_ \"A\" EV_ V \"t\";\n",
     "BA_ \"A\" EV_ V \"t\";"},
    {"node and message", "BU_: N\nBO_ 9 M: 8 N\nBA_DEF_REL_ BU_BO_REL_ \"R\" INT 0 9;\nBA_REL_ \"R\" BU_BO_REL_ N 9 4;\n",
     "BA_REL_ \"R\" BU_BO_REL_ N 9 4;"},
    {"node and signal",
     "BU_: N\nBO_ 9 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|3] \"\" N\nBA_DEF_REL_ BU_SG_REL_ \"R\" STRING;\n"
     "BA_REL_ \"R\" BU_SG_REL_ N SG_ 9 S \"x\";\n",
     "BA_REL_ \"R\" BU_SG_REL_ N SG_ 9 S \"x\";"},
    {"node and variable",
     "BU_: N\nEV_ V: 0 [0|1] \"\" 0 0 DUMMY_NODE_VECTOR0 N;\nBA_DEF_REL_ BU_EV_REL_ \"R\" INT 0 9;\n"
     "BA_REL_ \"R\" BU_EV_REL_ N V 2;\n",
     "BA_REL_ \"R\" BU_EV_REL_ N V 2;"},
    {"value descriptions in value order",
     "BO_ 100 M: 8 Vector__XXX\n SG_ Gear : 0|8@1+ (1,0) [0|3] \"\" Vector__XXX\nVAL_ 100 Gear 1 \"Drive\" 0 \"Park\" ;\n",
     "VAL_ 100 Gear 0 \"Park\" 1 \"Drive\" ;"},
    {"variable value descriptions", "EV_ V: 0 [0|1] \"\" 0 0 DUMMY_NODE_VECTOR0 X;\nVAL_ V 1 \"on\" ;\n",
     "VAL_ V 1 \"on\" ;"},
    {"extended value type",
     "BO_ 100 M: 8 Vector__XXX\n SG_ S : 0|32@1+ (1,0) [0|3] \"\" Vector__XXX\nSIG_VALTYPE_ 100 S : 1;\n",
     "SIG_VALTYPE_ 100 S : 1;"},
    {"undefined extended value type",
     "BO_ 100 M: 8 Vector__XXX\n SG_ S : 0|32@1+ (1,0) [0|3] \"\" Vector__XXX\nSIG_VALTYPE_ 100 S : 3;\n",
     "SIG_VALTYPE_ 100 S : 255;"},
    {"signal group",
     "BO_ 100 M: 8 Vector__XXX\n SG_ A : 0|8@1+ (1,0) [0|3] \"\" Vector__XXX\n SG_ B : 8|8@1+ (1,0) [0|3] \"\" Vector__XXX\n"
     "SIG_GROUP_ 100 G 1 : A B;\n",
     "SIG_GROUP_ 100 G 1 : A B;"},
};

TEST(DbcWriterStatementTest, ExactLines)
{
    for (const LineCase& c : kLineCases) {
        const auto file = Read(c.input);
        // Statuses up to 2 are accepted, not Loaded alone, because some rows name nodes that no
        // BU_ line declares, for example the sender Nobody.
        EXPECT_LE(static_cast<uint32_t>(file->GetStatus()), 2u) << c.name << "\n" << file->GetLog();
        const std::string text = WriteDbcText(*file);
        EXPECT_TRUE(HasLine(text, c.line)) << c.name << ": no line\n" << c.line << "\nin\n" << text;
    }
}

TEST(DbcWriterStatementTest, NoDefaultLineWithoutADefault)
{
    // A has a default and B has none. A proves that defaults are being written at all, so the
    // missing line for B has to come from B itself.
    const auto file = Read("BA_DEF_ BO_ \"A\" INT 0 9;\nBA_DEF_ BO_ \"B\" STRING;\nBA_DEF_DEF_ \"A\" 1;\n");
    const std::string text = WriteDbcText(*file);
    EXPECT_TRUE(HasLine(text, "BA_DEF_DEF_  \"A\" 1;"));
    EXPECT_EQ(text.find("BA_DEF_DEF_  \"B\""), std::string::npos) << text;
}

TEST(DbcWriterStatementTest, DefaultOfARepeatedNameOnlyForTheFirstDefinition)
{
    // BA_DEF_DEF_ carries a name but no object type, so two definitions named A, one for messages
    // and one for signals, share the single statement. Writing it once per definition would put
    // the same line out twice.
    const auto file = Read("BA_DEF_ BO_ \"A\" INT 0 9;\nBA_DEF_ SG_ \"A\" INT 0 9;\nBA_DEF_DEF_ \"A\" 1;\n");
    const std::string text = WriteDbcText(*file);
    // The first and the last occurrence are at the same position when the keyword stands in the
    // text no more than once.
    EXPECT_EQ(text.find("BA_DEF_DEF_"), text.rfind("BA_DEF_DEF_")) << text;
}

TEST(DbcWriterStatementTest, MultiLineCommentKeepsItsLines)
{
    const auto file = Read("BO_ 1 M: 8 Vector__XXX\n SG_ S : 0|8@1+ (1,0) [0|3] \"\" Vector__XXX\n"
                           "CM_ SG_ 1 S \"one\n  two\n\nfour\";\n");
    const std::string text = WriteDbcText(*file);
    // Searches the raw text, because LinesOf would cut the comment into four entries. The indent
    // and the empty line have to survive, and the LF breaks of the input are expected as CRLF.
    EXPECT_NE(text.find("CM_ SG_ 1 S \"one\r\n  two\r\n\r\nfour\";\r\n"), std::string::npos) << text;
}

TEST(DbcWriterStatementTest, BitTimingWrittenWheneverItExists)
{
    NetConfigDbcFile file;
    // A fresh DbcBitTiming holds zeros, and they are written out: the writer goes by whether the
    // object is there, not by its values. With null the line shrinks to the bare keyword.
    file.SetBitTiming(std::make_unique<DbcBitTiming>());
    EXPECT_TRUE(HasLine(WriteDbcText(file), "BS_:0 : 0 , 0"));
    file.SetBitTiming(nullptr);
    EXPECT_TRUE(HasLine(WriteDbcText(file), "BS_:"));
}

TEST(DbcWriterStatementTest, ModelValuesThatTextCannotHoldAsSuchStillReadBack)
{
    NetConfigDbcFile file;
    auto ownedMessage = std::make_unique<DbcMessage>();
    ownedMessage->SetId(1);
    ownedMessage->SetName("M");
    ownedMessage->SetSize(8);
    DbcMessage* message = file.AddMessage(std::move(ownedMessage));
    auto signal = std::make_unique<DbcSignal>();
    signal->SetName("S");
    signal->SetBitSize(8);
    // Neither character is one that DBC knows: byte order is '1' or '0', the value type '+' or
    // '-'. The expected line falls back to "@1+".
    signal->SetByteOrderChar('\0');
    signal->SetValueTypeChar('\xFF');
    // The recorded precision of 0 decimals would round the factor 0.01 to 0. The writer has to put
    // out as many digits as the value needs.
    signal->SetNumber(DbcSignal::Factor, 0.01, 0, false);
    signal->SetNumber(DbcSignal::Minimum, -1, 0, false);
    signal->SetMessage(message);
    message->AddSignal(std::move(signal));
    auto variable = std::make_unique<DbcEnvironmentVariable>();
    variable->SetName("V");
    // The type and the nodes are left unset. They are written as type -1 and as Vector__XXX, the
    // DBC placeholder for no node, which the reader has to take back.
    variable->SetMaximum(0.1);
    file.AddEnvironmentVariable(std::move(variable));

    const std::string text = WriteDbcText(file);
    EXPECT_TRUE(HasLine(text, " SG_ S : 0|8@1+ (0.01,0) [-1|0] \"\" Vector__XXX")) << text;
    EXPECT_TRUE(HasLine(text, "EV_ V: -1 [0|0.1] \"\" 0 0 DUMMY_NODE_VECTOR0 Vector__XXX;")) << text;
    const auto reread = Read(text);
    EXPECT_EQ(reread->GetStatus(), DbcLoadStatus::Loaded) << reread->GetLog();
    EXPECT_EQ(reread->GetEnvironmentVariablesCount(), 1u);
}

TEST(DbcWriterStatementTest, BackslashBeforeTheClosingQuoteIsKeptApart)
{
    const auto file = Read("BO_ 1 M: 8 Vector__XXX\nBO_ 2 N: 8 Vector__XXX\n");
    // A backslash directly before the closing quote would read as an escaped quote, and the
    // comment would run on into the next statement. The writer therefore puts a blank between the
    // two.
    file->LookupMessage(1)->SetComment("C:\\");
    // This comment is what a runaway first one would swallow, so reading "two" back shows that the
    // first statement ended at its own quote.
    file->LookupMessage(2)->SetComment("two");
    const std::string text = WriteDbcText(*file);
    EXPECT_TRUE(HasLine(text, "CM_ BO_ 1 \"C:\\ \";")) << text;
    const auto reread = Read(text);
    EXPECT_EQ(reread->GetStatus(), DbcLoadStatus::Loaded) << reread->GetLog();
    // The added blank is part of the comment from now on, so such a text does not survive the trip
    // unchanged.
    EXPECT_STREQ(reread->FindMessageById(1)->GetComment(), "C:\\ ");
    EXPECT_STREQ(reread->FindMessageById(2)->GetComment(), "two");
}

// ---- Numbers --------------------------------------------------------------------

TEST(DbcNumberFormatTest, PlainExponentAndPadding)
{
    // Both forms use the same precision. A null plain skips the plain form, as for 2.5e100, which
    // would need over a hundred digits.
    struct Case {
        double value;
        uint8_t precision;
        const char* plain;
        const char* exponent;
    };
    // The exponent form has its own rules. An exponent of zero is "+00", but others get no leading
    // zero, so -40 gives -4E+1 and 0.001 gives 1.000E-3. Zero puts the precision into the exponent
    // instead of padding: 5 decimals give 0E-5, none give 0E-0. A tie goes to the even digit, so
    // 0.25 without decimals is 2E-1, rounded from 2.5E-1.
    const Case cases[] = {
        {1.5, 2, "1.50", "1.50E+00"},     {5, 3, "5.000", "5.000E+00"},  {0.25, 0, "0", "2E-1"},
        {-0.5, 1, "-0.5", "-5.0E-1"},     {1, 0, "1", "1E+00"},          {0.001, 3, "0.001", "1.000E-3"},
        {1, 2, "1.00", "1.00E+00"},       {-40, 0, "-40", "-4E+1"},      {0.0015, 1, "0.0", "1.5E-3"},
        {0, 5, "0.00000", "0E-5"},        {0, 0, "0", "0E-0"},           {2.5e100, 1, nullptr, "2.5E+100"},
        {1.5e10, 1, "15000000000.0", "1.5E+10"},
    };
    for (const Case& c : cases) {
        if (c.plain) {
            EXPECT_EQ(dbc::FormatPlainNumber(c.value, c.precision), c.plain) << c.value << " p " << int(c.precision);
        }
        EXPECT_EQ(dbc::FormatExponentNumber(c.value, c.precision), c.exponent) << c.value << " p "
                                                                               << int(c.precision);
    }
    // Infinity gets decimals here like a number. FormatSignalNumber, tested below, is expected to
    // give plain "inf" for the same value and precision.
    EXPECT_EQ(dbc::FormatPlainNumber(std::numeric_limits<double>::infinity(), 2), "inf.00");
    EXPECT_EQ(dbc::PadDecimals("1.5", 3), "1.500");
    EXPECT_EQ(dbc::PadDecimals("2", 2), "2.00");
    EXPECT_EQ(dbc::PadDecimals("1.2345", 2), "1.2345");
    EXPECT_EQ(dbc::PadDecimals("7", 0), "7");
}

TEST(DbcNumberFormatTest, SignalNumbers)
{
    struct Case {
        const char* name;
        double value;
        const char* textAsRead;
        uint8_t precision;
        bool exponential;
        const char* written;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The text as read wins while it still stands for the value: "0.010" stays for 0.01, but for
    // 0.02 the three decimals apply and give 0.020. A text with a comma is not taken. A precision
    // that loses the value is overruled, since 0.30000000000000004 at one decimal would become
    // 0.3. 18446744073709551615 has no double of its own and is rounded to 2 to the 64th, so it
    // survives as text, while the double without a text is written ending in 616.
    const Case cases[] = {
        {"text as read", 0.01, "0.010", 3, false, "0.010"},
        {"plus sign as read", 2, "+2", 0, false, "+2"},
        {"lower-case exponent as read", 1e-05, "1e-05", 0, false, "1e-05"},
        {"changed value with its decimals", 0.02, "0.010", 3, false, "0.020"},
        {"no recorded decimals", 0.01, "", 0, false, "0.01"},
        {"decimals too few for the value", 0.30000000000000004, "", 1, false, "0.30000000000000004"},
        {"exponent form", 1e-05, "", 1, true, "1.0E-5"},
        {"exponent form as read", 1.5e-3, "1.5E-3", 1, true, "1.5E-3"},
        {"largest 64-bit value as read", 18446744073709551615.0, "18446744073709551615", 0, false,
         "18446744073709551615"},
        {"largest 64-bit value kept as its double", 18446744073709551615.0, "", 0, false, "18446744073709551616"},
        {"largest 32-bit value", 4294967295.0, "", 0, false, "4294967295"},
        {"text with a comma", 1.5, "1,5", 1, false, "1.5"},
        {"not a number", nan, "", 0, false, "nan"},
        {"infinity", inf, "", 2, false, "inf"},
        {"negative zero", -0.0, "", 0, false, "-0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbc::FormatSignalNumber(c.value, c.textAsRead, c.precision, c.exponential), c.written) << c.name;
    }
}

TEST(DbcNumberFormatTest, FactorAndMinimumOfAConvertedSignalReadBack)
{
    const auto file = Read("BO_ 1 M: 8 Vector__XXX\n SG_ S : 0|8@1+ (1,0) [0|3] \"\" Vector__XXX\n");
    DbcSignal* signal = file->FindMessageSignal(1, "S");
    ASSERT_NE(signal, nullptr);
    // 0.1 + 0.2 is the double 0.30000000000000004, not 0.3, and at the 0 decimals given here it
    // would be written as 0. The minimum of -1e-300 would vanish the same way.
    signal->SetNumber(DbcSignal::Factor, 0.1 + 0.2, 0, false);
    signal->SetNumber(DbcSignal::Minimum, -1e-300, 0, false);
    signal->SetNumber(DbcSignal::Maximum, 1e300, 2, false);
    const auto reread = Read(WriteDbcText(*file));
    const IDbcSignal* copy = reread->FindSignal(1, "S");
    ASSERT_NE(copy, nullptr);
    // Exact comparison of doubles is meant: a written number has to read back as the same value,
    // and a tolerance would hide lost digits.
    EXPECT_EQ(copy->GetFactor(), 0.1 + 0.2);
    EXPECT_EQ(copy->GetMinimum(), -1e-300);
    EXPECT_EQ(copy->GetMaximum(), 1e300);
}

// ---- Round trips ------------------------------------------------------------------

TEST(DbcWriterRoundTripTest, RichDatabaseReadsBackTheSame)
{
    const auto original = Read(kRichDbc);
    // Demands Loaded itself, not a status up to 2. If a part of the sample were missed, both
    // models could lack it and the comparison would still pass.
    ASSERT_EQ(original->GetStatus(), DbcLoadStatus::Loaded) << original->GetLog();
    const std::string text = WriteDbcText(*original);
    const auto reread = Read(text);
    EXPECT_EQ(reread->GetStatus(), DbcLoadStatus::Loaded) << reread->GetLog();
    EXPECT_EQ(DbcModelDifferences(*original, *reread, DbcTrip::DbcText), "") << text;
    // Writing the reread model has to give the same bytes, so that repeated loading and saving
    // does not let a file drift.
    EXPECT_EQ(WriteDbcText(*reread), text);
    // The numbers are written as they were read.
    EXPECT_TRUE(HasLine(text, " SG_ Tiny : 32|8@1+ (1.5E-3,0E-05) [0|1e-05] \"\" Vector__XXX")) << text;
    EXPECT_TRUE(HasLine(text, " SG_ Wide : 40|8@1+ (0.010,+2) [-0|18446744073709551615] \"a:b\" Dash")) << text;
    EXPECT_TRUE(HasLine(text, "BA_  \"DBName\" \"Power \\\"train\\\"\";")) << text;
}

TEST(DbcWriterRoundTripTest, EveryPrefixThatLoadsReadsBackTheSame)
{
    const std::string rich = kRichDbc;
    // Runs from the empty text to the full one, so cuts fall inside keywords, names, numbers and
    // quoted texts of the sample. Prefixes the reader refuses are passed over; those it takes have
    // to make the trip.
    for (size_t length = 0; length <= rich.size(); ++length) {
        // A cut right behind a backslash leaves a quoted text that ends in
        // one, which DBC text cannot hold (the writer adds a blank).
        if (length > 0 && rich[length - 1] == '\\') {
            continue;
        }
        const auto original = Read(rich.substr(0, length));
        // Statuses above 2 count as a failed load here, such as UndefinedTag with its value of 4,
        // and their models are not compared.
        if (static_cast<uint32_t>(original->GetStatus()) > 2) {
            continue;
        }
        const std::string text = WriteDbcText(*original);
        const auto reread = Read(text);
        // A cut inside BU_ leaves names undeclared, which are written back and
        // missed again; a file that loaded without a miss reads back without one.
        ASSERT_LE(static_cast<uint32_t>(reread->GetStatus()), static_cast<uint32_t>(original->GetStatus()))
            << "prefix of " << length << "\n" << reread->GetLog();
        ASSERT_EQ(DbcModelDifferences(*original, *reread, DbcTrip::DbcText), "") << "prefix of " << length;
        ASSERT_EQ(WriteDbcText(*reread), text) << "prefix of " << length;
    }
}

TEST(DbcWriterRoundTripTest, DifferenceNamesWhatChanged)
{
    // Checks the comparison that the round trips lean on. If DbcModelDifferences gave an empty
    // string for everything, they would pass whatever the writer did.
    const auto original = Read(kRichDbc);
    struct Change {
        const char* expected;
        void (*apply)(NetConfigDbcFile&);
    };
    // The first row changes the spelling and not the value: 0.0100 against 0.01 still has to
    // count. The third row reaches a relation value of Dash by its index, so reordering the
    // attributes in the sample can make it hit another one.
    const Change changes[] = {
        {"message Speed signal Speed factor text",
         [](NetConfigDbcFile& f) { f.FindMessageSignal(100, "Speed")->SetNumberText(DbcSignal::Factor, "0.0100"); }},
        {"message Speed comment", [](NetConfigDbcFile& f) { f.LookupMessage(100)->SetComment("other"); }},
        {"node Dash relation values",
         [](NetConfigDbcFile& f) { f.LookupNode("Dash")->GetAttributeList()[1]->SetValue("9"); }},
        {"kept statements", [](NetConfigDbcFile& f) { f.AddKeptStatement(DbcKeptStatement{"FILTER", "FILTER", 0, ""}); }},
    };
    for (const Change& change : changes) {
        // A new copy for each row keeps the changes from adding up, so the reported difference
        // belongs to one change.
        const auto copy = Read(WriteDbcText(*original));
        change.apply(*copy);
        const std::string difference = DbcModelDifferences(*original, *copy, DbcTrip::DbcText);
        // With position 0, rfind tests the start of the text: it gives 0 if the difference begins
        // with expected.
        EXPECT_EQ(difference.rfind(change.expected, 0), 0u) << change.expected << ": " << difference;
    }
}

TEST(DbcWriterRoundTripTest, KeptStatementsStayAfterTheirSection)
{
    // Four statements here are kept as text: SG_MUL_VAL_, CAT_DEF_, the note and BA_DEF_SGTYPE_.
    // BO_TX_BU_ is not among them, and its one transmitter is the sender A, which the BO_ line
    // names already.
    const std::string input = "VERSION \"\"\n\nBU_: A\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|3] \"\" A\n"
                              "SG_MUL_VAL_ 1 S S 1-1;\n"
                              "BO_TX_BU_ 1 : A;\n"
                              "CAT_DEF_ 1 Cat 0;\n"
                              "// a note\n"
                              "BA_DEF_ \"X\" STRING;\n"
                              "BA_DEF_SGTYPE_ \"Y\" STRING;\n";
    const auto original = Read(input);
    ASSERT_EQ(original->GetKeptStatements().size(), 4u);
    const std::string text = WriteDbcText(*original);
    // After the messages; the BO_TX_BU_ statement writes nothing, so the two
    // statements behind it follow the messages as well.
    EXPECT_NE(text.find(" SG_ S : 0|8@1+ (1,0) [0|3] \"\" A\r\n\r\n\r\nSG_MUL_VAL_ 1 S S 1-1;\r\n"
                        "CAT_DEF_ 1 Cat 0;\r\n// a note\r\n\r\n"),
              std::string::npos)
        << text;
    // BA_DEF_SGTYPE_ came after a definition and stays there, so kept statements go with the
    // section before them and are not collected in one place.
    EXPECT_NE(text.find("BA_DEF_  \"X\" STRING;\r\nBA_DEF_SGTYPE_ \"Y\" STRING;\r\n"), std::string::npos) << text;
    const auto reread = Read(text);
    EXPECT_EQ(DbcModelDifferences(*original, *reread, DbcTrip::DbcText), "");
    EXPECT_EQ(WriteDbcText(*reread), text);
}

TEST(DbcWriterRoundTripTest, KeptStatementBeforeTheVersion)
{
    const auto original = Read("// written by a tool\nVERSION \"\"\n");
    const std::string text = WriteDbcText(*original);
    EXPECT_EQ(text.rfind("// written by a tool\r\nVERSION \"\"\r\n", 0), 0u) << text;
    EXPECT_EQ(WriteDbcText(*Read(text)), text);
}

// ---- Saving ------------------------------------------------------------------------

TEST(DbcWriterSaveTest, SaveAsWritesTheTextAndKeepsThePath)
{
    TempFolder folder;
    const auto file = Read(kRichDbc);
    const std::string wide = folder.File("wide.dbc");
    const std::string narrow = folder.File("narrow.dbc");
    // Widening char by char is right for ASCII alone, so the folder path has to be ASCII. The wide
    // and the narrow overload must write the same bytes.
    ASSERT_TRUE(file->SaveAs(std::wstring(wide.begin(), wide.end()).c_str())) << file->GetLog();
    ASSERT_TRUE(file->SaveAs(narrow.c_str())) << file->GetLog();
    EXPECT_EQ(ReadBytes(wide), WriteDbcText(*file));
    EXPECT_EQ(ReadBytes(narrow), ReadBytes(wide));
    // SaveAs does not adopt the path it wrote to: a file read from text still has none.
    EXPECT_STREQ(file->GetPath(), L"");
    // The exact list also shows that saving left no other file in the folder.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"narrow.dbc", "wide.dbc"}));
}

TEST(DbcWriterSaveTest, ASecondSaveReplacesTheWholeFile)
{
    TempFolder folder;
    const std::string path = folder.File("a.dbc");
    const auto big = Read(kRichDbc);
    ASSERT_TRUE(big->SaveAs(path.c_str()));
    // An empty database gives a far shorter text than the sample, so a save that wrote over the
    // old bytes without cutting would leave their tail behind.
    NetConfigDbcFile empty;
    ASSERT_TRUE(empty.SaveAs(path.c_str()));
    EXPECT_EQ(ReadBytes(path), WriteDbcText(empty));
}

TEST(DbcWriterSaveTest, FailedSavesLeaveTheFileAndTellWhy)
{
    TempFolder folder;
    NetConfigDbcFile file;
    // Save takes no path, and this object has none from a load. The refusal has to be in the log,
    // not just in the return value.
    EXPECT_FALSE(file.Save());
    EXPECT_NE(std::string(file.GetLog()).find("ERROR: DBC file not saved"), std::string::npos) << file.GetLog();

    const std::string missing = folder.File("no/such/folder/x.dbc");
    EXPECT_FALSE(file.SaveAs(missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string folderItself = folder.File("");
    EXPECT_FALSE(file.SaveAs(folderItself.c_str()));
    EXPECT_TRUE(folder.Names().empty());
}

TEST(DbcWriterSaveTest, FileWhoseLoadStoppedEarlyIsNotSaved)
{
    TempFolder folder;
    // The load stops at UNKNOWN_THING, so message 2 behind it is not in the model. Writing that
    // model over cut.dbc would lose the message, which is why Save has to refuse, and SaveAs too,
    // even under a new name.
    const std::string path = folder.Write("cut.dbc", "VERSION \"\"\n\nBU_: A\nBO_ 1 M: 8 A\nUNKNOWN_THING 1\nBO_ 2 N: 8 A\n");
    NetConfigDbcFile file;
    EXPECT_FALSE(file.Load(path.c_str()));
    ASSERT_EQ(file.GetStatus(), DbcLoadStatus::UndefinedTag);
    const std::string before = ReadBytes(path);
    EXPECT_FALSE(file.Save());
    EXPECT_FALSE(file.SaveAs(folder.File("other.dbc").c_str()));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"cut.dbc"}));
    // The 4 in the text is the numeric value of UndefinedTag, so renumbering the statuses would
    // change this message.
    EXPECT_NE(std::string(file.GetLog()).find("ERROR: DBC file not saved, its load stopped early with status 4: "),
              std::string::npos)
        << file.GetLog();
}

TEST(DbcWriterSaveTest, ReadOnlyFileIsNotReplaced)
{
    TempFolder folder;
    const std::string path = folder.Write("ro.dbc", "VERSION \"old\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    NetConfigDbcFile file;
    ASSERT_TRUE(file.Load(path.c_str()));
    // On POSIX, renaming a new file over an old one needs write access to the folder and not to
    // the file, so a save done that way has to look at the permission itself.
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(ReadBytes(path), "VERSION \"old\"\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ro.dbc"}));
    EXPECT_NE(std::string(file.GetLog()).find("ERROR: DBC file not saved, the file is read-only: " + path),
              std::string::npos)
        << file.GetLog();
}

} // namespace
