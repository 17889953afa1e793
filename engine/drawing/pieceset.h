#pragma once

#include <QImage>
#include <array>

/// The built-in piece sets.
enum StandardSet { Size16, Size32, Size40, Size64, Size80, SizeCm36, SizeTessel40 };

/// The resource name of a built-in set ("SET40" for Size40).
const char *StandardSetResource(StandardSet set);

/// The sheet of a built-in set, as embedded in the program.
QImage LoadStandardSet(StandardSet set);

/// A bitmap is usable when it has at least one pixel in each direction.
bool IsUsableBitmap(const QImage &bitmap);

/// A custom piece set must be usable and hold 6 x 4 square cells of at least one pixel:
/// width x 2 = height x 3, height at least 4.
bool IsAcceptablePieceSet(const QImage &sheet);

/// The twelve piece images cut from a piece-set sheet, ready to draw.
///
/// A sheet is a grid of 6 x 4 square cells of side height / 4: columns pawn, knight,
/// bishop, rook, queen, king; row 0 the white pieces, row 1 their masks, row 2 the black
/// pieces, row 3 their masks. A mask is black where the piece covers the cell and white
/// where the square shows through; grey levels give partly covered edge pixels. Parts of
/// a cell that lie beyond the sheet's edge stay transparent.
class PieceImages {
public:
    /// Cuts a sheet into the twelve images; the previous images are dropped.
    void Cut(const QImage &sheet);

    /// Side of one cell of the current set, in pixels (0 before the first cut).
    int PieceSize() const { return m_pieceSize; }

    /// Prepares the images for squares of the given side: a set larger than the squares
    /// is scaled down to fit them, so no piece spills onto its neighbours; a set that fits
    /// is kept as it is. Cheap when nothing changed.
    void FitTo(int squareSize);

    /// Side of the images ForLetter gives: PieceSize, or the square size it was fitted to.
    int DrawSize() const { return m_drawSize; }

    /// The image of a piece letter ("PNBRQK" white, "pnbrqk" black) at DrawSize, or
    /// nullptr for any other letter.
    const QImage *ForLetter(char letter) const;

private:
    int m_pieceSize = 0;
    int m_drawSize = 0;
    std::array<QImage, 12> m_images; ///< white P N B R Q K, then black, at PieceSize
    std::array<QImage, 12> m_fitted; ///< the same at DrawSize, when that is smaller
};
