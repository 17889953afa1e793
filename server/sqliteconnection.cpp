/*
 * Wraps one SQLite connection and its cached prepared statements. Prepare keys the cache by the
 * SQL pointer, so a caller passing the same literal gets the same statement back. The
 * SqliteStatement it returns only borrows that statement: its destructor resets it for the next
 * use, and the connection finalises all of them when it closes. A failed bind or prepare marks the
 * statement failed, after which Step refuses to run, so one Failed check after stepping covers the
 * whole chain.
 */
#include "sqliteconnection.h"

#include <sqlite3.h>

SqliteStatement::~SqliteStatement() {
    if (m_statement) {
        // Resetting and clearing the bindings leaves the cached statement ready for the next
        // Prepare of the same text.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

SqliteStatement &SqliteStatement::Bind(int index, long long value) {
    if (!m_statement || sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

SqliteStatement &SqliteStatement::BindReal(int index, double value) {
    if (!m_statement || sqlite3_bind_double(m_statement, index, value) != SQLITE_OK)
        m_failed = true;
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after the call.
SqliteStatement &SqliteStatement::Bind(int index, std::string_view value) {
    if (!m_statement || sqlite3_bind_text64(m_statement, index, value.data(), value.size(),
                                            SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        m_failed = true;
    return *this;
}

bool SqliteStatement::Step() {
    if (!m_statement || m_failed) {
        m_failed = true;
        return false;
    }
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // SQLITE_DONE is the normal end of rows; any other code, such as a busy database or a
    // constraint, marks the statement failed.
    if (result != SQLITE_DONE)
        m_failed = true;
    return false;
}

long long SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

// A NULL column reads as empty text; taking the byte count keeps any zero bytes inside the text.
std::string SqliteStatement::Text(int column) const {
    const auto *text = sqlite3_column_text(m_statement, column);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char *>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqliteConnection::~SqliteConnection() {
    for (auto &item : m_statements)
        sqlite3_finalize(item.second);
    if (m_database)
        sqlite3_close(m_database);
}

bool SqliteConnection::Open(const std::string &path) {
    // With NOMUTEX, SQLite does no locking of its own on this connection.
    if (sqlite3_open_v2(path.c_str(), &m_database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still gives a handle, whose message is kept before it is closed;
        // with no handle at all, memory ran out.
        m_openError = m_database ? sqlite3_errmsg(m_database) : "sem memória";
        sqlite3_close(m_database);
        m_database = nullptr;
        return false;
    }
    // A locked database is waited on for up to five seconds before a statement reports busy.
    sqlite3_busy_timeout(m_database, 5000);
    return true;
}

bool SqliteConnection::Execute(const char *sql) {
    return m_database && sqlite3_exec(m_database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteConnection::Prepare(const char *sql) {
    if (!m_database)
        return SqliteStatement(nullptr);
    // The lookup compares pointers, not text: the same SQL at another address is prepared again.
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return SqliteStatement(found->second);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        return SqliteStatement(nullptr);
    m_statements.emplace(sql, statement);
    return SqliteStatement(statement);
}

int SqliteConnection::Changes() const {
    return m_database ? sqlite3_changes(m_database) : 0;
}

long long SqliteConnection::LastInsertId() const {
    return m_database ? sqlite3_last_insert_rowid(m_database) : 0;
}

std::string SqliteConnection::ErrorText() const {
    // Until an open succeeds, this gives the message saved by Open.
    return m_database ? sqlite3_errmsg(m_database) : m_openError;
}
