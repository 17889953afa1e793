#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The presence page's reply: one line per user on line, the fields code, name, state and
/// game separated by TAB, then, for an invitation with a clock, the time control's wire form
/// (a fifth field that a centre reading four fields never sees), and for a rated one a sixth
/// field, "1". A ping that names a speed class (txtclasse) is answered with a seventh field on
/// every line: that user's rating in the class, whole points with "?" after a provisional one
/// ("1532", "1500?"); the fifth and sixth fields are then written even when empty.
namespace PresenceLine {

/// The separator of a line's fields.
inline constexpr char Separator = '\t';

/// The invitation states a line shows between the caller and that user.
namespace State {
/// The caller's invitation waits for the other's confirmation.
inline constexpr int Waiting = 0;
/// The other user invited the caller.
inline constexpr int Invited = 1;
/// The other user accepted the caller's invitation.
inline constexpr int Accepted = 2;
} // namespace State

/// One line as the server writes it, ended by CR LF; the fifth field only when `timeControl`
/// is not empty, the sixth only when the game is `rated` too, both (empty when they say
/// nothing) and the seventh when `rating` is not empty.
std::string Write(int code, std::string_view name, int state, int game,
                  std::string_view timeControl = {}, bool rated = false,
                  std::string_view rating = {});

/// One line as the centre reads it. Numbers are read as far as they go (leading blanks, a
/// sign, digits); a field without digits gives 0.
struct Entry {
    int code = 0;
    std::string name;
    int state = 0;
    int game = 0;
    /// The fifth field as it came (the time control's wire form, or empty).
    std::string timeControl;
    /// Whether the sixth field says the game is rated.
    bool rated = false;
    /// The seventh field as it came: the user's rating in the class the ping asked for
    /// ("1532", "1500?"), or empty.
    std::string rating;
};
Entry Read(std::string_view line);

/// The lines of a reply: CR LF, LF or CR end each one.
std::vector<std::string_view> Lines(std::string_view reply);

/// The longest reply the centre takes as a failed ping: a failed request gives "NO".
inline constexpr std::size_t LongestFailedReply = 4;

} // namespace PresenceLine
