// Runs a piece of a test in a child process whose address space is limited,
// as under "ulimit -v", to show that a load of hostile input fails with a
// result and a line instead of exhausting memory or aborting. The sanitizers
// reserve far more address space than any such limit, so their builds skip.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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

namespace detail {

inline constexpr const char* kLimitedCallVariable = "QUARVEL_TEST_LIMITED_CALL";
inline constexpr const char* kReportVariable = "QUARVEL_TEST_LIMITED_REPORT";

// Runs body() in this process under the limit, writes its code (one byte) to
// the report descriptor and ends the process with it.
template <typename Body>
[[noreturn]] void RunLimitedAndExit(uint64_t extraBytes, Body& body, int report)
{
    const rlim_t limit = static_cast<rlim_t>(AddressSpaceInUse() + extraBytes);
    const rlimit bounds{limit, limit};
    int code = 254;
    if (setrlimit(RLIMIT_AS, &bounds) == 0) {
        code = body();
    }
    std::fflush(nullptr);
    const unsigned char byte = static_cast<unsigned char>(code);
    if (write(report, &byte, 1) != 1) {
        _exit(253);
    }
    _exit(code);
}

// The number of this call among the calls of the running test (1, 2, ...).
inline int CallOfTheRunningTest(std::string& testName)
{
    static std::string last;
    static int calls = 0;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    testName = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
    if (testName != last) {
        last = testName;
        calls = 0;
    }
    return ++calls;
}

} // namespace detail

// The exit code (0-255) of body() run in a child process whose address space
// may grow by at most extraBytes beyond what it uses when body() starts; -1
// when the child ended otherwise (an abort, an uncaught exception, a start
// that never reached body()).
//
// The child is a fresh start of this test program that runs only the current
// test and, of its calls here, only this one (the others give 0 there). A
// forked copy of this process would hold the free heap its earlier tests left
// behind, from which body() could take what the limit is meant to deny. When
// the program cannot be started again, a forked copy runs body() instead.
template <typename Body>
int RunWithAddressSpaceLimit(uint64_t extraBytes, Body body)
{
    std::string testName;
    const int call = detail::CallOfTheRunningTest(testName);
    if (const char* wanted = std::getenv(detail::kLimitedCallVariable)) {
        // The fresh program: run the one call it was started for.
        const char* report = std::getenv(detail::kReportVariable);
        if (std::atoi(wanted) != call || report == nullptr) {
            return 0;
        }
        detail::RunLimitedAndExit(extraBytes, body, std::atoi(report));
    }
    // The child reports body()'s code through a pipe, so that a fresh program
    // that ended without running body() is told from one that ran it.
    int channel[2];
    if (pipe(channel) != 0) {
        return -1;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (!testName.empty()) {
            const std::string filter = "--gtest_filter=" + testName;
            const std::string number = std::to_string(call);
            const std::string report = std::to_string(channel[1]);
            setenv(detail::kLimitedCallVariable, number.c_str(), 1);
            setenv(detail::kReportVariable, report.c_str(), 1);
            // Its test report would repeat this one's; body()'s own lines go to stderr.
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                close(quiet);
            }
            execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
            unsetenv(detail::kLimitedCallVariable);
            unsetenv(detail::kReportVariable);
        }
        detail::RunLimitedAndExit(extraBytes, body, channel[1]);
    }
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return -1;
    }
    unsigned char code = 0;
    ssize_t got = -1;
    do {
        got = read(channel[0], &code, 1);
    } while (got < 0 && errno == EINTR);
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    if (got != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != code) {
        return -1;
    }
    return code;
}

} // namespace testsupport
