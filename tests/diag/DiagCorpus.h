// The diagnostic files of the shared corpus for the parameterised corpus
// tests: one test case per file, named after the file, skipped when the
// corpus is absent.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace diagtest {

inline std::filesystem::path CorpusFolder()
{
    return std::filesystem::path(QUARVEL_CORPUS_DIR);
}

// What independent readers read from the corpus files: the "expect" folder
// beside the corpus.
inline std::filesystem::path ExpectFolder()
{
    return CorpusFolder().parent_path() / "expect";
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
    std::string name = std::filesystem::path(info.param).lexically_relative(CorpusFolder()).generic_string();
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
