#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <cstdint>

/// Sides of the border that show coordinates, one bit each.
enum DisplayCoords : std::uint8_t { West = 1, North = 2, East = 4, South = 8 };
using CoordSet = std::uint8_t;

/// How the board looks: border, coordinates, frame and grid lines, square colours and
/// bitmaps. A bitmap is tiled from the control's top left when it is usable and replaces
/// the colour of the same place.
struct BoardAppearance {
    CoordSet Coords = West | South;
    QFont CoordFont = QFont(QStringLiteral("Arial"), 7);
    QColor CoordColor = Qt::white; ///< the coordinate font's colour
    QColor BorderColor = Qt::black;
    QImage BorderBitmap;
    QColor SquareColorLight = QColor(0xC0, 0xC0, 0xC0);
    QColor SquareColorDark = QColor(0x80, 0x80, 0x80);
    QImage SquareLight;
    QImage SquareDark;
    bool BoardLines = false;
    QPen LineStyle = QPen(Qt::black, 1); ///< frames; its colour also draws the grid lines
};
