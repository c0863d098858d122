#pragma once
// A photo of every finished dish, for the album on the kitchen's fridge
// (frame/photo_album.h): at the moment a dish is done, a camera flash and the
// shutter's click, and a picture of the dish as it stands (its objects alone,
// through the renderer: no banner, hand or star) kept in the data dir's
// photos/ (platform/photos.h). A photo that cannot be kept (a full disk, a
// read-only data dir) costs one error line and nothing else: play goes on.
//
// The flash is made from its template (prefabs/photo_flash.json) the first
// time a photo is taken, and persists.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace tc {

class PhotoFlash : public Behaviour {
 public:
  Ref<Image> flash;                    // white, over the whole screen
  const AudioClip* shutter = nullptr;  // the camera's click
  float brightness = 0.85f;            // the flash's alpha as it fires
  float fadeTime = 0.45f;              // seconds (of real time: a pause does not hold it) to fade out

  // The live flash, made from its template when there is none yet.
  static PhotoFlash& get();
  void awake() override;
  // The flash and the click, now.
  void fire();
  static void bind(ClassBuilder<PhotoFlash>& c);
};

// The names the album knows dishes by, which are also the names of their
// pictures under art/dishes/.
inline constexpr const char* kDishNames[] = {"burger", "cake", "icecream", "pizza"};
bool isKnownDish(const std::string& dish);

// Photographs the finished dish: `objects` with their children, but for
// `leaveOut` (a star running over it), as they stand at the end of this frame.
void takeDishPhoto(const std::string& dish, const std::vector<SceneObject*>& objects,
                   const std::vector<SceneObject*>& leaveOut = {});

}  // namespace tc
