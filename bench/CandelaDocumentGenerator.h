// The benchmarks' own CANdela description, shaped like a large one of the
// newer kind: data types with value tables and scalings, data identifiers
// declared once (DIDS) and referred to by their instances (DIDDATAREF),
// some instances with their data in place or as alternative layouts
// (UNION), a read and a write service per identifier, and a table of
// negative response codes in every instance. Made at bench time, never
// committed; the same arguments always give the same text.
#pragma once

#include <cstdint>
#include <string>

namespace benchgen {

// Builds one XML text by appending to the shared string out_, so nesting is decided purely by the
// order of the calls: a method opens an element, calls helpers for its contents, then closes it.
// Document runs the sections in turn, and they are tied together by id strings. Instances name
// templates, templates name protocol services, and services and data items name data types.
// Content varies through remainders of the running index instead of random numbers.
// CandelaWideExpansion stands apart from the class and builds a tiny document whose references fan
// out when followed.
class CandelaDocumentGenerator {
public:
    // identifiers: the number of data identifiers, each with its instance.
    explicit CandelaDocumentGenerator(int identifiers) : identifiers_(identifiers) {}

    // Returns a copy of out_, so the generator keeps its own text as well and can be asked again.
    std::string Document()
    {
        // Every helper only appends, so without this a second call would return two documents in
        // one string.
        out_.clear();
        // 6000 bytes per identifier plus 64 KiB is only an estimate that avoids repeated regrowth;
        // a wrong figure costs reallocations, not correctness.
        out_.reserve(static_cast<size_t>(identifiers_) * 6000 + 65536);
        out_ += "<?xml version='1.0' encoding='utf-8'?>\n<CANDELA dtdvers='10.0.108'>\n<ECUDOC>\n";
        DataTypes();
        out_ += "<DTCSTATUSMASK>\n";
        for (int bit = 0; bit < 8; ++bit) {
            // All eight groups refer to the one-bit type 'bit' that DataTypes declares.
            out_ += "<DTCSTATUSBITGROUP conv='optno' dtref='bit'/>\n";
        }
        out_ += "</DTCSTATUSMASK>\n";
        ProtocolServices();
        Templates();
        Identifiers();
        Ecu();
        out_ += "</ECUDOC>\n</CANDELA>\n";
        return out_;
    }

private:
    // Items takes its indexes modulo these two counts, so each reference lands on a declared type.
    // Neither may be 0, and the 'pair' structure names tt1, so at least two text tables are
    // needed.
    static constexpr int kTextTables = 40;
    static constexpr int kScaledTypes = 40;

    // Appends the texts as they are, without XML escaping, so callers must not pass characters
    // such as & or <. It belongs directly after the opening tag of the element it names.
    void Name(const std::string& english, const std::string& german)
    {
        out_ += "<NAME>\n<TUV xml:lang='en-US'>" + english + "</TUV>\n<TUV xml:lang='de-DE'>" + german +
                "</TUV>\n</NAME>\n";
    }
    void Qual(const std::string& text) { out_ += "<QUAL>" + text + "</QUAL>\n"; }

    // Name and qualifier come from the bit count alone, so u16, u16le and did all read "Unsigned
    // 16" and only their ids tell them apart. The coded and the physical type get identical
    // attributes, so the value is passed through unscaled.
    void Ident(const std::string& id, int bits, const char* order, const char* display)
    {
        out_ += "<IDENT id='" + id + "' bm='4294967295'>\n";
        Name("Unsigned " + std::to_string(bits), "Vorzeichenlos " + std::to_string(bits));
        Qual("Unsigned_" + std::to_string(bits));
        out_ += "<CVALUETYPE bl='" + std::to_string(bits) + "' bo='" + order + "' enc='uns' sig='0' df='" + display +
                "' qty='atom' sz='no' minsz='0' maxsz='255'/>\n";
        out_ += "<PVALUETYPE bl='" + std::to_string(bits) + "' bo='" + order + "' enc='uns' sig='0' df='" + display +
                "' qty='atom' sz='no' minsz='0' maxsz='255'/>\n</IDENT>\n";
    }

    // Writes a table whose entries each cover a single value (s equals e). The id also goes into
    // the name, the qualifier and each entry's text, which keeps the strings of different tables
    // distinct. inPlace changes nothing but the values used.
    void TextTable(const std::string& id, int entries, bool inPlace)
    {
        out_ += "<TEXTTBL id='" + id + "' bm='4294967295'>\n";
        Name("Table " + id, "Tabelle " + id);
        Qual("Table_" + id);
        out_ += "<CVALUETYPE bl='8' bo='21' enc='uns' sig='0' df='hex' qty='atom' sz='no' minsz='0' maxsz='255'/>\n"
                "<PVALUETYPE bl='8' bo='21' enc='asc' sig='0' df='text' qty='field' sz='no' minsz='0' "
                "maxsz='255'/>\n";
        for (int i = 0; i < entries; ++i) {
            // Shared tables count 0, 1, 2 and so on; in-place ones start at 16 and step by 2, so
            // eight entries give 16, 18, up to 30, with gaps between them.
            const std::string value = std::to_string(inPlace ? 16 + 2 * i : i);
            out_ += "<TEXTMAP s='" + value + "' e='" + value + "'>\n<TEXT>\n<TUV xml:lang='en-US'>State " + value +
                    " of " + id + "</TUV>\n<TUV xml:lang='de-DE'>Zustand " + value + " von " + id +
                    "</TUV>\n</TEXT>\n</TEXTMAP>\n";
        }
        out_ += "</TEXTTBL>\n";
    }

    void DataTypes()
    {
        out_ += "<DATATYPES>\n";
        Ident("u8", 8, "21", "dec");
        Ident("u16", 16, "21", "hex");
        Ident("u16le", 16, "12", "hex");
        Ident("u32", 32, "21", "dec");
        Ident("bit", 1, "21", "dec");
        Ident("did", 16, "21", "hex");
        for (int i = 0; i < kTextTables; ++i) {
            // Sizes cycle through 4 to 15 entries: tt0 has 4, tt11 has 15 and tt12 has 4 again.
            TextTable("tt" + std::to_string(i), 4 + i % 12, false);
        }
        for (int i = 0; i < kScaledTypes; ++i) {
            const std::string id = "lin" + std::to_string(i);
            out_ += "<LINCOMP id='" + id + "' bm='4294967295'>\n";
            Name("Scaled " + std::to_string(i), "Skaliert " + std::to_string(i));
            Qual("Scaled_" + std::to_string(i));
            // The three remainders mix width, byte order and sign in a pattern that repeats every
            // 12 types. lin0 is 16 bits, order 12, signed; lin3 is 8 bits, order 12, unsigned. The
            // signed types have an index divisible by 4 and therefore an even one, so a signed
            // 8-bit type does not occur.
            out_ += "<CVALUETYPE bl='" + std::to_string(i % 2 == 0 ? 16 : 8) + "' bo='" +
                    (i % 3 == 0 ? "12" : "21") + "' enc='uns' sig='" + (i % 4 == 0 ? "1" : "0") +
                    "' df='flt' qty='atom' sz='no' minsz='0' maxsz='255'/>\n"
                    "<PVALUETYPE bl='32' bo='21' enc='flt' sig='1' df='flt' qty='atom' sz='no' minsz='0' "
                    "maxsz='255'>\n<UNIT>km/h</UNIT>\n</PVALUETYPE>\n<COMP s='0' e='" +
                    std::to_string(1000 + i) + "' f='0." + std::to_string(i + 1) + "' o='-" + std::to_string(i) +
                    "'/>\n</LINCOMP>\n";
        }
        out_ += "<STRUCTDT id='pair'>\n";
        Name("Pair", "Paar");
        Qual("Pair");
        out_ += "<DATAOBJ spec='no' dtref='u8'>\n";
        Name("First", "Erstes");
        Qual("First");
        out_ += "</DATAOBJ>\n<DATAOBJ spec='no' dtref='tt1'>\n";
        Name("Second", "Zweites");
        Qual("Second");
        out_ += "</DATAOBJ>\n</STRUCTDT>\n</DATATYPES>\n";
    }

    // kind serves as both the opening and the closing tag. attributes is pasted in raw and must
    // already be well-formed, quoted XML attributes; english is used for both languages and for
    // the qualifier.
    void Component(const std::string& kind, const std::string& id, const std::string& attributes,
                   const std::string& english)
    {
        out_ += "<" + kind + " id='" + id + "' must='1' " + attributes + ">\n";
        Name(english, english);
        Qual(english);
        out_ += "</" + kind + ">\n";
    }

    // sid is the decimal service id of the request being refused and must equal the v of that
    // service's own request constant, 34 for psRead and 46 for psWrite. The ids are built from
    // service, and Templates spells out the resulting ".nrc" ids literally, so both places have to
    // change together.
    void Negative(const std::string& service, const std::string& sid)
    {
        out_ += "<NEG>\n";
        Name("Negative response", "Negative Antwort");
        Qual("NR");
        Component("CONSTCOMP", service + ".nrsid", "spec='sid' bl='8' v='127'", "SID-NR");
        Component("CONSTCOMP", service + ".rqsid", "spec='sid' bl='8' v='" + sid + "'", "SID-RQ");
        Component("SIMPLEPROXYCOMP", service + ".nrc", "dest='nrc' minbl='8' maxbl='8'", "NRC");
        out_ += "</NEG>\n";
    }

    void ProtocolServices()
    {
        out_ += "<PROTOCOLSERVICES>\n<PROTOCOLSERVICE id='psRead'>\n";
        Name("Read data by identifier", "Daten lesen");
        Qual("ReadDataByIdentifier");
        out_ += "<REQ>\n";
        Name("Request", "Anfrage");
        Qual("RQ");
        Component("CONSTCOMP", "psRead.sid", "spec='sid' bl='8' v='34'", "SID-RQ");
        Component("STATICCOMP", "psRead.did", "spec='id' dtref='did'", "Identifier");
        out_ += "</REQ>\n<POS>\n";
        Name("Response", "Antwort");
        Qual("PR");
        // A positive response carries the request's service id plus 64, as in UDS: 34 becomes 98
        // here, and 46 becomes 110 for the write service.
        Component("CONSTCOMP", "psRead.psid", "spec='sid' bl='8' v='98'", "SID-PR");
        Component("STATICCOMP", "psRead.pdid", "spec='id' dtref='did'", "Identifier");
        Component("SIMPLEPROXYCOMP", "psRead.data", "dest='data' minbl='0' maxbl='4096'", "Data");
        out_ += "</POS>\n";
        Negative("psRead", "34");
        out_ += "</PROTOCOLSERVICE>\n<PROTOCOLSERVICE id='psWrite'>\n";
        Name("Write data by identifier", "Daten schreiben");
        Qual("WriteDataByIdentifier");
        out_ += "<REQ>\n";
        Name("Request", "Anfrage");
        Qual("RQ");
        Component("CONSTCOMP", "psWrite.sid", "spec='sid' bl='8' v='46'", "SID-RQ");
        Component("STATICCOMP", "psWrite.did", "spec='id' dtref='did'", "Identifier");
        // Writing carries the data in the request, whereas reading carries it in the positive
        // response, so the write response below has no data component.
        Component("SIMPLEPROXYCOMP", "psWrite.data", "dest='data' minbl='0' maxbl='4096'", "Data");
        out_ += "</REQ>\n<POS>\n";
        Name("Response", "Antwort");
        Qual("PR");
        Component("CONSTCOMP", "psWrite.psid", "spec='sid' bl='8' v='110'", "SID-PR");
        Component("STATICCOMP", "psWrite.pdid", "spec='id' dtref='did'", "Identifier");
        out_ += "</POS>\n";
        Negative("psWrite", "46");
        out_ += "</PROTOCOLSERVICE>\n</PROTOCOLSERVICES>\n";
    }

    // Joins the components of both services into shared slots: four identifier constants under
    // tDid.static, the two data proxies under tDid.data and the two response code proxies under
    // tDid.nrc. An instance then fills each slot once for reading and writing together. The idref
    // strings must match the ids made in ProtocolServices.
    void Templates()
    {
        out_ += "<DCLTMPLS>\n<DCLTMPL id='tDid' cls='did'>\n";
        Name("Data identifier", "Datenkennung");
        Qual("DID");
        out_ += "<DCLSRVTMPL id='tDid.read' tmplref='psRead'>\n";
        Name("Read", "Lesen");
        Qual("Read");
        out_ += "</DCLSRVTMPL>\n<DCLSRVTMPL id='tDid.write' tmplref='psWrite'>\n";
        Name("Write", "Schreiben");
        Qual("Write");
        out_ += "</DCLSRVTMPL>\n"
                "<SHSTATIC id='tDid.static'><STATICCOMPREF idref='psRead.did'/><STATICCOMPREF idref='psRead.pdid'/>"
                "<STATICCOMPREF idref='psWrite.did'/><STATICCOMPREF idref='psWrite.pdid'/></SHSTATIC>\n"
                "<SHPROXY id='tDid.data' dest='data'><PROXYCOMPREF idref='psRead.data'/>"
                "<PROXYCOMPREF idref='psWrite.data'/></SHPROXY>\n"
                "<SHPROXY id='tDid.nrc' dest='nrc'><PROXYCOMPREF idref='psRead.nrc'/>"
                "<PROXYCOMPREF idref='psWrite.nrc'/></SHPROXY>\n"
                "</DCLTMPL>\n</DCLTMPLS>\n";
    }

    // The data items of identifier i: one to six, of the types above.
    void Items(int i)
    {
        const int count = 1 + i % 6;
        for (int k = 0; k < count; ++k) {
            // Steps of 3 modulo 10 give up to six different picks within one identifier. For i = 3
            // there are four items with picks 1, 4, 7 and 0, which become tt3, lin10, u16le and
            // tt6.
            const int pick = (i * 7 + k * 3) % 10;
            std::string type;
            if (pick < 3) {
                type = "tt" + std::to_string((i + k) % kTextTables);
            } else if (pick < 6) {
                type = "lin" + std::to_string((i * 3 + k) % kScaledTypes);
            } else if (pick < 8) {
                type = pick == 6 ? "u16" : "u16le";
            } else {
                type = pick == 8 ? "u8" : "pair";
            }
            const std::string item = "Item_" + std::to_string(i) + "_" + std::to_string(k);
            out_ += "<DATAOBJ spec='no' dtref='" + type + "'>\n";
            Name(item, item);
            Qual(item);
            out_ += "</DATAOBJ>\n";
        }
    }

    // Declares a structure for every identifier, including those whose instance does not refer to
    // it because it holds its data in place or as a union.
    void Identifiers()
    {
        out_ += "<DIDS>\n";
        for (int i = 0; i < identifiers_; ++i) {
            out_ += "<DID id='did" + std::to_string(i) + "' n='" + std::to_string(0x100 + i) + "'>\n";
            Name("DID " + std::to_string(i), "DID " + std::to_string(i));
            Qual("DID_" + std::to_string(i));
            out_ += "<STRUCTURE>\n";
            Items(i);
            out_ += "</STRUCTURE>\n</DID>\n";
        }
        out_ += "</DIDS>\n";
    }

    // Writes one instance with its two services and fills the three shared slots of tDid. Of every
    // ten instances, eight refer to their DID, one repeats the items in place and one uses a
    // union.
    void Instance(int i)
    {
        const std::string id = std::to_string(i);
        out_ += "<DIAGINST id='di" + id + "' tmplref='tDid' req='0'>\n";
        Name("Identifier " + id, "Kennung " + id);
        Qual("Identifier_" + id);
        // The words double as the suffixes of the service template ids tDid.read and tDid.write,
        // so they cannot be renamed here alone.
        for (const char* kind : {"read", "write"}) {
            out_ += "<SERVICE id='s" + id + kind + "' tmplref='tDid." + kind +
                    "' func='0' phys='1' respOnPhys='1' respOnFunc='0' req='0'>\n";
            Name(kind, kind);
            Qual(kind);
            out_ += "</SERVICE>\n";
        }
        // Must be the same number as the n of the matching DID in Identifiers: instance 5 gives
        // 261 in both. The type did has 16 bits, so the values fit up to index 65279.
        out_ += "<STATICVALUE shstaticref='tDid.static' v='" + std::to_string(0x100 + i) + "'/>\n";
        out_ += "<SIMPLECOMPCONT shproxyref='tDid.data'>\n";
        if (i % 10 == 3) {
            // The same call that filled DID i, so the in-place items are textually identical to
            // the declared ones.
            Items(i);
        } else if (i % 10 == 7) {
            out_ += "<UNION id='u" + id + "'>\n";
            Name("Raw or bits " + id, "Roh oder Bits " + id);
            Qual("Raw_or_bits_" + id);
            // Both alternatives describe the same 8 bits: one u8 here, or the eight one-bit items
            // of the structure that follows.
            out_ += "<DATAOBJ id='u" + id + ".raw' spec='no' dtref='u8'>\n";
            Name("Raw", "Roh");
            Qual("Raw");
            out_ += "</DATAOBJ>\n<STRUCT id='u" + id + ".bits'>\n";
            Name("Bits", "Bits");
            Qual("Bits");
            for (int bit = 0; bit < 8; ++bit) {
                out_ += "<DATAOBJ spec='no' dtref='bit'>\n";
                Name("Bit " + std::to_string(bit), "Bit " + std::to_string(bit));
                Qual("Bit_" + std::to_string(bit));
                out_ += "</DATAOBJ>\n";
            }
            out_ += "</STRUCT>\n</UNION>\n";
        } else {
            out_ += "<DIDDATAREF didRef='did" + id + "'>\n";
            Name("Data of " + id, "Daten von " + id);
            Qual("Data_" + id);
            out_ += "</DIDDATAREF>\n";
        }
        out_ += "</SIMPLECOMPCONT>\n<SIMPLECOMPCONT shproxyref='tDid.nrc'>\n<SPECDATAOBJ id='nrc" + id +
                "' spec='rc'>\n";
        Name("Negative response codes", "Negative Antwortcodes");
        Qual("NRC");
        // The instance number in the id keeps these tables from sharing an id, since one is
        // written for each instance.
        TextTable("nrct" + id, 8, true);
        out_ += "</SPECDATAOBJ>\n</SIMPLECOMPCONT>\n</DIAGINST>\n";
    }

    void Ecu()
    {
        out_ += "<ECU id='ecu'>\n";
        // The escapes are the UTF-8 bytes of the letter ä, in line with the encoding declared in
        // the XML header. The t after them is no hex digit, so it ends the second escape.
        Name("Generated ECU", "Erzeugtes Steuerger\xC3\xA4t");
        Qual("Generated");
        out_ += "<VAR id='var' base='1'>\n";
        Name("Base variant", "Grundvariante");
        Qual("Base");
        out_ += "<DIAGCLASS id='dc' tmplref='tDid'>\n";
        Name("Identifiers", "Kennungen");
        Qual("Identifiers");
        for (int i = 0; i < identifiers_; ++i) {
            Instance(i);
        }
        out_ += "</DIAGCLASS>\n</VAR>\n</ECU>\n";
    }

    int identifiers_;
    std::string out_;
};

// A small document whose structure types double at each of depth levels: a
// few dozen elements that describe 2^(depth+1) parameters, so that only the
// reader's object bound ends its expansion.
inline std::string CandelaWideExpansion(int depth)
{
    // Each level refers twice to the next one only, so the chain has no cycle and expansion is
    // finite. With depth 3, s0 leads to two s1, four s2 and eight s3, 15 nodes in all from four
    // declared types.
    std::string out = "<?xml version='1.0'?>\n<CANDELA><ECUDOC><DATATYPES>";
    for (int level = 0; level < depth; ++level) {
        const std::string next = "s" + std::to_string(level + 1);
        out += "<STRUCTDT id='s" + std::to_string(level) + "'><DATAOBJ dtref='" + next + "'/><DATAOBJ dtref='" + next +
               "'/></STRUCTDT>";
    }
    // The last id is a plain 8-bit type that ends the chain; with depth 0 it is s0 itself. The
    // single service reaches the chain through template t, protocol service p and the request
    // component that names s0.
    out += "<IDENT id='s" + std::to_string(depth) + "'><CVALUETYPE bl='8'/></IDENT></DATATYPES>"
           "<PROTOCOLSERVICES><PROTOCOLSERVICE id='p'><REQ><STATICCOMP dtref='s0'/></REQ></PROTOCOLSERVICE>"
           "</PROTOCOLSERVICES><DCLTMPLS><DCLSRVTMPL id='t' tmplref='p'/></DCLTMPLS><ECU><VAR><DIAGINST><NAME/>"
           "<SERVICE tmplref='t'/></DIAGINST></VAR></ECU></ECUDOC></CANDELA>\n";
    return out;
}

} // namespace benchgen
