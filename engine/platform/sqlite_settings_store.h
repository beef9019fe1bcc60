#pragma once
// The settings store on an SQLite file: every flush is one transaction, so a save cut short
// by a crash leaves the previous save or the new one, never a mix.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/settings_store.h"

namespace tc {

/// Settings kept in one SQLite table; reads come from memory, writes wait in memory until Flush().
class SqliteSettingsStore : public SettingsStore {
 public:
  /// How long opening the file (and FlushWaiting) waits for another connection's lock (ms); a
  /// Flush never waits.
  static constexpr int kDefaultBusyTimeoutMs = 1000;

  /// Opens or creates the file at `path` and loads every key. A damaged file is moved aside and
  /// replaced by a fresh one; another program's database, or a file we may not read, is left as
  /// it is; when no file can be used the store works in memory only.
  explicit SqliteSettingsStore(std::string path, int busyTimeoutMs = kDefaultBusyTimeoutMs);
  /// Closes the file; writes not flushed are lost, as they would be in a crash.
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  /// The int under `key`, or `defaultValue` when absent or holding a string; never touches the disk.
  int GetInt(std::string_view key, int defaultValue) const override;
  /// The string under `key`, or `defaultValue` when absent or holding an int; never touches the disk.
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  /// Stages an int under `key`; reads see it at once, the file at the next Flush().
  void SetInt(std::string_view key, int value) override;
  /// Stages a string under `key`; reads see it at once, the file at the next Flush().
  void SetString(std::string_view key, std::string_view value) override;
  /// Commits every staged write in one transaction; on failure logs, keeps them staged, returns false.
  /// A file locked by another connection fails at once (the next flush retries), so no frame waits.
  bool Flush() override;
  /// Flush, waiting up to the busy timeout for another connection's lock: for closing the game.
  bool FlushWaiting();
  /// Deletes every key in its own transaction, so the wipe lasts even without a later Flush().
  void DeleteAll() override;
  ValueMap Entries() const override { return values_; }

  /// The database file this store was opened on.
  const std::string& path() const { return path_; }
  /// True while a database file backs the store; false when it runs in memory only.
  bool persistent() const { return db_ != nullptr; }

  /// How a failure reads in the log: SQLite's words and code, led by what the system's error
  /// says plainly when it does ("the disk is full", "permission denied").
  static std::string FailureText(std::string_view sqliteText, int rc, int systemErrno);

  /// `$XDG_DATA_HOME/thunderclaw/<fileName>`, else `$HOME/.local/share/thunderclaw/<fileName>`;
  /// creates the missing folders with mode 0700.
  static std::string DefaultPath(std::string_view fileName);

 private:
  struct Connection;
  enum class Fault { None, Damaged, Foreign, Unusable };

  Fault Open(std::string& reason);
  bool Commit(bool wipe, std::string& error);
  void ReportFailure(const std::string& message);

  std::string path_;
  int busyTimeoutMs_;
  std::unique_ptr<Connection> db_;
  ValueMap values_;
  // Keys written since the last good Flush(); their values are in values_.
  std::set<std::string, std::less<>> dirty_;
  // A DeleteAll() that did not reach the file yet; the next Flush() carries it.
  bool wipePending_ = false;
  // Failures already logged since the last good save, so a retry loop does not flood the log.
  std::set<std::string, std::less<>> reportedFailures_;
};

}  // namespace tc
