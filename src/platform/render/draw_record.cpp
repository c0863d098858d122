/*
 * Turns draw calls into lines of a text file and numbers each uploaded texture, so that later
 * lines name it by number, not by address. A recorder is made through open, which hands it a file
 * already open for the destructor to close. A texture has to be registered before the calls that
 * draw from it, or they are written with -1.
 */
#include "platform/render/draw_record.h"

#include <filesystem>

#include "platform/picture_codec.h"

namespace tc {

std::unique_ptr<DrawRecorder> DrawRecorder::open(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot make " + dir + ": " + ec.message();
    return nullptr;
  }
  std::string file = dir + "/frames";
  FILE* f = std::fopen(file.c_str(), "w");
  if (!f) {
    error = "cannot write " + file;
    return nullptr;
  }
  return std::unique_ptr<DrawRecorder>(new DrawRecorder(dir, f));
}

DrawRecorder::~DrawRecorder() { std::fclose(frames_); }

// A null texture and one never registered both give -1, so the file does not tell them apart.
int DrawRecorder::id(SDL_Texture* tex) const {
  auto it = ids_.find(tex);
  return tex && it != ids_.end() ? it->second : -1;
}

void DrawRecorder::texture(SDL_Texture* tex, SDL_Surface* pixels) {
  if (!tex || !pixels) return;
  int n = next_++;
  // Replaces the number of an earlier texture at the same address, while the earlier PNG stays for
  // the lines that already name it.
  ids_[tex] = n;
  std::string file = dir_ + "/t" + std::to_string(n) + ".png";
  if (savePictureAsPng(pixels, file) != 0) std::fprintf(stderr, "tiny-chefs: cannot write %s\n", file.c_str());
}

void DrawRecorder::frame(bool presented) { std::fprintf(frames_, "frame %d\n", presented ? 1 : 0); }

void DrawRecorder::clear(SDL_Color c) { std::fprintf(frames_, "clear %d %d %d\n", c.r, c.g, c.b); }

void DrawRecorder::copy(SDL_Texture* tex, const SDL_FRect& d, double angle, SDL_RendererFlip flip, SDL_Color c,
                        bool blend, bool nearest) {
  std::fprintf(frames_, "copy %d %.3f %.3f %.3f %.3f %.4f %d %d %d %d %d %d %d\n", id(tex), d.x, d.y, d.w, d.h, angle,
               static_cast<int>(flip), c.r, c.g, c.b, c.a, blend ? 1 : 0, nearest ? 1 : 0);
}

void DrawRecorder::geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  // The fixed 1 is the BLEND field: DrawList::submit draws all its geometry blended.
  std::fprintf(frames_, "geometry %d 1 %d %d", id(tex), nv, ni);
  for (int i = 0; i < nv; ++i)
    std::fprintf(frames_, " %.3f %.3f %d %d %d %d %.5f %.5f", v[i].position.x, v[i].position.y, v[i].color.r,
                 v[i].color.g, v[i].color.b, v[i].color.a, v[i].tex_coord.x, v[i].tex_coord.y);
  for (int i = 0; i < ni; ++i) std::fprintf(frames_, " %d", idx[i]);
  std::fprintf(frames_, "\n");
}

}  // namespace tc
