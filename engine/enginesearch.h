#pragma once

#include "chessbrd.h"
#include "enginetables.h"
#include "transpositiontable.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

/// One move of the engine: squares 0..63, the piece a pawn becomes (1..4, else 0) and flags.
struct EngineMove {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t promote = 0;
    std::uint8_t flags = 0;
};

/// Bits of EngineMove::flags.
enum MoveFlags : std::uint8_t {
    CaptureFlag = 1,
    CastlingFlag = 2,
    EnPassantFlag = 4,
    DoubleStepFlag = 8,
    PawnMoveFlag = 16,
    PromotionFlag = 32,
};

/// The computer opponent's search: its own mailbox board, pseudo-legal move generation with
/// make and take-back, a fixed evaluation and an alpha-beta search (a principal variation
/// search with a transposition table) by iterative deepening with a capture search at the
/// horizon. Every table lives in the object, so a search allocates nothing but the
/// transposition table, at the first one. The best line is kept from one search to the next on
/// purpose: the first iteration of a search is ordered by what the previous one left there.
class EngineSearch {
public:
    static constexpr int MaxPly = 64;
    static constexpr int MoveStackSize = 4096;
    /// Room kept free on the move stack for the moves of one more position.
    static constexpr int MovesPerPositionReserve = 320;

    EngineSearch();

    // --- Position -----------------------------------------------------------------------

    /// Copies a position into the engine board (root, ply 0). An en passant square that no
    /// double step can have left (wrong rank, occupied, no pawn behind) is ignored.
    void LoadPosition(const BoardState &state);
    /// The positions of the game before the loaded one since its last capture or pawn move,
    /// oldest first. The search scores a move back into one of them, or into a position
    /// met earlier on its own line, as a draw, as it scores the fifty-move count and a dead
    /// position: so it avoids repeating when it is ahead and seeks it when behind. Called
    /// after LoadPosition, which forgets the earlier positions of the last game.
    void SetEarlierPositions(const std::vector<BoardState> &positions);
    /// The repetition key of a position: placement, side to move, castling rights and the
    /// en passant square when a pawn stands ready to take there.
    static std::uint64_t PositionKey(const BoardState &state);
    /// The repetition key of the engine board as it stands.
    std::uint64_t CurrentKey() const;
    /// The engine board can never lead to a mate (only kings, one minor piece, or bishops on
    /// one square colour).
    bool DeadPosition() const;

    /// The piece code (Engine::Pawn .. Engine::Empty) on a square 0..63.
    int EnginePiece(int sq) const { return m_piece[sq]; }
    /// The colour code (Engine::White, Engine::Black or Engine::Empty) on a square 0..63.
    int EngineColor(int sq) const { return m_color[sq]; }
    /// The side to move, Engine::White or Engine::Black.
    int Side() const { return m_side; }

    // --- Search -------------------------------------------------------------------------

    /// Searches the loaded position by iterative deepening to depth plies (1..8 in play)
    /// unless a stop is requested meanwhile. The move to play is BestMove afterwards.
    /// With a budget above zero, an iteration still running when it is spent is abandoned
    /// and BestMove is that of the deepest finished iteration (the first always finishes).
    void Think(int depth, std::chrono::milliseconds budget = std::chrono::milliseconds(0));
    /// The depth of the deepest iteration the last Think finished.
    int FinishedDepth() const { return m_finishedDepth; }
    /// Asks a running Think to unwind at once; safe from any thread.
    void RequestStop() { m_stopRequested.store(true, std::memory_order_relaxed); }
    /// Lets the next Think run to its depth.
    void ClearStop() { m_stopRequested.store(false, std::memory_order_relaxed); }
    bool StopRequested() const { return m_stopRequested.load(std::memory_order_relaxed); }

    /// The first move of the best line; meaningful after a Think that found a legal move.
    EngineMove BestMove() const { return m_pv[0][0]; }
    /// The score of the deepest finished iteration, from the side to move's point of view, in
    /// hundredths of a pawn; a mate in n plies scores MateScore - n, being mated MateScore
    /// + n below zero.
    int Score() const { return m_finishedScore; }
    /// The score of a mate at the root; mates further off score less.
    static constexpr int MateScore = 10000;
    /// The best line of the last search in coordinate form ("e2e4 e7e5 ..." with a promotion
    /// letter after a promoting move).
    std::string PrincipalLine() const;
    /// Positions visited by the last Think: one for every call of Search that did not hand
    /// over to the capture search, and one for every call of Quiesce.
    std::uint64_t Nodes() const { return m_nodes; }

    // --- Evaluation ---------------------------------------------------------------------

    /// Fills the piece-square scores of this search from the material on the engine board.
    void PrepareTables();
    /// What a piece of a colour is worth on a square, as PrepareTables left it.
    int EvalTable(int color, int piece, int sq) const { return m_evalTable[color][piece][sq]; }
    /// The static score of the engine board, from the side to move's point of view.
    int Evaluate() const;

    // --- Moves (also used by the engine's perft) -----------------------------------------

    /// Pushes the pseudo-legal moves of the side to move at the current ply.
    void GenerateMoves();
    /// Pushes captures, pushes onto the last rank (promotions) and en passant only.
    void GenerateCaptures();
    /// The moves GenerateMoves or GenerateCaptures pushed at the current ply.
    int FirstMove() const { return m_firstMove[m_ply]; }
    int LastMove() const { return m_lastMove[m_ply]; }
    const EngineMove &StackMove(int index) const { return m_moveStack[index].move; }
    /// Plays a move on the engine board; false (and the board unchanged) when it leaves the
    /// mover's king attacked or is a castling move whose conditions fail.
    bool MakeEngineMove(const EngineMove &move);
    /// Takes back the last move MakeEngineMove accepted.
    void TakeBack();
    /// Is a square attacked by the pieces of side bySide?
    bool Attacked(int sq, int bySide) const;
    /// Is the king of side attacked? False when that side has no king.
    bool InCheck(int side) const;

private:
    struct StackEntry {
        EngineMove move;
        std::int32_t score = 0;
    };
    struct UndoRecord {
        EngineMove move;
        std::uint8_t captured = Engine::Empty;
        std::uint8_t castle = 0;
        std::int8_t ep = -1;
    };

    // Move ordering: the move of the best line first, then the one the table kept, then
    // captures and promotions (most valuable victim first), then the two quiet moves that
    // last refuted a move at this ply, then the rest by how often they improved a score.
    static constexpr std::int32_t PrincipalMoveScore = 10000000;
    static constexpr std::int32_t TableMoveScore = 5000000;
    static constexpr std::int32_t CaptureScore = 1000000;
    static constexpr std::int32_t KillerScore = 900000;

    int Search(int alpha, int beta, int depth);
    /// Keeps what Search found of a position in the table, unless the search is cut short.
    void StoreInTable(std::uint64_t key, int depth, int score, TranspositionTable::Bound bound,
                      const EngineMove &move);
    /// Keeps a quiet move that refuted the move before it, to try it early at this ply.
    void RememberKiller(const EngineMove &move);
    /// Raises the table's move and this ply's killers in the order of the moves just made.
    void OrderQuietMoves(const EngineMove *tableMove);
    /// Below the root: the position at this ply is a draw whatever follows (a repetition of
    /// the line or the game, the fifty moves, or a dead position).
    bool DrawnByRule() const;
    /// True once a stop is requested or the thinking budget is spent; the clock is read
    /// only now and then, and only when there is a budget.
    bool ShouldUnwind();
    int Quiesce(int alpha, int beta);
    /// What a capture may gain beyond the piece it takes (position, a recapture missed).
    static constexpr int DeltaMargin = 200;
    /// True when another ply would overrun the ply or move-stack tables.
    bool TablesFull() const;
    /// Records move index as the best at this ply, followed by the best line below it.
    void UpdatePrincipalVariation(int index);
    void PushMove(int from, int to, int flags);
    void PushPromotions(int from, int to, int flags);
    void GeneratePawnMoves(int sq, bool capturesOnly);
    void GeneratePieceMoves(int sq, bool capturesOnly);
    void GenerateEnPassant();
    /// Moves the rook of a castling move, after checking its conditions; false when they fail.
    bool MakeCastlingRookMove(int kingFrom, int kingTo);
    /// Puts a piece on an empty square, keeping the square sets and scores in step.
    void Place(int sq, int color, int piece);
    /// Empties a square, keeping the square sets and scores in step.
    void Clear(int sq);
    void MoveSquare(int from, int to);
    /// Sums EvalTable over the board into m_pieceScore.
    void RecountPieceScores();
    void SortPV();
    void PickBest(int index);

    // Engine board.
    std::array<std::uint8_t, 64> m_color{};
    std::array<std::uint8_t, 64> m_piece{};
    // The same board as square sets by colour and piece, the EvalTable sum per colour and the
    // pawn count per file; Place and Clear keep them in step with m_color and m_piece.
    std::array<std::array<Engine::SquareSet, 6>, 2> m_pieceSets{};
    std::array<Engine::SquareSet, 2> m_colorSets{};
    std::array<int, 2> m_pieceScore{};
    /// Pawns per colour and file 1..8, with an always empty file 0 and 9 on either side.
    std::array<std::array<int, 10>, 2> m_pawnsOnFile{};
    int m_side = Engine::White;
    int m_xside = Engine::Black;
    int m_castle = 0;
    int m_ep = -1;
    int m_ply = 0;
    /// m_pieceKey: the placement part of CurrentKey, kept in step by Place and Clear.
    std::uint64_t m_pieceKey = 0;

    // Repetition: the keys of the line searched (by ply) and of the game before the root.
    static constexpr int MaxEarlierPositions = 256;
    std::array<std::uint64_t, MaxPly> m_lineKeys{};
    std::array<int, MaxPly> m_halfMoves{};
    std::array<std::uint64_t, MaxEarlierPositions> m_earlierKeys{};
    int m_earlierCount = 0;

    // Search tables.
    std::array<StackEntry, MoveStackSize> m_moveStack{};
    std::array<int, MaxPly> m_firstMove{};
    std::array<int, MaxPly> m_lastMove{};
    std::array<std::array<std::int32_t, 64>, 64> m_historyScore{};
    std::array<std::array<EngineMove, 2>, MaxPly> m_killers{};
    TranspositionTable m_table;
    std::array<UndoRecord, MaxPly> m_undoStack{};
    std::array<std::array<EngineMove, MaxPly>, MaxPly> m_pv{};
    std::array<int, MaxPly> m_pvLength{};
    bool m_followPV = false;
    std::array<std::array<std::array<std::int32_t, 64>, 6>, 2> m_evalTable{};

    std::atomic<bool> m_stopRequested{false};
    std::uint64_t m_nodes = 0;

    // Thinking budget of the running Think.
    bool m_budgeted = false;
    bool m_budgetSpent = false;
    std::chrono::steady_clock::time_point m_deadline;
    int m_finishedDepth = 0;
    /// The best line of the deepest finished iteration, put back when one is abandoned.
    std::array<EngineMove, MaxPly> m_finishedLine{};
    int m_finishedLength = 0;
    int m_finishedScore = 0;
};
