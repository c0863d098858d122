#pragma once
// Writes down what the window draws, call by call, with every texture it draws
// from as a PNG, so a bare SDL program can do exactly the same drawing
// (sdl_floor --replay, the floor of bench/idle-cpu). In the folder:
//   t<N>.png   the pixels of texture N, as uploaded
//   frames     one line per frame, then its calls:
//     frame P                       P: 1 when it was drawn and presented, 0 when not
//     clear R G B
//     copy N X Y W H ANGLE FLIP R G B A BLEND NEAREST
//     geometry N|-1 BLEND V I then V vertices (x y r g b a u v) and I indices
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

namespace tc {

class DrawRecorder {
 public:
  // Null, with the reason, when the folder cannot be made or written.
  static std::unique_ptr<DrawRecorder> open(const std::string& dir, std::string& error);
  ~DrawRecorder();
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;

  // A texture was made from these pixels (a later one may take its address).
  void texture(SDL_Texture* tex, SDL_Surface* pixels);
  void frame(bool presented);
  void clear(SDL_Color c);
  void copy(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color color, bool blend,
            bool nearest);
  void geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);

 private:
  DrawRecorder(std::string dir, FILE* frames) : dir_(std::move(dir)), frames_(frames) {}
  int id(SDL_Texture* tex) const;
  std::string dir_;
  FILE* frames_;
  std::unordered_map<SDL_Texture*, int> ids_;
  int next_ = 0;
};

}  // namespace tc
