#pragma once

#include <string>
#include <string_view>

/// The login page's reply: a refusal word, or the user's code, TAB and name (and, from a
/// server that keeps sessions, TAB and the session token).
namespace LoginAnswer {

/// The refusal for an unknown login.
inline constexpr std::string_view NoUser = "NOUSER";
/// The refusal for a wrong password (also for a try that must wait).
inline constexpr std::string_view NoPass = "NOPASS";
/// The answer when the password was right but the server could not store the session (its
/// disk is full): the player is told to try later, and no try is counted.
inline constexpr std::string_view NotStored = "NOSTORE";
/// The refusal for an account the server's administrator disabled, followed by TAB and
/// the words to show. Like every word that is not a number, an older program reads it as a
/// failed login.
inline constexpr std::string_view Disabled = "DISABLED";
/// The answer when the password was right but is a one-time password: the player must
/// choose a new one (ServerPage::PasswordChange) before logging in; TAB and the words to
/// show follow.
inline constexpr std::string_view MustChangePassword = "NEWPASS";
/// The password change page's refusal of the new password, TAB and why.
inline constexpr std::string_view NewPasswordRefused = "BADNEW";
/// The word of a try refused because it came too early after wrong passwords. It stands in
/// the second field: the reply is the words to show, TAB, this word, TAB and the whole
/// seconds to wait, so that a program that knows no such word and shows the first field of
/// a reply it cannot read shows the words.
inline constexpr std::string_view Wait = "WAIT";
/// The separator of the accepted reply's fields.
inline constexpr char Separator = '\t';

/// The accepted reply: the code, TAB and the name, then TAB and `session` when it is not
/// empty. No line end follows: the reader would keep it as part of the last field.
std::string Accepted(int code, std::string_view name, std::string_view session = {});
/// A refusal word with the words the player is shown: `word` TAB `message`.
std::string Told(std::string_view word, std::string_view message);
/// The words of a try that must wait: "Muitas tentativas. Tente de novo em N segundos."
std::string WaitText(int seconds);
/// The reply to a try that must wait `seconds`: WaitText, TAB, Wait, TAB and the seconds.
std::string Waiting(int seconds);

/// What a login reply says.
struct Reading {
    enum Kind {
        Accepted,           ///< code, name and perhaps a session token
        Refused,            ///< the body is "NOUSER" or "NOPASS"
        Empty,              ///< no body at all (a busy server answers so)
        NotStored,          ///< the body is "NOSTORE": the server could not store the login
        Disabled,           ///< "DISABLED": the account is disabled; `message` says so
        MustChangePassword, ///< "NEWPASS": a new password must be chosen; `message` says so
        NewPasswordRefused, ///< "BADNEW": the new password cannot be used; `message` says why
        Wait,               ///< "WAIT": too many wrong passwords; `message` says how long to wait
        Unreadable          ///< neither: the first field is not a whole number, or a negative one
    };
    Kind kind = Empty;
    int code = -1;         ///< the user code, when accepted (0 or more)
    std::string name;      ///< field 1, when accepted; may be empty
    std::string session;   ///< field 2, when accepted; empty from a server without sessions
    std::string codeField; ///< field 0 as received, to say what was unreadable
    std::string message;   ///< field 1 of a word the player is told (field 0 of a wait)
    int waitSeconds = 0;   ///< the seconds to wait, when told to wait
};

/// Reads a login reply. Line ends after the body are no part of it (nor of the name); then
/// only the whole body "NOUSER" or "NOPASS" is a refusal. A negative code is unreadable: -1 means
/// "not logged in" to the programs, and no user has one.
Reading Read(std::string_view body);

} // namespace LoginAnswer
