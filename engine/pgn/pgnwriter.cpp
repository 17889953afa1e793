/*
 * Turns a PgnGame into PGN text. FormatPgnTags writes the seven roster tags in fixed order, then
 * SetUp and FEN for a set-up start, then the remaining tags. FormatPgnMovetext replays the moves
 * on its own engine-less board, so each move can be written in SAN with its check mark and timing
 * comments, and LineFiller wraps the tokens into lines. FormatPgn joins the two parts with a blank
 * line and returns nothing when the moves fail. FormatElapsed and FormatClock give the time texts
 * the comments use.
 */
#include "pgnwriter.h"

#include "fen.h"

#include <array>
#include <cstdio>

namespace {

// Tokens are never split, so a single token longer than this still gets a line of its own.
constexpr std::size_t MaxLineLength = 79;
constexpr std::array<const char *, 7> SevenTagRoster = {"Event", "Site",  "Date",  "Round",
                                                        "White", "Black", "Result"};

bool IsRosterTag(const std::string &name) {
    for (const char *roster : SevenTagRoster)
        if (name == roster)
            return true;
    return false;
}

/// A tag value between quotes, with quotes and backslashes escaped and line breaks blanked.
std::string QuotedValue(const std::string &value) {
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return quoted + '"';
}

/// Collects movetext tokens into lines no longer than MaxLineLength.
class LineFiller {
public:
    void Add(const std::string &token) {
        // Breaks only when the line is not empty and a blank plus the token would pass
        // MaxLineLength: a 75-character line and a 4-character token would make 80, so the token
        // starts the next line.
        if (!m_line.empty() && m_line.size() + 1 + token.size() > MaxLineLength) {
            m_text += m_line + '\n';
            m_line.clear();
        }
        m_line += (m_line.empty() ? "" : " ") + token;
    }
    // The unfinished line stays in m_line until here, and the text always ends with a line end.
    std::string Text() const { return m_text + m_line + '\n'; }

private:
    std::string m_text;
    std::string m_line;
};

} // namespace

std::string FormatElapsed(long long millis) {
    if (millis < 0)
        millis = 0;
    char text[48];
    // Example: 3723004 ms gives "1:02:03.004"; hours are not wrapped, so they can grow past two
    // digits.
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", millis / 3600000,
                  millis / 60000 % 60, millis / 1000 % 60, millis % 1000);
    return text;
}

std::string FormatClock(long long millis) {
    if (millis < 0)
        millis = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", millis / 3600000, millis / 60000 % 60,
                  millis / 1000 % 60);
    return text;
}

std::string FormatPgnTags(const PgnGame &game) {
    std::string text;
    for (const char *name : SevenTagRoster) {
        // Result is taken from game.result rather than the tag map, so it matches the result token
        // that ends the movetext.
        std::string value = name == std::string("Result") ? game.result : game.Tag(name);
        if (value.empty())
            value = name == std::string("Date") ? "????.??.??" : "?";
        text += std::string("[") + name + " " + QuotedValue(value) + "]\n";
    }
    if (game.start) {
        text += "[SetUp \"1\"]\n";
        text += "[FEN " + QuotedValue(FormatFen(*game.start)) + "]\n";
    }
    // Roster tags, SetUp and FEN were written above, and skipping them here keeps each tag to one
    // pair.
    for (const auto &[name, value] : game.tags)
        if (!IsRosterTag(name) && name != "SetUp" && name != "FEN")
            text += "[" + name + " " + QuotedValue(value) + "]\n";
    return text;
}

std::optional<std::string> FormatPgnMovetext(const PgnGame &game, std::string *error) {
    // A board without an engine: writing a game needs no search thread or tables.
    TChessBrd board(TChessBrd::Engine::Without);
    if (game.start)
        board.SetState(*game.start);
    board.ClearHistory();

    LineFiller movetext;
    // Starts true so that a game whose first move is Black's opens with "N...".
    bool numberNeeded = true;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const PgnMove &played = game.moves[i];
        if (board.WhiteToMove())
            movetext.Add(std::to_string(board.CurrentMove()) + ".");
        else if (numberNeeded)
            movetext.Add(std::to_string(board.CurrentMove()) + "...");
        if (!board.IsLegalMove(played.move.from, played.move.to)) {
            if (error)
                *error = "o lance " + std::to_string(i + 1) + " da partida é ilegal";
            return std::nullopt;
        }
        // SAN needs the position before the move and the check mark the one after it, so these
        // three calls must keep this order.
        std::string san = FormatSan(board, played.move);
        PlayBoardMove(board, played.move);
        movetext.Add(san + CheckMark(board));
        // After a comment the reader needs the move number again before a black move.
        numberNeeded = played.millis || played.clockMs;
        if (played.millis && played.clockMs)
            movetext.Add("{[%emt " + FormatElapsed(*played.millis) + "] [%clk " +
                         FormatClock(*played.clockMs) + "]}");
        else if (played.millis)
            movetext.Add("{[%emt " + FormatElapsed(*played.millis) + "]}");
        else if (played.clockMs)
            movetext.Add("{[%clk " + FormatClock(*played.clockMs) + "]}");
    }
    // The result is the last movetext token.
    movetext.Add(game.result);
    return movetext.Text();
}

std::optional<std::string> FormatPgn(const PgnGame &game, std::string *error) {
    auto movetext = FormatPgnMovetext(game, error);
    if (!movetext)
        return std::nullopt;
    return FormatPgnTags(game) + "\n" + *movetext;
}
