/*
 * Carries out the administrator's account and game commands against the open database, each
 * returning an AdminResult whose ok flag and single line report the outcome. Every command that
 * names a login first looks the account up, so an unknown login is refused before anything is
 * written. A database outcome other than Done becomes a refusal that names the account or game.
 * Listings and a new one-time password travel beside the line, in listing and secret, so the line
 * itself can be logged.
 */
#include "accountadmin.h"

#include "accountrules.h"
#include "loginkey.h"
#include "utf8text.h"
#include "wholenumber.h"

#include <sodium.h>

namespace {

// The two empty fields are the listing and the secret, which only the commands that have them fill
// in afterwards.
AdminResult Done(std::string line) {
    return {true, std::move(line), {}, {}};
}

AdminResult Refused(std::string line) {
    return {false, std::move(line), {}, {}};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

/// "ana (3)": how a line names an account.
std::string Named(const UserRecord &user) {
    return user.login + " (" + std::to_string(user.code) + ")";
}

std::string NoSuchLogin(std::string_view login) {
    return "no account has the login " + Quoted(login);
}

} // namespace

AdminResult AccountAdmin::ListAccounts(std::string_view text) {
    const auto accounts = m_database.FindAccounts(text);
    if (!accounts)
        return Refused("the accounts could not be read from the database");
    // With text "an" and two matches the line reads 2 account(s) matching "an"; with empty text
    // the suffix is left off. Each listed line is code, login, name, state and creation date,
    // split by tabs.
    AdminResult result = Done(std::to_string(accounts->size()) + " account(s)" +
                              (text.empty() ? std::string() : " matching " + Quoted(text)));
    for (const AccountSummary &account : *accounts)
        result.listing.push_back(std::to_string(account.code) + "\t" + account.login + "\t" +
                                 account.name + "\t" + (account.disabled ? "desativada" : "ativa") +
                                 "\t" + account.created);
    return result;
}

AdminResult AccountAdmin::SetDisabled(std::string_view login, bool disabled) {
    const auto user = m_database.UserByLogin(login);
    if (!user)
        return Refused(NoSuchLogin(login));
    if (m_database.SetDisabled(user->code, disabled) != GameDatabase::Outcome::Done)
        return Refused("the database could not store the change of " + Named(*user));
    return Done("account " + Named(*user) +
                (disabled ? " disabled; its sessions are ended" : " enabled again"));
}

AdminResult AccountAdmin::Rename(std::string_view login, std::string_view typedName) {
    const auto user = m_database.UserByLogin(login);
    if (!user)
        return Refused(NoSuchLogin(login));
    // The name as the registration page would keep it.
    const std::string name = ComposedText(TrimBlanks(typedName));
    // The rules are checked on the trimmed, composed form that is stored, while the refusal quotes
    // the name as it was typed.
    if (const std::string problem = NameProblem(name); !problem.empty())
        return Refused("the name " + Quoted(typedName) + " cannot be used: " + problem);
    switch (m_database.Rename(user->code, name)) {
    case GameDatabase::Outcome::Done:
        return Done("account " + Named(*user) + " renamed from " + Quoted(user->name) + " to " +
                    Quoted(name));
    case GameDatabase::Outcome::Refused:
        return Refused("the name " + Quoted(name) +
                       " sounds the same as another player's name; choose another");
    default:
        return Refused("the database could not store the new name of " + Named(*user));
    }
}

AdminResult AccountAdmin::ResetPassword(std::string_view login) {
    const auto user = m_database.UserByLogin(login);
    if (!user)
        return Refused(NoSuchLogin(login));
    std::string password;
    // The alphabet holds 32 characters, and libsodium draws one uniformly eight times, so there
    // are 32^8, about 1.1 trillion, possible passwords.
    for (std::size_t i = 0; i < OneTimeLength; ++i)
        password += OneTimeAlphabet[randombytes_uniform(OneTimeAlphabet.size())];
    const auto hash = m_hasher.Hash(password);
    // A failed hash and a failed store give the same refusal; the plain password is placed in
    // secret only after both succeed.
    if (!hash || m_database.SetPassword(user->code, *hash, true) != GameDatabase::Outcome::Done)
        return Refused("the database could not store the new password of " + Named(*user));
    AdminResult result =
        Done("account " + Named(*user) + " has a one-time password; the next login must change it");
    result.secret = password;
    return result;
}

AdminResult AccountAdmin::EndGame(std::string_view numberText, std::string_view resultText) {
    const auto number = ParseCode(numberText);
    if (!number)
        return Refused("not a game number: " + Quoted(numberText));
    // The results as the referee stores them: 0 a draw, 1 white won, 2 black won, and a
    // game annulled with nobody winning.
    int result = 0;
    // An unknown word is refused here, before the database is touched; "empate" keeps the initial
    // 0.
    if (resultText == "brancas")
        result = 1;
    else if (resultText == "pretas")
        result = 2;
    else if (resultText == "anulada")
        result = AbortedResult;
    else if (resultText != "empate")
        return Refused("not a result: " + Quoted(resultText) +
                       " (brancas, pretas, empate or anulada)");
    const GameDatabase::Outcome outcome = m_database.SetResult(*number, result);
    const std::string game = "game " + std::to_string(*number);
    // NotFound and Refused are told apart so the administrator knows whether the number or the
    // game's state was wrong; the Done line repeats the result word as typed.
    switch (outcome) {
    case GameDatabase::Outcome::Done:
        return Done(game + " ended: " + std::string(resultText));
    case GameDatabase::Outcome::NotFound:
        return Refused("there is no " + game);
    case GameDatabase::Outcome::Refused:
        return Refused(game + " is not being played or is already over");
    default:
        return Refused("the database could not store the end of " + game);
    }
}
