/*
 * Decides from a 64-character piece placement whether mate has become impossible, for the whole
 * board or for one side. IsDeadPosition looks at both sides' pieces together; CannotMate first
 * asks it, then tallies one side's material with MaterialOf and, for a lone knight or
 * single-colour bishops, the other side's material too. Uppercase letters are white pieces,
 * lowercase black, and a space an empty square.
 */
#include "drawrules.h"

#include "square.h"

bool IsDeadPosition(const std::string &position) {
    int minors = 0;
    int knights = 0;
    bool bishopOnLight = false;
    bool bishopOnDark = false;
    for (int i = 0; i < 64 && i < static_cast<int>(position.size()); ++i) {
        switch (position[i]) {
        case 'P':
        case 'p':
        case 'R':
        case 'r':
        case 'Q':
        case 'q':
            // Any pawn, rook or queen leaves mating material, so no further squares need looking
            // at.
            return false;
        case 'N':
        case 'n':
            ++minors;
            ++knights;
            break;
        case 'B':
        case 'b':
            ++minors;
            (IsLightSquare(i + 1) ? bishopOnLight : bishopOnDark) = true;
            break;
        default:
            break;
        }
    }
    // No minor piece at all, or just one knight or bishop on the whole board.
    if (minors <= 1)
        return true;
    // With two or more minors the position is dead only when they are all bishops on squares of
    // one colour, whichever side owns them.
    return knights == 0 && !(bishopOnLight && bishopOnDark);
}

namespace {

/// What one side has on the board, as far as mating goes.
struct Material {
    bool majorOrPawn = false;
    int knights = 0;
    bool bishopOnLight = false;
    bool bishopOnDark = false;
    bool onlyKingAndQueens = true;
};

Material MaterialOf(const std::string &position, bool white) {
    Material material;
    for (int i = 0; i < 64 && i < static_cast<int>(position.size()); ++i) {
        const char piece = position[i];
        // Uppercase letters count as white; blanks and the other side's pieces are skipped.
        if (piece == ' ' || (piece >= 'A' && piece <= 'Z') != white)
            continue;
        switch (piece) {
        case 'P':
        case 'p':
        case 'R':
        case 'r':
            material.majorOrPawn = true;
            material.onlyKingAndQueens = false;
            break;
        // A queen makes the side able to mate but, unlike the others, keeps onlyKingAndQueens set,
        // since that flag is read for the other side to tell whether a lone knight is helpless.
        case 'Q':
        case 'q':
            material.majorOrPawn = true;
            break;
        case 'N':
        case 'n':
            ++material.knights;
            material.onlyKingAndQueens = false;
            break;
        case 'B':
        case 'b':
            (IsLightSquare(i + 1) ? material.bishopOnLight : material.bishopOnDark) = true;
            material.onlyKingAndQueens = false;
            break;
        default:
            break;
        }
    }
    return material;
}

} // namespace

bool CannotMate(const std::string &position, bool white) {
    if (IsDeadPosition(position))
        return true;
    const Material own = MaterialOf(position, white);
    // With a pawn, rook or queen of its own the side is treated as able to mate.
    if (own.majorOrPawn)
        return false;
    const bool bishops = own.bishopOnLight || own.bishopOnDark;
    if (own.knights == 0 && !bishops)
        return true;
    const Material other = MaterialOf(position, !white);
    // Example: king and knight against king and queen cannot mate; against king and pawn it can,
    // as the pawn may block its own king's escape.
    if (own.knights == 1 && !bishops)
        return other.onlyKingAndQueens;
    // Knight with bishop, two knights, or bishops on both colours can mate.
    if (own.knights > 0 || (own.bishopOnLight && own.bishopOnDark))
        return false;
    // Bishops of one colour mate only against a king hemmed in by its own pawn, knight or
    // bishop that stands where those bishops never go.
    const bool otherBlocks = other.knights > 0 ||
                             (own.bishopOnLight ? other.bishopOnDark : other.bishopOnLight) ||
                             position.find(white ? 'p' : 'P') != std::string::npos;
    return !otherBlocks;
}
