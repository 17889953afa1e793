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
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "good";
    std::ofstream log;
    if (argc > 2)
        log.open(argv[2]);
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
