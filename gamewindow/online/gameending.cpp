#include "gameending.h"

#include "endingwords.h"
#include "resultbox.h"

EndingNews NewsOfEnd(GameEnd end, bool playerWhite, const QString &detail, bool hasSession) {
    EndingNews news;
    switch (end) {
    case GameEnd::OwnMate:
        // The board has just said the mate: no sound may cut it.
        news = {{},
                false,
                false,
                EndingText(EndingWord::MateCaption),
                MatedWords(playerWhite),
                EndingText(EndingWord::MateState)};
        break;
    case GameEnd::OpponentMated:
        news = {QStringLiteral("parabensven.wav"),
                false,
                true,
                EndingText(EndingWord::WinnerCaption),
                EndingText(EndingWord::OpponentMated),
                EndingText(EndingWord::OpponentMatedState)};
        break;
    case GameEnd::OwnResignation:
        // The window is closing: no box, but the words, so that the player knows the
        // resignation went through and who won.
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                {},
                ResignedWords(playerWhite),
                EndingText(EndingWord::PlayerResignedState)};
        break;
    case GameEnd::OpponentResigned:
        news = {QStringLiteral("cair.wav parabensaba.wav"),
                false,
                true,
                EndingText(EndingWord::WinnerCaption),
                EndingText(EndingWord::OpponentResigned),
                EndingText(EndingWord::OpponentResignedState)};
        break;
    case GameEnd::DrawAcceptedByPlayer:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                EndingText(EndingWord::DrawCaption),
                EndingText(EndingWord::PlayerAcceptedDraw),
                EndingText(EndingWord::DrawAcceptedState)};
        break;
    case GameEnd::DrawAcceptedByOpponent:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                EndingText(EndingWord::DrawCaption),
                EndingText(EndingWord::OpponentAcceptedDraw),
                EndingText(EndingWord::DrawAcceptedState)};
        break;
    case GameEnd::DrawnOnTheBoard: {
        // No clip names these draws: the words are said.
        news = {{},    false, false, EndingText(EndingWord::DrawCaption), DrawSentence(detail),
                detail};
        break;
    }
    case GameEnd::OwnTimeOut:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                EndingText(EndingWord::GameEndCaption),
                EndingText(EndingWord::PlayerTimeOut),
                EndingText(EndingWord::PlayerTimeOutState)};
        break;
    case GameEnd::OpponentTimeOut:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                EndingText(EndingWord::WinnerCaption),
                OpponentTimeOutWords(detail),
                EndingText(EndingWord::OpponentTimeOutState)};
        break;
    case GameEnd::InterruptedByPlayer:
        // The player chose to leave the game, as by closing the window: it closes. Every
        // other ending leaves it open, so that the player hears it whole, then the new
        // rating, and can offer or accept a rematch.
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                {},
                EndingText(EndingWord::PlayerInterrupted),
                EndingText(EndingWord::InterruptedState)};
        news.closesWindow = true;
        break;
    case GameEnd::InterruptedByServer:
        news = {QStringLiteral("cair.wav"),
                true,
                false,
                EndingText(EndingWord::InterruptedCaption),
                EndingText(EndingWord::ServerInterrupted),
                EndingText(EndingWord::InterruptedState)};
        break;
    case GameEnd::ResultFromServer: {
        const ResultBox box = GameOverBox(detail, playerWhite);
        news = {QStringLiteral("cair.wav"),         true, false, box.caption, box.text,
                EndingText(EndingWord::ResultState)};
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
