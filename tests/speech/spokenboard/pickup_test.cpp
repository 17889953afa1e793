/*
 * Tests how the spoken board picks up, drops and refuses pieces, and how it plays moves and moves
 * the cursor from typed text. Each test starts from the fixture's board at StartFen, with a
 * counter hooked to OnNotMove. It then drives the board with KeyDown, PickOrDrop, PlayMoveText or
 * GoToSquare and checks the picked square, the position and the clips the fake speaker recorded.
 * Calling speaker->Clear() just before the step under test keeps earlier announcements out of the
 * comparison.
 */
#include "boardfixture.h"

class PickUpTest : public BoardTest {
protected:
    PickUpTest() {
        // Each call the board makes to OnNotMove adds one refusal, whatever words go with it, so
        // tests can count refused moves even while speech is muted.
        board->OnNotMove = [this](TChessBrd *) { ++refusals; };
        Start(StartFen);
    }

    int refusals = 0;
};

TEST_F(PickUpTest, PicksUpAndDropsAPieceWithTheSpaceBar) {
    CursorTo(E2);
    speaker->Clear();
    // Space with no modifier picks up the piece under the cursor; the announcement is the
    // picked-up clip, then the piece's clip, then its square.
    board->KeyDown(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(board->PickedSquare(), E2);
    EXPECT_EQ(speaker->Clips(), QStringList({"vocepegou.wav pb.wav E2.wav "}));
    EXPECT_TRUE(speaker->LastInterruptible());

    // Each Up moves the cursor one rank, so two presses take it from E2 to E4.
    board->KeyDown(Qt::Key_Up, Qt::NoModifier);
    board->KeyDown(Qt::Key_Up, Qt::NoModifier);
    speaker->Clear();
    // A second Space drops on the cursor square; the legal E2 to E4 is played and announced as one
    // clip string naming piece, from and to.
    board->KeyDown(Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(board->PickedSquare(), None);
    EXPECT_EQ(board->PieceAt(E4), 'P');
    EXPECT_EQ(speaker->Clips(), QStringList({"jogar.wav pb.wav de.wav E2.wav até.wav E4.wav"}));
    // A legal drop never reaches OnNotMove.
    EXPECT_EQ(refusals, 0);
}

TEST_F(PickUpTest, RefusesThePiecesOfTheOtherSide) {
    const struct {
        bool playBlack;
        Square square;
        const char *refusal;
    } cases[] = {
        {false, E7, "naojogar.wav vocebrancas.wav"},
        {true, E2, "naojogar.wav vocepretas.wav"},
        {true, E4, "naojogar.wav vocepretas.wav"},
    };
    for (const auto &c : cases) {
        board->SetPlayBlack(c.playBlack);
        CursorTo(c.square);
        speaker->Clear();
        board->PickOrDrop();
        EXPECT_EQ(board->PickedSquare(), None);
        EXPECT_EQ(speaker->Clips(), QStringList({QLatin1String(c.refusal)}));
        EXPECT_TRUE(speaker->LastInterruptible());
    }
    // Muted, the refusal on E4 adds no clip, so the one clip left from the last case is all there
    // is.
    TChess::SetSpeechMuted(true);
    board->PickOrDrop();
    EXPECT_EQ(speaker->Clips().size(), 1);

    // Once unmuted, Black may pick its own pawn on E7.
    TChess::SetSpeechMuted(false);
    board->SetPlayBlack(true);
    CursorTo(E7);
    board->PickOrDrop();
    EXPECT_EQ(board->PickedSquare(), E7);
}

TEST_F(PickUpTest, AnEmptySquareTakenByWhiteLeadsToTheIllegalMoveAnswer) {
    CursorTo(E4);
    // White may pick up an empty square; dropping it on E5 then counts as an illegal move.
    board->PickOrDrop();
    EXPECT_EQ(board->PickedSquare(), E4);
    CursorTo(E5);
    speaker->Clear();
    const std::string before = board->Position();
    board->PickOrDrop();
    EXPECT_EQ(speaker->Clips(), QStringList({"naojogar.wav jogadailegal.wav"}));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(board->PickedSquare(), None);
    // The refused drop releases the pick and leaves the position as it was.
    EXPECT_EQ(board->Position(), before);

    TChess::SetSpeechMuted(true);
    // Muted, E2 to E5 is still refused and counted, but no clip joins the one already recorded.
    CursorTo(E2);
    board->PickOrDrop();
    CursorTo(E5);
    board->PickOrDrop();
    EXPECT_EQ(refusals, 2) << "refusals are reported also when muted";
    EXPECT_EQ(speaker->Clips().size(), 1);
}

TEST_F(PickUpTest, ShiftSpaceLetsGo) {
    CursorTo(G1);
    board->PickOrDrop();
    speaker->Clear();
    // Shift+Space releases the piece without moving it and speaks two clips: the let-go clip, then
    // piece and square.
    board->KeyDown(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(board->PickedSquare(), None);
    EXPECT_EQ(speaker->Clips(), QStringList({"vocesoltou.wav", "cb.wav G1.wav "}));
}

TEST_F(PickUpTest, AMoveTypedAsTextIsPlayedWhateverTheBlanks) {
    // Blanks, tabs and line ends around and between the squares are dropped, lower case is
    // accepted, and the cursor follows the move to its target.
    board->PlayMoveText(QStringLiteral(" e2 \t e4\r\n"));
    EXPECT_EQ(board->PieceAt(E4), 'P');
    EXPECT_EQ(board->RealPosition(), E4);
    // Either side may be played this way, so the window can replay a whole game.
    board->PlayMoveText(QStringLiteral("E7E5"));
    EXPECT_EQ(board->PieceAt(E5), 'p');
    // The game text holds both moves in upper case, joined by one blank, in a single string.
    EXPECT_EQ(board->PartidaTexto(), QStringList({"E2E4 E7E5"}));
}

TEST_F(PickUpTest, IgnoresTextsThatAreNoMoveAndKeepsThePickUp) {
    CursorTo(G1);
    board->PickOrDrop();
    speaker->Clear();
    // Each text fails for its own reason: wrong length, a rank or file off the board, a non-ASCII
    // letter, full-width characters, great length or NUL characters. None may play a move, move
    // the cursor, speak or drop the pick on G1.
    const QString texts[] = {
        QString(),
        QStringLiteral("E2"),
        QStringLiteral("E2E"),
        QStringLiteral("E2E4E5"),
        QStringLiteral("E9E4"),
        QStringLiteral("E0E4"),
        QStringLiteral("I2I4"),
        QStringLiteral("!1A5"),
        QStringLiteral("E2EX"),
        QStringLiteral("E2\u00c94"),
        QStringLiteral("\uff25\uff12\uff25\uff14"),
        QString(10000, QLatin1Char('E')),
        QString(3, QChar(0)) + QStringLiteral("E2E"),
    };
    for (const QString &text : texts)
        board->PlayMoveText(text);
    EXPECT_EQ(board->PickedSquare(), G1);
    EXPECT_EQ(board->RealPosition(), G1);
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_EQ(board->Position(), Placement(StartFen));
}

TEST_F(PickUpTest, AnIllegalMoveTypedAsTextIsRefused) {
    // A well-formed but illegal text gets the same answer as an illegal drop and reaches OnNotMove
    // too.
    board->PlayMoveText(QStringLiteral("E2E5"));
    EXPECT_EQ(speaker->Clips(), QStringList({"naojogar.wav jogadailegal.wav"}));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(board->PickedSquare(), None);
}

TEST_F(PickUpTest, GoesToASquareTypedAsText) {
    RecordingPointer pointer;
    board->SetSquarePointer(&pointer);
    // Both cases of the file letter are accepted; the cursor moves, the square and its colour are
    // spoken, and the pointer is told the square exactly once.
    for (const char *text : {"d5", "D5"}) {
        CursorTo(E2);
        pointer.squares.clear();
        speaker->Clear();
        board->GoToSquare(QLatin1String(text));
        EXPECT_EQ(board->RealPosition(), D5);
        EXPECT_EQ(speaker->Clips(), QStringList({"D5.wav branco.wav  "}));
        EXPECT_EQ(pointer.squares, std::vector<Square>({D5}));
    }
    speaker->Clear();
    // Unlike PlayMoveText, GoToSquare refuses blanks around the name; every text here leaves the
    // cursor on D5 and says nothing.
    for (const char *text : {"d9", "d0", "d", "", " d5", "d5 ", "i5", "!1", "D55"})
        board->GoToSquare(QLatin1String(text));
    EXPECT_EQ(board->RealPosition(), D5);
    EXPECT_TRUE(speaker->Clips().isEmpty());
}

TEST_F(PickUpTest, AfterThePlayersMoveTheComputerAnswers) {
    // With autoplay on, the player's move hands Black to the computer.
    board->SetAutoPlay(true);
    board->PlayMoveText(QStringLiteral("E2E4"));
    EXPECT_TRUE(board->ComputerPlaysBlack()) << "no book in this game: the engine answers";
    EXPECT_FALSE(board->ComputerPlaysWhite());
}
