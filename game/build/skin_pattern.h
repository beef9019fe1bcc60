#pragma once
// Skin patterns (stripes, spots, scales) painted onto the hero's pieces.
#include <string>
#include <string_view>

namespace tc {

class Sprite;

/// The atlas of pattern motifs (content/art/patterns.json): each sprite is one tile of the motif,
/// its bounds the tile's size.
inline constexpr const char* kPatternAtlas = "patterns";

/// The motif of the pattern named `spriteName` (the catalogue item's sprite name), or null when it
/// draws nothing ("plain", an empty slot) or the atlas lacks it (reported once).
Sprite* PatternMotif(std::string_view spriteName);

/// `piece` with `motif` tiled over its skin: the motif's shapes go right after the piece's largest
/// shape (so the piece's details stay on top), in a darker shade of that shape's colour, and only
/// where they lie inside it, so the pattern never leaves the piece. Made once per piece and motif
/// and kept in the sprite library. `piece` itself when there is no motif, no piece, or the piece
/// carries no skin (eyes, claws, the belly).
Sprite* PatternedSprite(Sprite* piece, Sprite* motif);

/// The library name of a patterned piece ("patterned/<atlas>.<piece>.<motif>").
std::string PatternedSpriteName(const Sprite& piece, const Sprite& motif);

}  // namespace tc
