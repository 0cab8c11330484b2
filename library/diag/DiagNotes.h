// The warning lines that one encoding, or one read of documents, gathers
// about values that go out other than as set: each line once, and after
// kMaxLines of them one line that says more were left out, so that a model
// of many such values keeps its log short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class DiagNotes {
public:
    static constexpr size_t kMaxLines = 16;

    // False once the line that more were left out is there: Add then adds nothing.
    bool TakesMore() const { return taken_ <= kMaxLines; }
    // Appends the line unless it is empty or there already (a field sent
    // once per item).
    void Add(std::string_view line)
    {
        if (line.empty() || !TakesMore() || text_.find(line) != std::string::npos) {
            return;
        }
        if (taken_++ < kMaxLines) {
            text_.append(line);
        } else {
            text_ += "Warning: more values did not fit; only the first " + std::to_string(kMaxLines) +
                     " are listed\r\n";
        }
    }
    // The lines, each with its CR LF.
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    size_t taken_ = 0;
};
