// The player's settings: kept in the settings store beside the save data, rebinding refused on
// conflicts, and the binding table they give the input service.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "engine/platform/settings_store.h"

namespace tc {
namespace {

// Checks the player's settings from three sides: a round trip through a memory store, the rules
// that refuse a rebind, and the command table handed to the input service. Tests look up actions
// by label and rebind them for one source at a time, either keys or pad buttons. The label must be
// one that Actions() lists, because the search result is dereferenced straight away.
const RebindableAction& ActionNamed(const std::string& label) {
  const auto& actions = PlayerSettings::Actions();
  return *std::find_if(actions.begin(), actions.end(), [&](const RebindableAction& a) { return a.label == label; });
}

TEST(PlayerSettings, EverySettingSurvivesTheStoreAndLeavesOtherKeysAlone) {
  MemorySettingsStore store;
  // Stands for save data in the same store; reading 250 back at the end shows that Save() did not
  // wipe it.
  store.SetInt("credits", 250);
  PlayerSettings s;
  s.masterVolume = 40;
  s.musicVolume = 0;
  s.effectsVolume = 70;
  s.fullscreen = true;
  s.adsEnabled = false;
  s.reducedMotion = true;
  std::string refusal;
  ASSERT_TRUE(s.Rebind(ActionNamed("Jump"), InputSource::Key, "J", refusal)) << refusal;
  ASSERT_TRUE(s.Rebind(ActionNamed("Punch"), InputSource::PadButton, "RightStick", refusal)) << refusal;
  s.Save(store);

  // The second object shares nothing with the first but the store, so changed values must have
  // travelled through it.
  PlayerSettings read;
  read.Load(store);
  EXPECT_EQ(read.masterVolume, 40);
  EXPECT_EQ(read.musicVolume, 0);
  EXPECT_EQ(read.effectsVolume, 70);
  EXPECT_TRUE(read.fullscreen);
  EXPECT_FALSE(read.adsEnabled);
  EXPECT_TRUE(read.reducedMotion);
  EXPECT_EQ(read.Bound(ActionNamed("Jump"), InputSource::Key), "J");
  EXPECT_EQ(read.Bound(ActionNamed("Punch"), InputSource::PadButton), "RightStick");
  EXPECT_EQ(store.GetInt("credits", 0), 250);
}

TEST(PlayerSettings, AFreshOrDamagedStoreGivesTheDefaults) {
  MemorySettingsStore store;
  store.SetInt("settings.masterVolume", 900);
  // A stored name that is no key must not leave Jump unbound: it reads W again, like an entry that
  // was never stored.
  store.SetString("settings.bind.jump:+:Key", "NoSuchKey");
  PlayerSettings s;
  s.Load(store);
  EXPECT_EQ(s.masterVolume, 100) << "limited to 0..100";
  EXPECT_EQ(s.Bound(ActionNamed("Jump"), InputSource::Key), "W");
  EXPECT_EQ(s.Bound(ActionNamed("Move left"), InputSource::Key), "A");
  EXPECT_EQ(s.Bound(ActionNamed("Move right"), InputSource::PadButton), "DPadRight");
}

TEST(PlayerSettings, RebindingIsRefusedForKeysInUseOrKeptForTheMenus) {
  struct Case {
    const char* action;
    InputSource source;
    const char* name;
    const char* refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"Jump", InputSource::Key, "P", "P is already used by Punch"},
      {"Jump", InputSource::Key, "Left", "Left is already used by Move left"},
      {"Move left", InputSource::Key, "D", "D is already used by Move right"},
      {"Roar", InputSource::PadButton, "A", "A is already used by Jump"},
      {"Punch", InputSource::Key, "Return", "Return is kept for the menus"},
      {"Punch", InputSource::Key, "F11", "F11 is kept for the menus"},
      {"Punch", InputSource::Key, "Gibberish", "'Gibberish' cannot be bound"},
      {"Jump", InputSource::Key, "Space", ""},  // its own second key
      {"Jump", InputSource::Key, "J", ""},
      {"Pause", InputSource::PadButton, "Back", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " <- " + c.name);
    // Every row starts from default bindings, so a key accepted in one row cannot cause a conflict
    // in the next.
    PlayerSettings s;
    std::string refusal;
    const std::string before = s.Bound(ActionNamed(c.action), c.source);
    const bool accepted = s.Rebind(ActionNamed(c.action), c.source, c.name, refusal);
    // An empty refusal text in the table doubles as the expectation that the rebind is accepted.
    EXPECT_EQ(accepted, std::string(c.refusal).empty());
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(s.Bound(ActionNamed(c.action), c.source), accepted ? std::string(c.name) : before);
  }
}

TEST(PlayerSettings, TheBindingTableReplacesOnlyTheReboundEntry) {
  PlayerSettings s;
  std::string refusal;
  ASSERT_TRUE(s.Rebind(ActionNamed("Jump"), InputSource::Key, "J", refusal));
  ASSERT_TRUE(s.Rebind(ActionNamed("Move left"), InputSource::Key, "Z", refusal));
  World world;
  Input& input = world.System<Input>();
  input.SetCommands(s.Commands());
  // Each probe spans two frames: the first takes in the press before the command is read, the
  // second takes in the release, so no key is still held when the next probe starts.
  auto heldWith = [&](const char* key, const char* command) {
    input.PressKey(key);
    input.BeginFrame();
    const bool held = input.CommandHeld(command);
    const float axis = input.CommandAxis(command);
    input.ReleaseKey(key);
    input.BeginFrame();
    return std::make_pair(held, axis);
  };
  EXPECT_TRUE(heldWith("J", "jump").first);
  EXPECT_FALSE(heldWith("W", "jump").first) << "the rebound key no longer jumps";
  EXPECT_TRUE(heldWith("Space", "jump").first) << "the second key stays";
  // Z takes over the direction A had, so it gives -1. A now moves nothing and gives 0, while D was
  // not rebound and still gives 1.
  EXPECT_EQ(heldWith("Z", "moveX").second, -1);
  EXPECT_EQ(heldWith("A", "moveX").second, 0);
  EXPECT_EQ(heldWith("D", "moveX").second, 1);
}

}  // namespace
}  // namespace tc
