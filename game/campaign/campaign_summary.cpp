// The "campaign" section of a headless run's summary, present while the campaign lives.
#include "engine/core/summary.h"
#include "engine/core/world.h"
#include "game/campaign/campaign_sentinel.h"
#include "game/campaign/mission_sentinel.h"
#include "game/terrain/current_area.h"

namespace tc {
namespace {

// The section is null when no campaign sentinel lives. Outside a stage it is still written, with
// an empty objectives list and completed false.
Json CampaignSection(World&) {
  CampaignSentinel* c = CampaignSentinel::instance.Get();
  if (!c) return nullptr;
  Json objectives = Json::array();
  bool completed = false;
  // Stage 0 is ruled out before the lookup: entry 0 of an area's list is its endless run, so
  // GetCurrentStage could return it as if it were a stage.
  if (StageData* stage = c->currentCampaignStage != 0 ? c->GetCurrentStage() : nullptr) {
    // This is the stage's saved flag, not this run's result, so replaying a finished stage can
    // report true while the objectives below are unmet.
    completed = stage->completed;
    for (const MissionData& o : stage->objectives)
      objectives.push_back({{"kind", Serializer<MissionType>::Save(o.missionType)},
                            {"killType", Serializer<EnemyType>::Save(o.killType)},
                            {"killName", o.killName},
                            {"target", o.Target()},
                            {"progress", o.missionProgress},
                            {"met", o.complete}});
  }
  // Covers the three areas whatever the current one is, keyed by area name.
  Json progress = Json::object();
  for (Area a : {Area::Swamp, Area::Mountain, Area::City}) progress[CurrentArea::Name(a)] = c->GetCampaignProgress(a);
  return Json{
      {"area", CurrentArea::Name(c->currentArea)},
      {"stage", c->currentCampaignStage},
      {"objectives", objectives},
      {"completed", completed},
      {"firstCompletion", c->firstCompletion()},
      {"rewardPaid", c->rewardMoney},
      {"unlocked", c->unlockString},
      {"progress", progress},
  };
}

// The text cuts the target down to a whole number, so a target of 7.5 reads 7 there while the
// target field keeps 7.5.
Json Missions(const std::vector<MissionData>& list) {
  Json out = Json::array();
  for (const MissionData& m : list)
    out.push_back({{"kind", Serializer<MissionType>::Save(m.missionType)},
                   {"text", m.missionDesc1 + " " + std::to_string(static_cast<int>(m.Target())) + " " + m.missionDesc2},
                   {"tier", m.missionTier},
                   {"target", m.Target()},
                   {"progress", m.missionProgress},
                   {"complete", m.complete},
                   {"reward", m.missionReward}});
  return out;
}

// After RunEnded, entry i of both lists is the same mission at the same tier, so what the run
// added is the after progress minus the before progress.
Json MissionSection(World&) {
  MissionSentinel* s = MissionSentinel::instance.Get();
  if (!s) return nullptr;
  return Json{{"before", Missions(s->prevData)}, {"after", Missions(s->lastData)}, {"rewardsPaid", s->lastRewardsPaid}};
}

// The providers register while these constants are initialised; the bools themselves are not read.
[[maybe_unused]] const bool kMissionSection = RunSummary::AddProvider("missions", MissionSection);
[[maybe_unused]] const bool kCampaignSection = RunSummary::AddProvider("campaign", CampaignSection);

}  // namespace
}  // namespace tc
