/*
 * Checks that TFifoBuffer gives bytes back in arrival order across appends, finds newlines, takes
 * only what it holds, and returns empty text for an empty buffer or a negative count.
 */
#include "fifobuffer.h"

#include <gtest/gtest.h>

TEST(FifoBuffer, TakesFromTheFrontInArrivalOrder) {
    TFifoBuffer buffer;
    buffer.Append("HTTP/1.0 200");
    buffer.Append(" OK\r\nbody");
    EXPECT_EQ(buffer.Peek(3), "HTT");
    EXPECT_EQ(buffer.IndexOf('\n'), 16);
    EXPECT_EQ(buffer.Take(17), "HTTP/1.0 200 OK\r\n");
    EXPECT_EQ(buffer.IndexOf('\n'), -1);
    buffer.Append("!");
    EXPECT_EQ(buffer.Size(), 5);
    EXPECT_EQ(buffer.Take(100), "body!");
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_EQ(buffer.Take(1), "");
    EXPECT_EQ(buffer.Peek(-1), "");
}
