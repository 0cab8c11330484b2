// Helpers of the DBC tests: load DBC text through a real file or from memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dbc/NetConfigDbcFile.h"

namespace dbctest {

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path()
                / ("quarvel_dbc_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }

    // Writes the bytes to a file of that name and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        return file.string();
    }
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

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
