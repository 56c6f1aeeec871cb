// A thin SQLite wrapper: one connection per server database, statements with bound parameters
// only, and write transactions that take the write lock at their start (BEGIN IMMEDIATE) so that
// several processes sharing one network never lose a write.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace qx::network {

struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Database;

// A prepared statement, borrowed from its database's cache and given back (reset) at the end.
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, const std::string& value);
    Statement& BindBlob(int index, const uint8_t* data, size_t size);
    // true while a row is available.
    bool Step();
    void Run() {
        while (Step()) {}
    }

    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<uint8_t> Blob(int column) const;
    bool IsNull(int column) const;

private:
    Database& owner_;
    sqlite3* db_;
    const char* sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Exec(const char* sql);
    // sql: a string literal (its address keys the statement cache).
    Statement Prepare(const char* sql) { return Statement(*this, sql); }
    int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int Changes() const { return sqlite3_changes(db_); }
    sqlite3* Handle() { return db_; }

private:
    friend class Statement;
    sqlite3_stmt* Borrow(const char* sql);
    void GiveBack(const char* sql, sqlite3_stmt* stmt);

    sqlite3* db_ = nullptr;
    std::mutex cacheMutex_;
    std::map<const char*, std::vector<sqlite3_stmt*>> cache_;
};

// BEGIN IMMEDIATE … COMMIT; rolls back unless Commit() was called. Inside another transaction it
// is a savepoint of that one, so that several operations can be made one transaction.
class WriteTransaction {
public:
    explicit WriteTransaction(Database& db);
    ~WriteTransaction();
    void Commit();

private:
    Database& db_;
    bool nested_ = false;
    bool done_ = false;
};

// BEGIN (deferred) … for consistent reads across several statements; nothing inside another
// transaction, which already gives them.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();

private:
    Database& db_;
    bool nested_ = false;
};

}  // namespace qx::network
