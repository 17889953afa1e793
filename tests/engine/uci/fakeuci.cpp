// A scripted stand-in for a UCI engine, for the client's tests. The first argument picks its
// behaviour; a second one names a file where it writes every line it is sent.
//   good     introduces itself with UCI_LimitStrength and UCI_Elo, answers "go" with two
//            info lines and "bestmove e2e4"
//   skill    the same, but offers only "Skill Level"
//   mute     never says "uciok"
//   diesatgo exits when told "go"
//   slow     answers "go" only when told "stop"
//   deaf     never answers "go", not even after "stop"
//   garbage  answers "go" with "bestmove xyz"
//   illegal  answers "go" with "bestmove e2e5"
//   script   the second argument names a file of lines "FEN|score cp 30 pv e2e4 e7e5", the
//            FEN's first four fields only; "go" in a position of the file (the FEN given,
//            after the moves that follow it) answers with that info line and the line's first
//            move, in any other with "bestmove (none)"
#include "fen.h"
#include "san.h"

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

/// The first four fields of a FEN: placement, side to move, castling and en passant.
std::string PositionFields(const std::string &fen) {
    std::istringstream in(fen);
    std::string field, fields;
    for (int i = 0; i < 4 && in >> field; ++i)
        fields += (i ? " " : "") + field;
    return fields;
}

/// The position a "position fen ... [moves ...]" command sets, as its FEN's first four
/// fields: the moves are played from the FEN given. Empty when the FEN or a move is refused.
std::string PositionOfCommand(const std::string &command) {
    const std::string text = command.substr(std::string("position fen ").size());
    const auto movesAt = text.find(" moves");
    const std::optional<BoardState> start = ParseFen(text.substr(0, movesAt), nullptr);
    if (!start)
        return {};
    auto board = std::make_unique<TChessBrd>(TChessBrd::Engine::Without);
    board->SetState(*start);
    std::istringstream moves(movesAt == std::string::npos ? "" : text.substr(movesAt + 6));
    std::string move;
    while (moves >> move) {
        const std::optional<BoardMove> played = ParseCoordinateMove(move);
        if (!played || !PlayBoardMove(*board, *played))
            return {};
    }
    return PositionFields(FormatFen(board->State()));
}

std::map<std::string, std::string> ReadScript(const char *path) {
    std::map<std::string, std::string> script;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto bar = line.find('|');
        if (bar != std::string::npos)
            script[PositionFields(line.substr(0, bar))] = line.substr(bar + 1);
    }
    return script;
}

/// The first move after "pv" in an info line's tail.
std::string FirstPvMove(const std::string &info) {
    std::istringstream in(info);
    std::string word;
    while (in >> word)
        if (word == "pv" && in >> word)
            return word;
    return "(none)";
}

} // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "good";
    std::ofstream log;
    std::map<std::string, std::string> script;
    if (mode == "script" && argc > 2)
        script = ReadScript(argv[2]);
    else if (argc > 2)
        log.open(argv[2]);
    std::string position;
    std::string line;
    bool thinking = false;
    while (std::getline(std::cin, line)) {
        if (log.is_open())
            log << line << std::endl;
        if (line == "uci") {
            if (mode == "mute")
                continue;
            std::cout << "id name Fake\n";
            if (mode == "skill") {
                std::cout << "option name Skill Level type spin default 20 min 0 max 20\n";
            } else {
                std::cout << "option name UCI_LimitStrength type check default false\n";
                std::cout << "option name UCI_Elo type spin default 1350 min 1350 max 2850\n";
            }
            std::cout << "uciok" << std::endl;
        } else if (line == "isready") {
            std::cout << "readyok" << std::endl;
        } else if (line.rfind("position fen ", 0) == 0) {
            position = PositionOfCommand(line);
        } else if (line.rfind("go", 0) == 0 && mode == "script") {
            const auto found = script.find(position);
            if (found != script.end())
                std::cout << "info depth 12 " << found->second << "\n";
            std::cout << "bestmove "
                      << (found != script.end() ? FirstPvMove(found->second) : "(none)")
                      << std::endl;
        } else if (line.rfind("go", 0) == 0) {
            if (mode == "diesatgo")
                return 0;
            if (mode == "slow" || mode == "deaf") {
                thinking = true;
                continue;
            }
            std::cout << "info depth 1 score cp 12 pv d2d4\n";
            std::cout << "info depth 2 score cp 31 nodes 40 pv e2e4 e7e5\n";
            if (mode == "garbage")
                std::cout << "bestmove xyz" << std::endl;
            else if (mode == "illegal")
                std::cout << "bestmove e2e5" << std::endl;
            else
                std::cout << "bestmove e2e4 ponder e7e5" << std::endl;
        } else if (line == "stop" && thinking && mode == "slow") {
            thinking = false;
            std::cout << "bestmove g1f3" << std::endl;
        } else if (line == "quit") {
            return 0;
        }
    }
    return 0;
}
