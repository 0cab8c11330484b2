// The ODX parameter reader through whole builds: positions, lengths, data
// types, value tables, structures, multiplexers, tables, the short-name
// lookup of inherited services, the notes with their exact texts, the
// guards against cycles and deep nesting, and the integer literals of keys.
#include "diag/CDiagnoseLib.h"
#include "diag/odx/OdxReadContext.h"

#include "DiagTestModel.h"
#include "OdxParamFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using odxtest::BuildDocuments;
using odxtest::Dct;
using odxtest::Dop;
using odxtest::DescribeParams;
using odxtest::FirstRequest;
using odxtest::Param;
using odxtest::ParamDocument;
using odxtest::ReaderNotes;
using odxtest::Scale;
using odxtest::Structure;
using odxtest::TextTable;

// Data objects get their short name from their ID here, so this one can be referred to by ID-REF
// "DOP.u8" and by the same text as a short name. It must stay above kParamCases: variables with
// run-time initialisation in one source file are built in the order they are defined, and the
// table joins this string into its rows.
const std::string kU8 = Dop("DOP.u8", Dct("A_UINT32", "8"));
// The two-byte partner of kU8. It shows that a following position is counted from the end of a
// parameter and not just one byte further on: a 16-bit parameter at byte 1 puts the next one at
// byte 3.
const std::string kU16 = Dop("DOP.u16", Dct("A_UINT32", "16"));

// One row of the table below: the inputs of a document and the two texts its build must give. The
// texts are std::string because most rows join them from helper calls at run time, while the name
// is a plain literal that CaseName turns into the test's name.
struct ParamCase {
    const char* name;
    // PARAM elements in file order, joined without a separator; ParamLayer puts them between the
    // PARAMS tags of the request.
    std::string params;
    // The whole content of the DIAG-DATA-DICTIONARY-SPEC, so a row has to bring the group elements
    // itself, such as DATA-OBJECT-PROPS or STRUCTURES. An empty text leaves the dictionary with
    // nothing to refer to.
    std::string dictionary;
    // The order is that of the request's list, by byte position and not by file: "early", written
    // last at byte 1, comes before "late" at byte 4. In "v @1.0/8 A_UINT32:5 [0:0]" the parts are
    // byte 1, bit 0, eight bits, the base type with its code 5, and both array sizes 0; the sizes
    // are left out only when both are 1.
    std::string expected; // DescribeParams of the request
    // An empty text is a check too: the build must then write no line with one of the prefixes
    // ReaderNotes looks for.
    std::string notes;    // ReaderNotes of the build's log
};

// Positions that are left out are the easiest to get wrong. With sid at byte 0, the 16-bit w takes
// bytes 1 and 2, and b starts at byte 3, bit 3; its eight bits run into byte 4, so c begins at
// byte 5. Number formats differ by element: BIT-LENGTH "0012" is 12, but MAX-NUMBER-OF-ITEMS "010"
// is octal 8 and MIN-NUMBER-OF-ITEMS "0x2" is 2. A MAX-LENGTH of -1 is clamped to the upper cap
// 65535, not to 0.
const ParamCase kParamCases[] = {
    {"a CODED-CONST with BYTE-POSITION, CODED-VALUE and a DIAG-CODED-TYPE of its own",
     Param("CODED-CONST", "sid", "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE>" + Dct("A_UINT32", "8"),
           " SEMANTIC=\"SERVICE-ID\""),
     "", "sid @0.0/8 A_UINT32:5 [0:0] =34", ""},
    {"a TEXTTABLE of three COMPU-SCALEs gives three entries in order",
     Param("VALUE", "v", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"DOP.t\"/>"),
     "<DATA-OBJECT-PROPS>" +
         Dop("DOP.t", TextTable(Scale("0", "", "off") + Scale("1", "1", "on") + Scale("2", "5", "range")) +
                          Dct("A_UINT32", "8")) +
         "</DATA-OBJECT-PROPS>",
     "v @1.0/8 A_UINT32:5 [0:0] {off 0..0; on 1..1; range 2..5}", ""},
    {"a PHYS-CONST takes the lower limit of the entry its value names",
     Param("PHYS-CONST", "pc",
           "<BYTE-POSITION>1</BYTE-POSITION><PHYS-CONSTANT-VALUE>three</PHYS-CONSTANT-VALUE>"
           "<DOP-REF ID-REF=\"DOP.c\"/>"),
     "<DATA-OBJECT-PROPS>" +
         Dop("DOP.c", TextTable(Scale("1", "", "one") + Scale("3", "", "three")) + Dct("A_UINT32", "8")) +
         "</DATA-OBJECT-PROPS>",
     "pc @1.0/8 A_UINT32:5 [0:0] =3 {one 1..1; three 3..3}", ""},
    {"the limits of a ByteField's TEXTTABLE are hex",
     Param("VALUE", "bf", "<DOP-REF ID-REF=\"DOP.b\"/>"),
     "<DATA-OBJECT-PROPS>" + Dop("DOP.b", TextTable(Scale("10", "1F", "ten")) + Dct("A_BYTEFIELD", "8")) +
         "</DATA-OBJECT-PROPS>",
     "bf @0.0/8 A_BYTEFIELD:16 [0:0] {ten 16..31}", ""},
    {"PARAMs without BYTE-POSITION follow the one before, at the byte after its end",
     Param("CODED-CONST", "sid", "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE>" +
                                     Dct("A_UINT32", "8")) +
         Param("VALUE", "w", "<DOP-REF ID-REF=\"DOP.u16\"/>") +
         Param("VALUE", "b", "<BIT-POSITION>3</BIT-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>") +
         Param("VALUE", "c", "<DOP-REF ID-REF=\"DOP.u8\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + kU16 + "</DATA-OBJECT-PROPS>",
     "sid @0.0/8 A_UINT32:5 [0:0] =34 | w @1.0/16 A_UINT32:5 [0:0] | b @3.3/8 A_UINT32:5 [0:0]"
     " | c @5.0/8 A_UINT32:5 [0:0]",
     ""},
    {"a PARAM without BYTE-POSITION stays after the one before it in the file",
     Param("VALUE", "late", "<BYTE-POSITION>4</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u16\"/>") +
         Param("VALUE", "next", "<DOP-REF ID-REF=\"DOP.u8\"/>") +
         Param("VALUE", "early", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + kU16 + "</DATA-OBJECT-PROPS>",
     "early @1.0/8 A_UINT32:5 [0:0] | late @4.0/16 A_UINT32:5 [0:0] | next @6.0/8 A_UINT32:5 [0:0]", ""},
    {"structure members without BYTE-POSITION follow one another",
     Param("VALUE", "s", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"ST\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + kU16 + "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("ST", Param("VALUE", "a", "<BYTE-POSITION>0</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>") +
                             Param("VALUE", "b", "<DOP-REF ID-REF=\"DOP.u16\"/>") +
                             Param("VALUE", "c", "<DOP-REF ID-REF=\"DOP.u8\"/>")) +
         "</STRUCTURES>",
     "s @1.0/32 UINT32:5 (a @0.0/8 A_UINT32:5 [0:0]; b @1.0/16 A_UINT32:5 [0:0]; c @3.0/8 A_UINT32:5 [0:0])", ""},
    {"unresolved DOP-REF and DOP-SNREF",
     Param("VALUE", "P", "<DOP-REF ID-REF=\"X\"/>") + Param("VALUE", "Q", "<DOP-SNREF SHORT-NAME=\"X\"/>"), "",
     "P @0.0/8 UINT8:1 | Q @1.0/8 UINT8:1",
     "ODX Warning: unresolved DOP-REF of \"P\" : with ID=\"X\" \r\n"
     "ODX Warning: unresolved DOP-SNREF of \"Q\" : with SHORT-NAME=\"X\" \r\n"},
    {"a DOP-REF to a STRUCTURE of two PARAMs gives two children and the summed length",
     Param("VALUE", "s", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"ST\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + kU16 + "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("ST", Param("VALUE", "a", "<BYTE-POSITION>0</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>") +
                             Param("VALUE", "b", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u16\"/>")) +
         "</STRUCTURES>",
     "s @1.0/24 UINT32:5 (a @0.0/8 A_UINT32:5 [0:0]; b @1.0/16 A_UINT32:5 [0:0])", ""},
    {"IS-HIGHLOW-BYTE-ORDER false gives byte order 2",
     Param("VALUE", "le", "<DOP-REF ID-REF=\"DOP.le\"/>"),
     "<DATA-OBJECT-PROPS>" + Dop("DOP.le", Dct("A_UINT32", "16", " IS-HIGHLOW-BYTE-ORDER=\"false\"")) +
         "</DATA-OBJECT-PROPS>",
     "le @0.0/16 A_UINT32:5 [0:0] intel", ""},
    {"a MIN-MAX-LENGTH-TYPE counts its bytes in the array sizes",
     Param("VALUE", "f", "<DOP-REF ID-REF=\"DOP.f\"/>"),
     "<DATA-OBJECT-PROPS>" +
         Dop("DOP.f", "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_BYTEFIELD\" xsi:type=\"MIN-MAX-LENGTH-TYPE\" "
                      "TERMINATION=\"END-OF-PDU\"><MIN-LENGTH>17</MIN-LENGTH><MAX-LENGTH>17</MAX-LENGTH>"
                      "</DIAG-CODED-TYPE>") +
         "</DATA-OBJECT-PROPS>",
     "f @0.0/8 A_BYTEFIELD:16 [17:17]", ""},
    {"a parameter's own minimum 1 and maximum 4 give one byte and the array 1:4",
     Param("VALUE", "m", "<MIN-LENGTH>1</MIN-LENGTH><MAX-LENGTH>4</MAX-LENGTH>"), "", "m @0.0/8 UINT8:1 [1:4]", ""},
    {"a MUX of three CASEs",
     Param("VALUE", "mp", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"MX\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("S0", Param("VALUE", "x", "<BYTE-POSITION>0</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>")) +
         "</STRUCTURES><MUXS><MUX ID=\"MX\"><SHORT-NAME>mx</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>"
         "<SWITCH-KEY><BYTE-POSITION>0</BYTE-POSITION><DATA-OBJECT-PROP-REF ID-REF=\"DOP.u8\"/></SWITCH-KEY>"
         "<CASES><CASE><STRUCTURE-REF ID-REF=\"S0\"/><LOWER-LIMIT>1</LOWER-LIMIT><UPPER-LIMIT>1</UPPER-LIMIT></CASE>"
         "<CASE><STRUCTURE-REF ID-REF=\"S0\"/><LOWER-LIMIT>2</LOWER-LIMIT><UPPER-LIMIT>4</UPPER-LIMIT></CASE>"
         "<CASE><SHORT-NAME>named</SHORT-NAME><STRUCTURE-REF ID-REF=\"S0\"/><LOWER-LIMIT>5</LOWER-LIMIT></CASE>"
         "</CASES></MUX></MUXS>",
     "mp @1.0/8 A_UINT32:5 (??? @1.0/8 A_UINT32:5 ("
     "MuxSwitchKey @0.0/8 A_UINT32:5 [0:0] =1 key {Case 0 1..1; Case 1 2..4; Case 2 5..5}; "
     "Cases @0.0/8 A_UINT32:5 cond <OdxMuxCase @0.0/8 A_UINT32:5 cond (x @0.0/8 A_UINT32:5 [0:0]); "
     "OdxMuxCase @0.0/8 A_UINT32:5 cond (x @0.0/8 A_UINT32:5 [0:0]); "
     "named @0.0/8 A_UINT32:5 cond (x @0.0/8 A_UINT32:5 [0:0])>))",
     ""},
    {"a TABLE-KEY with literal and looked-up keys, and its TABLE-STRUCT with one case per row",
     Param("TABLE-KEY", "key", "<BYTE-POSITION>0</BYTE-POSITION><TABLE-REF ID-REF=\"T\"/>", " ID=\"PK\"") +
         Param("TABLE-STRUCT", "ts", "<BYTE-POSITION>1</BYTE-POSITION><TABLE-KEY-REF ID-REF=\"PK\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + kU16 +
         Dop("DOP.vt", TextTable(Scale("16", "17", "0x10")) + Dct("A_UINT32", "8")) +
         "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("S1", Param("VALUE", "x", "<BYTE-POSITION>0</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>")) +
         "</STRUCTURES><TABLES><TABLE ID=\"T\"><SHORT-NAME>t</SHORT-NAME><KEY-DOP-REF ID-REF=\"DOP.u8\"/>"
         "<TABLE-ROW ID=\"T.r1\"><SHORT-NAME>r1</SHORT-NAME><KEY>1</KEY><STRUCTURE-REF ID-REF=\"S1\"/></TABLE-ROW>"
         "<TABLE-ROW ID=\"T.r16\"><SHORT-NAME>r16</SHORT-NAME><LONG-NAME>sixteen</LONG-NAME><KEY>0x10</KEY>"
         "<DATA-OBJECT-PROP-REF ID-REF=\"DOP.u16\"/></TABLE-ROW>"
         "<TABLE-ROW ID=\"T.z\"><SHORT-NAME>z</SHORT-NAME><KEY>zz</KEY></TABLE-ROW></TABLE></TABLES>",
     "key @0.0/8 UINT8:1 key {r1 1..1; sixteen 16..17; z 0..0} | "
     "ts @1.0/8 UINT8:1 cond <r1 @0.0/8 UINT8:1 (x @0.0/8 A_UINT32:5 [0:0]); "
     "sixteen @0.0/16 A_UINT32:5 [0:0]; z @0.0/8 UINT8:1>",
     "Warning: Non-numerical key value: zz\r\n"},
    {"a DOP of an unexpected kind", Param("VALUE", "u", "<DOP-REF ID-REF=\"T2\"/>"),
     "<TABLES><TABLE ID=\"T2\"><SHORT-NAME>t2</SHORT-NAME></TABLE></TABLES>", "u @0.0/8 UINT8:1",
     "ODX Warning: unhandled DOP-REF type: \"TABLE\" : with ID=\"T2\" \r\n"},
    {"a STRUCTURE that contains itself ends with its warning",
     Param("VALUE", "outer", "<DOP-REF ID-REF=\"SC\"/>"),
     "<STRUCTURES>" + Structure("SC", Param("VALUE", "inner", "<DOP-REF ID-REF=\"SC\"/>")) + "</STRUCTURES>",
     "outer @0.0/8 UINT8:1 (inner @0.0/8 UINT8:1)",
     "ODX Warning: STRUCTURE ID=\"SC\" leads back to itself; not expanded again\r\n"},
    {"a table row that leads back to its own table ends with its warning",
     Param("TABLE-KEY", "k", "<TABLE-REF ID-REF=\"TC\"/>", " ID=\"PKC\"") +
         Param("TABLE-STRUCT", "ts", "<BYTE-POSITION>1</BYTE-POSITION><TABLE-KEY-REF ID-REF=\"PKC\"/>"),
     "<STRUCTURES>" + Structure("SR", Param("TABLE-STRUCT", "again", "<TABLE-KEY-REF ID-REF=\"PKC\"/>")) +
         "</STRUCTURES><TABLES><TABLE ID=\"TC\"><SHORT-NAME>tc</SHORT-NAME><TABLE-ROW ID=\"TC.r\">"
         "<SHORT-NAME>r</SHORT-NAME><KEY>1</KEY><STRUCTURE-REF ID-REF=\"SR\"/></TABLE-ROW></TABLE></TABLES>",
     "k @0.0/8 UINT8:1 key {r 1..1} | ts @1.0/8 UINT8:1 cond <r @0.0/8 UINT8:1 (again @0.0/8 UINT8:1 cond)>",
     "ODX Warning: TABLE ID=\"TC\" leads back to itself; not expanded again\r\n"},
    {"lengths and counts beyond the caps are clamped with a warning",
     Param("VALUE", "big", "<BIT-LENGTH>99999999999</BIT-LENGTH><MIN-LENGTH>70000</MIN-LENGTH>"
                           "<MAX-LENGTH>-1</MAX-LENGTH>"),
     "", "big @0.0/8388608 :0 [65535:65535]",
     "ODX Warning: BIT-LENGTH \"99999999999\" of \"big\" is beyond 0..8388608 and taken as 8388608\r\n"
     "ODX Warning: MIN-LENGTH \"70000\" of \"big\" is beyond 0..65535 and taken as 65535\r\n"
     "ODX Warning: MAX-LENGTH \"-1\" of \"big\" is beyond 0..65535 and taken as 65535\r\n"},
    {"an END-OF-PDU-FIELD repeats its structure as often as its value, which starts at its minimum; unknown "
     "entries are named",
     Param("VALUE", "e", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"EP\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("SE", Param("VALUE", "item", "<BYTE-POSITION>0</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>")) +
         "</STRUCTURES><END-OF-PDU-FIELDS><END-OF-PDU-FIELD ID=\"EP\"><SHORT-NAME>ep</SHORT-NAME>"
         "<BASIC-STRUCTURE-REF ID-REF=\"SE\"/><MIN-NUMBER-OF-ITEMS>0x2</MIN-NUMBER-OF-ITEMS>"
         "<MAX-NUMBER-OF-ITEMS>010</MAX-NUMBER-OF-ITEMS><IS-VISIBLE>true</IS-VISIBLE>"
         "<BASIC-STRUCTURE-SNREF SHORT-NAME=\"gone\"/></END-OF-PDU-FIELD></END-OF-PDU-FIELDS>",
     "e @1.0/8 UINT8:1 [2:8] =2 (item @0.0/8 A_UINT32:5 [0:0])",
     "ODX Warning: unresolved END-OF-PDU-FIELD entry: \"IS-VISIBLE\"\r\n"
     "ODX Warning: unresolved BASIC-STRUCTURE-SNREF: \"gone\"\r\n"},
    {"numbers as files write them: leading zeros, blanks, signs, ten digits, nine letters; names with references",
     Param("VALUE", "a&amp;b", "<BYTE-POSITION>007</BYTE-POSITION><BIT-POSITION> 2</BIT-POSITION>"
                               "<BIT-LENGTH>+16</BIT-LENGTH>") +
         Param("VALUE", "long name &amp; more", "<BYTE-POSITION>1234567890</BYTE-POSITION><BIT-LENGTH>0012"
                                                "</BIT-LENGTH>") +
         Param("VALUE", "x", "<BYTE-POSITION>-3</BYTE-POSITION><BIT-LENGTH>8x</BIT-LENGTH>") +
         Param("VALUE", "y", "<BYTE-POSITION>zzzzzzzzz</BYTE-POSITION><BIT-LENGTH>~~~~~~~~~</BIT-LENGTH>"),
     "", "x @-3.0/8 UINT8:1 | y @0.0/8 UINT8:1 | a&amp;b @7.2/16 UINT16:3 | long name &amp; more @1234567890.0/12 UINT16:3",
     ""},
    {"a STRUCTURE with a BYTE-SIZE is that long; one with a gap reaches its furthest member",
     Param("VALUE", "sized", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"B4\"/>") +
         Param("VALUE", "gap", "<BYTE-POSITION>5</BYTE-POSITION><DOP-REF ID-REF=\"GAP\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("B4", Param("VALUE", "x", "<DOP-REF ID-REF=\"DOP.u8\"/>"), "<BYTE-SIZE>4</BYTE-SIZE>") +
         Structure("GAP", Param("VALUE", "y", "<BYTE-POSITION>2</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>")) +
         "</STRUCTURES>",
     "sized @1.0/32 A_UINT32:5 (x @0.0/8 A_UINT32:5 [0:0]) | gap @5.0/24 UINT32:5 (y @2.0/8 A_UINT32:5 [0:0])", ""},
    {"a STATIC-FIELD repeats its structure; a DYNAMIC-LENGTH-FIELD holds its count and one item at the offset",
     Param("VALUE", "sf", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"SF\"/>") +
         Param("VALUE", "df", "<BYTE-POSITION>7</BYTE-POSITION><DOP-REF ID-REF=\"DF\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("S2", Param("VALUE", "a", "<DOP-REF ID-REF=\"DOP.u8\"/>") +
                             Param("VALUE", "b", "<DOP-REF ID-REF=\"DOP.u8\"/>")) +
         "</STRUCTURES><STATIC-FIELDS><STATIC-FIELD ID=\"SF\"><SHORT-NAME>SF</SHORT-NAME>"
         "<BASIC-STRUCTURE-REF ID-REF=\"S2\"/><FIXED-NUMBER-OF-ITEMS>3</FIXED-NUMBER-OF-ITEMS>"
         "<ITEM-BYTE-SIZE>2</ITEM-BYTE-SIZE></STATIC-FIELD></STATIC-FIELDS><DYNAMIC-LENGTH-FIELDS>"
         "<DYNAMIC-LENGTH-FIELD ID=\"DF\"><SHORT-NAME>DF</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"S2\"/>"
         "<OFFSET>1</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>0</BYTE-POSITION>"
         "<DATA-OBJECT-PROP-REF ID-REF=\"DOP.u8\"/></DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>"
         "</DYNAMIC-LENGTH-FIELDS>",
     "sf @1.0/16 UINT16:3 [3:3] (a @0.0/8 A_UINT32:5 [0:0]; b @1.0/8 A_UINT32:5 [0:0]) | df @7.0/8 UINT8:1 ("
     "NumberOfItems @0.0/8 A_UINT32:5 [0:0]; S2 @1.0/16 UINT16:3 (a @0.0/8 A_UINT32:5 [0:0]; b @1.0/8 A_UINT32:5 "
     "[0:0]))",
     ""},
    {"a MUX's DEFAULT-CASE is the case after the last of the key's entries",
     Param("VALUE", "mp", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"MX\"/>"),
     "<DATA-OBJECT-PROPS>" + kU8 + "</DATA-OBJECT-PROPS><STRUCTURES>" +
         Structure("S0", Param("VALUE", "x", "<BYTE-POSITION>0</BYTE-POSITION><DOP-REF ID-REF=\"DOP.u8\"/>")) +
         "</STRUCTURES><MUXS><MUX ID=\"MX\"><SHORT-NAME>mx</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>"
         "<SWITCH-KEY><BYTE-POSITION>0</BYTE-POSITION><DATA-OBJECT-PROP-REF ID-REF=\"DOP.u8\"/></SWITCH-KEY>"
         "<DEFAULT-CASE><SHORT-NAME>other</SHORT-NAME><STRUCTURE-REF ID-REF=\"S0\"/></DEFAULT-CASE>"
         "<CASES><CASE><STRUCTURE-REF ID-REF=\"S0\"/><LOWER-LIMIT>1</LOWER-LIMIT><UPPER-LIMIT>1</UPPER-LIMIT></CASE>"
         "</CASES></MUX></MUXS>",
     "mp @1.0/8 A_UINT32:5 (??? @1.0/8 A_UINT32:5 (MuxSwitchKey @0.0/8 A_UINT32:5 [0:0] =1 key {Case 0 1..1}; "
     "Cases @0.0/8 A_UINT32:5 cond <OdxMuxCase @0.0/8 A_UINT32:5 cond (x @0.0/8 A_UINT32:5 [0:0]); "
     "other @0.0/8 A_UINT32:5 cond (x @0.0/8 A_UINT32:5 [0:0])>))",
     ""},
    {"a MIN-MAX-LENGTH-TYPE with an unknown TERMINATION is noted",
     Param("VALUE", "t", "<DOP-REF ID-REF=\"DOP.t\"/>"),
     "<DATA-OBJECT-PROPS>" +
         Dop("DOP.t", "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_ASCIISTRING\" xsi:type=\"MIN-MAX-LENGTH-TYPE\" "
                      "TERMINATION=\"NUL\"><MIN-LENGTH>1</MIN-LENGTH><MAX-LENGTH>4</MAX-LENGTH></DIAG-CODED-TYPE>") +
         "</DATA-OBJECT-PROPS>",
     "t @0.0/8 A_ASCIISTRING:11 [1:4]",
     "ODX Warning: TERMINATION \"NUL\" of \"t\" is none of ZERO, HEX-FF and END-OF-PDU and taken as END-OF-PDU\r\n"},
    {"an unresolved STRUCTURE-REF and TABLE-KEY-REF",
     Param("VALUE", "sr", "<STRUCTURE-REF ID-REF=\"none\"/>") +
         Param("TABLE-STRUCT", "tk", "<TABLE-KEY-REF ID-REF=\"nokey\"/>") +
         Param("TABLE-KEY", "tr", "<TABLE-SNREF SHORT-NAME=\"notable\"/>"),
     "", "sr @0.0/8 UINT8:1 | tk @1.0/8 UINT8:1 cond | tr @2.0/8 UINT8:1 key",
     "ODX Warning: unresolved TABLE-ROW-REF: \"none\"\r\n"
     "Unresolved: TABLE-KEY-REF : nokey\r\n"
     "ODX Warning: unresolved TABLE-SNREF: \"notable\"\r\n"},
};

// The fixture holds no state; it only ties the test body to ParamCase. Each row becomes a test of
// its own, so a failed ASSERT ends that row and the others still run, unlike in the tests further
// down that loop over their cases.
class OdxParamRead : public testing::TestWithParam<ParamCase> {};

// The row goes the whole way from text to model: ParamDocument wraps it into a base variant with
// one service, BuildDocuments parses and builds it, and the request that comes out is turned back
// into text. Comparing two whole texts means that an extra parameter, a changed order or an
// additional note fails the row as well.
TEST_P(OdxParamRead, GivesTheParamsAndNotes)
{
    const ParamCase& test = GetParam();
    // A new library for each row, since rows reuse IDs such as "DOP.t", "MX" and "S0" with
    // different content.
    CDiagnoseLib library;
    BuildDocuments(library, {ParamDocument(test.params, test.dictionary)});
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(library.GetEcus().size(), 1u);
    // No null check is needed here: FirstRequest gives null when the service or its request is
    // absent, and DescribeParams turns that into "(no request)", which then shows up as a plain
    // mismatch.
    EXPECT_EQ(DescribeParams(FirstRequest(*library.GetEcus()[0])), test.expected);
    EXPECT_EQ(ReaderNotes(library.GetLog()), test.notes);
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterized test, and
// the names within one suite must differ. The readable sentence of a row is therefore mapped
// character by character: "unresolved DOP-REF and DOP-SNREF" becomes
// "unresolved_DOP_REF_and_DOP_SNREF". Two rows whose names differ only in punctuation or blanks
// would end up with the same name, so a new row needs different words.
std::string CaseName(const testing::TestParamInfo<ParamCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        // The cast matters: std::isalnum is undefined for negative values other than EOF, and a
        // plain char may be signed.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The full name of a row joins the prefix, the fixture, the test and the mapped name, as in
// Cases/OdxParamRead.GivesTheParamsAndNotes/unresolved_DOP_REF_and_DOP_SNREF, which is the form to
// give to a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, OdxParamRead, testing::ValuesIn(kParamCases), CaseName);

// Covers the fields that DescribeParam leaves out of its text and that the table above therefore
// cannot check: the type, the semantic, the default value and the path of the PARAM in the source
// tree.
TEST(OdxParamReader, ParamXmlLocationAndComponentType)
{
    CDiagnoseLib library;
    // Neither PARAM has a position or a length, so they follow one another in file order, which
    // makes "sub" index 0 and "data" index 1 below.
    BuildDocuments(library, {ParamDocument(Param("CODED-CONST", "sub", "<CODED-VALUE>1</CODED-VALUE>",
                                                 " SEMANTIC=\"SUBFUNCTION\"") +
                                               Param("VALUE", "data", "<LONG-NAME>Data</LONG-NAME>"),
                                           "")});
    const CUDSFunction* request = FirstRequest(*library.GetEcus()[0]);
    // Unlike in the table test, the request is dereferenced directly from here on, so a null has
    // to end the test.
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(request->GetParams().size(), 2u);
    const CParam& sub = *request->GetParams()[0];
    // The constant with the SUBFUNCTION semantic gets this component type, while the plain VALUE
    // checked at the end keeps an empty one.
    EXPECT_EQ(sub.type, "CONSTCOMP");
    EXPECT_EQ(sub.semantic, "SUBFUNCTION");
    // The text of the CODED-VALUE is also kept as the default value, in a field separate from the
    // valueStr that DescribeParam prints.
    EXPECT_EQ(sub.defaultValueStr, "1");
    // The path starts at the library's source element, under which BuildDocuments hangs the parsed
    // ODX element. Only the last step has an index, counted from 0; the layers and requests appear
    // by tag alone, without their short names.
    EXPECT_EQ(sub.xmlLocation,
              "/DiagnoseLib/ODX/DIAG-LAYER-CONTAINER/BASE-VARIANTS/BASE-VARIANT/REQUESTS/REQUEST/PARAMS/PARAM[0]");
    // A LONG-NAME takes precedence over the SHORT-NAME, which is "data" in lower case here.
    EXPECT_EQ(request->GetParams()[1]->name, "Data");
    EXPECT_EQ(request->GetParams()[1]->type, "");
}

// A BIT-MASK is hex-binary, as ODX writes it; the encoder applies it.
TEST(OdxParamReader, BitMaskIsHexBinary)
{
    // The mask as the file writes it, the number the parameter must hold, and the whole encoded
    // request with its service id in front.
    struct Case {
        const char* mask;
        uint32_t expected;
        const char* request;
    };
    // The masked value is 4660, which is 0x1234. With 0FF0 it leaves 0x0230, with ff 0x0034. The
    // mask "12" tells hex from decimal: 0x34 & 0x12 is 0x10, whereas a decimal 12 would leave
    // 0x04. Ten digits are more than 32 bits hold; the mask then has all 32 bits set and the value
    // goes out unchanged.
    const Case cases[] = {
        {"0FF0", 0x0FF0, "22 02 30"},
        {"ff", 0xFF, "22 00 34"},
        {"12", 0x12, "22 00 10"},
        {"FFFFFFFFFF", 0xFFFFFFFF, "22 12 34"},
    };
    // The loop runs inside one test, so each message carries the mask to tell which case failed.
    for (const Case& c : cases) {
        CDiagnoseLib library;
        // The service id 34 is 0x22, the first byte of each expected request. The masked constant
        // fills bytes 1 and 2 with the high byte first, as no byte order attribute is given.
        BuildDocuments(library,
                       {ParamDocument(Param("CODED-CONST", "sid",
                                            "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE>" +
                                                Dct("A_UINT32", "8")) +
                                          Param("CODED-CONST", "masked",
                                                "<BYTE-POSITION>1</BYTE-POSITION><CODED-VALUE>4660</CODED-VALUE>"
                                                "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" "
                                                "xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>16</BIT-LENGTH>"
                                                "<BIT-MASK>" + std::string(c.mask) + "</BIT-MASK></DIAG-CODED-TYPE>"),
                                      "")});
        auto* request = const_cast<CUDSFunction*>(FirstRequest(*library.GetEcus()[0]));
        ASSERT_NE(request, nullptr) << c.mask;
        ASSERT_EQ(request->GetParams().size(), 2u) << c.mask;
        // Checked apart from the bytes, so that a failure shows whether the mask was read wrongly
        // or applied wrongly.
        EXPECT_EQ(request->GetParams()[1]->GetBitMask(), c.expected) << c.mask;
        EXPECT_EQ(diagtest::EncodedHex(*request), c.request) << c.mask;
    }
}

// The table shows such a field as 8 bits with the array sizes 17:17. This test shows what that
// means for sending: the length of the field comes from the array size, not from the bit length
// alone.
TEST(OdxParamReader, FieldOfSeventeenBytesEncodesSeventeenBytes)
{
    CDiagnoseLib library;
    BuildDocuments(library,
                   {ParamDocument(Param("CODED-CONST", "sid", "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>49"
                                                              "</CODED-VALUE>" +
                                                                  Dct("A_UINT32", "8")) +
                                      Param("VALUE", "f", "<BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"DOP.f\"/>"),
                                  "<DATA-OBJECT-PROPS>" +
                                      Dop("DOP.f", "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_BYTEFIELD\" "
                                                   "xsi:type=\"MIN-MAX-LENGTH-TYPE\"><MIN-LENGTH>17</MIN-LENGTH>"
                                                   "<MAX-LENGTH>17</MAX-LENGTH></DIAG-CODED-TYPE>") +
                                      "</DATA-OBJECT-PROPS>")});
    const CUDSFunction* request = FirstRequest(*library.GetEcus()[0]);
    ASSERT_NE(request, nullptr);
    // The fill value differs from the service id, so finding 49 at the front proves that Encode
    // wrote it. The buffer is also much larger than the request, which lets a field that came out
    // too long show in the returned length.
    std::vector<unsigned char> buffer(64, 0xEE);
    // One byte of service id plus the 17 bytes of the field. The cast is there because
    // FirstRequest gives a pointer to const and Encode is called on a request that is not const.
    EXPECT_EQ(const_cast<CUDSFunction*>(request)->Encode(buffer.data(), buffer.size()), 18u);
    EXPECT_EQ(buffer[0], 49);
}

// A DOP-SNREF of a service that an ECU variant of another container
// inherits names a data object of that container.
TEST(OdxParamReader, DopShortNameOfInheritedServiceResolvesInReadingContainer)
{
    // The service and its PARAM exist only in this container. Its data object "d" is 8 bits long,
    // and the PARAM refers to it by short name, not by ID, so the result depends on where the name
    // is looked up.
    const std::string base = odxtest::OdxDocument(
        "<BASE-VARIANTS>" +
            odxtest::ParamLayer(Param("VALUE", "p", "<DOP-SNREF SHORT-NAME=\"d\"/>"),
                                "<DATA-OBJECT-PROPS><DATA-OBJECT-PROP ID=\"A.d\"><SHORT-NAME>d</SHORT-NAME>" +
                                    Dct("A_UINT32", "8") + "</DATA-OBJECT-PROP></DATA-OBJECT-PROPS>") +
            "</BASE-VARIANTS>",
        "2.2.0", "DLC.A");
    // This variant has no services of its own and gets "svc" through the PARENT-REF to "BV". Its
    // dictionary has another data object with the short name "d", 16 bits long and with an ID of
    // its own, so the bit length alone tells which of the two was found.
    const std::string variant = odxtest::OdxDocument(
        "<ECU-VARIANTS><ECU-VARIANT ID=\"EV\"><SHORT-NAME>EV</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>"
        "<DATA-OBJECT-PROPS><DATA-OBJECT-PROP ID=\"B.d\"><SHORT-NAME>d</SHORT-NAME>" +
            Dct("A_UINT32", "16") +
            "</DATA-OBJECT-PROP></DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC><PARENT-REFS>"
            "<PARENT-REF ID-REF=\"BV\" DOCREF=\"BV\" xsi:type=\"BASE-VARIANT-REF\"/></PARENT-REFS></ECU-VARIANT>"
            "</ECU-VARIANTS>",
        "2.2.0", "DLC.B");
    CDiagnoseLib library;
    // The ECUs are expected in the order of the documents: index 0 is the base variant, index 1
    // the ECU variant.
    BuildDocuments(library, {base, variant});
    ASSERT_EQ(library.GetEcus().size(), 2u);
    EXPECT_EQ(DescribeParams(FirstRequest(*library.GetEcus()[0])), "p @0.0/8 A_UINT32:5 [0:0]");
    // The same PARAM element gives 16 bits here and 8 bits in the base variant. Handing the base
    // variant's finished parameter on to the variant would give 8 in both places.
    EXPECT_EQ(DescribeParams(FirstRequest(*library.GetEcus()[1])), "p @0.0/16 A_UINT32:5 [0:0]");
    // Both lookups have to succeed silently; a fallback after a failed lookup would leave an
    // "unresolved DOP-SNREF" note.
    EXPECT_EQ(ReaderNotes(library.GetLog()), "");
}

// A chain of structures, each the data object of the only PARAM of the one
// before.
std::string StructureChain(size_t count)
{
    std::string structures;
    for (size_t i = 0; i < count; ++i) {
        // The last structure's PARAM gets no data object, which ends the chain. For a count of 3,
        // p0 refers to S1, p1 to S2, and p2 to nothing.
        const std::string next = i + 1 < count ? "<DOP-REF ID-REF=\"S" + std::to_string(i + 1) + "\"/>" : "";
        structures += Structure("S" + std::to_string(i), Param("VALUE", "p" + std::to_string(i), next));
    }
    return "<STRUCTURES>" + structures + "</STRUCTURES>";
}

// Counts the steps from a parameter down to one without children, which itself gives 0. It follows
// the first child only, which is enough for StructureChain, where each structure has a single
// PARAM; in a tree with branches it would measure just the leftmost path.
size_t NestingBelow(const CParam& param)
{
    size_t depth = 0;
    for (const CParam* at = &param; !at->GetChildren().empty(); at = at->GetChildren().front().get()) {
        ++depth;
    }
    return depth;
}

// The parameter "top" expands S0 and so gets p0 at depth 1, p0 expands S1, and so on until S31
// puts p31 at depth 32. The reference from p31 to S32 is the first one past the limit, so p31
// stays without children and the warning names S32.
TEST(OdxParamReader, NestingStopsAtTheDepthLimit)
{
    // One chain a little longer than the limit and one far longer must give the same result, which
    // shows that the reader stops at the limit however much of the chain is left.
    for (const size_t count : {size_t(40), size_t(10000)}) {
        CDiagnoseLib library;
        BuildDocuments(library, {ParamDocument(Param("VALUE", "top", "<DOP-REF ID-REF=\"S0\"/>"), StructureChain(count))});
        const CUDSFunction* request = FirstRequest(*library.GetEcus()[0]);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(NestingBelow(*request->GetParams()[0]), 32u) << count;
        // Comparing the whole text also proves that the warning comes once, and that a long chain
        // is not mistaken for a structure that leads back to itself.
        EXPECT_EQ(ReaderNotes(library.GetLog()),
                  "ODX Warning: STRUCTURE ID=\"S32\" nested deeper than 32 levels; not expanded\r\n")
            << count;
    }
}

// An ODX file whose elements nest 10,000 levels deep: the parse stops at
// the XML layer's depth limit with its error line, and nothing is parked.
TEST(OdxParamReader, FileNestedTenThousandLevelsStopsAtTheParserDepth)
{
    std::string opening;
    std::string closing;
    // Each opened element is closed again, so the text is well-formed and its depth is the one
    // reason for the parse to fail.
    for (int i = 0; i < 10000; ++i) {
        opening += "<SDG>";
        closing += "</SDG>";
    }
    const std::string text = odxtest::OdxDocument(
        "<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><SDGS>" + opening + closing +
        "</SDGS></BASE-VARIANT></BASE-VARIANTS>");
    testsupport::TemporaryFolder folder;
    const std::string path = folder.Write("deep.odx-d", text);
    // Takes out what earlier parses in this process logged, so that the search at the end sees the
    // lines of this load.
    NanoXML::TakeLog();
    CDiagnoseLib library;
    EXPECT_FALSE(library.LoadOdxFile(path.c_str(), true));
    EXPECT_EQ(library.GetEcuCount(), 0u);
    // Looks for the part of the line that names the limit and leaves the rest of its wording open.
    // The 10,000 levels are well past 4096, so the few elements around them do not matter.
    EXPECT_NE(NanoXML::TakeLog().find("nesting deeper than 4096"), std::string::npos);
}

// Every structure holds two PARAMs of the next: without a bound the last
// level alone would hold 2^30 parameters. The reading ends at the bound, and
// the service it cut is left out rather than kept in part.
TEST(OdxParamReader, WideExpansionEndsAtTheReadingBound)
{
    // W0 is expanded once, W1 twice, W2 four times, and W30 would be expanded 2^30 times. W0 to
    // W30 are 31 levels and so stay within the depth limit of 32; a longer chain would bring in
    // the depth warning and no longer test the byte bound alone.
    std::string structures;
    for (int i = 0; i < 30; ++i) {
        const std::string next = "<DOP-REF ID-REF=\"W" + std::to_string(i + 1) + "\"/>";
        structures += Structure("W" + std::to_string(i), Param("VALUE", "a", next) + Param("VALUE", "b", next));
    }
    // The loop's last structure, W29, already refers to W30, so this one has to exist. Its PARAM
    // has no data object and ends each branch.
    structures += Structure("W30", Param("VALUE", "leaf", ""));
    CDiagnoseLib library;
    // Has to come before BuildDocuments, which starts the reading. The number appears again in the
    // expected note, so the two must be changed together.
    odxtest::BoundOdxReading(library, 200000);
    BuildDocuments(library, {ParamDocument(Param("VALUE", "top", "<DOP-REF ID-REF=\"W0\"/>"),
                                           "<STRUCTURES>" + structures + "</STRUCTURES>")});
    EXPECT_EQ(ReaderNotes(library.GetLog()),
              "ODX Warning: the descriptions would make more than 200000 bytes of model memory; reading stopped in "
              "layer \"BV\", and no variant inherits services\r\n");
    // The variant itself stays in the library although its reading was cut short; only its service
    // is missing.
    ASSERT_EQ(library.GetEcus().size(), 1u);
    // Null covers each way of having no request: no class, no service in the first class, or a
    // service without requests.
    EXPECT_EQ(FirstRequest(*library.GetEcus()[0]), nullptr);
}

// PHYS-CONST and physical default values go into the request through their
// data object: the inverse of its computation method, coded in its coded
// type. The expected bytes follow the ODX rules for each method (odxtools
// codes the same values to the same bytes); values that cannot be coded are
// sent as 0 with a note.
struct PhysicalCase {
    // Used only in failure messages, so unlike a ParamCase name it need not be unique or fit for a
    // test name.
    const char* name;
    std::string param;      // after the service id 0x22
    std::string dictionary; // DATA-OBJECT-PROPs
    // The whole encoded request in upper-case hex pairs joined by blanks, starting with the
    // service id 22.
    const char* bytes;
    const char* notes;
};

// Gives a scale that stands for (offset + factor * x) / denominator, where x is the internal
// value. The offset comes first, as the numerator lists its coefficients from the constant
// upwards. Linear("-100", "2") is 2x - 100, so the physical value 150 belongs to x = 125. Without
// a denominator its element is left out altogether. The limits are ready-made LOWER-LIMIT and
// UPPER-LIMIT elements for the internal value.
std::string Linear(const std::string& offset, const std::string& factor, const std::string& denominator = "",
                   const std::string& limits = "")
{
    return "<COMPU-SCALE>" + limits + "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>" + offset + "</V><V>" + factor +
           "</V></COMPU-NUMERATOR>" +
           (denominator.empty() ? "" : "<COMPU-DENOMINATOR><V>" + denominator + "</V></COMPU-DENOMINATOR>") +
           "</COMPU-RATIONAL-COEFFS></COMPU-SCALE>";
}

// Without scales only the CATEGORY is written, which is all that IDENTICAL needs; an empty
// COMPU-SCALES element would be a different document.
std::string Method(const std::string& category, const std::string& scales = "")
{
    return "<COMPU-METHOD><CATEGORY>" + category + "</CATEGORY>" +
           (scales.empty() ? "" : "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + scales +
                                      "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>") +
           "</COMPU-METHOD>";
}

std::string Physical(const std::string& type)
{
    return "<PHYSICAL-TYPE BASE-DATA-TYPE=\"" + type + "\"/>";
}

// A parameter "v" at byte 1, right behind the service id. The dop has to be the ID used in the
// case's dictionary, which is "D" in the rows below, and the name "v" is the one that the expected
// notes quote.
std::string DefaultOf(const std::string& value, const std::string& dop)
{
    return Param("VALUE", "v", "<BYTE-POSITION>1</BYTE-POSITION><PHYSICAL-DEFAULT-VALUE>" + value +
                                   "</PHYSICAL-DEFAULT-VALUE><DOP-REF ID-REF=\"" + dop + "\"/>");
}

// The reader has to invert the method. For x - 40 the value -20 gives x = 20, which is 0x14; for x
// / 10 the value 2.5 gives 25, 0x19. With a factor of 2, the value 5 gives 2.5, which goes to the
// even 2 and not to 3. In the SCALE-LINEAR case the first scale would give 150, outside its 0..99,
// while the second gives (150 + 100) / 2 = 125, inside 100..200, so 0x7D is sent. The ten-byte
// text is longer than any 64-bit integer could carry.
const PhysicalCase kPhysicalCases[] = {
    {"a PHYS-CONST through IDENTICAL",
     Param("PHYS-CONST", "did", "<BYTE-POSITION>1</BYTE-POSITION><PHYS-CONSTANT-VALUE>61840</PHYS-CONSTANT-VALUE>"
                                "<DOP-REF ID-REF=\"D\"/>",
           " SEMANTIC=\"ID\""),
     Dop("D", Method("IDENTICAL") + Dct("A_UINT32", "16") + Physical("A_UINT32")), "22 F1 90", ""},
    {"a default through IDENTICAL", DefaultOf("4660", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_UINT32", "16") + Physical("A_UINT32")), "22 12 34", ""},
    {"a data object without COMPU-METHOD is identical", DefaultOf("305419896", "D"),
     Dop("D", Dct("A_UINT32", "32") + Physical("A_UINT32")), "22 12 34 56 78", ""},
    {"a low-high default", DefaultOf("4660", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_UINT32", "16", " IS-HIGHLOW-BYTE-ORDER=\"false\"") + Physical("A_UINT32")),
     "22 34 12", ""},
    {"a negative default of a signed type", DefaultOf("-2", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_INT32", "8") + Physical("A_INT32")), "22 FE", ""},
    {"a default on a linear scale: (x - 40) gives -20 for 20", DefaultOf("-20", "D"),
     Dop("D", Method("LINEAR", Linear("-40", "1")) + Dct("A_UINT32", "8") + Physical("A_FLOAT64")), "22 14", ""},
    {"a linear scale with a denominator: x / 10 gives 2.5 for 25", DefaultOf("2.5", "D"),
     Dop("D", Method("LINEAR", Linear("0", "1", "10")) + Dct("A_UINT32", "8") + Physical("A_FLOAT64")), "22 19",
     ""},
    {"a halved internal value rounds to the even neighbour", DefaultOf("5", "D"),
     Dop("D", Method("LINEAR", Linear("0", "2")) + Dct("A_UINT32", "8") + Physical("A_FLOAT64")), "22 02", ""},
    {"scale-linear takes the scale whose internal limits hold the value", DefaultOf("150", "D"),
     Dop("D", Method("SCALE-LINEAR",
                     Linear("0", "1", "", "<LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>99</UPPER-LIMIT>") +
                         Linear("-100", "2", "", "<LOWER-LIMIT>100</LOWER-LIMIT><UPPER-LIMIT>200</UPPER-LIMIT>")) +
                  Dct("A_UINT32", "8") + Physical("A_FLOAT64")),
     "22 7D", ""},
    {"a text-table default takes the lower limit of its text", DefaultOf("on", "D"),
     Dop("D", TextTable(Scale("0", "", "off") + Scale("1", "", "on")) + Dct("A_UINT32", "8") +
                  Physical("A_UNICODE2STRING")),
     "22 01", ""},
    {"an ASCII default", DefaultOf("ABCD", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_ASCIISTRING", "32") + Physical("A_UNICODE2STRING")), "22 41 42 43 44", ""},
    {"a short ASCII default is padded with zeros", DefaultOf("AB", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_ASCIISTRING", "32") + Physical("A_UNICODE2STRING")), "22 41 42 00 00", ""},
    {"an ASCII default of ten bytes", DefaultOf("ABCDEFGHIJ", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_ASCIISTRING", "80") + Physical("A_UNICODE2STRING")),
     "22 41 42 43 44 45 46 47 48 49 4A", ""},
    {"a UTF-16 default", DefaultOf("AB", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_UNICODE2STRING", "32") + Physical("A_UNICODE2STRING")), "22 00 41 00 42",
     ""},
    {"a byte-field default", DefaultOf("0A0B0C", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_BYTEFIELD", "24") + Physical("A_BYTEFIELD")), "22 0A 0B 0C", ""},
    {"a float default", DefaultOf("1.5", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_FLOAT32", "32") + Physical("A_FLOAT32")), "22 3F C0 00 00", ""},
    {"a default beyond its coded range is noted and sent as 0", DefaultOf("300", "D"),
     Dop("D", Method("IDENTICAL") + Dct("A_UINT32", "8") + Physical("A_UINT32")), "22 00",
     "ODX Warning: physical value \"300\" of \"v\" gives 300, outside the 8-bit range of A_UINT32; it is sent as "
     "0\r\n"},
    {"a text that is no entry of the text table is noted", DefaultOf("maybe", "D"),
     Dop("D", TextTable(Scale("0", "", "off")) + Dct("A_UINT32", "8") + Physical("A_UNICODE2STRING")), "22 00",
     "ODX Warning: physical value \"maybe\" of \"v\" is no text of its TEXTTABLE; it is sent as 0\r\n"},
};

// The loop checks bytes and notes together, because a value that could not be coded is sent as 0
// and looks just like a real 0 in the bytes; only the note tells them apart.
TEST(OdxParamReader, PhysicalConstantsAndDefaultsEncodeThroughTheirDataObject)
{
    for (const PhysicalCase& c : kPhysicalCases) {
        CDiagnoseLib library;
        const std::string sid =
            Param("CODED-CONST", "sid", "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE>" +
                                            Dct("A_UINT32", "8"));
        // Here the test adds the DATA-OBJECT-PROPS element, so the dictionary of a PhysicalCase
        // holds bare data objects, unlike that of a ParamCase.
        BuildDocuments(library, {ParamDocument(sid + c.param, "<DATA-OBJECT-PROPS>" + c.dictionary +
                                                                   "</DATA-OBJECT-PROPS>")});
        ASSERT_EQ(library.GetEcus().size(), 1u) << c.name;
        auto* request = const_cast<CUDSFunction*>(FirstRequest(*library.GetEcus()[0]));
        ASSERT_NE(request, nullptr) << c.name;
        unsigned char bytes[64] = {};
        // The longest expected request has 11 bytes, the service id and ten characters, so the
        // buffer never limits the result of a correct build.
        const size_t length = request->Encode(bytes, sizeof bytes);
        std::string text;
        static const char digits[] = "0123456789ABCDEF";
        // The second condition keeps the loop inside the array should Encode report a length
        // greater than the buffer.
        for (size_t i = 0; i < length && i < sizeof bytes; ++i) {
            // Starting from a std::string makes each + append a character; adding a char to a
            // literal would move the pointer instead. The high four bits come first, so 0xF1 gives
            // "F1".
            text += std::string(i == 0 ? "" : " ") + digits[bytes[i] >> 4] + digits[bytes[i] & 15];
        }
        EXPECT_EQ(text, c.bytes) << c.name;
        EXPECT_EQ(ReaderNotes(library.GetLog()), c.notes) << c.name;
    }
}

TEST(OdxNumbers, IntegerLiterals)
{
    // A minus sign is accepted, and so are the C suffixes for unsigned and long in either case.
    for (const char* text : {"1", "-12", "7u", "7UL", "7ull", "7L", "7ll"}) {
        EXPECT_TRUE(IsOdxIntegerLiteral(text)) << text;
    }
    // The literal has to fill the whole text, so a blank on either side is enough to refuse it,
    // and the suffix letters must come in the order "UL", not "LU". Hex is no literal either: this
    // is why the table key "0x10" in the cases above is looked up among the texts of a TEXTTABLE
    // and gives 16..17 from there.
    for (const char* text : {"", "-", "0x10", "1.5", "7LU", " 1", "1 "}) {
        EXPECT_FALSE(IsOdxIntegerLiteral(text)) << text;
    }
}

} // namespace
