/*
 * Removes from a log the lines that earlier builds already brought. Between Begin and the
 * outermost End, Note gathers ascending ranges that are kept whole or counted by a key. End then
 * walks the log once from the build's start, asks Counts about each keyed range or plain line, and
 * closes the gaps in place. The counts outlive a build and last until Forget.
 */
#include "diag/DiagBuildLines.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// A line's digest: of its text without the line end.
uint64_t LineDigest(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    // The low bit keeps a digest from being 0, which as a range's key means "keep as it is".
    return std::hash<std::string_view>()(line) | 1;
}

} // namespace

void DiagBuildLines::Begin(size_t from)
{
    if (depth_++ == 0) {
        from_ = from;
        ranges_.clear();
    }
}

void DiagBuildLines::Note(size_t from, size_t to, uint64_t key)
{
    // End walks the ranges with a single cursor, so they must ascend without overlap; one that
    // doesn't is dropped and its lines count by their text.
    if (depth_ == 0 || to <= from || from < from_ || (!ranges_.empty() && from < ranges_.back().to)) {
        return;
    }
    ranges_.push_back({from, to, key});
}

void DiagBuildLines::Keep(size_t from, size_t to)
{
    Note(from, to, 0);
}

void DiagBuildLines::CountAs(size_t from, size_t to, std::string_view key)
{
    Note(from, to, LineDigest(key));
}

bool DiagBuildLines::Counts(uint64_t digest)
{
    Count& count = counts_[digest];
    // The first occurrence in a new build folds the previous count into most. If one build brought
    // a line twice and the next brings it three times, most becomes 2 and only the third returns
    // true.
    if (count.build != builds_) {
        count.most = std::max(count.most, count.last);
        count.last = 0;
        count.build = builds_;
    }
    return ++count.last > count.most;
}

void DiagBuildLines::End(std::string& log)
{
    if (depth_ == 0 || --depth_ != 0) {
        return;
    }
    std::vector<Range> ranges;
    ranges.swap(ranges_);
    ++builds_;
    const size_t from = std::min(from_, log.size());
    // A range the log no longer holds (it was emptied during the build) is gone.
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                [&](const Range& range) { return range.from < from || range.to > log.size(); }),
                 ranges.end());

    // First what stays, by the counts alone: the log is changed only once
    // nothing more is allocated, so that a failed allocation leaves it whole
    // (and its counts at most what it holds).
    std::vector<std::pair<size_t, size_t>> stays;
    const auto stay = [&stays](size_t start, size_t end) {
        if (!stays.empty() && stays.back().second == start) {
            stays.back().second = end;
        } else {
            stays.emplace_back(start, end);
        }
    };
    size_t next = 0;
    for (size_t read = from; read < log.size();) {
        while (next < ranges.size() && ranges[next].to <= read) {
            ++next;
        }
        if (next < ranges.size() && ranges[next].from <= read) {
            const Range& range = ranges[next++];
            if (range.key == 0 || Counts(range.key)) {
                stay(read, range.to);
            }
            read = range.to;
            continue;
        }
        const size_t limit = next < ranges.size() ? ranges[next].from : log.size();
        const size_t lineEnd = log.find('\n', read);
        // A line stops early where the next range starts, so that range is still judged by its own
        // key.
        const size_t end = lineEnd == std::string::npos || lineEnd >= limit ? limit : lineEnd + 1;
        if (Counts(LineDigest(std::string_view(log).substr(read, end - read)))) {
            stay(read, end);
        }
        read = end;
    }

    size_t write = from;
    for (const auto& [start, end] : stays) {
        // Source and target may overlap, hence memmove.
        if (write != start) {
            std::memmove(&log[write], &log[start], end - start);
        }
        write += end - start;
    }
    log.resize(write);
}

void DiagBuildLines::Forget()
{
    counts_.clear();
    ranges_.clear();
    from_ = 0;
}
