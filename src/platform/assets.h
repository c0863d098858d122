#pragma once
// The game's data under the assets dir: scenes, templates, sprites, animation
// clips, sounds and configuration. Everything is read on first use and cached;
// a missing or broken file is a DataError that names the file.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

struct SDL_Surface;

namespace tc {

struct Sprite {
  std::string name;  // "ui/hand"
  std::string path;  // full file path
  Vec2 size;         // natural size in canvas units (SVG width/height, PNG pixels)
  bool svg = false;
  // A picture made at run time (a downloaded tile): its pixels in RGBA32, drawn
  // instead of a file. path is then "memory:" + name, unique, and names no file.
  std::shared_ptr<SDL_Surface> surface;
  // The centred part of an SVG that a window shows of a backdrop larger than
  // it (Assets::visiblePart): fractions of its width and height. Such a sprite
  // draws from `source`; its path is the source's with the part appended, so
  // it is a picture of its own to every cache.
  Vec2 part{1, 1};
  std::string source;
  const std::string& file() const { return source.empty() ? path : source; }
};

struct AudioClip {
  std::string name;  // "voice/yay"
  std::string path;
};

struct AnimationClip;

class Assets {
 public:
  explicit Assets(std::string dir);
  ~Assets();
  const std::string& dir() const { return dir_; }

  const nlohmann::ordered_json& sceneData(const std::string& name);
  std::string scenePath(const std::string& name) const;
  std::vector<std::string> sceneList();  // assets/scenes/list.json
  const nlohmann::ordered_json& prefab(const std::string& name);
  const nlohmann::ordered_json& config(const std::string& name);  // assets/config/<name>.json

  const Sprite* sprite(const std::string& name);
  // Registers pixels made at run time as a sprite of their pixel size. It lives
  // as long as the assets; a name already in use gets a number appended.
  const Sprite* addRuntimeSprite(const std::string& name, std::shared_ptr<SDL_Surface> surface);
  // A PNG file outside the game's data (a photo of the album, in the data
  // dir) as a sprite of its pixel size, decoded when first drawn. Made once
  // per path; null when the file has no PNG header.
  const Sprite* pictureFile(const std::string& path);
  // The centred part (fractions of width and height, each in (0, 1]) of an SVG
  // sprite, as a sprite of its own: made once, lives as long as the assets.
  const Sprite* visiblePart(const Sprite& whole, Vec2 part);
  const AnimationClip* clip(const std::string& name);
  const AudioClip* audio(const std::string& name);

  // Sorting layers in drawing order (assets/config/sorting_layers.json).
  int sortingLayerIndex(const std::string& layer);
  const std::vector<std::string>& sortingLayers();

  // Reads and parses a JSON file; DataError naming the file and what is wrong
  // (it cannot be read, it is not JSON, a number in it is too large to hold).
  struct JsonRules {
    bool uniqueKeys = false;  // a key given twice in one object is an error (else the last one counts)
  };
  static nlohmann::ordered_json readJson(const std::string& path, const JsonRules& rules);
  static nlohmann::ordered_json readJson(const std::string& path) { return readJson(path, JsonRules{}); }

 private:
  std::string dir_;
  std::map<std::string, nlohmann::ordered_json> scenes_, prefabs_, configs_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  std::map<std::string, std::unique_ptr<Sprite>> runtimeSprites_;
  std::map<std::string, std::unique_ptr<Sprite>> pictureFiles_;
  std::map<std::tuple<const Sprite*, long, long>, std::unique_ptr<Sprite>> parts_;  // parts in millionths
  std::map<std::string, std::unique_ptr<AnimationClip>> clips_;
  std::map<std::string, std::unique_ptr<AudioClip>> audio_;
  std::vector<std::string> layers_;
  std::vector<std::string> resolving_;  // scenes being read, to catch "sameAs" cycles
  bool layersLoaded_ = false;
};

// Reads the natural size of an SVG (width/height of the root element) or a PNG.
bool readImageSize(const std::string& path, Vec2& size);

}  // namespace tc
