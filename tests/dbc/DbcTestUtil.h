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

namespace dbctest {

// A folder of its own for each test, removed afterwards (also when a test
// took the write permission away).
class TempFolder {
public:
    TempFolder()
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "quarvel_dbc_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" +
                           info->name();
        // Parameterised tests have a "/" in their names.
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes to a file of that name and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path_ / name, std::ios::binary);
        out << bytes;
        return PathOf(name);
    }
    // Names of the files in the folder, sorted, one a line.
    std::string Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string listing;
        for (const std::string& name : names) {
            listing += name + "\n";
        }
        return listing;
    }

private:
    std::filesystem::path path_;
};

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
