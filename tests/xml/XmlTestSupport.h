// Helpers of the XML tests: parsing text into a tree, a one-line description
// of a tree for tables of expected results, and temporary folders.
#pragma once

#include "support/TemporaryFolder.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace xmltest {

// Parses text into a new element starting in the given parser state.
inline std::unique_ptr<NanoXML> ParseText(const std::string& text, uint32_t startState = 0, bool keep = false,
                                          std::size_t* result = nullptr, NanoXmlParseResult* outcome = nullptr)
{
    auto root = std::make_unique<NanoXML>();
    std::size_t length = text.size();
    // Parse is always given a real outcome object, so callers that only want the tree can leave
    // both pointers null.
    NanoXmlParseResult parsed;
    std::size_t end = root->Parse(text.data(), keep, length, 0, startState, parsed);
    if (result)
        *result = end;
    if (outcome)
        *outcome = parsed;
    return root;
}

// name[attr=value ...]'text'#flags(child,child), with control bytes shown as \xHH.
inline std::string Describe(const NanoXML& element)
{
    auto quote = [](std::string_view text) {
        std::string out;
        // Reading bytes as unsigned char keeps UTF-8 intact: 0xC3 is 195 and is copied through,
        // whereas a signed char would make it negative and send it down the escape branch.
        for (unsigned char c : text) {
            if (c < 0x20) {
                // An escape such as \x0A needs four characters plus the terminator, so eight bytes
                // suffice.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out += hex;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        return out;
    };
    std::string out = quote(element.name);
    // Empty parts leave no trace, brackets included: element a with attribute x=1, text hi, zero
    // flags and one bare child b gives a[x=1]'hi'(b).
    if (!element.attributes.empty()) {
        out += "[";
        for (std::size_t i = 0; i < element.attributes.size(); ++i) {
            if (i > 0)
                out += " ";
            out += quote(element.attributes[i]->name) + "=" + quote(element.attributes[i]->value);
        }
        out += "]";
    }
    if (!element.text.empty())
        out += "'" + quote(element.text) + "'";
    // Flags are printed in decimal, so 0x10 appears as #16.
    if (element.flags != 0)
        out += "#" + std::to_string(element.flags);
    if (!element.children.empty()) {
        out += "(";
        for (std::size_t i = 0; i < element.children.size(); ++i) {
            if (i > 0)
                out += ",";
            // Recursion renders each child in the same format and in stored order, so sibling
            // order matters when comparing results.
            out += Describe(*element.children[i]);
        }
        out += ")";
    }
    return out;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as stored. A file that cannot be opened yields an empty
    // string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    // Existing content is replaced, and the stream's destructor flushes and closes the file before
    // the function returns, so ReadFile can follow directly. Missing parent folders are not
    // created.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

using TemporaryFolder = testsupport::TemporaryFolder;

}  // namespace xmltest
