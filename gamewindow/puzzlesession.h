#pragma once

#include "puzzle.h"
#include "puzzleline.h"
#include "puzzleopponent.h"

#include <QString>
#include <functional>

class GameSession;
class TChess;

/// One puzzle solved by ear, without widgets: a game session against a scripted opponent.
/// It says the position and the opponent's last move, judges the player's moves ("Certo!",
/// or wrong with a reason and the board put back), plays the replies after a moment, gives
/// hints, the solution and a fresh start, and says the themes at the end.
class PuzzleSession {
public:
    /// Runs `task` on the window's thread after `delayMs` milliseconds.
    using Later = std::function<void(int delayMs, std::function<void()> task)>;
    /// The moment between the player's right move and the opponent's reply, so that the two
    /// announcements are heard apart.
    static constexpr int ReplyDelayMs = 800;

    PuzzleSession(GameSession &game, TChess &board, Later later);
    PuzzleSession(const PuzzleSession &) = delete;
    PuzzleSession &operator=(const PuzzleSession &) = delete;

    /// Starts `puzzle` on the board and says it. A puzzle whose moves do not play is said
    /// as damaged and not started: false.
    bool Open(const Puzzle &puzzle);
    /// Whether a puzzle is on the board.
    bool IsOpen() const { return m_open; }
    /// Whether the puzzle on the board is over (solved, or its solution heard).
    bool Finished() const { return m_finished; }
    /// The puzzle on the board.
    const Puzzle &Current() const { return m_puzzle; }

    /// Says the position on the board, with the opponent's last move.
    void RepeatPosition();
    /// The first hint names the piece to move, the next one its square.
    void Hint();
    /// Says the rest of the solution and ends the puzzle as not solved.
    void ShowSolution();
    /// Puts the puzzle's first position back and says it again; the record keeps the first
    /// outcome.
    void Retry();

    /// Where the puzzle's words go: the window waits for the clips sounding first. Unset,
    /// they go to the game session's words for the screen reader.
    std::function<void(const QString &text)> OnSay;
    /// A puzzle ended: solved without a wrong move, a hint or the solution, or not.
    std::function<void(const Puzzle &puzzle, bool solved)> OnFinished;
    /// The puzzle's outcome, told once for each opening as soon as it is known, after the
    /// words that made it known: false at the first wrong move, hint or solution, true when
    /// it is solved without them. A handler must not open another puzzle at once.
    std::function<void(bool solved)> OnOutcome;

    /// Says a text where the puzzle's words go (OnSay).
    void Say(const QString &text);

private:
    /// Whether help may be given now (a puzzle open and not finished; a finished one says
    /// so); the puzzle then counts as solved with help.
    bool MayHelp();
    /// Judges the player's move once the board has carried it out.
    void Judge();
    void PlayReply();
    /// Puts the line's position `step` on the board without a word.
    void PutBack(std::size_t step);
    /// Ends the puzzle: `lead` said first, then the verdict and the themes.
    void Finish(const QString &lead);
    /// Raises OnOutcome, unless it was raised since the puzzle opened.
    void TellOutcome(bool solved);
    /// The position to solve and the opponent's last move.
    QString StartWords() const;

    GameSession &m_game;
    TChess &m_board;
    Later m_later;
    PuzzleOpponent m_opponent;
    Puzzle m_puzzle;
    PuzzleLine m_line;
    /// The index in the line of the player's move expected now (1: the first solver move).
    std::size_t m_step = 1;
    int m_hintsAtStep = 0;
    /// A wrong move, a hint or the solution was needed: the puzzle counts as failed.
    bool m_helped = false;
    bool m_open = false;
    bool m_finished = false;
    bool m_reported = false;    ///< OnFinished was raised for this puzzle
    bool m_outcomeTold = false; ///< OnOutcome was raised since the puzzle opened
    /// Tasks left waiting from a position that was since replaced do nothing.
    unsigned m_generation = 0;
};
