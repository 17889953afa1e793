#include "gamereplay.h"

#include "chessbrd.h"
#include "drawrules.h"
#include "gamedatabase.h"
#include "relayline.h"
#include "relayrefusal.h"
#include "squarealphabet.h"

#include <algorithm>
#include <cctype>

namespace {

RelayRuling Accepted() {
    return RelayRuling{true, {}, std::nullopt, std::nullopt, std::nullopt};
}

/// A refusal of this line only: the writer goes on with its next.
RelayRuling LineRefused(std::string_view why) {
    return RelayRuling{false, std::string(RelayRefusal::LinePrefix).append(why), std::nullopt,
                       std::nullopt, std::nullopt};
}

/// A refusal that says the game takes no more lines.
RelayRuling GameClosed(std::string_view why) {
    return RelayRuling{false, std::string(RelayRefusal::GameClosedPrefix).append(why), std::nullopt,
                       std::nullopt, std::nullopt};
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
GameReplay::GameReplay() {
    ReplayPlayedMoves();
}

void GameReplay::ReplayPlayedMoves() {
    m_board = std::make_unique<TChessBrd>(TChessBrd::Engine::Without);
    // The board's game-end events tell what its last move did; its own draw rules stay its
    // business.
    m_board->OnMate = [this](TChessBrd *board, Square, Square) {
        m_mated = board->WhiteToMove() ? 0 : 1;
    };
    m_board->OnStaleMate = [this](TChessBrd *, Square, Square) { m_stalemate = true; };
    for (const PlayedMove &move : m_played)
        m_board->PerformMove(static_cast<Square>(move.from), static_cast<Square>(move.to),
                             move.promotion);
}

GameReplay::~GameReplay() = default;

bool GameReplay::Decides(std::string_view line) {
    namespace Command = RelayLine::Command;
    const auto received = RelayLine::Parse(line);
    if (!received)
        return false;
    const std::string &command = received->command;
    // A takeback's acceptance moves the game back; its requests spend the side lines.
    return command == Command::Play || command == Command::Promotion ||
           command == Command::DrawAccepted || command == Command::Abandon ||
           command == Command::Mate || command == Command::TakebackAccepted;
}

RelayRuling GameReplay::Take(std::string_view line, std::optional<int> recordedResult,
                             bool interrupted) {
    namespace Command = RelayLine::Command;
    const std::optional<int> result = recordedResult ? recordedResult : m_result;
    const auto received = RelayLine::Parse(line);
    if (!received) {
        // The players' names, which no window acts on, are the only lines without a command.
        if (RelayLine::WriterOf(line) != 1)
            return LineRefused("the relay line has no sender and command");
        if (IsResend(line))
            return Accepted(); // the caller stores nothing: the line is in the relay already
        if (interrupted || result)
            return GameClosed(interrupted ? "the game was interrupted" : "the game is over");
        return TakeName(line);
    }
    const int player = received->sender;
    if (player > 1)
        return LineRefused("the sender is neither 0 nor 1");
    if (line.size() > MaximumCommandLineLength)
        return LineRefused("the line is longer than its command needs");
    const std::string &command = received->command;
    if (IsResend(line))
        return Accepted(); // the caller stores nothing: the line is in the relay already
    if (interrupted)
        return GameClosed("the game was interrupted");
    if (command == Command::DrawAccepted)
        return TakeDrawAcceptance(player, result);
    // A closing line is taken again only when it agrees with the game's end.
    if (command == Command::Abandon) {
        if (result && *result != WinOf(1 - player))
            return GameClosed("the game ended otherwise");
        if (result)
            return TakeClosingAgain(player);
        return Ended(WinOf(1 - player), GameEnding::Resignation);
    }
    if (command == Command::Mate) {
        if (result && *result != WinOf(1 - player))
            return GameClosed("the game ended otherwise");
        if (m_mated != player || !result)
            return LineRefused("the sender is not mated on the board");
        return TakeClosingAgain(player);
    }
    if (result)
        return GameClosed("the game is over");
    if (command == Command::Play)
        return TakeMove(player, received->args.empty() ? std::string() : received->args[0], line);
    if (command == Command::Promotion)
        return TakePromotion(player, line);
    if (command == Command::DrawOffer || command == Command::Panic)
        return TakeSideLine(player, command);
    if (command == Command::TakebackRequest)
        return TakeTakebackRequest(player);
    if (command == Command::TakebackAccepted || command == Command::TakebackDeclined)
        return TakeTakebackAnswer(player, command == Command::TakebackAccepted);
    return LineRefused("unknown command");
}

RelayRuling GameReplay::TakeMove(int player, const std::string &move, std::string_view line) {
    if (m_promotion)
        return LineRefused("the promotion's piece is awaited");
    if (!OnTurn(player))
        return LineRefused("it is not the sender's turn");
    const std::string pair = EncodeSquarePair(move);
    if (pair.empty())
        return LineRefused("not a move");
    const SquarePair squares = DecodeSquarePair(pair);
    if (!m_board->IsLegalMove(squares.from, squares.to))
        return LineRefused("an illegal move");
    m_lastMove[player] = UpperCase(move);
    m_lastPlayLine[player] = line;
    // Moving is the answer to a takeback request: it is no longer open.
    m_takebackAsked.reset();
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
        return LineRefused("not a promotion square and piece");
    if (!m_promotion || m_promotion->player != player || m_promotion->to != choice->square)
        return LineRefused("no pawn of the sender waits for promotion there");
    if (choice->piece == 'p')
        return LineRefused("a pawn cannot promote to a pawn");
    m_board->SetPromotionPiece(choice->piece);
    const PendingPromotion promotion = *m_promotion;
    m_promotion.reset();
    return Perform(player, promotion.from, promotion.to);
}

RelayRuling GameReplay::TakeDrawAcceptance(int player, std::optional<int> result) {
    if (result)
        return *result == 0 ? TakeClosingAgain(player) : GameClosed("the game ended otherwise");
    if (!m_drawOffered[1 - player] && !BoardDrawn())
        return LineRefused("no draw was offered and the board is not drawn");
    if (m_drawOffered[1 - player])
        return Ended(0, GameEnding::Agreement);
    const DrawReason reason = m_board->GameDrawReason() != DrawReason::None
                                  ? m_board->GameDrawReason()
                                  : m_board->ClaimableDraw();
    return Ended(0, reason == DrawReason::FiftyMoves         ? GameEnding::FiftyMoves
                    : reason == DrawReason::SeventyFiveMoves ? GameEnding::SeventyFiveMoves
                    : reason == DrawReason::DeadPosition     ? GameEnding::DeadPosition
                    : m_stalemate                            ? GameEnding::Stalemate
                                                             : GameEnding::Repetition);
}

RelayRuling GameReplay::TakeClosingAgain(int player) {
    // Each window says the end once (the mated side's MATE, its own acceptance); more of the
    // same would only fill the relay.
    if (m_closedAgain[player])
        return GameClosed("the game is over and the sender said so already");
    m_closedAgain[player] = true;
    return Accepted();
}

RelayRuling GameReplay::TakeSideLine(int player, const std::string &command) {
    if (m_sideLines[player] >= SideLineBudget)
        return LineRefused("the sender has used up its lines that do not move");
    if (command == RelayLine::Command::Panic) {
        if (m_panics[player] >= PanicsPerOpponentMove)
            return LineRefused("PANIC was sent already for the awaited move");
        ++m_panics[player];
    } else {
        if (m_drawOffered[player])
            return LineRefused("the sender's draw offer is still open");
        if (!OnTurn(player))
            return LineRefused("a draw is offered only on the sender's turn");
        m_drawOffered[player] = true;
    }
    ++m_sideLines[player];
    return Accepted();
}

RelayRuling GameReplay::TakeName(std::string_view line) {
    // Black's window writes both names as the game starts, before its first move.
    if (m_moves[1] > 0 || m_nameLines.size() >= MaximumNameLines)
        return LineRefused("the names are written once, at the start");
    if (m_sideLines[1] >= SideLineBudget)
        return LineRefused("the sender has used up its lines that do not move");
    m_nameLines.emplace_back(line);
    ++m_sideLines[1];
    return Accepted();
}

RelayRuling GameReplay::Perform(int player, int from, int to) {
    const char piece = m_board->PieceAt(from);
    const bool promotes = (piece == 'P' || piece == 'p') && SquareRank(to) == (player == 0 ? 8 : 1);
    const char promotion =
        promotes
            ? static_cast<char>(std::tolower(static_cast<unsigned char>(m_board->PromotionPiece())))
            : '\0';
    if (!m_board->PerformMove(static_cast<Square>(from), static_cast<Square>(to)))
        return LineRefused("an illegal move");
    m_played.push_back(PlayedMove{player, from, to, promotion, m_nextSerial++});
    ++m_moves[player];
    m_panics[1 - player] = 0;
    RelayRuling ruling = Accepted();
    const DrawReason drawn = m_board->GameDrawReason();
    if (m_mated)
        ruling = Ended(WinOf(player), GameEnding::Mate);
    else if (m_stalemate)
        ruling = Ended(0, GameEnding::Stalemate);
    else if (drawn == DrawReason::DeadPosition)
        ruling = Ended(0, GameEnding::DeadPosition);
    else if (drawn == DrawReason::FivefoldRepetition)
        ruling = Ended(0, GameEnding::Repetition);
    else if (drawn == DrawReason::SeventyFiveMoves)
        ruling = Ended(0, GameEnding::SeventyFiveMoves);
    ruling.mover = player;
    ruling.from = from;
    ruling.to = to;
    ruling.promotion = promotion;
    return ruling;
}

RelayRuling GameReplay::Ended(int result, GameEnding ending) {
    // A game a side never moved in was never begun: it counts for nobody.
    if (!BothMoved()) {
        result = AbortedResult;
        ending = GameEnding::Abort;
    }
    m_result = result;
    RelayRuling ruling = Accepted();
    ruling.result = result;
    ruling.ending = ending;
    return ruling;
}

RelayRuling GameReplay::TakeTakebackRequest(int player) {
    if (!m_understandsTakeback[1 - player])
        return LineRefused("the opponent's program does not take back moves");
    if (m_promotion)
        return LineRefused("the promotion's piece is awaited");
    if (m_played.empty() || m_played.back().player != player)
        return LineRefused("the sender's last move was answered already");
    // A side's first move starts its clock's first-move rule: it is not taken back.
    if (m_moves[player] < 2)
        return LineRefused("a side's first move is not taken back");
    if (m_takebackAsked)
        return LineRefused("a takeback is asked already");
    if (m_takebackSerial[player] == m_played.back().serial)
        return LineRefused("a takeback was asked already for this move");
    if (m_sideLines[player] >= SideLineBudget)
        return LineRefused("the sender has used up its lines that do not move");
    ++m_sideLines[player];
    m_takebackSerial[player] = m_played.back().serial;
    m_takebackAsked = player;
    return Accepted();
}

RelayRuling GameReplay::TakeTakebackAnswer(int player, bool accepted) {
    if (m_takebackAsked != 1 - player)
        return LineRefused("no takeback was asked of the sender");
    m_takebackAsked.reset();
    RelayRuling ruling = Accepted();
    if (!accepted)
        return ruling;
    const int mover = 1 - player;
    m_played.pop_back();
    --m_moves[mover];
    // The move taken back is no longer one a resend may carry.
    m_lastMove[mover].clear();
    m_lastPlayLine[mover].clear();
    ReplayPlayedMoves();
    ruling.takenBack = mover;
    return ruling;
}

bool GameReplay::CannotMate(int player) const {
    return ::CannotMate(m_board->Position(), player == 0);
}

bool GameReplay::BoardDrawn() const {
    // What a player may claim (a third repetition, fifty moves) counts too: on line the
    // claim is the acceptance line itself.
    return m_stalemate || m_board->GameDrawReason() != DrawReason::None ||
           m_board->ClaimableDraw() != DrawReason::None;
}

bool GameReplay::OnTurn(int player) const {
    return !m_promotion && (player == 0) == m_board->WhiteToMove();
}

bool GameReplay::IsResend(std::string_view line) const {
    // A window asked by PANIC writes its last PLAY line again, and a black window opened
    // again writes the names again: both are stored already.
    const auto received = RelayLine::Parse(line);
    if (!received)
        return std::any_of(m_nameLines.begin(), m_nameLines.end(), [line](const std::string &name) {
            return RelayLine::SameLine(name, line);
        });
    return received->sender <= 1 && received->command == RelayLine::Command::Play &&
           line == m_lastPlayLine[received->sender];
}

bool GameReplay::IsLastMoveOf(int player, std::string_view move) const {
    return player >= 0 && player <= 1 && !m_lastMove[player].empty() &&
           m_lastMove[player] == UpperCase(move);
}

int GameReplay::Awaited() const {
    if (m_promotion)
        return m_promotion->player;
    return m_board->WhiteToMove() ? 0 : 1;
}
