/*
 * Runs SQL on one SQLite connection through prepared statements that are kept for reuse, and
 * reports failed prepares, binds and steps as DbError. A Statement borrows its handle from the
 * Database when constructed, takes parameters through Bind, moves from row to row with Step and
 * returns the handle when destroyed, so it must not outlive its Database. The transaction classes
 * ask SQLite whether a transaction is already open on the connection, and then nest in it or stand
 * aside.
 */
#include "database.h"

namespace qx::network {
namespace {

constexpr int kBusyTimeoutMs = 30000;

[[noreturn]] void Throw(sqlite3* db, const char* what) {
    throw DbError(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

Statement::Statement(Database& db, const char* sql) : owner_(db), db_(db.Handle()), sql_(sql) {
    stmt_ = owner_.Borrow(sql);
}

Statement::~Statement() {
    // Reset ends the execution but keeps the bound values, so they are cleared separately;
    // otherwise the next borrower of this handle would inherit them.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    owner_.GiveBack(sql_, stmt_);
}

sqlite3_stmt* Database::Borrow(const char* sql) {
    {
        std::lock_guard lock(cacheMutex_);
        auto& free = cache_[sql];
        if (!free.empty()) {
            sqlite3_stmt* stmt = free.back();
            free.pop_back();
            return stmt;
        }
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) Throw(db_, "prepare");
    return stmt;
}

void Database::GiveBack(const char* sql, sqlite3_stmt* stmt) {
    std::lock_guard lock(cacheMutex_);
    auto& free = cache_[sql];
    // At most 4 idle handles are kept per key; one given back beyond that is finalized.
    if (free.size() < 4)
        free.push_back(stmt);
    else
        sqlite3_finalize(stmt);
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Throw(db_, "bind");
    return *this;
}

Statement& Statement::Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so value may be gone by the time Step runs.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        Throw(db_, "bind");
    return *this;
}

Statement& Statement::BindBlob(int index, const uint8_t* data, size_t size) {
    if (sqlite3_bind_blob(stmt_, index, data, static_cast<int>(size), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        Throw(db_, "bind");
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Throw(db_, "step");
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    // The text is fetched before its length because this call may convert the value, and the
    // length must be that of the result. NULL becomes an empty string; IsNull tells the two apart.
    const auto* p = sqlite3_column_text(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

std::vector<uint8_t> Statement::Blob(int column) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Database::Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // A failed open can still leave a handle that must be closed; its message is copied first,
        // because it belongs to the handle.
        sqlite3_close(db_);
        throw DbError("open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
}

Database::~Database() {
    // SQLite refuses to close a connection that still has prepared statements, so the idle ones go
    // first.
    for (auto& [sql, list] : cache_)
        for (sqlite3_stmt* stmt : list) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void Database::Exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string why = msg ? msg : "error";
        sqlite3_free(msg);
        throw DbError(why);
    }
}

WriteTransaction::WriteTransaction(Database& db)
    : db_(db), nested_(!sqlite3_get_autocommit(db.Handle())) {
    db_.Exec(nested_ ? "SAVEPOINT nested_write" : "BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (!done_) {
        try {
            // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it.
            db_.Exec(nested_ ? "ROLLBACK TO nested_write; RELEASE nested_write" : "ROLLBACK");
        } catch (...) {}
    }
}

void WriteTransaction::Commit() {
    db_.Exec(nested_ ? "RELEASE nested_write" : "COMMIT");
    // Reached only when Exec did not throw, so a failed COMMIT is still followed by the
    // destructor's rollback.
    done_ = true;
}

ReadTransaction::ReadTransaction(Database& db)
    : db_(db), nested_(!sqlite3_get_autocommit(db.Handle())) {
    if (!nested_) db_.Exec("BEGIN");
}

ReadTransaction::~ReadTransaction() {
    if (nested_) return;
    try {
        db_.Exec("COMMIT");
    } catch (...) {}
}

}  // namespace qx::network
