// pieceset-gen [--font FILE] OUTDIR: draws the seven built-in piece sets as PNG sheets.
//
// A sheet is a grid of 6 x 4 square cells of side height / 4: columns pawn, knight, bishop,
// rook, queen, king; rows white images, their masks, black images, their masks. A mask is
// black where the piece covers the cell and white where the square shows through; grey
// levels between give smooth edges.
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <cstdio>

namespace {

struct SetStyle {
    const char *resource; ///< file name without ".png", as the board asks for it
    int width;
    int height;
    bool heavy; ///< a wider contrasting rim around every piece
};

// The sheet sizes the board expects. The 16-pixel sheet is two pixels narrower than six
// cells; its king is drawn inside the 14 pixels that exist.
constexpr SetStyle Sets[] = {
    {"SET16", 94, 64, false},        {"SET32", 192, 128, false}, {"SET40", 240, 160, false},
    {"SET64", 384, 256, false},      {"SET80", 480, 320, false}, {"SETCM36", 216, 144, false},
    {"SETTESSEL40", 240, 160, true},
};

// Pawn, knight, bishop, rook, queen, king: the outlined (white) chess glyphs.
constexpr char32_t Glyphs[6] = {0x2659, 0x2658, 0x2657, 0x2656, 0x2655, 0x2654};

QPainterPath GlyphPath(const QRawFont &font, int column) {
    const char32_t code = Glyphs[column];
    const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
    return indexes.isEmpty() ? QPainterPath() : font.pathForGlyph(indexes.first());
}

/// The whole area inside a glyph's outer contour: its line art with the holes filled.
QPainterPath Silhouette(const QPainterPath &glyph) {
    QPainterPath area;
    for (const QPolygonF &contour : glyph.toSubpathPolygons()) {
        QPainterPath filled;
        filled.addPolygon(contour);
        filled.closeSubpath();
        area = area.united(filled);
    }
    return area;
}

/// Draws one piece on a transparent cell of side `side`, using `width` pixels of it.
QImage DrawPiece(const QRawFont &font, int column, bool white, int side, int width, bool heavy) {
    QPainterPath lines = GlyphPath(font, column);
    QPainterPath area = Silhouette(lines);

    // One scale for all six pieces, taken from the king, so a pawn stays smaller than a
    // king; every piece stands on the same base line.
    const QRectF king = GlyphPath(font, 5).boundingRect();
    // A white piece already has the glyph's black contour, so its rim can be thinner.
    const qreal rim = std::max(0.75, side * (heavy ? 0.09 : 0.05) * (white ? 0.6 : 1.0));
    const qreal margin = rim + side * 0.03;
    const qreal scale = (side - 2 * margin) / std::max(king.width(), king.height());
    const QRectF box = area.boundingRect();
    QTransform place;
    place.translate(width / 2.0 - box.center().x() * scale, side - margin - king.bottom() * scale);
    place.scale(scale, scale);
    lines = place.map(lines);
    area = place.map(area);

    QImage cell(side, side, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(0, 0, width, side);
    const QColor body = white ? Qt::white : Qt::black;
    const QColor edge = white ? Qt::black : Qt::white;
    // A rim of the opposite colour keeps the piece readable on light and dark squares alike.
    p.strokePath(area, QPen(edge, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPathStroker border;
    if (white) {
        // The white body stops just inside the black contour line, so no pale seam shows
        // between the rim and the contour.
        border.setWidth(side * 0.04);
        p.fillPath(area.subtracted(border.createStroke(area)), body);
        p.fillPath(lines, Qt::black);
    } else {
        p.fillPath(area, body);
        // Only the inner strokes of the line art, in white, show the details of a black
        // piece; its outer contour stays black. Small cells have no room for details: a
        // plain black shape reads best there.
        if (side >= 32) {
            border.setWidth(side * 0.08);
            p.setClipPath(area.subtracted(border.createStroke(area)), Qt::IntersectClip);
            p.fillPath(lines, Qt::white);
        }
    }
    p.end();
    return cell;
}

/// Copies a drawn piece into its image cell and its mask cell of the sheet.
void PutCell(QImage &sheet, const QImage &cell, int x, int imageY, int maskY) {
    const QImage plain = cell.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int cx = 0; cx < plain.width(); ++cx) {
            if (x + cx >= sheet.width())
                break;
            const QRgb px = plain.pixel(cx, y);
            const int alpha = qAlpha(px);
            sheet.setPixel(x + cx, imageY + y, alpha ? qRgb(qRed(px), qGreen(px), qBlue(px)) : 0);
            const int m = 255 - alpha;
            sheet.setPixel(x + cx, maskY + y, qRgb(m, m, m));
        }
    }
}

QImage DrawSheet(const QRawFont &font, const SetStyle &style) {
    const int side = style.height / 4;
    QImage sheet(style.width, style.height, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 6; ++column) {
            const int x = column * side;
            const int width = std::min(side, style.width - x);
            const QImage cell = DrawPiece(font, column, row == 0, side, width, style.heavy);
            PutCell(sheet, cell, x, 2 * row * side, (2 * row + 1) * side);
        }
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (args.size() == 3 && args[0] == "--font") {
        fontFile = args[1];
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: pieceset-gen [--font FILE] OUTDIR\n");
        return 2;
    }
    const QRawFont font(fontFile, 200);
    if (!font.isValid() || !font.supportsCharacter(Glyphs[5])) {
        std::fprintf(stderr, "pieceset-gen: %s has no chess glyphs\n", qPrintable(fontFile));
        return 1;
    }
    for (const SetStyle &style : Sets) {
        const QString file = args[0] + "/" + style.resource + ".png";
        if (!DrawSheet(font, style).save(file)) {
            std::fprintf(stderr, "pieceset-gen: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
