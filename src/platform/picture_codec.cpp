#include "platform/picture_codec.h"

#include <SDL_image.h>

namespace tc {

std::mutex& pictureCodecLock() {
  static std::mutex m;
  return m;
}

SDL_Surface* loadPictureFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(pictureCodecLock());
  return IMG_Load(path.c_str());
}

int savePictureAsPng(SDL_Surface* surface, const std::string& path) {
  std::lock_guard<std::mutex> lock(pictureCodecLock());
  return IMG_SavePNG(surface, path.c_str());
}

}  // namespace tc
