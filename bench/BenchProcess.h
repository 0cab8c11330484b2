// Child processes of the benchmark programs: a step run in a cold process
// of its own, with its exit, wall time, resources and what it printed.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A finished child: its exit, resources, wall time and what it wrote.
struct Spawned {
    bool ok = false;
    double wallSeconds = 0;
    rusage usage{};
    std::string output;
};

// Runs program with arguments (the first is the program's name), reading
// its standard output, and its standard error as well when withErrors is set.
inline Spawned SpawnAndWait(const std::string& program, std::vector<std::string> arguments, bool withErrors)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    Spawned result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    if (withErrors) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    }
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[512];
    ssize_t got = 0;
    while (spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return result;
    }
    int status = 0;
    if (wait4(child, &status, 0, &result.usage) != child) {
        return result;
    }
    result.wallSeconds = SecondsSince(start);
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

} // namespace bench
