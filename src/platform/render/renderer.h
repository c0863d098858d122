#pragma once
// Draws one frame of the engine's scene with an SDL renderer: the main
// camera's background colour, then every drawable back to front (sprites, UI
// images and texts, particles).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/photo_camera.h"
#include "platform/render/quad.h"
#include "platform/render/text_cache.h"
#include "platform/render/texture_cache.h"
#include "platform/render/view.h"

namespace tc {

class Assets;
class Engine;
class SceneObject;
class SpriteRenderer;
class Image;
class Text;
class ParticleEffect;
class DrawRecorder;
struct Drawable;

class Renderer {
 public:
  // A pressed button shrinks a little: cheap feedback under the finger.
  static constexpr float kPressedScale = 0.95f;
  // Seconds of a frame spent uploading prefetched pictures.
  static constexpr double kUploadBudget = 0.004;

  Renderer(SDL_Renderer* renderer, Log* log);
  // Draws over the whole current render target, width x height pixels.
  void draw(Engine& engine, int width, int height);
  // The two halves of draw, for a window that presents only what changed:
  // prepare works the frame out (true when it differs from the last one
  // submitted), submit draws it.
  bool prepare(Engine& engine, int width, int height);
  // How the frame prepare worked out differs from the last one submitted.
  const FrameChange& change() const { return change_; }
  // Where it differs, in pixels (the whole frame when it cannot be told).
  SDL_Rect damage() const;
  // Draws the frame; only within clip when given, over the last frame
  // submitted (which the target must still hold).
  void submit(const SDL_Rect* clip = nullptr);
  // A photo of the request's objects (photo_camera.h) as a width x height
  // frame shows them now, drawn with this frame's pictures into a texture of
  // the crop's size; the render target is put back as it was.
  PhotoPicture photo(Engine& engine, const PhotoRequest& request, int width, int height);
  TextureCache& textures() { return textures_; }
  // Writes down every frame submitted and every texture made from now on.
  void record(DrawRecorder* recorder);

 private:
  Affine localToPixel(const SceneObject& o) const;
  void drawSprite(const SpriteRenderer& s);
  void drawImage(const Image& img);
  void drawText(const Text& t);
  void drawParticles(const ParticleEffect& p);
  void drawAdOverlay(int width, int height);
  void drawOne(const Drawable& d);

  SDL_Renderer* renderer_;
  DrawRecorder* recorder_ = nullptr;
  DrawList frame_, shown_;
  FrameChange change_;
  bool comparable_ = false;  // frame_ and shown_ can be compared call by call
  int shownWidth_ = -1, shownHeight_ = -1, width_ = 0, height_ = 0;
  Assets* assets_ = nullptr;    // the engine's, for the parts of backdrops
  unsigned shownTextures_ = 0;  // textures freed when shown_ was submitted
  uint64_t sceneLoads_ = 0;     // the engine's scene loads at the last frame
  uint64_t laterFor_ = ~uint64_t{0};    // the scene load whose later pictures were asked for
  uint64_t shownLoads_ = ~uint64_t{0};  // the scene load of the last frame submitted
  TextureCache textures_;
  TextCache texts_;
  View view_;
  struct Pressed {
    const SceneObject* object;
    Affine shrink;  // world space, about the button's centre
  };
  std::vector<Pressed> pressed_;
};

}  // namespace tc
