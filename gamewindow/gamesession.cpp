#include "gamesession.h"

#include "chess.h"
#include "clockreply.h"
#include "computersettings.h"
#include "drawwords.h"
#include "endingwords.h"
#include "movetext.h"
#include "offerwords.h"
#include "relayline.h"
#include "spokenwords.h"
#include "squarealphabet.h"
#include "wiretext.h"

#include <QTimer>

#include <algorithm>
#include <utility>

GameSession::GameSession(TChess &board, std::function<quint32()> now, PagePoster post,
                         const QString &siteUrl, const QString &gameUrl, int relayIntervalMs,
                         const QString &strongEngine)
    : m_board(board), m_now(std::move(now)), m_online(post, siteUrl, gameUrl, relayIntervalMs),
      m_computer(board, strongEngine), m_onlineOpponent(*this, board, m_online),
      m_ratingNews(post, siteUrl,
                   [this](int ms, std::function<void()> work) {
                       // Timed on the online game: a window closed meanwhile asks nothing more.
                       QTimer::singleShot(ms, &m_online, std::move(work));
                   }),
      m_rematch(post, gameUrl) {
    m_ratingNews.OnNews = [this](const QString &words) {
        if (OnRatingNews)
            OnRatingNews(words);
    };
    HookBoard();
    m_rematch.OnSay = [this](const QString &text) { Say(text); };
    m_rematch.OnMade = [this](const OnlineSeat &next) {
        if (OnRematchMade)
            OnRematchMade(next);
    };
}

GameSession::~GameSession() {
    // The opponent hears that the player left: no rematch can come of the game now.
    m_rematch.Leave();
    // The board outlives the session and may still raise its events while it goes.
    m_board.OnOkMove = nullptr;
    m_board.OnGameStart = nullptr;
    m_board.OnMate = nullptr;
    m_board.OnDraw = nullptr;
    m_board.OnThreefoldPosition = nullptr;
    m_board.OnFiftyMoves = nullptr;
    m_board.OnPromotion = nullptr;
    m_board.OnMoveComplete = nullptr;
}

void GameSession::HookBoard() {
    m_board.OnOkMove = [this](TChessBrd *, Square from, Square to) { BoardMoveMade(from, to); };
    m_board.OnGameStart = [this](TChessBrd *) { BoardGameStarted(); };
    m_board.OnMate = [this](TChessBrd *, Square, Square) { BoardMate(); };
    m_board.OnDraw = [this](TChessBrd *) { BoardDraw(); };
    m_board.OnThreefoldPosition = [this](TChessBrd *) {
        BoardDrawClaimable(DrawReason::ThreefoldRepetition);
    };
    m_board.OnFiftyMoves = [this](TChessBrd *) { BoardDrawClaimable(DrawReason::FiftyMoves); };
    m_board.OnPromotion = [this](TChessBrd *, Square, Square to, char &piece) {
        BoardPromotion(to, piece);
    };
    m_board.OnMoveComplete = [this](TChessBrd *, Square, Square) { m_online.MoveComplete(); };
}

bool GameSession::Start(const StartParameters &start) {
    Opponent *opponent = nullptr;
    if (start.mode == StartParameters::OnlineGame)
        opponent = &m_onlineOpponent;
    else if (start.mode == StartParameters::LocalGame)
        opponent = &m_computer;
    if (!opponent) {
        m_board.SetPlayBlack(start.playerBlack);
        m_mode = start.mode;
        return false;
    }
    return Start(start, *opponent);
}

bool GameSession::Start(const StartParameters &start, Opponent &opponent) {
    m_board.SetPlayBlack(start.playerBlack);
    m_mode = start.mode;
    m_opponent = &opponent;
    m_opponent->Begin();
    if (!start.error.isEmpty() || start.mode == StartParameters::NoGame)
        return false;
    const bool online = m_opponent == &m_onlineOpponent;
    if (online)
        m_onlineOpponent.Start({start.playerNumber, start.gameId, start.relayFileName,
                                start.ownCode, start.opponentCode, start.ownName,
                                start.opponentName, start.timeControl, start.rated});
    // The greeting is heard while the window's events run, and the new game's board, records
    // and clocks are set after it: the online game reads the relay and the server's clock
    // only then, or a move or a clock reading taken during the greeting would be wiped.
    m_board.StartNewGame();
    if (online)
        m_online.BeginReading();
    return true;
}

bool GameSession::PlayerBlack() const {
    return m_board.PlayBlack();
}

bool GameSession::PlayerToMove() const {
    return m_board.WhiteToMove() != m_board.PlayBlack();
}

QString GameSession::OwnName() const {
    return IsOnline() ? m_online.Seat().ownName : QString();
}

QString GameSession::OpponentName() const {
    return IsOnline() ? m_online.Seat().opponentName : QStringLiteral("Computador");
}

QString GameSession::OpponentInWords() const {
    return m_opponent ? m_opponent->SpokenName() : m_computer.SpokenName();
}

TimeControl GameSession::GameControl() const {
    return IsOnline() ? m_online.Seat().control : m_chosenControl;
}

bool GameSession::ChooseControl(const TimeControl &control) {
    m_chosenControl = control;
    // A game being played starts its clocks again, both sides with the whole time.
    if (m_mode != StartParameters::LocalGame || m_over)
        return false;
    StartClocks();
    return true;
}

void GameSession::ResetClock() {
    m_clock.Start({}, m_board.WhiteToMove(), m_now());
}

void GameSession::StartClocks() {
    m_clock.Start(GameControl(), m_board.WhiteToMove(), m_now());
    ApplyComputerBudget();
}

void GameSession::SetLevelBudget(int ms) {
    m_levelBudgetMs = ms;
    m_board.SetThinkingBudget(ms);
}

void GameSession::ClockTick() {
    // The clocks stand still once the game is over.
    if (m_over)
        m_clock.Stop(m_now());
}

void GameSession::CheckTimeOut() {
    if (!m_clock.Limited() || m_mode == StartParameters::NoGame || m_over || !m_opponent)
        return;
    const quint32 now = m_now();
    const bool playerWhite = !PlayerBlack();
    for (const bool white : {playerWhite, !playerWhite}) {
        if (!m_clock.RanOut(white, now))
            continue;
        if (!m_opponent->ClaimTimeOut(white))
            End(white == playerWhite ? GameEnd::OwnTimeOut : GameEnd::OpponentTimeOut);
        return;
    }
}

void GameSession::ApplyComputerBudget() {
    if (m_mode != StartParameters::LocalGame)
        return;
    if (!m_clock.Limited()) {
        m_board.SetThinkingBudget(m_levelBudgetMs);
        return;
    }
    const bool computerWhite = PlayerBlack();
    m_board.SetThinkingBudget(ClockedThinkingBudget(
        m_levelBudgetMs, m_clock.Figure(computerWhite, m_now()), m_clock.Control().incrementMs));
}

bool GameSession::MayRun(WindowCommand command) {
    // Without a game on line the online game refuses its own commands in its own words.
    const QString refusal =
        IsOnline() && m_opponent ? m_opponent->Refusal(command) : m_online.Refusal(command);
    if (refusal.isEmpty())
        return true;
    Say(refusal);
    return false;
}

bool GameSession::MayOfferDraw() {
    if (!MayRun(WindowCommand::OfferDraw))
        return false;
    if (m_mode == StartParameters::NoGame || !m_opponent) {
        Say(QStringLiteral("Não há partida em andamento para sugerir empate"));
        return false;
    }
    if (!PlayerToMove()) {
        Tell(QStringLiteral("Aguarde"), QStringLiteral("Aguarde sua vez para sugerir o empate!"));
        return false;
    }
    if (m_mode == StartParameters::LocalGame) {
        // The computer weighs no offers; the laws of chess give the draws it may be asked for.
        Say(QStringLiteral("O computador não aceita propostas de empate: use Pedir empate, "
                           "Control E, numa posição repetida três vezes ou após 50 lances sem "
                           "captura nem movimento de peão"));
        return false;
    }
    return m_opponent->TakesDrawOffers();
}

void GameSession::OfferDraw() {
    if (!m_opponent || !m_opponent->TakesDrawOffers())
        return;
    m_opponent->OfferDraw();
    Say(QStringLiteral("Proposta de empate enviada"));
}

void GameSession::AcceptDraw() {
    if (!MayRun(WindowCommand::AcceptDraw))
        return;
    if (!DrawOfferPending()) {
        Say(QStringLiteral("Não há proposta de empate para aceitar"));
        return;
    }
    m_opponent->End(GameEnd::DrawAcceptedByPlayer, {});
}

void GameSession::ClaimDraw() {
    if (m_mode == StartParameters::NoGame) {
        Say(QStringLiteral("Não há partida em andamento: não há empate a pedir"));
        return;
    }
    if (IsOnline()) {
        // The opponent's window must end the game too: on line a draw is agreed.
        Say(DrawOfferPending()
                ? QStringLiteral("Seu oponente propôs empate: para aceitar, tecle Control Shift E")
                : QStringLiteral("Na partida pela internet o empate é combinado: use Arquivo, "
                                 "Sugerir empate, para propor empate ao seu oponente"));
        return;
    }
    if (m_over) {
        Say(QStringLiteral("A partida já terminou"));
        return;
    }
    if (m_board.ClaimDraw() != DrawReason::None)
        return; // the board's draw event ends the game and says why
    Say(QStringLiteral("Ainda não há empate a pedir: a posição ocorreu %1 de 3 vezes, e são %2 "
                       "de 50 lances sem captura nem movimento de peão")
            .arg(std::max(1, m_board.RepetitionCount()))
            .arg(m_board.HalfMoveClock() / 2));
}

bool GameSession::MayEndGame(const QString &noGameWords) {
    if (m_mode == StartParameters::NoGame) {
        Say(noGameWords);
        return false;
    }
    if (m_over) {
        Say(QStringLiteral("A partida já terminou"));
        return false;
    }
    return true;
}

bool GameSession::End(GameEnd end, const QString &detail) {
    if (!m_opponent)
        return false;
    if (m_opponent->End(end, detail))
        return true;
    if (m_over)
        return false;
    EndHere(end, detail);
    return true;
}

void GameSession::EndHere(GameEnd end, const QString &detail) {
    m_clock.Stop(m_now());
    m_over = true;
    // The computer has no name: its time-out is the opponent's ("O tempo do seu oponente").
    EndingNews news = NewsOfEnd(end, !PlayerBlack(), detail);
    // The window stays open: the game can still be looked at, reviewed and saved.
    news.closesWindow = false;
    EndHeard(news);
    EndShown(news);
}

bool GameSession::ClosingResigns() const {
    return m_opponent == &m_onlineOpponent && m_online.IsLive();
}

bool GameSession::HoldsUnfinishedGame() const {
    return m_opponent == &m_computer && !m_over && MovesOnBoard() > 0;
}

PlacedGame GameSession::GameOnBoard() const {
    return PlacedGame::OfBoard(m_board);
}

void GameSession::PutOnBoard(const PlacedGame &game, Placing placing) {
    const bool muted = TChess::SpeechMuted();
    const bool autoPlay = m_board.AutoPlay();
    // Seeing the moves again takes none of the game's time.
    const GameClock clocks = m_clock;
    if (placing == Placing::Silent)
        TChess::SetSpeechMuted(true);
    m_board.SetAutoPlay(false);
    // The engine keeps the sides of the game being left; it must play neither side here.
    m_board.SetComputerPlaysWhite(false);
    m_board.SetComputerPlaysBlack(false);
    // Moves put on the board are nobody's moves now: nothing is sent, no clock is charged.
    m_replaying = true;
    m_board.SetPlayBlack(game.playerBlack);
    if (game.start)
        StartFromState(*game.start);
    else
        m_board.StartNewGame();
    game.PlayMovesOn(m_board);
    m_replaying = false;
    if (game.finalPosition && m_board.Position() != game.finalPosition->first)
        m_board.StartFromPosition(game.finalPosition->first, game.finalPosition->second);
    // A game put back on the board goes on with the side to move's clock running.
    if (placing == Placing::Heard)
        m_clock = clocks;
    else
        StartClocks();
    m_board.SetMoveTimes(game.moveTimes);
    m_board.SetAutoPlay(autoPlay);
    TChess::SetSpeechMuted(muted);
    if (placing == Placing::Silent && !muted)
        m_board.Speech().Say(game.playerBlack ? QStringLiteral("vocepretas.wav")
                                              : QStringLiteral("vocebrancas.wav"),
                             true);
    m_board.ComputerReply();
}

void GameSession::StartFromState(const BoardState &state) {
    // StartFromPosition guesses castling from the placement and starts at move 1; the state
    // read from a file or the clipboard says exactly what they are.
    const bool autoPlay = m_board.AutoPlay();
    m_board.SetAutoPlay(false);
    m_board.SetComputerPlaysWhite(false);
    m_board.SetComputerPlaysBlack(false);
    m_board.StartFromPosition(state.position, state.whiteToMove);
    m_board.SetState(state);
    m_board.SetAutoPlay(autoPlay);
    m_board.ComputerReply();
}

void GameSession::BoardMoveMade(Square from, Square to) {
    const quint32 now = m_now();
    const bool whiteMoved = m_board.PieceColor(to) == 1;
    // Moves replayed from a record, or made after the end, are not played now: they stop
    // no clock, earn no increment and are sent to nobody.
    const bool played = !m_replaying && !m_over;
    if (played)
        m_clock.MoveMade(whiteMoved, now);
    ApplyComputerBudget();
    if (!m_replaying && !m_ownEarlierMove && m_opponent && whiteMoved != PlayerBlack())
        m_opponent->PlayerMoved(QtText(MoveTextOf(from, to)), m_clock.Used(whiteMoved));
    // A move answers the other side's takeback request: it can no longer be granted.
    if (!m_replaying) {
        if (whiteMoved != PlayerBlack())
            m_takebackAsked = false;
        else
            m_ownTakebackOpen = false;
    }
    m_lastFrom = from;
    m_lastTo = to;
    if (OnMoveMade)
        OnMoveMade(from, to);
}

void GameSession::BoardGameStarted() {
    // An online game is one game: its ending stays. Any other ending belonged to the last
    // game on the board.
    if (!IsOnline()) {
        m_over = false;
        m_drawOffered = false;
    }
    m_endState.clear();
    m_lastFrom = None;
    m_lastTo = None;
    StartClocks();
    Report(OnGameStarted);
}

void GameSession::BoardMate() {
    m_over = true;
    m_endState = EndingText(EndingWord::MateState);
    if (OnMoveNews)
        OnMoveNews(QStringLiteral(" Mate!"));
    // The mated player's window writes MATE. The winner's board has seen the mate itself: it
    // ends now, in the words of a win, rather than wait for that line and meet the server's
    // bare result first.
    if (m_opponent)
        m_opponent->BoardEnded(PlayerToMove() ? GameEnd::OwnMate : GameEnd::OpponentMated, {});
}

void GameSession::BoardDraw() {
    m_over = true;
    const QString words = DrawWords(m_board.GameDrawReason());
    // On line the draw is accepted on the relay, which tells the opponent and the server;
    // the online game says it.
    if (m_opponent && m_opponent->BoardEnded(GameEnd::DrawnOnTheBoard, words))
        return;
    m_endState = words;
    if (OnMoveNews)
        OnMoveNews(QStringLiteral(" - ") + words);
    // A game put back on the board from a file or a replay is not heard again.
    if (!TChess::SpeechMuted() && !m_replaying)
        Say(words);
}

void GameSession::BoardDrawClaimable(DrawReason reason) {
    if (m_mode != StartParameters::LocalGame || m_replaying || TChess::SpeechMuted())
        return;
    Say(ClaimableDrawWords(reason));
}

void GameSession::BoardPromotion(Square to, char &piece) {
    // A game put back on the board promotes to the pieces it holds.
    if (m_replaying)
        return;
    // The computer's pawn, or the opponent's, becomes what its mover chose. A promotion an
    // earlier window of this seat made was chosen and sent then: nothing is asked or sent,
    // unless that window closed before its piece was chosen.
    const bool playersPawn = IsWhiteLetter(m_board.PieceAt(to)) != PlayerBlack();
    if (!playersPawn || (m_ownEarlierMove && !m_choosingEarlierPromotion))
        return;
    if (AskPromotion)
        piece = AskPromotion();
    if (m_opponent)
        m_opponent->PlayerPromoted(to, piece);
}

void GameSession::ReceiveMove(const QString &move) {
    // The same move again (it came first from the game server, or was written again on
    // request) is already on the board: it is not refused as an illegal move.
    if (PlayerToMove() && m_lastFrom != None &&
        move.compare(QtText(MoveTextOf(m_lastFrom, m_lastTo)), Qt::CaseInsensitive) == 0)
        return;
    const auto squares = ParseMoveText(move);
    if (squares && AwaitOpponentPromotion(squares->from, squares->to))
        return;
    // The board checks the move and announces it, or refuses it as illegal.
    m_board.PlayMoveText(move);
}

void GameSession::ReceiveOwnEarlierMove(const QString &move) {
    // Only a move the player could make now: a board that has it already, or another
    // position, takes nothing.
    if (!PlayerToMove() || m_earlierPromotionTo != None)
        return;
    const auto squares = ParseMoveText(move);
    const char pawn = PlayerBlack() ? 'p' : 'P';
    if (squares && m_board.PieceAt(squares->from) == pawn &&
        SquareRank(squares->to) == (pawn == 'P' ? 8 : 1) &&
        m_board.IsLegalMove(squares->from, squares->to)) {
        // The piece the earlier window chose comes in its next line: the move is made with
        // it, as the opponent and the server have it.
        m_earlierPromotionFrom = squares->from;
        m_earlierPromotionTo = squares->to;
        return;
    }
    m_ownEarlierMove = true;
    m_board.PlayMoveText(move);
    m_ownEarlierMove = false;
}

void GameSession::ReceiveOwnEarlierPromotion(const QStringList &args) {
    const auto choice =
        RelayLine::ParsePromotion({0, std::string(RelayLine::Command::Promotion), Utf8Texts(args)});
    const Square from = m_earlierPromotionFrom;
    const Square to = m_earlierPromotionTo;
    if (!choice || to == None || choice->square != to || choice->piece == 'p')
        return;
    m_earlierPromotionFrom = None;
    m_earlierPromotionTo = None;
    m_ownEarlierMove = true;
    m_board.MakeMove(from, to, choice->piece);
    m_ownEarlierMove = false;
}

void GameSession::CaughtUp() {
    if (m_over)
        return;
    if (m_earlierPromotionTo != None) {
        // The earlier window moved the pawn and closed before its piece was chosen: the
        // opponent and the server wait for it. The player chooses it now; the move itself is
        // on the relay already.
        const Square from = std::exchange(m_earlierPromotionFrom, None);
        const Square to = std::exchange(m_earlierPromotionTo, None);
        m_ownEarlierMove = true;
        m_choosingEarlierPromotion = true;
        m_board.MakeMove(from, to);
        m_choosingEarlierPromotion = false;
        m_ownEarlierMove = false;
    }
    // A request made or received before this window came is still open: it is told now,
    // once, and can be answered.
    if (TakebackPending()) {
        Say(OfferWords::TakebackAsked(OpponentName()));
        Report(OnTakebackAsked);
    } else if (m_ownTakebackOpen) {
        Say(OfferWords::TakebackSent(OpponentName()));
    }
}

void GameSession::ReceiveMoveFromServer(Square from, Square to, qint64 usedMs) {
    // The move may have come through the relay already: it is played only while the
    // opponent is still to move and it is legal there, so it is never played twice.
    if (PlayerToMove() || !m_board.IsLegalMove(from, to))
        return;
    m_clock.SetUsed(PlayerBlack(), usedMs);
    // A promotion waits for its piece, which only the relay brings.
    if (AwaitOpponentPromotion(from, to))
        return;
    m_board.PlayMoveText(QtText(MoveTextOf(from, to)));
}

bool GameSession::AwaitOpponentPromotion(Square from, Square to) {
    const char pawn = PlayerBlack() ? 'P' : 'p';
    const bool promotes = m_board.PieceAt(from) == pawn &&
                          SquareRank(to) == (pawn == 'P' ? 8 : 1) && m_board.IsLegalMove(from, to);
    if (!promotes)
        return false;
    // The move is made once its piece is known, so that the board judges the position with
    // that piece (a check, a mate); until then the opponent, who is choosing, is to move.
    if (m_promotionTo != to || m_promotionFrom != from) {
        m_promotionFrom = from;
        m_promotionTo = to;
        Report(OnAwaitingPromotion);
    }
    return true;
}

void GameSession::ReceivePromotion(const QStringList &args) {
    const auto choice =
        RelayLine::ParsePromotion({0, std::string(RelayLine::Command::Promotion), Utf8Texts(args)});
    // Only the opponent's pawn waiting on its last move may promote, once, and never stay a
    // pawn.
    const Square from = m_promotionFrom;
    const Square to = m_promotionTo;
    if (!choice || to == None || choice->square != to || choice->piece == 'p')
        return;
    m_promotionFrom = None;
    m_promotionTo = None;
    // The board carries out the move with its piece, says it and judges it.
    m_board.MakeMove(from, to, choice->piece);
}

void GameSession::ReceiveDrawOffer() {
    if (DrawOfferPending())
        return;
    m_drawOffered = true;
    Report(OnDrawOffered);
}

void GameSession::ReceiveClock(const ClockReply &reading) {
    // The server's figures win. Which clock counts down until the next reading is the
    // board's side to move: a move on its way runs the server's clock for the side that
    // made it, which would count the mover down here (and could even claim its time).
    ClockReply counted = reading;
    if (counted.running != ClockReply::NoneRunning)
        counted.running =
            m_board.WhiteToMove() ? ClockReply::WhiteRunning : ClockReply::BlackRunning;
    m_clock.TakeServerReading(counted, m_now());
    Report(OnClockReading);
}

void GameSession::EndHeard(const EndingNews &news) {
    m_over = true;
    // A game on line that ended may have its rematch.
    if (IsOnline())
        m_rematch.Begin(m_online.Seat());
    if (OnEndHeard)
        OnEndHeard(news);
}

void GameSession::EndShown(const EndingNews &news) {
    m_endState = news.state;
    m_endShown = true;
    if (OnEndShown)
        OnEndShown(news);
}

void GameSession::EndTold() {
    // The box may wait for the player, and its words for the move being said: the rating
    // asked for before it is closed would be said while it is open, or over it.
    if (!m_endShown)
        return;
    if (IsOnline() && m_online.Seat().rated && EndMayChangeRatings())
        m_ratingNews.Ask(m_online.Seat().gameId, m_online.Seat().ownCode);
}

bool GameSession::EndMayChangeRatings() const {
    switch (m_online.Ending().value_or(GameEnd::SessionEnded)) {
    case GameEnd::InterruptedByPlayer:
    case GameEnd::InterruptedByServer:
    case GameEnd::SessionEnded:
    case GameEnd::ClosedByServer:
        return false;
    default:
        return true;
    }
}

void GameSession::Say(const QString &text) {
    if (OnSayText)
        OnSayText(text);
}

void GameSession::Tell(const QString &caption, const QString &text) {
    if (OnTell)
        OnTell(caption, text);
}
