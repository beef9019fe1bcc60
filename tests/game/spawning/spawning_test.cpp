// Enemy spawning: the bag refilled by game time and drawn without replacement, the spawn
// timer and its ramp, and game time standing still.
#include <map>

#include "game/spawning/enemy_pooling_servant.h"
#include "game/spawning/enemy_spawner_servant.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "tests/game/modifiers/modifier_fixture.h"

namespace tc::test {
namespace {

class Spawning : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    master = MakeMaster();
    SceneObject* o = world.CreateObject("Pool");
    pool = o->AddComponent<EnemyPoolingServant>();
    enemies = world.CreateObject("Enemies");
    pool->enemyTransform = enemies;
  }
  EnemyData Kind(const std::string& name, float unlock, float lock, int amount) {
    EnemyData e;
    e.obj = Template("{\"name\": \"" + name + "\"}");
    e.unlockTime = unlock;
    e.lockTime = lock;
    e.amount = amount;
    return e;
  }
  std::map<std::string, int> BagCounts() const {
    std::map<std::string, int> counts;
    for (auto& t : pool->bag()) ++counts[t->root["name"].get<std::string>()];
    return counts;
  }
  std::map<std::string, int> SpawnedCounts() const {
    std::map<std::string, int> counts;
    for (SceneObject* o : enemies->children()) ++counts[o->name];
    return counts;
  }

  GameMaster* master = nullptr;
  EnemyPoolingServant* pool = nullptr;
  SceneObject* enemies = nullptr;
};

TEST_F(Spawning, TheFirstBagIsFilledAtGameTimeZeroSoKindsUnlockingAtZeroWait) {
  pool->enemies = {Kind("Guard", 0, 0, 2), Kind("Early", -1, 0, 3), Kind("Late", 20, 0, 1)};
  Frames(1);
  EXPECT_EQ(BagCounts(), (std::map<std::string, int>{{"Early", 3}}));
  master->gameTime = 0.5f;
  pool->Refill();
  EXPECT_EQ(BagCounts(), (std::map<std::string, int>{{"Early", 6}, {"Guard", 2}}));
}

TEST_F(Spawning, RefillsFollowUnlockAndLockTimesButCopiesInTheBagStayDrawable) {
  pool->enemies = {Kind("Guard", -1, 30, 2), Kind("Mech", 25, 0, 1)};
  Frames(1);
  EXPECT_EQ(BagCounts(), (std::map<std::string, int>{{"Guard", 2}}));
  master->gameTime = 29;
  pool->Refill();
  EXPECT_EQ(BagCounts(), (std::map<std::string, int>{{"Guard", 4}, {"Mech", 1}}));
  master->gameTime = 30;  // locked at 30 and later, never again
  pool->Refill();
  EXPECT_EQ(BagCounts(), (std::map<std::string, int>{{"Guard", 4}, {"Mech", 2}}));
  for (int i = 0; i < 6; ++i) ASSERT_NE(pool->SpawnEnemy({i * 2.0f, 1}), nullptr);
  EXPECT_EQ(SpawnedCounts(), (std::map<std::string, int>{{"Guard", 4}, {"Mech", 2}}));
  // The bag is empty: the next spawn refills it by the current time, without the guard.
  master->gameTime = 100;
  SceneObject* next = pool->SpawnEnemy({0, 0});
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->name, "Mech");
}

TEST_F(Spawning, BetweenRefillsEachKindComesExactlyItsAmountInRandomOrder) {
  pool->enemies = {Kind("A", -1, 0, 3), Kind("B", -1, 0, 2), Kind("C", -1, 0, 1)};
  Frames(1);
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    SceneObject* o = pool->SpawnEnemy({5, 2});
    ASSERT_NE(o, nullptr);
    order.push_back(o->name);
    EXPECT_EQ(o->parent(), enemies);
    EXPECT_FLOAT_EQ(o->position().x, 5);
    EXPECT_FLOAT_EQ(o->position().y, 2);
    EXPECT_FLOAT_EQ(o->rotation(), 0);
  }
  EXPECT_EQ(SpawnedCounts(), (std::map<std::string, int>{{"A", 3}, {"B", 2}, {"C", 1}}));
  EXPECT_TRUE(pool->bag().empty());
  // Over many bags the order varies: not always the list order.
  bool varied = false;
  for (int round = 0; round < 10 && !varied; ++round) {
    std::vector<std::string> again;
    for (int i = 0; i < 6; ++i) again.push_back(pool->SpawnEnemy({0, 0})->name);
    varied = again != order;
  }
  EXPECT_TRUE(varied);
}

TEST_F(Spawning, ABagThatStaysEmptySpawnsNothing) {
  pool->enemies = {Kind("Late", 1000, 0, 1)};
  Frames(1);
  EXPECT_EQ(pool->SpawnEnemy({0, 0}), nullptr);
  EXPECT_TRUE(enemies->children().empty());
}

class Spawner : public Spawning {
 protected:
  void SetUp() override {
    Spawning::SetUp();
    pool->enemies = {Kind("Guard", -1, 0, 5)};
    SceneObject* o = world.CreateObject("Spawner");
    spawner = o->AddComponent<EnemySpawnerServant>();
    spawner->spawnPool = pool;
    for (float x : {10.0f, 20.0f, 30.0f}) {
      SceneObject* point = world.CreateObject("Point", o);
      point->SetPosition({x, 1, 0});
      spawner->spawnLocations.emplace_back(point);
    }
  }
  EnemySpawnerServant* spawner = nullptr;
};

TEST_F(Spawner, SpawnsAtRandomPointsOnceTheIntervalIsExceeded) {
  spawner->spawnRate = 1;
  RunSeconds(0.99f);
  EXPECT_EQ(spawner->spawnCount(), 0);
  RunSeconds(10.1f);
  // One spawn per interval just over a second (a frame past it).
  EXPECT_GE(spawner->spawnCount(), 9);
  EXPECT_LE(spawner->spawnCount(), 10);
  std::map<float, int> byPoint;
  for (SceneObject* o : enemies->children()) ++byPoint[o->position().x];
  EXPECT_GE(byPoint.size(), 2u);
  for (auto& [x, n] : byPoint) EXPECT_TRUE(x == 10 || x == 20 || x == 30) << x;
}

TEST_F(Spawner, TheRampTakesItsStepsAndStopsBelowTheMinimum) {
  spawner->spawnRate = 2;
  spawner->minSpawnRate = 1;
  spawner->rampingSpawn = true;
  spawner->rampUpAmount = 0.4f;
  spawner->rampUpInterval = 10;
  RunSeconds(9.9f);
  EXPECT_FLOAT_EQ(spawner->spawnRate, 2);
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(spawner->spawnRate, 1.6f);
  RunSeconds(10);
  EXPECT_FLOAT_EQ(spawner->spawnRate, 1.2f);
  RunSeconds(10);
  EXPECT_NEAR(spawner->spawnRate, 0.8f, 1e-5);
  RunSeconds(30);
  EXPECT_NEAR(spawner->spawnRate, 0.8f, 1e-5);  // below the minimum the counter stops
  // The spawns follow: intervals shrink as the rate ramps.
  const auto& times = spawner->spawnTimes();
  ASSERT_GE(times.size(), 10u);
  EXPECT_NEAR(times[1] - times[0], 2, 0.05);
  EXPECT_NEAR(times.back() - times[times.size() - 2], 0.8, 0.05);
}

TEST_F(Spawner, NothingSpawnsOrRampsWhileTimeStandsStill) {
  spawner->spawnRate = 0.5f;
  spawner->rampingSpawn = true;
  spawner->rampUpAmount = 0.1f;
  spawner->rampUpInterval = 1;
  spawner->minSpawnRate = 0.1f;
  Time::timeScale = 0;
  RunSeconds(5);
  EXPECT_EQ(spawner->spawnCount(), 0);
  EXPECT_FLOAT_EQ(spawner->spawnRate, 0.5f);
  Time::timeScale = 1;
  RunSeconds(1.1f);
  EXPECT_GE(spawner->spawnCount(), 1);
}

TEST_F(Spawner, AnEmptyBagStillRestartsTheTimer) {
  pool->enemies = {Kind("Late", 1000, 0, 1)};
  spawner->spawnRate = 1;
  RunSeconds(1.05f);
  EXPECT_EQ(spawner->spawnCount(), 0);
  EXPECT_LT(spawner->spawnTime, 0.1f);
}

TEST_F(Spawner, MissingPointsOrPoolAreReportedOnce) {
  spawner->spawnLocations.clear();
  spawner->spawnRate = 0.1f;
  RunSeconds(1);
  int reports = 0;
  for (const LogLine& l : log.lines()) reports += l.text.find("has no spawn locations") != std::string::npos;
  EXPECT_EQ(reports, 1);
}


// A spawner set up as a run's: a camera, ground with a pit, spawn points at the view's right edge.
class PlacedSpawner : public Spawner {
 protected:
  void SetUp() override {
    Spawner::SetUp();
    pool->enemies = {Kind("Guard", -1, 0, 50)};
    // A guard as the content builds one: a body on the Enemy layer with its feet at its origin.
    pool->enemies[0].obj = Template(R"({"name": "Guard", "layer": "Enemy", "components": [
        {"type": "UnitBase", "hp": 10, "maxHp": 10},
        {"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true},
        {"type": "BoxCollider2D", "size": [0.6, 1.4], "offset": [0, 0.7]}]})");
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->SetPosition({0, 3, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 7.5f;  // the view runs from about -13.3 to 13.3
    Ground(-40, 15, 0);
    Ground(19, 60, 2);  // past a 4-unit pit, two units higher
    spawner->spawnRate = 0.5f;
    spawner->viewMargin = 1;
    spawner->placeOnGround = true;
    spawner->clearance = 0.8f;
    spawner->spawnLocations.resize(1);
    spawner->spawnLocations[0]->SetPosition({12, 6, 0});  // in view, over the ground's end
  }
  void Ground(float x0, float x1, float top) {
    auto* g = world.CreateObject("Ground");
    g->layer = ProjectSettings::Current().LayerIndex("Ground");
    g->SetPosition({(x0 + x1) / 2, top - 2, 0});
    AddBody(*g, {x1 - x0, 4})->bodyType = RigidbodyType2D::Static;
  }
  std::vector<SceneObject*> Spawned() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : enemies->children())
      if (!o->IsMarkedForDestroy()) out.push_back(o);
    return out;
  }
  Camera* camera = nullptr;
};

TEST_F(PlacedSpawner, SpawnsPastTheViewStandingOnTheGroundAndNeverInsideOneAnother) {
  RunSeconds(6);
  // Three fit on the ground in reach past the view; later spawns find no room and wait.
  const auto spawned = Spawned();
  ASSERT_EQ(spawned.size(), 3u);
  for (size_t i = 0; i < spawned.size(); ++i) {
    const Vec3 at = spawned[i]->position();
    SCOPED_TRACE(spawned[i]->name + " at x " + std::to_string(at.x));
    EXPECT_GT(at.x, 13.3f + 1) << "created out of the player's view";
    EXPECT_GE(at.x, 19 + spawner->clearance) << "not over the pit, nor half over its edge";
    EXPECT_NEAR(at.y, 2, 0.1) << "standing on the ground under it, not dropped from the sky";
    for (size_t j = 0; j < i; ++j)
      EXPECT_GE(std::fabs(at.x - spawned[j]->position().x), 2 * spawner->clearance - 0.01f)
          << "clear of " << spawned[j]->name << " at " << spawned[j]->position().x;
  }
}

TEST_F(PlacedSpawner, ACrowdAtItsLimitGetsNoOneNewAndUnitsLeftFarBehindAreRemoved) {
  spawner->maxAlive = 3;
  spawner->forgetBehind = 10;
  RunSeconds(20);
  EXPECT_EQ(spawner->aliveCount(), 3);
  EXPECT_EQ(spawner->peakAlive(), 3) << "never past the limit";
  EXPECT_EQ(Spawned().size(), 3u);
  // One dies and its body goes: its place is free for the next spawn.
  Spawned()[0]->GetComponent<UnitBase>()->Remove();
  RunSeconds(2);
  EXPECT_EQ(spawner->spawnCount(), 4);
  EXPECT_EQ(spawner->aliveCount(), 3);
  // The camera moves on far ahead: the crowd left behind is cleared and spawning resumes there.
  camera->object().SetPosition({200, 3, -10});
  Ground(200, 260, 0);
  RunSeconds(2);
  for (SceneObject* o : Spawned()) EXPECT_GT(o->position().x, 200) << o->name << " was left behind";
  EXPECT_GE(spawner->aliveCount(), 1);
}

TEST_F(PlacedSpawner, WithNoGroundAheadNothingIsSpawnedUntilThereIs) {
  for (SceneObject* o : world.roots())
    if (o->name == "Ground" && o->position().y > -1) world.Destroy(o);  // the far ground goes
  RunSeconds(3);
  EXPECT_EQ(spawner->spawnCount(), 0) << "nothing dropped into the pit";
  Ground(19, 60, 2);
  RunSeconds(1);
  EXPECT_GE(spawner->spawnCount(), 1);
}

TEST_F(PlacedSpawner, WithNoGroundAheadTheFallbackComesInFromBehindTheView) {
  for (SceneObject* o : world.roots())
    if (o->name == "Ground" && o->position().y > -1) world.Destroy(o);  // a pit past the view
  spawner->fallBackBehind = true;
  RunSeconds(3);
  const auto spawned = Spawned();
  ASSERT_GE(spawned.size(), 2u) << "a hero before the pit is still reached";
  for (size_t i = 0; i < spawned.size(); ++i) {
    const Vec3 at = spawned[i]->position();
    SCOPED_TRACE(spawned[i]->name + " at x " + std::to_string(at.x));
    EXPECT_LT(at.x, -13.3f - 1) << "created out of the player's view, behind it";
    EXPECT_NEAR(at.y, 0, 0.1) << "standing on the hero's ground";
    for (size_t j = 0; j < i; ++j)
      EXPECT_GE(std::fabs(at.x - spawned[j]->position().x), 2 * spawner->clearance - 0.01f)
          << "clear of " << spawned[j]->name << " at " << spawned[j]->position().x;
  }
  // Ground ahead again: spawns go ahead first.
  Ground(19, 60, 2);
  const int before = spawner->spawnCount();
  RunSeconds(1);
  ASSERT_GT(spawner->spawnCount(), before);
  EXPECT_GT(Spawned().back()->position().x, 13.3f + 1);
}

}  // namespace
}  // namespace tc::test
