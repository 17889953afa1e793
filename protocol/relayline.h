#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The relay lines two game windows exchange through the game's relay file: the sender's
/// player number (0 white, 1 black), a command word and its arguments, separated by "-".
/// Lines travel, and are stored, in their wire form: every blank written as "#".
namespace RelayLine {

/// The separator of a line's fields.
inline constexpr char FieldSeparator = '-';
/// The separator of the lines in a relay read's reply.
inline constexpr std::string_view ReplySeparator = "<BR>";
/// A relay read's reply when there is no new line.
inline constexpr std::string_view NoLines = "<NOT>";
/// How a blank travels inside a line.
inline constexpr char WireBlank = '#';

/// The command words.
namespace Command {
inline constexpr std::string_view Play = "PLAY";
inline constexpr std::string_view Mate = "MATE";
inline constexpr std::string_view DrawOffer = "EMPATE";
inline constexpr std::string_view DrawAccepted = "ACEITOEMPATE";
inline constexpr std::string_view Abandon = "ABANDON";
inline constexpr std::string_view Promotion = "PROMOTION";
inline constexpr std::string_view Panic = "PANIC";
/// Taking back a move by consent. Only our own programs send these lines, and the server
/// passes them only between windows that said they understand them (UnderstandsTakebackField).
inline constexpr std::string_view TakebackRequest = "VOLTAR";
inline constexpr std::string_view TakebackAccepted = "ACEITOVOLTAR";
inline constexpr std::string_view TakebackDeclined = "RECUSOVOLTAR";
} // namespace Command

/// The relay write field, after the line, with which a window says it understands the
/// takeback lines; a window that follows the relay's first description never sends it.
inline constexpr std::string_view UnderstandsTakebackField = "voltar";
/// The field's value.
inline constexpr std::string_view UnderstandsTakebackValue = "1";

/// A received line split into its fields.
struct Received {
    int sender = 0;
    std::string command;           ///< "PLAY", "ABANDON", "EMPATE", ...
    std::vector<std::string> args; ///< the fields after the command
};

/// The line's sender and command, or nothing when the line carries none: an empty command
/// or a sender that is not a whole number ("Brancas=Ana", "x-PLAY-E7E5").
std::optional<Received> Parse(std::string_view line);

/// "n-PLAY-E2E4-used": an own move and the mover's total used milliseconds.
std::string Play(int player, std::string_view move, long long usedMs);
/// "n-MATE-": the sender was mated.
std::string Mate(int player);
/// "n-EMPATE-": a draw offer.
std::string DrawOffer(int player);
/// "n-ACEITOEMPATE-": a draw accepted, or no mating material left.
std::string DrawAccepted(int player);
/// "n-ABANDON-": the sender resigned.
std::string Abandon(int player);
/// "n-PROMOTION-square-piece-": the piece (one of "qrbnp") chosen on square 1..64.
std::string Promotion(int player, int square, char piece);
/// "n-VOLTAR-": the sender asks to take back its own last move.
std::string TakebackRequest(int player);
/// "n-ACEITOVOLTAR-": the sender agrees that its opponent's last move is taken back.
std::string TakebackAccepted(int player);
/// "n-RECUSOVOLTAR-": the sender refuses to let its opponent's last move be taken back.
std::string TakebackDeclined(int player);
/// "Brancas=name", written once by black's window at the start.
std::string WhiteName(std::string_view name);
/// "Pretas=name", written once by black's window at the start.
std::string BlackName(std::string_view name);

/// A PROMOTION line's square and piece, checked: the square 1..64, the piece one of "qrbnp".
struct PromotionChoice {
    int square = 0;
    char piece = 'q';
};
std::optional<PromotionChoice> ParsePromotion(const Received &line);

/// A line as it travels and as the relay keeps it: every blank as "#".
std::string WireForm(std::string_view line);
/// Whether two lines are the same line on the relay, each given in its wire form or not
/// ("Brancas=Ana Maria" is the stored "Brancas=Ana#Maria").
bool SameLine(std::string_view a, std::string_view b);

/// The lines of a "/includes/rec.asp" reply, read as leniently as the relay's reader is
/// meant to be: "<BR>" and line ends both separate lines, a line end or "<BR>" at the very
/// end adds no line, "<NOT>" (with or without a line end) and an empty reply hold none. An
/// empty line between two others counts, so the next read asks from the right place; it
/// carries no command.
std::vector<std::string> SplitRelayReply(std::string_view reply);

/// Whether a relay read's reply can be its lines. Everything can, lines starting with "<"
/// included, except a whole page of markup (a proxy's or a server's error page), which
/// would be taken as lines and miscount every later read.
bool LooksLikeRelayReply(std::string_view reply);

/// The server's reply to a relay read: the lines from the asked position on, joined by
/// "<BR>"; "<NOT>" when there are none.
std::string JoinRelayReply(const std::vector<std::string> &lines);

/// The longest relay line the server keeps; the longest a game window writes holds a name.
inline constexpr std::size_t MaximumLineLength = 1000;

/// Why the server cannot keep a line; empty when it can. A line may not be empty, hold a line
/// end or "<BR>", or be "<NOT>": the reader would count it as no line or as two, and every
/// later position it asks for would be wrong.
std::string LineProblem(std::string_view line);

/// The player number a line is written as, as the server checks it: 1 for the names
/// (only black's window writes them), otherwise the number 0 or 1 before the first "-";
/// nothing for any other line.
std::optional<int> WriterOf(std::string_view line);

} // namespace RelayLine
