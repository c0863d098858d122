#pragma once
// Drawing primitives: a textured (or solid) rectangle of local units mapped to
// pixels by an affine transform, and a pie slice of one for radial fills. They
// are recorded in a draw list, so a frame can be compared with the one before
// (a still screen is not drawn again) before it reaches the SDL renderer.
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/math.h"

namespace tc {

class DrawRecorder;

// Local units, y up. x0 > x1 mirrors the picture.
struct LocalRect {
  float x0, y0, x1, y1;
};

// Texture coordinates 0..1, v down (as textures are stored).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  bool full() const { return u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1; }
};

// Pixel lengths of the rectangle's sides once mapped: what a texture is rasterised for.
Vec2 pixelSizeOf(const Affine& localToPixel, const LocalRect& r);

// A backdrop: a rectangle drawn unturned, centred on a width x height frame and
// larger than it, of which the frame shows only the middle. Its shown part, as
// fractions of its width and height (the middle is the frame, drawn pixel for
// pixel), when that part is at most nine tenths of it; none else.
std::optional<Vec2> backdropPart(const Affine& localToPixel, const LocalRect& r, int width, int height);
// The middle of the rectangle, of those fractions of its sides.
LocalRect middleOf(const LocalRect& r, Vec2 part);

// How a frame differs from another: the most any of their pictures moved,
// grew or changed colour, in pixels (a colour step of 4 counts as a pixel),
// and whether pictures came or went or changed.
struct FrameChange {
  float moved = 0;
  bool restructured = false;
  bool any() const { return moved > 0 || restructured; }
};

// One frame's SDL calls, in order.
class DrawList {
 public:
  void clear(SDL_Color background, int width, int height);
  // Issues the calls: clear to the background, then every command; from the
  // last opaque picture that covers the whole target on, when there is one.
  // The recorder, when given, writes each call down.
  // Within clip only, when given (the rest of the target is left as it is).
  void submit(SDL_Renderer* r, DrawRecorder* recorder = nullptr, const SDL_Rect* clip = nullptr) const;
  bool operator==(const DrawList& o) const;
  size_t size() const { return commands_.size(); }
  // What changed from the earlier frame: calls of the same picture are paired
  // from the front and from the back, so a picture that comes or goes in the
  // middle (a particle) leaves the others paired.
  FrameChange changeFrom(const DrawList& earlier) const;
  // The pixels where this frame differs from the earlier one, as one
  // rectangle (empty when none; the whole frame when the two cannot be
  // compared): drawing this frame within it over the earlier one's pixels
  // makes this frame.
  SDL_Rect damageFrom(const DrawList& earlier) const;
  // The pixels its commands cover (a turned picture by its corners); false when it has none.
  bool bounds(SDL_FRect& out) const;

  // A texture drawn with SDL_RenderCopyEx; an opaque one (no see-through
  // pixel) drawn at full alpha is copied without blending.
  void copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color color, bool opaque);
  // Triangles (a null texture draws them in their vertices' colours).
  void geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);

 private:
  struct Command {
    SDL_Texture* tex;
    bool geometry;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color color;
    bool opaque;
    bool oneToOne;  // upright on whole pixels at the texture's own size: drawn without filtering
    size_t firstVertex, vertices, firstIndex, indices;
    bool operator==(const Command& o) const;
  };
  bool samePicture(const Command& a, const DrawList& other, const Command& b) const;
  // The pixels a call may touch.
  SDL_FRect bounds(const Command& c) const;
  // Calls of the same picture paired from the front and from the back: the
  // counts paired at each end.
  std::pair<size_t, size_t> paired(const DrawList& earlier) const;
  float distance(const Command& a, const DrawList& other, const Command& b) const;
  bool covers(const Command& c) const;
  SDL_Color background_{0, 0, 0, 255};
  int width_ = 0, height_ = 0;
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

// Draws the texture's uv part over the rectangle, modulated by color; a null
// texture draws the rectangle in the colour.
void drawQuad(DrawList& out, SDL_Texture* tex, const Affine& localToPixel, const LocalRect& rect, const UvRect& uv,
              SDL_Color color, bool opaque = false);

// Draws the part of the rectangle swept from angle fromDeg to toDeg around its
// centre (degrees counter-clockwise from the right, on the rectangle taken as a square).
void drawSweep(DrawList& out, SDL_Texture* tex, const Affine& localToPixel, const LocalRect& rect, float fromDeg,
               float toDeg, SDL_Color color);

SDL_Color toSdlColor(const Color& c);

}  // namespace tc
