#pragma once
// A built-in 5 x 7 pixel font, used for text when no TrueType font can be found.
#include <cstdint>

namespace tc {

/// Glyph bitmaps of the fallback font: capitals, digits and punctuation (lower case drawn as capitals).
struct PixelFont {
  static constexpr int kGlyphWidth = 5;
  static constexpr int kGlyphHeight = 7;
  static constexpr int kAdvance = 6;      // glyph cells per character, with the gap
  static constexpr int kLineHeight = 9;   // glyph cells per line, with the gap
  /// Seven rows of five bits (bit 4 is the leftmost column) for `c`.
  static const uint8_t* Glyph(char c);
};

}  // namespace tc
