/*
 * Checks ServerLog through a string stream and a FakeClock. Repeats of one refusal reason are held
 * back until RefusalSpacing has passed, and the next written line carries the count held back.
 * Finish stops all later writing. Quoted turns a client's text into one quoted token that cannot
 * start a log line of its own.
 */
#include "fakeclock.h"
#include "serverlog.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(ServerLogLines, AFloodOfOneRefusalIsOneLineInEachSpacingWithTheCountLeftOut) {
    std::ostringstream out;
    FakeClock clock;
    ServerLog::Start(out, clock);
    for (int i = 0; i < 100; ++i)
        ServerLog::Refusal("request too slow", "1 connections closed");
    // A different reason is written at once, so the holding back is kept for each reason on its
    // own and not for refusals as a whole.
    ServerLog::Refusal("server full");
    // Advancing by exactly RefusalSpacing lets the next repeat through; it reports the 99 repeats
    // after the first that were held back.
    clock.Advance(ServerLog::RefusalSpacing);
    ServerLog::Refusal("request too slow", "2 connections closed");
    ServerLog::Event("stopped");
    ServerLog::Finish();
    // Nothing is written after Finish, so the expected text ends at "stopped".
    ServerLog::Event("not written");
    EXPECT_EQ(out.str(), "xadrez-server: refused: request too slow (1 connections closed)\n"
                         "xadrez-server: refused: server full\n"
                         "xadrez-server: refused: request too slow (2 connections closed); 99 "
                         "more since the last such line\n"
                         "xadrez-server: stopped\n");
}

TEST(ServerLogLines, AClientsTextCannotWriteALineOfItsOwn) {
    const struct {
        const char *text;
        const char *quoted;
    } cases[] = {
        {"ana", "\"ana\""},
        {"ana\nxadrez-server: login root", "\"ana?xadrez-server: login root\""},
        {"a\"b\\c\r\x7f", "\"a\\\"b\\\\c??\""},
        {"joão", "\"joão\""},
    };
    for (const auto &test : cases)
        EXPECT_EQ(ServerLog::Quoted(test.text), test.quoted) << test.text;
}
