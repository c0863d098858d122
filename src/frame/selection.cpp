/*
 * Runs the dish choice in two parts. A chosen card leads through nextScene() to Delay(), which
 * prefetches the kitchen and starts a coroutine that loads it 0.6 s later. The carousel slides its
 * cards in Movenext(), with counter naming the card in the middle. Its arrows are off while a
 * slide runs, and that state is also what holds back a swipe.
 */
#include "frame/selection.h"

#include "frame/game_manager.h"
#include "frame/loading.h"
#include "frame/swipe.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/tween.h"
#include "sound/sound_manager.h"

namespace tc {

namespace {
const char* kDishScenes[] = {"burgerScene", "CakeScene", "IceCream", "PizzaScene"};
}

void SelectionManager::nextScene(int i) {
  // The same number is stored as the choice and picks the scene, so 2 gives "IceCream"; a new dish
  // needs this bound and the table changed together.
  if (i < 0 || i > 3) return;
  sounds().PlayEffect(sounds().buttonClick);
  GameManager::Instance().SelectedCharater = i;
  Delay(kDishScenes[i]);
  if (auto* p = characters.at(0)->child(0)->get<ParticleEffect>()) p->play();
}

void SelectionManager::Delay(const std::string& name) {
  engine().prefetchScene(name);  // during the 0.6 s
  // The name is captured by copy, because the reference passed in may be gone when the action
  // runs.
  StartCoroutine(DelayCalling(0.6f, [name] { engine().loadScene(name); }));
}

// Both parameters are taken by value so that they live in the coroutine across the wait; a
// reference could dangle by then.
Routine SelectionManager::DelayCalling(float time, std::function<void()> action) {
  co_await WaitSeconds{time};
  action();
}

void SelectionManager::backHome() {
  sounds().PlayEffect(sounds().SelectClick);
  Loading::LoadingScene("MainMenu");
}

void SelectionManager::nextSceneForCharacter() { sounds().PlayEffect(sounds().buttonClick); }

void SelectionManager::bind(ClassBuilder<SelectionManager>& c) {
  c.field("characters", &SelectionManager::characters);
  c.method("nextScene", &SelectionManager::nextScene)
      .method("backHome", &SelectionManager::backHome)
      .method("nextSceneForCharacter", &SelectionManager::nextSceneForCharacter)
      .method("Delay", &SelectionManager::Delay);
}

void modelSelection::Movenext(bool moveNext) {
  // With cards and arrows off, a tap during the slide can neither choose a moving card nor start a
  // second slide.
  for (auto& card : selection) card->need<Button>().setEnabled(false);
  next->interactable = false;
  back->interactable = false;
  int n = static_cast<int>(selection.size());
  // The slide may outlive this object, for instance when the scene changes, so the callbacks test
  // this reference before touching anything.
  Ref<modelSelection> self(this);
  if (moveNext) {
    if (counter + 1 >= n) {
      back->interactable = true;
      return;
    }
    sounds().PlayEffect(sounds().SelectClick);
    tween::localMove(selection[counter].get(), {1751, 77, 0}, 0.5f).setEase(Ease::Linear);
    // The callback runs after counter has been moved on below, so it sees the arriving card. With
    // four cards and counter at 2, it enables card 3 and leaves next off, as 3 is the last.
    tween::localMove(selection[counter + 1].get(), {0, -144, 0}, 0.5f).setEase(Ease::Linear).onComplete([self] {
      if (!self) return;
      self->selection[self->counter]->need<Button>().setEnabled(true);
      if (self->counter != static_cast<int>(self->selection.size()) - 1) self->next->interactable = true;
      self->back->interactable = true;
    });
    counter += 1;
  } else {
    if (counter - 1 < 0) {
      next->interactable = true;
      return;
    }
    sounds().PlayEffect(sounds().SelectClick);
    tween::localMove(selection[counter].get(), {-1751, 77, 0}, 0.5f).setEase(Ease::Linear);
    // The mirror case: from 1 the callback sees 0, enables that card and leaves back off.
    tween::localMove(selection[counter - 1].get(), {0, -144, 0}, 0.5f).setEase(Ease::Linear).onComplete([self] {
      if (!self) return;
      self->selection[self->counter]->need<Button>().setEnabled(true);
      self->next->interactable = true;
      if (self->counter != 0) self->back->interactable = true;
    });
    counter -= 1;
  }
}

void CarouselSwipe::onUiEndDrag(const UiPointerEvent& ev) {
  if (!carousel) return;
  int way = sidewaysSwipe(ev, distance);
  if (way == 0) return;
  bool forward = way < 0;
  Button* arrow = (forward ? carousel->next : carousel->back).get();
  // Movenext() does not itself check for a slide in progress, so the arrow must be asked first;
  // otherwise a quick second swipe would move counter while cards are still travelling.
  if (arrow && arrow->isInteractable()) carousel->Movenext(forward);
}

void CarouselSwipe::bind(ClassBuilder<CarouselSwipe>& c) {
  c.field("carousel", &CarouselSwipe::carousel).field("distance", &CarouselSwipe::distance);
}

void modelSelection::bind(ClassBuilder<modelSelection>& c) {
  c.field("selection", &modelSelection::selection)
      .field("next", &modelSelection::next)
      .field("back", &modelSelection::back)
      .field("counter", &modelSelection::counter);
  c.method("Movenext", &modelSelection::Movenext);
}

}  // namespace tc
