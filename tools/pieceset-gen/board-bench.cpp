// board-bench: times the board widget on Qt's offscreen platform: a full paint of the
// board, the paint of one square, and the slide of a bishop across the board with no
// delay. Build in Release for meaningful figures.
#include "chessboardview.h"
#include "chessbrd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {

/// Milliseconds per run of `work`, over `runs` runs.
template <typename Work> double TimeEach(int runs, Work work) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return timer.nsecsElapsed() / 1e6 / runs;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TChessBrd board;
    QWidget window;
    ChessBoardView view(board, &window);
    view.SetStandardSize(Size80);
    view.SetSizeOfSquare(60);
    view.SetBoardLines(true);
    window.resize(view.size());
    window.show();
    // Let the window be exposed, so that each slide step really paints.
    QCoreApplication::processEvents();

    QImage canvas(view.size(), QImage::Format_RGB32);
    const QRect oneSquare(view.SquareOrigin(E2), QSize(60, 60));
    const double full = TimeEach(500, [&] { view.render(&canvas); });
    const double square =
        TimeEach(2000, [&] { view.render(&canvas, oneSquare.topLeft(), QRegion(oneSquare)); });
    // A bishop from a1 to h8 on an empty board: 421 one-pixel steps, each painted at once.
    board.SetPosition("       B" + std::string(48, ' ') + "k      K");
    board.SetWhiteToMove(true);
    const double slide = TimeEach(5, [&] { view.AnimateMove(H8, A1, 0); });
    std::printf("board 528x528, 80-pixel set on 60-pixel squares\n");
    std::printf("full paint      %8.3f ms\n", full);
    std::printf("one square      %8.3f ms\n", square);
    std::printf("slide a1-h8     %8.3f ms (421 steps, no delay)\n", slide);
    return 0;
}
