/*
 * Checks in turn that SDL draws through OpenGL, the window is an X11 one, the GL is a software
 * rasteriser and GLX can copy part of a buffer. The first check to fail leaves its reason in why
 * and returns null. Otherwise the display, drawable and copy function found are stored, and
 * present() uses them without checking again.
 */
#include "platform/window/part_present.h"

#include <SDL_syswm.h>

#include <cstring>

namespace tc {

std::unique_ptr<PartPresent> PartPresent::create(SDL_Window* window, SDL_Renderer* renderer, std::string& why) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0) {
    why = "the renderer is not OpenGL";
    return nullptr;
  }
  SDL_SysWMinfo wm;
  // SDL reads this version to learn the struct's layout, so it must be set before the call.
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) {
    why = "the window is not an X11 one";
    return nullptr;
  }
  // The renderer's GL context is current on this thread.
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* gl = getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
  if (!gl || !(std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe") || std::strstr(gl, "Software Rasterizer"))) {
    why = std::string("the GL is not a software rasteriser (") + (gl ? gl : "?") + ")";
    return nullptr;
  }
  using QueryExtensions = const char* (*)(void*, int);
  using CurrentDrawable = unsigned long (*)();
  auto extensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  const char* list = extensions ? extensions(wm.info.x11.display, 0) : nullptr;
  // drawable() comes last, once its pointer is known to be non-null; 0 from it means no GLX
  // drawable is current.
  if (!list || !std::strstr(list, "GLX_MESA_copy_sub_buffer") || !drawable || !copy || !drawable()) {
    why = "GLX has no GLX_MESA_copy_sub_buffer";
    return nullptr;
  }
  return std::unique_ptr<PartPresent>(new PartPresent(renderer, wm.info.x11.display, drawable(), copy));
#else
  (void)window;
  (void)renderer;
  why = "no X11 here";
  return nullptr;
#endif
}

void PartPresent::present(const SDL_Rect& part) {
  if (part.w <= 0 || part.h <= 0) return;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, nullptr, &h);
  // SDL batches its drawing; commands still queued would miss the copy. With h 720, a part at y
  // 100 and 50 high starts at row 720 - 100 - 50 = 570.
  SDL_RenderFlush(renderer_);
  // GL counts rows from the bottom; the copy flushes the drawing first.
  copy_(display_, drawable_, part.x, h - part.y - part.h, part.w, part.h);
}

}  // namespace tc
