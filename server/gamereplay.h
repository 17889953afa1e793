#pragma once

#include "gameending.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TChessBrd;

/// What the server makes of one relay line.
struct RelayRuling {
    /// Whether the line may be stored and passed on to the other window.
    bool accepted = false;
    /// Why it was refused, for the refusal's header: it starts with RelayRefusal's
    /// GameClosedPrefix when the game takes no more lines, else with its LinePrefix.
    std::string why;
    /// The result the line ends the game with: 0 a draw, 1 white won, 2 black won, or
    /// AbortedResult when a side never moved; and how it ended.
    std::optional<int> result;
    std::optional<GameEnding> ending;
    /// The player (0 white, 1 black) whose move the line completed, handing the turn over:
    /// set for a move's PLAY line, or for a promotion's PROMOTION line.
    std::optional<int> mover;
    /// The move that line completed: its squares and a promotion's piece ('q', 'r', 'b',
    /// 'n'; 0 for none).
    int from = 0;
    int to = 0;
    char promotion = 0;
    /// The player (0 white, 1 black) whose last move the line took back, by the opponent's
    /// consent: the turn returns to that player.
    std::optional<int> takenBack;
};

/// One game as its relay lines have played it, on the project's own rules board: the
/// position, a promotion waiting for its piece, the draw offers made, the players' last
/// moves and the result the board or a closing line decided. Each line is taken only when
/// it means something for its sender at that moment; a refused line changes nothing.
class GameReplay {
public:
    /// The most lines each side may store that neither move nor decide the game (draw
    /// offers, PANIC, the names): they cannot fill the relay before the moves that matter.
    static constexpr int SideLineBudget = 24;
    /// The most PANIC lines a side may send while it waits for one move of its opponent.
    static constexpr int PanicsPerOpponentMove = 2;
    /// The most name lines a game takes (white's and black's), all before black's first move.
    static constexpr std::size_t MaximumNameLines = 2;
    /// The longest line with a command the referee takes: the longest a game window writes
    /// is a PLAY line of about 30 characters; only a name line may be longer.
    static constexpr std::size_t MaximumCommandLineLength = 64;

    GameReplay();
    ~GameReplay();
    GameReplay(const GameReplay &) = delete;
    GameReplay &operator=(const GameReplay &) = delete;

    /// Takes the next line of the relay. `recordedResult` is the result the game already
    /// has, `interrupted` whether a player interrupted it; once over, a game takes only
    /// closing lines that agree with its end, once from each side. A resend (IsResend) is
    /// accepted and changes nothing: the caller does not store it again.
    RelayRuling Take(std::string_view line, std::optional<int> recordedResult = std::nullopt,
                     bool interrupted = false);
    /// Whether a line moves or may decide the game (a move, a promotion's piece, a
    /// resignation, a draw's acceptance, a mate), so that room is always kept for it.
    static bool Decides(std::string_view line);
    /// Whether `line` is the last PLAY line its sender stored, sent again (after a PANIC), or
    /// a name line stored already (a black window opened again).
    bool IsResend(std::string_view line) const;
    /// Whether `move` ("E2E4", either case) is the last move the player (0 white, 1 black)
    /// made on this board: the only move a resend may carry.
    bool IsLastMoveOf(int player, std::string_view move) const;
    /// The result the board or the closing lines decided, if any.
    std::optional<int> Result() const { return m_result; }
    /// Whether `player` (0 white, 1 black) can never mate on the board as it stands, whatever
    /// both sides play: its opponent's time running out is then a draw.
    bool CannotMate(int player) const;
    /// Whether both sides have moved: a game that ends before is aborted.
    bool BothMoved() const { return m_moves[0] > 0 && m_moves[1] > 0; }
    /// How many moves `player` (0 white, 1 black) has completed.
    int MovesOf(int player) const { return m_moves[player]; }
    /// The player (0 white, 1 black) the game waits for: the one whose promotion's piece is
    /// awaited, else the side to move on the board.
    int Awaited() const;
    /// `player` (0 white, 1 black) said it understands the takeback lines: it may be asked
    /// to let a move be taken back. A player that never said so is never sent such a line.
    void UnderstandsTakeback(int player) { m_understandsTakeback[player] = true; }
    /// Whether `player` said it understands the takeback lines.
    bool TakebackUnderstood(int player) const { return m_understandsTakeback[player]; }
    /// The player whose request to take back its last move waits for the opponent's answer.
    std::optional<int> TakebackAsked() const { return m_takebackAsked; }

private:
    /// A pawn moved to its last rank, waiting for the PROMOTION line that names the piece.
    struct PendingPromotion {
        int player = 0;
        int from = 0;
        int to = 0;
    };

    RelayRuling TakeMove(int player, const std::string &move, std::string_view line);
    RelayRuling TakePromotion(int player, std::string_view line);
    RelayRuling TakeDrawAcceptance(int player, std::optional<int> result);
    RelayRuling TakeClosingAgain(int player);
    /// The lines that neither move nor decide: each spends one of the sender's budget.
    RelayRuling TakeSideLine(int player, const std::string &command);
    RelayRuling TakeName(std::string_view line);
    /// A player's request to take back its own last move, which its opponent has not
    /// answered yet.
    RelayRuling TakeTakebackRequest(int player);
    /// The opponent's answer to a takeback request: `accepted` takes the move back.
    RelayRuling TakeTakebackAnswer(int player, bool accepted);
    /// Plays the moves kept in m_played again on a new board: the position, the repetitions
    /// and the fifty-move count all come back as they were before the last of them.
    void ReplayPlayedMoves();
    /// Carries out a legal move on the board and notes how it ends the game, if it does.
    RelayRuling Perform(int player, int from, int to);
    /// Whether the board itself says the game is drawn, so a draw needs no offer.
    bool BoardDrawn() const;
    /// Whether it is `player`'s turn to move on the board, no promotion waiting.
    bool OnTurn(int player) const;

    /// A move the board carried out, kept so that the board can be rebuilt without its last.
    struct PlayedMove {
        int player = 0;
        int from = 0;
        int to = 0;
        char promotion = 0;
        /// Counts every move carried out, taken-back ones included: a takeback is asked once
        /// for each.
        long long serial = 0;
    };

    std::unique_ptr<TChessBrd> m_board;
    std::vector<PlayedMove> m_played;
    long long m_nextSerial = 1;
    /// The serial of the move each player last asked to take back; 0 for none.
    std::array<long long, 2> m_takebackSerial{};
    std::optional<int> m_takebackAsked;
    std::array<bool, 2> m_understandsTakeback{};
    std::optional<PendingPromotion> m_promotion;
    /// Whether each player (0 white, 1 black) has offered a draw; an offer stays open.
    std::array<bool, 2> m_drawOffered{};
    std::array<std::string, 2> m_lastMove;
    /// Each side's last stored PLAY line, as it came.
    std::array<std::string, 2> m_lastPlayLine;
    std::array<int, 2> m_moves{};
    /// The side lines each player has stored, and its PANIC lines since the opponent's move.
    std::array<int, 2> m_sideLines{};
    std::array<int, 2> m_panics{};
    /// The name lines taken, as they came.
    std::vector<std::string> m_nameLines;
    /// Whether each side has said the game's end again after it was decided.
    std::array<bool, 2> m_closedAgain{};
    std::optional<int> m_result;
    /// Ends the game with `result` and `ending`, or aborts it when a side never moved.
    RelayRuling Ended(int result, GameEnding ending);

    /// The player mated on the board, if one is.
    std::optional<int> m_mated;
    bool m_stalemate = false;
};

/// The result when `player` (0 white, 1 black) wins: 1 white won, 2 black won.
int WinOf(int player);
