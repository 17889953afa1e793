// The game window's part of an online game: the relay lines it writes and acts on, the
// game pages it polls, and the online sides of draws, promotions and the end of a game.
#include "chessdialog.h"

#include "chessboardview.h"

#include "editlabel.h"
#include "gamereply.h"
#include "pages.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "resultbox.h"
#include "squarealphabet.h"
#include "wiretext.h"

#include <QAction>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>

namespace {

/// The game pages' client waits this long for a reply.
constexpr int GameRequestTimeOutMs = 30000;
/// How often, and how far apart, the resignation is written before the window closes.
constexpr int ResignAttempts = 6;
constexpr int ResignRetryMs = 500;

} // namespace

void Tfrmchessdialog::ConnectOnline() {
    if (!m_services.postPage)
        m_services.postPage = PostPage;
    kt.SetPath(QtText(RelayFolder));
    kt.SetSiteUrl(m_services.siteUrl);
    kt.SetInterval(m_services.relayIntervalMs);
    kt.OnReceive = [this](const QString &text) { ktReceive(text); };
    kt.OnTrouble = [this] { SayConnectionLost(); };
    kt.OnSessionRefused = [this] { OnlineSessionEnded(); };
    kt.OnLinesRefused = [this](const std::vector<RefusedRelayLine> &) {
        xad.Speech().SayText(QStringLiteral("O servidor recusou um envio desta partida; "
                                            "seu oponente não vai recebê-lo."));
    };
    connect(&timergame, &QTimer::timeout, this, &Tfrmchessdialog::timergameTimer);
}

void Tfrmchessdialog::StartOnline() {
    totalTime = m_services.timeLimitMs;
    kt.SetFileName(relayFileName);
    kt.SetEnabled(true);
    if (playerNumber == 1) {
        kt.RelaySend(QtText(RelayLine::WhiteName(Utf8(opponentName))));
        kt.RelaySend(QtText(RelayLine::BlackName(Utf8(ownName))));
    }
}

void Tfrmchessdialog::SendOwnMove(Square from, Square to, qint64 sinceLastMove) {
    const bool playersPiece = xad.PieceColor(to) == (xad.PlayBlack() ? 0 : 1);
    if (!OnlineGame() || !playersPiece || xad.AutoPlay() || mnumodoedit->isChecked())
        return;
    qint64 &used = xad.PlayBlack() ? blackUsed : whiteUsed;
    used += sinceLastMove;
    kt.RelaySend(QtText(RelayLine::Play(playerNumber, MoveTextOf(from, to), used)));
}

void Tfrmchessdialog::ktReceive(const QString &text) {
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const auto received = RelayLine::Parse(Utf8(line));
        // The relay holds both players' lines; the names lines carry no command.
        if (!received || received->sender == playerNumber)
            continue;
        namespace Command = RelayLine::Command;
        const std::string &command = received->command;
        if (command == Command::Play)
            ReceivePlay(QtTexts(received->args));
        else if (command == Command::Abandon)
            ReceiveAbandon();
        else if (command == Command::DrawOffer)
            DrawOfferReceived();
        else if (command == Command::DrawAccepted)
            ReceiveDrawAccepted();
        else if (command == Command::Mate)
            ReceiveMate();
        else if (command == Command::Promotion)
            ReceivePromotion(QtTexts(received->args));
        else if (command == Command::Panic)
            ResendOwnMove();
    }
}

void Tfrmchessdialog::ReceivePlay(const QStringList &args) {
    if (args.isEmpty() || args[0].isEmpty())
        return;
    // The same move again (it came first from the game server, or was written again on
    // request) is already on the board: it is not refused as an illegal move.
    if (PlayerToMove() && args[0].compare(LastMoveText(), Qt::CaseInsensitive) == 0)
        return;
    // The board checks the move and announces it, or refuses it as illegal.
    xad.PlayMoveText(args[0]);
}

void Tfrmchessdialog::ReceiveAbandon() {
    gameOver = true;
    kt.SetEnabled(false);
    // Heard at once, before the server is told and while the box waits for the player.
    xad.Speech().Say(QStringLiteral("cair.wav parabensaba.wav"), false);
    PostGameEnd(gameId, ownCode, opponentCode);
    m_gameState = QStringLiteral("o oponente abandonou");
    RefreshTitle();
    m_services.dialogs->Inform(this, QStringLiteral("Vencedor"),
                               QStringLiteral("Parabéns, seu oponente abandonou o jogo!"));
}

void Tfrmchessdialog::ReceiveDrawAccepted() {
    gameOver = true;
    kt.SetEnabled(false);
    xad.Speech().SayNow(QStringLiteral("cair.wav"));
    PostGameEnd(gameId, 0, ownCode);
    gameMode = StartParameters::LocalGame;
    m_gameState = QStringLiteral("empate aceito");
    RefreshTitle();
}

void Tfrmchessdialog::ReceiveMate() {
    kt.SetEnabled(false);
    gameOver = true;
    xad.Speech().Say(QStringLiteral("parabensven.wav"), false);
    PostGameEnd(gameId, ownCode, opponentCode);
}

void Tfrmchessdialog::ReceivePromotion(const QStringList &args) {
    const auto choice =
        RelayLine::ParsePromotion({0, std::string(RelayLine::Command::Promotion), Utf8Texts(args)});
    // Only the opponent's pawn that has just reached the last rank may change, once.
    if (!choice || m_promotionAwaited == None || choice->square != m_promotionAwaited)
        return;
    m_promotionAwaited = None;
    const char piece =
        xad.PlayBlack() ? static_cast<char>(choice->piece - 'a' + 'A') : choice->piece;
    std::string position = xad.Position();
    position[choice->square - 1] = piece;
    xad.StopThinking();
    xad.SetPosition(position);
    xad.Repaint();
    xad.Speech().SayNow(QStringLiteral("promook.wav"));
    xad.SetWhiteToMove(!xad.PlayBlack());
    RefreshTitle();
}

void Tfrmchessdialog::ResendOwnMove() {
    const QStringList &lines = kt.ReceivedLines();
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const auto line = RelayLine::Parse(Utf8(lines[i]));
        if (line && line->sender == playerNumber && line->command == RelayLine::Command::Play) {
            kt.RelaySend(lines[i]);
            return;
        }
    }
}

void Tfrmchessdialog::DrawOfferReceived() {
    if (mnuempate->isVisible())
        return;
    mnuguestempate->setVisible(false);
    mnuempate->setVisible(true);
    xad.Speech().Say(QStringLiteral("recebeconviteempate.wav"), false);
}

void Tfrmchessdialog::PostGameEnd(int a, int b, int c) {
    m_services.postPage(m_services.siteUrl + QLatin1String(ServerPage::Games),
                        QtText(RequestBody::GameEnd(a, b, c)), TKTComm::RequestTimeOutMs);
}

void Tfrmchessdialog::timergameTimer() {
    if (!OnlineGame())
        return;
    timergame.stop();
    PollServer();
    // A game the poll ended (or whose session ended) sends nothing more.
    if (gameOver || !OnlineGame())
        return;
    if (!requestQueue.IsEmpty()) {
        PostRequest(requestQueue.Oldest());
        requestQueue.RemoveOldest();
    }
    // A game the server ended stops polling for good.
    if (gameOver || !OnlineGame())
        return;
    timergame.setInterval(requestQueue.IsEmpty() ? 5000 : 2000);
    timergame.start();
}

void Tfrmchessdialog::PollServer() {
    if (gameOver)
        return;
    const QString body = QtText(RequestBody::Poll(Utf8(relayFileName), !xad.PlayBlack()));
    const TPageReply reply = m_services.postPage(
        m_services.gameUrl + QLatin1String(ServerPage::Poll), body, GameRequestTimeOutMs);
    byteCount += body.size() + reply.body.size();
    if (SessionRefused(reply)) {
        OnlineSessionEnded();
        return;
    }
    // An error page is no reply at all.
    if (!reply.ok || reply.status != 200)
        return;
    const GameReply parsed = ParseGameReply(Utf8(reply.body));
    switch (parsed.kind) {
    case GameReply::Message:
        xad.Speech().SayText(QtText(parsed.text));
        break;
    case GameReply::OpponentMove:
        ReceiveOpponentMoveFromServer(parsed);
        break;
    case GameReply::DrawOfferToBlack:
    case GameReply::DrawOfferToWhite:
        if ((parsed.kind == GameReply::DrawOfferToBlack) == xad.PlayBlack())
            DrawOfferReceived();
        break;
    case GameReply::Interrupted:
        InterruptedByServer();
        break;
    case GameReply::GameOver:
        EndByServer(QtText(parsed.result));
        break;
    case GameReply::Nothing:
        break;
    }
}

void Tfrmchessdialog::ReceiveOpponentMoveFromServer(const GameReply &reply) {
    // The move may have come through the relay already: it is played only while the
    // opponent is still to move and it is legal there, so it is never played twice.
    if (PlayerToMove() || !xad.IsLegalMove(reply.from, reply.to))
        return;
    (xad.PlayBlack() ? whiteUsed : blackUsed) = reply.usedMs;
    xad.PlayMoveText(QtText(MoveTextOf(reply.from, reply.to)));
}

void Tfrmchessdialog::InterruptedByServer() {
    timergame.stop();
    gameMode = StartParameters::LocalGame;
    gameOver = true;
    kt.SetEnabled(false);
    TellPlayer(QStringLiteral("Jogo interrompido"), QStringLiteral("Jogo interrompido!"));
    close();
}

void Tfrmchessdialog::EndByServer(const QString &result) {
    timergame.stop();
    gameMode = StartParameters::LocalGame;
    kt.SetEnabled(false);
    xad.Speech().SayNow(QStringLiteral("cair.wav"));
    const ResultBox box = GameOverBox(result, !xad.PlayBlack());
    if (!box.text.isEmpty())
        m_services.dialogs->Inform(this, box.caption, box.text);
    gameOver = true;
    close();
}

QString Tfrmchessdialog::PostRequest(const QString &item) {
    byteCount += item.size();
    const TRequestQueue::Item request = TRequestQueue::Split(item);
    const TPageReply reply = m_services.postPage(request.url, request.body, GameRequestTimeOutMs);
    if (SessionRefused(reply)) {
        OnlineSessionEnded();
        return {};
    }
    if (!reply.ok || reply.status != 200) {
        TellPlayer(QStringLiteral("Erro"),
                   QStringLiteral("Ocorreu um erro no envio das informações, tente novamente"));
        return {};
    }
    byteCount += reply.body.size();
    return reply.body;
}

void Tfrmchessdialog::QueueMoveRequest() {
    if (!OnlineGame() || view->LastMoveFrom() == None)
        return;
    const qint64 used = xad.PlayBlack() ? blackUsed : whiteUsed;
    requestQueue.Push(
        m_services.gameUrl + QLatin1String(ServerPage::SetMove),
        QtText(RequestBody::SetMove(Utf8(relayFileName), !xad.PlayBlack(), Utf8(LastMoveText()),
                                    used, EncodePosition(xad.Position()))));
    if (timergame.isActive()) {
        timergame.stop();
        timergameTimer();
    }
}

QString Tfrmchessdialog::LastMoveText() const {
    if (view->LastMoveFrom() == None)
        return {};
    return QtText(MoveTextOf(view->LastMoveFrom(), view->LastMoveTo()));
}

void Tfrmchessdialog::mnureenviarClick() {
    QueueMoveRequest();
}

void Tfrmchessdialog::mnuempateClick() {
    if (!OnlineGame() || gameOver)
        return;
    kt.RelaySend(QtText(RelayLine::DrawAccepted(playerNumber)));
    kt.SetEnabled(false);
    gameOver = true;
    xad.Speech().SayNow(QStringLiteral("cair.wav"));
    mnuempate->setVisible(false);
    m_gameState = QStringLiteral("empate aceito");
    RefreshTitle();
}

void Tfrmchessdialog::OfferDraw() {
    if (!OnlineGame() || gameOver)
        return;
    if (m_services.dialogs->Confirm(
            this, QStringLiteral("Empate"),
            QStringLiteral("Tem certeza de que deseja enviar o pedido de empate?")))
        kt.RelaySend(QtText(RelayLine::DrawOffer(playerNumber)));
}

void Tfrmchessdialog::SendInterrupt() {
    if (!OnlineGame())
        return;
    m_services.postPage(m_services.gameUrl + QLatin1String(ServerPage::SetCommand),
                        QtText(RequestBody::Interrupt(Utf8(relayFileName), !xad.PlayBlack())),
                        GameRequestTimeOutMs);
}

void Tfrmchessdialog::OnlineMate() {
    if (!OnlineGame() || !PlayerToMove())
        return;
    kt.RelaySend(QtText(RelayLine::Mate(playerNumber)));
    kt.SetEnabled(false);
}

void Tfrmchessdialog::OnlineNoMatingMaterial() {
    if (!OnlineGame() || !kt.Enabled())
        return;
    kt.RelaySend(QtText(RelayLine::DrawAccepted(playerNumber)));
    kt.SetEnabled(false);
}

void Tfrmchessdialog::AwaitOpponentPromotion(Square to) {
    // The board has passed the move on; it stays with the opponent until the piece comes.
    m_promotionAwaited = to;
    xad.SetWhiteToMove(xad.PlayBlack());
    xad.Speech().Say(QStringLiteral("waitpromo.wav"), true);
}

void Tfrmchessdialog::SendPromotion(Square to, char piece) {
    if (OnlineGame())
        kt.RelaySend(QtText(RelayLine::Promotion(playerNumber, to, piece)));
}

void Tfrmchessdialog::ResignOnline() {
    kt.RelaySend(QtText(RelayLine::Abandon(playerNumber)));
    // The window closes next: the line is written now, and again while the server does not
    // take it, a few times at most.
    for (int attempt = 0; attempt < ResignAttempts && !kt.SessionRefused(); ++attempt) {
        if (attempt > 0) {
            QEventLoop pause;
            QTimer::singleShot(ResignRetryMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
        if (kt.SendLastLineNow())
            return;
    }
}

bool Tfrmchessdialog::CheckTimeOut() {
    if (totalTime <= 0 || !OnlineGame() || gameOver || !PlayerToMove())
        return false;
    const qint64 used = xad.PlayBlack() ? blackUsed : whiteUsed;
    const qint64 sinceMove = static_cast<quint32>(m_services.ticks->Now() - lastMoveTick);
    if ((totalTime - used) / 1000 - sinceMove / 1000 >= 0)
        return false;
    timergame.stop();
    kt.SetEnabled(false);
    gameMode = StartParameters::NoGame;
    gameOver = true;
    // Heard at once: the server may be slow to take the news.
    xad.Speech().SayNow(QStringLiteral("cair.wav"));
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    m_services.postPage(
        m_services.gameUrl + QLatin1String(ServerPage::TimeOver),
        QtText(RequestBody::TimeOver(Utf8(relayFileName), !xad.PlayBlack(),
                                     Utf8(locale.toString(now.date(), QLocale::ShortFormat)),
                                     Utf8(locale.toString(now.time(), QLocale::ShortFormat)))),
        GameRequestTimeOutMs);
    m_services.dialogs->Inform(this, QStringLiteral("Final de jogo"),
                               QStringLiteral("Seu tempo acabou. Jogo terminado por tempo."));
    close();
    return true;
}

void Tfrmchessdialog::SayConnectionLost() {
    xad.Speech().SayText(QStringLiteral("conexão perdida, tentando de novo"));
}

void Tfrmchessdialog::OnlineSessionEnded() {
    timergame.stop();
    kt.SetEnabled(false);
    // A game already over (or closing) has nothing left to send: nothing to say either.
    if (gameOver || !OnlineGame())
        return;
    gameOver = true;
    gameMode = StartParameters::LocalGame;
    m_gameState = QStringLiteral("sem ligação com o servidor");
    RefreshTitle();
    // Without a session of its own the window was not started by the game centre; with one,
    // the server has ended it (the centre disconnected, or the account logged in elsewhere).
    const QString text =
        PageSession().isEmpty()
            ? QStringLiteral("Este servidor só aceita partidas abertas pela central de jogos. "
                             "Entre na central (zebrun) e convide seu oponente por lá.")
            : QStringLiteral("A partida perdeu a ligação com o servidor: sua sessão terminou, "
                             "porque a central foi desconectada ou sua conta entrou em outro "
                             "lugar. A partida não pode continuar on-line.");
    TellPlayer(QStringLiteral("Partida on-line"), text);
}
