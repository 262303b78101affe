#include "platform/TickCount.h"

#include <chrono>

namespace {
std::function<uint32_t()> &Source()
{
    static std::function<uint32_t()> source;
    return source;
}
}

uint32_t GetTickCount()
{
    if (Source())
        return Source()();
    // steady_clock is CLOCK_MONOTONIC here: it never jumps with the wall clock.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SetTickCountSource(std::function<uint32_t()> source)
{
    Source() = std::move(source);
}
