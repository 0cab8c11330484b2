// Helpers of the SOME/IP database tests: ARXML texts written to files of a
// temporary folder and loaded into a database.
#pragma once

#include "arxml/ArxmlTestSupport.h"
#include "support/TemporaryFolder.h"

#include "someip/CArxmlDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace someiptest {

using arxmltest::Autosar4;
using arxmltest::Named;
using arxmltest::Package;
using arxmltest::Ref;

// Writes each text to a file of its own ("file0.arxml", ...) and loads them
// all with one Load call.
inline bool LoadTexts(CArxmlDatabase& database, const testsupport::TemporaryFolder& folder,
                      const std::vector<std::string>& texts, const std::string& prefix = "file")
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < texts.size(); ++i) {
        paths.push_back(folder.Write(prefix + std::to_string(i) + ".arxml", texts[i]));
    }
    std::vector<const char*> pointers;
    for (const std::string& path : paths) {
        pointers.push_back(path.c_str());
    }
    return database.Load(pointers.data(), pointers.size());
}

// An ECU-INSTANCE of that name whose ASSOCIATED-COM-I-PDU-GROUP-REFS lead to the groups.
inline std::string Ecu(const std::string& name, const std::vector<std::string>& groupPaths)
{
    std::string references;
    for (const std::string& path : groupPaths) {
        references += Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", path);
    }
    return Named("ECU-INSTANCE", name,
                 "<ASSOCIATED-COM-I-PDU-GROUP-REFS>" + references + "</ASSOCIATED-COM-I-PDU-GROUP-REFS>");
}

// An I-SIGNAL-I-PDU-GROUP with a direction and direct references to the PDUs.
inline std::string Group(const std::string& name, const std::string& direction,
                         const std::vector<std::string>& pduPaths)
{
    std::string references;
    for (const std::string& path : pduPaths) {
        references += Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", path);
    }
    return Named("I-SIGNAL-I-PDU-GROUP", name,
                 "<COMMUNICATION-DIRECTION>" + direction + "</COMMUNICATION-DIRECTION><I-SIGNAL-I-PDUS>" +
                     references + "</I-SIGNAL-I-PDUS>");
}

// Names of the groups of an ECU, joined by blanks.
inline std::string GroupNames(const IEcu* ecu)
{
    std::string names;
    for (size_t i = 0; ecu != nullptr && i < ecu->GetPduGroupCount(); ++i) {
        names += (i == 0 ? "" : " ") + std::string(ecu->GetPduGroup(i)->GetName());
    }
    return names;
}

// Names of the PDUs of a group, joined by blanks.
inline std::string PduNames(const INode* group)
{
    std::string names;
    for (size_t i = 0; group != nullptr && i < group->GetPduCount(); ++i) {
        names += (i == 0 ? "" : " ") + std::string(group->GetPdu(i)->GetName());
    }
    return names;
}

// Runs the C++ compiler's syntax check over declarations as a header, after
// <stdint.h>, <string> and the compatibility defines; the compiler's
// messages, empty when it passes. available is false (and nothing is run)
// when no compiler was found at configure time.
inline std::string SyntaxCheckErrors(const std::string& compatibilityDefines, const std::string& declarations,
                                     bool& available)
{
    const std::string compiler = QUARVEL_SYNTAX_CHECK_CXX;
    available = !compiler.empty() && std::filesystem::exists(compiler);
    if (!available) {
        return std::string();
    }
    testsupport::TemporaryFolder folder;
    const std::string header =
        folder.Write("generated.h", "#include <stdint.h>\n#include <string>\n" + compatibilityDefines + declarations);
    const std::string command = "'" + compiler + "' -std=c++17 -fsyntax-only -x c++ '" + header + "' 2>'" +
                                folder.File("errors.txt") + "'";
    if (std::system(command.c_str()) == 0) {
        return std::string();
    }
    std::ifstream in(folder.File("errors.txt"));
    const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return errors.empty() ? std::string("the compiler failed without a message") : errors;
}

} // namespace someiptest
