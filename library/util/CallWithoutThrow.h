// No exception crosses the library's interfaces. The loads, saves and other
// operations that hosts call run their work through CallWithoutThrow: an
// allocation that fails (a file that needs more memory than there is) or
// anything else thrown ends the call with its failure value, and the reason
// goes into the object's log as one line.
#pragma once

#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

#include <exception>
#include <new>
#include <string>
#include <utility>

namespace nothrow_detail {

template <typename Report>
void ReportQuietly(Report& report, const char* reason) noexcept
{
    try {
        report(reason);
    } catch (...) {
        // Not even the line fits: the failure value tells.
    }
}

inline std::string PathText(const char* path)
{
    return path != nullptr ? EscapeControlBytes(path) : std::string();
}

inline std::string PathText(const wchar_t* path)
{
    return path != nullptr ? EscapeControlBytes(ToNarrowString(path)) : std::string();
}

}  // namespace nothrow_detail

// Returns work(); when it throws, calls report with the reason ("not enough
// memory" for a failed allocation) and returns failed.
template <typename Result, typename Work, typename Report>
Result CallWithoutThrow(Result failed, Work&& work, Report&& report) noexcept
{
    try {
        return std::forward<Work>(work)();
    } catch (const std::bad_alloc&) {
        nothrow_detail::ReportQuietly(report, "not enough memory");
    } catch (const std::exception& error) {
        nothrow_detail::ReportQuietly(report, error.what());
    } catch (...) {
        nothrow_detail::ReportQuietly(report, "an unexpected error");
    }
    return failed;
}

// The same for an operation without result.
template <typename Work, typename Report>
void CallWithoutThrow(Work&& work, Report&& report) noexcept
{
    CallWithoutThrow(
        false,
        [&work] {
            std::forward<Work>(work)();
            return true;
        },
        std::forward<Report>(report));
}

// A report for CallWithoutThrow that appends "ERROR: <reason> while <doing>
// \"<path>\"" and lineEnd to log (without the path when it is null or empty).
template <typename Path>
auto FailureLine(std::string& log, const char* doing, Path path, const char* lineEnd = "\r\n")
{
    return [&log, doing, path, lineEnd](const char* reason) {
        std::string line = std::string("ERROR: ") + reason + " while " + doing;
        const std::string shown = nothrow_detail::PathText(path);
        if (!shown.empty())
            line += " \"" + shown + "\"";
        line += lineEnd;
        AppendLogLine(log, line);
    };
}

// The path of FailureLine for an operation on no file.
inline constexpr const char* kNoPath = nullptr;
