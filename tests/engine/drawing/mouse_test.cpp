/*
 * Drives the board view with synthetic mouse events. It checks dragging a piece to play a legal
 * move or raise IllegalMove, dropping a piece back on its origin, presses that start no drag, the
 * image and cursor shown during a drag, and resizing from the lower right corner within limits.
 * Events go straight to the view through sendEvent, so board state, the event log, the pacer and
 * renders can be checked as soon as each call returns.
 */
#include "boardfixture.h"
#include "eventlog.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

class MouseTest : public BoardFixture {
protected:
    // The log records every chess event but paints, which the renders here cause.
    MouseTest() { board.OnPaint = nullptr; }

    // The event carries both the widget position and its global position from mapToGlobal.
    // sendEvent delivers it synchronously, without the event loop.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    void Press(QPoint at) { Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    // A held move has no triggering button but LeftButton in the held set. That is what tells it
    // apart from MoveFree.
    void MoveHeld(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void MoveFree(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void Release(QPoint at) { Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

    // With the default squares of 40, the centre is the origin plus (20,20).
    QPoint Centre(Square sq) const {
        return view.SquareOrigin(sq) + QPoint(view.SizeOfSquare() / 2, view.SizeOfSquare() / 2);
    }

    /// Presses on one square, drags through a neighbour to another point and lets go.
    void Drag(Square from, QPoint to) {
        Press(Centre(from));
        // This first held move stays inside the origin square, so the drag is already under way
        // before the pointer jumps to the target.
        MoveHeld(Centre(from) + QPoint(3, 3));
        MoveHeld(to);
        Release(to);
    }

    // The log is tied to the fixture's board and keeps one string per chess event, which lets
    // tests compare whole lists.
    EventLog log{board};
};

} // namespace

// The dropped piece is already on its target, so the move makes no slide and the pacer records no
// steps. Both drag squares go back to None after the legal drop.
TEST_F(MouseTest, ADropOnALegalSquarePlaysTheMoveWithoutSlidingIt) {
    Drag(E2, Centre(E4));
    EXPECT_EQ(board.PieceAt(E4), 'P');
    EXPECT_EQ(board.PieceAt(E2), ' ');
    EXPECT_FALSE(board.WhiteToMove());
    EXPECT_EQ(log.lines.front(), "LegalMove 53-37");
    EXPECT_TRUE(pacer.steps.empty());
    EXPECT_EQ(board.DragFromSq, None);
    EXPECT_EQ(board.DragToSq, None);
    // A later move slides as usual.
    board.MakeMove(E7, E5);
    EXPECT_FALSE(pacer.steps.empty());
}

// The log is cleared for each case because the fixture is shared across the loop. Each failed
// drop, including one onto the border or outside the view, must raise exactly one IllegalMove
// naming the origin and leave the initial position with White to move.
TEST_F(MouseTest, ADropElsewhereRaisesOnIllegalMoveWithTheOrigin) {
    struct Case {
        Square from;
        QPoint to;
    };
    const Case cases[] = {
        {E2, Centre(E5)},       // not a pawn move
        {G1, Centre(G3)},       // not a knight move
        {E7, Centre(E5)},       // black piece, white to move
        {E2, QPoint(10, 200)},  // on the border
        {E2, QPoint(900, 900)}, // outside the board
    };
    for (const Case &c : cases) {
        log.lines.clear();
        Drag(c.from, c.to);
        EXPECT_EQ(log.lines, std::vector<std::string>{"IllegalMove " + std::to_string(c.from)});
        EXPECT_EQ(board.Position(), TChessBrd::InitialPosition);
        EXPECT_TRUE(board.WhiteToMove());
    }
}

// Unlike a legal drop, a drop back on the origin leaves DragToSq at E2. It raises no event, and
// the view looks exactly as it did before.
TEST_F(MouseTest, ADropBackOnTheOriginRedrawsThePieceAndRaisesNothing) {
    const QImage before = Render();
    Drag(E2, Centre(E2) + QPoint(5, -5));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(board.Position(), TChessBrd::InitialPosition);
    EXPECT_EQ(board.DragToSq, E2);
    EXPECT_EQ(Render(), before);
}

// Neither a press on the border nor a press on the empty E4 sets DragFromSq. The later held move
// and release must therefore change nothing and log nothing.
TEST_F(MouseTest, ClicksOnTheBorderOrAnEmptySquareStartNoDrag) {
    for (QPoint at : {QPoint(10, 100), Centre(E4)}) {
        const QImage before = Render();
        Press(at);
        EXPECT_EQ(board.DragFromSq, None);
        MoveHeld(at + QPoint(20, 20));
        EXPECT_EQ(Render(), before);
        Release(at + QPoint(20, 20));
        EXPECT_TRUE(log.lines.empty());
    }
}

// During the drag, E2 shows its plain light square. E4, also light, shows exactly the pixels E2
// held before, because the pointer sits at the centre of E4. The cursor is a closed hand over the
// legal E4 and forbidden over the illegal E5. Releasing over E5 restores the original image.
TEST_F(MouseTest, TheDraggedPieceLeavesItsSquareAndFollowsThePointer) {
    const QImage before = Render();
    Press(Centre(E2));
    EXPECT_EQ(board.DragFromSq, E2);
    MoveHeld(Centre(E2) + QPoint(2, 0));
    MoveHeld(Centre(E4));
    const QImage dragging = Render();
    EXPECT_EQ(PixelsOtherThan(dragging, SquareRect(E2), LightSquare), 0);
    EXPECT_EQ(dragging.copy(SquareRect(E4)), before.copy(SquareRect(E2)));
    EXPECT_EQ(view.cursor().shape(), Qt::ClosedHandCursor);
    MoveHeld(Centre(E5));
    EXPECT_EQ(view.cursor().shape(), Qt::ForbiddenCursor);
    Release(Centre(E5));
    EXPECT_EQ(Render(), before);
}

// The point (365,365) lies inside the default 368-pixel view, near its lower right corner. The
// first drag is made before SetResizable and leaves the size alone.
TEST_F(MouseTest, TheLowerRightCornerResizesTheBoardWhenResizable) {
    const QPoint corner(365, 365);
    Press(corner);
    MoveHeld(QPoint(600, 600));
    Release(QPoint(600, 600));
    EXPECT_EQ(view.size(), QSize(368, 368)); // not resizable yet

    view.SetResizable(true);
    MoveFree(QPoint(200, 200));
    EXPECT_NE(view.cursor().shape(), Qt::SizeFDiagCursor);
    MoveFree(corner);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeFDiagCursor);
    Press(corner);
    MoveHeld(QPoint(600, 400));
    EXPECT_TRUE(view.Resizing());
    // Width 600 and height 368: the mean gives squares of 54.
    EXPECT_EQ(view.size(), QSize(480, 480));
    EXPECT_EQ(view.SizeOfSquare(), 54);
    Release(QPoint(600, 400));
    EXPECT_FALSE(view.Resizing());
    MoveFree(QPoint(100, 100));
    EXPECT_NE(view.cursor().shape(), Qt::SizeFDiagCursor);
}

// Dragging to 900 is clamped to the maximum of 400; the mean of 400 and the current 368 is 384,
// which gives squares of 42. Dragging to 50 is raised to 300; with the height now 384 the mean is
// 342, which gives squares of 36 and a side of 336.
TEST_F(MouseTest, ResizingKeepsWithinTheLimits) {
    view.SetResizable(true);
    view.SetResizeMaxSize(400);
    view.SetResizeMinSize(300);
    Press(QPoint(365, 365));
    MoveHeld(QPoint(900, 900));
    EXPECT_EQ(view.size(), QSize(384, 384)); // width 400 -> mean 384 -> squares of 42
    MoveHeld(QPoint(50, 50));
    EXPECT_EQ(view.size(), QSize(336, 336)); // width 300 with height 384
    Release(QPoint(50, 50));

    // Each limit setter refuses a value that would cross the other limit, so both limits stay at
    // 300.
    view.SetResizeMaxSize(50); // not below the minimum
    EXPECT_EQ(view.ResizeMaxSize(), 300);
    view.SetResizeMinSize(5000); // not above the maximum
    EXPECT_EQ(view.ResizeMinSize(), 300);
}
