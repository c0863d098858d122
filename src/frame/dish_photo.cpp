/*
 * Takes the picture of a finished dish and plays the flash that goes with it. takeDishPhoto
 * gathers the non-null objects, fires the flash and hands the camera a request; the callback then
 * encodes the pixels, stores the PNG and traces the result. A picture that cannot be made or
 * stored ends in the log, and the caller is not told.
 */
#include "frame/dish_photo.h"

#include <algorithm>

#include "frame/made_once.h"
#include "platform/photo_camera.h"
#include "platform/photos.h"
#include "platform/picture_codec.h"
#include "platform/tween.h"
#include "sound/sound_manager.h"

namespace tc {

bool isKnownDish(const std::string& dish) {
  return std::any_of(std::begin(kDishNames), std::end(kDishNames), [&](const char* d) { return dish == d; });
}

PhotoFlash& PhotoFlash::get() { return madeOnce<PhotoFlash>("photo_flash", "PhotoFlash"); }

void PhotoFlash::awake() {
  flash->object().setActive(false);
  engine().dontDestroyOnLoad(&object());
}

void PhotoFlash::fire() {
  if (SoundManager* s = SoundManager::instance) s->PlayEffect(shutter);
  Image* img = flash.get();
  if (!img) throw MissingReference("the photo flash has no picture");
  img->object().setActive(true);
  // The last fade left the alpha at 0, so each shot sets it again; with the defaults it runs from
  // 0.85 to 0 in 0.45 seconds.
  img->color.a = brightness;
  // The callback holds a Ref, not the raw pointer, and does nothing if the image is gone by then.
  Ref<Image> ref(img);
  tween::fade(img, 0, fadeTime).setUnscaled().ownedBy(img).onComplete([ref] {
    if (Image* i = ref.get()) i->object().setActive(false);
  });
}

void PhotoFlash::bind(ClassBuilder<PhotoFlash>& c) {
  c.field("flash", &PhotoFlash::flash)
      .field("shutter", &PhotoFlash::shutter)
      .field("brightness", &PhotoFlash::brightness)
      .field("fadeTime", &PhotoFlash::fadeTime);
}

void takeDishPhoto(const std::string& dish, const std::vector<SceneObject*>& objects,
                   const std::vector<SceneObject*>& leaveOut) {
  PhotoRequest request;
  for (SceneObject* o : objects)
    if (o) request.subjects.emplace_back(o);
  for (SceneObject* o : leaveOut)
    if (o) request.leaveOut.emplace_back(o);
  PhotoFlash::get().fire();
  // dish is captured by copy, because the callback can run after this function has returned.
  engine().photoCamera().take(std::move(request), nullptr, [dish](const PhotoPicture& picture) {
    Log& log = engine().log();
    if (!picture.pixels) {
      // Where nothing draws (a unit test's engine) there is no photo to miss.
      if (engine().photoCamera().hasDeveloper())
        log.error("photos: no photo of the " + dish + ": " + picture.error);
      else
        log.debug("photos: no photo of the " + dish + ": " + picture.error);
      return;
    }
    std::string png, error;
    // Either step can set error: the encoder when it fails, or add, whose empty result means the
    // photo was kept.
    if (encodeOpaquePng(picture.pixels.get(), png, error)) error = engine().photos().add(png, dish);
    if (!error.empty()) {
      log.error("photos: the photo of the " + dish + " is not kept: " + error);
      return;
    }
    const SDL_Rect& c = picture.crop;
    // front() is read as the photo just added, so this relies on add putting the newest first.
    engine().trace().emit("photo-taken", {{"dish", dish},
                                          {"file", engine().photos().photos().front().file},
                                          {"crop", {c.x, c.y, c.w, c.h}},
                                          {"frame", {picture.frameWidth, picture.frameHeight}},
                                          {"size", {picture.pixels->w, picture.pixels->h}}});
  });
}

}  // namespace tc
