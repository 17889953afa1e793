#include "gamedatabase.h"

#include "loginkey.h"
#include "puzzlestore.h"
#include "ratingstore.h"
#include "serverlog.h"

#include <algorithm>

namespace {

// Version 1 of the layout; PRAGMA user_version records the version, and Upgrade brings
// an older file to the current one.
constexpr const char *Schema = R"sql(
CREATE TABLE IF NOT EXISTS users (
    code INTEGER PRIMARY KEY AUTOINCREMENT,
    login TEXT NOT NULL UNIQUE COLLATE NOCASE,
    name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    created TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS games (
    number INTEGER PRIMARY KEY AUTOINCREMENT,
    white INTEGER NOT NULL REFERENCES users(code),
    black INTEGER NOT NULL REFERENCES users(code),
    stage INTEGER NOT NULL DEFAULT 0,
    result INTEGER,
    interrupted_by INTEGER,
    white_move TEXT,
    white_used INTEGER,
    white_move_new INTEGER NOT NULL DEFAULT 0,
    black_move TEXT,
    black_used INTEGER,
    black_move_new INTEGER NOT NULL DEFAULT 0,
    last_position TEXT,
    created TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX IF NOT EXISTS games_by_white ON games(white, stage);
CREATE INDEX IF NOT EXISTS games_by_black ON games(black, stage);
-- Values the server keeps for itself, by name (its last serving time, its clock speed);
-- made on every open, so files of every layout have it.
CREATE TABLE IF NOT EXISTS server_state (
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS relay_lines (
    game INTEGER NOT NULL REFERENCES games(number),
    position INTEGER NOT NULL,
    line TEXT NOT NULL,
    PRIMARY KEY (game, position)
) WITHOUT ROWID;
-- The games their players made private at the invitation: only the two players find them
-- among the games being played. Made on every open, so files of every layout have it, and
-- a file without it has no private game.
CREATE TABLE IF NOT EXISTS private_games (
    game INTEGER PRIMARY KEY REFERENCES games(number)
) WITHOUT ROWID;
)sql";

/// The layout this program writes: version 2 adds users.login_key, the login as LoginKey
/// gives it, by which logins are compared; version 3 adds the sessions table; version 4 adds
/// users.name_key, the name as NameKey gives it, by which names are compared; version 5 adds
/// each game's time control and whether its clock decided it, and each relay line's time;
/// version 6 adds the administrator's marks on accounts: disabled, and a one-time password;
/// version 7 adds the archive (whether a game is rated, how and when it ended, its moves and
/// their PGN movetext once written, each move's clock reading) and the players' ratings.
constexpr long long LayoutVersion = 7;

/// The sessions of version 3. Only a hash of each token is kept, so that a copy of the file
/// gives nobody a token that works; the end is wall-clock time, which outlives the process.
constexpr const char *SessionsTable = R"sql(
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    user_code INTEGER NOT NULL REFERENCES users(code),
    expires INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_by_user ON sessions(user_code);
CREATE INDEX sessions_by_end ON sessions(expires);
)sql";

/// The columns of version 5. Games and lines of older files get no clock: they go on as
/// games without a time limit.
constexpr const char *ClockColumns = R"sql(
ALTER TABLE games ADD COLUMN clock_base_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE games ADD COLUMN clock_increment_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE games ADD COLUMN timed_out INTEGER NOT NULL DEFAULT 0;
ALTER TABLE relay_lines ADD COLUMN stored_ms INTEGER;
)sql";

/// The columns of version 6. Accounts of older files are enabled with their own passwords.
constexpr const char *AccountStateColumns = R"sql(
ALTER TABLE users ADD COLUMN disabled INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN must_change_password INTEGER NOT NULL DEFAULT 0;
)sql";

/// The tables and columns of version 7. Games finished before keep no ending and no clock
/// readings; their moves are counted from their relays. Nobody has a rating yet.
constexpr const char *ArchiveTables = R"sql(
ALTER TABLE games ADD COLUMN rated INTEGER NOT NULL DEFAULT 0;
ALTER TABLE games ADD COLUMN ending TEXT;
ALTER TABLE games ADD COLUMN ended_ms INTEGER;
ALTER TABLE games ADD COLUMN plies INTEGER;
ALTER TABLE games ADD COLUMN movetext TEXT;
ALTER TABLE relay_lines ADD COLUMN clock_ms INTEGER;
UPDATE games SET plies = (SELECT COUNT(*) FROM relay_lines WHERE game = games.number AND
    line GLOB '[01]-PLAY-*') WHERE result IS NOT NULL OR interrupted_by IS NOT NULL;
CREATE TABLE ratings (
    player INTEGER NOT NULL REFERENCES users(code),
    speed TEXT NOT NULL,
    rating REAL NOT NULL,
    deviation REAL NOT NULL,
    volatility REAL NOT NULL,
    games INTEGER NOT NULL,
    updated_ms INTEGER NOT NULL,
    PRIMARY KEY (player, speed)
) WITHOUT ROWID;
CREATE TABLE game_ratings (
    game INTEGER PRIMARY KEY REFERENCES games(number),
    speed TEXT NOT NULL,
    white_before REAL NOT NULL,
    white_after REAL NOT NULL,
    white_deviation REAL NOT NULL,
    black_before REAL NOT NULL,
    black_after REAL NOT NULL,
    black_deviation REAL NOT NULL
);
)sql";

// The column order must match the indices UserFromRow reads (0 to 5); the trailing space lets a
// WHERE clause be appended directly.
constexpr const char *UserColumns =
    "SELECT code, login, name, password_hash, disabled, must_change_password FROM users ";

// The column order must match the indices GameFromRow reads; the last two are the per-side "move
// waiting" flags that StoreMove sets and TakeMove clears.
constexpr const char *GameColumns =
    "SELECT number, white, black, stage, result, interrupted_by, clock_base_ms,"
    " clock_increment_ms, timed_out, rated, white_move_new, black_move_new FROM games ";

// Builds a GameRecord from a row selected with GameColumns; result and interruptedBy stay at their
// defaults when their columns are NULL, which is how an unfinished game reads.
GameRecord GameFromRow(const SqliteStatement &row) {
    GameRecord game;
    game.number = static_cast<int>(row.Integer(0));
    game.white = static_cast<int>(row.Integer(1));
    game.black = static_cast<int>(row.Integer(2));
    // The SQL in this file treats stage 0 as an invitation, 1 and 2 as games being played, and 3
    // as a cancelled invitation.
    game.stage = static_cast<GameStage>(row.Integer(3));
    if (!row.IsNull(4))
        game.result = static_cast<int>(row.Integer(4));
    if (!row.IsNull(5))
        game.interruptedBy = static_cast<Side>(row.Integer(5));
    // Files upgraded from before version 5 read 0 and 0 here, the defaults ClockColumns gives,
    // which is a game without a time limit.
    game.control = TimeControl{row.Integer(6), row.Integer(7)};
    game.timedOut = row.Integer(8) != 0;
    game.rated = row.Integer(9) != 0;
    // Index 0 is white's waiting flag and index 1 is black's, from white_move_new and
    // black_move_new.
    game.resentWaiting[0] = row.Integer(10) != 0;
    game.resentWaiting[1] = row.Integer(11) != 0;
    return game;
}

/// The game with this number, read on `connection`.
std::optional<GameRecord> ReadGameFrom(SqliteConnection &connection, int number) {
    // Built once on first use; the statement is still prepared on every call.
    static const std::string sql = std::string(GameColumns) + "WHERE number = ?1";
    auto query = connection.Prepare(sql.c_str());
    // A false Step covers both a missing game and a failed read; either way the caller gets
    // nullopt.
    if (!query.Bind(1, number).Step())
        return std::nullopt;
    return GameFromRow(query);
}

/// A game's end in the server's log.
void LogEnd(int number, int result, bool timedOut, std::string_view how) {
    // Picks the words for the log line; for example, result 1 with timedOut set and an empty `how`
    // logs "game 5 ended: white won on time".
    std::string words = result == 0               ? "a draw"
                        : result == 1             ? "white won"
                        : result == 2             ? "black won"
                        : result == AbortedResult ? "aborted, nobody won"
                                                  : "result " + std::to_string(result);
    if (timedOut)
        words += " on time";
    // The reason is added in parentheses only when one is given.
    ServerLog::Event("game " + std::to_string(number) + " ended: " + words +
                     (how.empty() ? "" : " (" + std::string(how) + ")"));
}

// The fields follow UserColumns: code, login, name, password hash, then the disabled and
// must-change-password flags read as booleans.
UserRecord UserFromRow(const SqliteStatement &row) {
    return UserRecord{static_cast<int>(row.Integer(0)),
                      row.Text(1),
                      row.Text(2),
                      row.Text(3),
                      row.Integer(4) != 0,
                      row.Integer(5) != 0};
}

} // namespace

// Runs the whole setup in order, and the first failure leaves its text in m_error and returns
// false; the tables are made before the upgrade, so a brand-new file starts at user_version 0 and
// runs every upgrade step.
bool GameDatabase::Open(const std::string &path) {
    std::lock_guard lock(m_mutex);
    // A file that cannot be opened gets its error from the connection.
    if (!m_connection.Open(path)) {
        m_error = m_connection.ErrorText();
        return false;
    }
    // PassesQuickCheck writes its own m_error.
    if (!PassesQuickCheck())
        return false;
    // The write-ahead log lets a commit be one append; FULL syncs it, so an accepted
    // relay line survives a crash of the process and of the machine.
    if (!m_connection.Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                              " PRAGMA foreign_keys = ON;") ||
        !m_connection.Execute(Schema) || !m_connection.Execute(PuzzleStore::Tables)) {
        m_error = m_connection.ErrorText();
        return false;
    }
    // Some failures inside Upgrade and RefreshNameKeys (reading user_version, BEGIN, a failing
    // COMMIT) return without setting m_error, so the connection's last error text fills it.
    if (!Upgrade() || !RefreshNameKeys()) {
        if (m_error.empty())
            m_error = m_connection.ErrorText();
        return false;
    }
    // A database in memory exists only on its one connection, which then reads too.
    m_readerOpen =
        path != ":memory:" && m_reader.Open(path) && m_reader.Execute("PRAGMA query_only = ON;");
    return true;
}

// Serves as a liveness probe: the query must produce a row and report no error.
bool GameDatabase::Answers() {
    std::lock_guard lock(m_mutex);
    // The schema version is read from the file's first page, not from memory.
    auto query = m_connection.Prepare("PRAGMA schema_version");
    return query.Step() && !query.Failed();
}

// Stops after the first problem, since quick_check(1) reports at most one; a sound file answers
// the single text "ok".
bool GameDatabase::PassesQuickCheck() {
    // A damaged page would otherwise be found only by the request that reads it, as a lost
    // game or account; the server refuses to start on it instead.
    auto check = m_connection.Prepare("PRAGMA quick_check(1)");
    if (check.Step() && check.Text(0) == "ok")
        return true;
    // A statement that failed outright has no row to show, so the connection's error is reported
    // instead of the check's finding.
    const std::string finding = check.Failed() ? m_connection.ErrorText() : check.Text(0);
    m_error = "the file is damaged (SQLite quick_check: " + finding +
              "); restore it from a backup or repair it with the sqlite3 \".recover\" command";
    return false;
}

// Brings an older file up to LayoutVersion in one transaction; each step runs only when the file's
// version is below the version that step adds, and the && chain stops at the first failing step.
// For example, a version-4 file runs ClockColumns, AccountStateColumns and ArchiveTables, then
// records version 7.
bool GameDatabase::Upgrade() {
    long long version = 0;
    {
        auto query = m_connection.Prepare("PRAGMA user_version");
        // Without the version nothing is changed, and m_error is left for Open to fill.
        if (!query.Step())
            return false;
        version = query.Integer(0);
    }
    // A file already at or above this program's layout is left untouched.
    if (version >= LayoutVersion)
        return true;
    // IMMEDIATE takes the write lock at once, so no other writer can change the file between the
    // steps.
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return false;
    // The version is set straight to LayoutVersion rather than one step at a time, because all the
    // steps commit together.
    const std::string finish = "PRAGMA user_version = " + std::to_string(LayoutVersion) + ";";
    if ((version >= 2 || AddKeyColumn("login_key", "users_by_key", "login", LoginKey)) &&
        (version >= 3 || m_connection.Execute(SessionsTable)) &&
        (version >= 4 || AddKeyColumn("name_key", "users_by_name_key", "name", NameKey)) &&
        (version >= 5 || m_connection.Execute(ClockColumns)) &&
        (version >= 6 || m_connection.Execute(AccountStateColumns)) &&
        (version >= 7 || m_connection.Execute(ArchiveTables)) &&
        m_connection.Execute(finish.c_str()) && m_connection.Execute("COMMIT"))
        return true;
    // The error text is taken before the rollback, which could replace it.
    const std::string error = m_connection.ErrorText();
    m_connection.Execute("ROLLBACK");
    m_error = error;
    return false;
}

// Adds an indexed key column to users and fills it for every existing account by applying `key` to
// the `source` column; the names concatenated into the SQL come only from Upgrade's constant
// strings.
bool GameDatabase::AddKeyColumn(const char *column, const char *index, const char *source,
                                std::string (*key)(std::string_view)) {
    // The index is not UNIQUE and the column may be NULL, so accounts that already share a key can
    // both stay.
    const std::string add = std::string("ALTER TABLE users ADD COLUMN ") + column +
                            " TEXT; CREATE INDEX " + index + " ON users(" + column + ");";
    if (!m_connection.Execute(add.c_str()))
        return false;
    // Accounts made before keep their logins and names as they were typed; only the key is
    // added. Two old accounts with one key both keep working, each by its own spelling.
    std::vector<std::pair<long long, std::string>> keys;
    {
        // All keys are read before any row is updated, so the SELECT is never stepping through the
        // table while it changes.
        const std::string read = std::string("SELECT code, ") + source + " FROM users";
        auto query = m_connection.Prepare(read.c_str());
        while (query.Step())
            keys.emplace_back(query.Integer(0), key(query.Text(1)));
        if (query.Failed())
            return false;
    }
    const std::string write = std::string("UPDATE users SET ") + column + " = ?2 WHERE code = ?1";
    for (const auto &[code, value] : keys) {
        // The statement is prepared anew for each account; a failure returns false, and Upgrade
        // rolls the whole upgrade back.
        auto update = m_connection.Prepare(write.c_str());
        update.Bind(1, code).Bind(2, value).Step();
        if (update.Failed())
            return false;
    }
    return true;
}

// Runs on every open after Upgrade and rewrites name_key only where it is NULL or no longer equals
// NameKey of the stored name; right after an upgrade the keys were just written, so usually
// nothing changes.
bool GameDatabase::RefreshNameKeys() {
    // Accounts made before keep their names, even two that look or sound the same; only
    // new accounts are held to distinct names. A name's key changes with the rule and with
    // ICU's table of look-alike characters, so it is made again wherever it differs.
    std::vector<std::pair<long long, std::string>> changed;
    {
        auto query = m_connection.Prepare("SELECT code, name, name_key FROM users");
        while (query.Step())
            if (std::string key = NameKey(query.Text(1)); query.IsNull(2) || key != query.Text(2))
                changed.emplace_back(query.Integer(0), std::move(key));
        // A failed read stops the open before anything is written.
        if (query.Failed())
            return false;
    }
    // No transaction is opened when every key is already current.
    if (changed.empty())
        return true;
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return false;
    for (const auto &[code, key] : changed) {
        auto update = m_connection.Prepare("UPDATE users SET name_key = ?2 WHERE code = ?1");
        update.Bind(1, code).Bind(2, key).Step();
        if (update.Failed()) {
            // The error text is saved before ROLLBACK so Open can report the failing update.
            m_error = m_connection.ErrorText();
            m_connection.Execute("ROLLBACK");
            return false;
        }
    }
    // A failing COMMIT returns false with m_error still empty, and Open then fills it from the
    // connection.
    return m_connection.Execute("COMMIT");
}

// Compares names by their NameKey, so two names with one key count as the same; a failed query
// also reads as not taken.
bool GameDatabase::NameTaken(std::string_view name) {
    std::lock_guard lock(m_mutex);
    auto find = m_connection.Prepare("SELECT 1 FROM users WHERE name_key = ?1");
    return find.Bind(1, NameKey(name)).Step();
}

// The keys are computed before the lock is taken, since they depend only on the arguments.
GameDatabase::Outcome GameDatabase::AddUser(std::string_view login, std::string_view name,
                                            std::string_view passwordHash, int *code) {
    const std::string key = LoginKey(login);
    const std::string nameKey = NameKey(name);
    std::lock_guard lock(m_mutex);
    {
        // Refuses when any account has this exact login, the same login key or the same name key;
        // because the login column is COLLATE NOCASE, the exact comparison also ignores letter
        // case.
        auto find = m_connection.Prepare(
            "SELECT 1 FROM users WHERE login = ?1 OR login_key = ?2 OR name_key = ?3");
        if (find.Bind(1, login).Bind(2, key).Bind(3, nameKey).Step())
            return Outcome::Refused;
        if (find.Failed())
            return Outcome::Failed;
    }
    // The check and the insert run under m_mutex but not in one transaction; an insert that hits
    // the login UNIQUE constraint reports Failed.
    auto insert = m_connection.Prepare("INSERT INTO users (login, name, password_hash, login_key,"
                                       " name_key) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.Bind(1, login).Bind(2, name).Bind(3, passwordHash).Bind(4, key).Bind(5, nameKey).Step();
    if (insert.Failed())
        return Outcome::Failed;
    // The new account's code comes from the row the INSERT just made, and is written only when the
    // caller asked for it.
    if (code)
        *code = static_cast<int>(m_connection.LastInsertId());
    return Outcome::Done;
}

// True when another account has the same name key, which only accounts made before the
// distinct-name rule can have; a failed query also reads as false.
bool GameDatabase::NameShared(int code) {
    std::lock_guard lock(m_mutex);
    auto find = m_connection.Prepare("SELECT 1 FROM users AS own JOIN users AS other"
                                     " ON other.name_key = own.name_key AND other.code <> own.code"
                                     " WHERE own.code = ?1 LIMIT 1");
    return find.Bind(1, code).Step();
}

// The key is computed outside the lock, like in AddUser.
std::optional<UserRecord> GameDatabase::UserByLogin(std::string_view login) {
    const std::string key = LoginKey(login);
    std::lock_guard lock(m_mutex);
    // The login as spelled first, for two old accounts that share a key; then the oldest
    // account with the key.
    static const std::string sql = std::string(UserColumns) +
                                   "WHERE login = ?1 OR login_key = ?2"
                                   " ORDER BY login = ?1 DESC, code LIMIT 1";
    // With accounts 3 and 5 sharing a key, a login typed exactly as account 5's finds account 5,
    // and any other spelling with that key finds account 3, the lowest code.
    auto query = m_connection.Prepare(sql.c_str());
    // An unknown login and a failed read both return nullopt.
    if (!query.Bind(1, login).Bind(2, key).Step())
        return std::nullopt;
    return UserFromRow(query);
}

// The account with this code, or nullopt when there is none or the read fails.
std::optional<UserRecord> GameDatabase::UserByCode(int code) {
    std::lock_guard lock(m_mutex);
    static const std::string sql = std::string(UserColumns) + "WHERE code = ?1";
    auto query = m_connection.Prepare(sql.c_str());
    if (!query.Bind(1, code).Step())
        return std::nullopt;
    return UserFromRow(query);
}

// An empty search text lists every account; otherwise the text must occur in the login or the
// name, both sides lowered first, and accounts come in order of code.
std::optional<std::vector<AccountSummary>> GameDatabase::FindAccounts(std::string_view text) {
    std::lock_guard lock(m_mutex);
    auto query =
        m_connection.Prepare("SELECT code, login, name, disabled, created FROM users WHERE ?1 = ''"
                             " OR instr(lower(login), lower(?1)) > 0 OR instr(lower(name), "
                             "lower(?1)) > 0 ORDER BY code");
    query.Bind(1, text);
    std::vector<AccountSummary> accounts;
    while (query.Step())
        accounts.push_back({static_cast<int>(query.Integer(0)), query.Text(1), query.Text(2),
                            query.Integer(3) != 0, query.Text(4)});
    // A failed read returns nullopt rather than a partial list.
    if (query.Failed())
        return std::nullopt;
    return accounts;
}

// Reads the outcome of an UPDATE of one account and must be called right after that statement's
// Step, before any other statement changes what Changes() reports; when no row changed, the
// account's presence decides between Refused and NotFound.
GameDatabase::Outcome GameDatabase::UserChange(const SqliteStatement &change, int code) {
    if (change.Failed())
        return Outcome::Failed;
    if (m_connection.Changes() == 1)
        return Outcome::Done;
    auto find = m_connection.Prepare("SELECT 1 FROM users WHERE code = ?1");
    return find.Bind(1, code).Step() ? Outcome::Refused : Outcome::NotFound;
}

// Sets the disabled flag, and when disabling, deletes the account's stored sessions in the same
// transaction.
GameDatabase::Outcome GameDatabase::SetDisabled(int code, bool disabled) {
    std::lock_guard lock(m_mutex);
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    auto update = m_connection.Prepare("UPDATE users SET disabled = ?2 WHERE code = ?1");
    update.Bind(1, code).Bind(2, disabled ? 1LL : 0LL).Step();
    // Only a Done update goes on to drop sessions; enabling an account leaves its sessions alone.
    Outcome outcome = UserChange(update, code);
    if (outcome == Outcome::Done && disabled) {
        // A restart must not bring the disabled account's sessions back.
        auto forget = m_connection.Prepare("DELETE FROM sessions WHERE user_code = ?1");
        forget.Bind(1, code).Step();
        if (forget.Failed())
            outcome = Outcome::Failed;
    }
    // Any outcome other than Done, or a failing COMMIT, rolls back both the flag and the
    // deletions.
    if (outcome != Outcome::Done || !m_connection.Execute("COMMIT")) {
        m_connection.Execute("ROLLBACK");
        // A failing COMMIT after a good update becomes Failed; NotFound, Refused and Failed pass
        // through unchanged.
        return outcome == Outcome::Done ? Outcome::Failed : outcome;
    }
    return outcome;
}

// A missing account also reads as not disabled.
bool GameDatabase::AccountDisabled(int code) {
    std::lock_guard lock(m_mutex);
    // Only the account's own mark disables it: a read that fails (a busy or failing disk)
    // must not end every player's session.
    auto query = m_connection.Prepare("SELECT disabled FROM users WHERE code = ?1");
    return query.Bind(1, code).Step() && query.Integer(0) != 0;
}

// The name key is computed outside the lock; the check skips the account's own row, so renaming to
// a spelling with its own key is allowed.
GameDatabase::Outcome GameDatabase::Rename(int code, std::string_view name) {
    const std::string nameKey = NameKey(name);
    std::lock_guard lock(m_mutex);
    {
        auto other = m_connection.Prepare("SELECT 1 FROM users WHERE name_key = ?2 AND code <> ?1");
        if (other.Bind(1, code).Bind(2, nameKey).Step())
            return Outcome::Refused;
        // The check and the update are not in one transaction, but m_mutex serialises them against
        // every other write made through this object.
        if (other.Failed())
            return Outcome::Failed;
    }
    auto update = m_connection.Prepare("UPDATE users SET name = ?2, name_key = ?3 WHERE code = ?1");
    update.Bind(1, code).Bind(2, name).Bind(3, nameKey).Step();
    return UserChange(update, code);
}

// Stores a new password hash; mustChange marks it as the one-time password an administrator sets.
GameDatabase::Outcome GameDatabase::SetPassword(int code, std::string_view passwordHash,
                                                bool mustChange) {
    std::lock_guard lock(m_mutex);
    auto update = m_connection.Prepare(
        "UPDATE users SET password_hash = ?2, must_change_password = ?3 WHERE code = ?1");
    update.Bind(1, code).Bind(2, passwordHash).Bind(3, mustChange ? 1LL : 0LL).Step();
    return UserChange(update, code);
}

// An invitation is stored at stage 0 and is held to the sender's invitation quotas in CreateGame.
GameDatabase::Outcome GameDatabase::CreateInvitation(int white, int black, int *number,
                                                     const TimeControl &control, bool rated,
                                                     bool privateGame) {
    return CreateGame(white, black, GameStage::Invited, number, control, rated, privateGame);
}

// A challenge game starts at once, is never private, needs room in both players' counts of
// unfinished games, and is logged as it starts.
GameDatabase::Outcome GameDatabase::CreateChallengeGame(int white, int black, int *number,
                                                        const TimeControl &control, bool rated) {
    return CreateGame(white, black, GameStage::Started, number, control, rated, false, true);
}

// A started game with the header's default clock and flags, made without the quota checks and
// without a start log.
GameDatabase::Outcome GameDatabase::CreateStartedGame(int white, int black, int *number) {
    return CreateGame(white, black, GameStage::Started, number);
}

// Checks both players, any open game between them, and the quotas, all under m_mutex, then
// inserts; only a private game's insert runs in an explicit transaction.
GameDatabase::Outcome GameDatabase::CreateGame(int white, int black, GameStage stage, int *number,
                                               const TimeControl &control, bool rated,
                                               bool privateGame, bool challenge) {
    std::lock_guard lock(m_mutex);
    {
        // If white and black are the same code, IN (x, x) matches one row, so the count is 1 and
        // the call reports NotFound.
        auto users = m_connection.Prepare("SELECT COUNT(*) FROM users WHERE code IN (?1, ?2)");
        if (!users.Bind(1, white).Bind(2, black).Step())
            return Outcome::Failed;
        if (users.Integer(0) != 2)
            return Outcome::NotFound;
    }
    {
        // An invitation or a started game between the two, in either colour, that is not yet
        // finished refuses a new one; stage 2 games are not counted here.
        auto open =
            m_connection.Prepare("SELECT 1 FROM games WHERE stage IN (0, 1) AND result IS NULL AND"
                                 " interrupted_by IS NULL AND"
                                 " ((white = ?1 AND black = ?2) OR (white = ?2 AND black = ?1))");
        if (open.Bind(1, white).Bind(2, black).Step())
            return Outcome::Refused;
        if (open.Failed())
            return Outcome::Failed;
    }
    // The first sum counts the sender's open games as white and the second counts every game the
    // sender made as white in the last hour, whatever its stage; created and datetime('now', ...)
    // are both UTC text in one format, so they compare as text.
    if (stage == GameStage::Invited) {
        // Bounded by what a person plays, so that one account cannot fill the file.
        auto quota = m_connection.Prepare(
            "SELECT COALESCE(SUM(stage IN (0, 1) AND result IS NULL AND interrupted_by IS NULL), "
            "0),"
            " COALESCE(SUM(created > datetime('now', '-1 hour')), 0) FROM games WHERE white = ?1");
        if (!quota.Bind(1, white).Step())
            return Outcome::Failed;
        // Either quota reached refuses the invitation.
        if (quota.Integer(0) >= MaximumOpenInvitations ||
            quota.Integer(1) >= MaximumInvitationsPerHour)
            return Outcome::Refused;
        // Beyond the invitation quotas, the sender's unfinished count must also have room; a
        // failed count reports Failed rather than letting the game through.
        const auto unfinished = CountUnfinished(white);
        if (!unfinished)
            return Outcome::Failed;
        if (*unfinished >= MaximumUnfinishedGames)
            return Outcome::Refused;
    }
    // Neither player of a challenge chose the other: each must have room for the game.
    if (challenge)
        for (const int player : {white, black}) {
            const auto unfinished = CountUnfinished(player);
            if (!unfinished)
                return Outcome::Failed;
            if (*unfinished >= MaximumUnfinishedGames)
                return Outcome::Refused;
        }
    // A private game and its mark are stored in one commit: a crash between the two must
    // not leave a game anybody may find that its players made private.
    if (privateGame && !m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    int inserted = 0;
    // Every failure of the insert or of the commit is reported as Failed.
    if (InsertGame(white, black, stage, &inserted, control, rated, privateGame) != Outcome::Done ||
        (privateGame && !m_connection.Execute("COMMIT"))) {
        if (privateGame)
            m_connection.Execute("ROLLBACK");
        return Outcome::Failed;
    }
    if (number)
        *number = inserted;
    // Invitations are logged later, by AcceptInvitation, when they start.
    if (challenge)
        LogStart(inserted);
    return Outcome::Done;
}

// Inserts one game and, when privateGame is set, its private_games mark; the caller holds m_mutex
// and, for a private game, an open transaction.
GameDatabase::Outcome GameDatabase::InsertGame(int white, int black, GameStage stage, int *number,
                                               const TimeControl &control, bool rated,
                                               bool privateGame) {
    auto insert =
        m_connection.Prepare("INSERT INTO games (white, black, stage, clock_base_ms,"
                             " clock_increment_ms, rated) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // rated is stored as 1 only when the control is limited, so an untimed game is never rated.
    insert.Bind(1, white)
        .Bind(2, black)
        .Bind(3, static_cast<long long>(stage))
        .Bind(4, control.baseMs)
        .Bind(5, control.incrementMs)
        .Bind(6, rated && control.Limited() ? 1LL : 0LL)
        .Step();
    if (insert.Failed())
        return Outcome::Failed;
    // The new game number comes from the row the INSERT just made and is needed for the private
    // mark.
    const long long inserted = m_connection.LastInsertId();
    if (privateGame) {
        auto mark = m_connection.Prepare("INSERT INTO private_games (game) VALUES (?1)");
        mark.Bind(1, inserted).Step();
        if (mark.Failed())
            return Outcome::Failed;
    }
    if (number)
        *number = static_cast<int>(inserted);
    return Outcome::Done;
}

// Makes one rematch of a finished game with the colours swapped, the same control, the same rated
// flag and the same privacy, and records it in server_state under the RematchNamePrefix name so a
// second acceptance finds it made.
GameDatabase::Outcome GameDatabase::CreateRematch(int finished, int *number) {
    std::lock_guard lock(m_mutex);
    const auto game = ReadGame(finished);
    if (!game)
        return Outcome::NotFound;
    // The game must be one that was played (Playing) and must have ended with a result or an
    // interruption.
    if (!game->Playing() || (!game->result && !game->interruptedBy))
        return Outcome::Refused;
    // For finished game 12, the note is the prefix followed by "12", and its value will be the
    // rematch's number.
    const std::string note = std::string(RematchNamePrefix) + std::to_string(finished);
    // The check and the insert share one transaction: two acceptances that race make one game.
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    // Every failing return inside the transaction goes through this, so the write lock is never
    // left held.
    const auto rollback = [this](Outcome outcome) {
        m_connection.Execute("ROLLBACK");
        return outcome;
    };
    // The check runs after BEGIN IMMEDIATE, so a second writer waits and then sees the first
    // rematch's note.
    auto made = m_connection.Prepare("SELECT 1 FROM server_state WHERE name = ?1");
    if (made.Bind(1, note).Step())
        return rollback(Outcome::Refused);
    if (made.Failed())
        return rollback(Outcome::Failed);
    // Both players need room for one more unfinished game.
    for (const int player : {game->white, game->black}) {
        const auto unfinished = CountUnfinished(player);
        if (!unfinished)
            return rollback(Outcome::Failed);
        if (*unfinished >= MaximumUnfinishedGames)
            return rollback(Outcome::Refused);
    }
    // A private game's rematch is private too: its players chose who may follow them.
    auto marked = m_connection.Prepare("SELECT 1 FROM private_games WHERE game = ?1");
    const bool privateGame = marked.Bind(1, finished).Step();
    if (marked.Failed())
        return rollback(Outcome::Failed);
    int rematch = 0;
    // The old black plays white; InsertGame recomputes rated from the copied control.
    const Outcome inserted = InsertGame(game->black, game->white, GameStage::Started, &rematch,
                                        game->control, game->rated, privateGame);
    if (inserted != Outcome::Done)
        return rollback(inserted);
    auto remember = m_connection.Prepare("INSERT INTO server_state (name, value) VALUES (?1, ?2)");
    remember.Bind(1, note).Bind(2, rematch).Step();
    // A failing note or commit rolls back the new game too, so no rematch exists without its note.
    if (remember.Failed() || !m_connection.Execute("COMMIT"))
        return rollback(Outcome::Failed);
    if (number)
        *number = rematch;
    LogStart(rematch);
    return Outcome::Done;
}

// Reads the rematch's number from the note CreateRematch stored; nullopt when none was made or the
// read fails.
std::optional<int> GameDatabase::RematchOf(int finished) {
    const auto rematch = ServerValue(std::string(RematchNamePrefix) + std::to_string(finished));
    return rematch ? std::optional(static_cast<int>(*rematch)) : std::nullopt;
}

// A failed count reports the maximum, so a caller that compares with MaximumUnfinishedGames treats
// the player as having no room.
int GameDatabase::UnfinishedGamesOf(int code) {
    std::lock_guard lock(m_mutex);
    return CountUnfinished(code).value_or(MaximumUnfinishedGames);
}

// Counts a player's invitations sent as white plus the started or played games where the player is
// on either side and no result or interruption is stored; for example, 2 sent, 3 received and 1
// being played count 3. The caller holds m_mutex.
std::optional<int> GameDatabase::CountUnfinished(int code) {
    // An invitation counts for the one who sent it only: invitations received cost nothing
    // until accepted, so nobody can fill another's count.
    auto query = m_connection.Prepare(
        "SELECT COUNT(*) FROM games WHERE (white = ?1 AND stage = 0) OR"
        " ((white = ?1 OR black = ?1) AND stage IN (1, 2) AND result IS NULL AND"
        " interrupted_by IS NULL)");
    // A failed query gives nullopt, which every caller turns into Failed.
    if (!query.Bind(1, code).Step())
        return std::nullopt;
    return static_cast<int>(query.Integer(0));
}

// Reads through ReadApart rather than under m_mutex.
std::optional<GameRecord> GameDatabase::Game(int number) {
    return ReadApart(
        [number](SqliteConnection &connection) { return ReadGameFrom(connection, number); });
}

// Unlike a plain boolean, nullopt here separates a failed read from a game that is not private.
std::optional<bool> GameDatabase::PrivateGame(int number) {
    std::lock_guard lock(m_mutex);
    auto query = m_connection.Prepare("SELECT 1 FROM private_games WHERE game = ?1");
    const bool marked = query.Bind(1, number).Step();
    if (query.Failed())
        return std::nullopt;
    return marked;
}

// Reads on m_connection without taking the lock, for methods that already hold it.
std::optional<GameRecord> GameDatabase::ReadGame(int number) {
    return ReadGameFrom(m_connection, number);
}

// The player's invitations and stage-1 games with no result or interruption, in order of number; a
// failing read ends the loop and returns what was read so far.
std::vector<GameRecord> GameDatabase::OpenGamesOf(int code) {
    static const std::string sql = std::string(GameColumns) +
                                   "WHERE (white = ?1 OR black = ?1) AND stage IN (0, 1)"
                                   " AND result IS NULL AND interrupted_by IS NULL"
                                   " ORDER BY number";
    std::lock_guard lock(m_mutex);
    std::vector<GameRecord> games;
    auto query = m_connection.Prepare(sql.c_str());
    query.Bind(1, code);
    while (query.Step())
        games.push_back(GameFromRow(query));
    return games;
}

// Everyone the player has a game with; UNION and the set both drop repeats, and a failed read
// returns whatever was read.
std::set<int> GameDatabase::PartnersOf(int code) {
    std::lock_guard lock(m_mutex);
    std::set<int> partners;
    auto query = m_connection.Prepare("SELECT black FROM games WHERE white = ?1"
                                      " UNION SELECT white FROM games WHERE black = ?1"
                                      " AND stage IN (1, 2)");
    query.Bind(1, code);
    while (query.Step())
        partners.insert(static_cast<int>(query.Integer(0)));
    return partners;
}

// A failed count reads as zero.
std::size_t GameDatabase::LiveGameCount() {
    std::lock_guard lock(m_mutex);
    auto query =
        m_connection.Prepare("SELECT count(*) FROM games WHERE stage IN (1, 2) AND result IS NULL");
    return query.Step() ? static_cast<std::size_t>(query.Integer(0)) : 0;
}

// BEGIN IMMEDIATE fails while another connection holds the write lock, which is what this probe
// detects; nothing is written.
bool GameDatabase::TakesWrites() {
    std::lock_guard lock(m_mutex);
    // The write lock taken and given back at once: another program holding the file's
    // writes up fails here, as every move would.
    return m_connection.Execute("BEGIN IMMEDIATE") && m_connection.Execute("ROLLBACK");
}

// Moves a game from `from` to `to` only if it is still at `from`; a game at another stage reports
// Refused.
GameDatabase::Outcome GameDatabase::ChangeStage(int number, GameStage from, GameStage to) {
    std::lock_guard lock(m_mutex);
    auto update =
        m_connection.Prepare("UPDATE games SET stage = ?3 WHERE number = ?1 AND stage = ?2");
    update.Bind(1, number)
        .Bind(2, static_cast<long long>(from))
        .Bind(3, static_cast<long long>(to))
        .Step();
    if (update.Failed())
        return Outcome::Failed;
    if (m_connection.Changes() == 1)
        return Outcome::Done;
    return ReadGame(number) ? Outcome::Refused : Outcome::NotFound;
}

// Starts an invitation; the invited player, stored as black, must have room for one more
// unfinished game.
GameDatabase::Outcome GameDatabase::AcceptInvitation(int number, const TimeControl &confirmed,
                                                     bool ratedConfirmed) {
    std::lock_guard lock(m_mutex);
    // When the game is missing or no longer an invitation, the quota check is skipped and the
    // update below changes nothing, so the result is Refused or NotFound.
    if (const auto invitation = ReadGame(number);
        invitation && invitation->stage == GameStage::Invited) {
        const auto unfinished = CountUnfinished(invitation->black);
        if (!unfinished)
            return Outcome::Failed;
        if (*unfinished >= MaximumUnfinishedGames)
            return Outcome::Refused;
    }
    // The right-hand sides read the row as it was before the update.
    auto update = m_connection.Prepare(
        "UPDATE games SET stage = 1,"
        " clock_base_ms = CASE WHEN clock_base_ms = ?2 AND clock_increment_ms = ?3"
        " THEN clock_base_ms ELSE 0 END,"
        " clock_increment_ms = CASE WHEN clock_base_ms = ?2 AND clock_increment_ms = ?3"
        " THEN clock_increment_ms ELSE 0 END,"
        " rated = rated AND ?4 AND clock_base_ms = ?2 AND clock_increment_ms = ?3"
        " WHERE number = ?1 AND stage = 0");
    update.Bind(1, number)
        .Bind(2, confirmed.baseMs)
        .Bind(3, confirmed.incrementMs)
        .Bind(4, ratedConfirmed ? 1LL : 0LL)
        .Step();
    if (update.Failed())
        return Outcome::Failed;
    // Only the accepting call that changed the row logs the start.
    if (m_connection.Changes() == 1) {
        LogStart(number);
        return Outcome::Done;
    }
    return ReadGame(number) ? Outcome::Refused : Outcome::NotFound;
}

// Only an invitation (stage 0) can be cancelled; it moves to stage 3 and stays in the file.
GameDatabase::Outcome GameDatabase::Cancel(int number) {
    std::lock_guard lock(m_mutex);
    auto update =
        m_connection.Prepare("UPDATE games SET stage = 3 WHERE number = ?1 AND stage = 0");
    update.Bind(1, number).Step();
    if (update.Failed())
        return Outcome::Failed;
    if (m_connection.Changes() == 1)
        return Outcome::Done;
    return ReadGame(number) ? Outcome::Refused : Outcome::NotFound;
}

// A missing name and a failed read both return nullopt.
std::optional<long long> GameDatabase::ServerValue(std::string_view name) {
    return ReadApart([name](SqliteConnection &connection) -> std::optional<long long> {
        auto query = connection.Prepare("SELECT value FROM server_state WHERE name = ?1");
        query.Bind(1, name);
        if (!query.Step())
            return std::nullopt;
        return query.Integer(0);
    });
}

// Inserts the value, or replaces it when the name is already stored.
GameDatabase::Outcome GameDatabase::SetServerValue(std::string_view name, long long value) {
    std::lock_guard lock(m_mutex);
    auto update = m_connection.Prepare("INSERT INTO server_state (name, value) VALUES (?1, ?2)"
                                       " ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    update.Bind(1, name).Bind(2, value).Step();
    return update.Failed() ? Outcome::Failed : Outcome::Done;
}

std::optional<long long> GameDatabase::GameCount() {
    std::lock_guard lock(m_mutex);
    auto query = m_connection.Prepare("SELECT COUNT(*) FROM games");
    if (!query.Step())
        return std::nullopt;
    return query.Integer(0);
}

// Cancels invitations the player sent and received alike; none to cancel is still Done.
GameDatabase::Outcome GameDatabase::CancelInvitationsOf(int code) {
    std::lock_guard lock(m_mutex);
    auto update = m_connection.Prepare(
        "UPDATE games SET stage = 3 WHERE stage = 0 AND (white = ?1 OR black = ?1)");
    update.Bind(1, code).Step();
    return update.Failed() ? Outcome::Failed : Outcome::Done;
}

// Stores a result only on a game being played that has neither a result nor an interruption; when
// it changes, RecordFinish writes the ending and the ratings in the same transaction.
GameDatabase::Outcome GameDatabase::SetResult(int number, int result, bool timedOut,
                                              const GameFinish &finish) {
    std::lock_guard lock(m_mutex);
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    auto update =
        m_connection.Prepare("UPDATE games SET result = ?2, timed_out = ?3 WHERE number = ?1 AND"
                             " result IS NULL AND interrupted_by IS NULL AND stage IN (1, 2)");
    update.Bind(1, number).Bind(2, result).Bind(3, timedOut ? 1LL : 0LL).Step();
    // Changed is false both when the update failed and when it matched no row.
    const bool changed = !update.Failed() && m_connection.Changes() == 1;
    // A no-op update still commits the empty transaction, and then the game's presence decides
    // between Refused and NotFound.
    if (update.Failed() || (changed && !RecordFinish(number, finish)) ||
        !m_connection.Execute("COMMIT")) {
        m_connection.Execute("ROLLBACK");
        return Outcome::Failed;
    }
    // The log line is written only after the commit has succeeded.
    if (changed) {
        LogEnd(number, result, timedOut, {});
        return Outcome::Done;
    }
    return ReadGame(number) ? Outcome::Refused : Outcome::NotFound;
}

// Marks the game interrupted by `side`, under the same conditions as SetResult, with atMs as the
// time of the end when given.
GameDatabase::Outcome GameDatabase::SetInterrupted(int number, Side side,
                                                   std::optional<long long> atMs) {
    std::lock_guard lock(m_mutex);
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    auto update =
        m_connection.Prepare("UPDATE games SET interrupted_by = ?2 WHERE number = ?1 AND"
                             " interrupted_by IS NULL AND result IS NULL AND stage IN (1, 2)");
    update.Bind(1, number).Bind(2, static_cast<long long>(side)).Step();
    const bool changed = !update.Failed() && m_connection.Changes() == 1;
    // An interruption's ending is Interruption; with no atMs, RecordFinish takes the current time.
    if (update.Failed() ||
        (changed && !RecordFinish(number, GameFinish{GameEnding::Interruption, atMs})) ||
        !m_connection.Execute("COMMIT")) {
        m_connection.Execute("ROLLBACK");
        return Outcome::Failed;
    }
    if (changed) {
        ServerLog::Event("game " + std::to_string(number) + " ended: interrupted by " +
                         (side == Side::White ? "white" : "black") + ", nobody won");
        return Outcome::Done;
    }
    return ReadGame(number) ? Outcome::Refused : Outcome::NotFound;
}

// Writes the ending, the time it ended and the ply count, then has RatingStore rate the game on
// the same connection, inside the caller's transaction.
bool GameDatabase::RecordFinish(int number, const GameFinish &finish) {
    // The moves are counted from the stored PLAY lines: the referee stores each move once,
    // and each accepted takeback removes one.
    auto update = m_connection.Prepare(
        "UPDATE games SET ending = ?2, ended_ms = COALESCE(?3, CAST((julianday('now') -"
        " 2440587.5) * 86400000 AS INTEGER)), plies = (SELECT COUNT(*) FROM relay_lines WHERE"
        " game = ?1 AND line GLOB '[01]-PLAY-*') - (SELECT COUNT(*) FROM relay_lines WHERE"
        " game = ?1 AND line GLOB '[01]-ACEITOVOLTAR-*') WHERE number = ?1 RETURNING ended_ms");
    update.Bind(1, number).Bind(2, EndingKey(finish.ending));
    if (finish.atMs)
        update.Bind(3, *finish.atMs);
    // No row means no game with this number, and the caller rolls back.
    if (!update.Step())
        return false;
    const long long endedMs = update.Integer(0);
    // Stepping to the end completes the UPDATE before RateGame runs.
    while (update.Step()) {
    }
    return !update.Failed() && RatingStore::RateGame(m_connection, number, endedMs);
}

// Logs both players' logins and the clock; a game that cannot be read, or whose players are
// missing, is not logged.
void GameDatabase::LogStart(int number) {
    auto query = m_connection.Prepare(
        "SELECT w.login, b.login, g.clock_base_ms, g.clock_increment_ms FROM games AS g"
        " JOIN users AS w ON w.code = g.white JOIN users AS b ON b.code = g.black"
        " WHERE g.number = ?1");
    if (!query.Bind(1, number).Step())
        return;
    const TimeControl control{query.Integer(2), query.Integer(3)};
    ServerLog::Event("game " + std::to_string(number) +
                     " started: " + ServerLog::Quoted(query.Text(0)) + " (white) against " +
                     ServerLog::Quoted(query.Text(1)) + " (black), " +
                     (control.Limited() ? "clock " + FormatTimeControl(control) : "no clock"));
}

namespace {

/// The columns of a game being played as the list of live games shows it; a move is a relay
/// line "0-PLAY-..." or "1-PLAY-...", as the archive counts them.
constexpr std::string_view LiveGameColumns =
    "SELECT g.number, g.white, w.name, g.black, b.name, g.clock_base_ms,"
    " g.clock_increment_ms, (SELECT COUNT(*) FROM relay_lines WHERE game = g.number AND"
    " line GLOB '[01]-PLAY-*') FROM games g JOIN users w ON w.code = g.white"
    " JOIN users b ON b.code = g.black WHERE g.stage IN (1, 2) AND g.result IS NULL AND"
    " g.interrupted_by IS NULL AND ";

} // namespace

// The condition is appended to LiveGameColumns and must use ?1 for the caller and ?2 for the row
// limit, since both are always bound.
std::optional<std::vector<GameDatabase::LiveGame>>
GameDatabase::LiveGames(std::string_view condition, int caller, std::size_t limit) {
    std::lock_guard lock(m_mutex);
    std::vector<LiveGame> games;
    const std::string sql = std::string(LiveGameColumns) + std::string(condition);
    auto query = m_connection.Prepare(sql.c_str());
    query.Bind(1, caller).Bind(2, static_cast<long long>(limit));
    // The move count is every PLAY line, without the takeback subtraction that RecordFinish makes.
    while (query.Step())
        games.push_back(LiveGame{
            static_cast<int>(query.Integer(0)), static_cast<int>(query.Integer(1)), query.Text(2),
            static_cast<int>(query.Integer(3)), query.Text(4),
            TimeControl{query.Integer(5), query.Integer(6)}, static_cast<int>(query.Integer(7))});
    // A failed read returns nullopt rather than a partial list.
    if (query.Failed())
        return std::nullopt;
    return games;
}

// Shows the caller's own games first, then other players' games that are not private, each group
// in order of number; another pair's private game never appears.
std::optional<std::vector<GameDatabase::LiveGame>>
GameDatabase::LiveGamesSeenBy(int caller, std::size_t limit) {
    return LiveGames("(g.white = ?1 OR g.black = ?1 OR NOT EXISTS"
                     " (SELECT 1 FROM private_games WHERE game = g.number))"
                     " ORDER BY (g.white = ?1 OR g.black = ?1) DESC, g.number LIMIT ?2",
                     caller, limit);
}

// All of a player's games being played, private ones included.
std::optional<std::vector<GameDatabase::LiveGame>> GameDatabase::LiveGamesOf(int player,
                                                                             std::size_t limit) {
    return LiveGames("(g.white = ?1 OR g.black = ?1) ORDER BY g.number LIMIT ?2", player, limit);
}

// Each game being played with its number of relay lines, taken as the highest position plus one,
// or 0 for none.
std::optional<std::vector<GameDatabase::PlayedGame>> GameDatabase::GamesBeingPlayed() {
    std::lock_guard lock(m_mutex);
    std::vector<PlayedGame> games;
    auto query = m_connection.Prepare(
        "SELECT number, (SELECT COALESCE(MAX(position) + 1, 0) FROM relay_lines"
        " WHERE game = number) FROM games WHERE stage IN (1, 2) AND result IS NULL AND"
        " interrupted_by IS NULL ORDER BY number");
    while (query.Step())
        games.push_back(PlayedGame{static_cast<int>(query.Integer(0)), query.Integer(1)});
    if (query.Failed())
        return std::nullopt;
    return games;
}

// Totals the bytes each player wrote to relays since sinceMs; a line starting "0-" counts for
// white and any other line for black.
std::optional<std::map<int, std::size_t>> GameDatabase::RelayBytesSince(long long sinceMs) {
    std::lock_guard lock(m_mutex);
    // Only games made in the last two days are read, so that a start does not read every
    // relay the file ever kept; a game older than that still written to is not counted.
    auto query = m_connection.Prepare(
        "SELECT CASE WHEN SUBSTR(r.line, 1, 2) = '0-' THEN g.white ELSE g.black END AS writer,"
        " SUM(LENGTH(CAST(r.line AS BLOB))) FROM games AS g JOIN relay_lines AS r"
        " ON r.game = g.number WHERE g.created > datetime('now', '-2 days') AND"
        " r.stored_ms >= ?1 GROUP BY writer");
    query.Bind(1, sinceMs);
    std::map<int, std::size_t> written;
    while (query.Step())
        written[static_cast<int>(query.Integer(0))] = static_cast<std::size_t>(query.Integer(1));
    if (query.Failed())
        return std::nullopt;
    return written;
}

// The numbers of all invitations still waiting, in order.
std::optional<std::vector<int>> GameDatabase::WaitingInvitations() {
    std::lock_guard lock(m_mutex);
    std::vector<int> numbers;
    auto query = m_connection.Prepare("SELECT number FROM games WHERE stage = 0 ORDER BY number");
    while (query.Step())
        numbers.push_back(static_cast<int>(query.Integer(0)));
    if (query.Failed())
        return std::nullopt;
    return numbers;
}

// Ends an idle game only if its relay still has exactly `lines` lines, so a line stored since the
// caller looked leaves it running and reports Refused.
GameDatabase::Outcome GameDatabase::SetResultIfUnchanged(int number, int result, bool timedOut,
                                                         long long lines, GameEnding ending) {
    std::lock_guard lock(m_mutex);
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    auto update = m_connection.Prepare(
        "UPDATE games SET result = ?2, timed_out = ?3 WHERE number = ?1 AND result IS NULL AND"
        " interrupted_by IS NULL AND stage IN (1, 2) AND"
        " (SELECT COALESCE(MAX(position) + 1, 0) FROM relay_lines WHERE game = ?1) = ?4");
    update.Bind(1, number).Bind(2, result).Bind(3, timedOut ? 1LL : 0LL).Bind(4, lines).Step();
    const bool changed = !update.Failed() && m_connection.Changes() == 1;
    if (update.Failed() || (changed && !RecordFinish(number, GameFinish{ending, std::nullopt})) ||
        !m_connection.Execute("COMMIT")) {
        m_connection.Execute("ROLLBACK");
        return Outcome::Failed;
    }
    if (changed) {
        LogEnd(number, result, timedOut, "no relay line for a day");
        return Outcome::Done;
    }
    return ReadGame(number) ? Outcome::Refused : Outcome::NotFound;
}

// Stores one relay line and, when a result comes with it, the result and the finish in one
// transaction; without a result the insert commits on its own.
GameDatabase::Outcome GameDatabase::AppendRelayLine(int game, std::string_view line,
                                                    std::optional<int> result,
                                                    std::optional<long long> storedMs,
                                                    std::optional<long long> clockMs,
                                                    std::optional<GameEnding> ending) {
    std::lock_guard lock(m_mutex);
    if (result && !m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    const Outcome outcome = InsertRelayLine(game, line, storedMs, clockMs);
    if (result) {
        // The update is prepared in every case but stepped only after a successful insert.
        auto update = m_connection.Prepare(
            "UPDATE games SET result = ?2 WHERE number = ?1 AND result IS NULL");
        if (outcome == Outcome::Done)
            update.Bind(1, game).Bind(2, *result).Step();
        // A game that already had a result keeps it, gets no second finish, and the line is still
        // committed.
        const bool changed =
            outcome == Outcome::Done && !update.Failed() && m_connection.Changes() == 1;
        if (outcome != Outcome::Done || update.Failed() ||
            (changed && !RecordFinish(game, GameFinish{ending.value_or(GameEnding::Adjudication),
                                                       storedMs})) ||
            !m_connection.Execute("COMMIT")) {
            m_connection.Execute("ROLLBACK");
            // A refused or missing game passes its own outcome through; a failure after a good
            // insert becomes Failed.
            return outcome == Outcome::Done ? Outcome::Failed : outcome;
        }
    }
    // The cache is appended only after the line is committed, so it never holds a line the file
    // lacks.
    if (outcome == Outcome::Done)
        m_relayCache.Append(game, std::string(line));
    if (outcome == Outcome::Done && result)
        LogEnd(game, *result, false, "relay line " + ServerLog::Quoted(line));
    return outcome;
}

// Inserts at the next free position only while the game is being played and its relay stays under
// both caps; otherwise no row is made.
GameDatabase::Outcome GameDatabase::InsertRelayLine(int game, std::string_view line,
                                                    std::optional<long long> storedMs,
                                                    std::optional<long long> clockMs) {
    // One statement, so the position is taken and the line stored in a single commit.
    auto insert = m_connection.Prepare(
        "INSERT INTO relay_lines (game, position, line, stored_ms, clock_ms)"
        " SELECT ?1, next.position, ?2, ?6, ?7 FROM games,"
        " (SELECT COALESCE(MAX(position) + 1, 0) AS position,"
        " COALESCE(SUM(LENGTH(CAST(line AS BLOB))), 0) AS bytes FROM relay_lines WHERE game = ?1)"
        " AS next WHERE games.number = ?1 AND games.stage IN (1, 2) AND next.position < ?3"
        " AND next.bytes + ?4 <= ?5");
    insert.Bind(1, game)
        .Bind(2, line)
        .Bind(3, MaximumRelayLines)
        .Bind(4, static_cast<long long>(line.size()))
        .Bind(5, static_cast<long long>(MaximumRelayBytes));
    // A line without a time or clock reading keeps ?6 or ?7 unbound: NULL.
    if (storedMs)
        insert.Bind(6, *storedMs);
    if (clockMs)
        insert.Bind(7, *clockMs);
    insert.Step();
    if (insert.Failed())
        return Outcome::Failed;
    if (m_connection.Changes() == 1)
        return Outcome::Done;
    // Zero rows with the game present means it is not being played or its relay is full: Refused.
    return ReadGame(game) ? Outcome::Refused : Outcome::NotFound;
}

// Returns the lines from position `from` on, bounded by MaximumReadBytes; a cache hit answers
// without taking the lock.
std::optional<std::vector<std::string>> GameDatabase::RelayLines(int game, long long from) {
    if (auto lines = m_relayCache.Lines(game, from, MaximumReadBytes))
        return lines;
    std::lock_guard lock(m_mutex);
    // Read the whole relay once and keep it; the cache is filled under the database lock so
    // no line stored meanwhile can be missing from it.
    std::vector<std::string> lines;
    auto query =
        m_connection.Prepare("SELECT line FROM relay_lines WHERE game = ?1 ORDER BY position");
    query.Bind(1, game);
    while (query.Step())
        lines.push_back(query.Text(0));
    // A failed read returns nullopt and leaves the cache as it was.
    if (query.Failed())
        return std::nullopt;
    // The answer is cut from the whole relay before the whole relay is moved into the cache.
    std::vector<std::string> wanted = LinesWithin(lines, from, MaximumReadBytes);
    // Polls of games that do not exist are not kept, so they cannot push real games out.
    if (!lines.empty() || ReadGame(game))
        m_relayCache.Keep(game, std::move(lines));
    return wanted;
}

// Each line with its stored time and clock reading, in order, read through ReadApart; a NULL
// column leaves the field empty.
std::optional<std::vector<StampedLine>> GameDatabase::StampedRelayLines(int game) {
    return ReadApart(
        [game](SqliteConnection &connection) -> std::optional<std::vector<StampedLine>> {
            std::vector<StampedLine> lines;
            auto query = connection.Prepare("SELECT line, stored_ms, clock_ms FROM relay_lines"
                                            " WHERE game = ?1 ORDER BY position");
            query.Bind(1, game);
            while (query.Step()) {
                StampedLine &stamped = lines.emplace_back(StampedLine{query.Text(0), {}, {}});
                if (!query.IsNull(1))
                    stamped.storedMs = query.Integer(1);
                if (!query.IsNull(2))
                    stamped.clockMs = query.Integer(2);
            }
            if (query.Failed())
                return std::nullopt;
            return lines;
        });
}

// Stores a side's latest move, its time used and the position, and raises that side's waiting
// flag; only a game at stage 1 or 2 accepts it.
GameDatabase::Outcome GameDatabase::StoreMove(int game, Side side, std::string_view move,
                                              long long usedMilliseconds,
                                              std::string_view position) {
    std::lock_guard lock(m_mutex);
    auto update = m_connection.Prepare(
        side == Side::White
            ? "UPDATE games SET white_move = ?2, white_used = ?3, white_move_new = 1,"
              " last_position = ?4 WHERE number = ?1 AND stage IN (1, 2)"
            : "UPDATE games SET black_move = ?2, black_used = ?3, black_move_new = 1,"
              " last_position = ?4 WHERE number = ?1 AND stage IN (1, 2)");
    update.Bind(1, game).Bind(2, move).Bind(3, usedMilliseconds).Bind(4, position).Step();
    if (update.Failed())
        return Outcome::Failed;
    if (m_connection.Changes() == 1)
        return Outcome::Done;
    return ReadGame(game) ? Outcome::Refused : Outcome::NotFound;
}

// Hands out a waiting move once: the flag is cleared in the same statement that returns the move,
// so a second call returns nullopt until StoreMove stores another.
std::optional<PendingMove> GameDatabase::TakeMove(int game, Side side) {
    std::lock_guard lock(m_mutex);
    auto update = m_connection.Prepare(
        side == Side::White ? "UPDATE games SET white_move_new = 0 WHERE number = ?1 AND"
                              " white_move_new = 1 RETURNING white_move, white_used"
                            : "UPDATE games SET black_move_new = 0 WHERE number = ?1 AND"
                              " black_move_new = 1 RETURNING black_move, black_used");
    // No waiting move and a failed statement both return nullopt.
    if (!update.Bind(1, game).Step())
        return std::nullopt;
    PendingMove move{update.Text(0), update.Integer(1)};
    // Finish the statement so the update is committed before the move is handed out.
    while (update.Step()) {
    }
    if (update.Failed())
        return std::nullopt;
    return move;
}

// Keeps one session per account: earlier sessions of the account are deleted, the new one is
// inserted and expired sessions are swept, all in one transaction.
GameDatabase::Outcome GameDatabase::BeginSession(const StoredSession &session, long long now) {
    std::lock_guard lock(m_mutex);
    if (!m_connection.Execute("BEGIN IMMEDIATE"))
        return Outcome::Failed;
    auto earlier = m_connection.Prepare("DELETE FROM sessions WHERE user_code = ?1");
    earlier.Bind(1, session.code).Step();
    auto insert = m_connection.Prepare(
        "INSERT INTO sessions (token_hash, user_code, expires) VALUES (?1, ?2, ?3)");
    insert.Bind(1, session.tokenHash).Bind(2, session.code).Bind(3, session.expires).Step();
    // The three statements run whatever happens, and any failure among them rolls all of them
    // back.
    if (!earlier.Failed() && !insert.Failed() && DropEndedSessions(now) &&
        m_connection.Execute("COMMIT"))
        return Outcome::Done;
    m_connection.Execute("ROLLBACK");
    return Outcome::Failed;
}

// An unknown token hash reports NotFound.
GameDatabase::Outcome GameDatabase::ExtendSession(std::string_view tokenHash, long long expires) {
    std::lock_guard lock(m_mutex);
    auto update = m_connection.Prepare("UPDATE sessions SET expires = ?2 WHERE token_hash = ?1");
    update.Bind(1, tokenHash).Bind(2, expires).Step();
    if (update.Failed())
        return Outcome::Failed;
    return m_connection.Changes() == 1 ? Outcome::Done : Outcome::NotFound;
}

// Deleting a token hash that is not stored is still Done.
GameDatabase::Outcome GameDatabase::EndSession(std::string_view tokenHash) {
    std::lock_guard lock(m_mutex);
    auto remove = m_connection.Prepare("DELETE FROM sessions WHERE token_hash = ?1");
    remove.Bind(1, tokenHash).Step();
    return remove.Failed() ? Outcome::Failed : Outcome::Done;
}

// Expired sessions are deleted first, so only live ones are returned; a failure at either step
// returns nullopt.
std::optional<std::vector<StoredSession>> GameDatabase::LiveSessions(long long now) {
    std::lock_guard lock(m_mutex);
    if (!DropEndedSessions(now))
        return std::nullopt;
    std::vector<StoredSession> sessions;
    auto query = m_connection.Prepare("SELECT token_hash, user_code, expires FROM sessions");
    while (query.Step())
        sessions.push_back(
            StoredSession{query.Text(0), static_cast<int>(query.Integer(1)), query.Integer(2)});
    if (query.Failed())
        return std::nullopt;
    return sessions;
}

// A session whose end equals `now` counts as ended; the caller holds m_mutex.
bool GameDatabase::DropEndedSessions(long long now) {
    auto remove = m_connection.Prepare("DELETE FROM sessions WHERE expires <= ?1");
    remove.Bind(1, now).Step();
    return !remove.Failed();
}
