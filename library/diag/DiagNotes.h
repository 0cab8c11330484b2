// The warning lines that one encoding, or one read of documents, gathers
// about values that go out other than as set: each line once, and after
// kMaxLines of them one line that says more were left out, so that a model
// of many such values keeps its log short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CParam;

class DiagNotes {
public:
    static constexpr size_t kMaxLines = 16;

    // One line with a digest of the value text it is about (0 for none), so
    // that a caller can log a line once for each value, and the parameter it
    // is about, by its path and message (empty for none), so that a caller
    // can keep the lines of each parameter few; and the parameter itself,
    // where the line gives it, so that a caller tells the lines of each
    // parameter of each message apart without their names.
    struct Line {
        std::string text;
        uint64_t valueDigest = 0;
        std::string about;
        const CParam* param = nullptr; // not owned
    };

    // The digest a line keeps of the value text value (0 for none).
    static uint64_t ValueDigest(std::string_view value)
    {
        return value.empty() ? 0 : std::hash<std::string_view>()(value) | 1;
    }

    // A digest of a line and of its value text's digest, that tells the
    // lines of one parameter apart.
    static uint64_t LineDigest(std::string_view line, uint64_t valueDigest)
    {
        return ValueDigest(line) * 0x100000001b3u ^ valueDigest;
    }
    // Whether a line of a parameter (by LineDigest) was said already, by
    // whoever takes the lines: Add then leaves it out, and it does not
    // count among the kMaxLines.
    using SaidCheck = std::function<bool(const CParam& param, uint64_t lineDigest)>;
    void SetSaidCheck(SaidCheck said) { said_ = std::move(said); }

    // False once the line that more were left out is there: Add then adds nothing.
    bool TakesMore() const { return taken_ <= kMaxLines; }
    // Appends the line, about the value text value of the parameter about,
    // unless it is empty or there already (a field sent once per item).
    void Add(std::string_view line, std::string_view value = std::string_view(),
             std::string_view about = std::string_view(), const CParam* param = nullptr)
    {
        if (line.empty() || !TakesMore() || text_.find(line) != std::string::npos) {
            return;
        }
        if (said_ && param != nullptr && said_(*param, LineDigest(line, ValueDigest(value)))) {
            return;
        }
        if (taken_++ < kMaxLines) {
            text_.append(line);
            lines_.push_back({std::string(line), ValueDigest(value), std::string(about), param});
        } else {
            const std::string more = MoreLine(std::string_view());
            text_ += more;
            lines_.push_back({more, 0, std::string(), nullptr});
        }
    }
    // The line that more values than kMaxLines went out other than as set,
    // of the message about (by its name and place) where given.
    static std::string MoreLine(std::string_view about)
    {
        return "Warning: more values" + (about.empty() ? std::string() : " of " + std::string(about)) +
               " did not fit; only the first " + std::to_string(kMaxLines) + " are listed\r\n";
    }
    // The line with place (" of service ...") put right after where it names
    // its parameter and message (about, the last time it stands there: a
    // value quoted before it may hold the same text); as it is where about
    // is empty or not in it.
    static std::string Placed(std::string_view line, std::string_view about, std::string_view place)
    {
        std::string placed(line);
        const size_t at = about.empty() ? std::string_view::npos : line.rfind(about);
        if (at != std::string_view::npos) {
            placed.insert(at + about.size(), place);
        }
        return placed;
    }
    // Why the encoder left a message unencoded: its bytes would pass the
    // bound of a message, or writing them would take more steps than an
    // encoding takes. The lines gathered before are then about values that
    // never went out.
    enum class Unencoded : uint8_t { No, PastBound, TooManySteps };
    void NoteUnencoded(Unencoded why) { unencoded_ = why; }
    Unencoded GetUnencoded() const { return unencoded_; }
    // The lines, each with its CR LF.
    const std::string& Text() const { return text_; }
    // The same lines one by one.
    const std::vector<Line>& Lines() const { return lines_; }

private:
    std::string text_;
    std::vector<Line> lines_;
    size_t taken_ = 0;
    Unencoded unencoded_ = Unencoded::No;
    SaidCheck said_;
};
