/*
 * Holds the read and write rules that stores share, and an in-memory store built on them. Reads
 * and writes use values_, and a successful flush copies that whole map to durable_, so the two
 * differ only while changes are staged.
 */
#include "engine/platform/settings_store.h"

#include <utility>

namespace tc {

int SettingsStore::IntIn(const ValueMap& values, std::string_view key, int defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // get_if gives null for the other kind, so a string "5" read as an int yields the default, not
  // 5.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

std::string SettingsStore::StringIn(const ValueMap& values, std::string_view key,
                                    std::string_view defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

bool SettingsStore::Put(ValueMap& values, std::string_view key, Value value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
    return true;
  }
  // Variants compare kind before value, so int 1 over string "1" counts as a change.
  if (it->second == value) return false;
  it->second = std::move(value);
  return true;
}

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) const {
  return IntIn(values_, key, defaultValue);
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return StringIn(values_, key, defaultValue);
}

void MemorySettingsStore::SetInt(std::string_view key, int value) { Put(values_, key, value); }

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(values_, key, std::string(value));
}

bool MemorySettingsStore::Flush() {
  ++flushCount;
  if (failFlushes) {
    ++failedFlushCount;
    return false;
  }
  // Copying the whole map also carries a wipe that failed earlier, as the file store does.
  durable_ = values_;
  return true;
}

void MemorySettingsStore::DeleteAll() {
  ++deleteAllCount;
  values_.clear();
  // On failure durable_ keeps the old entries, so a relaunch brings them back unless a good flush
  // comes first.
  if (!failFlushes) durable_.clear();
}

}  // namespace tc
