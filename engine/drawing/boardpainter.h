#pragma once

#include "boardappearance.h"
#include "boardgeometry.h"
#include "pieceset.h"
#include "square.h"

#include <QPainter>

/// Draws the parts of a board on a painter: border with coordinates and frames, squares,
/// grid lines, pieces, and the low-vision marks. It knows nothing of the game; the view
/// tells it what stands where.
class BoardPainter {
public:
    BoardPainter(QPainter &painter, const BoardAppearance &look, const BoardGeometry &geometry,
                 const PieceImages &pieces);

    /// The border of a control of that size: tiled bitmap or colour, the coordinates on
    /// the chosen sides, then the outer and inner frames.
    void DrawBorder(int width, int height);

    /// All 64 squares (the grid lines come separately, so marks can go in between).
    void DrawSquares();

    /// One square, light or dark, by colour or tiled bitmap. The grid lines that cross it
    /// are drawn by DrawBoardLines, always in the LineStyle colour.
    void DrawSquare(Square sq);

    /// The grid lines between the squares, when BoardLines is on.
    void DrawBoardLines();

    /// A piece letter centred on a square (another letter draws nothing).
    void DrawPiece(Square sq, char letter);

    /// A piece letter with its cell's top left corner at a point of the control, for an
    /// image that follows the pointer or slides.
    void DrawPieceAt(QPoint cellOrigin, char letter);

    /// Tints a square of the last move; drawn over the square, under the piece.
    void DrawLastMoveMark(Square sq);

    /// Frames the keyboard cursor square; drawn over everything, leaving the piece inside
    /// visible.
    void DrawCursorMark(Square sq);

    /// Offset of a piece image inside its square: a set smaller than the squares is
    /// centred.
    static int PieceOffset(int sizeOfSquare, int drawSize);

    /// Colour of the last-move tint (translucent, so the square colour shows through).
    static QColor LastMoveTint();
    /// Colours of the cursor frame: a bright band between two dark lines, seen on light
    /// and dark squares alike.
    static QColor CursorBand();
    static QColor CursorEdge();

private:
    QRect PlayingArea() const;
    QRect SquareRect(Square sq) const;
    /// Fills a region with a tiled bitmap when usable, else with the colour.
    void Fill(const QRect &rect, const QImage &bitmap, const QColor &colour);
    void DrawCoordinates(int width, int height);

    QPainter &m_painter;
    const BoardAppearance &m_look;
    const BoardGeometry &m_geometry;
    const PieceImages &m_pieces;
};
