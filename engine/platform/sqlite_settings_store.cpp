#include "engine/platform/sqlite_settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"

namespace tc {

// Named, not anonymous: the connection's fields hold them.
struct SqliteStmtDeleter {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, SqliteStmtDeleter>;

namespace {

// The kind column says which value column is meaningful.
constexpr int kIntKind = 0;
constexpr int kTextKind = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "int_value INTEGER, "
    "text_value TEXT)";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, text_value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "text_value = excluded.text_value";

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// SQLite's words, led by what the system said when that is plainer: "disk I/O error" is how a
// full disk shows when the shared-memory file cannot grow.
std::string Message(sqlite3* db, int rc) {
  const char* text = db ? sqlite3_errmsg(db) : nullptr;
  return SqliteSettingsStore::FailureText(text ? text : sqlite3_errstr(rc), rc, db ? sqlite3_system_errno(db) : 0);
}

// The layout this store writes; a file holding anything else belongs to someone else.
constexpr const char* kColumns[] = {"key", "kind", "int_value", "text_value"};

// What the contents of the file say, as opposed to the machine around it: only these send the
// file aside. A lock held by another copy of the game or a full disk must never cost a save.
bool MeansDamaged(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return true;
    default:
      return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
  }
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

int Prepare(sqlite3* db, const char* sql, Stmt& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  out.reset(raw);
  return rc;
}

// Runs a prepared statement that returns no rows and makes it ready to run again.
int Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

// Runs `sql` and gives the first column of its rows as text.
int Rows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  Stmt stmt;
  int rc = Prepare(db, sql, stmt);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    rows.emplace_back(text ? text : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads every row of the settings table; rows that hold no int or string are counted in `skipped`.
int LoadRows(sqlite3* db, std::map<std::string, std::variant<int, std::string>, std::less<>>& values,
             int& skipped) {
  Stmt select;
  int rc = Prepare(db, kSelectAll, select);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* row = select.get();
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    int kind = sqlite3_column_int(row, 1);
    if (key && kind == kIntKind && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
      sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value >= INT_MIN && value <= INT_MAX) {
        values.emplace(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(row, 0))),
                       static_cast<int>(value));
        continue;
      }
    } else if (key && kind == kTextKind && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 3));
      values.emplace(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(row, 0))),
                     std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 3))));
      continue;
    }
    ++skipped;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
  auto taken = [](const std::string& candidate) {
    if (Exists(candidate)) return true;
    for (const char* suffix : kCompanionSuffixes)
      if (Exists(candidate + suffix)) return true;
    return false;
  };
  aside.clear();
  for (int n = 0; n < 10000 && aside.empty(); ++n) {
    std::string candidate = path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
    if (!taken(candidate)) aside = candidate;
  }
  if (aside.empty()) {
    error = "no free name to move it to";
    return false;
  }
  // The database first: if that fails nothing has moved, and a hot journal is never parted from it.
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  for (const char* suffix : kCompanionSuffixes) {
    std::string from = path + suffix;
    if (!Exists(from)) continue;
    if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      // A stale journal left at the old name would be replayed into the fresh database.
      error = fmt::format("moved the database but not '{}': {}", from, std::strerror(errno));
      return false;
    }
  }
  return true;
}

bool MakeDirs(const std::string& dir) {
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    std::string prefix = dir.substr(0, at);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      Log::Error("Could not create the settings folder '{}': {}", prefix, std::strerror(errno));
      return false;
    }
  }
  return true;
}

}  // namespace

struct SqliteSettingsStore::Connection {
  sqlite3* db = nullptr;
  Stmt begin;
  Stmt commit;
  Stmt rollback;
  Stmt upsert;
  Stmt wipe;

  ~Connection() {
    // Statements first: a connection with live statements would linger after close.
    begin.reset();
    commit.reset();
    rollback.reset();
    upsert.reset();
    wipe.reset();
    sqlite3_close_v2(db);
  }
};

SqliteSettingsStore::SqliteSettingsStore(std::string path, int busyTimeoutMs)
    : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {
  if (path_.empty()) {
    Log::Error("No settings file was given; settings will last only until the game closes");
    return;
  }
  std::string reason;
  Fault fault = Open(reason);
  if (fault == Fault::Damaged) {
    std::string aside;
    std::string moveError;
    if (!MoveAside(path_, aside, moveError)) {
      Log::Error("Settings file '{}' is damaged ({}) and could not be moved aside ({}); "
                 "settings will last only until the game closes",
                 path_, reason, moveError);
      return;
    }
    Log::Error("Settings file '{}' is damaged ({}); moved it to '{}' and starting from defaults", path_,
               reason, aside);
    fault = Open(reason);
  }
  if (fault == Fault::Foreign)
    Log::Error("Settings file '{}' was left untouched ({}); settings will last only until the game closes",
               path_, reason);
  else if (fault != Fault::None)
    Log::Error("Could not open settings file '{}' ({}); settings will last only until the game closes",
               path_, reason);
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

SqliteSettingsStore::Fault SqliteSettingsStore::Open(std::string& reason) {
  values_.clear();
  dirty_.clear();
  wipePending_ = false;

  auto connection = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(path_.c_str(), &connection->db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    // Nothing of the file was read, so nothing says it is damaged: a file we may not read (its
    // permissions) stays where it is, for the player to mend.
    reason = Message(connection->db, rc);
    if ((rc & 0xff) == SQLITE_CANTOPEN && ::access(path_.c_str(), F_OK) == 0 &&
        ::access(path_.c_str(), R_OK | W_OK) != 0 && errno == EACCES)
      reason = "permission denied: the file cannot be read and written (" + reason + ")";
    connection.reset();
    return Fault::Unusable;
  }
  sqlite3* db = connection->db;
  // Opening may wait for another copy of the game; saves never wait (see Flush).
  sqlite3_busy_timeout(db, busyTimeoutMs_);
  // Someone made the file read-only on purpose: read it, but never move it or write to it.
  const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
  auto fail = [&](int code, std::string what) {
    reason = std::move(what);
    return MeansDamaged(code) && !readOnly ? Fault::Damaged : Fault::Unusable;
  };

  // Judge the file before anything writes to it. Opening succeeds even on garbage; the first
  // statement finds that out, and a damaged page shows only as rows of this check. Until the file
  // passes, closing must not checkpoint: that would write into the file we mean to keep as it is,
  // and delete its write-ahead log.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::vector<std::string> check;
  rc = Rows(db, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return fail(rc, Message(db, rc));
  if (check.size() != 1 || check[0] != "ok") {
    std::string first = check.empty() ? std::string("no answer") : check[0];
    std::replace(first.begin(), first.end(), '\n', ' ');
    return fail(SQLITE_CORRUPT, "integrity check: " + first);
  }

  // Ours is an empty file or one holding only our table. Any other table or view is another
  // program's database, and we never write into it.
  std::vector<std::string> schema;
  rc = Rows(db,
            "SELECT type || ' ' || name FROM sqlite_schema WHERE type IN ('table', 'view') "
            "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name",
            schema);
  if (rc != SQLITE_OK) return fail(rc, Message(db, rc));
  std::vector<std::string> foreign;
  bool hasTable = false;
  for (const std::string& entry : schema) {
    if (entry == "table settings") hasTable = true;
    else foreign.push_back(entry);
  }
  if (hasTable) {
    std::vector<std::string> columns;
    rc = Rows(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns);
    if (rc != SQLITE_OK) return fail(rc, Message(db, rc));
    if (!std::equal(columns.begin(), columns.end(), std::begin(kColumns), std::end(kColumns)))
      foreign.push_back("a settings table of another layout");
  }
  if (!foreign.empty()) {
    std::string list;
    for (size_t i = 0; i < foreign.size() && i < 3; ++i) list += (i ? ", " : "") + foreign[i];
    if (foreign.size() > 3) list += fmt::format(" and {} more", foreign.size() - 3);
    reason = "it is not a Thunderclaw settings file: it holds " + list;
    return Fault::Foreign;
  }
  ValueMap loaded;
  if (hasTable) {
    int skipped = 0;
    rc = LoadRows(db, loaded, skipped);
    if (rc != SQLITE_OK) return fail(rc, Message(db, rc));
    if (skipped > 0)
      Log::Warning("Settings file '{}' has {} entries that are neither an int nor a string; ignoring them",
                   path_, skipped);
  }
  if (readOnly) {
    values_ = std::move(loaded);
    reason = "the file is read-only";
    return Fault::Unusable;
  }

  std::vector<std::string> mode;
  rc = Rows(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return fail(rc, Message(db, rc));
  if (mode.size() != 1 || mode[0] != "wal")
    Log::Warning("Settings file '{}' keeps a '{}' journal instead of a write-ahead log; saves stay safe", path_,
                 mode.empty() ? std::string("unknown") : mode[0]);
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, Message(db, rc));
  if (!hasTable && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc, Message(db, rc));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if ((rc = Prepare(db, "BEGIN IMMEDIATE", connection->begin)) != SQLITE_OK ||
      (rc = Prepare(db, "COMMIT", connection->commit)) != SQLITE_OK ||
      (rc = Prepare(db, "ROLLBACK", connection->rollback)) != SQLITE_OK ||
      (rc = Prepare(db, kUpsert, connection->upsert)) != SQLITE_OK ||
      (rc = Prepare(db, "DELETE FROM settings", connection->wipe)) != SQLITE_OK) {
    reason = Message(db, rc);
    return Fault::Unusable;
  }
  values_ = std::move(loaded);
  // A save that meets another connection's lock fails at once and stays staged for the next
  // flush: a frame never waits for the file.
  sqlite3_busy_timeout(db, 0);
  db_ = std::move(connection);
  return Fault::None;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
  return IntIn(values_, key, defaultValue);
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return StringIn(values_, key, defaultValue);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  // An unchanged value is already durable (or already staged): a save that rewrites every key
  // then costs only what changed.
  if (Put(values_, key, value)) dirty_.emplace(key);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  if (Put(values_, key, std::string(value))) dirty_.emplace(key);
}

bool SqliteSettingsStore::FlushWaiting() {
  if (!db_) return Flush();
  sqlite3_busy_timeout(db_->db, busyTimeoutMs_);
  bool ok = Flush();
  sqlite3_busy_timeout(db_->db, 0);
  return ok;
}

bool SqliteSettingsStore::Flush() {
  if (!db_) {
    ReportFailure(fmt::format("Settings are not being saved: no settings file is open (wanted '{}')", path_));
    return false;
  }
  if (dirty_.empty() && !wipePending_) return true;
  std::string error;
  if (!Commit(wipePending_, error)) {
    ReportFailure(fmt::format("Could not save settings to '{}': {}; keeping the changes for the next save",
                              path_, error));
    return false;
  }
  dirty_.clear();
  wipePending_ = false;
  reportedFailures_.clear();
  return true;
}

void SqliteSettingsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  if (!db_) return;
  wipePending_ = true;
  std::string error;
  if (!Commit(true, error)) {
    ReportFailure(fmt::format("Could not wipe the settings in '{}': {}; the next save will retry", path_, error));
    return;
  }
  wipePending_ = false;
  reportedFailures_.clear();
}

bool SqliteSettingsStore::Commit(bool wipe, std::string& error) {
  sqlite3* db = db_->db;
  // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway through.
  int rc = Run(db_->begin.get());
  if (rc == SQLITE_DONE && wipe) rc = Run(db_->wipe.get());
  for (auto it = dirty_.begin(); rc == SQLITE_DONE && it != dirty_.end(); ++it) {
    sqlite3_stmt* upsert = db_->upsert.get();
    const std::string& key = *it;
    const Value& value = values_.find(key)->second;
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert, 2, kIntKind);
      sqlite3_bind_int(upsert, 3, *number);
      sqlite3_bind_null(upsert, 4);
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_int(upsert, 2, kTextKind);
      sqlite3_bind_null(upsert, 3);
      sqlite3_bind_text(upsert, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    rc = Run(upsert);
  }
  if (rc == SQLITE_DONE) rc = Run(db_->commit.get());
  if (rc == SQLITE_DONE) return true;
  error = Message(db, rc);
  // Some failures end the transaction by themselves; roll back only one that is still open.
  if (!sqlite3_get_autocommit(db)) Run(db_->rollback.get());
  return false;
}

void SqliteSettingsStore::ReportFailure(const std::string& message) {
  if (reportedFailures_.insert(message).second) Log::Error(message);
}

std::string SqliteSettingsStore::FailureText(std::string_view sqliteText, int rc, int systemErrno) {
  std::string base = fmt::format("{} (code {})", sqliteText, rc);
  if ((rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC) return "the disk is full: " + base;
  if (systemErrno == EACCES || systemErrno == EPERM || (rc & 0xff) == SQLITE_PERM) return "permission denied: " + base;
  return base;
}

std::string SqliteSettingsStore::DefaultPath(std::string_view fileName) {
  std::string base;
  // Relative values are to be ignored, as the XDG base directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (home && home[0] != '\0') {
    base = std::string(home) + "/.local/share";
  } else {
    Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping settings in the working folder");
    return std::string(fileName);
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/thunderclaw";
  MakeDirs(dir);
  return dir + "/" + std::string(fileName);
}

}  // namespace tc
