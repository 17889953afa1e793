/*
 * Checks how the board announces and records moves, using a fixture whose fake speaker keeps each
 * clip string it is given and whether it may be cut. A move played with PlayMoveText or MakeMove
 * is said as one protected clip string starting with jogar.wav. The board also keeps its spoken
 * text, its clips without that first word, the game record, the move log and the move times. Other
 * tests cover DescribeMove on its own, check and mate as clips and events, muting, which keeps
 * every record but says nothing, and AddToRecord pairing moves into lines.
 */
#include "boardfixture.h"
#include "moveannouncement.h"
#include "movetext.h"

using AnnouncementTest = BoardTest;

TEST_F(AnnouncementTest, SaysAPawnMoveInEachModeAndRecordsIt) {
    const struct {
        TModeSpeak mode;
        const char16_t *white;
        const char16_t *black;
    } cases[] = {
        {modoalgebrico, u"jogar.wav pb.wav de.wav E2.wav até.wav E4.wav",
         u"jogar.wav pp.wav de.wav E7.wav até.wav E5.wav"},
        {modoalgebricosimplificado, u"jogar.wav pb.wav E4.wav", u"jogar.wav pp.wav E5.wav"},
        {modotradicional, u"jogar.wav peão.wav 4.wav rei.wav", u"jogar.wav peão.wav 4.wav rei.wav"},
    };
    for (const auto &c : cases) {
        // Start sets up the position again on each pass, so every mode replays both moves from the
        // opening.
        board->SetModoSpeak(c.mode);
        Start(StartFen);
        board->PlayMoveText(QStringLiteral("E2E4"));
        ASSERT_EQ(speaker->Clips().size(), 1);
        // The simplified mode keeps only the piece and the target square; the traditional one
        // gives the same clips for white and black.
        EXPECT_EQ(speaker->Clips()[0], QString::fromUtf16(c.white));
        EXPECT_FALSE(speaker->Interruptible(0)) << "announcements are protected";
        EXPECT_EQ(board->OldStringPlay(), QStringLiteral("peão branco de E2.wav até E4.wav"));
        EXPECT_EQ(board->PartidaTexto(), QStringList({"E2E4"}));

        board->PlayMoveText(QStringLiteral("E7E5"));
        EXPECT_EQ(speaker->Last(), QString::fromUtf16(c.black));
        EXPECT_EQ(board->OldStringPlay(), QStringLiteral("peão preto de E7.wav até E5.wav"));
        // "jogar.wav " is ten characters, so mid(10) leaves only the move's own clips.
        EXPECT_EQ(board->LastSpokenMove(), QString::fromUtf16(c.black).mid(10));
        // Black's move completes the line that white's move opened, so the record still has one
        // line.
        EXPECT_EQ(board->PartidaTexto(), QStringList({"E2E4 E7E5"}));
    }
}

TEST_F(AnnouncementTest, SaysACaptureTheSameWayInEveryMode) {
    for (TModeSpeak mode : {modoalgebrico, modoalgebricosimplificado, modotradicional}) {
        board->SetModoSpeak(mode);
        Start("4k3/8/8/p7/8/8/8/R3K3");
        board->PlayMoveText(QStringLiteral("a1a5"));
        // A capture gives the mover, tomou, the taken piece and the target square, with no
        // starting square, whatever the mode.
        EXPECT_EQ(speaker->Last(), QStringLiteral("jogar.wav tb.wav tomou.wav pp.wav A5.wav"));
        EXPECT_EQ(board->OldStringPlay(), QStringLiteral("torre branco tomou peão"));

        Start("4k3/8/8/8/4B3/8/5n2/4K3", false);
        board->PlayMoveText(QStringLiteral("F2E4"));
        EXPECT_EQ(speaker->Last(), QStringLiteral("jogar.wav cp.wav tomou.wav bb.wav E4.wav"));
        EXPECT_EQ(board->OldStringPlay(), QStringLiteral("cavalo preto tomou bispo"));
    }
}

TEST_F(AnnouncementTest, SaysCastlingByTheKingsSquares) {
    const struct {
        bool whiteToMove;
        const char *move;
        const char *clips;
        const char *text;
        const char *record;
    } cases[] = {
        {true, "E1G1", "jogar.wav roque.wav branco.wav", "O-O Branco", "E1G1"},
        {true, "E1C1", "jogar.wav longroque.wav branco.wav", "O--O branco", "E1C1"},
        {false, "E8G8", "jogar.wav roque.wav preto.wav", "O-O preto", "... E8G8"},
        {false, "E8C8", "jogar.wav longroque.wav preto.wav", "O--O preto", "... E8C8"},
    };
    for (const auto &c : cases) {
        // Castling clips do not depend on the mode, so both modes expect the same words.
        for (TModeSpeak mode : {modoalgebrico, modotradicional}) {
            board->SetModoSpeak(mode);
            Start("r3k2r/8/8/8/8/8/8/R3K2R", c.whiteToMove);
            board->PlayMoveText(QLatin1String(c.move));
            EXPECT_EQ(speaker->Last(), QLatin1String(c.clips)) << c.move;
            EXPECT_EQ(board->OldStringPlay(), QLatin1String(c.text)) << c.move;
            // A black move with no white move before it opens its own line with "...".
            EXPECT_EQ(board->PartidaTexto(), QStringList({QLatin1String(c.record)})) << c.move;
        }
    }
}

TEST(MoveAnnouncement, AKingGoingFromE1ToG1IsCastlingWhateverThePosition) {
    // DescribeMove needs no board: an uppercase K going from E1 to G1 is white castling on the
    // squares alone.
    const SpokenMove move = DescribeMove('K', ' ', E1, G1, modoalgebricosimplificado);
    EXPECT_EQ(move.clips, QStringLiteral("roque.wav branco.wav"));
    EXPECT_EQ(move.text, QStringLiteral("O-O Branco"));
    // Only the king's squares count: a rook or a capture is said as usual.
    EXPECT_EQ(DescribeMove('R', ' ', E1, G1, modoalgebricosimplificado).clips,
              QStringLiteral("tb.wav G1.wav"));
    // The lowercase 'n' makes the taken piece a black knight (cp), so the king's move is said as a
    // capture, and even in algebraic mode it has no starting square.
    EXPECT_EQ(DescribeMove('K', 'n', E1, G1, modoalgebrico).clips,
              QStringLiteral("rb.wav tomou.wav cp.wav G1.wav"));
}

TEST(MoveAnnouncement, APieceLetterOutsideTheSixGivesEmptyWords) {
    // An unknown letter gives an empty piece word, leaving only the colour letter: b for
    // uppercase, p for lowercase.
    EXPECT_EQ(DescribeMove('X', ' ', E2, E4, modoalgebricosimplificado).clips,
              QStringLiteral("b.wav E4.wav"));
    EXPECT_EQ(DescribeMove('x', ' ', E2, E4, modoalgebricosimplificado).clips,
              QStringLiteral("p.wav E4.wav"));
}

TEST_F(AnnouncementTest, SaysEnPassantAsAPlainPawnMoveAndAPromotionWithItsNewPiece) {
    Start("4k3/3p4/8/4P3/8/8/8/4K3", false);
    board->PlayMoveText(QStringLiteral("D7D5"));
    // E5D6 right after D7D5 takes en passant, yet it is said as a plain move from E5 to D6, and
    // the pawn on D5 is removed.
    board->PlayMoveText(QStringLiteral("E5D6"));
    EXPECT_EQ(speaker->Last(), QStringLiteral("jogar.wav pb.wav de.wav E5.wav até.wav D6.wav"));
    EXPECT_EQ(board->PieceAt(D5), ' ');

    // The move as a pawn move, then what the pawn became, both protected.
    const struct {
        const char *fen;
        bool whiteToMove;
        const char *play;
        char chosen; // the piece the mover chose; 0: the board's own (the player's last)
        const char16_t *moveClips;
        const char16_t *promotion;
        const char16_t *text;
    } cases[] = {
        {"4k3/P7/8/8/8/8/8/4K3", true, "A7A8", 0, u"jogar.wav pb.wav de.wav A7.wav até.wav A8.wav",
         u"promook.wav db.wav", u"peão branco de A7.wav até A8.wav promovido a dama"},
        {"1n2k3/P7/8/8/8/8/8/4K3", true, "A7B8", 'n', u"jogar.wav pb.wav tomou.wav cp.wav B8.wav",
         u"promook.wav cb.wav", u"peão branco tomou cavalo promovido a cavalo"},
        {"4k3/8/8/8/8/8/p7/4K3", false, "A2A1", 'r',
         u"jogar.wav pp.wav de.wav A2.wav até.wav A1.wav", u"promook.wav tp.wav",
         u"peão preto de A2.wav até A1.wav promovido a torre"},
    };
    for (const auto &c : cases) {
        Start(c.fen, c.whiteToMove);
        const std::optional<MoveSquares> squares = ParseMoveText(QLatin1String(c.play));
        ASSERT_TRUE(squares);
        // The chosen letter is lowercase even for white, yet the new knight comes out as cb, so
        // its colour follows the side that moved.
        ASSERT_TRUE(board->MakeMove(squares->from, squares->to, c.chosen));
        // The move and the promotion are the last two clip strings given; in the capture case the
        // knight taken is named before the knight the pawn became.
        EXPECT_EQ(speaker->Clips().mid(speaker->Clips().size() - 2),
                  QStringList({QString::fromUtf16(c.moveClips), QString::fromUtf16(c.promotion)}));
        EXPECT_FALSE(speaker->LastInterruptible());
        EXPECT_EQ(board->OldStringPlay(), QString::fromUtf16(c.text));
        // The last spoken move joins both clip strings with a space, without the leading
        // "jogar.wav ".
        EXPECT_EQ(board->LastSpokenMove(),
                  QString::fromUtf16(c.moveClips).mid(10) + ' ' + QString::fromUtf16(c.promotion));
    }
}

TEST_F(AnnouncementTest, NamesWhatReallyStoodOnTheSquareAfterTheBoardCompletedAMove) {
    // The promoted queen is taken, not a pawn.
    Start("r3k3/1P6/8/8/8/8/8/4K3");
    // With no piece chosen the pawn becomes a queen, so the rook's capture names db, not a pawn.
    board->PlayMoveText(QStringLiteral("B7B8"));
    board->PlayMoveText(QStringLiteral("A8B8"));
    EXPECT_EQ(speaker->Last(), QStringLiteral("jogar.wav tp.wav tomou.wav db.wav B8.wav"));

    // The rook has left h1 while castling, so the bishop arriving there takes nothing.
    Start("4k3/8/8/3b4/8/8/8/4K2R");
    // E1G1 castles and moves the rook off H1, so H1 is empty when the bishop arrives.
    board->PlayMoveText(QStringLiteral("E1G1"));
    board->PlayMoveText(QStringLiteral("D5H1"));
    EXPECT_EQ(speaker->Last(), QStringLiteral("jogar.wav bp.wav de.wav D5.wav até.wav H1.wav"));

    // The pawn taken en passant is gone; the queen arriving on its square takes nothing.
    Start("4k3/3p4/8/q3P3/8/8/8/7K", false);
    board->PlayMoveText(QStringLiteral("D7D5"));
    board->PlayMoveText(QStringLiteral("E5D6"));
    // A5D5 lands where the pawn taken en passant stood, so it is said as a plain move.
    board->PlayMoveText(QStringLiteral("A5D5"));
    EXPECT_EQ(speaker->Last(), QStringLiteral("jogar.wav dp.wav de.wav A5.wav até.wav D5.wav"));
}

TEST_F(AnnouncementTest, FollowsAMoveWithCheckAndMate) {
    WatchCheckAndMate();
    // With WatchCheckAndMate the check clip follows the move as a second, protected string.
    Start("4k3/8/8/8/8/8/8/R3K3");
    board->PlayMoveText(QStringLiteral("A1A8"));
    ASSERT_EQ(speaker->Clips().size(), 2);
    EXPECT_EQ(speaker->Clips()[1], QStringLiteral("check.wav"));
    EXPECT_FALSE(speaker->Interruptible(1));

    Start("k7/8/1K6/8/8/8/8/7R");
    board->PlayMoveText(QStringLiteral("H1H8"));
    // Mate adds a third string after the check string, and unlike the check it may be cut.
    EXPECT_EQ(speaker->Clips(), QStringList({"jogar.wav tb.wav de.wav H1.wav até.wav H8.wav",
                                             "check.wav", "mate.wav deitou.wav"}));
    EXPECT_TRUE(speaker->Interruptible(2));
}

TEST_F(AnnouncementTest, RaisesCheckAndMateEventsAroundItsWords) {
    std::vector<QString> order;
    board->OnCheck = [&](TChessBrd *, Square, Square) { order.push_back("OnCheck"); };
    board->OnMate = [&](TChessBrd *, Square, Square) { order.push_back("OnMate"); };
    Start("k7/8/1K6/8/8/8/8/7R");
    board->PlayMoveText(QStringLiteral("H1H8"));
    // Check is raised before mate, and the clips after the move come in that same order.
    EXPECT_EQ(order, (std::vector<QString>{"OnCheck", "OnMate"}));
    EXPECT_EQ(speaker->Clips().mid(1), QStringList({"check.wav", "mate.wav deitou.wav"}));
}

TEST_F(AnnouncementTest, KeepsTheRecordsWhileMuted) {
    WatchCheckAndMate();
    // Muting is set through TChess, not through this board.
    TChess::SetSpeechMuted(true);
    Start("k7/8/1K6/8/8/8/8/7R");
    board->PlayMoveText(QStringLiteral("H1H8"));
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_EQ(board->OldStringPlay(), QStringLiteral("torre branco de H1.wav até H8.wav"));
    EXPECT_EQ(board->LastSpokenMove(), QStringLiteral("tb.wav de.wav H1.wav até.wav H8.wav"));
    EXPECT_EQ(board->PartidaTexto(), QStringList({"H1H8"}));
    // The count of 3 is the two header entries plus H1H8.
    EXPECT_EQ(board->MoveLog().size(), 3); // the two header entries and the move
    EXPECT_EQ(board->MoveTimes().size(), 1);
    // Repeating the move says nothing while muted either.
    board->RepeatLastMove();
    EXPECT_TRUE(speaker->Clips().isEmpty());
}

TEST_F(AnnouncementTest, RecordsEachMoveWithItsPositionSquaresAndTime) {
    Start(StartFen);
    std::vector<QString> seen;
    board->OnOkMove = [&](TChessBrd *, Square from, Square to) {
        seen.push_back(QString::number(from) + "-" + QString::number(to) + " after \"" +
                       board->OldStringPlay() + "\"");
    };
    ticks->now = 3500;
    board->PlayMoveText(QStringLiteral("E2E4"));
    ticks->now = 3600;
    board->PlayMoveText(QStringLiteral("E7E5"));
    // Squares are numbered from 1 at A8 along each rank: E2 is 6 × 8 + 5 = 53 and E4 is 4 × 8 + 5
    // = 37.
    EXPECT_EQ(seen, (std::vector<QString>{"53-37 after \"\"",
                                          "13-29 after \"peão branco de E2.wav até E4.wav\""}));
    // Each time is the tick of the move less the tick its turn began: 3600 − 3500 = 100, and 3500
    // − 2500 puts the first start at tick 1000.
    EXPECT_EQ(board->MoveTimes(), QList<qint64>({2500, 100}));
    EXPECT_EQ(board->MoveStartTick(), 3600u);
    // A move entry holds the 64 squares from A8, rank by rank, after the move (the pawn now on
    // E4), then the from square, the to square and the move text, separated by tabs.
    ASSERT_EQ(board->MoveLog().size(), 4); // the two header entries, then the moves
    EXPECT_EQ(
        board->MoveLog()[2],
        (MoveLogEntry{WhiteMoveTag, QStringLiteral("rnbqkbnrpppppppp                    P  "
                                                   "         PPPP PPPRNBQKBNR\t53\t37\tE2E4")}));
    EXPECT_EQ(board->MoveLog()[3].tag, BlackMoveTag);
    EXPECT_EQ(MoveTextOf(board->MoveLog()[3]), QStringLiteral("E7E5"));
    EXPECT_EQ(board->PrevPosition(), board->Position());

    board->RepeatLastMove();
    // Repeating gives the last move again with jogar.wav, and this time the clip may be cut.
    EXPECT_EQ(speaker->Last(), QStringLiteral("jogar.wav pp.wav de.wav E7.wav até.wav E5.wav"));
    EXPECT_TRUE(speaker->LastInterruptible());
}

TEST_F(AnnouncementTest, KeepsEveryMoveWhenBlackMovesFirst) {
    Start(StartFen, false);
    for (const char *move : {"E7E5", "D2D4", "D7D5", "G1F3"})
        board->PlayMoveText(QLatin1String(move));
    // Black's first move opens "... E7E5"; each later white move starts a line that black's reply
    // completes.
    EXPECT_EQ(board->PartidaTexto(), QStringList({"... E7E5", "D2D4 D7D5", "G1F3"}));
}

TEST(MoveRecords, OpensANewLineWhenBlacksMoveHasNoWhiteMoveToComplete) {
    QStringList record;
    AddToRecord(record, true, "E2E4");
    AddToRecord(record, false, "E7E5");
    AddToRecord(record, false, "D7D5");
    AddToRecord(record, true, "G1F3");
    // A black move completes the last line only while it holds a lone white move; D7D5 finds "E2E4
    // E7E5" full and opens "... D7D5".
    EXPECT_EQ(record, QStringList({"E2E4 E7E5", "... D7D5", "G1F3"}));
}
