// The LDF files of the shared corpus, for the parameterised corpus tests: one
// test case per file, named after the file, skipped when the corpus is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ldftest {

// Full paths of the LDF files below the corpus folder (extension in any
// case), sorted; a single empty path when there are none, so that a suite
// reports the absent corpus as one skipped case.
std::vector<std::string> CorpusLdfFiles();

// Name of a case: the path below the corpus folder with every character other
// than a letter or digit made '_'; "CorpusAbsent" for the empty path.
std::string CorpusCaseName(const testing::TestParamInfo<std::string>& info);

// The text without its block and line comments (quoted text kept as it is).
std::string WithoutComments(const std::string& text);

// The text between the braces that follow the keyword, braces matched;
// empty when the keyword or its braces are missing.
std::string SectionBody(const std::string& code, const char* keyword);

// The result and error code expected of loading the corpus file at path
// (the table of the corpus table test); false when the file has no row.
bool ExpectedCorpusLoad(const std::string& path, bool& loaded, uint8_t& code);

// The text of the corpus file at path as far as its read goes: a file whose
// read stops (by the table of the corpus table test) ends with the line that
// stops it.
std::string CorpusTextAsRead(const std::string& path, std::string text);

// Fixture of a corpus test; the parameter is the file's path.
class LdfCorpusFileTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
};

} // namespace ldftest
