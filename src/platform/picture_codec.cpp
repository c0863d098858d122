/*
 * Loads and saves pictures through SDL_image, taking one process-wide lock around each library
 * call. The library table is looked up before the lock is taken, so a failed lookup returns
 * without locking. PNG encoding to memory converts to RGB first, outside the lock, then streams
 * the encoder's output into the caller's string.
 */
#include "platform/picture_codec.h"

#include <SDL.h>

#include "platform/sdl_libraries.h"

namespace tc {

// The mutex is not recursive: a caller already holding it must not call the functions below.
std::mutex& pictureCodecLock() {
  static std::mutex m;
  return m;
}

SDL_Surface* loadPictureFile(const std::string& path) {
  const ImageLibrary* image = imageLibraryOrSdlError();
  if (!image) return nullptr;
  std::lock_guard<std::mutex> lock(pictureCodecLock());
  return image->IMG_Load(path.c_str());
}

int savePictureAsPng(SDL_Surface* surface, const std::string& path) {
  const ImageLibrary* image = imageLibraryOrSdlError();
  if (!image) return -1;
  std::lock_guard<std::mutex> lock(pictureCodecLock());
  return image->IMG_SavePNG(surface, path.c_str());
}

namespace {
// SDL_RWops writing into a string (SDL's own memory ops cannot grow).
size_t SDLCALL appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  // SDL counts objects, not bytes: size 4 and count 3 append 12 bytes and return 3.
  out->append(static_cast<const char*>(data), size * count);
  return count;
}
Sint64 SDLCALL noSeek(SDL_RWops*, Sint64, int) { return -1; }
Sint64 SDLCALL noSize(SDL_RWops*) { return -1; }
size_t SDLCALL noRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SDLCALL noClose(SDL_RWops*) { return 0; }
}  // namespace

bool encodeOpaquePng(SDL_Surface* surface, std::string& png, std::string& error) {
  const ImageLibrary* image = imageLibraryOrSdlError();
  if (!image) {
    error = std::string("cannot open SDL_image: ") + SDL_GetError();
    return false;
  }
  // RGB24 has no alpha channel, which makes the result opaque; the caller's surface stays
  // unchanged.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) {
    error = std::string("cannot convert the picture: ") + SDL_GetError();
    return false;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(rgb);
    error = std::string("cannot make a stream: ") + SDL_GetError();
    return false;
  }
  // The write callback only appends, so old contents must go first.
  png.clear();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->write = appendToString;
  rw->seek = noSeek;
  rw->size = noSize;
  rw->read = noRead;
  rw->close = noClose;
  rw->hidden.unknown.data1 = &png;
  int rc;
  {
    std::lock_guard<std::mutex> lock(pictureCodecLock());
    // The 0 leaves the stream open, so it is freed here exactly once.
    rc = image->IMG_SavePNG_RW(rgb, rw, 0);
  }
  SDL_FreeRW(rw);
  SDL_FreeSurface(rgb);
  if (rc != 0) {
    error = std::string("cannot make the PNG: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace tc
