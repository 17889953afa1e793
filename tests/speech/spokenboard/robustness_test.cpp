// Inputs in any order and of any content: the board must neither crash nor end up in a state
// it could not describe. Seeds are fixed, so every run sees the same inputs.

#include "boardfixture.h"
#include "movelogfile.h"
#include "positiontext.h"
#include "spokenwords.h"

#include <random>

TEST(MoveLogFileRobustness, DamagedFilesAreReadOrRefusedButNeverOverrun) {
    // The log holds two header entries and one move for each side, each move carrying the position
    // and its from and to squares.
    const QList<MoveLogEntry> entries = {
        {HeaderTag, QStringLiteral("12/12/2026 10:00:00")},
        {HeaderTag, QStringLiteral("1")},
        {WhiteMoveTag, QString::fromLatin1(TChessBrd::InitialPosition) + "\t53\t37\tE2E4"},
        {BlackMoveTag, QString::fromLatin1(TChessBrd::InitialPosition) + "\t13\t29\tE7E5"},
    };
    const QByteArray original = FormatMoveLogFile(entries);
    std::mt19937 random(20261212);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes = original;
        // Each round makes one to three damages: overwriting a byte, truncating, or inserting a
        // byte.
        const int damages = 1 + static_cast<int>(random() % 3);
        // A truncation can leave nothing, and the loop stops then, since the position is taken
        // modulo the size.
        for (int d = 0; d < damages && !bytes.isEmpty(); ++d) {
            const qsizetype at = static_cast<qsizetype>(random() % bytes.size());
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes.truncate(at);
                break;
            default:
                bytes.insert(at, static_cast<char>(random()));
                break;
            }
        }
        QString error;
        const auto read = ParseMoveLogFile(bytes, &error);
        // A successful read may give at most one entry for every five bytes it was given; a
        // refusal must say why.
        if (read)
            EXPECT_LE(read->size(), bytes.size() / 5);
        else
            EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(BoardTest, KeysAndTypedTextsInAnyOrderKeepTheBoardWhole) {
    // The temporary home keeps the opening book and any files written during the test apart from
    // the user's.
    const TemporaryHome home;
    board->LoadOpeningBook();
    board->SetAutoPlay(true);
    WatchCheckAndMate();
    board->StartNewGame();
    const int keys[] = {Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                        Qt::Key_Home,  Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
                        Qt::Key_Space, Qt::Key_Return, Qt::Key_R,      Qt::Key_D,
                        Qt::Key_C,     Qt::Key_B,      Qt::Key_T,      Qt::Key_P,
                        Qt::Key_A,     Qt::Key_S,      Qt::Key_L,      Qt::Key_Escape};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier,
                                               Qt::ControlModifier, Qt::AltModifier,
                                               Qt::ShiftModifier | Qt::ControlModifier};
    qsizetype movesPlayed = 0;
    std::mt19937 random(5);
    for (int press = 0; press < 2000; ++press) {
        // One press in ten types up to six random ASCII characters, control characters included,
        // into both the move and the square readers.
        if (random() % 10 == 0) {
            QString text;
            const int length = static_cast<int>(random() % 7);
            for (int i = 0; i < length; ++i)
                text.append(QChar(static_cast<char16_t>(random() % 0x80)));
            board->PlayMoveText(text);
            board->GoToSquare(text);
        } else if (random() % 4 == 0) {
            // A legal move typed with blanks around it keeps the game going.
            std::vector<std::pair<int, int>> legal;
            // Squares count from 1 to 64; side is 1 for White, compared with PieceColor of the
            // from square.
            const int side = board->WhiteToMove() ? 1 : 0;
            for (int from = 1; from <= 64; ++from)
                for (int to = 1; to <= 64 && board->PieceColor(from) == side; ++to)
                    if (board->IsLegalMove(from, to))
                        legal.emplace_back(from, to);
            if (!legal.empty()) {
                const auto [from, to] = legal[random() % legal.size()];
                // The from square goes in lower case and the target in upper case, with blanks
                // around both.
                board->PlayMoveText(
                    QStringLiteral(" %1 %2 ").arg(SquareName(from).toLower(), SquareName(to)));
            }
        } else {
            board->KeyDown(keys[random() % std::size(keys)],
                           modifiers[random() % std::size(modifiers)]);
        }
        // About one press in 250 starts a new game, after its log, less two entries, is added to
        // the count.
        if (random() % 250 == 0) {
            movesPlayed += board->MoveLog().size() - 2;
            board->StartNewGame();
        }
        // After every step the cursor and any picked square must be on the board and the position
        // must be readable.
        ASSERT_TRUE(IsOnBoard(board->RealPosition()));
        ASSERT_TRUE(IsPositionText(board->Position()));
        ASSERT_TRUE(board->PickedSquare() == None || IsOnBoard(board->PickedSquare()));
    }
    // More than 50 moves over all games shows that the typed legal moves were actually played.
    EXPECT_GT(movesPlayed, 50);
}
