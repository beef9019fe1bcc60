#pragma once
// A picture widget: a sprite (or plain colour) that can be sliced or partly filled.
#include "engine/core/assets.h"
#include "engine/core/serialize.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace tc {

/// How an image covers its rectangle.
enum class ImageType { Simple, Sliced, Filled };
TC_ENUM(ImageType, Simple, Sliced, Filled)
/// Which way a Filled image fills.
enum class FillMethod { Horizontal, Vertical, Radial360 };
TC_ENUM(FillMethod, Horizontal, Vertical, Radial360)

/// A sprite stretched over the rectangle (none: a plain rectangle of the colour). Sliced keeps
/// the sprite's corners at a fixed size (panels); Filled shows only `fillAmount` of it (bars,
/// cooldown covers).
class Image : public Graphic {
  TC_COMPONENT(Image, Graphic)
  AssetRef<Sprite> sprite;
  /// Named imageType because a component's "type" in data is its class.
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;  // 0..1; values outside are limited
  bool fillClockwise = true;
  bool preserveAspect = false;
  float sliceBorder = 0.25f;  // Sliced: fraction of the sprite per side kept as a corner
  float borderSize = 16;      // Sliced: pixels a corner takes on screen

  template <class D>
  static void Describe(D& d) {
    Graphic::Describe(d);
    d.Field("sprite", &Image::sprite);
    d.Field("imageType", &Image::imageType);
    d.Field("fillMethod", &Image::fillMethod);
    d.Field("fillOrigin", &Image::fillOrigin);
    d.Field("fillAmount", &Image::fillAmount);
    d.Field("fillClockwise", &Image::fillClockwise);
    d.Field("preserveAspect", &Image::preserveAspect);
    d.Field("sliceBorder", &Image::sliceBorder);
    d.Field("borderSize", &Image::borderSize);
    d.Method("SetFillAmount", &Image::SetFillAmount);
    d.Method("SetSpriteName", &Image::SetSpriteName);
  }

  /// Stores the fill limited to 0..1.
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  /// The fill in force: the field limited to 0..1 (data may hold anything).
  float FillAmount() const { return Clamp01(fillAmount); }
  void SetSprite(Sprite* s) { sprite = AssetRef<Sprite>(s); }
  void SetSpriteName(std::string name);

  void DrawGraphic(Painter& painter, const UiNode& node) override;
};

}  // namespace tc
