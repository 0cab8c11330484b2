// The warning lines that one encoding of a message, or one read of it from
// a document, gathers about values that go out other than as set: each
// line once, at most kMaxLines of them, after which the notes are full and
// the message has more to say than its lines list. Whoever takes the lines
// (the library) tells which it said already, by a digest and without their
// text, so that a line said before is neither built nor said again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CParam;

class DiagNotes {
public:
    static constexpr size_t kMaxLines = 16;

    // One line to say, with the digest that tells it from the other lines
    // of its parameter (CParam::NoteDigest, or a digest of its text), and
    // the parameter it is about: the line names it by its path and message,
    // right where the taker puts the message's place when place is true.
    struct Line {
        std::string text;
        uint64_t digest = 0;
        const CParam* param = nullptr; // not owned; valid while the pass's message is
        bool place = true;
    };

    // Who takes the lines: tells whether a line of a parameter, by its
    // digest, was said already or may not be said any more. The line is
    // then neither built nor added, and counts among the kMaxLines all the
    // same.
    class Record {
    public:
        virtual bool Said(const CParam& param, uint64_t digest) = 0;

    protected:
        ~Record() = default;
    };
    // record (not owned) must outlive the notes' use.
    void SetRecord(Record* record) { record_ = record; }

    // A digest of a text (0 for an empty one), and of a digest and a number.
    static uint64_t TextDigest(std::string_view text)
    {
        return text.empty() ? 0 : std::hash<std::string_view>()(text) | 1;
    }
    static uint64_t Mix(uint64_t digest, uint64_t value)
    {
        return (digest ^ value) * 0x100000001B3u + (digest >> 29);
    }

    // False once the notes are full: a line more was left out.
    bool TakesMore() const { return !full_; }
    // Whether the line of param of this digest is wanted: false when the
    // notes are full, the pass took it already (a field sent once per
    // item) or it was said before. A line that counts among the kMaxLines
    // and is wanted is built by the caller and given to Add.
    bool Wants(const CParam& param, uint64_t digest)
    {
        if (full_) {
            return false;
        }
        for (const auto& [seen, seenDigest] : seen_) {
            if (seen == &param && seenDigest == digest) {
                return false;
            }
        }
        if (seen_.size() == kMaxLines) {
            full_ = true;
            return false;
        }
        seen_.emplace_back(&param, digest);
        return record_ == nullptr || !record_->Said(param, digest);
    }
    // Adds a line that Wants wanted; an empty line adds nothing.
    void Add(std::string line, uint64_t digest, const CParam& param, bool place = true)
    {
        if (!line.empty()) {
            lines_.push_back({std::move(line), digest, &param, place});
        }
    }
    // The line that more values than kMaxLines of the message about (by its
    // name and place, where given) go out other than as set.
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
    // bound of a message, writing them would take more steps than an
    // encoding takes, or a count of it codes no number of items its field
    // may send (count names it). The lines gathered before are then about
    // values that never went out.
    enum class Unencoded : uint8_t { No, PastBound, TooManySteps, CountCodesNoNumber };
    void NoteUnencoded(Unencoded why, const CParam* count = nullptr)
    {
        unencoded_ = why;
        uncountable_ = count;
    }
    Unencoded GetUnencoded() const { return unencoded_; }
    // The count of CountCodesNoNumber; valid while the pass's message is.
    const CParam* GetUncountable() const { return uncountable_; }
    // The lines wanted, in the order met.
    const std::vector<Line>& Lines() const { return lines_; }
    // The lines that counted, said before or not, at most kMaxLines.
    size_t Taken() const { return seen_.size(); }

private:
    std::vector<Line> lines_;
    // The lines that counted, by their parameter (of this pass only) and digest.
    std::vector<std::pair<const CParam*, uint64_t>> seen_;
    bool full_ = false;
    Unencoded unencoded_ = Unencoded::No;
    const CParam* uncountable_ = nullptr; // not owned
    Record* record_ = nullptr; // not owned
};
