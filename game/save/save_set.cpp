/*
 * Turns NAME=VALUE text into settings-store entries in two passes, checking the whole list before
 * writing any of it. The settings must be applied before DataSaveSentinel is created, because it
 * reads the store then and its later saves overwrite the keys with its own values.
 */
#include "game/save/save_set.h"

#include <charconv>

#include "engine/platform/settings_store.h"
#include "game/save/data_save_sentinel.h"
#include "game/save/save_store_lists.h"

namespace tc {
namespace {

template <class Entry>
bool Has(const std::vector<Entry>& list, const std::string& name) {
  for (const Entry& e : list)
    if (e.name == name) return true;
  return false;
}

bool WholeNumber(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it can't use, so "12a" fails the end check; "+5", a
  // leading space and a number beyond the int range fail too.
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

bool ParseSaveSetting(const std::string& text, SaveSetting& out) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  out = {text.substr(0, eq), text.substr(eq + 1)};
  return true;
}

bool ApplySaveSettings(const SaveStoreLists& lists, const std::vector<SaveSetting>& settings, SettingsStore& store,
                       std::string& error) {
  struct Write {
    const SaveSetting* setting;
    bool isText;
    int number;
  };
  std::vector<Write> writes;
  for (const SaveSetting& s : settings) {
    const std::string& name = s.first;
    // Slots are matched first, so their value is taken as text without a number check, even "12".
    if (Has(lists.equippedItems, name)) {
      writes.push_back({&s, true, 0});
      continue;
    }
    const bool fixed = name == DataSaveSentinel::kGamesKey || name == DataSaveSentinel::kRatedKey ||
                       name == DataSaveSentinel::kPlayerLevelKey || name == DataSaveSentinel::kTutorialKey;
    if (!fixed && !Has(lists.currencies, name) && !Has(lists.upgrades, name) && !Has(lists.highs, name)) {
      error = "the save store has no entry named '" + name + "'";
      return false;
    }
    int number = 0;
    if (!WholeNumber(s.second, number)) {
      error = "the save-store entry '" + name + "' takes a whole number, not '" + s.second + "'";
      return false;
    }
    writes.push_back({&s, false, number});
  }
  // Written in the given order, so a name given twice ends with its last value.
  for (const Write& w : writes) {
    if (w.isText) store.SetString(w.setting->first, w.setting->second);
    else store.SetInt(w.setting->first, w.number);
  }
  if (!writes.empty()) store.Flush();
  return true;
}

}  // namespace tc
