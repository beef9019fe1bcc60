#pragma once
// The platform stand-ins in force for this run, installed by the app (or a test).
#include <memory>

#include "engine/core/event.h"

namespace tc {

class SettingsStore;

/// The settings store the save data uses. Never null: an in-memory store until one is set.
class Services {
 public:
  static SettingsStore& Settings();
  /// Installs `store` (the caller keeps it alive); null goes back to the in-memory store.
  static void SetSettings(SettingsStore* store);
  /// Raised with false when the game window loses focus or is minimised, true when it is back.
  /// The run pauses itself on false; nothing resumes on true but the player.
  static Event<bool>& FocusChanged();
};

}  // namespace tc
