// The lines a build of the diagnostic model appends to the library's log. A
// build reads every document parked so far again, and its readers repeat
// what they said of the documents an earlier build read: of each line text,
// a build says only the occurrences past the most that any earlier build of
// the library brought, so that a build that adds nothing new says nothing,
// and a document loaded twice says its lines once more.
//
// Lines are known by a digest of their text, or of a key a reader gives
// where the text holds a measure (a time) that is no news when it differs.
// Ranges said through the record of the lines about values sent other than
// set, which has its own rule, are kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class DiagBuildLines {
public:
    // A build starts appending to a log of from bytes. A build begun while
    // one is open joins it.
    void Begin(size_t from);
    // Whether a build is open.
    bool IsOpen() const { return depth_ != 0; }
    // The log's bytes from..to, appended while a build is open, are kept as
    // they are; nothing outside a build.
    void Keep(size_t from, size_t to);
    // The log's line at from..to, appended while a build is open, counts by
    // key (its words without the measure) instead of its text; nothing
    // outside a build.
    void CountAs(size_t from, size_t to, std::string_view key);
    // Ends the outermost open build: takes out of the log what it appended
    // since Begin and earlier builds said, outside the kept ranges, and
    // notes what it brought. Nothing while no build is open. The build is
    // closed also when this throws; the log then keeps the build's lines.
    void End(std::string& log);
    // Forgets what every earlier build brought (the library's Clear).
    void Forget();

private:
    // A range of the log appended by the open build: kept as it is (key 0)
    // or counted by key.
    struct Range {
        size_t from = 0;
        size_t to = 0;
        uint64_t key = 0;
    };
    void Note(size_t from, size_t to, uint64_t key);

    // Of a line text: the most occurrences a build brought before the one
    // that brought it last (build), and how many that one brought.
    struct Count {
        uint32_t most = 0;
        uint32_t last = 0;
        uint64_t build = 0;
    };
    // Counts one more occurrence of the text brought by the open build;
    // true when it is past the most an earlier build brought.
    bool Counts(uint64_t digest);

    // By the text's digest.
    std::unordered_map<uint64_t, Count> counts_;
    std::vector<Range> ranges_;
    size_t from_ = 0;
    uint32_t depth_ = 0;
    uint64_t builds_ = 0;
};
