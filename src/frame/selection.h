#pragma once
// The dish selection: a carousel of four cards; a choice is recorded and its
// kitchen loads 0.6 s later.
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace tc {

class SelectionManager : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> characters;

  void nextScene(int i);
  void backHome();
  void nextSceneForCharacter();
  void Delay(const std::string& name);
  Routine DelayCalling(float time, std::function<void()> action);
  static void bind(ClassBuilder<SelectionManager>& c);
};

class modelSelection : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> selection;
  Ref<Button> next;
  Ref<Button> back;
  int32_t counter = 0;

  void Movenext(bool moveNext);
  static void bind(ClassBuilder<modelSelection>& c);
};

// On the carousel's row (its cards and the row under them): a swipe that
// starts anywhere on it moves the carousel as its arrows do, a swipe to the
// left to the following card. A move in progress or
// an end of the carousel stops it exactly as it stops the arrows.
class CarouselSwipe : public Component {
 public:
  Ref<modelSelection> carousel;
  float distance = 120;  // canvas units sideways that make a swipe

  unsigned uiEvents() const override { return kUiBeginDrag | kUiDrag | kUiEndDrag; }
  void onUiEndDrag(const UiPointerEvent& ev) override;
  static void bind(ClassBuilder<CarouselSwipe>& c);
};

}  // namespace tc
