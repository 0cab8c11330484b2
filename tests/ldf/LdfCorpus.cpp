#include "LdfCorpus.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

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

// The text without its block and line comments (quoted text kept as it is).
std::string WithoutComments(const std::string& text)
{
    std::string code;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (quoted) {
            quoted = text[i] != '"';
            code += text[i];
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            code += ' ';
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
            code += '\n';
        } else {
            quoted = text[i] == '"';
            code += text[i];
        }
    }
    return code;
}

// The text between the braces that follow the keyword, braces matched;
// empty when the keyword or its braces are missing.
std::string SectionBody(const std::string& code, const char* keyword)
{
    std::smatch match;
    if (!std::regex_search(code, match, std::regex(std::string("(^|[^A-Za-z0-9_])") + keyword + "\\s*\\{"))) {
        return "";
    }
    const size_t open = static_cast<size_t>(match.position(0) + match.length(0));
    int depth = 1;
    for (size_t i = open; i < code.size(); ++i) {
        depth += code[i] == '{' ? 1 : code[i] == '}' ? -1 : 0;
        if (depth == 0) {
            return code.substr(open, i - open);
        }
    }
    return "";
}

} // namespace ldftest
