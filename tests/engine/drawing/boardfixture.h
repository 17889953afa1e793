#pragma once

#include "chessboardview.h"
#include "chessbrd.h"
#include "recordingpacer.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

/// A board shown in a window of its own, as the game window holds it, with a pacer that
/// records slides.
class BoardFixture : public ::testing::Test {
protected:
    BoardFixture() : view(board, &window, &pacer) {
        window.resize(1200, 1000);
        window.show();
    }

    /// What the board looks like now.
    QImage Render() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    /// The colour of a pixel at an offset from a square's top left corner.
    static QColor At(const QImage &image, QPoint origin, int dx, int dy) {
        return image.pixelColor(origin + QPoint(dx, dy));
    }

    /// How many pixels of a rectangle differ from a colour.
    static int PixelsOtherThan(const QImage &image, const QRect &rect, const QColor &colour) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += image.pixelColor(x, y) != colour;
        return count;
    }

    QRect SquareRect(Square sq) const {
        return {view.SquareOrigin(sq), QSize(view.SizeOfSquare(), view.SizeOfSquare())};
    }

    QWidget window;
    TChessBrd board;
    RecordingPacer pacer;
    ChessBoardView view;
};

inline const QColor LightSquare(0xC0, 0xC0, 0xC0);
inline const QColor DarkSquare(0x80, 0x80, 0x80);
