/*
 * Converts a GameText to the saved file's bytes and back. FormatGameText writes the heading, one
 * line per full move with its thinking times, and the position, joined by CR LF in Latin-1.
 * ParseGameText undoes this and passes each middle line to ReadRecordLine in order from index 0,
 * because ReadRecordLine pads the times list by its current length.
 */
#include "gametextfile.h"

#include "positiontext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The heading word is used both to write the heading and to recognise the player's side, so
// changing it makes files saved earlier unreadable.
const QString You = QStringLiteral("Você");
const QString TimesHeading = QStringLiteral("Tempo  Tempo");

QString HeadingLine(const GameText &game) {
    if (game.playerBlack)
        return game.opponentName + QLatin1Char(' ') + You + QLatin1Char('\t') + TimesHeading;
    return You + QLatin1Char('\t') + game.opponentName;
}

// Always returns false so a reader can fail in one statement; when error is null, only the false
// is given.
bool Fail(QString *error, const QString &message) {
    if (error)
        *error = message;
    return false;
}

/// Reads record line `index` ("record TAB first-time [blank second-time]") into the game.
/// Its times belong to half-moves 2 * index and 2 * index + 1, whatever the lines before held:
/// a time missing there counts as 0, so one short line does not move every later time onto
/// the wrong move.
bool ReadRecordLine(qsizetype index, const QString &line, GameText &game, QString *error) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return Fail(error, QStringLiteral("Linha de lance sem tempos: \"%1\".").arg(line));
    const QStringList times = line.mid(tab + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (times.size() > 2)
        return Fail(error, QStringLiteral("Tempos inválidos na linha \"%1\".").arg(line));
    // Example: at index 2, if earlier lines held two times and one time, there are three times, so
    // one 0 is added and this line's times fall on half-moves 4 and 5.
    while (game.moveTimes.size() < 2 * index)
        game.moveTimes.append(0);
    for (const QString &time : times) {
        bool ok = false;
        const qint64 ms = time.toLongLong(&ok);
        if (!ok || ms < 0)
            return Fail(error, QStringLiteral("Tempo inválido: \"%1\".").arg(time));
        game.moveTimes.append(ms);
    }
    game.recordLines.append(line.left(tab));
    return true;
}

} // namespace

QByteArray FormatGameText(const GameText &game) {
    QStringList lines{HeadingLine(game)};
    for (qsizetype i = 0; i < game.recordLines.size(); ++i) {
        QString line = game.recordLines[i] + QLatin1Char('\t') +
                       QString::number(game.moveTimes.value(2 * i, 0));
        if (2 * i + 1 < game.moveTimes.size())
            line += QLatin1Char(' ') + QString::number(game.moveTimes[2 * i + 1]);
        lines.append(line);
    }
    lines.append(game.position);
    QStringEncoder latin1(QStringConverter::Latin1);
    return latin1(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

std::optional<GameText> ParseGameText(const QByteArray &bytes, QString *error) {
    QStringDecoder latin1(QStringConverter::Latin1);
    QString text = latin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trailing empty lines, such as the one after the final CR LF, are dropped before the last
    // line is taken as the position.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 2) {
        Fail(error, QStringLiteral("O arquivo não é um jogo salvo."));
        return std::nullopt;
    }

    GameText game;
    const QString heading = lines.first();
    const QString blackSuffix = QLatin1Char(' ') + You + QLatin1Char('\t') + TimesHeading;
    // White's heading starts with the word and a tab, and black's ends with the word, a tab and
    // the times heading; the opponent's name is what remains.
    if (heading.startsWith(You + QLatin1Char('\t'))) {
        game.opponentName = heading.mid(You.size() + 1);
    } else if (heading.endsWith(blackSuffix)) {
        game.playerBlack = true;
        game.opponentName = heading.left(heading.size() - blackSuffix.size());
    } else {
        Fail(error, QStringLiteral("O arquivo não é um jogo salvo."));
        return std::nullopt;
    }
    game.position = lines.last();
    if (!IsPositionText(game.position.toLatin1().toStdString())) {
        Fail(error, QStringLiteral("A posição final do arquivo é inválida."));
        return std::nullopt;
    }
    // Only lines between the heading and the position are record lines; a file of exactly two
    // lines has no moves.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        if (!ReadRecordLine(i - 1, lines[i], game, error))
            return std::nullopt;
    return game;
}
