// window-bench: how soon a real game window says the opponent's move.
//
// A real xadrez-server holds one game; a real ktchess plays black in it on an X server of
// its own (Xvfb), with the silent sound output and a speech log, exactly as a player's
// window does (its relay reads are waiting reads). The tool plays white: it writes each
// white move to the relay (/includes/env.asp) as white's window would, and measures from the
// server's reply to that write (the line is stored) to the first clip of the move's
// announcement in black's speech log, on the wall clock (the log's "clock" line gives it).
// Black's replies are typed into the window with xdotool. Before each white move the window
// has been quiet for a while, so its waiting read is held and no earlier speech is queued.
//
// usage: window-bench [--moves N] (white moves, 1 to 50, default 50)

#include "gamedatabase.h"
#include "gamewindowprocess.h"
#include "pages.h"
#include "rawhttp.h"
#include "relayline.h"
#include "relayname.h"
#include "requestbodies.h"
#include "serverprocess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

/// A game of 50 moves a side, legal, without a repetition, a promotion or an ending, so
/// that both the server's board and the window's take every move.
constexpr const char *GameMoves[] = {
    "e2e4", "c7c5", "g1f3", "d7d6", "c2c3", "g8f6", "e4e5", "d6e5", "f3e5", "b8d7", "e5d7", "c8d7",
    "a2a4", "h7h5", "b1a3", "a7a6", "d2d4", "d7c6", "d4c5", "d8d1", "e1d1", "f6e4", "d1e1", "e4c5",
    "c1e3", "c5a4", "a3c4", "b7b5", "c4e5", "c6b7", "c3c4", "e7e6", "c4b5", "f8b4", "e3d2", "b4d2",
    "e1d2", "a4c5", "d2e3", "e8e7", "b2b4", "c5e4", "f1d3", "e4c3", "b5a6", "c3d5", "e3f3", "b7a6",
    "d3a6", "d5b4", "a6b7", "a8a1", "h1a1", "h8d8", "a1a4", "e7f6", "a4b4", "f6e5", "b4b5", "e5f6",
    "b5h5", "d8d3", "f3e2", "d3b3", "b7a6", "g7g6", "h5a5", "b3b2", "e2e3", "b2f2", "e3f2", "f6e7",
    "a6c4", "f7f5", "a5f5", "g6f5", "f2g3", "e6e5", "g3h4", "e7f6", "c4e2", "e5e4", "h2h3", "f6e6",
    "h4g5", "e6e5", "h3h4", "e5d4", "g5f4", "d4c3", "f4e3", "c3c2", "g2g4", "f5f4", "e3f4", "e4e3",
    "f4e3", "c2c3", "h4h5", "c3b4"};
constexpr const char *Help =
    "usage: window-bench [--moves N]\n"
    "Plays white against a real ktchess (black, on Xvfb) through a real xadrez-server, and\n"
    "times each white move from the server's reply to its relay write (the line stored) to\n"
    "the first clip of its announcement in black's speech log. N white moves, 1 to 50\n"
    "(default 50); black's replies are typed with xdotool, about 6 s a move in all.\n"
    "Needs Xvfb and xdotool; build the release preset's window-bench target.\n";
constexpr int MaxWhiteMoves = static_cast<int>(std::size(GameMoves)) / 2;

/// How long the window's speech log must stay unchanged before it counts as quiet: longer
/// than the gap between two clips of one announcement.
constexpr int QuietMs = 1500;

/// The window's speech log, read as the tool needs it.
class SpeechLogReader {
public:
    explicit SpeechLogReader(QString path) : m_path(std::move(path)) {}

    /// The log's size in bytes now.
    qint64 Size() const { return QFileInfo(m_path).size(); }

    /// The wall-clock time (ms since 1970) at which the program's clock read zero, from the
    /// log's "clock" line; none before that line is written.
    std::optional<qint64> ProgramStart() const {
        for (const QString &line : LinesFrom(0))
            if (line.section(' ', 1, 1) == "clock")
                return line.section(' ', 2).toLongLong() - line.section(' ', 0, 0).toLongLong();
        return std::nullopt;
    }

    /// The program time of the first clip begun in the log after `offset` bytes.
    std::optional<qint64> FirstClipAfter(qint64 offset) const {
        for (const QString &line : LinesFrom(offset)) {
            const QString kind = line.section(' ', 1, 1);
            if (kind == "play" || kind == "now")
                return line.section(' ', 0, 0).toLongLong();
        }
        return std::nullopt;
    }

    /// Waits until the log has not grown for QuietMs.
    void WaitForQuiet() const {
        qint64 size = Size();
        qint64 since = QDateTime::currentMSecsSinceEpoch();
        WaitUntil(
            [&] {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                if (Size() != size) {
                    size = Size();
                    since = now;
                }
                return now - since >= QuietMs;
            },
            60000);
    }

private:
    QStringList LinesFrom(qint64 offset) const {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QString m_path;
};

/// The relay's PLAY lines so far, as the server keeps them.
int PlayLines(const RawHttp &http, const std::string &relayFile) {
    const RawReply reply = http.Post(ServerPage::RelayRead, RequestBody::RelayRead(relayFile, 0));
    if (!reply.ok || reply.status != 200)
        return -1;
    int count = 0;
    for (const std::string &line : RelayLine::SplitRelayReply(reply.body))
        if (QString::fromStdString(line).section('-', 1, 1) == "PLAY")
            ++count;
    return count;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Fail(const std::string &why) {
    std::fprintf(stderr, "window-bench: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    int whiteMoves = MaxWhiteMoves;
    const QStringList arguments = application.arguments();
    if (arguments.size() == 2 && arguments[1] == "--help") {
        std::printf("%s", Help);
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == "--moves")
        whiteMoves = arguments[2].toInt();
    if (arguments.size() != 1 && (arguments.size() != 3 || arguments[1] != "--moves" ||
                                  whiteMoves < 1 || whiteMoves > MaxWhiteMoves)) {
        std::fprintf(stderr, "%s", Help);
        return 2;
    }

    ServerProcess server;
    int white = 0;
    int black = 0;
    int game = 0;
    {
        GameDatabase database;
        // The players never log in, so their password hash is a placeholder.
        if (!database.Open(server.DatabasePath()) ||
            database.AddUser("ana", "Ana Maria", "-", &white) != GameDatabase::Outcome::Done ||
            database.AddUser("joao", "João", "-", &black) != GameDatabase::Outcome::Done ||
            database.CreateStartedGame(white, black, &game) != GameDatabase::Outcome::Done)
            return Fail("the game could not be written to the database");
    }
    if (!server.Start())
        return Fail(server.ErrorText());
    const RawHttp http(server.Port());
    const std::string relayFile =
        RequestBody::RelayFilePath(RelayFolder, RelayFileName(std::to_string(game)));

    // Black's window, started as the game centre starts it.
    const QString url = QString::fromStdString(server.Url());
    GameWindowProcess window({"1", QString::number(game), QString::number(black),
                              QString::number(white), "Ana Maria", "João"},
                             url, url, 0);
    if (!window.Problem().isEmpty())
        return Fail(window.Problem().toStdString());
    if (!window.WaitToHear("inicio.wav vocepretas.wav"))
        return Fail("the window did not start the game");
    window.Press({"F2"});
    if (!window.WaitToHear("textoon.wav dgtjogo.wav"))
        return Fail("the window's text-move entry did not come on");
    const SpeechLogReader log(window.SpeechLogPath());
    const std::optional<qint64> programStart = log.ProgramStart();
    if (!programStart)
        return Fail("the speech log has no clock line");

    std::vector<double> fromStored;
    std::vector<double> fromRequest;
    for (int i = 0; i < whiteMoves; ++i) {
        log.WaitForQuiet();
        const qint64 before = log.Size();
        const QString move = QString::fromLatin1(GameMoves[2 * i]).toUpper();
        const double sent = NowMs();
        const RawReply reply =
            http.Post(ServerPage::RelayWrite,
                      RequestBody::RelayWrite(
                          relayFile, RelayLine::Play(0, move.toStdString(), 1000LL * (i + 1))));
        const double stored = NowMs();
        if (!reply.ok || reply.body != "OK")
            return Fail("the server refused " + move.toStdString() + ": " + reply.body);
        std::optional<qint64> heard;
        if (!WaitUntil([&] { return (heard = log.FirstClipAfter(before)).has_value(); }, 20000))
            return Fail("the window said nothing after " + move.toStdString());
        const double heardAt = static_cast<double>(*programStart + *heard);
        fromStored.push_back(heardAt - stored);
        fromRequest.push_back(heardAt - sent);
        std::printf("%2d. %-4s %7.1f ms\n", i + 1, qPrintable(move), heardAt - stored);
        std::fflush(stdout);

        // Black answers once its announcement is over, typed as a player types it.
        log.WaitForQuiet();
        window.Type(GameMoves[2 * i + 1]);
        if (!WaitUntil([&] { return PlayLines(http, relayFile) >= 2 * (i + 1); }, 20000))
            return Fail(std::string("black's move ") + GameMoves[2 * i + 1] +
                        " did not reach the relay");
    }

    std::printf("%zu moves, from the stored line (the write's reply) to the window's first "
                "clip: p50 %.0f ms, p99 %.0f ms, min %.0f ms, max %.0f ms\n",
                fromStored.size(), Percentile(fromStored, 0.5), Percentile(fromStored, 0.99),
                Percentile(fromStored, 0), Percentile(fromStored, 1));
    std::printf("from the write's request: p50 %.0f ms, p99 %.0f ms\n",
                Percentile(fromRequest, 0.5), Percentile(fromRequest, 0.99));
    std::printf("times are whole milliseconds on the wall clock: each figure may be 2 ms off\n");
    // The machine's load says how far the figures are the window's own.
    QFile load("/proc/loadavg");
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average    %s", load.readLine().constData());
    return 0;
}
