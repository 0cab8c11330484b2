// The benchmarks' ODX documents of many variants that inherit services:
// fans (one base variant, many ECU variants inheriting all of it), as large
// real ECUs are described, and the hostile shapes that make a small
// document describe a huge model: chains (each variant inheriting every
// service of the one before it), chains whose parameters have long names,
// and a wide fan of tiny services. Each document is valid ODX (namespace
// declared, every data object and constant with its coded and physical
// type); the same arguments always give the same text.
#pragma once

#include <cstddef>
#include <string>

namespace benchgen {

// The attributes of each document's root; the namespace declaration makes
// the "xsi:type" attributes valid.
#define BENCHGEN_ODX_ROOT "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" MODEL-VERSION=\"2.2.0\""
// The coded type of the one-byte constants and data objects.
#define BENCHGEN_BYTE_CODED_TYPE                                                                                 \
    "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>8</BIT-LENGTH>" \
    "</DIAG-CODED-TYPE>"

// The layer's one data object.
inline std::string OdxLayerDop(const std::string& layer)
{
    return "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS><DATA-OBJECT-PROP ID=\"" + layer +
           ".DOP\"><SHORT-NAME>value</SHORT-NAME><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>"
           BENCHGEN_BYTE_CODED_TYPE "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/></DATA-OBJECT-PROP>"
           "</DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC>\n";
}

inline std::string OdxParentRef(const std::string& parent, const char* kind)
{
    return "<PARENT-REFS><PARENT-REF ID-REF=\"" + parent + "\" DOCREF=\"" + parent +
           "\" DOCTYPE=\"LAYER\" xsi:type=\"" + kind + "\"/></PARENT-REFS>\n";
}

// The name of value parameter n: "value", or, for a length above 5, a name
// of that many characters that begins with n.
inline std::string OdxValueName(int n, size_t length)
{
    if (length <= 5) {
        return "value";
    }
    std::string name = "value_" + std::to_string(n) + "_";
    name.resize(length, 'x');
    return name;
}

// A chain of ECU variants: each inherits every service of the variant before
// it (a PARENT-REF), so the last of n variants holds n times the services of
// one. Each service has a request with a coded service id and a value of the
// layer's one data object, whose name has nameLength characters (5 and
// below: "value").
inline std::string OdxChainDocument(int layers, int services, size_t nameLength = 0)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX " BENCHGEN_ODX_ROOT ">\n"
                      "<DIAG-LAYER-CONTAINER ID=\"DLC.chain\"><SHORT-NAME>chain</SHORT-NAME>\n<ECU-VARIANTS>\n";
    for (int k = 0; k < layers; ++k) {
        const std::string layer = "L" + std::to_string(k);
        out += "<ECU-VARIANT ID=\"" + layer + "\"><SHORT-NAME>" + layer + "</SHORT-NAME>\n" + OdxLayerDop(layer) +
               "<DIAG-COMMS>\n";
        for (int i = 0; i < services; ++i) {
            const std::string n = std::to_string(i);
            out += "<DIAG-SERVICE ID=\"" + layer + ".S." + n + "\"><SHORT-NAME>" + layer + "_svc_" + n +
                   "</SHORT-NAME><REQUEST-REF ID-REF=\"" + layer + ".RQ." + n + "\"/></DIAG-SERVICE>\n";
        }
        out += "</DIAG-COMMS>\n<REQUESTS>\n";
        for (int i = 0; i < services; ++i) {
            const std::string n = std::to_string(i);
            out += "<REQUEST ID=\"" + layer + ".RQ." + n + "\"><SHORT-NAME>rq_" + n +
                   "</SHORT-NAME><PARAMS><PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>sid"
                   "</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE>"
                   BENCHGEN_BYTE_CODED_TYPE "</PARAM><PARAM xsi:type=\"VALUE\"><SHORT-NAME>" +
                   OdxValueName(i, nameLength) + "</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION><DOP-REF ID-REF=\"" +
                   layer + ".DOP\"/></PARAM></PARAMS></REQUEST>\n";
        }
        out += "</REQUESTS>\n";
        if (k > 0) {
            out += OdxParentRef("L" + std::to_string(k - 1), "ECU-VARIANT-REF");
        }
        out += "</ECU-VARIANT>\n";
    }
    out += "</ECU-VARIANTS>\n</DIAG-LAYER-CONTAINER>\n</ODX>\n";
    return out;
}

// A request (tag REQUEST, ID prefix "RQ") or positive response
// ("POS-RESPONSE", "PR") of a service id and values of the layer's data
// object: params parameters in all.
inline std::string OdxFanMessage(const std::string& tag, const std::string& prefix, const std::string& layer,
                                 const std::string& n, int params, int serviceId)
{
    std::string out = "<" + tag + " ID=\"" + layer + "." + prefix + "." + n + "\"><SHORT-NAME>" + prefix + "_" + n +
                      "</SHORT-NAME><PARAMS><PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>sid"
                      "</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>" + std::to_string(serviceId) +
                      "</CODED-VALUE>" BENCHGEN_BYTE_CODED_TYPE "</PARAM>";
    for (int p = 1; p < params; ++p) {
        out += "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>v" + std::to_string(p) + "</SHORT-NAME><BYTE-POSITION>" +
               std::to_string(p) + "</BYTE-POSITION><DOP-REF ID-REF=\"" + layer + ".DOP\"/></PARAM>";
    }
    return out + "</PARAMS></" + tag + ">\n";
}

// The services of a layer, their requests and responses and its one data
// object, up to the layer's parent references.
inline std::string OdxFanLayerBody(const std::string& layer, int services, int params)
{
    std::string out = OdxLayerDop(layer) + "<DIAG-COMMS>\n";
    for (int i = 0; i < services; ++i) {
        const std::string n = std::to_string(i);
        out += "<DIAG-SERVICE ID=\"" + layer + ".S." + n + "\"><SHORT-NAME>" + layer + "_svc_" + n +
               "</SHORT-NAME><REQUEST-REF ID-REF=\"" + layer + ".RQ." + n +
               "\"/><POS-RESPONSE-REFS><POS-RESPONSE-REF ID-REF=\"" + layer + ".PR." + n +
               "\"/></POS-RESPONSE-REFS></DIAG-SERVICE>\n";
    }
    out += "</DIAG-COMMS>\n<REQUESTS>\n";
    for (int i = 0; i < services; ++i) {
        out += OdxFanMessage("REQUEST", "RQ", layer, std::to_string(i), params, 0x22);
    }
    out += "</REQUESTS>\n<POS-RESPONSES>\n";
    for (int i = 0; i < services; ++i) {
        out += OdxFanMessage("POS-RESPONSE", "PR", layer, std::to_string(i), params, 0x62);
    }
    return out + "</POS-RESPONSES>\n";
}

// A fan: one base variant of services services whose request and positive
// response have params parameters each, and variants ECU variants that
// inherit all of them (a PARENT-REF each) and add one service of their own,
// as large real ECUs are described.
inline std::string OdxFanDocument(int variants, int services, int params)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX " BENCHGEN_ODX_ROOT ">\n"
                      "<DIAG-LAYER-CONTAINER ID=\"DLC.fan\"><SHORT-NAME>fan</SHORT-NAME>\n<BASE-VARIANTS>\n"
                      "<BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME>\n" +
                      OdxFanLayerBody("BV", services, params) + "</BASE-VARIANT>\n</BASE-VARIANTS>\n<ECU-VARIANTS>\n";
    for (int k = 0; k < variants; ++k) {
        const std::string layer = "EV" + std::to_string(k);
        out += "<ECU-VARIANT ID=\"" + layer + "\"><SHORT-NAME>" + layer + "</SHORT-NAME>\n" +
               OdxFanLayerBody(layer, 1, params) + OdxParentRef("BV", "BASE-VARIANT-REF") + "</ECU-VARIANT>\n";
    }
    return out + "</ECU-VARIANTS>\n</DIAG-LAYER-CONTAINER>\n</ODX>\n";
}

// A wide fan of tiny services: a base variant of services services that all
// refer to one request without parameters, and variants ECU variants that
// inherit them and define none.
inline std::string OdxWideDocument(int variants, int services)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ODX " BENCHGEN_ODX_ROOT ">\n"
                      "<DIAG-LAYER-CONTAINER ID=\"DLC.wide\"><SHORT-NAME>wide</SHORT-NAME>\n<BASE-VARIANTS>\n"
                      "<BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><DIAG-COMMS>\n";
    for (int i = 0; i < services; ++i) {
        out += "<DIAG-SERVICE ID=\"S" + std::to_string(i) + "\"><SHORT-NAME>S" + std::to_string(i) +
               "</SHORT-NAME><REQUEST-REF ID-REF=\"R\"/></DIAG-SERVICE>\n";
    }
    out += "</DIAG-COMMS><REQUESTS><REQUEST ID=\"R\"><SHORT-NAME>R</SHORT-NAME></REQUEST></REQUESTS>"
           "</BASE-VARIANT>\n</BASE-VARIANTS>\n<ECU-VARIANTS>\n";
    for (int k = 0; k < variants; ++k) {
        const std::string layer = "EV" + std::to_string(k);
        out += "<ECU-VARIANT ID=\"" + layer + "\"><SHORT-NAME>" + layer + "</SHORT-NAME>" +
               OdxParentRef("BV", "BASE-VARIANT-REF") + "</ECU-VARIANT>\n";
    }
    return out + "</ECU-VARIANTS>\n</DIAG-LAYER-CONTAINER>\n</ODX>\n";
}

} // namespace benchgen
