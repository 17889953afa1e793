#pragma once

#include "square.h"

#include <QString>

/// The Portuguese word of a piece letter in either case ("peão", "torre", "cavalo", "bispo",
/// "dama", "rei"); empty for anything else.
QString PieceWord(char letter);

/// The letter a piece's clip names begin with ("p", "t", "c", "b", "d", "r": the Portuguese
/// initials, "d" for dama); empty for anything else.
QString PieceLetter(char letter);

/// A piece letter whose code lies below "a" counts as white.
bool IsWhiteLetter(char letter);

/// The square as file letter and rank digit, upper case: "E1". Empty off the board.
QString SquareName(int sq);

/// The square's clip: "E1.wav". Empty off the board.
QString SquareClip(int sq);

/// The clip of a piece with its colour, as the cursor and the announcements say it: the
/// piece's letter followed by "b.wav" for white or "p.wav" for black ("tb.wav", "cp.wav").
QString PieceColourClip(char letter);

/// A piece on its square as the pieces reaching a square are named: its word, its colour and
/// the square ("cavalo.wav preto.wav F6.wav"). The rook and the queen are feminine words, which
/// "branco" and "preto" would miscall: their clip with their colour names them ("db.wav D1.wav").
QString PieceWithColourClips(char letter, int sq);

/// A piece arriving on a square in descriptive notation, counted from its own side: the
/// piece word, the rank from the mover's side and the file by the piece that starts on it.
/// A white pawn on e4 gives "peão.wav 4.wav rei.wav", a black knight on f6
/// "cavalo.wav 3.wav bispo.wav do.wav rei.wav".
QString TraditionalMove(char piece, int to);

/// A square in words for the screen reader: the piece, its colour and the square ("peão
/// branco em E2", "torre preta em A8"), or the empty square ("E3 vazia").
QString SquareInWords(char piece, int sq);

/// Enter's answer when the cursor's square reaches no piece: "cavalo branco em B1 não
/// alcança nenhuma peça", "E4 vazia: nenhuma peça nesta casa".
QString NothingReachedWords(char piece, int sq);

/// Why a text typed to go to a square ("Ir para...") took the cursor nowhere: "Casa não
/// entendida: D9. Digite a coluna e a fileira, por exemplo D5.", or, when nothing was typed,
/// how to type one.
QString SquareNotUnderstood(const QString &typed);

/// A move's text in words, without the clip extension its squares carry ("peão preto de
/// C7.wav até C6.wav" becomes "peão preto de C7 até C6").
QString MoveTextInWords(const QString &moveText);
