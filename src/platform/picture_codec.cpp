/*
 * Loads and saves pictures through the SDL_image function table: each call fetches the table
 * first, gives up with null or -1 when there is none, and holds the shared lock only around the
 * codec call.
 */
#include "platform/picture_codec.h"

#include "platform/sdl_libraries.h"

namespace tc {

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

}  // namespace tc
