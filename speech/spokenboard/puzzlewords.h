#pragma once

#include "chessbrd.h"
#include "puzzletexts.h"
#include "san.h"
#include "wrongmove.h"

#include <QString>
#include <string>
#include <vector>

// How a tactics puzzle is told, from the table puzzletexts.tsv: the window's puzzle sessions
// take every sentence from here.

/// The text of one entry of the table.
QString PuzzleText(PuzzleWord word);

/// A move in the words the board's announcements use, without clips: "peão preto de E7 até
/// E5", "cavalo branco tomou dama". `before` is the position the move is made from.
QString PuzzleMoveWords(const BoardState &before, const BoardMove &move);

/// The start of a puzzle: the position the player solves (`position`, with the side to move
/// and each side's pieces by kind and square), then the opponent's last move made from
/// `beforeLastMove`, then "Sua vez.".
QString PuzzleStartWords(const BoardState &beforeLastMove, const BoardMove &lastMove,
                         const BoardState &position);

/// A wrong move, with its reason when there is one, and the invitation to try again.
QString WrongMoveWords(WrongMoveReason reason);

/// The first hint: the piece on `from` in `position` that the solution moves.
QString HintPieceWords(const BoardState &position, Square from);

/// The second hint: the square the piece goes to.
QString HintSquareWords(Square to);

/// The moves of a line from `positions[first]` on, in words, joined by commas: "Solução:
/// torre branca de D1 até D8.".
QString SolutionWords(const std::vector<BoardState> &positions, const std::vector<BoardMove> &moves,
                      std::size_t first);

/// A theme word of the puzzle file ("fork") in Portuguese ("ataque duplo"); empty for a
/// word that is not a theme.
QString ThemeWord(const std::string &theme);

/// A finished puzzle's themes: "Temas: mate em um, mate no corredor.".
QString ThemesWords(const std::vector<std::string> &themes);

/// How many puzzles a streak solved: "nenhum exercício resolvido", "1 exercício resolvido",
/// "7 exercícios resolvidos".
QString SolvedCountWords(int count);

/// A streak's end: its count, then "Novo recorde!" when it beat `bestBefore` (the best kept
/// when it began), else that best when there was one.
QString StreakEndWords(int count, int bestBefore);

/// How many big mistakes a game had: "um erro grave", "3 erros graves".
QString BigMistakeCountWords(int count);
