// Loading a position, iterative deepening, alpha-beta and capture search, move ordering.
#include "enginesearch.h"

#include <algorithm>
#include <cctype>

using namespace Engine;

EngineSearch::EngineSearch() {
    m_color.fill(Empty);
    m_piece.fill(Empty);
}

void EngineSearch::LoadPosition(const BoardState &state) {
    m_color.fill(Empty);
    m_piece.fill(Empty);
    m_pieceSets = {};
    m_colorSets = {};
    m_pieceScore = {};
    m_pawnsOnFile = {};
    m_pieceKey = 0;
    for (int sq = 0; sq < 64 && sq < static_cast<int>(state.position.size()); ++sq) {
        const unsigned char c = static_cast<unsigned char>(state.position[sq]);
        const char *letters = "pnbrqk";
        for (int piece = Pawn; piece <= King; ++piece)
            if (std::tolower(c) == letters[piece])
                Place(sq, std::isupper(c) ? White : Black, piece);
    }
    m_side = state.whiteToMove ? White : Black;
    m_xside = m_side ^ 1;
    m_castle = state.castling & AllCastlingRights;

    // Only a square a pawn of the other side has just passed over can be taken en passant;
    // anything else would make the capture remove a piece that is not there.
    m_ep = state.enPassant == None ? -1 : state.enPassant - 1;
    if (m_ep != -1) {
        const bool rightRank = m_side == White ? m_ep / 8 == 2 : m_ep / 8 == 5;
        const int behind = m_side == White ? m_ep + 8 : m_ep - 8;
        if (!rightRank || m_color[m_ep] != Empty || m_color[behind] != m_xside ||
            m_piece[behind] != Pawn)
            m_ep = -1;
    }
    m_ply = 0;
    m_firstMove[0] = 0;
    m_halfMoves[0] = state.halfMoveClock;
    m_earlierCount = 0;
}

void EngineSearch::Think(int depth, std::chrono::milliseconds budget) {
    m_ply = 0;
    m_firstMove[0] = 0;
    m_nodes = 0;
    PrepareTables();
    for (auto &row : m_historyScore)
        row.fill(0);
    for (auto &killers : m_killers)
        killers = {};
    m_table.StartSearch();
    m_budgeted = false;
    m_budgetSpent = false;
    m_finishedDepth = 0;
    m_finishedScore = 0;
    for (int iteration = 1; iteration <= depth && !StopRequested(); ++iteration) {
        m_followPV = true;
        const int score = Search(-MateScore, MateScore, iteration);
        if (m_budgetSpent) {
            // The abandoned iteration may have overwritten the line with half-searched moves.
            m_pv[0] = m_finishedLine;
            m_pvLength[0] = m_finishedLength;
            break;
        }
        if (StopRequested())
            break;
        m_finishedDepth = iteration;
        m_finishedScore = score;
        m_finishedLine = m_pv[0];
        m_finishedLength = m_pvLength[0];
        // The first iteration always finishes, so there is always a move to play.
        if (iteration == 1 && budget.count() > 0) {
            m_budgeted = true;
            m_deadline = std::chrono::steady_clock::now() + budget;
        }
    }
    m_budgeted = false;
}

bool EngineSearch::ShouldUnwind() {
    if (StopRequested() || m_budgetSpent)
        return true;
    // Reading the clock every 1024 nodes keeps it off the search's cost.
    if (m_budgeted && (m_nodes & 1023) == 0 && std::chrono::steady_clock::now() >= m_deadline)
        m_budgetSpent = true;
    return m_budgetSpent;
}

bool EngineSearch::TablesFull() const {
    return m_ply >= MaxPly - 1 || m_firstMove[m_ply] > MoveStackSize - MovesPerPositionReserve;
}

void EngineSearch::UpdatePrincipalVariation(int index) {
    m_pv[m_ply][m_ply] = m_moveStack[index].move;
    for (int j = m_ply + 1; j < m_pvLength[m_ply + 1]; ++j)
        m_pv[m_ply][j] = m_pv[m_ply + 1][j];
    m_pvLength[m_ply] = m_pvLength[m_ply + 1];
}

namespace {

bool SameMove(const EngineMove &a, const EngineMove &b) {
    return a.from == b.from && a.to == b.to && a.promote == b.promote;
}

} // namespace

int EngineSearch::Search(int alpha, int beta, int depth) {
    if (ShouldUnwind())
        return 0;
    const std::uint64_t key = CurrentKey();
    m_lineKeys[m_ply] = key;
    if (m_ply > 0 && DrawnByRule()) {
        m_pvLength[m_ply] = m_ply;
        return 0;
    }
    if (depth == 0)
        return Quiesce(alpha, beta);
    ++m_nodes;
    m_pvLength[m_ply] = m_ply;
    // Lines this long do not arise at the depths the game uses; stop before the tables end.
    if (TablesFull())
        return Evaluate();

    // A score stored deep enough ends the search here, except on the best line (a window
    // wider than one), whose moves the game needs in full.
    EngineMove tableMove;
    bool haveTableMove = false;
    if (const TranspositionTable::Entry *entry = m_table.Find(key)) {
        tableMove = EngineMove{entry->from, entry->to, entry->promote, 0};
        haveTableMove = entry->from != entry->to;
        const int stored = TranspositionTable::FromStored(entry->score, m_ply);
        if (m_ply > 0 && beta - alpha == 1 && entry->depth >= depth &&
            (entry->bound == TranspositionTable::Bound::Exact ||
             (entry->bound == TranspositionTable::Bound::Lower && stored >= beta) ||
             (entry->bound == TranspositionTable::Bound::Upper && stored <= alpha)))
            return std::clamp(stored, alpha, beta);
    }

    const bool inCheck = InCheck(m_side);
    if (inCheck)
        ++depth;
    GenerateMoves();
    OrderQuietMoves(haveTableMove ? &tableMove : nullptr);
    if (m_followPV)
        SortPV();

    const int alphaAtStart = alpha;
    EngineMove bestMove;
    bool anyLegal = false;
    for (int i = m_firstMove[m_ply]; i < m_lastMove[m_ply] && !ShouldUnwind(); ++i) {
        PickBest(i);
        const EngineMove move = m_moveStack[i].move;
        if (!MakeEngineMove(move))
            continue;
        // The first move is searched with the full window; the others are first only shown
        // to be no better, with a window of one, and searched again in full when they are.
        int x;
        if (!anyLegal) {
            x = -Search(-beta, -alpha, depth - 1);
        } else {
            x = -Search(-alpha - 1, -alpha, depth - 1);
            if (x > alpha && x < beta)
                x = -Search(-beta, -alpha, depth - 1);
        }
        anyLegal = true;
        TakeBack();
        if (x > alpha) {
            m_historyScore[move.from][move.to] += depth;
            bestMove = move;
            if (x >= beta) {
                if (!(move.flags & CaptureFlag))
                    RememberKiller(move);
                StoreInTable(key, depth, beta, TranspositionTable::Bound::Lower, move);
                return beta;
            }
            alpha = x;
            UpdatePrincipalVariation(i);
        }
    }
    if (!anyLegal)
        return inCheck ? m_ply - 10000 : 0;
    StoreInTable(key, depth, alpha,
                 alpha > alphaAtStart ? TranspositionTable::Bound::Exact
                                      : TranspositionTable::Bound::Upper,
                 alpha > alphaAtStart ? bestMove : (haveTableMove ? tableMove : EngineMove{}));
    return alpha;
}

void EngineSearch::StoreInTable(std::uint64_t key, int depth, int score,
                                TranspositionTable::Bound bound, const EngineMove &move) {
    // A search cut short returns made-up scores.
    if (m_budgetSpent || StopRequested())
        return;
    TranspositionTable::Entry entry;
    entry.key = key;
    entry.score = static_cast<std::int16_t>(TranspositionTable::ToStored(score, m_ply));
    entry.depth = static_cast<std::uint8_t>(std::min(depth, 255));
    entry.bound = bound;
    entry.from = move.from;
    entry.to = move.to;
    entry.promote = move.promote;
    m_table.Store(entry);
}

void EngineSearch::RememberKiller(const EngineMove &move) {
    auto &killers = m_killers[m_ply];
    if (SameMove(killers[0], move))
        return;
    killers[1] = killers[0];
    killers[0] = move;
}

void EngineSearch::OrderQuietMoves(const EngineMove *tableMove) {
    const auto &killers = m_killers[m_ply];
    for (int i = m_firstMove[m_ply]; i < m_lastMove[m_ply]; ++i) {
        StackEntry &entry = m_moveStack[i];
        if (tableMove && SameMove(entry.move, *tableMove))
            entry.score = TableMoveScore;
        else if (entry.score >= CaptureScore)
            continue;
        else if (SameMove(entry.move, killers[0]))
            entry.score = KillerScore;
        else if (SameMove(entry.move, killers[1]))
            entry.score = KillerScore - 1;
    }
}

int EngineSearch::Quiesce(int alpha, int beta) {
    ++m_nodes;
    m_pvLength[m_ply] = m_ply;
    // A capture that leaves nothing able to mate ends the game drawn, whatever the material.
    if (m_ply > 0 && DeadPosition())
        return 0;
    if (TablesFull())
        return Evaluate();

    // In check every move is searched, so a mate at the horizon is seen as one.
    const bool inCheck = InCheck(m_side);
    int standPat = 0;
    if (inCheck) {
        GenerateMoves();
    } else {
        standPat = Evaluate();
        if (standPat >= beta)
            return beta;
        if (standPat > alpha)
            alpha = standPat;
        GenerateCaptures();
    }
    if (m_followPV)
        SortPV();

    bool anyLegal = false;
    for (int i = m_firstMove[m_ply]; i < m_lastMove[m_ply]; ++i) {
        PickBest(i);
        const EngineMove &move = m_moveStack[i].move;
        // A capture that could not bring the score up to alpha even with two pawns to spare
        // is not worth a look; promotions and evasions always are.
        if (!inCheck && !(move.flags & PromotionFlag) && m_piece[move.to] != Empty &&
            standPat + PieceValue[m_piece[move.to]] + DeltaMargin <= alpha)
            continue;
        if (!MakeEngineMove(move))
            continue;
        anyLegal = true;
        const int x = -Quiesce(-beta, -alpha);
        TakeBack();
        if (x > alpha) {
            if (x >= beta)
                return beta;
            alpha = x;
            UpdatePrincipalVariation(i);
        }
    }
    if (inCheck && !anyLegal)
        return m_ply - 10000;
    return alpha;
}

void EngineSearch::SortPV() {
    m_followPV = false;
    const EngineMove &pvMove = m_pv[0][m_ply];
    for (int i = m_firstMove[m_ply]; i < m_lastMove[m_ply]; ++i) {
        const EngineMove &move = m_moveStack[i].move;
        if (move.from == pvMove.from && move.to == pvMove.to) {
            m_followPV = true;
            m_moveStack[i].score += PrincipalMoveScore;
            return;
        }
    }
}

void EngineSearch::PickBest(int index) {
    int bestScore = -1;
    int best = index;
    for (int j = index; j < m_lastMove[m_ply]; ++j) {
        if (m_moveStack[j].score > bestScore) {
            bestScore = m_moveStack[j].score;
            best = j;
        }
    }
    std::swap(m_moveStack[index], m_moveStack[best]);
}

std::string EngineSearch::PrincipalLine() const {
    std::string line;
    for (int j = 0; j < m_pvLength[0]; ++j) {
        const EngineMove &move = m_pv[0][j];
        if (!line.empty())
            line += ' ';
        line += static_cast<char>('a' + move.from % 8);
        line += static_cast<char>('8' - move.from / 8);
        line += static_cast<char>('a' + move.to % 8);
        line += static_cast<char>('8' - move.to / 8);
        if (move.flags & PromotionFlag)
            line += "nbrq"[move.promote - 1];
    }
    return line;
}
