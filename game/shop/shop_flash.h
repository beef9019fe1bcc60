#pragma once
// The shop's success flash: a white shape drawn only inside the hero's masks rises and falls,
// and the hero is redrawn while it covers him.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace tc {

class MaskUpdater;
class SpriteRenderer;

inline constexpr float kShopFlashStep = 0.09f;  // alpha per step
inline constexpr float kShopFlashWait = 0.03f;  // real seconds per step

/// Start it with the owner's StartRoutine. Shapes the masks, raises the alpha of `flasher` from 0
/// by kShopFlashStep every kShopFlashWait real seconds while below 1, calls `atPeak`, lowers it
/// the same way while above 0, then sets it to 0, switches the masks off and calls `atEnd`.
/// Red, green and blue stay as they were. Either renderer or masks may be missing.
Routine ShopFlash(Ref<SpriteRenderer> flasher, Ref<MaskUpdater> masks, std::function<void()> atPeak,
                  std::function<void()> atEnd = {});

}  // namespace tc
