#pragma once
// The fixed game the review tests judge: the player has White and blunders twice.
//   1.e4 e5 2.Nf3 Nc6 3.Bc4 Nd4 4.Nxe5 Qg5 5.Nxf7 Qxg2 6.Rf1 Qxe4+ 7.Be2 Nf3#
#include "fen.h"
#include "gamereview.h"
#include "san.h"

#include <string>
#include <vector>

inline ReviewedGame BlackburneShillingGame() {
    TChessBrd board;
    board.InitGame();
    board.ClearHistory();
    PgnGame game;
    for (const char *san : {"e4", "e5", "Nf3", "Nc6", "Bc4", "Nd4", "Nxe5", "Qg5", "Nxf7", "Qxg2",
                            "Rf1", "Qxe4+", "Be2", "Nf3#"}) {
        const auto move = ParseSan(board, san, nullptr);
        if (!move || !PlayBoardMove(board, *move))
            break;
        game.moves.push_back({*move, std::nullopt});
    }
    return ReplayForReview(game);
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
