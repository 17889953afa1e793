#pragma once

#include "chessbrd.h"
#include "relayline.h"
#include "squarealphabet.h"

#include <cstdint>
#include <string>
#include <vector>

/// One relay line of a scripted game and the player (0 white, 1 black) who writes it.
struct ScriptedLine {
    int player = 0;
    std::string line;
};

/// The relay lines of a game of legal moves chosen at random from `seed`, as the two windows
/// write them (a promotion's PLAY line followed by its PROMOTION line, a queen): at most
/// `plies` moves, fewer when the game ends on the board first.
inline std::vector<ScriptedLine> RandomGame(std::uint32_t seed, int plies) {
    TChessBrd board(TChessBrd::Engine::Without);
    bool ended = false;
    board.OnMate = [&](TChessBrd *, Square, Square) { ended = true; };
    board.OnStaleMate = [&](TChessBrd *, Square, Square) { ended = true; };
    std::vector<ScriptedLine> lines;
    for (int ply = 0; ply < plies && !ended && board.GameDrawReason() == DrawReason::None; ++ply) {
        std::vector<std::pair<int, int>> legal;
        for (int from = 1; from <= 64; ++from)
            for (int to = 1; to <= 64; ++to)
                if (board.IsLegalMove(from, to))
                    legal.emplace_back(from, to);
        if (legal.empty())
            break;
        seed = seed * 1664525u + 1013904223u;
        const auto [from, to] = legal[(seed >> 8) % legal.size()];
        const int player = board.WhiteToMove() ? 0 : 1;
        const char piece = board.PieceAt(from);
        lines.push_back({player, RelayLine::Play(player, MoveTextOf(from, to), ply * 100)});
        if ((piece == 'P' || piece == 'p') && SquareRank(to) == (player == 0 ? 8 : 1))
            lines.push_back({player, RelayLine::Promotion(player, to, 'q')});
        board.SetPromotionPiece('q');
        board.PerformMove(static_cast<Square>(from), static_cast<Square>(to));
    }
    return lines;
}
