/*
 * Runs the flash as a coroutine, looking up its targets again after waits because they may
 * disappear meanwhile.
 */
#include "game/shop/shop_flash.h"

#include "engine/render/sprite_renderer.h"
#include "game/shop/mask_updater.h"

namespace tc {

Routine ShopFlash(Ref<SpriteRenderer> flasher, Ref<MaskUpdater> masks, std::function<void()> atPeak,
                  std::function<void()> atEnd) {
  SpriteRenderer* flash = flasher.Get();
  Color c = flash ? flash->color : Color{1, 1, 1, 0};
  c.a = 0;
  if (MaskUpdater* m = masks.Get()) m->Setup();
  // Twelve steps of 0.09 bring alpha to about 1.08, in roughly 0.36 real seconds.
  while (c.a < 1) {
    c.a += kShopFlashStep;
    if (SpriteRenderer* f = flasher.Get()) f->color = c;
    co_await RealSeconds(kShopFlashWait);
  }
  if (atPeak) atPeak();
  while (c.a > 0) {
    c.a -= kShopFlashStep;
    if (SpriteRenderer* f = flasher.Get()) f->color = c;
    co_await RealSeconds(kShopFlashWait);
  }
  // Repeated subtraction may end slightly below 0, so the exact value is set.
  c.a = 0;
  if (SpriteRenderer* f = flasher.Get()) f->color = c;
  if (MaskUpdater* m = masks.Get()) m->Deactivate();
  if (atEnd) atEnd();
}

}  // namespace tc
