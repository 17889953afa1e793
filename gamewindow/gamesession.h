#pragma once

#include "computeropponent.h"
#include "gameclock.h"
#include "onlinegame.h"
#include "onlineopponent.h"
#include "placedgame.h"
#include "ratingnews.h"
#include "rematchoffer.h"
#include "startparameters.h"

#include <QList>
#include <QString>
#include <functional>

class TChess;
struct ClockReply;

/// One game of the game window from its start to its end, without widgets: its mode, the
/// player's side and names, its clock, whose turn it is, how it ended, a replay under way, an
/// opponent's promotion waited for and an opponent's draw offer, and the opponent behind
/// `Opponent` (the computer or a player on line). The board's events come here; what the
/// window shows and says comes out through the On... reports, and the window's commands come
/// in as calls.
class GameSession {
public:
    using Mode = StartParameters::Mode;

    /// The session of the game played on `board`, timed by `now` (the system's millisecond
    /// count). An online game posts through `post` to the site and game hosts and reads its
    /// relay every `relayIntervalMs`; `strongEngine` is the outside engine's program, empty
    /// when none is installed.
    GameSession(TChess &board, std::function<quint32()> now, PagePoster post,
                const QString &siteUrl, const QString &gameUrl, int relayIntervalMs,
                const QString &strongEngine);
    ~GameSession();
    GameSession(const GameSession &) = delete;
    GameSession &operator=(const GameSession &) = delete;

    /// Starts the game the command line asks for: true when a game started. The mode and the
    /// side are taken even when the command line is wrong (`start.error`).
    bool Start(const StartParameters &start);
    /// The same against `opponent` instead of the one the mode names.
    bool Start(const StartParameters &start, Opponent &opponent);

    // The game's state.
    Mode GameMode() const { return m_mode; }
    bool IsOnline() const { return m_mode == StartParameters::OnlineGame; }
    bool PlayerBlack() const;
    /// Whether the side to move is the player's.
    bool PlayerToMove() const;
    /// The player's name on line; empty against the computer.
    QString OwnName() const;
    /// The opponent's name ("Computador" against the computer).
    QString OpponentName() const;
    /// The opponent as the clock's words name it ("o computador", "Ana").
    QString OpponentInWords() const;
    /// Whether the game is over: once over, an online game stays over; a game against the
    /// computer is over until the next one starts.
    bool Over() const { return m_over; }
    /// How the game ended, for the title ("xeque-mate"); empty while it goes on.
    const QString &EndState() const { return m_endState; }
    /// A recorded game is being played back onto the board.
    bool Replaying() const { return m_replaying; }
    /// The opponent's draw offer waits for the player's answer.
    bool DrawOfferPending() const { return m_drawOffered && !m_over; }
    /// The last move made on the board in this game; None before any.
    Square LastMoveFrom() const { return m_lastFrom; }
    Square LastMoveTo() const { return m_lastTo; }
    /// The online game (its relay, its game pages), inert in a game against the computer.
    OnlineGame &Online() { return m_online; }
    const OnlineGame &Online() const { return m_online; }
    /// The computer that answers in a game against it.
    ComputerOpponent &Computer() { return m_computer; }

    // The clock.
    const GameClock &Clock() const { return m_clock; }
    /// The tick the running clock counts from: the last move, or the game's start.
    quint32 MoveStartTick() const { return m_clock.LastChange(); }
    /// The time control of this game: the one agreed on line, or the one chosen for a game
    /// against the computer.
    TimeControl GameControl() const;
    /// Chooses the time control of games against the computer; a game against it under way
    /// starts its clocks again with it: true then.
    bool ChooseControl(const TimeControl &control);
    /// Before any game: the clock counts from now, not from the system's start, without a
    /// limit.
    void ResetClock();
    /// Starts both clocks under the game's control, the side to move's running.
    void StartClocks();
    /// The computer's thinking time of its level, in ms (0 none).
    void SetLevelBudget(int ms);
    /// One tick of the clock: an ended game's clocks stop.
    void ClockTick();
    /// A side whose time ran out loses (against the computer) or is claimed to have lost (on
    /// line).
    void CheckTimeOut();

    // The player's commands. Each says why when it refuses (OnSayText or OnTell).
    /// Whether `command` may run now.
    bool MayRun(WindowCommand command);
    /// Whether a draw offer may be made now: the window then asks the player to confirm.
    bool MayOfferDraw();
    /// Sends the confirmed draw offer.
    void OfferDraw();
    /// Accepts the opponent's pending draw offer.
    void AcceptDraw();
    /// "Pedir empate": claims a draw by the laws of chess.
    void ClaimDraw();
    /// Whether there is a game to resign or interrupt; when not, `noGameWords` are said, or
    /// that the game is over.
    bool MayEndGame(const QString &noGameWords);
    /// Ends the game for `end` (a resignation, an interruption, a time-out, an accepted
    /// draw), once. False when it was over already.
    bool End(GameEnd end, const QString &detail = {});
    /// Whether closing the window resigns a game on line: the window asks first.
    bool ClosingResigns() const;
    /// Whether a game against the computer is under way with a move made: what replaces it
    /// on the board (a puzzle) throws it away, so the window asks first.
    bool HoldsUnfinishedGame() const;
    /// How a game is put on the board.
    enum class Placing {
        Heard,  ///< the game seen again: every move said, the clocks kept as they were
        Silent, ///< a game opened: only the player's colour said, the clocks start anew
    };
    /// Puts `game` on the board, the engine playing neither side meanwhile; then the computer
    /// answers when it is to move.
    void PutOnBoard(const PlacedGame &game, Placing placing);
    /// The game on the board, to be seen again from its start.
    PlacedGame GameOnBoard() const;
    /// "Visualizar as jogadas": the game on the board again from its start, each move said.
    void ReplayGame() { PutOnBoard(GameOnBoard(), Placing::Heard); }
    /// Sets a position and its state on the board as the start of a game, letting the
    /// computer answer when it is to move.
    void StartFromState(const BoardState &state);

    // Taking back a move and the rematch, on line.
    /// "Pedir para voltar a jogada": asks the opponent to let the player's last move be
    /// taken back, while the opponent has not answered it; once for each move.
    void AskTakeback();
    /// The opponent's request to take back its last move waits for the player's answer.
    bool TakebackPending() const { return m_takebackAsked && !m_over; }
    /// Answers the opponent's request; accepting takes its move back on the board at once.
    void AnswerTakeback(bool accept);
    /// Declines what waits for the player's answer: a takeback request, else a rematch offer.
    void DeclineOffer();
    /// "Revanche": offers the opponent a rematch, or accepts the opponent's offer.
    void OfferRematch();
    /// The rematch of the game on line, read from its end on.
    RematchOffer &Rematch() { return m_rematch; }

    // What the opponent did (called by the opponents).
    /// The opponent asks to take back its last move.
    void ReceiveTakebackRequest();
    /// The opponent answered the player's request to take back a move.
    void ReceiveTakebackAnswer(bool accepted);
    /// The opponent's move from the relay ("E7E5").
    void ReceiveMove(const QString &move);
    /// A move of the player's own seat made by an earlier window of this game, read from the
    /// relay: put on the board and announced, but sent to nobody (the relay has it). A
    /// promotion waits for the earlier window's PROMOTION line, which names its piece.
    void ReceiveOwnEarlierMove(const QString &move);
    /// The piece an earlier window of this seat chose for its promotion (the PROMOTION line's
    /// arguments): the pawn waiting for it becomes that piece.
    void ReceiveOwnEarlierPromotion(const QStringList &args);
    /// An earlier window of this seat asked to take back the player's last move: the
    /// opponent's answer is awaited as if this window had asked.
    void ReceiveOwnEarlierTakebackRequest();
    /// An earlier window of this seat answered the opponent's request to take back its move:
    /// the answer holds, and is heard, as if given in this window; nothing is sent.
    void ReceiveOwnEarlierTakebackAnswer(bool accepted);
    /// The game so far is on the board (a window started again has read the relay's lines):
    /// what still waits for the player is told, and a promotion the earlier window made but
    /// never named is asked for now.
    void CaughtUp();
    /// The opponent's move from the game pages, with its used time.
    void ReceiveMoveFromServer(Square from, Square to, qint64 usedMs);
    /// The opponent's promotion piece (the PROMOTION line's arguments).
    void ReceivePromotion(const QStringList &args);
    /// The opponent offers a draw.
    void ReceiveDrawOffer();
    /// The game's clock as the server keeps it.
    void ReceiveClock(const ClockReply &reading);
    /// The opponent ended the game or learnt of its end: the sound and words, at once.
    void EndHeard(const EndingNews &news);
    /// The same: the title, the box and the closing, once the closing line is sent.
    void EndShown(const EndingNews &news);
    /// The window has told the ending whole: its box was closed, or its words said. What
    /// follows an ending (the new rating) comes only now, never over the ending's box.
    void EndTold();
    /// Words for the player's screen reader.
    void Say(const QString &text);
    /// A message in a box.
    void Tell(const QString &caption, const QString &text);

    // Reports for the window.
    /// A move was made on the board (by anyone, a replay too).
    std::function<void(Square from, Square to)> OnMoveMade;
    /// A game started on the board.
    std::function<void()> OnGameStarted;
    /// The news of the move being made, for the status bar: " Check", " Mate!", " - empate
    /// por afogamento".
    std::function<void(const QString &news)> OnMoveNews;
    /// Words for the screen reader (refusals and their reasons, draws, offers sent).
    std::function<void(const QString &text)> OnSayText;
    /// A message in a box with its caption.
    std::function<void(const QString &caption, const QString &text)> OnTell;
    /// An ending's sound and words, heard at once.
    std::function<void(const EndingNews &news)> OnEndHeard;
    /// An ending's title, box and closing; the window calls EndTold once it has told it.
    std::function<void(const EndingNews &news)> OnEndShown;
    /// The opponent offers a draw.
    std::function<void()> OnDrawOffered;
    /// The opponent's pawn reached its last rank: its piece is waited for.
    std::function<void()> OnAwaitingPromotion;
    /// The server's clock reading replaced the local count.
    std::function<void()> OnClockReading;
    /// The player's rating after a rated game on line, in words, read from the server once the
    /// ending has been told (EndTold): "Seu rating de partidas rápidas: 1.532, mais 14".
    std::function<void(const QString &words)> OnRatingNews;
    /// The opponent asks to take back its last move: the window shows how to answer.
    std::function<void()> OnTakebackAsked;
    /// A move was taken back on the board.
    std::function<void()> OnMoveTakenBack;
    /// The rematch was made: the window starts the game of `next`.
    std::function<void(const OnlineSeat &next)> OnRematchMade;
    /// Asks the player which piece their pawn becomes ("q", "r", "b", "n", "p").
    std::function<char()> AskPromotion;

private:
    void HookBoard();
    void BoardMoveMade(Square from, Square to);
    void BoardGameStarted();
    void BoardMate();
    void BoardDraw();
    void BoardDrawClaimable(DrawReason reason);
    void BoardPromotion(Square to, char &piece);
    /// When the opponent's move from..to is a legal promotion, keeps it until its piece comes
    /// (the opponent stays to move meanwhile): true. False for any other move.
    bool AwaitOpponentPromotion(Square from, Square to);
    /// Whether the way the online game ended can have changed the players' ratings: an
    /// interruption cannot, and without a session the server cannot be asked.
    bool EndMayChangeRatings() const;
    /// Ends the game here, without the opponent: its news told at once.
    void EndHere(GameEnd end, const QString &detail);
    /// The computer thinks for its share of its time left, within its level's budget.
    void ApplyComputerBudget();
    /// Takes the last move back on the board, without a word, the clocks handed to its
    /// mover.
    void TakeBackLastMove();
    /// Notes the player's request to take back their last move, which waits for the answer.
    void NoteOwnTakebackAsked();
    /// Settles the opponent's request with the player's answer, and says it: accepted, its
    /// move goes back.
    void SettleOpponentsTakeback(bool accept);
    /// Whether the window is putting the game so far back on the board from the relay's
    /// lines, each move heard again: a request among them is told only if it still waits.
    bool CatchingUp() const { return m_online.CatchingUp(); }
    /// How many moves the board's game record holds.
    int MovesOnBoard() const;
    void Report(const std::function<void()> &report) const {
        if (report)
            report();
    }

    TChess &m_board;
    std::function<quint32()> m_now;
    OnlineGame m_online;
    ComputerOpponent m_computer;
    OnlineOpponent m_onlineOpponent;
    RatingNews m_ratingNews;
    RematchOffer m_rematch;
    /// The opponent's request to take back its move waits for the player's answer.
    bool m_takebackAsked = false;
    /// The player's own request waits for the opponent's answer.
    bool m_ownTakebackOpen = false;
    /// The number of moves on the board when the player last asked: once for each move.
    int m_ownTakebackMoves = 0;
    Opponent *m_opponent = nullptr; ///< none until a game starts
    Mode m_mode = StartParameters::NoGame;
    GameClock m_clock;
    TimeControl m_chosenControl; ///< for games against the computer
    int m_levelBudgetMs = 0;
    bool m_over = false;
    /// The ending was shown: EndTold may bring what follows it, once.
    bool m_endShown = false;
    QString m_endState;
    bool m_replaying = false;
    bool m_ownEarlierMove = false; ///< a move of an earlier window of this seat is being made
    /// The pawn an earlier window of this seat moved to its last rank, waiting for the piece
    /// that window's PROMOTION line names.
    Square m_earlierPromotionFrom = None;
    Square m_earlierPromotionTo = None;
    /// The player chooses now the piece of an earlier window's promotion, which it never named.
    bool m_choosingEarlierPromotion = false;
    Square m_promotionFrom = None; ///< the opponent's pawn waiting for its piece
    Square m_promotionTo = None;
    bool m_drawOffered = false;
    Square m_lastFrom = None;
    Square m_lastTo = None;
};
