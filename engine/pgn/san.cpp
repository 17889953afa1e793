/*
 * Converts between moves on a TChessBrd and their written forms: Standard Algebraic Notation and
 * the four- or five-character coordinate form. Squares are numbered 1 to 64 with files and ranks
 * counted from 1, which the letter and digit helpers map to 'a'-'h' and '1'-'8'. Both SAN
 * directions lean on OriginsOf, which asks the board for every legal origin of a piece letter.
 * Disambiguation when writing and ambiguity checks when reading therefore follow the board's own
 * legality rules.
 */
#include "san.h"

#include <cctype>
#include <vector>

namespace {

char UpperOf(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Files run 1 to 8, so file 1 gives 'a'.
char FileLetter(int sq) {
    return static_cast<char>('a' + SquareFile(sq) - 1);
}

char RankDigit(int sq) {
    return static_cast<char>('0' + SquareRank(sq));
}

std::string SquareText(int sq) {
    return {FileLetter(sq), RankDigit(sq)};
}

// Castling is recognised from the king's move alone: from e1 or e8, two files sideways.
bool IsCastling(const TChessBrd &board, const BoardMove &move) {
    const char piece = UpperOf(board.PieceAt(move.from));
    return piece == 'K' && (move.from == E1 || move.from == E8) &&
           std::abs(SquareFile(move.to) - SquareFile(move.from)) == 2;
}

// Board letters are upper case for White and lower case for Black, so a white pawn promotes on
// rank 8 and a black one on rank 1.
bool ReachesLastRank(const TChessBrd &board, Square from, Square to) {
    const char piece = board.PieceAt(from);
    return (piece == 'P' && SquareRank(to) == 8) || (piece == 'p' && SquareRank(to) == 1);
}

/// Every legal move of the side to move that brings a piece of this letter to `to`.
std::vector<Square> OriginsOf(const TChessBrd &board, char piece, Square to) {
    std::vector<Square> origins;
    for (int sq = 1; sq <= 64; ++sq)
        if (board.PieceAt(sq) == piece && board.IsLegalMove(sq, to))
            origins.push_back(static_cast<Square>(sq));
    return origins;
}

std::optional<BoardMove> Refuse(std::string *error, const std::string &message) {
    if (error)
        *error = message;
    return std::nullopt;
}

/// Drops the marks that may follow a move: check, mate and annotation glyphs.
std::string_view WithoutMarks(std::string_view text) {
    // Strips from the end only: "Qh5+!?" becomes "Qh5", while a mark inside the text stays and
    // fails the parse later.
    while (!text.empty() && std::string_view("+#!?").find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string FormatSan(const TChessBrd &board, const BoardMove &move) {
    // The g-file is file 7, so e1g1 writes "O-O" and e1c1 writes "O-O-O".
    if (IsCastling(board, move))
        return SquareFile(move.to) == 7 ? "O-O" : "O-O-O";
    const char piece = board.PieceAt(move.from);
    const char kind = UpperOf(piece);
    // A pawn that changes file captures even onto an empty square, which covers en passant.
    const bool capture = board.PieceAt(move.to) != ' ' ||
                         (kind == 'P' && SquareFile(move.to) != SquareFile(move.from));
    std::string san;
    if (kind == 'P') {
        if (capture)
            san += FileLetter(move.from);
    } else {
        san += kind;
        // Rivals are other pieces of the same letter that can also reach the target. The file is
        // added when no rival shares the mover's file or one shares its rank, and the rank is
        // added when one shares its file. Rooks a1 and h1 to d1 give "Rad1"; rooks a1 and a5 to a3
        // give "R1a3"; queens a1, c1 and a3 to b2 give "Qa1b2".
        bool sameFile = false, sameRank = false, others = false;
        for (Square other : OriginsOf(board, piece, move.to)) {
            if (other == move.from)
                continue;
            others = true;
            sameFile = sameFile || SquareFile(other) == SquareFile(move.from);
            sameRank = sameRank || SquareRank(other) == SquareRank(move.from);
        }
        if (others && (!sameFile || sameRank))
            san += FileLetter(move.from);
        if (others && sameFile)
            san += RankDigit(move.from);
    }
    if (capture)
        san += 'x';
    san += SquareText(move.to);
    // An unset promotion is written as a queen, the same default ParseSan uses when reading.
    if (kind == 'P' && ReachesLastRank(board, move.from, move.to))
        san += std::string("=") + UpperOf(move.promotion ? move.promotion : 'q');
    return san;
}

std::string CheckMark(const TChessBrd &board) {
    const bool inCheck = board.WhiteToMove() ? board.WhiteInCheckAfter(None, None)
                                             : board.BlackInCheckAfter(None, None);
    if (!inCheck)
        return "";
    // In check with no move left is mate.
    return board.SideToMoveHasMove() ? "+" : "#";
}

std::optional<BoardMove> ParseSan(const TChessBrd &board, std::string_view text,
                                  std::string *error) {
    const std::string written(text);
    const std::string_view san = WithoutMarks(text);
    const bool white = board.WhiteToMove();
    // Error texts quote the move as written, marks included.
    auto illegal = [&] { return Refuse(error, "lance ilegal \"" + written + "\""); };

    if (san == "O-O" || san == "0-0" || san == "O-O-O" || san == "0-0-0") {
        // "O-O" and "0-0" have three characters, so size 3 picks the g-file and the longer forms
        // the c-file.
        const BoardMove move{white ? E1 : E8,
                             san.size() == 3 ? (white ? G1 : G8) : (white ? C1 : C8), 0};
        // A piece other than a king on e1 or e8 cannot castle, even when it has a legal move to
        // the target square.
        if (UpperOf(board.PieceAt(move.from)) != 'K' || !board.IsLegalMove(move.from, move.to))
            return illegal();
        return move;
    }

    std::string_view rest = san;
    char kind = 'P';
    // Only upper-case letters name pieces, so a leading 'b' stays a pawn's file rather than a
    // bishop.
    if (!rest.empty() && std::string_view("NBRQK").find(rest.front()) != std::string_view::npos) {
        kind = rest.front();
        rest.remove_prefix(1);
    }
    char promotion = 0;
    // A trailing piece letter in either case, with or without '=', is a promotion: "e8=Q", "e8Q"
    // and "e8q" all give 'q'.
    if (!rest.empty() && std::string_view("NBRQnbrq").find(rest.back()) != std::string_view::npos) {
        promotion = static_cast<char>(std::tolower(static_cast<unsigned char>(rest.back())));
        rest.remove_suffix(1);
        if (!rest.empty() && rest.back() == '=')
            rest.remove_suffix(1);
    }
    // What is left: optional origin file and rank, an optional capture mark, the target.
    if (rest.size() < 2)
        return Refuse(error, "lance não reconhecido \"" + written + "\"");
    // The last two characters are the target; a pair off the board is refused with the None check
    // below.
    const Square to = SquareAt(rest[rest.size() - 2] - 'a' + 1, rest.back() - '0');
    rest.remove_suffix(2);
    if (!rest.empty() && (rest.back() == 'x' || rest.back() == ':'))
        rest.remove_suffix(1);
    // Next come an optional origin file and rank: "Nbd7" leaves "b", so only knights on the b-file
    // count.
    int fromFile = 0, fromRank = 0;
    if (!rest.empty() && rest.front() >= 'a' && rest.front() <= 'h') {
        fromFile = rest.front() - 'a' + 1;
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.front() >= '1' && rest.front() <= '8') {
        fromRank = rest.front() - '0';
        rest.remove_prefix(1);
    }
    // Leftover characters, or a promotion on a piece move, mean the text is not SAN.
    if (to == None || !rest.empty() || (promotion && kind != 'P'))
        return Refuse(error, "lance não reconhecido \"" + written + "\"");

    // Black's pieces are the lower-case letters on the board.
    const char piece = white ? kind : static_cast<char>(std::tolower(kind));
    std::vector<Square> origins;
    for (Square from : OriginsOf(board, piece, to))
        if ((!fromFile || SquareFile(from) == fromFile) &&
            (!fromRank || SquareRank(from) == fromRank))
            origins.push_back(from);
    if (origins.empty())
        return illegal();
    // Two candidates left after the hints cannot be told apart, as with "Nd7" and knights on b8
    // and f6.
    if (origins.size() > 1)
        return Refuse(error, "lance ambíguo \"" + written + "\"");
    const bool promotes = ReachesLastRank(board, origins.front(), to);
    if (promotion && !promotes)
        return illegal();
    // A promoting move written without a piece becomes a queen, and on any other move the
    // promotion stays 0.
    return BoardMove{origins.front(), to, promotes ? (promotion ? promotion : 'q') : '\0'};
}

std::optional<BoardMove> ParseCoordinateMove(std::string_view text) {
    // Accepts four characters, or five ending in a lower-case q, r, b or n; whether a promotion
    // fits the move is not checked here.
    if (text.size() != 4 &&
        !(text.size() == 5 && std::string_view("qrbn").find(text[4]) != std::string_view::npos))
        return std::nullopt;
    const auto square = [&text](std::size_t at) {
        const bool onBoard =
            text[at] >= 'a' && text[at] <= 'h' && text[at + 1] >= '1' && text[at + 1] <= '8';
        return onBoard ? SquareAt(text[at] - 'a' + 1, text[at + 1] - '0') : None;
    };
    const BoardMove move{square(0), square(2), text.size() == 5 ? text[4] : '\0'};
    if (move.from == None || move.to == None)
        return std::nullopt;
    return move;
}

std::string FormatCoordinateMove(const BoardMove &move) {
    std::string text;
    for (const Square sq : {move.from, move.to}) {
        text += static_cast<char>('a' + SquareFile(sq) - 1);
        text += static_cast<char>('0' + SquareRank(sq));
    }
    if (move.promotion)
        text += move.promotion;
    return text;
}

bool PlayBoardMove(TChessBrd &board, const BoardMove &move) {
    // The promotion piece is set before PerformMove so that a pawn reaching the last rank becomes
    // that piece.
    if (move.promotion)
        board.SetPromotionPiece(move.promotion);
    return board.PerformMove(move.from, move.to);
}
