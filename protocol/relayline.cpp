/*
 * Builds the relay lines a game window writes and reads back those it receives. Command builders
 * share Line's "n-COMMAND-" prefix, which Parse and ParsePromotion undo. SplitRelayReply and
 * JoinRelayReply turn a read's reply into its lines and back, with "<NOT>" standing for none.
 * LineProblem and WriterOf decide whether a written line may be kept.
 */
#include "relayline.h"

#include "fieldtext.h"
#include "wholenumber.h"

#include <algorithm>
#include <cctype>

namespace RelayLine {

namespace {

constexpr std::string_view WhiteNamePrefix = "Brancas=";
constexpr std::string_view BlackNamePrefix = "Pretas=";

// Every command line begins this way: player 1 with "MATE" gives "1-MATE-", and builders with
// arguments append them after the trailing "-".
std::string Line(int player, std::string_view command) {
    std::string line = std::to_string(player);
    line += FieldSeparator;
    line.append(command);
    line += FieldSeparator;
    return line;
}

/// Every "<BR>" of a reply as a line end.
std::string WithLineEnds(std::string_view reply) {
    std::string text;
    for (std::size_t at = 0;;) {
        const std::size_t next = reply.find(ReplySeparator, at);
        // When no "<BR>" remains, next is npos and next - at stays huge, so substr takes the rest
        // of the reply.
        text.append(reply.substr(at, next - at));
        if (next == std::string_view::npos)
            return text;
        text += '\n';
        at = next + ReplySeparator.size();
    }
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               // Each char goes through unsigned char because std::tolower is undefined for
               // negative values other than EOF.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::optional<Received> Parse(std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line, FieldSeparator);
    // A line needs a sender field and a non-empty command field to carry a command.
    if (fields.size() < 2 || fields[1].empty())
        return std::nullopt;
    // Any code up to MaximumCode is accepted here; WriterOf is the stricter 0-or-1 check.
    const auto sender = ParseWholeNumber(fields[0], 0, MaximumCode);
    if (!sender)
        return std::nullopt;
    return Received{static_cast<int>(*sender), std::string(fields[1]),
                    std::vector<std::string>(fields.begin() + 2, fields.end())};
}

std::string Play(int player, std::string_view move, long long usedMs) {
    // Player 0, "E2E4" and 1234 ms give "0-PLAY-E2E4-1234"; unlike the other commands, this line
    // ends without "-".
    return Line(player, Command::Play).append(move) + FieldSeparator + std::to_string(usedMs);
}

std::string Mate(int player) {
    return Line(player, Command::Mate);
}

std::string DrawOffer(int player) {
    return Line(player, Command::DrawOffer);
}

std::string DrawAccepted(int player) {
    return Line(player, Command::DrawAccepted);
}

std::string Abandon(int player) {
    return Line(player, Command::Abandon);
}

std::string TakebackRequest(int player) {
    return Line(player, Command::TakebackRequest);
}

std::string TakebackAccepted(int player) {
    return Line(player, Command::TakebackAccepted);
}

std::string TakebackDeclined(int player) {
    return Line(player, Command::TakebackDeclined);
}

std::string Promotion(int player, int square, char piece) {
    return Line(player, Command::Promotion) + std::to_string(square) + FieldSeparator + piece +
           FieldSeparator;
}

std::string WhiteName(std::string_view name) {
    return std::string(WhiteNamePrefix).append(name);
}

std::string BlackName(std::string_view name) {
    return std::string(BlackNamePrefix).append(name);
}

std::optional<PromotionChoice> ParsePromotion(const Received &line) {
    // Both arguments are checked to exist before they are indexed, and the piece field must be
    // exactly one character.
    if (line.args.size() < 2 || line.args[1].size() != 1)
        return std::nullopt;
    const auto square = ParseWholeNumber(line.args[0], 1, 64);
    const char piece = line.args[1][0];
    if (!square || std::string_view("qrbnp").find(piece) == std::string_view::npos)
        return std::nullopt;
    return PromotionChoice{static_cast<int>(*square), piece};
}

std::string WireForm(std::string_view line) {
    std::string wire(line);
    std::replace(wire.begin(), wire.end(), ' ', WireBlank);
    return wire;
}

bool SameLine(std::string_view a, std::string_view b) {
    // Replacing blanks keeps the length, so lines of different sizes never match; "Ana Maria" and
    // "Ana#Maria" both become "Ana#Maria".
    return a.size() == b.size() && WireForm(a) == WireForm(b);
}

std::vector<std::string> SplitRelayReply(std::string_view reply) {
    const std::string text = WithLineEnds(reply);
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() == 1 && lines.front() == NoLines)
        return {};
    return {lines.begin(), lines.end()};
}

bool LooksLikeRelayReply(std::string_view reply) {
    const std::size_t start = reply.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return true;
    reply.remove_prefix(start);
    for (const std::string_view page : {"<!doctype", "<html", "<head", "<body", "<?xml"})
        if (StartsWithIgnoringCase(reply, page))
            return false;
    return true;
}

std::string JoinRelayReply(const std::vector<std::string> &lines) {
    if (lines.empty())
        return std::string(NoLines);
    std::string reply = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i)
        reply.append(ReplySeparator).append(lines[i]);
    return reply;
}

std::string LineProblem(std::string_view line) {
    if (line.empty())
        return "empty relay line";
    if (line.size() > MaximumLineLength)
        return "relay line too long";
    // The view is built with length 3 so the NUL character is searched for too; a plain literal
    // would stop before it.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        return "relay line holds a line end";
    // "<NOT>" is refused only as the whole line; inside a longer line it is kept.
    if (line.find(ReplySeparator) != std::string_view::npos || line == NoLines)
        return "relay line holds a relay separator";
    return {};
}

std::optional<int> WriterOf(std::string_view line) {
    // Name lines count as player 1 whatever follows the prefix; any other line needs 0 or 1 before
    // its first "-", so "2-PLAY-E2E4-5" gives nothing.
    if (line.starts_with(WhiteNamePrefix) || line.starts_with(BlackNamePrefix))
        return 1;
    const std::size_t dash = line.find(FieldSeparator);
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto sender = ParseWholeNumber(line.substr(0, dash), 0, 1);
    return sender ? std::optional(static_cast<int>(*sender)) : std::nullopt;
}

} // namespace RelayLine
