#include "endingwords.h"

QString EndingText(EndingWord word) {
    return QString::fromUtf8(EndingWordTexts[static_cast<int>(word)]);
}

QString WinnerWords(bool whiteWon) {
    return EndingText(whiteWon ? EndingWord::WhiteWon : EndingWord::BlackWon);
}

QString MatedWords(bool playerWhite) {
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
    QString sentence = drawWords;
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return sentence + QLatin1Char('.');
}
