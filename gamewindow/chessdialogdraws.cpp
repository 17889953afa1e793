// Draws by the laws of chess in the game window: the draws that end a game at once, and the
// threefold repetition and fifty moves the player may claim.
#include "chessdialog.h"

#include "drawwords.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

void Tfrmchessdialog::CreateDrawClaimItem(QMenu *menu) {
    AddItem(menu, QStringLiteral("Pedir empate"), QKeySequence(Qt::CTRL | Qt::Key_E),
            &Tfrmchessdialog::mnupedirempateClick);
}

void Tfrmchessdialog::xadDraw() {
    const DrawReason reason = xad.GameDrawReason();
    m_boardEnded = true;
    const QString words = DrawWords(reason);
    // On line the draw is accepted on the relay, which tells the opponent and the server;
    // the online game says it.
    if (online.End(GameEnd::DrawnOnTheBoard, words))
        return;
    AddMoveNews(QStringLiteral(" - ") + words);
    m_gameState = words;
    RefreshTitle();
    // A game put back on the board from a file or a replay is not heard again.
    if (!TChess::SpeechMuted() && !m_replaying)
        xad.Speech().SayText(words);
}

void Tfrmchessdialog::xadDrawClaimable(DrawReason reason) {
    if (gameMode != StartParameters::LocalGame || m_replaying || TChess::SpeechMuted())
        return;
    xad.Speech().SayText(ClaimableDrawWords(reason));
}

void Tfrmchessdialog::mnupedirempateClick() {
    if (gameMode == StartParameters::NoGame) {
        xad.Speech().SayText(QStringLiteral("Não há partida em andamento: não há empate a pedir"));
        return;
    }
    if (IsOnline()) {
        // The opponent's window must end the game too: on line a draw is agreed.
        xad.Speech().SayText(
            mnuempate->isVisible()
                ? QStringLiteral("Seu oponente propôs empate: para aceitar, tecle Control Shift E")
                : QStringLiteral("Na partida pela internet o empate é combinado: use Arquivo, "
                                 "Sugerir empate, para propor empate ao seu oponente"));
        return;
    }
    if (GameOver()) {
        xad.Speech().SayText(QStringLiteral("A partida já terminou"));
        return;
    }
    if (xad.ClaimDraw() != DrawReason::None)
        return; // the board's draw event ends the game and says why
    xad.Speech().SayText(QStringLiteral("Ainda não há empate a pedir: a posição ocorreu %1 de 3 "
                                        "vezes, e são %2 de 50 lances sem captura nem "
                                        "movimento de peão")
                             .arg(std::max(1, xad.RepetitionCount()))
                             .arg(xad.HalfMoveClock() / 2));
}
