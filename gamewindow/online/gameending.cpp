#include "gameending.h"

#include "resultbox.h"

namespace {

QString Winner(bool whiteWon) {
    return whiteWon ? QStringLiteral("As brancas venceram o jogo.")
                    : QStringLiteral("As pretas venceram o jogo.");
}

} // namespace

EndingNews NewsOfEnd(GameEnd end, bool playerWhite, const QString &detail, bool hasSession) {
    EndingNews news;
    switch (end) {
    case GameEnd::OwnMate:
        // The board has just said the mate: no sound may cut it.
        news = {{},
                false,
                false,
                QStringLiteral("Xeque-mate"),
                QStringLiteral("Você levou xeque-mate. ") + Winner(!playerWhite),
                QStringLiteral("xeque-mate")};
        break;
    case GameEnd::OpponentMated:
        news = {QStringLiteral("parabensven.wav"),
                false,
                true,
                QStringLiteral("Vencedor"),
                QStringLiteral("Xeque-mate! Parabéns, você ganhou o jogo!"),
                QStringLiteral("xeque-mate, você venceu")};
        break;
    case GameEnd::OwnResignation:
        // The window is closing: no box, but the words, so that the player knows the
        // resignation went through and who won.
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                {},
                QStringLiteral("Você abandonou a partida. ") + Winner(!playerWhite),
                QStringLiteral("você abandonou")};
        break;
    case GameEnd::OpponentResigned:
        news = {QStringLiteral("cair.wav parabensaba.wav"),
                false,
                true,
                QStringLiteral("Vencedor"),
                QStringLiteral("Parabéns, seu oponente abandonou o jogo!"),
                QStringLiteral("o oponente abandonou")};
        break;
    case GameEnd::DrawAcceptedByPlayer:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                QStringLiteral("Empate"),
                QStringLiteral("Você aceitou o empate. A partida terminou empatada."),
                QStringLiteral("empate aceito")};
        break;
    case GameEnd::DrawAcceptedByOpponent:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                QStringLiteral("Empate"),
                QStringLiteral("Seu oponente aceitou o empate. A partida terminou empatada."),
                QStringLiteral("empate aceito")};
        break;
    case GameEnd::DrawnOnTheBoard: {
        // No clip names these draws: the words are said.
        QString text = detail;
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        news = {{}, false, false, QStringLiteral("Empate"), text + QLatin1Char('.'), detail};
        break;
    }
    case GameEnd::OwnTimeOut:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                QStringLiteral("Final de jogo"),
                QStringLiteral("Seu tempo acabou. Você perdeu por tempo."),
                QStringLiteral("seu tempo acabou")};
        news.closesWindow = true;
        break;
    case GameEnd::OpponentTimeOut:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                QStringLiteral("Vencedor"),
                QStringLiteral("O tempo %1 acabou. Você venceu por tempo.")
                    .arg(detail.isEmpty() ? QStringLiteral("do seu oponente")
                                          : QStringLiteral("de ") + detail),
                QStringLiteral("o tempo do oponente acabou")};
        news.closesWindow = true;
        break;
    case GameEnd::InterruptedByPlayer:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                {},
                QStringLiteral("Você interrompeu a partida. Ninguém venceu."),
                QStringLiteral("interrompida")};
        news.closesWindow = true;
        break;
    case GameEnd::InterruptedByServer:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                QStringLiteral("Jogo interrompido"),
                QStringLiteral("Jogo interrompido!"),
                QStringLiteral("interrompida")};
        news.closesWindow = true;
        break;
    case GameEnd::ResultFromServer: {
        const ResultBox box = GameOverBox(detail, playerWhite);
        news = {QStringLiteral("cair.wav"),         true, false, box.caption, box.text,
                QStringLiteral("partida encerrada")};
        news.closesWindow = true;
        break;
    }
    case GameEnd::ClosedByServer:
        // The refused lines have been told in a box already: the words alone follow it.
        news.clips = QStringLiteral("cair.wav");
        news.clipsAtOnce = true;
        news.text = QStringLiteral("O servidor encerrou esta partida: nenhuma jogada será mais "
                                   "enviada ao seu oponente.");
        news.state = QStringLiteral("encerrada pelo servidor");
        break;
    case GameEnd::SessionEnded:
        // Without a session the window was not started by the game centre; with one, the
        // server has ended it (the centre disconnected, or the account logged in elsewhere).
        news.caption = QStringLiteral("Partida on-line");
        news.text =
            hasSession
                ? QStringLiteral("A partida perdeu a ligação com o servidor: sua sessão terminou, "
                                 "porque a central foi desconectada ou sua conta entrou em outro "
                                 "lugar. A partida não pode continuar on-line.")
                : QStringLiteral("Este servidor só aceita partidas abertas pela central de jogos. "
                                 "Entre na central (zebrun) e convide seu oponente por lá.");
        news.state = QStringLiteral("sem ligação com o servidor");
        break;
    }
    return news;
}
