#pragma once
// The fixed games the review tests judge.
#include "fen.h"
#include "gamereview.h"
#include "san.h"

#include <memory>
#include <string>
#include <vector>

/// The game of these moves (SAN) from a FEN position, or from the initial one when `fen` is
/// empty; it ends at the first move that is not legal.
inline ReviewedGame GameOfMoves(const std::string &fen, const std::vector<std::string> &sans) {
    auto board = std::make_unique<TChessBrd>(TChessBrd::Engine::Without);
    PgnGame game;
    if (fen.empty())
        board->InitGame();
    else if (!(game.start = ParseFen(fen, nullptr)))
        return {};
    else
        board->SetState(*game.start);
    board->ClearHistory();
    for (const std::string &san : sans) {
        const auto move = ParseSan(*board, san, nullptr);
        if (!move || !PlayBoardMove(*board, *move))
            break;
        game.moves.push_back({*move, std::nullopt});
    }
    return ReplayForReview(game);
}

/// The player has White and blunders twice:
///   1.e4 e5 2.Nf3 Nc6 3.Bc4 Nd4 4.Nxe5 Qg5 5.Nxf7 Qxg2 6.Rf1 Qxe4+ 7.Be2 Nf3#
inline ReviewedGame BlackburneShillingGame() {
    return GameOfMoves({}, {"e4", "e5", "Nf3", "Nc6", "Bc4", "Nd4", "Nxe5", "Qg5", "Nxf7", "Qxg2",
                            "Rf1", "Qxe4+", "Be2", "Nf3#"});
}

/// White has a queen against a rook; the queen on c1, the rook on e8.
inline constexpr const char *QueenAgainstRook = "4r2k/8/8/8/8/8/8/K1Q5 w - - 0 1";

/// From QueenAgainstRook, White's queen goes to and fro, and Black's rook follows, `plies`
/// half-moves: 1.Qd2 Re7 2.Qc1 Re8 3.Qd2 ... Every fourth half-move brings the start back.
inline ReviewedGame ToAndFroGame(int plies) {
    const std::vector<std::string> cycle = {"Qd2", "Re7", "Qc1", "Re8"};
    std::vector<std::string> sans;
    for (int ply = 0; ply < plies; ++ply)
        sans.push_back(cycle[ply % 4]);
    return GameOfMoves(QueenAgainstRook, sans);
}

/// The game to 4.Qc1: Black, well behind, can now play 4...Re8 and claim the starting
/// position as repeated three times.
inline ReviewedGame ThreefoldOfferedGame() {
    return ToAndFroGame(7);
}

/// What the engine says of each position of that game but the last (the mate), from the
/// side to move's point of view, as the tail of a UCI info line.
inline const std::vector<std::string> &BlackburneShillingJudgements() {
    static const std::vector<std::string> judgements = {
        "score cp 30 pv e2e4 e7e5",        "score cp -30 pv e7e5 g1f3",
        "score cp 35 pv g1f3 b8c6",        "score cp -35 pv b8c6 f1c4",
        "score cp 40 pv f1c4 g8f6",        "score cp -40 pv g8f6 d2d3",
        "score cp 150 pv f3d4 e5d4 e1g1",  "score cp -20 pv d8g5 e5f7",
        "score cp 120 pv c4f7 e8e7 e5g4",  "score cp 500 pv g5g2 h1f1",
        "score mate -2 pv h1f1 g2e4 c4e2", "score mate 2 pv g2e4 c4e2 d4f3",
        "score mate -1 pv c4e2 d4f3",      "score mate 1 pv d4f3",
    };
    return judgements;
}

/// The fake engine's script for that game (its "script" mode): each judged position's FEN
/// and judgement, one a line.
inline std::string BlackburneShillingScript() {
    const ReviewedGame game = BlackburneShillingGame();
    const std::vector<std::string> &judgements = BlackburneShillingJudgements();
    std::string script;
    for (std::size_t i = 0; i < judgements.size(); ++i)
        script += FormatFen(game.moves[i].before) + "|" + judgements[i] + "\n";
    return script;
}
