// The offers of a game on line that the opponent answers: taking back a move by consent and
// the rematch after the game. The session decides and says; the window gives the keys and
// starts the rematch's window.
#include "chessdialog.h"

#include "gameparameters.h"

#include <QAction>
#include <QMenu>

void Tfrmchessdialog::CreateOfferItems(QMenu *menu) {
    AddItem(menu, QStringLiteral("Pedir para voltar a jogada"), QKeySequence(Qt::CTRL | Qt::Key_Z),
            &Tfrmchessdialog::mnuvoltarClick);
    AddItem(menu, QStringLiteral("Aceitar voltar a jogada"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &Tfrmchessdialog::mnuaceitarvoltaClick);
    AddItem(menu, QStringLiteral("Recusar proposta"),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), &Tfrmchessdialog::mnurecusarClick);
    AddItem(menu, QStringLiteral("Revanche"), QKeySequence(Qt::CTRL | Qt::Key_R),
            &Tfrmchessdialog::mnurevancheClick);
    session.OnRematchMade = [this](const OnlineSeat &next) { StartRematch(next); };
    session.OnMoveTakenBack = [this] { RefreshTitle(); };
}

void Tfrmchessdialog::mnuvoltarClick() {
    session.AskTakeback();
}

void Tfrmchessdialog::mnuaceitarvoltaClick() {
    session.AnswerTakeback(true);
}

void Tfrmchessdialog::mnurecusarClick() {
    session.DeclineOffer();
}

void Tfrmchessdialog::mnurevancheClick() {
    session.OfferRematch();
}

void Tfrmchessdialog::StartRematch(const OnlineSeat &next) {
    // A new window, as the centre starts every game: the game on line that ended here stays
    // ended (its relay, its clocks and its record are this window's), and the rematch starts
    // from the same parameters as any game, the session token inherited with the rest.
    const QStringList parameters =
        OnlineGameParameters(next.playerNumber, next.gameId, next.ownCode, next.opponentCode,
                             next.opponentName, next.ownName, next.control);
    if (!m_services.startGameWindow || !m_services.startGameWindow(parameters)) {
        xad.Speech().SayText(QStringLiteral("Não foi possível abrir a janela da revanche."));
        return;
    }
    m_closingByEnd = true;
    close();
}
