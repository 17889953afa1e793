#pragma once

#include "gamereview.h"

#include <QString>

/// A whole number in words, as said of a masculine noun ("um", "dois", "vinte"); digits
/// past twenty.
QString CountWords(int n);

/// What a move lost, rounded to whole pawns and said in words ("cerca de um peão", "cerca
/// de dois peões"); never less than one pawn.
QString PawnsInWords(int centipawns);

/// A mistake as the review says it: "Lance 12: você jogou bispo de C4 para B5; melhor era
/// cavalo de F3 para E5; você perdeu cerca de dois peões".
QString MistakeWords(const Mistake &mistake);

/// How many mistakes the review found: "nenhum erro", "um erro", "três erros".
QString MistakeCountWords(int count);

/// The end of the analysis: "Análise pronta: nenhum erro seu.", "Análise pronta: dois erros
/// seus.".
QString AnalysisDoneWords(int count);
