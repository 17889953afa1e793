/*
 * Fixture helpers for an online game between two registered players. MakeGame starts the server,
 * registers Ana and João and makes the game, filling site, ana, joao, game and sessions;
 * Parameters, RelayLines and the tests read those afterwards, so MakeGame comes first. Play and
 * WaitToHearMove wait on the two game-window processes, and RelayLines reads the game the server
 * stored, posting as Ana.
 */
#include "twoplayergame.h"

#include "pagefetch.h"
#include "serveraccounts.h"

void TwoPlayerGame::MakeGame(const TimeControl &invited, const TimeControl &accepted) {
    ASSERT_TRUE(server.Start()) << server.ErrorText();
    // Every later request in this file is built on this base URL.
    site = QString::fromStdString(server.Url());
    // Names as players write them: with blanks and accented letters.
    for (const Account &account : {RegisterAccount(site, "ana", "Ana Maria", "1234"),
                                   RegisterAccount(site, "joao", "João", "5678")}) {
        // An empty code means registration or login failed; the first account fills ana and the
        // second joao, because ana is still empty on the first pass.
        ASSERT_FALSE(account.code.isEmpty());
        (ana.isEmpty() ? ana : joao) = account.code;
        // Keyed by user code; from a server without sessions the stored value is empty.
        sessions.insert(account.code, account.session);
    }
    // Ana invites, so she is white and João black.
    game = StartOnlineGame(site, ana, joao, invited, accepted, sessions);
    ASSERT_FALSE(game.isEmpty());
}

QStringList TwoPlayerGame::Parameters(bool whiteWindow, const std::optional<QString> &clock) const {
    // Each window gets its colour flag, the game, its own code, the opponent's code, the
    // opponent's name and then its own name.
    QStringList parameters = whiteWindow ? QStringList{"0", game, ana, joao, "João", "Ana Maria"}
                                         : QStringList{"1", game, joao, ana, "Ana Maria", "João"};
    // The clock, when given, becomes a seventh parameter.
    if (clock)
        parameters.append(*clock);
    return parameters;
}

void TwoPlayerGame::TextMoves() {
    // Each window is sent F2 and confirms it before the next one gets the key.
    for (GameWindowProcess *window : {white.get(), black.get()}) {
        window->Press({"F2"});
        ASSERT_TRUE(window->WaitToHear("textoon.wav dgtjogo.wav"));
    }
}

void TwoPlayerGame::Play(GameWindowProcess &mover, GameWindowProcess &other, const QString &move,
                         const QString &turnAfter) {
    mover.Type(move);
    // On failure the message shows what the mover heard and its window titles.
    ASSERT_TRUE(mover.WaitForWindow(turnAfter))
        << move.toStdString() << ": " << mover.Heard().join(' ').toStdString() << " | "
        << mover.WindowTitles().join(" / ").toStdString();
    // The other window must show the same turn, which means the move reached it through the
    // server.
    ASSERT_TRUE(other.WaitForWindow(turnAfter)) << move.toStdString();
}

QStringList TwoPlayerGame::RelayLines() const {
    // A server that checks sessions serves the relay to the game's players only.
    SetPageSession(sessions.value(ana));
    // Reads the stored game file from its start (indexpos=0), with Ana's session set only for this
    // post.
    const TPageReply reply = PostPage(site + "/includes/rec.asp",
                                      "arq=\\xadrez\\games\\" + game + ".txt&indexpos=0&", 30000);
    SetPageSession({});
    QStringList lines;
    // The reply is split on <BR>; a PLAY line keeps only its first three dash fields, so anything
    // after the move is dropped, and other lines stay whole.
    for (const QString &line : reply.body.split("<BR>"))
        lines.append(line.section('-', 1, 1) == "PLAY" ? line.section('-', 0, 2) : line);
    return lines;
}

bool TwoPlayerGame::WaitToHearMove(const GameWindowProcess &window, qsizetype count,
                                   const QString &move) {
    // The last two characters give the target square, e.g. "e7e5" gives "E5.wav".
    const QString square = move.right(2).toUpper() + ".wav";
    return WaitUntil(
        [&] {
            const QStringList heard = window.Heard();
            // The jogar.wav count is checked first, so with `count` at least one, last() is
            // reached only on a non-empty list, and an earlier move's clip cannot satisfy a later
            // count.
            return heard.count("jogar.wav") >= count && heard.last() == square;
        },
        20000);
}
