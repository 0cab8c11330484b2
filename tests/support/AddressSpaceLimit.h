// Runs a piece of a test in a child process whose address space is limited,
// as under "ulimit -v", to show that a load of hostile input fails with a
// result and a line instead of exhausting memory or aborting. The sanitizers
// reserve far more address space than any such limit, so their builds skip.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAddressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kAddressSpaceLimitWorks = false;
#else
inline constexpr bool kAddressSpaceLimitWorks = true;
#endif
#else
inline constexpr bool kAddressSpaceLimitWorks = true;
#endif

// The address space the process uses now, in bytes; 0 when it cannot be told.
inline uint64_t AddressSpaceInUse()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long long pages = 0;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    return read ? pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The exit code (0-255) of body() run in a forked child whose address space
// may grow by at most extraBytes beyond what the process uses now; -1 when the
// child ended otherwise (an abort, an uncaught exception).
template <typename Body>
int RunWithAddressSpaceLimit(uint64_t extraBytes, Body body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t limit = static_cast<rlim_t>(AddressSpaceInUse() + extraBytes);
        const rlimit bounds{limit, limit};
        if (setrlimit(RLIMIT_AS, &bounds) != 0) {
            _exit(254);
        }
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    if (child < 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
