/*
 * Reads an SVG file into a string, scans its root tag for size and viewBox, and turns it into a
 * surface through SDL_image. Showing a part and cutting in bands both work by rewriting that root
 * tag, so they need a tag parseRoot accepts; other files are drawn whole in one piece, or refused
 * when a part is asked for. Bands are drawn on a thread each, then copied into one surface, which
 * the caller owns.
 */
#include "platform/render/svg_raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/build_target.h"
#include "platform/sdl_libraries.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace tc {

namespace {

constexpr int kMinBandPixels = 128 * 1024;  // smaller pictures are quicker in one piece
constexpr int kMaxBands = 8;

struct RootTag {
  size_t begin = 0, end = 0;  // the "<svg ...>" start tag
  double width = 0, height = 0;
  double vx = 0, vy = 0, vw = 0, vh = 0;
};

// The number of attribute `name` in the tag (name="12.5"). Plain scanning: this
// runs for every picture a frame first shows, and a regex built per call cost
// a fifth of such a frame.
bool number(const std::string& tag, const char* name, double& out) {
  size_t n = std::strlen(name);
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    // White space must come before the name, so width does not match inside stroke-width.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + n;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    size_t j = i;
    while (j < tag.size() && std::strchr("-0123456789.eE+", tag[j])) ++j;
    if (j == i) continue;
    // Text after the digits is ignored: 12.5px gives 12.5.
    out = std::atof(tag.substr(i, j - i).c_str());
    return true;
  }
  return false;
}

// True for width 200, height 100 and viewBox 0 0 400 200; false for viewBox 0 0 100 100, or when a
// value is missing or a size is not positive. r may be partly filled when this returns false.
bool parseRoot(const std::string& svg, RootTag& r) {
  r.begin = svg.find("<svg");
  if (r.begin == std::string::npos) return false;
  r.end = svg.find('>', r.begin);
  if (r.end == std::string::npos) return false;
  std::string tag = svg.substr(r.begin, r.end - r.begin);
  std::smatch m;
  static const std::regex vb(
      R"(\sviewBox\s*=\s*["']\s*([-0-9.eE+]+)[\s,]+([-0-9.eE+]+)[\s,]+([-0-9.eE+]+)[\s,]+([-0-9.eE+]+))");
  if (!number(tag, "width", r.width) || !number(tag, "height", r.height) || !std::regex_search(tag, m, vb))
    return false;
  r.vx = std::atof(m[1].str().c_str());
  r.vy = std::atof(m[2].str().c_str());
  r.vw = std::atof(m[3].str().c_str());
  r.vh = std::atof(m[4].str().c_str());
  // Bands need one scale for both axes: the viewBox must have the picture's proportions.
  return r.width > 0 && r.height > 0 && r.vw > 0 && r.vh > 0 &&
         std::abs(r.vw / r.vh - r.width / r.height) < 1e-3 * (r.width / r.height);
}

// The same picture with the root tag saying: this viewBox, at this many pixels.
std::string withView(const std::string& svg, const RootTag& r, double vx, double vy, double vw, double vh, double w,
                     double h) {
  static const std::regex sized(R"(\s(width|height|viewBox)\s*=\s*("[^"]*"|'[^']*'))");
  // The 4 skips the "<svg" itself; what remains keeps the other attributes, such as namespaces,
  // which the elements inside may rely on.
  std::string tag = std::regex_replace(svg.substr(r.begin + 4, r.end - r.begin - 4), sized, "");
  char head[240];
  std::snprintf(head, sizeof head, "<svg width=\"%.6f\" height=\"%.6f\" viewBox=\"%.6f %.6f %.6f %.6f\"", w, h, vx, vy,
                vw, vh);
  return svg.substr(0, r.begin) + head + tag + svg.substr(r.end);
}

SDL_Surface* fromMemory(const std::string& svg, int w, int h) {
  const ImageLibrary* image = imageLibraryOrSdlError();
  if (!image) return nullptr;
  // The stream reads svg's own bytes, so the string must outlive it. Loading leaves the stream
  // open, hence the close below.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = image->IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

}  // namespace

int usableCores() {
  if (!kThreads) return 1;
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int svgBandsFor(int width, int height) {
  int cores = usableCores();
  // On 8 cores, 512 x 512 is 262144 pixels and gets 2 bands, while 1920 x 1080 gets 8. Below
  // 131072 pixels this is 0, which the clamp raises to 1.
  int byArea = static_cast<int>(static_cast<long>(width) * height / kMinBandPixels);
  return std::clamp(std::min({cores, byArea, height / 16}), 1, kMaxBands);
}

SDL_Surface* rasteriseSvg(const std::string& path, int width, int height, bool inBands, float partX, float partY) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SDL_SetError("cannot read %s", path.c_str());
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string svg = ss.str();
  RootTag root;
  bool parsed = parseRoot(svg, root);
  if (partX < 1 || partY < 1) {
    if (!parsed) {
      SDL_SetError("%s: only a picture whose viewBox has its proportions can be drawn in part", path.c_str());
      return nullptr;
    }
    // The same picture, narrowed to its centred part: a picture of its own.
    double vw = root.vw * partX, vh = root.vh * partY;
    // With viewBox 0 0 100 50, partX 0.5 and partY 1, the new viewBox is 25 0 50 50. Size and
    // viewBox shrink by the same fractions, so the proportions still hold; root is then parsed
    // again because its numbers and tag positions have changed.
    svg = withView(svg, root, root.vx + (root.vw - vw) / 2, root.vy + (root.vh - vh) / 2, vw, vh, root.width * partX,
                   root.height * partY);
    parsed = parseRoot(svg, root);
  }
  if (!parsed) return fromMemory(svg, width, height);
  // The picture's size in pixels, as IMG_LoadSizedSVG_RW would make it.
  double scale = width > 0 && height > 0 ? std::min(width / root.width, height / root.height)
                 : width > 0             ? width / root.width
                 : height > 0            ? height / root.height
                                         : 1.0;
  int w = std::max(1, static_cast<int>(std::lround(root.width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(root.height * scale)));
  int bands = inBands ? svgBandsFor(w, h) : 1;
  if (bands == 1) return fromMemory(svg, w, h);

  double unitsPerPixel = root.vh / h;
  std::vector<SDL_Surface*> parts(static_cast<size_t>(bands), nullptr);
  std::vector<int> top(static_cast<size_t>(bands) + 1);
  // Neighbouring bands share an edge and the last edge is exactly h, so no row is lost or drawn
  // twice: 1000 rows in 3 bands give 0, 333, 666, 1000.
  for (int i = 0; i <= bands; ++i) top[static_cast<size_t>(i)] = h * i / bands;
  std::vector<std::thread> threads;
  for (int i = 0; i < bands; ++i)
    threads.emplace_back([&, i] {
      int r0 = top[static_cast<size_t>(i)], r1 = top[static_cast<size_t>(i) + 1];
      // With 1080 rows, 4 bands and a viewBox 540 high starting at 0, band 1 covers rows 270 to
      // 540 and gets y 135, height 135.
      std::string band =
          withView(svg, root, root.vx, root.vy + r0 * unitsPerPixel, root.vw, (r1 - r0) * unitsPerPixel, w, r1 - r0);
      // Each thread writes its own slot, so no lock is needed; the 0, 0 lets the size in the
      // band's tag stand.
      parts[static_cast<size_t>(i)] = fromMemory(band, 0, 0);
    });
  for (auto& t : threads) t.join();

  SDL_Surface* out = nullptr;
  bool ok = std::all_of(parts.begin(), parts.end(), [](SDL_Surface* s) { return s != nullptr; });
  if (ok) out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, parts[0]->format->format);
  for (int i = 0; i < bands; ++i) {
    SDL_Surface* p = parts[static_cast<size_t>(i)];
    if (out && p) {
      // Copies the pixels with their alpha; blending onto the empty target would darken
      // half-transparent edges.
      SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
      SDL_Rect at{0, top[static_cast<size_t>(i)], p->w, p->h};
      SDL_BlitSurface(p, nullptr, out, &at);
    }
    if (p) SDL_FreeSurface(p);
  }
  // If a band or the target failed, the whole picture is tried once more in one piece.
  return out ? out : fromMemory(svg, w, h);
}

}  // namespace tc
