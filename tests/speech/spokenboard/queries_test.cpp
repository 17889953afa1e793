/*
 * Tests the board's spoken queries: Shift with an arrow lists pieces along a line, Enter says what
 * the piece under the cursor reaches, and Ctrl+Enter says what reaches the cursor. Further keys
 * and calls speak the cursor square, the position and the opening. SeenFrom, which gives the
 * reached squares in order, is tested directly. The queries checked here leave the cursor and the
 * position where they were.
 */
#include "boardfixture.h"
#include "squarequeries.h"

using QueriesTest = BoardTest;

TEST_F(QueriesTest, ListsThePiecesOnALineNearestFirst) {
    Start(StartFen);
    const struct {
        int key;
        const char *clips;
    } cases[] = {
        {Qt::Key_Up, "pp.wav E7.wav  rp.wav E8.wav  "},
        {Qt::Key_Down, "rb.wav E1.wav  "},
        {Qt::Key_Left, "pb.wav D2.wav  pb.wav C2.wav  pb.wav B2.wav  pb.wav A2.wav  "},
        {Qt::Key_End, "db.wav D1.wav  "},
        {Qt::Key_PageDown, "bb.wav F1.wav  "},
    };
    for (const auto &c : cases) {
        CursorTo(E2);
        speaker->Clear();
        EXPECT_TRUE(board->KeyDown(c.key, Qt::ShiftModifier));
        EXPECT_EQ(speaker->Clips(), QStringList({QLatin1String(c.clips)})) << c.key;
        EXPECT_TRUE(speaker->LastInterruptible());
        EXPECT_EQ(board->RealPosition(), E2);
    }
    // Nothing on the line: nothing is said.
    for (int key : {Qt::Key_Home, Qt::Key_PageUp}) {
        speaker->Clear();
        board->KeyDown(key, Qt::ShiftModifier);
        EXPECT_TRUE(speaker->Clips().isEmpty()) << key;
    }
}

TEST_F(QueriesTest, EnterSaysWhatThePieceUnderTheCursorReachesOrThatItReachesNothing) {
    const struct {
        const char *fen;
        Square cursor;
        const char *clips; ///< what it reaches; empty: the words below instead
        const char *words;
    } cases[] = {
        // A pawn reaches only its forward diagonals.
        {"4k3/8/7n/1p6/P7/8/8/4K3", A4, "pp.wav B5.wav ", nullptr},
        // A rook stops at the first piece each way, own pieces included.
        {"4k3/8/8/8/8/8/P7/R3n1K1", A1, "pb.wav A2.wav  cp.wav E1.wav ", nullptr},
        {"4k3/8/8/8/8/8/8/4K3", E4, "", "E4 vazia: nenhuma peça nesta casa"},
        // A king reaches the pieces next to it.
        {"4k3/8/8/8/8/8/3P4/4K3", E1, "pb.wav D2.wav ", nullptr},
        {"4k3/8/8/8/8/8/8/4K3", E1, "", "rei branco em E1 não alcança nenhuma peça"},
        {"4k3/8/8/8/8/8/8/1N2K3", B1, "", "cavalo branco em B1 não alcança nenhuma peça"},
    };
    // Start runs for each case, so every case begins from its own placement.
    for (const auto &c : cases) {
        Start(c.fen);
        CursorTo(c.cursor);
        speaker->Clear();
        EXPECT_TRUE(board->KeyDown(Qt::Key_Return, Qt::NoModifier));
        // SeenFromCursor gives the clips of what is reached, empty when nothing is.
        EXPECT_EQ(board->SeenFromCursor(), QLatin1String(c.clips));
        if (!c.words) {
            EXPECT_EQ(speaker->Clips(), QStringList({QLatin1String(c.clips)})) << c.fen;
            EXPECT_TRUE(speaker->LastInterruptible());
            continue;
        }
        // When nothing is reached, a sentence goes to the speaker as text and no clip is played.
        EXPECT_TRUE(speaker->Clips().isEmpty()) << c.fen;
        EXPECT_EQ(speaker->Texts(), QStringList({QString::fromUtf8(c.words)})) << c.fen;
    }
    speaker->Clear();
    TChess::SetSpeechMuted(true);
    // Muted, Enter says nothing, neither clip nor text.
    board->KeyDown(Qt::Key_Enter, Qt::NoModifier);
    EXPECT_TRUE(speaker->Clips().isEmpty());
    EXPECT_TRUE(speaker->Texts().isEmpty());
}

TEST(SquareQueries, EachPieceReachesItsSquaresInItsOwnOrder) {
    const struct {
        const char *fen;
        Square from;
        std::vector<Square> seen;
    } cases[] = {
        {"8/8/8/2n1n3/3p4/2N1N3/8/8", D4, {E3, C3}},
        {"8/8/8/2n1n3/3P4/2N1N3/8/8", D4, {C5, E5}},
        {"8/8/8/8/8/8/8/P6p", A1, {}},
        // Jumps that would wrap round the board's side are not made.
        {"8/7p/1p4p1/2p5/N5p1/2p4p/1p6/8", A4, {B6, B2, C3, C5}},
        {"8/8/2p1p3/1p3p2/3N4/1p3p2/2p1p3/8", D4, {C6, E6, B5, B3, C2, E2, F3, F5}},
        {"N7/8/8/8/8/8/8/8", A8, {}},
        {"1r6/8/3n4/8/1R5q/8/8/1R6", B4, {B8, B1, H4}},
        {"1r6/8/3n4/8/1Q5q/8/8/1R6", B4, {B8, D6, B1, H4}},
        {"8/8/3b4/8/1B6/8/8/4K3", B4, {D6, E1}},
        {"Q6k/8/8/8/8/8/8/K6R", A8, {A1, H1, H8}},
        {"8/8/8/3q4/8/8/8/8", D5, {}},
        {"8/8/8/2nPp3/3k4/8/8/8", D4, {D5, C5, E5}},
    };
    // SeenFrom takes a placement and a square and returns a QList, turned into a vector for
    // comparison.
    for (const auto &c : cases) {
        const QList<Square> seen = SeenFrom(Placement(c.fen), c.from);
        EXPECT_EQ(std::vector<Square>(seen.begin(), seen.end()), c.seen) << c.fen;
    }
}

TEST_F(QueriesTest, CtrlEnterSaysWhichPiecesReachTheCursor) {
    RecordingPointer pointer;
    board->SetSquarePointer(&pointer);
    int moves = 0;
    board->OnMoveRealPos = [&](TChessBrd *) { ++moves; };

    Start("4k3/1b6/8/8/8/3K4/5N2/8");
    CursorTo(E4);
    speaker->Clear();
    pointer.squares.clear();
    moves = 0;
    const std::string before = board->Position();
    // Pieces reaching the empty E4 are the black bishop along B7 to D5, the king next to it on D3
    // and the knight's jump from F2; each is said as piece, colour and square.
    EXPECT_TRUE(board->KeyDown(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(speaker->Clips(), QStringList({"bispo.wav preto.wav B7.wav rei.wav branco.wav "
                                             "D3.wav cavalo.wav branco.wav F2.wav "}));
    EXPECT_TRUE(speaker->LastInterruptible());
    EXPECT_EQ(board->Position(), before);
    EXPECT_EQ(board->RealPosition(), E4);
    // The query fires OnMoveRealPos once and tells the pointer E4 once, though the cursor stays
    // put.
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(pointer.squares, std::vector<Square>({E4}));

    // An occupied target: lines stop at it, and pieces of both colours are named.
    Start("4k3/8/8/8/r3P2R/8/8/4K3");
    // Both rooks reach E4 along rank 4 and are named, though E4 holds a white pawn.
    CursorTo(E4);
    speaker->Clear();
    board->SeeingCursor();
    EXPECT_EQ(speaker->Last(), QStringLiteral("tp.wav A4.wav tb.wav H4.wav "));
    TChess::SetSpeechMuted(true);
    // Muted, the query adds no clip and does not turn speech back on.
    board->SeeingCursor();
    EXPECT_EQ(speaker->Clips().size(), 1);
    EXPECT_TRUE(TChess::SpeechMuted());
}

TEST_F(QueriesTest, SpeaksPiecesOfOneColourEvenWhenMuted) {
    Start("r3k3/8/8/8/8/8/8/4K2R");
    TChess::SetSpeechMuted(true);
    // SpeakPieces speaks even while muted: false gives Black's pieces, true White's, each clip a
    // piece and square followed by two blanks.
    board->SpeakPieces(false);
    board->SpeakPieces(true);
    EXPECT_EQ(speaker->Clips(),
              QStringList({"tp.wav A8.wav  rp.wav E8.wav  ", "rb.wav E1.wav  tb.wav H1.wav  "}));
    EXPECT_TRUE(speaker->Interruptible(0));
    EXPECT_TRUE(TChess::SpeechMuted());
}

TEST_F(QueriesTest, SaysTheCursorSquareItsColourThePositionAndTheOpening) {
    Start(StartFen);
    CursorTo(E2);
    speaker->Clear();
    board->SpeakCursorSquare();
    CursorTo(D2);
    // Turning square speaking off does not silence an explicit SpeakCursorSquare: D2 and its
    // colour are still said.
    board->SetSpeakSqquare(false);
    board->SpeakCursorSquare();
    EXPECT_EQ(speaker->Clips(), QStringList({"E2.wav branco.wav", "D2.wav preto.wav"}));

    // A speaks the whole position as text; SpeakOpeningName adds the opening sentence, here that
    // no move has been played.
    board->KeyDown(Qt::Key_A, Qt::NoModifier);
    board->SpeakOpeningName();
    EXPECT_EQ(speaker->Texts(),
              QStringList({"Vez das brancas. Brancas: rei E1, dama D1, torres A1 e H1, bispos C1 "
                           "e F1, cavalos B1 e G1, peões A2, B2, C2, D2, E2, F2, G2 e H2; Pretas: "
                           "rei E8, dama D8, torres A8 e H8, bispos C8 e F8, cavalos B8 e G8, "
                           "peões A7, B7, C7, D7, E7, F7, G7 e H7.",
                           "Nenhum lance jogado: a abertura ainda não começou"}));
}
