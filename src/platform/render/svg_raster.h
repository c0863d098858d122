#pragma once
// Rasterises an SVG file with SDL_image (nanosvg). For a thread that waits for
// it, a large picture is cut in horizontal bands drawn on several threads at
// once (each band is the same file with its viewBox narrowed to the band), so
// a full-screen background does not stall the frame that first shows it.
#include <SDL.h>

#include <string>

namespace tc {

// width or height 0: follows the other one, keeping the picture's proportions
// (as IMG_LoadSizedSVG_RW). Null when the file cannot be read or drawn.
// inBands false: drawn in one piece on this thread (a worker in the
// background: each band costs a parse and buffers of its own).
// part: the centred fractions of the picture's width and height to draw (a
// backdrop's visible part); the sizes are then of that part. A picture whose
// root tag has no viewBox in its proportions cannot be cut: null then.
SDL_Surface* rasteriseSvg(const std::string& path, int width, int height, bool inBands = true, float partX = 1,
                          float partY = 1);

// Bands a picture of that many pixels is cut into (1: drawn in one piece).
int svgBandsFor(int width, int height);

// Cores this process may run on (its CPU affinity where the system tells it).
int usableCores();

}  // namespace tc
