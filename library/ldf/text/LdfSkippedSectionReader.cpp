// Sections that are consumed whole and stored nowhere.
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfSectionReaders.h"

namespace {

// Follows the braces of one code part; quoted text (which may run on over
// lines, as the lexer's does) holds none. True when the braces opened in
// the section are closed again.
class BraceDepth {
public:
    bool Closes(std::string_view code)
    {
        for (size_t i = 0; i < code.size(); ++i) {
            const char c = code[i];
            if (quoted_) {
                if (c == '\\') {
                    ++i;
                } else if (c == '"') {
                    quoted_ = false;
                }
            } else if (c == '"') {
                quoted_ = true;
            } else if (c == '{') {
                ++depth_;
                opened_ = true;
            } else if (c == '}' && depth_ > 0) {
                --depth_;
            }
        }
        return opened_ && depth_ == 0;
    }

private:
    uint64_t depth_ = 0;
    bool opened_ = false;
    bool quoted_ = false;
};

} // namespace

bool ReadLdfSkippedSection(NetConfigLdfFile&, std::string& line, LdfLineReader& lines)
{
    BraceDepth depth;
    if (depth.Closes(line)) {
        return true;
    }
    std::string code;
    while (lines.ReadLine(line, code)) {
        if (depth.Closes(code)) {
            return true;
        }
    }
    return false;
}
