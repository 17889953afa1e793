/*
 * Tests the computer's reply when auto-play is on. An opening book, chosen by the fake tick,
 * answers the player's moves. When the book has no move, cannot play its move, or is not allowed,
 * the reply goes to the engine by setting ComputerPlaysWhite or ComputerPlaysBlack. Every test
 * starts with the book loaded and with check and mate handlers set, so those clips are raised. The
 * tests check the move record from PartidaTexto, the clips said, and how many times OnNotMove was
 * raised.
 */
#include "boardfixture.h"

class ComputerReplyTest : public BoardTest {
protected:
    ComputerReplyTest() {
        // The book is loaded before auto-play goes on, so the first reply can already use it.
        board->LoadOpeningBook();
        board->SetAutoPlay(true);
        // Counts each time the board raises OnNotMove; every test here expects zero, even when a
        // book move is refused.
        board->OnNotMove = [this](TChessBrd *) { ++refusals; };
        WatchCheckAndMate();
    }

    int refusals = 0;
};

TEST_F(ComputerReplyTest, WithWhiteTheComputerOpensTheOpeningTheTickPicks) {
    board->SetPlayBlack(true);
    // The tick value chooses which opening the book follows; 39 selects the one named below.
    ticks->now = 39;
    board->StartNewGame();
    EXPECT_TRUE(board->BookAllowed());
    EXPECT_EQ(board->OpeningName(), QStringLiteral("Abertura Reti"));
    EXPECT_EQ(board->PieceAt(F3), 'N');
    // PartidaTexto holds one string per full move: White's move, a space, then Black's. Here only
    // White has moved.
    EXPECT_EQ(board->PartidaTexto(), QStringList({"G1F3"}));
    // The book's move is played like a typed one, so the cursor follows it.
    EXPECT_EQ(speaker->Clips(),
              QStringList({"inicio.wav vocepretas.wav",
                           "jogar.wav cb.wav de.wav G1.wav até.wav F3.wav", "cb.wav F3.wav "}));
    // Both engine flags stay off because the book made the move, not the engine.
    EXPECT_FALSE(board->ComputerPlaysWhite());
    EXPECT_FALSE(board->ComputerPlaysBlack());

    // The player answers as the opening goes on, and the book follows it.
    ticks->now = 0;
    // The player's D7D5 completes the first entry, and the book's answer starts a second entry.
    board->PlayMoveText(QStringLiteral("D7D5"));
    EXPECT_EQ(board->PartidaTexto(), QStringList({"G1F3 D7D5", "C2C4"}));
}

TEST_F(ComputerReplyTest, MateLocoAnswersAndMates) {
    // Ticks 0 and 1 choose two different replies to G2G4 within the same opening, E7E6 and E7E5.
    // Both still lead to the queen's mate from D8 to H4.
    for (quint32 tick : {0u, 1u}) {
        board->StartNewGame();
        ticks->now = tick;
        board->PlayMoveText(QStringLiteral("G2G4"));
        const QString reply = tick == 1 ? QStringLiteral("E7E5") : QStringLiteral("E7E6");
        EXPECT_EQ(board->PartidaTexto(), QStringList({"G2G4 " + reply}));
        EXPECT_EQ(board->OpeningName(), QStringLiteral("Mate loco"));

        speaker->Clear();
        board->PlayMoveText(QStringLiteral("F2F3"));
        EXPECT_EQ(board->PartidaTexto().last(), QStringLiteral("F2F3 D8H4"));
        // mid(1) skips the first clip, which says the player's own F2F3, and checks the book's
        // move, the check and the mate in that order.
        EXPECT_EQ(speaker->Clips().mid(1),
                  QStringList({"jogar.wav dp.wav de.wav D8.wav até.wav H4.wav", "check.wav",
                               "mate.wav deitou.wav"}));
    }
}

TEST_F(ComputerReplyTest, AnOpeningMoveNoOpeningKnowsLeavesTheGameToTheEngine) {
    board->StartNewGame();
    // A2A3 matches no opening, so OpeningName stays empty and the engine is asked to play Black.
    board->PlayMoveText(QStringLiteral("A2A3"));
    EXPECT_TRUE(board->ComputerPlaysBlack());
    EXPECT_EQ(board->PartidaTexto(), QStringList({"A2A3"}));
    EXPECT_EQ(board->OpeningName(), QString());

    // The engine's move arrives; from now on no opening matches the record.
    ASSERT_TRUE(board->PerformMove(E7, E5));
    board->PlayMoveText(QStringLiteral("E2E4"));
    EXPECT_TRUE(board->ComputerPlaysBlack());
    EXPECT_EQ(board->PartidaTexto(), QStringList({"A2A3 E7E5", "E2E4"}));
    EXPECT_EQ(board->OpeningName(), QString());
}

TEST_F(ComputerReplyTest, AnOpeningThatRunsOutLeavesTheNextReplyToTheEngine) {
    board->StartNewGame();
    // Auto-play is off while the five moves are typed, so nothing answers between them. The record
    // then runs through the whole Ponziani line.
    board->SetAutoPlay(false);
    for (const char *move : {"E2E4", "E7E5", "G1F3", "B8C6", "C2C3"})
        board->PlayMoveText(QLatin1String(move));
    board->SetAutoPlay(true);
    speaker->Clear();
    // With the line used up, ComputerReply says nothing and only sets the engine flag; the opening
    // name is kept.
    board->ComputerReply();
    EXPECT_TRUE(board->ComputerPlaysBlack());
    EXPECT_EQ(board->OpeningName(), QStringLiteral("Abertura Ponziani"));
    EXPECT_TRUE(speaker->Clips().isEmpty());
}

TEST_F(ComputerReplyTest, WithAutoPlayOffItOnlyStopsTheEngine) {
    board->StartNewGame();
    board->SetAutoPlay(false);
    board->PlayMoveText(QStringLiteral("E2E4"));
    // Both engine flags are set first to show that ComputerReply clears them when auto-play is
    // off.
    board->SetComputerPlaysWhite(true);
    board->SetComputerPlaysBlack(true);
    speaker->Clear();
    board->ComputerReply();
    EXPECT_FALSE(board->ComputerPlaysWhite());
    EXPECT_FALSE(board->ComputerPlaysBlack());
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_EQ(board->PartidaTexto(), QStringList({"E2E4"}));
}

TEST_F(ComputerReplyTest, OnThePlayersTurnOrWithoutTheBookTheBookIsNotUsed) {
    board->StartNewGame();
    // Right after a new game as White it is the player's turn, so ComputerReply neither plays nor
    // asks the engine.
    board->ComputerReply();
    EXPECT_FALSE(board->ComputerPlaysBlack());
    EXPECT_TRUE(board->PartidaTexto().isEmpty());

    // With the book disallowed, even a move the book knows is answered by the engine.
    board->SetBookAllowed(false);
    board->PlayMoveText(QStringLiteral("E2E4"));
    EXPECT_TRUE(board->ComputerPlaysBlack());
    EXPECT_EQ(board->PartidaTexto(), QStringList({"E2E4"}));
}

TEST_F(ComputerReplyTest, ABookMoveTheBoardRefusesIsNotCalledIllegal) {
    // "Defesa Holandesa" answers D2D4 with F2F4, which Black cannot play.
    board->StartNewGame();
    ticks->now = 5;
    speaker->Clear();
    board->PlayMoveText(QStringLiteral("D2D4"));
    EXPECT_EQ(board->OpeningName(), QStringLiteral("Defesa Holandesa"));
    EXPECT_TRUE(board->ComputerPlaysBlack());
    EXPECT_EQ(board->PartidaTexto(), QStringList({"D2D4"}));
    // Only the player's move is said; the refused book move adds no clip and raises no OnNotMove.
    EXPECT_EQ(speaker->Clips(), QStringList({"jogar.wav pb.wav de.wav D2.wav até.wav D4.wav"}));
    EXPECT_EQ(refusals, 0);

    // A set-up position where the chosen first move is impossible.
    board->SetPlayBlack(true);
    // Auto-play is off during StartNewGame, so the computer, now playing White, does not answer
    // before the set-up position replaces the game.
    board->SetAutoPlay(false);
    board->StartNewGame();
    board->SetAutoPlay(true);
    ticks->now = 40; // "Abertura Ponziani": E2E4
    speaker->Clear();
    // With only the two kings on the board, the chosen opening's E2E4 cannot be played. The engine
    // is asked for White, and the only clip is the cursor's square.
    board->StartFromPosition(Placement("4k3/8/8/8/8/8/8/4K3"), true);
    EXPECT_TRUE(board->ComputerPlaysWhite());
    EXPECT_EQ(speaker->Clips(), QStringList({"E7.wav preto.wav  "}));
    EXPECT_EQ(refusals, 0);
}

TEST_F(ComputerReplyTest, ARecordThatDisagreesWithTheBoardLeavesTheReplyToTheEngine) {
    board->StartNewGame();
    board->SetAutoPlay(false);
    board->PlayMoveText(QStringLiteral("E2E4"));
    // The window hands White the move again and the computer the white pieces.
    board->SetWhiteToMove(true);
    board->SetPlayBlack(true);
    board->SetAutoPlay(true);
    board->ComputerReply();
    EXPECT_TRUE(board->ComputerPlaysWhite());
    EXPECT_EQ(board->PartidaTexto(), QStringList({"E2E4"}));
}
