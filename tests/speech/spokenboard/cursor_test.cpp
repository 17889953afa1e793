/*
 * Tests cursor movement on the spoken board: arrow and jump keys through KeyDown, finding pieces
 * with letter keys or FindPiece, describing squares, and the range check in SetRealPosition. The
 * fixture attaches a RecordingPointer and counts OnMoveRealPos. It then starts from the opening
 * position and clears both, so each test sees only its own moves. Each move checks the new square
 * and the clip said, with the edge clip in front when the cursor cannot move. It also checks that
 * the speech can be interrupted, and that the pointer and the handler fire only when the cursor
 * really moved.
 */
#include "boardfixture.h"

class CursorTest : public BoardTest {
protected:
    CursorTest() {
        // The board is handed a pointer to the fixture's RecordingPointer, which lives in the
        // fixture for the whole test.
        board->SetSquarePointer(&pointer);
        board->OnMoveRealPos = [this](TChessBrd *) { ++moves; };
        Start(StartFen);
        // Start moves the cursor, so the pointer record and the counter are cleared after it.
        pointer.squares.clear();
        moves = 0;
    }

    RecordingPointer pointer;
    int moves = 0;
};

TEST_F(CursorTest, StepsAndJumpsFollowTheKeyTableAndStopAtTheEdge) {
    // With Control, Home, End, PageUp and PageDown step one square diagonally: from E4 to D5, D3,
    // F5 and F3. Without Control they jump to the end of the rank or file: from E4 to A4, H4, E8
    // and E1. The keypad modifier does not change an arrow.
    const struct {
        Square from;
        int key;
        Qt::KeyboardModifiers modifiers;
        Square to;
        bool edge;
    } cases[] = {
        {E4, Qt::Key_Left, Qt::NoModifier, D4, false},
        {E4, Qt::Key_Right, Qt::NoModifier, F4, false},
        {E4, Qt::Key_Up, Qt::NoModifier, E5, false},
        {E4, Qt::Key_Down, Qt::NoModifier, E3, false},
        {E4, Qt::Key_Home, Qt::ControlModifier, D5, false},
        {E4, Qt::Key_End, Qt::ControlModifier, D3, false},
        {E4, Qt::Key_PageUp, Qt::ControlModifier, F5, false},
        {E4, Qt::Key_PageDown, Qt::ControlModifier, F3, false},
        {E4, Qt::Key_Home, Qt::NoModifier, A4, false},
        {E4, Qt::Key_End, Qt::NoModifier, H4, false},
        {E4, Qt::Key_PageUp, Qt::NoModifier, E8, false},
        {E4, Qt::Key_PageDown, Qt::NoModifier, E1, false},
        // The jumps set the cursor even when it is already there, so the square is said.
        {A8, Qt::Key_Home, Qt::NoModifier, A8, false},
        {H1, Qt::Key_PageDown, Qt::NoModifier, H1, false},
        {E4, Qt::Key_Left, Qt::KeypadModifier, D4, false},
        {H4, Qt::Key_Right, Qt::NoModifier, H4, true},
        {A4, Qt::Key_Left, Qt::NoModifier, A4, true},
        {E8, Qt::Key_Up, Qt::NoModifier, E8, true},
        {E1, Qt::Key_Down, Qt::NoModifier, E1, true},
        {A4, Qt::Key_Home, Qt::ControlModifier, A4, true},
        {E8, Qt::Key_Home, Qt::ControlModifier, E8, true},
        {H4, Qt::Key_PageUp, Qt::ControlModifier, H4, true},
        {E8, Qt::Key_PageUp, Qt::ControlModifier, E8, true},
        {A4, Qt::Key_End, Qt::ControlModifier, A4, true},
        {E1, Qt::Key_End, Qt::ControlModifier, E1, true},
        {H4, Qt::Key_PageDown, Qt::ControlModifier, H4, true},
        {E1, Qt::Key_PageDown, Qt::ControlModifier, E1, true},
    };
    for (const auto &c : cases) {
        // CursorTo places the cursor silently; the speaker, the pointer and the counter are then
        // reset, so each case's results stand alone.
        CursorTo(c.from);
        speaker->Clear();
        pointer.squares.clear();
        moves = 0;
        EXPECT_TRUE(board->KeyDown(c.key, c.modifiers));
        EXPECT_EQ(board->RealPosition(), c.to) << int(c.from) << " key " << c.key;
        const QString edge = c.edge ? QStringLiteral("finaltabuleiro.wav ") : QString();
        EXPECT_EQ(speaker->Clips(), QStringList({edge + board->DescribeSquare(c.to)}));
        // Cursor speech is expected to be interruptible, so the next key can cut it short.
        EXPECT_TRUE(speaker->Interruptible(0));
        // At the edge the cursor stays where it is, so neither OnMoveRealPos nor the pointer is
        // called.
        EXPECT_EQ(moves, c.edge ? 0 : 1);
        EXPECT_EQ(pointer.squares, c.edge ? std::vector<Square>() : std::vector<Square>({c.to}));
    }
    CursorTo(H4);
    speaker->Clear();
    // CursorRight called directly gives the same result as the Right key: from H4, the edge clip
    // followed by the description of H4.
    board->CursorRight();
    EXPECT_EQ(speaker->Last(), QStringLiteral("finaltabuleiro.wav H4.wav preto.wav  "));
}

TEST_F(CursorTest, IgnoresOtherKeysAndModifierCombinations) {
    CursorTo(E4);
    speaker->Clear();
    // Each pair below is a key with no cursor role, or a key with a modifier it is not assigned,
    // such as Control+T, plain S or Shift+L. KeyDown must return false and leave the cursor and
    // speech untouched.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {Qt::Key_Left, Qt::AltModifier},
        {Qt::Key_Left, Qt::ControlModifier},
        {Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_Space, Qt::ControlModifier},
        {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_T, Qt::ControlModifier},
        {Qt::Key_A, Qt::ShiftModifier},
        {Qt::Key_S, Qt::NoModifier},
        {Qt::Key_L, Qt::ShiftModifier},
        {Qt::Key_F1, Qt::NoModifier},
        {Qt::Key_X, Qt::NoModifier},
        {0, Qt::NoModifier},
        {-1, Qt::MetaModifier},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(board->KeyDown(c.key, c.modifiers)) << c.key;
    EXPECT_EQ(board->RealPosition(), E4);
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_TRUE(speaker->Texts().empty());
}

TEST_F(CursorTest, DescribesSquaresWithOrWithoutTheirColour) {
    // An occupied square is said as the piece's clip followed by the square. An empty square is
    // said as the square followed by its colour clip.
    EXPECT_EQ(board->DescribeSquare(A1), QStringLiteral("tb.wav A1.wav "));
    EXPECT_EQ(board->DescribeSquare(E8), QStringLiteral("rp.wav E8.wav "));
    EXPECT_EQ(board->DescribeSquare(E4), QStringLiteral("E4.wav branco.wav  "));
    EXPECT_EQ(board->DescribeSquare(D4), QStringLiteral("D4.wav preto.wav  "));
    // With SetSpeakSqquare(false), empty squares lose their colour clip; occupied squares are said
    // as before.
    board->SetSpeakSqquare(false);
    EXPECT_EQ(board->DescribeSquare(E4), QStringLiteral("E4.wav  "));
    EXPECT_EQ(board->DescribeSquare(A1), QStringLiteral("tb.wav A1.wav "));
}

TEST_F(CursorTest, SetRealPositionIgnoresSquaresOffTheBoard) {
    CursorTo(E4);
    speaker->Clear();
    moves = 0;
    // SetRealPosition ignores each of 0, 65, -1 and 1000: the cursor stays on E4, nothing is said
    // and no handler runs.
    for (int n : {0, 65, -1, 1000})
        board->SetRealPosition(n);
    EXPECT_EQ(board->RealPosition(), E4);
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_EQ(moves, 0);
}

TEST_F(CursorTest, FindsPiecesInTurnWrappingAtTheEnd) {
    // Plain T finds White's rooks in turn, A1 then H1, and then wraps back to A1.
    CursorTo(E2);
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
        board->KeyDown(Qt::Key_T, Qt::NoModifier);
        visited.push_back(board->RealPosition());
    }
    EXPECT_EQ(visited, std::vector<int>({A1, H1, A1}));
    EXPECT_EQ(speaker->Last(), QStringLiteral("tb.wav A1.wav "));

    // Shift picks Black's pieces and no modifier picks White's. The letters are T for rook, R for
    // king, D for queen, C for knight, B for bishop and P for pawn.
    board->KeyDown(Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(board->RealPosition(), A8);
    board->KeyDown(Qt::Key_R, Qt::NoModifier);
    EXPECT_EQ(board->RealPosition(), E1);
    board->KeyDown(Qt::Key_D, Qt::ShiftModifier);
    EXPECT_EQ(board->RealPosition(), D8);
    board->KeyDown(Qt::Key_C, Qt::NoModifier);
    EXPECT_EQ(board->RealPosition(), B1);
    board->KeyDown(Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(board->RealPosition(), C8);
    board->KeyDown(Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(board->RealPosition(), A7);

    // The only one of its kind: the cursor is already there, and is said again.
    CursorTo(E1);
    speaker->Clear();
    // FindPiece takes the piece letter itself, 'K' for the white king, rather than a key.
    board->FindPiece('K');
    EXPECT_EQ(board->RealPosition(), E1);
    EXPECT_EQ(speaker->Last(), QStringLiteral("rb.wav E1.wav "));
}

TEST_F(CursorTest, FindingAPieceThatIsNotThereDoesNothing) {
    Start("4k3/8/8/8/8/8/8/4K3");
    CursorTo(E4);
    moves = 0;
    // With only the kings on the board, plain D finds no white queen and 'x' names no piece.
    // Neither call moves the cursor, speaks or raises OnMoveRealPos.
    board->KeyDown(Qt::Key_D, Qt::NoModifier);
    board->FindPiece('x');
    EXPECT_EQ(board->RealPosition(), E4);
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_EQ(moves, 0);
}
