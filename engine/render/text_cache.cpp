/*
 * Turns text into cached white images and measures it, using a TrueType font when one can be
 * opened. Runs splits a line into pieces and asks Get for each; Get looks in lines_ and draws on a
 * miss, while MeasureLine supplies the offsets. Fonts are shared by the whole process, images
 * belong to one cache. Get stamps what it hands out with frame_, and EndFrame, called after the
 * frame's draws, frees by that stamp.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#if TC_HAVE_SDL_TTF
#include <SDL_ttf.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/pixel_font.h"

namespace tc {
namespace {


// Tested before Fonts() is reached, so while it is on no font is searched for or opened.
bool builtInOnly = false;

#if TC_HAVE_SDL_TTF
struct FontState {
  bool tried = false;
  std::string regular, bold;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
  // Fonts have to be closed before TTF_Quit shuts the library down.
  ~FontState() {
    for (auto& [k, f] : fonts)
      if (f) TTF_CloseFont(f);
    if (tried && !regular.empty()) TTF_Quit();
  }
};

// Searches once, on the first call: `tried` is set before the outcome is known, so a failure is
// neither repeated nor logged again. An empty `regular` afterwards means there is no usable font.
FontState& Fonts() {
  static FontState state;
  if (!state.tried) {
    state.tried = true;
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"};
    std::string found;
    if (const char* env = std::getenv("TC_FONT"); env && std::filesystem::exists(env)) found = env;
    // A path from TC_FONT wins, because a candidate is taken only while `found` is empty.
    for (const char* c : candidates)
      if (found.empty() && std::filesystem::exists(c)) found = c;
    if (found.empty()) {
      Log::Warning("no DejaVuSans.ttf found (install fonts-dejavu-core); text uses the built-in pixel font");
    } else if (!TTF_WasInit() && TTF_Init() != 0) {
      Log::Warning("SDL_ttf could not start ({}); text uses the built-in pixel font", TTF_GetError());
    } else {
      state.regular = found;
      std::string bold = std::filesystem::path(found).replace_filename("DejaVuSans-Bold.ttf").string();
      // Without a bold file beside the regular one, bold text is drawn with the regular face.
      state.bold = std::filesystem::exists(bold) ? bold : found;
    }
  }
  return state;
}

TTF_Font* FontFor(int sizePx, bool bold, int outline) {
  if (builtInOnly) return nullptr;
  FontState& s = Fonts();
  if (s.regular.empty()) return nullptr;
  // The outline is a setting of the open font itself, so each outline width needs a font of its
  // own.
  auto key = std::make_tuple(sizePx, bold, outline);
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? s.bold : s.regular).c_str(), sizePx);
  if (!f) Log::WarningOnce("font-open", std::string("cannot open the font: ") + TTF_GetError());
  else if (outline > 0) TTF_SetFontOutline(f, outline);
  // A null is stored too, so a font that failed to open is not tried again for this key.
  s.fonts[key] = f;
  return f;
}
#endif

int ClampSize(int sizePx) { return std::max(1, std::min(sizePx, 512)); }

// Characters of UTF-8 text: every byte but the continuation bytes of a longer character.
size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx: "é" is C3 A9, where C3 counts and A9 does not,
  // giving 1.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still exist here, since SDL destroys a renderer's textures along with it.
TextCache::~TextCache() {
  for (auto& [k, e] : lines_)
    if (e.line.texture) SDL_DestroyTexture(e.line.texture);
}

void TextCache::UseBuiltInFont(bool on) { builtInOnly = on; }

bool TextCache::HasFont() {
#if TC_HAVE_SDL_TTF
  return !builtInOnly && !Fonts().regular.empty();
#else
  return false;
#endif
}

Vec2 TextCache::MeasureLine(std::string_view text, int sizePx, bool bold) {
  sizePx = ClampSize(sizePx);
#if TC_HAVE_SDL_TTF
  if (TTF_Font* f = FontFor(sizePx, bold, 0)) {
    int w = 0, h = 0;
    std::string s(text);
    // Empty text has no width but keeps the font's height, so an empty line still takes up room.
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontHeight(f))};
    return {static_cast<float>(w), static_cast<float>(h)};
  }
#endif
  (void)bold;
  // The pixel font is scaled so that its line height comes out as exactly sizePx; the width grows
  // by one advance per character, not per byte.
  float cell = static_cast<float>(sizePx) / PixelFont::kLineHeight;
  return {cell * PixelFont::kAdvance * static_cast<float>(CharacterCount(text)), cell * PixelFont::kLineHeight};
}

float TextCache::LineHeight(int sizePx, bool bold) {
  sizePx = ClampSize(sizePx);
#if TC_HAVE_SDL_TTF
  if (TTF_Font* f = FontFor(sizePx, bold, 0)) return static_cast<float>(TTF_FontLineSkip(f));
#endif
  (void)bold;
  return static_cast<float>(sizePx);
}

// Returns the cached run or draws it now. The size is limited before the lookup, so sizes 600 and
// 512 share one entry.
TextCache::Line TextCache::Get(std::string_view text, int sizePx, bool bold, int outlinePx) {
  sizePx = ClampSize(sizePx);
  // Looking up by KeyView spares a hit from building a std::string; only a miss copies the text.
  if (auto it = lines_.find(KeyView{text, sizePx, bold, outlinePx}); it != lines_.end()) {
    it->second.lastUsed = frame_;
    return it->second.line;
  }
  Line line;
  std::unique_ptr<PixelImage> image;
#if TC_HAVE_SDL_TTF
  if (TTF_Font* f = FontFor(sizePx, bold, outlinePx); f && !text.empty()) {
    std::string s(text);
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255})) {
      line.w = surface->w;
      line.h = surface->h;
      if (renderer_) {
        line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (line.texture) {
          SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
        }
      } else if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
        image = std::make_unique<PixelImage>(PixelImage::FromSurface(rgba));
        // The raw pointer stays good when `image` moves into the entry below, because the move
        // changes the owner and not the address.
        line.image = image.get();
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(surface);
    }
  }
#else
  (void)bold;
  (void)outlinePx;
#endif
  // Nothing is freed here, however full the cache: runs handed out earlier in this frame are
  // still waiting to be drawn.
  Entry& e = lines_[Key{std::string(text), sizePx, bold, outlinePx}];
  // Stored even when nothing was drawn (no font, empty text or a failed render), so the same
  // request is not retried until the entry is freed.
  e.line = line;
  e.image = std::move(image);
  e.lastUsed = frame_;
  return line;
}

// "HP 42" becomes the runs "HP ", "4" and "2". The result lives in runs_, which the next call
// clears.
std::span<const TextCache::Run> TextCache::Runs(std::string_view text, int sizePx, bool bold, int outlinePx) {
  runs_.clear();
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t start = 0; start < text.size();) {
    size_t end = start + 1;
    if (!isDigit(text[start]))
      while (end < text.size() && !isDigit(text[end])) ++end;
    // Where the line puts the run's first character, less where the run's own image puts it:
    // the line's width up to and with that character, less the character's own width. This
    // keeps the kerning before the run and ignores ink that hangs past the last advance.
    int x = 0;
    if (start > 0) {
      size_t next = start + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      // For the "2" of "HP 42" this is the width of "HP 42" less the width of "2": with 50 and 10
      // pixels, x is 40. The outline is left out of the measuring, so a line and its outline get
      // the same offsets.
      x = static_cast<int>(MeasureLine(text.substr(0, next), sizePx, bold).x -
                           MeasureLine(text.substr(start, next - start), sizePx, bold).x);
    }
    runs_.push_back({Get(text.substr(start, end - start), sizePx, bold, outlinePx), x});
    start = end;
  }
  return runs_;
}

void TextCache::EndFrame() {
  // Counting up first makes a run used in this frame 1 frame old, so it goes once 121 EndFrame
  // calls have passed since its last use.
  ++frame_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.lastUsed > kIdleFrames) it = Free(it);
    else ++it;
  }
  if (lines_.size() <= kMaxRuns) return;
  // Over the limit: the least recently used go first.
  std::vector<Entries::iterator> byAge;
  byAge.reserve(lines_.size());
  for (auto it = lines_.begin(); it != lines_.end(); ++it) byAge.push_back(it);
  const size_t excess = lines_.size() - kMaxRuns;
  // Moves the `excess` oldest entries to the front without sorting the rest: with 520 held and 512
  // allowed, the first 8 are freed.
  std::nth_element(byAge.begin(), byAge.begin() + static_cast<long>(excess), byAge.end(),
                   [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
  // Erasing from a std::map leaves the iterators to other entries valid, so the rest of byAge can
  // still be used.
  for (size_t i = 0; i < excess; ++i) Free(byAge[i]);
}

// The texture is a raw pointer and must be destroyed before the entry goes; the image is freed by
// the entry itself.
TextCache::Entries::iterator TextCache::Free(Entries::iterator it) {
  if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
  return lines_.erase(it);
}

}  // namespace tc
