#pragma once

#include <QString>
#include <string>

/// The whole position as a blind player holds it in mind: the side to move, then each side's
/// pieces by kind (king, queen, rooks, bishops, knights, pawns) with their squares, from file
/// a to h. The start position gives "Vez das brancas. Brancas: rei E1, dama D1, torres A1 e
/// H1, bispos C1 e F1, cavalos B1 e G1, peões A2, B2, C2, D2, E2, F2, G2 e H2; Pretas: rei
/// E8, ...". `position` is the 64-letter position text from a8 to h1.
QString PositionInWords(const std::string &position, bool whiteToMove);
