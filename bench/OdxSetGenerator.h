// The generated ODX set of the diagnostic benchmarks: one container with a
// base variant and four ECU variants (PARENT-REFs to the base variant), N
// services with REQUEST-REF, POS-/NEG-RESPONSE-REFS, FUNCT-CLASS-REFS and,
// for every tenth, a SESSION relation; requests and responses with
// parameters by DOP-REF and DOP-SNREF; a second document of data object
// properties referred to by DOCREF; about 1 % of the references miss. The
// generator is seeded, so the same number of services always gives the same
// documents.
#pragma once

#include "OdxInheritanceGenerator.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace benchgen {

// Builds two ODX documents as strings in memory and writes them to a folder. WriteOdxSet makes one
// generator, MainDocument divides the service numbers among the base variant and the ECU variants,
// and Layer appends each variant to one growing string, with Params filling its requests and
// responses. The random choices and the deliberate misses share one engine, so the text depends on
// the order of draws: one draw added, removed or moved changes what follows it. The library
// document draws nothing, and the main document refers to its data objects by ID.
constexpr uint32_t kOdxSetSeed = 20240611;
constexpr int kOdxSetEcuVariants = 4;
// This count and the two below are both the number of elements written and the bound given to
// Pick, so a picked index always names an element that exists. The local ones are written once per
// layer: with five layers and the session object, the main document holds 5 * 50 + 1 = 251 data
// objects.
constexpr int kOdxSetLocalDops = 50;
constexpr int kOdxSetLibraryDops = 1000;
constexpr int kOdxSetFunctClasses = 20;

// Writes the documents of a set with the seeded generator.
class OdxSetGenerator {
public:
    explicit OdxSetGenerator(uint32_t seed) : random_(seed) {}

    // The main document: container, base variant, ECU variants.
    std::string MainDocument(int services)
    {
        std::string out;
        // Only a starting capacity to save reallocations; the string still grows if the text is
        // longer. The number of services must not be negative, since the cast would turn it into
        // an enormous size.
        out.reserve(static_cast<size_t>(services) * 1100 + 4096);
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX " BENCHGEN_ODX_ROOT ">\n"
               "<DIAG-LAYER-CONTAINER ID=\"DLC.bench\"><SHORT-NAME>bench</SHORT-NAME>\n<BASE-VARIANTS>\n";
        // A tenth of the services, rounded down, goes to the base variant. For 1003 services that
        // is 100, numbers 0 to 99; below 10 services the base variant has only its session
        // service.
        const int baseServices = services / 10;
        Layer(out, "BASE-VARIANT", "BV", 0, baseServices);
        out += "</BASE-VARIANTS>\n<ECU-VARIANTS>\n";
        const int perVariant = (services - baseServices) / kOdxSetEcuVariants;
        for (int k = 0; k < kOdxSetEcuVariants; ++k) {
            const int first = baseServices + k * perVariant;
            // The last variant takes the remainder of the division, so no service is lost. With
            // 1003 services perVariant is 903 / 4 = 225: the variants start at 100, 325, 550 and
            // 775, and the last one runs to 1003 and holds 228.
            const int last = k + 1 == kOdxSetEcuVariants ? services : first + perVariant;
            Layer(out, "ECU-VARIANT", "EV" + std::to_string(k), first, last);
        }
        out += "</ECU-VARIANTS>\n</DIAG-LAYER-CONTAINER>\n</ODX>\n";
        return out;
    }

    // The second document: shared data object properties.
    static std::string LibraryDocument()
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX " BENCHGEN_ODX_ROOT ">\n"
                          "<DIAG-LAYER-CONTAINER ID=\"DLC.lib\"><SHORT-NAME>libc</SHORT-NAME><ECU-SHARED-DATAS>"
                          "<ECU-SHARED-DATA ID=\"LIB\"><SHORT-NAME>LIB</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>"
                          "<DATA-OBJECT-PROPS>\n";
        // The ID pattern must stay the same as the one Params builds for its "shared" parameter,
        // or those references would all miss.
        for (int j = 0; j < kOdxSetLibraryDops; ++j) {
            out += Dop("LIB.DOP." + std::to_string(j), "lib_dop_" + std::to_string(j));
        }
        out += "</DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC></ECU-SHARED-DATA></ECU-SHARED-DATAS>"
               "</DIAG-LAYER-CONTAINER>\n</ODX>\n";
        return out;
    }

private:
    static std::string Dop(const std::string& id, const std::string& name)
    {
        return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + name +
               "</SHORT-NAME><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>" BENCHGEN_BYTE_CODED_TYPE
               "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/></DATA-OBJECT-PROP>\n";
    }

    // An ID, or about once in a hundred references one that exists nowhere.
    std::string Target(const std::string& id)
    {
        // Draws exactly one number per call, whether or not the reference misses. The counter
        // makes each missing ID different ("missing.0", "missing.1"), so unresolved references
        // can't collapse into one. An index picked for the argument is drawn before this number.
        return random_() % 100 == 0 ? "missing." + std::to_string(misses_++) : id;
    }

    // Gives 0 to count - 1; count must be above 0. The plain remainder is used because the C++
    // standard fixes the output of mt19937 but not that of its distributions, which may differ
    // between standard libraries.
    int Pick(int count) { return static_cast<int>(random_() % static_cast<uint32_t>(count)); }

    // Appends the same four-parameter layout for requests and responses, one byte position each.
    // The three values reach their data object in three ways: by ID in the library document, by
    // short name, and by ID in the same layer. Each costs two draws, one for the index and one for
    // the miss. The constant is written in decimal: service 5 gives 34 + 5 % 3 = 36.
    void Params(std::string& out, const std::string& layer, int service)
    {
        out += "<PARAMS><PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>sid</SHORT-NAME>"
               "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>" + std::to_string(0x22 + service % 3) +
               "</CODED-VALUE>" BENCHGEN_BYTE_CODED_TYPE "</PARAM>";
        out += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>shared</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>"
               "<DOP-REF ID-REF=\"" + Target("LIB.DOP." + std::to_string(Pick(kOdxSetLibraryDops))) +
               "\" DOCREF=\"LIB\" DOCTYPE=\"LAYER\"/></PARAM>";
        out += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>local</SHORT-NAME><BYTE-POSITION>2</BYTE-POSITION>"
               "<DOP-SNREF SHORT-NAME=\"" + Target(layer + "_dop_" + std::to_string(Pick(kOdxSetLocalDops))) +
               "\"/></PARAM>";
        out += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>own</SHORT-NAME><BYTE-POSITION>3</BYTE-POSITION>"
               "<DOP-REF ID-REF=\"" + Target(layer + ".DOP." + std::to_string(Pick(kOdxSetLocalDops))) +
               "\"/></PARAM></PARAMS>";
    }

    void Layer(std::string& out, const std::string& tag, const std::string& layer, int first, int last)
    {
        out += "<" + tag + " ID=\"" + layer + "\"><SHORT-NAME>" + layer + "</SHORT-NAME>\n";
        // The name alone decides the role. The base variant gets the functional classes and the
        // session objects, which the ECU variants reach through DOCREF "BV"; any other name gets a
        // parent reference instead. Renaming the layer in MainDocument therefore means changing
        // this test and the "BV" references too.
        const bool base = layer == "BV";
        if (base) {
            out += "<FUNCT-CLASSS>";
            for (int c = 0; c < kOdxSetFunctClasses; ++c) {
                out += "<FUNCT-CLASS ID=\"FC." + std::to_string(c) + "\"><SHORT-NAME>fc_" + std::to_string(c) +
                       "</SHORT-NAME><LONG-NAME>Class " + std::to_string(c) + "</LONG-NAME></FUNCT-CLASS>";
            }
            out += "</FUNCT-CLASSS>\n";
        }
        out += "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>\n";
        for (int j = 0; j < kOdxSetLocalDops; ++j) {
            out += Dop(layer + ".DOP." + std::to_string(j), layer + "_dop_" + std::to_string(j));
        }
        if (base) {
            // The text table gives 1 the text "default" and 3 the text "extended". The session
            // request below names its value by that text, so the two spellings must stay equal.
            out += "<DATA-OBJECT-PROP ID=\"BV.DOP.session\"><SHORT-NAME>session</SHORT-NAME><COMPU-METHOD>"
                   "<CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
                   "<LOWER-LIMIT>1</LOWER-LIMIT><UPPER-LIMIT>1</UPPER-LIMIT><COMPU-CONST><VT>default</VT>"
                   "</COMPU-CONST></COMPU-SCALE><COMPU-SCALE><LOWER-LIMIT>3</LOWER-LIMIT><UPPER-LIMIT>3"
                   "</UPPER-LIMIT><COMPU-CONST><VT>extended</VT></COMPU-CONST></COMPU-SCALE></COMPU-SCALES>"
                   "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" BENCHGEN_BYTE_CODED_TYPE
                   "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UNICODE2STRING\"/></DATA-OBJECT-PROP>\n";
        }
        out += "</DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC>\n<DIAG-COMMS>\n";
        if (base) {
            out += "<DIAG-SERVICE ID=\"BV.S.session\"><SHORT-NAME>extended_session</SHORT-NAME>"
                   "<REQUEST-REF ID-REF=\"BV.RQ.session\"/></DIAG-SERVICE>\n";
        }
        // The range [first, last) is walked three times, for services, requests and responses,
        // because each kind has its own section. The IDs built here with ".RQ." and ".PR." must
        // match those of the later loops. An empty range leaves the sections without numbered
        // entries but still well-formed.
        for (int i = first; i < last; ++i) {
            const std::string n = std::to_string(i);
            out += "<DIAG-SERVICE ID=\"" + layer + ".S." + n + "\" SEMANTIC=\"DATA\"><SHORT-NAME>svc_" + n +
                   "</SHORT-NAME><LONG-NAME>Service " + n + "</LONG-NAME><FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"" +
                   Target("FC." + std::to_string(Pick(kOdxSetFunctClasses))) +
                   "\" DOCREF=\"BV\" DOCTYPE=\"LAYER\"/></FUNCT-CLASS-REFS>";
            // The number i runs through the whole set rather than restarting per layer, so an ECU
            // variant starting at 325 has its first relation at service 330.
            if (i % 10 == 0) {
                out += "<RELATED-DIAG-COMM-REFS><RELATED-DIAG-COMM-REF ID-REF=\"" + Target("BV.S.session") +
                       "\" DOCREF=\"BV\" DOCTYPE=\"LAYER\"><RELATION-TYPE>SESSION</RELATION-TYPE>"
                       "</RELATED-DIAG-COMM-REF>"
                       "</RELATED-DIAG-COMM-REFS>";
            }
            // Request and positive response belong to this service alone, while the negative
            // response is the single one of the layer, shared by all its services.
            out += "<REQUEST-REF ID-REF=\"" + Target(layer + ".RQ." + n) + "\"/><POS-RESPONSE-REFS>"
                   "<POS-RESPONSE-REF ID-REF=\"" + Target(layer + ".PR." + n) + "\"/></POS-RESPONSE-REFS>"
                   "<NEG-RESPONSE-REFS><NEG-RESPONSE-REF ID-REF=\"" + Target(layer + ".NR") +
                   "\"/></NEG-RESPONSE-REFS></DIAG-SERVICE>\n";
        }
        out += "</DIAG-COMMS>\n<REQUESTS>\n";
        if (base) {
            // Written without Target, like the session service's reference to it, so this pair
            // resolves whatever the seed.
            out += "<REQUEST ID=\"BV.RQ.session\"><SHORT-NAME>rq_session</SHORT-NAME><PARAMS>"
                   "<PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>sid</SHORT-NAME>"
                   "<CODED-VALUE>16</CODED-VALUE>" BENCHGEN_BYTE_CODED_TYPE "</PARAM>"
                   "<PARAM xsi:type=\"PHYS-CONST\" SEMANTIC=\"SUBFUNCTION\">"
                   "<SHORT-NAME>session</SHORT-NAME><PHYS-CONSTANT-VALUE>extended</PHYS-CONSTANT-VALUE>"
                   "<DOP-REF ID-REF=\"BV.DOP.session\"/></PARAM></PARAMS></REQUEST>\n";
        }
        for (int i = first; i < last; ++i) {
            const std::string n = std::to_string(i);
            out += "<REQUEST ID=\"" + layer + ".RQ." + n + "\"><SHORT-NAME>rq_" + n + "</SHORT-NAME>";
            Params(out, layer, i);
            out += "</REQUEST>\n";
        }
        out += "</REQUESTS>\n<POS-RESPONSES>\n";
        for (int i = first; i < last; ++i) {
            const std::string n = std::to_string(i);
            out += "<POS-RESPONSE ID=\"" + layer + ".PR." + n + "\"><SHORT-NAME>pr_" + n + "</SHORT-NAME>";
            Params(out, layer, i);
            out += "</POS-RESPONSE>\n";
        }
        out += "</POS-RESPONSES>\n<NEG-RESPONSES><NEG-RESPONSE ID=\"" + layer +
               ".NR\"><SHORT-NAME>nr</SHORT-NAME><PARAMS><PARAM xsi:type=\"CODED-CONST\"><SHORT-NAME>sid"
               "</SHORT-NAME><CODED-VALUE>127</CODED-VALUE>" BENCHGEN_BYTE_CODED_TYPE
               "</PARAM></PARAMS></NEG-RESPONSE></NEG-RESPONSES>\n";
        // Each ECU variant inherits the base variant's services except svc_0, which is excluded by
        // short name. From 10 services up, svc_0 lies in the base variant, so the exclusion has
        // something to remove.
        if (!base) {
            out += "<PARENT-REFS><PARENT-REF ID-REF=\"BV\" DOCREF=\"BV\" DOCTYPE=\"LAYER\" "
                   "xsi:type=\"BASE-VARIANT-REF\"><NOT-INHERITED-DIAG-COMMS><NOT-INHERITED-DIAG-COMM>"
                   "<DIAG-COMM-SNREF SHORT-NAME=\"svc_0\"/></NOT-INHERITED-DIAG-COMM></NOT-INHERITED-DIAG-COMMS>"
                   "</PARENT-REF></PARENT-REFS>\n";
        }
        out += "</" + tag + ">\n";
    }

    // Advances with every draw and is never reset, as is the counter below, so a second
    // MainDocument call on the same generator continues the sequence and gives different text.
    std::mt19937 random_;
    int misses_ = 0;
};

// Writes the set of services into folder; the bytes written, 0 on a failure.
inline size_t WriteOdxSet(int services, const std::filesystem::path& folder)
{
    std::error_code error;
    // The error code keeps this from throwing on a file system error and is not read: if the
    // folder can't be made, opening the first file fails and the function returns 0.
    std::filesystem::create_directories(folder, error);
    OdxSetGenerator generator(kOdxSetSeed);
    const std::string texts[] = {generator.MainDocument(services), OdxSetGenerator::LibraryDocument()};
    const char* const names[] = {"main.odx-d", "lib.odx-d"};
    size_t bytes = 0;
    for (size_t i = 0; i < std::size(texts); ++i) {
        // Binary mode keeps line ends as they are, so the bytes on disk equal the string size
        // added to the result. An existing file is overwritten.
        std::ofstream out(folder / names[i], std::ios::binary);
        out << texts[i];
        // Closing before the test flushes the buffer, so a late write error such as a full disk is
        // also seen. After a failure on the second file, the first one stays in the folder.
        out.close();
        if (!out) {
            return 0;
        }
        bytes += texts[i].size();
    }
    return bytes;
}

} // namespace benchgen
