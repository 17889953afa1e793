#include "accountpages.h"

#include "accountrules.h"
#include "formbody.h"
#include "htmlpages.h"
#include "loginanswer.h"
#include "loginkey.h"
#include "requestbodies.h"
#include "serverlog.h"
#include "utf8text.h"

namespace {

std::string FieldValue(const std::map<std::string, std::string> &fields, const std::string &name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

/// A refusal whose body the programs read as an answer (a word, maybe with its words for the
/// player) rather than an error page.
PageReply AnsweredRefusal(int status, std::string body, std::string reason) {
    PageReply reply = TextReply(std::move(body));
    reply.status = status;
    reply.refusal = std::move(reason);
    return reply;
}

} // namespace

std::variant<UserRecord, PageReply> AccountPages::Authenticate(std::string_view typedLogin,
                                                               const std::string &password,
                                                               const std::string &address) {
    const std::string login = ComposedText(typedLogin);
    if (!LoginProblem(login).empty())
        return Failed(LoginAnswer::NoUser);
    auto user = m_database.UserByLogin(login);
    if (!user)
        return Failed(LoginAnswer::NoUser);
    const std::string account = std::to_string(user->code);
    // A try that comes too early is refused without hashing and told how long to wait, so
    // that the right password is not called wrong; a try taken counts as wrong until the
    // password proves right.
    if (const auto wait = m_throttle.TryBegin(account, address); wait.count() > 0) {
        ServerLog::Refusal("login throttled after wrong passwords",
                           ServerLog::Quoted(user->login) + " from " + address);
        PageReply reply = Failed(LoginAnswer::Waiting(static_cast<int>(wait.count())));
        reply.status = 429;
        reply.refusal = "login throttled after wrong passwords";
        reply.headers.emplace_back("Retry-After", std::to_string(wait.count()));
        return reply;
    }
    if (!m_hasher.Verify(password, user->passwordHash))
        return Failed(LoginAnswer::NoPass);
    m_throttle.RecordSuccess(account, address);
    // Only the right password learns that the account is disabled, and it is not told
    // that the password was wrong.
    if (user->disabled) {
        return AnsweredRefusal(403, LoginAnswer::Told(LoginAnswer::Disabled, DisabledText),
                               "the account is disabled");
    }
    return std::move(*user);
}

PageReply AccountPages::Welcome(const UserRecord &user) {
    if (!m_sessions)
        return TextReply(LoginAnswer::Accepted(user.code, user.name));
    const auto token = m_sessions->Begin(user.code);
    // The password was right, so the player is told so, with a word the game centre shows
    // as its own message, rather than an error page.
    if (!token) {
        return AnsweredRefusal(503, std::string(LoginAnswer::NotStored),
                               "the database failed to store the session");
    }
    return TextReply(LoginAnswer::Accepted(user.code, user.name, *token));
}

PageReply AccountPages::Login(std::string_view body, const std::string &address) {
    const FormFields fields = ParseFormBody(body, BodyFields::Login);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    auto checked = Authenticate(fields.values[0], fields.values[1], address);
    if (auto *refusal = std::get_if<PageReply>(&checked))
        return std::move(*refusal);
    const auto &user = std::get<UserRecord>(checked);
    if (user.mustChangePassword) {
        return AnsweredRefusal(403,
                               LoginAnswer::Told(LoginAnswer::MustChangePassword, MustChangeText),
                               "the one-time password must be changed");
    }
    ServerLog::Event("login " + ServerLog::Quoted(user.login) + " from " + address);
    return Welcome(user);
}

PageReply AccountPages::ChangePassword(std::string_view body, const std::string &address) {
    const FormFields fields = ParseFormBody(body, BodyFields::PasswordChange);
    if (!fields.Ok())
        return Refusal(400, fields.error);
    auto checked = Authenticate(fields.values[0], fields.values[1], address);
    if (auto *refusal = std::get_if<PageReply>(&checked))
        return std::move(*refusal);
    const auto &user = std::get<UserRecord>(checked);
    const std::string &newPassword = fields.values[2];
    if (auto problem = PasswordProblem(newPassword); !problem.empty()) {
        return AnsweredRefusal(400, LoginAnswer::Told(LoginAnswer::NewPasswordRefused, problem),
                               "the new password breaks the password rules");
    }
    const auto hash = m_hasher.Hash(newPassword);
    if (!hash || m_database.SetPassword(user.code, *hash, false) != GameDatabase::Outcome::Done) {
        return AnsweredRefusal(503, std::string(LoginAnswer::NotStored),
                               "the database failed to store the new password");
    }
    return Welcome(user);
}

PageReply AccountPages::Failed(std::string_view answer) {
    if (m_metrics)
        m_metrics->CountFailedLogin();
    return TextReply(std::string(answer));
}

PageReply AccountPages::RegistrationForm() const {
    return HtmlReply(RegistrationPage(::RegistrationForm{}));
}

PageReply AccountPages::Register(const std::map<std::string, std::string> &fields,
                                 const std::string &address) {
    ::RegistrationForm form;
    form.login = ComposedText(FieldValue(fields, "txtlogin"));
    form.name = ComposedText(TrimBlanks(FieldValue(fields, "txtnome")));
    const std::string password = FieldValue(fields, "txtpws");
    if (auto problem = LoginProblem(form.login); !problem.empty())
        form.problems.push_back({"txtlogin", problem});
    if (auto problem = NameProblem(form.name); !problem.empty())
        form.problems.push_back({"txtnome", problem});
    if (auto problem = PasswordProblem(password); !problem.empty())
        form.problems.push_back({"txtpws", problem});
    else if (password != FieldValue(fields, "txtpws2"))
        form.problems.push_back({"txtpws2", "As duas senhas são diferentes."});
    // Values that are not valid text are not shown back.
    if (!DecodeUtf8(form.login))
        form.login.clear();
    if (!DecodeUtf8(form.name))
        form.name.clear();
    if (!form.problems.empty())
        return HtmlReply(RegistrationPage(form), 400);

    // The hash is slow and costly, so a taken login or name is refused before it; AddUser
    // checks again, for a registration of the same login or name meanwhile.
    auto outcome = GameDatabase::Outcome::Refused;
    const bool free = !m_database.UserByLogin(form.login) && !m_database.NameTaken(form.name);
    if (free && m_registrations && !m_registrations->TryTake(address)) {
        form.problems.push_back({"txtlogin", "Muitas contas foram criadas a partir desta conexão. "
                                             "Tente novamente daqui a uma hora."});
        ServerLog::Refusal("too many accounts from one address", address);
        return HtmlReply(RegistrationPage(form), 429);
    }
    if (free) {
        const auto hash = m_hasher.Hash(password);
        outcome =
            hash ? m_database.AddUser(form.login, form.name, *hash) : GameDatabase::Outcome::Failed;
    }
    switch (outcome) {
    case GameDatabase::Outcome::Done:
        return HtmlReply(RegistrationDonePage(form.login, form.name));
    case GameDatabase::Outcome::Refused:
        if (m_database.UserByLogin(form.login))
            form.problems.push_back({"txtlogin", "Este login já existe. Escolha outro."});
        else
            // In the spoken list of players two such names could not be told apart.
            form.problems.push_back(
                {"txtnome", "Já existe um jogador com um nome que soa igual a este. Escolha "
                            "outro nome, por exemplo com o sobrenome."});
        return HtmlReply(RegistrationPage(form), 409);
    default:
        form.problems.push_back(
            {"txtlogin", "O servidor não conseguiu guardar a conta. Tente mais tarde."});
        return HtmlReply(RegistrationPage(form), 500);
    }
}
