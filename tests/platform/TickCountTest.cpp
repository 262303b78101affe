#include <gtest/gtest.h>

#include <QThread>

#include "platform/TickCount.h"

// The count is in milliseconds: a pause of 50 ms shows as about 50, whatever
// the count's value (the difference is taken modulo 2^32).
TEST(TickCount, CountsMilliseconds)
{
    const uint32_t mark = GetTickCount();
    QThread::msleep(50);
    const uint32_t elapsed = GetTickCount() - mark;
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 5000u);
}
