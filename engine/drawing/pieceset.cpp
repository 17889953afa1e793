/*
 * Turns a piece-set sheet into twelve drawable piece images and rescales them for the board's
 * squares. Cut slices the sheet into image and mask cell pairs through CutCell, FitTo makes scaled
 * copies when the squares are smaller than the cells, and ForLetter hands out the right copy for a
 * piece letter. Cut must come before FitTo, and each new cut resets the draw size to the cell
 * size.
 */
#include "pieceset.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <cstring>

namespace {

// Indexed by StandardSet, so the entries must stay in the enum's order.
constexpr const char *Resources[] = {"SET16", "SET32",   "SET40",      "SET64",
                                     "SET80", "SETCM36", "SETTESSEL40"};

/// One cell as an image with an alpha channel: colours from the image cell at (x, imageY),
/// opacity from the inverted grey of the mask cell at (x, maskY).
QImage CutCell(const QImage &sheet, int side, int x, int imageY, int maskY) {
    QImage cell(side, side, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    for (int dy = 0; dy < side; ++dy) {
        // Only the mask row is checked against the bottom edge: in Cut the mask row always lies
        // below the image row, so the image row is then inside too.
        if (maskY + dy >= sheet.height())
            break;
        for (int dx = 0; dx < side && x + dx < sheet.width(); ++dx) {
            const QRgb colour = sheet.pixel(x + dx, imageY + dy);
            // A black mask pixel gives full opacity and a white one none; a mid grey of 128 gives
            // 127.
            const int alpha = 255 - qGray(sheet.pixel(x + dx, maskY + dy));
            cell.setPixel(dx, dy, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    }
    return cell.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

const char *StandardSetResource(StandardSet set) {
    return Resources[set];
}

QImage LoadStandardSet(StandardSet set) {
    return QImage(QStringLiteral(":/pieces/%1.png").arg(QLatin1String(Resources[set])));
}

bool IsUsableBitmap(const QImage &bitmap) {
    return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0;
}

bool IsAcceptablePieceSet(const QImage &sheet) {
    // Below 4 pixels high the cells would have no pixel at all and every piece would vanish.
    return IsUsableBitmap(sheet) && sheet.height() >= 4 && sheet.width() * 2 == sheet.height() * 3;
}

void PieceImages::Cut(const QImage &sheet) {
    // A 240 x 160 sheet gives 40-pixel cells; a null sheet gives 0 and leaves every image empty.
    m_pieceSize = IsUsableBitmap(sheet) ? sheet.height() / 4 : 0;
    m_drawSize = m_pieceSize;
    m_images.fill(QImage());
    m_fitted.fill(QImage());
    if (m_pieceSize < 1)
        return;
    // The black knight, for example, goes to index 7 and is cut with 40-pixel cells from x 40, its
    // image row at y 80 and its mask row at y 120.
    for (int colour = 0; colour < 2; ++colour)
        for (int piece = 0; piece < 6; ++piece)
            m_images[colour * 6 + piece] =
                CutCell(sheet, m_pieceSize, piece * m_pieceSize, 2 * colour * m_pieceSize,
                        (2 * colour + 1) * m_pieceSize);
}

void PieceImages::FitTo(int squareSize) {
    // Never above the cell size, so sets are only shrunk: 40-pixel cells give 32 for 32-pixel
    // squares and stay 40 for 50-pixel squares.
    const int size = std::clamp(squareSize, 1, std::max(m_pieceSize, 1));
    if (m_pieceSize < 1 || size == m_drawSize)
        return;
    m_drawSize = size;
    // At full size the fitted copies are dropped, since ForLetter then reads the full-size images.
    for (std::size_t i = 0; i < m_images.size(); ++i)
        m_fitted[i] = size == m_pieceSize ? QImage()
                                          : m_images[i].scaled(size, size, Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation);
}

const QImage *PieceImages::ForLetter(char letter) const {
    static constexpr char Letters[] = "PNBRQKpnbrqk";
    // A zero letter is turned away first, because strchr would match the string's terminating
    // zero.
    const char *found = letter ? std::strchr(Letters, letter) : nullptr;
    if (!found)
        return nullptr;
    const std::size_t index = found - Letters;
    const QImage &image = m_drawSize < m_pieceSize ? m_fitted[index] : m_images[index];
    return image.isNull() ? nullptr : &image;
}
