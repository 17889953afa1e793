#pragma once

#include "drawrules.h"
#include "square.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BoardView;
class ExternalEngine;
class TChessBrd;
class TChessThread;

/// Castling rights, one bit each.
enum CanStillCastle : std::uint8_t {
    WhiteKingSide = 1,
    WhiteQueenSide = 2,
    BlackKingSide = 4,
    BlackQueenSide = 8,
};
using CastleSet = std::uint8_t;
constexpr CastleSet AllCastlingRights =
    WhiteKingSide | WhiteQueenSide | BlackKingSide | BlackQueenSide;

/// Engine thread priorities, lowest to highest.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

/// One slot of the move history: a position and the move played from it.
struct MoveInfo {
    std::string Position; ///< 64 board bytes; empty until the slot is first written
    CastleSet Castling = 0;
    Square FromSq = None;
    Square ToSq = None;
    Square EnPassantSq = None;
    /// EnPassantSq when a pawn may legally take there, else None: positions repeat only
    /// when this agrees.
    Square EnPassantCapture = None;
};

/// Everything FEN describes, as the board keeps it.
struct BoardState {
    std::string position; ///< 64 board bytes, A8 first
    bool whiteToMove = true;
    CastleSet castling = AllCastlingRights;
    Square enPassant = None;
    int currentMove = 1;
    int halfMoveClock = 0; ///< half-moves since the last capture or pawn move
};

// Event callbacks; the sender comes first. An empty function means "no handler".
using TNotifyEvent = std::function<void(TChessBrd *sender)>;
using TMoveEvent = std::function<void(TChessBrd *sender, Square oldSq, Square newSq)>;
using TCaptureEvent =
    std::function<void(TChessBrd *sender, Square oldSq, Square newSq, char capturedPiece)>;
using TOneSquareEvent = std::function<void(TChessBrd *sender, Square square)>;
using TPromotionEvent =
    std::function<void(TChessBrd *sender, Square oldSq, Square newSq, char &newPiece)>;

/// The rules board: the whole state of one game, move legality, carrying out moves and the
/// chess events in their fixed order. It draws nothing itself; an attached BoardView does.
class TChessBrd {
public:
    /// The moves whose history slots always exist: MoveHistory gives a slot for each.
    static constexpr int MaxHistoryMoves = 256;
    /// The most moves a game's history records, its slots made as the game reaches them:
    /// more than any game lasts, the seventy-five-move rule ending every game before.
    static constexpr int MaxRecordedMoves = 6000;
    static constexpr const char *InitialPosition =
        "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

    /// Whether a board has the engine: a board that only judges the moves of players, as a
    /// game server keeps one for each game, has no engine thread and no search tables, and
    /// its engine settings and StopThinking/StartThinking do nothing.
    enum class Engine { With, Without };

    explicit TChessBrd(Engine engine = Engine::With);
    virtual ~TChessBrd();
    TChessBrd(const TChessBrd &) = delete;
    TChessBrd &operator=(const TChessBrd &) = delete;

    // --- Position and state -------------------------------------------------------------

    /// The 64 board bytes from A8 to H1.
    std::string Position() const { return std::string(m_board + 1, 64); }
    /// Empties the board, then places the piece letters and blanks of the text square by
    /// square (anything else leaves the square empty); "init"/"newgame" give the start.
    void SetPosition(const std::string &text);

    /// The byte on a square; a blank for None and for anything off the board.
    char PieceAt(int sq) const { return IsOnBoard(sq) ? m_board[sq] : ' '; }
    /// 1 for a white piece, 0 for a black piece, -1 for an empty square (or off the board).
    int PieceColor(int sq) const;

    bool WhiteToMove() const { return m_whiteToMove; }
    void SetWhiteToMove(bool value);
    int CurrentMove() const { return m_currentMove; }
    CastleSet CastlingAllowed() const { return m_castling; }
    void SetCastlingAllowed(CastleSet value) { m_castling = value; }
    Square EnPassant() const { return m_enPassant; }
    /// Accepts None and the rank-3 and rank-6 squares; ignores anything else.
    void SetEnPassant(int value);
    char PromotionPiece() const { return m_promotionPiece; }
    /// Accepts "q", "r", "b" or "n" in either case; ignores anything else.
    void SetPromotionPiece(char piece);

    /// The whole state at once (used by FEN and by tools); the history is left alone.
    BoardState State() const;
    void SetState(const BoardState &state);
    /// Empties every history slot, for a position that starts a record of its own.
    void ClearHistory();

    /// The history slot of a move number and side to move, or nullptr for a move below 1 or
    /// past both MaxHistoryMoves and the moves the game has reached.
    const MoveInfo *MoveHistory(int moveNumber, bool whiteToMove) const;

    /// True while the handlers of OnMate or OnDraw run.
    bool InGameEndEvent() const { return m_inGameEndEvent; }
    /// True from a legal move's first event until its last test (mate, draw) has run: the
    /// handlers may let other events run meanwhile (a spoken announcement waits for its
    /// clips), and the game's ending is not known yet.
    bool MoveUnderWay() const { return m_movesUnderWay > 0; }

    // --- Engine settings ----------------------------------------------------------------

    bool ComputerPlaysWhite() const { return m_computerPlaysWhite; }
    void SetComputerPlaysWhite(bool value);
    bool ComputerPlaysBlack() const { return m_computerPlaysBlack; }
    void SetComputerPlaysBlack(bool value);
    int SearchDepth() const { return m_searchDepth; }
    /// Clamped to 1..8.
    void SetSearchDepth(int value);
    /// Milliseconds the engine may think before it plays the best move of its deepest
    /// finished iteration; 0 (the default) means no limit.
    int ThinkingBudget() const { return m_thinkingBudget; }
    /// Negative values count as 0; applied from the next search.
    void SetThinkingBudget(int milliseconds);
    TThreadPriority ThinkingPriority() const { return m_thinkingPriority; }
    /// Stored and applied at once to the engine thread.
    void SetThinkingPriority(TThreadPriority value);
    /// True while the engine searches.
    bool Thinking() const;
    /// An engine outside the program that chooses the computer's moves instead of our own
    /// search, within the thinking budget (5 s when there is none); nullptr goes back to our
    /// own. When it fails (no move, a dead or slow process, garbage or an illegal move) the
    /// computer plays that move and all later ones with our engine, and OnEngineFailure is
    /// raised once, on this thread, with the reason.
    void SetExternalEngine(std::shared_ptr<ExternalEngine> engine);

    /// Asks the engine to stop, discarding any search, and returns once it has parked; the
    /// window thread's events are handled meanwhile. Every change of the position or the side
    /// to move comes after it. Inside a handler of the engine's own move it returns at once:
    /// the engine waits there and parks afterwards, or goes on after a game-end handler.
    void StopThinking();
    /// Lets the engine search whenever the computer's side is to move; its move comes back
    /// through PerformMove on this thread. The engine first runs after the first call.
    void StartThinking();
    /// The engine thread (for its priority and tests); only on a board with the engine.
    TChessThread &EngineThread() const { return *m_thread; }

    // --- Games and moves ----------------------------------------------------------------

    /// Start of a game: initial position, white to move, move 1, all castling rights.
    void InitGame();
    /// InitGame, then repaint.
    void NewGame();
    /// Stops the engine, carries out the move, lets the engine go on; false for an
    /// illegal move, which changes nothing. `promotion` as for PerformMove.
    virtual bool MakeMove(Square oldSq, Square newSq, char promotion = 0);
    /// Checks the move and carries it out with all its events; false (and no event) when
    /// it is illegal. `promotion` ("q", "r", "b" or "n", either case) is the piece a pawn
    /// reaching the last rank becomes by its mover's own choice (the computer's search, the
    /// opponent's line); without it the pawn becomes PromotionPiece, the player's last
    /// choice. OnPromotion may change either; only a piece not given here is kept as
    /// PromotionPiece for the next promotion.
    bool PerformMove(Square oldSq, Square newSq, char promotion = 0);

    /// Legality for the side to move in the current position.
    bool IsLegalMove(int oldSq, int newSq) const;
    /// Is the white king attacked once the piece on oldSq stands on newSq?
    bool WhiteInCheckAfter(int oldSq, int newSq) const;
    /// Is the black king attacked once the piece on oldSq stands on newSq?
    bool BlackInCheckAfter(int oldSq, int newSq) const;
    bool SideToMoveHasMove() const;

    // --- Draws --------------------------------------------------------------------------

    /// Half-moves since the last capture or pawn move.
    int HalfMoveClock() const { return m_halfMoveClock; }
    /// How many times the current position has occurred in this game, itself included:
    /// the same placement with the same side to move, castling rights and possible en
    /// passant capture. 0 past the history table.
    int RepetitionCount() const;
    /// The current position has occurred at least three times, so a draw may be claimed.
    bool IsThreefoldRepetition() const;
    /// The positions of this game before the current one since its last capture or pawn
    /// move, oldest first, as far as the history holds them (for the engine's repetitions).
    std::vector<BoardState> EarlierPositions() const;
    /// EnPassant when a pawn of the side to move may legally take there, else None.
    Square EnPassantCapture() const;
    /// No sequence of legal moves can lead to a mate (see IsDeadPosition).
    bool NoMatingMaterial() const;
    /// Why the game ended drawn: by a rule that ends it at once, or by a claim. None while it
    /// goes on; a new position or game sets it back to None.
    DrawReason GameDrawReason() const { return m_drawReason; }
    /// The draw the side to move may claim now (threefold repetition first, then the fifty
    /// moves), or None, also once the game has ended.
    DrawReason ClaimableDraw() const;
    /// Ends the game with the draw ClaimableDraw names, stopping the engine and raising
    /// OnDraw. Returns that reason, or None (and nothing happens) when no claim is possible.
    DrawReason ClaimDraw();

    // --- Mouse drag and drawing ---------------------------------------------------------

    Square DragFromSq = None;
    Square DragToSq = None;
    bool AnimateMoves = true;

    /// Attaches the view that draws this board (nullptr detaches it).
    void SetView(BoardView *view) { m_view = view; }
    BoardView *View() const { return m_view; }
    /// Repaints through the view, if any.
    void Repaint();

    // --- Events -------------------------------------------------------------------------

    TMoveEvent OnLegalMove, OnCheck, OnMate, OnStaleMate, OnCastle;
    TCaptureEvent OnCapture;
    TOneSquareEvent OnIllegalMove;
    TPromotionEvent OnPromotion;
    /// OnDraw: the game has just ended drawn (GameDrawReason says why), by a move or a claim;
    /// raised once. OnNoMatingMaterial: a move left a dead position. OnThreefoldPosition and
    /// OnFiftyMoves: a move made a draw claimable by repetition or by the fifty-move rule.
    TNotifyEvent OnDraw, OnNoMatingMaterial, OnThreefoldPosition, OnFiftyMoves, OnPaint;
    /// A legal move is complete: its last event and test have run and the board stands in
    /// the new position (another move may still be under way around it).
    TMoveEvent OnMoveComplete;
    /// The outside engine failed (see SetExternalEngine); the text says why, in Portuguese.
    std::function<void(TChessBrd *sender, const std::string &why)> OnEngineFailure;

protected:
    virtual void DoMate(Square oldSq, Square newSq);
    virtual void DoCheck(Square oldSq, Square newSq);
    /// A pawn on sq has just become its promoted piece (after OnPromotion).
    virtual void Promoted(Square sq);

private:
    bool PawnMoveOK(int oldSq, int newSq) const;
    bool KnightMoveOK(int oldSq, int newSq) const;
    bool BishopMoveOK(int oldSq, int newSq) const;
    bool RookMoveOK(int oldSq, int newSq) const;
    bool QueenMoveOK(int oldSq, int newSq) const;
    bool KingMoveOK(int oldSq, int newSq) const;
    /// Walks from oldSq in steps of (df, dr) and tells whether newSq is reached.
    bool RayReaches(int oldSq, int newSq, int df, int dr) const;
    bool KingInCheckAfter(bool whiteKing, int oldSq, int newSq) const;

    MoveInfo *HistorySlot(int moveNumber, bool whiteToMove);
    /// Writes the current position into its history slot and returns the slot, or nullptr
    /// past the table. The move's squares are the caller's to fill.
    MoveInfo *StoreHistory();
    void PromotePawn(Square sq, char piece);
    /// The end-of-game tests after a move (steps after the castling rights): check, mate,
    /// the draws that end the game at once and the claims that become possible.
    void AfterMoveTests(Square oldSq, Square newSq, bool givesCheck);
    void DrawSquare(Square sq);

    // Index 0 is the guard before A8 and reads as empty; index 65 ends the text.
    char m_board[66];
    bool m_whiteToMove = true;
    int m_currentMove = 1;
    CastleSet m_castling = AllCastlingRights;
    Square m_enPassant = None;
    int m_halfMoveClock = 0;
    DrawReason m_drawReason = DrawReason::None;
    char m_promotionPiece = 'q';
    bool m_inGameEndEvent = false;
    int m_movesUnderWay = 0; ///< moves being carried out, counting nested ones
    bool m_computerPlaysWhite = false;
    bool m_computerPlaysBlack = false;
    int m_searchDepth = 1;
    int m_thinkingBudget = 0;
    TThreadPriority m_thinkingPriority = tpNormal;
    /// One pair of slots (white to move, black to move) per move number, from move 1;
    /// grown past MaxHistoryMoves as a long game needs, so that repetition is judged over
    /// the whole game.
    std::vector<std::array<MoveInfo, 2>> m_history =
        std::vector<std::array<MoveInfo, 2>>(MaxHistoryMoves);
    BoardView *m_view = nullptr;
    std::unique_ptr<TChessThread> m_thread;
};
