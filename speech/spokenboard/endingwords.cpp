/*
 * Builds the spoken ending sentences from entries of the EndingWordTexts table, joining a fixed
 * text with who won and filling in names through QString::arg. Endings of the player's own game
 * and of watched games draw on the same table, and most of them close with the sentence from
 * WinnerWords.
 */
#include "endingwords.h"

QString EndingText(EndingWord word) {
    // The enum value is the table index; the entry's bytes are read as UTF-8.
    return QString::fromUtf8(EndingWordTexts[static_cast<int>(word)]);
}

QString WinnerWords(bool whiteWon) {
    return EndingText(whiteWon ? EndingWord::WhiteWon : EndingWord::BlackWon);
}

QString MatedWords(bool playerWhite) {
    // The mated or resigning side is the player's, so the winner is the other colour, both here
    // and in ResignedWords.
    return EndingText(EndingWord::PlayerMated) + QLatin1Char(' ') + WinnerWords(!playerWhite);
}

QString ResignedWords(bool playerWhite) {
    return EndingText(EndingWord::PlayerResigned) + QLatin1Char(' ') + WinnerWords(!playerWhite);
}

QString OpponentTimeOutWords(const QString &opponentName) {
    if (opponentName.isEmpty())
        return EndingText(EndingWord::OpponentTimeOut);
    return EndingText(EndingWord::NamedOpponentTimeOut).arg(opponentName);
}

QString DrawSentence(const QString &drawWords) {
    // Only the first character is upper-cased; empty words give a lone full stop.
    QString sentence = drawWords;
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return sentence + QLatin1Char('.');
}

QString WatchedEndingWords(WatchedEnd end, bool white, const QString &whiteName,
                           const QString &blackName, const QString &detail) {
    const QString named = white ? whiteName : blackName;
    const QString space(QLatin1Char(' '));
    // Codes other than "0" and "1", such as "2", all count as black winning.
    const auto result = [](const QString &code) {
        if (code == QLatin1String("0"))
            return EndingText(EndingWord::ResultDraw);
        return WinnerWords(code == QLatin1String("1"));
    };
    switch (end) {
    case WatchedEnd::Mate:
        return EndingText(EndingWord::WatchedMate) + space + WinnerWords(!white);
    case WatchedEnd::Resigned:
        return EndingText(EndingWord::WatchedResigned).arg(named) + space + WinnerWords(!white);
    case WatchedEnd::DrawAgreed:
        return EndingText(EndingWord::WatchedDrawAgreed);
    case WatchedEnd::DrawnOnTheBoard:
        return DrawSentence(detail);
    case WatchedEnd::TimeOut:
        return EndingText(EndingWord::WatchedTimeOut).arg(named) + space +
               (detail.isEmpty() ? WinnerWords(!white) : result(detail));
    case WatchedEnd::Interrupted:
        return EndingText(EndingWord::WatchedInterrupted).arg(named);
    case WatchedEnd::Result:
        return result(detail);
    case WatchedEnd::Aborted:
        return EndingText(EndingWord::ResultAborted);
    }
    return {};
}

QString WatchedTakebackWords(bool moverWhite, const QString &whiteName, const QString &blackName) {
    const QString &mover = moverWhite ? whiteName : blackName;
    const QString &other = moverWhite ? blackName : whiteName;
    // The mover fills the first placeholder and the other player the second.
    return EndingText(EndingWord::WatchedTakeback).arg(mover, other) + QLatin1Char(' ') +
           EndingText(moverWhite ? EndingWord::WatchedWhiteTurn : EndingWord::WatchedBlackTurn);
}
