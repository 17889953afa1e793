// board-preview [SET]: shows the board widget with a piece set (SET40 unless named) after a
// short opening, with the keyboard cursor and the last move marked, to look the sets over
// and to take screenshots.
#include "chessboardview.h"
#include "chessbrd.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    StandardSet set = Size40;
    if (argc > 1) {
        bool known = false;
        for (int s = Size16; s <= SizeTessel40; ++s) {
            if (std::strcmp(argv[1], StandardSetResource(StandardSet(s))) == 0) {
                set = StandardSet(s);
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr, "usage: board-preview [SET16|SET32|SET40|SET64|SET80|SETCM36|"
                                 "SETTESSEL40]\n");
            return 2;
        }
    }

    TChessBrd board;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zidodi Xadrez"));
    ChessBoardView view(board, &window);
    view.SetAnimateMoves(false);
    view.SetStandardSize(set);
    view.SetSizeOfSquare(std::max(view.PieceSize(), 40));
    view.SetDisplayCoords(West | South);
    const Square moves[][2] = {{E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}, {F1, B5}};
    for (const auto &move : moves)
        board.MakeMove(move[0], move[1]);
    view.SetLastMove(F1, B5);
    view.SetCursorSquare(C6);
    window.resize(view.size());
    window.show();
    return app.exec();
}
