#include "gamereplay.h"

#include "chessbrd.h"
#include "relayline.h"
#include "squarealphabet.h"

#include <cctype>

namespace {

RelayRuling Accepted(std::optional<int> result = std::nullopt) {
    return RelayRuling{true, {}, result, std::nullopt};
}

RelayRuling Refused(std::string why) {
    return RelayRuling{false, std::move(why), std::nullopt, std::nullopt};
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

} // namespace

int WinOf(int player) {
    return player == 0 ? 1 : 2;
}

// The referee only judges moves: its boards have no engine, which would keep ~95 KB of
// search tables for every game kept.
GameReplay::GameReplay() : m_board(std::make_unique<TChessBrd>(TChessBrd::Engine::Without)) {
    // The board's game-end events tell what its last move did; its own draw rules stay its
    // business.
    m_board->OnMate = [this](TChessBrd *board, Square, Square) {
        m_mated = board->WhiteToMove() ? 0 : 1;
    };
    m_board->OnStaleMate = [this](TChessBrd *, Square, Square) { m_stalemate = true; };
}

GameReplay::~GameReplay() = default;

RelayRuling GameReplay::Take(std::string_view line, std::optional<int> recordedResult,
                             bool interrupted) {
    namespace Command = RelayLine::Command;
    const auto received = RelayLine::Parse(line);
    if (!received) {
        // The players' names, which no window acts on, are the only lines without a command.
        if (RelayLine::WriterOf(line) == 1)
            return Accepted();
        return Refused("the relay line has no sender and command");
    }
    const int player = received->sender;
    if (player > 1)
        return Refused("the sender is neither 0 nor 1");
    const std::string &command = received->command;
    if (command == Command::Panic)
        return Accepted();
    if (interrupted)
        return Refused("the game was interrupted");
    const std::optional<int> result = recordedResult ? recordedResult : m_result;
    if (command == Command::DrawAccepted)
        return TakeDrawAcceptance(player, result);
    // A closing line is taken again only when it agrees with the game's end.
    if (command == Command::Abandon) {
        if (result && *result != WinOf(1 - player))
            return Refused("the game ended otherwise");
        if (result)
            return Accepted();
        m_result = WinOf(1 - player);
        return Accepted(m_result);
    }
    if (command == Command::Mate) {
        if (m_mated != player || result != WinOf(1 - player))
            return Refused("the sender is not mated on the board");
        return Accepted();
    }
    if (result)
        return Refused("the game is over");
    if (command == Command::Play)
        return TakeMove(player, received->args.empty() ? std::string() : received->args[0]);
    if (command == Command::Promotion)
        return TakePromotion(player, line);
    if (command == Command::DrawOffer) {
        m_drawOffered[player] = true;
        return Accepted();
    }
    return Refused("unknown command");
}

RelayRuling GameReplay::TakeMove(int player, const std::string &move) {
    if (m_promotion)
        return Refused("the promotion's piece is awaited");
    if ((player == 0) != m_board->WhiteToMove())
        return Refused("it is not the sender's turn");
    const std::string pair = EncodeSquarePair(move);
    if (pair.empty())
        return Refused("not a move");
    const SquarePair squares = DecodeSquarePair(pair);
    if (!m_board->IsLegalMove(squares.from, squares.to))
        return Refused("an illegal move");
    m_lastMove[player] = UpperCase(move);
    const char piece = m_board->PieceAt(squares.from);
    const int lastRank = player == 0 ? 8 : 1;
    if ((piece == 'P' || piece == 'p') && SquareRank(squares.to) == lastRank) {
        // The mover's window names the piece in its next line; until then nobody moves.
        m_promotion = PendingPromotion{player, squares.from, squares.to};
        return Accepted();
    }
    return Perform(player, squares.from, squares.to);
}

RelayRuling GameReplay::TakePromotion(int player, std::string_view line) {
    const auto choice = RelayLine::ParsePromotion(*RelayLine::Parse(line));
    if (!choice)
        return Refused("not a promotion square and piece");
    if (!m_promotion || m_promotion->player != player || m_promotion->to != choice->square)
        return Refused("no pawn of the sender waits for promotion there");
    if (choice->piece == 'p')
        return Refused("a pawn cannot promote to a pawn");
    m_board->SetPromotionPiece(choice->piece);
    const PendingPromotion promotion = *m_promotion;
    m_promotion.reset();
    return Perform(player, promotion.from, promotion.to);
}

RelayRuling GameReplay::TakeDrawAcceptance(int player, std::optional<int> result) {
    if (result)
        return *result == 0 ? Accepted() : Refused("the game ended otherwise");
    if (!m_drawOffered[1 - player] && !BoardDrawn())
        return Refused("no draw was offered and the board is not drawn");
    m_result = 0;
    return Accepted(0);
}

RelayRuling GameReplay::Perform(int player, int from, int to) {
    if (!m_board->PerformMove(static_cast<Square>(from), static_cast<Square>(to)))
        return Refused("an illegal move");
    if (m_mated)
        m_result = WinOf(player);
    else if (m_stalemate || m_board->GameDrawReason() != DrawReason::None)
        m_result = 0; // stalemate, a dead position, a fifth repetition or 75 moves
    RelayRuling ruling = Accepted(m_result);
    ruling.mover = player;
    return ruling;
}

bool GameReplay::BoardDrawn() const {
    // What a player may claim (a third repetition, fifty moves) counts too: on line the
    // claim is the acceptance line itself.
    return m_stalemate || m_board->GameDrawReason() != DrawReason::None ||
           m_board->ClaimableDraw() != DrawReason::None;
}

bool GameReplay::IsLastMoveOf(int player, std::string_view move) const {
    return player >= 0 && player <= 1 && !m_lastMove[player].empty() &&
           m_lastMove[player] == UpperCase(move);
}
