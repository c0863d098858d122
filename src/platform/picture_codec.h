#pragma once
// SDL_image keeps global state without a lock (which of its PNG and JPEG
// coders are started, written on every load and save), and pictures are
// decoded on more than one thread: the web worker decodes downloads while the
// renderer loads PNG art on the main thread. Every PNG or JPEG load and save
// therefore holds this one lock.
#include <mutex>
#include <string>

struct SDL_Surface;

namespace tc {

std::mutex& pictureCodecLock();

// IMG_Load and IMG_SavePNG under the lock.
SDL_Surface* loadPictureFile(const std::string& path);
int savePictureAsPng(SDL_Surface* surface, const std::string& path);
// The picture as the bytes of an opaque (RGB) PNG file; false with why.
bool encodeOpaquePng(SDL_Surface* surface, std::string& png, std::string& error);

}  // namespace tc
