/*
 * Hands out one shared settings store and one focus event; the installed store is only borrowed,
 * and a function-local one, built on first use, replaces null.
 */
#include "engine/platform/services.h"

#include "engine/platform/settings_store.h"

namespace tc {
namespace {
SettingsStore* gSettings = nullptr;
MemorySettingsStore& Fallback() {
  static MemorySettingsStore store;
  return store;
}
}  // namespace

SettingsStore& Services::Settings() { return gSettings ? *gSettings : Fallback(); }
void Services::SetSettings(SettingsStore* store) { gSettings = store; }

Event<bool>& Services::FocusChanged() {
  static Event<bool> event;
  return event;
}

}  // namespace tc
