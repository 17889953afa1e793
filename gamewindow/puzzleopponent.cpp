#include "puzzleopponent.h"

#include "chess.h"

void PuzzleOpponent::Begin() {
    // The puzzle's replies are scripted: the engine must not answer in their place.
    m_board.SetAutoPlay(false);
}

void PuzzleOpponent::PlayerMoved(const QString &, qint64) {
    if (OnPlayerMoved)
        OnPlayerMoved();
}

QString PuzzleOpponent::SpokenName() const {
    return QStringLiteral("o exercício");
}
