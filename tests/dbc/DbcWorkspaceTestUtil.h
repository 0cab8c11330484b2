// Helpers of the DBC workspace tests: the check by a standard XML parser, and
// the trip of a database through a "DBC" element saved to a file and parsed
// again.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "dbc/DbcWorkspace.h"
#include "dbc/NetConfigDbcFile.h"
#include "xml/NanoXML.h"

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

// The database written as a "DBC" element into a file of its own, checked by
// xmllint, parsed and read into a new file object.
struct ElementTrip {
    std::string path;
    std::unique_ptr<NetConfigDbcFile> restored = std::make_unique<NetConfigDbcFile>();
    bool wellFormed = false;
    bool read = false;

    ElementTrip(const NetConfigDbcFile& original, const std::string& filePath) : path(filePath)
    {
        std::unique_ptr<NanoXML> element = DbcWorkspace::WriteXml(original);
        if (!element->SaveFile(path.c_str())) {
            return;
        }
        wellFormed = WellFormed(path);
        NanoXML parsed;
        if (parsed.LoadFile(path.c_str())) {
            read = DbcWorkspace::ReadXml(*restored, parsed);
        }
    }
};

} // namespace dbctest
