#pragma once

#include "gamedatabase.h"
#include "loginthrottle.h"
#include "pagereply.h"
#include "passwordhasher.h"
#include "registrationlimit.h"
#include "servermetrics.h"
#include "sessiontable.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

/// The login page the game centre posts to, and the registration page people open in
/// their browser.
class AccountPages {
public:
    /// With `sessions`, each login starts a session and its reply carries the token; with
    /// `registrations`, the accounts each address makes are bounded; with `metrics`, failed
    /// logins are counted.
    AccountPages(GameDatabase &database, const PasswordHasher &hasher, LoginThrottle &throttle,
                 SessionTable *sessions = nullptr, RegistrationLimit *registrations = nullptr,
                 ServerMetrics *metrics = nullptr)
        : m_database(database), m_hasher(hasher), m_throttle(throttle), m_sessions(sessions),
          m_registrations(registrations), m_metrics(metrics) {}

    /// "/xadrez/login.asp", body "txtlogin=L&txtpws=P&", from the client at `address`:
    /// "NOUSER", "NOPASS" (also for a try that must wait), or the code, a TAB and the name,
    /// followed, when sessions are kept, by a TAB and the new session's token. A right
    /// password of a disabled account gets "DISABLED", a one-time password "NEWPASS", each
    /// with the words to show.
    PageReply Login(std::string_view body, const std::string &address);
    /// "/xadrez/senha.asp", body "txtlogin=L&txtpws=P&txtnova=N&": with the right password,
    /// N becomes the account's password and the reply is the login's acceptance; "BADNEW"
    /// and why when N breaks the password rules; otherwise the login's refusals.
    PageReply ChangePassword(std::string_view body, const std::string &address);
    /// GET "/login/log_frm.asp?act=add": the empty registration form.
    PageReply RegistrationForm() const;
    /// POST "/login/log_frm.asp?act=add" with the browser's decoded form fields: makes the
    /// account, or shows the form again with what to correct. A taken login is found
    /// before the password is hashed; an address past its share of accounts gets 429.
    PageReply Register(const std::map<std::string, std::string> &fields,
                       const std::string &address = {});

    /// The words a disabled account's login is answered with.
    static constexpr std::string_view DisabledText =
        "Esta conta foi desativada pelo administrador do servidor.";
    /// The words a login with a one-time password is answered with.
    static constexpr std::string_view MustChangeText =
        "Esta senha é provisória. Escolha agora uma senha nova, de 4 a 8 caracteres.";

private:
    /// A login refused for an unknown login, a wrong password or a try that must wait:
    /// counted, then answered.
    PageReply Failed(std::string_view answer);
    /// The account whose login and password are these, or the refusal to send: an unknown
    /// login, a wrong password, a try that must wait, a disabled account.
    std::variant<UserRecord, PageReply>
    Authenticate(std::string_view login, const std::string &password, const std::string &address);
    /// The login's acceptance of `user`, with a new session when sessions are kept.
    PageReply Welcome(const UserRecord &user);

    GameDatabase &m_database;
    const PasswordHasher &m_hasher;
    LoginThrottle &m_throttle;
    SessionTable *m_sessions;
    RegistrationLimit *m_registrations;
    ServerMetrics *m_metrics;
};
