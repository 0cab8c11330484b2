// What a written LDF keeps of its source: the text after a byte-order mark.
#include "ldf/NetConfigLdfFile.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ldftest::Lines;

const std::string kBody = Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;"});

TEST(LdfKeptSource, ByteOrderMarkAtTheStartIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string text;
        bool result;
        std::string log;
        std::vector<std::string> comments;
    } cases[] = {
        {"before the first statement", mark + kBody, true, "", {}},
        {"before a line comment", mark + Lines({"// head"}) + kBody, true, "", {"// head"}},
        {"before a block comment", mark + Lines({"/* Network: Body */"}) + kBody, true, "", {"/* Network: Body */"}},
        {"before a blank line", mark + Lines({""}) + kBody, true, "", {}},
        {"before blanks and the first statement", mark + "  " + kBody, true, "", {}},
        {"in a later line", kBody + mark + Lines({"LIN_speed = 19.2 kbps;"}), false,
            "Possible undefined tag, check this line: Line(5) " + mark + "LIN_speed = 19.2 kbps;\r\n", {}},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(c.text), c.result) << c.name;
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
        EXPECT_EQ(file.GetErrorCode(), 0) << c.name;
        EXPECT_STREQ(file.GetProtocolVersion(), "2.1") << c.name;
        EXPECT_EQ(file.GetSpeed(), 19.2) << c.name;
        std::vector<std::string> comments;
        for (size_t i = 0; i < file.GetCommentsCount(); ++i) {
            comments.emplace_back(file.GetComment(i));
        }
        EXPECT_EQ(comments, c.comments) << c.name;
    }
}

} // namespace
