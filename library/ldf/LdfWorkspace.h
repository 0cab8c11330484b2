// The LIN description's part of the workspace file: the "LDF" element, which
// holds the whole model of a NetConfigLdfFile.
//
// Beyond the element's first form the writer adds a few children and
// attributes (the file revision, comments and byte-order flag, the sporadic
// frames read back, group offsets, AssignNAD values, the has-PIDs flag, the
// texts of scales and offsets, the save notes of a file converted from
// another form); each is written only when it differs from
// what a reader supplies when it is missing, so files of the first form read
// as they always did.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class NanoXML;
class NetConfigLdfFile;

class LdfWorkspace {
public:
    // A new "LDF" element holding the whole file object; the caller owns it.
    // Loose ends (a missing publisher, command, node or encoding type) are
    // written as empty texts or left out, never followed.
    static std::unique_ptr<NanoXML> WriteXml(const NetConfigLdfFile& file);

    // Fills a freshly made file object from an "LDF" element, resolving
    // every reference by name. False, with a line in the file's log for each
    // problem of a signal representation (what could be read is kept).
    // Reads nothing when the element is not named "LDF".
    static bool ReadXml(NetConfigLdfFile& file, const NanoXML& element);

    // The text of a double as "%f" writes it when that reads back to the same
    // double, else the shortest fixed-notation text that does.
    static std::string FixedText(double value);

    // The element name under which an entry named name is kept (the name
    // itself when it is a plain XML name); EntryName gives the name back.
    static bool IsPlainXmlName(std::string_view name);
    static std::string EntryName(const NanoXML& entry);
};
