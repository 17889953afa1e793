/*
 * Draws one board onto a QPainter from the appearance, geometry and piece images it is given,
 * keeping only references to them, so all four must outlive the painter object. Each drawing call
 * is a separate layer, and the caller picks the order: border, squares, marks, grid lines, pieces.
 * Fill is the shared step that tiles a usable bitmap or falls back to a plain colour. The border
 * is drawn clipped so that it never covers the playing area.
 */
#include "boardpainter.h"

#include <QFontMetrics>
#include <algorithm>

BoardPainter::BoardPainter(QPainter &painter, const BoardAppearance &look,
                           const BoardGeometry &geometry, const PieceImages &pieces)
    : m_painter(painter), m_look(look), m_geometry(geometry), m_pieces(pieces) {}

QRect BoardPainter::PlayingArea() const {
    // The playing area starts one border in from the top left and spans eight squares; with a
    // border of 24 and squares of 40 it is (24, 24, 320, 320).
    const int b = m_geometry.SizeOfBorder, side = 8 * m_geometry.SizeOfSquare;
    return {b, b, side, side};
}

QRect BoardPainter::SquareRect(Square sq) const {
    return {m_geometry.SquareOrigin(sq), QSize(m_geometry.SizeOfSquare, m_geometry.SizeOfSquare)};
}

void BoardPainter::Fill(const QRect &rect, const QImage &bitmap, const QColor &colour) {
    if (IsUsableBitmap(bitmap)) {
        // The brush origin stays at the control's top left, so tiles line up everywhere.
        m_painter.fillRect(rect, QBrush(bitmap));
    } else {
        m_painter.fillRect(rect, colour);
    }
}

void BoardPainter::DrawBorder(int width, int height) {
    m_painter.save();
    // Everything drawn before restore, including the coordinates and both frames, is clipped to
    // the ring outside the playing area.
    m_painter.setClipRegion(QRegion(0, 0, width, height).subtracted(PlayingArea()));
    Fill(QRect(0, 0, width, height), m_look.BorderBitmap, m_look.BorderColor);
    DrawCoordinates(width, height);

    // The frames use the width for both axes and so rely on the control being square. With w = 368
    // and b = 24, the outer frame runs 0..367 and the inner frame 23..344, which hugs the playing
    // area at 24..343.
    const int w = width, b = m_geometry.SizeOfBorder;
    // Without antialiasing, one-pixel lines fall on whole pixels instead of smearing over two.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(m_look.LineStyle);
    m_painter.setBrush(Qt::NoBrush);
    const QPoint outer[] = {{0, 0}, {w - 1, 0}, {w - 1, w - 1}, {0, w - 1}};
    m_painter.drawPolygon(outer, 4);
    const QPoint inner[] = {{b - 1, b - 1}, {w - b, b - 1}, {w - b, w - b}, {b - 1, w - b}};
    m_painter.drawPolygon(inner, 4);
    m_painter.restore();
}

void BoardPainter::DrawCoordinates(int width, int height) {
    const CoordSet sides = m_look.Coords;
    if (!sides)
        return;
    const QFont &font = m_look.CoordFont;
    // pointSize() is -1 for a font set in pixels, so the pixel size is used instead.
    const int fontSize = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
    const QFontMetrics metrics(font, m_painter.device());
    const int b = m_geometry.SizeOfBorder, s = m_geometry.SizeOfSquare;
    // These offsets centre a glyph of fontSize in the border and in a square. With b = 24, s = 40
    // and a font of 10, a = 8 and m = 15. The value t lifts the letters by a quarter of the line
    // height.
    const int a = (b - fontSize) / 2 + 1;
    const int m = (s - fontSize) / 2;
    const int t = metrics.height() / 4;
    const bool flipped = m_geometry.WhiteOnTop;

    m_painter.setFont(font);
    m_painter.setPen(m_look.CoordColor);
    // Texts are placed by their top left corner; drawText wants the base line.
    auto write = [&](int x, int y, QChar text) {
        m_painter.drawText(x, y + metrics.ascent(), QString(text));
    };
    for (int i = 0; i < 8; ++i) {
        // In the normal orientation, row 0 at the top is rank 8 and column 0 is file A; WhiteOnTop
        // reverses both.
        const QChar number('0' + (flipped ? i + 1 : 8 - i));
        const QChar letter(flipped ? 'H' - i : 'A' + i);
        const int along = b + i * s + m;
        if (sides & West)
            write(a, along, number);
        // East and South reuse the same inset a, counted from the start of the far border (width −
        // b, height − b).
        if (sides & East)
            write(width + a - b, along, number);
        if (sides & North)
            write(along, a - t, letter);
        if (sides & South)
            write(along, height + a - b - t, letter);
    }
}

void BoardPainter::DrawSquares() {
    // Visits each square value from A8 through H1 in order.
    for (int sq = A8; sq <= H1; ++sq)
        DrawSquare(static_cast<Square>(sq));
}

void BoardPainter::DrawSquare(Square sq) {
    const bool light = IsLightSquare(sq);
    Fill(SquareRect(sq), light ? m_look.SquareLight : m_look.SquareDark,
         light ? m_look.SquareColorLight : m_look.SquareColorDark);
}

void BoardPainter::DrawBoardLines() {
    if (!m_look.BoardLines)
        return;
    const int b = m_geometry.SizeOfBorder, s = m_geometry.SizeOfSquare;
    const int end = b + 8 * s;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // A width of 0 gives a cosmetic one-pixel line. Only the seven inner lines are drawn, because
    // the inner frame already marks the outer edges.
    m_painter.setPen(QPen(m_look.LineStyle.color(), 0));
    for (int i = 1; i <= 7; ++i) {
        const int at = b + i * s;
        m_painter.drawLine(at, b, at, end);
        m_painter.drawLine(b, at, end, at);
    }
    m_painter.restore();
}

int BoardPainter::PieceOffset(int sizeOfSquare, int drawSize) {
    // With squares of 40 and images of 36, the image sits 2 pixels in from each side. An image
    // larger than the square gives a negative offset.
    return (sizeOfSquare - drawSize) / 2;
}

void BoardPainter::DrawPiece(Square sq, char letter) {
    const int d = PieceOffset(m_geometry.SizeOfSquare, m_pieces.DrawSize());
    DrawPieceAt(m_geometry.SquareOrigin(sq) + QPoint(d, d), letter);
}

void BoardPainter::DrawPieceAt(QPoint cellOrigin, char letter) {
    // A letter with no image, such as an empty square's, draws nothing.
    if (const QImage *image = m_pieces.ForLetter(letter))
        m_painter.drawImage(cellOrigin, *image);
}

QColor BoardPainter::LastMoveTint() {
    // An alpha of 120 out of 255 lets the square's colour or bitmap show through.
    return QColor(40, 120, 255, 120);
}

QColor BoardPainter::CursorBand() {
    return QColor(255, 230, 0);
}

QColor BoardPainter::CursorEdge() {
    return Qt::black;
}

void BoardPainter::DrawLastMoveMark(Square sq) {
    if (IsOnBoard(sq))
        m_painter.fillRect(SquareRect(sq), LastMoveTint());
}

void BoardPainter::DrawCursorMark(Square sq) {
    if (!IsOnBoard(sq))
        return;
    // The band grows with the squares but stays thin enough to leave the piece whole.
    const int band = std::max(2, m_geometry.SizeOfSquare / 12);
    const QRect rect = SquareRect(sq);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    QRegion frame(rect);
    // The clip is a ring band + 2 wide. With a band of 3 it is 5 pixels: a black outer pixel from
    // the two fills, 3 yellow pixels, then the inner black line drawn at an inset of band + 1.
    frame -= rect.adjusted(band + 2, band + 2, -(band + 2), -(band + 2));
    m_painter.setClipRegion(frame, Qt::IntersectClip);
    m_painter.fillRect(rect, CursorEdge());
    m_painter.fillRect(rect.adjusted(1, 1, -1, -1), CursorBand());
    // Restoring removes the ring clip before the inner line is drawn.
    m_painter.restore();
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(QPen(CursorEdge(), 0));
    m_painter.setBrush(Qt::NoBrush);
    // The right and bottom are taken in one pixel further because drawRect with a cosmetic pen
    // covers width + 1 pixels.
    m_painter.drawRect(rect.adjusted(band + 1, band + 1, -(band + 2), -(band + 2)));
    m_painter.restore();
}
