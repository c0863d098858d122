#pragma once
// Text textures for one SDL renderer, drawn with the game's font (Quicksand
// Bold, else DejaVu Sans Bold) and cached per text, pixel size, colour and
// outline. Textures unused for a while are freed. SDL_ttf is opened for the
// first text (sdl_libraries.h).
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <unordered_map>

namespace tc {

class Log;
class DrawRecorder;
struct FontLibrary;

struct TextLook {
  int pixelSize = 48;
  SDL_Color color{255, 255, 255, 255};  // alpha is applied when drawing
  SDL_Color outline{0, 0, 0, 0};        // alpha 0: none
  int align = 1;                        // TextAlign: lines of a several-line text
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, Log* log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null texture when there is no font or nothing to draw.
  TextTexture get(const std::string& text, const TextLook& look);
  void endFrame();
  // Every texture made from now on is written down there too.
  void record(DrawRecorder* recorder) { recorder_ = recorder; }
  // Counts the textures made: a new one may take a freed one's address.
  unsigned generation() const { return generation_; }
  unsigned freed() const { return freed_; }  // textures freed, as TextureCache::freed
  // Outline thickness in pixels for a pixel size.
  static int outlineFor(int pixelSize);
  // The font file used, "" when none was found.
  static std::string fontPath(Log* log);

 private:
  static constexpr unsigned kKeepFrames = 180;
  struct Entry {
    TextTexture tex;
    unsigned lastUsed = 0;
  };
  TTF_Font* font(int pixelSize);
  SDL_Surface* render(const std::string& text, const TextLook& look);

  SDL_Renderer* renderer_;
  Log* log_;
  DrawRecorder* recorder_ = nullptr;
  std::string fontFile_;
  const FontLibrary* ttf_ = nullptr;  // set, and SDL_ttf started, by the first font asked for
  bool ttfOpened_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  unsigned frame_ = 0;
  unsigned generation_ = 0;
  unsigned freed_ = 0;
};

}  // namespace tc
