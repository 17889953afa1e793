/*
 * Turns a PGN game into the positions to analyse and, once each has an engine answer, finds the
 * player's mistakes. ReplayForReview plays the moves, and Positions lists the board before each
 * move plus the final one, so a full analysis has one answer more than there are moves.
 * FindMistakes pairs each player move's answer with the next, checks the engine's line with
 * LegalLine and lets JudgeMove decide, using ValueOf to put mates and centipawns on one scale.
 */
#include "gamereview.h"

#include "san.h"

#include <algorithm>
#include <sstream>

std::vector<BoardState> ReviewedGame::Positions() const {
    std::vector<BoardState> positions;
    for (const ReviewedMove &played : moves)
        positions.push_back(played.before);
    positions.push_back(final);
    return positions;
}

ReviewedGame ReplayForReview(const PgnGame &game) {
    TChessBrd board(TChessBrd::Engine::Without);
    if (game.start)
        board.SetState(*game.start);
    board.ClearHistory();
    ReviewedGame reviewed;
    for (const PgnMove &played : game.moves) {
        const BoardState before = board.State();
        // Replay stops at the first move that will not play, and final is the board there, so
        // moves and positions stay in step.
        if (!PlayBoardMove(board, played.move))
            break;
        reviewed.moves.push_back({before, played.move});
    }
    reviewed.final = board.State();
    return reviewed;
}

std::optional<int> ValueOf(const EngineAnswer &answer) {
    // Mates become scores beyond centipawns, nearer ones larger: mate in 2 gives MateValue - 2,
    // being mated now (0) gives -MateValue, and mated in 3 (-3) gives -MateValue + 3.
    if (answer.mateIn)
        return *answer.mateIn > 0 ? ReviewRules::MateValue - *answer.mateIn
                                  : -ReviewRules::MateValue - *answer.mateIn;
    return answer.centipawns;
}

std::vector<BoardMove> LegalLine(const BoardState &state, const std::string &line, int limit) {
    TChessBrd board(TChessBrd::Engine::Without);
    board.SetState(state);
    board.ClearHistory();
    std::vector<BoardMove> moves;
    std::istringstream words(line);
    std::string word;
    while (static_cast<int>(moves.size()) < limit && words >> word) {
        const std::optional<BoardMove> move = ParseCoordinateMove(word);
        // Stops at the first word that is not a coordinate move or is illegal, so only the legal
        // prefix, at most limit moves, comes back.
        if (!move || !PlayBoardMove(board, *move))
            break;
        moves.push_back(*move);
    }
    return moves;
}

namespace {

bool SameSquares(const BoardMove &a, const BoardMove &b) {
    return a.from == b.from && a.to == b.to;
}

/// The mistake a move made, if it made one: `before` is the judgement of the position it
/// was played from (the player to move), `after` that of the position it led to (the
/// opponent to move).
std::optional<Mistake> JudgeMove(const EngineAnswer &before, const EngineAnswer &after) {
    const std::optional<int> valueBefore = ValueOf(before);
    const std::optional<int> valueAfter = ValueOf(after);
    if (!valueBefore || !valueAfter)
        return std::nullopt;
    const bool hadMate = before.mateIn && *before.mateIn > 0;
    const bool wasMated = before.mateIn && *before.mateIn < 0;
    // After the move the opponent is to move: its mate against the player is a positive
    // count, the player's mate a count of zero or below.
    const bool keepsMate = after.mateIn && *after.mateIn <= 0;
    const bool facesMate = after.mateIn && *after.mateIn > 0;
    Mistake mistake;
    if (hadMate && !keepsMate) {
        mistake.kind = MistakeKind::MissedMate;
        mistake.mateMoves = *before.mateIn;
        return mistake;
    }
    if (facesMate && !wasMated && !hadMate) {
        mistake.kind = MistakeKind::AllowedMate;
        mistake.mateMoves = *after.mateIn;
        return mistake;
    }
    const int cap = ReviewRules::ScoreCap;
    // Both scores are put in the player's view and clamped before subtracting: a player at +150
    // whose move leaves the opponent at +200 loses 150 - (-200) = 350 when both lie within the
    // cap.
    const int loss = std::clamp(*valueBefore, -cap, cap) - std::clamp(-*valueAfter, -cap, cap);
    if (loss < ReviewRules::MistakeCentipawns)
        return std::nullopt;
    mistake.lossCentipawns = loss;
    return mistake;
}

} // namespace

std::vector<Mistake> FindMistakes(const ReviewedGame &game, const std::vector<EngineAnswer> &judged,
                                  bool playerWhite) {
    std::vector<Mistake> mistakes;
    // An analysis cut short, with fewer answers than positions, yields no mistakes.
    if (judged.size() != game.moves.size() + 1)
        return mistakes;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const ReviewedMove &played = game.moves[i];
        if (played.before.whiteToMove != playerWhite)
            continue;
        // The line is taken when it starts with the engine's move, as it should.
        const EngineAnswer &answer = judged[i];
        const bool lineFits = !answer.move.empty() && answer.line.rfind(answer.move, 0) == 0;
        const std::vector<BoardMove> line =
            LegalLine(played.before, lineFits ? answer.line : answer.move, ReviewRules::LinePlies);
        // Moves are compared by squares only, so the engine's own move with another promotion
        // piece is no mistake.
        if (line.empty() || SameSquares(line.front(), played.move))
            continue;
        std::optional<Mistake> mistake = JudgeMove(judged[i], judged[i + 1]);
        if (!mistake)
            continue;
        mistake->moveNumber = played.before.currentMove;
        mistake->ply = i;
        mistake->before = played.before;
        mistake->played = played.move;
        mistake->betterLine = line;
        mistakes.push_back(*mistake);
    }
    return mistakes;
}
