#pragma once
// Photos of objects on the screen, taken through the renderer that draws the
// game: the objects alone (with their children, but for those left out), as
// the frame shows them, on a plain paper colour, cropped to what of them is
// drawn with a small margin. No banner, hand, particle or other object is in
// the picture.
//
// A photo asked for during a frame is taken at that frame's end, after its
// tweens, so it shows everything as the frame leaves it; `done` then runs with
// the picture or with why there is none (nothing of the objects on the screen,
// no renderer: a unit test's engine has none). What draws the game (the
// window, the headless runner's off-screen view) sets the developer.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class SceneObject;

struct PhotoRequest {
  std::vector<Ref<SceneObject>> subjects;  // drawn with their children
  std::vector<Ref<SceneObject>> leaveOut;  // not drawn, nor their children
  Color paper{1, 0.973f, 0.925f, 1};       // what shows around them (cream light)
  int maxSide = 1024;                      // pixels; a larger crop is scaled down to this
};

struct PhotoPicture {
  std::shared_ptr<SDL_Surface> pixels;  // RGBA32; null when there is no photo
  std::string error;                    // why not, when null
  // Where on the screen the photo was taken, in pixels of the frame it was
  // drawn in (y down), before any scaling down: for tests.
  SDL_Rect crop{0, 0, 0, 0};
  int frameWidth = 0, frameHeight = 0;
};

class PhotoCamera {
 public:
  using Done = std::function<void(const PhotoPicture&)>;
  using Developer = std::function<PhotoPicture(const PhotoRequest&)>;

  // Taken at the end of this frame; `done` runs then, unless owner is gone.
  void take(PhotoRequest request, const Entity* owner, Done done);
  void setDeveloper(Developer d) { developer_ = std::move(d); }
  bool hasDeveloper() const { return static_cast<bool>(developer_); }
  // The engine calls this at the end of each frame.
  void developPending();

 private:
  struct Pending {
    PhotoRequest request;
    EntityId owner;
    bool hasOwner;
    Done done;
  };
  std::vector<Pending> pending_;
  Developer developer_;
};

}  // namespace tc
