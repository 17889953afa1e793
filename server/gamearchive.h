#pragma once

#include "gamedatabase.h"
#include "gameending.h"
#include "ratingstore.h"

#include <optional>
#include <string>
#include <vector>

/// A player's rating before and after a rated game, and the deviation after it.
struct RatingChange {
    double before = 0;
    double after = 0;
    double deviation = 0;
};

/// One finished game as the archive keeps it: a result or an interruption.
struct ArchivedGame {
    int number = 0;
    int white = 0;
    int black = 0;
    std::string whiteName;
    std::string blackName;
    TimeControl control;
    bool rated = false;
    /// 0 a draw, 1 white won, 2 black won, AbortedResult; nothing for an interrupted game.
    std::optional<int> result;
    /// Nothing for a game finished before the server kept how games end.
    std::optional<GameEnding> ending;
    /// When the game began (its first relay line, else the invitation), in milliseconds since
    /// 1970 UTC.
    long long startedMs = 0;
    /// The moves both sides made.
    int plies = 0;
    /// Set for a rated game that changed the ratings.
    std::optional<RatingChange> whiteRating;
    std::optional<RatingChange> blackRating;
    /// The game's PGN movetext, once written: a finished game's moves never change.
    std::optional<std::string> movetext;
};

/// The finished games of the server's players, for the archive's pages: a player's games
/// newest first, in pages, each game as PGN, and the players' ratings. Games being played and
/// invitations are not in it.
class GameArchive {
public:
    /// Games on one page of a player's list.
    static constexpr int PageSize = 50;

    explicit GameArchive(GameDatabase &database) : m_database(database) {}

    /// One page of a player's games.
    struct Page {
        std::vector<ArchivedGame> games;
        /// How many finished games the player has in all.
        long long total = 0;
    };
    /// Page `page` (from 1) of the player's finished games, newest first; empty past the last
    /// page. Nothing on failure.
    std::optional<Page> GamesOf(int player, long long page);
    /// Every finished game of the player, oldest first; nothing on failure.
    std::optional<std::vector<ArchivedGame>> AllGamesOf(int player);
    /// The finished game with this number; nothing when there is none (or the read failed).
    std::optional<ArchivedGame> Finished(int number);
    /// The game as PGN, with its clock readings; nothing when its relay cannot be read.
    std::optional<std::string> Pgn(const ArchivedGame &game);
    /// Writes and keeps the movetext of a game that just finished, so that no download has
    /// to write it; nothing for a game not finished or whose movetext is kept already.
    void KeepMovetext(int number);
    /// The games as one PGN file, a blank line between games; nothing when a relay cannot be
    /// read. The movetexts written for it are kept, in one commit.
    std::optional<std::string> PgnFile(const std::vector<ArchivedGame> &games);
    /// The player's ratings, as they stand at `nowMs` (the deviation grown since each
    /// rating's last game); nothing on failure.
    std::optional<std::vector<StoredRating>> RatingsOf(int player, long long nowMs);

private:
    /// The games a query of the archive's columns finds, with ?1 `first` and, when `second`
    /// is set, ?2 and ?3 `second` and `third`; nothing on failure.
    std::optional<std::vector<ArchivedGame>> Query(const std::string &sql, long long first,
                                                   long long second = 0, long long third = 0);
    /// The game's movetext: the one kept, else written from its relay (and added to
    /// `written`); nothing when the relay cannot be read.
    std::optional<std::string> Movetext(const ArchivedGame &game,
                                        std::vector<std::pair<int, std::string>> &written);
    /// Keeps the movetexts written, in one commit; a failure only loses the keeping.
    void Keep(const std::vector<std::pair<int, std::string>> &written);

    GameDatabase &m_database;
};

/// The PGN tag section of a finished game: the Seven Tag Roster, TimeControl, Termination,
/// and WhiteElo and BlackElo (the ratings before it) for a rated game.
std::string ArchivePgnTags(const ArchivedGame &game);

/// The day of `ms` (milliseconds since 1970) in UTC, written by strftime's `format` (a date
/// of at most 15 characters, such as "%Y.%m.%d").
std::string UtcDate(long long ms, const char *format);

/// The PGN movetext of a finished game played by `lines` (its relay, as stored): each move
/// with the mover's clock ("[%clk]") when the game had a limit, or the move's time
/// ("[%emt]") when not, then the result. Moves an older server stored without judging them
/// are left out, as the referee leaves them; nothing when no movetext can be written.
std::optional<std::string> ArchiveMovetext(const ArchivedGame &game,
                                           const std::vector<StampedLine> &lines);
