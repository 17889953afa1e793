/*
 * Puts the review of a finished game into words: counts as Portuguese number words, losses as
 * whole pawns, and each mistake as the move played, the better move when one is known, and what
 * the mistake cost. MistakeWords relies on SuggestedMoveWords, which gives an empty text for a
 * move that is illegal in the position.
 */
#include "reviewwords.h"

#include "moveadvice.h"

#include <QStringList>
#include <algorithm>

QString CountWords(int n) {
    static const QStringList words = {
        QStringLiteral("zero"),    QStringLiteral("um"),        QStringLiteral("dois"),
        QStringLiteral("três"),    QStringLiteral("quatro"),    QStringLiteral("cinco"),
        QStringLiteral("seis"),    QStringLiteral("sete"),      QStringLiteral("oito"),
        QStringLiteral("nove"),    QStringLiteral("dez"),       QStringLiteral("onze"),
        QStringLiteral("doze"),    QStringLiteral("treze"),     QStringLiteral("catorze"),
        QStringLiteral("quinze"),  QStringLiteral("dezesseis"), QStringLiteral("dezessete"),
        QStringLiteral("dezoito"), QStringLiteral("dezenove"),  QStringLiteral("vinte")};
    // Zero to twenty come out as words; any other count, negative ones included, comes out in
    // digits.
    if (n >= 0 && n < words.size())
        return words.at(n);
    return QString::number(n);
}

namespace {

/// "um lance", "três erros": the count in words and the noun, singular for one.
QString Counted(int n, const QString &singular, const QString &plural) {
    return CountWords(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

} // namespace

QString PawnsInWords(int centipawns) {
    // Rounds to the nearest pawn and never says fewer than one. 149 gives 1, 150 gives 2, and 30
    // gives 0, which is raised to 1.
    const int pawns = std::max(1, (centipawns + 50) / 100);
    return QStringLiteral("cerca de ") +
           Counted(pawns, QStringLiteral("peão"), QStringLiteral("peões"));
}

QString MistakeWords(const Mistake &mistake) {
    const Square from = mistake.played.from;
    const Square to = mistake.played.to;
    QString words = QStringLiteral("Lance %1: você jogou ").arg(mistake.moveNumber) +
                    SuggestedMoveWords(mistake.before, from, to);
    if (!mistake.betterLine.empty()) {
        const BoardMove &better = mistake.betterLine.front();
        words += QStringLiteral("; melhor era ") +
                 SuggestedMoveWords(mistake.before, better.from, better.to);
    }
    const QString moves =
        Counted(mistake.mateMoves, QStringLiteral("lance"), QStringLiteral("lances"));
    // Only the two mate kinds use mateMoves. LostValue, and any value not listed, falls through to
    // the loss in pawns.
    switch (mistake.kind) {
    case MistakeKind::MissedMate:
        return words + QStringLiteral("; você deixou passar um mate em ") + moves;
    case MistakeKind::AllowedMate:
        return words + QStringLiteral("; você permitiu um mate em ") + moves;
    case MistakeKind::LostValue:
        break;
    }
    return words + QStringLiteral("; você perdeu ") + PawnsInWords(mistake.lossCentipawns);
}

QString MistakeCountWords(int count) {
    // Zero is said as "nenhum erro" rather than "zero erros".
    if (count == 0)
        return QStringLiteral("nenhum erro");
    return Counted(count, QStringLiteral("erro"), QStringLiteral("erros"));
}

// For example 0 gives "nenhum erro seu.", 1 gives "um erro seu." and 2 gives "dois erros seus.".
QString AnalysisDoneWords(int count) {
    // "seu" agrees with the number of the words before it: "nenhum erro", "um erro".
    return QStringLiteral("Análise pronta: ") + MistakeCountWords(count) +
           (count <= 1 ? QStringLiteral(" seu.") : QStringLiteral(" seus."));
}
