#pragma once

#include "sqliteconnection.h"

#include <string>

/// Turns a database file of the current layout back into the layout of `version` (2 to 6),
/// as a server of that version left it: what later versions added is dropped. Tests of the
/// upgrade start from a current file, so each new version's additions must be undone here.
inline bool MakeOlderLayout(const std::string &path, int version) {
    SqliteConnection older;
    if (!older.Open(path))
        return false;
    // Version 7: the archive and the ratings.
    std::string undo =
        "DROP TABLE game_ratings; DROP TABLE ratings;"
        " ALTER TABLE games DROP COLUMN rated; ALTER TABLE games DROP COLUMN ending;"
        " ALTER TABLE games DROP COLUMN ended_ms; ALTER TABLE games DROP COLUMN plies;"
        " ALTER TABLE games DROP COLUMN movetext;"
        " ALTER TABLE relay_lines DROP COLUMN clock_ms;";
    // Version 6: the administrator's marks on accounts.
    if (version < 6)
        undo += " ALTER TABLE users DROP COLUMN disabled;"
                " ALTER TABLE users DROP COLUMN must_change_password;";
    // Version 5: the games' clocks and the relay lines' times.
    if (version < 5)
        undo += " ALTER TABLE games DROP COLUMN clock_base_ms;"
                " ALTER TABLE games DROP COLUMN clock_increment_ms;"
                " ALTER TABLE games DROP COLUMN timed_out;"
                " ALTER TABLE relay_lines DROP COLUMN stored_ms;";
    if (version < 4)
        undo += " DROP INDEX users_by_name_key; ALTER TABLE users DROP COLUMN name_key;";
    if (version < 3)
        undo += " DROP TABLE sessions;";
    undo += " PRAGMA user_version = " + std::to_string(version) + ";";
    return older.Execute(undo.c_str());
}
