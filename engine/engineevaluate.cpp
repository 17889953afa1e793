// The engine's evaluation: piece-square scores prepared once per search, pawn structure and
// rooks on open files at every leaf.
#include "enginesearch.h"

#include <bit>

using namespace Engine;

namespace {

/// Sum of the knights, bishops, rooks and queens of one colour.
int PieceMaterial(const EngineSearch &engine, int color) {
    int material = 0;
    for (int sq = 0; sq < 64; ++sq) {
        const int piece = engine.EnginePiece(sq);
        if (engine.EngineColor(sq) == color && piece >= Knight && piece <= Queen)
            material += PieceValue[piece];
    }
    return material;
}

/// The first square holding the king of a colour, or -1.
int KingSquare(const EngineSearch &engine, int color) {
    for (int sq = 0; sq < 64; ++sq)
        if (engine.EngineColor(sq) == color && engine.EnginePiece(sq) == King)
            return sq;
    return -1;
}

} // namespace

void EngineSearch::PrepareTables() {
    for (int sq = 0; sq < 64; ++sq) {
        for (int color : {White, Black}) {
            // Black reads the white tables upside down.
            const int t = color == White ? sq : FlipSquare(sq);
            auto &table = m_evalTable[color];
            table[Pawn][sq] = PieceValue[Pawn] + PawnTable[t];
            table[Knight][sq] = PieceValue[Knight] + MinorTable[t];
            table[Bishop][sq] = PieceValue[Bishop] + MinorTable[t];
            table[Rook][sq] = PieceValue[Rook];
            table[Queen][sq] = PieceValue[Queen];
        }
    }
    for (int color : {White, Black}) {
        // Against 1400 of pieces or less the king belongs in the centre; against more it
        // stays home behind its pawns, which then earn a bonus for standing in front of it.
        const bool ending = PieceMaterial(*this, color ^ 1) <= 1400;
        auto &table = m_evalTable[color];
        for (int sq = 0; sq < 64; ++sq) {
            const int t = color == White ? sq : FlipSquare(sq);
            table[King][sq] = ending ? KingEndgameTable[t] : KingTable[t];
        }
        const int king = KingSquare(*this, color);
        if (ending || king == -1)
            continue;
        const int file = king % 8;
        const auto *shield = file >= 5 ? &KingsideShield : (file <= 2 ? &QueensideShield : nullptr);
        if (!shield)
            continue;
        for (int sq = 0; sq < 64; ++sq)
            table[Pawn][sq] += (*shield)[color == White ? sq : FlipSquare(sq)];
    }
    RecountPieceScores();
}

void EngineSearch::RecountPieceScores() {
    m_pieceScore = {};
    for (int sq = 0; sq < 64; ++sq)
        if (m_color[sq] != Empty)
            m_pieceScore[m_color[sq]] += m_evalTable[m_color[sq]][m_piece[sq]][sq];
}

int EngineSearch::Evaluate() const {
    // The piece-square part is kept up to date move by move in m_pieceScore.
    int score[2] = {m_pieceScore[White], m_pieceScore[Black]};
    const auto &pawns = m_pawnsOnFile;

    for (int color : {White, Black}) {
        const int other = color ^ 1;
        for (SquareSet set = m_pieceSets[color][Pawn]; set; set &= set - 1) {
            const int sq = std::countr_zero(set);
            const int f = sq % 8 + 1;
            if (pawns[color][f] > 1)
                score[color] -= 5; // doubled
            if (pawns[color][f - 1] == 0 && pawns[color][f + 1] == 0) {
                score[color] -= 20; // isolated
                if (pawns[other][f] == 0)
                    score[color] -= 10; // and on a half-open file
            }
            if (pawns[other][f - 1] == 0 && pawns[other][f] == 0 && pawns[other][f + 1] == 0)
                score[color] += 2 * m_evalTable[color][Pawn][sq]; // passed
        }
        for (SquareSet set = m_pieceSets[color][Rook]; set; set &= set - 1) {
            const int f = std::countr_zero(set) % 8 + 1;
            if (pawns[color][f] == 0) {
                score[color] += 10; // half-open file
                if (pawns[other][f] == 0)
                    score[color] += 5; // open file
            }
        }
    }
    return score[m_side] - score[m_xside];
}
