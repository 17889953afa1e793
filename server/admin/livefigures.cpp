/*
 * Reads the server's plain-text metrics page one line at a time. Lines starting with '#' are
 * skipped, and so is any line whose last blank-separated token is not a whole number. The three
 * gauges are matched by exact name, and a repeated gauge keeps its last value. Every labelled
 * xadrez_requests_total sample is added into one sum. Nothing is returned unless all three gauges
 * appeared.
 */
#include "livefigures.h"

#include <charconv>

namespace {

/// The number at the end of a sample line, after its name and labels.
std::optional<long long> SampleValue(std::string_view line) {
    // The last blank is used, so labels that hold blanks stay part of the name. For
    // "xadrez_games_live 12" the value is 12; a line ending in a blank leaves empty text, which
    // fails to parse.
    const std::size_t blank = line.rfind(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    long long value = 0;
    const std::string_view text = line.substr(blank + 1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses partial numbers: "12x" and "3.0" stop before the end and give nothing.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<LiveFigures> ReadLiveFigures(std::string_view metrics) {
    LiveFigures figures;
    bool players = false, games = false, database = false;
    while (!metrics.empty()) {
        const std::size_t end = metrics.find('\n');
        const std::string_view line = metrics.substr(0, end);
        // A last line without a newline takes the rest of the text and empties it, which ends the
        // loop.
        metrics.remove_prefix(end == std::string_view::npos ? metrics.size() : end + 1);
        const auto value = SampleValue(line);
        if (line.starts_with('#') || !value)
            continue;
        if (line.starts_with("xadrez_players_on_line ")) {
            figures.playersOnLine = *value;
            players = true;
        } else if (line.starts_with("xadrez_games_live ")) {
            figures.gamesLive = *value;
            games = true;
        } else if (line.starts_with("xadrez_database_bytes ")) {
            figures.databaseBytes = *value;
            database = true;
        } else if (line.starts_with("xadrez_requests_total{")) {
            // Samples for different labels are summed: {page="a"} 10 and {page="b"} 5 give 15.
            figures.requests += *value;
        }
    }
    if (!players || !games || !database)
        return std::nullopt;
    return figures;
}
