/*
 * Shows swap sprites on a set of renderers and can bring the earlier ones back. Each entry
 * remembers its own sprite, and ActionRevertSprites reaches the entries through its swapper.
 */
#include "game/skills/action_swap_sprites.h"

namespace tc {

TC_REGISTER_COMPONENT(ActionSwapSprites);
TC_REGISTER_COMPONENT(ActionRevertSprites);

void SpriteRendererSprite::Swap() {
  SpriteRenderer* r = spTarget.Get();
  if (!r) return;
  Sprite* showing = r->GetSprite();
  // Remembering swapSprite itself would lose the sprite to go back to. A renderer showing nothing
  // is remembered as empty.
  if (!(showing && showing == swapSprite.Get())) spOriginal = AssetRef<Sprite>(showing);
  r->SetSprite(swapSprite.Get());
}

void SpriteRendererSprite::Revert() {
  if (SpriteRenderer* r = spTarget.Get()) r->SetSprite(spOriginal.Get());
}

void ActionSwapSprites::Execute() {
  for (auto& s : sprites) s.Swap();
  if (ParticleSystem* p = particle.Get()) p->Play();
  if (AudioSource* player = soundPlayer.Get(); player && soundClip) player->PlayOneShot(soundClip);
  if (waitTime > 0) Schedule("Complete", waitTime);
  else Complete();
}

void ActionSwapSprites::Revert() {
  for (auto& s : sprites) s.Revert();
}

void ActionRevertSprites::Complete() {
  if (ParticleSystem* p = particle.Get()) p->Play();
  if (ActionSwapSprites* s = swapper.Get()) s->Revert();
  OnComplete.Raise();
}

}  // namespace tc
