// Helpers of the DBC tests: a folder per test, whole-file reads, and DBC text
// loaded from memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "dbc/NetConfigDbcFile.h"
#include "support/TemporaryFolder.h"

namespace dbctest {

using TempFolder = testsupport::TemporaryFolder;

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file object loaded from DBC text held in memory.
struct Loaded {
    std::unique_ptr<NetConfigDbcFile> file = std::make_unique<NetConfigDbcFile>();
    bool result = false;

    explicit Loaded(const std::string& text) { result = file->LoadText(text); }
    NetConfigDbcFile* operator->() const { return file.get(); }
    std::string Log() const { return file->GetLog(); }
    DbcLoadStatus Status() const { return file->GetStatus(); }
};

// The header that real files carry in front of their messages.
inline std::string WithNodes(const std::string& nodes, const std::string& body)
{
    return "VERSION \"\"\n\nBU_: " + nodes + "\n" + body;
}

} // namespace dbctest
