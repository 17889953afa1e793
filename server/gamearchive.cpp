/*
 * Reads finished games from the database for the archive pages and writes them out as PGN. Every
 * archive query shares one column list and one finished-game rule, and ArchivedFromRow reads each
 * row in that column order. A game's movetext is the stored one when present. Otherwise it is
 * rebuilt from the game's stamped relay lines, first from the judged PLAY and PROMOTION lines and
 * then by replaying the lines on a GameReplay board. Movetexts written this way are saved back by
 * Keep in one transaction, so later downloads reuse them.
 */
#include "gamearchive.h"

#include "gamereplay.h"
#include "pgnwriter.h"
#include "relayline.h"
#include "squarealphabet.h"

#include <array>
#include <cmath>
#include <ctime>

namespace {

/// The columns every archive query reads.
constexpr const char *ArchiveColumns =
    "SELECT g.number, g.white, w.name, g.black, b.name, g.clock_base_ms, g.clock_increment_ms,"
    " g.rated, g.result, g.ending, COALESCE((SELECT stored_ms FROM relay_lines WHERE"
    " game = g.number AND position = 0), CAST((julianday(g.created) - 2440587.5) * 86400000 AS"
    " INTEGER)), COALESCE(g.plies, 0), r.white_before, r.white_after, r.white_deviation,"
    " r.black_before, r.black_after, r.black_deviation, g.movetext FROM games AS g"
    " JOIN users AS w ON w.code = g.white JOIN users AS b ON b.code = g.black"
    " LEFT JOIN game_ratings AS r ON r.game = g.number ";
/// A game is finished once accepted and then ended with a result or interrupted.
constexpr const char *FinishedRule =
    " g.stage IN (1, 2) AND (g.result IS NOT NULL OR g.interrupted_by IS NOT NULL) ";
/// The games of player ?1.
constexpr const char *OfPlayer = "(g.white = ?1 OR g.black = ?1)";

/// An archive query: the columns, the finished games that fit `where`, then `rest`.
std::string ArchiveQuery(std::string_view where, std::string_view rest) {
    // FinishedRule is joined with AND after `where`, so `where` must form one term; OfPlayer is
    // parenthesised, so the rule applies to both colours.
    return std::string(ArchiveColumns) + "WHERE " + std::string(where) + " AND" + FinishedRule +
           std::string(rest);
}

// Column indices follow ArchiveColumns. Index 10 is the start in milliseconds, taken from the
// first relay line's stamp or else from the game's creation time; 12 to 17 are the rating columns
// from the left join.
ArchivedGame ArchivedFromRow(const SqliteStatement &row) {
    ArchivedGame game;
    game.number = static_cast<int>(row.Integer(0));
    game.white = static_cast<int>(row.Integer(1));
    game.whiteName = row.Text(2);
    game.black = static_cast<int>(row.Integer(3));
    game.blackName = row.Text(4);
    game.control = TimeControl{row.Integer(5), row.Integer(6)};
    game.rated = row.Integer(7) != 0;
    if (!row.IsNull(8))
        game.result = static_cast<int>(row.Integer(8));
    if (!row.IsNull(9))
        game.ending = EndingOfKey(row.Text(9));
    game.startedMs = row.Integer(10);
    game.plies = static_cast<int>(row.Integer(11));
    // Column 12 is null when the left join found no game_ratings row; in that case neither side
    // gets a RatingChange.
    if (!row.IsNull(12)) {
        game.whiteRating = RatingChange{row.Real(12), row.Real(13), row.Real(14)};
        game.blackRating = RatingChange{row.Real(15), row.Real(16), row.Real(17)};
    }
    if (!row.IsNull(18))
        game.movetext = row.Text(18);
    return game;
}

// 1 means white won, 2 black won and 0 a draw; any other value, or none, gives PGN's unknown
// result.
std::string PgnResult(const ArchivedGame &game) {
    if (game.result == 1)
        return "1-0";
    if (game.result == 2)
        return "0-1";
    if (game.result == 0)
        return "1/2-1/2";
    return "*"; // aborted or interrupted: nobody won
}

std::string_view Termination(const ArchivedGame &game) {
    if (game.ending)
        return PgnTermination(*game.ending);
    // A game finished before endings were kept: its result says whether it was played out.
    return game.result && game.result != AbortedResult ? "normal" : "abandoned";
}

std::string Elo(double rating) {
    // Ratings are rounded to the nearest whole number, halves away from zero: 1499.5 becomes 1500.
    return std::to_string(std::lround(rating));
}

/// The game's result and moves with their clock readings, as PgnGame holds them.
class MovesOfGame {
public:
    explicit MovesOfGame(const ArchivedGame &game) : m_game(game) {
        m_pgn.result = PgnResult(game);
    }

    /// The move a line completed (`promotion` its piece, or 0) with the line's reading.
    void Moved(int mover, int from, int to, char promotion, const StampedLine &stamped) {
        // Both clock fields stay empty until Read fills one of them.
        PgnMove move{BoardMove{static_cast<Square>(from), static_cast<Square>(to), promotion},
                     std::nullopt, std::nullopt};
        Read(mover, move, stamped);
        m_pgn.moves.push_back(move);
    }
    /// A promotion's piece for the last move, which its PROMOTION line completed.
    void Promoted(int mover, char piece, const StampedLine &stamped) {
        // A PROMOTION line with no move before it is ignored.
        if (m_pgn.moves.empty())
            return;
        m_pgn.moves.back().move.promotion = piece;
        // Read runs again with the promotion line's stamp, so the move takes that line's reading.
        Read(mover, m_pgn.moves.back(), stamped);
    }
    /// The last move was taken back by the opponent's consent: the game goes on without it.
    void TakenBack() {
        if (!m_pgn.moves.empty())
            m_pgn.moves.pop_back();
    }
    std::optional<std::string> Movetext() const {
        std::string error;
        return FormatPgnMovetext(m_pgn, &error);
    }

private:
    void Read(int mover, PgnMove &move, const StampedLine &stamped) {
        // A line without a clock reading leaves the move without one.
        if (!stamped.clockMs)
            return;
        // With a time limit, the reading is written as the mover's clock, unchanged.
        if (m_game.control.Limited()) {
            move.clockMs = *stamped.clockMs;
            return;
        }
        // Without a limit, the readings are treated as a running total for each mover, and the
        // move's own time is the difference from that mover's previous reading: readings of 5000
        // and then 12000 give 5000 and 7000 ms. The mover indexes a two-slot array, so it must be
        // 0 or 1.
        long long &used = m_usedBefore[static_cast<std::size_t>(mover)];
        move.millis = *stamped.clockMs - used;
        used = *stamped.clockMs;
    }

    const ArchivedGame &m_game;
    PgnGame m_pgn;
    std::array<long long, 2> m_usedBefore{};
};

/// The movetext read straight from the PLAY and PROMOTION lines, as the referee stores them
/// once judged; nothing when they do not make a legal game.
std::optional<std::string> StoredMovetext(const ArchivedGame &game,
                                          const std::vector<StampedLine> &lines) {
    namespace Command = RelayLine::Command;
    MovesOfGame moves(game);
    for (const StampedLine &stamped : lines) {
        const auto received = RelayLine::Parse(stamped.line);
        // Lines that do not parse, and lines from senders other than the two players (0 and 1),
        // are skipped.
        if (!received || received->sender > 1)
            continue;
        if (received->command == Command::Play) {
            // When a PLAY argument does not encode to a square pair, the whole attempt gives
            // nothing, and ArchiveMovetext falls back to the replay.
            const std::string pair =
                EncodeSquarePair(received->args.empty() ? std::string() : received->args[0]);
            if (pair.empty())
                return std::nullopt;
            const SquarePair squares = DecodeSquarePair(pair);
            moves.Moved(received->sender, squares.from, squares.to, 0, stamped);
        } else if (received->command == Command::Promotion) {
            const auto choice = RelayLine::ParsePromotion(*received);
            if (!choice)
                return std::nullopt;
            moves.Promoted(received->sender, choice->piece, stamped);
        } else if (received->command == Command::TakebackAccepted) {
            moves.TakenBack();
        }
    }
    // The moves are judged only here: when FormatPgnMovetext cannot write them, nothing is
    // returned and its error text is dropped.
    return moves.Movetext();
}

} // namespace

std::string UtcDate(long long ms, const char *format) {
    // Milliseconds are cut down to whole seconds; the buffer holds at most 15 characters and the
    // terminator.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

std::string ArchivePgnTags(const ArchivedGame &game) {
    PgnGame pgn;
    pgn.result = PgnResult(game);
    // The event names the speed class only for a rated game whose control has one; every other
    // game gets the friendly-game event.
    const auto speed = RatingRules::SpeedClassOf(game.control);
    const std::string event =
        game.rated && speed
            ? "Partida " + std::string(RatingRules::Name(*speed)) + " valendo rating"
            : std::string("Partida amistosa");
    pgn.tags = {{"Event", event},
                {"Site", "Zidodi Xadrez"},
                {"Date", UtcDate(game.startedMs, "%Y.%m.%d")},
                {"Round", "-"},
                {"White", game.whiteName},
                {"Black", game.blackName},
                {"TimeControl",
                 game.control.Limited() ? FormatTimeControl(game.control) : std::string("-")},
                {"Termination", std::string(Termination(game))}};
    // The Elo tags appear only when both rating changes were read, and they give the ratings
    // before the game.
    if (game.whiteRating && game.blackRating) {
        pgn.tags.emplace_back("WhiteElo", Elo(game.whiteRating->before));
        pgn.tags.emplace_back("BlackElo", Elo(game.blackRating->before));
    }
    return FormatPgnTags(pgn);
}

std::optional<std::string> ArchiveMovetext(const ArchivedGame &game,
                                           const std::vector<StampedLine> &lines) {
    // The judged lines are tried first; the replay runs only when they give nothing.
    if (auto movetext = StoredMovetext(game, lines))
        return movetext;
    // An older server stored lines without judging them: the moves are those the referee's
    // board takes, from the same lines.
    GameReplay replay;
    MovesOfGame moves(game);
    for (const StampedLine &stamped : lines) {
        // Every line goes through the replay board in order, and only accepted moves and takebacks
        // reach the movetext.
        const RelayRuling ruling = replay.Take(stamped.line);
        if (ruling.accepted && ruling.mover)
            moves.Moved(*ruling.mover, ruling.from, ruling.to, ruling.promotion, stamped);
        if (ruling.accepted && ruling.takenBack)
            moves.TakenBack();
    }
    return moves.Movetext();
}

std::optional<std::vector<ArchivedGame>> GameArchive::Query(const std::string &sql, long long first,
                                                            long long second, long long third) {
    return m_database.WithConnection(
        [&](SqliteConnection &connection) -> std::optional<std::vector<ArchivedGame>> {
            auto query = connection.Prepare(sql.c_str());
            // ?1 is always bound. A `second` of zero leaves ?2 and ?3 unbound, as the
            // one-parameter queries need.
            query.Bind(1, first);
            if (second)
                query.Bind(2, second).Bind(3, third);
            std::vector<ArchivedGame> games;
            while (query.Step())
                games.push_back(ArchivedFromRow(query));
            // A step failure part way through drops the rows read so far and gives nothing.
            if (query.Failed())
                return std::nullopt;
            return games;
        });
}

std::optional<GameArchive::Page> GameArchive::GamesOf(int player, long long page) {
    static const std::string countSql =
        std::string("SELECT COUNT(*) FROM games AS g WHERE ") + OfPlayer + " AND" + FinishedRule;
    // The page's games are chosen by their numbers alone, so that only numbers are sorted.
    static const std::string pageSql =
        ArchiveQuery(std::string("g.number IN (SELECT g.number FROM games AS g WHERE ") + OfPlayer +
                         " AND" + FinishedRule + "ORDER BY g.number DESC LIMIT ?2 OFFSET ?3)",
                     "ORDER BY g.number DESC");
    // Counted separately, so the page can report the total even when the page number is past the
    // end.
    const auto total = m_database.WithConnection([player](SqliteConnection &connection) {
        auto count = connection.Prepare(countSql.c_str());
        return count.Bind(1, player).Step() ? std::optional(count.Integer(0)) : std::nullopt;
    });
    if (!total)
        return std::nullopt;
    Page result;
    result.total = *total;
    // A page below 1, or one past the last, gives the total with no games. With 120 games, page 3
    // starts at offset 100 and holds 20 games, while page 4 would start at 150, which is at least
    // 120, so it is empty.
    if (page < 1 || (page - 1) * PageSize >= *total)
        return result;
    // The subquery picks the numbers of the page's games, and the outer query reads those games'
    // full rows, newest first.
    auto games = Query(pageSql, player, PageSize, (page - 1) * PageSize);
    if (!games)
        return std::nullopt;
    result.games = std::move(*games);
    return result;
}

std::optional<std::vector<ArchivedGame>> GameArchive::AllGamesOf(int player) {
    static const std::string sql = ArchiveQuery(OfPlayer, "ORDER BY g.number");
    return Query(sql, player);
}

std::optional<ArchivedGame> GameArchive::Finished(int number) {
    static const std::string sql = ArchiveQuery("g.number = ?1", "");
    auto games = Query(sql, number);
    if (!games || games->empty())
        return std::nullopt;
    return games->front();
}

std::optional<std::string>
GameArchive::Movetext(const ArchivedGame &game, std::vector<std::pair<int, std::string>> &written) {
    // A kept movetext is returned without reading the relay, and it is not added to `written`.
    if (game.movetext)
        return game.movetext;
    const auto lines = m_database.StampedRelayLines(game.number);
    if (!lines)
        return std::nullopt;
    auto movetext = ArchiveMovetext(game, *lines);
    // Only movetexts newly written here are queued for Keep.
    if (movetext)
        written.emplace_back(game.number, *movetext);
    return movetext;
}

void GameArchive::Keep(const std::vector<std::pair<int, std::string>> &written) {
    if (written.empty())
        return;
    m_database.WithConnection([&written](SqliteConnection &connection) {
        // BEGIN IMMEDIATE takes the write lock at the start, so the updates either all land in one
        // commit or none do.
        if (!connection.Execute("BEGIN IMMEDIATE"))
            return false;
        for (const auto &[number, movetext] : written) {
            auto update = connection.Prepare(
                "UPDATE games SET movetext = ?2 WHERE number = ?1 AND movetext IS NULL");
            update.Bind(1, number).Bind(2, movetext).Step();
            if (update.Failed()) {
                connection.Execute("ROLLBACK");
                return false;
            }
        }
        return connection.Execute("COMMIT");
    });
}

void GameArchive::KeepMovetext(int number) {
    const auto game = Finished(number);
    // A game that is not found, not finished, or already has its movetext needs no work.
    if (!game || game->movetext)
        return;
    std::vector<std::pair<int, std::string>> written;
    Movetext(*game, written);
    Keep(written);
}

std::optional<std::string> GameArchive::Pgn(const ArchivedGame &game) {
    return PgnFile({game});
}

std::optional<std::string> GameArchive::PgnFile(const std::vector<ArchivedGame> &games) {
    // Writing a movetext replays the game on a board; a finished game's is written once.
    std::vector<std::pair<int, std::string>> written;
    std::string file;
    for (const ArchivedGame &game : games) {
        const auto movetext = Movetext(game, written);
        if (!movetext)
            return std::nullopt;
        // A blank line between games, as the PGN export format asks.
        file += (file.empty() ? "" : "\n") + ArchivePgnTags(game) + "\n" + *movetext;
    }
    // Keep runs once for the whole file, after every game was written.
    Keep(written);
    return file;
}

std::optional<std::vector<StoredRating>> GameArchive::RatingsOf(int player, long long nowMs) {
    auto ratings = m_database.WithConnection([player](SqliteConnection &connection) {
        return RatingStore::RatingsOf(connection, player);
    });
    if (!ratings)
        return std::nullopt;
    for (StoredRating &stored : *ratings)
        stored.rating = RatingRules::RatingAt(stored.rating, stored.updatedMs, nowMs);
    return ratings;
}
