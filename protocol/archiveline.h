#pragma once

#include <string>
#include <string_view>

/// The archive pages' replies, one record per line (CR LF), fields separated by TAB.
/// "/xadrez/partidas.asp": a Header line, then one Game line per game, newest first.
/// "/xadrez/rating.asp": one Rating line per speed class the player has played rated.
/// "/xadrez/classificacao.asp": a Header line (the players ranked, the page, the pages),
/// then one Ranked line per player of the page, best first.
namespace ArchiveLine {

/// The separator of a line's fields.
inline constexpr char Separator = '\t';

/// The first line of a page of games: how many finished games the player has, this page's
/// number and how many pages there are.
struct Header {
    long long total = 0;
    long long page = 0;
    long long pages = 0;
};

/// One finished game, as the player's list shows it.
struct Game {
    int number = 0;
    /// When it began, "AAAA-MM-DD" (UTC).
    std::string date;
    int white = 0;
    std::string whiteName;
    int black = 0;
    std::string blackName;
    /// "1-0", "0-1", "1/2-1/2", or "*" when nobody won (aborted, interrupted).
    std::string result;
    /// How it ended (GameEnding's key, "mate", "time-out", ...); empty for a game finished
    /// before the server kept it.
    std::string ending;
    /// The time control's wire form; empty for a game without a clock.
    std::string timeControl;
    /// The speed class's key ("blitz", "rapida", "classica"); empty without a clock.
    std::string speed;
    bool rated = false;
    /// The moves both sides made.
    int plies = 0;
    /// For a rated game that changed the ratings: each side's rating after it ("1532", with
    /// "?" after a provisional one) and its change ("+14", "-9", "0"); empty otherwise.
    std::string whiteRating;
    std::string whiteChange;
    std::string blackRating;
    std::string blackChange;
};

/// One speed class's rating of a player.
struct Rating {
    /// The class's key.
    std::string speed;
    int rating = 0;
    int deviation = 0;
    bool provisional = false;
    long long games = 0;
};

/// One player of a speed class's ranking. The players whose rating is established come
/// first, best first; the provisional ones follow them, also best first, marked.
struct Ranked {
    /// The place in the ranking, from 1.
    long long position = 0;
    int code = 0;
    std::string name;
    int rating = 0;
    int deviation = 0;
    /// How many rated games of the class the player has finished.
    long long games = 0;
    bool provisional = false;
};

std::string Write(const Header &header);
std::string Write(const Game &game);
std::string Write(const Rating &rating);
std::string Write(const Ranked &ranked);

/// The lines as a reader takes them; numbers read as far as they go, a missing field empty.
Header ReadHeader(std::string_view line);
Game ReadGame(std::string_view line);
Rating ReadRating(std::string_view line);
Ranked ReadRanked(std::string_view line);

} // namespace ArchiveLine
