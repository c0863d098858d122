/*
 * Carries out the small actions that cooking steps are put together from: moving and showing
 * objects, guiding hands, dragging, chained steps, bars filled by holding, drops and loading
 * panels. A drop runs through DropReceiver::take, which reports the hand's action to handDone;
 * that stamps it in a table shared by the whole program, and Steps::show compares the stamp with
 * the count read when its chain was built. Fill bars work on fields their manager owns, and the
 * last one begun is remembered for fillUnderway. Many functions throw MissingReference on an empty
 * reference, while show, hide and handDone accept one.
 */
#include "interaction/kit.h"

#include <unordered_map>

#include "ads/ads_calling.h"
#include "frame/dish_photo.h"
#include "interaction/drag.h"
#include "interaction/hand_guide.h"
#include "platform/tween_animation.h"
#include "sound/sound_manager.h"

namespace tc::kit {

// The object is made active at once, so with a delay it already stands at its old place while the
// delay runs. Only an enabled DragPiece gets the new home and the wrapped tween below.
Tween slide(SceneObject* o, float x, Slide opt) {
  if (!o) throw MissingReference("slide of an empty reference");
  o->setActive(true);
  Tween t = tween::localMoveX(o, x, opt.time).setDelay(opt.delay).setEase(opt.ease);
  DragPiece* piece = o->get<DragPiece>();
  if (!piece || !piece->enabled()) return t;
  // A piece's home is where its slide ends, whenever it is first pressed; held
  // on the way, it stays under the finger and the slide goes on without it.
  piece->setHome({x, o->localPosition().y});
  // The wrapper skips the write while the piece is held and lets the tween's time run on, so a
  // piece let go early joins the slide where it has got to by then. A Ref, because the piece may
  // be gone before the tween ends.
  Ref<DragPiece> ref(piece);
  return t.with([ref](TweenData& d) {
    d.apply = [ref, apply = std::move(d.apply)](TweenData& td, float u, int loop) {
      if (DragPiece* p = ref.get(); p && p->held()) return;
      apply(td, u, loop);
    };
  });
}

// Only the move is returned: a delay or a callback added to it by the caller does not touch the
// scale tween, which has been made separately.
Tween carry(SceneObject* o, Vec3 to, float size, float seconds, Ease ease) {
  if (!o) throw MissingReference("carrying an empty reference");
  tween::scale(o, size, seconds).setEase(ease);
  return tween::localMove(o, to, seconds).setEase(ease);
}

void cheer(int k) { sounds().playCheer(k); }
void loopCheer(int k) { sounds().loopCheer(k); }
void stopLoop() { sounds().StopLoop(); }
void click() { sounds().PlayEffect(sounds().buttonClick); }
void selectClick() { sounds().PlayEffect(sounds().SelectClick); }
void hit() { sounds().PlayEffect(sounds().hitPSEffect); }
void wrong() { sounds().PlayEffect(sounds().wrong); }
void stopEffects() { sounds().StopEffect(); }

void starBurst(SceneObject* templ, SceneObject* at) {
  if (!templ || !at) throw MissingReference("star burst without a template or a target");
  SceneObject* clone = engine().instantiate(*templ);
  clone->setPosition(at->position());
  if (auto* p = clone->getInChildren<ParticleEffect>()) p->play();
  engine().destroy(clone, kStarBurstLife);
}

// Goes through handDone and not hide, so the choice is stamped and a chain built before it does
// not bring the hand back.
void choiceMade(SceneObject* grid) {
  if (grid) handDone(grid->findChild("hand"));
}

void choiceOffered(SceneObject* grid) {
  if (grid) show(grid->findChild("hand"));
}

void toolOffered(SceneObject* tool) { choiceOffered(tool); }
void toolDone(SceneObject* tool) { choiceMade(tool); }

void show(SceneObject* o) {
  if (o) o->setActive(true);
}
void hide(SceneObject* o) {
  if (o) o->setActive(false);
}

// The box's offset is in the object's own space, so the world matrix brings in its scale and
// rotation. A box that is switched off still counts, which lets a hand be aimed at a piece not
// armed yet.
Vec2 hitMiddle(SceneObject& o) {
  if (auto* box = o.get<BoxTrigger>()) return o.worldMatrix().apply(box->offset);
  return o.position().xy();
}

namespace {
// Where the hand's middle stands, in its parent's space, for its tip to be at a world point.
Vec2 handStandFor(SceneObject& hand, Vec2 world) {
  // The tip's offset from the middle, turned and scaled as the hand is now but not shifted. At 160
  // x 180 and scale 1 it is (-52, 66), so for a tip at (100, 50) in the parent's space the middle
  // stands at (152, -16).
  Vec2 tip = hand.localMatrix().applyVector({kHandTipX * hand.size().x, kHandTipY * hand.size().y});
  SceneObject* parent = hand.parent();
  Affine toParent = parent ? parent->worldMatrix().inverse() : Affine{};
  return toParent.apply(world) - tip;
}
}  // namespace

void pointHand(SceneObject* hand, SceneObject* at) {
  if (!hand || !at) throw MissingReference("pointing a hand with an empty reference");
  Vec2 p = handStandFor(*hand, hitMiddle(*at));
  hand->setLocalPosition({p.x, p.y, hand->localPosition().z});
}

namespace {
// Where a piece is picked up: one held now at its home, where letting go sends it.
Vec2 pickMiddle(SceneObject& piece) {
  auto* d = piece.get<DragPiece>();
  // Without an assigned home there is nowhere to measure but where the piece is now.
  if (!d || !d->held() || !d->isPosAssigned) return hitMiddle(piece);
  Vec3 now = piece.localPosition();
  // Put at its home just long enough to measure its hit area there, then back under the finger
  // within the same call.
  piece.setLocalPosition({d->InitialPosition.x, d->InitialPosition.y, now.z});
  Vec2 home = hitMiddle(piece);
  piece.setLocalPosition(now);
  return home;
}
}  // namespace

void aimHand(SceneObject* hand, SceneObject* piece, SceneObject* target) {
  if (!hand || !piece || !target) throw MissingReference("aiming a hand with an empty reference");
  Vec2 from = handStandFor(*hand, pickMiddle(*piece)), to = handStandFor(*hand, hitMiddle(*target));
  float z = hand->localPosition().z;
  hand->setLocalPosition({from.x, from.y, z});
  auto* bob = hand->get<TweenAnimation>();
  if (!bob) return;
  // Both ends are worked out in the parent's space, so the preset is forced to an absolute local
  // move, whatever kind it was before. A hand without a preset tween has been placed on the piece
  // and is left at that.
  bob->kind = TweenAnimation::Kind::LocalMove;
  bob->relative = false;
  bob->to = {to.x, to.y, z};
  // A bobbing under way starts again from the new place; one not started yet starts there.
  if (bob->isStarted()) {
    bob->DOKill();
    bob->DORestart();
  }
}

namespace {
// When each hand's action was last taken, by the count of actions then. Hands
// of scenes gone are forgotten now and then, so long play stays flat.
struct Actions {
  // A running number, not a time. The first action gets 1, so any stamp is newer than a count of
  // 0.
  uint64_t count = 0;
  std::unordered_map<uint64_t, uint64_t> lastTaken;
};
Actions& actions() {
  static Actions a;
  return a;
}
// The index goes in the upper 32 bits and gen in the lower: index 3 with gen 2 gives 12884901890.
// An id that reuses an index with another gen therefore gets its own key. handDone takes the key
// apart the same way.
uint64_t keyOf(EntityId id) { return (static_cast<uint64_t>(id.index) << 32) | id.gen; }
constexpr size_t kForgetAbove = 256;
}  // namespace

// The action is stamped even if the hand is hidden already; that is the case of a piece used
// before the chain got round to showing its hand.
void handDone(SceneObject* hand) {
  if (!hand) return;
  hand->setActive(false);
  Actions& a = actions();
  // Only hands that no longer resolve are dropped, so the stamps of living ones are kept, even if
  // that leaves the table above the limit.
  if (a.lastTaken.size() >= kForgetAbove)
    std::erase_if(a.lastTaken, [](const auto& e) {
      return !EntityTable::current().resolve({static_cast<uint32_t>(e.first >> 32), static_cast<uint32_t>(e.first)});
    });
  a.lastTaken[keyOf(hand->id())] = ++a.count;
}

uint64_t actionsTaken() { return actions().count; }

bool takenSince(const SceneObject* hand, uint64_t since) {
  if (!hand) return false;
  const Actions& a = actions();
  auto it = a.lastTaken.find(keyOf(hand->id()));
  // Strictly later: for a chain built at count 4, action 4 came before it and the hand may show,
  // while action 5 keeps it hidden.
  return it != a.lastTaken.end() && it->second > since;
}

void replay(SceneObject* o) {
  if (!o) throw MissingReference("replaying the tweens of an empty reference");
  std::vector<TweenAnimation*> anims;
  o->getAll(anims);
  // One not started yet plays from its start when it starts: restarting it now would make a second tween.
  for (auto* a : anims)
    if (a->isStarted()) a->DORestart();
}

void markChoice(const std::vector<Ref<SceneObject>>& buttons, int i) {
  // at() throws on an index out of range before any ring has changed.
  SceneObject* chosen = buttons.at(static_cast<size_t>(i)).get();
  for (auto& b : buttons)
    if (b.get() != chosen) b->child(kChoiceRing)->setActive(false);
  chosen->child(kChoiceRing)->setActive(true);
}

// A part the piece lacks is skipped. The animator is only ever switched on here; leaving the
// option false does not switch it off.
void arm(SceneObject* piece, Arm opt) {
  if (!piece) throw MissingReference("arming an empty reference");
  if (auto* b = piece->get<BoxTrigger>()) b->setEnabled(true);
  if (auto* d = piece->get<DragPiece>()) d->isCanvasObject = true;
  if (opt.animator)
    if (auto* a = piece->get<Animator>()) a->setEnabled(true);
}

void capOff(SceneObject* cap, SceneObject* bottle, SceneObject* hand) {
  if (!cap) throw MissingReference("a cap from an empty reference");
  cap->setActive(false);
  if (auto* a = cap->get<Animator>()) a->setEnabled(false);
  button(cap).setEnabled(false);
  // A second opening after the bottle was poured (its button stayed on) brings no hand.
  if (bottle && bottle->activeInHierarchy()) show(hand);
  arm(bottle);
}

Button& button(SceneObject* o) { return need<Button>(o); }

void closeDoor(Button& open, SceneObject& hint, SceneObject& closed) {
  // The button goes off as well as its picture, so showing the picture again later does not by
  // itself make it take a press.
  open.setEnabled(false);
  hide(&hint);
  hide(&open.object());
  show(&closed);
}

void restartAnimator(SceneObject* o) {
  Animator* a = &need<Animator>(o);
  a->setEnabled(true);
  // Rebound before playing, so the clip starts from the object's original values and not from
  // where the last one left them. An object with no clip is only switched on and rebound.
  a->rebind();
  if (!a->defaultClip.empty())
    a->play(a->defaultClip);
  else if (!a->clips.empty() && a->clips.front())
    a->play(a->clips.front()->name);
}

DragPiece* makeDraggable(SceneObject* o, Piece opt) {
  if (!o) throw MissingReference("a draggable piece from an empty reference");
  if (opt.rename) o->name = opt.rename;
  if (auto* box = o->get<BoxTrigger>()) {
    box->setEnabled(opt.colliderOn);
    if (opt.solid) box->isTrigger = false;
  }
  if (!opt.keepReceiver) {
    // Collected first and destroyed afterwards, as one object may carry several receivers.
    std::vector<DropReceiver*> receivers;
    o->getAll(receivers);
    for (auto* r : receivers) engine().destroy(r);
  }
  if (opt.removeAnimator) engine().destroy(o->get<Animator>());
  if (opt.removeCanvas) {
    // The raycaster first: it needs its canvas.
    engine().destroy(o->get<GraphicRaycaster>());
    engine().destroy(o->get<Canvas>());
  }
  auto* piece = o->add<Drag>();
  piece->isCanvasObject = opt.canvasFollow;
  // Kinematic, so the finger and the tweens move the piece and physics forces do not.
  o->add<Body2D>()->kinematic = true;
  return piece;
}

void showNext(SceneObject* button, ParticleEffect* confetti, bool withCheer) {
  if (withCheer) cheer(kNextButtonCheer);
  if (confetti) confetti->play();
  show(button);
  expectPress(button);
}

void photo(const char* dish, const std::vector<SceneObject*>& objects, const std::vector<SceneObject*>& leaveOut) {
  takeDishPhoto(dish, objects, leaveOut);
}

void interstitial() { ads::ShowInterstitial(); }
void showBanners() { ads::showBanner(); }

void timeScale(float scale) { engine().setTimeScale(scale); }

// ---- steps ------------------------------------------------------------------------

namespace {
Image* curtainImage(const Ref<SceneObject>& curtain) {
  Image* img = curtain->get<Image>();
  if (!img) throw MissingReference("the curtain " + curtain->path() + " has no image");
  return img;
}
}  // namespace

Steps& Steps::slide(const Ref<SceneObject>& o, float x, Slide opt) {
  // Captured by value and made only when its turn comes, so the object's height and its DragPiece
  // are read at that time, not while the chain is being written.
  return then([o, x, opt] { return kit::slide(o.get(), x, opt); });
}
Steps& Steps::then(std::function<Tween()> make) {
  seq_.then(std::move(make));
  return *this;
}
Steps& Steps::wait(float seconds) {
  seq_.wait(seconds);
  return *this;
}
Steps& Steps::call(std::function<void()> fn) {
  seq_.call(std::move(fn));
  return *this;
}
Steps& Steps::click() { return call(kit::click); }
Steps& Steps::show(const Ref<SceneObject>& o) {
  // Read while the chain is built. Read inside the step, it would equal the newest stamp, no
  // action could be later, and the hand would come back.
  uint64_t since = actionsTaken();
  return call([o, since] {
    if (!takenSince(o.get(), since)) kit::show(o.get());
  });
}
Steps& Steps::showNext(const Ref<SceneObject>& button) {
  return call([button] { kit::showNext(button.get(), nullptr, false); });
}
Steps& Steps::hide(const Ref<SceneObject>& o) {
  return call([o] { kit::hide(o.get()); });
}
Steps& Steps::curtainIn(const Ref<SceneObject>& curtain, float delay) {
  return then([curtain, delay] {
    // The delay belongs to the fill alone; the curtain is active from the start of the step.
    curtain->setActive(true);
    return tween::fillAmount(curtainImage(curtain), 1, kCurtainTime).setDelay(delay);
  });
}
// The curtain is left active with a fill of 0.
Steps& Steps::curtainOut(const Ref<SceneObject>& curtain) {
  return then([curtain] { return tween::fillAmount(curtainImage(curtain), 0, kCurtainTime); });
}

// swap runs only once the fill has reached 1, so the change is made behind the curtain. With a
// delay of 0.5 s it comes 1.5 s after the start, and the steps added by the caller begin at 2.5 s.
Steps curtainWipe(const Entity* owner, const Ref<SceneObject>& curtain, std::function<void()> swap, Wipe opt) {
  Steps s(owner);
  s.curtainIn(curtain, opt.delay).call(std::move(swap)).curtainOut(curtain);
  return s;
}

Steps wipeTo(const Entity* owner, const Ref<SceneObject>& curtain, const Ref<SceneObject>& from,
             const Ref<SceneObject>& to, Wipe opt) {
  return curtainWipe(
      owner, curtain,
      [from, to, ads = opt.interstitial] {
        if (ads) interstitial();
        hide(from.get());
        show(to.get());
      },
      opt);
}

// ---- star trail ------------------------------------------------------------------

std::vector<Vec3> trailPoints(const std::vector<Ref<SceneObject>>& trail) {
  // World positions as they are now; moving the markers later does not change a trail already
  // made.
  std::vector<Vec3> out;
  out.reserve(trail.size());
  for (auto& t : trail) out.push_back(t->position());
  return out;
}

// The path is closed, so each restart begins where the lap before it ended and the star does not
// jump. Linear ease keeps it from slowing at the joins; three laps take 3 s.
Tween starTrail(SceneObject* star, const std::vector<Vec3>& points) {
  return tween::path(star, points, kTrailTime, PathType::CatmullRom, true, kTrailResolution)
      .setEase(Ease::Linear)
      .setLoops(kTrailLoops, LoopType::Restart);
}

// ---- hold-to-fill bar ----------------------------------------------------------------

namespace {
// The last bar begun, with its owner: the tween is looked at only while the
// owner lives (and so the engine that runs it).
struct LastFill {
  EntityId owner;
  Tween fill;
};
LastFill& lastFill() {
  static LastFill f;
  return f;
}
}  // namespace

bool fillUnderway() {
  const LastFill& f = lastFill();
  if (!EntityTable::current().resolve(f.owner)) return false;
  return f.fill.isActive() && !f.fill.isComplete();
}

void beginFill(const Entity& owner, FillBar b, const FillSpec& spec, FillCallbacks cb) {
  // Begun before: the bar goes on with the callbacks of the first call, and those passed now are
  // dropped.
  if (b.val) {
    b.fill.play();  // a finished tween stays finished
    return;
  }
  b.val = true;
  if (!b.bar) throw MissingReference("hold-to-fill without a bar");
  // b is this call's own copy, but its members are references, so these addresses are those of the
  // manager's fields and outlast the call. Capturing b's own address would not.
  int32_t* counter = &b.counter;
  std::vector<Ref<SceneObject>>* framing = &b.framing;
  // Incremental loops each start where the last one ended. The cake's grinder adds 1/9 a loop for
  // 9 loops of 1 s and is full after 9 s.
  b.fill = tween::fillAmount(b.bar, spec.step(), spec.time)
               .setEase(Ease::Linear)
               .setLoops(spec.loops, LoopType::Incremental)
               .ownedBy(&owner)
               .onStepComplete([counter, framing, afterStep = std::move(cb.afterStep)] {
                 *counter += 1;
                 // Counted up before the lookup: from a counter of 0 the first loop shows entry 1,
                 // and entry 0 is not touched here. Past the end of the list no picture is shown,
                 // but afterStep still runs.
                 size_t k = static_cast<size_t>(*counter);
                 if (k < framing->size())
                   if (SceneObject* picture = (*framing)[k].get()) picture->setActive(true);
                 if (afterStep) afterStep();
               });
  if (cb.done) b.fill.onComplete(std::move(cb.done));
  if (cb.onPlay) b.fill.onPlay(std::move(cb.onPlay));
  if (cb.onPause) b.fill.onPause(std::move(cb.onPause));
  lastFill() = {owner.id(), b.fill};
}

// The fill and val stay as they are, so the next beginFill resumes from here.
void endFill(Tween& fill) { fill.pause(); }

// ---- drop receivers ------------------------------------------------------------------

bool DropReceiver::names(const BoxTrigger& other, const Row& row) const {
  // The names must match to the letter, spaces included; renaming an object in the scene quietly
  // stops its row.
  return other.object().name == row.dragged && object().name == row.receiver;
}

bool DropReceiver::take(BoxTrigger& other, const Row& row) {
  if (!names(other, row)) return false;
  // Runs while the piece is still in place and the trigger still on; call, further down, runs
  // after both have been dealt with.
  if (row.first) row.first();
  handDone(row.hand);
  if (row.piece == Dropped::Hide) {
    other.object().setActive(false);
  } else {
    other.setEnabled(false);
    // Still held: without letting go, the pointer would keep it and its release send it home.
    if (auto* d = other.object().get<DragPiece>()) d->letGo();
  }
  if (row.disarm)
    if (auto* box = object().get<BoxTrigger>()) box->setEnabled(false);
  // Tests whether a clip was given, not its value, so clip 0 plays too.
  if (row.clip) {
    Animator* anim = &need<Animator>(object());
    anim->setEnabled(true);
    anim->play(clips.at(*row.clip)->name);
  }
  if (row.call) row.call();
  if (row.method) Invoke(row.method, row.delay);
  return true;
}

bool DropReceiver::takeBatter(BoxTrigger& other, SceneObject* itemHand, SceneObject* milkHand, const BatterMethods& m) {
  const Row rows[] = {
      {.dragged = "sugar_bottle_shadow", .hand = itemHand, .clip = 0, .method = m.sugar, .delay = 2.8f},
      {.dragged = "flour back", .hand = itemHand, .clip = 1, .method = m.flour, .delay = 2.8f},
      {.dragged = "oil_jaar_shadow", .hand = itemHand, .clip = 2, .method = m.oil, .delay = 2.8f},
      {.dragged = "egg", .hand = itemHand, .clip = 3, .method = m.egg, .delay = 3.5f},
      {.dragged = "salt_shadow", .hand = itemHand, .clip = 4, .method = m.salt, .delay = 3.5f},
      {.dragged = "Milk", .hand = milkHand, .clip = 5, .method = m.milk, .delay = 3.5f},
  };
  // Every row is tested: a drop hides its piece and switches the bowl off, so one overlap fires one row.
  bool matched = false;
  // Copied, so that the receiver's name, the same for all rows, can be filled in.
  for (Row row : rows) {
    row.receiver = " Mainbowl";
    // take stands on the left of the ||, so it runs even after an earlier row has matched.
    matched = take(other, row) || matched;
  }
  return matched;
}

// Each row asks for another receiver name, so this receiver's own object decides whether it acts
// as the tray, the piece being cut or the bowl. Without a cuts counter the knife's row is left
// out.
bool DropReceiver::takeChopped(BoxTrigger& other, const ChopHands& hands, const ChopRow& row) {
  if (take(other, {.dragged = row.whole, .receiver = "tray", .hand = hands.tray, .call = row.onTray})) return true;
  if (row.cuts &&
      takeCounted(other, *row.cuts,
                  {.dragged = "Knife", .receiver = row.cut, .hand = hands.knife, .clip = 0, .delay = row.cutDelay},
                  row.cutMethods))
    return true;
  return take(other, {.dragged = row.chopped,
                      .receiver = row.bowl,
                      .hand = hands.bowls,
                      .clip = 0,
                      .method = row.bowlMethod,
                      .delay = 2});
}

bool DropReceiver::takeCounted(BoxTrigger& other, int32_t& count, Row row, const std::vector<MethodName>& methods) {
  if (!names(other, row)) return false;
  // Counted before the limit is tested, so contacts past the last method still add up but leave
  // the piece, the hand and the trigger alone. With three methods and clip 0, the second contact
  // plays clip 1 and calls methods[1]; the fourth only makes count 4.
  count += 1;
  if (count < 1 || count > static_cast<int32_t>(methods.size())) return false;
  if (row.clip) row.clip = *row.clip + count - 1;
  row.method = methods[count - 1];
  // The row normally switches this trigger off, so it has to be switched on again before the next
  // contact can count.
  return take(other, row);
}

void FakePanel::awake() {
  const TypeInfo* t = Registry::get().find(manager);
  // An unknown type name leaves this empty. A panel with its own bar still fills then and just
  // calls nobody; one that uses barField needs the manager to find its bar.
  found_ = t ? engine().findComponent(*t, true) : nullptr;
  Invoke(&FakePanel::ads, adsDelay);
}

void FakePanel::ads() { interstitial(); }

Image* FakePanel::theBar() {
  if (barField.empty()) return bar.get();
  Component* m = found_.get();
  if (!m) return nullptr;
  // The field is looked up by name on each update, so a bar the manager assigns later is picked
  // up. A missing field or object gives null, which update reports.
  const FieldInfo* f = m->typeInfo().findField(barField);
  SceneObject* o = f ? f->objectAt(*m, 0) : nullptr;
  return o ? o->get<Image>() : nullptr;
}

void FakePanel::update() {
  Image* b = theBar();
  if (!b) throw MissingReference("the loading panel has no bar");
  if (b->fillAmount() < 1) {
    b->setFillAmount(b->fillAmount() + rate * engine().time().deltaTime);
    // Relies on the fill stopping at exactly 1: a value beyond it would never call the manager. At
    // a rate of 0.2 and 60 frames a second each frame adds about 0.0033, so the bar takes 5 s.
    // done_ keeps a bar that is emptied and filled again from calling twice.
    if (b->fillAmount() == 1.0f && !done_) {
      done_ = true;
      if (Component* m = found_.get()) engine().call(*m, "fake");
    }
  }
}

}  // namespace tc::kit
