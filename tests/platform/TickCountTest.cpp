#include <gtest/gtest.h>

#include <QThread>

#include <chrono>

#include "platform/TickCount.h"

// The count is in milliseconds: across a pause it moves as far as the
// steady clock read just inside and just outside it, whatever the count's
// value (the difference is taken modulo 2^32) and however long the machine
// kept the test waiting.
TEST(TickCount, CountsMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    const Clock::time_point outerStart = Clock::now();
    const uint32_t mark = GetTickCount();
    const Clock::time_point innerStart = Clock::now();
    QThread::msleep(50);
    const Clock::time_point innerEnd = Clock::now();
    const uint32_t elapsed = GetTickCount() - mark;
    const Clock::time_point outerEnd = Clock::now();
    EXPECT_GE(elapsed, 50u);
    // One millisecond either way for where the two clocks' milliseconds begin.
    EXPECT_GE(int64_t(elapsed), ms(innerEnd - innerStart) - 1);
    EXPECT_LE(int64_t(elapsed), ms(outerEnd - outerStart) + 1);
}
