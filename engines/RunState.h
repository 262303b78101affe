#pragma once

#include <array>
#include <cstdint>

#include "engines/SearchEngine.h"

// The submit run's state: the queue of engine numbers and its clocks.
// Millisecond marks are 32-bit counts that wrap; 0 means "no stamp".
struct RunState
{
    std::array<int32_t, EngineCount + 1> Queue{};  // positions 1 to 32
    int32_t Queue_Count = 0;
    int32_t Queue_Pos = 0;
    bool Running = false;
    uint32_t Engine_Tick = 0;
    uint32_t Clock_Tick = 0;
    int32_t Seconds = 0;
    int32_t Minutes = 0;
    int32_t Hours = 0;
};
