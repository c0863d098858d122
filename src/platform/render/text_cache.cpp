/*
 * Turns a string and its look into a texture, drawing it the first time and serving the stored one
 * afterwards. A lookup in get() that misses goes to render(), which takes a font of the right size
 * from font() and lays the fill over an outline drawn from the same font. The frame counter ties
 * get() to endFrame(): one stamps an entry with it, the other frees entries whose stamp is too
 * old.
 */
#include "platform/render/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/log.h"
#include "platform/render/draw_record.h"
#include "platform/sdl_libraries.h"

namespace tc {

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

std::string TextCache::fontPath(Log* log) {
  // Warned once per process: every view asks.
  static bool warned = false;
  if (std::filesystem::exists(kFont)) return kFont;
  std::string found = std::filesystem::exists(kFallbackFont) ? kFallbackFont : "";
  if (!warned) {
    warned = true;
    std::string msg = found.empty()
                          ? std::string("no font: texts are not drawn (install fonts-quicksand)")
                          : std::string("Quicksand Bold is missing (install fonts-quicksand); using ") + found;
    std::fprintf(stderr, "tiny-chefs: warning: %s\n", msg.c_str());
    if (log) log->debug(msg);
  }
  return found;
}

TextCache::TextCache(SDL_Renderer* renderer, Log* log) : renderer_(renderer), log_(log) { fontFile_ = fontPath(log); }

// The renderer must still exist here, and the fonts close before SDL_ttf is quit. A non-null font
// implies ttf_ is set.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  for (auto& [size, f] : fonts_)
    if (f) ttf_->TTF_CloseFont(f);
  if (ttf_) ttf_->TTF_Quit();
}

// At least one pixel, else 8% of the size rounded: 48 gives 3.84, so 4.
int TextCache::outlineFor(int pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize * 0.08))); }

TTF_Font* TextCache::font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  if (!ttfOpened_ && !fontFile_.empty()) {
    // Set before the attempt, so a library that fails to load is tried and logged once.
    ttfOpened_ = true;
    std::string why;
    ttf_ = fontLibrary(why);
    if (ttf_)
      ttf_->TTF_Init();  // counted: each cache quits its own
    else if (log_)
      log_->error("texts are not drawn: " + why);
  }
  TTF_Font* f = ttf_ ? ttf_->TTF_OpenFont(fontFile_.c_str(), pixelSize) : nullptr;
  if (!f && ttf_ && log_) log_->error("cannot open the font " + fontFile_ + ": " + TTF_GetError());
  // A null is stored too, so a size that failed is not opened and logged again for each text.
  return fonts_[pixelSize] = f;
}

SDL_Surface* TextCache::render(const std::string& text, const TextLook& look) {
  TTF_Font* f = font(look.pixelSize);
  if (!f) return nullptr;
  int align = look.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
              : look.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                : TTF_WRAPPED_ALIGN_CENTER;
  const FontLibrary& ttf = *ttf_;  // a font came from it
  ttf.TTF_SetFontWrappedAlign(f, align);
  SDL_Color fg{look.color.r, look.color.g, look.color.b, 255};
  // Wrap length 0: lines break at newlines only.
  SDL_Surface* inner = ttf.TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), fg, 0);
  if (!inner || look.outline.a == 0) return inner;
  int px = outlineFor(look.pixelSize);
  ttf.TTF_SetFontOutline(f, px);
  SDL_Surface* outer = ttf.TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), look.outline, 0);
  // The font is shared by all texts of this size; left set, the outline would thicken the next
  // fill.
  ttf.TTF_SetFontOutline(f, 0);
  if (!outer) return inner;
  SDL_SetSurfaceAlphaMod(outer, look.outline.a);
  // The outline's alpha is its own; the fill goes on top of it, centred.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outer->w, outer->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    SDL_FreeSurface(outer);
    return inner;
  }
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, fg.r, fg.g, fg.b, 0));
  SDL_SetSurfaceBlendMode(outer, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(outer, nullptr, out, nullptr);
  // An outer surface 108 wide around an inner one of 100 puts the fill at x = 4.
  SDL_Rect at{(outer->w - inner->w) / 2, (outer->h - inner->h) / 2, inner->w, inner->h};
  SDL_SetSurfaceBlendMode(inner, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(inner, nullptr, out, &at);
  SDL_FreeSurface(inner);
  SDL_FreeSurface(outer);
  return out;
}

// The cache keeps ownership of the texture: ask again each frame, since endFrame() may destroy one
// left unused.
TextTexture TextCache::get(const std::string& text, const TextLook& look) {
  if (text.empty() || look.pixelSize <= 0) return {};
  char tag[64];
  std::snprintf(tag, sizeof tag, "%d/%02x%02x%02x/%02x%02x%02x%02x/%d|", look.pixelSize, look.color.r, look.color.g,
                look.color.b, look.outline.r, look.outline.g, look.outline.b, look.outline.a, look.align);
  // The text comes last, after the bar, so no character in it can be mistaken for part of the
  // look. The fill's alpha is left out because render() draws it at 255.
  std::string key = tag + text;
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }
  // Stored before drawing, so a text that fails keeps a null texture and is not retried while it
  // stays in use.
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  if (SDL_Surface* s = render(text, look)) {
    e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
    ++generation_;
    if (recorder_) recorder_->texture(e.tex.texture, s);
    e.tex.w = s->w;
    e.tex.h = s->h;
    SDL_FreeSurface(s);
    if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
  }
  return e.tex;
}

void TextCache::endFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  std::erase_if(entries_, [&](auto& kv) {
    // Sweeps run every 60 frames, so a text goes 181 to 240 frames after its last use: last used
    // at 10, it stays at 180 (170 old) and goes at 240.
    if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
    if (kv.second.tex.texture) SDL_DestroyTexture(kv.second.tex.texture);
    ++freed_;
    return true;
  });
}

}  // namespace tc
