#pragma once

#include <QPoint>
#include <vector>

/// The pixel positions a sliding piece image passes through, start and end included, one
/// pixel per step. A knight moves in an L, the horizontal leg first; every other piece
/// moves straight, one pixel per step along the axis with the larger distance while the
/// other coordinate follows proportionally (truncated).
std::vector<QPoint> SlidePath(QPoint from, QPoint to, bool knight);
