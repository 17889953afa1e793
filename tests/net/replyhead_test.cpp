/*
 * Tests the reply-head parsing helpers and reply text decoding one function at a time, feeding
 * literal lines instead of a socket.
 */
#include "replyhead.h"
#include "replytext.h"

#include <QList>

#include <gtest/gtest.h>

// The status is the second blank-separated word read as a number, and repeated blanks are skipped;
// a non-number, a missing word, a truncated line or a negative value all give 0.
TEST(ReplyHead, StatusIsTheSecondWordOrZero) {
    const std::pair<const char *, int> cases[] = {
        {"HTTP/1.0 200 OK\r\n", 200}, {"HTTP/1.1  404  Not Found\r\n", 404},
        {"HTTP/1.0 302\n", 302},      {"HTTP/1.0 abc OK\r\n", 0},
        {"HTTP/1.0\r\n", 0},          {"HTT", 0},
        {"HTTP/1.0 -5 x", 0},
    };
    for (auto [line, status] : cases)
        EXPECT_EQ(ReplyStatusCode(line), status) << line;
}

TEST(ReplyHead, ReadsLocationCookieLengthAndRefusal) {
    TReplyHeaderValues values;
    // Header names match in any case and values are trimmed; the cookie keeps only the part before
    // ';', and unknown names or lines with no colon change nothing.
    for (const char *line : {"Location: /xadrez/p.asp\r\n", "SET-COOKIE: sessao=42; path=/\r\n",
                             "content-length: 120 \r\n", "Server: teste\r\n", "sem dois pontos",
                             "x-refusal:  no valid session for this request\r\n"})
        ReadReplyHeaderLine(line, values);
    EXPECT_EQ(values.location, "/xadrez/p.asp");
    EXPECT_EQ(values.setCookie, "sessao=42");
    EXPECT_EQ(values.contentLength, 120);
    EXPECT_EQ(values.refusal, "no valid session for this request");

    // An unreadable length sets -1, replacing the earlier 120.
    ReadReplyHeaderLine("Content-Length: x\r\n", values);
    EXPECT_EQ(values.contentLength, -1);
}

TEST(ReplyHead, HeaderEndsAtAnEmptyLine) {
    EXPECT_TRUE(IsHeaderEnd("\r\n"));
    EXPECT_TRUE(IsHeaderEnd("\n"));
    // An empty line, which is what a closed reader returns, also ends the header, but a line
    // holding a blank does not.
    EXPECT_TRUE(IsHeaderEnd(""));
    EXPECT_FALSE(IsHeaderEnd(" \r\n"));
}

TEST(ReplyHead, ReadsLinesUpToTheEmptyOneAndNoFurther) {
    QList<QByteArray> lines = {"HTTP/1.0 302 Found\r\n", "Location: /xadrez/\r\n", "\r\n",
                               "corpo\r\n"};
    // The reader pulls lines up to and including the empty one, which is left out of header; the
    // body line stays unread.
    const TReplyHead head = ReadReplyHead([&] { return lines.takeFirst(); });
    EXPECT_EQ(head.status, 302);
    EXPECT_EQ(head.values.location, "/xadrez/");
    EXPECT_EQ(head.header, "HTTP/1.0 302 Found\r\nLocation: /xadrez/\r\n");
    EXPECT_EQ(lines, QList<QByteArray>{"corpo\r\n"});

    // A server that closes inside the head: the reader gives nothing and the head ends.
    const TReplyHead cut = ReadReplyHead([] { return QByteArray(); });
    EXPECT_EQ(cut.status, 0);
    EXPECT_TRUE(cut.header.isEmpty());
}

TEST(ReplyText, Utf8ElseLatin1) {
    // Valid UTF-8 is decoded as UTF-8; the second input is not valid UTF-8 and, read as Latin-1,
    // gives the same text.
    EXPECT_EQ(DecodeReplyText("Jo\xc3\xa3o"), QString::fromUtf8("Jo\xc3\xa3o"));
    EXPECT_EQ(DecodeReplyText("Jo\xe3o"), QString::fromUtf8("Jo\xc3\xa3o"));
    EXPECT_EQ(DecodeReplyText(""), "");
}
