/*
 * Finds the tactical themes of a puzzle line, rates its difficulty and counts material, all by
 * reading the board array directly. Small helpers read a square, tell colours apart and list the
 * squares a piece attacks. Attacked, CheapestAttacker and Threatened build on those attack lists,
 * and the tests for forks, pins, skewers, discovered attacks and back-rank mates build on them in
 * turn. PuzzleThemes runs these tests on each solver move and on the first one, and
 * PuzzleDifficulty reuses the first-move facts to adjust a base rating.
 */
#include "puzzlethemes.h"

#include "puzzleset.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

namespace {

/// A piece's value in pawns; the king counts more than anything it could be traded for.
int Value(char piece) {
    // Case is folded so both colours share one value; any other character, the blank ' ' included,
    // is worth 0, which is how hangingPiece and the sacrifice test read an empty captured square.
    switch (std::tolower(static_cast<unsigned char>(piece))) {
    case 'p':
        return 1;
    case 'n':
    case 'b':
        return 3;
    case 'r':
        return 5;
    case 'q':
        return 9;
    case 'k':
        // With 100, a king always reads as the more valuable piece in LinesUp and as a fork target
        // worth more than any other attacker.
        return 100;
    default:
        return 0;
    }
}

// Squares are numbered from 1, as every scan here runs 1 to 64, so square sq is stored at index sq
// - 1.
char At(const BoardState &state, int sq) {
    return state.position[static_cast<std::size_t>(sq - 1)];
}

bool IsWhite(char piece) {
    return piece >= 'A' && piece <= 'Z';
}

// The blank test matters for Black: IsWhite(' ') is false, so without it every empty square would
// count as a Black piece.
bool IsSide(char piece, bool white) {
    return piece != ' ' && IsWhite(piece) == white;
}

bool IsKing(char piece) {
    return piece == 'K' || piece == 'k';
}

bool IsSlider(char piece) {
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
    return kind == 'b' || kind == 'r' || kind == 'q';
}

// A file and rank offset; the king uses the straight and diagonal tables together.
struct Step {
    int df, dr;
};
constexpr Step Straight[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr Step Diagonal[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr Step KnightSteps[] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

/// Whether the piece on `from` moves along this direction as a slider.
bool SlidesAlong(char piece, Step step) {
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
    // A direction with no file or no rank change is a rook line, so {1, 1} is accepted for a
    // bishop or queen and refused for a rook.
    const bool straight = step.df == 0 || step.dr == 0;
    return kind == 'q' || (kind == 'r' && straight) || (kind == 'b' && !straight);
}

/// The squares the piece on `from` attacks, occupied or not (a slider's ray ends at the
/// first piece).
std::vector<int> Attacks(const BoardState &state, int from) {
    std::vector<int> squares;
    const char piece = At(state, from);
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
    const int file = SquareFile(from), rank = SquareRank(from);
    // Off-board offsets are dropped, the code treating a false SquareAt result as no square, so a
    // piece on the edge just gets fewer entries.
    const auto add = [&](int df, int dr) {
        if (const Square sq = SquareAt(file + df, rank + dr))
            squares.push_back(sq);
    };
    // A pawn attacks only its two forward diagonals, never the square straight ahead; forward is
    // +1 rank for White and -1 for Black.
    if (kind == 'p') {
        const int forward = IsWhite(piece) ? 1 : -1;
        add(-1, forward);
        add(1, forward);
    } else if (kind == 'n') {
        for (Step step : KnightSteps)
            add(step.df, step.dr);
    } else if (kind == 'k') {
        for (const Step *steps : {Straight, Diagonal})
            for (int i = 0; i < 4; ++i)
                add(steps[i].df, steps[i].dr);
    } else if (IsSlider(piece)) {
        for (const Step *steps : {Straight, Diagonal})
            for (int i = 0; i < 4; ++i) {
                if (!SlidesAlong(piece, steps[i]))
                    continue;
                // The blocking square is pushed before the ray stops, so a piece of either colour
                // there is included; that is how a defended piece shows up as attacked by its own
                // side.
                for (Square sq = SquareAt(file + steps[i].df, rank + steps[i].dr); sq;
                     sq = SquareAt(SquareFile(sq) + steps[i].df, SquareRank(sq) + steps[i].dr)) {
                    squares.push_back(sq);
                    if (At(state, sq) != ' ')
                        break;
                }
            }
    }
    return squares;
}

/// Whether a piece of the side attacks the square.
bool Attacked(const BoardState &state, int target, bool byWhite) {
    // Because attack lists include squares held by the same side, Attacked(state, sq, colour of
    // the piece on sq) means that piece is defended.
    for (int sq = 1; sq <= 64; ++sq)
        if (IsSide(At(state, sq), byWhite)) {
            const std::vector<int> attacks = Attacks(state, sq);
            if (std::find(attacks.begin(), attacks.end(), target) != attacks.end())
                return true;
        }
    return false;
}

/// The lowest value among the side's pieces attacking the square; 0 for none.
int CheapestAttacker(const BoardState &state, int target, bool byWhite) {
    // Zero doubles as none found, so the first attacker always replaces it; a pawn and a rook both
    // hitting the square give 1.
    int cheapest = 0;
    for (int sq = 1; sq <= 64; ++sq)
        if (IsSide(At(state, sq), byWhite)) {
            const std::vector<int> attacks = Attacks(state, sq);
            const int value = Value(At(state, sq));
            if (std::find(attacks.begin(), attacks.end(), target) != attacks.end() &&
                (cheapest == 0 || value < cheapest))
                cheapest = value;
        }
    return cheapest;
}

// Returns the first king of that colour in square order, or None, in which case InCheck reports
// false.
int KingSquare(const BoardState &state, bool white) {
    for (int sq = 1; sq <= 64; ++sq)
        if (At(state, sq) == (white ? 'K' : 'k'))
            return sq;
    return None;
}

bool InCheck(const BoardState &state, bool white) {
    const int king = KingSquare(state, white);
    return king != None && Attacked(state, king, !white);
}

/// The side's pieces the other side threatens: the king in check, or a piece worth more
/// than a pawn that is undefended or attacked by something cheaper.
std::vector<int> Threatened(const BoardState &state, bool white) {
    std::vector<int> squares;
    for (int sq = 1; sq <= 64; ++sq) {
        const char piece = At(state, sq);
        // Value below 3 skips pawns and blanks, while the king's 100 keeps it in the scan.
        if (!IsSide(piece, white) || Value(piece) < 3)
            continue;
        const int attacker = CheapestAttacker(state, sq, !white);
        // The king counts whenever it is attacked; another piece counts if the cheapest attacker
        // is worth less (a knight on a rook: 3 < 5) or nothing of its side guards it. A bishop on
        // a defended knight, 3 against 3, is no threat.
        if (attacker && (IsKing(piece) || attacker < Value(piece) || !Attacked(state, sq, white)))
            squares.push_back(sq);
    }
    return squares;
}

/// The two pieces met first and second from `from` along a direction, None when missing.
std::pair<int, int> FirstTwoAlong(const BoardState &state, int from, Step step) {
    std::pair<int, int> found{None, None};
    for (Square sq = SquareAt(SquareFile(from) + step.df, SquareRank(from) + step.dr); sq;
         sq = SquareAt(SquareFile(sq) + step.df, SquareRank(sq) + step.dr)) {
        // Blanks are skipped, so the two pieces may stand any distance apart; a ray that reaches
        // the edge first leaves the missing ones as None.
        if (At(state, sq) == ' ')
            continue;
        if (found.first == None)
            found.first = sq;
        else {
            found.second = sq;
            break;
        }
    }
    return found;
}

/// Pins (`skewer` false) or skewers (true) by the slider on `from` onto the other side.
bool LinesUp(const BoardState &state, int from, bool skewer) {
    const char piece = At(state, from);
    const bool white = IsWhite(piece);
    for (const Step *steps : {Straight, Diagonal})
        for (int i = 0; i < 4; ++i) {
            if (!SlidesAlong(piece, steps[i]))
                continue;
            const auto [front, back] = FirstTwoAlong(state, from, steps[i]);
            // Both of the first two pieces met must belong to the other side; a friendly piece in
            // front or behind rules the line out.
            if (front == None || back == None || !IsSide(At(state, front), !white) ||
                !IsSide(At(state, back), !white))
                continue;
            const int frontValue = Value(At(state, front)), backValue = Value(At(state, back));
            // Pin: the front piece is at least a minor piece and worth less than the one behind,
            // such as a knight (3) before a queen (9) or the king (100).
            if (!skewer && frontValue >= 3 && frontValue < backValue)
                return true;
            // Skewer: the front piece outweighs the one behind, which is still at least a minor
            // piece, and the slider is cheaper than what it hits first; a bishop (3) on a queen
            // (9) with a rook (5) behind qualifies, a queen on a queen does not.
            if (skewer && frontValue > backValue && backValue >= 3 && Value(piece) < frontValue)
                return true;
        }
    return false;
}

bool Forks(const BoardState &state, int from) {
    const char piece = At(state, from);
    const bool white = IsWhite(piece);
    int targets = 0;
    for (int sq : Attacks(state, from)) {
        const char target = At(state, sq);
        // A target counts when it outweighs the moved piece, or is worth at least 3 with no guard
        // of its own side; a knight hitting the king (100) and an unguarded bishop (3) makes two.
        if (IsSide(target, !white) &&
            (Value(target) > Value(piece) || (Value(target) >= 3 && !Attacked(state, sq, !white))))
            ++targets;
    }
    return targets >= 2;
}

/// Whether moving away from `from` opened a solver slider's line onto a valuable target.
bool Discovers(const BoardState &before, const BoardState &after, int from, int to) {
    // The mover's colour comes from the piece now on `to`, and that square is excluded below so
    // the moved piece itself is never the discovering one.
    const bool white = IsWhite(At(after, to));
    for (int sq = 1; sq <= 64; ++sq) {
        if (sq == to || !IsSide(At(after, sq), white) || !IsSlider(At(after, sq)))
            continue;
        const std::vector<int> was = Attacks(before, sq);
        // Only a slider whose ray reached `from` before the move can have had its line opened by
        // it.
        if (std::find(was.begin(), was.end(), from) == was.end())
            continue;
        // A hit counts only on a square newly attacked after the move holding an enemy piece worth
        // 3 or more, the king included, so a standing attack is not credited.
        for (int target : Attacks(after, sq)) {
            const char piece = At(after, target);
            if (IsSide(piece, !white) && Value(piece) >= 3 &&
                std::find(was.begin(), was.end(), target) == was.end())
                return true;
        }
    }
    return false;
}

bool BackRankMate(const BoardState &mated) {
    // In the final position the side to move is the mated one, so its king must stand on rank 1
    // for White or rank 8 for Black.
    const bool white = mated.whiteToMove;
    const int king = KingSquare(mated, white);
    if (king == None || SquareRank(king) != (white ? 1 : 8))
        return false;
    const int forward = white ? 1 : -1;
    // The three squares one rank forward must each hold one of the king's own pieces; an empty or
    // enemy square there means no wall, and squares past the a or h file are skipped.
    for (int df = -1; df <= 1; ++df) {
        const Square sq = SquareAt(SquareFile(king) + df, SquareRank(king) + forward);
        if (sq && !IsSide(At(mated, sq), white))
            return false;
    }
    // Then a rook or queen of the mating side on the king's rank must attack the king.
    for (int sq = 1; sq <= 64; ++sq) {
        const char piece = At(mated, sq);
        const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(piece)));
        if (IsSide(piece, !white) && (kind == 'r' || kind == 'q') &&
            SquareRank(sq) == SquareRank(king)) {
            const std::vector<int> attacks = Attacks(mated, sq);
            if (std::find(attacks.begin(), attacks.end(), king) != attacks.end())
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> PuzzleThemes(const PuzzleLine &line) {
    std::vector<std::string> found;
    // Keeps one copy of each theme, since promotion and the tactical themes can recur on several
    // solver moves.
    const auto add = [&found](const char *theme) {
        if (std::find(found.begin(), found.end(), theme) == found.end())
            found.emplace_back(theme);
    };
    // moves[0] is the opponent's move and solver moves sit at odd indexes, so 4 moves give 2
    // solver moves and mateIn2, while 8 or more give plain mate.
    const int solverMoves = static_cast<int>(line.moves.size()) / 2;
    if (line.endsInMate) {
        add(solverMoves == 1   ? "mateIn1"
            : solverMoves == 2 ? "mateIn2"
            : solverMoves == 3 ? "mateIn3"
                               : "mate");
        if (BackRankMate(line.positions.back()))
            add("backRank");
    }
    // positions[i] is the board before moves[i] and positions[i + 1] the board after it.
    for (std::size_t i = 1; i < line.moves.size(); i += 2) {
        const BoardState &before = line.positions[i], &after = line.positions[i + 1];
        const BoardMove &move = line.moves[i];
        // Checked before the mate break below, so a mating promotion still counts.
        if (move.promotion)
            add("promotion");
        // What a mating move attacks besides the king no longer matters.
        if (line.endsInMate && i + 1 == line.moves.size())
            break;
        if (Forks(after, move.to))
            add("fork");
        // Pins and skewers are only looked for from a slider that just moved.
        if (IsSlider(At(after, move.to)) && LinesUp(after, move.to, false))
            add("pin");
        if (IsSlider(At(after, move.to)) && LinesUp(after, move.to, true))
            add("skewer");
        if (Discovers(before, after, move.from, move.to))
            add("discoveredAttack");
    }
    // Reads moves[1] and positions[1] and [2] unconditionally, so the line must hold at least two
    // moves.
    const BoardState &start = line.positions[1];
    const BoardMove &first = line.moves[1];
    const char taken = At(start, first.to);
    const bool solverWhite = start.whiteToMove;
    // A capture worth 3 or more on a square the opponent does not guard before the move.
    if (Value(taken) >= 3 && !Attacked(start, first.to, !solverWhite))
        add("hangingPiece");
    const BoardState &afterFirst = line.positions[2];
    // The first move must be quiet, give no check and not promote, and take the solver from at
    // least one threatened piece to none.
    if (taken == ' ' && !InCheck(afterFirst, !solverWhite) && !first.promotion &&
        !Threatened(start, solverWhite).empty() && Threatened(afterFirst, solverWhite).empty())
        add("defence");
    const std::vector<std::string> &order = PuzzleThemeNames();
    // A name missing from PuzzleThemeNames compares as its end and sorts last.
    std::sort(found.begin(), found.end(), [&order](const std::string &a, const std::string &b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    });
    return found;
}

int PuzzleDifficulty(const PuzzleLine &line, const std::vector<std::string> &themes) {
    const BoardState &start = line.positions[1];
    const BoardMove &first = line.moves[1];
    const char moved = At(start, first.from);
    const char taken = At(start, first.to);
    const bool solverWhite = start.whiteToMove;
    const bool checks = InCheck(line.positions[2], !solverWhite);
    // A base of 700 plus 250 per solver move after the first: a four-move line with two solver
    // moves starts at 950.
    int rating = 700 + 250 * (static_cast<int>(line.moves.size()) / 2 - 1);
    // A quiet move without check adds 350, a quiet check 100 and a capture nothing.
    if (taken == ' ' && !checks)
        rating += 350; // a quiet first move is the hardest to see
    else if (taken == ' ')
        rating += 100;
    // A sacrifice: the moved piece can be taken by something cheaper, for less than it.
    const int attacker = CheapestAttacker(line.positions[2], first.to, !solverWhite);
    // The opponent must hit the moved piece's new square with something cheaper, and what was
    // taken must be worth less: a quiet queen move (0 < 9) onto a pawn-guarded square (1 < 9) in a
    // two-move line gives 700 + 350 + 250 = 1300 before the clamp.
    if (attacker && attacker < Value(moved) && Value(taken) < Value(moved) && !IsKing(moved))
        rating += 250;
    if (std::find(themes.begin(), themes.end(), "hangingPiece") != themes.end())
        rating -= 200;
    return std::clamp(rating, PuzzleSet::MinDifficulty, PuzzleSet::MaxDifficulty);
}

int MaterialBalance(const BoardState &state) {
    int balance = 0;
    // Kings are left out, so their 100 never enters the balance; a White rook against a Black
    // knight gives 5 - 3 = 2.
    for (char piece : state.position)
        if (piece != ' ' && !IsKing(piece))
            balance += IsWhite(piece) ? Value(piece) : -Value(piece);
    return balance;
}
