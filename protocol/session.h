#pragma once

/// How a server that keeps sessions recognises the user behind a request, and how it says
/// why it refused one.
namespace Session {
/// The request header that carries the session token the login reply gave.
inline constexpr const char *Header = "X-Zidodi-Sessao";
/// The reply header that carries the reason of a refusal (never the body: the programs would
/// read a refusal text as data).
inline constexpr const char *RefusalHeader = "X-Refusal";
/// The reason given, with status 403, for a request whose session token is missing, unknown
/// or expired: retrying with the same token cannot help, only a new login can.
inline constexpr const char *NoSessionReason = "no valid session for this request";
/// The status of that refusal.
inline constexpr int NoSessionStatus = 403;
} // namespace Session
