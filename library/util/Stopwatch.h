// Milliseconds measured on the platform tick counter.
#pragma once

#include <cstdint>
#include <string>

class Stopwatch {
public:
    // Starts at once.
    Stopwatch();

    // Restarts; returns the start tick.
    uint32_t Start();

    // Stops; returns the milliseconds since the start (modulo 2^32).
    uint32_t Stop();

    // Milliseconds from the start to the stop, or to now while running.
    uint32_t GetElapsed() const;

    // GetElapsed as "%dms", for example "1500ms".
    std::string GetElapsedText() const;

private:
    uint32_t start_ = 0;
    uint32_t stop_ = 0;
    bool stopped_ = false;
};
