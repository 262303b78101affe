#pragma once

#include <cstdint>
#include <functional>

// The system's millisecond count: milliseconds since a fixed start (the
// machine's boot), cut to 32 bits, so it wraps from 2^32 - 1 to 0 about every
// 49.7 days. Only differences of two counts taken modulo 2^32 mean anything:
//     uint32_t elapsed = GetTickCount() - mark;
uint32_t GetTickCount();

// Tests put a clock of their own in place of the system's; an empty function
// restores the system's.
void SetTickCountSource(std::function<uint32_t()> source);
