#pragma once
// A text widget: one or more lines placed in its rectangle.
#include <string>

#include "engine/core/serialize.h"
#include "engine/ui/graphic.h"

namespace tc {

/// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
TC_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

/// Text in the DejaVu font (the built-in pixel font when it is missing), with an optional dark
/// outline. "\n" breaks lines; `wrap` also breaks lines that are wider than the rectangle.
class Text : public Graphic {
  TC_COMPONENT(Text, Graphic)
  std::string text;
  float fontSize = 28;  // pixels
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = false;
  float lineSpacing = 1;
  float outlineWidth = 0;  // pixels
  Color outlineColor{0.08f, 0.07f, 0.1f, 1};
  /// How SetNumber writes a number: "{}" takes its place ("{:.0f}", "SCORE {:.0f}", "{:.1f} s").
  std::string numberFormat = "{:.0f}";

  Text() { raycastTarget = false; }

  template <class D>
  static void Describe(D& d) {
    Graphic::Describe(d);
    d.Field("text", &Text::text);
    d.Field("fontSize", &Text::fontSize);
    d.Field("bold", &Text::bold);
    d.Field("alignment", &Text::alignment);
    d.Field("wrap", &Text::wrap);
    d.Field("lineSpacing", &Text::lineSpacing);
    d.Field("outlineWidth", &Text::outlineWidth);
    d.Field("outlineColor", &Text::outlineColor);
    d.Field("numberFormat", &Text::numberFormat);
    d.Method("SetText", &Text::SetText);
    d.Method("SetNumber", &Text::SetNumber);
  }

  void SetText(std::string s) { text = std::move(s); }
  /// Shows `value` through numberFormat; a bad format is logged once and the plain number shown.
  void SetNumber(float value);
  void DrawGraphic(Painter& painter, const UiNode& node) override;
};

}  // namespace tc
