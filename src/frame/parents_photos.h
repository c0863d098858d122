#pragma once
// The album's photos for grown-ups, a page of the parents' corner (so behind
// the parental gate): one photo at a time, newest first, with "Save a copy"
// (into the Pictures folder on a desktop, a download in a browser:
// platform/user_files.h), "Delete" and "Delete all" (which asks once more).
// What happened is written under the buttons.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/photos.h"
#include "platform/ui.h"

namespace tc {

class ParentsPhotos : public Behaviour {
 public:
  Ref<Button> openButton;  // in the parents' corner
  Ref<SceneObject> page;
  Ref<Button> closeButton;
  Ref<SceneObject> card;  // the photo's card (hidden while there is no photo)
  Ref<Image> picture;
  Ref<Image> dish;
  Ref<Text> none;  // said instead of a photo while there is none
  Ref<Text> count;
  Ref<Button> previous, next;
  Ref<Button> saveButton, deleteButton, deleteAllButton;
  Ref<SceneObject> confirm;  // over the page: "Delete all N photos?" and its two answers
  Ref<Text> confirmText;
  Ref<Button> yesButton, noButton;
  Ref<Text> note;
  int32_t shown = 0;  // 0 is the newest

  void start() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void Open();
  void Close();
  void Previous();
  void Next();
  void SaveCopy();
  void Delete();
  void DeleteAll();
  void ConfirmDeleteAll();
  void KeepAll();
  bool isOpen() const { return page && page->activeSelf(); }
  // The name a copy is saved under: "Tiny Chefs cake 2026-01-04 15.31.png"
  // (the local time it was taken), or without the time when it is not known.
  static std::string copyName(const Photo& p);
  static void bind(ClassBuilder<ParentsPhotos>& c);

 private:
  void refresh();
  void say(const std::string& text);
  bool deleteResting() const;

  std::vector<Photo> photos_;
  uint64_t version_ = 0;
  double deleteRestUntil_ = 0;  // unscaled time; 0 once the Delete button is back
};

}  // namespace tc
