#include "engine/render/text_cache.h"

#include <SDL.h>
#if TC_HAVE_SDL_TTF
#include <SDL_ttf.h>
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/pixel_font.h"

namespace tc {
namespace {

// Lines unused for this many frames are freed; at most this many are kept.
constexpr long kIdleFrames = 120;
constexpr size_t kMaxLines = 512;

bool builtInOnly = false;

#if TC_HAVE_SDL_TTF
struct FontState {
  bool tried = false;
  std::string regular, bold;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
  ~FontState() {
    for (auto& [k, f] : fonts)
      if (f) TTF_CloseFont(f);
    if (tried && !regular.empty()) TTF_Quit();
  }
};

FontState& Fonts() {
  static FontState state;
  if (!state.tried) {
    state.tried = true;
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"};
    std::string found;
    if (const char* env = std::getenv("TC_FONT"); env && std::filesystem::exists(env)) found = env;
    for (const char* c : candidates)
      if (found.empty() && std::filesystem::exists(c)) found = c;
    if (found.empty()) {
      Log::Warning("no DejaVuSans.ttf found (install fonts-dejavu-core); text uses the built-in pixel font");
    } else if (!TTF_WasInit() && TTF_Init() != 0) {
      Log::Warning("SDL_ttf could not start ({}); text uses the built-in pixel font", TTF_GetError());
    } else {
      state.regular = found;
      std::string bold = std::filesystem::path(found).replace_filename("DejaVuSans-Bold.ttf").string();
      state.bold = std::filesystem::exists(bold) ? bold : found;
    }
  }
  return state;
}

TTF_Font* FontFor(int sizePx, bool bold, int outline) {
  if (builtInOnly) return nullptr;
  FontState& s = Fonts();
  if (s.regular.empty()) return nullptr;
  auto key = std::make_tuple(sizePx, bold, outline);
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? s.bold : s.regular).c_str(), sizePx);
  if (!f) Log::WarningOnce("font-open", std::string("cannot open the font: ") + TTF_GetError());
  else if (outline > 0) TTF_SetFontOutline(f, outline);
  s.fonts[key] = f;
  return f;
}
#endif

int ClampSize(int sizePx) { return std::max(1, std::min(sizePx, 512)); }

// Characters of UTF-8 text: every byte but the continuation bytes of a longer character.
size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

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
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontHeight(f))};
    return {static_cast<float>(w), static_cast<float>(h)};
  }
#endif
  (void)bold;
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

TextCache::Line TextCache::Get(std::string_view text, int sizePx, bool bold, int outlinePx) {
  sizePx = ClampSize(sizePx);
  Key key{std::string(text), sizePx, bold, outlinePx};
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.lastUsed = frame_;
    return it->second.line;
  }
  Line line;
  std::unique_ptr<PixelImage> image;
#if TC_HAVE_SDL_TTF
  if (TTF_Font* f = FontFor(sizePx, bold, outlinePx); f && !text.empty()) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::get<0>(key).c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      line.w = s->w;
      line.h = s->h;
      if (renderer_) {
        line.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (line.texture) {
          SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
          SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
        }
      } else if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
        image = std::make_unique<PixelImage>(PixelImage::FromSurface(rgba));
        line.image = image.get();
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(s);
    }
  }
#else
  (void)bold;
  (void)outlinePx;
#endif
  if (lines_.size() >= kMaxLines) EndFrame();
  Entry& e = lines_[std::move(key)];
  e.line = line;
  e.image = std::move(image);
  e.lastUsed = frame_;
  return line;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.lastUsed > kIdleFrames || lines_.size() > kMaxLines) {
      if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tc
