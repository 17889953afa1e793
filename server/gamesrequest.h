#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A request of the games page (invitations, their steps, their cancelling, a game's end),
/// read once so that the session check and the page act on the same fields.
struct GamesRequest {
    enum class Kind { End, Invite, Start, Cancel };
    Kind kind = Kind::Cancel;
    /// End: the game, the winner's code, the reporter's code. Invite: the inviting and the
    /// invited player's codes, the time control. Start: the game, the step, the time
    /// control. Cancel: the game. A field the request has no use for is empty.
    std::string first;
    std::string second;
    std::string third;
    /// Invite and Start: the txtrating field as it came; empty when the body has none.
    std::string rating;
    /// Invite: the txtprivada field as it came; empty when the body has none.
    std::string privacy;
};

/// The request a games page body makes; nothing for an unknown act or missing fields.
/// The act comes last in every form, so each form's field order is tried until one matches;
/// the forms with a time control come first, as their act field would otherwise run on
/// into the time control.
std::optional<GamesRequest> ParseGamesRequest(std::string_view body);
