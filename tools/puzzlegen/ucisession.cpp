/*
 * Drives a UCI engine over a QProcess. The constructor runs the uci/isready handshake, Write and
 * ReadLine carry single lines, and Search collects info lines until bestmove. A failed start or a
 * read timeout clears m_usable. From then on, writes do nothing, reads return empty and every wait
 * ends, so callers check Usable() afterwards.
 */
#include "ucisession.h"

#include "uciparse.h"

#include <sstream>

namespace {

/// Long enough for a search of a few million nodes on a loaded machine at the lowest
/// priority.
constexpr int ReadTimeoutMs = 600000;

} // namespace

// Nearer mates lie further out on the scale: mate in 3 is 99997, mated in 3 (mateIn -3) is -99997,
// and mateIn 0 is -100000.
int AnalysedLine::Value() const {
    if (!mateIn)
        return centipawns;
    return *mateIn > 0 ? 100000 - *mateIn : -100000 - *mateIn;
}

UciSession::UciSession(const QString &program, const QStringList &arguments) {
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000))
        return;
    m_usable = true;
    Write("uci");
    if (!WaitFor("uciok"))
        return;
    // One thread keeps a node-limited search repeatable from the same hash.
    Write("setoption name Threads value 1");
    Write("setoption name Hash value 16");
    Write("isready");
    WaitFor("readyok");
}

UciSession::~UciSession() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    Write("quit");
    if (!m_process.waitForFinished(2000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

void UciSession::SetElo(int elo) {
    Write(elo > 0 ? "setoption name UCI_LimitStrength value true"
                  : "setoption name UCI_LimitStrength value false");
    if (elo > 0)
        Write("setoption name UCI_Elo value " + std::to_string(elo));
}

void UciSession::NewGame() {
    // ucinewgame clears the hash, and isready holds the next command until that is done.
    Write("ucinewgame");
    Write("isready");
    WaitFor("readyok");
}

void UciSession::Write(const std::string &line) {
    if (!m_usable)
        return;
    m_process.write((line + "\n").c_str());
    m_process.waitForBytesWritten(5000);
}

std::string UciSession::ReadLine() {
    while (m_usable && !m_process.canReadLine()) {
        // A wait longer than ReadTimeoutMs marks the session unusable for good.
        if (!m_process.waitForReadyRead(ReadTimeoutMs))
            m_usable = false;
    }
    if (!m_usable)
        return {};
    return m_process.readLine().trimmed().toStdString();
}

bool UciSession::WaitFor(const std::string &word) {
    // This is a prefix match; every line read before the match is dropped.
    while (m_usable)
        if (ReadLine().rfind(word, 0) == 0)
            return true;
    return false;
}

std::string UciSession::Search(const std::string &fen, const std::vector<std::string> &moves,
                               int nodes, int lines, std::vector<AnalysedLine> *found) {
    // MultiPV is sent only when it changes; m_multiPv keeps the last value sent.
    if (lines != m_multiPv) {
        Write("setoption name MultiPV value " + std::to_string(lines));
        m_multiPv = lines;
    }
    std::string position = "position fen " + fen;
    if (!moves.empty())
        position += " moves";
    for (const std::string &move : moves)
        position += " " + move;
    Write(position);
    Write("go nodes " + std::to_string(nodes));
    std::vector<AnalysedLine> byIndex(static_cast<std::size_t>(lines));
    while (m_usable) {
        const std::string line = ReadLine();
        if (line.rfind("bestmove", 0) == 0) {
            // An index that never got a pv line is left out, so the result may be shorter than
            // `lines`, or empty.
            if (found)
                for (AnalysedLine &analysed : byIndex)
                    if (!analysed.moves.empty())
                        found->push_back(std::move(analysed));
            return line;
        }
        // Only info lines with a pv and an exact score are kept. A later line overwrites an
        // earlier one with the same multipv index, so the last finished iteration stays.
        if (line.rfind("info ", 0) != 0 || line.find(" pv ") == std::string::npos ||
            line.find("bound") != std::string::npos)
            continue;
        std::istringstream words(line);
        AnalysedLine analysed;
        int index = 1;
        for (std::string word; words >> word;) {
            if (word == "multipv")
                words >> index;
            else if (word == "score") {
                std::string kind;
                int value = 0;
                words >> kind >> value;
                if (kind == "mate")
                    analysed.mateIn = value;
                else
                    analysed.centipawns = value;
            } else if (word == "pv") {
                for (std::string move; words >> move;)
                    analysed.moves.push_back(move);
            }
        }
        if (index >= 1 && index <= lines)
            byIndex[static_cast<std::size_t>(index - 1)] = std::move(analysed);
    }
    // The session failed during the search: the reply is empty and `found` is left unchanged.
    return {};
}

std::vector<AnalysedLine> UciSession::Analyse(const std::string &fen,
                                              const std::vector<std::string> &moves, int nodes,
                                              int lines) {
    std::vector<AnalysedLine> found;
    Search(fen, moves, nodes, lines, &found);
    return found;
}

std::string UciSession::Play(const std::string &fen, const std::vector<std::string> &moves,
                             int nodes) {
    // A missing or unparsable best move gives an empty string.
    return ParseBestMove(Search(fen, moves, nodes, 1, nullptr)).value_or("");
}
