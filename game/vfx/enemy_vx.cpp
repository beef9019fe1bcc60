/*
 * Plays a random clip when the target is hurt or dies, drawing both kinds from one stream kept by
 * the component. The target is settled first, since the sound player defaults to the one beside
 * it.
 */
#include "game/vfx/enemy_vx.h"

#include "game/units/damage.h"
#include "game/vfx/effect_random.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemyVx);

void PlayOneOf(AudioSource* player, const std::vector<AssetRef<AudioClip>>& clips, uint64_t& stream,
               const Component& owner) {
  if (!player || clips.empty()) return;
  const int pick = EffectDraw(stream, owner, static_cast<int>(clips.size()));
  // An empty slot in the list can be drawn and is then silent.
  if (clips[pick]) player->PlayOneShot(clips[pick]);
}

void EnemyVx::Created() {
  if (!target) target = GetComponent<UnitBase>();
}

void EnemyVx::FirstFrame() {
  UnitBase* unit = target.Get();
  if (!unit) return;
  if (!soundPlayer) soundPlayer = unit->GetComponent<AudioSource>();
  unit->OnTakeDamage.Add(this, [this](Damage&) { PlayOneOf(soundPlayer.Get(), hurtSounds, soundStream_, *this); });
  unit->OnDeath.Add(this, [this] { PlayOneOf(soundPlayer.Get(), deathSounds, soundStream_, *this); });
}

}  // namespace tc
