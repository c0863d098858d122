/*
 * Shows one stored photo at a time and lets a grown-up copy it out or delete it. Paging and
 * deleting change the index or the store and then call refresh(), which fetches the list again and
 * sets the card, counter and buttons from it. The handlers trust the button states refresh()
 * leaves behind, so those states also keep the index in range. update() refreshes when the store's
 * version has moved on or when the pause after a delete ends.
 */
#include "frame/parents_photos.h"

#include <algorithm>
#include <ctime>

#include "frame/dish_photo.h"
#include "frame/parents_corner.h"
#include "frame/photo_album.h"
#include "platform/user_files.h"
#include "sound/sound_manager.h"

namespace tc {

namespace {

constexpr size_t kNoteWidth = 22;  // characters of the note per line at its size
// After a delete the button rests this long, so a double tap deletes only the
// photo that was shown, not the one that came up behind it unseen.
constexpr double kDeleteRest = 0.6;

void click() {
  if (SoundManager* s = SoundManager::instance) s->PlayEffect(s->buttonClick);
}

// Only "icecream" is respelled; "cake", for one, goes into the file name unchanged.
std::string dishWords(const std::string& dish) { return dish == "icecream" ? "ice cream" : dish; }

}  // namespace

std::string ParentsPhotos::copyName(const Photo& p) {
  std::string name = "Tiny Chefs " + dishWords(p.dish);
  std::time_t t = static_cast<std::time_t>(p.taken);
  std::tm local{};
  char when[32];
  // strftime returns 0 when the text does not fit, and localtime_r returns null when it cannot
  // convert, so in either case the name simply has no time. The hour and minute are parted by a
  // dot because a colon is not allowed in Windows file names.
  if (p.taken > 0 && localtime_r(&t, &local) && std::strftime(when, sizeof when, " %Y-%m-%d %H.%M", &local) > 0)
    name += when;
  return name + ".png";
}

void ParentsPhotos::start() {
  openButton->addListener([this] { Open(); });
  closeButton->addListener([this] { Close(); });
  previous->addListener([this] { Previous(); });
  next->addListener([this] { Next(); });
  saveButton->addListener([this] { SaveCopy(); });
  deleteButton->addListener([this] { Delete(); });
  deleteAllButton->addListener([this] { DeleteAll(); });
  yesButton->addListener([this] { ConfirmDeleteAll(); });
  noButton->addListener([this] { KeepAll(); });
}

void ParentsPhotos::update() {
  if (!isOpen()) return;
  // The corner closed over the page: it opens again on the corner itself.
  if (!page->activeInHierarchy()) {
    // isOpen() reads the page's own flag, which stays set when only a parent is hidden. Without
    // clearing it here the page would show again together with the corner.
    page->setActive(false);
    return;
  }
  // True in just one update: the first after the rest has run out, since the time is then set back
  // to 0. A delete at 10.0 rests until 10.6, and the first update from 10.6 on refreshes. Without
  // that refresh the Delete button would stay off, because nothing in the store has changed by
  // then.
  bool restEnded = deleteRestUntil_ > 0 && !deleteResting();
  if (restEnded) deleteRestUntil_ = 0;
  if (restEnded || engine().photos().version() != version_) refresh();
}

// Unscaled time is needed because the settings panel sets the time scale to 0 while it is open,
// and a rest in game time would not end.
bool ParentsPhotos::deleteResting() const { return engine().time().unscaledTime < deleteRestUntil_; }

void ParentsPhotos::Open() {
  if (isOpen()) return;
  click();
  page->setActive(true);
  // Close() leaves the question as it is, so a page closed over an unanswered "Delete all" would
  // otherwise open with it still showing.
  confirm->setActive(false);
  shown = 0;
  say("");
  refresh();
}

void ParentsPhotos::Close() {
  if (!isOpen()) return;
  click();
  page->setActive(false);
}

void ParentsPhotos::refresh() {
  // Taking the version here as well keeps update() from refreshing a second time for a delete made
  // on this page.
  version_ = engine().photos().version();
  photos_ = showablePhotos();
  int n = static_cast<int>(photos_.size());
  // Deleting the oldest of three leaves shown at 2 with two photos, so it becomes 1. With no
  // photos the upper bound is held at 0 instead of -1.
  shown = std::clamp<int32_t>(shown, 0, std::max(0, n - 1));
  // The count is tested first, so an empty list is not indexed. A picture that cannot be loaded
  // hides the card and blanks the counter, but the arrows below depend on n alone, so one can
  // still page past it.
  bool any = n > 0 && showPhoto(*picture, photos_[shown]);
  card->setActive(any);
  none->object().setActive(!any);
  const Sprite* d = any ? dishPicture(photos_[shown].dish) : nullptr;
  dish->object().setActive(d != nullptr);
  if (d) dish->sprite = d;
  count->text = any ? "Photo " + std::to_string(shown + 1) + " of " + std::to_string(n) : "";
  previous->object().setActive(n > 1);
  next->object().setActive(n > 1);
  previous->interactable = shown > 0;
  next->interactable = shown < n - 1;
  saveButton->interactable = any;
  deleteButton->interactable = any && !deleteResting();
  // Also photos whose files are broken, which no page shows.
  deleteAllButton->interactable = engine().photos().count() > 0;
}

void ParentsPhotos::say(const std::string& text) { note->text = ParentsCorner::wrap(text, kNoteWidth); }

void ParentsPhotos::Previous() {
  // refresh() enables this arrow only while shown is above 0, so the step down cannot go below the
  // newest photo. Next() relies on its arrow in the same way at the other end.
  if (!previous->isInteractable()) return;
  click();
  --shown;
  say("");
  refresh();
}

void ParentsPhotos::Next() {
  if (!next->isInteractable()) return;
  click();
  ++shown;
  say("");
  refresh();
}

void ParentsPhotos::SaveCopy() {
  if (!saveButton->isInteractable() || photos_.empty()) return;
  click();
  // This refers into photos_, which refresh() replaces; nothing may refresh before the last use of
  // p below.
  const Photo& p = photos_[shown];
  std::string bytes, error;
  if (!engine().photos().read(p, bytes, error)) {
    say("Not saved: " + error);
    return;
  }
  Handover h = giveToUser(bytes, copyName(p));
  if (!h.ok) {
    engine().log().error("photos: no copy of " + p.file + " saved: " + h.error);
    say("Not saved: " + h.error);
    return;
  }
  engine().log().debug("photos: a copy of " + p.file + " is " + h.file);
  say("Saved in " + h.place);
}

void ParentsPhotos::Delete() {
  if (!deleteButton->isInteractable() || photos_.empty()) return;
  click();
  // The photo goes by its file name, while shown stays put, so the next older photo moves into its
  // place.
  std::string error = engine().photos().remove(photos_[shown].file);
  say(error.empty() ? "Deleted." : "Not deleted: " + error);
  // Set before refresh(), which reads it to turn the button off. The rest also follows a delete
  // that failed.
  deleteRestUntil_ = engine().time().unscaledTime + kDeleteRest;
  refresh();
}

void ParentsPhotos::DeleteAll() {
  if (!deleteAllButton->isInteractable()) return;
  click();
  // Counts the whole store, not photos_: with five stored and one broken, the page says "of 4"
  // while the question says 5.
  size_t n = engine().photos().count();
  confirmText->text = n == 1 ? "Delete the one photo?" : "Delete all " + std::to_string(n) + " photos?";
  confirm->setActive(true);
  say("");
}

void ParentsPhotos::ConfirmDeleteAll() {
  // Once the question is gone, a second press of either answer does nothing.
  if (!confirm->activeSelf()) return;
  click();
  std::string error = engine().photos().removeAll();
  confirm->setActive(false);
  shown = 0;
  // After a failure part of the photos may remain; the refresh below shows what the store still
  // holds.
  say(error.empty() ? "All the photos are deleted." : "Not all deleted: " + error);
  refresh();
}

void ParentsPhotos::KeepAll() {
  if (!confirm->activeSelf()) return;
  click();
  confirm->setActive(false);
}

void ParentsPhotos::bind(ClassBuilder<ParentsPhotos>& c) {
  c.field("openButton", &ParentsPhotos::openButton)
      .field("page", &ParentsPhotos::page)
      .field("closeButton", &ParentsPhotos::closeButton)
      .field("card", &ParentsPhotos::card)
      .field("picture", &ParentsPhotos::picture)
      .field("dish", &ParentsPhotos::dish)
      .field("none", &ParentsPhotos::none)
      .field("count", &ParentsPhotos::count)
      .field("previous", &ParentsPhotos::previous)
      .field("next", &ParentsPhotos::next)
      .field("saveButton", &ParentsPhotos::saveButton)
      .field("deleteButton", &ParentsPhotos::deleteButton)
      .field("deleteAllButton", &ParentsPhotos::deleteAllButton)
      .field("confirm", &ParentsPhotos::confirm)
      .field("confirmText", &ParentsPhotos::confirmText)
      .field("yesButton", &ParentsPhotos::yesButton)
      .field("noButton", &ParentsPhotos::noButton)
      .field("note", &ParentsPhotos::note)
      .field("shown", &ParentsPhotos::shown);
  c.method("Open", &ParentsPhotos::Open)
      .method("Close", &ParentsPhotos::Close)
      .method("Previous", &ParentsPhotos::Previous)
      .method("Next", &ParentsPhotos::Next)
      .method("SaveCopy", &ParentsPhotos::SaveCopy)
      .method("Delete", &ParentsPhotos::Delete)
      .method("DeleteAll", &ParentsPhotos::DeleteAll)
      .method("ConfirmDeleteAll", &ParentsPhotos::ConfirmDeleteAll)
      .method("KeepAll", &ParentsPhotos::KeepAll);
}

}  // namespace tc
