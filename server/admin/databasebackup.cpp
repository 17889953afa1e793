#include "databasebackup.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

/// A database connection closed when it goes out of scope.
class Connection {
public:
    Connection(const std::string &path, int flags) {
        m_result = sqlite3_open_v2(path.c_str(), &m_database, flags, nullptr);
        if (m_database)
            sqlite3_busy_timeout(m_database, 5000);
    }
    ~Connection() { sqlite3_close(m_database); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool Opened() const { return m_result == SQLITE_OK; }
    sqlite3 *Handle() const { return m_database; }
    std::string Error() const {
        return m_database ? sqlite3_errmsg(m_database) : sqlite3_errstr(m_result);
    }
    /// Runs statements without parameters; false when one fails.
    bool Execute(const char *sql) const {
        return sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    /// The first column of the first row of a query, or an empty text.
    std::string Answer(const char *sql) const {
        sqlite3_stmt *statement = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(m_database, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto *column = sqlite3_column_text(statement, 0);
            text = column ? reinterpret_cast<const char *>(column) : "";
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3 *m_database = nullptr;
    int m_result = SQLITE_ERROR;
};

/// Flushes a file or a folder to the disk.
bool Flush(const std::string &path, bool folder) {
    const int descriptor = open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (descriptor < 0)
        return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
}

BackupOutcome Failure(std::string error) {
    return {false, std::move(error), 0};
}

/// Copies the live file into `partial`, which the caller removes on failure.
BackupOutcome CopyInto(const std::string &livePath, const std::string &partial) {
    // Read-write without create: a missing file is an error, not a new empty database.
    const Connection live(livePath, SQLITE_OPEN_READWRITE);
    if (!live.Opened())
        return Failure("cannot open the database " + livePath + ": " + live.Error());
    // Closing must not fold the server's write-ahead log into the file: the copy only reads.
    sqlite3_db_config(live.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (live.Answer("SELECT count(*) FROM sqlite_schema WHERE name = 'users'") != "1")
        return Failure(livePath + " is not the game server's database");
    const Connection copy(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!copy.Opened())
        return Failure("cannot write " + partial + ": " + copy.Error());
    sqlite3_backup *backup = sqlite3_backup_init(copy.Handle(), "main", live.Handle(), "main");
    if (!backup)
        return Failure("cannot start the copy: " + copy.Error());
    int step = SQLITE_OK;
    // All pages in one step: one read transaction, one consistent state. A write lock held
    // at that moment is waited for, briefly, as the busy time-out allows.
    for (int tries = 0; tries < 50; ++tries) {
        step = sqlite3_backup_step(backup, -1);
        if (step != SQLITE_BUSY && step != SQLITE_LOCKED)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        return Failure("the copy failed: " + std::string(sqlite3_errstr(step)));
    // The copy is one file a restore can put in place as it is, without a -wal beside it.
    if (!copy.Execute("PRAGMA journal_mode = DELETE"))
        return Failure("the copy could not be finished: " + copy.Error());
    if (copy.Answer("PRAGMA quick_check(1)") != "ok")
        return Failure("the copy does not pass SQLite's integrity check");
    return {true, {}, 0};
}

} // namespace

BackupOutcome BackupDatabase(const std::string &livePath, const std::string &targetPath) {
    namespace fs = std::filesystem;
    if (!fs::exists(livePath))
        return Failure("no database at " + livePath);
    std::error_code error;
    if (fs::equivalent(livePath, targetPath, error))
        return Failure("the copy cannot replace the live database");
    const std::string partial = targetPath + ".parcial";
    fs::remove(partial, error);
    BackupOutcome outcome = CopyInto(livePath, partial);
    if (outcome.ok && !Flush(partial, false))
        outcome = Failure("cannot flush " + partial + " to the disk: " + std::strerror(errno));
    if (outcome.ok) {
        fs::rename(partial, targetPath, error);
        if (error)
            outcome = Failure("cannot put the copy at " + targetPath + ": " + error.message());
    }
    if (!outcome.ok) {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            fs::remove(partial + suffix, error);
        return outcome;
    }
    const fs::path folder = fs::absolute(targetPath).parent_path();
    Flush(folder.string(), true);
    outcome.bytes = static_cast<long long>(fs::file_size(targetPath, error));
    return outcome;
}
