#pragma once

#include "boardappearance.h"
#include "boardgeometry.h"
#include "boardview.h"
#include "pieceset.h"
#include "slidepacer.h"

#include <QCursor>
#include <QWidget>
#include <array>
#include <bitset>
#include <functional>
#include <memory>

class TChessBrd;

/// The widget that shows a rules board: border with coordinates, squares, pieces from a
/// piece set, the slide of each move, mouse drags (legal drops only) and resizing by the
/// lower right corner. It is the board's BoardView; the board must outlive it (or be
/// replaced by ShowBoard first).
///
/// For partially sighted players it can also mark the keyboard cursor square and the last
/// move's squares; whoever keeps those (the speaking board or its window) sets them. For
/// screen readers it is a list of its 64 squares, the cursor square being the focused one
/// (see BoardAccessible).
class ChessBoardView : public QWidget, public BoardView {
    Q_OBJECT
public:
    /// Shows `board` and attaches itself as its view. Slides are paced by `pacer` (not
    /// owned), or by the system clock when nullptr.
    explicit ChessBoardView(TChessBrd &board, QWidget *parent = nullptr,
                            SlidePacer *pacer = nullptr);
    ~ChessBoardView() override;

    /// Shows another board from now on and attaches itself to it instead; a board shown
    /// only for a while (a review's) must be replaced before it goes. Only the board shown
    /// at the first paint is set thinking by it.
    void ShowBoard(TChessBrd &board);

    // --- Size and orientation -----------------------------------------------------------

    int SizeOfSquare() const { return m_geometry.SizeOfSquare; }
    /// Makes the control 8 v + 2 SizeOfBorder pixels wide and high (v at least 1).
    void SetSizeOfSquare(int v);
    int SizeOfBorder() const { return m_geometry.SizeOfBorder; }
    /// Moves the playing area to (v, v) and makes the control 8 SizeOfSquare + 2 v pixels
    /// wide and high (v at least 0).
    void SetSizeOfBorder(int v);
    bool WhiteOnTop() const { return m_geometry.WhiteOnTop; }
    /// Turns the board so that White plays from the top; repaints.
    void SetWhiteOnTop(bool value);

    // --- Appearance (each setter stores a copy and repaints) ----------------------------

    /// The border sides that show coordinates (West, North, East, South).
    CoordSet DisplayCoords() const { return m_look.Coords; }
    void SetDisplayCoords(CoordSet sides);
    const QFont &CoordFont() const { return m_look.CoordFont; }
    void SetCoordFont(const QFont &font);
    /// The colour the coordinates are written in (white by default).
    QColor CoordColor() const { return m_look.CoordColor; }
    void SetCoordColor(const QColor &colour);
    QColor BorderColor() const { return m_look.BorderColor; }
    void SetBorderColor(const QColor &colour);
    /// Tiled over the border instead of BorderColor when usable; a null image clears it.
    const QImage &BorderBitmap() const { return m_look.BorderBitmap; }
    void SetBorderBitmap(const QImage &bitmap);
    QColor SquareColorLight() const { return m_look.SquareColorLight; }
    void SetSquareColorLight(const QColor &colour);
    QColor SquareColorDark() const { return m_look.SquareColorDark; }
    void SetSquareColorDark(const QColor &colour);
    /// Tiled over the light squares instead of SquareColorLight when usable.
    const QImage &SquareLight() const { return m_look.SquareLight; }
    void SetSquareLight(const QImage &bitmap);
    /// Tiled over the dark squares instead of SquareColorDark when usable.
    const QImage &SquareDark() const { return m_look.SquareDark; }
    void SetSquareDark(const QImage &bitmap);
    /// Grid lines between the squares.
    bool BoardLines() const { return m_look.BoardLines; }
    void SetBoardLines(bool value);
    /// The pen of the frames; its colour also draws the grid lines.
    const QPen &LineStyle() const { return m_look.LineStyle; }
    void SetLineStyle(const QPen &pen);

    // --- Piece sets ---------------------------------------------------------------------

    StandardSet StandardSize() const { return m_standardSize; }
    /// Loads a built-in set (used while no custom set is in place) and repaints.
    void SetStandardSize(StandardSet set);
    const QImage &CustomPieceSet() const { return m_customSet; }
    /// Uses a sheet of our own: a null image clears it (back to the built-in set); an
    /// unacceptable sheet (see IsAcceptablePieceSet) is ignored and false returned.
    bool SetCustomPieceSet(const QImage &sheet);
    /// Cell side of the set in use.
    int PieceSize() const { return m_pieces.PieceSize(); }

    // --- Animation ----------------------------------------------------------------------

    /// Whether the board slides its moves (the board's own AnimateMoves).
    bool AnimateMoves() const;
    void SetAnimateMoves(bool value);
    /// Milliseconds per pixel step of a slide.
    int AnimationDelay() const { return m_animationDelay; }
    void SetAnimationDelay(int ms) { m_animationDelay = ms; }
    /// Slides the piece image of oldSq to newSq, one pixel per step, a knight in an L
    /// (horizontal leg first); blocks until it arrives.
    void AnimateMove(Square oldSq, Square newSq, int delay);

    // --- Resizing -----------------------------------------------------------------------

    /// Whether dragging the lower right corner resizes the board.
    bool Resizable() const { return m_resizable; }
    void SetResizable(bool value);
    int ResizeMinSize() const { return m_resizeMinSize; }
    /// Stores min(v, ResizeMaxSize).
    void SetResizeMinSize(int v);
    int ResizeMaxSize() const { return m_resizeMaxSize; }
    /// Stores max(v, ResizeMinSize).
    void SetResizeMaxSize(int v);
    /// True while the corner is being dragged.
    bool Resizing() const { return m_resizing; }

    // --- Geometry -----------------------------------------------------------------------

    /// Top left corner of a square inside the control.
    QPoint SquareOrigin(Square sq) const { return m_geometry.SquareOrigin(sq); }
    /// The square under a point of the control, or None.
    Square SquareFromPoint(int x, int y) const { return m_geometry.SquareFromPoint(x, y); }

    // --- Low-vision marks ---------------------------------------------------------------

    /// Frames the keyboard cursor square (None removes the frame) and, while the board has
    /// the focus, makes it the square a screen reader is on (as soon as control is back in
    /// the event loop), which has it said.
    void SetCursorSquare(Square sq);
    /// Frames the cursor square without having it said: a screen reader that asks where it
    /// is finds that square, but is not told to read it. For the cursor a move carries along,
    /// whose announcement the reader must not talk over.
    void PlaceCursorQuietly(Square sq);
    /// Takes back the reading of the cursor square that SetCursorSquare asked for since
    /// control was last in the event loop; the reading the board's taking the focus asked for
    /// stays. For a position just put on the board, which its own words present: a screen
    /// reader that asks finds the cursor square, and the next cursor key has it read.
    void WithdrawCursorReading();
    Square CursorSquare() const { return m_cursorSquare; }
    /// Tints the two squares of the last move (None, None removes the tint).
    void SetLastMove(Square from, Square to);
    Square LastMoveFrom() const { return m_lastMoveFrom; }
    Square LastMoveTo() const { return m_lastMoveTo; }

    // --- Screen readers -------------------------------------------------------------------

    /// How a square is named for screen readers; by default its coordinates ("e2").
    void SetSquareDescriber(std::function<QString(Square)> describe);
    /// The name of a square for screen readers, as it stands now.
    QString SquareText(Square sq) const;
    /// Tells screen readers about every square whose name changed since they were last told.
    void RefreshSquareTexts();

    // --- What the rules board asks of its view ------------------------------------------

    /// Shows the square empty until it is drawn again.
    void EraseSquare(Square sq) override;
    /// Shows the square as it stands on the board.
    void DrawSquareNow(Square sq) override;
    /// Slides with the current AnimationDelay.
    void SlidePiece(Square from, Square to) override;
    /// Repaints everything from the board.
    void RepaintBoard() override;

    /// The board's current square size.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// A piece image that floats over the board: the one being dragged or slid.
    struct FloatingPiece {
        bool active = false;
        char letter = ' ';
        QPoint cellOrigin; ///< where the image's top left corner is drawn
    };

    QRect SquareRect(Square sq) const;
    /// Where a piece image sits inside its square, for the current set and square size.
    QPoint PieceOffset();
    QRect FloatingRect(const FloatingPiece &piece) const;
    void MoveFloating(FloatingPiece &piece, QPoint cellOrigin, bool paintNow);
    void RebuildPieces();
    void ApplySquareRule();
    bool InResizeCorner(QPoint at) const;
    void TrackResizeCorner(QPoint at, Qt::MouseButtons buttons);
    void DragTo(QPoint at);
    void EndDrag(QPoint at);
    bool AcceptsDropAt(QPoint at) const;
    /// Tells screen readers, once control is back in the event loop, that the cursor square
    /// is the focused one: a query that walks the cursor over many squares and back (Ctrl+
    /// Enter) then makes the reader say only the square the cursor ends on.
    void QueueCursorFocus();
    /// Tells screen readers now that the cursor square is focused, when the board has the
    /// focus.
    void AnnounceCursorFocus();

    TChessBrd *m_board; ///< the board shown, never null
    BoardGeometry m_geometry;
    BoardAppearance m_look;
    StandardSet m_standardSize = Size40;
    QImage m_customSet;
    PieceImages m_pieces;

    int m_animationDelay = 0;
    std::unique_ptr<ClockSlidePacer> m_ownPacer;
    SlidePacer *m_pacer;
    FloatingPiece m_slide;

    bool m_dragPending = false; ///< a piece was pressed; the drag starts when it moves
    FloatingPiece m_drag;

    bool m_resizable = false;
    bool m_resizing = false;
    int m_resizeMinSize = 100;
    int m_resizeMaxSize = 1000;
    QCursor m_cursorBeforeSizing;

    std::bitset<65> m_erased; ///< squares shown empty until drawn again
    bool m_painted = false;
    Square m_cursorSquare = None;
    Square m_lastMoveFrom = None;
    Square m_lastMoveTo = None;

    std::function<QString(Square)> m_describeSquare;
    std::array<QString, 65> m_toldSquareTexts; ///< the names screen readers were last given
    bool m_cursorFocusQueued = false;
    /// Why the queued announcement is to tell screen readers of the cursor square: the cursor
    /// was set to be read, or the board took the focus.
    bool m_cursorToBeRead = false;
    bool m_focusArrived = false;
};
