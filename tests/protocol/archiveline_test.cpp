// The archive pages' reply lines, written by the server and read by the programs.
#include "archiveline.h"

#include <gtest/gtest.h>

TEST(ArchiveLine, EachRecordIsOneLineOfTabSeparatedFieldsAndReadsBack) {
    const ArchiveLine::Game game{12,      "2026-12-13", 1,       "Ana Souza", 2,    "Bia",
                                 "0-1",   "mate",       "180+2", "blitz",     true, 4,
                                 "1411?", "-89",        "1589?", "+89"};
    const std::string line = ArchiveLine::Write(game);
    EXPECT_EQ(line, "12\t2026-12-13\t1\tAna Souza\t2\tBia\t0-1\tmate\t180+2\tblitz\t1\t4\t1411?\t"
                    "-89\t1589?\t+89\r\n");
    const ArchiveLine::Game read = ArchiveLine::ReadGame(line.substr(0, line.size() - 2));
    EXPECT_EQ(read.number, 12);
    EXPECT_EQ(read.whiteName, "Ana Souza");
    EXPECT_EQ(read.ending, "mate");
    EXPECT_TRUE(read.rated);
    EXPECT_EQ(read.plies, 4);
    EXPECT_EQ(read.blackChange, "+89");

    // A casual game without a clock leaves its rating fields empty.
    ArchiveLine::Game casual = game;
    casual.timeControl = casual.speed = casual.whiteRating = casual.whiteChange =
        casual.blackRating = casual.blackChange = "";
    casual.rated = false;
    EXPECT_EQ(ArchiveLine::Write(casual),
              "12\t2026-12-13\t1\tAna Souza\t2\tBia\t0-1\tmate\t\t\t0\t4\t\t\t\t\r\n");

    EXPECT_EQ(ArchiveLine::Write(ArchiveLine::Header{120, 3, 3}), "120\t3\t3\r\n");
    EXPECT_EQ(ArchiveLine::ReadHeader("120\t3\t3").total, 120);
    EXPECT_EQ(ArchiveLine::Write(ArchiveLine::Rating{"rapida", 1532, 64, false, 40}),
              "rapida\t1532\t64\t0\t40\r\n");
    const ArchiveLine::Rating rating = ArchiveLine::ReadRating("blitz\t1589\t290\t1\t1");
    EXPECT_EQ(rating.speed, "blitz");
    EXPECT_EQ(rating.rating, 1589);
    EXPECT_TRUE(rating.provisional);
    // A short or foreign line reads as empty fields and zeros, never past its end.
    EXPECT_EQ(ArchiveLine::ReadGame("7").number, 7);
    EXPECT_EQ(ArchiveLine::ReadGame("7").blackChange, "");
}
