/*
 * Runs the shared steps of the kitchens: pouring and grinding at a batter table, cutting at a
 * chopping station, picking from a grid. A station method does its instant part first (cheers,
 * stars, hiding), then queues slides, clicks and hands on a Steps chain for the owner. The
 * chopping station records no progress, so its caller keeps the order: setOut, onTray, any cuts,
 * lastCut, then nextPiece, which leads back to onTray. Pieces are armed at the end of a chain,
 * when the place they go to is ready.
 */
#include "interaction/stations.h"

#include "interaction/pointer_controls.h"

namespace tc::kit {

// ---- the batter table -------------------------------------------------------------

void BatterTable::openCap(SceneObject& cap, SceneObject* hand, MethodName opened, bool buttonOff) const {
  if (buttonOff) button(&cap).setEnabled(false);
  need<Animator>(cap).setEnabled(true);
  handDone(hand);
  owner_.Invoke(opened, kCapOpening);
}

void BatterTable::arrived(int cheer) const {
  // The parameter hides the function of the same name, so the call needs its kit:: prefix.
  kit::cheer(cheer);
  starBurst(p_.stars.get(), p_.starsAt);
  need<BoxTrigger>(p_.bowl).setEnabled(true);
}

Steps BatterTable::bringNext(const Ref<SceneObject>& next, NextIngredient opt) const {
  return bringNext(steps(&owner_), next, std::move(opt));
}

Steps BatterTable::bringNext(Steps before, const Ref<SceneObject>& next, NextIngredient opt) const {
  // Links are added to before itself, so the results of slide and call can be dropped. An empty
  // arrived adds no link.
  before.slide(next, opt.x).click();
  if (opt.arrived) before.call(std::move(opt.arrived));
  return before.show(opt.hand ? opt.hand : p_.hand);
}

Steps BatterTable::arrive(int cheer, const Ref<SceneObject>& next, NextIngredient opt) const {
  arrived(cheer);
  return bringNext(next, std::move(opt));
}

Steps BatterTable::bringGrinder(Steps before, float delay) const {
  return before.show(p_.grinder)
      .slide(p_.barFrame, kBarFrameAt)
      .slide(p_.grinder, kGrinderAt, {.delay = delay})
      .click()
      .show(p_.arrows)
      .call([grinder = p_.grinder] { toolOffered(grinder.get()); });
}

void BatterTable::grind(const FillSpec& spec, std::function<void()> done) const {
  beginFill(owner_, bar_, spec,
            {.afterStep =
                 [loose = p_.loose] {
                   for (auto& picture : loose) hide(picture.get());
                 },
             .done = std::move(done)});
}

void BatterTable::stopGrinding() const { endFill(bar_.fill); }

Steps BatterTable::grinderAway(GrinderAway opt) const {
  // With keepFrom 3 and five pictures, 0 to 2 are hidden and 3 and 4 stay. A keepFrom past the end
  // stops at the last picture.
  for (int k = 0; k < opt.keepFrom && k < static_cast<int>(bar_.framing.size()); ++k)
    hide(bar_.framing[static_cast<size_t>(k)].get());
  hide(p_.arrows.get());
  toolDone(p_.grinder.get());
  if (auto* d = p_.grinder->get<newDrag>()) d->setEnabled(false);
  hide(p_.barFrame.get());
  return steps(&owner_).slide(p_.grinder, kGrinderAway, {.delay = opt.delay});
}

// ---- the chopping station -------------------------------------------------------------

namespace {
constexpr Slide kBounceIn{.ease = Ease::OutBack};

// An unset cut becomes an exception that names the piece on the tray, instead of a null
// dereference.
SceneObject& cutOf(const ChopPiece& p) {
  if (!p.cut) throw MissingReference((p.onTray ? p.onTray->path() : std::string("a piece")) + " has nothing to cut");
  return *p.cut;
}
}  // namespace

void ChoppingStation::setOut(const std::vector<Ref<SceneObject>>& onPlate, const ChopPiece& first) const {
  for (auto& piece : onPlate)
    if (auto* a = piece->get<Animator>()) a->setEnabled(false);
  // The station is made for one step: what runs later holds its own references.
  Ref<SceneObject> item = first.onPlate, hand = p_.plateHand, tray = p_.tray;
  // The hand is aimed after the slides because the tray, its target, moves during them. Arming
  // comes last, so the piece cannot be carried off before the tray and bowl are in.
  steps(&owner_)
      .slide(p_.plate, kPlateIn, kBounceIn)
      .click()
      .slide(p_.tray, kTrayIn, kBounceIn)
      .click()
      .slide(first.bowl, kBowlIn, kBounceIn)
      .click()
      .call([item, hand, tray] { aimHand(hand.get(), item.get(), tray.get()); })
      .show(p_.plateHand)
      .call([item] { arm(item.get(), {.animator = true}); });
}

void ChoppingStation::onTray(const ChopPiece& p, OnTray a) const {
  cheer(a.cheer);
  show(p.onTray.get());
  starBurst(a.stars.get(), p.onTray.get());
  // The knife is armed with its hand: its first press makes its home, and one
  // while it slides in would make that a spot near the edge.
  Ref<SceneObject> cut(&cutOf(p)), knife = p_.knife, hand = p_.knifeHand;
  // The knife stops at -624, almost where the plate stood (-670), so it shows only once the plate
  // has left.
  steps(&owner_)
      .slide(p_.plate, kPlateOut, {.delay = 0.5f})
      .call([knife] {
        show(knife.get());
        need<BoxTrigger>(knife).setEnabled(false);
      })
      .slide(knife, kKnifeIn)
      .click()
      .call([knife, hand, cut] { aimHand(hand.get(), knife.get(), cut.get()); })
      .show(hand)
      .call([knife] { arm(knife.get()); });
}

void ChoppingStation::cut(const ChopPiece& p, std::optional<int> cheer) const {
  if (cheer) kit::cheer(*cheer);
  starBurst(p_.cutStars.get(), p.onTray.get());
  show(p_.knife.get());
  show(p_.knifeHand.get());
  need<BoxTrigger>(cutOf(p)).setEnabled(true);
}

void ChoppingStation::lastCut(const ChopPiece& p, LastCut opt) const {
  // Taken before anything else, so a missing cut throws with nothing changed, and the later rename
  // does not matter to this reference.
  SceneObject& piece = cutOf(p);
  if (opt.cheer) kit::cheer(*opt.cheer);
  starBurst(p_.cutStars.get(), opt.burstAt ? opt.burstAt : p.onTray.get());
  // The knife is hidden; it waits off the table for the next piece.
  tween::localMoveX(p_.knife.get(), kKnifeOut, kSlideTime);
  // The cut piece, with its last picture, is the chopped pieces for the bowl now.
  makeDraggable(&piece, {.rename = p.chopped, .solid = true, .keepReceiver = opt.keepReceiver});
  // The bowl takes the pieces from now on, even while the tray still moves; only the hand may
  // wait.
  need<BoxTrigger>(p.bowl).setEnabled(true);
  if (opt.handAtOnce) {
    show(p_.bowlHand.get());
    slide(p_.tray.get(), kTrayAside);
    return;
  }
  // The bowl's hand points from them to their bowl once the tray has stopped.
  Ref<SceneObject> chopped(&piece), bowl = p.bowl, hand = p_.bowlHand;
  steps(&owner_)
      .slide(p_.tray, kTrayAside)
      .call([chopped, bowl, hand] { aimHand(hand.get(), chopped.get(), bowl.get()); })
      .show(hand);
}

void ChoppingStation::nextPiece(const Ref<SceneObject>& fullBowl, const ChopPiece& next, NextPiece opt) const {
  // This slide is outside the chain, so the tray and the plate move together.
  if (opt.trayBack) slide(p_.tray.get(), kTrayIn);
  Steps s = steps(&owner_).slide(p_.plate, kPlateIn);
  if (opt.click) s.click();
  // The full bowl must leave first: the next one stops at the same kBowlIn.
  s.slide(fullBowl, kBowlOut, {.delay = 0.5f});
  if (opt.afterBowl) s.call(std::move(opt.afterBowl));
  Ref<SceneObject> item = next.onPlate, hand = p_.plateHand, tray = p_.tray;
  s.slide(next.bowl, kBowlIn)
      .click()
      .call([item, hand, tray] { aimHand(hand.get(), item.get(), tray.get()); })
      .show(hand)
      .call([item, tray] {
        arm(item.get(), {.animator = true});
        need<BoxTrigger>(tray).setEnabled(true);
      });
}

// ---- choice grids ---------------------------------------------------------------------

void choose(SceneObject* grid, int i, const Choice& c) {
  choiceMade(grid);
  if (c.cheer && c.cheerFirst) cheer(*c.cheer);
  if (c.click) selectClick();
  if (c.cheer && !c.cheerFirst) cheer(*c.cheer);
  for (auto& picture : c.pictures) {
    Image& image = *picture;
    // All pictures take the same sprite: choice 2 gives each sprites[2]. An index outside the list
    // throws here, after the sounds. The sprite is set before setNativeSize, which takes its size
    // from it.
    if (c.sprites) image.sprite = c.sprites->at(static_cast<size_t>(i));
    show(&image.object());
    if (c.nativeSize) image.setNativeSize();
    replay(&image.object());
  }
  if (c.rings) markChoice(*c.rings, i);
  show(c.group);
  // The next button declares its press, for the guide where no hand points at it.
  if (c.next) showNext(c.next, nullptr, false);
}

}  // namespace tc::kit
