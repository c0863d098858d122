/*
 * Records the drawing of a frame as a list of commands, which can be replayed on an SDL renderer
 * or compared with the list of an earlier frame. drawQuad and drawSweep turn transformed
 * rectangles into commands: a texture copy where SDL can draw it as one, triangles otherwise.
 * Triangle commands hold ranges into vertex and index arrays shared by the whole list, so clear
 * empties all three together. submit leaves out what a covering picture hides, while changeFrom
 * and damageFrom pair up the commands of two lists to tell how far things moved and which
 * rectangle differs.
 */
#include "platform/render/quad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/draw_record.h"

namespace tc {

SDL_Color toSdlColor(const Color& c) {
  // Clamped before scaling, as 1.2 would otherwise give 306, too much for a byte. 0.5 gives 127.5,
  // rounded to 128.
  auto b = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Vec2 pixelSizeOf(const Affine& m, const LocalRect& r) {
  // Measures the transformed edges rather than a bounding box, so turning or mirroring the
  // rectangle does not change its size.
  return {m.applyVector({r.x1 - r.x0, 0}).length(), m.applyVector({0, r.y1 - r.y0}).length()};
}

std::optional<Vec2> backdropPart(const Affine& m, const LocalRect& r, int width, int height) {
  // Two opposite corners describe the drawn box only when the transform neither turns nor skews,
  // and the code below relies on that.
  if (std::abs(m.b) > 1e-6f || std::abs(m.c) > 1e-6f || width <= 0 || height <= 0) return std::nullopt;
  Vec2 p0 = m.apply({r.x0, r.y0}), p1 = m.apply({r.x1, r.y1});
  float w = std::abs(p1.x - p0.x), h = std::abs(p1.y - p0.y);
  Vec2 centre{(p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f};
  // Centred to half a pixel: a backdrop at rest, not one sliding past.
  if (std::abs(centre.x - width * 0.5f) > 0.5f || std::abs(centre.y - height * 0.5f) > 0.5f) return std::nullopt;
  // The picture must reach across the frame both ways, which also keeps both parts at 1 or less.
  if (w < width || h < height) return std::nullopt;
  Vec2 part{width / w, height / h};
  // Gives nothing when more than nine tenths of the picture's area shows. In an 800 x 600 frame a
  // 1000 x 600 picture gives {0.8, 1} and passes; at 820 x 600 the share is 0.976 and it does not.
  if (part.x * part.y > 0.9f) return std::nullopt;
  return part;
}

LocalRect middleOf(const LocalRect& r, Vec2 part) {
  float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
  // Shrinks about the centre: x from 0 to 10 with part 0.8 has centre 5 and half width 4, so it
  // becomes 1 to 9.
  float hw = (r.x1 - r.x0) * 0.5f * part.x, hh = (r.y1 - r.y0) * 0.5f * part.y;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// Starts a new frame. The size kept here is what covers and damageFrom measure against, so it has
// to match the target that submit draws on.
void DrawList::clear(SDL_Color background, int width, int height) {
  background_ = background;
  width_ = width;
  height_ = height;
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawList::copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color color,
                    bool opaque) {
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  // Filtering a picture shown at its own size changes nothing but costs every
  // pixel. Within a sixty-fourth of a pixel (what the arithmetic of placing it
  // leaves) it is put on the whole pixels.
  auto near = [](float a, float b) { return std::abs(a - b) < 1.0f / 64; };
  // Size, position and angle must all pass; if one fails, the picture keeps its exact dst and is
  // filtered.
  bool oneToOne = angle == 0 && near(dst.w, static_cast<float>(tw)) && near(dst.h, static_cast<float>(th)) &&
                  near(dst.x, std::round(dst.x)) && near(dst.y, std::round(dst.y));
  SDL_FRect at =
      oneToOne ? SDL_FRect{std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)} : dst;
  // A picture counts as opaque only at full alpha. A faded one lets earlier commands show through,
  // so it must be blended and must not hide them.
  commands_.push_back({tex, false, at, angle, flip, color, opaque && color.a == 255, oneToOne, 0, 0, 0, 0});
}

// Errs towards no: a turned picture or a geometry command never counts, even if it fills the
// frame. A wrong no costs some drawing, while a wrong yes would lose part of the picture.
bool DrawList::covers(const Command& c) const {
  return c.opaque && !c.geometry && c.angle == 0 && c.dst.x <= 0 && c.dst.y <= 0 && c.dst.x + c.dst.w >= width_ &&
         c.dst.y + c.dst.h >= height_;
}

void DrawList::geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  // Pushed before the points are appended, so the current array sizes are this command's starting
  // positions. Its indices stay relative to its own first vertex: after one quad, the next has
  // firstVertex 4 and firstIndex 6 but still uses indices 0 to 3.
  commands_.push_back({tex,
                       true,
                       {},
                       0,
                       SDL_FLIP_NONE,
                       {},
                       false,
                       false,
                       vertices_.size(),
                       static_cast<size_t>(nv),
                       indices_.size(),
                       static_cast<size_t>(ni)});
  vertices_.insert(vertices_.end(), v, v + nv);
  indices_.insert(indices_.end(), idx, idx + ni);
}

// The clip only bounds the background fill. This method does not set it on the renderer, so the
// commands are limited only by a clip the renderer already has.
void DrawList::submit(SDL_Renderer* r, DrawRecorder* recorder, const SDL_Rect* clip) const {
  // What a full-screen opaque picture covers is not drawn: on a software
  // rasteriser every pixel drawn costs, and backgrounds fill the screen.
  size_t first = commands_.size();
  while (first > 0 && !covers(commands_[first - 1])) --first;
  // Here first is one past the topmost covering command, so stepping back starts with that command
  // and no clear is needed. With five commands and the cover at index 2, the search stops at 3 and
  // commands 2, 3 and 4 are drawn. Zero means nothing covers the frame.
  if (first > 0) {
    --first;
  } else {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, background_.r, background_.g, background_.b, 255);
    // A clear ignores the clip: within it, a fill is the clear.
    if (clip)
      SDL_RenderFillRect(r, clip);
    else
      SDL_RenderClear(r);
    if (recorder) recorder->clear(background_);
  }
  // Applies to geometry without a texture, which SDL blends by the renderer's own mode.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (size_t i = first; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (c.geometry) {
      if (c.tex) {
        SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeLinear);
      }
      SDL_RenderGeometry(r, c.tex, vertices_.data() + c.firstVertex, static_cast<int>(c.vertices),
                         indices_.data() + c.firstIndex, static_cast<int>(c.indices));
      if (recorder)
        recorder->geometry(c.tex, vertices_.data() + c.firstVertex, static_cast<int>(c.vertices),
                           indices_.data() + c.firstIndex, static_cast<int>(c.indices));
      continue;
    }
    // Tint, alpha, blend and scale mode are stored on the texture and outlast the call. One
    // texture may appear in several commands, so each copy sets them all again.
    SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.tex, c.color.a);
    SDL_SetTextureBlendMode(c.tex, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.tex, c.oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopyExF(r, c.tex, nullptr, &c.dst, c.angle, nullptr, c.flip);
    if (recorder) recorder->copy(c.tex, c.dst, c.angle, c.flip, c.color, !c.opaque, c.oneToOne);
  }
}

bool DrawList::bounds(SDL_FRect& out) const {
  // The box starts inside out, so the first point sets all four sides. If no point is added, x1
  // stays below x0 and the method returns false without touching out.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  auto add = [&](float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  for (const Command& c : commands_) {
    if (c.geometry) {
      for (size_t i = 0; i < c.vertices; ++i) {
        const SDL_Vertex& v = vertices_[c.firstVertex + i];
        add(v.position.x, v.position.y);
      }
      continue;
    }
    // Turned about its centre, as SDL_RenderCopyEx turns it.
    float cx = c.dst.x + c.dst.w * 0.5f, cy = c.dst.y + c.dst.h * 0.5f;
    float a = degToRad(static_cast<float>(c.angle)), cs = std::cos(a), sn = std::sin(a);
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        float dx = sx * c.dst.w, dy = sy * c.dst.h;
        add(cx + dx * cs - dy * sn, cy + dx * sn + dy * cs);
      }
  }
  if (x1 < x0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

namespace {
bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && sameColor(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}
}  // namespace

bool DrawList::Command::operator==(const Command& o) const {
  return tex == o.tex && geometry == o.geometry && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
         dst.h == o.dst.h && angle == o.angle && flip == o.flip && sameColor(color, o.color) && opaque == o.opaque &&
         oneToOne == o.oneToOne && firstVertex == o.firstVertex && vertices == o.vertices &&
         firstIndex == o.firstIndex && indices == o.indices;
}

// Ranges inside the commands are compared too, so equal lists have the same layout and the arrays
// can be compared whole. Passing both ends of each vertex array makes lists of different length
// unequal.
bool DrawList::operator==(const DrawList& o) const {
  return sameColor(background_, o.background_) && commands_ == o.commands_ && indices_ == o.indices_ &&
         std::equal(vertices_.begin(), vertices_.end(), o.vertices_.begin(), o.vertices_.end(), sameVertex);
}

// Tells whether two commands draw the same thing, perhaps elsewhere: position, size, angle, colour
// and vertex values may differ. Opacity may not, so an opaque picture that starts to fade stops
// matching. The index counts are compared before the index ranges, which keeps the read of the
// other list in bounds.
bool DrawList::samePicture(const Command& a, const DrawList& other, const Command& b) const {
  return a.tex == b.tex && a.geometry == b.geometry && a.flip == b.flip && a.opaque == b.opaque &&
         a.oneToOne == b.oneToOne && a.vertices == b.vertices && a.indices == b.indices &&
         std::equal(indices_.begin() + static_cast<long>(a.firstIndex),
                    indices_.begin() + static_cast<long>(a.firstIndex + a.indices),
                    other.indices_.begin() + static_cast<long>(b.firstIndex));
}

namespace {
float colourStep(SDL_Color a, SDL_Color b) {
  // The channels are widened to int before subtracting, so differences do not wrap. Four levels in
  // the most changed channel weigh as much as one pixel of movement: 255 to 247 gives 2.
  int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
  return d / 4.0f;
}
}  // namespace

// Expects a pair that samePicture accepted, since it reads as many vertices from b as a has. The
// result is the largest single change in pixels, not a sum.
float DrawList::distance(const Command& a, const DrawList& other, const Command& b) const {
  if (a.geometry) {
    float d = 0;
    for (size_t i = 0; i < a.vertices; ++i) {
      const SDL_Vertex& u = vertices_[a.firstVertex + i];
      const SDL_Vertex& v = other.vertices_[b.firstVertex + i];
      d = std::max({d, std::abs(u.position.x - v.position.x), std::abs(u.position.y - v.position.y),
                    colourStep(u.color, v.color)});
      // A texture's part that slides shows as the picture moving.
      if (u.tex_coord.x != v.tex_coord.x || u.tex_coord.y != v.tex_coord.y) d = std::max(d, 1.0f);
    }
    return d;
  }
  // The far corner of a turning picture moves by its half diagonal times the angle.
  float turn = static_cast<float>(std::abs(a.angle - b.angle) * 3.14159265 / 180) * 0.5f *
               std::max({a.dst.w, a.dst.h, b.dst.w, b.dst.h});
  // Opposite edges are compared as well as the origin, so a picture that grows in place counts as
  // moving. Turning counts as the angle in radians times half the longest side: 100 x 40 turned by
  // 2 degrees gives 0.0349 * 50 = 1.75.
  return std::max({std::abs(a.dst.x - b.dst.x), std::abs(a.dst.y - b.dst.y),
                   std::abs(a.dst.x + a.dst.w - b.dst.x - b.dst.w), std::abs(a.dst.y + a.dst.h - b.dst.y - b.dst.h),
                   turn, colourStep(a.color, b.color)});
}

// Matches commands from the front, then from the back, leaving one unmatched stretch in the middle
// of each list. For A B C D against A X D it returns {1, 1}, with B C and X left over.
std::pair<size_t, size_t> DrawList::paired(const DrawList& earlier) const {
  const auto& mine = commands_;
  const auto& theirs = earlier.commands_;
  size_t front = 0, n = std::min(mine.size(), theirs.size());
  while (front < n && samePicture(mine[front], earlier, theirs[front])) ++front;
  size_t back = 0;
  // The back may only use what the front left of the shorter list, so no command is paired twice.
  // Identical lists give back = 0.
  while (back < n - front && samePicture(mine[mine.size() - 1 - back], earlier, theirs[theirs.size() - 1 - back]))
    ++back;
  return {front, back};
}

FrameChange DrawList::changeFrom(const DrawList& earlier) const {
  FrameChange change;
  // A new size or background affects the whole frame, so the commands are not compared and moved
  // keeps its initial value.
  if (width_ != earlier.width_ || height_ != earlier.height_ || !sameColor(background_, earlier.background_)) {
    change.restructured = true;
    return change;
  }
  auto [front, back] = paired(earlier);
  const auto& mine = commands_;
  const auto& theirs = earlier.commands_;
  for (size_t i = 0; i < front; ++i) change.moved = std::max(change.moved, distance(mine[i], earlier, theirs[i]));
  // Counted from the end, because the two lists may differ in length and the same index would then
  // name different commands.
  for (size_t i = 1; i <= back; ++i)
    change.moved = std::max(change.moved, distance(mine[mine.size() - i], earlier, theirs[theirs.size() - i]));
  // True when either list has commands left over from the pairing, such as a picture added,
  // removed or moved in the drawing order.
  change.restructured = front + back != mine.size() || front + back != theirs.size();
  return change;
}

SDL_FRect DrawList::bounds(const Command& c) const {
  if (c.geometry) {
    // An empty command has no first vertex to start from. Its zero-sized box is ignored by
    // damageFrom.
    if (c.vertices == 0) return {0, 0, 0, 0};
    float x0 = vertices_[c.firstVertex].position.x, x1 = x0, y0 = vertices_[c.firstVertex].position.y, y1 = y0;
    for (size_t i = 1; i < c.vertices; ++i) {
      const SDL_FPoint& p = vertices_[c.firstVertex + i].position;
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  if (c.angle == 0) return c.dst;
  // Turned about its centre: the box of its corners.
  double a = c.angle * 3.14159265358979 / 180;
  float hw = c.dst.w * 0.5f, hh = c.dst.h * 0.5f;
  // Each half side adds its share along the axis, taken without sign so that every angle works. A
  // 20 x 10 picture at 90 degrees has ex = 5 and ey = 10, so its box is 10 x 20 about the same
  // centre.
  float ex = static_cast<float>(std::abs(hw * std::cos(a)) + std::abs(hh * std::sin(a)));
  float ey = static_cast<float>(std::abs(hw * std::sin(a)) + std::abs(hh * std::cos(a)));
  float cx = c.dst.x + hw, cy = c.dst.y + hh;
  return {cx - ex, cy - ey, 2 * ex, 2 * ey};
}

// Gives one rectangle holding every difference between the two frames, cut to the frame, or an
// empty one when nothing visible changed.
SDL_Rect DrawList::damageFrom(const DrawList& earlier) const {
  SDL_Rect whole{0, 0, width_, height_};
  if (width_ != earlier.width_ || height_ != earlier.height_ || !sameColor(background_, earlier.background_))
    return whole;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  auto add = [&](const SDL_FRect& b) {
    // An empty box must not count, as its corner, often 0, 0, would stretch the result to that
    // point.
    if (b.w <= 0 || b.h <= 0) return;
    x0 = std::min(x0, b.x);
    y0 = std::min(y0, b.y);
    x1 = std::max(x1, b.x + b.w);
    y1 = std::max(y1, b.y + b.h);
  };
  // Checks only what samePicture leaves open, so it is meant for commands that paired has already
  // matched.
  auto same = [&](const Command& a, const Command& b) {
    if (a.geometry)
      return std::equal(vertices_.begin() + static_cast<long>(a.firstVertex),
                        vertices_.begin() + static_cast<long>(a.firstVertex + a.vertices),
                        earlier.vertices_.begin() + static_cast<long>(b.firstVertex), sameVertex);
    return a.dst.x == b.dst.x && a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h &&
           a.angle == b.angle && sameColor(a.color, b.color);
  };
  auto [front, back] = paired(earlier);
  const auto& mine = commands_;
  const auto& theirs = earlier.commands_;
  auto pair = [&](size_t i, size_t j) {
    if (same(mine[i], theirs[j])) return;
    // Both places are needed: the new one to show the picture, the old one to uncover what was
    // behind it.
    add(bounds(mine[i]));
    add(earlier.bounds(theirs[j]));
  };
  for (size_t i = 0; i < front; ++i) pair(i, i);
  for (size_t i = 1; i <= back; ++i) pair(mine.size() - i, theirs.size() - i);
  // Leftover commands have no partner, so each adds its full box. Writing i + back < size avoids
  // an unsigned subtraction.
  for (size_t i = front; i + back < mine.size(); ++i) add(bounds(mine[i]));
  for (size_t i = front; i + back < theirs.size(); ++i) add(earlier.bounds(theirs[i]));
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  // A pixel more on each side: filtering reaches past a picture's edge.
  int l = std::max(0, static_cast<int>(std::floor(x0)) - 1), t = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  // Rounded outwards before the extra pixel: x from 10.4 to 20.2 gives l = 10 - 1 = 9 and r = 21 +
  // 1 = 22, a width of 13.
  int r = std::min(width_, static_cast<int>(std::ceil(x1)) + 1), b = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
  // A change lying wholly outside the frame ends here, with its sides crossed by the clamping.
  if (r <= l || b <= t) return {0, 0, 0, 0};
  return {l, t, r - l, b - t};
}

namespace {

SDL_Vertex vertex(const Affine& m, Vec2 local, float u, float v, SDL_Color c) {
  Vec2 p = m.apply(local);
  return {{p.x, p.y}, c, {u, v}};
}

// Rotation, mirroring and axis scaling only: what SDL_RenderCopyEx can draw.
bool copyEx(DrawList& r, SDL_Texture* tex, const Affine& m, const LocalRect& rect, SDL_Color color, bool opaque) {
  Vec2 right = m.applyVector({rect.x1 - rect.x0, 0});  // texture x axis, in pixels
  // Local y points up while texture rows run down, hence y0 - y1.
  Vec2 down = m.applyVector({0, rect.y0 - rect.y1});   // texture y axis, in pixels
  float w = right.length(), h = down.length();
  // Returning true means handled: a picture this thin is dropped, and drawQuad does not go on to
  // draw it as geometry.
  if (w < 1e-3f || h < 1e-3f) return true;
  float dot = right.x * down.x + right.y * down.y;
  // Scaled by both lengths, the limit is on the cosine between the axes, so it is equally strict
  // for small and large pictures.
  if (std::abs(dot) > 1e-3f * w * h) return false;  // skewed
  // Pixels are y down, so an unmirrored picture has a positive determinant.
  bool mirrored = right.x * down.y - right.y * down.x < 0;
  // SDL flips before it turns, so a mirrored picture's angle is measured from its reversed x axis.
  // A picture mirrored top to bottom thus becomes a horizontal flip plus half a turn, which looks
  // the same.
  Vec2 axis = mirrored ? right * -1.0f : right;
  double angle = radToDeg(std::atan2(axis.y, axis.x));
  Vec2 c = m.apply({(rect.x0 + rect.x1) * 0.5f, (rect.y0 + rect.y1) * 0.5f});
  SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  if (std::abs(angle) < 0.01) {
    // Upright pictures land on whole pixels: a texture of the drawn size then maps 1:1, sharp.
    float x0 = std::round(dst.x), y0 = std::round(dst.y);
    // Both edges are rounded, not the width, so pictures sharing an edge stay joined. With x =
    // 10.4 and w = 20.3 the edges go to 10 and 31, a width of 21.
    dst = {x0, y0, std::round(dst.x + w) - x0, std::round(dst.y + h) - y0};
    angle = 0;
  }
  r.copy(tex, dst, angle, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, color, opaque);
  return true;
}

}  // namespace

void drawQuad(DrawList& r, SDL_Texture* tex, const Affine& m, const LocalRect& rect, const UvRect& uv, SDL_Color color,
              bool opaque) {
  if (color.a == 0) return;
  // A copy needs a texture, its full UV range and no skew; anything else is drawn as two
  // triangles. The opaque flag goes only to the copy, so a quad drawn as geometry is blended and
  // never hides earlier commands.
  if (tex && uv.full() && copyEx(r, tex, m, rect, color, opaque)) return;
  // Geometry takes its colour from the vertices, not from the texture's modulation.
  SDL_Vertex v[4] = {
      vertex(m, {rect.x0, rect.y1}, uv.u0, uv.v0, color), vertex(m, {rect.x1, rect.y1}, uv.u1, uv.v0, color),
      vertex(m, {rect.x1, rect.y0}, uv.u1, uv.v1, color), vertex(m, {rect.x0, rect.y0}, uv.u0, uv.v1, color)};
  // The corners run from the texture's top left around the edge, and the two triangles share the
  // diagonal from 0 to 2.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.geometry(tex, v, 4, idx, 6);
}

// Draws the slice of a rectangle between two angles, as a fan of triangles around its centre.
// Angles start at the local x axis and grow towards local up; an empty or reversed range draws
// nothing.
void drawSweep(DrawList& r, SDL_Texture* tex, const Affine& m, const LocalRect& rect, float fromDeg, float toDeg,
               SDL_Color color) {
  if (color.a == 0 || toDeg <= fromDeg) return;
  // Points on the unit square's edge, then into the rectangle: the corners
  // must be points of the fan or the slice would cut them off.
  auto edge = [](float deg) {
    float a = degToRad(deg), c = std::cos(a), s = std::sin(a);
    // Dividing by the larger coordinate pushes the circle point out to the square: 30 degrees
    // gives (0.866, 0.5), then (1, 0.577). The larger one is at least 0.707, so this never divides
    // by zero.
    float k = std::max(std::abs(c), std::abs(s));
    return Vec2{c / k, s / k};
  };
  std::vector<float> angles{fromDeg};
  // Starts at the last corner at or before fromDeg. From 0 to 100 it tries -45, which is skipped,
  // then 45, which is added, and stops at 135, giving the angles 0, 45 and 100. The strict
  // comparisons keep a corner equal to either end from being added twice.
  for (float corner = std::floor((fromDeg - 45) / 90) * 90 + 45; corner < toDeg; corner += 90)
    if (corner > fromDeg) angles.push_back(corner);
  angles.push_back(toDeg);
  float cx = (rect.x0 + rect.x1) * 0.5f, cy = (rect.y0 + rect.y1) * 0.5f;
  float hw = (rect.x1 - rect.x0) * 0.5f, hh = (rect.y1 - rect.y0) * 0.5f;
  // Maps the square from -1 to 1 onto both the rectangle and the texture, with v reversed because
  // texture rows run down: n = (1, 1) gives uv (1, 0).
  auto at = [&](Vec2 n) {
    return vertex(m, {cx + n.x * hw, cy + n.y * hh}, (n.x + 1) * 0.5f, (1 - n.y) * 0.5f, color);
  };
  std::vector<SDL_Vertex> v{at({0, 0})};
  for (float a : angles) v.push_back(at(edge(a)));
  std::vector<int> idx;
  // Vertex 0 is the centre, and each neighbouring pair of edge points closes one triangle. Three
  // edge points give 0, 1, 2 and 0, 2, 3.
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  r.geometry(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace tc
