/*
 * Shows the stored photos in two places, the album's card and the main menu's fridge, both fed by
 * showablePhotos(). Each behaviour keeps the store version it last drew and draws again when
 * update() finds another. Arrows and swipes both pass through Next() or Previous() to leaf(),
 * which checks the range, and then to show(), which sets the widgets. The two scenes share the
 * ForUI latch: the fridge takes it when it opens the album, and the album's start() releases it.
 */
#include "frame/photo_album.h"

#include <algorithm>

#include "frame/dish_photo.h"
#include "frame/game_manager.h"
#include "frame/swipe.h"
#include "platform/assets.h"
#include "platform/tween.h"
#include "sound/sound_manager.h"

namespace tc {

namespace {
constexpr float kPopScale = 0.94f;  // a new photo on the card grows from this
constexpr float kPopTime = 0.2f;

// Takes a pointer to the member, so the clip is read only after the manager is known to exist.
void play(const AudioClip* SoundManager::*clip) {
  if (SoundManager* s = SoundManager::instance) s->PlayEffect(s->*clip);
}
}  // namespace

// Returns copies in the store's order, so a caller's list keeps its entries and indices while the
// store changes.
std::vector<Photo> showablePhotos() {
  PhotoStore& store = engine().photos();
  std::vector<Photo> out;
  for (const Photo& p : store.photos())
    if (store.whole(p)) out.push_back(p);
  return out;
}

bool showPhoto(Image& image, const Photo& photo) {
  const Sprite* s = engine().assets().pictureFile(engine().photos().pathOf(photo));
  // The image is left untouched on failure and keeps its earlier sprite, so callers must hide it
  // when this returns false.
  if (!s) return false;
  image.sprite = s;
  image.preserveAspect = true;
  return true;
}

const Sprite* dishPicture(const std::string& dish) {
  // The name is checked before it becomes part of an asset path; a photo with an unknown dish is
  // still shown, just without the dish's picture.
  return isKnownDish(dish) ? engine().assets().sprite("dishes/" + dish) : nullptr;
}

// ---- the album ---------------------------------------------------------------------

void PhotoAlbum::start() {
  // Back from the main menu's latch (it opened the album).
  GameManager::Instance().ForUI = false;
  // Recorded before the first load so that the first update() does not load the same list again.
  version_ = engine().photos().version();
  reload();
}

void PhotoAlbum::update() {
  if (engine().photos().version() == version_) return;
  version_ = engine().photos().version();
  reload();
}

void PhotoAlbum::reload() {
  // The file name is remembered because an index shifts when a photo is added in front: one viewed
  // at 1 is found again at 2.
  std::string was = shown >= 0 && shown < static_cast<int>(photos_.size()) ? photos_[shown].file : "";
  photos_ = showablePhotos();
  // The photo on the card stays on it when others change; one gone gives way to the next older.
  auto it = std::find_if(photos_.begin(), photos_.end(), [&](const Photo& p) { return p.file == was; });
  if (it != photos_.end()) shown = static_cast<int32_t>(it - photos_.begin());
  // If the photo is gone, shown keeps its number, cut to the new end: with the last of three
  // deleted, 2 becomes 1. The card does not pop, since nobody leafed.
  show(std::clamp<int>(shown, 0, std::max<int>(0, static_cast<int>(photos_.size()) - 1)), false);
}

// The index must lie within photos_ unless the list is empty; reload() clamps it and leaf() checks
// it before calling.
void PhotoAlbum::show(int index, bool pop) {
  int n = static_cast<int>(photos_.size());
  shown = index;
  bool any = n > 0 && showPhoto(*picture, photos_[index]);
  picture->object().setActive(any);
  empty->setActive(!any);
  const Sprite* d = any ? dishPicture(photos_[index].dish) : nullptr;
  dish->object().setActive(d != nullptr);
  if (d) dish->sprite = d;
  // The arrows only where there is more than one photo; at either end one fades.
  previous->object().setActive(n > 1);
  next->object().setActive(n > 1);
  previous->interactable = index > 0;
  next->interactable = index < n - 1;
  // The hand may be absent from the scene. It is hidden at the oldest photo, where there is
  // nothing further to point to.
  if (hand) hand->setActive(!leafed_ && n > 1 && index < n - 1);
  if (pop) {
    // The card jumps to 0.94 of its size and grows back to 1 in 0.2 s, going slightly past it on
    // the way.
    card->setLocalScale({kPopScale, kPopScale, 1});
    tween::scale(card.get(), 1, kPopTime).setEase(Ease::OutBack).ownedBy(this);
  }
}

void PhotoAlbum::leaf(int by) {
  int to = shown + by;
  // Checked before the sound, so a step past either end is silent and does not count as having
  // leafed.
  if (to < 0 || to >= static_cast<int>(photos_.size())) return;
  play(&SoundManager::SelectClick);
  leafed_ = true;
  show(to, true);
}

void PhotoAlbum::Next() {
  if (next->isInteractable()) leaf(1);
}

void PhotoAlbum::Previous() {
  if (previous->isInteractable()) leaf(-1);
}

void PhotoAlbum::Home() {
  if (!homeButton->isInteractable()) return;
  play(&SoundManager::buttonClick);
  homeButton->interactable = false;  // one press leaves once
  engine().loadScene("MainMenu");
}

void PhotoAlbum::bind(ClassBuilder<PhotoAlbum>& c) {
  c.field("card", &PhotoAlbum::card)
      .field("picture", &PhotoAlbum::picture)
      .field("dish", &PhotoAlbum::dish)
      .field("empty", &PhotoAlbum::empty)
      .field("previous", &PhotoAlbum::previous)
      .field("next", &PhotoAlbum::next)
      .field("homeButton", &PhotoAlbum::homeButton)
      .field("hand", &PhotoAlbum::hand)
      .field("shown", &PhotoAlbum::shown);
  c.method("Next", &PhotoAlbum::Next).method("Previous", &PhotoAlbum::Previous).method("Home", &PhotoAlbum::Home);
}

void AlbumSwipe::onUiEndDrag(const UiPointerEvent& ev) {
  if (!album) return;
  int way = sidewaysSwipe(ev, distance);
  // Going through Next() and Previous() makes a swipe obey the arrows' state, so it stops at the
  // ends and once an arrow is turned off.
  if (way < 0) album->Next();
  if (way > 0) album->Previous();
}

void AlbumSwipe::bind(ClassBuilder<AlbumSwipe>& c) {
  c.field("album", &AlbumSwipe::album).field("distance", &AlbumSwipe::distance);
}

// ---- the fridge ----------------------------------------------------------------------

void AlbumFridge::start() {
  engine().prefetchScene("Album");  // a tap shows it at once
  door->addListener([this] { Open(); });
  refresh();
}

void AlbumFridge::update() {
  if (engine().photos().version() != version_) refresh();
}

void AlbumFridge::refresh() {
  version_ = engine().photos().version();
  std::vector<Photo> photos = showablePhotos();
  // The first entry is the newest. If there is none, or its picture cannot be loaded, the door
  // shows the camera.
  bool any = !photos.empty() && showPhoto(*picture, photos.front());
  pinned->setActive(any);
  empty->setActive(!any);
}

void AlbumFridge::Open() {
  // The latch of the main menu: not while Play leaves or the settings are open.
  GameManager& gm = GameManager::Instance();
  if (gm.ForUI || opening_) return;
  gm.ForUI = true;
  // Stays set for this fridge's lifetime, so a second tap before the scene changes is ignored even
  // if something else clears ForUI meanwhile.
  opening_ = true;
  play(&SoundManager::buttonClick);
  engine().loadScene("Album");
}

void AlbumFridge::bind(ClassBuilder<AlbumFridge>& c) {
  c.field("door", &AlbumFridge::door)
      .field("pinned", &AlbumFridge::pinned)
      .field("picture", &AlbumFridge::picture)
      .field("empty", &AlbumFridge::empty);
  c.method("Open", &AlbumFridge::Open);
}

}  // namespace tc
