// The game-over panel's words for every way the shipped run can end: each enemy attack, shot,
// blast, hazard and thrown unit that can bring the hero down names what it comes from, and the run
// scene gives that name words a player reads ("shoved by a riot brute", not "HIT BY PUSH").
#include <set>
#include <string>
#include <vector>

#include "engine/core/serialize.h"
#include "game/grab/action_grab_throw.h"
#include "game/grab/throwable_unit.h"
#include "game/modes/end_cause.h"
#include "game/modifiers/damage_on_hit.h"
#include "game/projectiles/action_aoe_damage.h"
#include "game/projectiles/action_launch_projectile.h"
#include "game/projectiles/bullet.h"
#include "game/skills/action_laser.h"
#include "game/skills/action_melee_attack.h"
#include "tests/game/build/build_fixture.h"

namespace tc::test {
namespace {

using EndCauseWords = HeroBuildTest;

template <class T>
std::vector<T*> All(const SceneObject& root) {
  std::vector<T*> out;
  root.GetComponentsInChildren<T>(out, true);
  return out;
}

/// The run scene's configured cause words, read from its game-over servant.
std::vector<StringNamedData> RunCauseNames() {
  LoadContext ctx("scenes/Endless.json");
  std::optional<Json> scene = Content::ReadJson(Content::PathOf("scenes/Endless.json"), ctx);
  std::vector<StringNamedData> names;
  if (!scene) return names;
  std::vector<const Json*> todo;
  for (const Json& o : (*scene)["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const Json& o = *todo.back();
    todo.pop_back();
    for (const Json& c : o.value("components", Json::array()))
      if (c.value("type", "") == "GameOverServant")
        for (const Json& n : c.value("causeNames", Json::array())) names.push_back({n["name"], n["data"]});
    if (auto kids = o.find("children"); kids != o.end())
      for (const Json& ch : *kids) todo.push_back(&ch);
  }
  return names;
}

TEST_F(EndCauseWords, EveryWayAnEnemyCanEndTheRunHasWordsOnThePanel) {
  const std::vector<StringNamedData> words = RunCauseNames();
  ASSERT_FALSE(words.empty()) << "the run scene's game-over servant lists no cause words";
  std::set<std::string> configured;
  for (const StringNamedData& n : words) configured.insert(n.name);

  // Everything that stands in the run's world: enemies, buildings, terrain and what it holds.
  std::vector<SceneObject*> roots;
  float x = 100;
  for (const char* dir : {"enemies", "buildings", "terrain"})
    for (const std::string& name : Content::ListJson(std::string("templates/") + dir)) {
      const ObjectTemplate* tmpl = Assets::Find<ObjectTemplate>(std::string(dir) + "/" + name);
      ASSERT_NE(tmpl, nullptr) << dir << "/" << name;
      if (SceneObject* o = Instantiate(*tmpl, {x += 200, 50, 0})) roots.push_back(o);
    }
  Frames(1);  // first frames: sides taken from the units, packets told where they come from

  std::set<std::string> causes;  // "template path: name" for the message, name for the check
  std::vector<std::string> nameless;
  auto hurtsHero = [](Affinity side) { return side != Affinity::Player; };
  auto add = [&](const Damage& packet, const Component& by) {
    if (SceneObject* from = packet.DealtBy()) causes.insert(from->name);
    else nameless.push_back(by.object().Path() + ":" + by.Type().name);
  };
  bool enemiesGrab = false;
  for (SceneObject* root : roots) {
    for (auto* c : All<ActionGrabThrow>(*root))
      if (hurtsHero(c->affinity)) {
        enemiesGrab = true;
        add(c->cantGrabDamage, *c);
      }
    for (auto* c : All<ActionMeleeAttack>(*root)) {
      // A throwable unit's own hitbox is swung by whoever holds it, and only the hero swings.
      const ThrowableUnit* held = c->object().GetComponentInParent<ThrowableUnit>();
      if (hurtsHero(c->affinity) && !(held && held->meleeAttack.Get() == c)) add(c->damage, *c);
    }
    for (auto* c : All<ActionLaser>(*root))
      if (hurtsHero(c->affinity)) add(c->damage, *c);
    for (auto* c : All<ActionAoeDamage>(*root))
      if (hurtsHero(c->owner)) add(c->damage, *c);
    for (auto* c : All<DamageOnHit>(*root))
      if (hurtsHero(c->affinity)) add(c->damage, *c);
    for (auto* c : All<Bullet>(*root))
      // A blast standing in the world (a fuel tank): it names itself when it goes off.
      if (hurtsHero(c->affinity)) causes.insert(c->damage.DealtBy() ? c->damage.DealtBy()->name : c->object().name);
    for (auto* c : All<ActionLaunchProjectile>(*root))
      if (hurtsHero(c->projectileAffinity) && c->projectile) causes.insert(c->projectile->root.is_object() ? c->projectile->root.value("name", "") : c->projectile->assetName);
  }
  // Whatever an enemy can grab, it can throw at the hero.
  if (enemiesGrab)
    for (SceneObject* root : roots)
      if (ThrowableUnit* t = root->GetComponent<ThrowableUnit>(); t && root->GetComponent<Bullet>()) causes.insert(root->name);

  EXPECT_TRUE(nameless.empty()) << "attacks whose hits name nothing: " << ::testing::PrintToString(nameless);
  ASSERT_FALSE(causes.empty());
  for (const std::string& cause : causes)
    EXPECT_TRUE(configured.count(cause)) << "no words for \"" << cause << "\"; the panel would show \""
                                         << EndCauseInWords(cause, {}) << "\"";
  // The run's own ends, and a stage won, read as words too.
  for (const char* own : {"fell", "none", "quit", "success"}) EXPECT_FALSE(EndCauseInWords(own, words).empty()) << own;
}

}  // namespace
}  // namespace tc::test
