#pragma once

#include <optional>
#include <string_view>

/// What the server's metrics page tells of it at one moment.
struct LiveFigures {
    long long playersOnLine = 0;
    long long gamesLive = 0;
    /// Replies sent since the server started, of every page.
    long long requests = 0;
    long long databaseBytes = 0;
};

/// Reads the figures from the metrics page's text; nothing when one of them is missing.
std::optional<LiveFigures> ReadLiveFigures(std::string_view metrics);
