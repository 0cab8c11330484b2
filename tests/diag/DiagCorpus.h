// The diagnostic files of the shared corpus for the parameterised corpus
// tests: one test case per file, named after the file, skipped when the
// corpus is absent.
#pragma once

#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace diagtest {

inline std::filesystem::path CorpusFolder()
{
    return std::filesystem::path(QUARVEL_CORPUS_DIR);
}

// A CANdela file of the corpus, by its name.
inline std::filesystem::path CorpusCddFile(const std::string& name)
{
    return CorpusFolder() / "cdd" / "cantools" / "tests" / "files" / "cdd" / name;
}

// What independent readers read from the corpus files: the "expect" folder
// beside the corpus.
inline std::filesystem::path ExpectFolder()
{
    return CorpusFolder().parent_path() / "expect";
}

// The path of a corpus file below the corpus folder, as the tables of the
// expect folder name it ("odx/.../file.odx-d").
inline std::string CorpusRelative(const std::string& path)
{
    return std::filesystem::path(path).lexically_relative(CorpusFolder()).generic_string();
}

// The rows of the table tableName in the expect folder whose first column
// names the corpus file at path, each split at its tabs (an empty last
// column kept); empty and comment ('#') lines are passed over. False when
// the table cannot be read.
inline bool ReadExpectedRows(const std::string& tableName, const std::string& path,
                             std::vector<std::vector<std::string>>& rows)
{
    std::ifstream table(ExpectFolder() / tableName);
    if (!table) {
        return false;
    }
    const std::string file = CorpusRelative(path);
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#' || line.compare(0, file.size(), file) != 0 ||
            line.size() == file.size() || line[file.size()] != '\t') {
            continue;
        }
        std::vector<std::string> columns;
        size_t start = 0;
        for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
            columns.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        columns.push_back(line.substr(start));
        rows.push_back(std::move(columns));
    }
    return true;
}

// The bytes of the first request of service as hex ("22 F1 90 "); "none"
// without a request. At most 256 bytes are shown.
inline std::string EncodedRequest(const CUDSService& service)
{
    if (service.GetRequests().empty()) {
        return "none";
    }
    unsigned char bytes[256] = {};
    const size_t length = service.GetRequests()[0]->Encode(bytes, sizeof bytes);
    std::string text;
    for (size_t i = 0; i < length && i < sizeof bytes; ++i) {
        text += ByteToHex(bytes[i]);
    }
    return text;
}

// Full paths of the regular files below corpus/<folder>, sorted; a single
// empty path when there are none, so that a suite reports the absent corpus
// as one skipped case.
inline std::vector<std::string> CorpusFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(CorpusFolder() / folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

// The path below the corpus folder with every byte other than a letter or a
// digit made '_'; "CorpusAbsent" for the empty path.
inline std::string CorpusCaseName(const testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty()) {
        return "CorpusAbsent";
    }
    std::string name = CorpusRelative(info.param);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// Fixture of a corpus test; the parameter is the file's path.
class DiagCorpusFileTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty()) {
            GTEST_SKIP() << "no files under " << CorpusFolder().string() << ": corpus tests not run";
        }
    }
};

} // namespace diagtest
