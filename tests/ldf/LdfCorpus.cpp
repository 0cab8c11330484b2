/*
 * Supplies the corpus tests with their list of files, the names of their cases and two text
 * helpers that read LDF sections without the library's parser. Comments have to be removed with
 * WithoutComments before SectionBody is called, since a keyword or brace inside a comment would
 * otherwise be matched. Both helpers depend on nothing but their arguments; the list of files is
 * kept after the first search.
 */
#include "LdfCorpus.h"

#include "support/CorpusFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

namespace ldftest {

std::vector<std::string> CorpusLdfFiles()
{
    // Searched for once per run, so every suite that asks gets the same list.
    static const std::vector<std::string> files = corpus::FindFiles("ldf", ".ldf");
    return files;
}

std::string CorpusCaseName(const testing::TestParamInfo<std::string>& info)
{
    return corpus::CaseName("ldf", info.param);
}

void LdfCorpusFileTest::SetUp()
{
    if (GetParam().empty()) {
        GTEST_SKIP() << "no LDF files under " << corpus::Folder("ldf").string() << ": corpus tests not run";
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
            // Stops on the slash of the closing mark, which the loop's increment then passes. An
            // unclosed comment runs to the end of the text.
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
    // The group before the keyword stops a match inside a longer name that merely ends in it.
    if (!std::regex_search(code, match, std::regex(std::string("(^|[^A-Za-z0-9_])") + keyword + "\\s*\\{"))) {
        return "";
    }
    const size_t open = static_cast<size_t>(match.position(0) + match.length(0));
    int depth = 1;
    for (size_t i = open; i < code.size(); ++i) {
        // Depth starts at 1 for the brace already matched, so it reaches 0 at the partner of that
        // brace.
        depth += code[i] == '{' ? 1 : code[i] == '}' ? -1 : 0;
        if (depth == 0) {
            return code.substr(open, i - open);
        }
    }
    return "";
}

} // namespace ldftest
