#pragma once
// Drawing primitives: a textured (or solid) rectangle of local units mapped to
// pixels by an affine transform, and a pie slice of one for radial fills.
#include <SDL.h>

#include "platform/math.h"

namespace tc {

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

// Draws the texture's uv part over the rectangle, modulated by color; a null
// texture draws the rectangle in the colour.
void drawQuad(SDL_Renderer* r, SDL_Texture* tex, const Affine& localToPixel, const LocalRect& rect, const UvRect& uv,
              SDL_Color color);

// Draws the part of the rectangle swept from angle fromDeg to toDeg around its
// centre (degrees counter-clockwise from the right, on the rectangle taken as a square).
void drawSweep(SDL_Renderer* r, SDL_Texture* tex, const Affine& localToPixel, const LocalRect& rect, float fromDeg,
               float toDeg, SDL_Color color);

SDL_Color toSdlColor(const Color& c);

}  // namespace tc
