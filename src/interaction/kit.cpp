#include "interaction/kit.h"

#include "ads/ads_calling.h"
#include "interaction/drag.h"
#include "sound/sound_manager.h"

namespace tc::kit {

Tween slide(SceneObject* o, float x, float delay) {
  if (!o) throw MissingReference("slide of an empty reference");
  o->setActive(true);
  return tween::localMoveX(o, x, kSlideTime).setDelay(delay);
}

Tween slideInAndPoint(SceneObject* o, float x, SceneObject* hand, float delay) {
  Ref<SceneObject> h(hand);
  return slide(o, x, delay).onComplete([h] {
    click();
    if (h) h->setActive(true);
  });
}

void cheer(int k) { sounds().playCheer(k); }
void loopCheer(int k) { sounds().loopCheer(k); }
void stopLoop() { sounds().StopLoop(); }
void click() { sounds().PlayEffect(sounds().buttonClick); }
void selectClick() { sounds().PlayEffect(sounds().SelectClick); }
void hit() { sounds().PlayEffect(sounds().hitPSEffect); }

void starBurst(SceneObject* templ, SceneObject* at) {
  if (!templ || !at) throw MissingReference("star burst without a template or a target");
  SceneObject* clone = engine().instantiate(*templ);
  clone->setPosition(at->position());
  if (auto* p = clone->getInChildren<ParticleEffect>()) p->play();
  engine().destroy(clone, kStarBurstLife);
}

void show(SceneObject* o) {
  if (o) o->setActive(true);
}
void hide(SceneObject* o) {
  if (o) o->setActive(false);
}

void arm(SceneObject* piece) {
  if (!piece) throw MissingReference("arming an empty reference");
  if (auto* b = piece->get<BoxTrigger>()) b->setEnabled(true);
  if (auto* d = piece->get<DragPiece>()) d->isCanvasObject = true;
}

void showNext(SceneObject* button, ParticleEffect* confetti, bool withCheer) {
  if (withCheer) cheer(kNextButtonCheer);
  if (confetti) confetti->play();
  show(button);
}

void curtainWipe(SceneObject* curtain, std::function<void()> swap, std::function<void()> done, float delay) {
  if (!curtain) throw MissingReference("curtain wipe without a curtain");
  curtain->setActive(true);
  Image* img = curtain->get<Image>();
  if (!img) throw MissingReference("the curtain has no image");
  Ref<Image> ref(img);
  tween::fillAmount(img, 1, kCurtainTime).setDelay(delay).onComplete([ref, swap, done] {
    if (swap) swap();
    if (!ref) return;
    tween::fillAmount(ref.get(), 0, kCurtainTime).onComplete([done] {
      if (done) done();
    });
  });
}

std::vector<Vec3> trailPoints(const std::vector<Ref<SceneObject>>& trail) {
  std::vector<Vec3> out;
  out.reserve(trail.size());
  for (auto& t : trail) out.push_back(t->position());
  return out;
}

Tween starTrail(SceneObject* star, const std::vector<Vec3>& points) {
  return tween::path(star, points, kTrailTime, PathType::CatmullRom, true, kTrailResolution)
      .setEase(Ease::Linear)
      .setLoops(kTrailLoops, LoopType::Restart);
}

void interstitial() { ads::ShowInterstitial(); }

void timeScale(float scale) { engine().setTimeScale(scale); }

void beginFill(FillBar b, const FillSpec& spec, FillCallbacks cb) {
  if (b.val) {
    b.fill.play();  // a finished tween stays finished
    return;
  }
  b.val = true;
  if (!b.bar) throw MissingReference("hold-to-fill without a bar");
  int32_t* counter = &b.counter;
  std::vector<Ref<SceneObject>>* framing = &b.framing;
  Ref<Image> owner(b.bar);
  auto afterStep = cb.afterStep;
  b.fill = tween::fillAmount(b.bar, spec.step, spec.time)
               .setLoops(spec.loops, LoopType::Incremental)
               .onStepComplete([owner, counter, framing, afterStep] {
                 if (!owner) return;  // the manager went with its scene
                 *counter += 1;
                 framing->at(*counter)->setActive(true);
                 if (afterStep) afterStep();
               })
               .onComplete([owner, done = cb.done] {
                 if (owner && done) done();
               });
  if (cb.onPlay) b.fill.onPlay(cb.onPlay);
  if (cb.onPause) b.fill.onPause(cb.onPause);
}

void endFill(Tween& fill) { fill.pause(); }

bool DropReceiver::take(BoxTrigger& other, const Pair& p) {
  if (other.object().name != p.dragged || object().name != p.receiver) return false;
  if (p.hand) p.hand->setActive(false);
  other.object().setActive(false);
  if (auto* box = object().get<BoxTrigger>()) box->setEnabled(false);
  if (auto* anim = object().get<Animator>()) {
    anim->setEnabled(true);
    if (p.clip >= 0) anim->play(clips.at(p.clip)->name);
  }
  if (p.method) {
    if (p.delay < 0)
      engine().call(*this, p.method);
    else
      Invoke(p.method, p.delay);
  }
  return true;
}

void FakePanel::awake() {
  const TypeInfo* t = Registry::get().find(manager);
  found_ = t ? engine().findComponent(*t, true) : nullptr;
  Invoke("ads", adsDelay);
}

void FakePanel::ads() { interstitial(); }

Image* FakePanel::theBar() {
  if (barField.empty()) return bar.get();
  Component* m = found_.get();
  if (!m) return nullptr;
  const FieldInfo* f = m->typeInfo().findField(barField);
  SceneObject* o = f ? f->objectAt(*m, 0) : nullptr;
  return o ? o->get<Image>() : nullptr;
}

void FakePanel::update() {
  Image* b = theBar();
  if (!b) throw MissingReference("the loading panel has no bar");
  if (b->fillAmount() < 1) {
    b->setFillAmount(b->fillAmount() + rate * engine().time().deltaTime);
    if (b->fillAmount() == 1.0f && !done_) {
      done_ = true;
      if (Component* m = found_.get()) engine().call(*m, "fake");
    }
  }
}

}  // namespace tc::kit
