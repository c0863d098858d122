#pragma once
// Saves what an SDL renderer has drawn on its current target as a PNG.
#include <SDL.h>

#include <string>

namespace tc {

bool savePng(SDL_Renderer* renderer, int width, int height, const std::string& file, std::string& error);

}  // namespace tc
