/*
 * Runs a puzzle as a game session against a PuzzleOpponent: Open checks the line, starts a local
 * game with the solver's colour and puts the line's position 1 on the board. Each player move is
 * judged one task later, once the board has finished it. A right move schedules the scripted
 * reply, which advances m_step by two; a wrong one puts the step's position back. PutBack and
 * Finish raise m_generation, so tasks queued through m_later for an older position do nothing, and
 * OnFinished and OnOutcome are each raised at most once per Open.
 */
#include "puzzlesession.h"

#include "chess.h"
#include "gamesession.h"
#include "positionwords.h"
#include "puzzlewords.h"
#include "spokenwords.h"
#include "wrongmove.h"

#include <cctype>

PuzzleSession::PuzzleSession(GameSession &game, TChess &board, Later later)
    : m_game(game), m_board(board), m_later(std::move(later)), m_opponent(board) {
    m_opponent.OnPlayerMoved = [this] {
        // The board is still inside the move (its promotion comes after): judge it after.
        const unsigned generation = m_generation;
        m_later(0, [this, generation] {
            if (generation == m_generation)
                Judge();
        });
    };
}

bool PuzzleSession::Open(const Puzzle &puzzle) {
    std::string error;
    auto line = PlayPuzzleLine(puzzle.fen, puzzle.moves, &error);
    if (line && line->moves.size() < 2)
        error = "não tem solução";
    // A line needs the opponent's first move and at least one solver move; a line that played but
    // is shorter is reported as having no solution.
    if (!line || line->moves.size() < 2) {
        Say(PuzzleText(PuzzleWord::Damaged).arg(QString::fromStdString(error)));
        return false;
    }
    m_puzzle = puzzle;
    m_line = std::move(*line);
    m_open = true;
    m_finished = false;
    m_helped = false;
    m_reported = false;
    m_outcomeTold = false;
    StartParameters start;
    start.mode = StartParameters::LocalGame;
    // Position 1 follows the opponent's first move, so its side to move is the solver's colour.
    start.playerBlack = !m_line.positions[1].whiteToMove;
    m_game.Start(start, m_opponent);
    PutBack(1);
    Say(StartWords());
    return true;
}

void PuzzleSession::Retry() {
    if (!m_open)
        return;
    m_finished = false;
    PutBack(1);
    Say(PuzzleText(PuzzleWord::Restart) + QLatin1Char(' ') + StartWords());
}

QString PuzzleSession::StartWords() const {
    return PuzzleStartWords(m_line.positions[0], m_line.moves[0], m_line.positions[1]);
}

void PuzzleSession::RepeatPosition() {
    if (!m_open)
        return;
    const BoardState now = m_board.State();
    // m_step is odd and the move before it is the opponent's: with m_step 3, moves[2] is the reply
    // played from positions[2].
    const std::size_t last = m_step - 1;
    Say(PositionInWords(now.position, now.whiteToMove) + QLatin1Char(' ') +
        PuzzleText(m_line.positions[last].whiteToMove ? PuzzleWord::LastMoveWhite
                                                      : PuzzleWord::LastMoveBlack)
            .arg(PuzzleMoveWords(m_line.positions[last], m_line.moves[last])));
}

bool PuzzleSession::MayHelp() {
    if (!m_open)
        return false;
    if (m_finished) {
        Say(PuzzleText(PuzzleWord::Finished));
        return false;
    }
    m_helped = true;
    return true;
}

void PuzzleSession::Hint() {
    if (!MayHelp())
        return;
    const BoardMove &move = m_line.moves[m_step];
    // The counter resets whenever the step changes, so each expected move gets its piece hint
    // first and its square hint after.
    Say(m_hintsAtStep++ == 0 ? HintPieceWords(m_line.positions[m_step], move.from)
                             : HintSquareWords(move.to));
    TellOutcome(false);
}

void PuzzleSession::ShowSolution() {
    if (!MayHelp())
        return;
    Finish(SolutionWords(m_line.positions, m_line.moves, m_step));
}

void PuzzleSession::Judge() {
    if (!m_open || m_finished || m_step >= m_line.moves.size())
        return;
    const BoardState after = m_board.State();
    const BoardState &expected = m_line.positions[m_step + 1];
    // Another mate is as good as the listed one: a mate in one may have two.
    const bool right =
        (after.position == expected.position && after.whiteToMove == expected.whiteToMove) ||
        IsCheckmate(m_board);
    if (!right) {
        const Square from = m_game.LastMoveFrom(), to = m_game.LastMoveTo();
        const char moved = m_board.PieceAt(to);
        const char before = m_line.positions[m_step].position[static_cast<std::size_t>(from - 1)];
        // A case-folded letter that differs from what stood on the from square means the pawn
        // promoted: 'P' before and 'Q' after gives 'q'; an unchanged piece gives 0.
        const char promotion =
            std::tolower(static_cast<unsigned char>(moved)) !=
                    std::tolower(static_cast<unsigned char>(before))
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(moved)))
                : char(0);
        const WrongMoveReason reason = WrongMoveReasonOf(
            m_line.positions[m_step], {from, to, promotion}, m_line.moves[m_step]);
        m_helped = true;
        // m_step is kept, so the same move is expected again from the restored position.
        PutBack(m_step);
        Say(WrongMoveWords(reason));
        TellOutcome(false);
        return;
    }
    if (m_step + 1 >= m_line.moves.size() || IsCheckmate(m_board)) {
        Finish(PuzzleText(PuzzleWord::Right));
        return;
    }
    Say(PuzzleText(PuzzleWord::Right));
    const unsigned generation = m_generation;
    // A Retry or wrong-move reset within the delay raises the generation, so this reply is
    // dropped.
    m_later(ReplyDelayMs, [this, generation] {
        if (generation == m_generation)
            PlayReply();
    });
}

void PuzzleSession::PlayReply() {
    const BoardMove &reply = m_line.moves[m_step + 1];
    // The opponent's pawn becomes what the line says; the player's own choice is kept.
    const char chosen = m_board.PromotionPiece();
    if (reply.promotion != 0)
        m_board.SetPromotionPiece(reply.promotion);
    m_board.PlayMoveText(SquareName(reply.from) + SquareName(reply.to));
    m_board.SetPromotionPiece(chosen);
    m_step += 2;
    m_hintsAtStep = 0;
}

void PuzzleSession::PutBack(std::size_t step) {
    ++m_generation;
    m_step = step;
    m_hintsAtStep = 0;
    // Speech is muted while the position is set up and restored to its former state, so putting
    // back is not announced over the puzzle's own words.
    const bool muted = TChess::SpeechMuted();
    TChess::SetSpeechMuted(true);
    m_game.StartFromState(m_line.positions[step]);
    TChess::SetSpeechMuted(muted);
}

void PuzzleSession::Finish(const QString &lead) {
    ++m_generation;
    m_finished = true;
    Say(lead + QLatin1Char(' ') +
        PuzzleText(m_helped ? PuzzleWord::SolvedWithHelp : PuzzleWord::Solved) + QLatin1Char(' ') +
        ThemesWords(m_puzzle.themes));
    // A puzzle tried again after its end is practice: the record keeps its first outcome.
    if (!m_reported) {
        m_reported = true;
        if (OnFinished)
            OnFinished(m_puzzle, !m_helped);
    }
    TellOutcome(!m_helped);
}

void PuzzleSession::TellOutcome(bool solved) {
    if (m_outcomeTold)
        return;
    m_outcomeTold = true;
    if (OnOutcome)
        OnOutcome(solved);
}

void PuzzleSession::Say(const QString &text) {
    if (OnSay)
        OnSay(text);
    else
        m_game.Say(text);
}
