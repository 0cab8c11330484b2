// The bytes of requests whose parameters refer to each kind of ODX data
// object: strings and byte fields of a varying length, fields whose length a
// LENGTH-KEY holds, multiplexers with their default case, structures with a
// size, static, dynamic-length, end-marked and end-of-PDU fields, coded
// texts and byte fields, character and number encodings, bit masks, 64-bit
// values, text tables with inverse values and signed numbers.
// Beside each case stand the bytes that odxtools 11.4 encodes for the same
// document, or why it encodes none; where it departs from ODX 2.2 the case
// says so and follows the standard.
#include "diag/CDiagnoseLib.h"
#include "diag/DiagLimits.h"
#include "util/Platform.h"

#include "DiagLogText.h"
#include "OdxParamFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using odxtest::BuildDocuments;
using odxtest::Dct;
using odxtest::Dop;
using odxtest::EncodedHex;
using odxtest::FirstRequest;
using odxtest::Param;
using odxtest::ParamDocument;
using odxtest::ReaderNotes;
using odxtest::Structure;

// Where the encoding lines place the request: its service and ECU.
const std::string kPlace = " of service \"svc\" of ECU \"BV\"";

// An IDENTICAL method codes the physical value as it stands, so a data object that uses it tests
// only the coded type beside it. The data objects that calculate (Times, Rational, SignedTwice,
// Interpolated, ScaleLinear and the text tables) write a COMPU-METHOD of their own instead. The
// coded and the physical type have to suit each other here: the rows with "hexText" and
// "textBytes" pair a text with a byte field under this method to see what becomes of the value.
std::string Identical()
{
    return "<COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>";
}

// The type of the value as the document writes it, which may differ from the coded one: "a16"
// codes ISO 8859-1 bytes from an A_UNICODE2STRING. The builders put it behind the DIAG-CODED-TYPE,
// so a new data object should keep the order method, coded type, physical type.
std::string Physical(const std::string& type)
{
    return "<PHYSICAL-TYPE BASE-DATA-TYPE=\"" + type + "\"/>";
}

// The byte counts from the start of whatever holds the element: the request for its parameters,
// the structure for its members, the multiplexer for its key and cases. MAFTER has its key at byte
// 2; referred to at byte 1 of the request, the key lands at request byte 1 + 2 = 3, as in "2E C1
// C1 05".
std::string Position(const std::string& byte)
{
    return "<BYTE-POSITION>" + byte + "</BYTE-POSITION>";
}

// A CODED-CONST of 8 bits; without a byte position it follows the one before.
std::string Constant(const std::string& name, const std::string& value, const std::string& byte = "")
{
    // The value is written in decimal while the expected bytes are hex: "46" is sent as 2E, "34"
    // as 22, "238" as EE and "255" as FF. The coded type stands inside the parameter, so a
    // constant needs no data object of the dictionary.
    return Param("CODED-CONST", name,
                 (byte.empty() ? "" : Position(byte)) + "<CODED-VALUE>" + value + "</CODED-VALUE>" +
                     Dct("A_UINT32", "8"));
}

// A VALUE with a physical default through the data object dop.
std::string Default(const std::string& name, const std::string& value, const std::string& dop,
                    const std::string& byte = "")
{
    // The value goes into the XML as it is, without escaping, so a text with "&" or "<" would
    // break the document. What it means depends on dop: "0102" is two bytes through "ff", "1234"
    // is the digits 12 34 through "bcd", and "mid" is coded 7 through "tt".
    return Param("VALUE", name,
                 (byte.empty() ? "" : Position(byte)) + "<PHYSICAL-DEFAULT-VALUE>" + value +
                     "</PHYSICAL-DEFAULT-VALUE><DOP-REF ID-REF=\"" + dop + "\"/>");
}

// A VALUE that refers to the data object (or structure, field, multiplexer).
std::string Refer(const std::string& name, const std::string& target, const std::string& byte = "")
{
    // No default is given, since the target brings its own: a structure the defaults of its
    // members, a multiplexer its key and the chosen case, a field its number of items. With an
    // empty byte the parameter starts where the one before ends, as "y" does behind the
    // multiplexer in GAPMUX.
    return Param("VALUE", name, (byte.empty() ? "" : Position(byte)) + "<DOP-REF ID-REF=\"" + target + "\"/>");
}

// A data object whose length lies between two bounds, counted in bytes and not in characters: "AB"
// takes 4 bytes in "wide". The termination mark is sent when the value is shorter than the maximum
// and a parameter follows. Through "zero" (2 to 8 bytes) "AB" before a constant gives 41 42 00,
// eight characters give no mark, and "AB" at the end of the message gives 41 42 alone. An empty
// maximum leaves MAX-LENGTH out of the document.
std::string MinMax(const std::string& id, const std::string& base, const std::string& termination,
                   const std::string& minimum, const std::string& maximum, const std::string& physical)
{
    return Dop(id, Identical() + "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"" + base + "\" TERMINATION=\"" + termination +
                       "\" xsi:type=\"MIN-MAX-LENGTH-TYPE\"><MIN-LENGTH>" + minimum + "</MIN-LENGTH>" +
                       (maximum.empty() ? "" : "<MAX-LENGTH>" + maximum + "</MAX-LENGTH>") +
                       "</DIAG-CODED-TYPE>" + Physical(physical));
}

// A data object that sends its byte count in front of its bytes. The parameter bits is the width
// of that count, not of the value: "ABC" through "lead8" is 03 41 42 43, and a 0A 0B through
// "lead16" is 00 02 0A 0B. The width bounds the value too, since the 2 bits of "lead2" count to 3
// and so "ABCD" cannot be sent.
std::string Leading(const std::string& id, const std::string& base, const std::string& bits,
                    const std::string& physical)
{
    return Dop(id, Identical() + "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"" + base +
                       "\" xsi:type=\"LEADING-LENGTH-INFO-TYPE\"><BIT-LENGTH>" + bits +
                       "</BIT-LENGTH></DIAG-CODED-TYPE>" + Physical(physical));
}

// A number of a fixed width whose coded and physical type are the same base, so its value is sent
// without any calculation. The callers begin attributes with a blank, because the text becomes
// part of the tag of the coded type: byte order for "u64lh", BASE-TYPE-ENCODING for "bcd", "ones"
// and "sm".
std::string Number(const std::string& id, const std::string& base, const std::string& bits,
                   const std::string& attributes = "")
{
    return Dop(id, Identical() + Dct(base, bits, attributes) + Physical(base));
}

// The limits are both included and are written as physical values of the key's data object, not as
// the coded key. With the key "twice" the limit 4 means coded 2; with "ttKey" the limit is a text
// such as "Two". The exception the table shows is the TAB-INTP key of MTAB, whose limits 20 to 30
// are taken as coded values. Where the cases overlap, the first one in the document that holds the
// value is sent.
std::string Case(const std::string& name, const std::string& structure, const std::string& lower,
                 const std::string& upper)
{
    return "<CASE><SHORT-NAME>" + name + "</SHORT-NAME><STRUCTURE-REF ID-REF=\"" + structure +
           "\"/><LOWER-LIMIT>" + lower + "</LOWER-LIMIT><UPPER-LIMIT>" + upper + "</UPPER-LIMIT></CASE>";
}

// A MUX whose SWITCH-KEY at byte keyAt (and bit keyBit when given) is of
// the data object keyDop.
std::string Mux(const std::string& id, const std::string& casesAt, const std::string& cases,
                const std::string& defaultCase = "", const std::string& keyDop = "u8", const std::string& keyBit = "",
                const std::string& keyAt = "0")
{
    // Both casesAt and keyAt count from the multiplexer's own first byte, and either may be the
    // smaller: M has its key at 0 and its cases at 1, MAFTER its cases at 0 and its key at 2. The
    // caller picks them so that key and case do not overlap. Only the default case is optional;
    // without it, as in MNODEF, a key value in no case sends the first case.
    return "<MUX ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME>" + Position(casesAt) +
           "<SWITCH-KEY>" + Position(keyAt) +
           (keyBit.empty() ? "" : "<BIT-POSITION>" + keyBit + "</BIT-POSITION>") +
           "<DATA-OBJECT-PROP-REF ID-REF=\"" + keyDop + "\"/></SWITCH-KEY>" +
           (defaultCase.empty() ? ""
                                : "<DEFAULT-CASE><SHORT-NAME>dflt</SHORT-NAME><STRUCTURE-REF ID-REF=\"" +
                                      defaultCase + "\"/></DEFAULT-CASE>") +
           "<CASES>" + cases + "</CASES></MUX>";
}

// A field of a number of items fixed in the document, each taking itemBytes bytes whatever its
// structure fills. F4 has 2 items of 4 bytes around the 3 bytes of S3, so each item is 77 88 99
// and a zero byte, 8 bytes together. The number cannot change through a setting, so tests that
// need another one build another field, as SFW and SFP do.
std::string StaticField(const std::string& id, const std::string& structure, const std::string& items,
                        const std::string& itemBytes)
{
    return "<STATIC-FIELD ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"" +
           structure + "\"/><FIXED-NUMBER-OF-ITEMS>" + items + "</FIXED-NUMBER-OF-ITEMS><ITEM-BYTE-SIZE>" +
           itemBytes + "</ITEM-BYTE-SIZE></STATIC-FIELD>";
}

// A field whose number of items is sent in the message. The offset is the byte of the first item
// and countAt the byte of the count, both from the field's start, and the offset has to leave room
// for the count: 1 for "u8", 2 for "u16", 4 for "u32". DAT puts an 8-bit count at byte 1 and the
// items at byte 2, which leaves byte 0 as a zero: 00 01 77 88 99. The count goes through
// countDop's method before it is sent.
std::string DynamicField(const std::string& id, const std::string& structure, const std::string& offset,
                         const std::string& countDop, const std::string& countAt = "0")
{
    return "<DYNAMIC-LENGTH-FIELD ID=\"" + id + "\"><SHORT-NAME>" + id +
           "</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"" + structure + "\"/><OFFSET>" + offset +
           "</OFFSET><DETERMINE-NUMBER-OF-ITEMS>" + Position(countAt) + "<DATA-OBJECT-PROP-REF ID-REF=\"" +
           countDop + "\"/></DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>";
}

// One text of a text table with the coded values it stands for. Reading a text from a range is
// plain, but sending it needs one value out of several: the inverse value when there is one, else
// the lower limit. In "tt" the text "mid" covers 5 to 9 and is sent as its inverse 7, while "high"
// covers 10 to 20 and is sent as 10 (0A).
std::string InverseScale(const std::string& lower, const std::string& upper, const std::string& text,
                         const std::string& inverse = "")
{
    return "<COMPU-SCALE><LOWER-LIMIT>" + lower + "</LOWER-LIMIT><UPPER-LIMIT>" + upper + "</UPPER-LIMIT>" +
           (inverse.empty() ? "" : "<COMPU-INVERSE-VALUE><V>" + inverse + "</V></COMPU-INVERSE-VALUE>") +
           "<COMPU-CONST><VT>" + text + "</VT></COMPU-CONST></COMPU-SCALE>";
}

// A string, byte field or number whose length the LENGTH-KEY of ID key holds.
std::string KeyedLength(const std::string& id, const std::string& base, const std::string& physical,
                        const std::string& key = "LK", const std::string& attributes = "")
{
    // The attributes follow the closing quote of the type directly, so they must begin with a
    // blank, as " IS-HIGHLOW-BYTE-ORDER=\"false\"" does. The default key "LK" is the ID that
    // LengthKey gives its parameter, and the two have to stay the same. "plx" passes "NOPE" so
    // that the reference finds no parameter and the reader's note can be checked.
    return Dop(id, Identical() + "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"" + base +
                       "\" xsi:type=\"PARAM-LENGTH-INFO-TYPE\"" + attributes + "><LENGTH-KEY-REF ID-REF=\"" + key +
                       "\"/></DIAG-CODED-TYPE>" + Physical(physical));
}

// An 8-bit number of the data object whose physical value is the coded one
// times factor.
std::string Times(const std::string& id, const std::string& factor)
{
    // The numerator is an offset of 0 and the factor, with no denominator. Encoding runs the
    // method backwards, so the physical value is divided: through "bytes8" a length of 24 bits is
    // sent as 24 / 8 = 3, which turns a LENGTH-KEY of bits into a count of bytes. Through "twice"
    // the limit 4 of a case is the key value 2.
    return Dop(id, "<COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                   "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>0</V><V>" +
                       factor +
                       "</V></COMPU-NUMERATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES>"
                       "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" +
                       Dct("A_UINT32", "8") + Physical("A_UINT32"));
}

// An 8-bit number whose physical value is (offset + coded * factor) /
// denominator.
std::string Rational(const std::string& id, const std::string& offset, const std::string& factor,
                     const std::string& denominator)
{
    // All three coefficients are written even where they change nothing, so this also covers a
    // method with a denominator of 1. "half" is (10 + coded) / 2, which makes the physical 8 the
    // coded 6. "plus1" is coded + 1, so as a count it sends 2 for 3 items, reaches 256 items in 8
    // bits and cannot express 0.
    return Dop(id, "<COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                   "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>" +
                       offset + "</V><V>" + factor + "</V></COMPU-NUMERATOR><COMPU-DENOMINATOR><V>" + denominator +
                       "</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES>"
                       "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" +
                       Dct("A_UINT32", "8") + Physical("A_UINT32"));
}

// A signed 8-bit number whose physical value is twice the coded one.
std::string SignedTwice(const std::string& id)
{
    // The base A_INT32 on both sides gives the coded byte a sign: FE is coded -2 and physical -4.
    // That lets the limits -4 to 6 of MSLIN become the coded range -2 to 3, where an unsigned key
    // would have no coded value for the lower limit.
    return Dop(id, "<COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                   "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>0</V><V>2</V></COMPU-NUMERATOR>"
                   "</COMPU-RATIONAL-COEFFS></COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" +
                       Dct("A_INT32", "8") + Physical("A_INT32"));
}

// An 8-bit number of a TAB-INTP method: coded 0 to 10 are physical 0 to 100.
std::string Interpolated(const std::string& id)
{
    // Each scale gives one point of a curve: a coded value as its lower limit and the physical
    // value there. Values between two points lie on the line between them, so with the points (0,
    // 0) and (10, 100) the coded 2 is physical 20. MTAB relies on that number: its case starts at
    // 20, yet the key value 2 is expected to send the default case, and only the key value 20
    // sends the case.
    const auto point = [](const std::string& coded, const std::string& physical) {
        return "<COMPU-SCALE><LOWER-LIMIT>" + coded + "</LOWER-LIMIT><COMPU-CONST><V>" + physical +
               "</V></COMPU-CONST></COMPU-SCALE>";
    };
    return Dop(id, "<COMPU-METHOD><CATEGORY>TAB-INTP</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
                       point("0", "0") + point("10", "100") +
                       "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" + Dct("A_UINT32", "8") +
                       Physical("A_UINT32"));
}

// An 8-bit number of a SCALE-LINEAR method: the physical value is the coded
// one up to 10, then 80 + 2 * coded (coded 12 is 104).
std::string ScaleLinear(const std::string& id, const std::string& base = "A_UINT32", const std::string& lowest = "0",
                        const std::string& highest = "255")
{
    // The factor differs from scale to scale, so a physical value must first find its scale before
    // it can be turned into a coded one. Physical 5 belongs to the first scale and is coded 5;
    // physical 104 belongs to the second and is (104 - 80) / 2 = 12. Going the other way, coded
    // 104 is 80 + 208 = 288, which is why that key value is in no case of MSL.
    const auto scale = [](const std::string& lower, const std::string& upper, const std::string& offset,
                          const std::string& factor) {
        return "<COMPU-SCALE><LOWER-LIMIT>" + lower + "</LOWER-LIMIT><UPPER-LIMIT>" + upper +
               "</UPPER-LIMIT><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>" + offset + "</V><V>" + factor +
               "</V></COMPU-NUMERATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>";
    };
    // Only the outer ends are parameters, so that one method serves an unsigned key from 0 to 255
    // and a signed one from -128 to 127. With the signed "ssl" the limits -2 and 104 of MSSL lie
    // in different scales: -2 is coded -2 through the first, 104 is coded 12 through the second,
    // and the case covers the coded values between.
    return Dop(id, "<COMPU-METHOD><CATEGORY>SCALE-LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
                       scale(lowest, "10", "0", "1") + scale("10", highest, "80", "2") +
                       "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" + Dct(base, "8") + Physical(base));
}

// An 8-bit number of which the bits of mask (hex) are the field's own.
std::string Masked(const std::string& id, const std::string& mask, const std::string& attributes = "")
{
    // The field takes 8 bits, but only the bits set in the mask belong to it, and the value is not
    // shifted. Through "high" the value 90 (5A) is sent as 50. Because the other bits are left
    // alone, "high" with 160 (A0) and "low" with 5 at the same byte position make A5 together.
    return Dop(id, Identical() + "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\"" +
                       attributes + "><BIT-LENGTH>8</BIT-LENGTH><BIT-MASK>" + mask +
                       "</BIT-MASK></DIAG-CODED-TYPE>" + Physical("A_UINT32"));
}

// A CODED-CONST at byte 1 of the coded type base of bits bits.
std::string CodedAt1(const std::string& value, const std::string& base, const std::string& bits,
                     const std::string& attributes = "")
{
    // A constant has no data object, so base alone decides how the text is read. "AB" as
    // A_ASCIISTRING is 41 42, "0A0B" as A_BYTEFIELD is hex digits, and "1234" as A_BYTEFIELD is 12
    // 34 although it looks like a decimal number. The width in bits has to match the text: 16 for
    // two characters, 32 for two UTF-16 ones.
    return Param("CODED-CONST", "c", Position("1") + "<CODED-VALUE>" + value + "</CODED-VALUE>" +
                                          Dct(base, bits, attributes));
}

// The LENGTH-KEY "len" of ID LK, through the data object dop.
std::string LengthKey(const std::string& dop, const std::string& byte = "")
{
    // The parameter carries no value, as the field that refers to LK supplies it: the length of
    // its value in bits, taken through dop. "ABC" has 24 bits, so the key is 18 through "u8" and 3
    // through "bytes8". The key may stand before or behind its field. What dop can hold bounds the
    // field: the 4 bits of "u4" reach 15, fewer than the 24 that "ABC" needs.
    return Param("LENGTH-KEY", "len", (byte.empty() ? "" : Position(byte)) + "<DOP-REF ID-REF=\"" + dop + "\"/>",
                 " ID=\"LK\"");
}

// A field whose items run until an end mark. The termination text is read as a coded value of dop:
// 255 is FF through "u8", "FFFE" is hex digits through the byte field "bf16", and 100 through
// "twice" is sent as 64 without being halved. The mark is left out when the items end the message,
// and a parameter that follows directly is written in its place, so rows that want to see the mark
// put their constant one mark further on.
std::string EndMarkerField(const std::string& id, const std::string& structure, const std::string& dop,
                           const std::string& termination)
{
    return "<DYNAMIC-ENDMARKER-FIELD ID=\"" + id + "\"><SHORT-NAME>" + id +
           "</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"" + structure + "\"/><DYN-END-DOP-REF ID-REF=\"" + dop +
           "\"><TERMINATION-VALUE>" + termination + "</TERMINATION-VALUE></DYN-END-DOP-REF></DYNAMIC-ENDMARKER-FIELD>";
}

// An END-OF-PDU-FIELD; without a minimum (maximum) when minimum (maximum)
// is empty.
std::string EndOfPduField(const std::string& id, const std::string& structure, const std::string& minimum,
                          const std::string& maximum = "")
{
    // An empty text leaves the element out, while "0" writes an explicit zero, so P0 and PN are
    // different documents that both send no item as loaded. The minimum is the number of items a
    // loaded request starts with, not a bound on what is set: P2 sends two items untouched and one
    // item after "f=1". The maximum does bound the setting: PM2 sends 2 of 5.
    return "<END-OF-PDU-FIELD ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME><BASIC-STRUCTURE-REF ID-REF=\"" +
           structure + "\"/>" +
           (maximum.empty() ? "" : "<MAX-NUMBER-OF-ITEMS>" + maximum + "</MAX-NUMBER-OF-ITEMS>") +
           (minimum.empty() ? "" : "<MIN-NUMBER-OF-ITEMS>" + minimum + "</MIN-NUMBER-OF-ITEMS>") +
           "</END-OF-PDU-FIELD>";
}

// count items of hex, joined by blanks: "DD DD".
std::string Items(const std::string& hex, size_t count)
{
    // With count 0 the result is empty, so a caller that puts a blank in front of the items has to
    // leave it out in that case. The separator goes before every item but the first; a trailing
    // blank would make the comparison with the encoded bytes fail.
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : " ") + hex;
    }
    return text;
}

// The dictionary that every case shares; the data objects whose length a
// LENGTH-KEY holds only where the request has one (they refer to it).
std::string Dictionary(bool lengthKeys)
{
    // Those data objects refer to the ID LK, which exists only where LengthKey is among the
    // parameters, so the plain dictionary leaves them out. "plx" refers to the missing ID NOPE in
    // every keyed dictionary, yet only the row whose parameter uses it expects a note. "u4" is
    // here as a key too narrow for most values: it counts to 15 bits, so one whole byte is the
    // most its field can send.
    const std::string keyed =
        !lengthKeys ? std::string()
                    : KeyedLength("pl", "A_ASCIISTRING", "A_UNICODE2STRING") +
                          KeyedLength("plb", "A_BYTEFIELD", "A_BYTEFIELD") +
                          KeyedLength("pln", "A_UINT32", "A_UINT32") + KeyedLength("pli", "A_INT32", "A_INT32") +
                          KeyedLength("plf", "A_FLOAT32", "A_FLOAT32") +
                          KeyedLength("pllh", "A_UINT32", "A_UINT32", "LK", " IS-HIGHLOW-BYTE-ORDER=\"false\"") +
                          KeyedLength("plu", "A_UNICODE2STRING", "A_UNICODE2STRING") +
                          KeyedLength("plx", "A_ASCIISTRING", "A_UNICODE2STRING", "NOPE") +
                          Number("u4", "A_UINT32", "4");
    // The IDs are what the parameters of the rows refer to, so renaming one means changing the
    // rows. The texts differ from each other in one attribute at a time: "a16", "a16utf8", "a16cp"
    // and "a16l2" are all 16 bits wide and vary the encoding alone. Widths follow the values used:
    // 136 bits for "vin" hold 17 characters, and 32 bits for "a32ucs" hold two of two bytes.
    // "ttKey" gives each text a single coded value, as a key needs, while "tt" has ranges.
    const std::string dops = keyed + Dop("a16", Identical() + Dct("A_ASCIISTRING", "16") + Physical("A_UNICODE2STRING")) +
        Dop("a16utf8", Identical() + Dct("A_ASCIISTRING", "16", " BASE-TYPE-ENCODING=\"UTF-8\"") +
                           Physical("A_UNICODE2STRING")) +
        Dop("a16cp", Identical() + Dct("A_ASCIISTRING", "16", " BASE-TYPE-ENCODING=\"WINDOWS-1252\"") +
                         Physical("A_UNICODE2STRING")) +
        Dop("a16l2", Identical() + Dct("A_ASCIISTRING", "16", " BASE-TYPE-ENCODING=\"ISO-8859-2\"") +
                         Physical("A_UNICODE2STRING")) +
        Dop("a32ucs", Identical() + Dct("A_ASCIISTRING", "32", " BASE-TYPE-ENCODING=\"UCS-2\"") +
                          Physical("A_UNICODE2STRING")) +
        Dop("hexText", Identical() + Dct("A_ASCIISTRING", "16") + Physical("A_BYTEFIELD")) +
        Dop("textBytes", Identical() + Dct("A_BYTEFIELD", "32") + Physical("A_UNICODE2STRING")) +
        Number("bcd", "A_UINT32", "16", " BASE-TYPE-ENCODING=\"BCD-P\"") +
        Number("bcdu", "A_UINT32", "32", " BASE-TYPE-ENCODING=\"BCD-UP\"") +
        Number("ones", "A_INT32", "8", " BASE-TYPE-ENCODING=\"1C\"") +
        Number("sm", "A_INT32", "8", " BASE-TYPE-ENCODING=\"SM\"") +
        Number("bcds", "A_INT32", "8", " BASE-TYPE-ENCODING=\"BCD-P\"") +
        Masked("high", "F0") + Masked("low", "0F") + Masked("squeezed", "F0", " IS-CONDENSED=\"true\"") +
        Times("bytes8", "8") + Times("twice", "2") +
        Dop("bf16", Identical() + Dct("A_BYTEFIELD", "16") + Physical("A_BYTEFIELD")) +
        Dop("a4", Identical() + Dct("A_ASCIISTRING", "32") + Physical("A_UNICODE2STRING")) +
        Dop("vin", Identical() + Dct("A_ASCIISTRING", "136") + Physical("A_UNICODE2STRING")) +
        Number("i8", "A_INT32", "8") + Number("f32", "A_FLOAT32", "32") +
        Number("u8", "A_UINT32", "8") + Number("u16", "A_UINT32", "16") +
        MinMax("zero", "A_ASCIISTRING", "ZERO", "2", "8", "A_UNICODE2STRING") +
        MinMax("zeroNoMax", "A_ASCIISTRING", "ZERO", "2", "", "A_UNICODE2STRING") +
        MinMax("ff", "A_BYTEFIELD", "HEX-FF", "1", "4", "A_BYTEFIELD") +
        MinMax("eopdu", "A_ASCIISTRING", "END-OF-PDU", "1", "8", "A_UNICODE2STRING") +
        MinMax("wide", "A_UNICODE2STRING", "ZERO", "2", "8", "A_UNICODE2STRING") +
        MinMax("wideFF", "A_UNICODE2STRING", "HEX-FF", "2", "8", "A_UNICODE2STRING") +
        Leading("lead8", "A_ASCIISTRING", "8", "A_UNICODE2STRING") +
        Leading("lead16", "A_BYTEFIELD", "16", "A_BYTEFIELD") +
        Leading("lead2", "A_ASCIISTRING", "2", "A_UNICODE2STRING") + Number("u64", "A_UINT32", "64") +
        Number("u64lh", "A_UINT32", "64", " IS-HIGHLOW-BYTE-ORDER=\"false\"") + Number("i64", "A_INT32", "64") +
        Number("n64", "A_UINT64", "64") + Number("n16", "A_UINT32", "16") + Number("f64", "A_FLOAT64", "64") +
        Number("s5", "A_INT32", "5") + Number("nib", "A_UINT32", "4") +
        Dop("ttKey", "<COMPU-METHOD><CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
                         InverseScale("0", "0", "Off") + InverseScale("1", "1", "One") +
                         InverseScale("2", "2", "Two") +
                         "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" + Dct("A_UINT32", "8") +
                         Physical("A_UNICODE2STRING")) +
        Dop("tt", "<COMPU-METHOD><CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
                      InverseScale("0", "0", "off") + InverseScale("5", "9", "mid", "7") +
                      InverseScale("10", "20", "high") + "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" +
                      Dct("A_UINT32", "8") + Physical("A_UNICODE2STRING"));
    // Keys of every method a case's limits go through, and members alone in
    // their structure.
    const std::string layoutDops =
        ScaleLinear("sl") + Rational("half", "10", "1", "2") + Number("i8", "A_INT32", "8") +
        Number("i16", "A_INT32", "16") + Number("i32", "A_INT32", "32") + SignedTwice("stwice") +
        ScaleLinear("ssl", "A_INT32", "-128", "127") + Interpolated("tab") +
        Dop("stt", "<COMPU-METHOD><CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
                       InverseScale("-2", "-1", "Minus", "-2") + InverseScale("0", "0", "Zero") +
                       InverseScale("1", "3", "Plus", "1") +
                       "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" + Dct("A_INT32", "8") +
                       Physical("A_UNICODE2STRING")) +
        Number("lh16", "A_UINT32", "16", " IS-HIGHLOW-BYTE-ORDER=\"false\"") +
        Number("u32", "A_UINT32", "32") + Rational("plus1", "1", "1", "1") +
        Number("lh12", "A_UINT32", "12", " IS-HIGHLOW-BYTE-ORDER=\"false\"") +
        Number("lh20", "A_UINT32", "20", " IS-HIGHLOW-BYTE-ORDER=\"false\"") + Number("hl12", "A_UINT32", "12");
    // The defaults are picked so that a wrong byte order shows at once: 43981 is ABCD, sent low
    // byte first as CD AB; 2748 is ABC, as BC 0A low-high and 0A BC high-low; 703710 is ABCDE, as
    // DE BC 0A. Most of these structures have a single member, since such a member has to keep its
    // byte order and its encoding as well as one with neighbours. GAPMUX leaves "y" without a
    // position, GAPMUX5 puts it at byte 5 and so leaves a gap behind the key.
    const std::string layoutStructures =
        Structure("GAPMUX", Default("x", "17", "u8", "0") + Refer("m", "MAFTER", "1") + Default("y", "153", "u8")) +
        Structure("GAPMUX5",
                  Default("x", "17", "u8", "0") + Refer("m", "MAFTER", "1") + Default("y", "153", "u8", "5")) +
        Structure("L16", Default("v", "43981", "lh16")) + Structure("L12", Default("v", "2748", "lh12")) +
        Structure("L20", Default("v", "703710", "lh20")) + Structure("H12", Default("v", "2748", "hl12")) +
        Structure("L16AT1", Default("v", "43981", "lh16", "1")) + Structure("NL16", Refer("t", "L16")) +
        Structure("L16B", Default("v", "43981", "lh16") + Default("w", "18", "u8")) +
        Structure("BCD1", Default("v", "1234", "bcd"));
    // Each structure has default bytes that can be told apart in a result: S1 is C1 C1 (49601), S2
    // is 22 33, SD is DD, S3 is 77 88 99, B4 starts with 66 and SE is 77 88. A row that shows DD
    // behind its key therefore sent the default case, and 22 33 means the second case. New
    // structures should take values that keep this legible.
    const std::string structures =
        layoutStructures + Structure("S1", Default("a", "49601", "u16")) +
        Structure("S2", Default("b", "34", "u8") + Default("c", "51", "u8")) +
        Structure("SD", Default("d", "221", "u8")) +
        Structure("S3", Default("a", "119", "u8") + Default("b", "136", "u8") + Default("c", "153", "u8")) +
        Structure("B4", Default("x", "102", "u8"), "<BYTE-SIZE>4</BYTE-SIZE>") +
        Structure("GAP", Default("p", "1", "u8") + Default("q", "2", "u8", "2")) +
        Structure("LEAD", Default("g", "5", "u8", "2")) +
        Structure("SE", Default("a", "119", "u8") + Default("b", "136", "u8")) +
        Structure("SV", Default("v", "1", "u8") + Default("w", "2", "u8")) +
        Structure("NIBBLES", Default("h", "160", "high", "0") + Default("l", "5", "low", "0")) +
        Structure("SDYN", Default("x", "17", "u8", "0") + Refer("f", "D", "1"));
    // The fields vary one property each. F4 gives its items a byte more than S3 fills and F0 has
    // no item. D, D16 and D32 differ in the width of the count, DAT in its place, DL in its
    // method, and D16S repeats D16 with one-byte items, which keeps the expected text of 65535
    // items short. P2, P0, PN and PM2 cover a minimum, an explicit zero, neither bound, and a
    // maximum.
    const std::string fields = "<STATIC-FIELDS>" + StaticField("F3", "S3", "3", "3") +
                               StaticField("F4", "S3", "2", "4") + StaticField("F0", "S3", "0", "3") + "</STATIC-FIELDS><DYNAMIC-LENGTH-FIELDS>" +
                               DynamicField("D", "S3", "1", "u8") + DynamicField("D16", "S3", "2", "u16") +
                               DynamicField("DAT", "S3", "2", "u8", "1") + DynamicField("D32", "SD", "4", "u32") +
                               DynamicField("DL", "SD", "1", "plus1") + DynamicField("D16S", "SD", "2", "u16") +
                               "</DYNAMIC-LENGTH-FIELDS><END-OF-PDU-FIELDS>" + EndOfPduField("P2", "SE", "2") + EndOfPduField("P0", "SE", "0") +
                               EndOfPduField("PM2", "SE", "0", "2") +
                               EndOfPduField("PN", "SE", "") +
                               "</END-OF-PDU-FIELDS><DYNAMIC-ENDMARKER-FIELDS>" +
                               EndMarkerField("E", "SE", "u8", "255") + EndMarkerField("E16", "SE", "u16", "65535") +
                               EndMarkerField("EB", "SE", "bf16", "FFFE") + EndMarkerField("EL", "SE", "twice", "100") +
                               "</DYNAMIC-ENDMARKER-FIELDS>";
    // In most of these the key comes first and casesAt is its width: 1 for "u8", 2 for "i16", 4
    // for "i32". The layout ones depart from that. In MBETWEEN the key at byte 1 falls into the
    // hole between the members of GAP, giving 01 05 02. In MAFTER the two bytes of S1 reach the
    // key at byte 2, whereas the one byte of SD leaves a zero between: DD 00 09. S1, S2 and SD
    // serve as first, second and default case almost everywhere, so the bytes name the case.
    const std::string muxs = "<MUXS>" +
                             Mux("M", "1", Case("c1", "S1", "1", "1") + Case("c2", "S2", "2", "5"), "SD") +
                             Mux("MNODEF", "1", Case("c1", "S1", "1", "1")) +
                             Mux("MGAP", "2", Case("c1", "S1", "1", "1"), "SD") +
                             Mux("MTT", "1", Case("c1", "S1", "One", "One") + Case("c2", "S2", "Two", "Two"), "SD",
                                 "ttKey") +
                             Mux("MLIN", "1", Case("c1", "S1", "2", "2") + Case("c2", "S2", "4", "4"), "SD", "twice") +
                             Mux("MBIT", "1", Case("c1", "S1", "5", "5"), "SD", "nib", "4") +
                             // The key after the cases, in a gap of a case, before them with gaps.
                             Mux("MAFTER", "0", Case("c1", "S1", "5", "5") + Case("c2", "S2", "6", "7"), "SD", "u8", "",
                                 "2") +
                             Mux("MAFTERBIT", "0", Case("c1", "S1", "5", "5"), "SD", "nib", "4", "2") +
                             Mux("MBETWEEN", "0", Case("c1", "GAP", "5", "5"), "SD", "u8", "", "1") +
                             Mux("MKEY1C3", "3", Case("c1", "S1", "5", "5"), "SD", "u8", "", "1") +
                             Mux("MKEY4C1", "1", Case("c1", "S1", "5", "5"), "SD", "u8", "", "4") +
                             // Limits through the key's method.
                             Mux("MSL", "1", Case("c1", "S2", "104", "104") + Case("c2", "S1", "5", "5"), "SD", "sl") +
                             Mux("MTTN", "1", Case("c1", "S1", "One", "One") + Case("c2", "S2", "Nine", "Nine"), "SD",
                                 "ttKey") +
                             Mux("MLINR", "1", Case("c1", "S1", "3", "9"), "SD", "twice") +
                             Mux("MHALF", "1", Case("c1", "S1", "8", "8"), "SD", "half") +
                             Mux("MSIGNED", "1", Case("c1", "S1", "-1", "-1") + Case("c2", "S2", "-3", "-2"), "SD",
                                 "i8") +
                             Mux("MNAN", "1", Case("c1", "S1", "x", "x"), "SD") +
                             // Signed keys whose cases run from a negative to a positive value.
                             Mux("MSPAN", "1", Case("c1", "S1", "-2", "3"), "SD", "i8") +
                             Mux("MSZERO", "1", Case("c1", "S1", "0", "5"), "SD", "i8") +
                             Mux("MSALL", "1", Case("c1", "S1", "-128", "127"), "SD", "i8") +
                             Mux("MS16", "2", Case("c1", "S1", "-300", "300"), "SD", "i16") +
                             Mux("MS32", "4", Case("c1", "S1", "-70000", "70000"), "SD", "i32") +
                             Mux("MUSPAN", "1", Case("c1", "S1", "-2", "3"), "SD", "u8") +
                             Mux("MSLIN", "1", Case("c1", "S1", "-4", "6"), "SD", "stwice") +
                             Mux("MSSL", "1", Case("c1", "S1", "-2", "104"), "SD", "ssl") +
                             Mux("MSTT", "1", Case("c1", "S1", "Minus", "Plus") + Case("c2", "S2", "Minus", "Minus"),
                                 "SD", "stt") +
                             Mux("MSTWO", "1", Case("c1", "S1", "-2", "3") + Case("c2", "S2", "-3", "-3"), "SD",
                                 "i8") +
                             Mux("MTAB", "1", Case("c1", "S1", "20", "30"), "SD", "tab") + "</MUXS>";
    // References run both ways through this text: the structure GAPMUX refers to the multiplexer
    // MAFTER further down, SDYN to the field D, and the fields and multiplexers back to the
    // structures. An ID can therefore stand behind the place that uses it, and the cases count on
    // such references being found.
    return "<DATA-OBJECT-PROPS>" + dops + layoutDops + "</DATA-OBJECT-PROPS><STRUCTURES>" + structures +
           "</STRUCTURES>" + fields + muxs;
}

// One row of the table: a request, an optional edit, and what must come of it. RequestBytes builds
// a document of params, applies setValue and compares bytes and notes; it does not look at
// odxtools, which TableMarksEveryDepartureFromThePeer compares with bytes. The rows without a
// setValue are used again by the test of saved and copied requests. The service id is itself one
// of the parameters, so params begins with kSid2E or kSid22.
struct DataObjectCase {
    const char* name;
    std::string params;   // after the service id
    // "path|of|names=text" set before encoding, several joined by ";" (a
    // field's value is its number of items); or "".
    std::string setValue;
    std::string bytes;    // what this project sends
    // What odxtools 11.4 sends for the same document in strict mode, after
    // "departs: " where it departs from ODX 2.2, after "unsettled: " where
    // this project notes the case instead of coding it; or why it sends
    // nothing; for a value set in the window, what it sends for the case or
    // items so chosen, else empty.
    std::string odxtools;
    // The test reads the log after encoding, so this column holds two sorts of lines: those
    // starting with "ODX Warning: " from loading the document and those starting with "Warning: "
    // from sending a value other than as set. They are written here without the service and the
    // ECU, and the test hands kPlace to AtPlace together with them. An empty text demands that
    // nothing was noted.
    std::string notes;    // the reader notes of the build
};

// A text as the value text of a text or byte field: "0x" and its bytes in hex.
std::string HexOf(const std::string& text)
{
    // HexPairs puts blanks between the bytes, which a value text does not have, so they are taken
    // out before "0x" goes in front: "ABCD" becomes "41 42 43 44", then "0x41424344". The erase is
    // needed because std::remove only moves the kept characters forward and leaves the length as
    // it was.
    std::string hex = diagtest::HexPairs(text);
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    return "0x" + hex;
}

// The line of a value that takes size bytes and keeps its first sent ones.
std::string FirstBytesLine(const std::string& path, const std::string& size, const std::string& limit,
                           const std::string& sent)
{
    // The numbers come in as text and the reason as a phrase, so one helper serves fields of a
    // fixed length and fields behind a LENGTH-KEY. Five bytes for a 4-byte text give "takes 5
    // bytes, more than its fixed length of 4; only its first 4 are sent". The path of a nested
    // value is joined by dots in the log, not by the "|" that setValue uses.
    return "Warning: the value of \"" + path + "\" in message \"rq\" takes " + size + " bytes, " + limit +
           "; only its first " + sent + " are sent\r\n";
}

// The line of a number that its field of bits bits cannot hold.
std::string LowBitsLine(const std::string& value, const std::string& path, const std::string& bits,
                        const std::string& range)
{
    // The range depends on the sign of the field, so the caller spells it out: "0 to 255" or "-128
    // to 127" for the same 8 bits. The line is about the value as written, not about the bits
    // sent: 300 is 12C and sends 2C, while -1 in an unsigned byte sends FF and is still reported.
    // The value is quoted as it was set, so a hex literal stays hex in the line.
    return "Warning: the value \"" + value + "\" of \"" + path + "\" in message \"rq\" does not fit its " + bits +
           " bits (" + range + "); only its low " + bits + " bits are sent\r\n";
}

// These constants must stay above kCases. Objects of static storage in one source file are
// initialized in the order of their definitions, and the rows join these strings while the table
// is built at start-up; defined below it, they would still be uninitialized then. The position 0
// is explicit, although a first parameter would land there anyway.
const std::string kSid2E = Constant("sid", "46", "0");
// A second service id, 22, for rows that look at a single value at the end of a message, such as
// 64-bit numbers and text tables. The other rows use 2E. The id has no effect on how the
// parameters behind it are coded.
const std::string kSid22 = Constant("sid", "34", "0");
// Without a position of its own this constant goes wherever the parameter before it ended, so the
// place of EE in the result shows how many bytes that parameter took. It also makes the difference
// for values whose end mark is sent only when something follows: "AB" through "zero" is 41 42 at
// the end of a message, but 41 42 00 in front of this.
const std::string kEnd = Constant("end", "238");

const DataObjectCase kCases[] = {
    // ---- MIN-MAX-LENGTH-TYPE ---------------------------------------------------------------
    {"a terminated string shorter than its maximum ends in 0x00", kSid2E + Default("s", "AB", "zero", "1") + kEnd,
     "", "2E 41 42 00 EE", "2E 41 42 00 EE", ""},
    {"a terminated string of its maximum length has no end mark", kSid2E + Default("s", "ABCDEFGH", "zero", "1") + kEnd,
     "", "2E 41 42 43 44 45 46 47 48 EE", "2E 41 42 43 44 45 46 47 48 EE", ""},
    {"a terminated string that ends the message has no end mark", kSid2E + Default("s", "AB", "zero", "1"), "",
     "2E 41 42", "2E 41 42", ""},
    {"a terminated string without maximum", kSid2E + Default("s", "AB", "zeroNoMax", "1") + kEnd, "",
     "2E 41 42 00 EE", "2E 41 42 00 EE", ""},
    {"a byte field ending in 0xFF", kSid2E + Default("s", "0102", "ff", "1") + kEnd, "", "2E 01 02 FF EE",
     "2E 01 02 FF EE", ""},
    {"an END-OF-PDU string is its bytes", kSid2E + Default("s", "ABC", "eopdu", "1"), "", "2E 41 42 43",
     "2E 41 42 43", ""},
    {"a UTF-16 string ends in two zero bytes", kSid2E + Default("s", "AB", "wide", "1") + kEnd, "",
     "2E 00 41 00 42 00 00 EE", "2E 00 41 00 42 00 00 EE", ""},
    {"a UTF-16 string ends in two 0xFF bytes", kSid2E + Default("s", "AB", "wideFF", "1") + kEnd, "",
     "2E 00 41 00 42 FF FF EE", "2E 00 41 00 42 FF FF EE", ""},
    {"a string longer than its maximum is noted and sent empty", kSid2E + Default("s", "ABCDEFGHIJ", "zero", "1") + kEnd,
     "", "2E 00 00 00 EE", "refused: longer than MAX-LENGTH (non-strict: its first 8 bytes)",
     "ODX Warning: physical value \"ABCDEFGHIJ\" of \"s\" takes 10 bytes, more than its MAX-LENGTH of 8; it is "
     "sent as 0\r\n"},
    {"a string shorter than its minimum is noted and sent empty", kSid2E + Default("s", "A", "zero", "1") + kEnd, "",
     "2E 00 00 00 EE", "refused: shorter than MIN-LENGTH",
     "ODX Warning: physical value \"A\" of \"s\" takes 1 byte, fewer than its MIN-LENGTH of 2; it is sent as 0\r\n"},
    {"a value set in the window: padded to the minimum, then the end mark", kSid2E + Default("s", "AB", "zero", "1") + kEnd,
     "s=0x41", "2E 41 00 00 EE", "", ""}, // edits in the window have no peer
    {"a value set beyond the maximum: its first bytes, with a line", kSid2E + Default("s", "AB", "zero", "1") + kEnd,
     "s=0x414243444546474849", "2E 41 42 43 44 45 46 47 48 EE", "", // edits have no peer
     "Warning: the value of \"s\" in message \"rq\" takes 9 bytes, more than its maximum of 8; only its first 8 "
     "are sent\r\n"},
    {"a field after a string with a byte position of its own",
     kSid2E + Default("s", "AB", "zero", "1") + Default("x", "7", "u8", "4"), "", "2E 41 42 00 07", "2E 41 42 00 07",
     ""},

    // ---- LEADING-LENGTH-INFO-TYPE ---------------------------------------------------------
    {"a string after its 8-bit byte count", kSid2E + Default("s", "ABC", "lead8", "1") + kEnd, "",
     "2E 03 41 42 43 EE", "2E 03 41 42 43 EE", ""},
    {"an empty string has the count 0", kSid2E + Default("s", "", "lead8", "1") + kEnd, "", "2E 00 EE", "2E 00 EE",
     ""},
    {"a byte field after its 16-bit byte count", kSid2E + Default("s", "0A0B", "lead16", "1") + kEnd, "",
     "2E 00 02 0A 0B EE", "refused: a byte field of a LEADING-LENGTH-INFO-TYPE (non-strict: 2E EE)", ""},
    {"a string longer than its count can count is noted", kSid2E + Default("s", "ABCD", "lead2", "1") + kEnd, "",
     "2E 00 EE", "refused: 4 does not fit 2 bits (non-strict: 2E 00 41 42 43 44 EE)",
     "ODX Warning: physical value \"ABCD\" of \"s\" takes 4 bytes, more than its 2-bit byte count can count; it is "
     "sent as 0\r\n"},

    // ---- MUX -------------------------------------------------------------------------------
    {"the key selects its case, whose structure is sent", kSid2E + Refer("m", "M", "1"), "", "2E 01 C1 C1",
     "2E 01 C1 C1", ""},
    {"the second case by a key value in its range", kSid2E + Refer("m", "M", "1"), "m|???|MuxSwitchKey=2",
     "2E 02 22 33", "2E 02 22 33", ""},
    {"a key value in no case takes the default case", kSid2E + Refer("m", "M", "1"), "m|???|MuxSwitchKey=0",
     "2E 00 DD", "2E 00 DD", ""},
    {"a parameter after the multiplexer follows its case", kSid2E + Refer("m", "M", "1") + kEnd, "",
     "2E 01 C1 C1 EE", "2E 01 C1 C1 EE", ""},
    {"a parameter after the default case", kSid2E + Refer("m", "M", "1") + kEnd, "m|???|MuxSwitchKey=0",
     "2E 00 DD EE", "2E 00 DD EE", ""},
    {"the cases start at the multiplexer's byte position", kSid2E + Refer("m", "MGAP", "1") + kEnd, "",
     "2E 01 00 C1 C1 EE", "2E 01 00 C1 C1 EE", ""},
    {"a TEXTTABLE key: the first case as loaded, its limit a text of the key",
     kSid2E + Refer("m", "MTT", "1") + kEnd, "", "2E 01 C1 C1 EE", "2E 01 C1 C1 EE", ""},
    {"a TEXTTABLE key: the case of the text Two", kSid2E + Refer("m", "MTT", "1") + kEnd, "m|???|MuxSwitchKey=2",
     "2E 02 22 33 EE", "2E 02 22 33 EE", ""},
    {"a TEXTTABLE key: the text Off selects the default case", kSid2E + Refer("m", "MTT", "1") + kEnd,
     "m|???|MuxSwitchKey=0", "2E 00 DD EE", "", ""},
    {"a TEXTTABLE key: a coded value of no text selects the default case", kSid2E + Refer("m", "MTT", "1") + kEnd,
     "m|???|MuxSwitchKey=5", "2E 05 DD EE", "", ""},
    {"a LINEAR key: the case at physical 2 is coded 1", kSid2E + Refer("m", "MLIN", "1") + kEnd, "",
     "2E 01 C1 C1 EE", "2E 01 C1 C1 EE", ""},
    {"a LINEAR key: physical 4 is coded 2", kSid2E + Refer("m", "MLIN", "1") + kEnd, "m|???|MuxSwitchKey=2",
     "2E 02 22 33 EE", "2E 02 22 33 EE", ""},
    {"a key at bit 4 of the multiplexer's first byte", kSid2E + Refer("m", "MBIT", "1"), "", "2E 50 C1 C1",
     "2E 50 C1 C1", ""},
    {"a key at bit 4 selects the default case", kSid2E + Refer("m", "MBIT", "1"), "m|???|MuxSwitchKey=9", "2E 90 DD",
     "", ""},
    {"without a default case a key value in no case takes the first", kSid2E + Refer("m", "MNODEF", "1"),
     "m|???|MuxSwitchKey=0", "2E 00 C1 C1", "refused: no case for the key", ""},
    {"a key after its cases: each at its own byte", kSid2E + Refer("m", "MAFTER", "1"), "m|???|MuxSwitchKey=5",
     "2E C1 C1 05", "2E C1 C1 05", ""},
    {"a key after its cases selects the second case", kSid2E + Refer("m", "MAFTER", "1"), "m|???|MuxSwitchKey=6",
     "2E 22 33 06", "2E 22 33 06", ""},
    {"a key after its cases selects the default case, shorter than the gap to the key",
     kSid2E + Refer("m", "MAFTER", "1"), "m|???|MuxSwitchKey=9", "2E DD 00 09", "2E DD 00 09", ""},
    {"a parameter after a multiplexer whose key stands last follows the key (odxtools writes it over the key)",
     kSid2E + Refer("m", "MAFTER", "1") + kEnd, "m|???|MuxSwitchKey=5", "2E C1 C1 05 EE", "departs: 2E C1 C1 EE", ""},
    {"a parameter after a key that stands last behind the default case (odxtools fills the gap)",
     kSid2E + Refer("m", "MAFTER", "1") + kEnd, "m|???|MuxSwitchKey=9", "2E DD 00 09 EE", "departs: 2E DD EE 09",
     ""},
    {"a 4-bit key at bit 4 after its cases", kSid2E + Refer("m", "MAFTERBIT", "1"), "m|???|MuxSwitchKey=5",
     "2E C1 C1 50", "2E C1 C1 50", ""},
    {"a 4-bit key at bit 4 after its cases selects the default case", kSid2E + Refer("m", "MAFTERBIT", "1"),
     "m|???|MuxSwitchKey=9", "2E DD 00 90", "2E DD 00 90", ""},
    {"a key in the gap between the members of its case", kSid2E + Refer("m", "MBETWEEN", "1") + kEnd,
     "m|???|MuxSwitchKey=5", "2E 01 05 02 EE", "2E 01 05 02 EE", ""},
    {"a key at byte 1 before cases at byte 3", kSid2E + Refer("m", "MKEY1C3", "1") + kEnd, "m|???|MuxSwitchKey=5",
     "2E 00 05 00 C1 C1 EE", "2E 00 05 00 C1 C1 EE", ""},
    {"a key at byte 1 before the default case at byte 3", kSid2E + Refer("m", "MKEY1C3", "1") + kEnd,
     "m|???|MuxSwitchKey=9", "2E 00 09 00 DD EE", "2E 00 09 00 DD EE", ""},
    {"a key at byte 4 after cases at byte 1", kSid2E + Refer("m", "MKEY4C1", "1") + kEnd, "m|???|MuxSwitchKey=5",
     "2E 00 C1 C1 00 05 EE", "departs: 2E 00 C1 C1 EE 05", ""},
    {"a key at byte 4 after the default case at byte 1", kSid2E + Refer("m", "MKEY4C1", "1") + kEnd,
     "m|???|MuxSwitchKey=9", "2E 00 DD 00 00 09 EE", "departs: 2E 00 DD EE 00 09", ""},
    {"a multiplexer whose key stands last, inside a structure", kSid2E + Refer("n", "GAPMUX", "1") + kEnd,
     "n|m|???|MuxSwitchKey=5", "2E 11 C1 C1 05 99 EE", "departs: 2E 11 C1 C1 99 EE", ""},
    {"the same multiplexer's default case inside a structure", kSid2E + Refer("n", "GAPMUX", "1") + kEnd,
     "n|m|???|MuxSwitchKey=9", "2E 11 DD 00 09 99 EE", "departs: 2E 11 DD 99 EE", ""},
    {"a member at its byte after a multiplexer in a structure", kSid2E + Refer("n", "GAPMUX5", "1") + kEnd,
     "n|m|???|MuxSwitchKey=5", "2E 11 C1 C1 05 00 99 EE", "2E 11 C1 C1 05 00 99 EE", ""},
    {"a SCALE-LINEAR key: the case at physical 104 is coded 12", kSid2E + Refer("m", "MSL", "1") + kEnd,
     "m|???|MuxSwitchKey=12", "2E 0C 22 33 EE", "2E 0C 22 33 EE", ""},
    {"a SCALE-LINEAR key: physical 5 in its first scale is coded 5", kSid2E + Refer("m", "MSL", "1") + kEnd,
     "m|???|MuxSwitchKey=5", "2E 05 C1 C1 EE", "2E 05 C1 C1 EE", ""},
    {"a SCALE-LINEAR key: coded 104 is physical 288, in no case", kSid2E + Refer("m", "MSL", "1") + kEnd,
     "m|???|MuxSwitchKey=104", "2E 68 DD EE", "2E 68 DD EE", ""},
    {"a TEXTTABLE key: a limit that is none of its texts selects nothing, Off the default case",
     kSid2E + Refer("m", "MTTN", "1") + kEnd, "m|???|MuxSwitchKey=0", "2E 00 DD EE",
     "refused: the default case's key value 0 is no text of the key (ODX 2.2: 2E 00 DD EE)", ""},
    {"a TEXTTABLE key beside a limit that is none of its texts", kSid2E + Refer("m", "MTTN", "1") + kEnd,
     "m|???|MuxSwitchKey=1", "2E 01 C1 C1 EE", "2E 01 C1 C1 EE", ""},
    {"a LINEAR key: physical 3 to 9 are coded 2 to 4 (lowest)", kSid2E + Refer("m", "MLINR", "1") + kEnd,
     "m|???|MuxSwitchKey=2", "2E 02 C1 C1 EE", "2E 02 C1 C1 EE", ""},
    {"a LINEAR key: physical 3 to 9 are coded 2 to 4 (highest)", kSid2E + Refer("m", "MLINR", "1") + kEnd,
     "m|???|MuxSwitchKey=4", "2E 04 C1 C1 EE", "2E 04 C1 C1 EE", ""},
    {"a LINEAR key: coded 1 is physical 2, below the case", kSid2E + Refer("m", "MLINR", "1") + kEnd,
     "m|???|MuxSwitchKey=1", "2E 01 DD EE", "2E 01 DD EE", ""},
    {"a LINEAR key: coded 5 is physical 10, above the case", kSid2E + Refer("m", "MLINR", "1") + kEnd,
     "m|???|MuxSwitchKey=5", "2E 05 DD EE", "2E 05 DD EE", ""},
    {"a LINEAR key of an offset and a denominator: physical 8 is coded 6", kSid2E + Refer("m", "MHALF", "1") + kEnd,
     "m|???|MuxSwitchKey=6", "2E 06 C1 C1 EE", "2E 06 C1 C1 EE", ""},
    {"a signed IDENTICAL key: the case at -1 is coded FF", kSid2E + Refer("m", "MSIGNED", "1") + kEnd,
     "m|???|MuxSwitchKey=-1", "2E FF C1 C1 EE", "2E FF C1 C1 EE", ""},
    {"a signed IDENTICAL key: -3 to -2 are coded FD to FE", kSid2E + Refer("m", "MSIGNED", "1") + kEnd,
     "m|???|MuxSwitchKey=-2", "2E FE 22 33 EE", "2E FE 22 33 EE", ""},
    {"a signed IDENTICAL key: 1 is in no case", kSid2E + Refer("m", "MSIGNED", "1") + kEnd, "m|???|MuxSwitchKey=1",
     "2E 01 DD EE", "2E 01 DD EE", ""},
    {"an IDENTICAL key: a limit that is no number selects nothing", kSid2E + Refer("m", "MNAN", "1") + kEnd, "",
     "2E 00 DD EE", "refused: 'x' is no number", ""},
    {"a signed key: the case -2 to 3 as loaded, at -2", kSid2E + Refer("m", "MSPAN", "1") + kEnd, "",
     "2E FE C1 C1 EE", "2E FE C1 C1 EE", ""},
    {"a signed key: -2 to 3 hold -2", kSid2E + Refer("m", "MSPAN", "1") + kEnd, "m|???|MuxSwitchKey=-2",
     "2E FE C1 C1 EE", "2E FE C1 C1 EE", ""},
    {"a signed key: -2 to 3 hold 0", kSid2E + Refer("m", "MSPAN", "1") + kEnd, "m|???|MuxSwitchKey=0",
     "2E 00 C1 C1 EE", "2E 00 C1 C1 EE", ""},
    {"a signed key: -2 to 3 hold 3", kSid2E + Refer("m", "MSPAN", "1") + kEnd, "m|???|MuxSwitchKey=3",
     "2E 03 C1 C1 EE", "2E 03 C1 C1 EE", ""},
    {"a signed key: 4 is above -2 to 3", kSid2E + Refer("m", "MSPAN", "1") + kEnd, "m|???|MuxSwitchKey=4",
     "2E 04 DD EE", "2E 04 DD EE", ""},
    {"a signed key: -3 is below -2 to 3", kSid2E + Refer("m", "MSPAN", "1") + kEnd, "m|???|MuxSwitchKey=-3",
     "2E FD DD EE", "2E FD DD EE", ""},
    {"a signed key: 0 to 5 hold 0", kSid2E + Refer("m", "MSZERO", "1") + kEnd, "m|???|MuxSwitchKey=0",
     "2E 00 C1 C1 EE", "2E 00 C1 C1 EE", ""},
    {"a signed key: 0 to 5 hold 5", kSid2E + Refer("m", "MSZERO", "1") + kEnd, "m|???|MuxSwitchKey=5",
     "2E 05 C1 C1 EE", "2E 05 C1 C1 EE", ""},
    {"a signed key: -1 is below 0 to 5", kSid2E + Refer("m", "MSZERO", "1") + kEnd, "m|???|MuxSwitchKey=-1",
     "2E FF DD EE", "2E FF DD EE", ""},
    {"a signed key: -128 to 127 hold -128", kSid2E + Refer("m", "MSALL", "1") + kEnd, "m|???|MuxSwitchKey=-128",
     "2E 80 C1 C1 EE", "2E 80 C1 C1 EE", ""},
    {"a signed key: -128 to 127 hold 127", kSid2E + Refer("m", "MSALL", "1") + kEnd, "m|???|MuxSwitchKey=127",
     "2E 7F C1 C1 EE", "2E 7F C1 C1 EE", ""},
    {"a signed 16-bit key: -300 to 300 as loaded", kSid2E + Refer("m", "MS16", "1") + kEnd, "",
     "2E FE D4 C1 C1 EE", "2E FE D4 C1 C1 EE", ""},
    {"a signed 16-bit key: -300 to 300 hold 300", kSid2E + Refer("m", "MS16", "1") + kEnd,
     "m|???|MuxSwitchKey=300", "2E 01 2C C1 C1 EE", "2E 01 2C C1 C1 EE", ""},
    {"a signed 16-bit key: -301 is below -300 to 300", kSid2E + Refer("m", "MS16", "1") + kEnd,
     "m|???|MuxSwitchKey=-301", "2E FE D3 DD EE", "2E FE D3 DD EE", ""},
    {"a signed 32-bit key: -70000 to 70000 as loaded", kSid2E + Refer("m", "MS32", "1") + kEnd, "",
     "2E FF FE EE 90 C1 C1 EE", "2E FF FE EE 90 C1 C1 EE", ""},
    {"a signed 32-bit key: -70000 to 70000 hold 70000", kSid2E + Refer("m", "MS32", "1") + kEnd,
     "m|???|MuxSwitchKey=70000", "2E 00 01 11 70 C1 C1 EE", "2E 00 01 11 70 C1 C1 EE", ""},
    {"a signed 32-bit key: -70001 is below -70000 to 70000", kSid2E + Refer("m", "MS32", "1") + kEnd,
     "m|???|MuxSwitchKey=-70001", "2E FF FE EE 8F DD EE", "2E FF FE EE 8F DD EE", ""},
    {"an unsigned key: limits -2 to 3 hold 0 to 3, as loaded at 0", kSid2E + Refer("m", "MUSPAN", "1") + kEnd, "",
     "2E 00 C1 C1 EE", "refused: the lower limit -2 is no value of the key", ""},
    {"an unsigned key: limits -2 to 3 hold 3", kSid2E + Refer("m", "MUSPAN", "1") + kEnd, "m|???|MuxSwitchKey=3",
     "2E 03 C1 C1 EE", "2E 03 C1 C1 EE", ""},
    {"an unsigned key: limits -2 to 3 do not hold 254", kSid2E + Refer("m", "MUSPAN", "1") + kEnd,
     "m|???|MuxSwitchKey=254", "2E FE DD EE", "2E FE DD EE", ""},
    {"a signed LINEAR key: physical -4 to 6 are coded -2 to 3, as loaded", kSid2E + Refer("m", "MSLIN", "1") + kEnd,
     "", "2E FE C1 C1 EE", "2E FE C1 C1 EE", ""},
    {"a signed LINEAR key: coded 3 is physical 6", kSid2E + Refer("m", "MSLIN", "1") + kEnd, "m|???|MuxSwitchKey=3",
     "2E 03 C1 C1 EE", "2E 03 C1 C1 EE", ""},
    {"a signed LINEAR key: coded -3 is physical -6, below the case", kSid2E + Refer("m", "MSLIN", "1") + kEnd,
     "m|???|MuxSwitchKey=-3", "2E FD DD EE", "2E FD DD EE", ""},
    {"a signed SCALE-LINEAR key: physical -2 to 104 are coded -2 to 12, as loaded",
     kSid2E + Refer("m", "MSSL", "1") + kEnd, "", "2E FE C1 C1 EE", "2E FE C1 C1 EE", ""},
    {"a signed SCALE-LINEAR key: coded 12 is physical 104", kSid2E + Refer("m", "MSSL", "1") + kEnd,
     "m|???|MuxSwitchKey=12", "2E 0C C1 C1 EE", "2E 0C C1 C1 EE", ""},
    {"a signed SCALE-LINEAR key: coded 13 is physical 106, above the case", kSid2E + Refer("m", "MSSL", "1") + kEnd,
     "m|???|MuxSwitchKey=13", "2E 0D DD EE", "2E 0D DD EE", ""},
    {"a signed TEXTTABLE key: the texts Minus to Plus are coded -2 to 3, as loaded",
     kSid2E + Refer("m", "MSTT", "1") + kEnd, "", "2E FE C1 C1 EE", "2E FE C1 C1 EE", ""},
    {"a signed TEXTTABLE key: coded 3 is Plus", kSid2E + Refer("m", "MSTT", "1") + kEnd, "m|???|MuxSwitchKey=3",
     "2E 03 C1 C1 EE", "", ""},
    {"a signed TEXTTABLE key: coded 4 is no text of the cases", kSid2E + Refer("m", "MSTT", "1") + kEnd,
     "m|???|MuxSwitchKey=4", "2E 04 DD EE", "", ""},
    {"a signed key: the first case that holds -2 beside one of -3, as loaded", kSid2E + Refer("m", "MSTWO", "1") + kEnd,
     "", "2E FE C1 C1 EE", "2E FE C1 C1 EE", ""},
    {"a signed key: -3 selects the second case", kSid2E + Refer("m", "MSTWO", "1") + kEnd, "m|???|MuxSwitchKey=-3",
     "2E FD 22 33 EE", "2E FD 22 33 EE", ""},
    {"a TAB-INTP key: the limits are coded values, 20 selects the case", kSid2E + Refer("m", "MTAB", "1") + kEnd,
     "m|???|MuxSwitchKey=20", "2E 14 C1 C1 EE", "", ""},
    {"a TAB-INTP key: coded 2, physical 20, selects the default case", kSid2E + Refer("m", "MTAB", "1") + kEnd,
     "m|???|MuxSwitchKey=2", "2E 02 DD EE",
     "unsettled: non-strict 2E 02 C1 C1 EE; the library codes no TAB-INTP value, so a limit is the coded value", ""},

    // ---- STRUCTURE -------------------------------------------------------------------------
    {"a structure of BYTE-SIZE 4 is four bytes (odxtools puts the next at byte 4, over its padding)",
     kSid2E + Refer("st", "B4", "1") + kEnd, "", "2E 66 00 00 00 EE", "departs: 2E 66 00 00 EE", ""},
    {"a structure of BYTE-SIZE 4 at the end", kSid2E + Refer("st", "B4", "1"), "", "2E 66 00 00 00",
     "2E 66 00 00 00", ""},
    {"a member at its byte position leaves a gap", kSid2E + Refer("st", "GAP", "1") + kEnd, "", "2E 01 00 02 EE",
     "2E 01 00 02 EE", ""},
    {"a first member at byte 2 of its structure", kSid2E + Refer("st", "LEAD", "1") + kEnd, "", "2E 00 00 05 EE",
     "2E 00 00 05 EE", ""},
    {"a low-high 16-bit member alone in its structure", kSid2E + Refer("st", "L16", "1") + kEnd, "", "2E CD AB EE",
     "2E CD AB EE", ""},
    {"a low-high 12-bit member alone in its structure", kSid2E + Refer("st", "L12", "1") + kEnd, "", "2E BC 0A EE",
     "2E BC 0A EE", ""},
    {"a low-high 20-bit member alone in its structure", kSid2E + Refer("st", "L20", "1") + kEnd, "",
     "2E DE BC 0A EE", "2E DE BC 0A EE", ""},
    {"a low-high member alone in a structure that ends the message", kSid2E + Refer("st", "L16", "1"), "",
     "2E CD AB", "2E CD AB", ""},
    {"a low-high member with a second member", kSid2E + Refer("st", "L16B", "1") + kEnd, "", "2E CD AB 12 EE",
     "2E CD AB 12 EE", ""},
    {"a low-high member at the top level", kSid2E + Default("v", "43981", "lh16", "1") + kEnd, "", "2E CD AB EE",
     "2E CD AB EE", ""},
    {"a low-high member alone at byte 1 of its structure", kSid2E + Refer("st", "L16AT1", "1") + kEnd, "",
     "2E 00 CD AB EE", "2E 00 CD AB EE", ""},
    {"a structure alone in its structure, of a low-high member alone", kSid2E + Refer("st", "NL16", "1") + kEnd, "",
     "2E CD AB EE", "2E CD AB EE", ""},
    {"a high-low 12-bit member alone in its structure", kSid2E + Refer("st", "H12", "1") + kEnd, "", "2E 0A BC EE",
     "2E 0A BC EE", ""},
    {"a BCD-P member alone in its structure keeps its coding", kSid2E + Refer("st", "BCD1", "1") + kEnd, "",
     "2E 12 34 EE", "2E 12 34 EE", ""},

    // ---- STATIC-FIELD and DYNAMIC-LENGTH-FIELD -----------------------------------------------
    {"a static field of three items", kSid2E + Refer("f", "F3", "1") + kEnd, "",
     "2E 77 88 99 77 88 99 77 88 99 EE", "2E 77 88 99 77 88 99 77 88 99 EE", ""},
    {"a static field of no item sends none", kSid2E + Refer("f", "F0", "1") + kEnd, "", "2E EE", "2E EE", ""},
    {"a static field pads each item to its byte size", kSid2E + Refer("f", "F4", "1") + kEnd, "",
     "2E 77 88 99 00 77 88 99 00 EE", "2E 77 88 99 00 77 88 99 00 EE", ""},
    {"a dynamic-length field of two items", kSid2E + Refer("f", "D", "1"), "f|NumberOfItems=2",
     "2E 02 77 88 99 77 88 99", "2E 02 77 88 99 77 88 99", ""},
    {"a dynamic-length field of two items, then a parameter", kSid2E + Refer("f", "D", "1") + kEnd,
     "f|NumberOfItems=2", "2E 02 77 88 99 77 88 99 EE", "2E 02 77 88 99 77 88 99 EE", ""},
    {"a dynamic-length field holds no item until its count is set", kSid2E + Refer("f", "D", "1") + kEnd, "",
     "2E 00 EE", "2E 00 EE", ""},
    {"a 16-bit count and the items at offset 2", kSid2E + Refer("f", "D16", "1") + kEnd, "f|NumberOfItems=1",
     "2E 00 01 77 88 99 EE", "2E 00 01 77 88 99 EE", ""},
    // The field and its count hold one number: the number of items. It goes
    // through the count's bits and its scaling; the count says how many
    // items follow.
    {"the number of items set on the field sets its count", kSid2E + Refer("f", "D", "1") + kEnd, "f=2",
     "2E 02 77 88 99 77 88 99 EE", "2E 02 77 88 99 77 88 99 EE", ""},
    {"the count set, then the field: the later wins", kSid2E + Refer("f", "D", "1") + kEnd,
     "f|NumberOfItems=3;f=1", "2E 01 77 88 99 EE", "2E 01 77 88 99 EE", ""},
    {"the field set, then the count: the later wins", kSid2E + Refer("f", "D", "1") + kEnd,
     "f=3;f|NumberOfItems=1", "2E 01 77 88 99 EE", "2E 01 77 88 99 EE", ""},
    {"an 8-bit count of 255 items", kSid2E + Refer("f", "D", "1"), "f=255", "2E FF " + Items("77 88 99", 255),
     "2E FF " + Items("77 88 99", 255), ""},
    {"an 8-bit count set to 256 sends 255 items", kSid2E + Refer("f", "D", "1") + kEnd, "f=256",
     "2E FF " + Items("77 88 99", 255) + " EE", "refused: 256 does not fit 8 bits (non-strict: 2E 00 and 256 items)",
     "Warning: the number of items \"256\" of \"f\" in message \"rq\" is more than 255; only 255 are sent\r\n"},
    {"a 16-bit count set through the field", kSid2E + Refer("f", "D16", "1") + kEnd, "f=2",
     "2E 00 02 77 88 99 77 88 99 EE", "2E 00 02 77 88 99 77 88 99 EE", ""},
    {"a 32-bit count", kSid2E + Refer("f", "D32", "1") + kEnd, "f=3", "2E 00 00 00 03 DD DD DD EE",
     "2E 00 00 00 03 DD DD DD EE", ""},
    {"a count whose data object adds 1 sends the coded number", kSid2E + Refer("f", "DL", "1") + kEnd, "f=3",
     "2E 02 DD DD DD EE", "2E 02 DD DD DD EE", ""},
    {"a count that adds 1: 256 items is its largest", kSid2E + Refer("f", "DL", "1"), "f=256",
     "2E FF " + Items("DD", 256), "2E FF " + Items("DD", 256), ""},
    {"a count that adds 1: 257 items send 256", kSid2E + Refer("f", "DL", "1") + kEnd, "f=257",
     "2E FF " + Items("DD", 256) + " EE", "refused: 256 does not fit 8 bits (non-strict: 2E 00 and 257 items)",
     "Warning: the number of items \"257\" of \"f\" in message \"rq\" is more than 256; only 256 are sent\r\n"},
    {"a count that adds 1 cannot say 0: one item is sent", kSid2E + Refer("f", "DL", "1"), "f=0", "2E 00 DD",
     "refused: the coded count -1 is negative (non-strict: 2E 01 and no item)",
     "Warning: the number of items \"0\" of \"f\" in message \"rq\" is less than 1; 1 is sent\r\n"},
    {"a count that adds 1, untouched: its default of 0 items sends one", kSid2E + Refer("f", "DL", "1"), "",
     "2E 00 DD", "",
     "Warning: the default number of items \"0\" of \"f\" in message \"rq\" is less than 1; 1 is sent\r\n"},
    {"a dynamic-length field inside a structure, then a parameter", kSid2E + Refer("st", "SDYN", "1") + kEnd,
     "st|f=2", "2E 11 02 77 88 99 77 88 99 EE", "2E 11 02 77 88 99 77 88 99 EE", ""},
    {"the count at byte 1 of the field", kSid2E + Refer("f", "DAT", "1") + kEnd, "f|NumberOfItems=1",
     "2E 00 01 77 88 99 EE", "2E 00 01 77 88 99 EE", ""},

    // ---- PARAM-LENGTH-INFO-TYPE: the LENGTH-KEY holds the field's bit length -----------------
    {"a string of keyed length; its key holds its bit length",
     kSid2E + LengthKey("u8", "1") + Default("s", "ABC", "pl", "2") + kEnd, "", "2E 18 41 42 43 EE",
     "2E 18 41 42 43 EE", ""},
    {"a key whose data object counts bytes (LINEAR, factor 8)",
     kSid2E + LengthKey("bytes8", "1") + Default("s", "ABC", "pl", "2") + kEnd, "", "2E 03 41 42 43 EE",
     "2E 03 41 42 43 EE", ""},
    {"the key after the field", kSid2E + Default("s", "ABC", "pl", "1") + LengthKey("bytes8", "4") + kEnd, "",
     "2E 41 42 43 03 EE", "2E 41 42 43 03 EE", ""},
    {"a field of keyed length that ends the message", kSid2E + LengthKey("u8", "1") + Default("s", "ABC", "pl", "2"),
     "", "2E 18 41 42 43", "2E 18 41 42 43", ""},
    {"a byte field of keyed length", kSid2E + LengthKey("u8", "1") + Default("s", "0A0B", "plb", "2") + kEnd, "",
     "2E 10 0A 0B EE", "2E 10 0A 0B EE", ""},
    {"a number takes the bytes that hold it", kSid2E + LengthKey("u8", "1") + Default("s", "4660", "pln", "2") + kEnd,
     "", "2E 10 12 34 EE", "2E 10 12 34 EE", ""},
    {"0 takes no byte", kSid2E + LengthKey("u8", "1") + Default("s", "0", "pln", "2") + kEnd, "", "2E 00 EE",
     "2E 00 EE", ""},
    {"a low-high number of keyed length", kSid2E + LengthKey("bytes8", "1") + Default("s", "4660", "pllh", "2") + kEnd,
     "", "2E 02 34 12 EE", "2E 02 34 12 EE", ""},
    {"a signed -128 takes a sign bit more", kSid2E + LengthKey("bytes8", "1") + Default("s", "-128", "pli", "2") + kEnd,
     "", "2E 02 FF 80 EE", "2E 02 FF 80 EE", ""},
    {"a float of keyed length", kSid2E + LengthKey("bytes8", "1") + Default("s", "1.5", "plf", "2") + kEnd, "",
     "2E 04 3F C0 00 00 EE", "2E 04 3F C0 00 00 EE", ""},
    {"a UTF-16 string of keyed length", kSid2E + LengthKey("bytes8", "1") + Default("s", "AB", "plu", "2") + kEnd, "",
     "2E 04 00 41 00 42 EE", "2E 04 00 41 00 42 EE", ""},
    {"a value set in the window sets its key", kSid2E + LengthKey("u8", "1") + Default("s", "ABC", "pl", "2") + kEnd,
     "s=0x41424344", "2E 20 41 42 43 44 EE", "", ""},
    {"a value its key cannot count is noted and sent empty",
     kSid2E + LengthKey("u4", "1") + Default("s", "ABC", "pl", "2") + kEnd, "", "2E 00 EE",
     "refused: 24 cannot be encoded using 4 bits (non-strict: 2E 08 41 42 43 EE)",
     "ODX Warning: the value of \"s\" takes 3 bytes, more than its LENGTH-KEY \"len\" of 4 bits can count; it is "
     "sent empty\r\n"},
    {"an unresolved LENGTH-KEY-REF is noted", kSid2E + LengthKey("u8", "1") + Default("s", "ABC", "plx", "2") + kEnd,
     "", "2E 00 41 42 43 EE", "refused: NOPE cannot be resolved (non-strict: fails)",
     "ODX Warning: unresolved LENGTH-KEY-REF of \"s\" : with ID=\"NOPE\"; its length is sent by no parameter\r\n"},

    // ---- DYNAMIC-ENDMARKER-FIELD and END-OF-PDU-FIELD -----------------------------------------
    {"end-marked items that end the message need no end mark", kSid2E + Refer("f", "E", "1"), "f=2",
     "2E 77 88 77 88", "2E 77 88 77 88", ""},
    {"no item until their number is set", kSid2E + Refer("f", "E", "1"), "", "2E", "2E", ""},
    {"one item set", kSid2E + Refer("f", "E", "1"), "f=1", "2E 77 88", "2E 77 88", ""},
    {"a parameter after the items starts on their end mark", kSid2E + Refer("f", "E", "1") + kEnd, "f=2",
     "2E 77 88 77 88 EE", "2E 77 88 77 88 EE", ""},
    {"the end mark stays before a parameter at a later byte", kSid2E + Refer("f", "E", "1") + Constant("end", "238", "6"),
     "f=2", "2E 77 88 77 88 FF EE", "2E 77 88 77 88 FF EE", ""},
    {"a CODED-CONST of the end mark after the items: one end mark",
     kSid2E + Refer("f", "E", "1") + Constant("term", "255") + kEnd, "f=2", "2E 77 88 77 88 FF EE",
     "2E 77 88 77 88 FF EE", ""},
    {"no item: the end mark alone", kSid2E + Refer("f", "E", "1") + Constant("end", "238", "2"), "f=0",
     "2E FF EE", "2E FF EE", ""},
    {"a 16-bit end mark", kSid2E + Refer("f", "E16", "1") + Constant("end", "238", "7"), "f=2",
     "2E 77 88 77 88 FF FF EE", "2E 77 88 77 88 FF FF EE", ""},
    {"a byte-field end mark", kSid2E + Refer("f", "EB", "1") + Constant("end", "238", "5"), "f=1",
     "2E 77 88 FF FE EE", "2E 77 88 FF FE EE", ""},
    {"the TERMINATION-VALUE is a coded value (odxtools takes it through the data object's method)",
     kSid2E + Refer("f", "EL", "1") + Constant("end", "238", "4"), "f=1", "2E 77 88 64 EE", "departs: 2E 77 88 32 EE",
     ""},
    {"an END-OF-PDU-FIELD sends its minimum number of items", kSid2E + Refer("f", "P2", "1"), "",
     "2E 77 88 77 88", "2E 77 88 77 88", ""},
    {"an END-OF-PDU-FIELD of minimum 0 sends no item", kSid2E + Refer("f", "P0", "1"), "", "2E", "2E", ""},
    {"an END-OF-PDU-FIELD without minimum sends no item", kSid2E + Refer("f", "PN", "1"), "", "2E", "2E", ""},
    {"items set in an END-OF-PDU-FIELD of minimum 0", kSid2E + Refer("f", "P0", "1"), "f=1", "2E 77 88",
     "2E 77 88", ""},
    {"an END-OF-PDU-FIELD without minimum sends the items set, each with the item's values",
     kSid2E + Refer("f", "PN", "1"), "f=1;f|a=1;f|b=2", "2E 01 02", "2E 01 02", ""},
    {"three items set", kSid2E + Refer("f", "PN", "1"), "f=3", "2E 77 88 77 88 77 88", "2E 77 88 77 88 77 88", ""},
    {"an END-OF-PDU-FIELD of at most 2 items, 2 set", kSid2E + Refer("f", "PM2", "1"), "f=2", "2E 77 88 77 88",
     "2E 77 88 77 88", ""},
    {"an END-OF-PDU-FIELD of at most 2 items sends 2 of 5 set", kSid2E + Refer("f", "PM2", "1"), "f=5",
     "2E 77 88 77 88", "departs: 2E 77 88 77 88 77 88 77 88 77 88",
     "Warning: the number of items \"5\" of \"f\" in message \"rq\" is more than 2; only 2 are sent\r\n"},
    {"fewer items set than the minimum", kSid2E + Refer("f", "P2", "1"), "f=1", "2E 77 88",
     "2E 77 88", ""},
    {"a number of items that is no number sends none, with a line", kSid2E + Refer("f", "P2", "1"), "f=two", "2E",
     "", "Warning: the number of items \"two\" of \"f\" in message \"rq\" is no number; no item is sent\r\n"},
    {"end-marked items: a number of items that is no number", kSid2E + Refer("f", "E", "1") + kEnd, "f=-1",
     "2E EE", "",
     "Warning: the number of items \"-1\" of \"f\" in message \"rq\" is no number; no item is sent\r\n"},

    // ---- Coded values of text and byte fields, character encodings --------------------------
    {"a CODED-CONST text is its characters", kSid2E + CodedAt1("AB", "A_ASCIISTRING", "16") + kEnd, "",
     "2E 41 42 EE", "2E 41 42 EE", ""},
    {"a CODED-CONST byte field is its hex digits", kSid2E + CodedAt1("0A0B", "A_BYTEFIELD", "16") + kEnd, "",
     "2E 0A 0B EE", "2E 0A 0B EE", ""},
    {"a CODED-CONST byte field of decimal digits is still hex", kSid2E + CodedAt1("1234", "A_BYTEFIELD", "16") + kEnd,
     "", "2E 12 34 EE", "2E 12 34 EE", ""},
    {"a CODED-CONST UTF-16 text", kSid2E + CodedAt1("AB", "A_UNICODE2STRING", "32") + kEnd, "", "2E 00 41 00 42 EE",
     "2E 00 41 00 42 EE", ""},
    {"an A_ASCIISTRING is ISO 8859-1", kSid2E + Default("s", "\xC3\xA9" "a", "a16", "1") + kEnd, "", "2E E9 61 EE",
     "2E E9 61 EE", ""},
    {"a text of BASE-TYPE-ENCODING UTF-8", kSid2E + Default("s", "\xC3\xA9", "a16utf8", "1") + kEnd, "",
     "2E C3 A9 EE", "2E C3 A9 EE", ""},
    {"a text of BASE-TYPE-ENCODING WINDOWS-1252", kSid2E + Default("s", "\xE2\x82\xAC" "a", "a16cp", "1") + kEnd, "",
     "2E 80 61 EE", "2E 80 61 EE", ""},
    {"a text of BASE-TYPE-ENCODING ISO-8859-2", kSid2E + Default("s", "\xC5\x82" "a", "a16l2", "1") + kEnd, "",
     "2E B3 61 EE", "2E B3 61 EE", ""},
    {"a text of BASE-TYPE-ENCODING UCS-2", kSid2E + Default("s", "AB", "a32ucs", "1") + kEnd, "",
     "2E 00 41 00 42 EE", "2E 00 41 00 42 EE", ""},
    {"a character ISO 8859-1 does not have is noted", kSid2E + Default("s", "\xE2\x82\xAC" "a", "a16", "1") + kEnd, "",
     "2E 00 00 EE", "refused: 'latin-1' codec can't encode character '\u20ac'",
     "ODX Warning: physical value \"\xE2\x82\xAC" "a\" of \"s\" has a character that ISO-8859-1 cannot code; it is "
     "sent as 0\r\n"},

    {"a physical byte field coded as text is its bytes", kSid2E + Default("s", "4142", "hexText", "1") + kEnd, "",
     "2E 41 42 EE", "refused: IDENTICAL between A_ASCIISTRING and A_BYTEFIELD (non-strict: 2E 62 79 EE)", ""},
    {"a physical text coded as a byte field is noted", kSid2E + Default("s", "1234", "textBytes", "1") + kEnd, "",
     "2E 00 00 00 00 EE", "refused: IDENTICAL between A_BYTEFIELD and A_UNICODE2STRING",
     "ODX Warning: physical value \"1234\" of \"s\" is of the PHYSICAL-TYPE A_UNICODE2STRING, which an IDENTICAL "
     "COMPU-METHOD does not code as A_BYTEFIELD; it is sent as 0\r\n"},

    // ---- Number encodings and bit masks ---------------------------------------------------------
    {"BCD-P: two digits a byte", kSid2E + Default("s", "1234", "bcd", "1") + kEnd, "", "2E 12 34 EE", "2E 12 34 EE",
     ""},
    {"a CODED-CONST of BCD-P", kSid2E + CodedAt1("1234", "A_UINT32", "16", " BASE-TYPE-ENCODING=\"BCD-P\"") + kEnd,
     "", "2E 12 34 EE", "2E 12 34 EE", ""},
    {"BCD-P set in the window", kSid2E + Default("s", "1234", "bcd", "1") + kEnd, "s=9876", "2E 98 76 EE", "", ""},
    {"BCD-UP: a digit a byte", kSid2E + Default("s", "1234", "bcdu", "1") + kEnd, "", "2E 01 02 03 04 EE",
     "2E 01 02 03 04 EE", ""},
    {"more digits than BCD-P holds is noted", kSid2E + Default("s", "12345", "bcd", "1") + kEnd, "", "2E 00 00 EE",
     "refused: 12345 cannot be encoded using 16 bits (non-strict: 2E 23 45 EE)",
     "ODX Warning: physical value \"12345\" of \"s\" gives 12345, more than the 4 digits of its BCD-P coding; it is "
     "sent as 0\r\n"},
    {"1C: -5 is its magnitude inverted", kSid2E + Default("s", "-5", "ones", "1") + kEnd, "", "2E FA EE",
     "2E FA EE", ""},
    {"SM: -5 is the sign bit and 5", kSid2E + Default("s", "-5", "sm", "1") + kEnd, "", "2E 85 EE", "2E 85 EE", ""},
    {"SM has no -128 in 8 bits", kSid2E + Default("s", "-128", "sm", "1") + kEnd, "", "2E 00 EE",
     "refused: -128 cannot be encoded using 8 bits (non-strict: 2E 00 EE)",
     "ODX Warning: physical value \"-128\" of \"s\" gives -128, outside the 8-bit range of A_INT32; it is sent as "
     "0\r\n"},
    {"an encoding the base type does not take is noted", kSid2E + Default("s", "12", "bcds", "1") + kEnd, "",
     "2E 0C EE", "refused: illegal encoding BCD-P for A_INT32 (non-strict: 2E 12 EE)",
     "ODX Warning: BASE-TYPE-ENCODING \"BCD-P\" of \"s\" is no form of A_INT32 coded here; its values are sent as "
     "plain ones\r\n"},
    {"a bit mask: only its bits of the value", kSid2E + Default("s", "90", "high", "1") + kEnd, "", "2E 50 EE",
     "2E 50 EE", ""},
    {"two fields of bit masks share a byte", kSid2E + Default("s", "160", "high", "1") + Default("t", "5", "low", "1") +
     kEnd, "", "2E A5 EE", "2E A5 EE", ""},
    {"members of bit masks share a byte of their structure", kSid2E + Refer("st", "NIBBLES", "1") + kEnd, "",
     "2E A5 EE", "2E A5 EE", ""},
    {"a SYSTEM parameter is noted: the tester's date is not worked out",
     kSid2E + Param("SYSTEM", "year", Position("1") + "<DOP-REF ID-REF=\"u16\"/>", " SYSPARAM=\"YEAR\"") + kEnd, "",
     "2E 00 00 EE", "unsettled: the year it runs in (2E 07 EA EE)",
     "ODX Warning: SYSTEM parameter \"year\" takes the tester's \"YEAR\" when sent, which is not worked out here; it "
     "is sent as the value it is given\r\n"},
    {"a DYNAMIC parameter is noted", kSid2E + Param("DYNAMIC", "d", Position("1") + "<BIT-LENGTH>8</BIT-LENGTH>") +
     kEnd, "", "2E 00 EE", "refused: not implemented for a DynamicParameter",
     "ODX Warning: DYNAMIC parameter \"d\" is not coded here; it is sent as the value it is given\r\n"},
    {"a condensed bit mask is noted", kSid2E + Default("s", "80", "squeezed", "1") + kEnd, "", "2E 50 EE",
     "unsettled: 2E 05 EE (it packs the masked bits of the value into the low ones)",
     "ODX Warning: the BIT-MASK of \"s\" is condensed, which is not coded here; its value is sent under the mask as "
     "it stands\r\n"},

    // ---- 64-bit values -----------------------------------------------------------------------
    {"the largest unsigned 64-bit default", kSid22 + Default("v", "18446744073709551615", "u64", "1"), "",
     "22 FF FF FF FF FF FF FF FF", "22 FF FF FF FF FF FF FF FF", ""},
    {"an unsigned 64-bit default above the signed range", kSid22 + Default("v", "9223372036854775809", "u64", "1"),
     "", "22 80 00 00 00 00 00 00 01", "22 80 00 00 00 00 00 00 01", ""},
    {"the same low-high", kSid22 + Default("v", "9223372036854775809", "u64lh", "1"), "",
     "22 01 00 00 00 00 00 00 80", "22 01 00 00 00 00 00 00 80", ""},
    {"the smallest signed 64-bit default", kSid22 + Default("v", "-9223372036854775808", "i64", "1"), "",
     "22 80 00 00 00 00 00 00 00", "22 80 00 00 00 00 00 00 00", ""},
    {"a signed 64-bit -2", kSid22 + Default("v", "-2", "i64", "1"), "", "22 FF FF FF FF FF FF FF FE",
     "22 FF FF FF FF FF FF FF FE", ""},
    {"2^64 is noted", kSid22 + Default("v", "18446744073709551616", "u64", "1"), "", "22 00 00 00 00 00 00 00 00",
     "refused: cannot be encoded using 64 bits (non-strict: zeros)",
     "ODX Warning: physical value \"18446744073709551616\" of \"v\" is outside the range of the coded type; it is "
     "sent as 0\r\n"},
    {"the base type A_UINT64 of other tools", kSid22 + Default("v", "18446744073709551615", "n64", "1"), "",
     "22 FF FF FF FF FF FF FF FF", "refused: A_UINT64 is no base data type of ODX 2.2", ""},

    // ---- Text tables and numbers ---------------------------------------------------------------
    {"a text of a range is sent as its COMPU-INVERSE-VALUE", kSid22 + Default("v", "mid", "tt", "1"), "", "22 07",
     "22 07", ""},
    {"a text of a range without inverse value is sent as its lower limit", kSid22 + Default("v", "high", "tt", "1"),
     "", "22 0A", "22 0A", ""},
    {"a PHYS-CONST text with an inverse value",
     kSid22 + Param("PHYS-CONST", "v", Position("1") + "<PHYS-CONSTANT-VALUE>mid</PHYS-CONSTANT-VALUE>"
                                                       "<DOP-REF ID-REF=\"tt\"/>"),
     "", "22 07", "22 07", ""},
    {"a number with a plus sign", kSid22 + Default("v", "+4660", "n16", "1"), "", "22 12 34", "22 12 34", ""},
    {"a real number with a plus sign", kSid22 + Default("v", "+4660.0", "n16", "1"), "", "22 12 34", "22 12 34", ""},
    {"a 64-bit number with a plus sign", kSid22 + Default("v", "+9223372036854775809", "u64", "1"), "",
     "22 80 00 00 00 00 00 00 01", "22 80 00 00 00 00 00 00 01", ""},
    {"a float with a plus sign", kSid22 + Default("v", "+1.5", "f64", "1"), "", "22 3F F8 00 00 00 00 00 00",
     "22 3F F8 00 00 00 00 00 00", ""},
    {"16 does not fit a 5-bit signed field (odxtools sends it, which reads back as -16)",
     kSid22 + Default("v", "16", "s5", "1"), "", "22 00", "departs: 22 10",
     "ODX Warning: physical value \"16\" of \"v\" gives 16, outside the 5-bit range of A_INT32; it is sent as 0\r\n"},
    {"-16 fits a 5-bit signed field", kSid22 + Default("v", "-16", "s5", "1"), "", "22 10", "22 10", ""},

    // ---- Values that go out other than as set: texts and bytes keep their first bytes, numbers
    // their low bits, a text that is no number goes out as 0; each with a line -------------------
    {"a 4-byte text set to 4 bytes", kSid2E + Default("s", "WXYZ", "a4", "1") + kEnd, "s=" + HexOf("ABCD"), "2E 41 42 43 44 EE", "2E 41 42 43 44 EE", ""},
    {"a 4-byte text set to 5 bytes sends its first 4", kSid2E + Default("s", "WXYZ", "a4", "1") + kEnd,
     "s=" + HexOf("ABCDE"), "2E 41 42 43 44 EE", "refused: too long (non-strict: 2E 41 42 43 44 EE)",
     FirstBytesLine("s", "5", "more than its fixed length of 4", "4")},
    {"a 4-byte text set to 9 bytes", kSid2E + Default("s", "WXYZ", "a4", "1") + kEnd, "s=" + HexOf("ABCDEFGHI"),
     "2E 41 42 43 44 EE", "refused: too long (non-strict: 2E 41 42 43 44 EE)",
     FirstBytesLine("s", "9", "more than its fixed length of 4", "4")},
    {"a 4-byte text set to 40 bytes", kSid2E + Default("s", "WXYZ", "a4", "1") + kEnd,
     "s=" + HexOf(std::string(40, 'Q')), "2E 51 51 51 51 EE", "refused: too long (non-strict: 2E 51 51 51 51 EE)",
     FirstBytesLine("s", "40", "more than its fixed length of 4", "4")},
    {"a shorter text is a number: its bytes end the field", kSid2E + Default("s", "WXYZ", "a4", "1") + kEnd,
     "s=" + HexOf("AB"), "2E 00 00 41 42 EE", "refused: short raw data (also non-strict)", ""},
    {"a 17-character text of 18 characters keeps its first 17",
     kSid22 + Default("v", "WVWZZZ1JZXW000001", "vin", "1"), "v=" + HexOf("WVWZZZ1JZXW0000012"),
     "22 57 56 57 5A 5A 5A 31 4A 5A 58 57 30 30 30 30 30 31",
     "refused: too long (non-strict: 22 57 56 57 5A 5A 5A 31 4A 5A 58 57 30 30 30 30 30 31)",
     FirstBytesLine("v", "18", "more than its fixed length of 17", "17")},
    {"a 17-character text of 17 characters", kSid22 + Default("v", "WVWZZZ1JZXW000001", "vin", "1"), "",
     "22 57 56 57 5A 5A 5A 31 4A 5A 58 57 30 30 30 30 30 31", "22 57 56 57 5A 5A 5A 31 4A 5A 58 57 30 30 30 30 30 31",
     ""},
    {"a 16-bit byte field set to 01 02 03 keeps 01 02", kSid2E + Default("s", "0A0B", "bf16", "1") + kEnd,
     "s=0x010203", "2E 01 02 EE", "refused: too long (non-strict: 2E 01 02 EE)",
     FirstBytesLine("s", "3", "more than its fixed length of 2", "2")},
    {"leading zero bytes of a byte field are its padding", kSid2E + Default("s", "0A0B", "bf16", "1") + kEnd,
     "s=0x000102", "2E 01 02 EE", "refused: 3 bytes of data (non-strict: 2E 00 01 EE)", ""},
    {"an 8-bit number set to 255", kSid2E + Default("v", "1", "u8", "1") + kEnd, "v=255", "2E FF EE", "2E FF EE", ""},
    {"an 8-bit number set to 256 sends its low bits", kSid2E + Default("v", "1", "u8", "1") + kEnd, "v=256",
     "2E 00 EE", "refused: too large (non-strict: 2E 00 EE)", LowBitsLine("256", "v", "8", "0 to 255")},
    {"an 8-bit number set to 300", kSid2E + Default("v", "1", "u8", "1") + kEnd, "v=300", "2E 2C EE",
     "refused: too large (non-strict: 2E 2C EE)", LowBitsLine("300", "v", "8", "0 to 255")},
    {"an 8-bit number set to 3000", kSid2E + Default("v", "1", "u8", "1") + kEnd, "v=3000", "2E B8 EE",
     "refused: too large (non-strict: 2E B8 EE)", LowBitsLine("3000", "v", "8", "0 to 255")},
    {"-1 in an unsigned field is its two's complement (odxtools takes its magnitude)",
     kSid2E + Default("v", "1", "u8", "1") + kEnd, "v=-1", "2E FF EE",
     "refused: negative for an unsigned type (non-strict: 2E 01 EE)", LowBitsLine("-1", "v", "8", "0 to 255")},
    {"a 72-bit hex literal in 16 bits keeps its low bits", kSid2E + Default("v", "1", "n16", "1") + kEnd,
     "v=0x010000000000001234", "2E 12 34 EE", "refused: too large (non-strict: 2E 12 34 EE)",
     "Warning: the value \"0x010000000000001234\" of \"v\" in message \"rq\" does not fit its 16 bits (0x00 to 0xFFFF); "
     "only its low 16 bits are sent\r\n"},
    {"2^64 + 1 in 16 bits keeps its low bits", kSid2E + Default("v", "1", "n16", "1") + kEnd,
     "v=18446744073709551617", "2E 00 01 EE", "refused: too large (non-strict: 2E 00 01 EE)",
     LowBitsLine("18446744073709551617", "v", "16", "0 to 65535")},
    {"a text that is no number goes out as 0", kSid2E + Default("v", "1", "u8", "1") + kEnd, "v=abc", "2E 00 EE",
     "refused: not a valid value (also non-strict)",
     "Warning: the value \"abc\" of \"v\" in message \"rq\" is no number; 0 is sent\r\n"},
    {"a signed -1 in 8 bits is as set", kSid2E + Default("v", "1", "i8", "1") + kEnd, "v=-1", "2E FF EE", "2E FF EE",
     ""},
    {"a signed -128 in 8 bits", kSid2E + Default("v", "1", "i8", "1") + kEnd, "v=-128", "2E 80 EE", "2E 80 EE", ""},
    {"a signed 128 does not fit 8 bits", kSid2E + Default("v", "1", "i8", "1") + kEnd, "v=128", "2E 80 EE",
     "2E 80 EE", LowBitsLine("128", "v", "8", "-128 to 127")},
    {"a signed -129 does not fit 8 bits", kSid2E + Default("v", "1", "i8", "1") + kEnd, "v=-129", "2E 7F EE",
     "2E 7F EE", LowBitsLine("-129", "v", "8", "-128 to 127")},
    {"a hex literal in a signed field is its bit pattern", kSid2E + Default("v", "1", "i8", "1") + kEnd, "v=0xFF",
     "2E FF EE", "2E FF EE", ""},
    {"a number at bit 4 of its byte", kSid2E + Param("VALUE", "n", Position("1") + "<BIT-POSITION>4</BIT-POSITION>"
     "<DOP-REF ID-REF=\"nib\"/>") + kEnd, "n=31", "2E F0 EE", "refused: too large (non-strict: 2E F0 EE)",
     LowBitsLine("31", "n", "4", "0 to 15")},
    {"a member of a structure", kSid2E + Refer("st", "SV", "1") + kEnd, "st|v=300", "2E 2C 02 EE",
     "refused: too large (non-strict: 2E 2C 02 EE)", LowBitsLine("300", "st.v", "8", "0 to 255")},
    {"a member of a field's item: one line for all items", kSid2E + Refer("f", "P2", "1"), "f|a=300",
     "2E 2C 88 2C 88", "refused: too large (non-strict: 2E 2C 88 2C 88)", LowBitsLine("300", "f.a", "8", "0 to 255")},
    {"BCD-P keeps its low digits", kSid2E + Default("s", "1234", "bcd", "1") + kEnd, "s=12345", "2E 23 45 EE",
     "refused: too large (non-strict: 2E 23 45 EE)",
     "Warning: the value \"12345\" of \"s\" in message \"rq\" does not fit its 16 bits of decimal digits (0 to 9999); "
     "only its low 4 digits are sent\r\n"},
    {"BCD-P of 70000", kSid2E + Default("s", "1234", "bcd", "1") + kEnd, "s=70000", "2E 00 00 EE",
     "refused: too large (non-strict: 2E 00 00 EE)",
     "Warning: the value \"70000\" of \"s\" in message \"rq\" does not fit its 16 bits of decimal digits (0 to 9999); "
     "only its low 4 digits are sent\r\n"},
    {"a float beyond the 32-bit range is infinity", kSid2E + Default("s", "1.5", "f32", "1") + kEnd, "s=1e39",
     "2E 7F 80 00 00 EE", "2E 7F 80 00 00 EE",
     "Warning: the value \"1e39\" of \"s\" in message \"rq\" is beyond the range of a 32-bit floating-point number; "
     "infinity is sent\r\n"},
    {"a dynamic-length field's count set past its bits sends the most it codes", kSid2E + Refer("f", "D", "1"),
     "f|NumberOfItems=257", "2E FF " + Items("77 88 99", 255),
     "refused: 257 does not fit 8 bits (non-strict: 2E 01 and 257 items)", "Warning: the number of items \"257\" of \"f\" in message \"rq\" is more than 255; only 255 are sent\r\n"},
    {"31 bytes after an 8-bit key of their bits", kSid2E + LengthKey("u8", "1") + Default("s", "ABC", "pl", "2") + kEnd,
     "s=" + HexOf(std::string(31, 'Q')), "2E F8 " + diagtest::HexPairs(std::string(31, 'Q')) + " EE",
     "2E F8 " + diagtest::HexPairs(std::string(31, 'Q')) + " EE", ""},
    {"32 bytes after an 8-bit key of their bits keep their first 31",
     kSid2E + LengthKey("u8", "1") + Default("s", "ABC", "pl", "2") + kEnd, "s=" + HexOf(std::string(32, 'Q')),
     "2E F8 " + diagtest::HexPairs(std::string(31, 'Q')) + " EE",
     "refused: 256 cannot be encoded using 8 bits (non-strict: 2E 00 and the 32 bytes)",
     FirstBytesLine("s", "32", "more than its 8-bit LENGTH-KEY \"len\" can count", "31")},
    {"40 bytes after an 8-bit key of their bits keep their first 31",
     kSid2E + LengthKey("u8", "1") + Default("s", "ABC", "pl", "2") + kEnd, "s=" + HexOf(std::string(40, 'Q')),
     "2E F8 " + diagtest::HexPairs(std::string(31, 'Q')) + " EE",
     "refused: 320 cannot be encoded using 8 bits (non-strict: 2E 40 and the 40 bytes)",
     FirstBytesLine("s", "40", "more than its 8-bit LENGTH-KEY \"len\" can count", "31")},
    {"a number of keyed length keeps its low bytes", kSid2E + LengthKey("u4", "1") + Default("s", "1", "pln", "2") +
     kEnd, "s=4660", "2E 08 34 EE", "refused: 16 cannot be encoded using 4 bits (non-strict: 2E 00 12 34 EE)",
     "Warning: the value of \"s\" in message \"rq\" takes 2 bytes, more than its 4-bit LENGTH-KEY \"len\" can count; "
     "only its low 1 are sent\r\n"},
};

// Builds the one document of the params and the dictionary into library and
// points request at its first request, asserting one ECU and a request (the
// messages name the case). Call it through ASSERT_NO_FATAL_FAILURE.
void BuildRequest(CDiagnoseLib& library, const std::string& params, const std::string& dictionary,
                  const std::string& name, CUDSFunction*& request)
{
    BuildDocuments(library, {ParamDocument(params, dictionary)});
    // A fatal assertion in a helper only returns from the helper, and the calling test would go on
    // with a null request. That is why the callers wrap the call in ASSERT_NO_FATAL_FAILURE. With
    // a document that did not load, this stops before the element [0] of an empty list is read.
    ASSERT_EQ(library.GetEcus().size(), 1u) << name;
    // The lookup hands out a const request, but the tests set values in it, so the const is cast
    // away; the library passed in is not const itself. The pointer stays the library's, so library
    // has to outlive every use of request, and callers declare both in the same scope.
    request = const_cast<CUDSFunction*>(FirstRequest(*library.GetEcus()[0]));
    ASSERT_NE(request, nullptr) << name;
}

// Sends every row of kCases through the whole path: document text, reader, model, edit, encoder,
// log. A fresh library per row keeps the log of one case out of the next and lets each request
// start from its defaults. Mismatches in bytes or notes are only recorded, so one run lists all
// the rows that differ, while a document or setting that fails outright ends the test.
TEST(OdxDataObjectEncode, RequestBytes)
{
    // Both dictionaries are put together once, ahead of the loop, as their text is long and the
    // same for all rows. Only the choice between them belongs to the row.
    const std::string dictionary = Dictionary(false);
    const std::string withLengthKeys = Dictionary(true);
    for (const DataObjectCase& c : kCases) {
        CDiagnoseLib library;
        // The test looks for the element's name in the text of the parameters. Only LengthKey
        // writes it there: the LENGTH-KEY-REF that would match as well stands in the dictionary,
        // not in params. A row needs no flag of its own for this, but one that uses "pl" and its
        // like without a LengthKey would get the dictionary that lacks them.
        const bool keyed = c.params.find("LENGTH-KEY") != std::string::npos;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildRequest(library, c.params, keyed ? withLengthKeys : dictionary, c.name, request));
        // The settings are applied in the order written, which some rows depend on:
        // "f|NumberOfItems=3;f=1" ends with one item because the later one wins. An empty setting
        // must count as success, since many rows have none. A path that is not found stops the
        // test here, as the bytes would otherwise be compared for a request that was not edited.
        ASSERT_TRUE(diagtest::ApplySettings(*request, c.setValue)) << c.name << ": " << c.setValue;
        // This has to run before the log is compared, because the lines about cut values and item
        // numbers are written while encoding through the library. Were the two checks swapped,
        // rows with a "Warning: " line would find only what loading had noted.
        EXPECT_EQ(diagtest::EncodedThroughLibrary(library, *request), c.bytes) << c.name;
        EXPECT_EQ(ReaderNotes(library.GetLog()), diagtest::AtPlace(c.notes, "rq", kPlace)) << c.name;
    }
}

// A field of counted items at the far end of its count: its count says the
// items that follow, 65535 at most, whatever its bits could hold; the window
// edits the field and its count against that most. odxtools sends as many
// items as it is given, for 100000 items "2E 00 01 86 A0" and 100000 items;
// ODX 2.2 sets no bound there, the library sends 65535 at most.
TEST(OdxDataObjectEncode, ACountSaysTheItemsThatFollowUpToTheMost)
{
    const std::string dictionary = Dictionary(false);
    // The rows sit at and just past 65535, where two bounds meet: a 16-bit count can hold no more,
    // while a 32-bit one could but is held to the same number. The items are one byte each (DD),
    // so even the longest message is 1 + 4 + 65535 bytes, far within what a message holds. The
    // column count is text in hex, 65535 being FFFF.
    const struct {
        const char* name;
        const char* field;
        const char* items;
        std::string count; // the count's bytes
        size_t sent;       // the items that follow it
        std::string lines;
    } cases[] = {
        {"a 32-bit count of 65535 items", "D32", "65535", "00 00 FF FF", 65535, ""},
        {"a 32-bit count of 100000 items sends 65535 and says so", "D32", "100000", "00 00 FF FF", 65535,
         "Warning: the number of items \"100000\" of \"f\" in message \"rq\" is more than 65535; only 65535 are "
         "sent\r\n"},
        {"a 16-bit count of 65535 items", "D16S", "65535", "FF FF", 65535, ""},
        {"a 16-bit count of 65536 sends 65535", "D16S", "65536", "FF FF", 65535,
         "Warning: the number of items \"65536\" of \"f\" in message \"rq\" is more than 65535; only 65535 are sent\r\n"},
        {"a 16-bit count of 655360 sends 65535", "D16S", "655360", "FF FF", 65535,
         "Warning: the number of items \"655360\" of \"f\" in message \"rq\" is more than 65535; only 65535 are sent\r\n"},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildRequest(library, kSid2E + Refer("f", c.field, "1"), dictionary, c.name, request));
        CParam* field = diagtest::FindParamPath(*request, "f");
        CParam* count = diagtest::FindParamPath(*request, "f|NumberOfItems");
        ASSERT_NE(count, nullptr) << c.name;
        // Field and count must name the same maximum, since either can be edited and both stand
        // for one number. For D32 the value 65535 is not what its 32 bits would allow, so this
        // shows that the bound comes from the number of items and not from the width alone.
        EXPECT_EQ(field->GetMaxItemCount(), 65535u) << c.name;
        EXPECT_EQ(count->GetMaxItemCount(), 65535u) << c.name;
        // The edit is made on the field, and the next check reads it back from the count, which
        // shows that they share the number. The count repeats the text as typed, "100000"
        // included: the value is not cut when it is set. Only the encoding below cuts it, to 65535
        // items and the count 00 00 FF FF, and says so in the log.
        field->SetValueStr(c.items);
        EXPECT_STREQ(count->GetValueStr(), c.items) << c.name;
        const std::string bytes = diagtest::EncodedThroughLibrary(library, *request);
        // The count and the items must agree in the message, since a receiver reads as many items
        // as the count says. Cutting one without the other would make it take the bytes behind the
        // field for items, or miss some. Building the expected text from the two columns ties them
        // together.
        EXPECT_EQ(bytes, "2E " + c.count + (c.sent == 0 ? "" : " " + Items("DD", c.sent))) << c.name;
        EXPECT_EQ(ReaderNotes(library.GetLog()), diagtest::AtPlace(c.lines, "rq", kPlace)) << c.name;
    }

    // An END-OF-PDU-FIELD edits against its MAX-NUMBER-OF-ITEMS, one
    // without a maximum against the most.
    for (const auto& [target, most] : {std::pair{"PM2", 2u}, std::pair{"P2", 65535u}}) {
        CDiagnoseLib library;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildRequest(library, kSid2E + Refer("f", target, "1"), dictionary, target, request));
        // PM2 has a MAX-NUMBER-OF-ITEMS of 2 and P2 only a MIN-NUMBER-OF-ITEMS of 2. The same
        // number in two roles makes sure that a minimum is not taken for a maximum: P2 still
        // allows 65535 items.
        EXPECT_EQ(diagtest::FindParamPath(*request, "f")->GetMaxItemCount(), most) << target;
    }
}

// A key chosen from its value table (SelectCase, as a double click in the
// window does) takes the entry's first value as it is typed: a signed key's
// negative value with its "-", so that it goes out without a line. An entry
// of a case that no key value selects sets nothing.
TEST(OdxDataObjectEncode, AKeyChosenFromItsEntriesTakesTheValueAsTyped)
{
    const std::string dictionary = Dictionary(false);
    // The entry is the index of a case in the order of the document, from 0: entry 1 of M is "c2",
    // which holds 2 to 5, so the key becomes 2. The value column is the text the key then shows,
    // and bytes shows which case went out, which need not be the entry chosen. Entry 1 of MSTT is
    // the case of Minus alone, but the first case runs from Minus to Plus and holds -2 as well, so
    // C1 C1 is sent.
    const struct {
        const char* name;
        const char* mux;
        const char* before; // the key's value set before the choice, or ""
        size_t entry;
        const char* value;
        const char* bytes;
    } cases[] = {
        {"an unsigned key, a range of entries", "M", "", 1, "2", "2E 02 22 33 EE"},
        {"an unsigned key whose limits start below 0", "MUSPAN", "3", 0, "0", "2E 00 C1 C1 EE"},
        {"a signed 8-bit key at -1", "MSIGNED", "", 0, "-1", "2E FF C1 C1 EE"},
        {"a signed 8-bit key, -3 to -2", "MSIGNED", "", 1, "-3", "2E FD 22 33 EE"},
        {"a signed 8-bit key, -2 to 3", "MSPAN", "3", 0, "-2", "2E FE C1 C1 EE"},
        {"a signed 16-bit key", "MS16", "300", 0, "-300", "2E FE D4 C1 C1 EE"},
        {"a signed 32-bit key", "MS32", "0", 0, "-70000", "2E FF FE EE 90 C1 C1 EE"},
        {"a signed TEXTTABLE key, Minus", "MSTT", "3", 1, "-2", "2E FE C1 C1 EE"},
        {"a signed LINEAR key", "MSLIN", "3", 0, "-2", "2E FE C1 C1 EE"},
        {"a limit that is none of the key's texts sets nothing", "MTTN", "1", 1, "1", "2E 01 C1 C1 EE"},
        {"a limit that is no number sets nothing", "MNAN", "7", 0, "7", "2E 07 DD EE"},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            BuildRequest(library, kSid2E + Refer("m", c.mux, "1") + kEnd, dictionary, c.name, request));
        CParam* key = diagtest::FindParamPath(*request, "m|???|MuxSwitchKey");
        ASSERT_NE(key, nullptr) << c.name;
        // Setting a different value first makes the effect of the choice visible: MSPAN loads at
        // -2 already, so without the 3 the test would pass even if SelectCase did nothing. For the
        // entries that no key value selects it works the other way round, and the earlier "7" of
        // MNAN has to survive.
        if (*c.before != '\0') {
            key->SetValueStr(c.before);
        }
        // The call returns the key both when it sets a value and when the entry has none to set,
        // as for "Nine" of MTTN. The return value therefore does not tell whether anything
        // changed; the text checked next does.
        EXPECT_EQ(key->SelectCase(c.entry), key) << c.name;
        // The text has to be "-2" and not 254, although both have the byte FE. A signed 8-bit
        // field takes -128 to 127, so 254 would be reported as not fitting. MUSPAN shows the lower
        // end for an unsigned key: the limits start at -2, but the first value the key can have is
        // 0.
        EXPECT_STREQ(key->GetValueStr(), c.value) << c.name;
        EXPECT_EQ(diagtest::EncodedThroughLibrary(library, *request), c.bytes) << c.name;
        // The empty log is the point of the test as much as the bytes are: a value taken from the
        // key's own table must fit the key, so sending it gives no reason for a line.
        EXPECT_EQ(ReaderNotes(library.GetLog()), "") << c.name;
    }
}

// What the model holds of each kind survives a DiagnoseLib document and a
// copy: both send the same bytes.
TEST(OdxDataObjectEncode, SavedAndCopiedRequestsSendTheSame)
{
    // For each untouched row this test makes two further requests from the one that was loaded,
    // one through XML and one through Copy, and holds both to the same bytes as RequestBytes does.
    // A property of a data object that is added to the model but missed in WriteXml, ReadXml or
    // Copy shows here, provided a row of the table depends on it.
    const std::string dictionary = Dictionary(false);
    const std::string withLengthKeys = Dictionary(true);
    for (const DataObjectCase& c : kCases) {
        // Only requests as loaded are compared. The bytes of a row with a setting belong to the
        // edited request, and this test applies no settings, so such a row would be held to bytes
        // that its untouched request does not send.
        if (!c.setValue.empty()) {
            continue;
        }
        CDiagnoseLib library;
        const bool keyed = c.params.find("LENGTH-KEY") != std::string::npos;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildRequest(library, c.params, keyed ? withLengthKeys : dictionary, c.name, request));
        // The tree that WriteXml returns is owned here and has to live until ReadXml has read it.
        // The request read from it is a separate object made outside the library, so what it sends
        // can come only from what was written.
        const std::unique_ptr<NanoXML> written = request->WriteXml();
        CUDSFunction read(nullptr);
        ASSERT_TRUE(read.ReadXml(written.get())) << c.name;
        // The encoding does not go through the library this time, since neither the request read
        // back nor the copy belongs to it. That also means the log is not compared in this test;
        // the notes are left to RequestBytes.
        EXPECT_EQ(EncodedHex(&read), c.bytes) << c.name << ": read back";
        // The copy is taken from the loaded request and not from the one read back. A fault in
        // saving thus cannot hide in the copy or be counted twice, and the ending "read back" or
        // "copied" of the message tells which of the two ways lost something.
        std::unique_ptr<CUDSFunction> copy = CUDSFunction::Copy(nullptr, *request);
        EXPECT_EQ(EncodedHex(copy.get()), c.bytes) << c.name << ": copied";
    }
}

// The table's own columns agree with each other: the peer's bytes equal the
// expected bytes of a case wherever the peer encodes the request, and differ
// exactly where the case marks the peer's bytes as departing. It compares two
// literal columns, not an encoding; RequestBytes holds the encoder to the
// expected bytes.
TEST(OdxDataObjectEncode, TableMarksEveryDepartureFromThePeer)
{
    // The mark includes its colon and blank, so cutting off its length leaves just the bytes.
    // "departs: 22 10" becomes "22 10", which is then compared with the row's own "22 00".
    const std::string departs = "departs: ";
    for (const DataObjectCase& c : kCases) {
        std::string peer = c.odxtools;
        // rfind with the position 0 looks at the very start only, so this asks whether the text
        // begins with the word. Rows that begin with "refused" or "unsettled: " may quote
        // non-strict bytes further on, but those are remarks and not an encoding to compare, so
        // they are passed over along with empty ones.
        if (peer.empty() || peer.rfind("refused", 0) == 0 || peer.rfind("unsettled: ", 0) == 0) {
            continue;
        }
        if (peer.rfind(departs, 0) == 0) {
            // A marked departure must really differ. When this project's bytes are changed and
            // come to equal the other tool's, the mark is out of date and this check fails until
            // it is taken off.
            EXPECT_NE(peer.substr(departs.size()), c.bytes) << c.name;
        } else {
            // A plain entry must match exactly, blanks included, as both columns are compared as
            // text. Changing the expected bytes of such a row without a look at the other column
            // ends up here.
            EXPECT_EQ(peer, c.bytes) << c.name;
        }
    }
}

} // namespace

namespace {

// Sizes and counts from a file or the window cannot make a message grow
// beyond the cap or the encoder loop without end, and a field whose item
// holds the field again is read once.
TEST(OdxDataObjectEncode, HostileSizesStayBounded)
{
    // Each entry multiplies or repeats in its own way. FF holds 2 items of 65535 bytes, each of
    // them a field F of 65535 one-byte items. SELF refers to DSELF, whose items are SELF again,
    // and ESELF does the same with the end-marked ESF. "huge" demands at least 65535 bytes and
    // allows 4000000000, which must not be taken as a size to reserve. "D" has a count of 32 bits,
    // wide enough for 4294967295 items.
    const std::string dictionary =
        "<DATA-OBJECT-PROPS>" + Number("u8", "A_UINT32", "8") + Number("u32", "A_UINT32", "32") +
        MinMax("huge", "A_BYTEFIELD", "ZERO", "65535", "4000000000", "A_BYTEFIELD") +
        Leading("lead32", "A_BYTEFIELD", "32", "A_BYTEFIELD") +
        KeyedLength("keyedBytes", "A_BYTEFIELD", "A_BYTEFIELD") + "</DATA-OBJECT-PROPS><STRUCTURES>" +
        Structure("ONE", Default("a", "1", "u8")) + Structure("OUTER", Refer("inner", "F")) +
        Structure("SELF", Refer("again", "DSELF")) + Structure("ESELF", Refer("again", "ESF")) +
        "</STRUCTURES><STATIC-FIELDS>" +
        StaticField("F", "ONE", "65535", "1") + StaticField("FF", "OUTER", "2", "65535") +
        "</STATIC-FIELDS><DYNAMIC-LENGTH-FIELDS>" + DynamicField("D", "ONE", "4", "u32") +
        DynamicField("DSELF", "SELF", "1", "u8") + "</DYNAMIC-LENGTH-FIELDS><DYNAMIC-ENDMARKER-FIELDS>" +
        EndMarkerField("EM", "ONE", "u8", "255") + EndMarkerField("ESF", "ESELF", "u8", "255") +
        "</DYNAMIC-ENDMARKER-FIELDS>";
    // Two hex digits make a byte, so 600000 of them are 300000 bytes, against the 31 whole bytes
    // that an 8-bit LENGTH-KEY can count in bits. The string is a named variable because the table
    // below keeps only a pointer from c_str(); a temporary would be gone before the loop reads it.
    const std::string longValue = "s=0x" + std::string(2 * 300000, 'A');
    const struct {
        const char* name;
        std::string params;
        const char* setValue;
    } cases[] = {
        {"a static field of static fields", kSid2E + Refer("f", "FF", "1"), ""},
        {"a static field of 65535 items", kSid2E + Refer("f", "F", "1"), ""},
        {"a dynamic-length field of 2^32 - 1 items", kSid2E + Refer("f", "D", "1"), "f|NumberOfItems=4294967295"},
        {"a string of at least 65535 bytes", kSid2E + Default("s", "", "huge", "1"), ""},
        {"a byte count of 32 bits", kSid2E + Default("s", "", "lead32", "1"), "s=0x01"},
        {"a dynamic-length field whose item holds it again", kSid2E + Refer("f", "DSELF", "1"), "f|NumberOfItems=255"},
        {"65535 end-marked items", kSid2E + Refer("f", "EM", "1") + Refer("g", "EM"), "f=65535"},
        {"end-marked items that hold their field again", kSid2E + Refer("f", "ESF", "1"), "f=65535"},
        {"300000 bytes of keyed length",
         kSid2E + LengthKey("u8", "1") + Default("s", "AB", "keyedBytes", "2"), longValue.c_str()},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildRequest(library, c.params, dictionary, c.name, request));
        ASSERT_TRUE(diagtest::ApplySettings(*request, c.setValue)) << c.name;
        // A call without a buffer gives the size, and the second call below writes into a buffer
        // of just that size. The two must agree, as a host that reserves by the first answer
        // relies on it. For the cases that hold themselves, getting an answer at all is part of
        // the test.
        const size_t length = request->Encode(nullptr, 0);
        EXPECT_LE(length, diag_limits::MaxEncodedMessageBytes) << c.name;
        // One byte more than the message is reserved and all are filled with AA. The extra byte is
        // not offered to Encode, whose size argument is length, so it must still be AA afterwards.
        // It also keeps bytes[0] a valid element whatever length turns out to be.
        std::vector<unsigned char> bytes(length + 1, 0xAA);
        EXPECT_EQ(request->Encode(bytes.data(), length), length) << c.name;
        // The service id shows that a message was really written. Without this, a length of 0
        // would satisfy the checks on the bound and on the equal lengths.
        EXPECT_EQ(bytes[0], 0x2E) << c.name;
        EXPECT_EQ(bytes[length], 0xAA) << c.name << ": nothing past the message";
        // The layout walks the same nested fields as the encoder, so it has to end for the same
        // counts and for the fields that hold themselves. There is no result to compare; returning
        // is what is tested.
        request->ComputeLayout();
    }
}

// A message whose bytes would pass the 1,048,576 a message holds is not
// encoded in any ODX field form, with one line; one just within is whole.
TEST(OdxDataObjectEncode, AMessagePastTheBoundIsNotEncoded)
{
    // Items of 24 bytes: 00 .. 00 07.
    const std::string item = Structure("S24", Default("a", "0", "u64") + Default("b", "0", "u64") +
                                                  Default("c", "7", "u64"));
    // The item has 24 bytes, and that size is written once more in the field SF, which states the
    // size of its items itself. The counted field D has a 16-bit count at the front and its items
    // at offset 2. E and P bring no count, so their messages are 2 bytes shorter for the same
    // items.
    const std::string dictionary =
        "<DATA-OBJECT-PROPS>" + Number("u64", "A_UINT32", "64") + Number("u16", "A_UINT32", "16") +
        Number("u8", "A_UINT32", "8") + "</DATA-OBJECT-PROPS><STRUCTURES>" + item +
        "</STRUCTURES><STATIC-FIELDS>" + StaticField("SF", "S24", "65535", "24") +
        "</STATIC-FIELDS><DYNAMIC-LENGTH-FIELDS>" + DynamicField("D", "S24", "2", "u16") +
        "</DYNAMIC-LENGTH-FIELDS><DYNAMIC-ENDMARKER-FIELDS>" + EndMarkerField("E", "S24", "u8", "255") +
        "</DYNAMIC-ENDMARKER-FIELDS><END-OF-PDU-FIELDS>" + EndOfPduField("P", "S24", "") + "</END-OF-PDU-FIELDS>";
    const std::string line = "Warning: the request \"rq\"" + kPlace +
                             " would pass the 1048576 bytes a message holds; it is not encoded\r\n";
    // The lengths follow from 43,690 * 24 = 1,048,560. The service id and the 16-bit count add 3,
    // giving 1,048,563; the end-marked and the end-of-PDU field add only the id, giving 1,048,561,
    // as the items end the message and no mark is sent. Both are within 1,048,576, but another 24
    // bytes are not. The static field would need 65,535 * 24 = 1,572,840. In the head, AA AA is
    // the count 43,690 in hex.
    const struct {
        const char* name;
        const char* field;
        const char* items;
        size_t length; // 0: not encoded
        std::string head;
    } cases[] = {
        {"a dynamic-length field of 43,690 items: whole", "D", "43690", 1048563, "2E AA AA 00"},
        {"a dynamic-length field of 43,691 items", "D", "43691", 0, ""},
        {"a dynamic-length field of 65,535 items", "D", "65535", 0, ""},
        {"an end-marked field of 43,690 items: whole", "E", "43690", 1048561, "2E 00 00 00"},
        {"an end-marked field of 43,691 items", "E", "43691", 0, ""},
        {"an end-of-PDU field of 43,690 items: whole", "P", "43690", 1048561, "2E 00 00 00"},
        {"an end-of-PDU field of 43,691 items", "P", "43691", 0, ""},
        {"a static field of 65,535 items", "SF", "", 0, ""},
    };
    std::vector<unsigned char> bytes(diag_limits::MaxEncodedMessageBytes, 0xAA);
    for (const auto& c : cases) {
        CDiagnoseLib library;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildRequest(library, kSid2E + Refer("f", c.field, "1"), dictionary, c.name, request));
        // The static field has an empty entry here, since its number of items is fixed in the
        // document. For the others the number is set on the field itself, which for D also sets
        // the count that is sent.
        if (c.items[0] != '\0') {
            diagtest::FindParamPath(*request, "f")->SetValueStr(c.items);
        }
        // The log is cut at this point, and both calls below fall behind it. The expected text is
        // a single line although the request is refused twice, so the second refusal of an
        // unchanged request has to stay silent.
        const std::string before = library.GetLog();
        // Asking for the size must refuse in the same way as writing does. If it gave a length for
        // a message that is then not encoded, a host would reserve memory and send a buffer that
        // was not filled.
        EXPECT_EQ(library.EncodeFunction(request, nullptr, 0), c.length) << c.name;
        const size_t length = library.EncodeFunction(request, bytes.data(), bytes.size());
        EXPECT_EQ(length, c.length) << c.name;
        EXPECT_EQ(std::string(library.GetLog()).substr(before.size()), c.length == 0 ? line : "") << c.name;
        if (c.length == 0) {
            // A refused message must not leave a part of itself in the caller's buffer, so every
            // byte has to be the filler still. This works because the buffer is filled anew after
            // each message that was written; a refused one leaves nothing to restore.
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xAA), std::ptrdiff_t(bytes.size())) << c.name;
            continue;
        }
        EXPECT_EQ(diagtest::HexPairs(std::string(bytes.begin(), bytes.begin() + 4)), c.head) << c.name;
        // The last member of an item is a 64-bit 7, so its final byte is 07 and the bytes before
        // it are zeros. Finding 07 at the very end shows that the last item was not cut, which the
        // length alone would not prove.
        EXPECT_EQ(bytes[length - 1], 0x07) << c.name << ": the last item whole";
        std::fill(bytes.begin(), bytes.end(), 0xAA);
    }
}

// Items of one-bit members, each member 1: 72 of them make 9 bytes 0xFF, 128
// make 16. Writing a member takes two steps of the 8,388,608 an encoding
// takes, so 65,535 such items take more.
std::string OneBitMembers(const std::string& id, int members)
{
    // Member i goes to byte i / 8 and bit i % 8, so member 13 is bit 5 of byte 1, and eight
    // members fill a byte. The members refer to "u1", which the dictionary around the structure
    // has to define. As each of them is 1, a whole item is all FF and a member left out shows as a
    // zero bit.
    std::string params;
    for (int i = 0; i < members; ++i) {
        params += Param("VALUE", "b" + std::to_string(i),
                        Position(std::to_string(i / 8)) + "<BIT-POSITION>" + std::to_string(i % 8) +
                            "</BIT-POSITION><PHYSICAL-DEFAULT-VALUE>1</PHYSICAL-DEFAULT-VALUE>"
                            "<DOP-REF ID-REF=\"u1\"/>");
    }
    // The division rounds up, so a number of members that is not a multiple of 8 still gets its
    // last byte: 72 gives 79 / 8 = 9 and 73 would give 10. The static fields repeat the size as
    // their own item size, 9 or 16, and must be changed along with it.
    return Structure(id, params, "<BYTE-SIZE>" + std::to_string((members + 7) / 8) + "</BYTE-SIZE>");
}

// The most items of 72 one-bit members that a message sends whole before a
// constant, in a static field and under a 16-bit count: the steps of the
// other fields leave no room for one more.
constexpr size_t kStaticItemsWithinTheSteps = 58254;
// The members of the static field take 58,254 * 72 * 2 = 8,388,576 steps, 32 below the bound,
// while one more item would need another 144. Under the count the members take 57,852 * 144 =
// 8,330,688, so the room left is 57,920; the bound for counted items cannot be worked out from the
// members alone. Both numbers are exact, as the rows with one item more show. A change to what any
// field costs in steps moves them, and they must then be found anew.
constexpr size_t kCountedItemsWithinTheSteps = 57852;

// A message whose encoding would take more steps than an encoding takes is
// not encoded, whatever its fields: a static field of many items, before a
// constant or a byte field after its length, as the same items under a
// count. EncodeFunction gives 0 and one line, Encode 0 and no line. A
// message just within the steps is sent whole. Those rows take every step
// of the budget, twice an encoding: under the sanitizers, which make each
// step some thirty times dearer, they are left to the normal build.
TEST(OdxDataObjectEncode, AMessageOfMoreStepsThanAnEncodingTakesIsNotEncoded)
{
    // A static field has its number of items in the document, so the two sides of the bound need
    // two fields, SFW and SFP, built from these texts. The counted field D72 is one for all rows
    // and gets its number by a setting.
    const std::string within = std::to_string(kStaticItemsWithinTheSteps);
    const std::string past = std::to_string(kStaticItemsWithinTheSteps + 1);
    const std::string dictionary =
        "<DATA-OBJECT-PROPS>" + Number("u1", "A_UINT32", "1") + Number("u16", "A_UINT32", "16") +
        Leading("lead16", "A_BYTEFIELD", "16", "A_BYTEFIELD") + "</DATA-OBJECT-PROPS><STRUCTURES>" +
        OneBitMembers("B72", 72) + OneBitMembers("B128", 128) + "</STRUCTURES><STATIC-FIELDS>" +
        StaticField("SF72", "B72", "65535", "9") + StaticField("SF128", "B128", "65535", "16") +
        StaticField("SFW", "B72", within, "9") + StaticField("SFP", "B72", past, "9") +
        "</STATIC-FIELDS><DYNAMIC-LENGTH-FIELDS>" + DynamicField("D72", "B72", "2", "u16") +
        "</DYNAMIC-LENGTH-FIELDS>";
    // This wording differs from the line about the 1048576 bytes, and that matters: the test must
    // fail if a message is refused for its size when it should be refused for its steps.
    const std::string steps = "Warning: the request \"rq\"" + kPlace +
                              " would take more than the 8388608 steps an encoding takes; it is not encoded\r\n";
    const std::string end = Constant("end", "238");
    const std::string counted = std::to_string(kCountedItemsWithinTheSteps);
    // All messages here stay within the bytes a message holds, so only the steps can refuse them.
    // 65,535 items of 9 bytes are 589,815, and of 16 bytes 1,048,560, with the service id
    // 1,048,561 of 1,048,576. The whole ones are much shorter: 1 + 9 * 58,254 + 1 = 524,288 bytes,
    // and under the count 1 + 2 + 9 * 57,852 + 1 = 520,672. An items value of 0 means refused, in
    // which case length is 0 as well.
    const struct {
        const char* name;
        std::string params;
        std::string set;
        size_t items;  // of a message sent whole; 0: not encoded
        size_t length; // of a message sent whole
        bool ownEncode; // also through the message's own Encode
    } cases[] = {
        {"65,535 items of 72 one-bit members, then a constant", kSid2E + Refer("f", "SF72", "1") + end, "", 0, 0,
         true},
        {"65,535 items of 128 one-bit members", kSid2E + Refer("f", "SF128", "1"), "", 0, 0, false},
        {"65,535 items of 72 one-bit members, then 3,000 bytes after their length",
         kSid2E + Refer("f", "SF72", "1") + Default("s", "", "lead16"), "s=0x" + std::string(6000, 'A'), 0, 0,
         false},
        {"the same items under a 16-bit count", kSid2E + Refer("f", "D72", "1") + end, "f=65535", 0, 0, false},
        {"items just within the steps, then a constant: whole", kSid2E + Refer("f", "SFW", "1") + end, "",
         kStaticItemsWithinTheSteps, 1 + 9 * kStaticItemsWithinTheSteps + 1, false},
        {"one item more", kSid2E + Refer("f", "SFP", "1") + end, "", 0, 0, false},
        {"as many as fit under a count: whole", kSid2E + Refer("f", "D72", "1") + end, "f=" + counted,
         kCountedItemsWithinTheSteps, 1 + 2 + 9 * kCountedItemsWithinTheSteps + 1, false},
        {"one more under a count", kSid2E + Refer("f", "D72", "1") + end,
         "f=" + std::to_string(kCountedItemsWithinTheSteps + 1), 0, 0, false},
    };
    std::vector<unsigned char> bytes(diag_limits::MaxEncodedMessageBytes, 0xAA);
    for (const auto& c : cases) {
        // The macro is used as a value in an ordinary condition, so it has to be defined as a
        // number in every build, 0 where the sanitizer is off. The skipped rows are still
        // compiled. The refused messages are tested in both builds.
        if (QUARVEL_ADDRESS_SANITIZER && c.items != 0) {
            continue;
        }
        CDiagnoseLib library;
        CUDSFunction* request = nullptr;
        ASSERT_NO_FATAL_FAILURE(BuildRequest(library, c.params, dictionary, c.name, request));
        ASSERT_TRUE(diagtest::ApplySettings(*request, c.set)) << c.name;
        const std::string before = library.GetLog();
        // Encode comes first so that the log can be compared with its state before: EncodeFunction
        // would add its line and make the second check meaningless. Just one row asks for this,
        // since each refusal costs up to the whole budget of steps.
        if (c.ownEncode) {
            EXPECT_EQ(request->Encode(bytes.data(), bytes.size()), c.length) << c.name << ": Encode";
            EXPECT_EQ(std::string(library.GetLog()), before) << c.name << ": Encode says nothing";
        }
        // The buffer serves all rows, so what an earlier message or the call above left in it is
        // wiped here. The check on the bytes past the message depends on that.
        std::fill(bytes.begin(), bytes.end(), 0xAA);
        const size_t length = library.EncodeFunction(request, bytes.data(), bytes.size());
        EXPECT_EQ(length, c.length) << c.name;
        EXPECT_EQ(std::string(library.GetLog()).substr(before.size()), c.items == 0 ? steps : "") << c.name;
        const auto last = bytes.begin() + std::ptrdiff_t(length);
        // With a length of 0, last is the start of the buffer, so the same check then says that a
        // refused message wrote nothing at all. For a whole message it covers the bytes from its
        // end to the end of the buffer.
        EXPECT_EQ(std::count(last, bytes.end(), 0xAA), std::ptrdiff_t(bytes.size() - length))
            << c.name << ": nothing written past the message";
        if (c.items == 0) {
            continue;
        }
        // The range ends one byte before last, as the final byte is the constant EE, and goes back
        // 9 bytes for each item. That leaves out the service id and, for the counted field, its
        // two count bytes, so the same expression suits both kinds. A single member that was
        // dropped would turn one FF into another value and lower the count.
        EXPECT_EQ(std::count(last - 1 - std::ptrdiff_t(9 * c.items), last - 1, 0xFF), std::ptrdiff_t(9 * c.items))
            << c.name << ": every item whole";
        EXPECT_EQ(diagtest::HexPairs(std::string(last - 2, last)), "FF EE") << c.name;
    }
}

// A count whose 16 bits code no number of items from 0 to 65,535 (physical
// = coded + 10^19) cannot say the items of its message, whatever their
// number: the message is not encoded, with one line that names it and its
// count, said once until its values change. Its field takes no items.
TEST(OdxDataObjectEncode, AMessageWhoseCountCodesNoNumberIsNotEncoded)
{
    // The offset 10^19 is beyond the signed 64-bit range but within the unsigned one. The 16 coded
    // bits reach the physical values 10^19 to 10^19 + 65535, all far above 65535 items. Turned
    // round, 1 item would need the coded value 1 - 10^19, which is negative, so no setting of the
    // field can be coded.
    const std::string far =
        Dop("far", "<COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                   "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>10000000000000000000</V><V>1</V></COMPU-NUMERATOR>"
                   "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>"
                   "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" +
                       Dct("A_UINT32", "16") + Physical("A_UINT32"));
    const std::string dictionary = "<DATA-OBJECT-PROPS>" + Number("u8", "A_UINT32", "8") + far +
                                   "</DATA-OBJECT-PROPS><STRUCTURES>" + Structure("ONE", Default("a", "153", "u8")) +
                                   "</STRUCTURES><DYNAMIC-LENGTH-FIELDS>" + DynamicField("DF", "ONE", "1", "far") +
                                   "</DYNAMIC-LENGTH-FIELDS>";
    CDiagnoseLib library;
    CUDSFunction* request = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        BuildRequest(library, kSid2E + Refer("f", "DF", "1") + Constant("end", "238"), dictionary, "far", request));
    // The count is named "f.NumberOfItems", joined by a dot, though the test edits the field "f"
    // alone. The line gives the count because its data object is what makes the message impossible
    // to send.
    const std::string line = "Warning: the request \"rq\"" + kPlace +
                             " is not encoded: its count \"f.NumberOfItems\" codes no number of items from 0 to "
                             "65535\r\n";
    // The steps run one after the other on the same request, and their order is what is tested.
    // The default is reported once and then stays silent. Setting "0" is reported again although
    // the field had no items before, so the edit itself counts as a change. "1" is reported, the
    // same "1" once more is not, and "65535" is. Moving or removing a step changes what the next
    // one expects.
    const struct {
        const char* items; // empty: the default
        bool said;
    } steps[] = {{"", true}, {"", false}, {"0", true}, {"1", true}, {"1", false}, {"65535", true}};
    std::vector<unsigned char> bytes(16, 0xAA);
    for (const auto& step : steps) {
        if (step.items[0] != '\0') {
            diagtest::FindParamPath(*request, "f")->SetValueStr(step.items);
        }
        // A maximum of 0 tells an editor that no number of items can be sent. It has to be 0 at
        // each step, as it depends on the count's data object and not on the value set.
        EXPECT_EQ(diagtest::FindParamPath(*request, "f")->GetMaxItemCount(), 0u) << step.items;
        const std::string before = library.GetLog();
        // The message's own Encode refuses as well but leaves the log alone, and it must not use
        // up the line either: the call through the library right after it still has to report the
        // change when the step says so.
        EXPECT_EQ(request->Encode(bytes.data(), bytes.size()), 0u) << step.items;
        EXPECT_EQ(std::string(library.GetLog()), before) << step.items << ": Encode says nothing";
        EXPECT_EQ(library.EncodeFunction(request, bytes.data(), bytes.size()), 0u) << step.items;
        // The buffer has 16 bytes and is filled only once, before the loop, so this check also
        // covers the steps before: a single byte written by any refused call would lower the
        // number.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xAA), 16) << step.items << ": nothing written";
        EXPECT_EQ(std::string(library.GetLog()).substr(before.size()), step.said ? line : "") << step.items;
    }
}

} // namespace

namespace {

// The request "rq" of the service of that name of the ECU of that name.
CUDSFunction* RequestOf(const CDiagnoseLib& library, const std::string& ecuName, const std::string& serviceName)
{
    // The search goes through ECUs, their classes and the services in them, and takes the first
    // request of the first service that matches and has one. A service of the name without
    // requests is passed over instead of ending the search. The pointer still belongs to the
    // library, and null means that nothing matched, which the callers assert.
    for (const auto& ecu : library.GetEcus()) {
        if (ecu->shortName != ecuName) {
            continue;
        }
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                if (service->name == serviceName && !service->GetRequests().empty()) {
                    return service->GetRequests().front().get();
                }
            }
        }
    }
    return nullptr;
}

// A base variant "BV" of two services, "svc" and "other", each with a
// request "rq" that holds the params.
std::string TwoServicesOfOneRequestName(const std::string& params)
{
    std::string services;
    std::string requests;
    // The loop variable is a std::string, not a pointer to a literal, because the joins below
    // begin with name only after a literal and need a string on one side of each "+". The IDs
    // carry the service's name (RQ.svc, RQ.other), as an ID has to be unique in the document,
    // whereas the SHORT-NAME is "rq" in both, which is the clash the tests are after.
    for (const std::string name : {"svc", "other"}) {
        services += "<DIAG-SERVICE ID=\"S." + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME><REQUEST-REF ID-REF=\"RQ." +
                    name + "\"/></DIAG-SERVICE>";
        requests += "<REQUEST ID=\"RQ." + name + "\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>" + params +
                    "</PARAMS></REQUEST>";
    }
    return odxtest::OdxDocument("<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><DIAG-COMMS>" +
                                services + "</DIAG-COMMS><REQUESTS>" + requests +
                                "</REQUESTS></BASE-VARIANT></BASE-VARIANTS>");
}

} // namespace

// Messages of one name have bounds of their own on the lines of values sent
// other than set: an inheriting variant's own message of its base's names
// (service "svc", request "rq"), and the requests "rq" of two services of one
// ECU, as real files reuse names. After the first used up its lines, the
// second logs its own, each line naming its service and ECU.
TEST(OdxDataObjectEncode, MessagesOfOneNameLogTheirOwnCutValues)
{
    const std::string params = Param("CODED-CONST", "v",
                                     "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>1</CODED-VALUE>" +
                                         Dct("A_UINT32", "8"));
    // Each case names two requests that share "rq" and "v" and differ in one part of the place:
    // the ECU in the first case (BV and EV, both with "svc"), the service in the second. A record
    // of lines kept by the message's name alone, or by name and service, would mix up one of the
    // two pairs.
    const struct {
        const char* name;
        std::string document;
        const char* firstEcu;
        const char* firstService;
        const char* secondEcu;
        const char* secondService;
    } cases[] = {
        {"an inheriting variant's own message of its base's names",
         odxtest::OdxDocument(
             "<BASE-VARIANTS>" + odxtest::ParamLayer(params, "") + "</BASE-VARIANTS><ECU-VARIANTS>" +
             odxtest::ParamLayer(params, "", "EV", "ECU-VARIANT",
                                 "<PARENT-REFS><PARENT-REF ID-REF=\"BV\" xsi:type=\"BASE-VARIANT-REF\"/></PARENT-REFS>") +
             "</ECU-VARIANTS>"),
         "BV", "svc", "EV", "svc"},
        {"the requests of one name of two services of one ECU", TwoServicesOfOneRequestName(params), "BV", "svc", "BV",
         "other"},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        BuildDocuments(library, {c.document});
        CUDSFunction* first = RequestOf(library, c.firstEcu, c.firstService);
        CUDSFunction* second = RequestOf(library, c.secondEcu, c.secondService);
        ASSERT_NE(first, nullptr) << c.name;
        ASSERT_NE(second, nullptr) << c.name;
        // If both lookups gave the same object, as they would if the variant only passed on its
        // base's message, the rest would test one request against itself. The variant here has a
        // request of its own, and this makes sure the model keeps it apart.
        ASSERT_NE(first, second) << c.name;
        const auto place = [](const std::string& service, const std::string& ecu) {
            return "\"v\" in message \"rq\" of service \"" + service + "\" of ECU \"" + ecu + "\"";
        };
        // The lambda takes the place of LowBitsLine, which has no room for service and ECU. The
        // whole text is compared, so a line that names the wrong service fails even when the
        // number of lines is right.
        const auto line = [&](int value, const std::string& service, const std::string& ecu) {
            return "Warning: the value \"" + std::to_string(value) + "\" of " + place(service, ecu) +
                   " does not fit its 8 bits (0 to 255); only its low 8 bits are sent\r\n";
        };
        const std::string before = library.GetLog();
        std::string expected;
        // The values 300 to 319 all differ and all exceed 255, so each of the 20 would deserve a
        // line. The first 16, up to 315, get theirs. The 17th, 316, gives the closing line
        // instead, and the last three add nothing, so the expected text stops growing there.
        for (int i = 0; i < 20; ++i) {
            first->FindParamByName("v")->SetValueStr(std::to_string(300 + i).c_str());
            diagtest::EncodedThroughLibrary(library, *first);
            if (i < 16) {
                expected += line(300 + i, c.firstService, c.firstEcu);
            } else if (i == 16) {
                expected += "Warning: further values of " + place(c.firstService, c.firstEcu) +
                            " that go out other than as set are not listed\r\n";
            }
        }
        // The second request is touched only after the first has reached its limit. The value 356
        // does not fit 8 bits either, so its line must appear; with a limit shared by name it
        // would be swallowed along with 317 to 319.
        second->FindParamByName("v")->SetValueStr("356");
        diagtest::EncodedThroughLibrary(library, *second);
        expected += line(356, c.secondService, c.secondEcu);
        EXPECT_EQ(std::string(library.GetLog()).substr(before.size()), expected) << c.name;
    }
}

// A host stepping a value through 100,000 encodings, in turn on two requests
// of one name, leaves the lines of the first 16 values of each and one line
// each that the further ones are not listed: the log stays bounded however
// many calls follow.
TEST(OdxDataObjectEncode, ManyChangingValuesOfMessagesOfOneNameLeaveABoundedLog)
{
    CDiagnoseLib library;
    BuildDocuments(library, {TwoServicesOfOneRequestName(Param(
                                 "CODED-CONST", "v",
                                 "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>1</CODED-VALUE>" +
                                     Dct("A_UINT32", "8")))});
    CUDSFunction* requests[] = {RequestOf(library, "BV", "svc"), RequestOf(library, "BV", "other")};
    ASSERT_NE(requests[0], nullptr);
    ASSERT_NE(requests[1], nullptr);
    const std::string before = library.GetLog();
    // Four bytes are plenty, because the request is the one constant "v" of 8 bits. The assertion
    // in the loop expects a length of 1 on each call.
    unsigned char bytes[4];
    for (int call = 0; call < 100000; ++call) {
        CUDSFunction* request = requests[call % 2];
        // Each call sets a value not used before, from 256 up to 100255, and none fits 8 bits.
        // Repeated values would let the test pass without the limit, if equal lines were merely
        // left out. Even calls go to "svc" and odd ones to "other", so the two take turns and
        // neither can reach its limit ahead of the other.
        request->FindParamByName("v")->SetValueStr(std::to_string(256 + call).c_str());
        ASSERT_EQ(library.EncodeFunction(request, bytes, sizeof bytes), 1u);
    }
    const std::string log = std::string(library.GetLog()).substr(before.size());
    // Each request leaves 16 lines of values and one closing line, and 2 * 17 = 34. Without a
    // limit it would be 100000 lines, and with one shared by both requests 17.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 34);
    for (const char* service : {"svc", "other"}) {
        const std::string closing = "Warning: further values of \"v\" in message \"rq\" of service \"" +
                                    std::string(service) +
                                    "\" of ECU \"BV\" that go out other than as set are not listed\r\n";
        EXPECT_NE(log.find(closing), std::string::npos) << service;
    }
    // The last lines of each are those of calls 30 and 31.
    EXPECT_NE(log.find("\"286\" of \"v\" in message \"rq\" of service \"svc\""), std::string::npos);
    // "svc" gets the values 256, 258 and so on, so its 16th is 256 + 30 = 286; "other" starts at
    // 257 and its 16th is 287. The value 288 is the 17th of "svc" and must not appear, as the
    // closing line takes its place and names no value. The quotes around the numbers in the search
    // keep 288 from matching within a longer one such as 2880.
    EXPECT_NE(log.find("\"287\" of \"v\" in message \"rq\" of service \"other\""), std::string::npos);
    EXPECT_EQ(log.find("\"288\""), std::string::npos);
}
