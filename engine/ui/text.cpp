/*
 * Draws a label aligned inside its rectangle, and can format a number into its text. DrawGraphic
 * builds the style at the final glyph size and passes that same style to Wrap, so line breaks are
 * measured with the font size that is drawn.
 */
#include "engine/ui/text.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/painter.h"
#include "engine/ui/rect_transform.h"

namespace tc {

TC_REGISTER_COMPONENT(Text);

namespace {

// Greedy word wrap: words move to a new line when the line would be wider than `width`.
std::string Wrap(Painter& painter, const std::string& text, const TextStyle& style, float width) {
  std::string out, line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    std::string candidate = line.empty() ? word : line + " " + word;
    // A word wider than the limit still goes on an empty line, so it overflows there instead of
    // leaving a blank line before it.
    if (!line.empty() && painter.MeasureText(candidate, style).x > width) {
      out += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (char ch : text) {
    // Runs of spaces shrink to one, since an empty word is not flushed; line breaks in the text
    // are kept, blank lines included.
    if (ch == ' ') {
      flushWord();
    } else if (ch == '\n') {
      flushWord();
      out += line + "\n";
      line.clear();
    } else {
      word += ch;
    }
  }
  flushWord();
  return out + line;
}

}  // namespace

void Text::SetNumber(float value) {
  try {
    // The format is parsed at run time, so a bad one throws; the number is then shown in the
    // default format.
    text = fmt::format(fmt::runtime(numberFormat), value);
  } catch (const fmt::format_error& e) {
    Log::ErrorOnce("text-format:" + object().Path(),
                   object().Path() + ": Text numberFormat '" + numberFormat + "' is not a number format: " + e.what());
    text = fmt::format("{}", value);
  }
}

void Text::DrawGraphic(Painter& painter, const UiNode& node) {
  if (text.empty()) return;
  const Color c = DrawColor(node.alpha);
  if (c.a <= 0) return;
  // The glyphs stay upright; the widget's scale (a pulsing label) still sizes them.
  const float scale = std::sqrt(std::fabs(painter.transform().Determinant()));
  TextStyle style;
  // The scale is the square root of the area change: stretching by 2 and 2 or by 4 and 1 both give
  // 2.
  style.size = fontSize * scale;
  style.bold = bold;
  style.color = c;
  style.outlineWidth = outlineWidth * scale;
  style.outlineColor = ClampColor(outlineColor);
  // The outline fades with the text: 0.5 under a text alpha of 0.5 becomes 0.25.
  style.outlineColor.a *= c.a;
  style.lineSpacing = lineSpacing;
  const int a = static_cast<int>(alignment);
  // Alignments count row by row, three to a row: 5 gives column 2 and row 1, so right and middle.
  const int col = a % 3, row = a / 3;
  style.align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
  style.valign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
  // With y up, the top row sits at max.y.
  const Vec2 anchor{col == 0 ? node.min.x : col == 1 ? (node.min.x + node.max.x) * 0.5f : node.max.x,
                    row == 0 ? node.max.y : row == 1 ? (node.min.y + node.max.y) * 0.5f : node.min.y};
  // The node's width is unscaled while the glyphs are measured scaled, so the limit is scaled to
  // match.
  if (wrap) painter.DrawText(Wrap(painter, text, style, (node.max.x - node.min.x) * scale), anchor, style);
  else painter.DrawText(text, anchor, style);
}

}  // namespace tc
