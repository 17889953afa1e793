#include "onlinegame.h"

#include "clockreply.h"
#include "gamereply.h"
#include "pagefetch.h"
#include "pages.h"
#include "refusedlinewords.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "waitingread.h"
#include "wiretext.h"

#include <QDateTime>
#include <QEventLoop>
#include <QLocale>

namespace {

/// The game pages' client waits this long for a reply.
constexpr int GameRequestTimeOutMs = 30000;
/// How often, and how far apart, the resignation is written before the window closes.
constexpr int ResignAttempts = 6;
constexpr int ResignRetryMs = 500;

/// Endings after which the server has nothing more to take from this game.
bool ServerEndedIt(GameEnd end) {
    return end == GameEnd::InterruptedByServer || end == GameEnd::ResultFromServer ||
           end == GameEnd::ClosedByServer || end == GameEnd::SessionEnded ||
           end == GameEnd::OwnTimeOut || end == GameEnd::OpponentTimeOut;
}

/// The ending code 150 tells of: a time-out when its reason says so and it names a winner,
/// else the bare result.
GameEnd EndingOfResult(const GameReply &reply, bool playerWhite) {
    const bool whiteWon = reply.result == GameReply::WhiteWon;
    if (reply.reason != GameReply::TimeOutReason ||
        (!whiteWon && reply.result != GameReply::BlackWon))
        return GameEnd::ResultFromServer;
    return whiteWon == playerWhite ? GameEnd::OpponentTimeOut : GameEnd::OwnTimeOut;
}

} // namespace

OnlineGame::OnlineGame(PagePoster post, const QString &siteUrl, const QString &gameUrl,
                       int relayIntervalMs, QObject *parent)
    : QObject(parent), m_post(std::move(post)), m_siteUrl(siteUrl), m_gameUrl(gameUrl),
      m_relay(m_post) {
    m_relay.SetPath(QtText(RelayFolder));
    m_relay.SetSiteUrl(siteUrl);
    m_relay.SetInterval(relayIntervalMs);
    // This window understands the takeback lines: the server may pass them to it.
    m_relay.SetAnnouncesTakeback(true);
    m_relay.OnReceive = [this](const QString &text) { Receive(text); };
    m_relay.OnTrouble = [this] {
        if (OnConnectionNews)
            OnConnectionNews(ConnectionTrouble::Words(ConnectionTrouble::News::Lost));
    };
    m_relay.OnTroubleOver = [this] {
        if (OnConnectionNews)
            OnConnectionNews(ConnectionTrouble::Words(ConnectionTrouble::News::Back));
    };
    m_relay.OnSessionRefused = [this] {
        if (!End(GameEnd::SessionEnded))
            m_gamePoll.stop();
    };
    m_relay.OnLinesRefused = [this](const std::vector<RefusedRelayLine> &refused) {
        LinesRefused(refused);
    };
    // From the event loop, once the relay's round has handed on its lines.
    m_relay.OnGameNews = [this] { QTimer::singleShot(0, this, &OnlineGame::GamePollTick); };
    m_gamePoll.setInterval(GamePollMs);
    connect(&m_gamePoll, &QTimer::timeout, this, &OnlineGame::GamePollTick);
}

void OnlineGame::Start(const OnlineSeat &seat) {
    m_seat = seat;
    m_state = Live;
    m_relay.SetFileName(seat.relayFileName);
    // Interruptions and time-outs travel only through the game pages: every window reads
    // them from the start, or the opponent would never learn of them.
    m_gamePoll.setInterval(GamePollMs);
    m_gamePoll.start();
    if (seat.playerNumber == 1) {
        m_relay.RelaySend(QtText(RelayLine::WhiteName(Utf8(seat.opponentName))));
        m_relay.RelaySend(QtText(RelayLine::BlackName(Utf8(seat.ownName))));
    }
}

void OnlineGame::BeginReading() {
    if (m_state != Live)
        return;
    m_relay.SetEnabled(true);
    // A window started again, or after a lost connection, takes the times from the server
    // at once rather than at the first poll; and again once the relay has put the moves
    // made so far on the board (their announcement runs the window's events meanwhile), as
    // the board's side to move is the one whose clock counts on here. Only then may the
    // relay's reads be held: a held read would leave the clocks unread until its end.
    QTimer::singleShot(0, this, [this] {
        if (m_state != Live)
            return;
        if (m_seat.control.Limited() && !m_ticking) {
            ReadClock();
            m_beginning = true;
            m_relay.RelayPoll();
            m_beginning = false;
            if (m_state == Live)
                ReadClock();
        }
        m_relay.SetWaitSeconds(WaitingRead::MaximumSeconds);
    });
}

QString OnlineGame::Refusal(WindowCommand command) const {
    switch (command) {
    case WindowCommand::OpenFile:
    case WindowCommand::Replay:
    case WindowCommand::ImportPgn:
    case WindowCommand::PasteFen:
    case WindowCommand::LoadPosition: {
        // Moves put on the board by these would be the player's own to the relay.
        if (m_state != Live)
            return {};
        static const QString what[] = {
            QStringLiteral("abrir um jogo"), QStringLiteral("visualizar as jogadas"),
            QStringLiteral("importar uma partida"), QStringLiteral("colar uma posição"),
            QStringLiteral("carregar uma posição")};
        return QStringLiteral("Não é possível %1 durante um jogo pela internet.")
            .arg(what[static_cast<int>(command)]);
    }
    case WindowCommand::OfferDraw:
    case WindowCommand::AcceptDraw:
        return m_state == Over ? QStringLiteral("A partida já terminou.") : QString();
    case WindowCommand::ResendMove:
        if (m_state == NotStarted)
            return QStringLiteral("Não há partida pela internet: não há jogada para reenviar.");
        if (m_state == Over)
            return QStringLiteral("A partida já terminou.");
        if (m_ownLastMove.isEmpty())
            return QStringLiteral("Você ainda não fez nenhuma jogada para reenviar.");
        return {};
    case WindowCommand::ForceServerRead:
        return m_state == NotStarted ? QStringLiteral("Não há partida pela internet para ler "
                                                      "no site.")
                                     : QString();
    }
    return {};
}

void OnlineGame::SendOwnMove(const QString &move, qint64 usedMs) {
    m_wroteLine = true;
    if (m_state != Live)
        return;
    m_ownLastMove = move;
    m_ownLastUsed = usedMs;
    m_relay.RelaySend(QtText(RelayLine::Play(m_seat.playerNumber, Utf8(move), usedMs)));
}

void OnlineGame::SendPromotion(int square, char piece) {
    m_wroteLine = true;
    if (m_state == Live)
        m_relay.RelaySend(QtText(RelayLine::Promotion(m_seat.playerNumber, square, piece)));
}

void OnlineGame::SendDrawOffer() {
    m_wroteLine = true;
    if (m_state == Live)
        m_relay.RelaySend(QtText(RelayLine::DrawOffer(m_seat.playerNumber)));
}

void OnlineGame::SendTakebackRequest() {
    m_wroteLine = true;
    if (m_state == Live)
        m_relay.RelaySend(QtText(RelayLine::TakebackRequest(m_seat.playerNumber)));
}

void OnlineGame::SendTakebackAnswer(bool accepted) {
    m_wroteLine = true;
    if (m_state != Live)
        return;
    const int own = m_seat.playerNumber;
    m_relay.RelaySend(
        QtText(accepted ? RelayLine::TakebackAccepted(own) : RelayLine::TakebackDeclined(own)));
}

void OnlineGame::ReadClockNow() {
    if (m_state == Live && !m_ticking)
        ReadClock();
}

void OnlineGame::ClaimTimeOut(bool whiteRanOut) {
    if (m_state != Live || m_timeOutClaimed)
        return;
    m_timeOutClaimed = true;
    // The page's txtid names the winner: the side other than the one whose time ran out.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    PostGamePage(
        ServerPage::TimeOver,
        QtText(RequestBody::TimeOver(Utf8(m_seat.relayFileName), whiteRanOut,
                                     Utf8(locale.toString(now.date(), QLocale::ShortFormat)),
                                     Utf8(locale.toString(now.time(), QLocale::ShortFormat)))));
}

void OnlineGame::QueueResend(const QString &encodedPosition) {
    if (!Refusal(WindowCommand::ResendMove).isEmpty())
        return;
    m_queue.Push(
        m_gameUrl + QLatin1String(ServerPage::SetMove),
        QtText(RequestBody::SetMove(Utf8(m_seat.relayFileName), PlayerWhite(), Utf8(m_ownLastMove),
                                    m_ownLastUsed, Utf8(encodedPosition))));
    m_gamePoll.stop();
    GamePollTick();
}

void OnlineGame::Receive(const QString &text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The first lines read are the game so far: a new game's names and first moves, or all
    // of a game this window was started again to go on with.
    if (!m_relayRead) {
        m_relayRead = true;
        m_catchUpLeft = lines.size();
    }
    m_unhandled += lines;
    HandleReceived();
    if (m_seat.control.Limited() && m_relay.ServerHolds())
        QTimer::singleShot(0, this, [this] { ReadClockAfterLines(true); });
}

void OnlineGame::ReadClockAfterLines(bool again) {
    if (m_state != Live || m_ticking)
        return;
    const auto reading = ReadClock();
    if (again && reading && reading->running == ClockReply::NoneRunning)
        QTimer::singleShot(ClockStartsWithinMs, this, [this] { ReadClockAfterLines(false); });
}

void OnlineGame::MoveComplete() {
    // Posted: the board's caller finishes its own work on the move first.
    if (!m_unhandled.isEmpty())
        QTimer::singleShot(0, this, &OnlineGame::HandleReceived);
}

void OnlineGame::HandleReceived() {
    // One line at a time, in relay order, and never while the board is carrying out a move
    // (the announcement lets the window's events run before the move is complete): the
    // lines wait for MoveComplete. A line acted on may itself run events; the lines after it
    // wait for it.
    if (m_handling)
        return;
    m_handling = true;
    while (!m_unhandled.isEmpty() && !(MoveUnderWay && MoveUnderWay())) {
        // A line after the ending is not acted on.
        if (m_state != Live) {
            m_unhandled.clear();
            m_catchUpLeft = 0;
            break;
        }
        Act(m_unhandled.takeFirst());
        if (m_catchUpLeft > 0 && --m_catchUpLeft == 0)
            CaughtUp();
    }
    m_handling = false;
}

void OnlineGame::CaughtUp() {
    if (OnCaughtUp)
        OnCaughtUp();
    // The clocks counted each move put back on the board, and each move taken back: the
    // server's reading now is what counts. A start reads it right after its first read.
    if (m_state == Live && !m_beginning && !m_ticking)
        ReadClock();
}

void OnlineGame::Act(const QString &line) {
    const auto received = RelayLine::Parse(Utf8(line));
    // The relay holds both players' lines; the names lines carry no command.
    if (!received)
        return;
    namespace Command = RelayLine::Command;
    if (received->sender == m_seat.playerNumber) {
        // A window started again to go on with a game finds the seat's earlier lines there;
        // once it has written a line itself, its own lines are only read back.
        if (!m_wroteLine)
            ActOnEarlierLine(*received);
        return;
    }
    const std::string &command = received->command;
    if (command == Command::Play) {
        if (!received->args.empty() && !received->args[0].empty() && OnOpponentMove)
            OnOpponentMove(QtText(received->args[0]));
    } else if (command == Command::Abandon) {
        End(GameEnd::OpponentResigned);
    } else if (command == Command::DrawOffer) {
        if (OnDrawOffer)
            OnDrawOffer();
    } else if (command == Command::DrawAccepted) {
        End(GameEnd::DrawAcceptedByOpponent);
    } else if (command == Command::Mate) {
        End(GameEnd::OpponentMated);
    } else if (command == Command::Promotion) {
        if (OnPromotion)
            OnPromotion(QtTexts(received->args));
    } else if (command == Command::Panic) {
        ResendOwnLine();
    } else if (command == Command::TakebackRequest) {
        if (OnTakebackAsked)
            OnTakebackAsked();
    } else if (command == Command::TakebackAccepted || command == Command::TakebackDeclined) {
        if (OnTakebackAnswered)
            OnTakebackAnswered(command == Command::TakebackAccepted);
    }
}

void OnlineGame::ActOnEarlierLine(const RelayLine::Received &line) {
    namespace Command = RelayLine::Command;
    const std::string &command = line.command;
    if (command == Command::Play) {
        if (!line.args.empty() && !line.args[0].empty() && OnOwnEarlierMove)
            OnOwnEarlierMove(QtText(line.args[0]));
    } else if (command == Command::Promotion) {
        if (OnOwnEarlierPromotion)
            OnOwnEarlierPromotion(QtTexts(line.args));
    } else if (command == Command::TakebackRequest) {
        if (OnOwnEarlierTakebackRequest)
            OnOwnEarlierTakebackRequest();
    } else if (command == Command::TakebackAccepted || command == Command::TakebackDeclined) {
        if (OnOwnEarlierTakebackAnswer)
            OnOwnEarlierTakebackAnswer(command == Command::TakebackAccepted);
    }
}

void OnlineGame::LinesRefused(const std::vector<RefusedRelayLine> &refused) {
    // A line the server will never take is said, once per exchange, instead of being retried
    // for ever: what it was, and whether the game goes on.
    if (OnSendFailed)
        OnSendFailed(QStringLiteral("Partida on-line"), RefusedLinesText(refused));
    if (!m_relay.GameClosed() || m_state != Live)
        return;
    // The server takes nothing more: the game is over there. The game pages say how it
    // ended; until one of its endings is known here, the game ends as closed, so that no
    // later move is played as if the opponent would receive it.
    GamePollTick();
    End(GameEnd::ClosedByServer);
}

void OnlineGame::ResendOwnLine() {
    const QStringList &lines = m_relay.ReceivedLines();
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const auto line = RelayLine::Parse(Utf8(lines[i]));
        if (line && line->sender == m_seat.playerNumber &&
            line->command == RelayLine::Command::Play) {
            m_relay.RelaySend(lines[i]);
            return;
        }
    }
}

bool OnlineGame::End(GameEnd end, const QString &serverResult) {
    if (m_state != Live)
        return false;
    m_state = Over;
    m_end = end;
    m_relay.SetEnabled(false);
    const bool serverEndedIt = ServerEndedIt(end);
    // Requests already queued still go out after an ending of the player's own; a game the
    // server ended takes none.
    if (serverEndedIt)
        while (!m_queue.IsEmpty())
            m_queue.RemoveOldest();
    if (m_queue.IsEmpty())
        m_gamePoll.stop();
    const EndingNews news = NewsOfEnd(end, PlayerWhite(), serverResult, !PageSession().isEmpty());
    // Heard at once: the network may be slow to take the news.
    if (OnHear)
        OnHear(news);
    SendEnding(end);
    ShowOnceWritten(news, ShowWaitTicks);
    return true;
}

void OnlineGame::ShowOnceWritten(const EndingNews &news, int ticksLeft) {
    // The box waits for the player, and the relay's requests wait inside the window's event
    // loop: a box opened while a relay exchange waits would hold that exchange, and the
    // closing line, until the player answers. It opens once the event that ended the game
    // has been handled and the relay has taken the lines given, or after a few seconds.
    QTimer::singleShot(
        ticksLeft == ShowWaitTicks ? 0 : ShowWaitTickMs, this, [this, news, ticksLeft] {
            const bool waiting = m_relay.UnsentCount() > 0 && !m_relay.SessionRefused();
            if (waiting && ticksLeft > 0)
                ShowOnceWritten(news, ticksLeft - 1);
            else if (OnShow)
                OnShow(news);
        });
}

void OnlineGame::SendEnding(GameEnd end) {
    const int own = m_seat.playerNumber;
    switch (end) {
    case GameEnd::OwnMate:
        m_relay.RelaySend(QtText(RelayLine::Mate(own)));
        break;
    case GameEnd::OwnResignation:
        WriteResignationNow();
        break;
    case GameEnd::DrawAcceptedByPlayer:
    case GameEnd::DrawnOnTheBoard:
        m_relay.RelaySend(QtText(RelayLine::DrawAccepted(own)));
        break;
    case GameEnd::InterruptedByPlayer:
        PostGamePage(ServerPage::SetCommand,
                     QtText(RequestBody::Interrupt(Utf8(m_seat.relayFileName), PlayerWhite())));
        break;
    default:
        break;
    }
    // The winner's window records a win; white's records a draw, whichever side accepted
    // it or saw first that no one can mate, so the result is recorded once in every order
    // the closing lines travel.
    switch (end) {
    case GameEnd::OpponentMated:
    case GameEnd::OpponentResigned:
        RecordResult(m_seat.ownCode, m_seat.opponentCode);
        break;
    case GameEnd::DrawAcceptedByPlayer:
    case GameEnd::DrawAcceptedByOpponent:
    case GameEnd::DrawnOnTheBoard:
        if (PlayerWhite())
            RecordResult(0, m_seat.ownCode);
        break;
    default:
        break;
    }
}

void OnlineGame::RecordResult(int winnerCode, int reporterCode) {
    if (m_resultRecorded)
        return;
    m_resultRecorded = true;
    m_post(m_siteUrl + QLatin1String(ServerPage::Games),
           QtText(RequestBody::GameEnd(m_seat.gameId, winnerCode, reporterCode)),
           TKTComm::RequestTimeOutMs);
}

void OnlineGame::WriteResignationNow() {
    m_relay.RelaySend(QtText(RelayLine::Abandon(m_seat.playerNumber)));
    // The window closes next: the line is written now, and again while the server does not
    // take it, a few times at most.
    for (int attempt = 0; attempt < ResignAttempts && !m_relay.SessionRefused(); ++attempt) {
        if (attempt > 0) {
            QEventLoop pause;
            QTimer::singleShot(ResignRetryMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
        if (m_relay.SendLastLineNow())
            return;
    }
}

void OnlineGame::GamePollTick() {
    // A resend asked for while a tick waits on the network is left to the next tick.
    if (m_state == NotStarted || m_ticking)
        return;
    m_ticking = true;
    m_gamePoll.stop();
    if (m_state == Live)
        PollServer();
    if (m_state == Live)
        ReadClock();
    if (!m_queue.IsEmpty()) {
        const QString oldest = m_queue.Oldest();
        m_queue.RemoveOldest();
        PostRequest(oldest);
    }
    m_ticking = false;
    // A live game goes on being read; an ended one only sends what still waits.
    if (m_state == Live || !m_queue.IsEmpty()) {
        m_gamePoll.setInterval(!m_queue.IsEmpty()      ? GamePollBusyMs
                               : m_relay.ServerHolds() ? HeldGamePollMs
                                                       : GamePollMs);
        m_gamePoll.start();
    }
}

TPageReply OnlineGame::PostGamePage(const char *page, const QString &body) {
    return m_post(m_gameUrl + QLatin1String(page), body, GameRequestTimeOutMs);
}

void OnlineGame::PollServer() {
    const QString body = QtText(RequestBody::Poll(Utf8(m_seat.relayFileName), PlayerWhite()));
    const TPageReply reply = PostGamePage(ServerPage::Poll, body);
    m_byteCount += body.size() + reply.body.size();
    if (SessionRefused(reply)) {
        End(GameEnd::SessionEnded);
        return;
    }
    // An error page is no reply at all.
    if (reply.ok && reply.status == 200)
        HandleReply(ParseGameReply(Utf8(reply.body)));
}

std::optional<ClockReply> OnlineGame::ReadClock() {
    if (!m_seat.control.Limited())
        return std::nullopt;
    const QString body = QtText(RequestBody::Clock(Utf8(m_seat.relayFileName), PlayerWhite()));
    const TPageReply reply = PostGamePage(ServerPage::Clock, body);
    m_byteCount += body.size() + reply.body.size();
    // A server without the page, or a reply that does not read, leaves the local count.
    if (!reply.ok || reply.status != 200)
        return std::nullopt;
    const auto reading = ParseClockReply(Utf8(reply.body));
    if (!reading)
        return std::nullopt;
    m_timeOutClaimed = false;
    if (OnServerClock)
        OnServerClock(*reading);
    return reading;
}

void OnlineGame::HandleReply(const GameReply &reply) {
    switch (reply.kind) {
    case GameReply::Message:
        if (OnServerMessage)
            OnServerMessage(QtText(reply.text));
        break;
    case GameReply::OpponentMove:
        // Never inside a move the board is still carrying out; the next poll says it again.
        if (OnServerMove && !(MoveUnderWay && MoveUnderWay()))
            OnServerMove(reply.from, reply.to, reply.usedMs);
        break;
    case GameReply::DrawOfferToBlack:
    case GameReply::DrawOfferToWhite:
        if ((reply.kind == GameReply::DrawOfferToWhite) == PlayerWhite() && OnDrawOffer)
            OnDrawOffer();
        break;
    case GameReply::Interrupted:
        End(GameEnd::InterruptedByServer);
        break;
    case GameReply::GameOver: {
        // The server records a mate, a resignation or a draw on the board as soon as its
        // line or move is stored. This window may not have read that line yet, or may still
        // be carrying out the move that ended the game (its announcement runs the window's
        // events): reading the relay first, or letting the board finish its own test of the
        // position, ends the game in the words of how it ended (and writes the mated side's
        // MATE) rather than as a bare result. A game so ended ignores the result that
        // follows. While a relay exchange or a move is under way the next check decides; a
        // time-out is the server's alone and ends the game at once.
        if (m_relay.Busy())
            break;
        const GameEnd end = EndingOfResult(reply, PlayerWhite());
        if (end == GameEnd::ResultFromServer && MoveUnderWay && MoveUnderWay())
            break;
        m_relay.RelayPoll();
        End(end, end == GameEnd::OpponentTimeOut ? m_seat.opponentName : QtText(reply.result));
        break;
    }
    case GameReply::Nothing:
        break;
    }
}

QString OnlineGame::PostRequest(const QString &item) {
    m_byteCount += item.size();
    const TRequestQueue::Item request = TRequestQueue::Split(item);
    const TPageReply reply = m_post(request.url, request.body, GameRequestTimeOutMs);
    if (SessionRefused(reply)) {
        End(GameEnd::SessionEnded);
        return {};
    }
    if (!reply.ok || reply.status != 200) {
        if (OnSendFailed)
            OnSendFailed(
                QStringLiteral("Erro"),
                QStringLiteral("Ocorreu um erro no envio das informações, tente novamente"));
        return {};
    }
    m_byteCount += reply.body.size();
    return reply.body;
}
