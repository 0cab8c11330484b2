// The DBC database's part of the workspace file: the "DBC" element, which
// holds the whole model of a NetConfigDbcFile, one child element per field.
//
// The element is written in the form marked Format="2"; the reader also takes
// the older form without the mark, which lacked several fields of the model
// and kept every attribute value at network level. The save notes of a file
// converted from a network (the names its DBC form made up) are written only
// when there are any, so the element of a file read from DBC text stays as
// it was.
#pragma once

#include <memory>
#include <string>

class NanoXML;
class NanoXmlStreamWriter;
class NetConfigDbcFile;
class NetFileXmlStream;

class DbcWorkspace {
public:
    // A new "DBC" element holding the whole database; the caller owns it.
    static std::unique_ptr<NanoXML> WriteXml(const NetConfigDbcFile& file);
    // Writes the same element, in the same bytes, as the next child of the
    // writer's open element, field by field without building it.
    static void WriteXml(const NetConfigDbcFile& file, NanoXmlStreamWriter& writer);

    // Why the element written for the file would not read back whole (a name
    // the reader refuses), in the reader's words; empty when it would.
    static std::string ReadBackProblem(const NetConfigDbcFile& file);

    // Fills an empty file object from a "DBC" element. False, with a line in
    // the file's log for each piece that could not be read (an element of an
    // unknown kind, a number that is none, a name that refers to nothing);
    // everything else is read.
    static bool ReadXml(NetConfigDbcFile& file, const NanoXML& element);
    // A reader that fills an empty file object while its "DBC" element is
    // parsed: the network's name, nodes, value tables and messages are read
    // and deleted as they complete when they come in the order the writer
    // puts them; the result, file and log are those of ReadXml for the whole
    // element.
    static std::unique_ptr<NetFileXmlStream> ReadXmlStream(NetConfigDbcFile& file);
};
