#include "LdfCorpus.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ldftest {

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder()
{
    return fs::path(QUARVEL_CORPUS_DIR) / "ldf";
}

std::vector<std::string> FindCorpusLdfFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(CorpusFolder(), error), end; !error && it != end; it.increment(error)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".ldf" && it->is_regular_file(error)) {
            files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

} // namespace

std::vector<std::string> CorpusLdfFiles()
{
    static const std::vector<std::string> files = FindCorpusLdfFiles();
    return files;
}

std::string CorpusCaseName(const testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty()) {
        return "CorpusAbsent";
    }
    std::string name = fs::path(info.param).lexically_relative(CorpusFolder()).generic_string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

void LdfCorpusFileTest::SetUp()
{
    if (GetParam().empty()) {
        GTEST_SKIP() << "no LDF files under " << CorpusFolder().string() << ": corpus tests not run";
    }
}

} // namespace ldftest
