/*
 * Ties the engine's built-in component classes to the type names under which the registry finds
 * them.
 */
#include "platform/engine_types.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/hit_area.h"
#include "platform/layout_check.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/sprite_renderer.h"
#include "platform/tween_animation.h"
#include "platform/ui.h"

namespace tc {

void registerEngineTypes() {
  Registry& r = Registry::get();
  // Camera stands for the whole list: once its name is registered, a repeated call returns here
  // and adds nothing. A new type therefore needs only its own line below, after this check.
  if (r.find("Camera")) return;
  r.add<Camera>("Camera");
  r.add<SpriteRenderer>("SpriteRenderer");
  r.add<Canvas>("Canvas");
  r.add<GraphicRaycaster>("GraphicRaycaster");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<CanvasGroup>("CanvasGroup");
  r.add<Button>("Button");
  r.add<EventTrigger>("EventTrigger");
  r.add<BoxTrigger>("BoxTrigger");
  r.add<Body2D>("Body2D");
  r.add<Animator>("Animator");
  r.add<ParticleEffect>("ParticleEffect");
  r.add<AudioSource>("AudioSource");
  r.add<TweenAnimation>("TweenAnimation");
  r.add<LayoutKey>("LayoutKey");
  r.add<HitArea>("HitArea");
}

}  // namespace tc
