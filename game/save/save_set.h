#pragma once
// Progress given before a run starts (a test, a bug report): save-store values by name.
#include <string>
#include <utility>
#include <vector>

namespace tc {

class SaveStoreLists;
class SettingsStore;

/// One NAME=VALUE pair; the value is text, read as a whole number for every list but the
/// equipment slots.
using SaveSetting = std::pair<std::string, std::string>;

/// Writes each setting into `store` under its name, as the save store reads it at creation: the
/// four fixed counters and the currencies, upgrades and highs as ints, the equipment slots as
/// strings. Nothing is written when any name is not configured in `lists` (or a fixed key), or
/// an int entry's value is not a whole number; `error` then names the first bad setting.
bool ApplySaveSettings(const SaveStoreLists& lists, const std::vector<SaveSetting>& settings, SettingsStore& store,
                       std::string& error);

/// Splits "NAME=VALUE" at its first '='; false for text without one or with an empty name.
bool ParseSaveSetting(const std::string& text, SaveSetting& out);

}  // namespace tc
