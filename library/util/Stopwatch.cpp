/*
 * Measures elapsed milliseconds as the unsigned difference of two tick readings.
 */
#include "util/Stopwatch.h"

#include "util/Platform.h"

Stopwatch::Stopwatch() : start_(platform::GetTickCount()) {}

uint32_t Stopwatch::Start()
{
    start_ = platform::GetTickCount();
    stop_ = 0;
    stopped_ = false;
    return start_;
}

uint32_t Stopwatch::Stop()
{
    stop_ = platform::GetTickCount();
    stopped_ = true;
    return stop_ - start_;
}

uint32_t Stopwatch::GetElapsed() const
{
    // Unsigned subtraction survives one wrap of the counter: start 0xFFFFFFF0 and now 0x10 give
    // 0x20, 32 ms.
    return (stopped_ ? stop_ : platform::GetTickCount()) - start_;
}

std::string Stopwatch::GetElapsedText() const
{
    // Signed like "%d" of the tick difference.
    return std::to_string(static_cast<int32_t>(GetElapsed())) + "ms";
}
