#pragma once
// The persistent settings store of ints and strings that the save data sits on.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tc {

/// A key-value store of ints and strings; writes are seen by reads at once and last once flushed.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  /// The int under `key`, or `defaultValue` when the key is absent or holds a string.
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  /// The string under `key`, or `defaultValue` when the key is absent or holds an int.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  /// Stages `value` under `key`, replacing whatever the key held (of either kind).
  virtual void SetInt(std::string_view key, int value) = 0;
  /// Stages `value` under `key`, replacing whatever the key held (of either kind).
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  /// Makes every staged write durable; true when all of them are. On false they stay staged for the next call.
  virtual bool Flush() = 0;
  /// Removes every key, durably at once, and drops the staged writes.
  virtual void DeleteAll() = 0;

  /// What one key holds: an int or a string, never both.
  using Value = std::variant<int, std::string>;
  /// Values by key; std::less<> lets a string_view look a key up without a copy.
  using ValueMap = std::map<std::string, Value, std::less<>>;
  /// Every key with what reads see now (a replay records the save it started from).
  virtual ValueMap Entries() const { return {}; }

 protected:

  /// Shared read rule: the int under `key`, or `defaultValue` when absent or of the other kind.
  static int IntIn(const ValueMap& values, std::string_view key, int defaultValue);
  /// Shared read rule: the string under `key`, or `defaultValue` when absent or of the other kind.
  static std::string StringIn(const ValueMap& values, std::string_view key, std::string_view defaultValue);
  /// Puts `value` under `key`; false when the key already held exactly that value and kind.
  static bool Put(ValueMap& values, std::string_view key, Value value);
};

/// A settings store in memory for tests: it keeps apart what is staged and what a flush made
/// durable, counts calls, and can be told to fail so callers' retry paths can be exercised.
class MemorySettingsStore : public SettingsStore {
 public:
  /// While true, Flush() returns false and DeleteAll() persists nothing; changes stay staged.
  bool failFlushes = false;
  /// Flush() calls so far, failed ones included.
  int flushCount = 0;
  /// Flush() calls that returned false.
  int failedFlushCount = 0;
  /// DeleteAll() calls so far.
  int deleteAllCount = 0;

  /// The int under `key`, or `defaultValue` when absent or holding a string.
  int GetInt(std::string_view key, int defaultValue) const override;
  /// The string under `key`, or `defaultValue` when absent or holding an int.
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  /// Stages an int under `key`.
  void SetInt(std::string_view key, int value) override;
  /// Stages a string under `key`.
  void SetString(std::string_view key, std::string_view value) override;
  /// Makes everything staged durable, unless `failFlushes` is set.
  bool Flush() override;
  /// Clears every key; durable at once unless `failFlushes` is set (then the next good Flush carries it).
  void DeleteAll() override;

  ValueMap Entries() const override { return values_; }
  /// True when something staged (a write or a wipe) is not durable yet.
  bool HasUnflushedChanges() const { return values_ != durable_; }
  /// Forgets everything not made durable, as the next launch after the process died would see it.
  void SimulateRelaunch() { values_ = durable_; }

 private:
  ValueMap values_;
  ValueMap durable_;
};

}  // namespace tc
