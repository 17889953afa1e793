#pragma once

#include "pagefetch.h"
#include "pages.h"

#include <QString>

/// The login form body, the values exactly as typed, nothing escaped (the server reads its
/// fields by their order).
QString LoginBody(const QString &login, const QString &password);

/// The body of the change of a one-time password: login, current and new password, exactly
/// as typed.
QString PasswordChangeBody(const QString &login, const QString &password,
                           const QString &newPassword);

/// What the login page's answer means for the dialog.
struct LoginOutcome {
    enum Kind {
        Accepted,           ///< code and name read: the dialog closes with the login
        Refused,            ///< "NOUSER" or "NOPASS": one more refusal
        Told,               ///< the server says why not ("DISABLED", "BADNEW", a "WAIT" after wrong
                            ///< passwords): shown, nothing counted
        MustChangePassword, ///< "NEWPASS": the player chooses a new password first
        NoAnswer,           ///< the request failed or the page was empty: the dialog stays open,
                            ///< nothing counted
        Unreadable          ///< an answer that is neither a refusal nor a code: likewise
    };
    Kind kind = NoAnswer;
    int userCode = -1; ///< the code, when accepted
    QString userName;  ///< the name (field 1), when accepted; may be empty
    QString session;   ///< the session token (field 2), when the server keeps sessions
    QString message;   ///< what the player is told when not accepted
};

/// Reads the reply of the login post: a refusal word, an empty body (no answer), or code TAB
/// name (TAB session token from a server that keeps sessions); a first field that is not a
/// whole number, or a negative one, makes it unreadable. Line ends after the body are no
/// part of it.
LoginOutcome ReadLoginReply(const TPageReply &reply);

/// The message when the server names a refusal without words.
inline constexpr const char *kToldFallbackText = "O servidor recusou a entrada desta conta.";
/// The message of a refused login.
inline constexpr const char *kRefusalText = "Login ou senha inválida!";
/// The message when the server could not be reached.
inline constexpr const char *kNoServerText =
    "Não foi possível falar com o servidor. Verifique a conexão e tente de novo.";
/// The message when the password was right but the server could not store the login.
inline constexpr const char *kNotStoredText =
    "O servidor está sem espaço para registrar a sua entrada agora. A senha está certa; "
    "tente de novo mais tarde.";
/// The message when the server answered with an empty page (it does so when too busy).
inline constexpr const char *kBusyServerText =
    "O servidor está ocupado ou não respondeu. Tente de novo em instantes.";
