#pragma once

#include "gamedatabase.h"
#include "passwordhasher.h"

#include <string>
#include <string_view>
#include <vector>

/// What one administration action did: the line for the log (never a password), and for a
/// listing or a one-time password what is shown besides it.
struct AdminResult {
    /// False when nothing was changed: a wrong login, game or argument, or a failed database.
    bool ok = false;
    /// One line saying what was done, or why not.
    std::string line;
    /// The listed accounts, one line each.
    std::vector<std::string> listing;
    /// The one-time password, shown to the administrator only, never logged.
    std::string secret;
};

/// The administrator's actions on the accounts and games of an open database. Each change is
/// one commit, so the server, reading the file, sees it whole or not at all.
class AccountAdmin {
public:
    /// Letters and digits of a one-time password, without those read alike (0 and o, 1 and l).
    static constexpr std::string_view OneTimeAlphabet = "abcdefghijkmnpqrstuvwxyz23456789";
    /// Characters of a one-time password: the most the login dialog takes.
    static constexpr std::size_t OneTimeLength = 8;

    AccountAdmin(GameDatabase &database, const PasswordHasher &hasher)
        : m_database(database), m_hasher(hasher) {}

    /// "contas [TEXTO]": the accounts whose login or name holds `text`, every one for none.
    AdminResult ListAccounts(std::string_view text);
    /// "desativar LOGIN" and "reativar LOGIN".
    AdminResult SetDisabled(std::string_view login, bool disabled);
    /// "renomear LOGIN NOME": held to the registration's rules for names and to its rule that
    /// no two players' names sound the same.
    AdminResult Rename(std::string_view login, std::string_view name);
    /// "nova-senha LOGIN": a new random password that the next login must change.
    AdminResult ResetPassword(std::string_view login);
    /// "encerrar-partida NUMERO RESULTADO": RESULTADO is "brancas", "pretas", "empate" or
    /// "anulada".
    AdminResult EndGame(std::string_view number, std::string_view result);

private:
    GameDatabase &m_database;
    const PasswordHasher &m_hasher;
};
