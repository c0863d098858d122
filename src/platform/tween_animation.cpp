/*
 * Turns the component's data fields into one tween when its object starts, and lets bindings or
 * code steer it afterwards. create() picks the tween function from kind, applies the shared timing
 * settings and keeps the handle in tween_, which the DO methods and onDestroy() then act on.
 * Fields are read only while create() runs, so changing one later has no effect on a tween that
 * already exists.
 */
#include "platform/tween_animation.h"

#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

void TweenAnimation::create() {
  SceneObject* o = &object();
  switch (kind) {
    case Kind::Move:
      tween_ = tween::move(o, to, duration);
      break;
    case Kind::LocalMove:
      tween_ = tween::localMove(o, to, duration);
      break;
    // The single-axis kinds read one component of to and ignore the others.
    case Kind::LocalMoveX:
      tween_ = tween::localMoveX(o, to.x, duration);
      break;
    case Kind::LocalMoveY:
      tween_ = tween::localMoveY(o, to.y, duration);
      break;
    case Kind::Rotate:
      tween_ = tween::rotate(o, to, duration, RotateMode::FastBeyond360);
      break;
    case Kind::LocalRotate:
      tween_ = tween::localRotate(o, to, duration, RotateMode::FastBeyond360);
      break;
    case Kind::Scale:
      tween_ = tween::scale(o, to, duration);
      break;
    case Kind::Color:
      // Image is tried first, so an object with both an Image and a SpriteRenderer has only its
      // Image coloured.
      if (auto* i = o->get<Image>())
        tween_ = tween::color(i, toColor, duration);
      else if (auto* s = o->get<SpriteRenderer>())
        tween_ = tween::color(s, toColor, duration);
      break;
    case Kind::Fade:
      // The group comes first: its alpha is multiplied into everything below it by groupAlphaOf,
      // so one tween fades the whole subtree.
      if (auto* g = o->get<CanvasGroup>())
        tween_ = tween::fade(g, toValue, duration);
      else if (auto* i = o->get<Image>())
        tween_ = tween::fade(i, toValue, duration);
      else if (auto* s = o->get<SpriteRenderer>())
        tween_ = tween::fade(s, toValue, duration);
      break;
    case Kind::Fill:
      if (auto* i = o->get<Image>()) tween_ = tween::fillAmount(i, toValue, duration);
      break;
  }
  // Kept after completion so it can be restarted.
  tween_.setDelay(delay)
      .setEase(ease)
      .setLoops(loops, loopType)
      .setRelative(relative)
      .setUnscaled(unscaled)
      .setAutoKill(false);
  tween_.with([this](TweenData& d) { d.target = id(); });  // dies with this component
  // The tween exists even without autoPlay, so DOPlay has something to start.
  if (!autoPlay) tween_.pause();
}

void TweenAnimation::start() { create(); }
void TweenAnimation::onDestroy() { tween_.kill(); }
void TweenAnimation::DOPlay() { tween_.play(); }
void TweenAnimation::DOPause() { tween_.pause(); }
// After DOKill the handle is no longer active, so the tween is built again from the present field
// values. create() may leave it paused, hence restart() comes last.
void TweenAnimation::DORestart() {
  if (!tween_.isActive()) create();
  tween_.restart();
}
void TweenAnimation::DOKill() { tween_.kill(); }

void TweenAnimation::bind(ClassBuilder<TweenAnimation>& c) {
  // The numbers must follow the order of Kind in the header: "fade" is 8 because Fade is the ninth
  // enumerator. Inserting a kind in the middle shifts all those after it.
  c.enumField("kind", &TweenAnimation::kind,
              {{"move", 0},
               {"localMove", 1},
               {"localMoveX", 2},
               {"localMoveY", 3},
               {"rotate", 4},
               {"localRotate", 5},
               {"scale", 6},
               {"color", 7},
               {"fade", 8},
               {"fill", 9}})
      .field("to", &TweenAnimation::to)
      .field("toValue", &TweenAnimation::toValue)
      .field("toColor", &TweenAnimation::toColor)
      .field("duration", &TweenAnimation::duration)
      .field("delay", &TweenAnimation::delay)
      .custom(
          "ease",
          [](TweenAnimation& t, const json& j, FieldContext& ctx) {
            // The string test comes first, so get<std::string>() is not reached for a value of
            // another type.
            if (!j.is_string() || !easeFromName(j.get<std::string>(), t.ease)) ctx.fail("unknown ease " + j.dump());
          },
          [](const TweenAnimation& s, TweenAnimation& d) { d.ease = s.ease; })
      .field("loops", &TweenAnimation::loops)
      .enumField("loopType", &TweenAnimation::loopType, {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}})
      .field("relative", &TweenAnimation::relative)
      .field("autoPlay", &TweenAnimation::autoPlay)
      .field("unscaled", &TweenAnimation::unscaled);
  c.method("DOPlay", &TweenAnimation::DOPlay)
      .method("DOPause", &TweenAnimation::DOPause)
      .method("DORestart", &TweenAnimation::DORestart)
      .method("DOKill", &TweenAnimation::DOKill);
}

}  // namespace tc
