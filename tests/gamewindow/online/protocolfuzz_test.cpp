// Random texts, built from the pieces the parsers look for, against every parser of the
// online protocol: each answers with a value inside its stated range, never a crash.
#include "gamereply.h"
#include "linkrecord.h"
#include "messageframing.h"
#include "relayline.h"
#include "squarealphabet.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// Builds up to ten pieces; about one in five is a random character between 1 and 0x2FF, the rest
// are tokens from the list, so texts mix protocol words with stray characters.
QString RandomText(std::mt19937 &random) {
    static const QStringList pieces = {
        "0",    "1",    "130",       "150",   "-",    "|",  "{",  "<BR>", "<NOT>",
        "PLAY", "MATE", "PROMOTION", "PANIC", "E2E4", "QA", "q",  "k",    "64",
        "65",   "PLY",  "PRO",       "EMP?",  "XAD",  "\n", "\\", ")",    "99999999999",
    };
    QString text;
    const int count = std::uniform_int_distribution(0, 10)(random);
    for (int i = 0; i < count; ++i) {
        if (std::uniform_int_distribution(0, 4)(random) == 0)
            text += QChar(std::uniform_int_distribution(1, 0x2FF)(random));
        else
            text += pieces[std::uniform_int_distribution<qsizetype>(0, pieces.size() - 1)(random)];
    }
    return text;
}

// Squares are counted from 1 to 64; 0 is outside the board.
bool OnBoard(int square) {
    return square >= 1 && square <= 64;
}

} // namespace

TEST(ProtocolFuzz, EveryParserAnswersInsideItsRange) {
    // A fixed seed gives the same texts on every run, so a failing text comes back.
    std::mt19937 random(20261213);
    for (int round = 0; round < 20000; ++round) {
        const QString text = RandomText(random);
        const std::string wire = text.toStdString();
        // Only lines that parse are checked further: their command is never empty, and a promotion
        // they carry has a board square and one of the pieces q, r, b, n, p.
        if (const auto line = RelayLine::Parse(wire)) {
            EXPECT_FALSE(line->command.empty());
            if (const auto promotion = RelayLine::ParsePromotion(*line)) {
                EXPECT_TRUE(OnBoard(promotion->square));
                EXPECT_TRUE(QByteArrayView("qrbnp").contains(promotion->piece));
            }
        }
        // Every line a reply gives is a line of the reply: no line end, no separator.
        if (RelayLine::LooksLikeRelayReply(wire)) {
            for (const std::string &part : RelayLine::SplitRelayReply(wire)) {
                EXPECT_TRUE(part.find_first_of("\r\n") == std::string::npos &&
                            part.find("<BR>") == std::string::npos)
                    << wire;
            }
        }
        const GameReply reply = ParseGameReply(wire);
        if (reply.kind == GameReply::OpponentMove) {
            EXPECT_TRUE(OnBoard(reply.from) && OnBoard(reply.to) && reply.usedMs >= 0) << wire;
        }
        // DecodeSquarePair's from is either 0 or a board square.
        const SquarePair pair = DecodeSquarePair(wire);
        EXPECT_TRUE(pair.from == 0 || OnBoard(pair.from));
        // The link record is parsed from the QString text, not from the std::string copy.
        if (const auto record = ParseLinkRecord(text)) {
            const LinkAction action = ParseLinkPayload(record->payload);
            if (action.kind == LinkAction::Move)
                EXPECT_TRUE(OnBoard(action.from) && OnBoard(action.to));
        }
        MessageFraming::Reader reader;
        reader.Append(text.toUtf8());
        // The body is empty on purpose: at most five messages are pulled, so the round ends
        // whatever the reader yields.
        for (int i = 0; i < 5 && reader.Next(); ++i) {
        }
    }
}
