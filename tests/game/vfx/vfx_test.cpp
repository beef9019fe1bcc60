// Unit and screen effects: the hero's and enemies' answers to their events, the shock ring, sprite
// swaps by name, a tap that breaks a unit, a clip's particle switch, the turn of a unit's art, the
// camera shake (and how the reduced-shake setting calms it), hard landings and the hurt flash.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/input.h"
#include "engine/platform/player_settings.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/skills/skill.h"
#include "game/units/damage.h"
#include "game/units/ground_checker.h"
#include "game/units/movement.h"
#include "game/vfx/break_on_click.h"
#include "game/vfx/camera_shake.h"
#include "game/vfx/enemy_vx.h"
#include "game/vfx/hard_landing.h"
#include "game/vfx/hurt_flash.h"
#include "game/vfx/particle_system_animation_controller.h"
#include "game/vfx/player_vx.h"
#include "game/vfx/shockwave.h"
#include "game/vfx/sprite_swapper.h"
#include "game/vfx/unit_flippers.h"

namespace tc::test {
namespace {

// Builds small scenes in a World, drives them with hits, heals, flips, taps, shakes or plain
// frames, and checks how the effect components answer. VfxTest holds the shared state: the world,
// its audio system, a log capture and copies of the process-wide settings, which its TearDown puts
// back. Derived fixtures call the base SetUp first, because it replaces the project settings, and
// then add their own scene. After a step of fixed frames the tests read the outcome from component
// fields, the audio play log, the captured log or rendered pixels.
std::unique_ptr<AudioClip> MakeClip(const char* name) {
  auto c = std::make_unique<AudioClip>();
  c->assetName = name;
  // Gives the clip real content, a tenth of kSampleRate in samples at one constant level, so that
  // it is not an empty sound.
  c->samples.assign(AudioClip::kSampleRate / 10, int16_t{1000});
  return c;
}

// Shared base of the fixtures here. Current() returns references to process-wide settings, so a
// test that changed them without this save and restore would alter the tests that run after it.
class VfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(7);
    // The copy has to be taken before the assignment below, because s refers to the same object
    // that Current() returns.
    savedSettings = ProjectSettings::Current();
    ProjectSettings& s = ProjectSettings::Current();
    s = ProjectSettings();
    s.layers = {"Default", "Ground", "Player", "Enemy"};
    // Without gravity a unit stays where it was placed; the landing tests switch it back on for
    // themselves.
    s.gravity = {0, 0};
    // Kept because the shake tests write reducedMotion into the live player settings.
    savedPlayer = PlayerSettings::Current();
  }
  void TearDown() override {
    ProjectSettings::Current() = savedSettings;
    PlayerSettings::Current() = savedPlayer;
  }
  // Units come out with full health and Enemy affinity; a test that needs a hero of the Player
  // side changes the affinity afterwards. The pointer is to a component of an object the world
  // created, so callers do not delete it.
  UnitBase* MakeUnit(const std::string& name, float hp, Vec2 at = {}) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition({at.x, at.y, 0});
    auto* u = o->AddComponent<UnitBase>();
    u->unitName = name;
    u->hp = u->maxHp = hp;
    u->affinity = Affinity::Enemy;
    return u;
  }
  // Steps the world by a constant time instead of the clock, which makes timings exact: 60 frames
  // are one second, so a speed of 0.1 a second moves a value by 0.1/60 a frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(Time::kHeadlessFrameTime);
  }
  /// The clips played so far, by name.
  std::vector<std::string> Played() const {
    // Rebuilt from the whole play log on each call, oldest first, so back() is the latest sound
    // and an exact comparison also proves that nothing else was played.
    std::vector<std::string> names;
    for (const PlayRequest& r : audio.playLog()) names.push_back(r.clip);
    return names;
  }
  static Damage Packet(float amount) { return Damage(amount); }

  // Has to stand before audio, since members are initialised in the order of declaration and audio
  // is fetched from this world.
  World world;
  AudioSystem& audio = world.System<AudioSystem>();
  ProjectSettings savedSettings;
  PlayerSettings savedPlayer;
  LogCapture log;
  std::unique_ptr<AudioClip> boost = MakeClip("boost"), ouch = MakeClip("ouch"), ow = MakeClip("ow"),
                             dead = MakeClip("dead");
};

// ---- the shock ring ----

TEST_F(VfxTest, ShockwaveWithTheDefaultsGrowsToThreeInThirtySecondsFadingLinearly) {
  SceneObject* o = world.CreateObject("Ring");
  // Starts at full size, with a low opacity set below, so that the reset on the first frame can be
  // told from values that were merely left alone.
  o->SetLocalScale({1, 1, 1});
  auto* spr = o->AddComponent<SpriteRenderer>();
  spr->color.a = 0.3f;
  auto* ring = o->AddComponent<Shockwave>();
  Frames(1);  // the first frame collapses it and makes it opaque, then it grows one frame
  EXPECT_EQ(ring->spr.Get(), spr);
  EXPECT_NEAR(o->localScale().x, 0.1f / 60, 1e-6f);
  // With the first frame this makes 900 frames, and 900 * 0.1 / 60 = 1.5, half of the default
  // maximum of 3.
  Frames(15 * 60 - 1);
  EXPECT_NEAR(o->localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(o->localScale().y, 1.5f, 1e-3f);
  EXPECT_EQ(o->localScale().z, 0.0f);
  EXPECT_NEAR(spr->color.a, 0.5f, 1e-3f) << "half grown, half faded";
  // Brings the total to 1802 frames, two more than the 1800 that 3 / 0.1 * 60 asks for, so that
  // rounding in the summed steps cannot leave the ring just short.
  Frames(15 * 60 + 2);
  EXPECT_GE(o->localScale().x, 3.0f);
  // Growth goes in whole steps and may overshoot the maximum; two steps, about 0.0033, is the most
  // accepted.
  EXPECT_LT(o->localScale().x, 3.0f + 0.1f / 60 * 2);
  EXPECT_NEAR(spr->color.a, 0.0f, 2e-3f);
  const Vec3 done = o->localScale();
  Frames(120);
  EXPECT_EQ(o->localScale().x, done.x) << "at its size it stops changing";
  EXPECT_FALSE(o->IsMarkedForDestroy()) << "and it does not remove itself";
}

TEST_F(VfxTest, ShockwaveReachesItsSizeAndTransparencyTogetherAtAnySpeed) {
  struct Case {
    float maxSize, speed, seconds;
  };
  // The time for a case is maxSize / speed: 4 / 10 = 0.4 s, or 24 frames, and 1.5 / 3 = 0.5 s, or
  // 30 frames.
  for (Case c : {Case{4, 10, 0.4f}, Case{1.5f, 3, 0.5f}}) {
    SceneObject* o = world.CreateObject("Ring");
    auto* spr = o->AddComponent<SpriteRenderer>();
    auto* ring = o->AddComponent<Shockwave>();
    ring->maxSize = c.maxSize;
    ring->enlargeSpeed = c.speed;
    // Half of the time, 12 frames in the first case: 12 * 10 / 60 = 2, half of 4, while the
    // opacity should have dropped to 0.5. The check compares the two fractions with each other, so
    // it holds at whatever point they are read.
    Frames(static_cast<int>(c.seconds * 60 / 2));
    EXPECT_NEAR(o->localScale().x / c.maxSize, 1 - spr->color.a, 0.02f) << c.maxSize;
    // Two spare frames again cover rounding in the summed steps.
    Frames(static_cast<int>(c.seconds * 60 / 2) + 2);
    EXPECT_GE(o->localScale().x, c.maxSize);
    EXPECT_LE(spr->color.a, 0.02f);
  }
}

// ---- sprites by name ----

TEST_F(VfxTest, SwapSpritesTakesTheSetsSpriteForEachPieceAndLeavesAPieceWithoutOneBlank) {
  SpriteArt art;
  // The names follow the pattern the swapper looks up, the set's name, an underscore and the
  // piece's object name. Neither rex_claw nor dilo_head is registered, which gives each swap below
  // a piece without a match.
  Sprite* tail = SpriteLibrary::Add("vfxtest", "rex_tail", art, ArtAtlas{});
  Sprite* head = SpriteLibrary::Add("vfxtest", "rex_head", art, ArtAtlas{});
  Sprite* diloTail = SpriteLibrary::Add("vfxtest", "dilo_tail", art, ArtAtlas{});
  SceneObject* root = world.CreateObject("Hero");
  auto piece = [&](const char* name, SceneObject* parent, bool active = true) {
    SceneObject* o = world.CreateObject(name, parent);
    auto* r = o->AddComponent<SpriteRenderer>();
    // Each piece starts with a sprite, so a blank one later shows that the swap cleared it and not
    // that it had none to begin with.
    r->SetSprite(diloTail);
    o->SetActive(active);
    return r;
  };
  SpriteRenderer* rTail = piece("tail", root);
  // Hangs under the tail and not under the root, so the expected order tail, head, claw is parent
  // before child and child before the next sibling.
  SpriteRenderer* rHead = piece("head", &rTail->object());
  SpriteRenderer* rClaw = piece("claw", root);
  // Shares its name with the visible tail; being inactive is the one thing that keeps it out of
  // the targets.
  SpriteRenderer* rHidden = piece("tail", root, false);
  auto* swapper = root->AddComponent<SpriteSwapper>();
  // Listed in a different order from the targets, so that pairing by position instead of by name
  // would fail the checks.
  swapper->sprites = {AssetRef<Sprite>(diloTail), AssetRef<Sprite>(head), AssetRef<Sprite>(tail)};
  swapper->RefillTargets();
  ASSERT_EQ(swapper->spriteTargets.size(), 3u) << "active renderers only";
  EXPECT_EQ(swapper->spriteTargets[0].Get(), rTail) << "in hierarchy order";
  EXPECT_EQ(swapper->spriteTargets[1].Get(), rHead);
  EXPECT_EQ(swapper->spriteTargets[2].Get(), rClaw);

  swapper->targetName = "rex";
  swapper->SwapSprites();
  EXPECT_EQ(rTail->GetSprite(), tail);
  EXPECT_EQ(rHead->GetSprite(), head);
  EXPECT_EQ(rClaw->GetSprite(), nullptr) << "no rex_claw: the piece shows nothing";
  EXPECT_EQ(rHidden->GetSprite(), diloTail) << "not a target";

  // Stores the new set name and swaps in one call. The head, which showed rex_head a moment ago,
  // must go blank and not keep the sprite of the former set.
  swapper->SwapSpritesTo("dilo");
  EXPECT_EQ(swapper->targetName, "dilo");
  EXPECT_EQ(rTail->GetSprite(), diloTail);
  EXPECT_EQ(rHead->GetSprite(), nullptr);
}

// ---- the hero's and enemies' answers ----

class HeroVx : public VfxTest {
 protected:
  // Builds the hero with its Movement and AudioSource on the unit's object, and the particle
  // systems and PlayerVx on children. PlayerVx gets no reference to the hero here, so it has to
  // find it by itself.
  void SetUp() override {
    VfxTest::SetUp();
    hero = MakeUnit("Hero", 500);
    hero->affinity = Affinity::Player;
    motor = hero->object().AddComponent<Movement>();
    hero->object().AddComponent<AudioSource>();
    // The order fixes the indices the tests use: 0 and 1 are the boosters, 2 is the heal effect.
    for (const char* name : {"BoosterL", "BoosterR", "Heal"}) {
      auto* p = world.CreateObject(name, &hero->object())->AddComponent<ParticleSystem>();
      p->playOnAwake = false;
      p->looping = false;
      p->duration = 0.2f;
      p->startLifetime = 0.3f;
      p->Stop();  // added in code, it played on awake already
      systems.push_back(p);
    }
    vx = world.CreateObject("Vx", &hero->object())->AddComponent<PlayerVx>();
    vx->boosters = {Ref<ParticleSystem>(systems[0]), Ref<ParticleSystem>(systems[1])};
    vx->healEffect = systems[2];
    vx->boosterSound.Set("boost", boost.get());
    // Two clips, so that the choice between them can be observed.
    vx->hurtSounds = {AssetRef<AudioClip>(ouch.get()), AssetRef<AudioClip>(ow.get())};
    vx->deathSound.Set("dead", dead.get());
    vx->hurtSoundThreshold = 20;
    vx->healEffectThreshold = 5;
    // Runs a frame after the wiring and before the tests raise events; by then the hero and its
    // motor must have been found.
    Frames(1);
  }
  UnitBase* hero = nullptr;
  Movement* motor = nullptr;
  std::vector<ParticleSystem*> systems;
  PlayerVx* vx = nullptr;
};

TEST_F(HeroVx, FindsItsHeroAndAJumpFiresEveryBoosterAndTheBoosterSound) {
  EXPECT_EQ(vx->player.Get(), hero);
  EXPECT_EQ(vx->motor.Get(), motor);
  EXPECT_FALSE(systems[0]->IsPlaying());
  motor->OnJump.Raise();
  EXPECT_TRUE(systems[0]->IsPlaying());
  EXPECT_TRUE(systems[1]->IsPlaying());
  EXPECT_FALSE(systems[2]->IsPlaying()) << "the heal glow is not a booster";
  // Two boosters start but the sound is heard once, so it belongs to the jump and not to the
  // single booster.
  EXPECT_EQ(Played(), std::vector<std::string>{"boost"});
}

TEST_F(HeroVx, HurtSoundsOnlyFromTheThresholdOnAndDeathHasItsOwnSound) {
  struct Case {
    float damage;
    bool sounds;
  };
  // Tries just under the threshold of 20, exactly on it and well above. The three hits add up to
  // 159.9 of 500 health, so the hero is still alive for the killing blow after the loop.
  for (Case c : {Case{19.9f, false}, Case{20, true}, Case{120, true}}) {
    // The log keeps growing over the test, so a case is judged by the difference.
    const size_t before = audio.playLog().size();
    Damage d = Packet(c.damage);
    hero->TakeDamage(d);
    EXPECT_EQ(audio.playLog().size() - before, c.sounds ? 1u : 0u) << c.damage;
    if (c.sounds) {
      // Either clip will do, as the choice is drawn at random.
      EXPECT_TRUE(Played().back() == "ouch" || Played().back() == "ow");
    }
  }
  Damage killer = Packet(1000);
  hero->TakeDamage(killer);
  EXPECT_EQ(Played().back(), "dead");
}

TEST_F(HeroVx, HurtSoundsAreDrawnFromBothClipsWithoutTouchingTheGamesRandomSequence) {
  Random::Seed(11);
  // The first number the game would draw after seed 11. Fetching it advances the generator, which
  // is why the seed is set again below before the hits begin.
  const uint32_t expected = [] {
    Random::Seed(11);
    return Random::NextU32();
  }();
  Random::Seed(11);
  std::vector<std::string> heard;
  // At even odds the chance that 24 draws miss one of the two clips is about one in eight million,
  // and a fixed seed is not relied on for the choice.
  for (int i = 0; i < 24; ++i) {
    // Refilled before each hit, since 24 hits of 30 make 720, more than the hero's 500.
    hero->hp = hero->maxHp;
    Damage d = Packet(30);
    hero->TakeDamage(d);
    heard.push_back(Played().back());
  }
  EXPECT_NE(std::find(heard.begin(), heard.end(), "ouch"), heard.end());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "ow"), heard.end());
  // If a hurt sound had drawn from the shared generator even once, this would be a later number of
  // the sequence and replays with a seed would drift.
  EXPECT_EQ(Random::NextU32(), expected) << "sound draws must not shift play";
}

TEST_F(HeroVx, TheHealGlowNeedsAHealOfTheThreshold) {
  // Leaves 400 points of room below the maximum, so neither heal is cut by a full bar.
  hero->hp = 100;
  hero->GainHealth(4.9f);  // a regeneration tick
  EXPECT_FALSE(systems[2]->IsPlaying());
  hero->GainHealth(5);
  EXPECT_TRUE(systems[2]->IsPlaying());
}

TEST_F(VfxTest, EnemyVxAnswersEveryHitAndItsDeathAndStaysQuietWithoutClips) {
  UnitBase* enemy = MakeUnit("Guard", 30);
  enemy->object().AddComponent<AudioSource>();
  auto* vx = enemy->object().AddComponent<EnemyVx>();
  // Checked before the first frame has run, unlike PlayerVx, which is given a frame to find its
  // hero.
  EXPECT_EQ(vx->target.Get(), enemy) << "its own unit, taken at creation";
  vx->hurtSounds = {AssetRef<AudioClip>(ouch.get())};
  vx->deathSounds = {AssetRef<AudioClip>(dead.get())};
  // Takes the same hits as the guard but has no clips assigned, so a sound from it would show up
  // as an extra entry in the play log.
  UnitBase* mute = MakeUnit("Crate", 30);
  mute->object().AddComponent<AudioSource>();
  mute->object().AddComponent<EnemyVx>();
  Frames(1);
  Damage tap = Packet(1);
  enemy->TakeDamage(tap);
  Damage tap2 = Packet(1);
  mute->TakeDamage(tap2);
  EXPECT_EQ(Played(), std::vector<std::string>{"ouch"}) << "no threshold for enemies; no clips, no sound";
  Damage end = Packet(100);
  enemy->TakeDamage(end);
  Damage end2 = Packet(100);
  mute->TakeDamage(end2);
  // The killing hit is a hit as well: the guard gives its hurt sound first and its death sound
  // after it. The crate's two hits and its death add nothing.
  EXPECT_EQ(Played(), (std::vector<std::string>{"ouch", "ouch", "dead"}));
}

// ---- a tap that breaks ----

class TapToBreak : public VfxTest {
 protected:
  void SetUp() override {
    // The base SetUp resets the project settings, so the screen size has to be set after it.
    VfxTest::SetUp();
    ProjectSettings::Current().logicalWidth = 100;
    ProjectSettings::Current().logicalHeight = 100;
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 10 pixels a unit, origin mid-screen
    hut = MakeUnit("Hut", 10, {2, 0});
    hut->armor = 5;
    auto* body = hut->object().AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Static;
    hut->object().AddComponent<BoxCollider2D>()->size = {2, 2};
    hut->object().AddComponent<BreakOnClick>();
    Frames(1);
  }
  // Leaves a frame between press and release, so that the world sees them as separate steps, and
  // one after it for the results.
  void Tap(Vec2 screen) {
    world.System<Input>().PointerDown(1, screen);
    Frames(1);
    world.System<Input>().PointerUp(1, screen);
    Frames(1);
  }
  // The hut stands 2 units right of the centre, and 50 + 2 * 10 = 70. Its box is 2 units wide and
  // so covers x from 60 to 80.
  static constexpr Vec2 kOnHut{70, 50};
  UnitBase* hut = nullptr;
};

TEST_F(TapToBreak, ATapHitsForMaxHpSoArmourSavesAnUnhurtUnitOnceAndTheNextTapKills) {
  Tap(kOnHut);
  EXPECT_FALSE(hut->isDead);
  EXPECT_FLOAT_EQ(hut->hp, 5) << "a packet of maxHp 10 less armour 5";
  Tap(kOnHut);
  EXPECT_TRUE(hut->isDead) << "a hurt unit does not survive a packet of its maximum";
}

TEST_F(TapToBreak, PressesBesideTheUnitOrTakenByTheInterfaceDoNotReachIt) {
  // Pixel 20 is at x = -3 in the world, four units left of the hut's edge at x = 1.
  Tap({20, 50});
  EXPECT_FLOAT_EQ(hut->hp, 10) << "beside it";
  SceneObject* hud = world.CreateObject("HUD");
  hud->AddComponent<Canvas>();
  SceneObject* button = world.CreateObject("Pause", hud);
  auto* rect = button->AddComponent<RectTransform>();
  rect->sizeDelta = {100, 100};  // the whole screen
  button->AddComponent<Image>();
  button->AddComponent<Button>();
  // Lets the new HUD go through a frame before it is pressed.
  Frames(1);
  // The same point that damaged the hut in the test above, so the button over it is what makes the
  // difference.
  Tap(kOnHut);
  EXPECT_FLOAT_EQ(hut->hp, 10) << "a press on a button never reaches the world behind it";
}

// ---- a clip's particle switch ----

TEST_F(VfxTest, TheParticleSwitchPlaysAndStopsButLeavesAPausedSystemPaused) {
  struct Case {
    const char* name;
    bool active;
    int start;  // 0 stopped, 1 playing, 2 paused
    bool playingAfter, pausedAfter;
  };
  // The third case is the reason for the table: a switch that is off stops a playing system but
  // must not turn a pause into a stop. The last one checks that a system already playing is left
  // in that state.
  for (Case c : {Case{"on, stopped", true, 0, true, false}, Case{"off, playing", false, 1, false, false},
                 Case{"off, paused", false, 2, false, true}, Case{"on, playing", true, 1, true, false}}) {
    SceneObject* o = world.CreateObject("Steam");
    auto* p = o->AddComponent<ParticleSystem>();
    p->Stop();  // added in code, it played on awake already
    // A paused system is reached by way of playing, so start 2 passes through both of these lines.
    if (c.start >= 1) p->Play();
    if (c.start == 2) p->Pause();
    auto* sw = o->AddComponent<ParticleSytemAnimationController>();
    sw->isActive = c.active;
    Frames(2);
    // The switch was not given the system; it found the one on its own object.
    EXPECT_EQ(sw->particles.Get(), p) << c.name;
    EXPECT_EQ(p->IsPlaying(), c.playingAfter) << c.name;
    EXPECT_EQ(p->IsPaused(), c.pausedAfter) << c.name;
    world.Destroy(o);
  }
}

TEST_F(VfxTest, TheParticleSwitchWithoutASystemWarnsWithItsObjectsName) {
  auto* sw = world.CreateObject("Chimney")->AddComponent<ParticleSytemAnimationController>();
  sw->isActive = true;
  Frames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Particle System Animation Controller Chimney has no particle system attached"));
  // Three frames passed but one warning is expected, so the message must not be repeated on each
  // frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// ---- the turn of a unit's art ----

class Turning : public VfxTest {
 protected:
  void SetUp() override {
    VfxTest::SetUp();
    unit = MakeUnit("Guard", 30);
    // Sets the starting side explicitly, because a call to Flip with the side already faced does
    // nothing.
    unit->isFacingRight = true;
    art = world.CreateObject("Art", &unit->object());
    // An art scale other than 1 shows whether the turn returns to the art's own size or simply to
    // 1.
    art->SetLocalScale({1.2f, 1.2f, 1});
    flipper = unit->object().AddComponent<EnemyFlipper>();
    flipper->art = art;
    flipper->turnTime = 0.2f;  // 12 frames
    Frames(1);
  }
  /// The art's x scale as drawn (the unit's mirror included).
  float DrawnX() const { return unit->object().localScale().x * art->localScale().x; }
  UnitBase* unit = nullptr;
  SceneObject* art = nullptr;
  EnemyFlipper* flipper = nullptr;
};

TEST_F(Turning, AFacingChangeTurnsTheArtThroughEdgeOnOverTheTurnTime) {
  EXPECT_EQ(flipper->target.Get(), unit);
  // The unit's x scale turns to -1 at once, so the art's own has to become -1.2 at the same moment
  // for the product to remain 1.2. From there the product runs down to -1.2, crossing zero where
  // the art is seen edge-on.
  unit->Flip(false);
  EXPECT_FLOAT_EQ(DrawnX(), 1.2f) << "at the flip the drawing still faces the old way";
  EXPECT_LT(unit->object().localScale().x, 0) << "while the unit itself is mirrored at once";
  float last = DrawnX();
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    // Strictly smaller on each of the 12 frames: the turn neither pauses nor swings back on its
    // way.
    EXPECT_LT(DrawnX(), last) << "frame " << i;
    last = DrawnX();
  }
  EXPECT_FLOAT_EQ(DrawnX(), -1.2f) << "done: the new facing at the art's own size";
  EXPECT_FLOAT_EQ(flipper->TurnProgress(), 1);
}

TEST_F(Turning, AFlipToTheSameFacingDoesNothingAndAFlipBackMidTurnReversesSmoothly) {
  unit->Flip(true);
  // A progress of 1 means that no turn is under way.
  EXPECT_FLOAT_EQ(flipper->TurnProgress(), 1);
  EXPECT_FLOAT_EQ(DrawnX(), 1.2f);
  unit->Flip(false);
  // Three of twelve frames, a quarter of the turn, so the flip back catches the art between the
  // two sides.
  Frames(3);
  const float before = DrawnX();
  unit->Flip(true);
  EXPECT_NEAR(DrawnX(), before, 1e-5f) << "no jump in the drawing";
  // More than the 12 frames of a full turn, so the reversal has finished wherever it began.
  Frames(30);
  EXPECT_FLOAT_EQ(DrawnX(), 1.2f);
}

TEST_F(VfxTest, ThePlayerFlipperFindsTheHeroAboveIt) {
  UnitBase* hero = MakeUnit("Hero", 500);
  hero->isFacingRight = true;
  SceneObject* art = world.CreateObject("Art", &hero->object());
  // Placed on a child beside the art and not on the hero itself, so the search has to go up the
  // hierarchy. The turn time is left at its default, and 60 frames are given for it to finish.
  auto* flipper = world.CreateObject("Turn", &hero->object())->AddComponent<PlayerFlipper>();
  flipper->art = art;
  Frames(1);
  EXPECT_EQ(flipper->player.Get(), hero);
  hero->Flip(false);
  Frames(60);
  EXPECT_FLOAT_EQ(hero->object().localScale().x * art->localScale().x, -1);
}

// ---- the camera shake ----

class Shaking : public VfxTest {
 protected:
  void SetUp() override {
    VfxTest::SetUp();
    SceneObject* o = world.CreateObject("Main Camera");
    o->tag = "MainCamera";
    // Away from the origin, so that a shake which wrote to the camera's position, or reset it,
    // would be noticed.
    o->SetPosition({10, 4, -10});
    cam = o->AddComponent<Camera>();
    shaker = o->AddComponent<CameraShake>();
    Frames(1);
  }
  /// Shakes by `trauma` and follows the offset until it has died down.
  struct Trace {
    // Because lowestY starts at 0 and is lowered by min, it goes negative exactly when an offset
    // below the resting view was seen.
    float peakX = 0, peakY = 0, lowestY = 0;
    int frames = 0;  // frames with an offset
  };
  Trace Follow(float trauma) {
    // The call is static and takes no camera, so it has to reach the shaker in the scene by
    // itself.
    CameraShake::Shake(trauma);
    Trace t;
    // An upper limit of ten seconds, so that a shake which did not die down ends in a failed check
    // and not in an endless loop.
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      const Vec2 off = cam->drawOffset;
      // The trauma has to be zero too, since an offset may pass through zero while the shake is
      // still going on.
      if (off.x == 0 && off.y == 0 && shaker->trauma == 0) break;
      t.peakX = std::max(t.peakX, std::fabs(off.x));
      t.peakY = std::max(t.peakY, off.y);
      t.lowestY = std::min(t.lowestY, off.y);
      ++t.frames;
      EXPECT_EQ(cam->object().position(), (Vec3{10, 4, -10})) << "only the drawn view moves";
    }
    return t;
  }
  Camera* cam = nullptr;
  CameraShake* shaker = nullptr;
};

TEST_F(Shaking, ReducedShakeScalesTheShakeDownForTheSameTimeAndNeitherEverLowersTheView) {
  PlayerSettings::Current().reducedMotion = false;
  const Trace full = Follow(1);
  PlayerSettings::Current().reducedMotion = true;
  // Follow returns at rest, so the second shake starts from the same trauma as the first and the
  // two traces can be compared.
  const Trace calm = Follow(1);
  EXPECT_GT(full.peakX, 0.5f * shaker->maxOffset) << "a full shake is felt";
  EXPECT_LE(full.peakX, shaker->maxOffset);
  EXPECT_GT(calm.peakX, 0) << "reduced is calmer, not off";
  EXPECT_LE(calm.peakX, shaker->reducedScale * shaker->maxOffset + 1e-6f);
  EXPECT_LE(calm.peakY, shaker->reducedScale * shaker->maxOffset + 1e-6f);
  EXPECT_EQ(calm.frames, full.frames) << "scaled down, not cut short";
  EXPECT_GE(full.lowestY, 0) << "the view never sinks below where the follow holds it";
  EXPECT_GE(calm.lowestY, 0);
  EXPECT_EQ(cam->drawOffset, (Vec2{0, 0})) << "and it comes to rest";
}

TEST_F(Shaking, SmallShakesAreMuchSmallerAndTraumaAddsUpToOne) {
  const Trace small = Follow(0.3f);
  const Trace big = Follow(1);
  // With the square, a trauma of 0.3 gives 0.09 of the full strength. A linear offset would give
  // about 0.3 and fail here.
  EXPECT_LT(small.peakX, 0.3f * big.peakX) << "the offset goes with the square of the trauma";
  CameraShake::Shake(0.7f);
  // 0.7 + 0.7 would be 1.4; the sum is capped at 1.
  CameraShake::Shake(0.7f);
  EXPECT_FLOAT_EQ(shaker->trauma, 1);
  CameraShake::Shake(-3);
  EXPECT_FLOAT_EQ(shaker->trauma, 1) << "nothing calms a shake from outside";
}

TEST_F(Shaking, ABlastShakesLessTheFartherAwayItIs) {
  struct Case {
    float x, expected;
  };
  // The strength falls in a straight line with distance from the camera at x = 10: 15 units away
  // leaves 0.5 * (1 - 15 / 30) = 0.25, and 50 units are beyond the falloff. Depth must not count:
  // the first blast lies 10 units off in z and still gives the full 0.5.
  for (Case c : {Case{10, 0.5f}, Case{25, 0.25f}, Case{60, 0}}) {
    // With the decay off, trauma stays from case to case and would add up.
    shaker->trauma = 0;
    SceneObject* fx = world.CreateObject("Explosion");
    fx->SetPosition({c.x, 4, 0});
    fx->AddComponent<ShakeOnSpawn>();  // amount 0.5, falloff 30
    shaker->decay = 0;  // hold the trauma for reading
    Frames(1);
    EXPECT_NEAR(shaker->trauma, c.expected, 1e-4f) << c.x;
    world.Destroy(fx);
  }
}

TEST_F(Shaking, HeavyHitsOnTheUnitShakeLightOnesDoNot) {
  UnitBase* hero = MakeUnit("Hero", 5000);
  hero->object().AddComponent<ShakeOnHit>();  // from 25 damage, 0.008 a point, at most 0.7
  shaker->decay = 0;  // hold the trauma for reading
  Frames(1);
  struct Case {
    float damage, trauma;
  };
  // One point under the limit of 25 gives nothing; 50 * 0.008 = 0.4; 400 * 0.008 = 3.2 is cut to
  // 0.7. Together they take 474 of 5000 health, so no case is spoilt by a death.
  for (Case c : {Case{24, 0}, Case{50, 0.4f}, Case{400, 0.7f}}) {
    shaker->trauma = 0;
    Damage d = Packet(c.damage);
    hero->TakeDamage(d);
    EXPECT_NEAR(shaker->trauma, c.trauma, 1e-4f) << c.damage;
  }
}

// Renders the same scene twice, with and without a draw offset, and counts changed pixels inside
// and outside the HUD bar. At 64 pixels for 10 units a unit is 6.4 pixels.
TEST_F(Shaking, TheHudIsDrawnStillWhileTheWorldShakes) {
  auto& ps = ProjectSettings::Current();
  ps.logicalWidth = 64;
  ps.logicalHeight = 64;
  cam->orthographicSize = 5;
  cam->backgroundColor = Color::Black();
  SpriteArt art;
  ArtShape square;
  square.type = ShapeType::Rect;
  square.fill = Color::White();
  square.size = {1, 1};
  square.outlineWidth = 0;
  art.shapes = {square};
  art.pixelsPerUnit = 32;
  art.boundsMin = {-0.5f, -0.5f};
  art.boundsMax = {0.5f, 0.5f};
  Sprite* sprite = SpriteLibrary::Add("vfxtest", "square", art, ArtAtlas{});
  SceneObject* block = world.CreateObject("Block");
  // Right at the centre of the view. The block covers about 13 pixels a side there, and the offset
  // moves it by some 5, so it cannot reach the bar in the corner.
  block->SetPosition({10, 4, 0});
  block->SetLocalScale({2, 2, 1});
  auto* r = block->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  r->color = {1, 0, 0, 1};
  SceneObject* hud = world.CreateObject("HUD");
  hud->AddComponent<Canvas>();
  SceneObject* bar = world.CreateObject("Bar", hud);
  auto* rect = bar->AddComponent<RectTransform>();
  // Counted from the centre of the screen at (32, 32) with y upward: the bar's middle lies 8
  // pixels from the left and from the top, and 10 pixels of size make it span 3 to 13.
  rect->anchoredPosition = {-24, 24};
  rect->sizeDelta = {10, 10};
  bar->AddComponent<Image>()->color = {0, 1, 0, 1};
  auto frame = [&] {
    SDL_Surface* s = RenderToSurface(world, 64, 64, 1);
    // Copied out before the surface is freed, and by pitch instead of width, since a row may carry
    // padding at its end.
    std::vector<uint8_t> px(static_cast<const uint8_t*>(s->pixels),
                            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(s->pitch) * 64);
    const int pitch = s->pitch;
    SDL_FreeSurface(s);
    return std::make_pair(px, pitch);
  };
  const auto [still, pitch] = frame();
  // Set by hand with no world frame in between, so the shaker has no chance to replace it.
  cam->drawOffset = {0.8f, 0.6f};
  const auto [shaken, pitch2] = frame();
  // Equal pitches let one byte index address the same pixel in both pictures.
  ASSERT_EQ(pitch, pitch2);
  int worldDiff = 0, hudDiff = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const size_t i = static_cast<size_t>(y) * pitch + x * 4;
      const bool differs = std::memcmp(&still[i], &shaken[i], 4) != 0;
      const bool inHud = x >= 3 && x < 13 && y >= 3 && y < 13;  // the bar, top left
      (inHud ? hudDiff : worldDiff) += differs;
    }
  // A shift of about 5 by 4 pixels uncovers and covers close to 190 pixels, so the limit of 20
  // leaves ample room for edges.
  EXPECT_GT(worldDiff, 20) << "the world moved";
  EXPECT_EQ(hudDiff, 0) << "the HUD did not";
}

// ---- hard landings ----

class Landing : public VfxTest {
 protected:
  void SetUp() override {
    VfxTest::SetUp();
    // Turned on after the base SetUp, which sets gravity to zero.
    ProjectSettings::Current().gravity = {0, -30};
    SceneObject* g = world.CreateObject("Ground");
    g->layer = ProjectSettings::Current().LayerIndex("Ground");
    // The box is 2 high, so its upper face lies at y = 0 and a unit's height is its distance from
    // the ground.
    g->SetPosition({0, -1, 0});
    world_ground = g->AddComponent<Rigidbody2D>();
    world_ground->bodyType = RigidbodyType2D::Static;
    g->AddComponent<BoxCollider2D>()->size = {40, 2};
    SceneObject* cam = world.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    shaker = cam->AddComponent<CameraShake>();
    shaker->decay = 0;  // hold the trauma for reading
  }
  /// A unit whose feet start `height` above the ground; returns its landing component.
  HardLanding* Drop(float height) {
    UnitBase* u = MakeUnit("Hero", 500, {0, height + 0.05f});
    auto* body = u->object().AddComponent<Rigidbody2D>();
    body->freezeRotation = true;
    u->object().AddComponent<BoxCollider2D>()->size = {1, 0.1f};
    auto* check = world.CreateObject("GroundCheck", &u->object())->AddComponent<GroundChecker>();
    check->object().SetLocalPosition({0, -0.06f, 0});
    check->groundLayers = {"Ground"};
    auto* landing = u->object().AddComponent<HardLanding>();
    landing->effect = ring;
    landing->minDrop = 3;
    return landing;
  }
  // Counts rings at the top level of the scene. They stay from case to case, so the tests compare
  // the count before and after.
  int Rings() const {
    int n = 0;
    for (SceneObject* o : world.roots()) n += o->name == "LandingRing" && !o->IsMarkedForDestroy();
    return n;
  }
  Rigidbody2D* world_ground = nullptr;
  CameraShake* shaker = nullptr;
  ObjectTemplate ringTemplate = [] {
    ObjectTemplate t;
    t.root = Json::parse(R"({"name": "LandingRing"})");
    t.assetName = "LandingRing";
    return t;
  }();
  AssetRef<ObjectTemplate> ring{&ringTemplate};
};

TEST_F(Landing, AFallFromHeightRingsAndShakesAHopDoesNot) {
  struct Case {
    float height;
    bool rings;
  };
  for (Case c : {Case{1, false}, Case{6, true}}) {
    shaker->trauma = 0;
    const int before = Rings();
    HardLanding* landing = Drop(c.height);
    // A drop of 6 at gravity 30 takes about sqrt(2 * 6 / 30) = 0.63 s, or 38 frames, so 90 leave
    // plenty for the landing.
    Frames(90);
    EXPECT_EQ(Rings() - before, c.rings ? 1 : 0) << c.height;
    if (c.rings) {
      EXPECT_NEAR(landing->LastDrop(), c.height, 0.3f);
      // Uses the measured drop and not the nominal height, so the tolerance can be tight although
      // the drop itself is accepted within 0.3.
      EXPECT_NEAR(shaker->trauma, std::min(landing->maxShake, landing->LastDrop() * landing->shakePerUnit), 1e-4f);
    } else {
      EXPECT_EQ(shaker->trauma, 0);
    }
    // Takes the unit off the ground, and the extra frame lets the removal happen before the next
    // one is dropped in the same place.
    world.Destroy(&landing->object());
    Frames(1);
  }
}

TEST_F(Landing, TheLandingAfterASmashIsTheSmashsFromAnyHeightAndOnlyWithinItsWindow) {
  ObjectTemplate smashTemplate;
  smashTemplate.root = Json::parse(R"({"name": "SmashRing"})");
  smashTemplate.assetName = "SmashRing";
  auto smashRings = [this] {
    int n = 0;
    for (SceneObject* o : world.roots()) n += o->name == "SmashRing" && !o->IsMarkedForDestroy();
    return n;
  };
  struct Case {
    float height, waitBefore;  // seconds between the smash's use and the drop
    bool smashRing, landingRing;
  };
  // The first height is under minDrop and still rings, as the smash's landing ignores the limit.
  // The second would ring by itself, but the smash's ring replaces that one. In the third, 2.5 s
  // of waiting plus about 0.63 s of falling outlast the window, so the usual landing applies.
  for (Case c : {Case{1, 0, true, false}, Case{6, 0, true, false}, Case{6, 2.5f, false, true}}) {
    shaker->trauma = 0;
    const int rings = Rings(), smashes = smashRings();
    HardLanding* landing = Drop(c.height);
    auto* body = landing->object().GetComponent<Rigidbody2D>();
    body->gravityScale = 0;  // held up until the smash is used
    auto* slam = world.CreateObject("Slam", &landing->object())->AddComponent<Skill>();
    landing->smash = slam;
    landing->smashEffect = AssetRef<ObjectTemplate>(&smashTemplate);
    landing->smashShake = 0.6f;
    // Gives the landing component a frame with its smash assigned before the skill's event is
    // raised.
    Frames(1);
    // Raised directly, so the landing hears of the use without the skill having to run its own
    // conditions.
    slam->OnUse.Raise();
    Frames(static_cast<int>(c.waitBefore * 60));
    body->gravityScale = 1;
    Frames(90);
    EXPECT_EQ(smashRings() - smashes, c.smashRing ? 1 : 0) << c.height << " " << c.waitBefore;
    EXPECT_EQ(Rings() - rings, c.landingRing ? 1 : 0) << c.height << " " << c.waitBefore;
    if (c.smashRing) {
      // Exactly smashShake from both heights: the shake for the drop is not added to it.
      EXPECT_NEAR(shaker->trauma, 0.6f, 1e-4f);
    }
    world.Destroy(&landing->object());
    Frames(1);
  }
}

// ---- the hurt flash ----

TEST_F(VfxTest, AHitFlashesTheArtAndGivesEveryPieceItsOwnColourBack) {
  UnitBase* hero = MakeUnit("Hero", 500);
  SceneObject* art = world.CreateObject("Art", &hero->object());
  auto* a = world.CreateObject("torso", art)->AddComponent<SpriteRenderer>();
  auto* b = world.CreateObject("tail", art)->AddComponent<SpriteRenderer>();
  // A colour and an opacity other than the default, so that restoring plain white would be caught.
  b->color = {0.2f, 0.9f, 0.4f, 0.5f};
  auto* flash = hero->object().AddComponent<HurtFlash>();
  flash->art = art;
  Frames(1);
  Damage d = Packet(30);
  hero->TakeDamage(d);
  // No frame has run since the hit, so the flash starts inside the damage event itself.
  EXPECT_FLOAT_EQ(flash->Level(), 1);
  EXPECT_LT(a->color.g, 0.6f) << "tinted toward red";
  EXPECT_FLOAT_EQ(b->color.a, 0.5f) << "opacity is the piece's own";
  // Few enough frames to leave the pieces tinted when the second hit arrives.
  Frames(5);
  Damage again = Packet(30);
  hero->TakeDamage(again);  // a second hit mid-flash must not take the tint as the own colour
  Frames(30);
  EXPECT_EQ(flash->Level(), 0);
  // Compared exactly: the colour must be put back from a stored copy and not merely faded until it
  // is close.
  EXPECT_EQ(a->color, Color::White());
  EXPECT_EQ(b->color, (Color{0.2f, 0.9f, 0.4f, 0.5f}));
}

}  // namespace
}  // namespace tc::test
