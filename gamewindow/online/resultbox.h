#pragma once

#include <QString>

/// The box shown for a finished game (reply code 150): its text and caption, both empty when
/// the result is none of "0" (a draw), "1" (white won), "2" (black won).
struct ResultBox {
    QString text;
    QString caption;
};
ResultBox GameOverBox(const QString &result, bool playerWhite);
