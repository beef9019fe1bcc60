#pragma once
// The kinds of run and the per-name kill record of a run.
#include <string>

#include "engine/core/serialize.h"
#include "game/units/enemy_type.h"

namespace tc {

/// Which kind of run is being played.
enum class GameType { Campaign = 0, Endless = 1 };
TC_ENUM(GameType, Campaign, Endless)

/// Reports of one enemy name during a run; `type` is the type of the first report.
struct EnemyKillData {
  TC_RECORD(EnemyKillData)
  EnemyType type = EnemyType::Any;
  std::string enemyName;
  int killCount = 0;

  template <class D>
  static void Describe(D& d) {
    d.Field("type", &EnemyKillData::type);
    d.Field("enemyName", &EnemyKillData::enemyName);
    d.Field("killCount", &EnemyKillData::killCount);
  }
};

}  // namespace tc
