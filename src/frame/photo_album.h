#pragma once
// The album of the dishes' photos (frame/dish_photo.h), kept on the kitchen's
// fridge: on the main menu a fridge with the latest photo pinned on its door
// (AlbumFridge); a tap opens the album (scene "Album", PhotoAlbum): one photo
// large on the fridge's door, the dish's picture under it, newest first,
// leafed through with the two arrows or a swipe. Nothing in it needs reading.
// A photo whose file is broken is left out. Parents delete photos or save a
// copy in the parents' corner (frame/parents_photos.h); the album and the
// fridge follow the store's changes as they happen.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/photos.h"
#include "platform/ui.h"

namespace tc {

// The photos to show, newest first: the store's, but for any whose file is
// not a whole picture.
std::vector<Photo> showablePhotos();

// Shows a photo in an image (fitted, its proportions kept); false when its
// file cannot be shown.
bool showPhoto(Image& image, const Photo& photo);

// The dish's picture (art/dishes/<dish>), or none for a dish the game does not know.
const Sprite* dishPicture(const std::string& dish);

class PhotoAlbum : public Behaviour {
 public:
  Ref<SceneObject> card;      // the photo's white card: takes the swipes
  Ref<Image> picture;         // the photo on the card
  Ref<Image> dish;            // the dish's picture under it
  Ref<SceneObject> empty;     // on the card while there is no photo: a camera
  Ref<Button> previous;       // the newer photo
  Ref<Button> next;           // the older photo
  Ref<Button> homeButton;     // back to the main menu
  Ref<SceneObject> hand;      // points at `next` until the child has leafed once
  int32_t shown = 0;          // the photo on the card: 0 is the newest

  void start() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void Next();
  void Previous();
  void Home();
  // The photos it shows, newest first.
  const std::vector<Photo>& photos() const { return photos_; }
  static void bind(ClassBuilder<PhotoAlbum>& c);

 private:
  void reload();
  void show(int index, bool pop);
  void leaf(int by);

  std::vector<Photo> photos_;
  uint64_t version_ = 0;
  bool leafed_ = false;
};

// On the album's card: a swipe to the left shows the older photo, as the
// right arrow does; to the right the newer one.
class AlbumSwipe : public Component {
 public:
  Ref<PhotoAlbum> album;
  float distance = 120;  // canvas units sideways that make a swipe

  unsigned uiEvents() const override { return kUiBeginDrag | kUiDrag | kUiEndDrag; }
  void onUiEndDrag(const UiPointerEvent& ev) override;
  static void bind(ClassBuilder<AlbumSwipe>& c);
};

// The fridge on the main menu, with the latest photo pinned on its door (a
// camera while there is none). A tap opens the album.
class AlbumFridge : public Behaviour {
 public:
  Ref<Button> door;         // the fridge
  Ref<SceneObject> pinned;  // the small card on the door
  Ref<Image> picture;       // the latest photo on it
  Ref<SceneObject> empty;   // on the door while there is no photo

  void start() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void Open();
  static void bind(ClassBuilder<AlbumFridge>& c);

 private:
  void refresh();
  uint64_t version_ = ~uint64_t{0};
  bool opening_ = false;
};

}  // namespace tc
