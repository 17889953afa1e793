#include "spectatorsession.h"

#include "chess.h"
#include "drawwords.h"
#include "endingwords.h"
#include "gamereply.h"
#include "movetext.h"
#include "pages.h"
#include "placedgame.h"
#include "relayline.h"
#include "requestbodies.h"
#include "session.h"
#include "waitingread.h"
#include "watchstate.h"
#include "wiretext.h"

#include <QPointer>
#include <algorithm>

namespace {

/// The name a relay name line carries ("Brancas=Ana#Maria"), or nothing for another line.
std::optional<QString> NameOnLine(const QString &line, bool white) {
    const QString prefix = QtText(white ? RelayLine::WhiteName("") : RelayLine::BlackName(""));
    if (!line.startsWith(prefix))
        return std::nullopt;
    return line.mid(prefix.size()).replace(QLatin1Char(RelayLine::WireBlank), QLatin1Char(' '));
}

/// Whether the spectators' page refused the read for good reason of its own (no session, no
/// such game, a limit), rather than failing on the way (a proxy's 502, a server's 500).
bool Refused(const TPageReply &reply) {
    return reply.status == 403 || reply.status == 404 || reply.status == 409;
}

/// Whether a refusal of the spectators' page is for good, by the reason it gave: the game is
/// not on the server, or this spectator may not watch it. Another read cannot change that.
bool FinalRefusal(const TPageReply &reply) {
    const std::string why = Utf8(reply.refusal);
    if (reply.status == 404)
        return why == WatchRefusal::NoGame;
    if (reply.status == 403)
        return SessionRefused(reply) || why == WatchRefusal::Private || why == WatchRefusal::Player;
    return false;
}

/// The words of a refusal of the spectators' page.
QString RefusalWordsOf(const TPageReply &reply) {
    const std::string why = Utf8(reply.refusal);
    if (reply.status == 404 && why == WatchRefusal::NoGame)
        return EndingText(EndingWord::WatchRefusedGone);
    if (why == WatchRefusal::GameFull)
        return EndingText(EndingWord::WatchRefusedFull);
    if (why == WatchRefusal::TooManyGames)
        return EndingText(EndingWord::WatchRefusedTooMany);
    if (why == WatchRefusal::Private)
        return EndingText(EndingWord::WatchRefusedPrivate);
    if (why == WatchRefusal::Player)
        return EndingText(EndingWord::WatchRefusedPlayer);
    if (why == Session::NoSessionReason)
        return EndingText(EndingWord::WatchRefusedSession);
    return EndingText(EndingWord::WatchRefusedMissing);
}

} // namespace

SpectatorSession::SpectatorSession(TChess &board, std::function<quint32()> now, PagePoster post,
                                   const QString &siteUrl, int readIntervalMs, QObject *parent)
    : QObject(parent), m_board(board), m_now(std::move(now)), m_post(std::move(post)),
      m_siteUrl(siteUrl), m_intervalMs(readIntervalMs) {
    // Each read sets the pause before the next: a poll's interval, or a waiting read's pacing.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SpectatorSession::ReadTick);
}

SpectatorSession::~SpectatorSession() {
    DropHeldRead();
    // The board outlives the session and may still raise its events while it goes.
    m_board.OnOkMove = nullptr;
    m_board.OnMate = nullptr;
    m_board.OnDraw = nullptr;
    m_board.OnPromotion = nullptr;
}

QString SpectatorSession::RefusalWords() {
    return EndingText(EndingWord::WatchingRefusal);
}

void SpectatorSession::HookBoard() {
    // Both sides' moves come from the relay; the board answers none and asks nobody for a
    // promotion piece: the mover's PROMOTION line gives it.
    m_board.OnOkMove = [this](TChessBrd *, Square from, Square to) {
        const bool whiteMoved = m_board.PieceColor(to) == 1;
        if (!m_over && !m_rebuilding)
            m_clock.MoveMade(whiteMoved, m_now());
        if (OnMoveMade)
            OnMoveMade(from, to);
    };
    m_board.OnMate = [this](TChessBrd *, Square, Square) {
        // The side to move is the side mated.
        EndWith(WatchedEndingWords(WatchedEnd::Mate, m_board.WhiteToMove(), NameOf(true),
                                   NameOf(false)));
    };
    m_board.OnDraw = [this](TChessBrd *) {
        EndWith(WatchedEndingWords(WatchedEnd::DrawnOnTheBoard, true, NameOf(true), NameOf(false),
                                   DrawWords(m_board.GameDrawReason())));
    };
    m_board.OnPromotion = [](TChessBrd *, Square, Square, char &) {};
}

void SpectatorSession::Start(const WatchedGame &game) {
    m_game = game;
    HookBoard();
    m_board.SetAutoPlay(false);
    m_board.SetComputerPlaysWhite(false);
    m_board.SetComputerPlaysBlack(false);
    m_board.SetPlayBlack(false);
    const bool muted = TChess::SpeechMuted();
    TChess::SetSpeechMuted(true);
    m_board.StartFromPosition(TChessBrd::InitialPosition, true);
    TChess::SetSpeechMuted(muted);
    m_clock.Start({}, true, m_now());
    m_troubleTick = m_now();
    ReadTick();
}

void SpectatorSession::SetHeldPoster(HeldPoster post, int waitSeconds) {
    m_heldPost = std::move(post);
    m_waitSeconds = waitSeconds;
}

void SpectatorSession::ReadTick() {
    // A read waits on the network while the window's events run: the next tick waits for it,
    // and so does one while a waiting read is held.
    if (m_reading || m_over || m_holding)
        return;
    if (MayHold()) {
        Hold();
        return;
    }
    m_reading = true;
    const bool read = ReadLines();
    if (read && !m_over && ++m_readsSinceState >= ReadsPerStateRead)
        ReadState();
    m_reading = false;
    // Once the game so far is on the board, the waiting reads begin at once.
    ReadAfter(MayHold() ? 0 : m_intervalMs);
}

bool SpectatorSession::MayHold() const {
    // The first read is never held: the game so far and its clocks are read before waiting.
    return m_heldPost && m_waitSeconds > 0 && !m_waitRefused && m_caughtUp && !m_over;
}

void SpectatorSession::Hold() {
    m_holding = true;
    const int id = ++m_heldId;
    m_heldSince = m_now();
    const QPointer<SpectatorSession> self(this);
    auto cut = m_heldPost(
        m_siteUrl + QLatin1String(ServerPage::Watch),
        QtText(RequestBody::Watch(m_game.gameId, WatchAct::Lines, m_received, m_waitSeconds)),
        WaitPacing::HeldTimeOutMs(m_waitSeconds), [self, id](const TPageReply &reply) {
            if (self)
                self->HeldReadEnded(id, reply);
        });
    // A post that ended before it returned has nothing left to cut.
    if (m_holding && m_heldId == id)
        m_cutHeld = std::move(cut);
}

void SpectatorSession::HeldReadEnded(int id, const TPageReply &reply) {
    // A read dropped (the spectator left, the game ended) may still answer: nobody listens.
    if (!m_holding || id != m_heldId)
        return;
    m_holding = false;
    m_cutHeld = nullptr;
    m_reading = true;
    const long long before = m_received;
    int pauseMs = 0;
    if (reply.ok && reply.status == 200 && TakeLines(reply)) {
        const bool heldLong =
            WaitPacing::HeldLong(static_cast<quint32>(m_now() - m_heldSince), m_waitSeconds);
        if (m_received > before) {
            pauseMs = m_pacing.Answered();
            // The mover's clock stopped and the other's started on the server: its figures
            // replace the local count at each move.
            if (!m_over)
                ReadState();
        } else if (reply.gameNews) {
            // The game ended without a line: its state says how.
            pauseMs = m_pacing.Missed();
            ReadState();
        } else if (heldLong) {
            pauseMs = m_pacing.Answered();
            if (++m_readsSinceState >= ReadsPerStateRead)
                ReadState();
        } else {
            // A server that holds nothing is read once an interval, as it always was.
            pauseMs = std::min(m_pacing.Missed(), m_intervalMs);
        }
    } else if (reply.status == 400 || reply.status == 429) {
        // A wait the server does not take, or a limit of its waits: the lines are polled.
        NoteConnection(true);
        m_waitRefused = true;
        pauseMs = m_intervalMs;
    } else {
        // Failed, cut on the way or refused: again at once, then after growing pauses. A
        // page that is no relay reply was noted by TakeLines.
        if (!reply.ok)
            NoteConnection(false);
        else if (reply.status != 200)
            NoteReadRefused(reply);
        pauseMs = m_pacing.Missed();
    }
    m_reading = false;
    ReadAfter(pauseMs);
}

void SpectatorSession::DropHeldRead() {
    if (!m_holding)
        return;
    m_holding = false;
    if (const auto cut = std::exchange(m_cutHeld, nullptr))
        cut();
}

void SpectatorSession::ReadAfter(int pauseMs) {
    if (m_over)
        m_timer.stop();
    else
        m_timer.start(pauseMs);
}

bool SpectatorSession::ReadLines() {
    const TPageReply reply =
        m_post(m_siteUrl + QLatin1String(ServerPage::Watch),
               QtText(RequestBody::Watch(m_game.gameId, WatchAct::Lines, m_received)),
               TKTComm::RequestTimeOutMs);
    if (!reply.ok) {
        NoteConnection(false);
        return false;
    }
    if (reply.status != 200) {
        NoteReadRefused(reply);
        return false;
    }
    return TakeLines(reply);
}

bool SpectatorSession::TakeLines(const TPageReply &reply) {
    const std::string body = Utf8(reply.body);
    // An error page taken for lines would miscount every later read.
    if (!RelayLine::LooksLikeRelayReply(body)) {
        NoteConnection(false);
        return false;
    }
    // Said before the moves missed meanwhile, which follow as they are caught up.
    NoteConnection(true);
    const QStringList lines = QtTexts(RelayLine::SplitRelayReply(body));
    m_received += lines.size();
    m_waiting += lines;
    if (m_caughtUp) {
        HandleLines();
        return true;
    }
    // The moves played before the spectator came are put on the board without a word; then
    // the game and its turn are said, and the clocks read.
    const bool muted = TChess::SpeechMuted();
    TChess::SetSpeechMuted(true);
    HandleLines();
    TChess::SetSpeechMuted(muted);
    m_caughtUp = true;
    if (!m_over)
        Say(StartWords());
    ReadState();
    return true;
}

void SpectatorSession::ReadState() {
    m_readsSinceState = 0;
    const TPageReply reply = m_post(m_siteUrl + QLatin1String(ServerPage::Watch),
                                    QtText(RequestBody::Watch(m_game.gameId, WatchAct::State)),
                                    TKTComm::RequestTimeOutMs);
    if (!reply.ok || reply.status != 200)
        return;
    if (const auto state = ParseWatchState(Utf8(reply.body)))
        TakeState(*state);
}

void SpectatorSession::TakeState(const WatchState &state) {
    if (state.clock) {
        // The server's figures win; which clock counts on until the next reading is the
        // board's side to move, as in the players' windows.
        ClockReply counted = *state.clock;
        if (counted.running != ClockReply::NoneRunning)
            counted.running =
                m_board.WhiteToMove() ? ClockReply::WhiteRunning : ClockReply::BlackRunning;
        m_clock.TakeServerReading(counted, m_now());
        m_clockRead = true;
        if (OnClockReading)
            OnClockReading();
    }
    // The lines end a game before the server's record does; what the server adds is the
    // endings no line carries.
    const QString white = NameOf(true);
    const QString black = NameOf(false);
    const QString result = QtText(state.result);
    switch (state.stage) {
    case WatchState::Playing:
        return;
    case WatchState::Interrupted:
        EndWith(WatchedEndingWords(WatchedEnd::Interrupted, state.result == "1", white, black));
        return;
    case WatchState::Cancelled:
        EndWith(WatchedEndingWords(WatchedEnd::Aborted, true, white, black));
        return;
    case WatchState::Over:
        break;
    }
    // Lines still on their way may say the ending better (a mate, a resignation): they are
    // read first.
    ReadLines();
    if (m_over)
        return;
    if (state.result == GameReply::Aborted)
        EndWith(WatchedEndingWords(WatchedEnd::Aborted, true, white, black));
    else if (state.reason == GameReply::TimeOutReason)
        // The side to move is the one whose time ran out.
        EndWith(
            WatchedEndingWords(WatchedEnd::TimeOut, m_board.WhiteToMove(), white, black, result));
    else
        EndWith(WatchedEndingWords(WatchedEnd::Result, true, white, black, result));
}

void SpectatorSession::HandleLines() {
    while (!m_waiting.isEmpty() && !m_over) {
        const QString line = m_waiting.takeFirst();
        const auto parsed = RelayLine::Parse(Utf8(line));
        if (parsed && parsed->command == RelayLine::Command::Play && !parsed->args.empty()) {
            if (!PlayMove(parsed->sender, QtText(parsed->args[0]), m_waiting)) {
                // Its piece has not come yet: the move waits at the front.
                m_waiting.prepend(line);
                return;
            }
            // A move answers a request to take back the last one.
            m_takebackAsker.reset();
            continue;
        }
        Act(line);
    }
}

bool SpectatorSession::PlayMove(int sender, const QString &move, QStringList &rest) {
    const auto squares = ParseMoveText(move);
    if (!squares)
        return true;
    const char pawn = m_board.PieceAt(squares->from);
    const bool promotes = (pawn == 'P' && SquareRank(squares->to) == 8) ||
                          (pawn == 'p' && SquareRank(squares->to) == 1);
    if (!promotes) {
        m_board.PlayMoveText(move);
        return true;
    }
    // The move is made with its piece, so that the board judges the position with it.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const auto line = RelayLine::Parse(Utf8(rest[i]));
        if (!line || line->sender != sender || line->command != RelayLine::Command::Promotion)
            continue;
        const auto choice = RelayLine::ParsePromotion(*line);
        rest.removeAt(i);
        if (choice && choice->square == squares->to && choice->piece != 'p')
            m_board.MakeMove(squares->from, squares->to, choice->piece);
        return true;
    }
    return false;
}

void SpectatorSession::Act(const QString &line) {
    for (const bool white : {true, false})
        if (const auto name = NameOnLine(line, white)) {
            QString &known = white ? m_game.whiteName : m_game.blackName;
            if (known.isEmpty())
                known = *name;
            return;
        }
    const auto parsed = RelayLine::Parse(Utf8(line));
    if (!parsed || (parsed->sender != 0 && parsed->sender != 1))
        return;
    namespace Command = RelayLine::Command;
    if (parsed->command == Command::TakebackRequest ||
        parsed->command == Command::TakebackAccepted ||
        parsed->command == Command::TakebackDeclined) {
        ActOnTakeback(parsed->sender, parsed->command);
        return;
    }
    const bool senderWhite = parsed->sender == 0;
    const QString white = NameOf(true);
    const QString black = NameOf(false);
    if (parsed->command == Command::Abandon)
        EndWith(WatchedEndingWords(WatchedEnd::Resigned, senderWhite, white, black));
    else if (parsed->command == Command::DrawAccepted)
        EndWith(WatchedEndingWords(WatchedEnd::DrawAgreed, senderWhite, white, black));
    else if (parsed->command == Command::Mate)
        // The mated side writes the line; its board has usually said the mate already.
        EndWith(WatchedEndingWords(WatchedEnd::Mate, senderWhite, white, black));
}

void SpectatorSession::ActOnTakeback(int sender, const std::string &command) {
    if (command == RelayLine::Command::TakebackRequest) {
        // A player asks about the move it just made.
        const bool lastMoverWhite = !m_board.WhiteToMove();
        if (lastMoverWhite == (sender == 0) && !m_takebackAsker)
            m_takebackAsker = sender;
        return;
    }
    // Only the other player answers, and only an open request.
    if (m_takebackAsker != 1 - sender)
        return;
    m_takebackAsker.reset();
    if (command == RelayLine::Command::TakebackAccepted)
        TakeBackLastMove();
}

void SpectatorSession::TakeBackLastMove() {
    PlacedGame game = PlacedGame::OfBoard(m_board);
    const bool moverWhite = game.moves.size() % 2 == 1;
    if (!game.DropLastMove(m_board))
        return;
    // The game is played again from the start without the move, quietly, as in the players'
    // windows: the position, its repetitions and its promoted pieces come back as they were.
    const bool muted = TChess::SpeechMuted();
    TChess::SetSpeechMuted(true);
    m_rebuilding = true;
    m_board.StartFromPosition(TChessBrd::InitialPosition, true);
    game.PlayMovesOn(m_board);
    m_rebuilding = false;
    TChess::SetSpeechMuted(muted);
    // The mover's clock runs again until the server's next reading.
    if (!m_over)
        m_clock.MoveMade(!moverWhite, m_now());
    if (!m_caughtUp)
        return;
    Say(WatchedTakebackWords(moverWhite, NameOf(true), NameOf(false)));
}

void SpectatorSession::EndWith(const QString &words, EndingWord state) {
    if (m_over)
        return;
    m_over = true;
    m_endState = EndingText(state);
    m_clock.Stop(m_now());
    m_timer.stop();
    DropHeldRead();
    Say(words);
    if (OnEnded)
        OnEnded(words);
}

void SpectatorSession::Leave() {
    m_timer.stop();
    m_over = true;
    DropHeldRead();
    // The seat lapses on the server anyway: a failure here costs nobody anything.
    m_post(m_siteUrl + QLatin1String(ServerPage::Watch),
           QtText(RequestBody::Watch(m_game.gameId, WatchAct::Leave)), TKTComm::RequestTimeOutMs);
}

QString SpectatorSession::NameOf(bool white) const {
    const QString &name = white ? m_game.whiteName : m_game.blackName;
    if (!name.isEmpty())
        return name;
    return EndingText(white ? EndingWord::WatchedWhiteName : EndingWord::WatchedBlackName);
}

QString SpectatorSession::StartWords() const {
    return EndingText(EndingWord::WatchingStart).arg(NameOf(true), NameOf(false)) +
           QLatin1Char(' ') +
           EndingText(m_board.WhiteToMove() ? EndingWord::WatchedWhiteTurn
                                            : EndingWord::WatchedBlackTurn);
}

void SpectatorSession::NoteReadRefused(const TPageReply &reply) {
    // A status the spectators' page gives for itself; anything else (a proxy's 502, a
    // server's 500) is the way to it failing.
    if (!Refused(reply)) {
        NoteConnection(false);
        return;
    }
    NoteConnection(true);
    if (FinalRefusal(reply))
        EndWith(RefusalWordsOf(reply) + QLatin1Char(' ') + EndingText(EndingWord::WatchStopped),
                EndingWord::WatchStoppedState);
    else
        SayRefusal(reply);
}

void SpectatorSession::NoteConnection(bool worked) {
    // The ticks are 32 bits: the time is summed from their differences, so that it never wraps.
    const quint32 tick = m_now();
    m_troubleMs += static_cast<quint32>(tick - m_troubleTick);
    m_troubleTick = tick;
    const auto news = worked ? m_trouble.Worked() : m_trouble.Failed(m_troubleMs, TroubleAfterMs);
    if (news != ConnectionTrouble::News::None)
        Say(ConnectionTrouble::Words(news));
}

void SpectatorSession::SayRefusal(const TPageReply &reply) {
    const QString words = RefusalWordsOf(reply);
    // Said once, however many reads meet it.
    if (words == m_refusalSaid)
        return;
    m_refusalSaid = words;
    Say(words);
}

void SpectatorSession::Say(const QString &text) {
    if (OnSayText)
        OnSayText(text);
}
