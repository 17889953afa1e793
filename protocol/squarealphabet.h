#pragma once

#include <string>
#include <string_view>

/// The 66 characters by which the game pages write a square: square k (1..64, A8 = 1 ..
/// H1 = 64) is the k-th character. "x" stands before "w" in both cases.
inline constexpr std::string_view SquareAlphabet =
    "0123456789abcdefghijklmnopqrstuvxwyzABCDEFGHIJKLMNOPQRSTUVXWYZ\\.)(";

/// The character of square 1..64; a blank for anything else.
char SquareLetter(int square);

/// The square 1..64 written by a character of the alphabet, 0 for any other character or
/// for the two characters past square 64.
int SquareOfLetter(char letter);

/// The value the game pages keep of a position: for each piece letter in the order
/// "rnbqkpPRNBQK", the letters of the squares holding it in square order, then "#".
/// `position` is the 64-character position text from A8 to H1.
std::string EncodePosition(std::string_view position);

/// Whether a text holds only alphabet characters and "#", as EncodePosition writes, and is
/// no longer than a position can make it.
bool IsEncodedPosition(std::string_view text);

/// The two squares named by the first two characters of `text`, each 0 when its character
/// is not in the alphabet; both 0 when the text is shorter than two characters.
struct SquarePair {
    int from = 0;
    int to = 0;
};
SquarePair DecodeSquarePair(std::string_view text);

/// The two alphabet characters of a four-character move text ("E2E4", file letters in
/// either case); empty when the text is not such a move.
std::string EncodeSquarePair(std::string_view move);

/// The four-character move text of two squares ("E2E4"); empty unless both are 1..64.
std::string MoveTextOf(int from, int to);
