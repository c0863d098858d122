/*
 * Reads the renderer's current target back into a temporary 24-bit surface, then has that encoded
 * to the file, with the reason left in error when a step fails.
 */
#include "platform/render/capture.h"

#include "platform/picture_codec.h"

namespace tc {

bool savePng(SDL_Renderer* renderer, int width, int height, const std::string& file, std::string& error) {
  // RGB: a frame is opaque, whatever alpha the target kept.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  // Skipped after a failed read, so the first failure's message is the one kept.
  if (ok && savePictureAsPng(s, file) != 0) {
    error = "cannot write " + file + ": " + SDL_GetError();
    ok = false;
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace tc
