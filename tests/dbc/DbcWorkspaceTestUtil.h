// Helpers of the DBC workspace tests: the check by a standard XML parser, the
// element written straight into a file, and the trip of a database through a
// "DBC" element saved to a file and parsed again.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DbcTestUtil.h"

#include "dbc/DbcWorkspace.h"
#include "dbc/NetConfigDbcFile.h"
#include "xml/NanoXML.h"
#include "xml/NanoXmlStreamWriter.h"

namespace dbctest {

inline bool HaveXmllint()
{
    static const bool present = std::system("xmllint --version >/dev/null 2>&1") == 0;
    return present;
}

// True when xmllint reads the file without complaint (or is not installed).
inline bool WellFormed(const std::string& path)
{
    if (!HaveXmllint()) {
        return true;
    }
    const std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// The database written as a "DBC" element straight into a file, as a
// workspace save writes it: the file's bytes, empty when it was not written.
inline std::string StreamedElementBytes(const NetConfigDbcFile& file, const std::string& path)
{
    NanoXmlStreamWriter writer;
    if (!writer.Open(path.c_str())) {
        return std::string();
    }
    DbcWorkspace::WriteXml(file, writer);
    return writer.Commit() ? ReadBytes(path) : std::string();
}

// The database written as a "DBC" element into a file of its own, checked by
// xmllint, parsed and read into a new file object; the element written
// straight into a file has the bytes of the tree saved.
struct ElementTrip {
    std::string path;
    std::unique_ptr<NetConfigDbcFile> restored = std::make_unique<NetConfigDbcFile>();
    bool wellFormed = false;
    bool read = false;
    bool streamedAsSaved = false;

    ElementTrip(const NetConfigDbcFile& original, const std::string& filePath) : path(filePath)
    {
        std::unique_ptr<NanoXML> element = DbcWorkspace::WriteXml(original);
        if (!element->SaveFile(path.c_str())) {
            return;
        }
        const std::string saved = ReadBytes(path);
        streamedAsSaved = !saved.empty() && StreamedElementBytes(original, path + ".streamed") == saved;
        wellFormed = WellFormed(path);
        NanoXML parsed;
        if (parsed.LoadFile(path.c_str())) {
            read = DbcWorkspace::ReadXml(*restored, parsed);
        }
    }
};

} // namespace dbctest
