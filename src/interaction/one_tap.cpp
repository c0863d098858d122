#include "interaction/one_tap.h"

#include "frame/one_tap.h"
#include "frame/setting_popup.h"
#include "interaction/hand_guide.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace tc::kit {

namespace {

// The buttons that are a grown-up's way out or to the settings: the scene's
// "home" and the settings panel's open button.
bool frameControl(Engine& engine, const SceneObject& o) {
  if (o.name == "home") return true;
  auto* s = engine.findObjectOfType<SettingPopup>();
  return s && s->SettingOpenButton && &s->SettingOpenButton->object() == &o;
}

}  // namespace

bool oneTapPress(Engine& engine, const HandGuide& guide, Vec2 at, Ref<SceneObject>& lastChoice) {
  if (!oneTapOn() || !guide.inKitchen() || guide.framePanelOpen()) return false;
  Reached r = reachedAt(engine, at);
  if (r.button && frameControl(engine, *r.button)) return false;
  // A choice the child taps is taken; tapped again, it means go on.
  if (r.button && choiceGridOf(r.button) && lastChoice.get() != r.button) {
    lastChoice = r.button;
    return false;
  }
  std::optional<HandAsk> ask = guide.kitchenAsks();
  if (!ask) return true;
  Input& in = engine.input();
  switch (ask->kind) {
    case HandAsk::Kind::Tap:
      in.planTap(ask->at);
      break;
    case HandAsk::Kind::Drag:
      in.planDrag(ask->at, ask->to);
      break;
    case HandAsk::Kind::Rub: {
      // Until its work is done: the bar fills over its own time.
      in.planRub(ask->at, ask->to, 60, ask->rubDone);
      break;
    }
  }
  return true;
}

void installOneTap(Engine& engine, const HandGuide& guide) {
  engine.input().takePress = [&engine, &guide, last = Ref<SceneObject>()](Vec2 at) mutable {
    return oneTapPress(engine, guide, at, last);
  };
}

}  // namespace tc::kit
