/*
 * Covers three layers of the online link. A record of six brace-terminated fields is written and
 * read, and its payload is parsed into a LinkAction. Messages are framed with a four-digit length,
 * and Reader rebuilds them from pieces arriving in any split.
 */
#include "linkrecord.h"
#include "messageframing.h"

#include <gtest/gtest.h>

TEST(LinkRecord, WritesAndReadsTheSixFields) {
    LinkRecord keepAlive;
    keepAlive.command = "TK";
    keepAlive.sender = 7;
    keepAlive.receiver = 9;
    // Every field ends in '{', so an empty payload still leaves a closing brace, and the unset
    // fifth field is written as -1.
    EXPECT_EQ(FormatLinkRecord(keepAlive), "XAD{TK{7{9{-1{{");

    const auto record = ParseLinkRecord("XAD{MSG{7{9{-1{PLY|53|37{");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->command, "MSG");
    EXPECT_EQ(record->receiver, 9);
    EXPECT_EQ(record->payload, "PLY|53|37");
    // Rejected inputs are an empty string, a missing final brace, text after it, a non-numeric
    // sender and an extra brace.
    for (const char *bad :
         {"", "XAD{TK{7{9{-1{", "XAD{TK{7{9{-1{{x", "XAD{TK{a{9{-1{{", "XAD{TK{7{9{-1{{{"})
        EXPECT_FALSE(ParseLinkRecord(bad)) << bad;
}

TEST(LinkRecord, ReadsEveryPayload) {
    struct Case {
        QString payload;
        LinkAction::Kind kind;
    } cases[] = {
        {"PLY|53|37", LinkAction::Move},    {"PLY|0|37", LinkAction::Nothing},
        {"PLY|53|65", LinkAction::Nothing}, {"PLY|x|37", LinkAction::Nothing},
        {"END", LinkAction::OpponentLeft},  {"PRO|4-n", LinkAction::Promotion},
        {"PRO|4-k", LinkAction::Nothing},   {"PRO|)-q", LinkAction::Nothing},
        {"PRO|4", LinkAction::Nothing},     {"EMP?", LinkAction::DrawOffer},
        {"EMP!", LinkAction::DrawAccepted}, {"", LinkAction::Nothing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseLinkPayload(c.payload).kind, c.kind) << c.payload.toStdString();
    const LinkAction move = ParseLinkPayload("PLY|53|37");
    EXPECT_EQ(move.from, 53);
    EXPECT_EQ(move.to, 37);
    // The square comes out one higher than written: "4" gives 5.
    const LinkAction promotion = ParseLinkPayload("PRO|4-n");
    EXPECT_EQ(promotion.square, 5);
    EXPECT_EQ(promotion.piece, 'n');
}

TEST(MessageFraming, FramesAndReadsMessagesInAnyPieces) {
    EXPECT_EQ(MessageFraming::Frame("hello"), "0005hello");
    EXPECT_EQ(MessageFraming::Frame(""), "0000");
    // The length has four decimal digits, so 9999 bytes is the largest message that can be framed.
    EXPECT_FALSE(MessageFraming::Frame(QByteArray(10000, 'x')));
    EXPECT_EQ(MessageFraming::Frame(QByteArray(9999, 'x'))->left(4), "9999");

    MessageFraming::Reader reader;
    reader.Append("00");
    // Next gives nothing until a whole message is buffered; "0000" yields an empty message, which
    // is not the same as nothing, and the leftover "000" joins the later "2ok".
    EXPECT_FALSE(reader.Next());
    reader.Append("05hel");
    EXPECT_FALSE(reader.Next());
    reader.Append("lo0000000");
    EXPECT_EQ(reader.Next(), "hello");
    EXPECT_EQ(reader.Next(), "");
    reader.Append("2ok");
    EXPECT_EQ(reader.Next(), "ok");
    EXPECT_FALSE(reader.Next());

    MessageFraming::Reader garbled;
    garbled.Append("12ab34");
    EXPECT_FALSE(garbled.Next());
    // A length prefix that is not four digits marks the reader Broken.
    EXPECT_TRUE(garbled.Broken());
}
