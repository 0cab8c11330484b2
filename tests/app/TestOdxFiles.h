// Small ODX files written at run time for the tests of the file road: what
// the library reads without complaint, with a warning, or not at all.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes bytes to path (replacing the file); false when it cannot.
inline bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A document of communication parameters only: it loads, gives no ECU, and
// the library warns "ODX Warning: no base or ECU variant in " and its path.
inline QByteArray OdxWithoutVariant()
{
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><COMPARAM-SUBSET ID=\"CPS\">"
           "<SHORT-NAME>CPS</SHORT-NAME></COMPARAM-SUBSET></ODX>";
}

// A request's first parameter: the service id 0x22 in byte 0.
inline QByteArray OdxServiceIdParam()
{
    return "<PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>SID</SHORT-NAME>"
           "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE>"
           "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>8</BIT-LENGTH>"
           "</DIAG-CODED-TYPE></PARAM>";
}

// A base variant "ECU" with one service "Read" whose request holds the service
// id 0x22 and the value parameters given (PARAM elements); more of the data
// dictionary (structures, fields) after the data objects.
inline QByteArray OdxWithRequestParams(const QByteArray& params, const QByteArray& dataObjects,
                                       const QByteArray& moreDictionary = QByteArray())
{
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\">"
           "<SHORT-NAME>C</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>ECU</SHORT-NAME>"
           "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>" +
           dataObjects +
           "</DATA-OBJECT-PROPS>" +
           moreDictionary +
           "</DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS><DIAG-SERVICE ID=\"S\">"
           "<SHORT-NAME>Read</SHORT-NAME><REQUEST-REF ID-REF=\"RQ\"/></DIAG-SERVICE></DIAG-COMMS><REQUESTS>"
           "<REQUEST ID=\"RQ\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>" +
           OdxServiceIdParam() + params +
           "</PARAMS></REQUEST></REQUESTS></BASE-VARIANT></BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
}

// A data object of a coded type of that many bits whose values are taken
// as they are (physical type the same as the coded one).
inline QByteArray OdxIdenticalDataObject(const QByteArray& id, const QByteArray& type, int bits)
{
    return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + id +
           "</SHORT-NAME><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD><DIAG-CODED-TYPE BASE-DATA-TYPE=\"" +
           type + "\" xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>" + QByteArray::number(bits) +
           "</BIT-LENGTH></DIAG-CODED-TYPE><PHYSICAL-TYPE BASE-DATA-TYPE=\"" + type + "\"/></DATA-OBJECT-PROP>";
}

// A value parameter at a byte position through a data object, with a
// default value unless that is empty.
inline QByteArray OdxValueParam(const QByteArray& name, int bytePosition, const QByteArray& value,
                                const QByteArray& dataObject)
{
    const QByteArray defaultValue =
        value.isEmpty() ? QByteArray() : "<PHYSICAL-DEFAULT-VALUE>" + value + "</PHYSICAL-DEFAULT-VALUE>";
    return "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>" + name + "</SHORT-NAME><BYTE-POSITION>" +
           QByteArray::number(bytePosition) + "</BYTE-POSITION>" + defaultValue + "<DOP-REF ID-REF=\"" + dataObject +
           "\"/></PARAM>";
}

// A structure of the parameters given (PARAM elements), named as its ID.
inline QByteArray OdxStructure(const QByteArray& id, const QByteArray& params)
{
    return "<STRUCTURE ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME><PARAMS>" + params +
           "</PARAMS></STRUCTURE>";
}

// A multiplexer's case: the structure it holds for the key values lower to upper.
inline QByteArray OdxMuxCase(const QByteArray& name, const QByteArray& structure, const QByteArray& lower,
                             const QByteArray& upper)
{
    return "<CASE><SHORT-NAME>" + name + "</SHORT-NAME><STRUCTURE-REF ID-REF=\"" + structure +
           "\"/><LOWER-LIMIT>" + lower + "</LOWER-LIMIT><UPPER-LIMIT>" + upper + "</UPPER-LIMIT></CASE>";
}

// A multiplexer in byte 1 whose key, in byte 0, is of the data object key,
// with the cases given (CASE elements) and the default case "rest" of the
// structure "Other".
inline QByteArray OdxMux(const QByteArray& id, const QByteArray& key, const QByteArray& cases)
{
    return "<MUX ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION>"
           "<SWITCH-KEY><BYTE-POSITION>0</BYTE-POSITION><DATA-OBJECT-PROP-REF ID-REF=\"" + key +
           "\"/></SWITCH-KEY><DEFAULT-CASE><SHORT-NAME>rest</SHORT-NAME><STRUCTURE-REF ID-REF=\"Other\"/>"
           "</DEFAULT-CASE><CASES>" + cases + "</CASES></MUX>";
}

// A request "22" followed by a multiplexer whose key has a TEXTTABLE (0
// "Off", 1 "One", 2 "Two"): the key's entries are its cases, "One" with the
// byte C1 and "Two" with 22; any other key takes the default case, DD.
inline QByteArray OdxTextKeyMultiplexer()
{
    const auto scale = [](const QByteArray& value, const QByteArray& text) {
        return "<COMPU-SCALE><LOWER-LIMIT>" + value + "</LOWER-LIMIT><UPPER-LIMIT>" + value +
               "</UPPER-LIMIT><COMPU-CONST><VT>" + text + "</VT></COMPU-CONST></COMPU-SCALE>";
    };
    const QByteArray dataObjects =
        OdxIdenticalDataObject("U8", "A_UINT32", 8) +
        "<DATA-OBJECT-PROP ID=\"Switch\"><SHORT-NAME>Switch</SHORT-NAME><COMPU-METHOD><CATEGORY>TEXTTABLE"
        "</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
        scale("0", "Off") + scale("1", "One") + scale("2", "Two") +
        "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" "
        "xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE><PHYSICAL-TYPE "
        "BASE-DATA-TYPE=\"A_UNICODE2STRING\"/></DATA-OBJECT-PROP>";
    const auto structure = [](const QByteArray& id, const QByteArray& value) {
        return OdxStructure(id, OdxValueParam("v", 0, value, "U8"));
    };
    const QByteArray dictionary =
        "<STRUCTURES>" + structure("First", "193") + structure("Second", "34") + structure("Other", "221") +
        "</STRUCTURES><MUXS>" +
        OdxMux("M", "Switch",
               OdxMuxCase("first", "First", "One", "One") + OdxMuxCase("second", "Second", "Two", "Two")) +
        "</MUXS>";
    return OdxWithRequestParams(OdxValueParam("Mux", 1, "", "M"), dataObjects, dictionary);
}

// A base variant "Base" whose service "ReadLevel" sends the service id 0x22
// and a parameter "Level" of 8 bits (5 by default), and two ECU variants,
// "Front" and "Rear", that inherit it.
inline QByteArray OdxWithInheritingVariants()
{
    const QByteArray parentRef = "<PARENT-REFS><PARENT-REF ID-REF=\"BV\" xsi:type=\"BASE-VARIANT-REF\"/></PARENT-REFS>";
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\">"
           "<SHORT-NAME>C</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>Base</SHORT-NAME>"
           "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>" +
           OdxIdenticalDataObject("DOP.Level", "A_UINT32", 8) +
           "</DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS><DIAG-SERVICE ID=\"S\">"
           "<SHORT-NAME>ReadLevel</SHORT-NAME><REQUEST-REF ID-REF=\"RQ\"/></DIAG-SERVICE></DIAG-COMMS><REQUESTS>"
           "<REQUEST ID=\"RQ\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>" +
           OdxServiceIdParam() + OdxValueParam("Level", 1, "5", "DOP.Level") +
           "</PARAMS></REQUEST></REQUESTS></BASE-VARIANT></BASE-VARIANTS><ECU-VARIANTS>"
           "<ECU-VARIANT ID=\"EV.Front\"><SHORT-NAME>Front</SHORT-NAME>" +
           parentRef + "</ECU-VARIANT><ECU-VARIANT ID=\"EV.Rear\"><SHORT-NAME>Rear</SHORT-NAME>" + parentRef +
           "</ECU-VARIANT></ECU-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
}
