#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

/// One line of an engine's analysis: its score for the side to move and its moves.
struct AnalysedLine {
    int centipawns = 0;
    std::optional<int> mateIn; ///< moves to mate; negative when the side to move is mated
    std::vector<std::string> moves;

    /// The score as one number: a mate counts more than any material, the sooner the more.
    int Value() const;
};

/// A UCI engine spoken to synchronously, one question at a time, with searches bounded by
/// nodes so that its answers do not depend on the machine's load. It runs with one thread
/// and a small hash, as a guest on a shared machine.
class UciSession {
public:
    /// Starts the program with its arguments; Usable() says whether it introduced itself.
    explicit UciSession(const QString &program, const QStringList &arguments = {});
    ~UciSession();
    UciSession(const UciSession &) = delete;
    UciSession &operator=(const UciSession &) = delete;

    bool Usable() const { return m_usable; }
    /// Plays at about this rating from the next search; 0 is full strength.
    void SetElo(int elo);
    /// Forgets what earlier searches learnt (the hash), so that each game starts alike.
    void NewGame();
    /// The best `lines` lines in the position reached by `moves` from `fen`, best first;
    /// empty when the side to move has no move or the engine failed.
    std::vector<AnalysedLine> Analyse(const std::string &fen, const std::vector<std::string> &moves,
                                      int nodes, int lines);
    /// The move the engine plays there (coordinate form), or empty.
    std::string Play(const std::string &fen, const std::vector<std::string> &moves, int nodes);

private:
    void Write(const std::string &line);
    /// Reads one line; empty with m_usable false when the engine died or hung.
    std::string ReadLine();
    bool WaitFor(const std::string &word);
    /// Runs "go nodes" and returns the "bestmove" line, filling `found` from the info lines.
    std::string Search(const std::string &fen, const std::vector<std::string> &moves, int nodes,
                       int lines, std::vector<AnalysedLine> *found);

    QProcess m_process;
    bool m_usable = false;
    int m_multiPv = 1;
};
