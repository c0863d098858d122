/*
 * Defines each companion library's accessor from its function list and, outside the browser, the
 * file to open.
 */
#include "platform/sdl_libraries.h"

namespace tc {

TC_LIBRARY_ACCESSOR(ImageLibrary, imageLibrary, TC_IMAGE_FUNCTIONS, "SDL_image", "libSDL2_image-2.0.so.0")
TC_LIBRARY_ACCESSOR(MixerLibrary, mixerLibrary, TC_MIXER_FUNCTIONS, "SDL_mixer", "libSDL2_mixer-2.0.so.0")
TC_LIBRARY_ACCESSOR(FontLibrary, fontLibrary, TC_FONT_FUNCTIONS, "SDL_ttf", "libSDL2_ttf-2.0.so.0")

const ImageLibrary* imageLibraryOrSdlError() {
  std::string why;
  const ImageLibrary* image = imageLibrary(why);
  // Passed through "%s" so that percent signs in the message are not read as formats.
  if (!image) SDL_SetError("%s", why.c_str());
  return image;
}

}  // namespace tc
