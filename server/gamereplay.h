#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TChessBrd;

/// What the server makes of one relay line.
struct RelayRuling {
    /// Whether the line may be stored and passed on to the other window.
    bool accepted = false;
    /// Why it was refused, for the refusal's header.
    std::string why;
    /// The result the line ends the game with: 0 a draw, 1 white won, 2 black won.
    std::optional<int> result;
    /// The player (0 white, 1 black) whose move the line completed, handing the turn over:
    /// set for a move's PLAY line, or for a promotion's PROMOTION line.
    std::optional<int> mover;
};

/// One game as its relay lines have played it, on the project's own rules board: the
/// position, a promotion waiting for its piece, the draw offers made, the players' last
/// moves and the result the board or a closing line decided. Each line is taken only when
/// it is legal for its sender at that moment; a refused line changes nothing.
class GameReplay {
public:
    GameReplay();
    ~GameReplay();
    GameReplay(const GameReplay &) = delete;
    GameReplay &operator=(const GameReplay &) = delete;

    /// Takes the next line of the relay. `recordedResult` is the result the game already
    /// has, `interrupted` whether a player interrupted it; once over, a game takes only
    /// closing lines that agree with its end, the names and PANIC.
    RelayRuling Take(std::string_view line, std::optional<int> recordedResult = std::nullopt,
                     bool interrupted = false);
    /// Whether `move` ("E2E4", either case) is the last move the player (0 white, 1 black)
    /// made on this board: the only move a resend may carry.
    bool IsLastMoveOf(int player, std::string_view move) const;
    /// The result the board or the closing lines decided, if any.
    std::optional<int> Result() const { return m_result; }

private:
    /// A pawn moved to its last rank, waiting for the PROMOTION line that names the piece.
    struct PendingPromotion {
        int player = 0;
        int from = 0;
        int to = 0;
    };

    RelayRuling TakeMove(int player, const std::string &move);
    RelayRuling TakePromotion(int player, std::string_view line);
    RelayRuling TakeDrawAcceptance(int player, std::optional<int> result);
    /// Carries out a legal move on the board and notes how it ends the game, if it does.
    RelayRuling Perform(int player, int from, int to);
    /// Whether the board itself says the game is drawn, so a draw needs no offer.
    bool BoardDrawn() const;

    std::unique_ptr<TChessBrd> m_board;
    std::optional<PendingPromotion> m_promotion;
    /// Whether each player (0 white, 1 black) has offered a draw; an offer stays open.
    std::array<bool, 2> m_drawOffered{};
    std::array<std::string, 2> m_lastMove;
    std::optional<int> m_result;
    /// The player mated on the board, if one is.
    std::optional<int> m_mated;
    bool m_stalemate = false;
};

/// The result when `player` (0 white, 1 black) wins: 1 white won, 2 black won.
int WinOf(int player);
