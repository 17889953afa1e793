/*
 * Turns the command-line items after the program name into a StartParameters, choosing watch,
 * local or online mode from the first two items. Each number goes through ReadWholeNumber, whose
 * failure fills `error` and ends parsing, so fields read earlier keep their values. An online game
 * also takes optional names, a time control and a rated flag; a bad time control only sets a
 * warning.
 */
#include "startparameters.h"

#include "relayname.h"
#include "requestbodies.h"
#include "wholenumber.h"

namespace {

/// A whole number in decimal, with an optional sign and nothing else.
bool ReadWholeNumber(const QString &text, int &value, QString &error) {
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    // Comparing with the trimmed text also rejects leading or trailing whitespace such as " 12";
    // on failure `value` is left untouched.
    if (!ok || text.trimmed() != text) {
        error = QStringLiteral("'%1' não é um número inteiro válido.").arg(text);
        return false;
    }
    value = number;
    return true;
}

} // namespace

StartParameters ParseStartParameters(const QStringList &parameters) {
    StartParameters start;
    if (parameters.isEmpty())
        return start;
    if (parameters[0] == QLatin1String(StartParameters::WatchWord)) {
        start.mode = StartParameters::Watching;
        start.whiteName = parameters.value(2);
        start.blackName = parameters.value(3);
        // Names are read before the count check; value() gives an empty text for a missing index.
        // A number that parses but is zero or negative, as in "assistir -3", is no game.
        if (parameters.size() < 2)
            start.error =
                QStringLiteral("Falta o número da partida a assistir na linha de comando.");
        else if (ReadWholeNumber(parameters[1], start.gameId, start.error) && start.gameId <= 0)
            start.error = QStringLiteral("'%1' não é o número de uma partida.").arg(parameters[1]);
        return start;
    }
    // Any first item other than exactly "0" means black, set before the item is known to be a
    // number.
    start.playerBlack = parameters[0] != QLatin1String("0");
    // A lone number returns with mode NoGame and no error.
    if (!ReadWholeNumber(parameters[0], start.playerNumber, start.error) || parameters.size() < 2)
        return start;

    if (parameters[1] == QLatin1String("0")) {
        start.mode = StartParameters::LocalGame;
        if (parameters.value(2) == PuzzlesParameter) {
            start.puzzles = true;
            // The last item without the player prefix becomes the theme; an unreadable player code
            // sets puzzlePlayer to 0.
            for (const QString &item : parameters.mid(3)) {
                if (!item.startsWith(PuzzlePlayerPrefix)) {
                    start.puzzleTheme = item;
                    continue;
                }
                // A code that is not a player's keeps the record on this machine.
                const auto code = ParseCode(item.mid(PuzzlePlayerPrefix.size()).toStdString());
                start.puzzlePlayer = code.value_or(0);
            }
        } else {
            start.pgnFile = parameters.value(2);
        }
        return start;
    }
    start.mode = StartParameters::OnlineGame;
    // Set before the game number is checked, so it is kept even when that check fails.
    start.relayFileName = QString::fromStdString(RelayFileName(parameters[1].toStdString()));
    if (!ReadWholeNumber(parameters[1], start.gameId, start.error))
        return start;
    if (parameters.size() < 4) {
        start.error = QStringLiteral("Faltam os códigos dos jogadores na linha de comando.");
        return start;
    }
    if (!ReadWholeNumber(parameters[2], start.ownCode, start.error) ||
        !ReadWholeNumber(parameters[3], start.opponentCode, start.error))
        return start;
    start.opponentName = parameters.value(4);
    start.ownName = parameters.value(5);
    if (parameters.size() > 6) {
        const auto control = ParseTimeControl(parameters[6].toStdString());
        if (control)
            start.timeControl = *control;
        else
            start.timeControlWarning =
                QStringLiteral("O controle de tempo recebido, '%1', não é válido; a partida "
                               "será jogada sem relógio.")
                    .arg(parameters[6].left(40));
    }
    // The eighth item says a game is rated as txtrating does; only a game with a clock is.
    start.rated =
        start.timeControl.Limited() &&
        parameters.value(7) == QLatin1String(BodyFields::Rated.data(), BodyFields::Rated.size());
    return start;
}
