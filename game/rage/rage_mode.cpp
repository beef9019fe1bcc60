/*
 * Runs a hero's rage as a two-state machine driven by Frame: a full meter calls StartRage, and the
 * first drain the meter cannot pay calls EndRage, as does the hero's death. The two calls must
 * alternate, because StartRage saves the meter gains that EndRage puts back and adds bonuses that
 * EndRage takes away by the same amounts. Both switch on activeKind_, so a bonus added to one
 * kind's case needs its reverse in the other.
 */
#include "game/rage/rage_mode.h"

#include <algorithm>

#include "engine/core/time.h"

namespace tc {

TC_REGISTER_COMPONENT(RageMode);

namespace {

constexpr float kArmourBonus = 2;
constexpr float kRegenBonusSturdy = 1;    // hit points per second, kind 0
constexpr float kRegenBonusFrenzy = 0.5f;  // hit points per second, kind 2
constexpr float kSpeedBonus = 2;           // world units per second, kind 2
constexpr float kMeleeFactor = 2;          // kind 2
constexpr float kLifestealBonus = 15;      // hit points per hit, kind 3

}  // namespace

// Returns false for an unknown kind and leaves both colours unset, so the caller must check the
// result before using them.
bool RageMode::TrailColours(int kind, Color& start, Color& end) {
  switch (kind) {
    case 0: start = {1, 1, 1, 1}; end = {1, 1, 1, 0}; return true;
    case 1: start = {1, 1, 0, 1}; end = {1, 1, 1, 0}; return true;
    case 2: start = {1, 0.6f, 0, 1}; end = {1, 0, 0, 0}; return true;
    case 3: start = {1, 0, 0, 1}; end = {0, 0, 0, 0}; return true;
    default: return false;
  }
}

void RageMode::FirstFrame() {
  RageTally& tally = world().System<RageTally>();
  tally.entered = 0;
  tally.seconds = 0;
  if (UnitBase* unit = user.Get())
    unit->OnDeath.Add(this, [this] {
      // A hero that dies in rage gives everything back at once rather than draining on.
      if (!rageActive) return;
      // Cleared before EndRage, so Frame does not go on draining or end the same rage a second
      // time.
      rageActive = false;
      EndRage();
    });
}

void RageMode::Frame() {
  UnitEnergy* meter = energy.Get();
  if (!meter) return;
  if (!rageActive && meter->amount >= meter->maxAmount) {
    rageActive = true;
    StartRage();
  }
  if (!rageActive) return;
  const float dt = Time::frameTime;
  // Rage pays for its first frame at once, as control falls through from StartRage. The frame that
  // cannot pay ends rage and adds nothing to the seconds.
  if (meter->UseResource(energyUseRate * dt)) {
    secondsInRage += dt;
    world().System<RageTally>().seconds += dt;
  } else {
    rageActive = false;
    EndRage();
  }
}

void RageMode::StartRage() {
  ++timesEntered;
  ++world().System<RageTally>().entered;
  if (AddResourceOnDealDamage* g = dmgGain.Get()) {
    // The gain is saved before it is zeroed, so dealing damage cannot refill the meter during
    // rage. Starting twice without an end would save the zero and lose the real value.
    tempDmgGain = g->resourceAmp;
    g->resourceAmp = 0;
  }
  if (AddResourceOnTakeDamage* g = hitGain.Get()) {
    tempHitGain = g->resourceAmp;
    g->resourceAmp = 0;
  }
  onActivate.Raise();
  SetTrails(true);
  // Fixed here for the whole rage; rageType is not read again until the next start.
  activeKind_ = rageType;
  switch (activeKind_) {
    case 0:
      AddRegen(kRegenBonusSturdy);
      if (UnitBase* u = user.Get()) u->armor += kArmourBonus;
      break;
    case 1:
      AppendToPunches(punchWave.Get());
      break;
    case 2:
      if (Movement* m = speed.Get()) m->maxSpd += kSpeedBonus;
      ScaleMelee(kMeleeFactor);
      AddRegen(kRegenBonusFrenzy);
      break;
    case 3:
      for (const Ref<ModLifesteal>& l : lifesteals)
        if (ModLifesteal* steal = l.Get()) steal->healAmount += kLifestealBonus;
      AppendToPunches(booster.Get());
      break;
    default:
      break;
  }
  Color start, end;
  if (TrailColours(activeKind_, start, end))
    for (const Ref<TrailRenderer>& t : rageTrails)
      if (TrailRenderer* trail = t.Get()) trail->SetColors(start, end);
}

void RageMode::EndRage() {
  if (AddResourceOnDealDamage* g = dmgGain.Get()) g->resourceAmp = tempDmgGain;
  if (AddResourceOnTakeDamage* g = hitGain.Get()) g->resourceAmp = tempHitGain;
  SetTrails(false);
  switch (activeKind_) {
    case 0:
      AddRegen(-kRegenBonusSturdy);
      if (UnitBase* u = user.Get()) u->armor -= kArmourBonus;
      break;
    case 1:
      RemoveFromPunches(punchWave.Get());
      break;
    case 2:
      if (Movement* m = speed.Get()) m->maxSpd -= kSpeedBonus;
      // Undoes the doubling by multiplying by 0.5: a damage of 10 goes to 20 and back to 10.
      // Changes made to the damage by others during rage are kept, since no old value is restored.
      ScaleMelee(1 / kMeleeFactor);
      AddRegen(-kRegenBonusFrenzy);
      break;
    case 3:
      for (const Ref<ModLifesteal>& l : lifesteals)
        if (ModLifesteal* steal = l.Get()) steal->healAmount -= kLifestealBonus;
      RemoveFromPunches(booster.Get());
      break;
    default:
      break;
  }
  // No case matches -1, so no kind's bonuses can be taken away again before the next start.
  activeKind_ = -1;
}

void RageMode::SetTrails(bool on) {
  for (const Ref<TrailRenderer>& t : rageTrails) {
    TrailRenderer* trail = t.Get();
    if (!trail) continue;
    // A trail lit again starts where the hero is, not where the last rage left it.
    if (on) trail->Clear();
    trail->object().SetActive(on);
  }
}

void RageMode::AppendToPunches(SkillAction* action) {
  if (!action) return;
  for (Skill* punch : {punch1.Get(), punch2.Get()})
    if (punch) punch->actions.emplace_back(action);
}

void RageMode::RemoveFromPunches(SkillAction* action) {
  // Without this, a null action would match an empty reference in the list and erase it.
  if (!action) return;
  for (Skill* punch : {punch1.Get(), punch2.Get()}) {
    if (!punch) continue;
    // The copy rage appended is the last one; one the template put there stays.
    auto& list = punch->actions;
    auto it = std::find_if(list.rbegin(), list.rend(), [action](const Ref<SkillAction>& a) { return a.Get() == action; });
    // A reverse iterator's base lies one element past the one it refers to, hence the extra step.
    // In a list A, W, W the search stops at the last W, and exactly that one is erased.
    if (it != list.rend()) list.erase(std::next(it).base());
  }
}

void RageMode::ScaleMelee(float factor) {
  for (ActionMeleeAttack* m : {punchAttack1.Get(), punchAttack2.Get(), uppercut.Get(), slam.Get()})
    if (m) m->damage.damage *= factor;
}

// A negative perSecond takes back an earlier bonus.
void RageMode::AddRegen(float perSecond) {
  if (HealthRegen* regen = regenerator.Get()) regen->regenRate += perSecond;
}

}  // namespace tc
