#include "positionwords.h"

#include "spokenwords.h"

#include <QStringList>

namespace {

/// The kinds in the order players name them, each with its plural.
struct Kind {
    char letter; ///< the white piece's letter
    const char16_t *plural;
};

constexpr Kind Kinds[] = {
    {'K', u"reis"},   {'Q', u"damas"},   {'R', u"torres"},
    {'B', u"bispos"}, {'N', u"cavalos"}, {'P', u"peões"},
};

/// Items joined as Portuguese lists them: "A1", "A1 e H1", "A2, B2 e C2".
QString JoinedWithE(const QStringList &items) {
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           items.last();
}

/// One side's pieces: "rei E1, dama D1, torres A1 e H1".
QString SideInWords(const std::string &position, bool white) {
    QStringList kinds;
    for (const Kind &kind : Kinds) {
        const char letter = white ? kind.letter : static_cast<char>(kind.letter - 'A' + 'a');
        QStringList squares;
        // File by file, each from rank 1 up: a1, a2, ..., h8.
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank) {
                const int sq = SquareAt(file, rank);
                if (static_cast<std::size_t>(sq) <= position.size() && position[sq - 1] == letter)
                    squares.append(SquareName(sq));
            }
        if (squares.isEmpty())
            continue;
        const QString word =
            squares.size() == 1 ? PieceWord(letter) : QString::fromUtf16(kind.plural);
        kinds.append(word + QLatin1Char(' ') + JoinedWithE(squares));
    }
    const QString side = white ? QStringLiteral("Brancas: ") : QStringLiteral("Pretas: ");
    return side +
           (kinds.isEmpty() ? QStringLiteral("nenhuma peça") : kinds.join(QStringLiteral(", ")));
}

} // namespace

QString PositionInWords(const std::string &position, bool whiteToMove) {
    return (whiteToMove ? QStringLiteral("Vez das brancas. ")
                        : QStringLiteral("Vez das pretas. ")) +
           SideInWords(position, true) + QStringLiteral("; ") + SideInWords(position, false) +
           QLatin1Char('.');
}
