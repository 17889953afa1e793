#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

/// One prepared statement in use: bound, stepped, and reset when it goes out of scope so
/// the connection can use it again.
class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    /// Binds a number to the parameter ?index (from 1).
    SqliteStatement &Bind(int index, long long value);
    /// Binds a floating-point number to the parameter ?index (from 1).
    SqliteStatement &BindReal(int index, double value);
    /// Binds a text to the parameter ?index (from 1); the text is copied.
    SqliteStatement &Bind(int index, std::string_view value);
    /// Runs one step: true while a row is ready, false when done or failed (see Failed).
    bool Step();
    /// True when the statement could not be prepared or a step failed.
    bool Failed() const { return m_failed; }
    /// A number column of the current row.
    long long Integer(int column) const;
    /// A floating-point column of the current row.
    double Real(int column) const;
    /// A text column of the current row.
    std::string Text(int column) const;
    /// True when the column of the current row is NULL.
    bool IsNull(int column) const;

private:
    sqlite3_stmt *m_statement;
    bool m_failed = false;
};

/// One SQLite database file with its prepared statements kept for reuse. Not thread-safe:
/// the owner serialises calls.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    /// Opens or creates the file; false with ErrorText set when that fails.
    bool Open(const std::string &path);
    /// Runs statements that take no parameters (schema, pragmas, transactions).
    bool Execute(const char *sql);
    /// The statement for a fixed SQL text, prepared on first use.
    SqliteStatement Prepare(const char *sql);
    /// Rows changed by the last statement.
    int Changes() const;
    /// The row id of the last insert.
    long long LastInsertId() const;
    /// The last error of the connection.
    std::string ErrorText() const;

private:
    sqlite3 *m_database = nullptr;
    std::string m_openError;
    std::unordered_map<const char *, sqlite3_stmt *> m_statements;
};
