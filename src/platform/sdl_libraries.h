#pragma once
// SDL's companion libraries, each opened on first use (shared_library.h):
// - SDL_image, with its decoders several libraries: the first to need it is
//   the worker drawing the first scene's pictures, so the main thread does not
//   wait for it;
// - SDL_mixer, with its decoders the largest: opened on another thread once
//   the first frame is up, before the sound device opens;
// - SDL_ttf: when the first text is drawn (the first scene shows none).
// The browser build links them in.
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/shared_library.h"

#define TC_IMAGE_FUNCTIONS(X) X(IMG_LoadSizedSVG_RW) X(IMG_Load) X(IMG_LoadTyped_RW) X(IMG_SavePNG) X(IMG_SavePNG_RW)

// clang-format off
#define TC_MIXER_FUNCTIONS(X)                                                             \
  X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels)      \
  X(Mix_LoadWAV) X(Mix_FreeChunk) X(Mix_LoadMUS) X(Mix_FreeMusic) X(Mix_PlayChannel)      \
  X(Mix_HaltChannel) X(Mix_Volume) X(Mix_Playing) X(Mix_Paused) X(Mix_Pause)              \
  X(Mix_Resume) X(Mix_PlayMusic) X(Mix_HaltMusic) X(Mix_VolumeMusic) X(Mix_PlayingMusic)  \
  X(Mix_PauseMusic) X(Mix_ResumeMusic)
// clang-format on

// clang-format off
#define TC_FONT_FUNCTIONS(X)                                                          \
  X(TTF_Init) X(TTF_Quit) X(TTF_OpenFont) X(TTF_CloseFont)                            \
  X(TTF_SetFontWrappedAlign) X(TTF_SetFontOutline) X(TTF_RenderUTF8_Blended_Wrapped)
// clang-format on

namespace tc {

struct ImageLibrary {
  TC_IMAGE_FUNCTIONS(TC_LIBRARY_POINTER)
};
struct MixerLibrary {
  TC_MIXER_FUNCTIONS(TC_LIBRARY_POINTER)
};
struct FontLibrary {
  TC_FONT_FUNCTIONS(TC_LIBRARY_POINTER)
};

// Each library with every function bound; null with `error` saying why when
// it cannot be opened (the same answer on every call). Safe from any thread.
const ImageLibrary* imageLibrary(std::string& error);
const MixerLibrary* mixerLibrary(std::string& error);
const FontLibrary* fontLibrary(std::string& error);

// SDL_image, or null with SDL's error saying why: for callers that report
// SDL_GetError() when a picture does not load.
const ImageLibrary* imageLibraryOrSdlError();

}  // namespace tc
