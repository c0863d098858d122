/*
 * Finds the game's data files by name under one directory, loads them on first use and keeps them
 * for later calls. The lookups for scenes, prefabs, configs, sprites, clips and sounds look in a
 * map first, then build a path from the name, read or check the file and store the result. Scene,
 * prefab, config and clip files go through readJson, which turns read and parse errors into
 * DataError with the path. Sprites are recorded here as a path and a size, not as decoded
 * pictures.
 */
#include "platform/assets.h"

#include <cmath>
#include <cstdio>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/animation.h"
#include "platform/durable_file.h"
#include "platform/registry.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

// Whether a data file is there. A path the file system cannot even look up (a
// name longer than it allows, say) is a clear error naming it.
bool fileExists(const std::string& path) {
  std::error_code ec;
  bool there = fs::exists(path, ec);
  // A file that is simply missing sets no error and gives false, which leaves the caller to word
  // its own message.
  if (ec) throw DataError(path + ": " + ec.message());
  return there;
}

}  // namespace

Assets::Assets(std::string dir) : dir_(std::move(dir)) {}
Assets::~Assets() = default;

// Reads a JSON file in which comments are allowed. With uniqueKeys set, a parser callback watches
// for a key repeated within one object, which the parser itself would accept.
nlohmann::ordered_json Assets::readJson(const std::string& path, const JsonRules& rules) {
  FileText f = readFileText(path);
  if (f.status != FileText::Read) throw DataError(path + ": cannot be read (" + f.why + ")");
  // Each object's keys so far, when a key may appear only once.
  std::vector<std::set<std::string>> keys;
  std::string twice;
  nlohmann::ordered_json::parser_callback_t once = nullptr;
  if (rules.uniqueKeys)
    once = [&](int, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
      using Event = nlohmann::ordered_json::parse_event_t;
      // One set of keys per open object, innermost last, so the same key in a nested object is no
      // repeat: {"a": {"b": 1}, "b": 2} passes, while {"a": 1, "a": 2} is refused.
      if (event == Event::object_start) keys.emplace_back();
      if (event == Event::object_end) keys.pop_back();
      if (event == Event::key && !keys.back().insert(parsed.get<std::string>()).second && twice.empty())
        twice = parsed.get<std::string>();
      // True keeps the value. The repeat is only noted here and thrown after parsing, so broken
      // JSON is reported first.
      return true;
    };
  nlohmann::ordered_json j;
  try {
    j = nlohmann::ordered_json::parse(f.text, once, true, /*ignore_comments=*/true);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    throw DataError(path + ": not valid JSON: " + e.what());
  } catch (const nlohmann::ordered_json::exception& e) {
    // A number too large for a double (1e400) and the like.
    throw DataError(path + ": cannot be read: " + e.what());
  }
  if (!twice.empty()) throw DataError(path + ": \"" + twice + "\" is given twice (each key may be given once)");
  return j;
}

std::string Assets::scenePath(const std::string& name) const { return dir_ + "/scenes/" + name + ".json"; }

// Gives a scene's data, following "sameAs" to another scene by calling itself. The result is
// stored under each name on the way, so an alias holds its own copy.
const nlohmann::ordered_json& Assets::sceneData(const std::string& name) {
  auto it = scenes_.find(name);
  if (it != scenes_.end()) return it->second;
  std::string path = scenePath(name);
  if (!fileExists(path)) throw DataError(path + ": no scene named \"" + name + "\"");
  nlohmann::ordered_json data = readJson(path);
  // A scene may be another scene under a second name: { "sameAs": "Selection" }.
  if (data.is_object() && data.contains("sameAs")) {
    if (!data["sameAs"].is_string() || data.size() != 1)
      throw DataError(path + ": \"sameAs\" must be the only key and name a scene");
    std::string other = data["sameAs"].get<std::string>();
    // resolving_ holds the names whose alias is being followed. If A is the same as B and B the
    // same as A, loading A pushes A, and B then finds A in the list and throws.
    if (other == name || std::find(resolving_.begin(), resolving_.end(), other) != resolving_.end())
      throw DataError(path + ": \"sameAs\" goes round in a circle back to \"" + other + "\"");
    resolving_.push_back(name);
    try {
      const nlohmann::ordered_json& target = sceneData(other);
      resolving_.pop_back();
      return scenes_[name] = target;
    } catch (...) {
      // The name must come off on failure too, or a later request for it could be taken for a
      // circle.
      resolving_.pop_back();
      throw;
    }
  }
  return scenes_[name] = std::move(data);
}

// Read from the file on each call, unlike the lookups that keep their result.
std::vector<std::string> Assets::sceneList() {
  std::string path = dir_ + "/scenes/list.json";
  nlohmann::ordered_json j = readJson(path);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw DataError(path + ": expected { \"scenes\": [ names in order ] }");
  std::vector<std::string> out;
  for (auto& s : j["scenes"]) {
    if (!s.is_string()) throw DataError(path + ": scenes: " + s.dump() + " is not a scene name");
    out.push_back(s.get<std::string>());
  }
  return out;
}

const nlohmann::ordered_json& Assets::prefab(const std::string& name) {
  auto it = prefabs_.find(name);
  if (it != prefabs_.end()) return it->second;
  std::string path = dir_ + "/prefabs/" + name + ".json";
  if (!fileExists(path)) throw DataError(path + ": no template named \"" + name + "\"");
  // The right side is evaluated before the map entry is made, so a failed read leaves no empty
  // entry for the next call to find.
  return prefabs_[name] = readJson(path);
}

const nlohmann::ordered_json& Assets::config(const std::string& name) {
  auto it = configs_.find(name);
  if (it != configs_.end()) return it->second;
  // No check for the file beforehand: a missing config is reported by readJson as one that cannot
  // be read.
  return configs_[name] = readJson(dir_ + "/config/" + name + ".json");
}

// Gets the size from the start of the file without decoding the picture. Returns false if the file
// cannot be opened, a PNG is too short, or an SVG has no width and height on its root tag.
bool readImageSize(const std::string& path, Vec2& size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (path.size() > 4 && path.substr(path.size() - 4) == ".png") {
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), 24)) return false;
    // A PNG starts with an 8-byte signature, then the length and type of the header chunk, 4 bytes
    // each. That puts the width at byte 16 and the height at 20, high byte first: 0, 0, 2, 0 is
    // 512.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    size = {static_cast<float>(be(16)), static_cast<float>(be(20))};
    return true;
  }
  std::string head(4096, '\0');
  in.read(head.data(), head.size());
  head.resize(static_cast<size_t>(in.gcount()));
  size_t svg = head.find("<svg");
  if (svg == std::string::npos) return false;
  size_t end = head.find('>', svg);
  // Only the opening tag is searched, so the width of a shape inside the drawing is not taken for
  // the picture's.
  std::string tag = head.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
  std::smatch mw, mh;
  // The space required in front keeps "stroke-width" from matching. Only the leading number is
  // taken, so "120px" gives 120.
  static const std::regex rw(R"(\swidth\s*=\s*["']([0-9.]+))"), rh(R"(\sheight\s*=\s*["']([0-9.]+))");
  if (!std::regex_search(tag, mw, rw) || !std::regex_search(tag, mh, rh)) return false;
  size = {std::stof(mw[1].str()), std::stof(mh[1].str())};
  return true;
}

// An SVG is preferred when both kinds exist. The map owns each Sprite through a pointer, so the
// address handed out stays the same as the map grows.
const Sprite* Assets::sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.get();
  auto s = std::make_unique<Sprite>();
  s->name = name;
  std::string base = dir_ + "/art/" + name;
  if (fileExists(base + ".svg")) {
    s->path = base + ".svg";
    s->svg = true;
  } else if (fileExists(base + ".png")) {
    s->path = base + ".png";
  } else {
    throw DataError("no sprite \"" + name + "\" (looked for " + base + ".svg and .png)");
  }
  if (!readImageSize(s->path, s->size)) throw DataError(s->path + ": cannot read the image size");
  return (sprites_[name] = std::move(s)).get();
}

const Sprite* Assets::addRuntimeSprite(const std::string& name, std::shared_ptr<SDL_Surface> surface) {
  if (!surface) return nullptr;
  std::string unique = name;
  // A name already taken gets a number, starting at 2: "photo", then "photo#2", then "photo#3".
  // The caller must use the returned sprite's name, not the one it asked for.
  for (int n = 2; runtimeSprites_.count(unique); ++n) unique = name + "#" + std::to_string(n);
  auto s = std::make_unique<Sprite>();
  s->name = unique;
  s->path = "memory:" + unique;
  s->size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  s->surface = std::move(surface);
  return (runtimeSprites_[unique] = std::move(s)).get();
}

// Loads a PNG by its full path. Anything unsuitable gives null instead of an error and is not
// remembered, so the same path can succeed later. A success is kept and the file is not looked at
// again.
const Sprite* Assets::pictureFile(const std::string& path) {
  auto it = pictureFiles_.find(path);
  if (it != pictureFiles_.end()) return it->second.get();
  auto s = std::make_unique<Sprite>();
  s->name = path;
  s->path = path;
  if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0 || !readImageSize(path, s->size) ||
      s->size.x <= 0 || s->size.y <= 0)
    return nullptr;
  return (pictureFiles_[path] = std::move(s)).get();
}

// Describes a part of a picture as a sprite of its own, with part as the share of the width and
// height shown. For an 800x600 picture and (0.75, 1) the size is 600x600 and the name ends in
// "#visible=0.75x1". The key holds the address of whole, so whole must stay where it is.
const Sprite* Assets::visiblePart(const Sprite& whole, Vec2 part) {
  // Asked for every frame a backdrop is drawn: found without making its name.
  // In millionths, so the arithmetic of two callers working out one part
  // (the prefetch from the scene's data, the renderer) finds one picture.
  auto key = std::make_tuple(&whole, std::lround(part.x * 1e6f), std::lround(part.y * 1e6f));
  auto it = parts_.find(key);
  if (it != parts_.end()) return it->second.get();
  Vec2 shown{std::get<1>(key) / 1e6f, std::get<2>(key) / 1e6f};
  char tag[48];
  std::snprintf(tag, sizeof tag, "#visible=%.6gx%.6g", shown.x, shown.y);
  auto s = std::make_unique<Sprite>();
  s->name = whole.name + tag;
  s->path = whole.file() + tag;
  // The path carries the tag to tell the parts apart; source keeps the file name without it.
  s->source = whole.file();
  s->size = {whole.size.x * shown.x, whole.size.y * shown.y};
  s->svg = whole.svg;
  s->part = shown;
  return (parts_[key] = std::move(s)).get();
}

const AnimationClip* Assets::clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second.get();
  std::string path = dir_ + "/anim/" + name + ".json";
  if (!fileExists(path)) throw DataError("no animation clip \"" + name + "\" (looked for " + path + ")");
  std::unique_ptr<AnimationClip> c;
  try {
    c = std::make_unique<AnimationClip>(parseClip(readJson(path), name, path));
  } catch (const nlohmann::ordered_json::exception& e) {
    throw DataError(path + ": " + e.what());
  }
  return (clips_[name] = std::move(c)).get();
}

// Only finds the file, with .ogg tried before .wav; no sound is read here.
const AudioClip* Assets::audio(const std::string& name) {
  auto it = audio_.find(name);
  if (it != audio_.end()) return it->second.get();
  auto a = std::make_unique<AudioClip>();
  a->name = name;
  std::string base = dir_ + "/audio/" + name;
  if (fileExists(base + ".ogg"))
    a->path = base + ".ogg";
  else if (fileExists(base + ".wav"))
    a->path = base + ".wav";
  else
    throw DataError("no sound \"" + name + "\" (looked for " + base + ".ogg and .wav)");
  return (audio_[name] = std::move(a)).get();
}

// The names run from bottom to top, and a layer's place in the list is its sorting index. Without
// a config file the three built-in names are used.
const std::vector<std::string>& Assets::sortingLayers() {
  if (!layersLoaded_) {
    layersLoaded_ = true;
    std::string path = dir_ + "/config/sorting_layers.json";
    if (fileExists(path)) {
      auto j = readJson(path);
      if (!j.is_array()) throw DataError(path + ": expected an array of layer names, bottom first");
      for (auto& l : j) {
        if (!l.is_string()) throw DataError(path + ": " + l.dump() + " is not a layer name");
        layers_.push_back(l.get<std::string>());
      }
    } else {
      layers_ = {"Default", "UI", "dragObjects"};
    }
  }
  return layers_;
}

// An unknown layer sorts as "Default", or as the bottom layer if the list has no such name. With
// the built-in list "dragObjects" gives 2 and a misspelt name gives 0.
int Assets::sortingLayerIndex(const std::string& layer) {
  const auto& ls = sortingLayers();
  for (size_t i = 0; i < ls.size(); ++i)
    if (ls[i] == layer) return static_cast<int>(i);
  for (size_t i = 0; i < ls.size(); ++i)
    if (ls[i] == "Default") return static_cast<int>(i);
  return 0;
}

}  // namespace tc
